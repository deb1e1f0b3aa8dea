// The command domains of the console's small operations: the console domain's blink, pair links,
// patch list, clearing, restart and stage hub; the target steps; the script engine; the effect
// cards' DSPs; the mute groups; and the matrix and ZK sends.
#include "Mixcore/Commands/DM_CommandHandlers.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleServices.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripModifierPass.h"
#include "Shared/LS_Startel.h"

#include <iterator>

namespace
{
// A mute group button outside the assign mode toggles its group by this record's domain.
constexpr int32_t kToggleGroupDomain = 12;
// Highest script command number that is passed on: 0 to 11 go to the script engine, anything else
// is traced.
constexpr int32_t kLastScriptCommand = 11;

// The output strips in the order the target steps through them.
constexpr EStripType kOutputCycle[] = {eStripType_Output_Aux,    eStripType_Output_ZK,
                                       eStripType_Output_Matrix, eStripType_Output_Group,
                                       eStripType_VCA,           eStripType_Output_LCR};
// With two entries, a step off either end of one input type leads to the other type. The direction
// then decides whether its first or its last strip is taken.
constexpr EStripType kInputCycle[] = {eStripType_Input_MicLine, eStripType_Input_FXReturn};
} // namespace

// Carries out commands 0, 2, 3, 5, 6 and 9. Any other number fails an assertion and changes
// nothing, unlike the table checks of the other handlers here, which trace the record.
void DM_DMCommandHandler::ExecuteSmallConsoleCommand(const DM_Command& inCommand)
{
    DM_IF_ConsoleServices& services = DM_GetConsoleServices();
    switch (inCommand.mCommand)
    {
    case 0:
        mConsole.RestartBlink();
        return;
    case 2:
        services.RefreshOutputPairLinks();
        return;
    case 3:
        services.WritePatchListText();
        return;
    case 5:
        services.ClearConsole(inCommand.GetNthIntegerArgument(1) != 0);
        return;
    case 6:
        LS_Startel::SoftwareRestart();
        return;
    case 9:
        services.SetStageHubValue(inCommand.GetNthIntegerArgument(1),
                                  inCommand.GetNthIntegerArgument(2),
                                  inCommand.GetNthIntegerArgument(3));
        return;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

// Steps within the strip's own type first and moves to another type only when the index runs off
// an end. With 16 auxes, forward from index 15 gives 16, which is out of range, so the search goes
// on to the ZK mixes and takes index 0 if there are any.
DM_StripType DM_DMCommandHandler::NextTargetStrip(DM_StripType inFrom, bool inInputs,
                                                  bool inForward) const
{
    const EStripType* cycle = inInputs ? kInputCycle : kOutputCycle;
    const auto count =
        static_cast<int32_t>(inInputs ? std::size(kInputCycle) : std::size(kOutputCycle));
    int32_t place = 0;
    while (place < count && cycle[place] != inFrom.GetType())
        ++place;
    // A target whose type is not in this side's cycle comes back unchanged, so the caller selects
    // that same strip again.
    if (place == count)
        return inFrom;
    const int32_t index = inFrom.GetIndex() + (inForward ? 1 : -1);
    if (index >= 0 && index < mConsole.GetNumberStrips(inFrom.GetType()))
        return DM_StripType(inFrom.GetType(), index);
    // Into the next (previous) type of the cycle that has strips.
    for (int32_t step = 1; step <= count; ++step)
    {
        // Adding count before subtracting the step keeps the left side of % from going negative.
        // Back from the auxes (place 0 of 6), step 1 gives (0 + 5) % 6 = 5, the LCR type. The last
        // step returns to the starting type, so a side with strips of a single type wraps round
        // within it.
        const EStripType type = cycle[(place + (inForward ? step : count - step)) % count];
        const int32_t strips = mConsole.GetNumberStrips(type);
        // Going forward enters the new type at its first strip, going back at its last, so a step
        // back undoes a step forward.
        if (strips > 0)
            return DM_StripType(type, inForward ? 0 : strips - 1);
    }
    return DM_StripType();
}

void DM_DMCommandHandler::ExecuteTargetCommand(const DM_Command& inCommand)
{
    // While the select buttons are in some other mode, the target steps are dropped without a
    // trace.
    if (mConsole.mSelectButtonMode.GetValue() != eSelectButtonMode_None)
        return;
    if (inCommand.mCommand < 0 || inCommand.mCommand > 3)
        return DM_TraceCommandNotInTable(inCommand);
    // Even commands step the input target, odd ones the output target; 0 and 1 go forward, 2 and 3
    // back. Command 3 is therefore the previous output target.
    const bool inputs = inCommand.mCommand % 2 == 0;
    const DM_StripType nextTarget = NextTargetStrip(DM_StripTarget(mConsole, inputs).GetValue(),
                                                    inputs, inCommand.mCommand < 2);
    if (nextTarget.IsNone())
        return (void)Cmn_Assert::FailedVerify("!nextTarget.IsNone()", __FILE__, __LINE__);
    if (!mConsole.StripIsAvailable(nextTarget))
        return (void)Cmn_Assert::FailedVerify("gConsole->StripIsAvailable(outNextType)", __FILE__,
                                              __LINE__);
    // The step is made as a selection request on the strip found; the target property itself is
    // read here but not written.
    if (DM_Strip* strip = mConsole.GetStrip(nextTarget); Cmn_VERIFY(strip))
        strip->mSelectionRequest.RequestSetValue(
            DM_MakeSelectionRequest(true, inCommand.GetNthIntegerArgument(1) != 0));
}

void DM_DMCommandHandler::ExecuteScriptCommand(const DM_Command& inCommand,
                                               const Cmn_String& inText)
{
    if (inCommand.mCommand >= 0 && inCommand.mCommand <= kLastScriptCommand)
        DM_GetConsoleServices().ExecuteScriptCommand(inCommand.mCommand, inText);
    else
        DM_TraceCommandNotInTable(inCommand);
}

void DM_DMCommandHandler::ExecuteEffectCardCommand(const DM_Command& inCommand)
{
    // Command 0 reserves the card's DSPs and 1 frees them.
    if (inCommand.mCommand != 0 && inCommand.mCommand != 1)
        return DM_TraceCommandNotInTable(inCommand);
    // Stand-alone there are no effect cards.
    if (LS_Startel::IsStandAlone() || gFXRack == nullptr)
        Cmn_Trace("Effect card %d: no effect cards on this console.\n",
                  inCommand.GetNthIntegerArgument(1));
    else
        gFXRack->ReserveCardDSPs(inCommand.mCommand == 0, inCommand.GetNthIntegerArgument(1),
                                 inCommand.GetNthIntegerArgument(2));
}

void DM_DMCommandHandler::SetMuteGroupState(int32_t inGroup, int32_t inState)
{
    const int32_t muteGroupIndex = inGroup;
    if (!Cmn_VERIFY(muteGroupIndex >= 0 && muteGroupIndex < cMaxNumberMuteGroups))
        return;
    // A copy of the whole mask is changed and requested back, so the other seven groups keep their
    // state.
    Cmn_SimpleBitMask<8, unsigned char> groups = mConsole.mMuteGroupSet.GetValue();
    // With group 2 on, a state of -1 gives off, and a state of 1 leaves the mask as it is.
    const bool on = inState < 0 ? !groups.IsSet(muteGroupIndex) : inState != 0;
    if (on != groups.IsSet(muteGroupIndex))
    {
        groups.Set(muteGroupIndex, on);
        mConsole.mMuteGroupSet.RequestSetValue(groups);
        // The blink phase restarts here only while the console's blink-phase counter holds -1,
        // which it never does: the phase runs on its next toggle time alone. So a group's switch
        // leaves every blinking lamp in its step.
    }
    // Switching a group off writes no strip mutes here. Switching on one that is already on still
    // reaches the loop below and mutes its members again.
    if (!on)
        return;
    // Strips are counted from 1, and the first null ends the loop.
    for (int32_t nth = 1; DM_Strip* strip = mConsole.GetNthStrip(nth); ++nth)
    {
        // VCAs must be skipped before the cast below, which treats the strip as an audio strip.
        if (strip->GetStripType().GetType() == eStripType_VCA)
            continue;
        if (static_cast<DM_AudioStrip*>(strip)->mMuteGroups.GetValue().IsSet(muteGroupIndex))
            strip->mIsMuted.RequestSetValue(true);
    }
}

void DM_DMCommandHandler::PressMuteGroupButton(int32_t inGroup)
{
    if (mConsole.mSelectButtonMode.GetValue() != eSelectButtonMode_MultiAssignToMuteGroup)
    {
        // The toggle goes out as a command record of its own instead of a direct call; the -1 in
        // argument 2 is the negative state that SetMuteGroupState reads as toggle.
        mConsole.mCommanders[0].RequestSetValue(
            DM_Command{kToggleGroupDomain, 0, {inGroup, -1, 0}});
        return;
    }
    const int32_t assigning = mConsole.mMuteGroupIndexToAssignTo.GetValue();
    // Pressing the button of the group being assigned asks for the mode to end.
    if (inGroup == assigning)
    {
        mConsole.mSelectButtonMode.RequestSetValue(eSelectButtonMode_None);
        return;
    }
    // The order matters: the selection is stored into the old group before SelectMuteGroupMembers
    // replaces it with the members of the new one. The other way round, the old group would be
    // given the new group's members.
    mConsole.AssignSelectedStripsToMuteGroup(assigning);
    mConsole.mMuteGroupIndexToAssignTo.RequestSetValue(inGroup);
    mConsole.SelectMuteGroupMembers(inGroup);
    DM_SelectButtonModeAlert(mConsole).SendCommandA();
}

void DM_DMCommandHandler::SetMixSendOn(const DM_Command& inCommand)
{
    DM_StripType mixType;
    mixType.SetFrom12Bits(static_cast<uint16_t>(inCommand.GetNthIntegerArgument(1) & 0xFFFF));
    const int32_t send = inCommand.GetNthIntegerArgument(2);
    const bool on = inCommand.GetNthIntegerArgument(3) != 0;
    const EStripType type = mixType.GetType();
    // The type is tested before the cast, so a strip of any other kind becomes null and is refused
    // by the check below.
    auto* mix = type == eStripType_Output_Matrix || type == eStripType_Output_ZK
                    ? static_cast<DM_MatrixMasterStrip*>(mConsole.GetStrip(mixType))
                    : nullptr;
    if (!Cmn_VERIFY(mix) || !Cmn_VERIFY(send >= 0 && send < cNumberMatrixSends))
        return;
    mix->mSends[send].mIsOn.RequestSetValue(on);
    // The addressed mix has its request by now; this check decides only whether the change spreads
    // to the other selected mixes.
    if (!mConsole.CheckStripSettingAgainstMode(mix))
        return;
    // Lives to the end of the method, so both loops below run while it exists.
    DM_StripModifierPass pass;
    // The spread crosses the two types: switching send 3 of a matrix also switches send 3 of the
    // selected ZK mixes. The addressed mix is left out because it has been set above.
    const auto others = [&](auto& inStrips)
    {
        for (auto& strip : inStrips)
            if (&strip != mix && strip.mIsSelected.GetValue())
                strip.mSends[send].mIsOn.RequestSetValue(on);
    };
    others(mConsole.mStrips.mMatrixStrips);
    others(mConsole.mStrips.mZKStrips);
}
