// One MIDI message that the console sends or matches: a channel message or a MIDI Machine Control
// command, Locate carrying a time code. Snapshots store lists of these as two words each; the
// packed data word alone is what goes into storage.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>

enum EMIDIMsgKind : int32_t
{
    eMIDIMsgKind_NotDefined = 0,
    eMIDIMsgKind_NoteOff = 1,
    eMIDIMsgKind_NoteOn = 2,
    eMIDIMsgKind_PolyKeyPressure = 3,
    eMIDIMsgKind_ControlChange = 4,
    eMIDIMsgKind_ProgramChange = 5,
    eMIDIMsgKind_ChannelPressure = 6,
    eMIDIMsgKind_PitchBend = 7,
    eMIDIMsgKind_MMCStop = 8,
    eMIDIMsgKind_MMCPlay = 9,
    eMIDIMsgKind_MMCFastForward = 10,
    eMIDIMsgKind_MMCRewind = 11,
    eMIDIMsgKind_MMCEject = 12,
    eMIDIMsgKind_MMCChase = 13,
    eMIDIMsgKind_MMCPause = 14,
    eMIDIMsgKind_MMCLocate = 15,
    eMIDIMsgKind_Count = 16,
};

// The longest system-exclusive form (Locate).
constexpr int32_t cMaxMIDISysExBytes = 13;

class DM_MIDIMsg
{
public:
    DM_MIDIMsg() = default;

    // Parameter 2 of Locate is a DM_TimeCode word.
    void Set(EMIDIMsgKind inKind, int32_t inChannel, int32_t inParameter1, int32_t inParameter2);
    // Only channel kinds have a channel; true when the channel was already that value.
    bool SetChannel(int32_t inNewChannel);
    // True when the field already held the value.
    bool SetNthParameter(int32_t inNthParameter, int32_t inValue);
    // False when the kind has no such parameter. Locate's parameter 2 is a DM_TimeCode word.
    bool GetNthParameter(int32_t inNthParameter, int32_t& outValue) const;

    // Rebuilds a message from its stored data word, which it keeps whole: a word of 0x40000000 or
    // more is a Locate, otherwise the kind is bits 24-29. False for a kind outside the table
    // (16-63): such a message keeps its kind and word but has no name, parameters or bytes.
    bool SetFromPackedData(uint32_t inData);

    EMIDIMsgKind GetKind() const { return mKind; }
    int32_t GetChannel() const { return static_cast<int32_t>((mData >> 16) & 0xFF); }
    uint32_t GetPackedData() const { return mData; }
    bool IsChannelKind() const
    {
        return mKind >= eMIDIMsgKind_NoteOff && mKind <= eMIDIMsgKind_PitchBend;
    }
    bool IsMMCKind() const
    {
        return mKind >= eMIDIMsgKind_MMCStop && mKind <= eMIDIMsgKind_MMCLocate;
    }

    static Cmn_String GetKindName(int32_t inKind);
    Cmn_String GetName() const { return GetKindName(mKind); }
    bool GetChannelText(Cmn_String& outText) const;
    bool GetParameterName(int32_t inNthParameter, Cmn_String& outText) const;
    uint8_t GetStatusByte() const;
    uint8_t GetMMCCommand() const;

    // Needs room for cMaxMIDISysExBytes; 0 for channel kinds.
    int32_t GetSysExBytes(uint8_t* outDataBytes) const;
    bool ToShortMessage(uint32_t& outMessage) const;
    static DM_MIDIMsg FromShortMessage(uint32_t inMessage);

    Cmn_String GetBytesText() const;
    Cmn_String GetDescription() const;

    bool operator==(const DM_MIDIMsg&) const = default;

private:
    bool IsLocate() const { return mKind == eMIDIMsgKind_MMCLocate; }
    bool HasParameter2() const;
    DM_TimeCode GetLocateTime() const;

    EMIDIMsgKind mKind = eMIDIMsgKind_NotDefined;
    uint32_t mData = 0;
};
static_assert(sizeof(DM_MIDIMsg) == 8);
