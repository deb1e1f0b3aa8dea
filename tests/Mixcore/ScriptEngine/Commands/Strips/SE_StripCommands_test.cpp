// The strip commands run in scripts against a console with its behaviours: counts and names, the
// control list, selection and reset, reading and setting controls through the context rules and
// links, fades, the force-online scope, and the channel layout records.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Keeps the solo requests that reach a strip instead of carrying them out.
struct Kt_SoloRecorder : DM_SetValueBehavior<DM_SoloRequest>
{
    // The recorder keeps a reference, so the vector passed in must outlive the requests made
    // through the property.
    explicit Kt_SoloRecorder(std::vector<uint16_t>& outRequests) : mRequests(outRequests) {}
    bool SetRequestedValue(DM_Property<DM_SoloRequest>*, const DM_SoloRequest* inValue) override
    {
        // The value is stored and the property is left as it was, so a test can tell a request
        // from a change that was carried out. The pointer is read unchecked, so requests must
        // carry a value.
        mRequests.push_back(inValue->mValue);
        return true;
    }
    std::vector<uint16_t>& mRequests;
};

// Scripts run as text through Run, which returns what they traced, and the tests then read the
// variables and the console's own properties. Console state lasts from one Run to the next within
// a test, so a later script builds on the selection or values an earlier one left.
class SE_StripCommands : public KtSE::ConsoleScripts
{
protected:
    // Takes the script's strip number, counted from 1, while Channel() counts from 0. The result
    // is the stored integer in tenths, so -10.5 in a script reads here as -105.
    int32_t Fader(int32_t inChannel) { return Channel(inChannel - 1).mFader.GetValue(); }
    // '1' per selected channel of the first inCount.
    std::string SelectedChannels(int32_t inCount)
    {
        // The flags stand in channel order, so one comparison covers both the selected and the
        // unselected: channel 3 alone of five gives "00100".
        std::string flags;
        for (int32_t i = 0; i < inCount; ++i)
            flags += Channel(i).mIsSelected.GetValue() ? '1' : '0';
        return flags;
    }
};

TEST_F(SE_StripCommands, CountsAndKindNames)
{
    // v gets a value first because the check is that "None" leaves it alone. All the messages land
    // in one trace, which allows the last check that "None" was never reported.
    const std::string trace = Run("Set v \"kept\"\n"
                                  "GetStripCount \"None\" v\n"
                                  "GetStripCount \"ch\" chs\n"
                                  "GetStripCount \"Mains\" mains\n"
                                  "GetStripDisplayName \"grp\" grp\n"
                                  "GetStripDisplayName \"mains\" main\n"
                                  "GetStripSideCount \"ch\" 2 sides\n"
                                  "GetStripSideCount \"ch\" 49 gone\n"
                                  "GetControlScalingFactor \"Mute\" mute\n"
                                  "GetControlScalingFactor \"CL Attack\" attack\n"
                                  "Push \"fx\"\n"
                                  "Set fx $StripDisplayName\n"
                                  "Push \"bogus\"\n"
                                  "Set none $StripDisplayName\n");
    EXPECT_EQ(Variable("v").AsString(), "kept");
    EXPECT_EQ(Variable("chs").AsInteger(), 48);
    EXPECT_EQ(Variable("mains").AsInteger(), 3);
    EXPECT_EQ(Variable("grp").AsString(), "Group");
    EXPECT_EQ(Variable("main").AsString(), "Main");
    EXPECT_EQ(Variable("sides").AsInteger(), 1);
    // Passes when the variable is unset, holds text or is zero. Only a nonzero count for the
    // missing channel 49 fails.
    EXPECT_FALSE(Variable("gone").IsNumber() && Variable("gone").AsInteger() != 0);
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 49 [1-48]\n"));
    // An on/off control has no scaling factor: the name is reported as invalid, yet the variable
    // still receives 1.
    EXPECT_EQ(Variable("mute").AsInteger(), 1);
    EXPECT_THAT(trace, HasSubstr("Invalid control name: 'Mute'\n"));
    EXPECT_EQ(Variable("attack").AsInteger(), 1000);
    EXPECT_EQ(Variable("fx").AsString(), "FX Return");
    // An unknown kind on the stack gives an empty display name as well as the warning.
    EXPECT_EQ(Variable("none").AsString(), "");
    EXPECT_THAT(trace, HasSubstr("Invalid strip name: 'bogus'\n"));
    EXPECT_THAT(trace, Not(HasSubstr("Invalid strip name: 'None'")));
}

TEST_F(SE_StripCommands, TheControlListGivesEveryNumberOnceWithItsNames)
{
    const std::string trace = Run("ListStripControlNames\n");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // It also fixes the text controls to the single entry "name".
    EXPECT_EQ(trace.rfind("List of text controls:\n\n   name\n\nList of boolean controls:\n", 0),
              0u);
    const size_t continuous = trace.find("\nList of continuous controls:\n");
    ASSERT_NE(continuous, std::string::npos);
    // Entries are indented by three spaces and headings are not, so the indent alone picks out the
    // entries.
    const auto lines = [](const std::string& inText)
    {
        std::vector<std::string> found;
        std::istringstream stream(inText);
        for (std::string line; std::getline(stream, line);)
            if (line.rfind("   ", 0) == 0)
                found.push_back(line);
        return found;
    };
    // This part runs from the start of the trace, so it holds the text control's line as well as
    // the on/off ones.
    const std::vector<std::string> onOff = lines(trace.substr(0, continuous));
    const std::vector<std::string> levels = lines(trace.substr(continuous));
    // The 1 is the "name" line of the text list; the 136 are the on/off controls.
    EXPECT_EQ(onOff.size(), 1u + 136u);
    EXPECT_EQ(levels.size(), 120u);
    EXPECT_THAT(onOff, testing::Contains("   3, Mute"));
    EXPECT_THAT(onOff, testing::Contains("   7, AutoIsolate, Isolate, Safe"));
    EXPECT_EQ(levels.front(), "   156, Fader, Gain");
}

TEST_F(SE_StripCommands, SetAndGetScaleRoundAndClamp)
{
    // Values are multiplied by ten and rounded, with halves going away from zero: 0.04 becomes 0.4
    // and then 0, 0.05 becomes 0.5 and then 1, and -0.05 becomes -1. "fa der" and "156" reach the
    // same control as "Fader". The two huge values do not fit 32 bits once scaled, so they must be
    // limited before they are converted.
    Run("SetStripControl \"ch\" 1 \"Fader\" -10.5\n"
        "GetStripControl \"ch\" 1 \"fa der\" f\n"
        "SetStripControl \"ch\" 2 \"Fader\" 0.04\n"
        "SetStripControl \"ch\" 3 \"Fader\" 0.05\n"
        "SetStripControl \"ch\" 4 \"156\" -0.05\n"
        "SetStripControl \"ch\" 5 \"Fader\" 1000000000000\n"
        "SetStripControl \"ch\" 6 \"Fader\" -1000000000000\n");
    EXPECT_EQ(Fader(1), -105);
    EXPECT_EQ(Variable("f").AsDouble(), -10.5);
    EXPECT_EQ(Fader(2), 0);
    EXPECT_EQ(Fader(3), 1);
    EXPECT_EQ(Fader(4), -1);
    // The limits are read from channel 1, which relies on the channels sharing one fader range.
    EXPECT_EQ(Fader(5), Channel(0).mFader.mMaximum);
    EXPECT_EQ(Fader(6), Channel(0).mFader.mMinimum);
}

TEST_F(SE_StripCommands, OnOffControlsSoloAndNames)
{
    // One list per channel shows which strip a request reached. Both are declared before the
    // recorders that refer to them.
    std::vector<uint16_t> requested[2];
    Channel(1).mSoloRequest.SetSetValueBehavior(new Kt_SoloRecorder(requested[0]));
    Channel(2).mSoloRequest.SetSetValueBehavior(new Kt_SoloRecorder(requested[1]));
    const std::string trace =
        Run("SetStripControl \"ch\" 1 \"Mute\" 1\n"
            "SetStripControl \"ch\" 2 \"Solo\" 1\n"
            "SetStripControl \"ch\" 3 \"5\" 1\n"
            "SetStripControl \"ch\" 4 \"name\" \"A name of more than sixteen bytes\"\n"
            "GetStripControl \"ch\" 4 \"NAME\" name\n"
            "GetStripControl \"ch\" 1 \"mute\" muted\n"
            "SetStripControl \"ch\" 1 \"NoSuchControl\" 1\n");
    EXPECT_TRUE(Channel(0).mIsMuted.GetValue());
    EXPECT_EQ(Variable("muted").AsInteger(), 1);
    // "Solo" goes through the solo request; its number sets the solo control directly.
    EXPECT_EQ(requested[0], std::vector<uint16_t>{1});
    // The recorder does not carry the request out, so a solo that is on here would mean the
    // command had also set the control itself.
    EXPECT_FALSE(Channel(1).mIsSoloed.GetValue());
    EXPECT_TRUE(requested[1].empty());
    EXPECT_TRUE(Channel(2).mIsSoloed.GetValue());
    // This route cuts the name at its 16th byte, in the middle of "than". SetStripName shortens
    // long names differently.
    EXPECT_EQ(Variable("name").AsString(), "A name of more t");
    EXPECT_THAT(trace, HasSubstr("Invalid control name: 'NoSuchControl'\n"));
}

TEST_F(SE_StripCommands, AWalkSkipsWhatIsNotLiveAndWhatFollowsItsPartner)
{
    // Link and EQ mode are set before the script because the walk decides from them which controls
    // to skip. Channel(1) is the script's channel 2.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Channel(1).mEQIsAnalog.SetValue(true);
    // Strip number 0 walks all strips of the kind. The gain of 3 is stored as 30 and the level of
    // -3 would be stored as -30, the values looked for below.
    Run("SetStripControl \"aux\" 0 \"Mute\" 1\n"
        "SetStripControl \"ch\" 0 \"EQDHiGain\" 3\n"
        "SetStripControl \"ch\" 1 \"Aux2\" -3\n");
    // The pair's second mute follows the first through the console's link.
    EXPECT_TRUE(Aux(0).mIsMuted.GetValue());
    EXPECT_TRUE(Aux(2).mIsMuted.GetValue());
    // The digital EQ gain is looked up by its control number, 4, on channels 1 and 2, which differ
    // only in the EQ mode set above.
    DM_Control* digitalHi =
        DM_GetStripIntControl(mConsole->mStrips, DM_StripType(eStripType_Input_MicLine, 0), 4);
    DM_Control* analogChannel =
        DM_GetStripIntControl(mConsole->mStrips, DM_StripType(eStripType_Input_MicLine, 1), 4);
    EXPECT_EQ(digitalHi->GetValue(), 30);
    // With its EQ in analog mode, channel 2 has no live digital gain, so the walk must leave it
    // alone.
    EXPECT_NE(analogChannel->GetValue(), 30);
    // The second aux of a linked pair has no level of its own.
    EXPECT_NE(
        DM_GetStripIntControl(mConsole->mStrips, DM_StripType(eStripType_Input_MicLine, 0), 47)
            ->GetValue(),
        -30);
    // Named alone, the second aux of the pair is set directly.
    Aux(1).mIsMuted.SetValue(false);
    // The mute was cleared just before, so finding it on again can only come from this command.
    Run("SetStripControl \"aux\" 2 \"Mute\" 1\n");
    EXPECT_TRUE(Aux(1).mIsMuted.GetValue());
}

TEST_F(SE_StripCommands, ValuesGivenAsExpressionsFollowTheLoopVariables)
{
    // The first n is 0 and asks for all channels; the second is evaluated again for each channel
    // with n holding its number. Channel 5 thus gets 5, stored as 50.
    Run("Set n 0\n"
        "SetStripControl \"ch\" n \"Fader\" n\n");
    EXPECT_EQ(Fader(1), 10);
    EXPECT_EQ(Fader(5), 50);
    // The loop variable gets back the value the script gave it, not the last channel number.
    EXPECT_EQ(Variable("n").AsInteger(), 0);
}

TEST_F(SE_StripCommands, AFadeTimeFadesTheFaderAndSetsOtherControlsAtOnce)
{
    // The last argument is the fade time in seconds. The delay command takes one too, but its
    // control does not fade.
    Run("SetStripControl \"ch\" 1 \"Fader\" -20 2.5\n"
        "SetStripControl \"ch\" 1 \"DelayTime\" 12 2.5\n");
    // The lookup gives null when the fader is not fading, so the assertion has to stop the test
    // before the pointer is used.
    const DM_XFadeInfo* fade = mConsole->GetXFadeInfo(&Channel(0).mFader);
    ASSERT_NE(fade, nullptr);
    // The fade keeps its times in milliseconds, so 2.5 seconds are 2500.
    EXPECT_EQ(fade->mEndTime - fade->mStartTime, 2500u);
    // The target is held in the external integer form, so the expected -200, which is -20 in
    // tenths, goes through the fader's own conversion.
    EXPECT_EQ(fade->mEndExtInt, Channel(0).mFader.ValueToExtInt(-200));
    EXPECT_EQ(
        DM_GetStripIntControl(mConsole->mStrips, DM_StripType(eStripType_Input_MicLine, 0), 28)
            ->GetValue(),
        12);
}

TEST_F(SE_StripCommands, ControlInfoDescribesRangeStepAndLink)
{
    // Analog EQ mode takes the digital EQ gain out of use on channel 1, which the deq check below
    // relies on.
    Channel(0).mEQIsAnalog.SetValue(true);
    // The results go to the variables by position: enabled, lowest, highest, step, linked.
    // Trailing variables may be left out, as the fader and EQ lines do.
    Run("GetStripControlInfo \"ch\" 1 \"name\" e lo hi step linked\n"
        "GetStripControlInfo \"ch\" 1 \"Fader\" fe flo fhi fstep\n"
        "GetStripControlInfo \"ch\" 1 \"EQDHiGain\" deq\n"
        "GetStripControlInfo \"mtx\" 1 \"MatrixLevel2\" me mlo mhi mstep mlinked\n");
    EXPECT_EQ(Variable("e").AsInteger(), 1);
    // A text control has no range or step, so these variables become empty strings and not zero.
    EXPECT_EQ(Variable("lo").AsString(), "");
    EXPECT_EQ(Variable("step").AsString(), "");
    EXPECT_EQ(Variable("linked").AsInteger(), 0);
    EXPECT_EQ(Variable("fe").AsInteger(), 1);
    // Limits are stored in tenths and reported in the script's unit, hence the division.
    EXPECT_EQ(Variable("flo").AsDouble(), Channel(0).mFader.mMinimum / 10.0);
    EXPECT_EQ(Variable("fhi").AsDouble(), Channel(0).mFader.mMaximum / 10.0);
    // The smallest step is one stored unit, 1 / 10.
    EXPECT_EQ(Variable("fstep").AsDouble(), 0.1);
    EXPECT_EQ(Variable("deq").AsInteger(), 0);
    EXPECT_EQ(Variable("me").AsInteger(), 1);
    // The second matrix level is reported as following its partner, although this test sets no
    // link itself.
    EXPECT_EQ(Variable("mlinked").AsInteger(), 1);
}

TEST_F(SE_StripCommands, SelectionGoesThroughTheSelectionRequests)
{
    // Without a third argument the strip is selected alone, so channel 3 replaces channel 2. With
    // 1 it is added and with 0 removed: "00100" becomes "00101" and then "00001".
    Run("SelectStrip \"ch\" 2 1\n"
        "SelectStrip \"ch\" 3\n");
    EXPECT_EQ(SelectedChannels(5), "00100");
    Run("SelectStrip \"ch\" 5 1\n"
        "SelectStrip \"ch\" 3 0\n");
    EXPECT_EQ(SelectedChannels(5), "00001");
    const std::string trace = Run("SelectStrip \"ch\" \"all\" 1\n");
    // The extra argument after "all" is reported, but the selection still takes place.
    EXPECT_THAT(trace, HasSubstr("Third parameter ignored: 1\n"));
    EXPECT_EQ(SelectedChannels(5), "11111");
    // "all" covers the named kind only, so the auxes stay unselected.
    EXPECT_FALSE(Aux(0).mIsSelected.GetValue());
    // "none" stands in the place of the kind and clears the selection.
    Run("SelectStrip \"none\"\n");
    EXPECT_EQ(SelectedChannels(5), "00000");
    EXPECT_THAT(Run("SelectStrip \"some\"\n"), HasSubstr("Invalid parameter: 'some'\n"));
}

TEST_F(SE_StripCommands, ResetOfTheOutputsLeavesTheVCAs)
{
    DM_Strip& vca = *mConsole->GetStrip(DM_StripType(eStripType_VCA, 0));
    DM_Strip& mains = *mConsole->GetStrip(DM_StripType(eStripType_Output_LCR, 2));
    // One value away from the default goes to all three faders, so a change from -300 shows which
    // strips the reset touched. The cast gives the braced list a single pointer type.
    for (DM_Strip* strip : {static_cast<DM_Strip*>(&Aux(0)), &mains, &vca})
        strip->mFader.SetValue(-300);
    Run("ResetStrip \"outputs\" 0\n");
    EXPECT_NE(Aux(0).mFader.GetValue(), -300);
    EXPECT_NE(mains.mFader.GetValue(), -300);
    EXPECT_EQ(vca.mFader.GetValue(), -300);
    // The bulk change flag must be off again once the command is done.
    EXPECT_FALSE(DM_BulkChange(*mConsole).GetValue());
}

TEST_F(SE_StripCommands, ForcedOnlineChangesReachTheLiveValuesInPreview)
{
    // From here on SetValue and GetValue work on the previewed value, and GetOnlineValue shows the
    // live one.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    const int32_t online = Channel(0).mFader.GetOnlineValue();
    Run("SetStripControl \"ch\" 1 \"Fader\" -20\n");
    EXPECT_EQ(Channel(0).mFader.GetValue(), -200);
    EXPECT_EQ(Channel(0).mFader.GetOnlineValue(), online);
    // All three lines belong to one script, so both the set and the read run under the forcing.
    Run("ForceOnlineChanges 1\n"
        "SetStripControl \"ch\" 1 \"Fader\" -30\n"
        "GetStripControl \"ch\" 1 \"Fader\" live\n");
    EXPECT_EQ(Channel(0).mFader.GetOnlineValue(), -300);
    // The previewed value still has the -200 of the first script, so the forced set went to the
    // live value alone.
    EXPECT_EQ(Channel(0).mFader.GetValue(), -200);
    // The read under forcing gives the live -30, not the previewed -20.
    EXPECT_EQ(Variable("live").AsDouble(), -30);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
}

TEST_F(SE_StripCommands, MovesAreRecordsForTheConsole)
{
    // Recording starts before the first script, so the empty list below proves that the refused
    // moves sent nothing.
    RecordCommands();
    // 0 and 49 lie outside the 48 channels. 3 is a valid destination but fails because no channel
    // is selected yet.
    std::string trace = Run("MoveSelectedStrips 0\nMoveSelectedStrips 49\nMoveSelectedStrips 3\n");
    EXPECT_THAT(trace, HasSubstr("Invalid number for move destination: '0'\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid number for move destination: '49'\n"));
    EXPECT_THAT(trace, HasSubstr("No Mic/Line strips selected\n"));
    EXPECT_TRUE(mCommands.empty());
    Channel(5).mIsSelected.SetValue(true);
    Run("MoveSelectedStrips 3\n");
    ASSERT_EQ(mCommands.size(), 1u);
    // The record counts the destination from 0, so a move to 3 is sent as 2.
    EXPECT_EQ(mCommands[0], (DM_Command{24, 0, {2, 0, 0}}));
}

TEST_F(SE_StripCommands, MakeBreakStereoNarrowsTheSelectionToWhatItTurns)
{
    RecordCommands();
    // Channel 1 is stereo and channel 3 is not, and both are selected, which makes the selection
    // mixed.
    Channel(0).mIsStereo.SetValue(true);
    Channel(0).mIsSelected.SetValue(true);
    Channel(2).mIsSelected.SetValue(true);
    EXPECT_THAT(Run("MakeBreakStereo\n"),
                HasSubstr("MakeBreakStereo only works in config mode...\n"));
    // A refusal outside config mode must not narrow the selection either.
    EXPECT_EQ(SelectedChannels(3), "101");
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    // Toggling a mixed selection splits the stereo channels only.
    Run("MakeBreakStereo\n");
    // Channel 3 is already mono, so it drops out: "101" becomes "100".
    EXPECT_EQ(SelectedChannels(3), "100");
    ASSERT_EQ(mCommands.size(), 1u);
    EXPECT_EQ(mCommands[0], (DM_Command{23, 0, {0, 0, 0}}));
    // Making stereo of stereo channels leaves nothing to do.
    Run("MakeBreakStereo 1\n");
    // The split was only recorded, so channel 1 is still stereo. It needs no change and drops out,
    // which leaves the selection empty and sends no second record.
    EXPECT_EQ(SelectedChannels(3), "000");
    EXPECT_EQ(mCommands.size(), 1u);
}
} // namespace
