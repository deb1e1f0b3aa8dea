/*
 * Packs, checks, steps and converts time codes, taking the frame rate as an argument throughout.
 * Field writes go through a single byte writer, usually after clamping against a table of maxima.
 * Stepping is built on the clamped write, and offsetting on stepping plus the validity check.
 * Conversion to and from milliseconds has a plain path for the non-drop rates and a separate one
 * for drop frame, which counts only the frames that exist and relies on offsetting to skip the
 * omitted numbers.
 */
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdio>

DM_IF_TimeCodeFormat* DM_IF_TimeCodeFormat::sFormat = nullptr;

int32_t DM_IF_TimeCodeFormat::CurrentFrameRateIndex()
{
    if (!sFormat)
        return 0;
    const int32_t index = sFormat->GetTimeCodeFrameRateIndex();
    // An index outside 0-3 becomes 0, not the nearest end: 4 gives 0.
    return index >= 0 && index < cNumberTimeCodeFrameRates ? index : 0;
}

namespace
{
constexpr int32_t kDropFrameRate = 2;
// Frames per millisecond at 29.97 fps, and the drop-frame frames of ten minutes and of an hour.
constexpr double kDropFramesPerMillisecond = 0.02997002997002997;
// Ten minutes of 1,800 numbers, less two in nine of them: 18,000 - 18 = 17,982.
constexpr int64_t kDropFramesPerTenMinutes = 17982;
constexpr int64_t kDropFramesPerHour = 6 * kDropFramesPerTenMinutes;

// By field, then by rate.
constexpr int32_t kFieldMax[4][cNumberTimeCodeFrameRates] = {
    {23, 24, 29, 29},
    {59, 59, 59, 59},
    {59, 59, 59, 59},
    {23, 23, 23, 23},
};

// A rate outside 0-3 reads as 30 fps non-drop rather than beyond the table.
int32_t RateRow(int32_t inFrameRateIndex)
{
    return inFrameRateIndex >= 0 && inFrameRateIndex < cNumberTimeCodeFrameRates ? inFrameRateIndex
                                                                                 : 3;
}

void PutByte(DM_TimeCode& ioCode, ETimeCodeField inField, int32_t inValue)
{
    // Only the field's own byte is replaced; the mask on the value keeps a negative or large one
    // from spilling into the neighbouring fields.
    const uint32_t shift = 8 * static_cast<uint32_t>(inField);
    ioCode.mValue =
        (ioCode.mValue & ~(0xFFu << shift)) | ((static_cast<uint32_t>(inValue) & 0xFFu) << shift);
}
} // namespace

int32_t DM_TimeCode::GetFieldMax(ETimeCodeField inField, int32_t inFrameRateIndex)
{
    // The mask keeps the field inside the table, so field 4 reads as field 0.
    return kFieldMax[inField & 3][RateRow(inFrameRateIndex)];
}

int32_t DM_TimeCode::FramesPerSecond(int32_t inFrameRateIndex)
{
    return GetFieldMax(eTimeCodeField_Frames, inFrameRateIndex) + 1;
}

Cmn_String DM_TimeCode::AsString(int32_t inFrameRateIndex) const
{
    Cmn_String text;
    text.Reserve(20, false);
    // Each separator is printed after its field, which puts the one chosen at the seconds in front
    // of the frames. The one after the frames is surplus and is trimmed below.
    for (int32_t field = eTimeCodeField_Hours; field >= eTimeCodeField_Frames; --field)
        text.AppendPrintf(field == eTimeCodeField_Seconds && inFrameRateIndex == kDropFrameRate
                              ? "%02d;"
                              : "%02d:",
                          GetField(static_cast<ETimeCodeField>(field)));
    text.TrimEnd(1);
    return text;
}

Cmn_String DM_TimeCode::Format(int32_t /*inFrameRateIndex*/) const
{
    return AsString(3);
}

Cmn_String DM_TimeCode::GetFieldAsString(ETimeCodeField inField) const
{
    Cmn_String text;
    text.Printf("%02d", GetField(inField));
    return text;
}

bool DM_TimeCode::IsValid(int32_t inFrameRateIndex) const
{
    const int32_t frames = GetField(eTimeCodeField_Frames);
    // At drop frame 00:01:00;00 and 00:01:00;01 do not exist, while 00:10:00;00 does.
    if (inFrameRateIndex == kDropFrameRate && GetField(eTimeCodeField_Seconds) == 0 &&
        GetField(eTimeCodeField_Minutes) % 10 != 0 && frames < 2)
        return false;
    return frames <= GetFieldMax(eTimeCodeField_Frames, inFrameRateIndex);
}

bool DM_TimeCode::SetField(ETimeCodeField inField, int32_t inValue, int32_t inFrameRateIndex,
                           bool inClamp)
{
    if (inClamp)
    {
        const int32_t maximum = GetFieldMax(inField, inFrameRateIndex);
        if (inValue >= maximum)
            inValue = maximum;
        else if (inValue <= 0)
            inValue = 0;
    }
    const uint32_t before = mValue;
    PutByte(*this, inField, inValue);
    return mValue != before;
}

DM_TimeCode DM_TimeCode::Make(int32_t inHours, int32_t inMinutes, int32_t inSeconds,
                              int32_t inFrames, int32_t inFrameRateIndex)
{
    DM_TimeCode code;
    code.SetField(eTimeCodeField_Hours, inHours, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Minutes, inMinutes, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Seconds, inSeconds, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Frames, inFrames, inFrameRateIndex, true);
    return code;
}

void DM_TimeCode::Step(ETimeCodeField inField, bool inUp, int32_t inFrameRateIndex)
{
    if (inField < eTimeCodeField_First || inField > eTimeCodeField_Last)
        return;
    // A field that can move ends the loop; one at its end is turned over and the loop carries into
    // the next. At 24 fps, 00:00:59:23 stepped up by a frame turns frames and seconds to 0 and
    // raises the minutes: 00:01:00:00. Fields below the starting one stay as they are.
    for (int32_t field = inField; field <= eTimeCodeField_Last; ++field)
    {
        const auto which = static_cast<ETimeCodeField>(field);
        const int32_t value = GetField(which);
        // The clamped neighbour; when it changes nothing the field sat at its end.
        if (SetField(which, value + (inUp ? 1 : -1), inFrameRateIndex, true))
            return;
        PutByte(*this, which, inUp ? 0 : GetFieldMax(which, inFrameRateIndex));
    }
}

void DM_TimeCode::Offset(ETimeCodeField inField, int32_t inCount, int32_t inFrameRateIndex)
{
    const bool up = inCount >= 0;
    // Widened before the negation, because the lowest 32-bit value has no positive counterpart in
    // 32 bits.
    const int64_t count = up ? int64_t{inCount} : -int64_t{inCount};
    for (int64_t step = 0; step < count; ++step)
    {
        Step(inField, up, inFrameRateIndex);
        // Skipping goes on in the direction of travel: 00:00:59;29 plus one frame passes ;00 and
        // ;01 and ends at 00:01:00;02, and one frame down from there ends at 00:00:59;29 again.
        while (!IsValid(inFrameRateIndex))
            Step(eTimeCodeField_Frames, up, inFrameRateIndex);
    }
}

uint64_t DM_TimeCode::ToMilliseconds(int32_t inFrameRateIndex) const
{
    const int64_t hours = GetField(eTimeCodeField_Hours);
    const int64_t minutes = GetField(eTimeCodeField_Minutes);
    const int64_t seconds = GetField(eTimeCodeField_Seconds);
    const int64_t frames = GetField(eTimeCodeField_Frames);
    // The frame part is an integer division, so frame 1 at 24 fps gives 41 ms.
    if (inFrameRateIndex != kDropFrameRate)
        return static_cast<uint64_t>(hours * 3600000 + minutes * 60000 + seconds * 1000 +
                                     frames * 1000 / FramesPerSecond(inFrameRateIndex));

    // Count the frames that exist: two fewer in every minute but each tenth.
    const bool dropping = minutes % 10 != 0;
    int64_t shownFrames = frames;
    // In the first second of a dropping minute, frame 2 is the first that exists and counts as 0.
    // The omitted numbers 0 and 1 count as 0 too, which keeps the count from going negative.
    if (seconds == 0 && dropping)
        shownFrames = frames < 2 ? 0 : frames - 2;
    int64_t n = seconds * 30 + shownFrames;
    // Later seconds of such a minute lie behind the two omitted numbers.
    if (seconds > 0 && dropping)
        n -= 2;
    n += minutes * 1800;
    if (minutes > 0)
    {
        // Now the minutes already passed: 18 fewer per full ten, and two fewer for each since,
        // except the first of the block. For 00:12:00;02 that is 21,600 - 18 - 2 = 21,580 frames,
        // or 720,052 ms.
        n -= (minutes / 10) * 18;
        if (minutes % 10 > 1)
            n -= (minutes % 10 - 1) * 2;
    }
    n += hours * kDropFramesPerHour;
    return static_cast<uint64_t>(static_cast<double>(static_cast<uint64_t>(n)) /
                                 kDropFramesPerMillisecond);
}

namespace
{
DM_TimeCode NonDropFromMilliseconds(uint64_t inMilliseconds, int32_t inFrameRateIndex)
{
    const uint64_t total = inMilliseconds / 1000;
    const uint64_t remainder = inMilliseconds % 1000;
    // The remainder is at most 999 ms, so the result stays below the frames per second: 500 ms at
    // 25 fps gives 12.
    const int32_t frames = static_cast<int32_t>(static_cast<double>(remainder) / 1000.0 *
                                                DM_TimeCode::FramesPerSecond(inFrameRateIndex));
    // The low 32 bits of the seconds, signed: a time beyond 2^31 s wraps, and its negative fields
    // clamp to 0.
    const auto seconds32 = static_cast<int32_t>(static_cast<uint32_t>(total));
    DM_TimeCode code;
    code.SetField(eTimeCodeField_Frames, frames, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Seconds, seconds32 % 60, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Minutes, (seconds32 / 60) % 60, inFrameRateIndex, true);
    code.SetField(eTimeCodeField_Hours, (seconds32 / 3600) % 24, inFrameRateIndex, true);
    return code;
}

DM_TimeCode DropFrameFromMilliseconds(uint64_t inMilliseconds)
{
    // The small addition lifts a product that rounding left just under a whole frame, which the
    // casts below would otherwise cut to the frame before.
    double frames = static_cast<double>(inMilliseconds) * kDropFramesPerMillisecond + 0.005;
    const auto blocks = static_cast<int64_t>(frames / kDropFramesPerTenMinutes);
    frames -= static_cast<double>(blocks * kDropFramesPerTenMinutes);
    // Six ten-minute blocks make an hour, and the hours wrap after a day.
    const int64_t hours = (blocks / 6) % 24;
    int64_t minutes = (blocks % 6) * 10;
    // Past the first, undropped minute of the block, each minute holds 1,798 frames.
    if (frames >= 1800)
    {
        // The extra 1 stands for the block's first minute: 60,060 ms is 1,800 frames, so more is 0
        // and the minute is 1.
        const auto more = static_cast<int64_t>((frames - 1800) / 1798);
        minutes += more + 1;
        frames -= 1800 + static_cast<double>(more * 1798);
    }
    int64_t seconds = 0;
    // The first second of a dropping minute has only 28 frames, 2 to 29. Taking it off first lets
    // the rest divide evenly by 30.
    if (minutes % 10 != 0 && frames >= 28)
    {
        seconds = 1;
        frames -= 28;
    }
    const auto wholeSeconds = static_cast<int64_t>(frames / 30);
    seconds += wholeSeconds;
    const auto lastFrames = static_cast<int32_t>(frames - static_cast<double>(wholeSeconds * 30));

    DM_TimeCode code;
    code.SetField(eTimeCodeField_Hours, static_cast<int32_t>(hours), kDropFrameRate, true);
    code.SetField(eTimeCodeField_Minutes, static_cast<int32_t>(minutes), kDropFrameRate, true);
    code.SetField(eTimeCodeField_Seconds, static_cast<int32_t>(seconds), kDropFrameRate, true);
    // With frames still 0, the word may be an omitted number. It has to reach the first existing
    // frame before the remaining ones are added: 5 frames into minute 1 then gives 00:01:00;07.
    while (!code.IsValid(kDropFrameRate))
        code.Offset(eTimeCodeField_Frames, 1, kDropFrameRate);
    code.Offset(eTimeCodeField_Frames, lastFrames, kDropFrameRate);
    return code;
}
} // namespace

bool DM_TimeCode::FromMilliseconds(uint64_t inMilliseconds, int32_t inFrameRateIndex)
{
    const DM_TimeCode code = inFrameRateIndex == kDropFrameRate
                                 ? DropFrameFromMilliseconds(inMilliseconds)
                                 : NonDropFromMilliseconds(inMilliseconds, inFrameRateIndex);
    // An equal value is not written, so the result tells the caller whether anything changed.
    if (code == *this)
        return false;
    *this = code;
    return true;
}
