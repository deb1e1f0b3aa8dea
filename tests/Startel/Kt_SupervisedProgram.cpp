// kt_supervised_program: a program of the console as the launcher supervises it, installed under
// the name of the program it stands in for (GUI, CS, Mixcore, TolvaLinkApp, KestroCSTest,
// HalvTest-LS, Startel for a launcher that a launcher starts, or winvnc for the remote-desktop
// server). It registers the program's marker, reports its start as the program does, and quits
// the way the launcher asks that program to quit: the GUI on the quit message to its window, the
// data model on its quit event, the hardware test program through its own exit, the remote-desktop
// server on its disable message to its window, the others on the quit-all event.
//
// Each step goes to the journal $KESTRO_HOME/journal.txt as one line
// "<milliseconds> <pid> <name> <event> [<details>]": start (with the arguments in brackets, the
// working folder and the process group), quit (the quit request arrived; "early" when the quit-all
// event was set before it could take its own quit request) and exit. Once it runs
// it sets the named event "Kt Running <name>" when a test made one.
//
// What it does besides comes from the plan file "<name>.plan" beside it (blank-separated items):
//   started=<ms>   sets "Kestro Process Started" so long after its start (GUI and data model: at
//                  once unless told otherwise); nostart: never
//   quitall=<ms>   sets "Kestro Quit all Kestro Processes" so long after its start
//   linger=<ms>    takes so long to quit once asked
//   saving         (data model) reports its save to the launcher while it lingers
//   deaf           never quits by itself, not even for a quit-all event set before it could look
//   die=<ms>       ends by itself so long after its start
//   code=<n>       the exit code when it quits or ends by itself (default 0)
// Whatever happens, it ends after one minute.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_MessageWindow.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_Startel.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr uint64_t cLifetimeMs = 60000;
constexpr int64_t cNever = -1;

std::string sName;

void Journal(const std::string& inEvent, const std::string& inDetails = {})
{
    const std::string path = Cmn_FolderFinder::GetHomeFolder().c_str() + std::string("journal.txt");
    if (FILE* journal = std::fopen(path.c_str(), "a"))
    {
        std::fprintf(journal, "%llu %d %s %s%s%s\n",
                     static_cast<unsigned long long>(Cmn_Time::GetInMilliseconds()),
                     Plt_CurrentProcessId(), sName.c_str(), inEvent.c_str(),
                     inDetails.empty() ? "" : " ", inDetails.c_str());
        std::fclose(journal);
    }
}

struct Plan
{
    int64_t mStarted = cNever;
    int64_t mQuitAll = cNever;
    int64_t mDie = cNever;
    uint32_t mLinger = 0;
    int mCode = 0;
    bool mSaving = false;
    bool mDeaf = false;
};

int64_t Number(const std::string& inItem)
{
    return std::atoll(inItem.substr(inItem.find('=') + 1).c_str());
}

Plan ReadPlan(const std::string& inFolder)
{
    Plan plan;
    if (sName == "GUI" || sName == "Mixcore")
        plan.mStarted = 0;
    std::ifstream file(inFolder + sName + ".plan");
    for (std::string item; file >> item;)
    {
        if (item.rfind("started=", 0) == 0)
            plan.mStarted = Number(item);
        else if (item == "nostart")
            plan.mStarted = cNever;
        else if (item.rfind("quitall=", 0) == 0)
            plan.mQuitAll = Number(item);
        else if (item.rfind("linger=", 0) == 0)
            plan.mLinger = static_cast<uint32_t>(Number(item));
        else if (item == "saving")
            plan.mSaving = true;
        else if (item.rfind("die=", 0) == 0)
            plan.mDie = Number(item);
        else if (item == "deaf")
            plan.mDeaf = true;
        else if (item.rfind("code=", 0) == 0)
            plan.mCode = static_cast<int>(Number(item));
    }
    return plan;
}

// The window through which the launcher asks the program to quit (the GUI's host window, the
// remote-desktop server's window), and the message that asks it.
class HostWindow : public IPC_MessageWindow
{
public:
    explicit HostWindow(uint32_t inQuitMessage) : mQuitMessage(inQuitMessage) {}
    bool mQuit = false;

protected:
    void OnMessage(uint32_t inMessage, uint32_t, int32_t) override
    {
        mQuit = mQuit || inMessage == mQuitMessage;
    }

private:
    uint32_t mQuitMessage;
};

constexpr const char* cVNCServerWindow = "KAZ WinVNC Server Window & Class Name";

// What the program waits on until it is asked to quit.
struct QuitSource
{
    std::unique_ptr<HostWindow> mWindow;
    std::unique_ptr<IPC_Event> mEvent;

    Plt_Waitable Waitable() const
    {
        return mWindow  ? mWindow->GetEventToWaitOn()
               : mEvent ? mEvent->GetHandle()
                        : Plt_Waitable{};
    }
    // Takes what woke the wait; true when it asked to quit.
    bool Take()
    {
        if (!mWindow)
            return true;
        mWindow->RespondToEvent();
        return mWindow->mQuit;
    }
};

QuitSource MakeQuitSource()
{
    QuitSource source;
    if (sName == "GUI")
    {
        source.mWindow = std::make_unique<HostWindow>(kWM_Quit);
        source.mWindow->Create(LS_Startel::kGUIWindowClass, "Kt GUI");
    }
    else if (sName == "winvnc")
    {
        source.mWindow =
            std::make_unique<HostWindow>(Plt_RegisterWindowMessage("KAZ WinVNC Disable"));
        source.mWindow->Create(cVNCServerWindow, cVNCServerWindow);
    }
    else if (sName == "Mixcore")
        source.mEvent = std::make_unique<IPC_Event>("Kestro Quit Mixcore Process", true, false);
    else if (sName != "HalvTest-LS")
        source.mEvent =
            std::make_unique<IPC_Event>("Kestro Quit all Kestro Processes", true, false);
    return source;
}

const char* Signature()
{
    if (sName == "KestroCSTest")
        return "Kestro Process CS";
    if (sName == "HalvTest-LS" || sName == "winvnc")
        return nullptr;
    static const std::string signature = "Kestro Process " + sName;
    return signature.c_str();
}

enum EWaitEnd
{
    eWaitEnd_Quit,
    eWaitEnd_Die,
    eWaitEnd_Lifetime,
};

// Waits until asked to quit, setting the planned events on the way.
EWaitEnd WaitForQuit(const Plan& inPlan, QuitSource& inSource, uint64_t inStart)
{
    int64_t started = inPlan.mStarted;
    int64_t quitAll = inPlan.mQuitAll;
    for (;;)
    {
        const int64_t elapsed = static_cast<int64_t>(Cmn_Time::GetInMilliseconds() - inStart);
        if (started != cNever && elapsed >= started)
        {
            IPC_Event::GrabAndSet("Kestro Process Started", true);
            started = cNever;
        }
        if (quitAll != cNever && elapsed >= quitAll)
        {
            IPC_Event::GrabAndSet("Kestro Quit all Kestro Processes", true);
            quitAll = cNever;
        }
        if (inPlan.mDie != cNever && elapsed >= inPlan.mDie)
            return eWaitEnd_Die;
        int64_t next = static_cast<int64_t>(cLifetimeMs);
        for (int64_t at : {started, quitAll, inPlan.mDie})
            if (at != cNever && at < next)
                next = at;
        if (elapsed >= static_cast<int64_t>(cLifetimeMs))
            return eWaitEnd_Lifetime;
        const Plt_Waitable waitable = inSource.Waitable();
        const int count = waitable.mFd >= 0 && !inPlan.mDeaf ? 1 : 0;
        if (Plt_WaitAny(&waitable, count, static_cast<uint32_t>(next - elapsed)) == 0 &&
            inSource.Take())
            return eWaitEnd_Quit;
    }
}
} // namespace

int main(int, char** argv)
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    sName = program.filename().string();
    const std::string folder = program.parent_path().string() + "/";
    std::string arguments;
    for (char** argument = argv + 1; *argument; ++argument)
        arguments += std::string(arguments.empty() ? "" : " ") + *argument;
    Journal("start", "[" + arguments + "] " + std::filesystem::current_path().string() + " " +
                         std::to_string(getpgrp()));
    if (sName == "Startel")
    {
        IPC_Event::GrabAndSet("Kt Running Startel", true);
        return 0;
    }

    const uint64_t start = Cmn_Time::GetInMilliseconds();
    const Plan plan = ReadPlan(folder);
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    std::unique_ptr<IPC_SingletonProcess> marker;
    if (const char* signature = Signature())
    {
        marker = std::make_unique<IPC_SingletonProcess>(signature);
        Cmn_CrashMonitor(Cmn_String("Launching ") + signature).Complete();
    }
    if (sName == "HalvTest-LS")
        Plt_AcceptExitRequests();

    QuitSource source = MakeQuitSource();
    // Asked to quit before it could be asked its own way: its window or quit event came too late.
    const bool quitEarly = !plan.mDeaf && IPC_Event::GrabAndTest("Kestro Quit all Kestro Processes",
                                                                 0) == IPC_Event::kSignalled;
    IPC_Event::GrabAndSet(("Kt Running " + sName).c_str(), true);
    switch (quitEarly ? eWaitEnd_Quit : WaitForQuit(plan, source, start))
    {
    case eWaitEnd_Lifetime:
        Journal("timeout");
        return 3;
    case eWaitEnd_Die:
        Journal("exit");
        return plan.mCode;
    case eWaitEnd_Quit:
        break;
    }
    Journal("quit", quitEarly ? "early" : "");
    if (plan.mSaving)
        LS_Startel::Request(eStartelCommand_MixcoreSavingStarted, 0);
    Plt_Sleep(plan.mLinger);
    if (plan.mSaving)
        LS_Startel::Request(eStartelCommand_MixcoreSavingEnded, 0);
    Journal("exit");
    return plan.mCode;
}
