#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

DM_IF_TimeCodeFormat* DM_IF_TimeCodeFormat::sFormat = nullptr;

int32_t DM_IF_TimeCodeFormat::CurrentFrameRateIndex()
{
    if (!sFormat)
        return 0;
    const int32_t index = sFormat->GetTimeCodeFrameRateIndex();
    return index >= 0 && index < cNumberTimeCodeFrameRates ? index : 0;
}

int32_t DM_TimeCode::FramesPerSecond(int32_t inFrameRateIndex)
{
    static const int32_t sFrames[cNumberTimeCodeFrameRates] = {24, 25, 30, 30};
    return inFrameRateIndex >= 0 && inFrameRateIndex < cNumberTimeCodeFrameRates
               ? sFrames[inFrameRateIndex]
               : 30;
}

uint64_t DM_TimeCode::ToMilliseconds(int32_t inFrameRateIndex) const
{
    const uint64_t seconds = (uint64_t(GetField(eTimeCodeField_Hours)) * 60 +
                              uint64_t(GetField(eTimeCodeField_Minutes))) *
                                 60 +
                             uint64_t(GetField(eTimeCodeField_Seconds));
    return seconds * 1000 + uint64_t(GetField(eTimeCodeField_Frames)) * 1000 /
                                uint64_t(FramesPerSecond(inFrameRateIndex));
}

void DM_TimeCode::SetField(ETimeCodeField inField, int32_t inValue, int32_t inFrameRateIndex)
{
    int32_t limit = 59;
    if (inField == eTimeCodeField_Frames)
        limit = FramesPerSecond(inFrameRateIndex) - 1;
    else if (inField == eTimeCodeField_Hours)
        limit = 23;
    const uint32_t shift = 8 * static_cast<uint32_t>(inField);
    const uint32_t value = static_cast<uint32_t>(std::clamp(inValue, 0, limit));
    mValue = (mValue & ~(0xFFu << shift)) | (value << shift);
}

DM_TimeCode DM_TimeCode::Make(int32_t inHours, int32_t inMinutes, int32_t inSeconds,
                              int32_t inFrames, int32_t inFrameRateIndex)
{
    DM_TimeCode code;
    code.SetField(eTimeCodeField_Hours, inHours, inFrameRateIndex);
    code.SetField(eTimeCodeField_Minutes, inMinutes, inFrameRateIndex);
    code.SetField(eTimeCodeField_Seconds, inSeconds, inFrameRateIndex);
    code.SetField(eTimeCodeField_Frames, inFrames, inFrameRateIndex);
    return code;
}

Cmn_String DM_TimeCode::Format(int32_t /*inFrameRateIndex*/) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", GetField(eTimeCodeField_Hours),
                  GetField(eTimeCodeField_Minutes), GetField(eTimeCodeField_Seconds),
                  GetField(eTimeCodeField_Frames));
    return Cmn_String(text);
}

Cmn_String DM_TimeCode::AsString(int32_t inFrameRateIndex) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", GetField(eTimeCodeField_Hours),
                  GetField(eTimeCodeField_Minutes), GetField(eTimeCodeField_Seconds),
                  inFrameRateIndex == 2 ? ';' : ':', GetField(eTimeCodeField_Frames));
    return Cmn_String(text);
}

int32_t DM_TimeCode::GetFieldMax(ETimeCodeField inField, int32_t inFrameRateIndex)
{
    switch (inField)
    {
    case eTimeCodeField_Frames:
        return FramesPerSecond(inFrameRateIndex) - 1;
    case eTimeCodeField_Hours:
        return 23;
    default:
        return 59;
    }
}

namespace
{
bool IsDroppedFrame(const DM_TimeCode& inCode, int32_t inFrameRateIndex)
{
    return inFrameRateIndex == 2 && inCode.GetField(eTimeCodeField_Frames) < 2 &&
           inCode.GetField(eTimeCodeField_Seconds) == 0 &&
           inCode.GetField(eTimeCodeField_Minutes) % 10 != 0;
}
} // namespace

bool DM_TimeCode::IsValid(int32_t inFrameRateIndex) const
{
    return GetField(eTimeCodeField_Frames) <=
               GetFieldMax(eTimeCodeField_Frames, inFrameRateIndex) &&
           !IsDroppedFrame(*this, inFrameRateIndex);
}

namespace
{
// One unit up or down with carry or borrow into the fields above; the hours wrap alone.
void StepUnit(DM_TimeCode& ioCode, ETimeCodeField inField, bool inUp, int32_t inFrameRateIndex)
{
    for (int32_t field = inField; field <= eTimeCodeField_Hours; ++field)
    {
        const auto which = static_cast<ETimeCodeField>(field);
        const int32_t maximum = DM_TimeCode::GetFieldMax(which, inFrameRateIndex);
        const int32_t value = ioCode.GetField(which);
        const uint32_t shift = 8 * static_cast<uint32_t>(field);
        const bool wraps = inUp ? value >= maximum : value <= 0;
        const int32_t next = wraps ? (inUp ? 0 : maximum) : value + (inUp ? 1 : -1);
        ioCode.mValue =
            (ioCode.mValue & ~(0xFFu << shift)) | (static_cast<uint32_t>(next) << shift);
        if (!wraps)
            return;
    }
}
} // namespace

void DM_TimeCode::Offset(ETimeCodeField inField, int32_t inCount, int32_t inFrameRateIndex)
{
    if (inField < eTimeCodeField_Frames || inField > eTimeCodeField_Hours)
        return;
    const bool up = inCount > 0;
    for (int64_t step = 0; step < std::abs(static_cast<int64_t>(inCount)); ++step)
    {
        StepUnit(*this, inField, up, inFrameRateIndex);
        while (IsDroppedFrame(*this, inFrameRateIndex))
            StepUnit(*this, eTimeCodeField_Frames, up, inFrameRateIndex);
    }
}
