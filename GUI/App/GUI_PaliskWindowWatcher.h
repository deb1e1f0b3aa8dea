// Keeps the plug-in host's windows in front of the GUI while the plug-in racks are being set up:
// while the racks' state is "Active - Busy Pending" (2) or "Inactive - Constructing" (6), every two
// seconds it looks for the visible windows of the plug-in host and brings each one forward when it
// is first seen, then at most once a minute. An idle target of the run loop.
#pragma once

#include "GUI/App/GUI_IdleTarget.h"
#include "IPC/IPC_RemoteProcess.h"
#include "Platform/Plt_WindowEndpoint.h"

#include <cstdint>
#include <functional>
#include <map>

class GUI_PaliskWindowWatcher : public GUI_IdleTarget
{
public:
    static constexpr uint64_t cCheckPeriodMs = 2000;
    static constexpr uint64_t cForegroundPeriodMs = 60000;
    using StateSource = std::function<int32_t()>;
    using Clock = std::function<uint64_t()>;

    // inState reads the racks' state; the clock is the common library's millisecond clock unless
    // a test gives its own.
    explicit GUI_PaliskWindowWatcher(StateSource inState, Clock inClock = {});

    void OnIdle() override;

private:
    struct Seen
    {
        uint64_t mLastSeen = 0;
        uint64_t mNextForeground = 0;
    };

    StateSource mState;
    Clock mClock;
    uint64_t mNextCheck = 0;
    std::map<Plt_WindowHandle, Seen> mWindows;
    IPC_RemoteProcess mPalisk;
};
