/*
 * Points a filing collection at the shows or presets of a given target and runs the show tabs on
 * top of it. SetTarget turns a type and argument into the collection's kind and identifiers,
 * reading the shared console when the target is a rack slot. Build wires two lists, buttons and
 * info panes to that one collection, and whether a file is selected in it decides which list the
 * keys, searches and navigation act on. Progress travels the other way, from the collection
 * through a receiver object into OnProgress, which drives the footer and the filing mode. The
 * history tab adds a key that hands the selection, as paths relative to the root folder, to a
 * replaceable zip routine.
 */
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"

#include "GUI/Pages/Filing/GUI_FilingActions.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"
#include "GUI/Pages/Filing/GUI_FilingListLinks.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_ShowInfo.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_LogScanner.h"

namespace
{
// Packs four characters into one number with the first in the highest byte, so "HALV" gives
// 0x48414C56. The parameter type takes exactly four characters and the terminator, so a literal of
// another length does not compile.
constexpr int32_t FourCC(const char (&inText)[5])
{
    // Going through uint8_t keeps a character above 127 from being sign-extended into the higher
    // bytes.
    return int32_t((uint32_t(uint8_t(inText[0])) << 24) | (uint32_t(uint8_t(inText[1])) << 16) |
                   (uint32_t(uint8_t(inText[2])) << 8) | uint32_t(uint8_t(inText[3])));
}

constexpr int32_t cHALV = FourCC("HALV");
// Both lists share this width. With the 22-wide scroll bar the folder list runs from 11 to 295 and
// the file list from 326 to 610.
constexpr int32_t cListWidth = 262;
constexpr int32_t cFolderListX = 11;
constexpr int32_t cItemListX = 326;
constexpr int32_t cListTop = 94;

// The strips' own processing as its presets' kind, name and plug-in identifier.
struct BuiltInPreset
{
    const char* mName;
    // Goes to SetKind beside cHALV, in the place where a rack effect gives its product ID.
    int32_t mId2;
};
// Indexed by target type minus 2, so the order must follow types 2 to 5 in SetTarget: type 4 takes
// entry 2, the compressor. A new entry needs its own case there.
constexpr BuiltInPreset cBuiltInPresets[] = {{"Kestro 4 Band EQ", FourCC("HEQ4")},
                                             {"Kestro 31 Band EQ", FourCC("LV31")},
                                             {"Kestro Compressor", FourCC("LVCL")},
                                             {"Kestro Gate", FourCC("LVEG")}};

// Reads a fixed-size character field that may be filled to its last byte without a terminator;
// strnlen stops at the field's size.
Cmn_String TextOf(const char* inField, size_t inSize)
{
    Cmn_String text;
    text.Set(inField, int32_t(strnlen(inField, inSize)));
    return text;
}
} // namespace

// The path the console last knew its show by, or an empty string while there is no console.
// SelectCurrentShow takes the empty string as nothing to select.
Cmn_String GUI_CurrentShowPath()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return Cmn_String();
    const DM_Name<256> name = console->GetImageValue(console->mLastKnownAs);
    return TextOf(name.mText, sizeof(name.mText));
}

// ---- the base

class GUI_FilingController::ProgressReceiver : public GUI_FilingProgressReceiver
{
public:
    explicit ProgressReceiver(GUI_FilingController& inController) : mController(inController) {}
    void OnProgress(int32_t inKind, const char* inText, int32_t inValue) override
    {
        // A virtual call, so the progress reaches the override of the derived controller although
        // the receiver is made by the base class.
        mController.OnProgress(inKind, inText, inValue);
    }

private:
    // The controller makes and holds the receiver itself, so the reference stays valid as long as
    // reports come in during the controller's life.
    GUI_FilingController& mController;
};

GUI_FilingController::GUI_FilingController(CGUIPage* inPage, GUI_Pane* inParentPane)
    : mPage(inPage), mParentPane(inParentPane)
{
}

// Defaulted here, where ProgressReceiver is a complete type, and not in the header, where it is
// only declared.
GUI_FilingController::~GUI_FilingController() = default;

void GUI_FilingController::CreateCollection()
{
    // The receiver comes first because the collection is given a raw pointer to it.
    mReceiver = std::make_unique<ProgressReceiver>(*this);
    mOwnedCollection = std::make_unique<GUI_FilingCollection>(mReceiver.get(), true);
    mOwnedCollection->SetMode(2);
    // The other methods work through mCollection alone and do not ask whether the controller owns
    // what it points to.
    mCollection = mOwnedCollection.get();
}

void GUI_FilingController::Activate()
{
    if (mCollection)
        mCollection->Activate();
}

// Stores the target in the collection and gives it the matching kind. Where the target is empty,
// such as a rack slot without an effect, the kind becomes cNoKind and the title says that nothing
// is selected.
void GUI_FilingController::SetTarget(int32_t inType, int32_t inArgument)
{
    // The same target again is skipped, except for type 1: the effect in a rack slot can change
    // while the slot number stays the same, so its record must be looked up anew each time.
    if (!mCollection || (inType == mCollection->mFilingType &&
                         inArgument == mCollection->mFilingArg && inType != 1))
        return;
    Cmn_String title;
    bool hasTitle = true;
    switch (inType)
    {
    case 0:
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        // Argument 0 means the shows, any other value the history.
        mCollection->SetKind(inArgument == 0 ? eLS_CollectionType_Show : eLS_CollectionType_History,
                             "", 0, 0);
        hasTitle = false;
        break;
    case 1:
    {
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        mCollection->SetSuffix(".kpr");
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        const DM_SharedEffectType* record = nullptr;
        // Slot arguments count from 1, so argument 3 reads mRackSlots[2]. An argument outside the
        // rack leaves the record null and ends in the "No Plug-In Selected" branch.
        if (console && inArgument >= 1 && inArgument <= cMaxNumberRackEffects)
        {
            const int32_t type =
                console->GetImageValue(console->mRackSlots[inArgument - 1].mEffectType);
            // Effect types count from 1 as well, while the records count from 0: type 1 is record
            // 0. Zero or a number beyond the known types finds no record.
            if (type >= 1 && type <= console->GetNumberEffectTypes())
                record = console->GetNthEffectTypeRecord(type - 1);
        }
        if (record)
        {
            // The collection is keyed by the record's second name and its two IDs, whereas the
            // title below shows the first name.
            mCollection->SetKind(eLS_CollectionType_EffectPreset,
                                 TextOf(record->mSecondName, sizeof(record->mSecondName)).c_str(),
                                 int32_t(record->mTypeID.mManufacturerID),
                                 int32_t(record->mTypeID.mProductID));
            title = Cmn_String(" ") + TextOf(record->mName, sizeof(record->mName));
        }
        else
        {
            mCollection->SetKind(GUI_FilingCollection::cNoKind, "", cHALV, 0);
            title = " No Plug-In Selected";
        }
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    {
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        mCollection->SetSuffix(".kpr");
        // Cases 2 to 5 alone reach this line, so the index stays within 0 to 3.
        const BuiltInPreset& preset = cBuiltInPresets[inType - 2];
        if (inArgument != 0)
        {
            mCollection->SetKind(eLS_CollectionType_EffectPreset, preset.mName, cHALV, preset.mId2);
            title = Cmn_String(" ") + preset.mName;
        }
        else
        {
            // The name is still passed, but the kind and the zero identifier mark that there is
            // nothing to file.
            mCollection->SetKind(GUI_FilingCollection::cNoKind, preset.mName, cHALV, 0);
            title = Cmn_String(" No ") + preset.mName + " Selected";
        }
        break;
    }
    case 7:
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        mCollection->SetKind(inArgument != 0 ? eLS_CollectionType_InputChannelPreset
                                             : GUI_FilingCollection::cNoKind,
                             "", 0, 0);
        title = inArgument != 0 ? "Kestro Input Channel" : "No Kestro Input Channel Selected";
        break;
    case 8:
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        mCollection->SetKind(eLS_CollectionType_ScopeSet, "", 0, 0);
        title = "Kestro Scope Set";
        break;
    case 9:
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        mCollection->SetKind(eLS_CollectionType_RouteMap, "", 0, 0);
        title = "Routemaps";
        break;
    // An unlisted type is recorded as the target while the collection's kind and the title stay as
    // they were.
    default:
        mCollection->mFilingType = inType;
        mCollection->mFilingArg = inArgument;
        hasTitle = false;
        break;
    }
    if (hasTitle)
    {
        // Kept even while there is no title pane to show it.
        mTitle = title;
        if (mTitlePane)
            mTitlePane->SetText(title);
    }
}

// ---- the show tabs

GUI_LoadSaveController::GUI_LoadSaveController(CGUIPage* inPage, GUI_Pane* inTabPane)
    : GUI_FilingController(inPage, inTabPane)
{
}

GUI_LoadSaveController::~GUI_LoadSaveController()
{
    // The links leave the collection before the tables they hold go with the page.
    mControllerLink.reset();
    mFolderListLink.reset();
    mItemListLink.reset();
}

GUI_FilingListTable* GUI_LoadSaveController::GetFolderTable() const
{
    // Null until Build has made the link, so callers have to check the result.
    return mFolderListLink ? mFolderListLink->GetTable() : nullptr;
}

GUI_FilingListTable* GUI_LoadSaveController::GetItemTable() const
{
    return mItemListLink ? mItemListLink->GetTable() : nullptr;
}

// Makes the tab's panes in order of dependence: the collection before the adapters, the adapters
// before the tables, the tables before the links and the buttons that use them, and the
// description pane before the comment pane. Optional parts stay null when the layout leaves them
// out, which the selection handlers allow for.
void GUI_LoadSaveController::Build(const Layout& inLayout)
{
    new GUI_ImagePane(mPage, mParentPane, {0, 0}, {1024, 675}, inLayout.mBackground);
    // A collection that is already set is used as it is; otherwise the controller makes its own.
    if (!mCollection)
        CreateCollection();
    mControllerLink = std::make_unique<GUI_FilingControllerLink>(*mCollection, this);
    mFolderAdapter = std::make_unique<GUI_FolderListAdapter>(mCollection);
    mItemAdapter = std::make_unique<GUI_ItemListMultiAdapter>(mCollection);
    // Builds one list: a scroll pane, the table inside it and the bar at its right edge. The table
    // alone is returned, for the link that connects it to the collection.
    const auto list = [&](int32_t inX, GUI_FilingListAdapter* inAdapter,
                          bool inItems) -> GUI_FilingListTable*
    {
        auto* area = new GUI_ScrollPane(mPage, mParentPane, {inX, cListTop},
                                        {cListWidth, inLayout.mListHeight});
        GUI_FilingListTable* table =
            inItems ? new GUI_FilingItemListTable(mPage, area, {0, 0}, {cListWidth, 0}, 0, 1,
                                                  inAdapter, inLayout.mRenaming)
                    : new GUI_FilingListTable(mPage, area, {0, 0}, {cListWidth, 0}, 0, 1, inAdapter,
                                              inLayout.mRenaming);
        // The bar starts 3 above the list and is 5 higher, so it ends 2 below it. For the folder
        // list it stands at x = 11 + 262 = 273.
        auto* bar = new GUI_VScrollBar(mPage, mParentPane, {inX + cListWidth, cListTop - 3},
                                       {22, inLayout.mListHeight + 5});
        bar->AttachScrollPane(area);
        return table;
    };
    mFolderListLink = std::make_unique<GUI_FilingFolderListLink>(
        *mCollection, list(cFolderListX, mFolderAdapter.get(), false));
    mItemListLink = std::make_unique<GUI_FilingFileListLink>(
        *mCollection, list(cItemListX, mItemAdapter.get(), true));
    if (inLayout.mLoadButton)
    {
        mLoadButton = new GUI_TwoStateActionButton(mPage, mParentPane, {324, 622}, -395,
                                                   new GUI_LoadItemAction(mCollection));
        mLoadButton->SetHelpText("Click to load the selected show file.");
    }
    if (inLayout.mButtonGroups)
        BuildButtonGroups();
    mDescriptionPane = new GUI_ShowInfoPane(mPage, mParentPane, {650, inLayout.mDescriptionTop},
                                            {355, inLayout.mPanesHeight}, mCollection);
    // Takes a pointer to the info held by the description pane, so that pane must exist first and
    // the two show the same file's data.
    mCommentPane =
        new GUI_ShowCommentPane(mPage, mParentPane, {650, inLayout.mCommentTop},
                                {355, inLayout.mPanesHeight}, &mDescriptionPane->GetInfo());
    mCommentPane->SetHelpText("Click to edit the comment for the selected show file.");
    GUI_CurrentShowDisplay::Attach(this, mPage, mParentPane);
    // Starts the tab with the footer's activity message and progress cleared.
    EndOperation();
}

// Must run after both list links are made: the rename and new actions are given the tables, which
// the getters return as null before that.
void GUI_LoadSaveController::BuildButtonGroups()
{
    GUI_FilingListTable* folders = GetFolderTable();
    GUI_FilingListTable* files = GetItemTable();
    // Each group is as wide as its list with the scroll bar: 9 + 286 = 295 and 324 + 286 = 610.
    mFolderButtons = new GUI_Pane(mPage, mParentPane, {9, 582}, {286, 84});
    mItemButtons = new GUI_Pane(mPage, mParentPane, {324, 582}, {286, 84});
    struct Button
    {
        GUI_Pane* mGroup;
        int32_t mImage;
        Plt_Point mAt;
        GUI_ButtonAction* mAction;
        const char* mHelp;
    };
    // Two blocks of four in the same arrangement, columns at 0 and 143 and rows at 0 and 42 within
    // the group. Folders and files share the four images, and the action decides which of them a
    // button works on.
    const Button buttons[] = {
        {mFolderButtons,
         -381,
         {0, 0},
         new GUI_DuplicateFoldersAction(mCollection),
         "Click to duplicate the selected show folder(s)."},
        {mFolderButtons,
         -382,
         {0, 42},
         new GUI_DeleteFoldersAction(mCollection),
         "Click to delete the selected show folder(s)."},
        {mFolderButtons,
         -383,
         {143, 42},
         new GUI_RenameFolderAction(mCollection, folders),
         "Click to rename the selected show folder."},
        {mFolderButtons,
         -384,
         {143, 0},
         new GUI_NewFolderAction(mCollection, folders),
         "Click to create a new show folder in which you save show files."},
        {mItemButtons,
         -381,
         {0, 0},
         new GUI_DuplicateItemsAction(mCollection),
         "Click to duplicate the selected show file(s)."},
        {mItemButtons,
         -382,
         {0, 42},
         new GUI_DeleteItemsAction(mCollection),
         "Click to delete the selected show file(s)."},
        {mItemButtons,
         -383,
         {143, 42},
         new GUI_RenameItemAction(mCollection, files),
         "Click to rename the selected show file."},
        {mItemButtons,
         -384,
         {143, 0},
         new GUI_NewItemAction(mCollection, files),
         "Click to create a new show file containing the current state of the console."},
    };
    for (const Button& button : buttons)
        (new GUI_TwoStateActionButton(mPage, button.mGroup, button.mAt, button.mImage,
                                      button.mAction))
            ->SetHelpText(button.mHelp);
}

// Reports a completion without text. The value 0 has no effect, since the number is used for
// failures and running progress.
void GUI_LoadSaveController::EndOperation()
{
    OnProgress(eCopyProgress_Complete, "", 0);
}

void GUI_LoadSaveController::OnFolderSelectionChanged(GUI_FilingCollection*, bool)
{
    // What these panes show or allow depends on the selection, so they are redrawn on every
    // change. The list is filtered for null because the button groups exist in some layouts only.
    for (GUI_Pane* pane : {mFolderButtons, mItemButtons, static_cast<GUI_Pane*>(mDescriptionPane),
                           static_cast<GUI_Pane*>(mCommentPane)})
        if (pane)
            pane->Invalidate(false, true);
}

void GUI_LoadSaveController::OnFileSelectionChanged(GUI_FilingCollection*, bool)
{
    for (GUI_Pane* pane :
         {mItemButtons, static_cast<GUI_Pane*>(mLoadButton),
          static_cast<GUI_Pane*>(mDescriptionPane), static_cast<GUI_Pane*>(mCommentPane)})
        if (pane)
            pane->Invalidate(false, true);
}

// Follows an operation from its name through its progress to its end. The mode goes from 0 to 2
// with the first progress report and then to 3 at the end; an operation that ends without
// reporting progress goes from 0 to 1. Without the GUI's mixcore the mode is left out and the
// footer still works.
void GUI_LoadSaveController::OnProgress(int32_t inStatus, const char* inText, int32_t inPercent)
{
    GUI_TimedModeValue* state = gGUIMixcore ? &gGUIMixcore->mFilingOperationMode : nullptr;
    GUI_Shell& shell = GUI_Shell::Get();
    const Cmn_String text = inText ? inText : "";
    switch (inStatus)
    {
    case eCopyProgress_Message:
        if (state && !state->IsOff())
            state->Set(0);
        // Kept for the progress reports that follow, which carry just the detail: "Copying" here
        // and "Song" there show as "Copying Song".
        mOperationName = text;
        break;
    case eCopyProgress_InProgress:
        // Set on entering the state and not again for each further report.
        if (state && state->Get() != 2)
            state->Set(2);
        // A negative percentage means the report does not switch the progress bar on.
        if (inPercent >= 0)
            shell.EnableFooterProgress(eFooterPriority_Activity, true);
        shell.SetFooterMessage(eFooterPriority_Activity, mOperationName + " " + text, -1);
        // The footer takes a fraction, so 45 becomes 0.45.
        shell.SetFooterProgress(eFooterPriority_Activity, float(inPercent) / 100.0f);
        break;
    case eCopyProgress_Complete:
    case eCopyProgress_Failure:
        // Any mode other than 0 or 2 stays, so an end without a running operation, as from
        // EndOperation in Build, does not change it.
        if (state && state->Get() == 0)
            state->Set(1);
        else if (state && state->Get() == 2)
            state->Set(3);
        shell.EnableFooterProgress(eFooterPriority_Activity, false);
        shell.SetFooterMessage(eFooterPriority_Activity, "", -1);
        // For a failure the third argument is passed to the alert instead of being read as a
        // percentage. The footer has been cleared by then.
        if (inStatus == eCopyProgress_Failure)
            GUI_Filing::ShowFilingAlert("Operation Failed", text, inPercent);
        break;
    default:
        break;
    }
}

void GUI_LoadSaveController::SetTarget(int32_t inType, int32_t inArgument)
{
    GUI_FilingController::SetTarget(inType, inArgument);
}

void GUI_LoadSaveController::Activate()
{
    GUI_FilingController::Activate();
    // The current show is looked for on the first activation alone, so that later visits to the
    // tab keep what the user has selected. The base class activates the collection first.
    if (mFirstActivation && mCollection &&
        (mCollection->GetKind() == eLS_CollectionType_Show ||
         mCollection->GetKind() == eLS_CollectionType_History))
        SelectCurrentShow();
    // Cleared even when nothing was selected above, so a show that was not found is not tried
    // again.
    mFirstActivation = 0;
    if (mDescriptionPane)
        mDescriptionPane->ForceRefresh(true);
}

// Control+A selects everything in the list in use: the files when at least one is selected,
// otherwise the folders. Other keys are returned as not handled.
bool GUI_LoadSaveController::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != 'A' || !GUI_Utilities::IsControlKeyDown() || !mCollection)
        return false;
    if (mCollection->GetNumSelectedFiles() > 0)
        mCollection->SelectAllFiles();
    else
        mCollection->SelectAllFolders();
    return true;
}

// Searches the files when one is selected and the folders otherwise. The first mode asks for a
// fresh search, and the previous mode turns the direction to -1.
int32_t GUI_LoadSaveController::FindByName(const Cmn_String& inText, int32_t inMode)
{
    if (!mCollection || inMode < eGUI_FindMode_First || inMode > eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    GUI_FilingListTable* table =
        mCollection->GetNumSelectedFiles() > 0 ? GetItemTable() : GetFolderTable();
    if (!table)
        return eGUI_Find_NoMatch;
    const bool found = table->FindRow(inText.c_str(), inMode == eGUI_FindMode_First,
                                      inMode == eGUI_FindMode_Previous ? -1 : 1);
    return found ? eGUI_Find_Found : eGUI_Find_NoMatch;
}

// The file selection doubles as the mark of the active list. A code divisible by 4 returns to the
// folders by clearing it, remainder 1 enters the files by selecting the first, and the other
// remainders step within the active list.
bool GUI_LoadSaveController::Navigate(int32_t inCode)
{
    if (!mCollection)
        return false;
    if (inCode % 4 == 0)
    {
        mCollection->ClearFileSelection();
        return true;
    }
    if (inCode % 4 == 1)
    {
        // Already among the files, or no files to enter: the code is left unhandled.
        if (mCollection->GetNumSelectedFiles() > 0 || mCollection->GetNumFiles() == 0)
            return false;
        mCollection->SelectFile(0, true);
        if (GUI_FilingListTable* table = GetItemTable())
            table->BringCellIntoView(0, 0);
        return true;
    }
    const bool files = mCollection->GetNumSelectedFiles() > 0;
    GUI_FilingListTable* table = files ? GetItemTable() : GetFolderTable();
    if (!table)
        return false;
    const int32_t count = files ? mCollection->GetNumFiles() : mCollection->GetNumFolders();
    // Rows count as 20 high, so a pane of 519 gives 25 whole rows for a page step. A table without
    // a parent counts as showing one row.
    const int32_t visible = table->GetParent() ? table->GetParent()->GetHeight() / 20 : 1;
    int32_t step = 0;
    if (!GUI_ListStep(inCode, visible, count, step))
        return false;
    const int32_t row =
        files ? mCollection->MoveFileSelection(step) : mCollection->MoveFolderSelection(step);
    // A negative row means there is nothing to scroll to; the code still counts as handled.
    if (row >= 0)
        table->BringCellIntoView(row, 0);
    return true;
}

// Selects the console's current show in both lists, provided that it lies exactly one folder below
// the collection's root. At the first part that cannot be found it stops and leaves the rest of
// the selection alone.
void GUI_LoadSaveController::SelectCurrentShow()
{
    Cmn_String path = GUI_CurrentShowPath();
    if (!mCollection || path.IsEmpty() || !mCollection->GetFolderCollection())
        return;
    Cmn_String fileName;
    Cmn_String folderName;
    int32_t slash = path.RevFind('/');
    // Splits from the end: "/Shows/Band/Opening" gives the file "Opening", the folder "Band" and
    // the rest "/Shows/".
    if (slash > 0)
    {
        fileName = path.SubString(slash + 1, path.GetLength());
        path = path.Begin(slash);
        slash = path.RevFind('/');
        if (slash > 0)
        {
            folderName = path.SubString(slash + 1, path.GetLength());
            // The slash is kept here, unlike in the first cut, because the collection's full path
            // that it is compared with ends in one.
            path = path.Begin(slash + 1);
        }
    }
    LS_Collection* folders = mCollection->GetFolderCollection();
    if (!path.Equal(folders->GetFullPath(), false))
        return;
    const FL_Collection* folder = folders->FindCollection(folderName.c_str());
    if (!folder)
        return;
    const int32_t folderIndex = folder->GetIndex();
    // Nothing is touched when the folder is already the single selection, which spares the
    // observers a needless clear and reselect.
    if (!(mCollection->GetNumSelectedFolders() == 1 && mCollection->IsFolderSelected(folderIndex)))
    {
        mCollection->ClearFolderSelection();
        mCollection->SelectFolder(folderIndex, true);
        if (GUI_FilingListTable* table = GetFolderTable())
            table->BringCellIntoView(folderIndex, 0);
    }
    // Fetched after the folder has been selected, since that step can change which folder is open.
    // It is null when none is.
    FL_Collection* open = mCollection->GetOpenFolder();
    // The show's path has no suffix, so the collection's own is added before the lookup.
    const FL_Item* file =
        open ? open->FindItem((fileName + mCollection->GetSuffix()).c_str()) : nullptr;
    if (!file)
        return;
    const int32_t fileIndex = file->GetIndex();
    if (!(mCollection->GetNumSelectedFiles() == 1 && mCollection->IsFileSelected(fileIndex)))
    {
        mCollection->ClearFileSelection();
        mCollection->SelectFile(fileIndex, true);
        if (GUI_FilingListTable* table = GetItemTable())
            table->BringCellIntoView(fileIndex, 0);
    }
}

// ---- the three tabs

void GUI_ShowLoadTab::BuildPanes()
{
    // A list 519 high ends at 94 + 519 = 613, clear of the load button at 622.
    Build({-865, 519, true, true, false, 98, 224, 381});
}

void GUI_ShowSaveTab::BuildPanes()
{
    // The list is 40 shorter than in the load tab: it ends at 94 + 479 = 573, above the button
    // groups that start at 582.
    Build({-866, 479, true, false, true, 98, 204, 361});
}

void GUI_ShowHistoryTab::BuildPanes()
{
    Build({-865, 519, false, true, false, 98, 224, 381});
}

namespace
{
// Shared by every history tab, since it belongs to the file and not to an object.
GUI_ShowHistoryTab::ZipRoutine sZipRoutine = &LS_LogScanner::BackupHistoryFiles;
} // namespace

void GUI_ShowHistoryTab::SetZipRoutine(ZipRoutine inRoutine)
{
    // Null brings the default routine back, so the pointer can be called without a check.
    sZipRoutine = inRoutine ? inRoutine : &LS_LogScanner::BackupHistoryFiles;
}

// Describes the selection for the zip routine, with paths relative to the root. With the root
// "/History/", mRoot is "/History", the folder "/History/Band/" becomes "Band" and a file in it
// "Band/Opening". With nothing selected both lists stay empty, and without a folder collection the
// root does too.
GUI_ShowHistoryTab::ZipRequest GUI_ShowHistoryTab::MakeZipRequest() const
{
    ZipRequest request;
    const LS_Collection* folders = mCollection ? mCollection->GetFolderCollection() : nullptr;
    if (!folders)
        return request;
    const Cmn_String root = folders->GetFullPath();
    // Drops the closing slash, while root itself keeps it so that the paths cut below do not begin
    // with one.
    request.mRoot = root.Begin(root.GetLength() - 1);
    const auto relative = [&root](const Cmn_String& inPath, bool inFolder, Cmn_String& outPath)
    {
        // A path outside the root is refused and so left out of the request.
        if (!inPath.BeginsWith(root, false))
            return false;
        outPath = inPath.SubString(root.GetLength(), inPath.GetLength());
        // Folder paths end in a slash, which file paths do not have.
        if (inFolder && !outPath.IsEmpty())
            outPath.PopLast();
        return true;
    };
    Cmn_String path;
    // Selected files take precedence: the folders are listed only when no file is selected.
    if (mCollection->GetNumSelectedFiles() > 0)
    {
        for (int32_t i = mCollection->GetIndexOfFirstSelectedFile(); i >= 0;
             i = mCollection->GetIndexOfNextSelectedFile(i))
            if (const FL_Item* file = mCollection->GetFile(i);
                file && relative(file->GetFullPath(), false, path))
                request.mFiles.push_back(path);
    }
    else
        for (int32_t i = mCollection->GetIndexOfFirstSelectedFolder(); i >= 0;
             i = mCollection->GetIndexOfNextSelectedFolder(i))
            if (const FL_Collection* folder = folders->GetCollection(size_t(i));
                folder && relative(folder->GetFullPath(), true, path))
                request.mFolders.push_back(path);
    return request;
}

bool GUI_ShowHistoryTab::OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // Tested before the base class, which handles Control+A. The routine is called even when the
    // request holds no files or folders.
    if (inKey == 'H' && GUI_Utilities::IsControlKeyDown() && GUI_Utilities::IsShiftKeyDown())
    {
        const ZipRequest request = MakeZipRequest();
        sZipRoutine(request.mRoot, request.mFiles, request.mFolders);
        return true;
    }
    return GUI_LoadSaveController::OnKeyDown(inKey, inRepeat, inFlags);
}
