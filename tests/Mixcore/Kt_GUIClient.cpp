// A GUI client of the data model built from the GUI's own client: a copy of the console over the
// data model's block, the request writer, the notification reader and the sync watcher. It
// connects its request pipe first, then serves its reply pipe (with --late a second later). It
// prints, one line each:
//   ready                 the request pipe is connected
//   notified <id> <value> a behaviour of channel 1's fader or mute (mIsMuted), or of the third sync
//                         flag, ran with that value
//   synced                the sync text arrived (after the marked properties were notified)
//   held                  the reader has stopped serving the reply pipe
//   values <fader> <flag> what channel 1's fader and the third sync flag read now
// and reads commands, one a line:
//   fader <value>         requests channel 1's fader value
//   toggle-mute           requests a toggle of channel 1's mute
//   hold, release         stop and resume serving the reply pipe
//   get                   prints the values
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Client/GUI_SyncWatcher.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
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

void Print(const std::string& inLine)
{
    std::lock_guard lock(sPrintLock);
    std::printf("%s\n", inLine.c_str());
    std::fflush(stdout);
}

// Prints each run with the value that it was given.
template <class T> class Kt_PrintingBehavior : public DM_ValueChangedBehavior<T>
{
public:
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override
    {
        Print("notified " + std::to_string(inProperty->GetPropertyID()) + " " +
              std::to_string(static_cast<int32_t>(*inValue)));
    }
};

// The GUI's reader, which the main thread can keep from serving the reply pipe.
class Kt_HoldableReader : public GUI_DMtoGUIPipe
{
public:
    using GUI_DMtoGUIPipe::GUI_DMtoGUIPipe;
    void RespondToEvent() override
    {
        std::lock_guard lock(mHold);
        GUI_DMtoGUIPipe::RespondToEvent();
    }
    std::mutex mHold;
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
    DM_Strip& channel = console->mStrips.mMicLineStrips[0];
    // Both see their value once at every sync, and at each of their changes.
    channel.mFader.AddValueChangedBehavior(new Kt_PrintingBehavior<int32_t>, true);
    channel.mIsMuted.AddValueChangedBehavior(new Kt_PrintingBehavior<bool>, true);
    DM_Property<bool>& flag = console->mSyncFlags[2];
    flag.AddValueChangedBehavior(new Kt_PrintingBehavior<bool>);
    new GUI_SyncWatcher(console->mClientSync, &PrintSynced);

    GUI_GUItoDMPipe writer;
    DM_PropertyBase::SetRequestWriter(&writer);
    if (!writer.OpenUpdateBlock() || !writer.ConnectUntilQuit())
        return 4;
    Print("ready");
    if (late)
        Plt_Sleep(1000);
    Kt_HoldableReader reader(writer.GetUpdateBits(), &writer.GetRequestPipe());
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
        else if (line == "hold")
        {
            reader.mHold.lock();
            Print("held");
        }
        else if (line == "release")
            reader.mHold.unlock();
        else if (line == "get")
            Print("values " + std::to_string(channel.mFader.GetValue()) + " " +
                  std::to_string(flag.GetValue() ? 1 : 0));
    }
    manager.StopEventThread();
    waker.Wake();
    manager.WaitForEventThread(30000);
    manager.UnregisterHandler(&reader);
    DM_PropertyBase::SetRequestWriter(nullptr);
    return 0;
}
