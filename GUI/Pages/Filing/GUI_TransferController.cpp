/*
 * Runs the transfer tab, with the internal list on the left, the external one on the right and the
 * large buttons between them. A change of transfer kind goes to ApplyTransferKind, which hides the
 * optional panes, drops the links and then sets the mode (0 consoles, 1 folders, 2 files), the
 * lent actions, the adapters and new links. Selections come back through the side observers, so
 * that selecting on one side clears the other. Backups and collection syncs wait until the filing
 * state reaches 3, which OnCopyProgress and FinishOperation drive. Panes only borrow actions and
 * adapters, so teardown must detach them first.
 */
#include "GUI/Pages/Filing/GUI_TransferController.h"

#include "GUI/Pages/Filing/GUI_ConsoleChoice.h"
#include "GUI/Pages/Filing/GUI_FilingActions.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"
#include "GUI/Pages/Filing/GUI_FilingListLinks.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_PlugInTypeChooser.h"
#include "GUI/Pages/Filing/GUI_TransferActions.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_SingletonProcess.h"

#include <cstring>
#include <ctime>

namespace
{
// One row for each transfer kind, in the order of the kinds: the bitmap shown while it is
// selected, then left, top, right and bottom of its click area. Right and bottom are exclusive.
// The point (200, 100) lies in row 2, while (125, 100) falls in the gap between rows 1 and 2 and
// selects nothing.
constexpr int32_t cBoxes[eTransferKind_Count][5] = {
    {-315, 0, 0, 384, 50},      {-895, 0, 70, 120, 130},    {-318, 132, 70, 252, 150},
    {-316, 264, 70, 384, 150},  {-314, 145, 170, 252, 220}, {-319, 277, 170, 384, 220},
    {-323, 277, 265, 384, 315}, {-981, 277, 360, 384, 410}};

// Indexed by kind like cBoxes, so both tables must keep the same order. For the two single preset
// kinds SelectPresetKind replaces the title with one that names the preset type.
constexpr const char* cKindTitles[eTransferKind_Count] = {
    "Transfer \"Console\"",     "Transfer \"Console Settings\"",
    "Transfer \"Show Folder\"", "Transfer \"Preset Folder\"",
    "Transfer \"Show\"",        "Transfer Built-In Preset",
    "Transfer Plug-In Preset",  "Transfer Kestro Scope Set"};

// Packs four characters into one number, the first in the highest byte: "HEQ4" becomes 0x48455134.
// The array length of 5 counts the closing zero, so text of another length does not compile.
constexpr int32_t PresetIdentifier(const char (&inText)[5])
{
    // The casts through uint8_t keep a character above 127 from spreading its sign over the higher
    // bytes.
    return int32_t((uint32_t(uint8_t(inText[0])) << 24) | (uint32_t(uint8_t(inText[1])) << 16) |
                   (uint32_t(uint8_t(inText[2])) << 8) | uint32_t(uint8_t(inText[3])));
}

// The built-in preset kinds 1 to 5: the name the list shows, the collection's name and product.
struct BuiltInKind
{
    const char* mListName;
    const char* mTypeName;
    int32_t mProduct;
};
// Kind k is row k - 1. The last row needs no type name or product because SelectPresetKind gives
// it a collection type of its own, and recognises it by its place at the end.
constexpr BuiltInKind cBuiltInKinds[] = {
    {"Kestro 4 Band EQ", "Kestro 4 Band EQ", PresetIdentifier("HEQ4")},
    {"Kestro 31 Band EQ", "Kestro 31 Band EQ", PresetIdentifier("LV31")},
    {"Kestro Compressor", "Kestro Compressor", PresetIdentifier("LVCL")},
    {"Kestro Gate", "Kestro Gate", PresetIdentifier("LVEG")},
    {"Kestro Input Channel", "", 0}};
constexpr int32_t cNumBuiltInKinds = 5;
// Preset kinds share one number line: 1 to 5 are built in, and from 6 on they are effect types.
// Kind 8 is effect type 8 - 6 = 2 and plug-in choice 8 - 5 = 3. This must stay one above
// cNumBuiltInKinds, since the code subtracts either of them.
constexpr int32_t cFirstPlugInKind = 6;

Cmn_String FieldText(const char* inField, size_t inSize)
{
    // A field filled to its last byte has no closing zero, so the length is bounded by the field's
    // size.
    Cmn_String text;
    text.Set(inField, int32_t(strnlen(inField, inSize)));
    return text;
}

GUI_RangedSettingValue* TransferSelection()
{
    // Without the shared settings a static value stands in, starting at kind 0, so callers get a
    // usable pointer either way.
    if (gGUIMixcore)
        return &gGUIMixcore->mTransferTab;
    static GUI_RangedSettingValue sSelection{0, eTransferKind_Count - 1};
    return &sSelection;
}

GUI_TimedModeValue* FilingState()
{
    // Null when there are no shared settings; callers must then leave the state alone.
    return gGUIMixcore ? &gGUIMixcore->mFilingOperationMode : nullptr;
}

// An effect type of the shared table, read under its lock.
struct EffectType
{
    // While this is false the other members hold only their defaults.
    bool mFound = false;
    Cmn_String mName;
    Cmn_String mSecondName;
    int32_t mManufacturer = 0;
    int32_t mProduct = 0;
};

int32_t NumberOfEffectTypes()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return 0;
    // The lock ends with the return, so the count may be out of date when it is used;
    // ReadEffectType tests its index again under its own lock.
    DM_EffectTypesLock lock;
    return console->GetNumberEffectTypes();
}

EffectType ReadEffectType(int32_t inIndex)
{
    // The result is a copy taken while the lock is held, so callers never hold a pointer into the
    // shared table. A negative index, one past the end or a missing record leaves mFound false.
    EffectType type;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console || inIndex < 0)
        return type;
    DM_EffectTypesLock lock;
    if (inIndex >= console->GetNumberEffectTypes())
        return type;
    const DM_SharedEffectType* record = console->GetNthEffectTypeRecord(inIndex);
    if (!record)
        return type;
    type.mFound = true;
    type.mName = FieldText(record->mName, sizeof(record->mName));
    type.mSecondName = FieldText(record->mSecondName, sizeof(record->mSecondName));
    type.mManufacturer = int32_t(record->mTypeID.mManufacturerID);
    type.mProduct = int32_t(record->mTypeID.mProductID);
    return type;
}

// "Tolva", and the console's name in quotation marks when one is set.
Cmn_String CaptionText()
{
    Cmn_String name;
    Cmn_String caption = "Tolva";
    // Read from a key of its own: a program that has not opened the preferences (a test) is
    // told no name rather than a failure.
    Cmn_Registry preferences;
    // The order matters, as Read needs the opened key. If any step fails or the name is empty, the
    // caption stays the plain word.
    if (preferences.Open(HKEY_CURRENT_USER, LS_SingletonProcess::kPreferencesRoot,
                         eRegistryAccess_ReadOnly) &&
        preferences.Read("ConsoleName", name) && !name.IsEmpty())
        caption += Cmn_String(" \"") + name + "\"";
    return caption;
}
} // namespace

// ---- the selection panel

GUI_TransferSelectionPanel::GUI_TransferSelectionPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                       GUI_RangedSettingValue* inSelection)
    : GUI_Pane(inOwner, inParent, cPosition, cSize), mSelection(inSelection)
{
    // Only the bitmap numbers are kept, in the order of the kinds, so the selection indexes this
    // list directly.
    for (const auto& box : cBoxes)
        mTabBitmapIDList.push_back(box[0]);
}

int32_t GUI_TransferSelectionPanel::KindAt(int32_t inX, int32_t inY)
{
    for (int32_t kind = 0; kind < eTransferKind_Count; ++kind)
    {
        const int32_t* box = cBoxes[kind];
        // Left and top are inclusive, right and bottom exclusive, so boxes that touch would not
        // share a point.
        if (inX >= box[1] && inY >= box[2] && inX < box[3] && inY < box[4])
            return kind;
    }
    return -1;
}

void GUI_TransferSelectionPanel::OnDraw()
{
    Plt_DC* dc = GetDC();
    const int32_t kind = mSelection->Get();
    if (!dc)
        return;
    // The selection is used as an index below, so a value outside the list is reported and nothing
    // is drawn.
    if (kind < 0 || kind >= int32_t(mTabBitmapIDList.size()))
    {
        Cmn_Assert::FailedVerify("gMixcore->GetTransferTabSelection().Get() >= 0 && "
                                 "gMixcore->GetTransferTabSelection().Get() < "
                                 "static_cast<Cmn_Int32>(mTabBitmapIDList.size())",
                                 __FILE__, __LINE__);
        return;
    }
    if (GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(mTabBitmapIDList[size_t(kind)]))
        bitmap->Draw(dc, 0, 0, -1, -1, 0, 0);
}

bool GUI_TransferSelectionPanel::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    const int32_t kind = KindAt(inX, inY);
    // A click in a gap or on the selected kind changes nothing. Otherwise the panel only writes
    // the setting; the controller hears of it through its own callback and rebuilds the tab.
    if (kind >= 0 && kind != mSelection->Get())
    {
        mSelection->Set(kind);
        Invalidate(false, true);
    }
    // The click counts as handled even where it hit no box.
    return true;
}

// ---- what the controller keeps of each side

class GUI_TransferController::ProgressReceiver : public GUI_FilingProgressReceiver
{
public:
    // One receiver serves both collections, so the controller sees a single stream of progress
    // whichever side does the copying.
    explicit ProgressReceiver(GUI_TransferController& inController) : mController(inController) {}
    void OnProgress(int32_t inKind, const char* inText, int32_t inValue) override
    {
        mController.OnCopyProgress(inKind, inText, inValue);
    }

private:
    GUI_TransferController& mController;
};

// Hears one side's selections for the coupling between the sides.
class GUI_TransferController::SideObserver : public GUI_FilingCollectionObserver
{
public:
    SideObserver(GUI_FilingCollection& inCollection, GUI_TransferController& inController)
        : GUI_FilingCollectionObserver(inCollection), mController(inController)
    {
    }
    void OnFolderSelectionChanged(int32_t, bool inSelected) override
    {
        // The numbers are the cases of OnSelectionNotice: 3 folders, 8 files, 13 volume selection,
        // 15 volume change, 18 consoles. Both places must change together. The index is dropped,
        // since the controller needs only the side and whether something was selected.
        mController.OnSelectionNotice(mFilingCollection, 3, inSelected);
    }
    void OnFileSelectionChanged(int32_t, bool inSelected) override
    {
        mController.OnSelectionNotice(mFilingCollection, 8, inSelected);
    }
    void OnVolumeSelectionChanged(int32_t, bool inSelected) override
    {
        mController.OnSelectionNotice(mFilingCollection, 13, inSelected);
    }
    void OnVolumeChanged(int32_t) override
    {
        // A volume change has no selected state; case 15 does not read the flag.
        mController.OnSelectionNotice(mFilingCollection, 15, false);
    }
    void OnConsoleSelectionChanged(int32_t, bool inSelected) override
    {
        mController.OnSelectionNotice(mFilingCollection, 18, inSelected);
    }

private:
    GUI_TransferController& mController;
};

// The small buttons' actions of a side, by the index of the level they act on.
enum ESmallAction : int32_t
{
    // Each group of three runs consoles, folders, items, because SetSmallActions adds the level 0
    // to 2 to the first of the group: eSmallAction_DeleteConsoles + 2 is eSmallAction_DeleteItems.
    // A new entry inside a group would lend the wrong action. New folder stands alone, as only the
    // folder level uses it.
    eSmallAction_DuplicateConsoles,
    eSmallAction_DuplicateFolders,
    eSmallAction_DuplicateItems,
    eSmallAction_DeleteConsoles,
    eSmallAction_DeleteFolders,
    eSmallAction_DeleteItems,
    eSmallAction_NewFolder,
    eSmallAction_RenameConsole,
    eSmallAction_RenameFolder,
    eSmallAction_RenameItem,
    eSmallAction_Count,
};

// All that one list needs, held twice. The raw pointers lead to panes made in BuildPanes and to
// the controller's collection; the unique pointers are owned here and must be detached from the
// panes before they go.
struct GUI_TransferController::Side
{
    GUI_FilingCollection* mCollection = nullptr;
    GUI_FilingListTable* mTable = nullptr;
    GUI_ChoicePopupPane* mFolderPopup = nullptr;
    std::vector<GUI_Pane*> mFolderChooser;
    std::unique_ptr<GUI_FolderChoiceSource> mFolderSource;
    std::unique_ptr<GUI_FilingListAdapter> mConsoleAdapter;
    std::unique_ptr<GUI_FilingListAdapter> mFolderAdapter;
    std::unique_ptr<GUI_FilingListAdapter> mItemAdapter;
    std::unique_ptr<GUI_FilingListLink> mListLink;
    // Set only at the file level, the one level where the folder chooser is shown.
    std::unique_ptr<GUI_FilingChoiceLink> mFolderLink;
    std::unique_ptr<SideObserver> mObserver;
    // Duplicate, delete, rename, new folder.
    std::array<GUI_ActionButton*, 4> mButtons{};
    std::array<std::unique_ptr<GUI_ButtonAction>, eSmallAction_Count> mActions;
};

// The five built-in types.
class GUI_TransferController::BuiltInSource : public GUI_ChoiceSource
{
public:
    explicit BuiltInSource(GUI_TransferController& inController) : mController(inController) {}
    int32_t GetChoice() override
    {
        // Choices equal the preset kinds 1 to 5. While a plug-in kind is selected the answer is 0,
        // no choice.
        const int32_t kind = mController.GetPresetKind();
        return kind >= 1 && kind <= cNumBuiltInKinds ? kind : 0;
    }
    void SetChoice(int32_t inChoice, int32_t, int32_t) override
    {
        // A choice outside the table is ignored, so the current kind stays.
        if (inChoice >= 1 && inChoice <= cNumBuiltInKinds)
            mController.SelectPresetKind(inChoice);
    }
    Cmn_String GetItemText(int32_t inItem) override
    {
        return inItem >= 1 && inItem <= cNumBuiltInKinds ? cBuiltInKinds[inItem - 1].mListName : "";
    }
    int32_t GetCount() override { return cNumBuiltInKinds; }

private:
    GUI_TransferController& mController;
};

// The effect types of the shared table: choice v is type v - 1, chosen from their category
// submenus; in test mode Shift lists every channel layout and Control adds each type's tag.
class GUI_TransferController::PlugInSource : public GUI_ChoiceSource
{
public:
    explicit PlugInSource(GUI_TransferController& inController) : mController(inController) {}
    int32_t GetChoice() override
    {
        // Kind 6, the first effect type, is choice 1; SetChoice adds the same 5 back.
        const int32_t kind = mController.GetPresetKind();
        return kind >= cFirstPlugInKind ? kind - cNumBuiltInKinds : 0;
    }
    void SetChoice(int32_t inChoice, int32_t, int32_t) override
    {
        // Only the lower bound is tested here; SelectPresetKind rejects a choice past the end of
        // the effect table.
        if (inChoice >= 1)
            mController.SelectPresetKind(inChoice + cNumBuiltInKinds);
    }
    bool IsEnabled() override { return GetCount() > 0; }
    Cmn_String GetItemText(int32_t inItem) override
    {
        // Items count from 1 and types from 0. An item that no longer exists gives an empty text.
        const EffectType type = ReadEffectType(inItem - 1);
        return type.mName;
    }
    int32_t GetCount() override { return NumberOfEffectTypes(); }
    GUI_PopupMenu* CreateMenu(uint32_t inFlags, int32_t inChoice, int32_t&, int32_t&) override
    {
        const bool testMode = Cmn_InTestMode();
        auto* menu = new GUI_PopupMenu;
        // The third argument is true unless test mode and Shift come together, so outside test
        // mode the keys change nothing.
        GUI_FillPlugInTypeChooser(*menu, inChoice, !(testMode && (inFlags & cGUI_MenuShift) != 0),
                                  testMode && (inFlags & cGUI_MenuControl) != 0);
        return menu;
    }
    int32_t ParseAnswer(const Cmn_String& inAnswer, int32_t, int32_t) override
    {
        return GUI_FindEffectTypeByIdentifierText(inAnswer);
    }

private:
    GUI_TransferController& mController;
};

// ---- construction

GUI_TransferController::GUI_TransferController(CGUIPage* inPage, GUI_Pane* inTabPane)
    : mPage(inPage), mTabPane(inTabPane), mReceiver(std::make_unique<ProgressReceiver>(*this)),
      mInternalCollection(std::make_unique<GUI_FilingCollection>(mReceiver.get(), true)),
      mExternalCollection(std::make_unique<GUI_FilingCollection>(mReceiver.get(), false)),
      mInternal(std::make_unique<Side>()), mExternal(std::make_unique<Side>())
{
    // Watches the same setting that the selection panel writes, which is how a click there reaches
    // ApplyTransferKind.
    mSelectionObserver = std::make_unique<GUI_SettingCallback>(
        TransferSelection(), this, &GUI_TransferController::OnTransferSelectionChanged);
    if (GUI_TimedModeValue* state = FilingState())
        mFilingStateObserver = std::make_unique<GUI_SettingCallback>(
            state, this, &GUI_TransferController::OnFilingStateChanged);
    // The sides need their collections before BuildPanes, which hands them to every source,
    // adapter and small action.
    mInternal->mCollection = mInternalCollection.get();
    mExternal->mCollection = mExternalCollection.get();
    BuildPanes();
    // The observers follow the panes, because a notice redraws buttons that BuildPanes makes.
    mInternal->mObserver = std::make_unique<SideObserver>(*mInternalCollection, *this);
    mExternal->mObserver = std::make_unique<SideObserver>(*mExternalCollection, *this);
    // Nothing is running yet: this clears the footer and takes a filing state left at 0 or 2 to
    // its finished value.
    FinishOperation();
    ApplyTransferKind();
    // The volumes are listed last, when the observers are in place, so that a reported volume
    // change can select the first volume.
    mExternalCollection->CreateVolumeList(eFL_DriveKind_Fixed | eFL_DriveKind_Removable |
                                          eFL_DriveKind_CDROM);
}

GUI_TransferController::~GUI_TransferController()
{
    // The setting callbacks go first, so that no change can call into a controller that is partly
    // taken down.
    mSelectionObserver.reset();
    mFilingStateObserver.reset();
    DetachLinks();
    // DetachLinks leaves this link alone, as it outlives a change of transfer kind, so it is
    // released here.
    mVolumeLink.reset();
    for (Side* side : {mInternal.get(), mExternal.get()})
    {
        // An observer refers to its collection and must go before the collections are reset below.
        side->mObserver.reset();
        // The buttons hold the actions the sides lend them, and go with the page later.
        for (GUI_ActionButton* button : side->mButtons)
            if (button)
                button->SetAction(nullptr);
    }
    // The large buttons borrow their actions from mTransferActions in the same way as the small
    // ones.
    for (GUI_ActionButton* button : {mImportButton, mExportButton, mSyncButton})
        if (button)
            button->SetAction(nullptr);
    // Each collection's lists go before the tables that show them.
    mInternalCollection.reset();
    mExternalCollection.reset();
}

GUI_ActionButton* GUI_TransferController::Chooser(Plt_Point inAt, int32_t inBitmap,
                                                  GUI_ChoiceSource* inSource,
                                                  GUI_ChoicePopupPane*& outPopup)
{
    // The three objects need each other: the button takes the action, the popup takes the button
    // as its parent, and the action gets the popup last through mPane.
    auto* enabled = new GUI_PopupEnabledAction;
    auto* button = new GUI_ActionButton(mPage, mTabPane, inAt, inBitmap, enabled, 1, false);
    // The popup fills the button but for a border of 2 on each side: a button of 200 by 40 gives a
    // popup of 196 by 36 at (2, 2).
    outPopup = new GUI_ChoicePopupPane(
        mPage, button, {2, 2}, {button->GetWidth() - 4, button->GetHeight() - 4}, inSource,
        0xEEEEEE, 16, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    enabled->mPane = outPopup;
    return button;
}

void GUI_TransferController::BuildPanes()
{
    mSelectionPanel = new GUI_TransferSelectionPanel(mPage, mTabPane, TransferSelection());
    mTitlePane = new GUI_TextPane(mPage, mTabPane, {328, 84}, {367, 58}, "", 0xFFDAB1, 18, "Arial",
                                  cPlt_DT_Center | cPlt_DT_WordBreak);
    mCaptionPane = new GUI_TextPane(mPage, mTabPane, {76, 66}, {225, 20}, CaptionText().c_str(),
                                    0x56504B, 16, "Arial Bold", cPlt_DT_Left | cPlt_DT_SingleLine);

    // Only the external side has a choice of volume and console. The link comes after Chooser,
    // which fills in the popup pointer it takes.
    mVolumeSource = std::make_unique<GUI_VolumeChoiceSource>(mExternalCollection.get());
    Chooser({777, 56}, -917, mVolumeSource.get(), mVolumePopup);
    mVolumeLink = std::make_unique<GUI_FilingVolumeChoiceLink>(*mExternalCollection, mVolumePopup);
    mConsoleSource = std::make_unique<GUI_ConsoleChoiceSource>(*mExternalCollection);
    // The button and its label image are kept together so that both are shown and hidden in one
    // loop.
    mConsoleChooser = {Chooser({802, 100}, -918, mConsoleSource.get(), mConsolePopup),
                       new GUI_ImagePane(mPage, mTabPane, {730, 100}, {72, 39}, -393)};
    for (Side* side : {mExternal.get(), mInternal.get()})
    {
        const bool external = side == mExternal.get();
        side->mFolderSource = std::make_unique<GUI_FolderChoiceSource>(side->mCollection);
        // The external folder chooser sits one row lower, at 144 instead of 100, because the
        // console chooser takes the upper row on that side.
        side->mFolderChooser = {
            Chooser(external ? Plt_Point{827, 144} : Plt_Point{82, 100}, external ? -916 : -918,
                    side->mFolderSource.get(), side->mFolderPopup),
            new GUI_ImagePane(mPage, mTabPane, external ? Plt_Point{755, 144} : Plt_Point{10, 100},
                              {72, 39}, external ? -392 : -394)};
        const int32_t x = external ? 731 : 11;
        // Only the internal list has a ground image of its own. It joins the scroll area and bar
        // in mInternalList, which is hidden as a whole for the console kinds, while the external
        // list stays.
        GUI_Pane* ground =
            external ? nullptr : new GUI_ImagePane(mPage, mTabPane, {9, 191}, {286, 384}, -867);
        auto* area = new GUI_ScrollPane(mPage, mTabPane, {x, 194}, {262, 379});
        // The table starts without an adapter; ApplyTransferKind lends it the one for the current
        // level.
        side->mTable = new GUI_FilingListTable(mPage, area, {0, 0}, {262, 0}, 0, 1, nullptr, true);
        auto* bar = new GUI_VScrollBar(mPage, mTabPane, {x + 262, 191}, {22, 384});
        bar->AttachScrollPane(area);
        if (!external)
            mInternalList = {ground, area, bar};
        // All three adapters exist from the start, so a change of kind only swaps which one the
        // table uses.
        side->mConsoleAdapter = std::make_unique<GUI_ConsoleListAdapter>(side->mCollection);
        side->mFolderAdapter = std::make_unique<GUI_FolderListAdapter>(side->mCollection);
        side->mItemAdapter = std::make_unique<GUI_ItemListMultiAdapter>(side->mCollection);

        GUI_FilingCollection* collection = side->mCollection;
        GUI_FilingListTable* table = side->mTable;
        // The side owns its ten small actions for good; the four buttons made below start with
        // none and borrow those of the current level.
        auto& actions = side->mActions;
        actions[eSmallAction_DuplicateConsoles] =
            std::make_unique<GUI_DuplicateConsolesAction>(collection);
        actions[eSmallAction_DuplicateFolders] =
            std::make_unique<GUI_DuplicateFoldersAction>(collection);
        actions[eSmallAction_DuplicateItems] =
            std::make_unique<GUI_DuplicateItemsAction>(collection);
        actions[eSmallAction_DeleteConsoles] =
            std::make_unique<GUI_DeleteConsolesAction>(collection);
        actions[eSmallAction_DeleteFolders] = std::make_unique<GUI_DeleteFoldersAction>(collection);
        actions[eSmallAction_DeleteItems] = std::make_unique<GUI_DeleteItemsAction>(collection);
        actions[eSmallAction_NewFolder] = std::make_unique<GUI_NewFolderAction>(collection, table);
        actions[eSmallAction_RenameConsole] =
            std::make_unique<GUI_RenameConsoleAction>(collection, table);
        actions[eSmallAction_RenameFolder] =
            std::make_unique<GUI_RenameFolderAction>(collection, table);
        actions[eSmallAction_RenameItem] =
            std::make_unique<GUI_RenameItemAction>(collection, table);

        GUI_Pane* panel = new GUI_Pane(mPage, mTabPane, {external ? 729 : 9, 582}, {286, 84});
        (external ? mExternalButtons : mInternalButtons) = panel;
        // Index order is duplicate, delete, rename, new folder, the order SetSmallActions lends
        // in. On the panel that is top left, bottom left, bottom right and top right, with the
        // bitmaps -381 to -384.
        const Plt_Point places[4] = {{0, 0}, {0, 42}, {143, 42}, {143, 0}};
        for (int32_t i = 0; i < 4; ++i)
            side->mButtons[size_t(i)] =
                new GUI_TwoStateActionButton(mPage, panel, places[i], -381 - i, nullptr);
    }
    // This popup and the plug-in popup share the tab with the other kinds; ApplyTransferKind shows
    // at most one of them.
    mBuiltInSource = std::make_unique<BuiltInSource>(*this);
    mBuiltInPopup =
        new GUI_ChoicePopupPane(mPage, mTabPane, {603, 373}, {95, 16}, mBuiltInSource.get(),
                                0x08F79F, 16, "Arial", 0, GUI_PopupMenuPane::ePlacement_Below);
    mPlugInSource = std::make_unique<PlugInSource>(*this);
    mPlugInPopup =
        new GUI_ChoicePopupPane(mPage, mTabPane, {603, 468}, {95, 16}, mPlugInSource.get(),
                                0x08F79F, 16, "Arial", 0, GUI_PopupMenuPane::ePlacement_Below);

    // The three large buttons also start without actions and get them from SetLargeActions.
    mExportButton = new GUI_TwoStateActionButton(mPage, mTabPane, {316, 583}, -386, nullptr);
    mSyncButton = new GUI_TwoStateActionButton(mPage, mTabPane, {447, 583}, -388, nullptr);
    mSyncButton->SetHelpTextObject(new GUI_StaticHelpText(
        "Bi-directional Sync overwrites older files/folders with newer versions and cannot be "
        "undone."));
    mImportButton = new GUI_TwoStateActionButton(mPage, mTabPane, {577, 583}, -389, nullptr);
    auto add = [this](GUI_ButtonAction* inAction)
    {
        // The list takes ownership of the raw pointer; the buttons only borrow it.
        mTransferActions.emplace_back(inAction);
    };
    // The order is used by number in ApplyTransferKind: 0 and 1 for consoles, 2 and 3 for
    // settings, 4 to 6 for folders, 7 to 9 for files. An action inserted in between would shift
    // the later ones onto the wrong buttons.
    add(new GUI_RestoreConsoleAction(*this));
    add(new GUI_DatedBackupAction(*this));
    add(new GUI_RestoreSettingsAction(*this));
    add(new GUI_BackupSettingsAction(*this));
    add(new GUI_ImportFoldersAction(*this));
    add(new GUI_ExportFoldersAction(*this));
    add(new GUI_SyncCollectionsAction(*this));
    add(new GUI_ImportFilesAction(*this));
    add(new GUI_ExportFilesAction(*this));
    add(new GUI_SyncFoldersAction(*this));
}

GUI_FilingListTable* GUI_TransferController::GetInternalTable() const
{
    return mInternal->mTable;
}

GUI_FilingListTable* GUI_TransferController::GetExternalTable() const
{
    return mExternal->mTable;
}

GUI_ActionButton* GUI_TransferController::GetSmallButton(bool inExternal, int32_t inIndex) const
{
    const Side& side = inExternal ? *mExternal : *mInternal;
    // Indexes 0 to 3 are duplicate, delete, rename and new folder; any other gives null.
    return inIndex >= 0 && inIndex < 4 ? side.mButtons[size_t(inIndex)] : nullptr;
}

// ---- the transfer kind

void GUI_TransferController::OnTransferSelectionChanged()
{
    // A notice that brings the kind already applied is dropped, so the links and actions are not
    // rebuilt for nothing.
    if (TransferSelection()->Get() != mAppliedKind)
        ApplyTransferKind();
}

void GUI_TransferController::DetachLinks()
{
    for (Side* side : {mInternal.get(), mExternal.get()})
    {
        // The links go before the table loses its adapter, so that none is left following a table
        // without rows to show.
        side->mListLink.reset();
        side->mFolderLink.reset();
        if (side->mTable)
            side->mTable->SetAdapter(nullptr);
    }
    mConsoleLink.reset();
}

void GUI_TransferController::SetTitle(const Cmn_String& inTitle)
{
    // The text is kept even before there is a pane to show it.
    mTitle = inTitle;
    if (!mTitlePane)
        return;
    mTitlePane->SetText(inTitle);
    const Plt_Font* font = mTitlePane->GetFont().Get();
    // A title wider than the pane breaks into a second line, so the pane moves up by 10, from 84
    // to 74. Without a font the title is taken to fit.
    const bool wide = font && font->TextWidth(inTitle.c_str()) > mTitlePane->GetWidth();
    mTitlePane->SetPosition({328, wide ? 74 : 84}, true);
}

void GUI_TransferController::SetPaneKind(int32_t inKind)
{
    // Both sides get the same kind, so that what one lists can be copied to the other. Show and
    // scope set lists need no type name or identifiers.
    mInternalCollection->SetKind(inKind, nullptr, 0, 0);
    mExternalCollection->SetKind(inKind, nullptr, 0, 0);
}

void GUI_TransferController::SetLargeActions(GUI_ButtonAction* inImport, GUI_ButtonAction* inExport,
                                             GUI_ButtonAction* inSync)
{
    mImportButton->SetAction(inImport);
    mExportButton->SetAction(inExport);
    mSyncButton->SetAction(inSync);
    // A kind without a sync passes null, and the button disappears instead of standing there
    // disabled.
    mSyncButton->SetVisible(inSync != nullptr, true);
    for (GUI_ActionButton* button : {mImportButton, mExportButton, mSyncButton})
        button->Invalidate(false, true);
}

// Level 0 consoles, 1 folders, 2 files.
void GUI_TransferController::SetSmallActions(Side& inSide, int32_t inLevel)
{
    auto& actions = inSide.mActions;
    // Level 1 lends duplicate, delete and rename for folders, and new folder as the fourth. At
    // levels 0 and 2 the fourth button gets null.
    GUI_ButtonAction* lent[4] = {actions[size_t(eSmallAction_DuplicateConsoles + inLevel)].get(),
                                 actions[size_t(eSmallAction_DeleteConsoles + inLevel)].get(),
                                 actions[size_t(eSmallAction_RenameConsole + inLevel)].get(),
                                 inLevel == 1 ? actions[eSmallAction_NewFolder].get() : nullptr};
    for (size_t i = 0; i < 4; ++i)
    {
        inSide.mButtons[i]->SetAction(lent[i]);
        inSide.mButtons[i]->Invalidate(false, true);
    }
}

void GUI_TransferController::ShowFolderLevel(bool inFiles)
{
    for (Side* side : {mInternal.get(), mExternal.get()})
    {
        // The collection's mode and the level of the small actions use the same numbers here, 1
        // for folders and 2 for files.
        side->mCollection->SetMode(inFiles ? 2 : 1);
        SetSmallActions(*side, inFiles ? 2 : 1);
    }
    // These panes and the internal buttons may have been hidden for a console kind, so they are
    // shown again each time.
    for (GUI_Pane* pane : mInternalList)
        pane->SetVisible(true, true);
    for (GUI_Pane* pane : mConsoleChooser)
        pane->SetVisible(true, true);
    mInternalButtons->SetVisible(true, true);
}

void GUI_TransferController::ApplyTransferKind()
{
    // Everything that only some kinds use is hidden first, so each case below has only to show
    // what it needs, whatever kind came before.
    for (GUI_Pane* pane : mInternalList)
        pane->SetVisible(false, true);
    for (GUI_Pane* pane : mConsoleChooser)
        pane->SetVisible(false, true);
    for (Side* side : {mInternal.get(), mExternal.get()})
        for (GUI_Pane* pane : side->mFolderChooser)
            pane->SetVisible(false, true);
    mBuiltInPopup->SetVisible(false, true);
    mPlugInPopup->SetVisible(false, true);
    // The old links must be gone before the mode and kind change, or they would follow lists meant
    // for another level.
    DetachLinks();

    const int32_t kind = TransferSelection()->Get();
    // Recorded before the range check, so that a repeated notice of the same value is ignored
    // whether or not it could be applied.
    mAppliedKind = kind;
    if (kind < 0 || kind >= eTransferKind_Count)
        return;
    SetTitle(cKindTitles[kind]);
    const auto& actions = mTransferActions;
    bool files = false;
    switch (kind)
    {
    case eTransferKind_Console:
    case eTransferKind_ConsoleSettings:
        mExternalCollection->SetMode(0);
        // Console takes actions 0 and 1, Console Settings takes 2 and 3. Neither has a sync.
        SetLargeActions(actions[size_t(kind == 0 ? 0 : 2)].get(),
                        actions[size_t(kind == 0 ? 1 : 3)].get(), nullptr);
        SetSmallActions(*mExternal, 0);
        // The hidden internal buttons give up the actions of the earlier level.
        for (GUI_ActionButton* button : mInternal->mButtons)
            button->SetAction(nullptr);
        mInternalButtons->SetVisible(false, true);
        mExternal->mListLink =
            std::make_unique<GUI_FilingConsoleListLink>(*mExternalCollection, mExternal->mTable);
        mExternal->mTable->SetAdapter(mExternal->mConsoleAdapter.get());
        // Leaves before the shared part below: with consoles only the external list is in use, and
        // the console chooser stays hidden and unlinked.
        return;
    case eTransferKind_ShowFolder:
    case eTransferKind_PresetFolder:
        ShowFolderLevel(false);
        SetLargeActions(actions[4].get(), actions[5].get(), actions[6].get());
        if (kind == eTransferKind_ShowFolder)
            SetPaneKind(eLS_CollectionType_Show);
        else
        {
            // Sets both collections to built-in kind 1, which also puts that preset's name in the
            // title; the folder title is therefore set again afterwards.
            SelectPresetKind(1);
            SetTitle(cKindTitles[kind]);
        }
        break;
    default:
        // The remaining kinds all copy single files, so they share the folder choosers and actions
        // 7 to 9 and differ only in what the collections list.
        files = true;
        ShowFolderLevel(true);
        for (Side* side : {mInternal.get(), mExternal.get()})
            for (GUI_Pane* pane : side->mFolderChooser)
                pane->SetVisible(true, true);
        SetLargeActions(actions[7].get(), actions[8].get(), actions[9].get());
        if (kind == eTransferKind_Show)
            SetPaneKind(eLS_CollectionType_Show);
        else if (kind == eTransferKind_BuiltInPreset)
        {
            // The last preset kind is kept when it is built in, otherwise the first is taken: 3
            // stays 3, but 8 left from the plug-in tab becomes 1.
            SelectPresetKind(mPresetKind >= 1 && mPresetKind <= cNumBuiltInKinds ? mPresetKind : 1);
            mBuiltInPopup->SetVisible(true, true);
        }
        else if (kind == eTransferKind_PluginPreset)
        {
            // The same rule for plug-ins: 8 stays 8, while 3 becomes 6, the first effect type.
            SelectPresetKind(mPresetKind >= cFirstPlugInKind ? mPresetKind : cFirstPlugInKind);
            mPlugInPopup->SetVisible(true, true);
        }
        else
            SetPaneKind(eLS_CollectionType_ScopeSet);
        break;
    }
    // The links are made last, when mode, kind and actions are settled, so that they start from
    // the final lists.
    mConsoleLink = std::make_unique<GUI_ConsoleChoiceLink>(*mExternalCollection, mConsolePopup);
    for (Side* side : {mInternal.get(), mExternal.get()})
    {
        if (files)
        {
            side->mListLink =
                std::make_unique<GUI_FilingFileListLink>(*side->mCollection, side->mTable);
            side->mTable->SetAdapter(side->mItemAdapter.get());
            // At the file level the open folder is picked in a chooser, so each side needs this
            // second link beside that of its list.
            side->mFolderLink = std::make_unique<GUI_FilingFolderChoiceLink>(*side->mCollection,
                                                                             side->mFolderPopup);
        }
        else
        {
            side->mListLink =
                std::make_unique<GUI_FilingFolderListLink>(*side->mCollection, side->mTable);
            side->mTable->SetAdapter(side->mFolderAdapter.get());
        }
    }
}

void GUI_TransferController::SelectPresetKind(int32_t inKind)
{
    EffectType type;
    if (inKind >= cFirstPlugInKind)
    {
        // Looked up before anything is stored, so a type that is not in the table leaves the kind,
        // the lists and the title as they were.
        type = ReadEffectType(inKind - cFirstPlugInKind);
        if (!type.mFound)
            return;
    }
    mPresetKind = inKind;
    // Zero or less is remembered as no kind, and the lists stay unchanged.
    if (inKind <= 0)
        return;
    if (inKind <= cNumBuiltInKinds)
    {
        const BuiltInKind& builtIn = cBuiltInKinds[inKind - 1];
        // The input channel is told apart by its collection type, with manufacturer and product 0.
        // The other four are effect presets of one manufacturer and differ by type name and
        // product.
        const bool channel = inKind == cNumBuiltInKinds;
        for (GUI_FilingCollection* side : {mInternalCollection.get(), mExternalCollection.get()})
            side->SetKind(
                channel ? eLS_CollectionType_InputChannelPreset : eLS_CollectionType_EffectPreset,
                builtIn.mTypeName, channel ? 0 : PresetIdentifier("HALV"), builtIn.mProduct);
        SetTitle(Cmn_String("Transfer \"") + builtIn.mListName + "\" Built-In Preset");
        mBuiltInPopup->UpdateText();
        mBuiltInPopup->Invalidate(false, true);
    }
    else
    {
        // The collection is named by the type's second name, while the title shows the first.
        Cmn_String name = type.mSecondName;
        for (GUI_FilingCollection* side : {mInternalCollection.get(), mExternalCollection.get()})
            side->SetKind(eLS_CollectionType_EffectPreset, name.c_str(), type.mManufacturer,
                          type.mProduct);
        SetTitle(Cmn_String("Transfer \"") + type.mName + "\" Plug-In Preset");
        mPlugInPopup->UpdateText();
        mPlugInPopup->Invalidate(false, true);
    }
    // The rows follow the new lists.
    for (Side* side : {mInternal.get(), mExternal.get()})
        side->mTable->SyncRowCount(true);
}

// ---- activation, pending transfers, progress

void GUI_TransferController::ActivateCollections()
{
    // Both collections are activated before the row counts are taken, since the tables count what
    // the collections list.
    mInternalCollection->Activate();
    mExternalCollection->Activate();
    for (Side* side : {mInternal.get(), mExternal.get()})
        side->mTable->SyncRowCount(true);
}

void GUI_TransferController::DeactivateCollections()
{
    mInternalCollection->Deactivate();
    mExternalCollection->Deactivate();
}

void GUI_TransferController::StartPendingTransfer(EPendingTransfer inTransfer)
{
    // Stored before the save starts, because the state change that ends the save must already find
    // the transfer waiting.
    mPendingTransfer = inTransfer;
    GUI_Filing::SaveConsoleSettings();
}

void GUI_TransferController::OnFilingStateChanged()
{
    const GUI_TimedModeValue* state = FilingState();
    // State 3 is what FinishOperation sets after an operation that showed progress. Other states,
    // or no waiting transfer, leave everything as it is.
    if (!state || state->Get() != 3 || mPendingTransfer == ePendingTransfer_None)
        return;
    // Taken out before it runs: the transfer itself passes through state 3 when it ends and would
    // otherwise start again.
    RunPendingTransfer(std::exchange(mPendingTransfer, ePendingTransfer_None));
}

void GUI_TransferController::RunPendingTransfer(EPendingTransfer inTransfer)
{
    // Fetched now and not at the press of the button, because the volume may have changed while
    // the settings were being saved. The checks below cover a collection that has gone.
    LS_Collection* consoles = mExternalCollection->GetConsoleCollection();
    switch (inTransfer)
    {
    case ePendingTransfer_BackupSettings:
        if (Cmn_VERIFY(mExternalCollection->GetConsoleCollection()))
            mInternalCollection->BackupSettingsTo(consoles);
        break;
    case ePendingTransfer_Backup:
        if (Cmn_VERIFY(mExternalCollection->GetConsoleCollection()))
            mInternalCollection->BackupTo(consoles);
        break;
    case ePendingTransfer_SyncCollections:
        if (Cmn_VERIFY(mExternalCollection->GetFolderCollection() != NULL &&
                       mInternalCollection->GetFolderCollection() != NULL))
            mInternalCollection->SyncFolderCollectionWith(
                mExternalCollection->GetFolderCollection());
        break;
    case ePendingTransfer_DatedBackup:
    {
        // An empty name means there was no collection to name a backup in, and nothing is copied.
        const Cmn_String name = MakeDatedBackupName(consoles);
        if (!name.IsEmpty())
            mInternalCollection->BackupTo(consoles, name.c_str());
        break;
    }
    default:
        break;
    }
}

Cmn_String GUI_TransferController::MakeDatedBackupName(LS_Collection* inCollection)
{
    LS_Collection* collection = inCollection;
    if (!Cmn_VERIFY(collection))
        return Cmn_String();
    // Scanned first, so that the search below compares with the names present now.
    collection->Scan();
    for (;;)
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[64] = {};
        // The name is exact to the second on a twelve-hour clock, with hyphens between the parts:
        // a time of 14:07:09 ends in 02-07-09PM in an English locale.
        std::strftime(text, sizeof(text), "%B %d %Y %I-%M-%S%p", &local);
        if (!collection->FindCollection(text))
            return text;
        // The name of this second is taken: the next second's.
        Plt_Sleep(50);
    }
}

void GUI_TransferController::Restore(bool inSettingsOnly)
{
    // Only the first selected console is restored, even when several are selected.
    const int32_t srcIndex = mExternalCollection->GetIndexOfFirstSelectedConsole();
    if (!Cmn_VERIFY(srcIndex >= 0))
        return;
    // Set before the call, so that progress reported from inside it already counts as part of a
    // restore.
    mRestoring = true;
    LS_Collection* consoles = mExternalCollection->GetConsoleCollection();
    const ECopyProgress result = inSettingsOnly
                                     ? mInternalCollection->RestoreSettingsFrom(consoles, srcIndex)
                                     : mInternalCollection->RestoreFrom(consoles, srcIndex);
    // A restore that fails at once ends here. With any other result the flag stays until
    // FinishOperation, as completion uses it to decide whether to load the settings.
    if (result == eCopyProgress_Failure)
        mRestoring = false;
}

void GUI_TransferController::ExportFolders()
{
    mExternalCollection->ImportIntoKindFolder(mInternalCollection->GetFolderCollection());
    // Clearing the selection raises folder notices. While the flag is set OnSelectionNotice drops
    // them, so they cause no redraw and do not touch the internal side.
    mSilenceFolders = true;
    mExternalCollection->ClearFolderSelection();
    mSilenceFolders = false;
}

void GUI_TransferController::ExportFiles()
{
    mExternalCollection->ImportIntoMatchingFolder(mInternalCollection->GetOpenFolder());
    // Same guard as for folders, with the flag that the file notices test.
    mSilenceFiles = true;
    mExternalCollection->ClearFileSelection();
    mSilenceFiles = false;
}

void GUI_TransferController::OnCopyProgress(int32_t inKind, const char* inText, int32_t inValue)
{
    GUI_TimedModeValue* state = FilingState();
    GUI_Shell& shell = GUI_Shell::Get();
    // A null text is shown as empty.
    const Cmn_String text = inText ? inText : "";
    switch (inKind)
    {
    case eCopyProgress_Message:
        // State 0 means announced but not yet copying. It is entered only from the finished states
        // 1 and 3, so a message in the middle of a copy does not take the state back from 2.
        if (state && (state->Get() == 1 || state->Get() == 3))
            state->Set(0);
        // Kept as the heading of the progress lines that follow: after the message "Copying", a
        // progress text "Song" shows as "Copying Song".
        mPhaseText = text;
        break;
    case eCopyProgress_InProgress:
        if (state && state->Get() != 2)
            state->Set(2);
        // A negative value carries no percentage, so it does not bring up the progress bar or the
        // cancel button.
        if (inValue >= 0)
        {
            shell.EnableFooterProgress(eFooterPriority_Activity, true);
            shell.ShowCopyCancelButton(eFooterPriority_Activity, true);
        }
        shell.SetFooterMessage(eFooterPriority_Activity, mPhaseText + " " + text, -1);
        // The value is a percentage and the footer takes a fraction: 45 becomes 0.45.
        shell.SetFooterProgress(eFooterPriority_Activity, float(inValue) / 100.0f);
        break;
    case eCopyProgress_Complete:
        // Tested before FinishOperation, which clears the flag. Only a completed restore loads the
        // settings; a failed one does not.
        if (mRestoring)
            GUI_Filing::LoadConsoleSettings();
        FinishOperation();
        break;
    case eCopyProgress_Failure:
        // The footer and the state are put in order before the alert appears.
        FinishOperation();
        GUI_Filing::ShowFilingAlert("Transfer Operation Failed", text, inValue);
        break;
    default:
        break;
    }
}

void GUI_TransferController::FinishOperation()
{
    if (GUI_TimedModeValue* state = FilingState())
    {
        // An operation that never showed progress ends at 1, one that did ends at 3, and only 3
        // releases a pending transfer. States 1 and 3 stay, so a call with nothing running changes
        // no state.
        if (state->Get() == 0)
            state->Set(1);
        else if (state->Get() == 2)
            state->Set(3);
    }
    GUI_Shell& shell = GUI_Shell::Get();
    shell.EnableFooterProgress(eFooterPriority_Activity, false);
    shell.ShowCopyCancelButton(eFooterPriority_Activity, false);
    shell.SetFooterMessage(eFooterPriority_Activity, "", -1);
    // Ends the restore for success and failure alike, which lets the console and sync buttons run
    // again.
    mRestoring = false;
}

// ---- the coupling of the two sides

void GUI_TransferController::RedrawButtons(bool inInternalPanel)
{
    // The external panel is redrawn each time, as every notice that leads here can change what its
    // actions allow.
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mImportButton), static_cast<GUI_Pane*>(mExportButton),
          static_cast<GUI_Pane*>(mSyncButton), mExternalButtons})
        if (pane)
            pane->Invalidate(false, true);
    // Volume and console selections belong to the external side, so those notices leave the
    // internal panel out.
    if (inInternalPanel && mInternalButtons)
        mInternalButtons->Invalidate(false, true);
}

void GUI_TransferController::OnSelectionNotice(GUI_FilingCollection& inReporter, int32_t inNotice,
                                               bool inSelected)
{
    // The side that did not report, whose selection may have to give way.
    GUI_FilingCollection& other =
        &inReporter == mInternalCollection.get() ? *mExternalCollection : *mInternalCollection;
    switch (inNotice)
    {
    case 3:
        if (mSilenceFolders)
            return;
        // Only a new selection clears the other side. The clearing reports deselections, which
        // stop here, so the two sides do not call each other in a circle. In mode 2 both sides
        // keep their folder, as source and destination.
        if (inSelected && inReporter.GetMode() == 1)
            other.ClearFolderSelection();
        RedrawButtons(true);
        break;
    case 8:
        if (mSilenceFiles)
            return;
        // The file counterpart: with files selected on one side only, the direction of a copy is
        // clear.
        if (inSelected && inReporter.GetMode() == 2)
            other.ClearFileSelection();
        RedrawButtons(true);
        break;
    case 13:
    case 18:
        RedrawButtons(false);
        break;
    case 15:
        // When the external side has lost its volume and others remain, the first is taken. The
        // test for a selected volume keeps a choice already made.
        if (&inReporter == mExternalCollection.get() && !mExternalCollection->GetSelectedVolume() &&
            mExternalCollection->GetNumVolumes() > 0)
            mExternalCollection->SelectVolume(0);
        break;
    default:
        break;
    }
}

// ---- keys

GUI_FilingCollection* GUI_TransferController::KeySide(bool inFiles) const
{
    // The keys act on the side that holds the selection. The coupling leaves at most one such
    // side, and with nothing selected the internal list is used.
    const bool externalHasOne = inFiles ? mExternalCollection->GetNumSelectedFiles() > 0
                                        : mExternalCollection->GetNumSelectedFolders() > 0;
    return externalHasOne ? mExternalCollection.get() : mInternalCollection.get();
}

GUI_FilingListTable* GUI_TransferController::TableOf(const GUI_FilingCollection* inSide) const
{
    // Anything but the external collection maps to the internal table.
    return inSide == mExternalCollection.get() ? mExternal->mTable : mInternal->mTable;
}

int32_t GUI_TransferController::Find(const Cmn_String& inText, int32_t inMode)
{
    // An unknown mode or a hidden table finds nothing. The external table serves as the test
    // because every transfer kind uses it.
    if (inMode < eGUI_FindMode_First || inMode > eGUI_FindMode_Previous ||
        !mExternal->mTable->IsVisible(true))
        return eGUI_Find_NoMatch;
    // First searches from the start; the other modes differ from it in this flag, and Previous
    // also steps by -1.
    const bool fromStart = inMode == eGUI_FindMode_First;
    const int32_t step = inMode == eGUI_FindMode_Previous ? -1 : 1;
    int32_t index = -1;
    const int32_t mode = mExternalCollection->GetMode();
    if (mode == 0)
    {
        if (mExternalCollection->GetNumConsoles() == 0 ||
            !mExternalCollection->FindConsole(inText.c_str(), fromStart, step, index))
            return eGUI_Find_NoMatch;
        // Cleared before selecting, so that the match ends up as the only selected console.
        mExternalCollection->ClearConsoleSelection();
        mExternalCollection->SelectConsole(index, true);
        mExternal->mTable->BringCellIntoView(index, 0);
        return eGUI_Find_Found;
    }
    // The side is settled before its selection is cleared; asked afterwards, KeySide would fall
    // back to the internal list.
    GUI_FilingCollection* side = KeySide(mode == 2);
    const bool found = mode == 2 ? side->FindFile(inText.c_str(), fromStart, step, index)
                                 : side->FindFolder(inText.c_str(), fromStart, step, index);
    if (!found)
        return eGUI_Find_NoMatch;
    if (mode == 2)
    {
        side->ClearFileSelection();
        side->SelectFile(index, true);
    }
    else
    {
        side->ClearFolderSelection();
        side->SelectFolder(index, true);
    }
    TableOf(side)->BringCellIntoView(index, 0);
    return eGUI_Find_Found;
}

bool GUI_TransferController::OnKeyDown(uint32_t inKey)
{
    // Takes only Control+A while the list is visible, and leaves other keys to whoever is asked
    // next.
    if (inKey != 'A' || !GUI_Utilities::IsControlKeyDown() || !mExternal->mTable->IsVisible(true))
        return false;
    const int32_t mode = mExternalCollection->GetMode();
    // Mode 0 has only the external list. For files and folders the side with a selection is
    // filled, or the internal one when there is none.
    if (mode == 0)
        mExternalCollection->SelectAllConsoles();
    else if (mode == 2)
        KeySide(true)->SelectAllFiles();
    else
        KeySide(false)->SelectAllFolders();
    return true;
}

bool GUI_TransferController::Navigate(int32_t inCode)
{
    if (!mExternal->mTable->IsVisible(true))
        return false;
    const int32_t mode = mExternalCollection->GetMode();
    // The remainder gives the direction: 0 goes to the internal list on the left and 1 to the
    // external one on the right, so codes 0 and 4 act alike. Consoles have one list, so there
    // these codes go on to GUI_ListStep.
    if (mode != 0 && (inCode % 4 == 0 || inCode % 4 == 1))
    {
        GUI_FilingCollection& side = inCode % 4 == 0 ? *mInternalCollection : *mExternalCollection;
        const bool files = mode == 2;
        const bool none =
            files ? side.GetNumSelectedFiles() == 0 : side.GetNumSelectedFolders() == 0;
        const int32_t count = files ? side.GetNumFiles() : side.GetNumFolders();
        // A side that already has a selection keeps it, and an empty list has no row 0 to select.
        // Otherwise the first row is selected, and the coupling then clears the side that was
        // left.
        if (none && count > 0)
        {
            files ? side.SelectFile(0, true) : side.SelectFolder(0, true);
            TableOf(&side)->BringCellIntoView(0, 0);
        }
        return false;
    }
    GUI_FilingCollection* side = mode == 0 ? mExternalCollection.get() : KeySide(mode == 2);
    const int32_t count = mode == 0   ? side->GetNumConsoles()
                          : mode == 2 ? side->GetNumFiles()
                                      : side->GetNumFolders();
    GUI_FilingListTable* table = TableOf(side);
    // Rows are counted as 20 high, so the scroll area of 379 shows 379 / 20 = 18 whole rows.
    // Without a parent the count is 1.
    const int32_t visible = table->GetParent() ? table->GetParent()->GetHeight() / 20 : 1;
    int32_t step = 0;
    // Turns the code into a signed number of rows, using the visible and total counts. A code that
    // gives no step leaves the selection alone.
    if (!GUI_ListStep(inCode, visible, count, step))
        return false;
    const int32_t row = mode == 0   ? side->MoveConsoleSelection(step)
                        : mode == 2 ? side->MoveFileSelection(step)
                                    : side->MoveFolderSelection(step);
    // A negative row means there is none to scroll to.
    if (row >= 0)
        table->BringCellIntoView(row, 0);
    return false;
}
