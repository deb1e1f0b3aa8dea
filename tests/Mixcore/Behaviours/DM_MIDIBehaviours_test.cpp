// The MIDI-recording switch as the installed console takes requests on it: the recorder's switch
// follows every request, even one that finds the value already stored, and the property tells the
// clients only of a change. Without MIDI input (no recorder) the switch and the property behave
// the same.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/MIDI/DM_MIDI_Recorder.h"

#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t kNoteOnChannel1 = 0x90 | (60 << 8) | (90 << 16);

class DM_MIDIBehaviours : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
        MakeSnapshots("0");
        mConsole->SetCurrentSnapshot(1, true);
    }
    void TearDown() override
    {
        DM_MIDI_Recorder::SetRecording(false);
        resetTraceHandleStrategy();
        Kt::SnapshotConsole::TearDown();
    }
    long Notifications(const DM_PropertyBase& inProperty) const
    {
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(inProperty.GetPropertyID()));
    }
    uint32_t RecordedMessages()
    {
        DM_SnapshotsLock lock;
        return Snapshot(1).GetNumberMIDIMsgs();
    }
};

TEST_F(DM_MIDIBehaviours, ARequestSetsTheRecordersSwitchThenStoresTheValue)
{
    struct Case
    {
        const char* mName;
        bool mStored; // the property before the request
        bool mSwitch; // the recorder's switch before the request
        bool mRequested;
        bool mResult;  // the request's result: whether the stored value changed
        bool mRecords; // a message taken after the request joins the snapshot
    };
    const Case cases[] = {
        {"switching on", false, false, true, true, true},
        {"switching off", true, true, false, true, false},
        {"on again while on", true, true, true, false, true},
        {"off again while off", false, false, false, false, false},
        // The switch follows the request even where the stored value does not change.
        {"on while stored on, switch off", true, false, true, false, true},
        {"off while stored off, switch on", false, true, false, false, false},
    };
    DM_Property<bool>& recording = DM_IsRecordingMIDI(*mConsole);
    DM_MIDI_Recorder recorder(mConsole->GetSnapshotOperations(), [] {});
    for (const Case& test : cases)
    {
        recording.SetValue(test.mStored);
        DM_MIDI_Recorder::SetRecording(test.mSwitch);
        Kt::gEvents.clear();
        const uint32_t before = RecordedMessages();

        EXPECT_EQ(recording.RequestSetValue(test.mRequested), test.mResult) << test.mName;
        EXPECT_EQ(recording.GetValue(), test.mRequested) << test.mName;
        EXPECT_EQ(DM_MIDI_Recorder::IsRecording(), test.mRequested) << test.mName;
        EXPECT_EQ(Notifications(recording), test.mResult ? 1 : 0) << test.mName;

        recorder.OnShortData(kNoteOnChannel1, 0);
        recorder.ProcessData();
        EXPECT_EQ(RecordedMessages(), before + (test.mRecords ? 1u : 0u)) << test.mName;
    }
}

// A console without MIDI input builds no recorder: the request still sets the process's switch and
// stores the value, and a recorder made later records at once.
TEST_F(DM_MIDIBehaviours, WithoutARecorderTheSwitchIsKeptForTheOneMadeLater)
{
    DM_Property<bool>& recording = DM_IsRecordingMIDI(*mConsole);
    EXPECT_TRUE(recording.RequestSetValue(true));
    EXPECT_TRUE(recording.GetValue());
    EXPECT_TRUE(DM_MIDI_Recorder::IsRecording());

    DM_MIDI_Recorder recorder(mConsole->GetSnapshotOperations(), [] {});
    recorder.OnShortData(kNoteOnChannel1, 0);
    recorder.ProcessData();
    EXPECT_EQ(RecordedMessages(), 1u);
}
} // namespace
