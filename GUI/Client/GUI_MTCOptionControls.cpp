/*
 * Answers the MIDI time-code controls from the console's values at the moment of asking, with a
 * fallback while there is no console. Menu items count from 1 and rate indices from 0, so the
 * choice source shifts by one in both directions. Rate and start time are tied together: the rate
 * decides the start time's text and maximum, and a new rate can move the start time back.
 */
#include "GUI/Client/GUI_MTCOptionControls.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr int32_t kReadExternalTimeCode = 1;

bool IsInConfigMode()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && DM_ConfigModeSwitch(*console).GetValue();
}
} // namespace

// Rate index 2 gives choice 3. Without a console the answer is 0, which is below the first item.
int32_t GUI_MTCFrameRateChoiceSource::GetChoice()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->mMTCFrameRate.GetValue() + 1 : 0;
}

// The start time is put right ahead of the rate request, so the new rate is not requested while
// the start time names a frame it lacks.
void GUI_MTCFrameRateChoiceSource::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Stops the generator; while it was generating, the current time code returns to the start.
    GUI_Shell::Get().SendCommand(7, 0);
    const int32_t rate = inChoice - 1;
    DM_TimeCode start = console->mMTCStartTime.GetValue();
    // A local copy is stepped and just the result is requested. Frame 29 at 25 frames a second
    // takes five steps, to 24.
    if (!start.IsValid(rate))
    {
        // Back to the last frame that exists at the new rate; each step lowers the frames (or
        // borrows), so this ends within a second's worth of steps.
        while (!start.IsValid(rate))
            start.Offset(eTimeCodeField_Frames, -1, rate);
        console->mMTCStartTime.RequestValue(start);
    }
    console->mMTCFrameRate.RequestValue(rate);
}

bool GUI_MTCFrameRateChoiceSource::IsEnabled()
{
    return IsInConfigMode();
}

Cmn_String GUI_MTCFrameRateChoiceSource::GetItemText(int32_t inItem)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->mMTCFrameRate.GetValueText(inItem - 1) : Cmn_String();
}

// Both bounds count, so a range of 0 to 3 gives 4 items. Items 1 to the count match the rates as
// long as mMinimum is 0.
int32_t GUI_MTCFrameRateChoiceSource::GetCount()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr
               ? console->mMTCFrameRate.mMaximum - console->mMTCFrameRate.mMinimum + 1
               : 0;
}

// The detection flag matters in external mode alone; in other modes, or without a console, the
// property's own text is shown.
Cmn_String GUI_MTCFrameRateTextPane::GetText() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr && console->mMTCMode.GetValue() == kReadExternalTimeCode &&
        !DM_MTCRateDetected(*console).GetValue())
        return "Not Yet Detected";
    return GUI_PropertyTextPane::GetText();
}

Cmn_String GUI_MTCStartTimeEditInterface::GetText()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return Cmn_String();
    const int32_t rate = console->mMTCFrameRate.GetValue();
    DM_TimeCode code;
    GetTimeCode(code);
    return code.AsString(rate);
}

// The limit depends on the frame rate, so it is worked out on each call.
int32_t GUI_MTCStartTimeEditInterface::GetMaximum()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? LastTimeCodeWord(console->mMTCFrameRate.GetValue())
                              : GUI_TimeCodeEditInterface::GetMaximum();
}

bool GUI_MTCStartTimeEditInterface::IsEnabled()
{
    return IsInConfigMode();
}

void GUI_MTCStartTimeEditInterface::SetTimeCode(DM_TimeCode inTimeCode)
{
    // Without a request writer (no data model yet) the property drops the request.
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mMTCStartTime.RequestValue(inTimeCode);
}

// Writes the output in either case, a default time code when there is no console.
void GUI_MTCStartTimeEditInterface::GetTimeCode(DM_TimeCode& outTimeCode)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    outTimeCode = console != nullptr ? console->mMTCStartTime.GetValue() : DM_TimeCode{};
}
