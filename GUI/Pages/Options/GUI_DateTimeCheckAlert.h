// "Date & Time Check": on the console's own machine the GUI asks at start-up, at most every 15
// days, whether the clock is right, since the filing system stamps show files with it. The
// alert is one program-wide object (gGUIDateTimeCheckAlert) made at start-up; the date and time
// editor runs its check when it is built. Shown minimised, it keeps its text's time current
// through idle updates (at most once a second) while it is displayed.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include <cstdint>

class GUI_DateTimeCheckAlert : public GUI_Alert
{
public:
    // 15 days in 100-ns units.
    static constexpr uint64_t cCheckInterval = 1296000ull * 10000000ull;
    static constexpr uint64_t cTextRefresh = 1000;

    GUI_DateTimeCheckAlert();
    // Writes the time of the check once more when it was done.
    ~GUI_DateTimeCheckAlert() override;

    // On the console's own machine, unless the last check is less than 15 days old: the text, the
    // buttons, the minimised bar, and idle updates wanted.
    void RunStartupCheck();
    // "The date & time are set to ..." for the local time now.
    static Cmn_String MakeText(bool in24Hour);
    // One idle pass: the text again, at most once a second; false once the alert is no longer
    // displayed (the updates end).
    bool OnIdleUpdate(uint64_t inNowMs);
    bool WantsIdleUpdates() const { return mWantsIdleUpdates; }
    bool IsDone() const { return mDone; }

    // "Set Date & Time": the bar, and the miscellaneous options on screen.
    void OnLeftButton() override;
    // "Date & Time are Correct".
    void OnRightButton() override;
    // The clock counts as checked now (the editor closed, or the user said it is right).
    void MarkChecked();

private:
    bool mDone = false;
    bool mWantsIdleUpdates = false;
    uint64_t mLastText = 0;
    bool mTextOnce = false;
};

extern GUI_DateTimeCheckAlert* gGUIDateTimeCheckAlert;
