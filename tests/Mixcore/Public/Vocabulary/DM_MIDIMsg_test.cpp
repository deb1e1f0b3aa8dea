// MIDI messages: short-message and system-exclusive forms, the packed data word, names and texts.
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks that a MIDI message survives each of its forms: the short-message word, the
// system-exclusive bytes, the packed data word and the readable texts. The helpers build a message
// from kind, channel and parameters or turn its system-exclusive bytes into a string, and most
// tests compare these with tables of expected values. Locate messages carry a time code, so the
// tests that write one out first register a fake frame rate, which stays in force until it goes
// out of scope. Messages of an undefined or unknown kind are expected to give empty or "n/a"
// answers.
class FrameRate : public DM_IF_TimeCodeFormat
{
public:
    // The shared pointer holds one format at a time and the destructor clears it, so a test must
    // keep its object alive while it reads messages and must not overlap two.
    explicit FrameRate(int32_t inIndex) : mIndex(inIndex) { sFormat = this; }
    ~FrameRate() { sFormat = nullptr; }
    int32_t GetTimeCodeFrameRateIndex() const override { return mIndex; }

private:
    int32_t mIndex;
};

std::string SysEx(const DM_MIDIMsg& inMessage)
{
    uint8_t bytes[cMaxMIDISysExBytes] = {};
    const int32_t count = inMessage.GetSysExBytes(bytes);
    // The count is passed on because the bytes may contain zeros, as a Locate does just before its
    // closing F7; a plain C string would end there.
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
}

DM_MIDIMsg Make(EMIDIMsgKind inKind, int32_t inChannel, int32_t inParameter1, int32_t inParameter2)
{
    DM_MIDIMsg message;
    message.Set(inKind, inChannel, inParameter1, inParameter2);
    return message;
}

TEST(DM_MIDIMsg, ShortMessagesRoundTripForEveryChannelKind)
{
    struct SCase
    {
        // The status byte is lowest, then the first and second data bytes: 0x00403C90 is status
        // 0x90 (Note On, channel 0), 0x3C = 60 and 0x40 = 64.
        uint32_t mWord;
        EMIDIMsgKind mKind;
        // A second parameter of -1 marks the kinds with a single data byte. Their spare byte is
        // dropped on the way back, so 0x00550AC1 returns as 0x00000AC1.
        int32_t mChannel, mParameter1, mParameter2;
        uint32_t mBack; // the word ToShortMessage gives
    };
    const SCase cases[] = {
        {0x00403C90, eMIDIMsgKind_NoteOn, 0, 60, 64, 0x00403C90},
        {0x00003C8F, eMIDIMsgKind_NoteOff, 15, 60, 0, 0x00003C8F},
        {0x007F10A3, eMIDIMsgKind_PolyKeyPressure, 3, 16, 127, 0x007F10A3},
        {0x006407B2, eMIDIMsgKind_ControlChange, 2, 7, 100, 0x006407B2},
        {0x00550AC1, eMIDIMsgKind_ProgramChange, 1, 10, -1, 0x00000AC1},
        {0x003320D4, eMIDIMsgKind_ChannelPressure, 4, 32, -1, 0x000020D4},
        {0x00407FE9, eMIDIMsgKind_PitchBend, 9, 127, 64, 0x00407FE9},
    };
    for (const SCase& test : cases)
    {
        const DM_MIDIMsg message = DM_MIDIMsg::FromShortMessage(test.mWord);
        EXPECT_EQ(message.GetKind(), test.mKind) << std::hex << test.mWord;
        EXPECT_EQ(message.GetChannel(), test.mChannel);
        int32_t value = -1;
        EXPECT_TRUE(message.GetNthParameter(1, value));
        EXPECT_EQ(value, test.mParameter1);
        // Reset to -1 so that the next two checks also show that a failed read leaves the caller's
        // variable alone.
        value = -1;
        EXPECT_EQ(message.GetNthParameter(2, value), test.mParameter2 >= 0);
        EXPECT_EQ(value, test.mParameter2);
        uint32_t back = 0;
        EXPECT_TRUE(message.ToShortMessage(back));
        EXPECT_EQ(back, test.mBack);
        EXPECT_EQ(message.GetPackedData() >> 24, static_cast<uint32_t>(test.mKind));
        // The stored data word alone rebuilds the message.
        DM_MIDIMsg stored;
        EXPECT_TRUE(stored.SetFromPackedData(message.GetPackedData()));
        EXPECT_EQ(stored, message);
    }
}

TEST(DM_MIDIMsg, StatusBytesThatAreNotChannelMessagesGiveNotDefined)
{
    // The low byte decides. F8, F0 and FE are system statuses with no channel, and 7F and 00 lack
    // the top bit of a status byte. The data bytes in the last word make no difference.
    for (uint32_t word : {0xF8u, 0xF0u, 0x7Fu, 0x00u, 0x00403CFEu})
    {
        const DM_MIDIMsg message = DM_MIDIMsg::FromShortMessage(word);
        EXPECT_EQ(message.GetKind(), eMIDIMsgKind_NotDefined) << word;
        EXPECT_EQ(message.GetPackedData(), 0u);
        uint32_t out = 0;
        EXPECT_FALSE(message.ToShortMessage(out));
        EXPECT_STREQ(message.GetBytesText().c_str(), "n/a");
    }
}

TEST(DM_MIDIMsg, MMCSysExBytesComeOutByteForByte)
{
    // Rate index 1 appears in the hours byte of the Locate below: 1 << 5 | hour 1 = 0x21. The
    // packed word asserted further down has no bits for the rate.
    FrameRate rate(1);
    EXPECT_EQ(SysEx(Make(eMIDIMsgKind_MMCPlay, 0, 0x7F, 0)), "\xF0\x7F\x7F\x06\x02\xF7");
    EXPECT_EQ(Make(eMIDIMsgKind_MMCPlay, 0, 0x7F, 0).GetBytesText(), "F0 7F 7F 06 02 F7");

    const DM_MIDIMsg locate = Make(eMIDIMsgKind_MMCLocate, 0, 1,
                                   static_cast<int32_t>(DM_TimeCode::Make(1, 2, 3, 4, 1).mValue));
    // The explicit length of 13 keeps the zero byte before F7 in the expected string. The second
    // 06 counts the six bytes that follow it, 01 to 00.
    EXPECT_EQ(SysEx(locate),
              std::string("\xF0\x7F\x01\x06\x44\x06\x01\x21\x02\x03\x04\x00\xF7", 13));
    EXPECT_EQ(locate.GetBytesText(), "F0 7F 01 06 44 06 01 21 02 03 04 00 F7");
    // The Locate layout: device in bits 23-29, bit 30 the marker, the time in bits 0-21.
    EXPECT_EQ(locate.GetPackedData(), 0x40000000u | 1u << 23 | 1u << 17 | 2u << 11 | 3u << 5 | 4u);
    DM_MIDIMsg stored;
    EXPECT_TRUE(stored.SetFromPackedData(locate.GetPackedData()));
    EXPECT_EQ(stored, locate);

    const struct
    {
        EMIDIMsgKind mKind;
        uint8_t mCommand;
    } commands[] = {{eMIDIMsgKind_MMCStop, 0x01},   {eMIDIMsgKind_MMCFastForward, 0x04},
                    {eMIDIMsgKind_MMCRewind, 0x05}, {eMIDIMsgKind_MMCEject, 0x0A},
                    {eMIDIMsgKind_MMCChase, 0x0B},  {eMIDIMsgKind_MMCPause, 0x09}};
    for (const auto& test : commands)
    {
        // Only the fifth byte changes with the kind; the third is the target device, passed as the
        // first parameter.
        const std::string expected = {
            '\xF0', '\x7F', '\x10', '\x06', static_cast<char>(test.mCommand), '\xF7'};
        EXPECT_EQ(SysEx(Make(test.mKind, 0, 0x10, 0)), expected) << test.mKind;
    }
    // A channel message has no system-exclusive form, so the count is 0 and the string empty.
    EXPECT_EQ(SysEx(Make(eMIDIMsgKind_NoteOn, 0, 60, 64)), "");
}

TEST(DM_MIDIMsg, ParametersExistByKindAndChannelsOnlyForChannelKinds)
{
    int32_t value = 0;
    // The 0 passed as second parameter is not kept as one: the kind decides which parameters
    // exist, not what was given.
    EXPECT_FALSE(Make(eMIDIMsgKind_ProgramChange, 0, 5, 0).GetNthParameter(2, value));
    EXPECT_FALSE(Make(eMIDIMsgKind_MMCStop, 0, 5, 0).GetNthParameter(2, value));
    EXPECT_FALSE(DM_MIDIMsg().GetNthParameter(1, value));

    DM_MIDIMsg stop = Make(eMIDIMsgKind_MMCStop, 0, 5, 0);
    const uint32_t before = stop.GetPackedData();
    // Kinds without a channel refuse one, and the packed word must come through unchanged.
    EXPECT_FALSE(stop.SetChannel(3));
    EXPECT_EQ(stop.GetPackedData(), before);

    KtLog::Mark mark;
    DM_MIDIMsg note = Make(eMIDIMsgKind_NoteOn, 2, 60, 64);
    EXPECT_FALSE(note.SetChannel(16));
    EXPECT_FALSE(note.GetNthParameter(3, value));
    EXPECT_EQ(note.GetChannel(), 2);
    EXPECT_TRUE(note.SetChannel(2));
    // The same call gives false and then true: the first changes 60 to 61, the second finds 61
    // already there. So false here does not mean that nothing was stored.
    EXPECT_FALSE(note.SetNthParameter(1, 61));
    EXPECT_TRUE(note.SetNthParameter(1, 61));
    const std::string log = mark.Since();
    EXPECT_NE(log.find("'inNewChannel >= 0 && inNewChannel <= 15' failed"), std::string::npos);
    EXPECT_NE(log.find("'inNthParameter > 0 && inNthParameter <= 2' failed"), std::string::npos);
}

TEST(DM_MIDIMsg, NamesAndDescriptions)
{
    FrameRate rate(1);
    // Channels are stored from 0 and shown from 1, so channel 2 reads "Ch 3". Control, program and
    // device numbers are shown as stored.
    const struct
    {
        DM_MIDIMsg mMessage;
        const char* mDescription;
    } cases[] = {
        {Make(eMIDIMsgKind_ControlChange, 2, 7, 100), "Control Change, Ch 3, Control 7, Value 100"},
        {Make(eMIDIMsgKind_ProgramChange, 15, 9, 0), "Program Change, Ch 16, Program 9"},
        {Make(eMIDIMsgKind_PitchBend, 0, 1, 2), "Pitch Bend, Ch 1, LSB Value 1, MSB Value 2"},
        {Make(eMIDIMsgKind_MMCEject, 0, 127, 0), "MMC Eject, Target Device ID 127"},
        {Make(eMIDIMsgKind_MMCLocate, 0, 5,
              static_cast<int32_t>(DM_TimeCode::Make(10, 20, 30, 24, 1).mValue)),
         "MMC Locate, Target Device ID 5, Time Code 10:20:30:24"},
        {DM_MIDIMsg(), "Not Defined"},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(test.mMessage.GetDescription().c_str(), test.mDescription);

    KtLog::Mark mark;
    // Kind 15 is the Locate, so 16 is the first number past the table; it and -1 give an empty
    // name and log a failure.
    EXPECT_TRUE(DM_MIDIMsg::GetKindName(16).IsEmpty());
    EXPECT_TRUE(DM_MIDIMsg::GetKindName(-1).IsEmpty());
    EXPECT_NE(mark.Since().find("'false' failed"), std::string::npos);
    EXPECT_EQ(Make(eMIDIMsgKind_MMCStop, 0, 1, 0).GetMMCCommand(), 0x01);
    // An undefined message gives the same 0x01 as a Stop, so the command means something only once
    // the kind is known.
    EXPECT_EQ(DM_MIDIMsg().GetMMCCommand(), 0x01);
    EXPECT_EQ(DM_MIDIMsg().GetStatusByte(), 0);
    EXPECT_EQ(Make(eMIDIMsgKind_NoteOff, 0, 60, 1).GetBytesText(), "80 3C 01");
    // Channel Pressure has one data byte, so the second parameter is left out of the text.
    EXPECT_EQ(Make(eMIDIMsgKind_ChannelPressure, 5, 100, 1).GetBytesText(), "D5 64");
}

// A stored word of 0x40000000 or more is a Locate; below it bits 24-29 give the kind, which may
// lie outside the table. The word is kept whole either way.
TEST(DM_MIDIMsg, StoredWordsTakeTheirKindFromTheWord)
{
    const struct
    {
        uint32_t mWord;
        int32_t mKind;
    } cases[] = {
        {0x40000000u, eMIDIMsgKind_MMCLocate},
        {0x80000000u, eMIDIMsgKind_MMCLocate},
        {0xC0000000u, eMIDIMsgKind_MMCLocate},
        {0xFF000000u, eMIDIMsgKind_MMCLocate},
        {0x0F000000u, eMIDIMsgKind_MMCLocate},
        {0x00001234u, eMIDIMsgKind_NotDefined},
        {0x10000000u, 16},
        {0x3F00FF00u, 63},
    };
    for (const auto& c : cases)
    {
        DM_MIDIMsg message;
        // The result tells whether the kind is in the table, not whether the word was stored:
        // 0x10000000 gives false, yet it is read back whole below. NotDefined is in the table and
        // gives true.
        EXPECT_EQ(message.SetFromPackedData(c.mWord), c.mKind < eMIDIMsgKind_Count)
            << std::hex << c.mWord;
        EXPECT_EQ(message.GetKind(), c.mKind) << std::hex << c.mWord;
        EXPECT_EQ(message.GetPackedData(), c.mWord);
    }
    // A kind outside the table has no name, parameters or bytes.
    DM_MIDIMsg unknown;
    // Bits 24-29 of this word are 0x2A, kind 42. The result is ignored because the word is kept
    // anyway.
    unknown.SetFromPackedData(0x2A123456u);
    KtLog::Mark mark;
    EXPECT_TRUE(unknown.GetDescription().IsEmpty());
    EXPECT_EQ(unknown.GetBytesText(), "n/a");
    int32_t value = 0;
    EXPECT_FALSE(unknown.GetNthParameter(1, value));
    EXPECT_NE(mark.Since().find("'false' failed"), std::string::npos);
}
} // namespace
