// A GUI client of the data model built from the GUI's own client: a copy of the console over the
// data model's block, the request writer, the notification reader and the sync watcher. It
// connects its request pipe first, then serves its reply pipe (with --late a second later). It
// prints, one line each:
//   ready                 the request pipe is connected
//   notified <id> <value> a behaviour of channel 1's fader or mute (mIsMuted) ran (the value as the data
//                         model holds it)
//   synced                the sync text arrived (after the marked properties were notified)
// and reads commands, one a line:
//   fader <value>         requests channel 1's fader value
//   toggle-mute           requests a toggle of channel 1's mute
#include "GUI/GUI_DMPipes.h"
#include "GUI/GUI_SyncWatcher.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/DM_SharedConsole.h"
#include "Platform/Plt_Thread.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"
#include "tests/Support/Kt_Waker.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

namespace
{
std::mutex sPrintLock;
DM_SharedConsole* sConsole = nullptr;

void Print(const std::string& inLine)
{
    std::lock_guard lock(sPrintLock);
    std::printf("%s\n", inLine.c_str());
    std::fflush(stdout);
}

// Prints each run with the value that the data model holds.
template <class T> class Kt_PrintingBehavior : public DM_ValueChangedBehavior<T>
{
public:
    void OnValueChanged(DM_Property<T>* inProperty, const T*) override
    {
        Print("notified " + std::to_string(inProperty->GetPropertyID()) + " " +
              std::to_string(static_cast<int32_t>(sConsole->GetImageValue(*inProperty))));
    }
};

void PrintSynced()
{
    Print("synced");
}
} // namespace

int main(int argc, char** argv)
{
    // Standard output carries the messages only.
    Cmn_Log::TraceInTerminal = false;
    const bool late = argc > 1 && std::strcmp(argv[1], "--late") == 0;

    IPC_SharedMemory block(cDataModelDataName);
    auto console = Kt::OpenConsoleCopy(block);
    if (console == nullptr)
        return 3;
    if (console->CheckCompatibility(block.GetUserDataSize()) != nullptr)
        return 1;
    sConsole = console.get();
    DM_Strip& channel = console->mStrips.mMicLineStrips[0];
    // Both see their value once at the sync; the mute only then, not at its changes.
    channel.mFader.AddValueChangedBehavior(new Kt_PrintingBehavior<int32_t>);
    channel.mFader.MarkChanged();
    channel.mIsMuted.AddValueChangedBehavior(new Kt_PrintingBehavior<bool>);
    channel.mIsMuted.MarkChanged();
    new GUI_SyncWatcher(console->mClientSync, &PrintSynced);

    GUI_GUItoDMPipe writer;
    DM_PropertyBase::SetRequestWriter(&writer);
    if (!writer.OpenUpdateBlock() || !writer.ConnectUntilQuit())
        return 4;
    Print("ready");
    if (late)
        Plt_Sleep(1000);
    GUI_DMtoGUIPipe reader(writer.GetUpdateBits(), &writer.GetRequestPipe());
    writer.ServeReplies(reader);
    Cmn_EventManager manager;
    Kt::Kt_Waker waker;
    manager.RegisterHandler(&waker);
    manager.RegisterHandler(&reader);
    manager.StartEventThread(Cmn_ThreadPriority());

    std::string line;
    while (std::getline(std::cin, line))
    {
        if (line.rfind("fader ", 0) == 0)
            channel.mFader.RequestValue(std::stoi(line.substr(6)));
        else if (line == "toggle-mute")
            channel.mIsMuted.RequestToggle();
    }
    manager.StopEventThread();
    waker.Wake();
    manager.WaitForEventThread(30000);
    manager.UnregisterHandler(&reader);
    DM_PropertyBase::SetRequestWriter(nullptr);
    return 0;
}
