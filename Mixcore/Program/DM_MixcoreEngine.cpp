// The start of the mix engine on the console: taking over the DSPs that still run from the last
// run, or resetting them and loading every DSP afresh, with the questions that let the user
// choose, and what the user is told when the engine cannot be started.
#include "Mixcore/Program/DM_Mixcore.h"

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Mixcore/Program/DM_FPGAUpdater.h"
#include "Mixcore/Public/Vocabulary/DM_StartupErrorTexts.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Platform/Plt_KeyState.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr uint32_t kFailedInitDeactivateWait = 1000;
constexpr const char* kClearConsoleHistoryComment = "Console settings before clearing the console.";
constexpr int32_t kHubUnit = 1;
constexpr const char* kFirmwareTitle = "Confirm Brel48 Firmware Update";
// Starts with blank lines because a reason is put in front of it, here and in
// OfferHubFirmwareUpdate.
constexpr const char* kFirmwareQuestion =
    "\n\nThis update takes several minutes and can not be interrupted once started.\n\nDo you "
    "want to update the Brel48 firmware?";
} // namespace

// Gets the engine running by take-over or by a full reset. Exit is empty while the start-up may go
// on; a value in it, 0 included, ends the program with that code, since the tests ask only whether
// a value is there.
DM_Mixcore::Exit DM_Mixcore::StartMixEngine()
{
    if (Exit exit = TakeOverMixEngine())
        return exit;
    // An empty exit from TakeOverMixEngine does not mean that the engine was taken over: only
    // mReconnected tells, and without it the DSPs must be reset and loaded here.
    if (!mReconnected)
        if (Exit exit = ResetMixEngine())
            return exit;
    // The engine runs: its layout is the configuration the console is built for.
    mActualConfig = mSubsystems.mEngine.GetActualConfiguration();
    return std::nullopt;
}

// The difference becomes a double before the division, which keeps the fraction: 2,500,000
// microseconds are traced as 2.50 seconds.
void DM_Mixcore::TraceDoneIn(const char* inWhat, uint64_t inStartMicroseconds)
{
    Cmn_Trace("%s done in %.2f seconds.\n", inWhat,
              double(Cmn_Time::GetInMicroseconds() - inStartMicroseconds) / 1e6);
}

// Passes the driver's status on, 0 for success. The time is traced for a failed reset too, so
// "done" in the log is no proof of success.
int32_t DM_Mixcore::TimedDriverReset(const char* inWhat)
{
    const uint64_t start = Cmn_Time::GetInMicroseconds();
    const int32_t status = mSubsystems.mEngine.ResetSADriver();
    TraceDoneIn(inWhat, start);
    return status;
}

// Tries to keep the DSPs running from the last run. The driver check, the engine check and the
// crash monitor must all agree before the user is offered a resume; whatever stops it short of an
// exit leaves mReconnected false, and StartMixEngine then resets.
DM_Mixcore::Exit DM_Mixcore::TakeOverMixEngine()
{
    CME_IF_MixEngine& engine = mSubsystems.mEngine;
    Cmn_CrashMonitor monitor("QEL Reconnect");
    bool resetChosen = false;
    if (mReconnectWanted)
    {
        uint8_t uncleanStop = 0;
        bool ask = false;
        // uncleanStop is looked at only when this check fails. A nonzero value sets mBadShutdown,
        // which suppresses the question after a failed resume further down, so the start goes to
        // the reset without it.
        if (!engine.CheckDriverRunning(uncleanStop))
        {
            Cmn_Trace("Won't try to reconnect, because the DSPs couldn't be verified at the QEL "
                      "level.\n");
            mBadShutdown = uncleanStop != 0;
        }
        else if (!engine.CheckDSPsForResync(CME_ConfigInfo::sDesiredConfiguration))
            Cmn_Trace("Won't try to reconnect, because the DSPs couldn't be verified at the Mix "
                      "Engine level.\n");
        else if (!monitor.Try(1))
        {
            Cmn_Trace("We won't offer to reconnect, because we tried once already, and we "
                      "failed...\n");
            // There is one button, so the answer is not read. Setting resetChosen afterwards keeps
            // AskAfterFailedResume from putting a second question about the same failure.
            Cmn_Dialog::AskUser("A previous attempt to resume operations failed.\n\nPress \"Reset "
                                "Mix Engine\" when you are ready to reset the audio "
                                "processing.\n\n(Warning! This will interrupt the audio.)\n",
                                "Reset Mix Engine", 0x30, "Reset Mix Engine");
            resetChosen = true;
        }
        else
            ask = true;
        if (ask)
        {
            Exit exit = AskToResume(monitor, resetChosen);
            if (exit)
                return exit;
        }
        // Reached without a resume when InitManager failed or a check refused it. Someone who
        // already chose the reset is not asked again.
        if (!mReconnected && !resetChosen && !mBadShutdown)
            if (Exit exit = AskAfterFailedResume())
                return exit;
    }
    // The exits inside AskToResume complete the monitor themselves, because they return before
    // this line.
    monitor.Complete();
    // The text of a failed resume must not outlive it: MixEngineNotUp adds mEngineErrorText to its
    // message and would show it as the reason for a failed reset.
    mEngineErrorText.Clear();
    return std::nullopt;
}

// Loops until there is a decision. An empty exit covers three outcomes the caller tells apart by
// mReconnected and outResetChosen: resumed, resume failed, reset chosen. Clearing the console or
// running HalvTest gives a real exit.
DM_Mixcore::Exit DM_Mixcore::AskToResume(Cmn_CrashMonitor& ioMonitor, bool& outResetChosen)
{
    for (;;)
    {
        EDialogButton answer = eDialogButton_None;
        int32_t preset = 0;
        // In test mode a registry value can answer in the user's place: 1 resumes, 2 or more
        // resets, and 0 or less leaves the answer at None, so the dialog is shown.
        if (Cmn_InTestMode() &&
            Cmn_Preferences::Registry.Read("Auto Backup Mode Exit Choice", preset))
        {
            if (preset == 1)
            {
                Cmn_Trace("Auto-reconnect triggerred by registry preference.\n");
                answer = eDialogButton_Action1;
            }
            else if (preset >= 2)
            {
                Cmn_Trace("Auto-reset triggerred by registry preference.\n");
                // Put back to 0 so that the automatic reset happens once; otherwise each later
                // test start that gets this far would reset again. The value 1 is left as it is.
                Cmn_Preferences::Registry.Write("Auto Backup Mode Exit Choice", int32_t(0));
                answer = eDialogButton_Action2;
            }
        }
        if (answer == eDialogButton_None)
            answer = Cmn_Dialog::AskUser(
                "The system is now ready to resume operations.\n\nSelect \"Resume Operations\" "
                "when you are ready to proceed. \n\nSelect \"Reset Mix Engine\" to fully reset "
                "the audio processing.\n(Warning! This will interrupt the audio.)\n",
                "Ready to Resume", 0x22, "Resume Operations", "Reset Mix Engine",
                "More Options...");
        if (answer == eDialogButton_Action1)
        {
            // True asks for the take-over of the running DSPs; ResetMixEngine passes false for the
            // full start.
            const int32_t code = mSubsystems.mEngine.InitManager(true);
            LookUpMixEngineInitError(mEngineErrorText, code);
            mReconnected = code == eCME_ManagerError_None;
            if (mReconnected)
                Cmn_Trace("Reconnect succeeded!\n");
            else
                Cmn_Warning("Reconnect failed!");
            // A failure returns empty as well: the caller sees mReconnected still false and lets
            // AskAfterFailedResume show the text looked up above.
            return std::nullopt;
        }
        if (answer == eDialogButton_Action2)
        {
            Cmn_Trace("The user decides to reset the mix engine.\n");
            outResetChosen = true;
            return std::nullopt;
        }
        // An answer other than the first two buttons, such as "Previous Options...", falls to the
        // default case and the loop shows the first question again.
        switch (Cmn_Dialog::AskUser(
            "Please select:\n\n\"Clear Console\" to discard the current settings and start again "
            "with a cleared console.\n(The settings will be saved in the History tab of the "
            "Filing page.)\n\n\"Run HalvTest\" to run Tolva's test program to test the "
            "system.\n\n",
            "More Options", 0x222, "Clear Console", "Run HalvTest", "Previous Options..."))
        {
        case eDialogButton_Action1:
            Cmn_Trace("The user decides to clear the console.\n");
            // The user is leaving by choice, so this must not count as a failed resume at the next
            // start.
            ioMonitor.Complete();
            mSubsystems.mAutoSaver.DiscardSettings(eDM_Discard_MoveToHistory,
                                                   kClearConsoleHistoryComment, true);
            return CommonExit(eStartelCommand_ClearConsoleAndRestart);
        case eDialogButton_Action2:
            Cmn_Trace("The user decides to run HalvTest.\n");
            ioMonitor.Complete();
            LS_Startel::RunHalvTest();
            return CommonExit(eStartelCommand_QuitAll);
        default:
            break;
        }
    }
}

// Only "Shut Down" ends the start. With another answer the exit is empty and mReconnected false,
// which sends StartMixEngine on to the reset.
DM_Mixcore::Exit DM_Mixcore::AskAfterFailedResume()
{
    Cmn_String text = "The system wasn't able to properly resume operations.";
    if (!mEngineErrorText.IsEmpty())
        text += Cmn_String("\n") + mEngineErrorText + "\n";
    text += "\nWhat should we do next?\n\n\"Shut Down\" will turn off the console.\n\n\"Reset Mix "
            "Engine\" will reset the audio processing.\n(Warning! This will interrupt the "
            "audio.)\n";
    if (Cmn_Dialog::AskUser(text.c_str(), "Could not Resume...", 0x134, "Shut Down",
                            "Reset Mix Engine") == eDialogButton_Action1)
        return CommonExit(eStartelCommand_ShutDown);
    return std::nullopt;
}

// Resets the driver, with one retry, settles firmware and hardware, then loads the engine. The
// reset and the load have monitors of their own, with limits of 2 and 10 tries, so trouble in one
// does not use up the tries of the other.
DM_Mixcore::Exit DM_Mixcore::ResetMixEngine()
{
    CME_IF_MixEngine& engine = mSubsystems.mEngine;
    Cmn_CrashMonitor resetMonitor("QEL Reset");
    Cmn_CrashMonitor initMonitor("CME Manager Init");
    // The failure exit for every step here. It completes both monitors before asking the user, so
    // a failure that was reported properly does not count against the next start.
    const auto notUp = [&]
    {
        resetMonitor.Complete();
        initMonitor.Complete();
        return MixEngineNotUp();
    };
    if (!resetMonitor.Try(2))
    {
        Cmn_Warning("ResetSADriver failed too many times. Not trying again this time...");
        return notUp();
    }
    int32_t status = TimedDriverReset("QEL DSP Reset");
    if (status != 0)
    {
        LookUpDriverInitError(mEngineErrorText, status);
        Cmn_Warning("ResetSADriver failed (%d). Let's try again...", status);
        status = TimedDriverReset("QEL DSP Reset #2");
        if (status != 0)
        {
            Cmn_Warning("ResetSADriver failed again (%d).", status);
            return notUp();
        }
    }
    // Completed as soon as the reset has worked: a crash in the firmware or loading steps below is
    // not the reset's.
    resetMonitor.Complete();
    engine.IdentifyHardware();
    if (Exit exit = OfferHubFirmwareUpdate())
        return exit;

    CME_HWEnvironment detected;
    engine.GetHWEnvironment(detected);
    // mEnvironment still holds what the registry, the auto-saved show or the defaults said. If the
    // hardware differs, the desired configuration is fitted again before InitManager, because the
    // engine's layout is built from it.
    if (!(detected == mEnvironment))
    {
        Cmn_Trace("HW has changed! We found: %s\n", detected.GetDescription().c_str());
        mEnvironment = detected;
        mEnvironment.WriteToRegistry();
        if (!CME_ConfigInfo::sDesiredConfiguration.MakeBestConfig(mEnvironment))
            Cmn_Assert::FailedVerify("desiredConfig.MakeBestConfig(hwEnvironment)", __FILE__,
                                     __LINE__);
    }

    if (!initMonitor.Try(10))
    {
        Cmn_Warning("CME_Manager::Init failed too many times. Not trying again this time...");
        return notUp();
    }
    const uint64_t start = Cmn_Time::GetInMicroseconds();
    const int32_t code = engine.InitManager(false);
    TraceDoneIn("CME_Manager::Init", start);
    LookUpMixEngineInitError(mEngineErrorText, code);
    // Completed for an error code too: only a run that ends inside InitManager leaves its try
    // open.
    initMonitor.Complete();
    if (code == eCME_ManagerError_None)
        return std::nullopt;
    // This one pair, a TDM clock error with no stage hub A present, may come from old firmware.
    // The half-started manager is taken down and the DSPs are reset before the hub is asked
    // whether it needs an update.
    if (code == eCME_ManagerError_TDMClock && !engine.IsStageHubAPresent())
    {
        if (!engine.DeactivateManager(kFailedInitDeactivateWait))
            Cmn_Assert::FailedVerify("gCME_Manager->Deactivate(1000)", __FILE__, __LINE__);
        status = TimedDriverReset("QEL DSP Reset to test for FPGA update...");
        if (status != 0)
            Cmn_Warning("ResetSADriver failed (%d).", status);
        else if (engine.IsStageHubUpdateNeeded() &&
                 Cmn_Dialog::AskUser((Cmn_String("The system failed to initialize because your "
                                                 "Brel48 firmware may need to be updated.") +
                                      kFirmwareQuestion)
                                         .c_str(),
                                     kFirmwareTitle, 0x11114, "No",
                                     "Update") == eDialogButton_Action2)
        {
            Cmn_CrashMonitor firmwareMonitor(DM_FPGAUpdater::cCrashMonitorName);
            return RunHubFirmwareUpdate(firmwareMonitor);
        }
    }
    // Other error codes, a failed test reset, a hub that needs no update and a refused update all
    // end here.
    return notUp();
}

// The first reason that applies is the one shown: after an unfinished update, holding 'F' changes
// nothing in the text. An empty exit lets the reset go on.
DM_Mixcore::Exit DM_Mixcore::OfferHubFirmwareUpdate()
{
    Cmn_CrashMonitor firmwareMonitor(DM_FPGAUpdater::cCrashMonitorName);
    const char* reason = nullptr;
    if (firmwareMonitor.GetAttemptsCount() > 0)
        reason = "The last Brel48 firmware update did not complete successfully. Please try again.";
    else if (Plt_IsKeyHeld('F'))
        reason = "The 'F' key was held down to force a Brel48 firmware update.";
    else if (mSubsystems.mEngine.IsStageHubUpdateNeeded())
        reason = "The Brel48 firmware needs to be updated.";
    if (reason == nullptr)
        return std::nullopt;
    if (Cmn_Dialog::AskUser((Cmn_String(reason) + kFirmwareQuestion).c_str(), kFirmwareTitle,
                            0x11124, "Cancel", "Update") == eDialogButton_Action2)
        return RunHubFirmwareUpdate(firmwareMonitor);
    // Declining clears the count, so an old unfinished update is not by itself a reason to ask at
    // the next start. The held key or a needed update still is.
    firmwareMonitor.Complete();
    return std::nullopt;
}

// Ends the program whatever the update's result. The inner block destroys the updater before
// CommonExit starts to wait.
int DM_Mixcore::RunHubFirmwareUpdate(Cmn_CrashMonitor& ioMonitor)
{
    {
        DM_FPGAUpdater updater(kHubUnit, mSubsystems.mEngine.GetHubUpdater(kHubUnit));
        updater.RunUpdate(ioMonitor);
    }
    return CommonExit(eStartelCommand_QuitAll);
}

// The result is an exit code in each case, so the start never goes on from here. On the console's
// own machine the user gets a choice; elsewhere "Quit" is the only button.
int DM_Mixcore::MixEngineNotUp()
{
    Cmn_String message = "The system couldn't be initialized properly and may need to be "
                         "serviced.\n";
    if (!mEngineErrorText.IsEmpty())
    {
        Cmn_Warning("%s", mEngineErrorText.c_str());
        message += Cmn_String("\n") + mEngineErrorText + "\n";
    }
    // Passed as an argument and not as the format, so a percent sign in an error text is printed
    // as it is.
    Cmn_Trace("%s", message.c_str());
    if (LS_Startel::IsXPEmbedded())
        return AskWhatToTryWithHardware(message + "\nWhat should we try next?");
    Cmn_Dialog::AskUser(message.c_str(), "Can't Initialize Hardware", 0x10, "Quit");
    return CommonExit(eStartelCommand_QuitAll);
}
