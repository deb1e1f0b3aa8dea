// The layout of the input channels (moving the selected channels, making and breaking stereo
// channels), handed to the console as command records as the user interface does, and the switch
// that makes the strip commands work on the live values while the console previews.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"

namespace
{
// These numbers go into the first field of the command record, which is all that tells the two
// requests apart besides their argument.
constexpr int32_t cMoveSelectedStripsDomain = 24;
constexpr int32_t cMakeBreakStereoDomain = 23;

// Sends the record through the first commander. The argument takes the first of the three value
// slots, and the remaining fields are 0.
void RequestDMCommand(DM_SharedConsole& inConsole, int32_t inDomain, int32_t inArgument)
{
    inConsole.mCommanders[0].RequestSetValue(DM_Command{inDomain, 0, {inArgument, 0, 0}});
}

class SE_CommandForceOnlineChanges : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        // The switch is held by the script engine, not by the console, so it needs no console and
        // stays set for later commands until it is changed.
        gSE_ScriptEngine.SetForceOnlineChanges(gSE_ScriptEngine.EvalBool(Word(1)));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("ForceOnlineChanges B",
                     "Force changes to strip parameters to be made to the online (live) "
                     "parameters, rather than to the offline (previewed) values when the preview "
                     "mode is active.");
        SE_StripHelp("", "This affects only the behavior of some commands while in Preview mode.");
        SE_StripHelp("", "Affected commands: GetStripControl, GetStripDisplayName, ResetStrip, "
                         "SetStripControl, TestStripControlValue, TraceStripControlValueDiff, "
                         "RecallSnapshot, RecallNextSnapshot, RecallPreviousSnapshot, "
                         "RecallSelectedSnapshot, GetLastRecalledSnapshot.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandForceOnlineChanges::sRegistration(
    "ForceOnlineChanges", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandForceOnlineChanges, 1, 1, cSE_Number>,
    &SE_CommandForceOnlineChanges::Help, nullptr);

// Outside config mode the console moves nothing; the command leaves that test to it.
class SE_CommandMoveSelectedStrips : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t destination = gSE_ScriptEngine.EvalInteger(Word(1));
        const int32_t channels = SE_GetNumberStrips(eStripType_Input_MicLine);
        // Positions count from 1 in scripts. With no Mic/Line channels the count is 0 and each
        // destination is refused.
        if (destination < 1 || destination > channels)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid number for move destination: '%d'\n",
                                           destination);
            return true;
        }
        // The search stops at the first selected channel, since one is enough. Without any, no
        // command is sent and the script gets a warning.
        bool anySelected = false;
        for (int32_t n = 1; n <= channels && !anySelected; ++n)
            anySelected = Channel(*console, n).mIsSelected.GetValue();
        if (!anySelected)
        {
            gSE_ScriptEngine.ScriptWarning("No Mic/Line strips selected\n");
            return true;
        }
        // The command counts positions from 0, so position 1 is sent as 0 and the last channel as
        // channels - 1.
        RequestDMCommand(*console, cMoveSelectedStripsDomain, destination - 1);
        return true;
    }
    // The number must lie between 1 and the count of Mic/Line channels, as the strip is
    // dereferenced untested; the loop in Execute keeps to that.
    static DM_Strip& Channel(DM_SharedConsole& inConsole, int32_t inNumber)
    {
        return *inConsole.GetStrip(SE_MakeStripType(eStripType_Input_MicLine, inNumber));
    }
    static void Help()
    {
        SE_StripHelp("MoveSelectedStrips N", "Move the selected Mic/Line strips to position N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandMoveSelectedStrips::sRegistration(
    "MoveSelectedStrips", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandMoveSelectedStrips, 1, 1, cSE_Number>,
    &SE_CommandMoveSelectedStrips::Help, nullptr);

// The console turns the first selected channel's way: the selection is narrowed first to the
// channels that the asked direction (or, toggling a mixed selection, the split) concerns.
class SE_CommandMakeBreakStereo : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        // Tested before the selection is touched, so outside config mode the user's selection
        // stays as it was.
        if (!DM_ConfigModeSwitch(*console).GetValue())
        {
            gSE_ScriptEngine.ScriptWarning("MakeBreakStereo only works in config mode...\n");
            return true;
        }
        // Without a word the command toggles, and make is then false but unused. With one, make
        // holds the asked direction: true for stereo, false for mono.
        const bool toggle = !HasWord(1);
        const bool make = !toggle && gSE_ScriptEngine.EvalBool(Word(1));
        int32_t stereo = 0;
        int32_t mono = 0;
        // With a direction given, channels already in the wanted state are deselected and only the
        // others are counted. For example, with B true and a stereo and two mono channels
        // selected, the stereo one is deselected and mono ends at 2. When toggling, all selected
        // channels are counted and none is deselected here.
        ForEachSelected(*console,
                        [&](DM_Strip& ioChannel)
                        {
                            const bool isStereo = ioChannel.mIsStereo.GetValue();
                            if (!toggle && isStereo == make)
                                Deselect(ioChannel);
                            else
                                ++(isStereo ? stereo : mono);
                        });
        // Nothing is left to convert: either no channel was selected, or all of them were already
        // in the asked state and have just been deselected. No command is sent.
        if (stereo == 0 && mono == 0)
            return true;
        // Only toggling can get here, since a given direction raises just one of the counters. The
        // mono channels are deselected so that the command splits the stereo ones: of two stereo
        // and three mono channels, the two stereo ones stay selected.
        if (stereo > 0 && mono > 0)
            ForEachSelected(*console,
                            [](DM_Strip& ioChannel)
                            {
                                if (!ioChannel.mIsStereo.GetValue())
                                    Deselect(ioChannel);
                            });
        // The argument is 0 whichever way the channels turn, so the direction rests on the
        // narrowed selection alone. The requests that deselect must therefore go out before this
        // one. The earlier selection is not put back afterwards.
        RequestDMCommand(*console, cMakeBreakStereoDomain, 0);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("MakeBreakStereo",
                     "If the selection contains any stereo strips, split them into mono strips.");
        SE_StripHelp("", "If the selection contains only mono strips, convert them into stereo "
                         "strips.");
        SE_StripHelp("MakeBreakStereo B",
                     "If B is true, convert selected mono strips into stereo strips.");
        SE_StripHelp("", "If B is false, convert selected stereo strips into mono strips.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Goes by channel number and tests each channel just before visiting it, so a visitor may
    // deselect the channel it is given without disturbing the walk. Numbers without a strip are
    // skipped.
    template <class F> static void ForEachSelected(DM_SharedConsole& inConsole, F inVisit)
    {
        const int32_t channels = SE_GetNumberStrips(eStripType_Input_MicLine);
        for (int32_t n = 1; n <= channels; ++n)
        {
            DM_Strip* channel = inConsole.GetStrip(SE_MakeStripType(eStripType_Input_MicLine, n));
            if (channel && channel->mIsSelected.GetValue())
                inVisit(*channel);
        }
    }
    // The change goes through the channel's selection request, while mIsSelected is only read in
    // these commands.
    static void Deselect(DM_Strip& ioChannel)
    {
        ioChannel.mSelectionRequest.RequestSetValue(DM_MakeSelectionRequest(false, true));
    }
};
// A minimum of 0 words is what allows the toggling form; the single optional word gives the
// direction.
SE_CommandRegistration SE_CommandMakeBreakStereo::sRegistration(
    "MakeBreakStereo", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandMakeBreakStereo, 0, 1, cSE_Number>,
    &SE_CommandMakeBreakStereo::Help, nullptr);
} // namespace
