/*
 * Connects the GUI to the data model over two pipes: requests leave on one, retried until it
 * connects or a quit event ends the wait, and value changes arrive on the other, taken in bounded
 * batches.
 */
#include "GUI/GUI_DMPipes.h"

#include "IPC/IPC_Event.h"
#include "Platform/Plt_Wait.h"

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
}

void GUI_DMtoGUIPipe::RespondToEvent()
{
    Signaled();
    const Plt_Waitable ready = GetEventToWaitOn();
    // Counting the call above, at most cMaxServiceSteps run per wake-up, and the zero wait ends
    // the loop as soon as nothing more is ready.
    for (int32_t step = 1; step < cMaxServiceSteps && Plt_WaitAny(&ready, 1, 0) == 0; ++step)
        Signaled();
}

void GUI_DMtoGUIPipe::ConnectionLost()
{
    if (mWriterPipe != nullptr)
        mWriterPipe->VerifyLeaving(kDataModelExitBound);
}
