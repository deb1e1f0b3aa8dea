// The console's MIDI time code as scripts drive it: the generator's transport (a record of the
// data model's command property, which the console's transport carries out while it generates),
// the chase, the mode and the frame rate; and whether snapshot recalls send program changes and
// received ones recall snapshots. Words are taken by their beginning, letter case aside.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

namespace
{
// Each command turns its arguments into a number or a switch and hands it to a property of the
// shared console with RequestSetValue(). A word or frame rate that is not known gives a script
// warning and leaves the properties alone. Without a console the request is dropped silently.
// Execute() returns true in each case, so the script moves on without waiting to see whether the
// request took effect.
constexpr const char* cTimeCodeCategory = "MIDI Time Code";
// First field of the record that SE_CommandMTC sends, ahead of the command number. Whatever
// carries out the record has to know it by the same value.
constexpr int32_t cTransportDomain = 7;

class SE_CommandMTC : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String word = Text(1);
        int32_t command = 0;
        // Stop is 0, start and resume share 1, and pause is 2. "stop" and "start" are compared in
        // full because they begin alike: "sta" matches neither and ends in the warning, while
        // "PAUSED" passes as pause.
        if (word.BeginsWith("stop", false))
            command = 0;
        else if (word.BeginsWith("start", false) || word.BeginsWith("resu", false))
            command = 1;
        else if (word.BeginsWith("pau", false))
            command = 2;
        else
        {
            gSE_ScriptEngine.ScriptWarning("Invalid parameter value: '%s'\n", word.c_str());
            return true;
        }
        // The request goes to the first commander. The three zeros fill the record's remaining
        // values, which none of these commands uses.
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mCommanders[0].RequestSetValue(
                DM_Command{cTransportDomain, command, {0, 0, 0}});
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MTC S", "Start/resume/pause/stop MIDI Time Code generation.");
        SE_WriteHelpLine("", "S is \"start\", \"resume\", \"pause\" or \"stop\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandMTC::sRegistration("MTC", cTimeCodeCategory,
                                 &SE_CreateWordsCommand<SE_CommandMTC, 1, 1, cSE_String>,
                                 &SE_CommandMTC::Help, nullptr);

class SE_CommandMTCChase : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool chase = Flag(1);
        // The property is reached through a function of the console and not as a member, but it is
        // requested like the others.
        if (DM_SharedConsole* console = SE_GetConsole())
            DM_IsChasingTimeCode(*console).RequestSetValue(chase);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MTCChase B",
                         "Turn on or off the MIDI Time Code chase mode depending on B.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandMTCChase::sRegistration("MTCChase", cTimeCodeCategory,
                                      &SE_CreateWordsCommand<SE_CommandMTCChase, 1, 1, cSE_Number>,
                                      &SE_CommandMTCChase::Help, nullptr);

class SE_CommandMTCMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String word = Text(1);
        int32_t mode = 0;
        // Two letters are enough, since the three words differ from the start: "off" gives 0,
        // "read" 1 and "generate" 2. A word such as "on" matches none of them and warns.
        if (word.BeginsWith("of", false))
            mode = 0;
        else if (word.BeginsWith("re", false))
            mode = 1;
        else if (word.BeginsWith("ge", false))
            mode = 2;
        else
        {
            gSE_ScriptEngine.ScriptWarning("Invalid MTC mode: '%s'\n", word.c_str());
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mMTCMode.RequestSetValue(mode);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MTCMode S", "Set MTC mode. S is \"off\", \"read\" or \"generate\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandMTCMode::sRegistration("MTCMode", cTimeCodeCategory,
                                     &SE_CreateWordsCommand<SE_CommandMTCMode, 1, 1, cSE_String>,
                                     &SE_CommandMTCMode::Help, nullptr);

// The rates in the time code's order: 24, 25, 30 drop and 30 non-drop frames per second.
class SE_CommandMTCFrameRate : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t frames = Integer(1);
        // The number sent is the position in the list of rates, not the frames per second. The
        // second argument counts for 30 alone: "30 1" gives 2, "30" and "30 0" give 3, and "25 1"
        // gives 1 just as "25" does.
        int32_t rate = 0;
        if (frames == 24)
            rate = 0;
        else if (frames == 25)
            rate = 1;
        else if (frames == 30)
            rate = HasWord(2) && Flag(2) ? 2 : 3;
        else
        {
            // Returning here matters: rate is still 0, and going on would request 24 frames.
            gSE_ScriptEngine.ScriptWarning("Invalid frame rate: %d\n", frames);
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mMTCFrameRate.RequestSetValue(rate);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MTCFrameRate N [B]",
                         "Set MTC frame rate. N is the frame rate (24, 25 or 30).");
        SE_WriteHelpLine("", "B is 1 for drop-mode (30 only), 0 for non-drop mode (default).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandMTCFrameRate::sRegistration(
    "MTCFrameRate", cTimeCodeCategory,
    &SE_CreateWordsCommand<SE_CommandMTCFrameRate, 1, 2, cSE_Number, cSE_Number>,
    &SE_CommandMTCFrameRate::Help, nullptr);

// A channel 1 to 16 switches the option on on that channel; any other number switches it off and
// keeps the channel.
class SE_CommandMIDIProgramChange : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String option = Text(1);
        const int32_t channel = Integer(2);
        // Fetched once, but tested inside each branch, so that an unknown option warns even when
        // there is no console.
        DM_SharedConsole* console = SE_GetConsole();
        // "send" works on the output channel and its switch, "respond" on the control channel and
        // its switch; the two pairs are independent, so a script sets them with two lines.
        if (option.BeginsWith("se", false))
        {
            if (console)
                Apply(console->mMIDIRecallOutputChannel, console->mMIDIRecallOutputOn, channel);
        }
        else if (option.BeginsWith("re", false))
        {
            if (console)
                Apply(console->mMIDIControlChannel, console->mMIDIControlSwitch, channel);
        }
        else
            gSE_ScriptEngine.ScriptWarning("Invalid option: '%s'\n", option.c_str());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MIDIProgramChange S N",
                         "Set snapshot MIDI program change options. S is \"send\" or \"respond\".");
        SE_WriteHelpLine("",
                         "N is 0 to disable, or a channel to enable the option on that channel.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Shared by both options, so that they treat the range and the order of the requests alike.
    static void Apply(DM_MIDIChannelNumber& ioChannel, DM_Property<bool>& ioOn, int32_t inChannel)
    {
        // This test also guards the subtraction below: 0, negative numbers and 17 or more never
        // reach it, so the channel requested lies between 0 and 15.
        const bool on = inChannel >= 1 && inChannel <= 16;
        // Scripts count channels from 1, the property from 0: channel 10 is requested as 9. The
        // channel is requested before the switch, so that the option is not asked to go on while
        // the old channel is still the last one requested.
        if (on)
            ioChannel.RequestSetValue(inChannel - 1);
        // Requested in both cases: with 0 this is the only request made, and it turns the option
        // off.
        ioOn.RequestSetValue(on);
    }
};
SE_CommandRegistration SE_CommandMIDIProgramChange::sRegistration(
    "MIDIProgramChange", "Snapshot",
    &SE_CreateWordsCommand<SE_CommandMIDIProgramChange, 2, 2, cSE_String, cSE_Number>,
    &SE_CommandMIDIProgramChange::Help, nullptr);
} // namespace
