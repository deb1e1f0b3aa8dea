#include "GUI/Client/GUI_DMPipes.h"

#include "GUI/Client/GUI_ShellBehaviors.h"
#include "IPC/IPC_Event.h"

namespace
{
constexpr uint32_t kConnectAttempt = 100;
// How long a data model that is ending may take to close its request pipe after its reply pipe.
constexpr uint32_t kDataModelExitBound = 2000;
constexpr const char* kQuitAllEventName = "Kestro Quit all Kestro Processes";
} // namespace

bool GUI_GUItoDMPipe::ConnectUntilQuit()
{
    while (!ConnectRequests(kConnectAttempt))
        if (IPC_Event::GrabAndTest(kQuitAllEventName, 0) == IPC_Event::kSignalled)
            return false;
    GetRequestPipe().SetReconnectMode(eReconnectMode_Background);
    return true;
}

GUI_DMtoGUIPipe::GUI_DMtoGUIPipe(DM_UpdateBits* inInProgress, IPC_NamedPipe* inWriterPipe)
    : DM_ValueChangedReader(inInProgress), mWriterPipe(inWriterPipe)
{
    // Each wake ends with the read that found nothing behind its message, without a further
    // empty read.
    SetLookAhead(true);
}

void GUI_DMtoGUIPipe::RespondToEvent()
{
    // A step that took a message leaves the pipe connected, and its read tells whether another
    // message waited behind it; only then is there a next step. A step that found nothing (or
    // anything else) ends the wake, and the pipe's readiness brings the next one.
    const GUI_FeedbackBatch batch;
    Signaled();
    for (int32_t step = 1;
         step < cMaxServiceSteps && GetState() == ePipeState_Connected && MayHaveMore(); ++step)
        Signaled();
}

void GUI_DMtoGUIPipe::ConnectionLost()
{
    if (mWriterPipe != nullptr)
        mWriterPipe->VerifyLeaving(kDataModelExitBound);
}
