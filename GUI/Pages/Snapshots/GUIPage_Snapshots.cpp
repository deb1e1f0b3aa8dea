// The Snapshots page's construction: the view tab, the command and mode buttons, the data-type
// scope pane, the snapshot list in its scroll pane, the cross-fade entry, the top row and the
// strips overview, in the order in which later panes draw over earlier ones.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Snapshots/GUI_DataScopeButton.h"
#include "GUI/Pages/Snapshots/GUI_LargeSnapshotDisplay.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotNote.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <cstring>

namespace
{
// Shared by the four image panes made here: the propagate overlay, the pivot marker and the two
// panel backgrounds.
constexpr Plt_Colour cOverlayKey = 0xFFFFFF;
// Left edge of the command buttons, in mContent's coordinates. Where two buttons share a row, the
// right one stands at 474, which is 65 further on, so moving this column means moving those
// literals too.
constexpr int32_t cCommandColumn = 409;
} // namespace

// Only the background is set here; the panes need the window and wait for OnCreate, so every pane
// pointer is null until then.
GUIPage_Snapshots::GUIPage_Snapshots()
{
    SetBackgroundBitmapID(cBackgroundBitmap);
}

// Defaulted here and not in the header, because mGlobalViewObserver is a unique_ptr to a type that
// the header only forward-declares, and deleting it needs the complete type.
GUIPage_Snapshots::~GUIPage_Snapshots() = default;

// Builds the whole page in one pass. The order matters twice over: it sets what draws on top, and
// later steps use pointers that earlier ones store. A failure of the base class returns -1 before
// anything is built.
int32_t GUIPage_Snapshots::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    // A small heap cell that holds the page's address. The page keeps the owning reference and the
    // console's watchers get weak ones, so their lock fails once the page is gone. It must exist
    // before WatchConsole copies it.
    mSelfLink = std::make_shared<GUIPage_Snapshots*>(this);
    mRoot = new GUI_Pane(this, nullptr, {0, 0}, {1024, 675});
    SetRootPane(mRoot);
    mMainSnapshotPageButton =
        new GUI_ActionButton(this, mRoot, {0, 9}, -996, new GUI_MainSnapshotViewAction, 2, false);
    // The content fills the root below the view tab: 56 + 619 = 675, the root's height. Positions
    // of its children count from that line, so y = 52 in the content is y = 108 in the root.
    mContent = new GUI_Pane(this, mRoot, cContentPosition, {1024, 619});
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool propagate =
        console != nullptr && console->GetImageValue(console->mPropagateModeActive);
    // Made as the content's first child, so that the buttons, the strips and the list all land on
    // top of it.
    mPropagateOverlay =
        new GUI_ImagePane(this, mContent, {0, 52}, {974, 569}, -984, true, cOverlayKey);
    // The starting state is read from the console because the watcher added later reports only
    // changes. Without a console the overlay starts hidden.
    mPropagateOverlay->SetVisible(propagate, false);
    BuildCommandButtons();
    mStripsPane = new GUI_StripsPane(this, mContent, {0, 377}, {1024, 244}, true, true, true);
    mPrevButton = new GUI_TwoStateActionButton(
        this, mContent, {38, 9}, -435,
        new GUI_SnapshotCommandAction(eSnapshotCommand_RecallPrevious));
    mPrevButton->SetHelpText("Target and recall the previous snapshot.");
    mNextButton = new GUI_TwoStateActionButton(
        this, mContent, {90, 9}, -436, new GUI_SnapshotCommandAction(eSnapshotCommand_RecallNext));
    mNextButton->SetHelpText("Target and recall the next snapshot.");
    BuildDataScopePane();
    // Has to run before BuildTargetPanes, which hands mSnapshotTable to the MIDI pane.
    BuildList();
    BuildTargetPanes();
    BuildTopRow();
    // The panels take the places their settings give them once everything is built.
    mSnapshotNote->ApplySetting();
    mSnapshotMIDIPlugIns->ApplySetting();
    // Comes after the panes are built: it copies the value of mSnapshotUndo, and its callbacks run
    // page methods that work on the panes.
    WatchConsole();
    // No hardware environment is at hand during creation, hence the null; OnHWEnvironmentChanged
    // receives one later. The call needs mScopeButtons filled.
    LayOutScopeButtons(nullptr);
    BuildGlobalSnapshotSafe();
    RefreshPanes();
    return 0;
}

void GUIPage_Snapshots::BuildCommandButtons()
{
    // Makes one button with its help text. An inPerRow of 0 selects the two-state class; any other
    // number is passed on to a plain GUI_ActionButton. Both come back as the base pointer, which
    // is why the members need no separate types.
    const auto button = [this](Plt_Point inAt, int32_t inBitmap, GUI_ButtonAction* inAction,
                               int32_t inPerRow, const char* inHelp)
    {
        GUI_ActionButton* made =
            inPerRow == 0
                ? new GUI_TwoStateActionButton(this, mContent, inAt, inBitmap, inAction)
                : new GUI_ActionButton(this, mContent, inAt, inBitmap, inAction, inPerRow, false);
        made->SetHelpText(inHelp);
        return made;
    };
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool edit =
        console != nullptr && console->GetImageValue(console->mSnapshotEditModeActive);
    mPreviewMode = button({cCommandColumn, 48}, -986, new GUI_PreviewModeAction, 3,
                          "Enter or exit Preview mode.");
    mSnapshotRecall =
        button({cCommandColumn, 91}, -426, new GUI_SnapshotCommandAction(eSnapshotCommand_Recall),
               0, "Recall the currently selected snapshot(s).");
    // Store, Clear and Delete change or remove existing snapshot contents, so they take the
    // confirmed form of the action, which also gets the page. Recall, New and Duplicate send their
    // command through the plain form.
    mSnapshotStore =
        button({cCommandColumn, 133}, -427,
               new GUI_ConfirmedSnapshotCommandAction(eSnapshotCommand_Store, this, true), 0,
               "Store the value of all parameters into the selected snapshot(s).");
    mSnapshotPropagate = button({cCommandColumn, 175}, -425, new GUI_PropagateAction, 3,
                                "Update scoped parameters in the selected snapshot(s).");
    // Stands at the same spot as the absolute button below. ShowEditButtons decides which of the
    // three edit buttons are seen, so they are not meant to show together.
    mSnapshotEdit = button({cCommandColumn, 212}, -983, new GUI_SnapshotEditAction, 2,
                           "Edit the absolute or relative value of parameters in the selected "
                           "snapshot(s).");
    mAbsoluteEdit = button({cCommandColumn, 212}, -987, new GUI_StoreEditAction(0), 3,
                           "Store the absolute value of edited parameters in the selected "
                           "snapshot(s).");
    // Placed flush against the absolute button, whose width is read from the built pane, so that
    // one must be made first. With a width of 60, for example, this one would start at 409 + 60 =
    // 469.
    mRelativeEdit = button({cCommandColumn + mAbsoluteEdit->GetWidth(), 212}, -988,
                           new GUI_StoreEditAction(1), 3,
                           "Store the relative value changes of edited parameters in the selected "
                           "snapshot(s).");
    // Needs all three edit buttons to exist. Without a console, edit is false and the page starts
    // in its normal state.
    ShowEditButtons(edit);
    Cmn_String undoText;
    // Gives the undo button its first text; later texts arrive through the behavior that
    // WatchConsole adds. With no console the text stays empty.
    if (console != nullptr)
    {
        const DM_Name<300> text = console->GetImageValue(console->mUndoDescription);
        undoText.Set(text.mText, static_cast<int32_t>(text.GetLength()));
    }
    mSnapshotUndo = button({cCommandColumn, 254}, -428, new GUI_SnapshotUndoAction(undoText), 0,
                           "Undo the last snapshot command.");
    mSnapshotNew =
        button({cCommandColumn, 296}, -424, new GUI_SnapshotCommandAction(eSnapshotCommand_New), 0,
               "Create a new snapshot containing all current parameters.");
    mSnapshotDuplicate =
        button({474, 296}, -423, new GUI_SnapshotCommandAction(eSnapshotCommand_Duplicate), 0,
               "Create a copy of the currently selected snapshot(s).");
    mSnapshotClear =
        button({cCommandColumn, 338}, -430,
               new GUI_ConfirmedSnapshotCommandAction(eSnapshotCommand_Clear, this, true), 0,
               "Clear the contents of the currently selected snapshot(s).");
    mSnapshotDelete =
        button({474, 338}, -429,
               new GUI_ConfirmedSnapshotCommandAction(eSnapshotCommand_Delete, this, true), 0,
               "Delete the currently selected snapshot(s).");
    mDataScopeAllButton =
        button({553, 91}, -432, new GUI_SnapshotCommandAction(eSnapshotCommand_AllScopes), 0,
               "Turn all data type scopes on.");
    mDataScopeNoneButton =
        button({669, 91}, -433, new GUI_SnapshotCommandAction(eSnapshotCommand_NoScopes), 0,
               "Turn all data type scopes off.");
}

void GUIPage_Snapshots::BuildDataScopePane()
{
    mDataScopePane = new GUI_Pane(this, mContent, {551, 134}, {233, 245});
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Affects only the help texts here, and is read once while the buttons are made. Without a
    // console the ordinary wording is used.
    const bool variableGroups = console != nullptr && console->GetBusConfigMode() ==
                                                          eBusConfigMode_24AuxSends_VariableGroups;
    // The place table drives the layout: each entry gives a button its position inside
    // mDataScopePane, its size, its bitmap and the scope bit it stands for. mScopeButtons keeps
    // the table's order and holds plain pointers that it does not delete.
    for (const GUI_DataScopeButtonPlace& place : GUI_DataScopeButtonPlaces())
    {
        auto* scope = new GUI_DataScopeButton(this, mDataScopePane, place.position, place.size,
                                              place.bitmap, place.bit);
        GUI_SetDataScopeHelp(*scope, variableGroups);
        mScopeButtons.push_back(scope);
    }
}

void GUIPage_Snapshots::BuildList()
{
    // Three panes are nested here: the scroller is the fixed window, the holder moves inside it,
    // and the table stands in the holder. The holder starts with the list's width of 360 and no
    // height.
    mSnapshotListScroller = new GUI_ScrollPane(this, mContent, cListPosition, cListSize);
    mTableHolder =
        new GUI_SnapshotTableHolder(this, mSnapshotListScroller, {0, 0}, {cListSize.cx, 0});
    mSnapshotTable = new GUI_SnapshotTable(this, mTableHolder, {0, 0});
    // A child of the content and not of the scroller, so it stays put while the rows move. Its
    // right edge, 9 + 22 = 31, meets the list's left edge.
    mSnapshotListScrollBar = new GUI_VScrollBar(this, mContent, {9, 52}, {22, 324});
    mSnapshotListScrollBar->AttachScrollPane(mSnapshotListScroller);
    for (int32_t part = 1; part <= 6; ++part)
        mSnapshotListScrollBar->InvalidatePart(part);
    // Made after the scroll bar because the two overlap by a pixel: the marker spans x 1 to 10 and
    // the bar starts at 9.
    mPivotMarker = new GUI_ImagePane(this, mContent, {1, 194}, {9, 20}, -1035, true, cOverlayKey);
    // A negative row means that no pivot row is set. Row 0 is a valid pivot and shows the marker.
    mPivotMarker->SetVisible(GUI_SnapshotPivotRow() >= 0, false);
}

void GUIPage_Snapshots::BuildTargetPanes()
{
    mSnapshotNumber = new GUI_SnapshotNumberDisplay(this, mContent, {557, 10});
    mSnapshotNumber->SetHelpText(
        "Double-click to edit the target snapshot's position in the snapshots list.");
    mSnapshotName = new GUI_SnapshotNameDisplay(this, mContent, {615, 10});
    mSnapshotName->SetHelpText("Double-click to edit the name of the target snapshot.");
    // Each background is made just before its panel, so that it lies behind that panel but over
    // the panes built earlier. The panel receives the pointer to it. Both backgrounds take the
    // same place, reaching the page's right edge at 547 + 477 = 1024.
    mNoteBackground =
        new GUI_ImagePane(this, mContent, cPanelBackgroundPosition, cPanelBackgroundSize,
                          cNoteBackgroundBitmap, true, cOverlayKey);
    mSnapshotNote = new GUI_SnapshotNote(this, mContent, cNotePosition, cNoteSize, mNoteBackground);
    mMIDIBackground =
        new GUI_ImagePane(this, mContent, cPanelBackgroundPosition, cPanelBackgroundSize,
                          cMIDIBackgroundBitmap, true, cOverlayKey);
    mSnapshotMIDIPlugIns =
        new GUI_SnapshotMIDI(this, mContent, cMIDIPosition, cMIDISize, mMIDIBackground, mRoot);
    // The way back for the key focus that Right or Left moved from the snapshot list to this pane.
    // The table must already be built, or a null pointer would be passed.
    mSnapshotMIDIPlugIns->SetKeyFocusReturn(mSnapshotTable);
}

void GUIPage_Snapshots::BuildTopRow()
{
    // The display and both step buttons work on the one mXFadeInterface, a member of the page
    // passed by address. It therefore has to stay in place for as long as these panes use it.
    mSnapshotXFadeTime = new GUI_SnapshotXFadeDisplay(this, mContent, {902, 12}, &mXFadeInterface);
    mSnapshotXFadeTime->SetHelpText(
        "Double-click to edit the fader crossfade time for the target snapshot.");
    mIncXFadeTime =
        new GUI_SnapshotXFadeStepButton(this, mContent, {990, 7}, true, &mXFadeInterface);
    mIncXFadeTime->SetHelpText(
        "Click to increase the fader crossfade time for the target snapshot.");
    mDecXFadeTime =
        new GUI_SnapshotXFadeStepButton(this, mContent, {990, 27}, false, &mXFadeInterface);
    mDecXFadeTime->SetHelpText(
        "Click to decrease the fader crossfade time for the target snapshot.");
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The button is made even without a console; its action then gets a null property. The same
    // holds for the snapshot system button below.
    mChaseMTCButton = new GUI_ActionButton(
        this, mContent, {264, 6}, -434,
        new GUI_BoolPropertyAction(console != nullptr ? &DM_IsChasingTimeCode(*console) : nullptr,
                                   false, false),
        2, false);
    mChaseMTCButton->SetHelpText(
        "When Chase MTC is on, snapshots will automatically recall to running Time Code.");
    // The property holds "disabled", so true means that the snapshot system is off. Keep that
    // sense in mind when reading the button's state.
    mSnapshotSystemButton = new GUI_ActionButton(
        this, mContent, cSnapshotSystemPosition, cSnapshotSystemBitmap,
        new GUI_BoolPropertyAction(
            console != nullptr ? &console->mSnapshotSystemIsDisabled : nullptr, false, false),
        2, false);
    mSnapshotSystemButton->SetHelpText(
        "When the snapshot system is disabled snapshots cannot be recalled, edited, or deleted.");
}

// The flags that no page hook carries: the undo text, propagate mode and the snapshot system.
void GUIPage_Snapshots::WatchConsole()
{
    // Without a console nothing is watched and mUndoLink stays empty.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The cell copies the button's address at this moment, so a button made later in its place
    // would not get the new texts.
    mUndoLink = std::make_shared<GUI_ActionButton*>(mSnapshotUndo);
    console->mUndoDescription.AddValueChangedBehavior(new GUI_SnapshotUndoTextBehavior(mUndoLink));
    // The callbacks are registered with the console and nothing here removes them, so they may run
    // after the page has gone. Capturing this would then dangle, and capturing a strong pointer
    // would keep the cell alive and let the lock succeed with a dead address.
    const std::weak_ptr<GUIPage_Snapshots*> page = mSelfLink;
    GUI_OnValueChanged(console->mPropagateModeActive,
                       [page](bool inOn)
                       {
                           // The lock keeps the cell alive, not the page itself. That is enough
                           // because page and callbacks share the main thread, so the page cannot
                           // go away between the test and the call.
                           if (const std::shared_ptr<GUIPage_Snapshots*> live = page.lock())
                               (*live)->OnPropagateModeChanged(inOn);
                       });
    GUI_OnValueChanged(DM_IsRecordingMIDI(*console),
                       [page](bool)
                       {
                           if (const std::shared_ptr<GUIPage_Snapshots*> live = page.lock())
                               (*live)->OnMIDIRecordingChanged();
                       });
    GUI_OnValueChanged(console->mSnapshotSystemIsDisabled,
                       [page](bool)
                       {
                           // Passes through the general page command hook instead of a method of
                           // its own; the new value is dropped, so the handler has to read the
                           // flag itself if it needs it.
                           if (const std::shared_ptr<GUIPage_Snapshots*> live = page.lock())
                               (*live)->OnPageCommand(3);
                       });
}

GUI_Pane* GUIPage_Snapshots::GetNamedPane(const char* inName) const
{
    // Filled anew on each call, so it gives the members' present values, which are null before
    // OnCreate. A renamed member needs its string changed as well, since nothing ties the two
    // together.
    const struct
    {
        const char* name;
        GUI_Pane* pane;
    } panes[] = {
        {"mMainSnapshotPageButton", mMainSnapshotPageButton},
        {"mPropagateOverlay", mPropagateOverlay},
        {"mPreviewMode", mPreviewMode},
        {"mSnapshotRecall", mSnapshotRecall},
        {"mSnapshotStore", mSnapshotStore},
        {"mSnapshotPropagate", mSnapshotPropagate},
        {"mSnapshotEdit", mSnapshotEdit},
        {"mAbsoluteEdit", mAbsoluteEdit},
        {"mRelativeEdit", mRelativeEdit},
        {"mSnapshotUndo", mSnapshotUndo},
        {"mSnapshotNew", mSnapshotNew},
        {"mSnapshotDuplicate", mSnapshotDuplicate},
        {"mSnapshotClear", mSnapshotClear},
        {"mSnapshotDelete", mSnapshotDelete},
        {"mDataScopeAllButton", mDataScopeAllButton},
        {"mDataScopeNoneButton", mDataScopeNoneButton},
        {"mPrevButton", mPrevButton},
        {"mNextButton", mNextButton},
        {"mPivotMarker", mPivotMarker},
        {"mChaseMTCButton", mChaseMTCButton},
        {"mSnapshotSystemButton", mSnapshotSystemButton},
        {"mGlobalSnapshotSafeButton", mGlobalSnapshotSafeButton},
        {"mSnapshotNumber", mSnapshotNumber},
        {"mSnapshotName", mSnapshotName},
        {"mSnapshotNote", mSnapshotNote},
        {"mSnapshotMIDIPlugIns", mSnapshotMIDIPlugIns},
    };
    // Compares whole names with case, and inName must not be null. "mSnapshotStore" matches the
    // fifth entry; "mStripsPane" is a member but not listed, so it gives null, just like a listed
    // pane that is not built yet.
    for (const auto& entry : panes)
        if (std::strcmp(entry.name, inName) == 0)
            return entry.pane;
    return nullptr;
}
