/*
 * Builds the plug-in list inside a scroll pane beside its scroll bar, links the table to the model
 * through an observer, and opens or watches the plug-in folder as the tab comes and goes.
 */
#include "GUI/Pages/Options/GUI_PlugInController.h"

#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"

GUI_PlugInController* GUI_PlugInController::sUniqueInstance = nullptr;

GUI_PlugInController::GUI_PlugInController(CGUIPage* inOwner, GUI_Pane* inParent,
                                           GUI_SingleSelectionObserver* inObserver)
{
    auto* scroll = new GUI_ScrollPane(inOwner, inParent, {626, 41}, {361, 520});
    mTable = new GUI_PlugInListTable(inOwner, scroll, {0, 0}, 361, &mListModel);
    mTable->SetHelpText(cListHelp);
    auto* bar = new GUI_VScrollBar(inOwner, inParent, {987, 39}, {22, 523});
    bar->AttachScrollPane(scroll);
    // Needs the table made above. As the last member it is destroyed before the model, from which
    // its destructor still has to unregister.
    mListObserver = std::make_unique<GUI_PlugInListObserver>(&mModel, mTable);
    if (inObserver != nullptr)
        mModel.SetSingleSelectionObserver(inObserver);
    if (Cmn_VERIFY(sUniqueInstance == 0))
        sUniqueInstance = this;
}

GUI_PlugInController::~GUI_PlugInController()
{
    if (sUniqueInstance == this)
        sUniqueInstance = nullptr;
}

void GUI_PlugInController::SetActive(bool inOn)
{
    // Only an activation that finds no collection opens the folder; every other call just switches
    // the watching.
    if (inOn && mModel.GetCollection() == nullptr)
        mModel.Open(true);
    else
        mModel.SetLiveMonitoring(inOn);
    mTable->Follow();
    mTable->FollowActivation(inOn);
}

void GUI_PlugInController::FocusList()
{
    mTable->FocusList();
}
