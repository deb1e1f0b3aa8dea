/*
 * Ties one installer collection to the source popup, the installer list and the install button,
 * and turns the progress of an install into footer output and a file-operation mode. Choices go
 * into the collection through small adapters, and its observers then bring the widgets up to date.
 * The panel builds the model first, then widgets with their observers, and opens the sources last.
 */
#include "GUI/Pages/Options/GUI_InstallerPanel.h"

#include "GUI/Pages/Filing/GUI_FileOperationPane.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"

// ---- Progress

void GUI_InstallerPanelProgress::OnProgress(int32_t inKind, const Cmn_String& inText,
                                            int32_t inValue)
{
    // Without the GUI state the mode steps are skipped, but the footer and the failure alert still
    // work.
    GUI_TimedModeValue* state =
        gGUIMixcore != nullptr ? &gGUIMixcore->mFilingOperationMode : nullptr;
    GUI_Shell& shell = GUI_Shell::Get();
    switch (inKind)
    {
    case eCopyProgress_Message:
        // Mode steps for a normal install: the message takes 1 or 3 to 0, the first progress
        // report takes 0 to 2, and the end takes 2 to 3. If the install ends before any progress
        // report, 0 goes back to 1.
        if (state != nullptr && (state->Get() == 1 || state->Get() == 3))
            state->Set(0);
        // Kept because progress reports bring only their own text, which is appended to this
        // title.
        mTitle = inText;
        break;
    case eCopyProgress_InProgress:
        if (state != nullptr && state->Get() != 2)
            state->Set(2);
        shell.EnableFooterProgress(cFooterPriority, true);
        shell.SetFooterMessage(cFooterPriority, mTitle + " " + inText, -1);
        // The value is a percentage here: 45 becomes 0.45.
        shell.SetFooterProgress(cFooterPriority, static_cast<float>(inValue) / 100.0f);
        break;
    case eCopyProgress_Complete:
    case eCopyProgress_Failure:
        if (state != nullptr && state->Get() == 0)
            state->Set(1);
        else if (state != nullptr && state->Get() == 2)
            state->Set(3);
        shell.EnableFooterProgress(cFooterPriority, false);
        shell.SetFooterMessage(cFooterPriority, Cmn_String(), -1);
        // For a failure, text and value go to the alert, so the value is not treated as a
        // percentage.
        if (inKind == eCopyProgress_Failure)
            GUI_ShowFilingError("Installation Failed", inText, inValue);
        break;
    default:
        break;
    }
}

// ---- Source choices

int32_t GUI_InstallerSourceChoices::GetCount()
{
    if (mModel == nullptr)
        return 0;
    const int32_t drives = mModel->GetSourceCount();
    // With 3 drives the count is 5: values 1 to 3 are drives, 4 is the separator and 5 is
    // "Previous Installs". Without drives it is 1, "Previous Installs" alone.
    return drives >= 1 ? drives + 2 : 1;
}

Cmn_String GUI_InstallerSourceChoices::GetText(int32_t inValue)
{
    const int32_t count = GetCount();
    // The separator has an empty text. A null model is caught here too: the count is then 0, so
    // every value is refused before mModel is used below.
    if (inValue <= 0 || inValue > count || inValue == count - 1)
        return Cmn_String();
    if (inValue == count)
        return cPreviousInstalls;
    return mModel->GetSourceName(inValue - 1);
}

int32_t GUI_InstallerSourceChoices::GetValue()
{
    if (mModel == nullptr)
        return 0;
    if (mModel->IsPreviousInstalls())
        return GetCount();
    // The collection counts sources from 0, the popup from 1.
    return mModel->GetFirstSelectedSource() + 1;
}

void GUI_InstallerSourceChoices::SetValue(int32_t inValue)
{
    if (mModel == nullptr)
        return;
    const int32_t count = GetCount();
    // The old choice is cleared first, so drives do not add up. With 3 drives, value 2 then
    // selects source 1, and value 5 shows the previous installs.
    mModel->DeselectAllSources();
    if (inValue == count)
        mModel->ShowPreviousInstalls();
    else if (inValue >= 1 && inValue <= mModel->GetSourceCount())
        mModel->SelectSource(inValue - 1);
}

GUI_InstallerSourceChoicesObserver::GUI_InstallerSourceChoicesObserver(
    GUI_InstallerCollection* inModel, GUI_ChoicePopupPane* inPopup)
    : GUI_InstallerCollectionObserver(inModel), mPopup(inPopup)
{
    // Makes the popup read its value at once instead of waiting for the first change.
    Follow();
}

void GUI_InstallerSourceChoicesObserver::Follow()
{
    mPopup->Refresh(false);
}

// ---- Install button

bool GUI_InstallButtonAction::IsDisabled()
{
    return !mModel->CanInstall() || gGUIMixcore == nullptr ||
           !gGUIMixcore->mFilingOperationMode.IsOnForCurrentMessage();
}

void GUI_InstallButtonAction::OnRelease()
{
    mModel->Install();
}

void GUI_InstallerPanelObserver::OnInstallerSelected(int32_t, bool)
{
    // IsDisabled asks the model afresh, so a changed selection shows on the button only after a
    // redraw.
    mButton->Invalidate(false, true);
}

void GUI_InstallerPanelObserver::OnSourceSelected(int32_t, bool)
{
    mButton->Invalidate(false, true);
}

// ---- Panel

GUI_InstallerPanel::GUI_InstallerPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                       GUI_PlugInCollection* inPlugIns,
                                       GUI_SingleSelectionObserver* inObserver,
                                       GUI_KeyHandler* inPartner)
    : mProgress(std::make_unique<GUI_InstallerPanelProgress>()),
      mModel(std::make_unique<GUI_InstallerCollection>(inPlugIns, mProgress.get())),
      mSourceChoices(std::make_unique<GUI_InstallerSourceChoices>(mModel.get())),
      mListModel(std::make_unique<GUI_InstallerListModel>(mModel.get())),
      mSingleSelectionObserver(inObserver)
{
    // Widgets made with new are kept as plain pointers and are not deleted by this class; the
    // models, adapters and observers are owned through unique_ptr.
    auto* fileOperation = new GUI_FileOperationPane(inOwner, inParent, {446, 212}, {118, 44});
    mInstallButton = new GUI_TwoStateActionButton(inOwner, fileOperation, {0, 0}, -815,
                                                  new GUI_InstallButtonAction(mModel.get()));
    mInstallButton->SetHelpText(cInstallHelp);
    mButtonObserver = std::make_unique<GUI_InstallerPanelObserver>(mModel.get(), mInstallButton);

    // The action is needed to build the button, and the button to build the popup, so the action
    // gets its pane only afterwards.
    auto* enabled = new GUI_PopupEnabledAction;
    auto* sourceButton = new GUI_ActionButton(inOwner, inParent, {65, 41}, -817, enabled, 1, false);
    mSourcePopup = new GUI_ChoicePopupPane(
        inOwner, sourceButton, {2, 2},
        {sourceButton->GetWidth() - 4, sourceButton->GetHeight() - 4}, mSourceChoices.get(),
        Plt_RGB(238, 238, 238), 16, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    enabled->mPane = mSourcePopup;
    mChoicesObserver =
        std::make_unique<GUI_InstallerSourceChoicesObserver>(mModel.get(), mSourcePopup);

    // The scroll pane is 361 wide, the same width the table passes to its base; change both
    // together.
    auto* scroll = new GUI_ScrollPane(inOwner, inParent, {18, 81}, {361, 480});
    mTable = new GUI_InstallerListTable(inOwner, scroll, mListModel.get(), inPartner);
    auto* bar = new GUI_VScrollBar(inOwner, inParent, {379, 79}, {22, 483});
    bar->AttachScrollPane(scroll);
    mTableObserver = std::make_unique<GUI_InstallerTableObserver>(mModel.get(), mTable);

    // Opened only now, when button, popup and list are already observing, so that changes reported
    // during opening reach them. The single-selection observer is set afterwards.
    mModel->OpenSources(GUI_InstallerCollection::cDriveKinds);
    if (mSingleSelectionObserver != nullptr)
        mModel->SetSingleSelectionObserver(mSingleSelectionObserver);
}

// The model holds a plain pointer to mProgress, which is declared before it and therefore
// destroyed after it. Keep that member order.
GUI_InstallerPanel::~GUI_InstallerPanel()
{
    if (mSingleSelectionObserver != nullptr)
        mModel->ClearSingleSelectionObserver(mSingleSelectionObserver);
    // The observers leave before the model and its collections go.
    mTableObserver.reset();
    mChoicesObserver.reset();
    mButtonObserver.reset();
}

void GUI_InstallerPanel::SetActive(bool inActive)
{
    mModel->SetLiveMonitoring(inActive);
    mTable->FollowActivation(inActive);
}

void GUI_InstallerPanel::FocusList()
{
    mTable->FocusList();
}
