// The value behind a time-code entry: a time-code word (frames, seconds, minutes, hours) held
// where the user of the entry keeps it. The word's limits are the first and the last time code of
// the frame rate, so that an entry taken to an end lands on a time that exists; one step is one
// frame. The subclass reads and writes the word and gives the idle text.
#pragma once

#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

class GUI_TimeCodeEditInterface : public GUI_NumericEditInterface
{
public:
    int32_t GetValue() override
    {
        DM_TimeCode code;
        GetTimeCode(code);
        return static_cast<int32_t>(code.mValue);
    }
    void SetValue(int32_t inValue) override
    {
        SetTimeCode(DM_TimeCode{static_cast<uint32_t>(inValue)});
    }
    int32_t GetMinimum() override { return 0; }
    // The last time code of the fastest rate; a user that knows its rate narrows it.
    int32_t GetMaximum() override { return LastTimeCodeWord(cNumberTimeCodeFrameRates - 1); }
    int32_t GetStepSize(bool /*fine*/) override { return 1; }
    bool IsHighlighted() override { return false; }
    bool IsEnabled() override { return true; }
    virtual void SetTimeCode(DM_TimeCode inTimeCode) = 0;
    virtual void GetTimeCode(DM_TimeCode& outTimeCode) = 0;

protected:
    ~GUI_TimeCodeEditInterface() = default;

    // 23:59:59 and the rate's last frame, as a word.
    static int32_t LastTimeCodeWord(int32_t inFrameRateIndex)
    {
        const auto last = [inFrameRateIndex](ETimeCodeField inField)
        {
            return DM_TimeCode::GetFieldMax(inField, inFrameRateIndex);
        };
        return static_cast<int32_t>(DM_TimeCode::Make(last(eTimeCodeField_Hours),
                                                      last(eTimeCodeField_Minutes),
                                                      last(eTimeCodeField_Seconds),
                                                      last(eTimeCodeField_Frames), inFrameRateIndex)
                                        .mValue);
    }
};
