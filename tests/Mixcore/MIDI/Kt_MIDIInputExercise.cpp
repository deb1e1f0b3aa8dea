/*
 * Feeds one arbitrary byte string through a real parser and services object, and aborts the
 * process at the first malformed message that comes out. The parser hands its messages to the
 * services, which pass them on to the registered receiver, where the checks are made. Parser and
 * receiver must get the same buffer size, or the length check means nothing.
 */
#include "tests/Mixcore/MIDI/Kt_MIDIInputExercise.h"

#include "Mixcore/MIDI/MIDI_InputParser.h"
#include "Mixcore/MIDI/MIDI_Services.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void Broken(const char* inWhat)
{
    std::fprintf(stderr, "MIDI input: %s\n", inWhat);
    std::abort();
}

class CheckingReceiver : public MIDI_Data_Receiver
{
public:
    explicit CheckingReceiver(uint32_t inBufferSize) : mBufferSize(inBufferSize) {}

    bool OnShortData(uint32_t inMessage, uint32_t) override
    {
        const auto status = static_cast<uint8_t>(inMessage);
        if ((status & 0x80) == 0)
            Broken("a short message without a status");
        // The parser itself delivers 0xFE, so this tests the filtering done by the services.
        if (status == 0xFE)
            Broken("active sensing reached a receiver");
        const int32_t data = MIDI_InputParser::DataBytesOf(status);
        if (data < 0)
            Broken("a short message of a status that has no short form");
        // For the note on 0x403C90, data is 2 and the shift by 24 leaves 0. A negative count has
        // to be rejected before this shift.
        if ((inMessage >> (8 + 8 * data)) != 0)
            Broken("a short message with bytes beyond its data");
        for (int32_t i = 0; i < data; ++i)
            if (((inMessage >> (8 + 8 * i)) & 0x80) != 0)
                Broken("a status byte among the data bytes");
        return false;
    }
    bool OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t) override
    {
        CheckLong(inData, inLength);
        return false;
    }
    bool OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t) override
    {
        CheckLong(inData, inLength);
        return false;
    }
    bool OnShortError(uint32_t, uint32_t) override { return false; }
    void ProcessData() override {}

private:
    void CheckLong(const uint8_t* inData, uint32_t inLength)
    {
        if (mBufferSize == 0)
            Broken("a long message without buffers");
        if (inLength > mBufferSize)
            Broken("a long message beyond its buffer");
        for (uint32_t i = 0; i < inLength; ++i)
        {
            // A message longer than the buffer comes in pieces, so neither 0xF0 nor 0xF7 is
            // required, only barred from other positions.
            const bool edge =
                (i == 0 && inData[i] == 0xF0) || (i + 1 == inLength && inData[i] == 0xF7);
            if ((inData[i] & 0x80) != 0 && !edge)
                Broken("a status byte inside a long message");
        }
    }

    uint32_t mBufferSize;
};
} // namespace

void KtMIDI::ExerciseMIDIInput(const uint8_t* inBytes, size_t inSize)
{
    if (inSize < 2)
        return;
    const uint32_t bufferSize = inBytes[0];
    // From 1 to 7, never 0, which would stop the loop below from advancing.
    const size_t cut = inBytes[1] % 7 + 1;
    MIDI_Services services(MIDI_Services::Environment{[](uint32_t) {},
                                                      []
                                                      {
                                                          return std::string();
                                                      }});
    CheckingReceiver receiver(bufferSize);
    services.AddReceiver(&receiver);
    MIDI_InputParser parser(services);
    parser.SetLongBufferSize(bufferSize);
    // With 9 bytes and a cut of 3, the pieces start at 2, 5 and 8, the last holding one byte.
    for (size_t at = 2; at < inSize; at += cut)
        parser.Parse(inBytes + at, std::min(cut, inSize - at), static_cast<uint32_t>(at));
}
