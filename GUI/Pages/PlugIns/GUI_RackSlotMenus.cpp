/*
 * Gives a rack slot its pop-up menus for plug-in type, snapshots, input patch and output patch,
 * and asks the rack-wide confirmation questions. A press builds a fresh menu from the console's
 * present values; each item carries an answer text, which comes back through OnPopupResult to
 * Choose, where it is decoded and turned into a property request or a shell command. The answer is
 * the link between BuildMenu and Choose, so both must agree on its form. Records guarded by a lock
 * are read in short scopes and copied into local structures, so no lock is held while a menu is
 * open.
 */
#include "GUI/Pages/PlugIns/GUI_RackSlotMenus.h"

#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"
#include "GUI/Strips/GUI_RackSlots.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// cRackCommands and cSnapshotCommands are command domains, the first argument of SendCommand. The
// command numbers below count within their own domain: cRefreshEffectList goes with the rack
// domain, and cRecallTarget, cCreateWithPlugIn, cStorePlugIn and cRemovePlugIn with the snapshot
// domain.
constexpr int32_t cRackCommands = 26;
constexpr int32_t cRefreshEffectList = 4;
constexpr int32_t cSnapshotCommands = 5;
constexpr int32_t cRecallTarget = 3;
constexpr int32_t cCreateWithPlugIn = 29;
constexpr int32_t cStorePlugIn = 31;
constexpr int32_t cRemovePlugIn = 33;
// Answers of the snapshots menu from 11 up name a snapshot to recall, by its place among the
// holders. It must stay above 4, since answers 1 to 4 are the fixed commands of the same menu.
constexpr int32_t cFirstSnapshotItem = 11;
constexpr int32_t cPlugInsScope = 5;
constexpr uint32_t cUnavailableTypeStyle = GUI_PopupMenuItem::eStyle_Italic;
constexpr uint32_t cMark = GUI_PopupMenuItem::eStyle_Checked;
constexpr Plt_Colour cMenuLabelColour = 0xEEEEEE;

DM_SharedConsole* MenuConsole()
{
    return DM_SharedConsole::GetConsole();
}

bool MenuInConfigMode(DM_SharedConsole& inConsole)
{
    return inConsole.GetImageValue(DM_ConfigModeSwitch(inConsole));
}

int32_t MenuRackState(const DM_SharedConsole& inConsole)
{
    return static_cast<int32_t>(inConsole.GetImageValue(inConsole.mRackState));
}

// One effect type as the menus use it, read under the effect-types lock.
struct TypeEntry
{
    int32_t number; // 1-based place in the list
    Cmn_String name;
    Cmn_String secondName;
    FX_EffectTypeID id;
    int32_t inputs;
    int32_t outputs;
    uint32_t categories;
    bool available;
};

// The types that are not hidden (a type the catalogue removed), by name, then by place.
std::vector<TypeEntry> ReadTypes(DM_SharedConsole& inConsole)
{
    std::vector<TypeEntry> types;
    // Held to the end of the function, because the record pointers are used throughout the loop.
    // The entries copy what they need, so callers may use them after the lock is gone.
    DM_EffectTypesLock lock;
    const int32_t count = inConsole.GetNumberEffectTypes();
    for (int32_t index = 0; index < count; ++index)
    {
        const DM_SharedEffectType* record = inConsole.GetNthEffectTypeRecord(index);
        if (record == nullptr || record->mFlags[4] != 0)
            continue;
        // The length is bounded by the array's size, so a second name that fills the whole array
        // without a terminating zero is still read correctly.
        Cmn_String second;
        second.Set(record->mSecondName,
                   static_cast<int32_t>(strnlen(record->mSecondName, sizeof record->mSecondName)));
        // The number is the place in the console's list plus one, fixed before the sort below. It
        // is therefore still the value that a slot's mEffectType holds, whatever position the
        // entry takes in the menu.
        types.push_back({index + 1, GUI_PlugInTypeName(*record), second, record->mTypeID,
                         record->mNumberInputs, record->mNumberOutputs, record->mCategories,
                         record->mAvailable != 0});
    }
    // A stable sort keeps types of equal name in list order, so the menu does not reorder them
    // from one opening to the next.
    std::stable_sort(types.begin(), types.end(),
                     [](const TypeEntry& inA, const TypeEntry& inB)
                     { return inA.name.Compare(inB.name, true) < 0; });
    return types;
}

// Whether any rack slot holds the type.
bool TypeIsUsed(DM_SharedConsole& inConsole, int32_t inNumber)
{
    for (const DM_RackSlot& slot : inConsole.mRackSlots)
        if (inConsole.GetImageValue(slot.mEffectType) == inNumber)
            return true;
    return false;
}

void SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst = 0, int32_t inSecond = 0)
{
    GUI_Shell::Get().SendCommand(inDomain, inCommand, inFirst, inSecond, 0);
}

// Takes the snapshots lock itself. ChangeType calls it after its own effect-types scope has
// closed, so the two locks are not held together there.
bool SlotIsReferenced(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    DM_SnapshotsLock lock;
    return inConsole.IsRackSlotUsedBySnapshots(inRackSlot);
}

// The layout submenus: 0 mono, 1 stereo, 2 other; -1 for a type the menu leaves out.
int32_t LayoutOf(const TypeEntry& inType)
{
    // For example, 1 in and 1 out is mono, 2 in and 2 out is stereo, 1 in and 2 out or 2 in and 1
    // out is other. A type with 0 or 4 inputs gets -1, which matches no layout in BuildMenu, so it
    // does not appear.
    if (inType.inputs == 1 && inType.outputs == 1)
        return 0;
    if (inType.inputs == 2 && inType.outputs == 2)
        return 1;
    return inType.inputs == 1 || inType.inputs == 2 ? 2 : -1;
}
} // namespace

// ---- The menu buttons

void GUI_RackSlotMenuAction::OnPress(uint32_t inFlags)
{
    GUI_Pane* owner = GetOwner();
    if (owner == nullptr || !IsMenuEnabled())
        return;
    // The menu is built on each press, so its marks and enabled states are those of this moment.
    // It opens at the button's lower left corner.
    GUI_PopupMenu* menu = BuildMenu(inFlags);
    menu->Show(owner, {0, owner->GetHeight()}, 0, 0);
}

void GUI_RackSlotMenuAction::OnPopupResult(const Cmn_String& inText, int32_t, int32_t)
{
    // The pop-up is finished whether or not something was chosen, so its registration is cleared
    // before any early return. An empty answer chooses nothing.
    GUI_Pane::SetPopupPane(nullptr);
    if (inText.IsEmpty())
        return;
    // Asked again because the console may have changed while the menu was open, for instance by
    // leaving config mode. Choose can then rely on the conditions that held when the menu was
    // built.
    if (!IsMenuEnabled())
    {
        Cmn_Assert::FailedVerify("this->DetermineEnabled()", __FILE__, __LINE__);
        return;
    }
    Choose(inText);
}

GUI_RackMenuButton::GUI_RackMenuButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       int32_t inBitmapID, GUI_RackSlotMenuAction* inAction,
                                       int32_t inStatesPerRow)
    : GUI_ActionButton(inOwner, inParent, inPosition, inBitmapID, inAction, inStatesPerRow, true)
{
}

void GUI_RackMenuButton::OnDraw()
{
    GUI_ActionButton::OnDraw();
    // The button's face is drawn by the base class first, so the label lies on top of it. An
    // action of another kind has no label, and its button keeps the plain face.
    auto* action = dynamic_cast<GUI_RackSlotMenuAction*>(GetAction());
    Plt_DC* dc = GetDC();
    if (action == nullptr || dc == nullptr)
        return;
    const Cmn_String label = action->GetLabel();
    if (label.IsEmpty())
        return;
    // One font shared by all these buttons, created at the first draw that has a label to show.
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-11, "Arial", false, 700);
    dc->SelectFont(sFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cMenuLabelColour);
    // Two pixels are kept free on either side, and a label too long for the rest ends in an
    // ellipsis.
    Plt_Rect box{2, 0, GetWidth() - 2, GetHeight()};
    dc->DrawText(label.c_str(), box,
                 cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_EndEllipsis);
}

// ---- The plug-in type

bool GUI_PlugInTypeMenuAction::IsMenuEnabled()
{
    // The type of a slot can be changed in config mode only. OnPopupResult asks this again before
    // it passes on an answer.
    DM_SharedConsole* console = MenuConsole();
    return console != nullptr && HasValidSlot() && MenuInConfigMode(*console);
}

// The answer names a type by its ID and not by its number in the list. Choose looks up the number
// when the answer arrives, so the list may be renumbered while the menu is open.
Cmn_String GUI_PlugInTypeMenuAction::IdentifierText(const FX_EffectTypeID& inType)
{
    return GUI_EffectTypeIdentifierText(inType);
}

GUI_PopupMenu* GUI_PlugInTypeMenuAction::BuildMenu(uint32_t inFlags)
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = MenuConsole();
    const int32_t slot = GetRackSlot();
    if (console == nullptr || !HasValidSlot())
        return menu;
    // Shift adds the clear command, and in test mode the second names as well. Control has an
    // effect in test mode only, where it lists the categories that have no types.
    const bool testMode = Cmn_InTestMode();
    const bool shift = (inFlags & cGUI_MenuShift) != 0;
    const bool listEmpty = testMode && (inFlags & cGUI_MenuControl) != 0;
    const bool standAlone = LS_Startel::IsStandAlone();
    const int32_t current = console->GetImageValue(console->mRackSlots[slot - 1].mEffectType);
    const DM_EffectPatch patch = console->GetImageValue(console->mRackSlots[slot - 1].mEffectPatch);
    const int32_t rackState = MenuRackState(*console);
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root, cNone, cNone, true, current == 0 ? cMark : 0);
    menu->InsertSeparator(root);

    bool leftOut = false;
    bool unavailableUsed = false;
    std::vector<TypeEntry> types;
    // An unavailable type that no slot holds is left out while the rack state is below 3. One that
    // a slot does hold stays listed, so that the slot's current type can still be shown and
    // marked, and it also brings in the remove command at the end of the menu.
    for (TypeEntry& type : ReadTypes(*console))
    {
        const bool used = TypeIsUsed(*console, type.number);
        unavailableUsed = unavailableUsed || (!type.available && used);
        if (!type.available && !used && rackState < 3)
        {
            leftOut = true;
            continue;
        }
        types.push_back(type);
    }
    static constexpr const char* cLayouts[] = {"Mono", "Stereo", "Other"};
    for (int32_t layout = 0; layout < 3; ++layout)
    {
        // Mono and stereo types share one input and output count, so a single test against the
        // slot's patch serves the whole layout. "Other" mixes counts; it starts as false here and
        // each type is tested by itself below.
        const bool layoutFits = layout == 0   ? patch.PlugInIsCompatible(1, 1)
                                : layout == 1 ? patch.PlugInIsCompatible(2, 2)
                                              : false;
        const GUI_PopupMenuHandle layoutMenu = menu->NewSubMenu();
        bool layoutEnabled = layoutFits;
        bool layoutMarked = false;
        // The categories in their order, "Other" (no category) last.
        for (int32_t category = 0; category <= cGUI_EffectCategoryCount; ++category)
        {
            const GUI_PopupMenuHandle categoryMenu = menu->NewSubMenu();
            bool any = false;
            // For mono and stereo this already holds the final answer. For "Other" it starts false
            // and turns true with the first type that fits, so a submenu can be opened when at
            // least one of its items can be chosen.
            bool enabled = layoutFits;
            bool marked = false;
            for (const TypeEntry& type : types)
            {
                // A type with several category bits is listed under each of those categories. The
                // last pass, with category equal to cGUI_EffectCategoryCount, takes the types that
                // have no bit within cGUI_EffectCategoryMask, so each type has at least one place.
                const bool inCategory = category < cGUI_EffectCategoryCount
                                            ? (type.categories & (1u << category)) != 0
                                            : (type.categories & cGUI_EffectCategoryMask) == 0;
                if (LayoutOf(type) != layout || !inCategory)
                    continue;
                Cmn_String text = type.name;
                if (!type.available && !standAlone)
                    text += " (not available)";
                if (shift && testMode)
                    text += Cmn_String(" [") + type.secondName + "]";
                // Types under "Other" differ in shape, so the counts are shown, for example " (1
                // in, 2 out)". In the mono and stereo submenus they would be the same for each
                // item.
                if (layout == 2)
                    text.AppendPrintf(" (%d in, %d out)", type.inputs, type.outputs);
                const bool fits =
                    layout == 2 ? patch.PlugInIsCompatible(type.inputs, type.outputs) : layoutFits;
                const bool isCurrent = type.number == current;
                // A type that does not fit the patch is shown disabled instead of being left out.
                // The check mark and the italic style are separate flags and are combined, so a
                // current type that is unavailable shows both.
                menu->InsertItem(categoryMenu, text, IdentifierText(type.id), fits,
                                 (isCurrent ? cMark : 0) |
                                     (type.available ? 0 : cUnavailableTypeStyle));
                any = true;
                enabled = enabled || fits;
                marked = marked || isCurrent;
            }
            if (!any && !listEmpty)
                continue;
            menu->InsertSubMenu(
                layoutMenu,
                category < cGUI_EffectCategoryCount ? cGUI_EffectCategoryNames[category] : "Other",
                categoryMenu, enabled, marked ? cMark : 0);
            // Enabled and marked states pass from item to category to layout, so the user can
            // follow the marks from the root down to the slot's current type.
            layoutEnabled = layoutEnabled || enabled;
            layoutMarked = layoutMarked || marked;
        }
        menu->InsertSubMenu(root, cLayouts[layout], layoutMenu, layoutEnabled,
                            layoutMarked ? cMark : 0);
    }
    // Sent once per menu, however many types were left out. The menu already built is not changed
    // by it.
    if (leftOut)
        SendCommand(cRackCommands, cRefreshEffectList);
    // The two rack-wide commands share one separator: the remove item adds it only when the clear
    // item has not done so.
    bool separated = false;
    if (shift)
    {
        menu->InsertSeparator(root);
        menu->InsertItem(root, cClearAllRacks, cClearAllRacks, true, 0);
        separated = true;
    }
    if (rackState <= 2 && unavailableUsed)
    {
        if (!separated)
            menu->InsertSeparator(root);
        menu->InsertItem(root, cRemoveUnavailable, cRemoveUnavailable, true, 0);
    }
    return menu;
}

// Requests type inType for the slot, 0 meaning no plug-in. The request goes out at once unless it
// would replace a different plug-in that snapshots refer to; in that case the removal alert is
// posted instead and no value is requested here.
void GUI_PlugInTypeMenuAction::ChangeType(int32_t inRackSlot, int32_t inType)
{
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || inRackSlot < 1 || inRackSlot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("IsRackSlotValid(inA)", __FILE__, __LINE__);
        return;
    }
    DM_Property<int32_t>& property = console->mRackSlots[inRackSlot - 1].mEffectType;
    const int32_t old = console->GetImageValue(property);
    bool sameIdentity = false;
    {
        DM_EffectTypesLock lock;
        const int32_t count = console->GetNumberEffectTypes();
        // A current number beyond the end of the list has no record to compare with, so the change
        // is dropped with an assertion.
        if (old > count)
        {
            Cmn_Assert::FailedVerify("oldTypeNumber <= numberEffects", __FILE__, __LINE__);
            return;
        }
        // Type numbers count from 1 and records from 0, hence the - 1. Number 0, an empty slot or
        // the choice of none, has no record and leaves the pointer null, so it does not count as
        // the same identity.
        const DM_SharedEffectType* before =
            old >= 1 ? console->GetNthEffectTypeRecord(old - 1) : nullptr;
        const DM_SharedEffectType* after =
            inType >= 1 && inType <= count ? console->GetNthEffectTypeRecord(inType - 1) : nullptr;
        // Two places in the list may carry the same type ID. Going from number 5 to number 9 with
        // equal IDs puts the same plug-in back, so no question is needed. The comparison is made
        // inside the lock because it reads the records.
        sameIdentity = before != nullptr && after != nullptr && before->mTypeID == after->mTypeID;
    }
    // The snapshots are searched last, and only when the slot holds a plug-in that would really be
    // replaced. Choosing "none" for such a slot is also a replacement and raises the question.
    if (old == 0 || sameIdentity || !SlotIsReferenced(*console, inRackSlot))
        property.RequestValue(inType);
    else
        GUI_PlugInWithSnapshotsBeingRemovedAlert::Post(
            ePlugInWithSnapshotsBeingRemoved_ChangeEffect, 0, inRackSlot, inType);
}

void GUI_PlugInTypeMenuAction::Choose(const Cmn_String& inAnswer)
{
    DM_SharedConsole* console = MenuConsole();
    const int32_t slot = GetRackSlot();
    if (console == nullptr)
        return;
    // The fixed answers are compared before the lookup, since they are not identifier texts. The
    // two rack-wide ones only open a question; the command is sent when the user confirms.
    if (inAnswer == cClearAllRacks)
    {
        GUI_RackAlert::Post(GUI_RackAlert::eForm_Clear);
        return;
    }
    if (inAnswer == cRemoveUnavailable)
    {
        GUI_RackAlert::Post(GUI_RackAlert::eForm_Remove);
        return;
    }
    if (inAnswer == cNone)
    {
        ChangeType(slot, 0);
        return;
    }
    // 0 means that no type in the list matches the identifier any more, and the choice is then
    // ignored.
    const int32_t number = GUI_FindEffectTypeByIdentifierText(inAnswer);
    if (number != 0)
        ChangeType(slot, number);
}

// ---- The snapshots

namespace
{
// What the snapshots menu reads of the snapshots, under the snapshots lock.
struct SnapshotFacts
{
    // The target's number, counted from 1; 0 means there is no target, and the other target fields
    // then keep their defaults.
    int32_t target = 0;
    Cmn_String targetName;
    bool targetHas = false;
    // Starts as true, so a target whose record is not found counts as unusable and its menu items
    // stay disabled.
    bool targetUnusable = true;
    bool targetRecallsPlugIns = false;
    // How many snapshots are selected, and how many of those hold the plug-in. The menu compares
    // the two to decide what its items act on.
    int32_t selected = 0;
    int32_t selectedWith = 0;
    // Number and name of each snapshot that holds the plug-in, in ascending number. The position
    // in this vector is what a recall answer encodes.
    std::vector<std::pair<int32_t, Cmn_String>> holders;
};

SnapshotFacts ReadSnapshots(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    SnapshotFacts facts;
    facts.target = inConsole.GetImageValue(inConsole.mCurrentSnapshot).mValue;
    // Covers the whole walk over the records. Names are copied into the facts, so the result
    // remains usable after the lock is released.
    DM_SnapshotsLock lock;
    const int32_t count = inConsole.GetNumberSnapshots();
    for (int32_t number = 1; number <= count; ++number)
    {
        const DM_Snapshot* snapshot = inConsole.GetSnapshotRecord(number);
        if (snapshot == nullptr)
            continue;
        const bool has = snapshot->HasPlugIn(inRackSlot);
        if (has)
            facts.holders.emplace_back(number, snapshot->GetName());
        if (snapshot->IsSelected())
        {
            ++facts.selected;
            facts.selectedWith += has ? 1 : 0;
        }
        if (number == facts.target)
        {
            facts.targetName = snapshot->GetName();
            facts.targetHas = has;
            facts.targetUnusable = snapshot->IsLocked();
            facts.targetRecallsPlugIns = snapshot->GetDataTypeScope()->Get(cPlugInsScope);
        }
    }
    return facts;
}
} // namespace

// Buttons that do not follow the target slot show a fixed "S". The one that does shows how many
// snapshots hold the plug-in, which takes a walk over the snapshots each time the button is drawn,
// or nothing when there is no valid slot.
Cmn_String GUI_PlugInSnapshotsMenuAction::GetLabel()
{
    DM_SharedConsole* console = MenuConsole();
    if (!FollowsTarget())
        return "S";
    Cmn_String count;
    if (console != nullptr && HasValidSlot())
        count.Printf("%d",
                     static_cast<int32_t>(ReadSnapshots(*console, GetRackSlot()).holders.size()));
    return count;
}

// State 1 needs both conditions: the target snapshot holds the plug-in and its scope includes
// plug-ins. If it holds the plug-in but leaves plug-ins out of its scope, the state stays 0.
int32_t GUI_PlugInSnapshotsMenuAction::GetState()
{
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return 0;
    const SnapshotFacts facts = ReadSnapshots(*console, GetRackSlot());
    return facts.targetHas && facts.targetRecallsPlugIns ? 1 : 0;
}

GUI_PopupMenu* GUI_PlugInSnapshotsMenuAction::BuildMenu(uint32_t)
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return menu;
    const SnapshotFacts facts = ReadSnapshots(*console, GetRackSlot());
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const int32_t n = static_cast<int32_t>(facts.holders.size());
    Cmn_String title;
    title.Printf("%d", n);
    title += n == 1 ? " Snapshot Contains this Plug-In" : " Snapshots Contain this Plug-In";
    const GUI_PopupMenuHandle holders = menu->InsertNewSubMenu(root, title, true, 0);
    // Headings get an empty answer and are disabled; OnPopupResult ignores an empty answer in any
    // case.
    if (n == 0)
        menu->InsertItem(holders, "None", "", false, 0);
    else
    {
        menu->InsertItem(holders, "Select Snapshot to Recall", "", false, 0);
        menu->InsertSeparator(holders);
        for (int32_t index = 0; index < n; ++index)
        {
            Cmn_String answer;
            // The first holder answers "11" and the third "13"; Choose subtracts
            // cFirstSnapshotItem to get back to the index.
            answer.Printf("%d", cFirstSnapshotItem + index);
            menu->InsertItem(holders, facts.holders[static_cast<size_t>(index)].second, answer,
                             true, 0);
        }
    }
    menu->InsertSeparator(root);
    const bool disabled = console->GetImageValue(console->mSnapshotSystemIsDisabled);
    // Without a target, or with a locked one, the update, add and remove items are disabled, in
    // their wording for the selected snapshots too.
    const bool unusable = facts.target == 0 || facts.targetUnusable;
    Cmn_String quoted;
    if (facts.target != 0)
        quoted = Cmn_String(" \"") + facts.targetName + "\"";
    const auto text = [&](const char* inWhat, bool inTarget)
    {
        return Cmn_String(inWhat) + (inTarget ? Cmn_String(" Target Snapshot") + quoted
                                              : Cmn_String(" Selected Snapshots"));
    };
    menu->InsertItem(root, "Create New Snapshot Containing this Plug-In", "1", !disabled, 0);
    // The item speaks of the target when one snapshot is selected, or when the target holds the
    // plug-in and just one selected snapshot does. With nothing selected and a target that lacks
    // the plug-in, both tests fail; the item then reads "Selected Snapshots" and is disabled, as
    // selectedWith is 0.
    const bool updateTarget = facts.selected == 1 || (facts.targetHas && facts.selectedWith == 1);
    menu->InsertItem(root, text("Update Plug-In in", updateTarget), "2",
                     updateTarget ? facts.targetHas && !unusable
                                  : facts.selectedWith > 0 && facts.selected > 1 && !unusable,
                     0);
    // Adding looks at the snapshots that lack the plug-in. With four selected, three of them
    // holding it and a target without it, 3 == 4 - 1, so the item names the target. With none
    // selected, 0 == -1 fails and the item is disabled under the other wording.
    const bool addTarget =
        facts.selected == 1 || (!facts.targetHas && facts.selectedWith == facts.selected - 1);
    menu->InsertItem(root, text("Add Plug-In to", addTarget), "3",
                     addTarget
                         ? !facts.targetHas && !unusable
                         : facts.selectedWith < facts.selected && facts.selected > 1 && !unusable,
                     0);
    menu->InsertSeparator(root);
    // The wording follows the same test as for updating, since both act on snapshots that already
    // hold the plug-in.
    const bool removeTarget = facts.selected == 1 || (facts.targetHas && facts.selectedWith == 1);
    menu->InsertItem(root, text("Remove Plug-In from", removeTarget), "4",
                     removeTarget ? !disabled && facts.targetHas && !unusable
                                  : facts.selectedWith > 0 && facts.selected > 1 && !unusable,
                     0);
    return menu;
}

void GUI_PlugInSnapshotsMenuAction::Choose(const Cmn_String& inAnswer)
{
    DM_SharedConsole* console = MenuConsole();
    const int32_t slot = GetRackSlot();
    const int32_t choice = inAnswer.AsInt32();
    if (console == nullptr)
        return;
    switch (choice)
    {
    case 1:
        SendCommand(cSnapshotCommands, cCreateWithPlugIn, slot);
        return;
    // Updating and adding are one command told apart by its second argument: 1 for update, 0 for
    // add.
    case 2:
        SendCommand(cSnapshotCommands, cStorePlugIn, slot, 1);
        return;
    case 3:
        SendCommand(cSnapshotCommands, cStorePlugIn, slot, 0);
        return;
    case 4:
        SendCommand(cSnapshotCommands, cRemovePlugIn, slot);
        return;
    default:
        break;
    }
    // The other answers are places among the holders: "13" gives index 2. Numbers from 5 to 10
    // give a negative index, and an index past the end of the list has no snapshot, so both are
    // dropped.
    const SnapshotFacts facts = ReadSnapshots(*console, slot);
    const int32_t index = choice - cFirstSnapshotItem;
    if (index < 0 || index >= static_cast<int32_t>(facts.holders.size()))
        return;
    // The target is requested before the recall is sent, because the recall command carries no
    // snapshot number and acts on the target.
    console->mCurrentSnapshot.RequestValue(
        DM_SnapshotTarget{facts.holders[static_cast<size_t>(index)].first});
    SendCommand(cSnapshotCommands, cRecallTarget);
}

// ---- The rack-wide questions

namespace
{
// The one rack alert; its window may delete it, and it forgets itself then.
GUI_RackAlert* sRackAlert = nullptr;
} // namespace

// Title, text and right button stay empty here; Post fills them in for the form it is asked for,
// so one alert object can serve both questions.
GUI_RackAlert::GUI_RackAlert() : GUI_Alert(2, "", "", "Cancel", "") {}

GUI_RackAlert::~GUI_RackAlert()
{
    // Clears the pointer so that the next Post creates a new alert and does not use a deleted one.
    if (sRackAlert == this)
        sRackAlert = nullptr;
}

GUI_RackAlert* GUI_RackAlert::Get()
{
    return sRackAlert;
}

void GUI_RackAlert::Post(EForm inForm)
{
    // An alert that still exists is used again: its form, title, text and right button are all
    // replaced, so a second Post leaves one question and not two.
    if (sRackAlert == nullptr)
        sRackAlert = new GUI_RackAlert;
    GUI_RackAlert* alert = sRackAlert;
    alert->mForm = inForm;
    if (inForm == eForm_Clear)
    {
        alert->SetTitle("Confirm Clear All Racks");
        alert->SetText("All plug-ins will be removed from all racks.\n\nAre you sure you want to "
                       "clear all racks?");
        alert->SetRightButton("Clear Racks");
    }
    else
    {
        alert->SetTitle("Remove Unavailable Plug-Ins");
        alert->SetText("Are you sure you want to remove all unavailable plug-ins from the plug-in "
                       "racks?");
        alert->SetRightButton("Remove");
    }
    alert->Open();
}

// Cancelling closes the alert and sends nothing, so the racks stay as they are.
void GUI_RackAlert::OnLeftButton()
{
    Close();
}

void GUI_RackAlert::OnRightButton()
{
    Close();
    SendCommand(cRackCommands, mForm == eForm_Clear ? 2 : 3);
}

// ---- The patches

int32_t GUI_StripGroupSize(int32_t inCount)
{
    // An exact multiple fills its groups completely, with 32 tried first: 96 gives 32, while 48
    // gives 24. A count of 0 also gives 32, so the result can be used as a step or divisor.
    if (inCount % 32 == 0)
        return 32;
    if (inCount % 24 == 0)
        return 24;
    // Otherwise the size that leaves fewer gaps in the last group wins, and a tie goes to 32. For
    // 56, groups of 24 leave 16 places empty and groups of 32 leave 8, so the size is 32. For 40
    // the gaps are 8 and 24, so it is 24.
    return 24 - inCount % 24 >= 32 - inCount % 32 ? 32 : 24;
}

namespace
{
constexpr const char* cMonitorText = "Monitor - stereo";

struct PatchItem
{
    Cmn_String text;
    DM_EffectPatch patch;
};

// A patch travels through the menu as its raw word in decimal, and PatchFromAnswer reverses this.
// The whole patch is in the answer, so Choose needs no table of the items that were offered.
Cmn_String PatchAnswer(const DM_EffectPatch& inPatch)
{
    Cmn_String answer;
    answer.Printf("%u", inPatch.GetRaw());
    return answer;
}

bool PatchFromAnswer(const Cmn_String& inAnswer, DM_EffectPatch& outPatch)
{
    char* end = nullptr;
    const unsigned long word = std::strtoul(inAnswer.c_str(), &end, 10);
    // The text must hold a number and nothing after it, and SetFromRaw must accept the word.
    // Callers give up on false without using outPatch.
    return end != inAnswer.c_str() && *end == 0 &&
           outPatch.SetFromRaw(static_cast<uint32_t>(word), true);
}

// Slots count from 1, so the caller must have checked that the slot is valid before the - 1 is
// applied.
DM_EffectPatch SlotPatch(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    return inConsole.GetImageValue(inConsole.mRackSlots[inRackSlot - 1].mEffectPatch);
}

// The strips of a kind in the configuration, in order (the mains left, centre, right).
std::vector<DM_StripType> StripsOf(DM_SharedConsole& inConsole, EStripType inKind)
{
    std::vector<DM_StripType> strips;
    if (inKind == eStripType_Output_LCR)
    {
        // Index 2 is the centre and is placed between left (0) and right (1). With only two main
        // strips the test drops index 2, which leaves left and right.
        for (int32_t index : {0, 2, 1})
            if (index < inConsole.GetNumberStrips(inKind))
                strips.emplace_back(inKind, index);
        return strips;
    }
    const int32_t count = inConsole.GetNumberStrips(inKind);
    for (int32_t index = 0; index < count; ++index)
        strips.emplace_back(inKind, index);
    return strips;
}

// Adds the items, in group submenus of the kind's name when there are several groups; marks the
// items (and their submenu) equal to the current patch; true when one was marked.
class PatchMenuBuilder
{
public:
    PatchMenuBuilder(GUI_PopupMenu& inMenu, DM_EffectPatch inCurrent, int32_t inRackSlot)
        : mMenu(inMenu), mCurrent(inCurrent), mRackSlot(inRackSlot)
    {
    }
    // One item; true when it is the current patch.
    bool AddItem(GUI_PopupMenuHandle inParent, const PatchItem& inItem)
    {
        // The whole patch is compared, so an item is marked only if input, destination and kind
        // all agree with what the slot has now.
        const bool current = inItem.patch == mCurrent;
        mMenu.InsertItem(inParent, inItem.text, PatchAnswer(inItem.patch),
                         inItem.patch.IsValidForRackPos(mRackSlot), current ? cMark : 0);
        mMarked = mMarked || current;
        return current;
    }
    // The strips of a kind in group submenus placed in inParent; a separator before every
    // eighth strip of a group after its first.
    bool AddGroups(GUI_PopupMenuHandle inParent, EStripType inKind,
                   const std::vector<PatchItem>& inItems)
    {
        const int32_t count = static_cast<int32_t>(inItems.size());
        if (count == 0)
            return false;
        // With 56 strips the size is 32, and the submenus are named with " 1-32" and " 33-56".
        // With 16 strips one group holds them all, and the name gets no range.
        const int32_t size = GUI_StripGroupSize(count);
        bool any = false;
        for (int32_t first = 0; first < count; first += size)
        {
            const int32_t last = std::min(first + size, count) - 1;
            Cmn_String name = DM_StripType::GetTypeName(inKind, false);
            if (count > size)
                name.AppendPrintf(" %d-%d", first + 1, last + 1);
            const GUI_PopupMenuHandle group = mMenu.NewSubMenu();
            bool marked = false;
            for (int32_t index = first; index <= last; ++index)
            {
                // The index counts over the whole kind, not within the group. As both group sizes
                // are multiples of 8, the separators still fall after every eighth item of a
                // group: in a group that starts at 24 they come before 32 and 40.
                if (index > first && index % 8 == 0)
                    mMenu.InsertSeparator(group);
                // AddItem stands on the left of || because it also inserts the item. The other way
                // round, items after the marked one would be skipped.
                marked = AddItem(group, inItems[static_cast<size_t>(index)]) || marked;
            }
            mMenu.InsertSubMenu(inParent, name, group, true, marked ? cMark : 0);
            any = any || marked;
        }
        return any;
    }
    // One submenu of all the items, a separator before its 9th, 17th, ... item.
    bool AddList(GUI_PopupMenuHandle inParent, const Cmn_String& inName,
                 const std::vector<PatchItem>& inItems, int32_t inSeparateEvery)
    {
        if (inItems.empty())
            return false;
        const GUI_PopupMenuHandle list = mMenu.NewSubMenu();
        bool marked = false;
        for (size_t index = 0; index < inItems.size(); ++index)
        {
            if (inSeparateEvery > 0 && index > 0 && index % size_t(inSeparateEvery) == 0)
                mMenu.InsertSeparator(list);
            marked = AddItem(list, inItems[index]) || marked;
        }
        mMenu.InsertSubMenu(inParent, inName, list, true, marked ? cMark : 0);
        return marked;
    }
    // The physical outputs of the plug-in's output count f, group by group: whole runs of f from
    // each group's start (the front-of-house connectors only for f up to 2, from their fifth),
    // in submenus of at most the strip-group size of runs; always enabled, font 1 where the
    // hardware is not there.
    void AddOutputs(GUI_PopupMenuHandle inParent, DM_StripType inInput, bool inStripFeed,
                    int32_t inOutputs)
    {
        for (int32_t group = ePatchBayType_Stage1; group <= ePatchBayType_Assignables; ++group)
        {
            // A group without outputs is passed over. inOutputs must be above 0, because it is a
            // divisor below; the caller checks this.
            const int32_t count = DM_PatchBayIO::GetNumberOutputsInGroup(group);
            if (count <= 0 || (group == ePatchBayType_FOHMisc && inOutputs > 2))
                continue;
            const int32_t start = group == ePatchBayType_FOHMisc ? 4 : 0;
            // Only whole runs are offered. With 16 outputs and a plug-in of 3 outputs there are 5
            // runs, and the last output is not the start of any.
            const int32_t runs = (count - start) / inOutputs;
            if (runs <= 0)
                continue;
            // The size comes from the group's output count but is used as a number of runs. 48
            // outputs give 24: single outputs fill two submenus, while pairs make 24 runs and fit
            // in one.
            const int32_t size = GUI_StripGroupSize(count);
            const uint32_t groupStyle =
                DM_PatchBayIO::IsGroupPresent(group) ? 0 : cUnavailableTypeStyle;
            for (int32_t firstRun = 0; firstRun < runs; firstRun += size)
            {
                const int32_t lastRun = std::min(firstRun + size, runs) - 1;
                const GUI_PopupMenuHandle submenu = mMenu.NewSubMenu();
                bool marked = false;
                for (int32_t run = firstRun; run <= lastRun; ++run)
                {
                    if (run > firstRun && (run - firstRun) % 8 == 0)
                        mMenu.InsertSeparator(submenu);
                    // Run 3 of a two-output plug-in starts at start + 6 and ends at start + 7.
                    const int32_t firstIndex = start + run * inOutputs;
                    DM_PatchBayIO first;
                    DM_PatchBayIO last;
                    // The 12-bit form has the group above the low eight bits and the index within
                    // them, so group 1 with index 6 is 0x106.
                    first.SetFrom12Bits(static_cast<uint16_t>((group << 8) | firstIndex), false);
                    last.SetFrom12Bits(
                        static_cast<uint16_t>((group << 8) | (firstIndex + inOutputs - 1)), false);
                    DM_EffectPatch patch;
                    // The patch stores the first output and the count, so the comparison marks the
                    // run that begins exactly where the current patch does.
                    patch.InitAsAToDOutput(inInput, first, inOutputs, inStripFeed);
                    const bool current = patch == mCurrent;
                    mMenu.InsertItem(
                        submenu,
                        DM_PatchBayIO::FormatRangeLabel(first, last, inOutputs > 1, false, true),
                        PatchAnswer(patch), true,
                        (current ? cMark : 0) |
                            (first.IsHardwarePresent() ? 0 : cUnavailableTypeStyle));
                    marked = marked || current;
                }
                Cmn_String name = DM_PatchBayIO::GetIOGroupLabel(false, group);
                // The range is given for single outputs only, where a run is one connector. It
                // counts from 1 within the group: runs 24 to 47 from start 0 read " 25-48".
                if (inOutputs == 1 && runs > size)
                    name.AppendPrintf(" %d-%d", start + firstRun + 1, start + lastRun + 1);
                mMenu.InsertSubMenu(inParent, name, submenu, true,
                                    (marked ? cMark : 0) | groupStyle);
                mMarked = mMarked || marked;
            }
        }
    }
    bool AnyMarked() const { return mMarked; }

private:
    GUI_PopupMenu& mMenu;
    DM_EffectPatch mCurrent;
    int32_t mRackSlot;
    // Set once any item added through the builder is marked, at whatever depth. The output menu
    // reads it to decide whether its "None" gets the mark.
    bool mMarked = false;
};

// The patch fed from inInput (a bus output, or a direct out with inStripFeed) that keeps the
// current patch's destination.
DM_EffectPatch FedFrom(DM_StripType inInput, const DM_EffectPatch& inCurrent, bool inStripFeed,
                       int32_t inOutputs)
{
    DM_EffectPatch patch;
    // Bus, direct and monitor patches have a destination that can be carried over. An insert
    // returns to its own strip, so after an insert, or when there was no input, the new patch
    // starts without a destination.
    const bool keeps =
        inCurrent.IsInputDefined() && (inCurrent.GetInputType() == eEffectsPatchInput_MasterFeed ||
                                       inCurrent.GetInputType() == eEffectsPatchInput_StripFeed ||
                                       inCurrent.GetInputType() == eEffectsPatchInput_Monitor);
    // A physical output is kept along with the plug-in's output count; in the other cases the
    // destination strip is carried over, or an undefined strip when there is nothing to keep.
    if (keeps && !inCurrent.IsStripNotAToDOutput() && inCurrent.IsOutputDefined())
        patch.InitAsAToDOutput(inInput, inCurrent.GetAToDOutput(), inOutputs, inStripFeed);
    else
        patch.InitAsStripOutput(inInput, keeps ? inCurrent.GetOutputStripType() : DM_StripType(),
                                inStripFeed);
    return patch;
}

// A bus's name, then " - " and the first output its main (left) side drives, so that a bus is
// told by where it goes; the name alone while it drives none.
Cmn_String BusItemText(DM_SharedConsole& inConsole, const DM_OutputAssignments& inAssignments,
                       DM_StripType inBus)
{
    Cmn_String text = inConsole.GetDisplayName(inBus);
    DM_OutputUser user;
    DM_PatchBayIO output;
    if (user.InitAsStripOutput(inBus, eSide_Left, false) &&
        inAssignments.FindFirstOutput(user, output))
    {
        text += " - ";
        text += DM_PatchBayIO::FormatRangeLabel(output, output, false, false, false);
    }
    return text;
}

int32_t SlotOutputs(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    DM_EffectTypesLock lock;
    const DM_SharedEffectType* type = GUI_RackSlotType(inConsole, inRackSlot);
    // An empty slot counts as having one output, so a patch can be prepared before a plug-in is
    // chosen. The count is copied out while the lock is held.
    return type != nullptr ? type->mNumberOutputs : 1;
}

// The first insert slot (0-3) of the strip that holds no plug-in; -1 when all four do.
int32_t FreeInsertSlot(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    // Strips that are not audio strips have no insert slots to search and give -1, the same result
    // as a full strip.
    DM_AudioStrip* strip = inStrip.IsAnAudio() ? inConsole.mStrips.GetAudioStrip(inStrip) : nullptr;
    if (strip == nullptr)
        return -1;
    for (int32_t slot = 0; slot < cNumberSWInserts; ++slot)
        if (inConsole.GetImageValue(strip->mSWInsert[slot]) == 0)
            return slot;
    return -1;
}

// Both patch menus end here. The slot is also made the selected one, so the selection follows the
// slot that was just patched.
void SetPatch(DM_SharedConsole& inConsole, int32_t inRackSlot, const DM_EffectPatch& inPatch)
{
    inConsole.mRackSlots[inRackSlot - 1].mEffectPatch.RequestValue(inPatch);
    inConsole.mSelectedRackSlot.RequestValue(inRackSlot);
}
} // namespace

bool GUI_PlugInInputPatchMenuAction::IsMenuEnabled()
{
    DM_SharedConsole* console = MenuConsole();
    return console != nullptr && HasValidSlot() && MenuInConfigMode(*console);
}

Cmn_String GUI_PlugInInputPatchMenuAction::GetLabel()
{
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return "??";
    const DM_EffectPatch patch = SlotPatch(*console, GetRackSlot());
    if (!patch.IsInputDefined())
        return "-";
    if (patch.GetInputType() == eEffectsPatchInput_Monitor)
        return cMonitorText;
    return console->GetDisplayName(patch.GetInputStripType());
}

GUI_PopupMenu* GUI_PlugInInputPatchMenuAction::BuildMenu(uint32_t)
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return menu;
    const int32_t slot = GetRackSlot();
    const DM_EffectPatch current = SlotPatch(*console, slot);
    const int32_t outputs = SlotOutputs(*console, slot);
    const GUI_PopupMenuHandle root = menu->GetRoot();
    PatchMenuBuilder builder(*menu, current, slot);
    // The answer is a default patch, with neither input nor destination, so this choice also
    // clears where the plug-in was going.
    menu->InsertItem(root, "None", PatchAnswer(DM_EffectPatch()), true,
                     current.IsInputDefined() ? 0 : cMark);
    menu->InsertSeparator(root);
    const auto named = [&](DM_StripType inStrip)
    {
        return console->GetDisplayName(inStrip);
    };

    // Inserts: on the strip, keeping the insert slot where that is the current patch.
    const GUI_PopupMenuHandle inserts = menu->NewSubMenu();
    const bool isInsert =
        current.IsInputDefined() && current.GetInputType() == eEffectsPatchInput_Insert;
    // A new strip gets an insert patch without a slot number, and Choose finds a free one later.
    // The strip in use now gets the current patch itself: its item compares equal and is marked,
    // and choosing it again keeps the same insert slot.
    const auto insertOn = [&](DM_StripType inStrip)
    {
        DM_EffectPatch patch;
        patch.InitAsInsert(inStrip, DM_EffectPatch::cNoInsertSlot);
        if (isInsert && current.GetInputStripType() == inStrip)
            patch = current;
        return PatchItem{named(inStrip), patch};
    };
    // Relies on the order of EStripType: the kinds from eStripType_Input_MicLine to
    // eStripType_Output_ZK must lie next to each other. A kind without strips adds nothing.
    for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_ZK; ++kind)
    {
        std::vector<PatchItem> items;
        for (DM_StripType strip : StripsOf(*console, static_cast<EStripType>(kind)))
            items.push_back(insertOn(strip));
        builder.AddGroups(inserts, static_cast<EStripType>(kind), items);
        // Divides the input kinds from the output kinds that follow.
        if (kind == eStripType_Input_FXReturn)
            menu->InsertSeparator(inserts);
    }
    std::vector<PatchItem> mains;
    for (DM_StripType strip : StripsOf(*console, eStripType_Output_LCR))
        mains.push_back(insertOn(strip));
    builder.AddList(inserts, DM_StripType::GetTypeName(eStripType_Output_LCR, false), mains, 0);
    menu->InsertSubMenu(root, "Inserts", inserts, true, isInsert ? cMark : 0);

    // Bus outs: fed by the bus, to where the plug-in goes now.
    const GUI_PopupMenuHandle busses = menu->NewSubMenu();
    // Fetched once for the whole menu, since BusItemText needs it for each bus.
    const DM_OutputAssignments assignments = console->GetOutputAssignments();
    for (int32_t kind = eStripType_Output_Aux; kind <= eStripType_Output_LCR; ++kind)
    {
        std::vector<PatchItem> items;
        for (DM_StripType strip : StripsOf(*console, static_cast<EStripType>(kind)))
            items.push_back({BusItemText(*console, assignments, strip),
                             FedFrom(strip, current, false, outputs)});
        if (kind == eStripType_Output_LCR)
        {
            // The monitor source comes after the mains in their list. It can keep a destination
            // strip, but a physical output is not carried over to it.
            DM_EffectPatch monitor;
            monitor.InitAsMonitor(current.IsInputDefined() && current.IsStripNotAToDOutput()
                                      ? current.GetOutputStripType()
                                      : DM_StripType());
            items.push_back({cMonitorText, monitor});
        }
        builder.AddList(busses, DM_StripType::GetTypeName(static_cast<EStripType>(kind), false),
                        items, 0);
    }
    const bool isBus =
        current.IsInputDefined() && (current.GetInputType() == eEffectsPatchInput_MasterFeed ||
                                     current.GetInputType() == eEffectsPatchInput_Monitor);
    menu->InsertSubMenu(root, "Bus Outs", busses, true, isBus ? cMark : 0);

    // Directs: fed by the strip's direct out.
    const GUI_PopupMenuHandle directs = menu->NewSubMenu();
    // These patches are made with inStripFeed set, which is what separates a direct out from a bus
    // output.
    std::vector<PatchItem> channels;
    for (DM_StripType strip : StripsOf(*console, eStripType_Input_MicLine))
        channels.push_back({named(strip), FedFrom(strip, current, true, outputs)});
    builder.AddGroups(directs, eStripType_Input_MicLine, channels);
    std::vector<PatchItem> returns;
    for (DM_StripType strip : StripsOf(*console, eStripType_Input_FXReturn))
        returns.push_back({named(strip), FedFrom(strip, current, true, outputs)});
    builder.AddList(directs, DM_StripType::GetTypeName(eStripType_Input_FXReturn, false), returns,
                    8);
    const bool isDirect =
        current.IsInputDefined() && current.GetInputType() == eEffectsPatchInput_StripFeed;
    menu->InsertSubMenu(root, "Directs", directs, true, isDirect ? cMark : 0);
    return menu;
}

void GUI_PlugInInputPatchMenuAction::Choose(const Cmn_String& inAnswer)
{
    DM_SharedConsole* console = MenuConsole();
    DM_EffectPatch patch;
    if (console == nullptr || !PatchFromAnswer(inAnswer, patch))
        return;
    // An insert without a slot number comes from a strip other than the current one. The free slot
    // is looked up now and not while building the menu, so that it reflects the strip's inserts at
    // the time of the choice.
    if (patch.IsInputDefined() && patch.GetInputType() == eEffectsPatchInput_Insert &&
        patch.GetInsertSlot() < 0)
    {
        const DM_StripType strip = patch.GetInputStripType();
        const int32_t free = FreeInsertSlot(*console, strip);
        // With inserts 1 and 2 taken, the free slot is 2 and the label reads "I - 3". When all
        // four are taken the patch keeps the strip but has no slot, and the output label shows
        // "?".
        patch.InitAsInsert(strip, free >= 0 ? free : DM_EffectPatch::cNoInsertSlot);
    }
    SetPatch(*console, GetRackSlot(), patch);
}

bool GUI_PlugInOutputPatchMenuAction::IsMenuEnabled()
{
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return false;
    // A destination can be chosen only once there is an input, and a monitor patch offers none
    // here. BuildMenu relies on this test and reads the input without checking it again.
    const DM_EffectPatch patch = SlotPatch(*console, GetRackSlot());
    return patch.IsInputDefined() && patch.GetInputType() != eEffectsPatchInput_Monitor;
}

Cmn_String GUI_PlugInOutputPatchMenuAction::GetLabel()
{
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !HasValidSlot())
        return "??";
    const DM_EffectPatch patch = SlotPatch(*console, GetRackSlot());
    if (!patch.IsInputDefined() || patch.GetInputType() == eEffectsPatchInput_Monitor)
        return Cmn_String();
    Cmn_String label;
    // For an insert, the destination is the insert slot, shown counting from 1. "?" tells that the
    // strip is chosen but no slot is assigned.
    if (patch.GetInputType() == eEffectsPatchInput_Insert)
    {
        if (patch.GetInsertSlot() < 0)
            return "?";
        label.Printf(FollowsTarget() ? "Insert %d" : "I - %d", patch.GetInsertSlot() + 1);
        return label;
    }
    if (!patch.IsOutputDefined())
        return "?";
    if (!patch.IsStripNotAToDOutput())
        return DM_PatchBayIO::FormatRangeLabel(patch.GetAToDOutput(), patch.GetAToDOutput(), false,
                                               true, false);
    // The button that follows the target shows the strip's full name. The others use a short form:
    // index 11 gives "C12" for a channel or "F12" for an effects return.
    const DM_StripType strip = patch.GetOutputStripType();
    const bool channelOrReturn =
        strip.GetType() == eStripType_Input_MicLine || strip.GetType() == eStripType_Input_FXReturn;
    if (FollowsTarget() && channelOrReturn)
        return console->GetDisplayName(strip);
    if (strip.GetType() == eStripType_Input_MicLine)
        label.Printf("C%d", strip.GetIndex() + 1);
    else if (strip.GetType() == eStripType_Input_FXReturn)
        label.Printf("F%d", strip.GetIndex() + 1);
    else
        label = "-";
    return label;
}

GUI_PopupMenu* GUI_PlugInOutputPatchMenuAction::BuildMenu(uint32_t)
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = MenuConsole();
    if (console == nullptr || !IsMenuEnabled())
        return menu;
    const int32_t slot = GetRackSlot();
    const DM_EffectPatch current = SlotPatch(*console, slot);
    const DM_StripType input = current.GetInputStripType();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    PatchMenuBuilder builder(*menu, current, slot);
    if (current.GetInputType() == eEffectsPatchInput_Insert)
    {
        // "None" for an insert keeps the strip and gives up only the insert slot, so the input
        // patch is not lost.
        DM_EffectPatch none;
        none.InitAsInsert(input, DM_EffectPatch::cNoInsertSlot);
        menu->InsertItem(root, "None", PatchAnswer(none), true,
                         current.GetInsertSlot() < 0 ? cMark : 0);
        menu->InsertSeparator(root);
        DM_AudioStrip* strip = console->mStrips.GetAudioStrip(input);
        for (int32_t insert = 0; insert < cNumberSWInserts; ++insert)
        {
            DM_EffectPatch patch;
            patch.InitAsInsert(input, insert);
            Cmn_String text;
            text.Printf("Insert %d", insert + 1);
            const int32_t user =
                strip != nullptr ? console->GetImageValue(strip->mSWInsert[insert]) : 0;
            // An insert held by another slot is still offered, with that slot's label and plug-in
            // name after it, so the user sees what is there. The range test keeps a stray number
            // from being used as a slot.
            if (user >= 1 && user <= cMaxNumberRackEffects && user != slot)
            {
                DM_EffectTypesLock lock;
                text += Cmn_String(" - (") + GUI_RackSlotLabel(user) + ": " +
                        console->GetRackSlotEffectTypeName(user) + ")";
            }
            builder.AddItem(root, {text, patch});
        }
        return menu;
    }
    // Carried into each patch built below, so a new destination does not turn a direct out into a
    // bus feed or the reverse.
    const bool strips = current.GetInputType() == eEffectsPatchInput_StripFeed;
    const auto feeding = [&](DM_StripType inStrip)
    {
        DM_EffectPatch patch;
        patch.InitAsStripOutput(input, inStrip, strips);
        return PatchItem{console->GetDisplayName(inStrip), patch};
    };
    std::vector<PatchItem> channels;
    for (DM_StripType strip : StripsOf(*console, eStripType_Input_MicLine))
        channels.push_back(feeding(strip));
    builder.AddGroups(root, eStripType_Input_MicLine, channels);
    std::vector<PatchItem> returns;
    for (DM_StripType strip : StripsOf(*console, eStripType_Input_FXReturn))
        returns.push_back(feeding(strip));
    builder.AddList(root, DM_StripType::GetTypeName(eStripType_Input_FXReturn, false), returns, 8);
    const int32_t outputs = SlotOutputs(*console, slot);
    // A plug-in without outputs gets no list of physical outputs, which also keeps a zero from
    // being used as the divisor in AddOutputs.
    if (outputs > 0)
    {
        menu->InsertSeparator(root);
        builder.AddOutputs(root, input, strips, outputs);
    }
    // "None" (the same input without a destination) first, marked when nothing else is.
    DM_EffectPatch none;
    none.InitAsStripOutput(input, DM_StripType(), strips);
    // Inserted last but at position 0, because AnyMarked is final only after all other items have
    // been added. The separator then goes to position 1, directly below it.
    menu->InsertItem(root, "None", PatchAnswer(none), true, builder.AnyMarked() ? 0 : cMark, 0);
    menu->InsertSeparator(root, 1);
    return menu;
}

void GUI_PlugInOutputPatchMenuAction::Choose(const Cmn_String& inAnswer)
{
    DM_SharedConsole* console = MenuConsole();
    DM_EffectPatch patch;
    // Each item of this menu carries the slot's input along with the new destination, so an answer
    // without an input is not one of them and is refused.
    if (console == nullptr || !PatchFromAnswer(inAnswer, patch) || !patch.IsInputDefined())
        return;
    SetPatch(*console, GetRackSlot(), patch);
}
