/*
 * Runs the programs of one run mode from their start to their end. SuperviseProcesses builds a
 * Supervisor, whose constructor picks the programs from a fixed table; Run then kills leftovers,
 * starts the list in order, waits on the process handles, restarts programs that end, and at last
 * closes everything. These steps share the list, the wait handles and mStop, which makes the
 * starting and watching steps fall through to the closing. The data model, mMixcore, is not
 * restarted: its end stops the run.
 */
#include "Startel/Startel_Supervision.h"

#include "Hookvane/ShellShared.h"
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_WaitDialog.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"

#include <array>
#include <cstring>
#include <memory>

namespace
{
constexpr const char* cMixcoreSignature = "Kestro Process Mixcore";
constexpr const char* cMixcoreQuitEvent = "Kestro Quit Mixcore Process";
constexpr const char* cPluginHostSignature = "Kestro Process Palisk";
constexpr const char* cStartEventName = "Kestro Process Started";

// Two starts of one program are at least this far apart.
constexpr uint64_t cStartGateMs = 1000;
constexpr uint32_t cStaleKillPassMs = 200;
constexpr uint32_t cMixcoreQuitMs = 5000;
// While the data model reports that it saves: 601 steps of 100 ms, about a minute.
constexpr uint32_t cSavingStepMs = 100;
constexpr int cSavingSteps = 601;
// One limit shared by the whole list, not a limit for each program.
constexpr uint32_t cAllQuitMs = 4000;
constexpr uint32_t cWontQuitMs = 300000;
// Must be at least the number of rows of the largest run mode, now the console's four, because
// BuildList gives every row it accepts a slot.
constexpr int cMaxSupervised = 5;
// The data model's exit code when its start-up did not complete.
constexpr uint32_t cMixcoreCannotStart = 1;
// A process ended by a signal has this plus the signal's number as its exit code.
constexpr uint32_t cSignalExitBase = 128;

// Stop icon; system modal, foreground, three or two buttons.
constexpr uint32_t cMissingEmbeddedFlags = 0x11012;
constexpr uint32_t cMissingFlags = 0x11014;
constexpr uint32_t cWontQuitFlags = 0x10;

// One entry of the list: a remote process with its arguments, its way to quit and the record of
// its starts. The same object serves every restart, so the count and the time run on through the
// whole supervision.
class SupervisedProcess : public LS_RemoteProcess
{
public:
    SupervisedProcess(const char* inExecutable, const Cmn_String& inArguments,
                      const char* inSignature, uint32_t inStartWait, EQuitMethod inQuitMethod,
                      const char* inQuitEventName)
        : LS_RemoteProcess(inExecutable, inSignature), mArguments(inArguments),
          mQuitEventName(inQuitEventName ? inQuitEventName : ""), mQuitMethod(inQuitMethod),
          mStartWait(inStartWait)
    {
    }

    // Asks the program to quit by its quit method.
    void AskToQuit()
    {
        switch (mQuitMethod)
        {
        case eQuitMethod_Event:
            IPC_Event::GrabAndSet(mQuitEventName.c_str(), true);
            break;
        case eQuitMethod_QuitMessage:
            BroadCastMessage(kWM_Quit, 0, 0);
            WaitGone(0);
            break;
        case eQuitMethod_ExitProcess:
            CallExitProcess(kPlt_Infinite, 0);
            break;
        // Nothing is sent to these programs here. Close has set the quit-all event by now, and
        // what still runs at the common deadline is left to KillWhatIsLeft.
        case eQuitMethod_None:
            break;
        }
    }

    Cmn_String mArguments;
    Cmn_String mQuitEventName;
    EQuitMethod mQuitMethod;
    uint32_t mStartWait;
    // Counts attempts, failed ones too, since it is raised before the program is started. Zero
    // means never tried: the start gate does not apply, and the closing neither waits for the
    // entry nor kills it.
    int32_t mStartCount = 0;
    uint64_t mLastStartTime = 0;
    // Every entry's starts are counted, so that a program that keeps failing at its start is
    // noticed.
    bool mStartUncounted = false;
};

// One program in one run mode. A program that belongs to two modes has a row in each, as Mixcore
// does, with its own wait and preference.
struct ProcessRow
{
    ERunMode mRunMode;
    const char* mExecutable;
    const char* mSignature;
    // The longest pause in milliseconds between this start and the next program's; the start event
    // ends it early, and 0 goes straight on.
    uint32_t mStartWait;
    EQuitMethod mQuitMethod;
    const char* mQuitEventName;
    const char* mDisablingPreference; // null: never left out by a preference
    bool mLeftOutStandAlone;
};

// Within a run mode, the order of the rows is the order of starting. BuildList recognises the data
// model by its signature, so its rows must carry cMixcoreSignature exactly.
constexpr ProcessRow cProcessRows[] = {
    {eRunMode_Console, "GUI", "Kestro Process GUI", 5000, eQuitMethod_QuitMessage, nullptr,
     "Disable GUI", false},
    {eRunMode_Console, "CS", "Kestro Process CS", 2000, eQuitMethod_None, nullptr, "Disable CS",
     true},
    {eRunMode_Console, "Mixcore", cMixcoreSignature, 0, eQuitMethod_Event, cMixcoreQuitEvent,
     "Disable Mixcore", false},
    {eRunMode_Console, "TolvaLinkApp/TolvaLinkApp", "Kestro Process TolvaLinkApp", 2000,
     eQuitMethod_None, nullptr, "Disable TolvaLink", true},
    {eRunMode_Manufacturing, "Mixcore", cMixcoreSignature, 3000, eQuitMethod_Event,
     cMixcoreQuitEvent, nullptr, false},
    {eRunMode_Manufacturing, "KestroCSTest", "Kestro Process CS", 0, eQuitMethod_None, nullptr,
     nullptr, false},
    {eRunMode_Diagnostics, "HalvTest-LS", "", 0, eQuitMethod_ExitProcess, nullptr, nullptr, false},
};

// Also false for a null name or a preference that cannot be read, so a program is left out only by
// a preference that is there and true.
bool PreferenceIsTrue(const char* inName)
{
    bool value = false;
    return inName && Cmn_Preferences::Registry.Read(inName, value) && value;
}

bool IsInstalled(const char* inExecutable)
{
    Cmn_String folder;
    Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Bin, false);
    return Cmn_FS::IsFile(folder + inExecutable);
}

class Supervisor
{
public:
    Supervisor(ShellShared& inShared, ERunMode inRunMode, bool inReconnect);
    bool Run();
    const Cmn_String& Failure() const { return mFailure; }

private:
    void BuildList(ERunMode inRunMode, bool inReconnect);
    void KillStaleInstances();
    bool StartSupervisedProcess(int inIndex, bool inShowTerminalWindows);
    void StartAll();
    void Supervise();
    bool Scan(bool inFirstScan);
    void AskAfterFailedRestart();
    void Close();
    void WaitForMixcore();
    bool WaitAllGone(uint32_t inMilliseconds);
    void KillWhatIsLeft();
    Cmn_String HowMixcoreEnded();

    ShellShared& mShared;
    // Owns the entries. BuildList fills slots 0 to mCount - 1, but KillWhatIsLeft can empty some
    // of them again, so code that runs after it must test a slot before using it.
    std::array<std::unique_ptr<SupervisedProcess>, cMaxSupervised> mList;
    int mCount = 0;
    // Slot 0 the quit-all event, slot 1 + i the process of entry i.
    std::array<Plt_Waitable, 1 + cMaxSupervised + 1> mWaitHandles;
    IPC_Event mStartEvent;
    bool mShowTerminalWindows = false;
    // Points into mList without owning the entry; null when the data model is not in the list, or
    // once it was killed and its entry destroyed.
    SupervisedProcess* mMixcore = nullptr;
    // Ends the starting and the watching; Close runs whatever its value. Only the answer 'Keep
    // Trying' takes it back.
    bool mStop = false;
    // Set only when a scan finds the data model ended. A failure code that turns up during the
    // closing goes into mFailure alone.
    bool mMixcoreDied = false;
    // Why the console did not run as asked; empty while it does.
    Cmn_String mFailure;
};

Supervisor::Supervisor(ShellShared& inShared, ERunMode inRunMode, bool inReconnect)
    : mShared(inShared), mStartEvent(cStartEventName, false, false)
{
    mWaitHandles[0] = mShared.QuitAllEvent().GetHandle();
    Cmn_Preferences::Registry.Read("Show Terminal Windows", mShowTerminalWindows);
    BuildList(inRunMode, inReconnect);
}

// Keeps the rows of the run mode that neither stand-alone operation, a preference nor a missing
// program file rules out. A value that is no run mode leaves the list empty, which Run reports as
// nothing to start.
void Supervisor::BuildList(ERunMode inRunMode, bool inReconnect)
{
    if (inRunMode < eRunMode_Console || inRunMode > eRunMode_Diagnostics)
    {
        Cmn_Assert::FailedVerify("inRunMode is a run mode", __FILE__, __LINE__);
        return;
    }
    const bool standAlone = LS_Startel::IsStandAlone();
    for (const ProcessRow& row : cProcessRows)
    {
        if (row.mRunMode != inRunMode || (row.mLeftOutStandAlone && standAlone) ||
            PreferenceIsTrue(row.mDisablingPreference))
            continue;
        if (!IsInstalled(row.mExecutable))
        {
            Cmn_Trace("'%s' is not installed: it is not started.\n", row.mExecutable);
            continue;
        }
        Cmn_String arguments;
        // Only the console mode can reconnect: in manufacturing the argument is "reset" even when
        // inReconnect is true. The other programs get no arguments.
        if (std::strcmp(row.mSignature, cMixcoreSignature) == 0)
            arguments = inRunMode == eRunMode_Console && inReconnect ? "reconnect" : "reset";
        mList[mCount++] = std::make_unique<SupervisedProcess>(row.mExecutable, arguments,
                                                              row.mSignature, row.mStartWait,
                                                              row.mQuitMethod, row.mQuitEventName);
    }
    for (int i = 0; i < mCount; ++i)
        if (mList[i]->ProcessSignature().Equal(cMixcoreSignature, true))
        {
            mMixcore = mList[i].get();
            break;
        }
}

// Clears away programs left from an earlier run before new ones start. A pass that found one is
// followed by another, so the loop ends only after a whole pass that finds none.
void Supervisor::KillStaleInstances()
{
    for (bool found = true; found;)
    {
        found = false;
        for (int i = 0; i < mCount; ++i)
        {
            SupervisedProcess& process = *mList[i];
            // A program without a signature leaves no marker to be found by.
            if (process.ProcessSignature().IsEmpty() || !process.LocateRunningInstance())
                continue;
            found = true;
            const char* name = process.ProcessName().c_str();
            Cmn_Trace("'%s' is already running! We should stop it!\n", name);
            if (process.Kill())
                Cmn_Trace("killing '%s' succeeded!\n", name);
            else
                Cmn_Trace("The process '%s' couldn't be killed!\n", name);
        }
        // A killed program's marker goes when the program has ended.
        if (found)
            Plt_Sleep(cStaleKillPassMs);
    }
}

// The start gate of every start and restart: starts of one program at least cStartGateMs apart.
// The time is taken when the previous start has returned, so that the programs themselves (not
// only the attempts, which first count the start in the registry) start that far apart.
bool Supervisor::StartSupervisedProcess(int inIndex, bool inShowTerminalWindows)
{
    SupervisedProcess& process = *mList[inIndex];
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    // If the last start returned at 10000 and it is now 10300, 300 ms have passed and the gate
    // sleeps the other 700. A first start passes at once.
    if (process.mStartCount > 0 && now - process.mLastStartTime < cStartGateMs)
        Plt_Sleep(static_cast<uint32_t>(cStartGateMs - (now - process.mLastStartTime)));
    ++process.mStartCount;
    // A restart puts its handle in the old one's slot, so that Supervise waits on the new process.
    // A negative mFd marks a failed start, and WaitAllGone relies on the same mark.
    mWaitHandles[1 + inIndex] = process.StartProcess(
        process.mArguments, inShowTerminalWindows ? 0 : IPC_RemoteProcess::kCreateNoWindow,
        process.mStartUncounted);
    process.mLastStartTime = Cmn_Time::GetInMilliseconds();
    return mWaitHandles[1 + inIndex].mFd >= 0;
}

// A failed start or a quit-all request ends the loop through mStop. Supervise then returns at
// once, and Run goes on to close what was already started.
void Supervisor::StartAll()
{
    for (int i = 0; i < mCount && !mStop; ++i)
    {
        if (!StartSupervisedProcess(i, mShowTerminalWindows))
        {
            // A program that cannot start at all: the machine is restarted at the end.
            Cmn_Assert::FailedVerify("StartSupervisedProcess(i, showTerminalWindows)", __FILE__,
                                     __LINE__);
            mFailure.Printf("'%s' could not be started", mList[i]->ProcessName().c_str());
            mStop = true;
            mShared.ShutdownEvent().SetEvent();
            IPC_Event::GrabAndSet(ShellShared::kRestartEventName, true);
            continue;
        }
        const uint32_t wait = mList[i]->mStartWait;
        if (wait == 0)
            continue;
        const Plt_Waitable waits[] = {mShared.QuitAllEvent().GetHandle(), mStartEvent.GetHandle()};
        // Index 0 is the quit-all event. The start event and the end of the wait both let the next
        // program start, so a GUI that never signals costs 5000 ms, not the run.
        if (Plt_WaitAny(waits, 2, wait) == 0)
            mStop = true;
    }
}

// One look at every entry after a process ended; true when a restart failed.
bool Supervisor::Scan(bool inFirstScan)
{
    bool restartFailed = false;
    for (int k = 0; k < mCount && !mStop; ++k)
    {
        SupervisedProcess& process = *mList[k];
        // Tested again before every entry, so that nothing more is restarted once the data model
        // has ended. As this comes first, a data model that is alone in the list is also handled
        // here.
        if (mMixcore && !mMixcore->IsRunning())
        {
            Cmn_Warning("Process Mixcore died, let's quit all!...");
            mStop = true;
            mMixcoreDied = true;
            mFailure = HowMixcoreEnded();
        }
        else if (&process != mMixcore && !process.IsRunning())
        {
            // Later scans are retries after a failed restart and would warn of the same end again.
            if (inFirstScan)
                Cmn_Warning("Process '%s' died...", process.ProcessName().c_str());
            // A lone program is not restarted: its end is the end of the run.
            if (mCount == 1)
                mStop = true;
            else
            {
                Cmn_Trace("Restarting '%s'...\n", process.ProcessName().c_str());
                if (!StartSupervisedProcess(k, mShowTerminalWindows) &&
                    !Cmn_Assert::FailedCheck("StartSupervisedProcess(k, showTerminalWindows)",
                                             __FILE__, __LINE__))
                {
                    // The scan still goes on to the other entries. The failed one is not running,
                    // so the next scan tries it again; after several failures mFailure names the
                    // last.
                    restartFailed = true;
                    mFailure.Printf("'%s' could not be restarted", process.ProcessName().c_str());
                }
            }
        }
    }
    return restartFailed;
}

void Supervisor::AskAfterFailedRestart()
{
    const char* title = "Tolva Software Component Missing";
    EDialogButton answer;
    if (LS_Startel::IsXPEmbedded())
        answer = Cmn_Dialog::AskUser(
            "One or more processes cannot be restarted.\n\nSelect 'Keep Trying' to try starting "
            "them again.\nSelect 'Restart All' to quit & restart all Tolva components (WILL "
            "INTERRUPT AUDIO).\nSelect 'Shut Down' to shut down your system (WILL INTERRUPT "
            "AUDIO).\n",
            title, cMissingEmbeddedFlags, "Keep Trying", "Restart All", "Shut Down");
    else
        answer = Cmn_Dialog::AskUser("One or more processes cannot be restarted.\n\nSelect 'Keep "
                                     "Trying' to try starting them again.\nSelect 'Quit' to quit "
                                     "the Tolva software.",
                                     title, cMissingFlags, "Keep Trying", "Quit");
    if (answer == eDialogButton_Action1)
    {
        mStop = false;
        // The next scan may succeed, so the old reason must not outlive it. When the user quits
        // instead, it stays and becomes the result of the run.
        mFailure.Clear();
    }
    else if (answer == eDialogButton_Action2)
        mStop = true;
    else if (answer == eDialogButton_Action3)
    {
        mStop = true;
        LS_Startel::Request(eStartelCommand_ShutDown, 0);
    }
}

// Sleeps until the quit-all event or the end of a process. The index only tells these two apart:
// Scan looks at the whole list, so programs that end together are handled in one go.
void Supervisor::Supervise()
{
    while (!mStop)
    {
        const int signalled = Plt_WaitAny(mWaitHandles.data(), 1 + mCount, kPlt_Infinite);
        if (signalled == 0)
            return;
        if (signalled < 1 || signalled > mCount)
            continue;
        for (bool firstScan = true;; firstScan = false)
        {
            const bool restartFailed = Scan(firstScan);
            if (restartFailed)
                AskAfterFailedRestart();
            // The start gate keeps the attempts of one program apart.
            if (!restartFailed || mStop)
                break;
        }
    }
}

// Gives the data model 5 seconds to end, and more only when it has said that it is saving.
void Supervisor::WaitForMixcore()
{
    if (!mMixcore)
        return;
    if (!mMixcore->WaitGone(cMixcoreQuitMs) && mShared.IsMixcoreSaving())
    {
        Cmn_Trace("Mixcore didn't quit fast enough, but said that it is saving: let's give it more "
                  "time!\n");
        // The waiting is done in the condition: a step lasts up to 100 ms, and the loop ends at a
        // completed save, the end of the process or the last step, whichever comes first.
        for (int step = 0; step < cSavingSteps && !mShared.MixcoreSaveCompleted() &&
                           !mMixcore->WaitGone(cSavingStepMs);
             ++step)
        {
        }
    }
    Cmn_Trace("Mixcore did %ssave its data.\n", mShared.MixcoreSaveCompleted() ? "" : "NOT ");
}

// Programs that were never started, or whose start failed, have nothing to end: they are not
// waited for, so that the others get their whole time to quit.
bool Supervisor::WaitAllGone(uint32_t inMilliseconds)
{
    const uint64_t deadline = Cmn_Time::GetInMilliseconds() + inMilliseconds;
    bool allGone = true;
    for (int i = 0; i < mCount; ++i)
    {
        if (mList[i]->mStartCount == 0 || mWaitHandles[1 + i].mFd < 0)
            continue;
        const uint64_t now = Cmn_Time::GetInMilliseconds();
        // The programs share one deadline: with 4000 ms in all, a first program that takes 3000
        // leaves 1000 for the next. Past the deadline the wait is 0, which only checks.
        const uint32_t left = now < deadline ? static_cast<uint32_t>(deadline - now) : 0;
        // WaitGone stands first so that it is called for each started program; with allGone in
        // front, the first failure would skip the rest.
        allGone = mList[i]->WaitGone(left) && allGone;
    }
    return allGone;
}

void Supervisor::KillWhatIsLeft()
{
    for (std::unique_ptr<SupervisedProcess>& entry : mList)
    {
        // The loop covers the whole array, and the slots from mCount on are null.
        if (!entry || entry->mStartCount == 0)
            continue;
        const Cmn_String name = entry->ProcessName();
        // In test mode a program that still runs gets up to five minutes more behind a dialog. The
        // kill below follows however that wait ends.
        if (Cmn_InTestMode() && entry->IsRunning())
        {
            Cmn_WaitDialog dialog(Cmn_String("The process ") + name +
                                      " didn't quit properly in time.\n(This message won't "
                                      "appear in pure release builds.)",
                                  name + " Won't Quit", cWontQuitFlags,
                                  (Cmn_String("Kill ") + name).c_str());
            dialog.Show();
            const Plt_Waitable process = entry->GetProcessHandle();
            dialog.Wait(&process, cWontQuitMs);
        }
        // Taken before the kill, so that a program that had already ended is traced as gone and
        // keeps its entry, from which Close can still read the data model's exit code.
        const bool wasRunning = entry->IsRunning();
        if (entry->Kill() && wasRunning)
        {
            Cmn_Trace("%s killed!\n", name.c_str());
            if (entry.get() == mMixcore)
            {
                // Cleared before the entry is destroyed, because Close tests mMixcore again
                // afterwards. A reason already in mFailure is kept.
                mMixcore = nullptr;
                if (mFailure.IsEmpty())
                    mFailure = "Mixcore did not quit in time and was killed";
            }
            entry.reset();
        }
        else if (entry->IsRunning())
            Cmn_Trace("%s couldn't be killed!\n", name.c_str());
        else
            Cmn_Trace("%s was gone...\n", name.c_str());
    }
}

// The order matters. All programs are told first, so that they end side by side; then the data
// model gets its own time to save; only after that does the common limit start, so a long save
// does not use up the time of the others.
void Supervisor::Close()
{
    Cmn_Trace("Now closing all processes...\n");
    mShared.QuitAllEvent().SetEvent();
    for (int i = 0; i < mCount; ++i)
        mList[i]->AskToQuit();
    WaitForMixcore();
    mShared.QuitQATEvent().SetEvent();
    if (WaitAllGone(cAllQuitMs))
        Cmn_Trace("All the processes did quit normaly.\n");
    else
    {
        Cmn_Trace("Some process didn't die in time: let's clean up the mess!\n");
        KillWhatIsLeft();
    }

    // The plug-in host is not in the list, so it is looked up by its signature, after the listed
    // programs have had their time to quit.
    IPC_RemoteProcess pluginHost;
    if (pluginHost.FindSingleInstance(cPluginHostSignature) && pluginHost.Kill())
    {
        Cmn_Trace("Killing the Plug-In Host...\n");
        pluginHost.WaitGone(kPlt_Infinite);
    }
    // A data model that quit when asked ends with 0; any other end is a failure of the console.
    if (mFailure.IsEmpty() && mMixcore && mMixcore->mStartCount > 0)
    {
        uint32_t code = 0;
        if (mMixcore->GetExitCode(code) && code != 0 && code != IPC_RemoteProcess::kStillActive)
            mFailure = HowMixcoreEnded();
    }
}

// Needs a non-null mMixcore, which both callers test first. Code 1 reads as a failed start, 139 as
// signal 11 (139 - 128) and 3 as an end by itself; without a final code the text stays general.
Cmn_String Supervisor::HowMixcoreEnded()
{
    Cmn_String text = "Mixcore ended";
    uint32_t code = 0;
    if (!mMixcore->GetExitCode(code) || code == IPC_RemoteProcess::kStillActive)
        return text;
    if (code == cMixcoreCannotStart)
        text.Printf("Mixcore could not start (exit code %u)", code);
    else if (code > cSignalExitBase)
        text.Printf("Mixcore died (signal %u)", code - cSignalExitBase);
    else
        text.Printf("Mixcore ended by itself (exit code %u)", code);
    return text;
}

bool Supervisor::Run()
{
    // With nothing installed to run there is nothing to wait for.
    if (mCount == 0)
    {
        Cmn_Trace("There is no program to supervise.\n");
        mFailure = "there is no program to start (none is installed or enabled)";
        // StartAll and Supervise now fall through at once, while Close still runs and ends a
        // plug-in host it finds.
        mStop = true;
    }
    KillStaleInstances();
    StartAll();
    Supervise();
    Close();
    return mMixcoreDied;
}
} // namespace

// The answer tells only whether the data model died under supervision, not whether the run went
// well: a program that could not be started gives false together with a text in outFailure, which
// may be null.
bool SuperviseProcesses(ShellShared& inShared, ERunMode inRunMode, bool inReconnect,
                        Cmn_String* outFailure)
{
    Supervisor supervisor(inShared, inRunMode, inReconnect);
    const bool mixcoreDied = supervisor.Run();
    if (outFailure)
        *outFailure = supervisor.Failure();
    return mixcoreDied;
}
