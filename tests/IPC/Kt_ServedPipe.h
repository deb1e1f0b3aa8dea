// A server end of a pipe that records what reaches it, served by an event manager's own thread as
// the data model serves its pipes, for a test thread to wait on.
#pragma once

#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_EventManager.h"
#include "tests/Support/Kt_Waker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Kt
{
constexpr uint32_t kServedPipeBound = 10000; // ms
// How a receiver takes a packed frame's messages (Kt_RecordingPipe::mRunTakes): one call each,
// all of a run in one call, or one of each run and the rest one call each.
constexpr size_t cRunTakes[] = {0, SIZE_MAX, 1};

class Kt_RecordingPipe : public IPC_NamedPipe
{
public:
    using IPC_NamedPipe::IPC_NamedPipe;

    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        Take(inBuffer->Data(), static_cast<size_t>(inBuffer->GetUsedSize()));
        inBuffer->Recycle();
    }
    // As a receiver of runs that takes at most mRunTakes messages of each (0: as the default),
    // leaving the rest to ProcessARead one at a time.
    void ProcessReads(ReadRun& ioRun) override
    {
        const size_t takes = mRunTakes.load();
        size_t taken = 0;
        if (takes > 0)
            ioRun.Each(
                [&](const char* inData, int32_t inSize)
                {
                    ++mFromRuns;
                    Take(inData, static_cast<size_t>(inSize));
                    return ++taken < takes;
                });
    }
    // Every message, however it came.
    virtual void Take(const char* inData, size_t inSize)
    {
        std::lock_guard lock(mLock);
        mMessages.emplace_back(inData, inSize);
        mChanged.notify_all();
    }
    void ConnectionEstablished(bool inAnnounced) override
    {
        std::lock_guard lock(mLock);
        ++(inAnnounced ? mAnnounced : mOpened);
        mChanged.notify_all();
    }
    void ConnectionLost() override
    {
        std::lock_guard lock(mLock);
        ++mLost;
        mChanged.notify_all();
    }

    // Waits until the condition holds (under the lock); false when it did not in time.
    template <class Condition> bool WaitUntil(Condition inCondition)
    {
        std::unique_lock lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(kServedPipeBound), inCondition);
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mMessages;
    std::atomic<size_t> mRunTakes{0};
    std::atomic<size_t> mFromRuns{0};
    int mOpened = 0;
    int mAnnounced = 0;
    int mLost = 0;
};

class Kt_ServedServer
{
public:
    Kt_ServedServer(const char* inName, int32_t inReadSize)
    {
        mPipe.InitServer(inName, inReadSize);
        mManager.RegisterHandler(&mWaker);
        mManager.RegisterHandler(&mPipe);
        mManager.StartEventThread(Cmn_ThreadPriority());
    }
    ~Kt_ServedServer()
    {
        mManager.StopEventThread();
        mWaker.Wake();
        EXPECT_TRUE(mManager.WaitForEventThread(kServedPipeBound));
        mManager.UnregisterHandler(&mPipe);
        mManager.UnregisterHandler(&mWaker);
    }

    Cmn_EventManager mManager;
    Kt_Waker mWaker;
    Kt_RecordingPipe mPipe;
};
} // namespace Kt
