// The value behind a time-code entry: a time-code word (frames, seconds, minutes, hours) held
// where the user of the entry keeps it. The entry edits the fields itself, so the numeric limits
// and steps here are nominal; the subclass reads and writes the word and gives the idle text.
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
    int32_t GetMaximum() override { return 99; }
    int32_t GetStepSize(bool /*fine*/) override { return 1; }
    bool IsHighlighted() override { return false; }
    bool IsEnabled() override { return true; }
    virtual void SetTimeCode(DM_TimeCode inTimeCode) = 0;
    virtual void GetTimeCode(DM_TimeCode& outTimeCode) = 0;

protected:
    ~GUI_TimeCodeEditInterface() = default;
};
