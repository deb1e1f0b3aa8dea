// Options: the name lookup, the plain and indexed forms and the indexes they refuse, the aux bus
// pairs of the bus configuration, the generator's start time, and the wrong counts.
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

namespace
{
using JS_Options = KtJS::ConsoleFixture;

// 'Mute Group Lockout Enabled' finds mutegrouplockoutenabled, and 'Talk-Back LEVEL' finds
// talkbacklevel. The level of 1000 is held to 600, and both the script and the console see the
// held value.
TEST_F(JS_Options, NamesIgnoreBlanksHyphensAndCase)
{
    mConsole->mMuteGroupOption.SetValue(true);
    EXPECT_EQ(Run("var o = new Options();\n"
                  "Trace(o.GetValue('Mute Group Lockout Enabled'));\n"
                  "o.SetValue('Talk-Back LEVEL', 1000);\n"
                  "Trace(o.GetValue('talkbacklevel'));\n"),
              "true\n600\n");
    EXPECT_EQ(mConsole->mTalkbackLevel.GetValue(), 600);
}

// Unlike a wrong count, an unknown name adds no 'Error in console.js' text: its own line is the
// last output. The message quotes the name as the script wrote it, with blanks and capitals.
TEST_F(JS_Options, AnUnknownNameEndsTheScriptAfterItsTraceLine)
{
    EXPECT_EQ(Run("var o = new Options(); o.GetValue('Mute Groups'); Trace('after');\n"),
              "JS_Options::GetOptionTypeByName: The parameter \"Mute Groups\" isn't valid.\n");
    EXPECT_EQ(Run("new Options().SetValue('nothing', 1); Trace('after');\n"),
              "JS_Options::GetOptionTypeByName: The parameter \"nothing\" isn't valid.\n");
}

// Using the wrong form is silent: a plain write to an indexed option or an indexed write to a
// plain one does nothing, and such reads give false or 0. Only an index out of range is reported.
// That message has no newline, so the reports run together and the '|' marks where the traced
// values begin.
TEST_F(JS_Options, EachFormServesOnlyItsOwnOptionsAndIndexes)
{
    EXPECT_EQ(Run("var o = new Options();\n"
                  "o.SetValue('stripsareallautosafe', true);\n"
                  "o.SetValue('stripsareallautosafe', 3, true);\n"
                  "o.SetValue('stripsareallautosafe', 10, true);\n"
                  "o.SetValue('stripsareallautosafe', -1, true);\n"
                  "o.SetValue('talkbacklevel', 2, 100);\n"
                  "Trace('|' + [o.GetValue('stripsareallautosafe'),\n"
                  "       o.GetValue('stripsareallautosafe', 3),\n"
                  "       o.GetValue('faderbankindex', 9), o.GetValue('talkbacklevel', 0),\n"
                  "       o.GetValue('faderbankindex'), o.GetValue('controlswitch1function')]);\n"),
              "Invalid index: 10Invalid index: -1Invalid index: 9|false,true,0,0,0,0\n");
    // Only element 3 may be set. This shows that the plain write didn't reach the array and that
    // the refused indexes 10 and -1 weren't moved to the nearest valid element.
    for (int32_t kind = 0; kind < 10; ++kind)
        EXPECT_EQ(mConsole->mAllStripsSafe[kind].GetValue(), kind == 3) << kind;
    EXPECT_EQ(mConsole->mTalkbackLevel.GetValue(), 0);
}

// These two options are booleans over a channel number. Writing true stores channel 1 and false
// stores 0.
TEST_F(JS_Options, TheMIDIChannelSwitchesStoreChannelOneOrNone)
{
    EXPECT_EQ(Run("var o = new Options();\n"
                  "o.SetValue('midichanneltosendoutprogrambankchanges', true);\n"
                  "Trace(o.GetValue('midichanneltosendoutprogrambankchanges'));\n"),
              "true\n");
    EXPECT_EQ(mConsole->mMIDIRecallOutputChannel.GetValue(), 1);
    // Channel 9 can't be written through the boolean, so it is set on the console. It reads as
    // true, and writing false to the other option clears only that option's channel.
    mConsole->mMIDIRecallOutputChannel.SetValue(9);
    mConsole->mMIDIControlChannel.SetValue(9);
    EXPECT_EQ(Run("var o = new Options();\n"
                  "o.SetValue('midichanneltorespondtoprogrambankchanges', false);\n"
                  "Trace([o.GetValue('midichanneltosendoutprogrambankchanges'),\n"
                  "       o.GetValue('midichanneltorespondtoprogrambankchanges')]);\n"),
              "true,false\n");
    EXPECT_EQ(mConsole->mMIDIControlChannel.GetValue(), 0);
}

// Two numberings meet here. The SetAuxBusPair and GetAuxBusPair methods count pairs from 1, while
// the index of 'auxbuspairislinked' counts from 0: pair 4 is index 3, and index 2 is pair 3. With
// four pairs, the methods refuse 0 and 5 and the indexed form refuses 4.
TEST_F(JS_Options, AuxBusPairsAreThoseOfTheBusConfiguration)
{
    // Bus mode 0: 8 auxes, 4 pairs.
    EXPECT_EQ(
        Run("var o = new Options();\n"
            "o.SetAuxBusPairIsLinked(5, true); o.SetAuxBusPairIsLinked(0, true);\n"
            "o.SetAuxBusPairIsLinked(4, true); o.SetValue('auxbuspairislinked', 2, true);\n"
            "o.SetValue('auxbuspairislinked', 4, true);\n"
            "o.SetAuxBusPairPan(1, true); o.SetAuxBusPairPickOffPoint(1, 7);\n"
            "o.SetAuxBusPairPickOffPoint(2, 0);\n"
            "Trace('|' + [o.GetAuxBusPairIsLinked(4), o.GetValue('auxbuspairislinked', 3),\n"
            "       o.GetAuxBusPairIsLinked(3), o.GetAuxBusPairPan(1), o.GetAuxBusPairPan(5),\n"
            "       o.GetAuxBusPairPickOffPoint(1), o.GetAuxBusPairPickOffPoint(2)]);\n"),
        "JS_Options::SetAuxBusPairIsLinked: The pair: 5 isn't valid."
        "JS_Options::SetAuxBusPairIsLinked: The pair: 0 isn't valid."
        "Invalid index: 4"
        "JS_Options::GetAuxBusPairPan: The pair: 5 isn't valid."
        "|true,true,true,true,false,2,0\n");
    // Row 0 of mAuxBusPairLinks holds the links and row 1 the pan switches. Elements 3 and 2 of
    // row 0 were written by the method and the indexed form; element 4 is where the refused pair 5
    // would have landed. The pick-off of 7 was held to 2.
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][3].GetValue());
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][2].GetValue());
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][4].GetValue());
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][0].GetValue());
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[1][0].GetValue());
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[0].GetValue(), 2);
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[1].GetValue(), 0);
    // Bus mode 2: 24 aux sends, 12 pairs.
    Configure(2);
    // Pair 12 would be refused with four pairs. It is accepted now, so the limit follows the bus
    // configuration and not a fixed number.
    EXPECT_EQ(Run("var o = new Options(); o.SetAuxBusPairIsLinked(12, true);\n"
                  "Trace(o.GetAuxBusPairIsLinked(12));\n"),
              "true\n");
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][11].GetValue());
}

// The stored time is normalised at the console's frame rate. Hours wrap at 24, so 25 becomes 1; at
// rate 1, with 25 frames a second, 60 frames become 2 seconds and 10 frames.
TEST_F(JS_Options, TheGeneratorStartTimeIsATimeCodeAtTheConsolesRate)
{
    struct Case
    {
        int32_t mRate;
        const char* mFields;
        const char* mStored;
    };
    // In the drop frame case, 59 seconds and 30 frames carry into minute 1. Frame numbers 00 and
    // 01 don't exist there, so the result is 00:01:00;02.
    const Case cases[] = {
        {3, "25, 0, 0, 0", "01:00:00:00"},
        {1, "0, 0, 0, 60", "00:00:02:10"},
        {3, "1, 2, 3, 4", "01:02:03:04"},
        // Drop frame steps past the frame numbers it omits.
        {2, "0, 0, 59, 30", "00:01:00;02"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mFields);
        // Set before the script runs, because the same four fields give another time at another
        // rate.
        mConsole->mMTCFrameRate.SetValue(test.mRate);
        const std::string fields = test.mFields;
        const std::string script = "var o = new Options();\n"
                                   "o.SetMTCGenerateStartTime(new TimeCode(" +
                                   fields +
                                   "));\n"
                                   "var t = o.GetMTCGenerateStartTime();\n"
                                   "Trace([t.hours, t.minutes, t.seconds, t.frames]);\n";
        const std::string trace = Run(script);
        const DM_TimeCode stored = mConsole->mMTCStartTime.GetValue();
        EXPECT_EQ(stored.AsString(test.mRate), test.mStored);
        // The expected trace comes from the stored time and not from the fields passed in, since
        // the script reads back the normalised time: 1 hour where it gave 25.
        EXPECT_EQ(trace, std::to_string(stored.GetField(eTimeCodeField_Hours)) + "," +
                             std::to_string(stored.GetField(eTimeCodeField_Minutes)) + "," +
                             std::to_string(stored.GetField(eTimeCodeField_Seconds)) + "," +
                             std::to_string(stored.GetField(eTimeCodeField_Frames)) + "\n");
    }
    // A plain object with the four numbers serves too; a number changes nothing.
    mConsole->mMTCFrameRate.SetValue(3);
    // The second call passes 7, which has no time fields. It traces a message, and the time from
    // the first call has to survive it.
    EXPECT_EQ(Run("var o = new Options();\n"
                  "o.SetMTCGenerateStartTime({hours: 2, minutes: 3, seconds: 4, frames: 5});\n"
                  "o.SetMTCGenerateStartTime(7);\n"),
              "Options::SetMTCGenerateStartTime: The parameter isn't a time code.\n");
    EXPECT_EQ(mConsole->mMTCStartTime.GetValue().AsString(3), "02:03:04:05");
}

TEST_F(JS_Options, WrongCountsEndTheScript)
{
    // SetValue and GetValue have an optional index, so they accept two counts and name both in the
    // message.
    const char* const cases[][2] = {
        {"SetValue('talkbacklevel')",
         "SetValue - Wrong number of parameters.  Got 1, Expected 2 or 3"},
        {"SetValue('faderbankindex', 1, 2, 3)",
         "SetValue - Wrong number of parameters.  Got 4, Expected 2 or 3"},
        {"GetValue()", "GetValue - Wrong number of parameters.  Got 0, Expected 1 or 2"},
        {"GetValue('faderbankindex', 1, 2)",
         "GetValue - Wrong number of parameters.  Got 3, Expected 1 or 2"},
        {"SetMTCGenerateStartTime()",
         "SetMTCGenerateStartTime - Wrong number of parameters.  Got 0, Expected 1"},
        {"SetAuxBusPairIsLinked(1)",
         "SetAuxBusPairIsLinked - Wrong number of parameters.  Got 1, Expected 2"},
        {"GetAuxBusPairIsLinked()",
         "GetAuxBusPairIsLinked - Wrong number of parameters.  Got 0, Expected 1"},
        {"SetAuxBusPairPan(1, 2, 3)",
         "SetAuxBusPairPan - Wrong number of parameters.  Got 3, Expected 2"},
        {"GetAuxBusPairPan(1, 2)",
         "GetAuxBusPairPan - Wrong number of parameters.  Got 2, Expected 1"},
        {"SetAuxBusPairPickOffPoint(1)",
         "SetAuxBusPairPickOffPoint - Wrong number of parameters.  Got 1, Expected 2"},
        {"GetAuxBusPairPickOffPoint()",
         "GetAuxBusPairPickOffPoint - Wrong number of parameters.  Got 0, Expected 1"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Run(std::string("new Options().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  Options::") + test[1]);
    // The functions without arguments ignore any given.
    EXPECT_EQ(Run("Trace(new Options().GetIndexedIntOptionsNameArray(1, 2).length);\n"), "4\n");
}
} // namespace
