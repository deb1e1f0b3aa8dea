// The strip checks of test scripts: a line per difference from the expected values, the linked
// controls compared with what they follow, and the online values compared with the offline ones
// while the console previews.
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

// Values are set on the console and the trace commands are expected to report exactly the
// differences. An empty trace means agreement, so most checks compare the complete text and also
// catch extra lines. The preview tests switch the global preview mode first, because only then can
// live and previewed values drift apart. Number texts come from the controls themselves through
// the helpers below, which keeps the expected lines in step with the display format.
class SE_StripTraceCommands : public KtSE::ConsoleScripts
{
protected:
    DM_Control& Delay(DM_Strip& inStrip)
    {
        // Going through the lookup reaches the delay of any strip kind by its type. The result is
        // not checked, so the strip must have a delay.
        return *DM_GetStripIntControl(mConsole->mStrips, inStrip.GetStripType(),
                                      eExtIntControlType_DelayTime);
    }
    static std::string Text(const DM_Control& inControl, int32_t inValue)
    {
        // Formats any value in the control's own units, which also serves for the difference shown
        // in brackets.
        return inControl.GetValueText(inValue).c_str();
    }
};

TEST_F(SE_StripTraceCommands, OnOffAndContinuousDifferencesGetOneLineEach)
{
    Channel(0).mIsMuted.SetValue(true);
    Channel(0).mFader.SetValue(-105);
    const DM_Control& fader = Channel(0).mFader;
    // Four checks yield two lines, since channel 2 is not muted and -10.5 matches exactly. For -10
    // the stored values are -105 and -100, so the bracket shows -105 - -100 = -5.
    EXPECT_EQ(Run("TraceStripControlValueDiff \"ch\" 1 \"Mute\" 0\n"
                  "TraceStripControlValueDiff \"ch\" 2 \"Mute\" 0\n"
                  "TraceStripControlValueDiff \"ch\" 1 \"Fader\" -10\n"
                  "TraceStripControlValueDiff \"ch\" 1 \"Fader\" -10.5 1\n"),
              "Channel #1 'Mute' is on instead of off.\n"
              "Channel #1 'Fader': " +
                  Text(fader, -105) + " instead of " + Text(fader, -100) + " (" + Text(fader, -5) +
                  ").\n");
}

TEST_F(SE_StripTraceCommands, NamesAreComparedByTheirFirstSixteenBytes)
{
    Channel(0).mName.SetValue(DM_Name<16>("Kick drum inside"));
    // The expected text is cut to 16 bytes before comparing, so the trailing " mic" makes no
    // difference.
    EXPECT_EQ(Run("TraceStripControlValueDiff \"ch\" 1 \"name\" \"Kick drum inside mic\"\n"
                  "TraceStripControlValueDiff \"ch\" 1 \"name\" \"Snare\"\n"),
              "Channel #1 'name' is \"Kick drum inside\" instead of \"Snare\".\n");
}

TEST_F(SE_StripTraceCommands, OverAllStripsALinkedControlIsComparedWithTheOneItFollows)
{
    // The link makes aux 2 follow aux 1. Aux 2 is given 20 and all the others 10, so it alone can
    // be reported.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Delay(Aux(0)).SetValue(10);
    Delay(Aux(1)).SetValue(20);
    for (int32_t i = 2; i < 8; ++i)
        Delay(Aux(i)).SetValue(10);
    EXPECT_EQ(Run("TraceStripControlValueDiff \"aux\" 0 \"DelayTime\" 10\n"),
              "Aux #2 'DelayTime': " + Text(Delay(Aux(1)), 20) + " instead of " +
                  Text(Delay(Aux(1)), 10) + " (" + Text(Delay(Aux(1)), 10) +
                  ") (linked parameter).\n");
    // A single strip is compared with F.
    EXPECT_EQ(Run("TraceStripControlValueDiff \"aux\" 2 \"DelayTime\" 20\n"), "");
    // The scoping check compares a partner-linked control with F evaluated while the number
    // variable names the pair's first strip: each aux is expected at 10 times its number, the
    // second aux of the pair at the first's.
    for (int32_t i = 0; i < 8; ++i)
        Delay(Aux(i)).SetValue(10 * (i + 1));
    // Aux 2 holds 20, which is what the expression gives for n = 2. The line appears only because
    // n is 1 while the linked control is checked, making the expected value 10.
    EXPECT_EQ(Run("Set n 0\n"
                  "TraceStripControlValueDiffWithScoping \"aux\" n \"DelayTime\" 0 '10 * n'\n"),
              "Aux #2 'DelayTime': " + Text(Delay(Aux(1)), 20) + " instead of " +
                  Text(Delay(Aux(1)), 10) + " (" + Text(Delay(Aux(1)), 10) +
                  ") (linked parameter).\n");
    EXPECT_EQ(Variable("n").AsInteger(), 0);
}

TEST_F(SE_StripTraceCommands, PreviewChecksCompareOnlineWithOffline)
{
    // Outside preview the live and offline values agree, so there is nothing to report.
    EXPECT_EQ(Run("TraceStripControlPreviewValueDiff \"ch\" 0 \"Fader\"\n"), "");
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    // The live value is read before the previewed one is moved 50 below it, which makes the
    // expected difference known.
    const int32_t online = Channel(0).mFader.GetOnlineValue();
    Channel(0).mFader.SetValue(online - 50);
    const DM_Control& fader = Channel(0).mFader;
    // The live value stands first and the previewed one is what it should have been, so the
    // difference is online - (online - 50) = 50. The routing check adds no line because no input
    // was moved.
    EXPECT_EQ(Run("TraceStripControlPreviewValueDiff \"ch\" 0 \"Fader\"\n"
                  "TraceStripInputRoutingPreviewDiff \"outputs\" 0\n"),
              "Channel #1 'Fader': " + Text(fader, online) + " instead of " +
                  Text(fader, online - 50) + " (" + Text(fader, 50) + ").\n");
    // From online mode the check switches to the preview for its length, and back.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    EXPECT_THAT(Run("TraceStripControlPreviewValueDiff \"ch\" 1 \"Fader\"\n"),
                HasSubstr("Channel #1 'Fader'"));
    // The check must put back the mode it found, or later commands would work on the wrong values.
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Online);
}

TEST_F(SE_StripTraceCommands, RoutingChecksNameTheInputsAndOutputsThatDiffer)
{
    // Preview has to be on before the routing changes, so that the live routing keeps the old
    // input and output.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    DM_InputStrip& channel = Channel(0);
    DM_PatchBayIO input;
    input.SetFromNthInput(5);
    channel.mInput[0].SetValue(input);
    // Channel 2 was not touched, so the whole trace is the single line for channel 1.
    const std::string trace = Run("TraceStripInputRoutingPreviewDiff \"ch\" 1\n"
                                  "TraceStripInputRoutingPreviewDiff \"ch\" 2\n");
    // The same input is given for both ends of the range, which yields the label of one input. The
    // live input comes first and the previewed one after "instead of".
    EXPECT_EQ(trace,
              "Channel #1 input routing is '" +
                  std::string(DM_PatchBayIO::FormatRangeLabel(channel.mInput[0].GetOnlineValue(),
                                                              channel.mInput[0].GetOnlineValue(),
                                                              false, false, false)
                                  .c_str()) +
                  "' instead of '" +
                  DM_PatchBayIO::FormatRangeLabel(input, input, false, false, false).c_str() +
                  "'.\n");

    // The assignments form one property, so they are copied, changed and written back as a whole.
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    DM_OutputUser user;
    // Index 2 is the script's aux 3. The assertion stops the test if no valid output user could be
    // made.
    ASSERT_TRUE(user.InitAsStripOutput(DM_StripType(eStripType_Output_Aux, 2), eSide_Left, false));
    assignments.SetNthAssignment(7, user);
    mConsole->mOutputAssignments.SetValue(assignments);
    // Only aux 3 gained an output, so aux 4 and the walk over the channels must stay silent.
    const std::string routing = Run("TraceStripOutputRoutingPreviewDiff \"aux\" 3\n"
                                    "TraceStripOutputRoutingPreviewDiff \"aux\" 4\n"
                                    "TraceStripOutputRoutingPreviewDiff \"ch\" 0\n");
    EXPECT_THAT(routing, HasSubstr("Output routing for "));
    EXPECT_THAT(routing, HasSubstr(std::string("instead of '") +
                                   user.GetDescription(false, false).c_str() + "'.\n"));
    // The first and last match are the same, so the message occurs once. The check above has
    // already shown that it occurs at all.
    EXPECT_EQ(routing.find("Output routing for "), routing.rfind("Output routing for "));
}
} // namespace
