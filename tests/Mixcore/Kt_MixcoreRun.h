// What the tests that run a real Mixcore process wait for, and the process itself with its trace
// lines.
#pragma once

#include "IPC/IPC_Event.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KtMixcore
{
// How long a test waits for one line of a Mixcore process (ms): generous, for a loaded machine.
inline constexpr int kLineBound = 60000;
// Late work of the first tick, written stand-alone and on cards alike: the event thread runs.
inline constexpr const char* kFirstTickDone = "Stage output pair links refreshed: ";
// On cards: the stage, muted while the console starts, opens a second after the link.
inline constexpr const char* kStageOpened = "Stage outputs enabled.";

// Mixcore (or a test build of it) linked into a folder of the test's home. A program's script
// folder sits beside its own folder, so that this one's is the home's "Scripts", which no other
// test's Mixcore reads.
inline std::string ProgramInHome(const std::string& inProgram = "Mixcore")
{
    namespace fs = std::filesystem;
    const fs::path folder = Kt::HomeFolder() + "/program";
    fs::create_directories(folder);
    std::error_code error;
    if (!fs::exists(folder / inProgram, error))
    {
        fs::create_hard_link(Kt::BinFolder() + "/" + inProgram, folder / inProgram, error);
        if (error)
            fs::copy_file(Kt::BinFolder() + "/" + inProgram, folder / inProgram);
    }
    return (folder / inProgram).string();
}
// Writes a script into the script folder of ProgramInHome's Mixcore.
inline void WriteScript(const std::string& inName, const std::string& inText)
{
    std::filesystem::create_directories(Kt::HomeFolder() + "/Scripts");
    std::ofstream(Kt::HomeFolder() + "/Scripts/" + inName, std::ios::binary) << inText;
}

// Mixcore started stand-alone ("reset"), serving once its first tick is done; a thread keeps
// reading its trace lines.
class Process
{
public:
    // The exit code Quit and Wait give when nothing was launched (a fixture whose set-up failed
    // first): a failure, never a clean end.
    static constexpr int kNeverStarted = -1;
    // False when it did not come to its first tick. inProgram: the program's path, when it is not
    // the one in the build's bin folder.
    bool Start(const std::string& inProgram = "Mixcore")
    {
        Launch(inProgram);
        return WaitForTrace(kFirstTickDone);
    }
    // Starts it without waiting for anything.
    void Launch(const std::string& inProgram = "Mixcore")
    {
        mChild = std::make_unique<Kt::Child>(inProgram, std::vector<std::string>{"reset"});
        mReader = std::thread(
            [this]
            {
                std::string line;
                while (mChild->ReadLine(line, kLineBound * 10))
                {
                    std::lock_guard lock(mLock);
                    mLines.push_back(line);
                    mArrived.notify_all();
                }
            });
    }
    // Kills it, leaving what it made.
    void Kill()
    {
        if (!mChild)
            return;
        mChild->Kill(SIGKILL);
        Join();
        mChild->Wait();
        std::lock_guard lock(mLock);
        mLines.clear();
    }
    // Asks it to quit; its exit code.
    int Quit()
    {
        if (!mChild)
            return kNeverStarted;
        IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
        Join();
        return mChild->Wait();
    }
    // Waits for it to end by itself; its exit code.
    int Wait()
    {
        if (!mChild)
            return kNeverStarted;
        Join();
        return mChild->Wait();
    }
    // Waits for a trace line that holds the text.
    bool WaitForTrace(const std::string& inText) { return WaitForTraceSince(0, inText); }
    // The number of lines read so far: a mark for WaitForTraceSince.
    size_t LineCount()
    {
        std::lock_guard lock(mLock);
        return mLines.size();
    }
    // Waits for a trace line that holds the text, among those read after the mark.
    bool WaitForTraceSince(size_t inMark, const std::string& inText)
    {
        return WaitForSince(inMark, [&](const std::string& inLine)
                            { return inLine.find(inText) != std::string::npos; });
    }
    // Waits for a line that is the text (a line of a program it started, without a time stamp).
    bool WaitForLineSince(size_t inMark, const std::string& inText)
    {
        return WaitForSince(inMark, [&](const std::string& inLine) { return inLine == inText; });
    }
    // The lines read after the mark.
    std::vector<std::string> LinesSince(size_t inMark)
    {
        std::lock_guard lock(mLock);
        return {mLines.begin() + static_cast<std::ptrdiff_t>(inMark), mLines.end()};
    }
    // The trace lines so far that hold the text.
    long CountTraces(const std::string& inText)
    {
        std::lock_guard lock(mLock);
        return std::count_if(mLines.begin(), mLines.end(),
                             [&](const std::string& inLine)
                             { return inLine.find(inText) != std::string::npos; });
    }
    void PrintLines()
    {
        std::lock_guard lock(mLock);
        for (const std::string& line : mLines)
            std::fprintf(stderr, "Mixcore: %s\n", line.c_str());
    }

private:
    template <class Matches> bool WaitForSince(size_t inMark, Matches inMatches)
    {
        std::unique_lock lock(mLock);
        return mArrived.wait_for(lock, std::chrono::milliseconds(kLineBound),
                                 [&]
                                 {
                                     return std::any_of(mLines.begin() +
                                                            static_cast<std::ptrdiff_t>(inMark),
                                                        mLines.end(), inMatches);
                                 });
    }
    void Join()
    {
        if (mReader.joinable())
            mReader.join();
    }

    std::unique_ptr<Kt::Child> mChild;
    std::thread mReader;
    std::mutex mLock;
    std::condition_variable mArrived;
    std::vector<std::string> mLines;
};
} // namespace KtMixcore
