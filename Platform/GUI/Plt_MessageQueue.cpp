/*
 * Merges cross-thread sends and posts, deferred work, display input, paint requests and window
 * timers into one stream of messages for the window thread. An eventfd, a timerfd and the
 * display's descriptor sit behind one epoll descriptor, so a single poll covers every source.
 * Other threads only append to lists under mLock and raise the eventfd; timers, kept input and the
 * current message belong to the window thread and take no lock. Each Peek makes one pass over the
 * sources and ends with UpdateSignal, which brings the eventfd back in line with what is left.
 */
#include "Platform/GUI/Plt_MessageQueue.h"

#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr uint32_t kMinimumPeriod = 10;
constexpr uint32_t kMaximumPeriod = 0x7FFFFFFF;

// One read resets an eventfd's counter, or a timerfd's expiry count, to zero and so ends its
// readability. Both descriptors are non-blocking, so draining an idle one returns at once.
void Drain(int inFd)
{
    uint64_t count;
    [[maybe_unused]] const ssize_t ignored = read(inFd, &count, sizeof count);
}
} // namespace

// Lives on the stack of the sending thread, which stays blocked until done is set; the queue holds
// only a pointer. Once done is set and mLock released, the record may be gone.
struct Plt_MessageQueue::Sent
{
    Plt_Msg message;
    intptr_t result = 0;
    bool done = false;
};

Plt_MessageQueue::Plt_MessageQueue(Plt_WindowSystem& inSystem)
    : mSystem(inSystem), mSignalFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      mTimerFd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      mWaitFd(epoll_create1(EPOLL_CLOEXEC))
{
    if (mSignalFd < 0 || mTimerFd < 0 || mWaitFd < 0)
    {
        throw std::runtime_error("descriptors for the window system's message queue");
    }
    // The display's descriptor is registered here, so mSystem must already have its display when
    // it builds the queue.
    for (int fd : {mSignalFd, mTimerFd, mSystem.Display().GetWaitable().mFd})
    {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (epoll_ctl(mWaitFd, EPOLL_CTL_ADD, fd, &event) != 0)
        {
            throw std::runtime_error("cannot watch the window system's message queue");
        }
    }
}

Plt_MessageQueue::~Plt_MessageQueue()
{
    // Senders still waiting get 0: the windows are gone.
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (Sent* sent : mSent)
        {
            sent->done = true;
        }
        mSent.clear();
        mReplied.notify_all();
    }
    close(mWaitFd);
    close(mTimerFd);
    close(mSignalFd);
}

// Used for messages made up at retrieval (paint, timer, quit). The time is in milliseconds cut to
// 32 bits and wraps after about 49.7 days, so compare two times by unsigned subtraction.
Plt_Msg Plt_MessageQueue::Stamp(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam,
                                intptr_t inLParam)
{
    Plt_Msg message{inWindow,
                    inMessage,
                    inWParam,
                    inLParam,
                    static_cast<uint32_t>(mSystem.Now()),
                    mSystem.Display().Input().CursorPosition()};
    return message;
}

void Plt_MessageQueue::Signal()
{
    // mSignalled mirrors the eventfd, so a burst of posts costs one write. If the write fails it
    // stays false and the next call tries again.
    if (!mSignalled)
    {
        const uint64_t one = 1;
        mSignalled = write(mSignalFd, &one, sizeof one) == sizeof one;
    }
}

void Plt_MessageQueue::UpdateSignal()
{
    // Reads window-thread state without a lock, so call this on the window thread. Kept input
    // counts because it has already been read from the display, whose descriptor may no longer be
    // readable for it.
    const bool windowWork =
        mInput.has_value() || mSystem.HasPaintPending() || mSystem.HasUndrawnFrame();
    std::lock_guard<std::mutex> lock(mLock);
    const bool wanted =
        windowWork || !mPosted.empty() || !mSent.empty() || !mDeferred.empty() || mQuit.has_value();
    if (wanted == mSignalled)
    {
        return;
    }
    if (wanted)
    {
        Signal();
    }
    else
    {
        // Draining and clearing the flag happen under the same lock as the emptiness check;
        // otherwise a post arriving in between could have its signal wiped and the loop would
        // sleep on it.
        Drain(mSignalFd);
        mSignalled = false;
    }
}

bool Plt_MessageQueue::Post(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam,
                            intptr_t inLParam)
{
    if (inWindow != kPlt_NoHWND && !Plt_Window::FromHandle(inWindow))
    {
        return false;
    }
    // The cursor position stays empty, since any thread may be here; Peek fills it in when the
    // message is taken. The time is that of posting.
    Plt_Msg message{inWindow, inMessage, inWParam, inLParam, static_cast<uint32_t>(mSystem.Now()),
                    {}};
    std::lock_guard<std::mutex> lock(mLock);
    mPosted.push_back(message);
    Signal();
    return true;
}

intptr_t Plt_MessageQueue::Send(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam,
                                intptr_t inLParam)
{
    // On the window thread the call bypasses the queue, so it overtakes messages posted earlier.
    if (mSystem.OnWindowThread())
    {
        Plt_Window* window = Plt_Window::FromHandle(inWindow);
        return window ? window->CallWindowProc(inMessage, inWParam, inLParam) : 0;
    }
    if (!Plt_Window::FromHandle(inWindow))
    {
        return 0;
    }
    Sent sent;
    sent.message = {inWindow, inMessage, inWParam, inLParam, static_cast<uint32_t>(mSystem.Now()),
                    {}};
    std::unique_lock<std::mutex> lock(mLock);
    mSent.push_back(&sent);
    Signal();
    // There is no time limit: the sender resumes only when the window thread next retrieves
    // messages or the queue is destroyed. The window thread must therefore not be waiting for this
    // sender.
    mReplied.wait(lock, [&sent] { return sent.done; });
    return sent.result;
}

void Plt_MessageQueue::HandleSent()
{
    std::unique_lock<std::mutex> lock(mLock);
    while (!mSent.empty())
    {
        Sent* sent = mSent.front();
        // Removed before the procedure runs, so a nested Peek inside it goes on with the next
        // sender rather than handling this one twice.
        mSent.pop_front();
        // The procedure may post, defer or retrieve messages itself, each of which takes mLock,
        // and the mutex is not recursive.
        lock.unlock();
        Plt_Window* window = Plt_Window::FromHandle(sent->message.hwnd);
        const intptr_t result =
            window ? window->CallWindowProc(sent->message.message, sent->message.wParam,
                                            sent->message.lParam)
                   : 0;
        lock.lock();
        sent->result = result;
        sent->done = true;
        mReplied.notify_all();
    }
}

void Plt_MessageQueue::PostQuit(int32_t inExitCode)
{
    std::lock_guard<std::mutex> lock(mLock);
    // One slot, not a list: a second quit before the first is taken replaces its exit code.
    mQuit = inExitCode;
    Signal();
}

void Plt_MessageQueue::Defer(std::function<void()> inWork)
{
    std::lock_guard<std::mutex> lock(mLock);
    mDeferred.push_back(std::move(inWork));
    Signal();
}

bool Plt_MessageQueue::TakeInput(Plt_Msg& outMessage)
{
    if (mInput)
    {
        outMessage = *mInput;
        return true;
    }
    Plt_WindowMessage input;
    // Input that RouteInput turns down is dropped and the next is tried, so one call can consume
    // several display events and still return false.
    while (mSystem.Display().PeekMessage(input))
    {
        Plt_Msg routed;
        if (mSystem.RouteInput(input, routed))
        {
            mInput = routed;
            outMessage = routed;
            return true;
        }
    }
    return false;
}

// Nothing is removed here: the same paint message comes again for as long as NextWindowToPaint
// names the window.
bool Plt_MessageQueue::TakePaint(Plt_Msg& outMessage)
{
    Plt_Window* window = mSystem.NextWindowToPaint();
    if (!window)
    {
        return false;
    }
    outMessage = Stamp(window->Handle(), kWM_Paint, 0, 0);
    return true;
}

bool Plt_MessageQueue::TakeTimer(Plt_Msg& outMessage, bool inRemove)
{
    Drain(mTimerFd);
    const uint64_t now = mSystem.Now();
    auto due = mTimers.end();
    // Picks the longest overdue timer, and on a tie the one set first. At time 120, with timers
    // due at 100, 90 and 130, the one due at 90 is chosen.
    for (auto it = mTimers.begin(); it != mTimers.end(); ++it)
    {
        if (it->due <= now && (due == mTimers.end() || it->due < due->due))
        {
            due = it;
        }
    }
    if (due != mTimers.end())
    {
        outMessage = Stamp(due->window, kWM_Timer, due->id, 0);
        if (inRemove)
        {
            // Periods missed while the queue was busy are not made up: one message stands for
            // all of them.
            due->due = now + due->period;
        }
    }
    // Needed even when nothing was due: the drain above cleared the descriptor, and another
    // expired timer must make it readable again.
    ArmTimerFd();
    return due != mTimers.end();
}

void Plt_MessageQueue::ArmTimerFd()
{
    // One-shot, as the interval stays zero; with no timers the all-zero value disarms the
    // descriptor. A delay of 1500 ms becomes 1 s and 500,000,000 ns.
    itimerspec when{};
    if (!mTimers.empty())
    {
        const uint64_t now = mSystem.Now();
        uint64_t earliest = mTimers.front().due;
        for (const Timer& timer : mTimers)
        {
            earliest = std::min(earliest, timer.due);
        }
        const uint64_t delay = earliest > now ? earliest - now : 0;
        when.it_value.tv_sec = static_cast<time_t>(delay / 1000);
        when.it_value.tv_nsec = static_cast<long>((delay % 1000) * 1'000'000);
        // A zero time would disarm the timer instead of firing it.
        if (delay == 0)
        {
            when.it_value.tv_nsec = 1; // due now: readable at once
        }
    }
    timerfd_settime(mTimerFd, 0, &when, nullptr);
}

bool Plt_MessageQueue::Peek(Plt_Msg& outMessage, uint32_t inFlags)
{
    if (!mSystem.OnWindowThread())
    {
        return Cmn_VERIFY(mSystem.OnWindowThread());
    }
    HandleSent();
    std::vector<std::function<void()>> deferred;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Swapped out so the work runs unlocked and may call Defer itself; what it adds waits for
        // the next Peek.
        deferred.swap(mDeferred);
    }
    for (auto& work : deferred)
    {
        work();
    }
    const bool remove = (inFlags & kPM_Remove) != 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mPosted.empty())
        {
            outMessage = mPosted.front();
            outMessage.pt = mSystem.Display().Input().CursorPosition();
            if (remove)
            {
                mPosted.pop_front();
            }
            found = true;
        }
        else if (mQuit)
        {
            outMessage = Stamp(kPlt_NoHWND, kWM_Quit, static_cast<uintptr_t>(*mQuit), 0);
            if (remove)
            {
                mQuit.reset();
            }
            found = true;
        }
    }
    if (!found && TakeInput(outMessage))
    {
        if (remove)
        {
            mInput.reset();
            mSystem.NoteInputTaken(outMessage);
        }
        found = true;
    }
    // The short circuit matters: TakePaint would overwrite a message already found.
    found = found || TakePaint(outMessage);
    if (!found)
    {
        // Everything that draws has run: show the frame before the timers.
        mSystem.Present();
        found = TakeTimer(outMessage, remove);
    }
    if (found && remove)
    {
        mCurrent = outMessage;
    }
    // Takes mLock itself, so it must come after the locked blocks above.
    UpdateSignal();
    return found;
}

bool Plt_MessageQueue::Wait(uint32_t inMilliseconds)
{
    pollfd readable{mWaitFd, POLLIN, 0};
    const int timeout = inMilliseconds == kPlt_Infinite ? -1 : static_cast<int>(inMilliseconds);
    return poll(&readable, 1, timeout) == 1;
}

bool Plt_MessageQueue::Get(Plt_Msg& outMessage)
{
    if (!mSystem.OnWindowThread())
    {
        return Cmn_VERIFY(mSystem.OnWindowThread());
    }
    // Waking does not promise a message: the input may route nowhere, or a signal may interrupt
    // the poll. The loop simply peeks again.
    while (!Peek(outMessage, kPM_Remove))
    {
        Wait(kPlt_Infinite);
    }
    return outMessage.message != kWM_Quit;
}

intptr_t Plt_MessageQueue::Dispatch(const Plt_Msg& inMessage)
{
    // Looked up afresh, so a message whose window was destroyed after retrieval gives 0.
    Plt_Window* window = Plt_Window::FromHandle(inMessage.hwnd);
    return window ? window->CallWindowProc(inMessage.message, inMessage.wParam, inMessage.lParam)
                  : 0;
}

uint32_t Plt_MessageQueue::SetTimer(Plt_HWND inWindow, uint32_t inId, uint32_t inMilliseconds)
{
    // Id 0 is refused because 0 is the failure result.
    if (!Cmn_VERIFY(inId != 0) || !Cmn_VERIFY(mSystem.OnWindowThread()))
    {
        return 0;
    }
    const uint32_t period = std::clamp(inMilliseconds, kMinimumPeriod, kMaximumPeriod);
    const uint64_t due = mSystem.Now() + period;
    // Window and id together name a timer; setting it again restarts it with the new period. A
    // request for 3 ms becomes 10.
    auto it = std::find_if(mTimers.begin(), mTimers.end(),
                           [&](const Timer& inTimer)
                           { return inTimer.window == inWindow && inTimer.id == inId; });
    if (it == mTimers.end())
    {
        mTimers.push_back({inWindow, inId, period, due});
    }
    else
    {
        it->period = period;
        it->due = due;
    }
    ArmTimerFd();
    return inId;
}

// Timer messages are made only at retrieval, so none from a killed timer is left in the queue.
bool Plt_MessageQueue::KillTimer(Plt_HWND inWindow, uint32_t inId)
{
    const auto removed =
        std::erase_if(mTimers, [&](const Timer& inTimer)
                      { return inTimer.window == inWindow && inTimer.id == inId; });
    ArmTimerFd();
    return removed > 0;
}

// Messages sent from other threads stay listed, since their senders need an answer; HandleSent
// finds no window and replies 0. A signal left raised costs one empty pass, after which Peek
// lowers it.
void Plt_MessageQueue::ForgetWindow(Plt_HWND inWindow)
{
    std::erase_if(mTimers, [&](const Timer& inTimer) { return inTimer.window == inWindow; });
    ArmTimerFd();
    if (mInput && mInput->hwnd == inWindow)
    {
        mInput.reset();
    }
    std::lock_guard<std::mutex> lock(mLock);
    std::erase_if(mPosted, [&](const Plt_Msg& inMessage) { return inMessage.hwnd == inWindow; });
}

namespace
{
Plt_MessageQueue* Queue()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system ? &system->Queue() : nullptr;
}
} // namespace

bool Plt_PeekMessage(Plt_Msg& outMessage, uint32_t inFlags)
{
    Plt_MessageQueue* queue = Queue();
    return queue && queue->Peek(outMessage, inFlags);
}

bool Plt_GetMessage(Plt_Msg& outMessage)
{
    Plt_MessageQueue* queue = Queue();
    // False without a window system too, so a message loop ends just as it does on quit.
    return queue && queue->Get(outMessage);
}

intptr_t Plt_DispatchMessage(const Plt_Msg& inMessage)
{
    Plt_MessageQueue* queue = Queue();
    return queue ? queue->Dispatch(inMessage) : 0;
}

bool Plt_PostMessage(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    Plt_MessageQueue* queue = Queue();
    return queue && queue->Post(inWindow, inMessage, inWParam, inLParam);
}

intptr_t Plt_SendMessage(Plt_HWND inWindow, uint32_t inMessage, uintptr_t inWParam,
                         intptr_t inLParam)
{
    Plt_MessageQueue* queue = Queue();
    return queue ? queue->Send(inWindow, inMessage, inWParam, inLParam) : 0;
}

void Plt_PostQuitMessage(int32_t inExitCode)
{
    if (Plt_MessageQueue* queue = Queue())
    {
        queue->PostQuit(inExitCode);
    }
}

// Only a removing Peek, or Get, changes the current message; peeking with kPM_NoRemove leaves this
// time and position as they were.
uint32_t Plt_GetMessageTime()
{
    Plt_MessageQueue* queue = Queue();
    return queue ? queue->CurrentMessage().time : 0;
}

Plt_Point Plt_GetMessagePos()
{
    Plt_MessageQueue* queue = Queue();
    return queue ? queue->CurrentMessage().pt : Plt_Point{};
}
