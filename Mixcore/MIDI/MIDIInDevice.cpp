/*
 * A system MIDI input is opened here and its raw bytes are fed to the parser, which calls the
 * receiver. The calls build on each other: Open, then AddBuffers, then Start. The port's thread
 * enters through Received, and the atomic state decides whether its bytes are parsed or dropped.
 */
#include "Mixcore/MIDI/MIDIInDevice.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

MIDIInDevice::MIDIInDevice(midi::CMIDIReceiver* inReceiver)
    : mReceiver(inReceiver), mParser(*inReceiver)
{
}

MIDIInDevice::~MIDIInDevice()
{
    Close();
}

bool MIDIInDevice::GetDevCaps(uint32_t inIdentifier, std::string& outName)
{
    const std::vector<std::string> names = Plt_MIDI::ListInputs();
    // With two inputs, identifiers 1 and 2 are valid while 0 and 3 are refused; a caller can count
    // upwards until the first false.
    if (inIdentifier == 0 || inIdentifier > names.size())
        return false;
    outName = names[inIdentifier - 1];
    return true;
}

bool MIDIInDevice::Open(uint32_t inIdentifier)
{
    Close();
    std::string problem;
    if (inIdentifier == 0 ||
        !mPort.Open(
            inIdentifier - 1,
            [this](const uint8_t* inBytes, size_t inLength) { Received(inBytes, inLength); },
            problem))
    {
        Cmn_Trace("MIDI input %u did not open: %s.\n", inIdentifier, problem.c_str());
        Cmn_Assert::FailedVerify("Result == MMSYSERR_NOERROR", __FILE__, __LINE__);
        return false;
    }
    mState = OPENED;
    return true;
}

void MIDIInDevice::AddBuffers(uint32_t inCount, uint32_t inSize)
{
    if (!Cmn_VERIFY(mState == OPENED) || !Cmn_VERIFY(mBufferCount == 0))
        return;
    mBuffers = std::make_unique<uint8_t[]>(size_t{inCount} * inSize);
    mBufferCount = inCount;
    // The parser gathers one buffer at a time and hands it back when it has been delivered.
    mParser.SetLongBufferSize(inCount > 0 ? inSize : 0);
}

void MIDIInDevice::Start()
{
    if (!Cmn_VERIFY(mState == OPENED))
        return;
    // Set before the state, because Received subtracts it as soon as it sees the device started.
    mStartTime = Cmn_Time::GetInMilliseconds();
    mState = eState_Started;
}

void MIDIInDevice::Stop()
{
    if (mState != eState_Started)
        return;
    // The port stays open, but Received now drops what arrives until the next Start.
    mState = OPENED;
    mBufferCount = 0;
}

void MIDIInDevice::Close()
{
    // Brings a started device back to OPENED, the one state the check below lets through.
    Stop();
    if (mState != OPENED)
        return;
    // The port's thread has ended its last delivery when the close returns.
    mPort.Close();
    // The parser works on the port's thread, so its state may be cleared only after the port has
    // closed.
    mParser.Reset();
    mBuffers.reset();
    mState = eState_Closed;
}

void MIDIInDevice::Received(const uint8_t* inBytes, size_t inLength)
{
    if (mState != eState_Started)
        return;
    mParser.Parse(inBytes, inLength,
                  static_cast<uint32_t>(Cmn_Time::GetInMilliseconds() - mStartTime));
}
