// A time code position: frames, seconds, minutes and hours, one byte each in one 32-bit word
// (fields 0 to 3). The frame-rate index says how many frames a second holds; the MIDI time-code
// generator owns the running value, this type only carries and prints it.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum ETimeCodeField : int32_t
{
    eTimeCodeField_Frames = 0,
    eTimeCodeField_Seconds = 1,
    eTimeCodeField_Minutes = 2,
    eTimeCodeField_Hours = 3,
};

// Frame-rate indexes as MIDI time code numbers them: 24, 25, 30 drop-frame and 30 frames a second.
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
    uint32_t mValue = 0;

    static int32_t FramesPerSecond(int32_t inFrameRateIndex);

    int32_t GetField(ETimeCodeField inField) const
    {
        return static_cast<int32_t>((mValue >> (8 * inField)) & 0xFF);
    }
    // Clamps the value to the field's range under the frame rate (hours 0-23, minutes and
    // seconds 0-59, frames below the rate's frames per second).
    void SetField(ETimeCodeField inField, int32_t inValue, int32_t inFrameRateIndex);
    static DM_TimeCode Make(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames,
                            int32_t inFrameRateIndex);

    // "hh:mm:ss:ff".
    Cmn_String Format(int32_t inFrameRateIndex) const;
    // "hh:mm:ss:ff", with ';' before the frames at the drop-frame rate (index 2).
    Cmn_String AsString(int32_t inFrameRateIndex) const;

    // The highest value of a field under the frame rate.
    static int32_t GetFieldMax(ETimeCodeField inField, int32_t inFrameRateIndex);
    // The frames exist at the rate: at most its last frame and, at drop frame, not frame 0 or 1
    // at second 0 of a minute that is not a multiple of ten.
    bool IsValid(int32_t inFrameRateIndex) const;
    // Steps the field |inCount| units up or down; past a field's end it wraps and carries into
    // (or borrows from) the next field, the hours wrap alone. After each unit the frames keep
    // moving the same way over the frame numbers that drop frame omits.
    void Offset(ETimeCodeField inField, int32_t inCount, int32_t inFrameRateIndex);

    // The position in milliseconds from 00:00:00:00 at the frame rate.
    uint64_t ToMilliseconds(int32_t inFrameRateIndex) const;

    bool operator==(const DM_TimeCode&) const = default;
};
static_assert(sizeof(DM_TimeCode) == 4);
