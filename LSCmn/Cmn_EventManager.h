// The event manager on which each program serves its inter-process traffic: every source of
// work (a pipe, a timer, a named event, a process) is a handler naming one waitable object; the
// manager waits on all of them at once and calls the handler whose object was signalled, one
// handler per wait, the earliest registered first (or in turn, for a manager that asks). A program
// runs the manager's own thread or calls its waits from its main loop, which also pumps window
// messages.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_Wait.h"

#include <atomic>
#include <cstdint>

// The result of a wait.
enum EIF_Event : int32_t
{
    eIF_Event_Error = 0,   // the wait failed or gave an unexpected result
    eIF_Event_Message = 1, // a window message waits in the calling thread's queue
    eIF_Event_Handled = 2, // one handler was called
    eIF_Event_Timeout = 3, // nothing happened within the time
};

// One source of events. Objects are destroyed through their own type.
class IF_EventHandler
{
public:
    // What the manager waits on; asked once, at registration, and kept valid and unchanged
    // while the handler is registered.
    virtual Plt_Waitable GetEventToWaitOn() = 0;
    // Called on the waiting thread each time the object is found signalled.
    virtual void RespondToEvent() = 0;

protected:
    ~IF_EventHandler() = default;
};

class COREKIT_API IF_EventManager
{
public:
    virtual bool RegisterHandler(IF_EventHandler* inEventHandler) = 0;
    virtual bool UnregisterHandler(IF_EventHandler* inEventHandler) = 0;
    // Waits up to the time on the registered objects and calls at most one handler.
    virtual EIF_Event ProcessOneEvent(uint32_t inMilliseconds) = 0;
    // The same wait, ended also by a message in the calling thread's queue (the queue the window
    // system registered for the thread). The wake mask of the first platform is passed for the
    // callers' sake; the queue itself decides what wakes it.
    virtual EIF_Event WaitForMessageOrEvent(uint32_t inMilliseconds, uint32_t inWakeMask) = 0;
    // Launches the event thread with the priority; false when it runs already or failed to
    // start.
    virtual bool StartEventThread(Cmn_ThreadPriority inPriority) = 0;
    // Asks the event thread to end after its current wait; returns at once.
    virtual void StopEventThread() = 0;
    // True when the event thread has ended within the time, or was never launched.
    virtual bool WaitForEventThread(uint32_t inMilliseconds) = 0;

    // Creates the process's manager; refused (with a report) when one exists.
    static bool CreateDefaultEventManager();

protected:
    ~IF_EventManager() = default;
};

// The process's manager; null until one is constructed.
COREKIT_API extern IF_EventManager* gIF_EventManager;

class COREKIT_API Cmn_EventManager : public IF_EventManager
{
public:
    // One wait covers at most this many objects; one slot stays free for the message queue.
    static constexpr int32_t kMaximumWaitObjects = 64;

    // Publishes itself in gIF_EventManager.
    Cmn_EventManager();
    // Withdraws from gIF_EventManager, then waits for a launched event thread to end.
    virtual ~Cmn_EventManager();
    Cmn_EventManager(const Cmn_EventManager&) = delete;
    Cmn_EventManager& operator=(const Cmn_EventManager&) = delete;

    bool RegisterHandler(IF_EventHandler* inEventHandler) override;
    bool UnregisterHandler(IF_EventHandler* inEventHandler) override;
    EIF_Event ProcessOneEvent(uint32_t inMilliseconds) override;
    EIF_Event WaitForMessageOrEvent(uint32_t inMilliseconds, uint32_t inWakeMask) override;
    bool StartEventThread(Cmn_ThreadPriority inPriority) override;
    void StopEventThread() override;
    bool WaitForEventThread(uint32_t inMilliseconds) override;

protected:
    // In turn: after a handler was served, the handlers after it go first in the next wait, so
    // that one whose object is always signalled cannot starve the others. Off: the earliest
    // registered goes first.
    void ServeInTurn(bool inInTurn) { mInTurn = inInTurn; }
    // The body of the event thread; a derived manager may run it under its own handling.
    virtual int32_t EventLoop(void* inArgument);
    // Calls the handler whose object was found signalled; a derived manager may wrap the call.
    virtual void Serve(IF_EventHandler* inHandler) { inHandler->RespondToEvent(); }

private:
    // One wait on the handlers' objects, then on inQueue when it has a descriptor (its index is
    // then the handler count). A handler whose object was closed under the wait is reported once
    // and no longer waited on; the wait goes on for the rest of the time.
    int Wait(uint32_t inMilliseconds, Plt_Waitable inQueue);

    // Calls the handler of a wait's result.
    void ServeIndex(int inIndex);

    IF_EventHandler* mHandlers[kMaximumWaitObjects] = {};
    Plt_Waitable mEvents[kMaximumWaitObjects];
    int32_t mHandlersCount = 0;
    bool mInTurn = false;
    int32_t mNextFirst = 0; // in turn: the handler that the next wait looks at first
    std::atomic<bool> mStop{false};
    // Last, so that it ends (and waits for the loop) before the tables go.
    Cmn_TThread<Cmn_EventManager> mThread;
};
