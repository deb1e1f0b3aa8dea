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
#include <vector>

namespace
{
constexpr int32_t cRackCommands = 26;
constexpr int32_t cRefreshEffectList = 4;
constexpr int32_t cSnapshotCommands = 5;
constexpr int32_t cRecallTarget = 3;
constexpr int32_t cCreateWithPlugIn = 29;
constexpr int32_t cStorePlugIn = 31;
constexpr int32_t cRemovePlugIn = 33;
constexpr int32_t cFirstSnapshotItem = 11;
constexpr int32_t cPlugInsScope = 5;
constexpr int32_t cCategoryCount = 12;
constexpr uint32_t cUnavailableTypeStyle = GUI_PopupMenuItem::eStyle_Italic;
constexpr uint32_t cMark = GUI_PopupMenuItem::eStyle_Checked;
constexpr Plt_Colour cMenuLabelColour = 0xEEEEEE;
constexpr std::array<const char*, cCategoryCount> cCategoryNames = {
    "EQ",       "Dynamics",        "Pitch Shift", "Reverb",      "Delay",         "Modulation",
    "Harmonic", "Noise Reduction", "Dither",      "Sound Field", "HW Generators", "SW Generators"};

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
    DM_EffectTypesLock lock;
    const int32_t count = inConsole.GetNumberEffectTypes();
    for (int32_t index = 0; index < count; ++index)
    {
        const DM_EffectTypeRecord* record = inConsole.GetNthEffectTypeRecord(index);
        if (record == nullptr || record->mFlags[4] != 0)
            continue;
        Cmn_String second;
        second.Set(record->mSecondName,
                   static_cast<int32_t>(strnlen(record->mSecondName, sizeof record->mSecondName)));
        types.push_back({index + 1, GUI_PlugInTypeName(*record), second, record->mTypeID,
                         record->mNumberInputs, record->mNumberOutputs, record->mCategories,
                         record->mAvailable != 0});
    }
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

bool SlotIsReferenced(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    DM_SnapshotsLock lock;
    return inConsole.IsRackSlotUsedBySnapshots(inRackSlot);
}

// The layout submenus: 0 mono, 1 stereo, 2 other; -1 for a type the menu leaves out.
int32_t LayoutOf(const TypeEntry& inType)
{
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
    GUI_PopupMenu* menu = BuildMenu(inFlags);
    menu->Show(owner, {0, owner->GetHeight()}, 0, 0);
}

void GUI_RackSlotMenuAction::OnPopupResult(const Cmn_String& inText, int32_t, int32_t)
{
    GUI_Pane::SetPopupPane(nullptr);
    if (inText.IsEmpty())
        return;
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
    auto* action = dynamic_cast<GUI_RackSlotMenuAction*>(GetAction());
    Plt_DC* dc = GetDC();
    if (action == nullptr || dc == nullptr)
        return;
    const Cmn_String label = action->GetLabel();
    if (label.IsEmpty())
        return;
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-11, "Arial", false, 700);
    dc->SelectFont(sFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cMenuLabelColour);
    Plt_Rect box{2, 0, GetWidth() - 2, GetHeight()};
    dc->DrawText(label.c_str(), box,
                 cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_EndEllipsis);
}

// ---- The plug-in type

bool GUI_PlugInTypeMenuAction::IsMenuEnabled()
{
    DM_SharedConsole* console = MenuConsole();
    return console != nullptr && HasValidSlot() && MenuInConfigMode(*console);
}

Cmn_String GUI_PlugInTypeMenuAction::IdentifierText(const FX_EffectTypeID& inType)
{
    Cmn_String text;
    text.Printf(":%x:%x:%x:", inType.mManufacturerID, inType.mProductID, inType.mTypeID);
    return text;
}

GUI_PopupMenu* GUI_PlugInTypeMenuAction::BuildMenu(uint32_t inFlags)
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = MenuConsole();
    const int32_t slot = GetRackSlot();
    if (console == nullptr || !HasValidSlot())
        return menu;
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
        const bool layoutFits = layout == 0   ? patch.PlugInIsCompatible(1, 1)
                                : layout == 1 ? patch.PlugInIsCompatible(2, 2)
                                              : false;
        const GUI_PopupMenuHandle layoutMenu = menu->NewSubMenu();
        bool layoutEnabled = layoutFits;
        bool layoutMarked = false;
        // The categories in their order, "Other" (no category) last.
        for (int32_t category = 0; category <= cCategoryCount; ++category)
        {
            const GUI_PopupMenuHandle categoryMenu = menu->NewSubMenu();
            bool any = false;
            bool enabled = layoutFits;
            bool marked = false;
            for (const TypeEntry& type : types)
            {
                const bool inCategory = category < cCategoryCount
                                            ? (type.categories & (1u << category)) != 0
                                            : (type.categories & 0xFFFu) == 0;
                if (LayoutOf(type) != layout || !inCategory)
                    continue;
                Cmn_String text = type.name;
                if (!type.available && !standAlone)
                    text += " (not available)";
                if (shift && testMode)
                    text += Cmn_String(" [") + type.secondName + "]";
                if (layout == 2)
                    text.AppendPrintf(" (%d in, %d out)", type.inputs, type.outputs);
                const bool fits =
                    layout == 2 ? patch.PlugInIsCompatible(type.inputs, type.outputs) : layoutFits;
                const bool isCurrent = type.number == current;
                menu->InsertItem(categoryMenu, text, IdentifierText(type.id), fits,
                                 (isCurrent ? cMark : 0) |
                                     (type.available ? 0 : cUnavailableTypeStyle));
                any = true;
                enabled = enabled || fits;
                marked = marked || isCurrent;
            }
            if (!any && !listEmpty)
                continue;
            menu->InsertSubMenu(layoutMenu,
                                category < cCategoryCount ? cCategoryNames[category] : "Other",
                                categoryMenu, enabled, marked ? cMark : 0);
            layoutEnabled = layoutEnabled || enabled;
            layoutMarked = layoutMarked || marked;
        }
        menu->InsertSubMenu(root, cLayouts[layout], layoutMenu, layoutEnabled,
                            layoutMarked ? cMark : 0);
    }
    if (leftOut)
        SendCommand(cRackCommands, cRefreshEffectList);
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
        if (old > count)
        {
            Cmn_Assert::FailedVerify("oldTypeNumber <= numberEffects", __FILE__, __LINE__);
            return;
        }
        const DM_EffectTypeRecord* before =
            old >= 1 ? console->GetNthEffectTypeRecord(old - 1) : nullptr;
        const DM_EffectTypeRecord* after =
            inType >= 1 && inType <= count ? console->GetNthEffectTypeRecord(inType - 1) : nullptr;
        sameIdentity = before != nullptr && after != nullptr && before->mTypeID == after->mTypeID;
    }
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
    int32_t number = 0;
    {
        DM_EffectTypesLock lock;
        const int32_t count = console->GetNumberEffectTypes();
        for (int32_t index = 0; index < count && number == 0; ++index)
            if (const DM_EffectTypeRecord* record = console->GetNthEffectTypeRecord(index))
                if (IdentifierText(record->mTypeID) == inAnswer)
                    number = index + 1;
    }
    if (number != 0)
        ChangeType(slot, number);
}

// ---- The snapshots

namespace
{
// What the snapshots menu reads of the snapshots, under the snapshots lock.
struct SnapshotFacts
{
    int32_t target = 0;
    Cmn_String targetName;
    bool targetHas = false;
    bool targetUnusable = true;
    bool targetRecallsPlugIns = false;
    int32_t selected = 0;
    int32_t selectedWith = 0;
    std::vector<std::pair<int32_t, Cmn_String>> holders;
};

SnapshotFacts ReadSnapshots(DM_SharedConsole& inConsole, int32_t inRackSlot)
{
    SnapshotFacts facts;
    facts.target = inConsole.GetImageValue(inConsole.mCurrentSnapshot).mValue;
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
    if (n == 0)
        menu->InsertItem(holders, "None", "", false, 0);
    else
    {
        menu->InsertItem(holders, "Select Snapshot to Recall", "", false, 0);
        menu->InsertSeparator(holders);
        for (int32_t index = 0; index < n; ++index)
        {
            Cmn_String answer;
            answer.Printf("%d", cFirstSnapshotItem + index);
            menu->InsertItem(holders, facts.holders[static_cast<size_t>(index)].second, answer,
                             true, 0);
        }
    }
    menu->InsertSeparator(root);
    const bool disabled = console->GetImageValue(console->mSnapshotSystemIsDisabled);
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
    const bool updateTarget = facts.selected == 1 || (facts.targetHas && facts.selectedWith == 1);
    menu->InsertItem(root, text("Update Plug-In in", updateTarget), "2",
                     updateTarget ? facts.targetHas && !unusable
                                  : facts.selectedWith > 0 && facts.selected > 1 && !unusable,
                     0);
    const bool addTarget =
        facts.selected == 1 || (!facts.targetHas && facts.selectedWith == facts.selected - 1);
    menu->InsertItem(root, text("Add Plug-In to", addTarget), "3",
                     addTarget
                         ? !facts.targetHas && !unusable
                         : facts.selectedWith < facts.selected && facts.selected > 1 && !unusable,
                     0);
    menu->InsertSeparator(root);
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
    const SnapshotFacts facts = ReadSnapshots(*console, slot);
    const int32_t index = choice - cFirstSnapshotItem;
    if (index < 0 || index >= static_cast<int32_t>(facts.holders.size()))
        return;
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

GUI_RackAlert::GUI_RackAlert() : GUI_Alert(2, "", "", "Cancel", "") {}

GUI_RackAlert::~GUI_RackAlert()
{
    if (sRackAlert == this)
        sRackAlert = nullptr;
}

GUI_RackAlert* GUI_RackAlert::Get()
{
    return sRackAlert;
}

void GUI_RackAlert::Post(EForm inForm)
{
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

void GUI_RackAlert::OnLeftButton()
{
    Close();
}

void GUI_RackAlert::OnRightButton()
{
    Close();
    SendCommand(cRackCommands, mForm == eForm_Clear ? 2 : 3);
}
