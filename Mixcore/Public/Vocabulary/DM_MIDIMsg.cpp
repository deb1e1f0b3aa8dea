/*
 * Packs one MIDI message into a 32-bit word and turns it back into names, wire bytes and display
 * text. Setters write bit fields of mData through PutField, getters read them back, and sKinds
 * supplies the status, command and names of a kind. Two layouts share the word and mKind decides
 * which one applies, so the kind has to be in place before a channel or parameter is stored. The
 * text functions build on the smaller getters, which answer false or 0 when the kind lacks the
 * item.
 */
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstdio>

namespace
{
// Bit 30 tells the two layouts apart. A Locate keeps its device ID in bits 23-29, over the place
// where other kinds store their kind number, so its kind cannot be read from there.
constexpr uint32_t cLocateMarker = 0x40000000;

struct SKindInfo
{
    const char* mName;
    uint8_t mStatus; // channel kinds add the channel
    uint8_t mMMCCommand;
    const char* mParameter1;
    const char* mParameter2; // null: no parameter 2
};

// Indexed directly by EMIDIMsgKind, so the rows must stay in enum order.
const SKindInfo sKinds[eMIDIMsgKind_Count] = {
    {"Not Defined", 0x00, 0x00, nullptr, nullptr},
    {"Note Off", 0x80, 0x00, "Note", "Velocity"},
    {"Note On", 0x90, 0x00, "Note", "Velocity"},
    {"Poly Key Pressure", 0xA0, 0x00, "Note", "Value"},
    {"Control Change", 0xB0, 0x00, "Control", "Value"},
    {"Program Change", 0xC0, 0x00, "Program", nullptr},
    {"Channel Pressure", 0xD0, 0x00, "Pressure", nullptr},
    {"Pitch Bend", 0xE0, 0x00, "LSB Value", "MSB Value"},
    {"MMC Stop", 0xF0, 0x01, "Target Device ID", nullptr},
    {"MMC Play", 0xF0, 0x02, "Target Device ID", nullptr},
    {"MMC Fast Forward", 0xF0, 0x04, "Target Device ID", nullptr},
    {"MMC Rewind", 0xF0, 0x05, "Target Device ID", nullptr},
    {"MMC Eject", 0xF0, 0x0A, "Target Device ID", nullptr},
    {"MMC Chase", 0xF0, 0x0B, "Target Device ID", nullptr},
    {"MMC Pause", 0xF0, 0x09, "Target Device ID", nullptr},
    {"MMC Locate", 0xF0, 0x44, "Target Device ID", "Time Code"},
};

bool IsKnownKind(int32_t inKind)
{
    return inKind >= 0 && inKind < eMIDIMsgKind_Count;
}

// Stores inValue in the field at inShift of inMask width; true when it was already there.
bool PutField(uint32_t& inOutWord, uint32_t inShift, uint32_t inMask, uint32_t inValue)
{
    // The value is cut to the mask before the comparison: 256 in an 8-bit field is stored as 0 and
    // counts as unchanged if 0 was there.
    const uint32_t value = inValue & inMask;
    const bool same = ((inOutWord >> inShift) & inMask) == value;
    inOutWord = (inOutWord & ~(inMask << inShift)) | (value << inShift);
    return same;
}
} // namespace

void DM_MIDIMsg::Set(EMIDIMsgKind inKind, int32_t inChannel, int32_t inParameter1,
                     int32_t inParameter2)
{
    // The kind comes first because IsLocate and IsChannelKind choose the layout that the calls
    // below write. On a fresh message, Note On with channel 0, note 60 and velocity 100 gives
    // 0x02003C64.
    mKind = IsKnownKind(inKind) ? inKind : eMIDIMsgKind_NotDefined;
    mData &= ~0xC0000000u;
    if (IsLocate())
        mData |= cLocateMarker;
    else
        PutField(mData, 24, 0xFF, static_cast<uint32_t>(mKind));
    SetChannel(inChannel & 15);
    SetNthParameter(1, inParameter1);
    SetNthParameter(2, inParameter2);
}

bool DM_MIDIMsg::SetFromPackedData(uint32_t inData)
{
    mData = inData;
    mKind = inData >= cLocateMarker ? eMIDIMsgKind_MMCLocate
                                    : static_cast<EMIDIMsgKind>((inData >> 24) & 0x3F);
    return IsKnownKind(mKind);
}

// False has three causes: a kind without a channel, a channel outside 0-15, or a stored value that
// has just changed. It does not by itself mean failure.
bool DM_MIDIMsg::SetChannel(int32_t inNewChannel)
{
    if (!IsChannelKind())
        return false;
    if (!Cmn_VERIFY(inNewChannel >= 0 && inNewChannel <= 15))
        return false;
    return PutField(mData, 16, 0xFF, static_cast<uint32_t>(inNewChannel));
}

bool DM_MIDIMsg::SetNthParameter(int32_t inNthParameter, int32_t inValue)
{
    if (!Cmn_VERIFY(inNthParameter > 0 && inNthParameter <= 2))
        return false;
    const uint32_t value = static_cast<uint32_t>(inValue);
    if (inNthParameter == 1)
        return IsLocate() ? PutField(mData, 23, 0x7F, value) : PutField(mData, 8, 0xFF, value);
    if (!IsLocate())
        return PutField(mData, 0, 0xFF, value);
    // The time code word and the Locate fields differ in layout: compare field by field.
    DM_TimeCode time;
    time.mValue = value;
    bool same =
        PutField(mData, 17, 0x1F, static_cast<uint32_t>(time.GetField(eTimeCodeField_Hours)));
    // The &= form runs each PutField even after a difference; a short-circuiting && would leave
    // the later fields unwritten.
    same &= PutField(mData, 11, 0x3F, static_cast<uint32_t>(time.GetField(eTimeCodeField_Minutes)));
    same &= PutField(mData, 5, 0x3F, static_cast<uint32_t>(time.GetField(eTimeCodeField_Seconds)));
    same &= PutField(mData, 0, 0x1F, static_cast<uint32_t>(time.GetField(eTimeCodeField_Frames)));
    return same;
}

bool DM_MIDIMsg::HasParameter2() const
{
    return IsKnownKind(mKind) && sKinds[mKind].mParameter2 != nullptr;
}

// The word holds no frame rate, so the time code is built with the rate index in force at the
// moment of reading.
DM_TimeCode DM_MIDIMsg::GetLocateTime() const
{
    return DM_TimeCode::Make(
        static_cast<int32_t>((mData >> 17) & 0x1F), static_cast<int32_t>((mData >> 11) & 0x3F),
        static_cast<int32_t>((mData >> 5) & 0x3F), static_cast<int32_t>(mData & 0x1F),
        DM_IF_TimeCodeFormat::CurrentFrameRateIndex());
}

// outValue is left alone whenever the answer is false.
bool DM_MIDIMsg::GetNthParameter(int32_t inNthParameter, int32_t& outValue) const
{
    if (!Cmn_VERIFY(inNthParameter > 0 && inNthParameter <= 2))
        return false;
    if (mKind == eMIDIMsgKind_NotDefined || !IsKnownKind(mKind))
        return false;
    if (inNthParameter == 1)
    {
        outValue = static_cast<int32_t>(IsLocate() ? (mData >> 23) & 0x7F : (mData >> 8) & 0xFF);
        return true;
    }
    if (!HasParameter2())
        return false;
    outValue = IsLocate() ? static_cast<int32_t>(GetLocateTime().mValue)
                          : static_cast<int32_t>(mData & 0xFF);
    return true;
}

Cmn_String DM_MIDIMsg::GetKindName(int32_t inKind)
{
    if (!IsKnownKind(inKind))
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    return Cmn_String(sKinds[inKind].mName);
}

bool DM_MIDIMsg::GetChannelText(Cmn_String& outText) const
{
    if (!IsChannelKind())
        return false;
    char text[8];
    // Channels are stored from 0 and shown from 1. Even 255, which a packed word can carry, gives
    // "Ch 256", and that fits the 8 bytes with its terminator.
    std::snprintf(text, sizeof text, "Ch %d", GetChannel() + 1);
    outText = text;
    return true;
}

bool DM_MIDIMsg::GetParameterName(int32_t inNthParameter, Cmn_String& outText) const
{
    int32_t value = 0;
    // Success here proves that the kind is 1-15 and, for parameter 2, that its name is not null,
    // so the table lookup below needs no check of its own.
    if (!GetNthParameter(inNthParameter, value))
        return false;
    const SKindInfo& info = sKinds[mKind];
    outText = inNthParameter == 1 ? info.mParameter1 : info.mParameter2;
    return true;
}

uint8_t DM_MIDIMsg::GetStatusByte() const
{
    if (!IsKnownKind(mKind))
        return 0;
    const uint8_t status = sKinds[mKind].mStatus;
    // The channel field is 8 bits wide, so it is masked to stay out of the upper nibble: Note On
    // with channel 9 gives 0x99.
    return IsChannelKind() ? static_cast<uint8_t>(status | (GetChannel() & 15)) : status;
}

uint8_t DM_MIDIMsg::GetMMCCommand() const
{
    // Stop is outside the range because the fallback is its own command, 0x01; kinds that are not
    // MMC get that value too.
    return mKind >= eMIDIMsgKind_MMCPlay && mKind <= eMIDIMsgKind_MMCLocate
               ? sKinds[mKind].mMMCCommand
               : 0x01;
}

// Plain commands take 6 bytes, from 0xF0 to 0xF7. Locate inserts 7 more before the end, which
// makes the 13 of cMaxMIDISysExBytes.
int32_t DM_MIDIMsg::GetSysExBytes(uint8_t* outDataBytes) const
{
    if (!IsMMCKind())
        return 0;
    if (!Cmn_VERIFY(outDataBytes))
        return 0;
    int32_t device = 0;
    GetNthParameter(1, device);
    uint8_t* out = outDataBytes;
    *out++ = 0xF0;
    *out++ = 0x7F;
    *out++ = static_cast<uint8_t>(device);
    *out++ = 0x06;
    *out++ = GetMMCCommand();
    if (IsLocate())
    {
        // The rate index sits above the five hour bits of one byte: index 3 and hour 10 give 3 *
        // 32 + 10 = 106, or 0x6A.
        const int32_t rate = DM_IF_TimeCodeFormat::CurrentFrameRateIndex();
        *out++ = 0x06;
        *out++ = 0x01;
        *out++ = static_cast<uint8_t>(rate * 32 + static_cast<int32_t>((mData >> 17) & 0x1F));
        *out++ = static_cast<uint8_t>((mData >> 11) & 0x3F);
        *out++ = static_cast<uint8_t>((mData >> 5) & 0x3F);
        *out++ = static_cast<uint8_t>(mData & 0x1F);
        *out++ = 0x00;
    }
    *out++ = 0xF7;
    return static_cast<int32_t>(out - outDataBytes);
}

bool DM_MIDIMsg::ToShortMessage(uint32_t& outMessage) const
{
    if (!IsChannelKind())
        return false;
    const uint32_t parameter2 = HasParameter2() ? mData & 0xFF : 0;
    // The status is the low byte, with the parameters above it: Note On, channel 0, note 60,
    // velocity 100 becomes 0x00643C90.
    outMessage = GetStatusByte() | (((mData >> 8) & 0xFF) << 8) | (parameter2 << 16);
    return true;
}

DM_MIDIMsg DM_MIDIMsg::FromShortMessage(uint32_t inMessage)
{
    DM_MIDIMsg message;
    const uint32_t status = inMessage & 0xFF;
    // Without the high bit this is no status byte, and from 0xF0 up it has no channel; both give
    // the default NotDefined message.
    if ((status & 0x80) == 0 || status >= 0xF0)
        return message;
    // Status 0x90 gives (9 & 7) + 1 = 2, Note On. The kinds 1-7 must therefore keep the order of
    // the status nibbles 8 to E.
    const auto kind = static_cast<EMIDIMsgKind>(((status >> 4) & 7) + 1);
    const int32_t data1 = static_cast<int32_t>((inMessage >> 8) & 0xFF);
    const int32_t data2 = static_cast<int32_t>((inMessage >> 16) & 0xFF);
    // The third byte is dropped for kinds with one parameter, so messages that differ in that
    // unused byte alone still compare equal.
    message.Set(kind, static_cast<int32_t>(status & 15), data1,
                sKinds[kind].mParameter2 ? data2 : 0);
    return message;
}

Cmn_String DM_MIDIMsg::GetBytesText() const
{
    uint8_t bytes[cMaxMIDISysExBytes];
    int32_t count = 0;
    if (IsChannelKind())
    {
        bytes[count++] = GetStatusByte();
        bytes[count++] = static_cast<uint8_t>(mData >> 8);
        if (HasParameter2())
            bytes[count++] = static_cast<uint8_t>(mData);
    }
    else
        count = GetSysExBytes(bytes);
    // Nothing was written for NotDefined or for a kind outside the table.
    if (count == 0)
        return Cmn_String("n/a");
    Cmn_String text;
    for (int32_t i = 0; i < count; ++i)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

Cmn_String DM_MIDIMsg::GetDescription() const
{
    Cmn_String text = GetName();
    Cmn_String part;
    if (GetChannelText(part))
        (text += ", ") += part;
    int32_t value = 0;
    if (GetParameterName(1, part) && GetNthParameter(1, value))
        ((((text += ", ") += part) += " ") += value);
    if (GetParameterName(2, part) && GetNthParameter(2, value))
    {
        ((text += ", ") += part) += " ";
        DM_TimeCode time;
        time.mValue = static_cast<uint32_t>(value);
        if (IsLocate())
            text += time.Format(DM_IF_TimeCodeFormat::CurrentFrameRateIndex());
        else
            text += value;
    }
    return text;
}
