// The message queue of the GUI's thread. It hands out, in this order: messages sent from other
// threads (handled inside the call, never returned), posted messages, input from the display
// routed to its window, WM_PAINT for a window with an update region, and last WM_TIMER for an
// expired timer; before the timers it presents the frame drawn so far (once per pass). Its
// waitable is readable while any of these waits, so the run loop waits on it together with its
// other handles (Plt_SetThreadMessageQueue registers it for the event manager).
//
// Only the window system's thread takes messages; any thread may post and send.
#pragma once

#include "Platform/GUI/Plt_WindowTypes.h"
#include "Platform/Plt_Wait.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class Plt_WindowSystem;

class Plt_MessageQueue
{
public:
    explicit Plt_MessageQueue(Plt_WindowSystem& inSystem);
    ~Plt_MessageQueue();
    Plt_MessageQueue(const Plt_MessageQueue&) = delete;
    Plt_MessageQueue& operator=(const Plt_MessageQueue&) = delete;

    // Readable while a message waits (level-triggered).
    Plt_Waitable Waitable() const { return {mWaitFd, ePlt_Consume_None}; }

    // The next message; false when none waits. kPM_NoRemove leaves it in the queue.
    bool Peek(Plt_Msg& outMessage, uint32_t inFlags);
    // Waits for the next message; false for WM_QUIT (or when called off the window thread).
    bool Get(Plt_Msg& outMessage);
    // Waits up to the time for a message; false on time-out.
    bool Wait(uint32_t inMilliseconds);
    intptr_t Dispatch(const Plt_Msg& inMessage);

    bool Post(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    // From the window thread the window procedure runs at once; from another thread the caller
    // waits until the window thread has handled the message. 0 when the window does not exist.
    intptr_t Send(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    void PostQuit(int32_t inExitCode);
    // Runs the work on the window thread at the start of the next retrieval, outside whatever
    // is running now; any thread may ask.
    void Defer(std::function<void()> inWork);

    // Timers of windows.
    uint32_t SetTimer(Plt_HWND inWindow, uint32_t inId, uint32_t inMilliseconds);
    bool KillTimer(Plt_HWND inWindow, uint32_t inId);
    void ForgetWindow(Plt_HWND inWindow);

    // The message taken last on the window thread.
    const Plt_Msg& CurrentMessage() const { return mCurrent; }
    // Re-checks whether anything waits, after a change outside the queue (an invalidation).
    void UpdateSignal();

private:
    struct Sent;
    struct Timer
    {
        Plt_HWND window;
        uint32_t id;
        uint32_t period;
        uint64_t due;
    };

    bool TakeInput(Plt_Msg& outMessage);
    bool TakePaint(Plt_Msg& outMessage);
    bool TakeTimer(Plt_Msg& outMessage, bool inRemove);
    void HandleSent();
    void Signal(); // with mLock held
    void ArmTimerFd();
    Plt_Msg Stamp(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);

    Plt_WindowSystem& mSystem;
    int mSignalFd = -1; // eventfd, readable while posted, sent or drawn work waits
    int mTimerFd = -1;  // timerfd armed for the earliest timer
    int mWaitFd = -1;   // epoll over the two and the display's input
    bool mSignalled = false;

    std::mutex mLock; // guards mPosted, mSent and the quit state against other threads
    std::condition_variable mReplied;
    std::deque<Plt_Msg> mPosted;
    std::deque<Sent*> mSent;
    std::vector<std::function<void()>> mDeferred;
    std::optional<int32_t> mQuit;

    std::optional<Plt_Msg> mInput; // routed input kept by a peek that did not remove it
    std::vector<Timer> mTimers;
    Plt_Msg mCurrent;
};

// The queue of the process's window system (Plt_WindowSystem::Get), for code that does not hold
// the window system.
bool Plt_PeekMessage(Plt_Msg& outMessage, uint32_t inFlags);
bool Plt_GetMessage(Plt_Msg& outMessage);
intptr_t Plt_DispatchMessage(const Plt_Msg& inMessage);
bool Plt_PostMessage(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
intptr_t Plt_SendMessage(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam,
                         intptr_t inLParam);
void Plt_PostQuitMessage(int32_t inExitCode);
// Time and cursor position of the message taken last.
uint32_t Plt_GetMessageTime();
Plt_Point Plt_GetMessagePos();
