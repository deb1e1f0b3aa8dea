// The footer's small progress bar: a one-pixel frame, filled from the left up to a fraction of its
// inside, both in the footer's green. The parent shows through the unfilled part.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_ProgressBarPane : public GUI_Pane
{
public:
    static constexpr Plt_Colour cColour = 0x12FE97; // RGB(151, 254, 18)

    GUI_ProgressBarPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize);
    ~GUI_ProgressBarPane() override;

    // 0 empty, 1 full. With inRedraw the bar is invalidated (when visible); without, the old bar
    // stays until the pane is drawn again.
    void SetFraction(float inFraction, bool inRedraw);
    float GetFraction() const { return mFraction; }

    // While busy, a block sweeps through the bar instead of the fraction (the footer's busy
    // indicator), moved every cBusyInterval ms.
    static constexpr uint32_t cBusyInterval = 100;
    static constexpr int32_t cBusyBlock = 20;
    void SetBusy(bool inBusy);
    bool IsBusy() const { return mBusyTimer != 0; }

    void OnDraw() override;
    void OnTimer(uint32_t inTimerID) override;

private:
    float mFraction = 0.0f;
    uint32_t mBusyTimer = 0;
    int32_t mBusyStep = 0;
};
