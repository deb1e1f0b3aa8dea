// The data model's receiver of incoming MIDI: a program change on the receive channel recalls a
// snapshot (bank select choosing the bank of 128), and while MIDI recording is on every other
// message joins the current snapshot's MIDI list. The callback thread hands the messages to the
// event thread through a ring of 512 without a lock: each side moves only its own index and the
// two counts change by atomic steps; a full ring makes the callback wait until one is taken.
#pragma once

#include "Mixcore/MIDI/MIDI_Data_Receiver.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

#include <array>
#include <atomic>
#include <functional>
#include <semaphore>

class DM_MIDIMsg;

class DM_MIDI_Recorder : public MIDI_Data_Receiver
{
public:
    static constexpr int32_t cRingSize = 512;

    // inSignal sets the MIDI services' event, so that the event thread processes the ring.
    DM_MIDI_Recorder(DM_IF_SnapshotOperations& inOperations, std::function<void()> inSignal);

    // Every short message is taken (none reaches a later receiver); long ones are left alone.
    bool OnShortData(uint32_t inMessage, uint32_t inTime) override;
    bool OnLongData(const uint8_t*, uint32_t, uint32_t) override { return false; }
    bool OnLongError(const uint8_t*, uint32_t, uint32_t) override { return false; }
    bool OnShortError(uint32_t, uint32_t) override { return false; }
    void ProcessData() override;

    // The process-wide recording switch, set from the console's MIDI-recording property. It is
    // the process's, not a recorder's: it holds whether or not MIDI input reaches a recorder.
    static void SetRecording(bool inRecording) { sRecording = inRecording; }
    static bool IsRecording() { return sRecording; }
    int32_t GetCurrentBank() const { return mCurrentBank; }
    int32_t GetQueuedCount() const { return mQueued.load(); }

private:
    struct Entry
    {
        uint32_t mMessage = 0;
        uint32_t mTime = 0;
    };

    // Takes one queued message off the ring; false when none is queued.
    bool Take(Entry& outEntry);
    void Handle(const DM_MIDIMsg& inMessage);
    // True when the message was a program change or bank select for the recall.
    bool Recall(const DM_MIDIMsg& inMessage);
    void Record(const DM_MIDIMsg& inMessage);

    DM_IF_SnapshotOperations& mOperations;
    DM_SharedConsole& mConsole;
    std::function<void()> mSignal;
    std::array<Entry, cRingSize> mRing{};
    int32_t mReadIndex = 0;  // the event thread's
    int32_t mWriteIndex = 0; // the callback thread's
    std::atomic<int32_t> mFree{cRingSize};
    std::atomic<int32_t> mQueued{0};
    // Released by the event thread when it frees an entry that a waiting callback needs.
    std::binary_semaphore mEntryFreed{0};
    int32_t mCurrentBank = 0;
    static inline std::atomic<bool> sRecording{false};
};
