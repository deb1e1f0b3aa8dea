#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <algorithm>
#include <cstdio>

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
