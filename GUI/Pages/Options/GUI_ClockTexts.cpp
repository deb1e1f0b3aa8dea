#include "GUI/Pages/Options/GUI_ClockTexts.h"

#include "GUI/Frame/GUIFooter.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Platform/Plt_TimeZone.h"

#include <ctime>

namespace
{
constexpr uint32_t cTimeInterval = 1000;
constexpr uint32_t cDateInterval = 60000;
constexpr uint32_t cClockTextFormat = 0x24; // left, vertically centred, one line

bool Clock24Hour()
{
    return gGUIMixcore != nullptr && gGUIMixcore->mDisplayTime24Hour.Get();
}
} // namespace

GUI_ClockText::GUI_ClockText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, uint32_t inInterval)
    : GUI_TextPane(inOwner, inParent, inPosition, inSize, "", cColour, cFontHeight, "Arial",
                   cClockTextFormat),
      mInterval(inInterval)
{
}

GUI_ClockText::~GUI_ClockText()
{
    StopTimer();
}

void GUI_ClockText::StopTimer()
{
    if (mTimerID != 0)
        GetOwner()->KillPaneTimer(this, mTimerID);
    mTimerID = 0;
}

void GUI_ClockText::OnPageShown()
{
    if (mInterval != 0 && mTimerID == 0)
        mTimerID = GetOwner()->SetPaneTimer(this, mInterval);
    GUI_TextPane::OnPageShown();
}

void GUI_ClockText::OnPageHidden()
{
    StopTimer();
    GUI_TextPane::OnPageHidden();
}

void GUI_ClockText::OnTimer(uint32_t inTimerID)
{
    if (inTimerID == mTimerID)
        Invalidate(false, true);
}

GUI_ClockTimeText::GUI_ClockTimeText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, bool inAmPm)
    : GUI_ClockText(inOwner, inParent, inPosition, inSize, cTimeInterval), mAmPm(inAmPm)
{
}

Cmn_String GUI_ClockTimeText::Format(const Plt_SystemTime& inTime, bool in24Hour, bool inAmPm)
{
    int32_t hour = inTime.wHour;
    if (!in24Hour)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    Cmn_String text;
    text.Printf("%02d:%02d:%02d", hour, inTime.wMinute, inTime.wSecond);
    if (!in24Hour && inAmPm)
        text += inTime.wHour < 12 ? " AM" : " PM";
    return text;
}

Cmn_String GUI_ClockTimeText::GetText() const
{
    return Format(GUIFooter::GetLocalTime(), Clock24Hour(), mAmPm);
}

GUI_ClockDateText::GUI_ClockDateText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize)
    : GUI_ClockText(inOwner, inParent, inPosition, inSize, cDateInterval)
{
}

Cmn_String GUI_ClockDateText::Format(const Plt_SystemTime& inTime)
{
    std::tm date{};
    date.tm_year = inTime.wYear - 1900;
    date.tm_mon = inTime.wMonth - 1;
    date.tm_mday = inTime.wDay;
    char text[40] = "";
    std::strftime(text, sizeof(text), "%b %d, %Y", &date);
    return text;
}

Cmn_String GUI_ClockDateText::GetText() const
{
    return Format(GUIFooter::GetLocalTime());
}

GUI_ClockZoneText::GUI_ClockZoneText(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize)
    : GUI_ClockText(inOwner, inParent, inPosition, inSize, 0)
{
}

Cmn_String GUI_ClockZoneText::GetText() const
{
    return Plt_CurrentZoneName().c_str();
}
