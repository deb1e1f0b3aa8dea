// The clock texts of the miscellaneous pane: the local time, today's date and the machine's zone,
// each worked out afresh at every draw; the time redraws every second and the date every minute
// while their page is shown, the zone when it is redrawn. The time follows the GUI's setting
// "Display Time in 24hr Format".
#pragma once

#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Platform/Plt_Time.h"

#include <cstdint>

class GUI_ClockText : public GUI_TextPane
{
public:
    static constexpr Plt_Colour cColour = 0xEEEEEE;
    static constexpr int32_t cFontHeight = 14;

    // inInterval 0: no timer.
    GUI_ClockText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                  uint32_t inInterval);
    ~GUI_ClockText() override;

    void OnPageShown() override;
    void OnPageHidden() override;
    void OnTimer(uint32_t inTimerID) override;

private:
    void StopTimer();

    uint32_t mInterval;
    uint32_t mTimerID = 0;
};

class GUI_ClockTimeText : public GUI_ClockText
{
public:
    GUI_ClockTimeText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      bool inAmPm);
    // "hh:mm:ss"; in 12-hour form hours 13-23 as 1-11 and 0 as 12, with " AM" or " PM" when asked.
    static Cmn_String Format(const Plt_SystemTime& inTime, bool in24Hour, bool inAmPm);
    Cmn_String GetText() const override;

private:
    bool mAmPm;
};

class GUI_ClockDateText : public GUI_ClockText
{
public:
    GUI_ClockDateText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    // "Dec 27, 2026".
    static Cmn_String Format(const Plt_SystemTime& inTime);
    Cmn_String GetText() const override;
};

class GUI_ClockZoneText : public GUI_ClockText
{
public:
    GUI_ClockZoneText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    // The zone's daylight name while daylight time is in force, else its standard name.
    Cmn_String GetText() const override;
};
