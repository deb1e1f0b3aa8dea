// Events with the semantics of the system's kernel events: manual or auto reset, unnamed
// (an eventfd, for one process) or named (a FIFO in the runtime folder, shared by every process
// of the user's namespace, which lives while some process holds it and forgets its state when
// the last holder closes it).
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <string>
#include <string_view>

class COREKIT_API Plt_Event
{
public:
    Plt_Event() = default;
    ~Plt_Event() { Close(); }
    Plt_Event(const Plt_Event&) = delete;
    Plt_Event& operator=(const Plt_Event&) = delete;

    // False with errno set on failure; an object already open is closed first.
    bool CreateUnnamed(bool inManualReset, bool inInitialState);
    // Creates the named event, or opens the live one of that name (outExisted; the flags then
    // have no effect, as the creator's stay).
    bool CreateNamed(std::string_view inName, bool inManualReset, bool inInitialState,
                     bool& outExisted);
    // Opens the live named event; false (errno ENOENT) when no process holds one of that name.
    bool OpenNamed(std::string_view inName);
    void Close();

    bool IsOpen() const { return mFd >= 0; }
    bool IsManualReset() const { return mManualReset; }
    bool Set();
    bool Reset();
    // 0 when the event was signalled (an auto-reset one is then consumed), kPlt_WaitTimeout or
    // kPlt_WaitError.
    int Wait(uint32_t inMilliseconds);
    // The descriptor and how a wait consumes it; the descriptor stays the same while open.
    Plt_Waitable Waitable() const;

private:
    bool OpenNamedObject(std::string_view inName, bool inCreate, bool inManualReset,
                         bool inInitialState, bool* outExisted);

    int mFd = -1;
    bool mManualReset = false;
    std::string mFile; // the FIFO's name in the runtime folder; empty for an unnamed event
};
