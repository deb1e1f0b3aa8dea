// The peer process of the inter-process toolkit's tests. It says it is ready by setting the
// named event that the test made, and never outlives its fixed bound.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_Mutex.h"
#include "IPC/IPC_SharedMemory.h"
#include "IPC/IPC_SingletonProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kLifetime = 30000;

int Hold()
{
    IPC_Event never(nullptr, true, false);
    never.WaitForEvent(kLifetime);
    return 3;
}

// create <name> <user size> <fill byte> <ready> <go>: creates a block, fills it when told to and
// releases it, then holds it.
int Create(char** inArgs)
{
    IPC_SharedMemory block(inArgs[0]);
    if (!block.Create(static_cast<uint32_t>(std::atoi(inArgs[1]))) ||
        !IPC_Event::GrabAndSet(inArgs[3], true) ||
        IPC_Event::GrabAndTest(inArgs[4], 20000) != IPC_Event::kSignalled)
        return 2;
    std::memset(block.GetUserDataPtr(), std::atoi(inArgs[2]), block.GetUserDataSize());
    return block.Lock(false) ? Hold() : 2;
}

// lock <mutex> <ready>: takes an existing mutex and keeps it.
int Lock(char** inArgs)
{
    IPC_Mutex mutex(inArgs[0]);
    if (!mutex.Open() || !mutex.Lock(true) || !IPC_Event::GrabAndSet(inArgs[1], true))
        return 2;
    return Hold();
}

// singleton <name> <ready>: exits 1 when another process runs, else owns the marker.
int Singleton(char** inArgs)
{
    IPC_SingletonProcess marker(inArgs[0]);
    if (marker.IsAlreadyRunning())
        return 1;
    return IPC_Event::GrabAndSet(inArgs[1], true) ? Hold() : 2;
}
// report <file> <arguments...>: writes its arguments to the file, one a line.
int Report(int inCount, char** inArgs)
{
    FILE* file = std::fopen(inArgs[0], "w");
    if (!file)
        return 2;
    for (int i = 1; i < inCount; ++i)
        std::fprintf(file, "%s\n", inArgs[i]);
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
    if (command == "create" && count == 5)
        return Create(args);
    if (command == "lock" && count == 2)
        return Lock(args);
    if (command == "singleton" && count == 2)
        return Singleton(args);
    if (command == "exit" && count == 1)
        return std::atoi(args[0]);
    if (command == "report" && count >= 1)
        return Report(count, args);
    if (command == "set" && count == 1)
        return IPC_Event::GrabAndSet(args[0], true) ? 0 : 2;
    return 2;
}
