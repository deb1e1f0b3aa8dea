// The controls of the MIDI time-code options: the frame-rate choice, the frame-rate text shown
// while the console reads external time code, and the generator's start time. None keeps a value:
// each answer reads the console, each change is a request, and the new value comes back as the
// data model's notification. The frame rate and the start time change only in Config mode.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Text/GUI_PropertyTextPane.h"
#include "GUI/Toolkit/Text/GUI_TimeCodeEditInterface.h"

class GUI_MTCFrameRateChoiceSource : public GUI_ChoiceSource
{
public:
    // 1-based: the rate index + 1.
    int32_t GetChoice() override;
    // Stops the generator, keeps the start time valid at the new rate, then requests the rate.
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    bool IsEnabled() override;
    Cmn_String GetItemText(int32_t inItem) override;
    int32_t GetCount() override;
};

// Shows "Not Yet Detected" while the console reads time code whose rate it has not found yet,
// otherwise the rate's text.
class GUI_MTCFrameRateTextPane : public GUI_PropertyTextPane
{
public:
    using GUI_PropertyTextPane::GUI_PropertyTextPane;

    Cmn_String GetText() const override;
};

class GUI_MTCStartTimeEditInterface : public GUI_TimeCodeEditInterface
{
public:
    // The start time at the console's current frame rate.
    Cmn_String GetText() override;
    // The last time code at the console's current frame rate.
    int32_t GetMaximum() override;
    bool IsEnabled() override;
    void SetTimeCode(DM_TimeCode inTimeCode) override;
    void GetTimeCode(DM_TimeCode& outTimeCode) override;
};
