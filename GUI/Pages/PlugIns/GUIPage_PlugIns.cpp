// The Plug-ins page's construction, its buttons, its views (the whole rack or one column beside
// the plug-in window) and its collapsed form.
#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"

#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/PlugIns/GUI_PlugInViewBar.h"
#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"
#include "GUI/Pages/PlugIns/GUI_RackScrollPane.h"
#include "GUI/Pages/PlugIns/GUI_TestPanes.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

namespace
{
constexpr int32_t cColumns = GUI_RackEffectTable::cColumns;
constexpr int32_t cColumnWidth = GUI_RackEffectTable::cColumnWidth;

// Gives a usable setting even without gGUIMixcore, so callers need no null check. The page's
// observer stays bound to the setting returned when the page is constructed.
GUI_SettingValue<bool>* RackCollapsedSetting()
{
    if (gGUIMixcore != nullptr)
        return &gGUIMixcore->mRackCollapsed;
    static GUI_SettingValue<bool> sCollapsed{false};
    return &sCollapsed;
}

bool IsCollapsed()
{
    return RackCollapsedSetting()->Get();
}

DM_SharedConsole* PageConsole()
{
    return DM_SharedConsole::GetConsole();
}

// The role is a function that picks the property from the console. Without a console the flag
// reads as false.
bool PageFlag(DM_Property<bool>& (*inRole)(DM_SharedConsole&))
{
    DM_SharedConsole* console = PageConsole();
    return console != nullptr && console->GetImageValue(inRole(*console));
}

void ToggleConsoleFlag(DM_Property<bool>& (*inRole)(DM_SharedConsole&))
{
    // Requests the opposite of the console's image value; without a console the press has no
    // effect.
    if (DM_SharedConsole* console = PageConsole())
        inRole(*console).RequestValue(!console->GetImageValue(inRole(*console)));
}
} // namespace

// ---- Actions

int32_t GUI_RackCollapseAction::GetState()
{
    return IsCollapsed() ? 0 : 1;
}

void GUI_RackCollapseAction::OnPress(uint32_t)
{
    // The page is not called from here: its observer on this setting runs ApplyRackCollapsed.
    RackCollapsedSetting()->Set(!IsCollapsed());
}

int32_t GUI_PlugInWindowAction::GetState()
{
    return PageFlag(DM_RackPlugInWindowIsShowing) ? 1 : 0;
}

void GUI_PlugInWindowAction::OnPress(uint32_t)
{
    ToggleConsoleFlag(DM_RackPlugInWindowIsShowing);
}

int32_t GUI_PlugInWindowLinkAction::GetState()
{
    return PageFlag(DM_PlugInWindowLinkedToConsole) ? 1 : 0;
}

void GUI_PlugInWindowLinkAction::OnPress(uint32_t)
{
    ToggleConsoleFlag(DM_PlugInWindowLinkedToConsole);
}

bool GUI_RackColumnStepAction::IsDisabled()
{
    // With four columns, step -1 at column 0 gives -1 and step 1 at column 3 gives 4; both lie
    // outside and disable the button.
    const int32_t column = mPage.GetVisibleColumn() + mStep;
    return column < 0 || column >= cColumns;
}

void GUI_RackColumnStepAction::OnPress(uint32_t)
{
    if (!IsDisabled())
        mPage.StepRackColumn(mStep);
}

// ---- The page

GUIPage_PlugIns::GUIPage_PlugIns()
{
    // The observer exists before the panes do, which is one reason why ApplyRackCollapsed has to
    // cope with null panes.
    mCollapsedObserver = std::make_unique<GUI_SettingCallback>(
        RackCollapsedSetting(), this, &GUIPage_PlugIns::ApplyRackCollapsed);
    SetBackgroundBitmapID(mBackground);
}

GUIPage_PlugIns::~GUIPage_PlugIns()
{
    // Dropped first, so that a change of the setting cannot call into a page whose members are
    // being destroyed. As the first declared member it would otherwise go last.
    mCollapsedObserver.reset();
}

int32_t GUIPage_PlugIns::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    mRoot = new GUI_Pane(this, nullptr, {0, 0}, cRootSize);
    mViewBar = new GUI_PlugInViewBar(this, mRoot, {0, 0}, {cRootSize.cx, cRootSize.cy + 1});
    mViewBar->SetVisible(false, false);
    mScrollPane = new GUI_RackScrollPane(this, mRoot, {43, 57}, {cColumns * cColumnWidth, 610});
    // The table is a child of the scroll pane and as tall as all its rows, so the scroll pane
    // shows a part of it.
    mTable = new GUI_RackEffectTable(
        this, mScrollPane, {0, 0},
        {cColumns * cColumnWidth, GUI_RackEffectTable::cRows * GUI_RackEffectTable::cRowHeight});
    mScrollBar = new GUI_VScrollBar(this, mRoot, {9, 53}, {22, 613});
    mCollapseButton =
        new GUI_ActionButton(this, mRoot, {9, 7}, -635, new GUI_RackCollapseAction, 2, true);
    for (int32_t index = 0; index < cColumns; ++index)
    {
        auto* header = new GUI_RackNameHeader(this, mRoot, {45 + cColumnWidth * index, 13}, index,
                                              mScrollPane);
        mHeaders[static_cast<size_t>(index)] = header;
        mScrollPane->SetHeader(header, index);
    }
    mPlugInWindowButton =
        new GUI_ActionButton(this, mRoot, {972, 7}, -639, new GUI_PlugInWindowAction, 2, true);
    mColumnButtons[0] = new GUI_TwoStateActionButton(this, mRoot, {40, 7}, -646,
                                                     new GUI_RackColumnStepAction(*this, -1));
    // Both column buttons hold a reference to this page and must not outlive it. They stay hidden
    // until ShowPlugInView shows them.
    mColumnButtons[1] = new GUI_TwoStateActionButton(this, mRoot, {243, 7}, -647,
                                                     new GUI_RackColumnStepAction(*this, 1));
    for (GUI_ActionButton* button : mColumnButtons)
        button->SetVisible(false, false);
    mScrollPane->SetColumnButtons(mColumnButtons[0], mColumnButtons[1]);
    mFilingButton =
        new GUI_FilingButton(this, mRoot, {972, 53}, GUI_FilingButton::cPlugInPresets, 0,
                             GUI_FilingWindowRect(eGUI_FilingWindowPlace_PlugIns), 0);
    // Needs mFilingButton, which the method verifies, so it has to follow the button's creation.
    RetargetFilingButton();
    mLinkButton = new GUI_ActionButton(this, mRoot, {972, 99}, -1001,
                                       new GUI_PlugInWindowLinkAction, 2, true);
    mScrollBar->AttachScrollPane(mScrollPane);
    mScrollBar->SetRangeLocked(true);
    mScrollBar->SetMinimum(0);
    // Matches a full, expanded rack: 100 slots in 4 columns make 25 rows, and 25 less a page of 5
    // leaves 20 as the last top row. RefreshPanes works this out again for the real number of
    // slots.
    mScrollBar->SetMaximum(20);
    mScrollBar->SetPage(5);
    mTable->SyncRowCount();
    mTable->Rebuild();
    mTestContainer = new GUI_Pane(this, mRoot, {0, 0}, GUI_RackTestPane::cSize);
    mTestView = new GUI_RackTestPane(this, mTestContainer, {0, 0});
    mTestContainer->SetVisible(false, false);
    // Applies the stored setting now that the scroll pane and the table exist; before that, only
    // the background could be chosen.
    ApplyRackCollapsed();
    SetRootPane(mRoot);
    mRoot->SetVisible(true, false);
    return 0;
}

void GUIPage_PlugIns::ShowRackTestView(bool inShow)
{
    // Returns before the page's panes are created and when the view is already as asked.
    if (mTestContainer == nullptr || inShow == mTestViewShown)
        return;
    mTestViewShown = inShow;
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mScrollPane), static_cast<GUI_Pane*>(mScrollBar),
                           static_cast<GUI_Pane*>(mCollapseButton)})
        if (pane != nullptr)
            pane->SetVisible(!inShow, false);
    for (GUI_RackNameHeader* header : mHeaders)
        if (header != nullptr)
            header->SetVisible(!inShow, false);
    mTestContainer->SetVisible(inShow, false);
    mTestContainer->BringToFront();
    mRoot->Invalidate(false, true);
}

// A true result tells the caller that the change has been dealt with and the rack's own view needs
// no update.
bool GUIPage_PlugIns::RedrawTestView()
{
    if (!mTestViewShown || mTestView == nullptr)
        return false;
    mTestView->Invalidate(false, true);
    return true;
}

GUI_RackNameHeader* GUIPage_PlugIns::GetHeader(int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < cColumns ? mHeaders[static_cast<size_t>(inIndex)] : nullptr;
}

void GUIPage_PlugIns::RetargetFilingButton()
{
    DM_SharedConsole* console = PageConsole();
    if (mFilingButton == nullptr)
    {
        Cmn_Assert::FailedVerify("mFilingButton", __FILE__, __LINE__);
        return;
    }
    int32_t slot = 0;
    if (console != nullptr)
    {
        // The lock covers only the reading of the slot and is released before the filing button is
        // retargeted. Without a console, slot 0 is used.
        DM_EffectTypesLock lock;
        slot = console->GetImageValue(console->mSelectedRackSlot);
    }
    mFilingButton->SetTarget(GUI_FilingButton::cPlugInPresets, slot);
}

bool GUIPage_PlugIns::PlugInWindowShowing() const
{
    return PageFlag(DM_RackPlugInWindowIsShowing);
}

void GUIPage_PlugIns::RequestPlugInWindow(bool inShow)
{
    if (DM_SharedConsole* console = PageConsole())
        DM_RackPlugInWindowIsShowing(*console).RequestValue(inShow);
}

void GUIPage_PlugIns::ChooseBackground()
{
    // A collapsed rack with the plug-in window showing picks [1][1], which is -643.
    mBackground = cBackgrounds[IsCollapsed() ? 1 : 0][PlugInWindowShowing() ? 1 : 0];
    SetBackgroundBitmapID(mBackground);
}

void GUIPage_PlugIns::ApplyRackCollapsed()
{
    // Done ahead of the null check, so the background is right even while the panes don't exist
    // yet.
    ChooseBackground();
    if (mScrollPane == nullptr || mTable == nullptr)
        return;
    const bool collapsed = IsCollapsed();
    mScrollPane->SetHeight(collapsed ? cCollapsedHeight : cNormalHeight);
    mTable->SetCollapsed(collapsed);
    if (mRoot != nullptr)
        mRoot->Invalidate(false, true);
}

int32_t GUIPage_PlugIns::GetVisibleColumn() const
{
    return mScrollPane != nullptr && mScrollPane->GetContent() != nullptr
               ? mScrollPane->GetScrollOffsetSteps().x
               : 0;
}

void GUIPage_PlugIns::StepRackColumn(int32_t inDelta)
{
    if (mScrollPane == nullptr)
    {
        Cmn_Assert::FailedVerify("mScrollPane", __FILE__, __LINE__);
        return;
    }
    const Plt_Point position = mScrollPane->GetScrollOffsetSteps();
    // The clamp keeps the step within the racks even if a caller skips IsDisabled: column 3 plus 1
    // gives 4 and is held at 3. The row position is kept.
    const int32_t column = std::clamp(position.x + inDelta, 0, cColumns - 1);
    mScrollPane->ScrollToSteps(column, position.y);
    mScrollPane->Invalidate(false, true);
    // Whether each column button is disabled depends on the visible column, so both are redrawn
    // after the step.
    RedrawButtons();
}

void GUIPage_PlugIns::RedrawButtons()
{
    for (GUI_ActionButton* button : mColumnButtons)
        if (button != nullptr)
            button->Invalidate(false, true);
}

void GUIPage_PlugIns::ShowPlugInView(bool inShow)
{
    // An open menu would otherwise stay up over panes that are about to be hidden or resized.
    GUI_PopupMenu::CloseOpenMenu();
    ChooseBackground();
    if (mScrollPane == nullptr || mTable == nullptr)
        return;
    if (inShow)
    {
        mScrollPane->SetWidth(cColumnWidth);
        mTable->ShowTarget();
    }
    else
    {
        const Plt_Point position = mScrollPane->GetScrollOffsetSteps();
        // Scrolled back to column 0 before widening: at full width all the columns fit, and a
        // leftover column offset would push the first ones out of view. The row stays where it
        // was.
        mScrollPane->ScrollToSteps(0, position.y);
        mScrollPane->SetWidth(cColumns * cColumnWidth);
    }
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mLinkButton), static_cast<GUI_Pane*>(mPlugInWindowButton),
          static_cast<GUI_Pane*>(mFilingButton)})
        if (pane != nullptr)
            pane->SetVisible(!inShow, false);
    // The column buttons and the view bar show exactly when the three page buttons above are
    // hidden.
    for (GUI_ActionButton* button : mColumnButtons)
        button->SetVisible(inShow, false);
    if (mViewBar != nullptr)
        mViewBar->SetVisible(inShow, false);
    mScrollPane->UpdateLayout();
    if (mRoot != nullptr)
        mRoot->Invalidate(false, false);
}

void GUIPage_PlugIns::RefreshPanes()
{
    CGUIPage::RefreshPanes();
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr || mTable == nullptr || mScrollBar == nullptr)
        return;
    const int32_t slots = GUI_RackEffectTable::GetNumberRackSlots();
    mTable->SyncRowCount();
    {
        DM_EffectTypesLock lock;
        const int32_t target = console->GetImageValue(console->mSelectedRackSlot);
        const CME_HWEnvironment environment =
            console->GetImageValue(console->mCurrentHWEnvironment);
        // The range check guards the availability call, which is reached only for slots 1 to
        // cMaxNumberRackEffects.
        const bool available = target >= 1 && target <= cMaxNumberRackEffects &&
                               environment.IsNthRackSlotAvailable(target);
        // Slot 1 is requested when the target is a slot the hardware doesn't offer, or when it is
        // 0 on a rack smaller than the maximum. On a full rack, 0 is left alone.
        if ((target != 0 && !available) || (slots < cMaxNumberRackEffects && target == 0))
        {
            console->mSelectedRackSlot.RequestValue(1);
            // Forgets the window noted by DeactivatePanes, so that the request at the end doesn't
            // reopen it after the target was replaced.
            mPlugInWindowWasShowing = false;
            mScrollBar->ScrollToStart();
        }
    }
    RetargetFilingButton();
    // Up to 44 slots fit the collapsed view whole (11 rows of 4), so such a rack has no collapse
    // button and is set back to expanded.
    const bool smallRack = slots < 45;
    mCollapseButton->SetVisible(!smallRack, false);
    if (smallRack && IsCollapsed())
        RackCollapsedSetting()->Set(false);
    // Read only after the possible change above, since the page size and the scroll limit below
    // depend on it.
    const bool collapsed = IsCollapsed();
    const int32_t page = collapsed ? 11 : 5;
    // The limits are one full page: 5 rows of 4 make 20 slots expanded, 11 rows of 4 make 44
    // collapsed. At exactly that number, no scroll bar is needed.
    const bool scrolls = slots > (collapsed ? 44 : 20);
    mScrollBar->SetVisible(scrolls, false);
    if (scrolls)
    {
        mScrollBar->SetPage(page);
        // The last top row: 100 slots give 25 - 5 = 20 expanded and 25 - 11 = 14 collapsed.
        mScrollBar->SetMaximum(slots / cColumns - page);
        mScrollBar->UpdateThumb();
    }
    ShowPlugInView(PlugInWindowShowing());
    // Reopens the window that DeactivatePanes closed. The view above was set from the console's
    // present flag, not from this request. The note stays set until the next DeactivatePanes or a
    // replaced target.
    if (mPlugInWindowWasShowing)
        RequestPlugInWindow(true);
}

void GUIPage_PlugIns::DeactivatePanes()
{
    // Noted before the request to close, because afterwards the flag could no longer tell whether
    // the window had been open. RefreshPanes uses the note when the page returns.
    mPlugInWindowWasShowing = PlugInWindowShowing();
    if (mPlugInWindowWasShowing)
        RequestPlugInWindow(false);
    GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
    CGUIPage::DeactivatePanes();
}
