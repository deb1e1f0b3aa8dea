// The footer: the status bar at the bottom of the screen. It shows the footer message of the
// highest priority on show (with a progress bar, a busy indicator and a cancel button), the last
// recalled and the current snapshot, the time code with the two buttons of the generator, the
// Config/Show mode (a double click switches it), the script indicator, a four-state indicator, and
// the state of the plug-in racks, which gives way to a clock when the racks are fine and the user
// asked for the time in the status bar. It draws through a drawing context of its own.
#pragma once

#include "GUI/Frame/GUIFooter_Panes.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_DC.h"

class GUI_ActionButton;
class GUI_ProgressBarPane;
struct GUI_HeaderFooterProperties;

class GUIFooter : public CGUIPage, public GUI_FooterDisplay
{
public:
    static constexpr const char* cWindowClass = "GUI Footer";
    static constexpr Plt_Rect cFrame{0, 723, 1024, 768};
    static constexpr Plt_Colour cGreen = Plt_RGB(151, 254, 18);
    static constexpr Plt_Colour cDarkGreen = Plt_RGB(151, 207, 18);
    static constexpr Plt_Colour cRed = Plt_RGB(255, 70, 49);
    static constexpr Plt_Colour cOrange = Plt_RGB(249, 162, 0);
    static constexpr Plt_Colour cBlue = Plt_RGB(100, 100, 255);
    static constexpr Plt_Colour cPaleBlue = Plt_RGB(187, 227, 253);
    static constexpr Plt_Colour cGold = Plt_RGB(207, 175, 83);

    // The properties outlive the footer; inMessages (may be null) is told when the rack messages
    // end or the racks initialise. While the GUI's settings exist the footer follows their two
    // time-display settings.
    GUIFooter(const GUI_HeaderFooterProperties& inProperties, GUI_FooterMessages* inMessages);
    ~GUIFooter() override;

    // A visible child of inParent at 0, 723 (a top-level window there without a parent); false,
    // with the trace, when the window cannot be made.
    bool CreateFooter(Plt_Window* inParent);

    // What the footer messages show.
    void SetMessage(int32_t inPriority, const Cmn_String& inText) override;
    void ShowProgress(bool inShow) override;
    void SetProgress(float inFraction, bool inRedraw) override;
    void ShowBusy(bool inShow) override;
    void ShowCancelButton(bool inShow);
    // 1, 2 and 3 show states 0, 1 and 2; any other value state 3.
    void SetIndicatorState(int32_t inValue);
    void UpdateTimeCodeDisplay();
    void LayoutTimeCode();
    void UpdateSnapshotNames();
    void UpdateRackStatus();
    // The rack status or the clock, as the rack state and the time setting say.
    void UpdateStatusArea();
    void SetAlertIndicatorWindow(GUI_BlinkPhaseTarget* inWindow);
    // After the start-up sync: every part re-reads the console.
    void Refresh();

    // The GUI settings "Display Time in Status Bar" and "Display Time in 24hr Format" (the footer
    // keeps its copies, which the settings' callbacks set).
    void SetDisplayTimeInStatusBar(bool inDisplay);
    void SetDisplayTime24Hour(bool in24Hour);
    bool IsDisplayTimeInStatusBar() const { return mDisplayTimeInStatusBar; }
    bool IsDisplayTime24Hour() const { return mDisplayTime24Hour; }

    // The local time the clock shows (tests give their own).
    using LocalTimeSource = Plt_SystemTime (*)();
    static void SetLocalTimeSource(LocalTimeSource inSource);
    static Plt_SystemTime GetLocalTime();

    // Page hooks.
    void OnConfigModeChanged(bool inConfigMode) override;
    void OnSystemStatusChanged() override;
    void OnSnapshotTargetChanged(const DM_SnapshotTarget*) override { UpdateSnapshotNames(); }
    void OnSnapshotPositionChanged(int32_t) override { UpdateSnapshotNames(); }
    void OnSnapshotStateChanged(uint8_t) override { UpdateSnapshotNames(); }
    void OnPageCommand(int32_t inCode) override;
    void OnStatusCodeChanged(int32_t inValue) override;

    // The panes, for the application and tests.
    GUI_TextPane* GetMessagePane() const { return mMessage; }
    int32_t GetMessagePriority() const { return mMessagePriority; }
    GUI_ProgressBarPane* GetProgressBar() const { return mProgressBar; }
    GUI_ActionButton* GetCancelButton() const { return mCancelButton; }
    GUI_TextPane* GetLastRecalledPane() const { return mLastRecalled; }
    GUI_TextPane* GetCurrentSnapshotPane() const { return mCurrentSnapshot; }
    GUI_TextPane* GetTimeCodePane() const { return mTimeCodeText; }
    GUI_TextPane* GetConfigModePane() const { return mConfigMode; }
    GUI_RackStatusPane* GetRackStatusPane() const { return mRackStatus; }
    GUI_FooterIndicator* GetIndicator() const { return mIndicator; }
    GUI_TextPane* GetScriptIndicator() const { return mScriptIndicator; }
    GUI_TimeCodeSourceIndicator* GetTimeCodeSourceIndicator() const { return mSourceIndicator; }
    GUI_ActionButton* GetTimeCodeButton(int32_t inIndex) const { return mTimeCodeButtons[inIndex]; }
    GUI_Pane* GetTimeCodeGroup() const { return mTimeCodeGroup; }
    GUI_ClockFrame* GetClockGroup() const { return mClockGroup; }
    int32_t GetRackState() const { return mRackState; }

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    void BuildTimeCodeGroup(GUI_Pane* inRoot);
    void BuildStatusArea(GUI_Pane* inRoot);
    void LayoutMessage();
    void EndRackMessages();

    const GUI_HeaderFooterProperties& mProperties;
    GUI_FooterMessages* mMessages;
    bool mDisplayTimeInStatusBar = false;
    bool mDisplayTime24Hour = false;
    Plt_Bitmap mBitmap;
    Plt_DC mDC;
    GUI_ConfigModeClickHandler mConfigModeHandler;
    GUI_ScriptIndicatorClickHandler mScriptHandler;

    GUI_TextPane* mMessage = nullptr;
    int32_t mMessagePriority = eFooterPriority_None;
    GUI_ProgressBarPane* mProgressBar = nullptr;
    GUI_ActionButton* mCancelButton = nullptr;
    GUI_TextPane* mLastRecalled = nullptr;
    GUI_TextPane* mCurrentSnapshot = nullptr;
    GUI_TextPane* mTimeCodeText = nullptr;
    GUI_TextPane* mConfigMode = nullptr;
    GUI_RackStatusPane* mRackStatus = nullptr;
    GUI_FooterIndicator* mIndicator = nullptr;
    GUI_TextPane* mScriptIndicator = nullptr;
    GUI_TimeCodeSourceIndicator* mSourceIndicator = nullptr;
    GUI_ActionButton* mTimeCodeButtons[2] = {};
    GUI_Pane* mTimeCodeGroup = nullptr;
    int32_t mRackState = -1;
    GUI_ClockFrame* mClockGroup = nullptr;
    int32_t mIndicatorValue = 0;
    // Last, so that they leave first.
    std::unique_ptr<GUI_SettingCallback> mStatusBarCallback;
    std::unique_ptr<GUI_SettingCallback> m24HourCallback;
};
