// Work handed to an event manager's thread, where everything of a served object runs: posted and
// forgotten, or run and waited for.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace Kt
{
class EventThreadWork : public IF_EventHandler
{
public:
    EventThreadWork() { mEvent.CreateUnnamed(false, false); }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mLock);
            work.swap(mWork);
        }
        for (auto& item : work)
            item();
    }
    void Post(std::function<void()> inWork)
    {
        {
            std::lock_guard lock(mLock);
            mWork.push_back(std::move(inWork));
        }
        mEvent.Set();
    }
    // Runs the work on the event thread and waits for it; false when it did not end in time.
    bool Run(std::function<void()> inWork,
             std::chrono::milliseconds inBound = std::chrono::milliseconds(30000))
    {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        Post(
            [&]
            {
                inWork();
                std::lock_guard guard(lock);
                finished = true;
                done.notify_all();
            });
        std::unique_lock wait(lock);
        return done.wait_for(wait, inBound, [&] { return finished; });
    }

private:
    Plt_Event mEvent;
    std::mutex mLock;
    std::vector<std::function<void()>> mWork;
};
} // namespace Kt
