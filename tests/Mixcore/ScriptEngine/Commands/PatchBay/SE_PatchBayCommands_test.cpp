// Patch points made and removed by scripts, through the console's routing behaviours: inputs on
// channels and FX returns, outputs on output strips and the monitor bus, direct outputs with their
// pick-off points, and hardware inserts; the group and pick-off words.
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_PatchBayWords.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

class SE_PatchBayCommands : public KtSE::ConsoleScripts
{
protected:
    // Both stage racks and the FOH connectors are there.
    Kt::Kt_FakePatchBayHardware mHardware;

    // The answer is read from the console's own output assignments, so it shows what a command
    // really stored. A point nobody uses compares equal to a default DM_OutputUser, which is how
    // the tests below prove a removal.
    DM_OutputUser Owner(int32_t inGroup, int32_t inNumber)
    {
        DM_OutputUser user;
        mConsole->mOutputAssignments.GetValue().GetAssignment(
            DM_PatchBayIO::FromRaw(SE_PatchBayPoint(inGroup, inNumber, false)), user);
        return user;
    }
    // Builds the value a test expects Owner to give. The number counts from 1, as in the scripts;
    // inDirect is true for a patch made by PatchDirect and false for one made by PatchOutput.
    static DM_OutputUser StripOutput(int32_t inKind, int32_t inNumber, ESide inSide, bool inDirect)
    {
        DM_OutputUser user;
        user.InitAsStripOutput(SE_MakeStripType(inKind, inNumber), inSide, inDirect);
        return user;
    }
};

TEST_F(SE_PatchBayCommands, GroupAndPickOffWordsIgnoreBlanksHyphensAndCase)
{
    struct Case
    {
        const char* mWord;
        int32_t mGroup;
    };
    for (const Case& c : {Case{"Stage 1", 1}, Case{"STAGE-1", 1}, Case{"s2", 2}, Case{"FOH", 3},
                          Case{"fohcore", 3}, Case{"FOH-Misc", 4}, Case{"foh misc", 4},
                          Case{"FOHM", 4}, Case{"trackmill", 5}, Case{"jz", 5}, Case{"5", 5}})
        EXPECT_EQ(SE_ParsePatchBayName(c.mWord), c.mGroup) << c.mWord;
    // The numbers are those a channel stores in mDirectOutPickOffPoint: the direct output test
    // below reads 0 after "top" and 2 after "post".
    for (const Case& c : {Case{"Top Of Channel", 0}, Case{"t", 0}, Case{"Insert-Return", 1},
                          Case{"pre", 2}, Case{"POST FADER", 2}})
        EXPECT_EQ(SE_ParsePickOffPoint(c.mWord), c.mGroup) << c.mWord;
    // The second line names a valid group, so its refusal comes from the pick-off word. Its
    // message also shows that the script runs on after the refused first line.
    const std::string trace = Run("GetNumberPatchPoints \"Stage 9\" v\n"
                                  "PatchDirect \"ch\" 1 \"l\" \"middle\" \"FOH\" 1 1\n");
    EXPECT_THAT(trace, HasSubstr("Invalid patchbay name: 'Stage 9'\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid pick-off point name: 'middle'\n"));
}

TEST_F(SE_PatchBayCommands, InputsArePatchedAndRemoved)
{
    Run("GetNumberPatchPoints \"Stage1\" stage\n");
    // Without points on this stage rack the patches below would have nothing to connect to, so the
    // test stops here.
    ASSERT_GT(Variable("stage").AsInteger(), 0);
    // Scripts count channels from 1 and Channel() counts from 0, so channel 1 is Channel(0). An
    // empty trace means that the command had nothing to refuse.
    EXPECT_EQ(Run("PatchInput \"Stage1\" 1 \"channel\" 1 \"l\" 1\n"), "");
    EXPECT_EQ(Channel(0).mInput[eSide_Left].GetValue().GetRaw(), 0x900);
    Run("PatchInput \"Stage1\" 1 \"channel\" 1 \"l\" 0\n");
    EXPECT_EQ(Channel(0).mInput[eSide_Left].GetValue().GetRaw(), 0);

    // Index 1 is the script's FX return 2. It is made mono so that the right side asked for in the
    // next script does not exist.
    mConsole->mStrips.mFXReturnStrips[1].mIsStereo.SetValue(false);
    // The first five lines are each wrong in one respect, so each message belongs to one line. The
    // last, with "None", has no message among those checked; the zero inputs at the end show that
    // it patched nothing.
    const std::string trace = Run("PatchInput \"Stage2\" 48 \"fx\" 2 \"r\" 1\n"
                                  "PatchInput \"Stage1\" 1 \"aux\" 1 \"l\" 1\n"
                                  "PatchInput \"Stage1\" 1 \"ch\" 49 \"l\" 1\n"
                                  "PatchInput \"Stage1\" 0 \"ch\" 1 \"l\" 1\n"
                                  "PatchInput \"Stage1\" 1 \"ch\" 1 \"up\" 1\n"
                                  "PatchInput \"Stage1\" 1 \"None\" 1 \"l\" 1\n");
    // The patch bay message is cut before its upper limit, which depends on how many points the
    // fake hardware offers.
    for (const char* message :
         {"The strip 'fx 2' is not stereo.\n", "'aux' is not an input.\n",
          "Strip number out of range: ch 49 [1-48]\n", "Patch Bay number out of range: 0 [1-",
          "Invalid channel side count for 'up'.\n"})
        EXPECT_THAT(trace, HasSubstr(message));
    EXPECT_EQ(mConsole->mStrips.mFXReturnStrips[1].mInput[eSide_Right].GetValue().GetRaw(), 0);
    EXPECT_EQ(Channel(0).mInput[eSide_Left].GetValue().GetRaw(), 0);
}

TEST_F(SE_PatchBayCommands, OutputsGoToStripsOrTheMonitorBusAndAreFreed)
{
    EXPECT_EQ(Run("PatchOutput \"aux\" 2 \"l\" \"FOH\" 3 1\n"), "");
    // FOH is group 3 in the word table above, so the script's FOH 3 is read back as group 3,
    // number 3.
    EXPECT_EQ(Owner(3, 3), StripOutput(eStripType_Output_Aux, 2, eSide_Left, false));
    // The monitor bus is the mains' number 4, beyond the three mains.
    EXPECT_EQ(Run("PatchOutput \"main\" 4 \"l\" \"FOH\" 1 1\n"), "");
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Left);
    EXPECT_EQ(Owner(3, 1), monitor);
    // Output 3 belongs to aux 2, yet the line that frees it names group 1: a removal does not have
    // to name the strip that made the patch.
    Run("PatchOutput \"main\" 4 \"l\" \"FOH\" 1 0\nPatchOutput \"group\" 1 \"l\" \"FOH\" 3 0\n");
    EXPECT_EQ(Owner(3, 1), DM_OutputUser());
    EXPECT_EQ(Owner(3, 3), DM_OutputUser());

    const std::string trace = Run("PatchOutput \"channel\" 1 \"l\" \"Stage1\" 1 1\n"
                                  "PatchOutput \"aux\" 99 \"l\" \"Stage1\" 1 1\n");
    EXPECT_THAT(trace, HasSubstr("'channel' is not a valid output strip.\n"));
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: aux 99 [1-"));
    EXPECT_EQ(Owner(1, 1), DM_OutputUser());
}

TEST_F(SE_PatchBayCommands, DirectOutputsSetTheirPickOffEvenWhenRemoved)
{
    EXPECT_EQ(Run("PatchDirect \"channel\" 3 \"l\" \"top\" \"Stage1\" 5 1\n"), "");
    EXPECT_EQ(Channel(2).mDirectOutPickOffPoint.GetValue(), 0);
    EXPECT_EQ(Owner(1, 5), StripOutput(eStripType_Input_MicLine, 3, eSide_Left, true));
    // The last argument, 0, frees the point, while "post" replaces the stored pick-off 0 with 2 in
    // the same command.
    EXPECT_EQ(Run("PatchDirect \"channel\" 3 \"l\" \"post\" \"Stage1\" 5 0\n"), "");
    EXPECT_EQ(Channel(2).mDirectOutPickOffPoint.GetValue(), 2);
    EXPECT_EQ(Owner(1, 5), DM_OutputUser());
    EXPECT_THAT(Run("PatchDirect \"vca\" 1 \"l\" \"top\" \"Stage1\" 5 1\n"),
                HasSubstr("'vca' is not a valid direct output.\n"));
}

TEST_F(SE_PatchBayCommands, HardwareInsertsUseTheFOHAnalogGroupOnly)
{
    EXPECT_EQ(Run("PatchInsert \"channel\" 1 \"l\" \"FOH\" 2 1\n"), "");
    // The stored number counts from 0 within its group, so FOH 2 ends in 1.
    EXPECT_EQ(Channel(0).mHWInsertPatch[eSide_Left].GetValue().GetRaw(), 0x301);
    Run("PatchInsert \"channel\" 1 \"l\" \"FOH\" 2 0\n");
    EXPECT_EQ(Channel(0).mHWInsertPatch[eSide_Left].GetValue().GetRaw(), 0);
    // The refusal shows the argument as written, quotes included, or the variable's name.
    const std::string trace = Run("Set where \"Stage1\"\n"
                                  "PatchInsert \"channel\" 1 \"l\" \"Stage1\" 1 1\n"
                                  "PatchInsert \"channel\" 1 \"l\" where 1 1\n"
                                  "PatchInsert \"vca\" 1 \"l\" \"FOH\" 1 1\n"
                                  "PatchInsert \"channel\" 1 \"r\" \"FOH\" 1 1\n");
    EXPECT_THAT(trace, HasSubstr("Invalid HW insert '\"Stage1\"'.\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid HW insert 'where'.\n"));
    EXPECT_THAT(trace, HasSubstr("Strip 'vca' is not a valid output.\n"));
    // This refusal depends on channel 1 being mono, which the test does not set itself but takes
    // from the fixture's console.
    EXPECT_THAT(trace, HasSubstr("The strip 'channel 1' is not stereo.\n"));
    // Two of the refused lines aimed at this very side, which the removal above had left at 0.
    EXPECT_EQ(Channel(0).mHWInsertPatch[eSide_Left].GetValue().GetRaw(), 0);
}
} // namespace
