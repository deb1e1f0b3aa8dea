/*
 * Checks the shared console from both sides: as the object that a data model builds and as the
 * data that client processes read. Tests within one process build a console, which makes itself
 * known through static pointers and clears them when it is destroyed; they check numbering,
 * initial values, flags, inline sending, locks and transactions. Where two programs matter, child
 * processes play the data model and the client. A creating child prints "ready" once it can be
 * read and keeps running until its input is closed, so a test must read that line before it relies
 * on the data.
 */
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

TEST(DM_SharedConsole, BuildsItsPropertiesFromOneInDeclarationOrderWithTheirInitialValues)
{
    DM_Property<bool> before; // dropped: the console numbers its own properties
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_TRUE(console->IsCreator());
    // No block was given, so the object itself is the start of the value image and the offset is
    // 0.
    EXPECT_EQ(console->GetValueImageOffset(), 0);
    // The numbering starts again at 1 even though the property above was built first.
    EXPECT_EQ(console->mConsoleSwitches[0].GetPropertyID(), 1u);
    EXPECT_EQ(console->GetPropertyCount(), DM_PropertyBase::GetPropertyCount());
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, console.get());

    EXPECT_TRUE(console->mConsoleSwitches[1].GetValue());
    // The six switches do not share one initial value, so each is compared with its own entry.
    const bool interaction[6] = {false, true, false, true, true, true};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(console->mInteractionSwitches[i].GetValue(), interaction[i]) << i;
    EXPECT_STREQ(console->mRackColumnNames[3].GetValue().mText, "Rack 4");
    EXPECT_TRUE(console->mTransactionFlag.IsSentInline());
    EXPECT_EQ(console->mTapTempo.GetValue(), 120000);
    EXPECT_EQ(console->mMTCStartTime.GetValue().GetField(eTimeCodeField_Hours), 1);
    EXPECT_EQ(console->mMIDIRecallOutputChannel.GetValue(), 15);
    EXPECT_EQ(console->mMonitorDelay.GetValue(), 0);
    // The strips keep online copies; the console-wide switches before them do not.
    EXPECT_TRUE(console->mStrips.mMicLineStrips[0].mFader.IsPreviewable());
    EXPECT_TRUE(console->mStrips.mLCRStrips[2].mIsMuted.IsPreviewable());
    EXPECT_FALSE(console->mSnapshotSelectionRange.IsPreviewable());
    EXPECT_TRUE(console->mXFade.IsPreviewable());
    EXPECT_FALSE(console->mSnapshotOption.IsPreviewable());
    EXPECT_EQ(console->mSnapshotOption.GetValue(), -1);
    EXPECT_TRUE(console->mStageOutputMutes[95].GetValue());

    for (int32_t unit = 0; unit < 7; ++unit)
    {
        // The switches are turned on first; otherwise the clearing below would have nothing to
        // show.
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
    // The answer is null when the size and layout agree; otherwise it is the text of the
    // complaint.
    EXPECT_EQ(again->CheckCompatibility(sizeof(DM_SharedConsole)), nullptr);
}

// A client that rebuilds its copy after the data model restarts builds a second console in one
// process: nothing of the first may stay reachable (the sanitizer build sees any use of it).
TEST(DM_SharedConsole, ASecondConsoleOfTheProcessReachesNothingOfTheFirst)
{
    // The world is set up before either console, and its sender records what the second one sends.
    Kt::Kt_PropertyWorld world;
    auto first = std::make_unique<DM_SharedConsole>(nullptr);
    first.reset();
    // The interfaces each keep a static pointer to the console. If one survived the reset, code
    // that goes through it would reach freed memory.
    EXPECT_EQ(DM_IF_StripConsole::sConsole, nullptr);
    EXPECT_EQ(DM_IF_ControlConsole::sConsole, nullptr);
    EXPECT_EQ(DM_IF_StripQueries::sQueries, nullptr);
    EXPECT_EQ(DM_IF_StripConfiguration::sConfiguration, nullptr);

    auto second = std::make_unique<DM_SharedConsole>(nullptr);
    second->mStrips.mMicLineStrips[0].mFader.SetValue(-100);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    // The preview write must not touch the live value: after the mode is turned off, the fader
    // reads -100 again and not -200.
    second->mStrips.mMicLineStrips[0].mFader.SetValue(-200);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    EXPECT_EQ(second->mStrips.mMicLineStrips[0].mFader.GetValue(), -100);
    // Dropping the earlier messages leaves the inline values alone to be counted.
    world.mSender.mMessages.clear();
    DM_PropertyBase::SendInlineValues(kClientMask_GUI, kValueMsgKind_Value);
    // Nine is the number of inline properties that one console registers. Entries left over from
    // the first console would raise the count or be read after their memory is gone.
    EXPECT_EQ(world.mSender.mMessages.size(), 9u);
    // Going through the changed properties would touch anything of the first console that was
    // still listed.
    DM_PropertyBase::NotifyChangedProperties();
}

// Both programs number the console's properties the same way only when the numbers follow the
// members' places in the object.
TEST(DM_SharedConsole, NumbersEveryPropertyInTheOrderOfItsPlaceInTheObject)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    // The walk starts at the object's own address, so the first property must lie behind it, and
    // each later one behind the property before.
    const char* previous = reinterpret_cast<const char*>(console.get());
    for (uint32_t id = 1; id <= console->GetPropertyCount(); ++id)
    {
        const char* place = reinterpret_cast<const char*>(DM_PropertyBase::GetProperty(id));
        ASSERT_GT(place, previous) << id;
        // One past the console is the upper bound: a property that lived outside the object could
        // not be found at the same place by another program.
        ASSERT_LT(place, reinterpret_cast<const char*>(console.get() + 1)) << id;
        previous = place;
    }
}

TEST(DM_SharedConsole, GivesTheSettingsTheirInitialValuesAndMarks)
{
    // The short names keep the table below readable; together they form the mask that is applied
    // to each property's flags.
    constexpr uint32_t A = DM_PropertyBase::cFlagAlwaysPublish;
    constexpr uint32_t N = DM_PropertyBase::cFlagNotCounted;
    constexpr uint32_t P = DM_PropertyBase::cFlagPreviewable;
    constexpr uint32_t I = DM_PropertyBase::cFlagSentInline;
    constexpr uint32_t C = DM_PropertyBase::cFlagChanged;
    Kt_FakeRack rack;
    // Two different numbers, so that a mix-up of input and output ports would show in the two slot
    // counts checked further down.
    rack.mFreeInputPorts = 17;
    rack.mFreeOutputPorts = 9;
    // The console reads the free ports while it is being built, so the rack has to be in place
    // before the next line. It is taken out right after, because the pointer refers to a local
    // object.
    gFXRack = &rack;
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    gFXRack = nullptr;
    DM_SharedConsole& c = *console;

    struct Case
    {
        const char* mName;
        const DM_PropertyBase& mProperty;
        uint32_t mFlags; // of A, N, P, I and C
    };
    // The indices are mostly the first or last of an array, or the two neighbours where the flags
    // change: state switch 1 is published always, state switch 9 is not.
    const Case cases[] = {
        {"delay compensation", c.mDelayCompensationMode, 0},
        {"input gain", c.mInputGains[95], P},
        {"pad", c.mPads[0], P},
        {"output routing", c.mOutputAssignments, P},
        {"kept gain", c.mMicPreGainsKept[0], 0},
        {"stage input card", c.mStageInputCards[0], 0},
        {"stage bytes", c.mStageBytes[1], N},
        {"stage switch", c.mStageSwitch, C},
        {"fader banking", c.mNumberFadersInBank, I | A | N},
        {"blink phase", c.mBlinkPhases[1], A | N},
        {"store command", c.mStoreCommand, A | N},
        {"state switch 1", c.mStateSwitches[0], A | N},
        {"state switch 9", c.mStateSwitches[8], N},
        {"surface capabilities", c.mSurfaceCapabilities, A | N | C},
        {"units layout", c.mFOHUnitsLayout, I},
        {"console type", c.mConsoleType, I | A | N},
        {"input strip layout", c.mInputStripLayout, I | A | C},
        {"snake control", c.mSnakeControls[1], A | N},
        {"snake", c.mSnakes[1], 0},
        {"fan status", c.mFanStatus, N},
        {"client sync", c.mClientSync, A | N},
        {"transaction", c.mTransactionFlag, I | C},
        {"link entry", c.mLinkProgram.mEntries[1].mName, N | C},
        {"rack slot effect type", c.mRackSlots[99].mEffectType, 0},
        {"rack slot in circuit", c.mRackSlots[99].mInCircuit, P},
        {"graphic EQ band", c.m31BandEQs[23].mBandGains[30], P},
        {"system locked", c.mSystemLocked, A | N},
        {"core control mode", c.mCoreControlMode, A | N},
        {"tap tempo", c.mTapTempo, A | N},
        {"snapshot list value", c.mSelectedPlugInRow, N},
        {"snapshot list switch", c.mPlugInRowsSelected[99], N},
        {"stage output mute", c.mStageOutputMutes[95], N},
        {"first console counter", c.mConsoleCounters[0], 0},
        {"second console counter", c.mConsoleCounters[1], A | N},
        {"local output switch", c.mLocalOutputSwitch, N},
        {"first MTC switch", c.mMTCSwitches[0], 0},
        {"second MTC switch", c.mMTCSwitches[1], N},
        {"MTC generate state", c.mMTCGenerateState, N},
        {"recording MIDI", c.mIsRecordingMIDI, N},
        {"foot switch", c.mFootSwitches[1], N},
        {"switch LED behaviour", c.mSwitchLEDBehavior, N},
        {"LED brightness", c.mLEDBrightness, N},
    };
    // Flags outside the five are masked off, so an expected 0 means that none of these five is
    // set, not that the property has no flags.
    for (const Case& test : cases)
        EXPECT_EQ(test.mProperty.GetFlags() & (A | N | P | I | C), test.mFlags) << test.mName;

    EXPECT_EQ(c.mDelayCompensationMode.GetValue(), 2);
    EXPECT_EQ(c.mLinkProgram.mTCPPort.GetValue(), 29292);
    EXPECT_EQ(c.mSurfaceGatePage.cNumberControls, 20);
    EXPECT_TRUE(c.mStageAviomAutoLink[11].GetValue());
    EXPECT_EQ(c.mMADIChannelFormats2[1].GetValue(), 1);
    EXPECT_EQ(c.mMADIInputSources2[1].GetValue(), 0);
    EXPECT_EQ(c.mRackState.GetValue(), 3);
    EXPECT_FALSE(c.mMiscOptions[0].GetValue());
    EXPECT_TRUE(c.mMiscOptions[1].GetValue());
    // Switches 19 and 21 start on with switch 20 off between them, so the block cannot be filled
    // with one value.
    EXPECT_TRUE(c.mOptionSwitches[18].GetValue() && c.mOptionSwitches[20].GetValue());
    EXPECT_FALSE(c.mOptionSwitches[19].GetValue());
    EXPECT_STREQ(c.mGPIInputNames[0].GetValue().mText, "Input 1");
    // Exactly eight characters are compared, the length of "Output 8", so the check does not
    // depend on a terminator behind them.
    EXPECT_EQ(std::string(c.mGPIOutputNames[7].GetValue().mText, 8), "Output 8");
    EXPECT_EQ(std::string(c.mFootSwitchNames[1].GetValue().mText, 8), "Switch 2");
    EXPECT_EQ(c.mModuleValue.GetValue(), -1);
    EXPECT_EQ(c.mLEDBrightness.GetValue(), 100);
    EXPECT_EQ(c.mLittliteBrightness.GetValue(), 100);
    EXPECT_TRUE(c.mEventsActive.GetValue());
    EXPECT_TRUE(c.mInteractionLastSwitches[0].GetValue());
    EXPECT_FALSE(c.mInteractionLastSwitches[1].GetValue());
    EXPECT_EQ(c.mExtIntControlTypes[7].GetValue(), -1000);
    // The sends take the rack's free input ports and the returns its free output ports, 17 and 9
    // as set above.
    EXPECT_EQ(c.mTDMSlotsAvailableForFXSends.GetValue(), 17);
    EXPECT_EQ(c.mTDMSlotsAvailableForFXReturns.GetValue(), 9);
    EXPECT_EQ(c.mMonitorDelay.mMaximum, 36000);
    EXPECT_EQ(c.mSelectedMIDIRow.GetValue(), -1);

    // The console-wide switches whose initial values are not all alike.
    struct Switch
    {
        const char* mName;
        const DM_Property<bool>& mProperty;
        bool mInitial;
    };
    // Neighbours with different values are listed together where possible, to catch a run of
    // initial values that is one place off. The last entry has no fixed value: it is on unless the
    // program runs stand-alone.
    const Switch switches[] = {
        {"meter option", c.mMeterOption, true},
        {"monitor switch 3", c.mMonitorSwitches[2], true},
        {"monitor option 2", c.mMonitorOptions[1], true},
        {"monitor option 3", c.mMonitorOptions[2], false},
        {"talkback option 5", c.mTalkbackOscOptions[4], false},
        {"talkback option 6", c.mTalkbackOscOptions[5], true},
        {"matrix option 2", c.mMatrixZKOptions[1], true},
        {"matrix option 3", c.mMatrixZKOptions[2], false},
        {"matrix switch 5", c.mMatrixZKSwitches[4], true},
        {"misc switch 2", c.mMiscSwitches[1], true},
        {"misc switch 3", c.mMiscSwitches[2], false},
        {"snapshot option 2", c.mSnapshotOptions[1], false},
        {"snapshot option 4", c.mSnapshotOptions[3], true},
        {"interaction switch 2", c.mInteractionMoreSwitches[1], true},
        {"the page follows the selection", c.mStripTargetOptions[0], true},
        {"local output switch", c.mLocalOutputSwitch, !LS_Startel::IsStandAlone()},
    };
    for (const Switch& test : switches)
        EXPECT_EQ(test.mProperty.GetValue(), test.mInitial) << test.mName;
}

// Inline values are resent to a client that connects, in the order the console registered them.
TEST(DM_SharedConsole, RegistersItsInlinePropertiesInTheirOrder)
{
    // The world must exist before the console so that its sender receives the messages.
    Kt::Kt_PropertyWorld world;
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    DM_PropertyBase::SendInlineValues(kClientMask_GUI, kValueMsgKind_Value);
    std::vector<uint32_t> sent;
    for (const Kt::Kt_Message& message : world.mSender.mMessages)
        sent.push_back(message.mHeader & DM_PropertyBase::cPropertyIDMask);
    const DM_SharedConsole& c = *console;
    // The sync flags make themselves inline as they are built.
    EXPECT_EQ(sent, (std::vector<uint32_t>{
                        c.mSyncFlags[0].GetPropertyID(), c.mSyncFlags[1].GetPropertyID(),
                        c.mSyncFlags[2].GetPropertyID(), c.mVariableGroupsEnabled.GetPropertyID(),
                        c.mInputStripLayout.GetPropertyID(), c.mConsoleType.GetPropertyID(),
                        c.mNumberFadersInBank.GetPropertyID(), c.mFOHUnitsLayout.GetPropertyID(),
                        c.mTransactionFlag.GetPropertyID()}));
}

// A live block of another build keeps its own size; a smaller one is refused, and nothing of the
// half-built console stays behind (the sanitizer build's leak check sees its block objects).
TEST(DM_SharedConsole, RefusesATooSmallLiveBlockAndLeavesNothingBehind)
{
    // The test plays another program that holds a snapshots block of just 16 bytes, far below what
    // the console needs.
    IPC_SharedMemory stale(cSnapshotsBlockName);
    ASSERT_TRUE(stale.Create(16));
    stale.Lock(false);
    EXPECT_THROW(std::make_unique<DM_SharedConsole>(nullptr), std::runtime_error);
    // C++ does not run the destructor of an object whose constructor threw, so these pointers are
    // null only if the failing path clears them itself.
    EXPECT_EQ(DM_SharedConsole::GetConsole(), nullptr);
    EXPECT_EQ(DM_IF_SharedConsole::sConsole, nullptr);
    IPC_SharedMemory dataModelData(cDataModelDataName);
    // The second way to start, building the console inside a given block, has to fail on the same
    // stale block.
    EXPECT_THROW(DM_ServerConsole::CreateInBlock(dataModelData), std::runtime_error);
    // The block made for the failed start is removed, or the data model started below would meet
    // it.
    dataModelData.Delete();

    // The failed starts left no block lock held: once the stale block is gone a data model starts.
    stale.Delete();
    // A separate process makes the attempt, since a lock still held by this one would stop it. The
    // arguments after "create" are the fader, the mute and the name it uses.
    Kt::Child creator("kt_console_peer", {"create", "0", "0", "Stage"});
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    EXPECT_EQ(line, "ready");
    // Closing the input tells the child to finish, and an exit code of 0 confirms that it ended
    // normally.
    creator.CloseInput();
    EXPECT_EQ(creator.Wait(), 0);
}

TEST(DM_SharedConsole, ClientReadsTheDataModelsValuesAndRefusesAnotherLayout)
{
    // The reader starts first and waits for the block.
    Kt::Child reader("kt_console_peer", {"read"});
    // The values are chosen to be recognised in the reader's line: fader -300, mute 1, and "Drums"
    // as the rack, first effect and snapshot name.
    Kt::Child creator("kt_console_peer", {"create", "-300", "1", "Drums"});
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    ASSERT_EQ(line, "ready");

    ASSERT_TRUE(reader.ReadLine(line));
    // Forty channels of the 48 that the console has room for, followed by the values that the
    // creator was given. Each part after the mute comes from a different place, so one line covers
    // several blocks.
    EXPECT_EQ(line,
              "channels=40 of 48 fader=-300 mute=1 rack=Drums effects=1 first=Drums snapshots=1 "
              "snapshot=Drums");
    EXPECT_EQ(reader.Wait(), 0);

    std::string output;
    // This program is refused because of its layout: it prints the text for an incompatible client
    // and exits with 1. The creator is still running, so there is a live console to refuse.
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
    // A second process has to try the lock, because a hold counts for the whole process and an
    // attempt from here would not show what others see. The lock's name is the block's name with "
    // - Mutex" added.
    return Kt::RunProgram("kt_console_peer", {"trylock", std::string(inBlockName) + " - Mutex"});
}
} // namespace

// A client that runs on while the data model restarts reads the new data model's console: the new
// data model builds it again in the blocks the client still holds.
TEST(DM_SharedConsole, ARunningClientSeesTheValuesOfARestartedDataModel)
{
    std::string line;
    // Held by pointer so that the first data model can be dropped completely before the second one
    // starts.
    auto first = std::make_unique<Kt::Child>(
        "kt_console_peer", std::vector<std::string>{"create", "-300", "1", "Drums"});
    ASSERT_TRUE(first->ReadLine(line));
    ASSERT_EQ(line, "ready");
    // In "watch" mode the child prints its line once at the start and again for each line it is
    // sent, keeping its blocks open in between.
    Kt::Child reader("kt_console_peer", {"watch"});
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line,
              "channels=40 of 48 fader=-300 mute=1 rack=Drums effects=1 first=Drums snapshots=1 "
              "snapshot=Drums");

    // The first data model must have ended before the next starts; from then on the reader alone
    // keeps the blocks alive.
    first->CloseInput();
    EXPECT_EQ(first->Wait(), 0);
    first.reset();
    // All three arguments differ from the first run, so an old value in the second line could not
    // go unnoticed.
    Kt::Child second("kt_console_peer", {"create", "-100", "0", "Bass"});
    ASSERT_TRUE(second.ReadLine(line));
    ASSERT_EQ(line, "ready");

    // The empty line asks the reader for a new reading. It is sent after "ready", when the second
    // console is complete.
    ASSERT_TRUE(reader.Write("\n"));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line,
              "channels=40 of 48 fader=-100 mute=0 rack=Bass effects=1 first=Bass snapshots=1 "
              "snapshot=Bass");
    reader.CloseInput();
    EXPECT_EQ(reader.Wait(), 0);
    second.CloseInput();
    EXPECT_EQ(second.Wait(), 0);
}

// A data model that starts while another program still holds its blocks finds them as the last
// one left them: it clears the snapshot list and the ring buffer.
TEST(DM_SharedConsole, ADataModelClearsTheLiveBlocksItReuses)
{
    IPC_SharedMemory snapshots(cSnapshotsBlockName);
    IPC_SharedMemory ring(cRingBufferBlockName);
    for (auto [block, size] :
         {std::pair{&snapshots, cSnapshotsBlockSize}, std::pair{&ring, cRingBufferBlockSize}})
    {
        ASSERT_TRUE(block->Create(size));
        // A pattern without zero bytes makes the check meaningful: any zero found later was
        // written by the console and not left from the block's creation.
        std::memset(block->GetUserDataPtr(), 0xA5, size);
        block->Lock(false);
    }
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    // The bytes are read through the test's own view of the block, which shows that the console
    // reused this block and did not make another.
    const auto* bytes = static_cast<const uint8_t*>(snapshots.GetUserDataPtr());
    EXPECT_EQ(console->GetNumberSnapshots(), 0);
    // Counting the zeros and comparing with the size proves that each byte of the list was
    // cleared, not just its count.
    EXPECT_EQ(std::count(bytes, bytes + sizeof(DM_SnapshotList), 0),
              std::ptrdiff_t{sizeof(DM_SnapshotList)});
    // The event list lies in the same block behind the snapshots; its first four bytes must be
    // zero as well.
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(console->GetEventList()), 0u);
    bytes = static_cast<const uint8_t*>(console->GetRingBuffer());
    // The ring buffer is cleared over its whole size.
    EXPECT_EQ(std::count(bytes, bytes + cRingBufferBlockSize, 0),
              std::ptrdiff_t{cRingBufferBlockSize});
}

TEST(DM_SharedConsole, CountedLocksHoldTheBlockForTheProcessUntilTheLastRelease)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    EXPECT_EQ(console->GetNumberSnapshots(), 0);
    EXPECT_EQ(console->GetNumberEffectTypes(), 0);
    // There are no effect types yet, but a record far beyond the count can still be read, and its
    // format is -1.
    EXPECT_EQ(console->GetNthEffectTypeRecord(999)->mOutputStemFormat, -1);
    // Programs find the event list by its distance from the snapshot list, so this number is part
    // of the shared layout and must not change by accident.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(console->GetEventList()) -
                  reinterpret_cast<uint8_t*>(console->GetSnapshotList()),
              30945032);
    // Building the console takes no lasting hold: another process can lock the block right away.
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 0);

    DM_SnapshotsCount::Acquire();
    // The second hold raises the count to 2, so the first release below must leave the block
    // locked.
    DM_SnapshotsCount::Acquire();
    EXPECT_TRUE(console->IsSnapshotsLocked());
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 1);
    // Each block has a lock of its own, so holding the snapshots does not keep others from the
    // effect types.
    EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 0);
    DM_SnapshotsCount::Release();
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 1);
    // The last hold ends on another thread: the lock is the process's, not the thread's.
    std::thread releaser([] { DM_SnapshotsCount::Release(); });
    // The join makes sure that the release has happened before the lock is tested.
    releaser.join();
    EXPECT_FALSE(console->IsSnapshotsLocked());
    EXPECT_EQ(OtherProcessTries(cSnapshotsBlockName), 0);

    // Taken right before the extra release, so the search covers just what is logged from here on.
    KtLog::Mark mark;
    // A release without a hold is reported and otherwise ignored: the count stays at 0 and does
    // not go negative.
    DM_SnapshotsCount::Release();
    EXPECT_NE(mark.Since().find("sCount > 0"), std::string::npos);
    EXPECT_EQ(DM_SnapshotsCount::GetCount(), 0);

    {
        // The inner scope ends the hold: the lock is given back when this object is destroyed.
        DM_EffectTypesLock lock;
        EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 1);
    }
    EXPECT_EQ(OtherProcessTries(cEffectTypesBlockName), 0);
}

TEST(DM_SharedConsole, TheTransactionFlagIsOnFromTheFirstBeginToTheLastEnd)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    {
        // The count goes 1, 2, 1, 0 through the two scopes. The flag is on from the first step and
        // goes off at the last, so ending the inner transaction must not clear it.
        DM_ConsoleTransaction outer;
        EXPECT_TRUE(console->mTransactionFlag.GetValue());
        {
            DM_ConsoleTransaction inner;
        }
        EXPECT_TRUE(console->mTransactionFlag.GetValue());
    }
    EXPECT_FALSE(console->mTransactionFlag.GetValue());

    // An unbalanced end is reported and still counts.
    KtLog::Mark mark;
    // Unlike the snapshots count, this one does go below zero: the end at 0 is reported and leaves
    // -1.
    DM_ConsoleTransaction::End();
    EXPECT_NE(mark.Since().find("sTransactionCount > 0"), std::string::npos);
    EXPECT_EQ(DM_ConsoleTransaction::GetCount(), -1);
    // The begin finds -1, reports that as well and brings the count to 0. That is not a first
    // hold, so the flag stays off.
    DM_ConsoleTransaction::Begin();
    EXPECT_NE(mark.Since().find("sTransactionCount >= 0"), std::string::npos);
    EXPECT_EQ(DM_ConsoleTransaction::GetCount(), 0);
    EXPECT_FALSE(console->mTransactionFlag.GetValue());
}
