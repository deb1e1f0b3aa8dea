// VCA membership set, read and checked by scripts, with the group loop variable, the preview
// check, and the indexes that address no group; the oscillator's switch, type, level and
// frequency, and its injection into output strips.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Scripts assign strips to VCA groups, and the tests read the result as one byte per strip. Group
// g is bit g - 1, so group 3 is 0x04 and all eight are 0xFF. Group 0, kind "all" and strip 0 make
// a command walk everything it names, with expressions evaluated again at each step. The second
// fixture handles the oscillator in the same way: a script runs, then the switch, signal settings
// and inject flags are read from the console.
class SE_VCACommands : public KtSE::ConsoleScripts
{
protected:
    DM_AudioStrip& Strip(int32_t inKind, int32_t inNumber)
    {
        // The result is used unchecked, so only kinds with audio strips may be passed. VCA strips
        // are not among them.
        return *mConsole->mStrips.GetAudioStrip(SE_MakeStripType(inKind, inNumber));
    }
    int Mask(int32_t inKind, int32_t inNumber)
    {
        return Strip(inKind, inNumber).mVCAMembership.GetValue().mBits;
    }
    void SetMask(int32_t inKind, int32_t inNumber, unsigned char inBits)
    {
        // Replaces the whole mask, so other memberships of the strip are lost.
        Strip(inKind, inNumber).mVCAMembership.SetValue({inBits});
    }
    // Every mask of every audio strip, kind by kind.
    std::vector<int> AllMasks()
    {
        // Counts through the kinds from the channels to the mains, which relies on their numbers
        // being consecutive. The VCA strips lie beyond the last one.
        std::vector<int> masks;
        for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_LCR; ++kind)
            for (int32_t n = 1; n <= SE_GetNumberStrips(kind); ++n)
                masks.push_back(Mask(kind, n));
        return masks;
    }
};

struct MaskCase
{
    // One or more commands without the final line end, which the test adds, then the one strip to
    // look at and its expected mask.
    const char* mScript;
    int32_t mKind;
    int32_t mNumber;
    int mMask;
};

TEST_F(SE_VCACommands, AssignmentsGiveTheMasksOfTheirCases)
{
    // Group 0 sets all eight bits, and taking group 8 away again clears the top one, 0xFF to 0x7F.
    // The walks are checked on the last strip of a kind, which shows that they reach the end.
    const MaskCase cases[] = {
        {"SetVCAAssignment 3 \"ch\" 5 1", eStripType_Input_MicLine, 5, 0x04},
        {"SetVCAAssignment 0 \"aux\" 2 1", eStripType_Output_Aux, 2, 0xFF},
        {"SetVCAAssignment 0 \"aux\" 2 1\nSetVCAAssignment 8 \"aux\" 2 0", eStripType_Output_Aux, 2,
         0x7F},
        {"SetVCAAssignment 1 \"outputs\" 0 1", eStripType_Output_LCR, 3, 0x01},
        {"SetVCAAssignment 2 \"inputs\" 0 1", eStripType_Input_FXReturn, 8, 0x02},
        // A group outside 1..8 addresses no bit, above or below.
        {"SetVCAAssignment 9 \"ch\" 1 1", eStripType_Input_MicLine, 1, 0},
        {"SetVCAAssignment -4 \"ch\" 1 1", eStripType_Input_MicLine, 1, 0},
        // B evaluated per strip, after the loop variables are set: only even channels.
        {"Set n 0\nSetVCAAssignment 4 \"ch\" n 'n % 2 == 0'", eStripType_Input_MicLine, 6, 0x08},
        {"Set n 0\nSetVCAAssignment 4 \"ch\" n 'n % 2 == 0'", eStripType_Input_MicLine, 7, 0},
    };
    for (const MaskCase& c : cases)
    {
        SCOPED_TRACE(c.mScript);
        // The console is shared by the cases, so all masks are cleared first and no case sees the
        // bits of an earlier one.
        for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_LCR; ++kind)
            for (int32_t n = 1; n <= SE_GetNumberStrips(kind); ++n)
                SetMask(kind, n, 0);
        // The empty trace also holds for groups 9 and -4: setting them is ignored without a
        // message.
        EXPECT_EQ(Run(std::string(c.mScript) + "\n"), "");
        EXPECT_EQ(Mask(c.mKind, c.mNumber), c.mMask);
    }
}

TEST_F(SE_VCACommands, AllGroupsOfAllStripsSkipTheVCAStripsSilently)
{
    // "all" includes the VCA strips, which have no membership; they are passed over without a
    // warning.
    EXPECT_EQ(Run("SetVCAAssignment 0 \"all\" 0 1\n"), "");
    EXPECT_EQ(AllMasks(), std::vector<int>(AllMasks().size(), 0xFF));
    // One "included" line per membership when none is expected.
    SetMask(eStripType_Input_MicLine, 1, 0x00);
    const std::string trace = Run("TraceVCAAssignmentDiff 0 \"all\" 0 0\n");
    size_t lines = 0;
    // Counts the matches by searching again from just after the start of the previous one.
    for (size_t at = trace.find("included when it shouldn't"); at != std::string::npos;
         at = trace.find("included when it shouldn't", at + 1))
        ++lines;
    // Each strip gives eight lines, one per group, except channel 1, whose mask was just cleared.
    EXPECT_EQ(lines, AllMasks().size() * 8 - 8);
    EXPECT_THAT(trace, HasSubstr("VCA 8, Main #3 is included when it shouldn't.\n"));
    // The trailing space matters: without it the text would also match channels 10 to 19.
    EXPECT_THAT(trace, Not(HasSubstr("Channel #1 ")));
}

TEST_F(SE_VCACommands, LoopVariablesRunAndGetTheirValuesBack)
{
    // True only for group index 0: every strip ends in VCA group 1 alone.
    Run("Set v 5\nSet k \"kept\"\nSet n 17\n"
        "SetVCAAssignment 0 \"all\" 0 1\n"
        "Set k \"outputs\"\nSet n 0\nSet v 0\n"
        "SetVCAAssignment v k n 'v == 0'\n");
    // The mask was 0xFF from the earlier assignment. The expression is true for index 0 and false
    // for the other seven, so the walk also takes bits away and leaves 0x01.
    EXPECT_EQ(Mask(eStripType_Output_Aux, 1), 0x01);
    EXPECT_EQ(Mask(eStripType_Output_LCR, 2), 0x01);
    EXPECT_EQ(Mask(eStripType_Input_MicLine, 1), 0xFF); // not in "outputs"
    EXPECT_EQ(Variable("v").AsInteger(), 0);
    EXPECT_EQ(Variable("k").AsString(), "outputs");
    EXPECT_EQ(Variable("n").AsInteger(), 0);
    // The group variable holds the zero-based index while the walk runs.
    const std::string trace = Run("Set g 0\nTraceVCAAssignmentDiff g \"ch\" 1 'g != 2'\n");
    // Channel 1 is still in all groups. The expression expects it in all but index 2, which the
    // message counts from 1 as VCA 3.
    EXPECT_EQ(trace, "VCA 3, Channel #1 is included when it shouldn't.\n");
    EXPECT_EQ(Variable("g").AsInteger(), 0);
}

TEST_F(SE_VCACommands, DifferencesAndRangesAreReported)
{
    // Channel 5 is the only one left out of group 3, so the check over all channels must give
    // exactly one line.
    SetMask(eStripType_Input_MicLine, 5, 0x00);
    for (int32_t n = 1; n <= SE_GetNumberStrips(eStripType_Input_MicLine); ++n)
        if (n != 5)
            SetMask(eStripType_Input_MicLine, n, 0x04);
    EXPECT_EQ(Run("TraceVCAAssignmentDiff 3 \"channel\" 0 1\n"), "VCA 3, Channel #5 is missing.\n");
    // No bit belongs to group 9, so the strip counts as not a member and is reported as missing.
    EXPECT_EQ(Run("TraceVCAAssignmentDiff 9 \"channel\" 1 1\n"), "VCA 9, Channel #1 is missing.\n");
    // 20 is beyond every kind but the channels: each of the others warns once per group index, and
    // channel 20 is still handled.
    const std::string trace = Run("SetVCAAssignment 0 \"all\" 20 1\n");
    EXPECT_EQ(Mask(eStripType_Input_MicLine, 20), 0xFF);
    // Only the mains have three strips, so this text counts the warnings for one kind alone.
    const std::string mainsWarning = "Strip number out of range: 20 [0-3]\n";
    size_t warnings = 0;
    for (size_t at = trace.find(mainsWarning); at != std::string::npos;
         at = trace.find(mainsWarning, at + 1))
        ++warnings;
    // One warning for each of the eight group indexes, since the strip number is checked anew on
    // every pass.
    EXPECT_EQ(warnings, 8u);
    EXPECT_THAT(Run("SetVCAAssignment 1 \"bogus\" 1 1\n"), HasSubstr("Invalid strip name"));
}

TEST_F(SE_VCACommands, GetReadsOneGroupOfOneStrip)
{
    // 0x10 is bit 4, which is group 5. The script below also gives the kind by its number, 1 for
    // the channels.
    SetMask(eStripType_Input_MicLine, 1, 0x10);
    Run("GetVCAAssignment 5 1 1 in\nGetVCAAssignment 4 \"ch\" 1 out\n"
        "Set kept 7\nGetVCAAssignment 9 \"ch\" 1 kept\nGetVCAAssignment 1 \"ch\" 49 kept\n"
        "GetVCAAssignment 1 \"vca\" 1 vca\n");
    EXPECT_EQ(Variable("in").AsInteger(), 1);
    EXPECT_EQ(Variable("out").AsInteger(), 0);
    // Both failed reads, one for the group and one for the strip, leave the variable as it was.
    EXPECT_EQ(Variable("kept").AsInteger(), 7);
    EXPECT_EQ(Variable("vca").AsInteger(), 0);
    // Reading needs one group and one strip, so 0 is out of range here although it means all
    // strips elsewhere.
    const std::string trace = Run("GetVCAAssignment 9 \"ch\" 1 b\nGetVCAAssignment 1 \"ch\" 0 b\n"
                                  "GetVCAAssignment 1 \"bogus\" 1 b\n");
    EXPECT_THAT(trace, HasSubstr("VCA number out of range: 9 [1-8]\n"));
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 0 [1-48]\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid strip name: 'bogus'\n"));
    // This comes from the "bogus" line: an unknown kind has no strips, so its number 1 fails the
    // range check as well.
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 1 [1-0]\n"));
}

TEST_F(SE_VCACommands, PreviewCheckComparesOnlineWithOffline)
{
    EXPECT_EQ(Run("TraceVCAAssignmentPreviewDiff 0 \"all\" 0\n"), "");
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    // In preview this changes the offline mask only, so the live one lacks group 2.
    Strip(eStripType_Output_Group, 2).mVCAMembership.SetValue({0x02});
    EXPECT_EQ(Run("TraceVCAAssignmentPreviewDiff 0 \"all\" 0\n"), "VCA 2, Group #2 is missing.\n");
    // Without forcing, a set in preview changes the previewed value only.
    Run("SetVCAAssignment 1 \"grp\" 2 1\n");
    EXPECT_EQ(Strip(eStripType_Output_Group, 2).mVCAMembership.GetOnlineValue().mBits, 0);
    // The previewed mask now has groups 1 and 2, but only group 1 is asked for, so one line is
    // expected.
    EXPECT_EQ(Run("TraceVCAAssignmentPreviewDiff 1 \"grp\" 2\n"), "VCA 1, Group #2 is missing.\n");
    // Forced online, the check and the set work on the live value.
    Run("ForceOnlineChanges 1\nSetVCAAssignment 3 \"grp\" 2 1\n");
    // Exactly 0x04 shows that the new bit was added to the live mask, which was 0. Starting from
    // the previewed 0x03 would have given 0x07.
    EXPECT_EQ(Strip(eStripType_Output_Group, 2).mVCAMembership.GetOnlineValue().mBits, 0x04);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
}

// The switch is one for the whole console, while injection is a flag on each output strip.
class SE_OscillatorCommands : public KtSE::ConsoleScripts
{
protected:
    bool IsOn()
    {
        return DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters)
            .GetValue();
    }
    bool Injected(int32_t inKind, int32_t inNumber)
    {
        // The strip is used unchecked, so only output kinds with a valid number may be asked for.
        return mConsole->mStrips.GetAudioMasterStrip(SE_MakeStripType(inKind, inNumber))
            ->mInjectOscillator.GetValue();
    }
    // '1' per injected strip of a kind.
    std::string InjectedOf(int32_t inKind)
    {
        std::string flags;
        for (int32_t n = 1; n <= SE_GetNumberStrips(inKind); ++n)
            flags += Injected(inKind, n) ? '1' : '0';
        return flags;
    }
};

TEST_F(SE_OscillatorCommands, SwitchTypeLevelAndFrequency)
{
    // A lone number works the switch; a type word sets the signal and leaves the switch as it is.
    Run("Oscillator 1\n");
    EXPECT_TRUE(IsOn());
    // The tone is noted first because the next command gives no frequency and must not change it.
    const int32_t tone = mConsole->mVariableTestTone.GetValue();
    Run("Oscillator \"Pink\" -20\n");
    EXPECT_TRUE(IsOn());
    EXPECT_EQ(mConsole->mTestSignalType.GetValue(), 4);
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), -200);
    EXPECT_EQ(mConsole->mVariableTestTone.GetValue(), tone);
    // Switching off comes last and must leave the type, level and frequency just set in place.
    Run("Oscillator \"Sine\" -10 440\nOscillator 0\n");
    EXPECT_FALSE(IsOn());
    EXPECT_EQ(mConsole->mTestSignalType.GetValue(), 3);
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), -100);
    EXPECT_EQ(mConsole->mVariableTestTone.GetValue(), 440);
}

TEST_F(SE_OscillatorCommands, TypeWordsAndLevels)
{
    struct Case
    {
        const char* mType;
        const char* mLevel;
        int32_t mExpectedType;
        int32_t mExpectedLevel;
    };
    // Spaces and letter case in the type are ignored. Levels are stored in tenths and cut toward
    // zero, unlike the strip faders, which round: 12.39 is 123.9 and becomes 123, and -12.34
    // becomes -123.
    const Case cases[] = {
        {"variable sine", "0", 3, 0},
        {"VARIABLESINE", "1", 3, 10},
        {"1khz", "-12.34", 1, -123},
        {"100Hz", "12.39", 0, 123},
        {"10kHz", "0", 2, 0},
        {"white noise", "0", 5, 0},
        // Beyond the range: the control holds it at +20 dB; far beyond, no overflow.
        {"pink", "25", 4, 200},
        {"pink", "1000000000000", 4, 200},
        {"pink", "-1000000000000", 4, -600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mType);
        EXPECT_EQ(Run(std::string("Oscillator \"") + c.mType + "\" " + c.mLevel + "\n"), "");
        // The order of the cases matters after the loop: the last one leaves type 4 and level
        // -600, which the refusal below must not disturb.
        EXPECT_EQ(mConsole->mTestSignalType.GetValue(), c.mExpectedType);
        EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), c.mExpectedLevel);
    }
    const std::string trace = Run("Oscillator \"Square wave\" 0 100\n");
    // The message shows the word with its space already removed.
    EXPECT_THAT(trace, HasSubstr("Invalid oscillator type 'Squarewave'.\n"));
    EXPECT_EQ(mConsole->mTestSignalType.GetValue(), 4);
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), -600);
    // An unknown type rejects the whole command, so the frequency of 100 is not taken over either.
    EXPECT_NE(mConsole->mVariableTestTone.GetValue(), 100);
}

TEST_F(SE_OscillatorCommands, InjectionReachesOutputStripsOnly)
{
    Run("OscillatorInject \"Aux\" 0\n");
    // With no third argument the command switches injection on, and strip 0 covers all auxes.
    EXPECT_EQ(InjectedOf(eStripType_Output_Aux),
              std::string(static_cast<size_t>(SE_GetNumberStrips(eStripType_Output_Aux)), '1'));
    EXPECT_EQ(InjectedOf(eStripType_Output_Group), "00000000");
    // Kind 5 is the matrix strips, so the last two commands together set matrix 7 and 8. Its final
    // argument is an expression that comes out true.
    Run("OscillatorInject \"Main\" 2 1\nOscillatorInject \"mtx\" 7\nOscillatorInject 5 8 '2 > "
        "1'\n");
    EXPECT_EQ(InjectedOf(eStripType_Output_LCR), "010");
    EXPECT_EQ(InjectedOf(eStripType_Output_Matrix), "00000011");
    // The complete text is compared, including the script's line number in brackets, so the two
    // warnings must come in order with nothing between them.
    EXPECT_THAT(Run("OscillatorInject \"Channel\" 1\nOscillatorInject \"vca\" 1\n"),
                "WARNING!\n"
                "    run.txt [  1] OscillatorInject \"Channel\" 1\n"
                "    The oscillator can only be routed to output strips.\n\n"
                "WARNING!\n"
                "    run.txt [  2] OscillatorInject \"vca\" 1\n"
                "    The oscillator can only be routed to output strips.\n\n");
    // The range starts at 0 because this command takes 0 for all strips of the kind.
    EXPECT_THAT(Run("OscillatorInject \"Group\" 9\n"),
                HasSubstr("Strip number out of range: 9 [0-8]\n"));
    EXPECT_EQ(InjectedOf(eStripType_Output_Group), "00000000");
    // All: inputs and VCAs skipped silently, every output served.
    EXPECT_EQ(Run("OscillatorInject \"All\" 0 0\n"), "");
    // Relies on the output kinds being numbered consecutively from the auxes to the mains. The
    // kind is printed on failure to show which one still has a flag set.
    for (int32_t kind = eStripType_Output_Aux; kind <= eStripType_Output_LCR; ++kind)
        EXPECT_EQ(InjectedOf(kind).find('1'), std::string::npos) << kind;
}
} // namespace
