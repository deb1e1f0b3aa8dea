// The footer's own panes, actions and mouse handlers: the plug-in rack status that pulses while the
// racks are in trouble, the clock that takes its place, the four-state indicator, the time-code
// source indicator and buttons, the cancel button of a running copy, and the clicks on the
// Config/Show text and the script indicator.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "GUI/Frame/GUI_PropertiesAction.h"
#include "GUI/Toolkit/Alerts/GUI_BlinkPhaseTarget.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Platform/Plt_Time.h"

class GUIFooter;
class GUI_Bitmap;
struct GUI_HeaderFooterProperties;

// The rack status text with its alarm glow: while it pulses, the glow is drawn over the text with
// an alpha that steps 0, 1, ..., 8, 7, ..., 0 every 40 ms (one direction shared by every such
// pane); the phase also goes to the indicator window while there is one.
class GUI_RackStatusPane : public GUI_TextPane
{
public:
    static constexpr uint32_t cPulseInterval = 40;
    static constexpr int32_t cMaxPhase = 8;

    GUI_RackStatusPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       Plt_Colour inColour, int32_t inFontHeight, const char* inFontFace,
                       uint32_t inFormat);
    ~GUI_RackStatusPane() override;

    void StartPulse();
    void StopPulse();
    bool IsPulsing() const { return mPulsing; }
    int32_t GetPhase() const { return mPhase; }
    void SetIndicatorWindow(GUI_BlinkPhaseTarget* inWindow);

    void OnTimer(uint32_t inTimerID) override;
    void OnDraw() override;

private:
    void StartTimer();
    void KillTimer();

    GUI_Bitmap* mOverlay;
    uint32_t mTimerID = 0;
    int32_t mPhase = 0;
    bool mPulsing = false;
    GUI_BlinkPhaseTarget* mIndicatorWindow = nullptr;
    static int32_t sDirection;
};

// The frame of the clock; its 3 s timer lets the rack status stay on screen before the clock takes
// its place.
class GUI_ClockFrame : public GUI_ImagePane
{
public:
    static constexpr uint32_t cDelay = 3000;

    GUI_ClockFrame(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   GUIFooter& inFooter);
    ~GUI_ClockFrame() override;

    // Starts the timer unless it runs.
    void StartDelay();
    bool IsDelayRunning() const { return mTimerID != 0; }
    void OnTimer(uint32_t inTimerID) override;

private:
    GUIFooter& mFooter;
    uint32_t mTimerID = 0;
};

// A text pane worked out afresh at every draw, redrawn every inInterval ms while its page is shown.
class GUI_TimedTextPane : public GUI_TextPane
{
public:
    GUI_TimedTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      int32_t inFontHeight, uint32_t inFormat, uint32_t inInterval,
                      const GUIFooter& inFooter);
    ~GUI_TimedTextPane() override;

    void OnPageShown() override;
    void OnPageHidden() override;
    void OnTimer(uint32_t inTimerID) override;

protected:
    const GUIFooter& mFooter;

private:
    uint32_t mInterval;
    uint32_t mTimerID = 0;
};

// The local time "hh:mm:ss", in 12-hour form unless the footer says 24 hours; redrawn every second.
class GUI_ClockTextPane : public GUI_TimedTextPane
{
public:
    static constexpr uint32_t cInterval = 1000;

    GUI_ClockTextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      const GUIFooter& inFooter);
    Cmn_String GetText() const override;
};

// " AM" or " PM" beside the clock in 12-hour form, empty in 24-hour form; redrawn every minute.
class GUI_AmPmPane : public GUI_TimedTextPane
{
public:
    static constexpr uint32_t cInterval = 60000;

    GUI_AmPmPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                 const GUIFooter& inFooter);
    Cmn_String GetText() const override;
};

// Four states (0 to 3) that the system configuration sets.
class GUI_FooterIndicator : public GUI_MultiStatePane
{
public:
    GUI_FooterIndicator(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);
    void SetIndicator(int32_t inState);
    int32_t GetState() override { return mIndicatorState; }

private:
    int32_t mIndicatorState = 0;
};

// The console's time-code source: 0 off, 1 external, 2 the internal generator.
class GUI_TimeCodeSourceIndicator : public GUI_MultiStatePane
{
public:
    GUI_TimeCodeSourceIndicator(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                const GUI_HeaderFooterProperties& inProperties);
    int32_t GetState() override;

private:
    const GUI_HeaderFooterProperties& mProperties;
};

// Cancels the running copy of the filing windows.
class GUI_CancelCopyAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
};

// Returns the internal generator to its start; only while it generates and has run.
class GUI_TimeCodeFirstAction : public GUI_PropertiesAction
{
public:
    using GUI_PropertiesAction::GUI_PropertiesAction;
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
};

// Runs or stops the internal generator; column 1 (run) while it does not run.
class GUI_TimeCodeSecondAction : public GUI_PropertiesAction
{
public:
    using GUI_PropertiesAction::GUI_PropertiesAction;
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// A double click on the Config/Show text requests the other mode.
class GUI_ConfigModeClickHandler : public GUI_PropertiesMouseHandler
{
public:
    using GUI_PropertiesMouseHandler::GUI_PropertiesMouseHandler;
    bool OnDoubleClick(uint32_t inFlags) override;
};

// A press on the script indicator continues the paused script.
class GUI_ScriptIndicatorClickHandler : public GUI_PropertiesMouseHandler
{
public:
    using GUI_PropertiesMouseHandler::GUI_PropertiesMouseHandler;
    bool OnLButtonDown(uint32_t inFlags) override;
};
