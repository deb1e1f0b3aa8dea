// The command records of the console's small domains as clients send them: the target steps, the
// mute groups, the matrix and ZK sends with the selection, the console domain's blink and its
// unknown commands, and the records outside the table.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Each test gets its own console, with the handlers installed before its body runs. The tests send
// records and then look at the console's values, or at the reports and the log, and never call a
// handler directly.
class DM_ConsoleCommands : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        // The base setup runs first because the handlers are installed on the console that
        // mConsole points to.
        Kt::SnapshotConsole::SetUp();
        DM_InstallCommandHandlers(*mConsole);
    }
    // Sends a record as a value request to the first commander; arguments left out are zero. The
    // tests check the effect right after the call, so they rely on the handler having run by the
    // time it returns.
    void Command(int32_t inDomain, int32_t inCommand, int32_t inA1 = 0, int32_t inA2 = 0,
                 int32_t inA3 = 0)
    {
        mConsole->mCommanders[0].RequestSetValue(
            DM_Command{inDomain, inCommand, {inA1, inA2, inA3}});
    }
    DM_AudioStrip& Channel(int32_t inIndex) { return mConsole->mStrips.mMicLineStrips[inIndex]; }
};

// From a target, the strip whose selection is requested by a step of the command.
struct TargetCase
{
    DM_StripType mFrom;
    int32_t mCommand;
    DM_StripType mTo;
};

// Commands 0 and 2 step forward and back from input strips, 1 and 3 from the other strips. The
// cases sit mostly on the borders between strip types, where a step has to change type and not
// just the index.
TEST_F(DM_ConsoleCommands, TargetStepsWalkTheCycleOfTheirSide)
{
    const int32_t channels = mConsole->GetNumberStrips(eStripType_Input_MicLine);
    const int32_t mains = mConsole->GetNumberStrips(eStripType_Output_LCR);
    const int32_t zks = mConsole->GetNumberStrips(eStripType_Output_ZK);
    // The cases use mains - 1 as a strip index, which would be -1 without an LCR strip, so the
    // test stops here in that case.
    ASSERT_GT(mains, 0);
    const TargetCase cases[] = {
        {DM_StripType(eStripType_Input_MicLine, 3), 0, DM_StripType(eStripType_Input_MicLine, 4)},
        {DM_StripType(eStripType_Input_MicLine, channels - 1), 0,
         DM_StripType(eStripType_Input_FXReturn, 0)},
        {DM_StripType(eStripType_Input_MicLine, 0), 2,
         DM_StripType(eStripType_Input_FXReturn,
                      mConsole->GetNumberStrips(eStripType_Input_FXReturn) - 1)},
        {DM_StripType(eStripType_VCA, 7), 1, DM_StripType(eStripType_Output_LCR, 0)},
        {DM_StripType(eStripType_Output_Aux, 0), 3, DM_StripType(eStripType_Output_LCR, mains - 1)},
        {DM_StripType(eStripType_Output_LCR, mains - 1), 1, DM_StripType(eStripType_Output_Aux, 0)},
        {DM_StripType(eStripType_Output_Matrix, 0), 3,
         zks > 0 ? DM_StripType(eStripType_Output_ZK, zks - 1)
                 : DM_StripType(eStripType_Output_Aux,
                                mConsole->GetNumberStrips(eStripType_Output_Aux) - 1)},
    };
    for (const TargetCase& test : cases)
    {
        // The commands used are 0 to 3, so the last digit of the trace is the command and the
        // digits before it are the value of the starting strip.
        SCOPED_TRACE(test.mFrom.mValue * 10 + test.mCommand);
        DM_Strip& to = *mConsole->GetStrip(test.mTo);
        // An earlier case can leave the same request on this strip: with a single main, the steps
        // from VCA 7 and from Aux 0 both end on LCR 0. Clearing it makes each case prove its own
        // step.
        to.mSelectionRequest.SetValue(DM_SelectionRequest{});
        DM_StripTarget(*mConsole, test.mFrom.IsAnInput()).SetValue(test.mFrom);
        Command(8, test.mCommand, 1);
        EXPECT_EQ(to.mSelectionRequest.GetValue(), DM_MakeSelectionRequest(true, true));
    }

    // Not while a select-button mode is on.
    DM_Strip& next = Channel(1);
    next.mSelectionRequest.SetValue(DM_SelectionRequest{});
    // From channel 0, command 0 would go on to channel 1, the strip watched here.
    DM_StripTarget(*mConsole, true).SetValue(DM_StripType(eStripType_Input_MicLine, 0));
    mConsole->mSelectButtonMode.SetValue(eSelectButtonMode_MultiAssignToMuteGroup);
    Command(8, 0, 0);
    EXPECT_EQ(next.mSelectionRequest.GetValue(), DM_SelectionRequest{});
}

TEST_F(DM_ConsoleCommands, MuteGroupsSwitchAndMuteTheirMembersAndTheButtonToggles)
{
    // One bit for each mute group, so the groups run from 0 to 7. Channel 0 and aux 1 join group
    // 3, while channel 1 stays out as the counter-check.
    Cmn_SimpleBitMask<8, unsigned char> member;
    member.Set(3, true);
    Channel(0).mMuteGroups.SetValue(member);
    mConsole->mStrips.mAuxStrips[1].mMuteGroups.SetValue(member);

    mConsole->mBlinkPhases[0].SetValue(false);
    Command(12, 0, 3, 1);
    EXPECT_TRUE(mConsole->mMuteGroupSet.GetValue().IsSet(3));
    EXPECT_FALSE(mConsole->mBlinkPhases[0].GetValue()) << "the blink goes on in its step";
    EXPECT_TRUE(Channel(0).mIsMuted.GetValue());
    EXPECT_TRUE(mConsole->mStrips.mAuxStrips[1].mIsMuted.GetValue());
    EXPECT_FALSE(Channel(1).mIsMuted.GetValue());

    // A member unmuted by hand is muted again while its group is on, also by an On for a group
    // already on.
    Channel(0).mIsMuted.SetValue(false);
    Command(12, 0, 3, 1);
    EXPECT_TRUE(Channel(0).mIsMuted.GetValue());
    // An argument of -1 switches the group off. That clears the group's bit but leaves its members
    // muted.
    Command(12, 0, 3, -1);
    EXPECT_FALSE(mConsole->mMuteGroupSet.GetValue().IsSet(3));
    EXPECT_TRUE(Channel(0).mIsMuted.GetValue());

    // Outside the assign mode the button is a toggle.
    Command(13, 0, 3);
    // Group 3 is off at this point, so the first press switches it on and the second one off
    // again.
    EXPECT_TRUE(mConsole->mMuteGroupSet.GetValue().IsSet(3));
    Command(13, 0, 3);
    EXPECT_FALSE(mConsole->mMuteGroupSet.GetValue().IsSet(3));

    // Index 8 is the first one past the last group. The final check for no bits at all also needs
    // group 3 to have been toggled off above.
    Command(12, 0, 8, 1);
    EXPECT_THAT(TakeReports(), HasSubstr("muteGroupIndex >= 0 && muteGroupIndex < "
                                         "cMaxNumberMuteGroups"));
    EXPECT_EQ(mConsole->mMuteGroupSet.GetValue().mBits, 0);
}

TEST_F(DM_ConsoleCommands, AMixSendGoesToTheOtherSelectedMixesOfItsSide)
{
    const DM_StripType matrix1(eStripType_Output_Matrix, 0);
    auto& matrices = mConsole->mStrips.mMatrixStrips;
    auto& zks = mConsole->mStrips.mZKStrips;
    // The strips have different classes, and a braced list in a loop needs one common type, hence
    // the casts to the base pointer.
    for (DM_Strip* strip : {static_cast<DM_Strip*>(&matrices[0]),
                            static_cast<DM_Strip*>(&matrices[2]), static_cast<DM_Strip*>(&zks[1])})
        strip->mIsSelected.SetValue(true);
    // The counter is set by hand to match the three strips selected above, and again to 1 when
    // only matrix 0 is left.
    mConsole->mConsoleCounters[cDM_SelectedOutputsCounter].SetValue(3);

    // The arguments are the mix, the send index and the new state. Matrix 2 and ZK 1 follow matrix
    // 0, while matrix 1 is not selected and keeps send 4 off.
    Command(28, 1, matrix1.mValue, 4, 1);
    EXPECT_TRUE(matrices[0].mSends[4].mIsOn.GetValue());
    EXPECT_TRUE(matrices[2].mSends[4].mIsOn.GetValue());
    EXPECT_TRUE(zks[1].mSends[4].mIsOn.GetValue());
    EXPECT_FALSE(matrices[1].mSends[4].mIsOn.GetValue());

    // Alone, the mix changes by itself; a strip that is no mix is refused.
    matrices[2].mIsSelected.SetValue(false);
    zks[1].mIsSelected.SetValue(false);
    mConsole->mConsoleCounters[cDM_SelectedOutputsCounter].SetValue(1);
    Command(28, 1, matrix1.mValue, 4, 0);
    EXPECT_FALSE(matrices[0].mSends[4].mIsOn.GetValue());
    // Still on from the first command, which shows that the deselected matrix no longer follows.
    EXPECT_TRUE(matrices[2].mSends[4].mIsOn.GetValue());
    Command(28, 1, DM_StripType(eStripType_Output_Aux, 0).mValue, 4, 1);
    EXPECT_THAT(TakeReports(), HasSubstr("'mix' failed"));
}

TEST_F(DM_ConsoleCommands, RecordsOutsideTheTableAreTracedAndChangeNothing)
{
    // Compared at the end, so that neither a refused record nor one that fails its verification
    // may stay behind as the commander's value.
    const DM_Command kept = mConsole->mCommanders[0].GetValue();
    Command(0, 0);
    Command(30, 2);
    Command(26, 9);
    Command(9, 12);
    EXPECT_THAT(TakeReports(), HasSubstr("Command 0 of domain 0 is not in the command table: "
                                         "refused."));
    // Sent a second time, after the first reports were taken, so that the message for domain 30 is
    // checked by itself.
    Command(30, 2);
    EXPECT_THAT(TakeReports(), HasSubstr("Command 2 of domain 30 is not in the command table"));
    // The console domain's unknown commands fail their verification.
    Command(1, 4);
    Command(1, 15);
    // One failure for each of the two commands, 4 and 15.
    EXPECT_EQ(KtLog::Count(TakeReports(), "'false' failed"), 2u);
    EXPECT_EQ(mConsole->mCommanders[0].GetValue(), kept);
}

TEST_F(DM_ConsoleCommands, TheConsoleDomainReachesItsServices)
{
    // The blink restarts with both phases on.
    mConsole->mBlinkPhases[0].SetValue(false);
    // Both phases start off, so the checks pass only if the command switches on each of them.
    mConsole->mBlinkPhases[1].SetValue(false);
    Command(1, 0);
    EXPECT_TRUE(mConsole->mBlinkPhases[0].GetValue());
    EXPECT_TRUE(mConsole->mBlinkPhases[1].GetValue());

    Cmn_String logFolder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(logFolder, eCmn_Folder_Log, true));
    // Has to exist before the command is sent, so that the request to open the file is recorded
    // here.
    Plt_RecordingSystemActions desktop;
    KtLog::Mark mark;
    Command(1, 3);
    // The patch list is written and handed to the desktop to open.
    ASSERT_FALSE(desktop.Requests().empty());
    // The name is joined to the folder without a separator, so the folder's path has to end in
    // one.
    EXPECT_EQ(desktop.Requests().back().mFile, std::string(logFolder.c_str()) + "Untitled.txt");
    Command(1, 2);
    Command(9, 6);
    Command(1, 5, 1);
    // Read once, after all the commands since the mark; the checks look for each text anywhere in
    // it, whatever the order.
    const std::string log = mark.Since();
    EXPECT_THAT(log, HasSubstr("Stage output pair links refreshed: 0 pairs linked."));
    EXPECT_THAT(log, HasSubstr("Script command 6: no script engine is current."));
    EXPECT_THAT(log, HasSubstr("Clearing the console needs the data-model program"));
}
} // namespace
