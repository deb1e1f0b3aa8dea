// Incoming MIDI as the callback thread hands it over: program changes and bank selects on the
// receive channel recall snapshots, the other messages join the current snapshot's MIDI list while
// recording is on, and a full ring holds the callback until the event thread takes a message.
#include "Mixcore/MIDI/DM_MIDI_Recorder.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
uint32_t ShortMessage(uint32_t inStatus, uint32_t inChannel, uint32_t inData1, uint32_t inData2 = 0)
{
    return inStatus | inChannel | (inData1 << 8) | (inData2 << 16);
}
constexpr uint32_t kProgramChange = 0xC0;
constexpr uint32_t kControlChange = 0xB0;
constexpr uint32_t kNoteOn = 0x90;

class DM_MIDIRecorder : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        MakeSnapshots("000");
        mConsole->mMIDIControlSwitch.SetValue(true);
        mConsole->mMIDIControlChannel.SetValue(3);
        mRecorder = std::make_unique<DM_MIDI_Recorder>(mConsole->GetSnapshotOperations(),
                                                       [this] { ++mSignals; });
    }
    void TearDown() override
    {
        mRecorder.reset();
        DM_MIDI_Recorder::SetRecording(false);
        Kt::SnapshotConsole::TearDown();
    }
    // The messages as the callback gives them, then taken on this thread.
    void Receive(std::initializer_list<uint32_t> inMessages)
    {
        for (uint32_t message : inMessages)
            EXPECT_TRUE(mRecorder->OnShortData(message, 0));
        mRecorder->ProcessData();
    }
    int32_t LastRecalled() { return mConsole->mLastRecalledSnapshotNumber.GetValue(); }
    uint32_t CurrentMIDIList()
    {
        DM_SnapshotsLock lock;
        return Snapshot(mConsole->mCurrentSnapshot.GetValue().mValue).GetNumberMIDIMsgs();
    }

    std::unique_ptr<DM_MIDI_Recorder> mRecorder;
    std::atomic<int32_t> mSignals{0};
};

TEST_F(DM_MIDIRecorder, AProgramChangeRecallsTheSnapshotOfTheBankInForce)
{
    Receive({ShortMessage(kProgramChange, 3, 1)});
    EXPECT_EQ(LastRecalled(), 2);
    EXPECT_EQ(mSignals, 1);
    // Bank 2 stays in force: program 5 names snapshot 2 x 128 + 5 + 1, which is not there.
    Receive({ShortMessage(kControlChange, 3, 0, 2), ShortMessage(kProgramChange, 3, 5)});
    EXPECT_EQ(mRecorder->GetCurrentBank(), 2);
    EXPECT_EQ(LastRecalled(), 2);
    Receive({ShortMessage(kControlChange, 3, 0, 0), ShortMessage(kProgramChange, 3, 2)});
    EXPECT_EQ(LastRecalled(), 3);
}

TEST_F(DM_MIDIRecorder, OtherChannelsControllersAndARecallSwitchedOffAreRecordedInstead)
{
    mConsole->SetCurrentSnapshot(1, true);
    DM_MIDI_Recorder::SetRecording(true);
    Receive({ShortMessage(kProgramChange, 4, 1),      // another channel
             ShortMessage(kControlChange, 3, 7, 100), // a controller other than bank select
             ShortMessage(kNoteOn, 3, 60, 90)});
    EXPECT_EQ(LastRecalled(), 0);
    EXPECT_EQ(CurrentMIDIList(), 3u);
    mConsole->mMIDIControlSwitch.SetValue(false);
    Receive({ShortMessage(kProgramChange, 3, 1), ShortMessage(kControlChange, 3, 0, 1)});
    EXPECT_EQ(LastRecalled(), 0);
    EXPECT_EQ(mRecorder->GetCurrentBank(), 0);
    EXPECT_EQ(CurrentMIDIList(), 5u);

    // A recall's own messages are never recorded, and nothing is while recording is off.
    mConsole->mMIDIControlSwitch.SetValue(true);
    Receive({ShortMessage(kProgramChange, 3, 2)});
    DM_MIDI_Recorder::SetRecording(false);
    Receive({ShortMessage(kNoteOn, 3, 61, 90)});
    mConsole->SetCurrentSnapshot(1, true);
    EXPECT_EQ(CurrentMIDIList(), 5u);
}

TEST_F(DM_MIDIRecorder, AFullRingHoldsTheCallbackUntilAMessageIsTaken)
{
    // 512 bank selects fill the ring; the 513th waits, and is taken after the others.
    std::thread callback(
        [this]
        {
            for (int32_t i = 0; i < DM_MIDI_Recorder::cRingSize; ++i)
                mRecorder->OnShortData(ShortMessage(kControlChange, 3, 0, 1), 0);
            mRecorder->OnShortData(ShortMessage(kControlChange, 3, 0, 77), 0);
        });
    while (mSignals < DM_MIDI_Recorder::cRingSize)
        std::this_thread::yield();
    EXPECT_EQ(mRecorder->GetQueuedCount(), DM_MIDI_Recorder::cRingSize);
    while (mSignals < DM_MIDI_Recorder::cRingSize + 1)
        mRecorder->ProcessData();
    callback.join();
    mRecorder->ProcessData();
    EXPECT_EQ(mRecorder->GetCurrentBank(), 77);
    EXPECT_EQ(mRecorder->GetQueuedCount(), 0);
}
} // namespace
