/*
 * Checks the shared console block from both sides of a process boundary. Where one process is
 * enough, a test builds a console itself and reads its properties, layout fingerprint, lock counts
 * and transaction flag directly. Where the sharing matters, it starts helper programs that read
 * another process's values or try a lock, and judges their output or exit code. The lock and
 * transaction counts are static, so a test that moves them has to bring them back to zero.
 */
#include "Mixcore/Public/DM_SharedConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

TEST(DM_SharedConsole, BuildsItsPropertiesFromOneInDeclarationOrderWithTheirInitialValues)
{
    DM_Property<bool> before; // dropped: the console numbers its own properties
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_TRUE(console->IsCreator());
    EXPECT_EQ(console->GetValueImageOffset(), 0);
    // The first property of the console gets ID 1 although `before` was constructed earlier, and
    // the static count equals the console's own, so `before` is in neither.
    EXPECT_EQ(console->mConsoleSwitches[0].GetPropertyID(), 1u);
    EXPECT_EQ(console->GetPropertyCount(), DM_PropertyBase::GetPropertyCount());
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, console.get());

    EXPECT_TRUE(console->mConsoleSwitches[1].GetValue());
    const bool interaction[6] = {false, true, false, true, true, true};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(console->mInteractionSwitches[i].GetValue(), interaction[i]) << i;
    EXPECT_STREQ(console->mRackColumnNames[3].GetValue().mText, "Rack 4");
    EXPECT_TRUE(console->mTransactionFlag.IsSentInline());
    EXPECT_EQ(console->mTapTempo.GetValue(), 120000);
    EXPECT_EQ(console->mMTCStartTime.GetValue().GetField(eTimeCodeField_Hours), 1);
    EXPECT_EQ(console->mMIDIProgramChangeChannel.GetValue(), 15);
    EXPECT_EQ(console->mMonitorDelay.GetValue(), 0);
    // The strips keep online copies; the console-wide switches before them do not.
    EXPECT_TRUE(console->mStrips.mMicLineStrips[0].mFader.IsPreviewable());
    EXPECT_TRUE(console->mStrips.mLCRStrips[2].mIsMuted.IsPreviewable());
    EXPECT_FALSE(console->mSnapshotSelectionRange.IsPreviewable());
    EXPECT_TRUE(console->mXFade.IsPreviewable());
    EXPECT_FALSE(console->mSnapshotOption.IsPreviewable());
    EXPECT_EQ(console->mSnapshotOption.GetValue(), -1);
    EXPECT_TRUE(console->mStageInputSwitches[95].GetValue());

    for (int32_t unit = 0; unit < 7; ++unit)
    {
        // Both rows are switched on first; switches that were still off would pass the check below
        // even if the clear did nothing.
        console->mFOHUnitSwitchesA[unit].SetStoredValue(true);
        console->mFOHUnitSwitchesB[unit].SetStoredValue(true);
    }
    console->ClearFOHUnitSwitches();
    for (int32_t unit = 0; unit < 7; ++unit)
        EXPECT_FALSE(console->mFOHUnitSwitchesA[unit].GetValue() ||
                     console->mFOHUnitSwitchesB[unit].GetValue())
            << unit;
    EXPECT_EQ(console->mStrips.mGroupStrips[5].GetStripType().GetIndex(), 5);

    // A second build of the same class agrees on the layout.
    uint64_t fingerprint = console->GetLayoutFingerprint();
    console.reset();
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, nullptr);
    auto again = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_EQ(again->GetLayoutFingerprint(), fingerprint);
    EXPECT_EQ(again->CheckCompatibility(), nullptr);
}

TEST(DM_SharedConsole, ClientReadsTheDataModelsValuesAndRefusesAnotherLayout)
{
    // The reader starts first and waits for the block.
    Kt::Child reader("kt_console_peer", {"read"});
    Kt::Child creator("kt_console_peer", {"create", "-300", "1", "Drums"});
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    ASSERT_EQ(line, "ready");

    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line,
              "fader=-300 mute=1 rack=Drums effects=1 first=Drums snapshots=1 snapshot=Drums");
    EXPECT_EQ(reader.Wait(), 0);

    std::string output;
    // The creator is still running, as its input is closed only below, so this other program meets
    // an existing block. It must end with exit code 1 and print just the refusal text and a
    // newline.
    EXPECT_EQ(Kt::RunProgram("kt_console_probe_peer", {"read"}, &output), 1);
    EXPECT_EQ(output, std::string(DM_SharedConsole::cIncompatibleClientText) + "\n");

    creator.CloseInput();
    EXPECT_EQ(creator.Wait(), 0);
}

namespace
{
// 0: another process can take the block's lock now; 1: this process holds it.
int OtherProcessTries(const char* inBlockName)
{
    // The lock's name is the block's name followed by " - Mutex". The try is made in a child
    // process because the hold belongs to this whole process, and the child's exit code is handed
    // back unchanged.
    return Kt::RunProgram("kt_console_peer", {"trylock", std::string(inBlockName) + " - Mutex"});
}
} // namespace

TEST(DM_SharedConsole, CountedLocksHoldTheBlockForTheProcessUntilTheLastRelease)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_EQ(console->GetNumberSnapshots(), 0);
    EXPECT_EQ(console->GetNumberEffectTypes(), 0);
    EXPECT_EQ(console->GetNthEffectTypeRecord(999)->mSmallValues[1], -1);
    EXPECT_EQ(console->GetEventList() - reinterpret_cast<uint8_t*>(console->GetSnapshotList()),
              30945032);
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 0);

    // Two acquires make the count 2. The first release leaves 1 and the lock stays taken for
    // others; the second brings 0 and frees it. The effect types block has its own lock and is
    // free meanwhile.
    DM_SnapshotsCount::Acquire();
    DM_SnapshotsCount::Acquire();
    EXPECT_TRUE(console->IsSnapshotsLocked());
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 1);
    EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 0);
    DM_SnapshotsCount::Release();
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 1);
    // The last hold ends on another thread: the lock is the process's, not the thread's.
    std::thread releaser([] { DM_SnapshotsCount::Release(); });
    releaser.join();
    EXPECT_FALSE(console->IsSnapshotsLocked());
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 0);

    KtLog::Mark mark;
    // A release with the count at 0 is reported and leaves it at 0, unlike a transaction end,
    // which goes on to -1.
    DM_SnapshotsCount::Release();
    EXPECT_NE(mark.Since().find("sCount > 0"), std::string::npos);
    EXPECT_EQ(DM_SnapshotsCount::GetCount(), 0);

    {
        DM_EffectTypesLock lock;
        EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 1);
    }
    EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 0);
}

TEST(DM_SharedConsole, TheTransactionFlagIsOnFromTheFirstBeginToTheLastEnd)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    {
        DM_ConsoleTransaction outer;
        EXPECT_TRUE(console->mTransactionFlag.GetValue());
        {
            // The inner pair takes the count from 1 to 2 and back to 1, so the flag is still on
            // after it; the outer end reaches 0 and turns it off.
            DM_ConsoleTransaction inner;
        }
        EXPECT_TRUE(console->mTransactionFlag.GetValue());
    }
    EXPECT_FALSE(console->mTransactionFlag.GetValue());

    // An unbalanced end is reported and still counts.
    KtLog::Mark mark;
    DM_ConsoleTransaction::End();
    EXPECT_NE(mark.Since().find("sTransactionCount > 0"), std::string::npos);
    EXPECT_EQ(DM_ConsoleTransaction::GetCount(), -1);
    // This begin is reported because the count is -1 when it starts. It raises the count to 0
    // rather than 1, so the flag stays off and the static count is level again for later tests.
    DM_ConsoleTransaction::Begin();
    EXPECT_NE(mark.Since().find("sTransactionCount >= 0"), std::string::npos);
    EXPECT_EQ(DM_ConsoleTransaction::GetCount(), 0);
    EXPECT_FALSE(console->mTransactionFlag.GetValue());
}
