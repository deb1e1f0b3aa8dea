/*
 * Turns the selected output groups into columns and drives the grid and read-out that patch rows
 * to those outputs. RebuildColumns fills the inherited list from the H tab mask. The grid gets a
 * row's user from MakeRowUser, which a derived panel supplies, and compares it with the user that
 * the console's assignment table holds for the column. A click only requests a change through the
 * console's command; what the grid, the column headers and the read-out show is read back from the
 * console's image.
 */
#include "GUI/Pages/Routing/GUI_OutputRoutingPanes.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

namespace
{
constexpr int32_t cFOHOutputFeature = 11;
constexpr int32_t cFOHAnalogSlots = 24;
constexpr int32_t cTwoTrackOutputs[] = {4, 5, 6, 7};

DM_PatchBayIO OutputOf(int32_t inGroup, int32_t inIndex)
{
    // The group sits above the low 8 bits and the index within them: group 2, index 5 packs to
    // 0x205. An index above 255 would spill into the group.
    DM_PatchBayIO io;
    io.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), false);
    return io;
}

Cmn_String RangeLabel(DM_PatchBayIO inIO)
{
    return DM_PatchBayIO::FormatRangeLabel(inIO, inIO, false, false, false);
}
} // namespace

std::vector<DM_PatchBayIO> GUI_FOHAnalogOutputs()
{
    std::vector<DM_PatchBayIO> outputs;
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    // The index wraps at 24 slots: with the feature the list starts at 0; without it, 8 outputs
    // run from 16 to 23. Entries that are not available are dropped, so the list can be shorter
    // than the count.
    const int32_t start =
        hardware != nullptr && hardware->IsFeatureAvailable(cFOHOutputFeature) ? 0 : 16;
    for (int32_t i = 0, count = DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_FOH);
         i < count; ++i)
        if (const DM_PatchBayIO io = OutputOf(ePatchBayType_FOH, (i + start) % cFOHAnalogSlots);
            io.IsAvailable())
            outputs.push_back(io);
    return outputs;
}

DM_OutputUser GUI_OutputUserOf(DM_PatchBayIO inOutput)
{
    DM_OutputUser user;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A failed lookup returns a fresh user, not the one GetAssignment was given to fill.
    if (console == nullptr || !inOutput.IsRealOutput() ||
        !console->GetImageValue(console->mOutputAssignments).GetAssignment(inOutput, user))
        return DM_OutputUser();
    return user;
}

bool GUI_ReadOutColumn(const GUI_RoutingHLabelTable& inColumns, int32_t inColumn,
                       Cmn_String& outUser, Cmn_String& outOutput)
{
    // The range is tested here because GetIOAt asserts on a bad column, and a cell without a
    // column arrives as -1.
    if (inColumn < 0 || inColumn >= inColumns.GetNumberColumns())
        return false;
    const DM_PatchBayIO output = inColumns.GetIOAt(inColumn);
    if (output.IsNone())
        return false;
    const DM_OutputUser user = GUI_OutputUserOf(output);
    outUser = user.GetUserType() != eOutputUserType_None ? user.GetOwnerName(false) : "";
    outOutput = RangeLabel(output);
    return true;
}

// ---- Columns

GUI_OutputsHLabels::GUI_OutputsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_PatchbaySettings* inSettings,
                                       bool inAvailableMiscOnly)
    : GUI_RoutingHLabelTable(inOwner, inParent, inPosition, inSize, false, inSettings),
      mAvailableMiscOnly(inAvailableMiscOnly)
{
}

void GUI_OutputsHLabels::RebuildColumns()
{
    // Several bits may be set at once: mask 5 lists stage 1 and then the front of house.
    // TakeColumnCount must come last, since it sizes the table by the finished list.
    std::vector<DM_PatchBayIO>& list = GetList();
    list.clear();
    const int32_t tabs = GetSettings()->mHorizontalTab.Get();
    const auto addGroup = [&list](int32_t inGroup)
    {
        for (int32_t index = 0, count = DM_PatchBayIO::GetNumberOutputsInGroup(inGroup);
             index < count; ++index)
            list.push_back(OutputOf(inGroup, index));
    };
    if ((tabs & 1) != 0)
        addGroup(ePatchBayType_Stage1);
    if ((tabs & 2) != 0)
        addGroup(ePatchBayType_Stage2);
    if ((tabs & 4) != 0)
    {
        for (const DM_PatchBayIO& io : GUI_FOHAnalogOutputs())
            list.push_back(io);
        for (int32_t index : cTwoTrackOutputs)
            if (const DM_PatchBayIO io = OutputOf(ePatchBayType_FOHMisc, index);
                !mAvailableMiscOnly || io.IsAvailable())
                list.push_back(io);
    }
    if ((tabs & 8) != 0)
        addGroup(ePatchBayType_Assignables);
    TakeColumnCount();
}

bool GUI_OutputsHLabels::IsColumnInUse(int32_t inColumn) const
{
    return GUI_OutputUserOf(GetIOAt(inColumn)).GetUserType() != eOutputUserType_None;
}

// ---- The grid

GUI_RoutingRowEntry GUI_OutputUserPatchbay::RowEntry(int32_t inRow) const
{
    // The cast holds only while the grid is built on a GUI_RoutingVLabelTable, as the masters
    // panel does.
    return static_cast<GUI_RoutingVLabelTable*>(GetRows())->GetRowEntry(inRow);
}

bool GUI_OutputUserPatchbay::IsColumnPresent(int32_t, int32_t inColumn)
{
    return GetColumns()->GetColumnIO(inColumn).IsHardwarePresent();
}

bool GUI_OutputUserPatchbay::IsConnected(int32_t inRow, int32_t inColumn)
{
    // MakeRowUser is tested first, so a row without a user is not lit on an output that has no
    // user either.
    DM_OutputUser user;
    return MakeRowUser(RowEntry(inRow), user) &&
           GUI_OutputUserOf(GetColumns()->GetColumnIO(inColumn)) == user;
}

// Returns false only when the connection is refused, by CanConnect or MayAssign; a row without a
// user or a missing console returns true with nothing requested.
bool GUI_OutputUserPatchbay::Toggle(int32_t inRow, int32_t inColumn)
{
    DM_OutputUser rowUser;
    if (!MakeRowUser(RowEntry(inRow), rowUser))
    {
        Cmn_Assert::FailedVerify("stripID.strip", __FILE__, __LINE__);
        return true;
    }
    if (!CanConnect(inRow, inColumn))
        return false;
    const DM_PatchBayIO output = GetColumns()->GetColumnIO(inColumn);
    // An output that already has the row's user is taken back. That skips MayAssign, which is
    // asked only about a new user.
    const bool unpatch = GUI_OutputUserOf(output) == rowUser;
    const DM_OutputUser newUser = unpatch ? DM_OutputUser() : rowUser;
    if (!unpatch && !MayAssign(newUser, output))
        return false;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return true;
    const bool monitor = newUser.GetUserType() == eOutputUserType_MonitorBus;
    // Taking an output back keeps the panel's kind of output: a direct out stays one.
    // The strip type names the strip only for a strip's own output; the monitor bus has a flag.
    const DM_StripType strip = unpatch || monitor ? DM_StripType() : newUser.GetStripType();
    console->mStripOutputAssignCommand.RequestValue(DM_StripOutputAssignCommand(
        strip, newUser.IsLeftSide() ? eSide_Left : eSide_Right,
        rowUser.GetUserType() == eOutputUserType_DirectOutput, output, monitor));
    return true;
}

// ---- The read-out

GUI_OutputUserRouteDisplay::GUI_OutputUserRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                       Plt_Point inPosition, Plt_Size inSize,
                                                       GUI_RoutingVLabelTable* inRows,
                                                       GUI_RoutingHLabelTable* inColumns,
                                                       GUI_PatchbaySettings* inSettings,
                                                       const GUI_OutputUserPatchbay* inGrid,
                                                       EEffectsPatchInput inPlugInFeed)
    : GUI_RouteDisplay(inOwner, inParent, inPosition, inSize, inRows, inColumns, inSettings),
      mGrid(inGrid), mPlugInFeed(inPlugInFeed)
{
}

void GUI_OutputUserRouteDisplay::UpdateTexts()
{
    // The texts are emptied first, so each early return below leaves the names blank.
    mLeftText = "";
    mRightText = "";
    mMiddleText = "to";
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const GUI_SettingPair cell = GetCell();
    if (cell.mFirst >= 0)
    {
        const GUI_RoutingRowEntry entry = GetRows()->GetRowEntry(cell.mFirst);
        DM_OutputUser user;
        if (!mGrid->MakeRowUser(entry, user))
            return;
        mLeftText = GetRowLabel(entry);
        DM_PatchBayIO first;
        int32_t destinations =
            console->GetImageValue(console->mOutputAssignments).CountOutputs(user, first);
        if (destinations >= 1)
            mRightText = RangeLabel(first);
        // Slots count from 1 while mRackSlots counts from 0. The search ends once two destinations
        // are known, because the text then needs no more than its "*".
        for (int32_t slot = 1; destinations <= 1 && slot <= cMaxNumberRackEffects; ++slot)
        {
            const DM_EffectPatch patch =
                console->GetImageValue(console->mRackSlots[slot - 1].mEffectPatch);
            if (!patch.IsInputDefined() || patch.GetInputType() != mPlugInFeed ||
                !patch.IsStripNotAToDOutput() || entry.mStrip.IsNone() ||
                !(patch.GetInputStripType() == entry.mStrip))
                continue;
            // The count goes up even when the loop breaks here: with one output and one fed
            // plug-in it reaches 2, and the output's label stays and gets the "*". With no output,
            // the first plug-in is named instead.
            if (destinations++ >= 1)
                break;
            Cmn_String name;
            {
                const DM_EffectTypesLock lock;
                name = console->GetRackSlotEffectTypeName(slot);
            }
            mRightText = DM_SharedConsole::GetRackSlotLabel(slot) + " " + name;
        }
        if (destinations > 1)
            mRightText += "*";
        return;
    }
    // With no current row the column alone is read out; a failure leaves both names empty.
    GUI_ReadOutColumn(*GetColumns(), cell.mSecond, mLeftText, mRightText);
}
