/*
 * Carries one request through reading, preparing, running and replying, and turns standard
 * exceptions on the way into a text reply. The executor calls back into SendReply, at once or from
 * a later poll, when it has a result.
 */
#include "Mixcore/AutoTest/DM_AutoTestProcessing.h"

#include "LSCmn/Cmn_Log.h"

#include <exception>

DM_AutoTestProcessing::DM_AutoTestProcessing(ReplySender inSender)
    : mSender(std::move(inSender)), mExecutor(*this)
{
}

void DM_AutoTestProcessing::ProcessCommand(const Cmn_String& inCommand)
{
    Cmn_Trace("DM_AutoTestProcessing: Executing command from ruby!\n");
    Cmn_Trace("%s\n", inCommand.c_str());
    try
    {
        // Prepare's result is not needed: it leaves an execute code from which Run decides what to
        // reply.
        mExecutor.Prepare(DM_ReadAutoTestArchive(inCommand.c_str()));
        mExecutor.Run();
    }
    catch (const std::exception& inError)
    {
        SendCriticalException(inError.what());
    }
}

void DM_AutoTestProcessing::SendReply(bool inRestart)
{
    try
    {
        DM_AutoTestSequence reply;
        mExecutor.GetResults(reply);
        const std::string text = DM_WriteAutoTestArchive(reply) + (inRestart ? " 1" : " 0");
        mSender(Cmn_String(text.c_str()));
    }
    catch (const std::exception& inError)
    {
        SendCriticalException(inError.what());
    }
    // Done after a failed reply too, so the next request starts without the old command.
    mExecutor.Clear();
}

void DM_AutoTestProcessing::SendCriticalException(const char* inWhat)
{
    const Cmn_String text = Cmn_String("ZOVU critical exception: ") + inWhat + "\n";
    Cmn_Trace("%s", text.c_str());
    mSender(text);
}
