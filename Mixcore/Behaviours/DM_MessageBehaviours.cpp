/*
 * Connects the console's messengers and triggers to the work they start. The role functions pick
 * the console member that serves each purpose, and a behaviour's constructor hands the one it
 * listens to to its base class. From then on a delivered text or a fired trigger arrives in OnText
 * or Trigger, which passes it to the console, the log, the rack or the automatic-test processor.
 */
#include "Mixcore/Behaviours/DM_MessageBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

DM_IF_AutoTestProcessing* gDM_AutoTestProcessing = nullptr;

// The roles of the console's messengers and triggers, which the image names only by their place.
DM_Messenger_DM& DM_HistoryCommentMessenger(DM_SharedConsole& inConsole)
{
    return DM_HistoryComment(inConsole);
}
DM_Messenger_DM& DM_TraceMessenger(DM_SharedConsole& inConsole)
{
    return DM_AutomationTrace(inConsole);
}
DM_Messenger_DM& DM_AutoTestCommandMessenger(DM_SharedConsole& inConsole)
{
    return inConsole.mDMMessenger2;
}
DM_Messenger_TolvaAutoTest& DM_AutoTestTraceOutput(DM_SharedConsole& inConsole)
{
    return inConsole.mAutoTestMessengers[1];
}

namespace
{
// Only built once the installer has checked that the console exists.
DM_ServerConsole& ServerConsole()
{
    return *DM_ServerConsole::Get();
}
} // namespace

DM_AddHistoryCommentValueChangedBehavior::DM_AddHistoryCommentValueChangedBehavior()
    : DM_MessageRecipient(DM_HistoryCommentMessenger(ServerConsole()))
{
}

void DM_AddHistoryCommentValueChangedBehavior::OnText(const Cmn_String& inText)
{
    if (!inText.IsEmpty())
        ServerConsole().AddHistoryComment(inText, 0, false);
}

DM_RubyCommandValueChangedBehavior::DM_RubyCommandValueChangedBehavior()
    : DM_MessageRecipient(DM_AutoTestCommandMessenger(ServerConsole()))
{
}

// While there is no processor the check fails and the command is dropped.
void DM_RubyCommandValueChangedBehavior::OnText(const Cmn_String& inText)
{
    // The program makes its processor before any client is served.
    if (Cmn_VERIFY(gDM_AutoTestProcessing != nullptr))
        gDM_AutoTestProcessing->Request(inText);
}

DM_ResetMixcoreConsole::DM_ResetMixcoreConsole()
    : DM_TriggerObserver(DM_ResetDataModelConsoleTrigger(ServerConsole()))
{
}

void DM_ResetMixcoreConsole::Trigger()
{
    // Set before the trace so that the line below already goes to the terminal; it stays on
    // afterwards.
    Cmn_Log::TraceInTerminal = true;
    Cmn_Trace("New console window.\n");
}

DM_ManualAssertRecipient::DM_ManualAssertRecipient()
    : DM_MessageRecipient(DM_ManualAssert(ServerConsole()))
{
}

void DM_ManualAssertRecipient::OnText(const Cmn_String& inText)
{
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    Cmn_TraceFailure(eFailureType_FailedAssert, "%s\n", inText.c_str());
}

DM_ResetPaliskConsole::DM_ResetPaliskConsole()
    : DM_TriggerObserver(DM_ResetPlugInHostConsoleTrigger(ServerConsole()))
{
}

void DM_ResetPaliskConsole::Trigger()
{
    if (Cmn_VERIFY(gFXRack))
        gFXRack->ResetPlugInHostConsole();
}

// The output is kept by reference and must outlive this behaviour.
DM_AutoTestTraceRepeater::DM_AutoTestTraceRepeater(DM_Messenger_DM& inTraceMessenger,
                                                   DM_Messenger_TolvaAutoTest& inOutput)
    : DM_MessageRecipient(inTraceMessenger), mOutput(inOutput)
{
}

void DM_AutoTestTraceRepeater::OnText(const Cmn_String& inText)
{
    mOutput.SendToAutoTest(inText);
}
