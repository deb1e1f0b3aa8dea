// Keeps the "Date & Time Check" alert's time current while it is displayed; made at start-up
// when the check asked for it, idle once the alert is gone.
#pragma once

#include "GUI/App/GUI_IdleTarget.h"

class GUI_DateTimeCheckUpdater : public GUI_IdleTarget
{
public:
    void OnIdle() override;
    bool IsDone() const { return mDone; }

private:
    bool mDone = false;
};
