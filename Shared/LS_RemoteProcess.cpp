/*
 * Starts and stops one external program and guards against one that keeps crashing at start-up.
 * StartProcess counts a monitored start under the name that LaunchOperation builds. The count ends
 * when the started program reports, when the start itself fails, when the user chooses to try
 * again, or in Kill. These paths have to agree on the name, or a leftover count would bring up the
 * question at a later, healthy start.
 */
#include "Shared/LS_RemoteProcess.h"

#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_Startel.h"

#include <cstdio>
#include <optional>

namespace
{
const char* const cRepeatedFailureMessage =
    "A critical software component of the system can not be started properly.\nThis may be "
    "caused by damaged or missing files, or by a corrupt system configuration.\n";
const char* const cStartFailureMessage =
    "A critical component can not be started.\nThis may be caused by damaged or missing files.\n";

// Foreground, system modal, stop icon, two buttons with the second ("Continue") as default.
constexpr uint32_t cQuestionFlags = 0x11114;

// True when the user chose "Try Again".
bool AskTryAgain(const Cmn_String& inProcessName, const char* inMessage)
{
    Cmn_String text(inMessage);
    text += LS_Startel::IsXPEmbedded()
                ? "You may need to restore your system using the Tolva System Restore CD."
                : "If the problem persists, you may need to reinstall the Tolva software.";
    // A longer process name is cut to fit, and snprintf still ends the caption with a zero.
    char caption[512];
    std::snprintf(caption, sizeof caption, "Can Not Start Process '%s'", inProcessName.c_str());
    return Cmn_Dialog::AskUser(text.c_str(), caption, cQuestionFlags, "Try Again", "Continue") ==
           eDialogButton_Action1;
}
} // namespace

LS_RemoteProcess::LS_RemoteProcess(const Cmn_String& inProcessName,
                                   const Cmn_String& inProcessSignature)
    : mProcessName(inProcessName), mProcessSignature(inProcessSignature)
{
}

LS_RemoteProcess::~LS_RemoteProcess() = default;

Cmn_String LS_RemoteProcess::LaunchOperation() const
{
    // StartProcess and Kill both build their monitor from this text, so the two reach the same
    // count.
    return Cmn_String("Launching ") + mProcessSignature;
}

bool LS_RemoteProcess::LocateRunningInstance()
{
    return FindSingleInstance(mProcessSignature.c_str());
}

Plt_Waitable LS_RemoteProcess::StartProcess(const Cmn_String& inArguments, uint32_t inCreationFlags,
                                            bool inUnmonitored)
{
    // Without a signature the program has no marker to report through, so nothing is counted.
    std::optional<Cmn_CrashMonitor> monitor;
    if (!mProcessSignature.IsEmpty())
        monitor.emplace(LaunchOperation());
    const auto complete = [&monitor]()
    {
        if (monitor)
            monitor->Complete();
    };

    if (inUnmonitored)
    {
        // An unmonitored start skips Try, so it adds nothing to the count, and it never asks the
        // user.
        if (StartLocal(mProcessName, inArguments, inCreationFlags))
            return GetProcessHandle();
        // The program never ran and so can't report; the count is ended here on its behalf.
        complete();
        Cmn_Trace("The process '%s' can not be started!\n", mProcessName.c_str());
        return kNoProcessHandle;
    }
    for (;;)
    {
        // With a limit of 3, three unreported starts pass and the fourth comes here first.
        if (monitor && !monitor->Try(kMaxUnreportedStarts))
        {
            Cmn_Trace("The process '%s' failed to start repeatedly!\n", mProcessName.c_str());
            if (!AskTryAgain(mProcessName, cRepeatedFailureMessage))
                return kNoProcessHandle;
            // Without this reset the next Try would hit the same limit and ask again at once.
            monitor->Complete();
            continue;
        }
        // A started program completes its count itself once it runs.
        if (StartLocal(mProcessName, inArguments, inCreationFlags))
            return GetProcessHandle();
        complete();
        Cmn_Trace("The process '%s' can not be started!\n", mProcessName.c_str());
        if (!AskTryAgain(mProcessName, cStartFailureMessage))
            return kNoProcessHandle;
    }
}

bool LS_RemoteProcess::Kill()
{
    // A program ended on purpose before it reported must not count as a failed start.
    if (!mProcessSignature.IsEmpty())
        Cmn_CrashMonitor(LaunchOperation()).Complete();
    return IPC_RemoteProcess::Kill();
}
