// The time-code value of the whole system: frames, seconds, minutes and hours, one unsigned byte
// each in one 32-bit word (fields 0 to 3, least significant first). The word has no frame rate of
// its own: every operation that depends on the rate takes the frame-rate index (0 24 fps, 1 25 fps,
// 2 30 fps drop frame, 3 30 fps non-drop, the numbering of MIDI time code). Being a plain word it
// is stored unchanged in shared memory, properties and snapshot records. Rate and field indexes are
// the caller's to keep in 0-3; only Step checks the field.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum ETimeCodeField : int32_t
{
    eTimeCodeField_Frames = 0,
    eTimeCodeField_Seconds = 1,
    eTimeCodeField_Minutes = 2,
    eTimeCodeField_Hours = 3,
    eTimeCodeField_First = eTimeCodeField_Frames,
    eTimeCodeField_Last = eTimeCodeField_Hours,
};

constexpr int32_t cNumberTimeCodeFrameRates = 4;

// The console's current frame-rate index. The console installs itself; without one index 0 holds.
class DM_IF_TimeCodeFormat
{
public:
    virtual int32_t GetTimeCodeFrameRateIndex() const = 0;

    static DM_IF_TimeCodeFormat* sFormat;
    // The installed index cut to 0-3, or 0.
    static int32_t CurrentFrameRateIndex();

protected:
    ~DM_IF_TimeCodeFormat() = default;
};

struct DM_TimeCode
{
    using enum ETimeCodeField;

    uint32_t mValue = 0;

    bool operator==(const DM_TimeCode&) const = default;
    bool operator!=(const DM_TimeCode& inOther) const { return mValue != inOther.mValue; }

    // The field's byte, 0-255.
    int32_t GetField(ETimeCodeField inField) const
    {
        return static_cast<int32_t>((mValue >> (8 * inField)) & 0xFF);
    }
    // Frames 23, 24, 29, 29 by rate; seconds and minutes 59; hours 23.
    static int32_t GetFieldMax(ETimeCodeField inField, int32_t inFrameRateIndex);
    // The frames maximum plus one: 24, 25, 30, 30.
    static int32_t FramesPerSecond(int32_t inFrameRateIndex);

    // Hours, minutes, seconds and frames as two figures each, separated by colons, with a
    // semicolon before the frames at rate 2.
    Cmn_String AsString(int32_t inFrameRateIndex) const;
    // Always with colons, whatever the rate (the MIDI locate texts).
    Cmn_String Format(int32_t inFrameRateIndex) const;
    // The field printed with "%02d".
    Cmn_String GetFieldAsString(ETimeCodeField inField) const;

    // The frames field is a frame that exists at the rate: at most the rate's maximum and, at drop
    // frame, not frame 0 or 1 of second 0 of a minute that is not a multiple of ten. The other
    // fields are not checked.
    bool IsValid(int32_t inFrameRateIndex) const;

    // Writes one field; with inClamp the value is held to 0 .. the field's maximum, without it the
    // caller passes 0-255. True when the word changed.
    bool SetField(ETimeCodeField inField, int32_t inValue, int32_t inFrameRateIndex, bool inClamp);
    // The word of the clamped fields.
    static DM_TimeCode Make(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames,
                            int32_t inFrameRateIndex);

    // One unit up or down, carrying into (or borrowing from) the fields above; past the hours the
    // value wraps. A field above its maximum steps to its maximum either way. Fields above 3 do
    // nothing.
    void Step(ETimeCodeField inField, bool inUp, int32_t inFrameRateIndex);
    // |inCount| steps (up for 0 or more), each followed by frame steps the same way until the word
    // is valid, so drop frame's omitted frame numbers are skipped.
    void Offset(ETimeCodeField inField, int32_t inCount, int32_t inFrameRateIndex);

    // Milliseconds from 00:00:00:00, truncated; one drop-frame frame is 1,001/30 ms.
    uint64_t ToMilliseconds(int32_t inFrameRateIndex) const;
    // The time code of a time, truncated to its frame; true when the word changed. The two
    // conversions truncate both ways, so they are not exact inverses.
    bool FromMilliseconds(uint64_t inMilliseconds, int32_t inFrameRateIndex);
};
static_assert(sizeof(DM_TimeCode) == 4);
