// The peer process of the platform tests: it plays one side of a named object and says when it
// is ready through the named auto-reset event that the test made. It never outlives its fixed
// bound, so a failed test leaves nothing running for long.
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Mutex.h"
#include "Platform/Plt_ProcessLock.h"
#include "Platform/Plt_SharedMemory.h"
#include "Platform/Plt_SingletonMarker.h"
#include "Platform/Plt_WindowMessageNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
constexpr uint32_t kLifetime = 30000;
constexpr uint32_t kWaitForTest = 20000;

bool SetReady(const char* inReadyEvent)
{
    Plt_Event ready;
    return ready.OpenNamed(inReadyEvent) && ready.Set();
}

// Stays until the test kills it (or the bound runs out).
int Hold()
{
    Plt_Event never;
    never.CreateUnnamed(true, false);
    never.Wait(kLifetime);
    return 3;
}

// Says it is ready, then holds what it made.
int ReadyThenHold(const char* inReadyEvent)
{
    return SetReady(inReadyEvent) ? Hold() : 2;
}

// block <name> <user size> <fill byte> <ready>: creates and fills a block, then holds it.
int Block(char** inArgs)
{
    Plt_SharedMemory block;
    bool existed = false;
    if (!block.Create(inArgs[0], static_cast<uint32_t>(std::atoi(inArgs[1])), existed))
        return 2;
    std::memset(block.UserData(), std::atoi(inArgs[2]), block.UserSize());
    return ReadyThenHold(inArgs[3]);
}

// access <name> <user size> <fill byte> <ready> <go>: creates a block the way the system's
// creators do (its access mutex first, held), fills it only when told to, then releases it.
int Access(char** inArgs)
{
    Plt_Mutex mutex;
    Plt_SharedMemory block;
    Plt_Event go;
    bool existed = false;
    if (!mutex.Create(std::string(inArgs[0]) + " - Mutex", true, existed) || existed ||
        !block.Create(inArgs[0], static_cast<uint32_t>(std::atoi(inArgs[1])), existed) ||
        !go.OpenNamed(inArgs[4]) || !SetReady(inArgs[3]) || go.Wait(kWaitForTest) != 0)
        return 2;
    std::memset(block.UserData(), std::atoi(inArgs[2]), block.UserSize());
    return mutex.Unlock() ? Hold() : 2;
}

// lock <mutex> <ready>: takes a live mutex and keeps it.
int Lock(char** inArgs)
{
    Plt_Mutex mutex;
    if (!mutex.Open(inArgs[0]) || mutex.Lock() != ePlt_Lock_Acquired)
        return 2;
    return ReadyThenHold(inArgs[1]);
}

// closeheld <mutex> thread|main <ready> <go>: takes the mutex on a thread that then ends holding
// it, or on the main thread, which keeps it; closes it, says it is ready and, when told to go,
// ends normally.
int CloseHeld(char** inArgs)
{
    Plt_Mutex mutex;
    Plt_Event go;
    bool existed = false;
    if (!mutex.Create(inArgs[0], false, existed) || !go.OpenNamed(inArgs[3]))
        return 2;
    EPlt_Lock result = ePlt_Lock_Error;
    if (std::strcmp(inArgs[1], "thread") == 0)
        std::thread([&] { result = mutex.Lock(0); }).join();
    else
        result = mutex.Lock(0);
    mutex.Close();
    if (result != ePlt_Lock_Acquired || !SetReady(inArgs[2]) || go.Wait(kWaitForTest) != 0)
        return 2;
    return 0;
}

// processlock <name> <ready>: takes a process lock and keeps it.
int ProcessLock(char** inArgs)
{
    Plt_ProcessLock lock;
    if (!lock.Open(inArgs[0]) || !lock.Lock())
        return 2;
    return ReadyThenHold(inArgs[1]);
}

// trylock <name>: exit 0 when the process lock is free now (it is released again), 1 when held.
int TryLock(char** inArgs)
{
    Plt_ProcessLock lock;
    if (!lock.Open(inArgs[0]))
        return 2;
    return lock.TryLock() ? 0 : 1;
}

// wait <event> <ready> <milliseconds>: exit 0 when the event came, 1 when the time ran out.
int Wait(char** inArgs)
{
    Plt_Event event;
    if (!event.OpenNamed(inArgs[0]) || !SetReady(inArgs[1]))
        return 2;
    int result = event.Wait(static_cast<uint32_t>(std::atoi(inArgs[2])));
    return result == 0 ? 0 : result == kPlt_WaitTimeout ? 1 : 2;
}

// event <event> <ready>: creates a set manual-reset event and holds it.
int Event(char** inArgs)
{
    Plt_Event event;
    bool existed = false;
    if (!event.CreateNamed(inArgs[0], true, true, existed))
        return 2;
    return ReadyThenHold(inArgs[1]);
}

// marker <name> <ready>: owns a singleton marker.
int Marker(char** inArgs)
{
    Plt_SingletonMarker marker;
    if (!marker.Create(inArgs[0]))
        return 2;
    return ReadyThenHold(inArgs[1]);
}

// report <file> <arguments...>: writes its arguments, then the descriptors it was given, one a
// line.
int Report(int inCount, char** inArgs)
{
    std::string text;
    for (int i = 1; i < inCount; ++i)
        text += std::string(inArgs[i]) + "\n";
    text += "--\n";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        text += entry.path().filename().string() + "\n";
    FILE* file = std::fopen(inArgs[0], "w");
    if (!file)
        return 2;
    std::fputs(text.c_str(), file);
    return std::fclose(file) == 0 ? 0 : 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string command = argv[1];
    char** args = argv + 2;
    const int count = argc - 2;
    if (command == "exit" && count == 1)
        return std::atoi(args[0]);
    if (command == "block" && count == 4)
        return Block(args);
    if (command == "access" && count == 5)
        return Access(args);
    if (command == "lock" && count == 2)
        return Lock(args);
    if (command == "closeheld" && count == 4)
        return CloseHeld(args);
    if (command == "processlock" && count == 2)
        return ProcessLock(args);
    if (command == "trylock" && count == 1)
        return TryLock(args);
    if (command == "wait" && count == 3)
        return Wait(args);
    if (command == "event" && count == 2)
        return Event(args);
    if (command == "marker" && count == 2)
        return Marker(args);
    // Prints the number of the registered window message.
    if (command == "message" && count == 1)
    {
        std::printf("%u\n", Plt_RegisterWindowMessage(args[0]));
        return 0;
    }
    if (command == "report" && count >= 1)
        return Report(count, args);
    return 2;
}
