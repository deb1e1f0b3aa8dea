/*
 * Short MIDI messages cross here from the callback thread to the event thread, where each one
 * either steers snapshot recall or is stored in the current snapshot. OnShortData fills the ring
 * and signals; ProcessData empties it and hands each defined message to Handle, which offers it to
 * Recall first and records only what Recall leaves. The threads share the ring and its two counts.
 * A bank select has no visible effect of its own: its number is kept for the program changes that
 * follow.
 */
#include "Mixcore/MIDI/DM_MIDI_Recorder.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t kSnapshotsPerBank = 128;
constexpr int32_t kRecorderBankSelect = 0;
} // namespace

DM_MIDI_Recorder::DM_MIDI_Recorder(DM_IF_SnapshotOperations& inOperations,
                                   std::function<void()> inSignal)
    : mOperations(inOperations), mConsole(inOperations.GetSharedConsole()),
      mSignal(std::move(inSignal))
{
}

bool DM_MIDI_Recorder::OnShortData(uint32_t inMessage, uint32_t inTime)
{
    // A full ring: wait until the event thread has taken a message.
    if (mFree.fetch_sub(1) <= 0)
        mEntryFreed.acquire();
    // Both indexes start at 0 and move before use, so the first message goes into entry 1 on the
    // writing side and is read from entry 1 on the other.
    mWriteIndex = (mWriteIndex + 1) % cRingSize;
    mRing[static_cast<size_t>(mWriteIndex)] = {inMessage, inTime};
    // Raised only after the entry is written, because Take reads an entry as soon as this count is
    // above zero.
    mQueued.fetch_add(1);
    if (mSignal)
        mSignal();
    return true;
}

bool DM_MIDI_Recorder::Take(Entry& outEntry)
{
    if (mQueued.load() <= 0)
        return false;
    mQueued.fetch_sub(1);
    mReadIndex = (mReadIndex + 1) % cRingSize;
    outEntry = mRing[static_cast<size_t>(mReadIndex)];
    // Below zero before: the callback waits for this entry.
    if (mFree.fetch_add(1) < 0)
        mEntryFreed.release();
    return true;
}

void DM_MIDI_Recorder::ProcessData()
{
    Entry entry;
    while (Take(entry))
    {
        const DM_MIDIMsg message = DM_MIDIMsg::FromShortMessage(entry.mMessage);
        if (message.GetKind() != eMIDIMsgKind_NotDefined)
            Handle(message);
    }
}

void DM_MIDI_Recorder::Handle(const DM_MIDIMsg& inMessage)
{
    if (Recall(inMessage))
        return;
    if (IsRecording())
        Record(inMessage);
}

bool DM_MIDI_Recorder::Recall(const DM_MIDIMsg& inMessage)
{
    // The range test below needs the enum to keep the channel message kinds in order from note off
    // to pitch bend.
    const EMIDIMsgKind kind = inMessage.GetKind();
    if (!mConsole.mMIDIControlSwitch.GetValue() || kind < eMIDIMsgKind_NoteOff ||
        kind > eMIDIMsgKind_PitchBend ||
        inMessage.GetChannel() != static_cast<int32_t>(mConsole.mMIDIControlChannel.GetValue()))
        return false;
    if (kind == eMIDIMsgKind_ProgramChange)
    {
        int32_t program = 0;
        if (!inMessage.GetNthParameter(1, program))
        {
            Cmn_Assert::FailedVerify("theMsg.GetNthParameter(1, programIndex)", __FILE__, __LINE__);
            // True although nothing is recalled: the message counts as used, so Handle does not
            // record it.
            return true;
        }
        // Snapshot numbers start at 1 and programs at 0: bank 2 with program 5 recalls 2 * 128 + 5
        // + 1 = 262.
        const int32_t snapshot = mCurrentBank * kSnapshotsPerBank + program + 1;
        Cmn_TestTrace("Program Change: %d (recalling snapshot #%d)\n", program, snapshot);
        mOperations.RecallSnapshot(snapshot, true);
        return true;
    }
    int32_t controller = -1;
    if (kind != eMIDIMsgKind_ControlChange || !inMessage.GetNthParameter(1, controller) ||
        controller != kRecorderBankSelect)
        return false;
    int32_t bank = 0;
    if (!inMessage.GetNthParameter(2, bank))
    {
        Cmn_Assert::FailedVerify("theMsg.GetNthParameter(2, bankIndex)", __FILE__, __LINE__);
        return true;
    }
    mCurrentBank = bank;
    Cmn_TestTrace("Bank Select: %d\n", bank);
    return true;
}

void DM_MIDI_Recorder::Record(const DM_MIDIMsg& inMessage)
{
    // Held from the lookup to the append, since the record found and its message count are relied
    // on in between.
    DM_SnapshotsLock lock;
    const DM_Snapshot* current =
        mConsole.GetSnapshotRecord(mConsole.mCurrentSnapshot.GetValue().mValue);
    if (current != nullptr && current->GetNumberMIDIMsgs() >= cMaxNumberMIDIMsgs)
        // The clients show the unchanged list again.
        mOperations.NotifySnapshotListChanged();
    else if (current != nullptr)
        mOperations.AddMIDIMessageToCurrentSnapshot(inMessage);
}
