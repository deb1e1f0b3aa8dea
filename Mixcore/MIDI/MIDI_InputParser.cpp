/*
 * A byte stream is cut into MIDI messages by a small state machine. Parse sorts each byte into
 * real-time, status or data; Status ends whatever was in progress and begins the next message, and
 * Data completes short messages or extends an exclusive one. The state lives between calls, so a
 * message may be spread over several Parse calls.
 */
#include "Mixcore/MIDI/MIDI_InputParser.h"

namespace
{
constexpr uint8_t kExclusive = 0xF0;
constexpr uint8_t kEndExclusive = 0xF7;
constexpr uint8_t kFirstRealTime = 0xF8;
} // namespace

int32_t MIDI_InputParser::DataBytesOf(uint8_t inStatus)
{
    if (inStatus < 0x80)
        return -1;
    if (inStatus < 0xF0)
    {
        // The low four bits of a channel status are its channel: 0xC5 masks to 0xC0 and takes one
        // data byte.
        const uint8_t command = inStatus & 0xF0;
        return command == 0xC0 || command == 0xD0 ? 1 : 2;
    }
    switch (inStatus)
    {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    case 0xF6:
        return 0;
    default:
        return inStatus >= kFirstRealTime ? 0 : -1;
    }
}

void MIDI_InputParser::SetLongBufferSize(uint32_t inSize)
{
    // A new size also discards an exclusive message in progress, whose pieces were measured by the
    // old one.
    mLongBufferSize = inSize;
    mExclusive.clear();
    mExclusive.reserve(inSize);
    mInExclusive = false;
}

void MIDI_InputParser::Reset()
{
    mExclusive.clear();
    mInExclusive = false;
    mStatus = 0;
    mHave = mNeeded = 0;
}

void MIDI_InputParser::Parse(const uint8_t* inBytes, size_t inLength, uint32_t inTime)
{
    for (size_t i = 0; i < inLength; ++i)
    {
        const uint8_t byte = inBytes[i];
        if (byte >= kFirstRealTime)
            mReceiver.OnShortData(byte, inTime);
        else if (byte & 0x80)
            Status(byte, inTime);
        else
            Data(byte, inTime);
    }
}

void MIDI_InputParser::Status(uint8_t inStatus, uint32_t inTime)
{
    if (mInExclusive)
    {
        // Any status that arrives here ends the exclusive message. Only 0xF7 is used up by that;
        // another one is reported as a long error and then handled below as the start of its own
        // message.
        EndExclusive(inStatus == kEndExclusive, inTime);
        if (inStatus == kEndExclusive)
            return;
    }
    // Must run before mStatus is cleared, because the error word is built from the old status.
    AbandonShort(inTime);
    mStatus = 0;
    if (inStatus == kExclusive)
    {
        mInExclusive = true;
        mExclusive.clear();
        Append(inStatus, inTime);
        return;
    }
    const int32_t needed = DataBytesOf(inStatus);
    if (needed < 0)
    {
        // A stray end of exclusive, or an undefined system status.
        mReceiver.OnShortError(inStatus, inTime);
        return;
    }
    if (needed == 0)
    {
        mReceiver.OnShortData(inStatus, inTime);
        return;
    }
    mStatus = inStatus;
    mNeeded = needed;
    mHave = 0;
}

void MIDI_InputParser::Data(uint8_t inByte, uint32_t inTime)
{
    if (mInExclusive)
    {
        Append(inByte, inTime);
        return;
    }
    if (mStatus == 0)
        return;
    mData[mHave++] = inByte;
    if (mHave < mNeeded)
        return;
    // The bytes 0x90 0x3C 0x40 become 0x403C90. With one data byte the upper part is set to zero,
    // since mData[1] may still hold a byte of an earlier message.
    const uint32_t message =
        mStatus | uint32_t{mData[0]} << 8 | (mNeeded > 1 ? uint32_t{mData[1]} << 16 : 0u);
    // Only the data count restarts, so 90 3C 40 3E 40 gives two messages, both with status 0x90.
    mHave = 0;
    // Channel messages keep their status running; system common messages do not.
    if (mStatus >= 0xF0)
        mStatus = 0;
    mReceiver.OnShortData(message, inTime);
}

void MIDI_InputParser::EndExclusive(bool inComplete, uint32_t inTime)
{
    mInExclusive = false;
    if (mLongBufferSize == 0)
        return;
    if (inComplete)
    {
        // The end byte goes through Append too: if the buffer is exactly full, the full piece is
        // delivered first and the last piece is 0xF7 alone.
        Append(kEndExclusive, inTime);
        mReceiver.OnLongData(mExclusive.data(), static_cast<uint32_t>(mExclusive.size()), inTime);
    }
    else
        mReceiver.OnLongError(mExclusive.data(), static_cast<uint32_t>(mExclusive.size()), inTime);
    mExclusive.clear();
}

void MIDI_InputParser::Append(uint8_t inByte, uint32_t inTime)
{
    if (mLongBufferSize == 0)
        return;
    // With a size of 128, a message of 300 bytes goes out as 128, 128 and 44 bytes, the last piece
    // by EndExclusive.
    if (mExclusive.size() >= mLongBufferSize)
    {
        // A full buffer goes out; the message goes on in the next one.
        mReceiver.OnLongData(mExclusive.data(), static_cast<uint32_t>(mExclusive.size()), inTime);
        mExclusive.clear();
    }
    mExclusive.push_back(inByte);
}

void MIDI_InputParser::AbandonShort(uint32_t inTime)
{
    // A status with no data gathered is either running status after a whole message or one that
    // got no data yet; neither is reported.
    if (mStatus == 0 || mHave == 0)
        return;
    // One data byte is all there can be, as a second one would have completed the message.
    const uint32_t partial = mStatus | uint32_t{mData[0]} << 8;
    mHave = 0;
    mReceiver.OnShortError(partial, inTime);
}
