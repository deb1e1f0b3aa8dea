/*
 * The display preference behind AddsMIDI() decides which of two menus BuildMenu() makes: one of
 * MIDI message kinds or one of rack slots. Each item carries its kind or slot number as decimal
 * text, and SetChoice() takes such a number and turns it into a command. SetChoice() asks
 * AddsMIDI() again, so the same number means a kind in one mode and a slot in the other. The
 * target snapshot is also read anew at each step rather than remembered from when the menu was
 * built.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotsAddMIDI.h"

#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr int32_t cAddFontHeight = 16;
constexpr int32_t cAddPlugInToSelected = 31;
// Rack slots are numbered through all columns from 1, so column 1 holds slots 1 to 25 and column 2
// starts at slot 26.
constexpr int32_t cSlotsPerColumn = 25;
// The rack's state of a plug-in that runs.
constexpr int32_t cEffectReady = 0;
constexpr uint32_t cUnavailableStyle = GUI_PopupMenuItem::eStyle_Italic;

bool AddsMIDI()
{
    // Without a settings object the MIDI menu is used, which matches the default of the stored
    // setting.
    return gGUIMixcore == nullptr || gGUIMixcore->mDisplayMIDINotFXPresets.Get();
}

// Outside the stand-alone editor: a plug-in whose type is not installed and enabled, or that
// the rack does not run, reads in italics.
bool SlotLooksUnavailable(const DM_SharedConsole& inConsole, int32_t inSlot, int32_t inType)
{
    if (LS_Startel::IsStandAlone())
        return false;
    // Types count from 1 and their records from 0, so type 1 reads record 0. The caller must pass
    // a type of at least 1; a type above the installed number gets no record and reads as
    // unavailable.
    const DM_SharedEffectType* record = inType <= inConsole.GetNumberEffectTypes()
                                            ? inConsole.GetNthEffectTypeRecord(inType - 1)
                                            : nullptr;
    return record == nullptr || record->mAvailable == 0 ||
           static_cast<int32_t>(inConsole.GetImageValue(
               inConsole.mRackSlots[inSlot - 1].mActiveState)) != cEffectReady;
}
} // namespace

GUI_SnapshotsAddMIDI::GUI_SnapshotsAddMIDI(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, 0xFFFFFF, cAddFontHeight, "Arial", 0,
                        ePlacement_Below)
{
}

bool GUI_SnapshotsAddMIDI::IsEnabled()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    if (console == nullptr || target < 1)
        return false;
    // The lock must outlast the last use of the record, so it covers the lock flag and the message
    // count as well as the lookup.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    if (snapshot == nullptr)
        return Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
    // The limit itself is excluded: a snapshot that already holds cMaxMIDIMessages messages
    // disables the field.
    return !snapshot->IsLocked() && snapshot->GetNumberMIDIMsgs() <
                                        static_cast<uint32_t>(GUI_SnapshotMIDI::cMaxMIDIMessages);
}

GUI_PopupMenu* GUI_SnapshotsAddMIDI::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    if (GUI_TargetSnapshotNumber() < 1)
        return nullptr;
    return AddsMIDI() ? BuildMIDIMenu() : BuildPlugInMenu();
}

GUI_PopupMenu* GUI_SnapshotsAddMIDI::BuildMIDIMenu()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // The items follow the order of the enumeration, which is why the separator can be placed by
    // testing for a single kind.
    for (int32_t kind = eMIDIMsgKind_NoteOff; kind < eMIDIMsgKind_Count; ++kind)
    {
        if (kind == eMIDIMsgKind_MMCStop)
            menu->InsertSeparator(root);
        Cmn_String answer;
        answer.Printf("%d", kind);
        menu->InsertItem(root, DM_MIDIMsg::GetKindName(kind), answer, !state.systemDisabled, 0);
    }
    return menu;
}

GUI_PopupMenu* GUI_SnapshotsAddMIDI::BuildPlugInMenu()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    // Read once, so that all slots are judged against the same hardware environment.
    const CME_HWEnvironment environment = console->GetImageValue(console->mCurrentHWEnvironment);
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    {
        // Spans the whole walk because the type names and the type records are both read in it;
        // SlotLooksUnavailable() takes no lock of its own.
        DM_EffectTypesLock lock;
        for (int32_t column = 1; column <= cMaxNumberRackColumns; ++column)
        {
            const GUI_PopupMenuHandle sub =
                menu->InsertNewSubMenu(root, console->GetRackColumnName(column), true, 0);
            // For column 2 this runs from slot 26 to slot 50.
            for (int32_t slot = cSlotsPerColumn * (column - 1) + 1;
                 slot <= cSlotsPerColumn * column; ++slot)
            {
                if (!environment.IsNthRackSlotAvailable(slot))
                    continue;
                const int32_t type =
                    console->GetImageValue(console->mRackSlots[slot - 1].mEffectType);
                Cmn_String text;
                // The text counts within the column: slot 27 shows as "2: ".
                text.Printf("%d: ", slot - cSlotsPerColumn * (column - 1));
                if (type >= 1)
                    text += console->GetRackSlotEffectTypeName(slot);
                text += console->DescribeEffectPatch(
                    console->GetImageValue(console->mRackSlots[slot - 1].mEffectPatch));
                Cmn_String answer;
                // The answer keeps the number across the whole rack, 27 in that example, since
                // SetChoice() has no column to add.
                answer.Printf("%d", slot);
                // The test for a type must come first: an empty slot would otherwise ask for the
                // record before the first one.
                const bool italic = type >= 1 && SlotLooksUnavailable(*console, slot, type);
                menu->InsertItem(sub, text, answer, type >= 1, italic ? cUnavailableStyle : 0);
            }
        }
    }
    menu->InsertSeparator(root);
    // The text form of cAllPlugIns, which SetChoice() accepts ahead of its slot range test.
    menu->InsertItem(root, "All Plug-Ins", "-1", true, 0);
    return menu;
}

void GUI_SnapshotsAddMIDI::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    const int32_t target = GUI_TargetSnapshotNumber();
    // BuildMenu() offers no menu without a target, so a choice that arrives without one is
    // reported rather than silently dropped.
    if (target < 1)
    {
        Cmn_Assert::FailedVerify("targetSnapshot > 0", __FILE__, __LINE__);
        return;
    }
    if (AddsMIDI())
    {
        if (inChoice < eMIDIMsgKind_NoteOff || inChoice > eMIDIMsgKind_MMCLocate)
            return;
        // The new message is packed into one integer so that it fits a single command argument.
        GUI_SendSnapshotMIDICommand(
            eSnapshotMIDICommand_Add, target,
            static_cast<int32_t>(GUI_NewMIDIMessage(inChoice).GetPackedData()));
        return;
    }
    if (inChoice != cAllPlugIns && (inChoice < 1 || inChoice > cMaxNumberRackEffects))
        return;
    // The target only had to exist: the command carries the slot or -1 and no snapshot number.
    GUI_Shell::Get().SendCommand(cGUI_SnapshotDomain, cAddPlugInToSelected, inChoice, 0, 0);
}
