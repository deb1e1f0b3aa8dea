// A thread that is an object of its own: a derived class gives the body, which runs until it sees
// the stop flag. Start launches the body; Stop sets the flag and waits for the body's end.
#pragma once

#include "LSCmn/Cmn_Thread.h"

#include <atomic>
#include <cstdint>

class Cmn_WorkThread : public Cmn_Thread
{
public:
    using Cmn_Thread::Cmn_Thread;
    Cmn_WorkThread(const Cmn_WorkThread&) = delete;
    Cmn_WorkThread& operator=(const Cmn_WorkThread&) = delete;

    // Clears the stop flag and runs the body with the argument on the new thread: 0 when started,
    // -1 when launched already (nothing changes), else the system's error.
    int Start(void* inArgument = nullptr)
    {
        if (IsLaunched())
            return -1;
        mStop = false;
        SetArgument(inArgument);
        return Run();
    }
    // Sets the stop flag; true when the thread was never started or ended within inMilliseconds.
    virtual bool Stop(uint32_t inMilliseconds)
    {
        mStop = true;
        return WaitForEnd(inMilliseconds);
    }
    bool IsStopping() const { return mStop.load(); }

protected:
    // A derived class ends the thread in its own destructor (ThreadEnd), before its members go:
    // the body runs on them.
    ~Cmn_WorkThread() = default;

    virtual int32_t Body(void* inArgument) = 0;
    int32_t Go() override
    {
        const int32_t result = Body(GetArgument());
        SetResult(result);
        SetGone();
        return result;
    }

    // Set by Stop, read by the body between its steps. True until the first start.
    std::atomic<bool> mStop{true};
};
