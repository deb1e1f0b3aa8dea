// TimeCode: a time code as four plain numbers (hours, minutes, seconds, frames), read and
// written without a range test; the classes that pass time codes to and from the console convert
// them to the console's time-code value themselves.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

class JS_TimeCode
{
public:
    struct Record : JS_PrivateRecord
    {
        int32_t mFields[4] = {0, 0, 0, 0}; // hours, minutes, seconds, frames
    };
    static const JS_ClassDef cClass;

    // (hours, minutes, seconds, frames).
    static bool Constructor(JS_Call& ioCall);
    static bool Getter(JS_Call& ioCall);
    static bool Setter(JS_Call& ioCall);

    // A new TimeCode of the console's time code as the call's result; a failed construction is
    // reported as "<inFunction> - Failed to construct <inKind> object".
    static bool ConstructFrom(JS_Call& ioCall, DM_TimeCode inTimeCode, const char* inFunction,
                              const char* inKind);
};

// A script's four fields as the console's time code at the frame rate: the seconds of the day
// (remainder 86400), frames beyond the rate's carried into the seconds (not at drop frame), the
// fields clamped, then the frames stepped so that drop frame skips its omitted numbers.
DM_TimeCode JS_TimeCodeFromFields(int32_t inHours, int32_t inMinutes, int32_t inSeconds,
                                  int32_t inFrames, int32_t inFrameRateIndex);
