/*
 * Implements the footer's self-refreshing panes, its button actions and its click handlers. The
 * timed panes share two helpers that treat a timer ID of 0 as "none running", so starting or
 * stopping twice is harmless; timers belong to the owner page and are handed back in each pane's
 * destructor. The clock texts are worked out on request from the local time and the footer's
 * 24-hour setting. The time-code actions and the click handlers keep no state: they read the
 * shared properties and send a request or a shell command.
 */
#include "GUI/Frame/GUIFooter_Panes.h"

#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
// The failure call runs only when the shell has no console, and its result is then the answer.
bool HasConsole()
{
    return GUI_Shell::Get().HasConsole() ||
           Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
}

// Starts a pane timer unless one runs.
void StartPaneTimer(GUI_Pane& inPane, uint32_t& inOutTimerID, uint32_t inElapse)
{
    if (inOutTimerID == 0)
        inOutTimerID = inPane.GetOwner()->SetPaneTimer(&inPane, inElapse);
}

// Clearing the ID lets a later start arm a new timer and makes a second kill do nothing.
void KillPaneTimer(GUI_Pane& inPane, uint32_t& inOutTimerID)
{
    if (inOutTimerID != 0)
        inPane.GetOwner()->KillPaneTimer(&inPane, inOutTimerID);
    inOutTimerID = 0;
}
} // namespace

// ---- Rack status

int32_t GUI_RackStatusPane::sDirection = 1;

GUI_RackStatusPane::GUI_RackStatusPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, Plt_Colour inColour, int32_t inFontHeight,
                                       const char* inFontFace, uint32_t inFormat)
    : GUI_TextPane(inOwner, inParent, inPosition, inSize, "", inColour, inFontHeight, inFontFace,
                   inFormat),
      mOverlay(gBitmapMap.GetBitmap(-897))
{
}

GUI_RackStatusPane::~GUI_RackStatusPane()
{
    // The owner knows the timer by this pane's address, so it must go before the pane does; the
    // owner page must still exist here.
    KillTimer();
}

void GUI_RackStatusPane::StartTimer()
{
    StartPaneTimer(*this, mTimerID, cPulseInterval);
}

void GUI_RackStatusPane::KillTimer()
{
    KillPaneTimer(*this, mTimerID);
}

void GUI_RackStatusPane::StartPulse()
{
    // The phase is not reset, so the glow resumes at the step where it last stood. The timer may
    // already be running for the indicator window.
    mPulsing = true;
    StartTimer();
}

void GUI_RackStatusPane::StopPulse()
{
    mPulsing = false;
    // The pulse and the indicator window share one timer; it stops only when neither needs it.
    if (mIndicatorWindow == nullptr)
        KillTimer();
    // Redraws the text without the glow that the last pulse left on it.
    Invalidate(false, true);
}

void GUI_RackStatusPane::SetIndicatorWindow(GUI_BlinkPhaseTarget* inWindow)
{
    mIndicatorWindow = inWindow;
    if (inWindow != nullptr)
        StartTimer();
    else if (!mPulsing)
        KillTimer();
}

void GUI_RackStatusPane::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mTimerID)
        return;
    // One direction for every pane: 0, 1, ..., 8, 7, ..., 0, 1, ...
    if (mPhase <= 0)
        sDirection = 1;
    else if (mPhase >= cMaxPhase)
        sDirection = -1;
    // The turn is decided before the step, so the phase stays within 0 to 8 even when another pane
    // has turned the shared direction: at 8 the direction becomes -1 and the phase 7. Up and down
    // again takes 16 steps, 640 ms.
    mPhase += sDirection;
    if (mPulsing)
        Invalidate(false, true);
    if (mIndicatorWindow != nullptr)
        mIndicatorWindow->SetBlinkPhase(mPhase);
}

// The alpha falls as the phase rises: phase 0 gives 8 * 255 / 8 = 255, phase 4 gives 127 and phase
// 8 gives 0, where the text shows without glow.
void GUI_RackStatusPane::OnDraw()
{
    GUI_TextPane::OnDraw();
    if (!mPulsing || mOverlay == nullptr)
        return;
    // The glow is cut from the picture where the pane lies in the footer's status well.
    const uint8_t alpha = static_cast<uint8_t>((cMaxPhase - mPhase) * 255 / cMaxPhase);
    // A pane whose left edge is at 944 takes the picture from column 0; one at 950 takes it from
    // column 6.
    mOverlay->DrawBlended(GetDC(), 0, 0, GetWidth(), GetHeight(), GetWindowRect().left - 944,
                          GetWindowRect().top, alpha);
}

// ---- Clock

GUI_ClockFrame::GUI_ClockFrame(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, GUIFooter& inFooter)
    : GUI_ImagePane(inOwner, inParent, inPosition, inSize, -1036), mFooter(inFooter)
{
}

GUI_ClockFrame::~GUI_ClockFrame()
{
    KillPaneTimer(*this, mTimerID);
}

void GUI_ClockFrame::StartDelay()
{
    StartPaneTimer(*this, mTimerID, cDelay);
}

void GUI_ClockFrame::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mTimerID)
        return;
    // Makes the timer a one-shot. It is killed before the update so that IsDelayRunning() already
    // answers false while the footer chooses between rack status and clock.
    KillPaneTimer(*this, mTimerID);
    mFooter.UpdateStatusArea();
}

GUI_TimedTextPane::GUI_TimedTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, int32_t inFontHeight, uint32_t inFormat,
                                     uint32_t inInterval, const GUIFooter& inFooter)
    : GUI_TextPane(inOwner, inParent, inPosition, inSize, "", GUIFooter::cGreen, inFontHeight,
                   "Arial Bold", inFormat),
      mFooter(inFooter), mInterval(inInterval)
{
}

GUI_TimedTextPane::~GUI_TimedTextPane()
{
    KillPaneTimer(*this, mTimerID);
}

void GUI_TimedTextPane::OnPageShown()
{
    StartPaneTimer(*this, mTimerID, mInterval);
    GUI_TextPane::OnPageShown();
}

void GUI_TimedTextPane::OnPageHidden()
{
    KillPaneTimer(*this, mTimerID);
    GUI_TextPane::OnPageHidden();
}

void GUI_TimedTextPane::OnTimer(uint32_t inTimerID)
{
    // Only asks for a redraw; the new text comes from GetText().
    if (inTimerID == mTimerID)
        Invalidate(false, true);
}

GUI_ClockTextPane::GUI_ClockTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, const GUIFooter& inFooter)
    : GUI_TimedTextPane(inOwner, inParent, inPosition, inSize, 18, 0x21, cInterval, inFooter)
{
}

Cmn_String GUI_ClockTextPane::GetText() const
{
    // One reading serves all three fields, so the hour, minute and second belong to the same
    // moment.
    const Plt_SystemTime now = GUIFooter::GetLocalTime();
    int32_t hour = now.wHour;
    // Hours 0 and 12 both become 12, while 13 becomes 1 and 23 becomes 11.
    if (!mFooter.IsDisplayTime24Hour())
        hour = hour % 12 == 0 ? 12 : hour % 12;
    Cmn_String text;
    text.Printf("%02d:%02d:%02d", hour, now.wMinute, now.wSecond);
    return text;
}

GUI_AmPmPane::GUI_AmPmPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, const GUIFooter& inFooter)
    : GUI_TimedTextPane(inOwner, inParent, inPosition, inSize, 15, 0x22, cInterval, inFooter)
{
}

// Hours 0 to 11 count as AM and 12 to 23 as PM, so midnight is 12 AM and noon 12 PM on the clock.
Cmn_String GUI_AmPmPane::GetText() const
{
    if (mFooter.IsDisplayTime24Hour())
        return Cmn_String();
    return GUIFooter::GetLocalTime().wHour < 12 ? " AM" : " PM";
}

// ---- Indicators

GUI_FooterIndicator::GUI_FooterIndicator(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, inSize, -919, 4, false)
{
}

void GUI_FooterIndicator::SetIndicator(int32_t inState)
{
    mIndicatorState = inState;
    Invalidate(false, false);
}

GUI_TimeCodeSourceIndicator::GUI_TimeCodeSourceIndicator(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
    const GUI_HeaderFooterProperties& inProperties)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {}, 631, 3, true), mProperties(inProperties)
{
}

int32_t GUI_TimeCodeSourceIndicator::GetState()
{
    return mProperties.GetTimeCodeSource();
}

// ---- Actions and mouse handlers

void GUI_CancelCopyAction::OnPress(uint32_t)
{
    if (Cmn_VERIFY(gIF_CopyHandler))
        gIF_CopyHandler->Cancel();
}

// Needs both the internal generator as source (2) and a generator state other than 0.
bool GUI_TimeCodeFirstAction::IsDisabled()
{
    return mProperties.GetTimeCodeSource() != 2 || mProperties.GetGeneratorState() == 0;
}

void GUI_TimeCodeFirstAction::OnPress(uint32_t)
{
    GUI_Shell::Get().SendCommand(7, 0);
}

bool GUI_TimeCodeSecondAction::IsDisabled()
{
    return mProperties.GetTimeCodeSource() != 2;
}

void GUI_TimeCodeSecondAction::OnPress(uint32_t)
{
    // State 2 is the running generator: pressing then sends 2 to stop it, and in the other states
    // 1 to run it. GetState() tests the same value, so the picture and the command must change
    // together.
    GUI_Shell::Get().SendCommand(7, mProperties.GetGeneratorState() == 2 ? 2 : 1);
}

int32_t GUI_TimeCodeSecondAction::GetState()
{
    return mProperties.GetGeneratorState() != 2 ? 1 : 0;
}

bool GUI_ConfigModeClickHandler::OnDoubleClick(uint32_t)
{
    // This is only a request; the text is not changed here but follows when the page is told of
    // the new mode.
    if (HasConsole())
        mProperties.RequestConfigMode(!mProperties.IsInConfigMode());
    return true;
}

bool GUI_ScriptIndicatorClickHandler::OnLButtonDown(uint32_t)
{
    if (HasConsole())
        GUI_Shell::Get().SendCommand(9, 10);
    return true;
}
