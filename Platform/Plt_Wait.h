// Waiting on several objects at once. Every waitable object offers one pollable descriptor and
// says how a wait takes its signal away (an auto-reset event or a timer tick is consumed by the
// wait that reports it; a manual-reset event, a process or a socket is not).
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

enum EPlt_Consume : uint8_t
{
    ePlt_Consume_None,    // level-triggered: the signal stays until the object's owner clears it
    ePlt_Consume_Counter, // eventfd or timerfd: one read of the 8-byte count takes it all
    ePlt_Consume_Fifo,    // named event: drain every byte the FIFO holds
};

struct Plt_Waitable
{
    int mFd = -1;
    EPlt_Consume mConsume = ePlt_Consume_None;
};

constexpr uint32_t kPlt_Infinite = 0xFFFFFFFFu;
constexpr int kPlt_WaitTimeout = -1;
constexpr int kPlt_WaitError = -2;

// Waits up to inMilliseconds (kPlt_Infinite: no limit) until one object is signalled and returns
// the lowest ready index, after consuming that object's signal (and no other's). When another
// waiter consumed the signal first, the wait goes on for the rest of the time. Returns
// kPlt_WaitTimeout, or kPlt_WaitError with errno set. With no object it just sleeps the time.
// An object whose descriptor is not open (closed under the wait) fails the wait with errno
// EBADF and its index in *outBadIndex (when given), so that the caller can drop it.
// With inFirst, the objects are looked at from that index on, then from 0: the first ready one
// in that order is reported.
COREKIT_API int Plt_WaitAny(const Plt_Waitable* inItems, int inCount, uint32_t inMilliseconds,
                            int* outBadIndex = nullptr, int inFirst = 0);

// Takes the signal of one object without waiting: true when it was signalled (and is consumed
// unless it is level-triggered), false when it was not.
COREKIT_API bool Plt_Consume(const Plt_Waitable& inItem);

// The window-message queue of the calling thread, registered by the window system (mFd -1 when
// the thread has none), so that a wait can also end when a message arrives.
COREKIT_API void Plt_SetThreadMessageQueue(Plt_Waitable inQueue);
COREKIT_API Plt_Waitable Plt_ThreadMessageQueue();

// The flush of work that the calling thread holds back while it serves something (the GUI holds
// its requests while it serves a message, so that they go packed): every wait of that thread that
// may block (Plt_WaitAny with a time, Plt_Sleep, a message box) calls it first, so that nothing
// held waits for as long as the thread does. Null clears it; per thread.
using Plt_WaitFlush = void (*)(void* inArgument);
COREKIT_API void Plt_SetWaitFlush(Plt_WaitFlush inFlush, void* inArgument);
// Calls the calling thread's flush, if it has one and is not inside it already.
COREKIT_API void Plt_FlushBeforeWait();
