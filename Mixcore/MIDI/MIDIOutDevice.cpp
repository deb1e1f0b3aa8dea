/*
 * Short and long MIDI messages are sent here through one system output port. Open must come first,
 * and AddBuffers before the first long message, since SendLongMsg copies its data into a buffer
 * taken from the stock and Done puts that buffer back. Buffers are known by index throughout; the
 * stock holds the indexes that are free. Sending on a device that is not open does nothing.
 */
#include "Mixcore/MIDI/MIDIOutDevice.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MIDI/MIDI_InputParser.h"

#include <cstring>

MIDIOutDevice::~MIDIOutDevice()
{
    Close();
    mBuffers.reset();
}

bool MIDIOutDevice::GetDevCaps(uint32_t inIdentifier, std::string& outName)
{
    const std::vector<std::string> names = Plt_MIDI::ListOutputs();
    if (inIdentifier == 0 || inIdentifier > names.size())
        return false;
    outName = names[inIdentifier - 1];
    return true;
}

bool MIDIOutDevice::Open(uint32_t inIdentifier)
{
    Close();
    std::string problem;
    if (inIdentifier > 0 && mPort.Open(inIdentifier - 1, problem))
        mState = OPENED;
    else
    {
        // For identifier 0 the port is never asked, so the trace then carries no reason.
        Cmn_Trace("MIDI output %u did not open: %s.\n", inIdentifier, problem.c_str());
        Cmn_Assert::FailedVerify("Result == MMSYSERR_NOERROR", __FILE__, __LINE__);
    }
    return mState == OPENED;
}

void MIDIOutDevice::AddBuffers(uint32_t inCount, uint32_t inSize)
{
    const auto check = [](bool inCondition, const char* inText)
    {
        return inCondition || Cmn_Assert::FailedVerify(inText, __FILE__, __LINE__);
    };
    if (!check(mState == OPENED, "mState == OPENED") ||
        !check(inCount <= TBufferStock::Size, "inBufferCount <= TBufferStock::Size") ||
        !check(mBufferCount == 0, "mBufferCount == 0"))
        return;
    mBufferCount = static_cast<int32_t>(inCount);
    mBufferSize = inSize;
    // One block holds all the buffers: buffer k starts at k * inSize, so with a size of 16 buffer
    // 2 starts at byte 32.
    mBuffers = std::make_unique<uint8_t[]>(size_t{inCount} * inSize);
    for (int32_t index = 0; index < mBufferCount; ++index)
        if (!mAvailableBuffers.Put(index))
            Cmn_Assert::FailedVerify("mAvailableBuffers.Put(bufferIndex)", __FILE__, __LINE__);
}

void MIDIOutDevice::SendShortMsg(uint32_t inMessage)
{
    if (mState != OPENED)
        return;
    uint8_t bytes[3];
    Unpack(inMessage, bytes[0], bytes[1], bytes[2]);
    // The status decides the length sent: 0x90 has two data bytes and goes out as three bytes,
    // 0xC0 has one and goes out as two. A negative count means the word does not start with a
    // short-message status, and nothing is sent.
    const int32_t data = MIDI_InputParser::DataBytesOf(bytes[0]);
    if (data < 0 || !mPort.Send(bytes, static_cast<size_t>(1 + data)))
        Cmn_Assert::FailedVerify("Result == MMSYSERR_NOERROR", __FILE__, __LINE__);
}

void MIDIOutDevice::SendLongMsg(const uint8_t* inData, uint32_t inLength)
{
    if (mState != OPENED)
        return;
    // Tested before a buffer is taken, so a refused message leaves the stock as it was and the
    // copy stays within one buffer.
    if (inLength > mBufferSize)
    {
        Cmn_Assert::FailedVerify("inMsgLength <= mBufferSize", __FILE__, __LINE__);
        return;
    }
    // Without buffers the stock has no index to give, so the message is dropped.
    if (mBufferCount == 0)
        return;
    const int32_t index = mAvailableBuffers.Get();
    uint8_t* buffer = mBuffers.get() + size_t{mBufferSize} * static_cast<uint32_t>(index);
    std::memcpy(buffer, inData, inLength);
    if (!mPort.Send(buffer, inLength))
        Cmn_Assert::FailedVerify("Result == MMSYSERR_NOERROR", __FILE__, __LINE__);
    // The system sends at once and copies: the buffer is back, refused or not, so a refused
    // message never leaves the next one waiting for a buffer that does not come.
    Done(index);
}

void MIDIOutDevice::Done(int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= mBufferCount)
    {
        Cmn_Assert::FailedVerify("index >= 0 && index < Device->mBufferCount", __FILE__, __LINE__);
        return;
    }
    if (!mAvailableBuffers.Put(inIndex))
        Cmn_Assert::FailedVerify("Device->mAvailableBuffers.Put(index)", __FILE__, __LINE__);
}

void MIDIOutDevice::Close()
{
    if (mState != OPENED)
        return;
    // Changed before the port closes, so that a send starting from now on is turned away.
    mState = eState_Closed;
    mPort.Close();
}
