// The GUI's run loop: window messages and inter-process events on the main thread, idle work, input
// blocking and the idle-target and command-handler sets.
#include "GUI/App/GUIApp.h"

#include "GUI/App/GUI_AppShell.h"
#include "GUI/App/GUI_EventHandlers.h"
#include "GUI/App/GUI_IdleTarget.h"
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_CommandHandler.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_MeterEvents.h"
#include "Mixcore/Public/Console/DM_TimeCodeEvent.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_Startel.h"

#include <cstdlib>

namespace
{
constexpr uint32_t cRunWakeAllInput = 0x04FF;
constexpr uint32_t cBusyWaitMs = 5;
constexpr uint32_t cIdleWaitMs = 100;
constexpr uint64_t cEventServiceMs = 10;
constexpr int32_t cCommandDomain = 9;
// How often the keyboard's modifier keys are told to the data model when they changed unseen (a
// key held or let go while another window had the keyboard).
constexpr uint32_t cModifierKeyMs = 250;

void GUI_ModifierKeyTimer(void* inShell)
{
    static_cast<GUI_AppShell*>(inShell)->UpdateModifierKeys();
}

bool IsMouseMessage(uint32_t inMessage)
{
    return inMessage >= 0x0200 && inMessage <= 0x020D;
}

bool IsKeyMessage(uint32_t inMessage)
{
    return inMessage >= 0x0100 && inMessage <= 0x0109;
}

// The launcher's keyboard filter sees every key-down of the console's window, with the modifier
// keys held at the time.
void ForwardKeyDownToLauncher(const Plt_Msg& inMessage)
{
    if (inMessage.message != kWM_KeyDown && inMessage.message != kWM_SysKeyDown)
        return;
    const uint32_t modifiers = (GUI_Utilities::IsControlKeyDownNow() ? 1u : 0u) |
                               (GUI_Utilities::IsShiftKeyDownNow() ? 2u : 0u) |
                               (GUI_Utilities::IsWindowsKeyDownNow() ? 8u : 0u);
    const uint32_t scanCode = (static_cast<uint32_t>(inMessage.lParam) >> 16) & 0xFF;
    LS_Startel::ForwardKeyDown(inMessage.message == kWM_SysKeyDown,
                               (static_cast<uint32_t>(inMessage.wParam) & 0xFFFF) | scanCode << 16,
                               modifiers);
}
} // namespace

int32_t CGUIApp::Run()
{
    if (!mWindowSystem || !mHeader)
        return 0;
    mRunning = true;
    GUI_NamedEventHandler timecode(cTimeCodeEventName,
                                   [this]
                                   {
                                       if (mFooter)
                                           mFooter->UpdateTimeCodeDisplay();
                                   });
    GUI_NamedEventHandler meters(cMeterDataForGUIEventName,
                                 [this]
                                 {
                                     if (CGUIPage* page = GetActivePage())
                                         page->OnMeterData();
                                 });
    GUI_NamedEventHandler screenshot(cGUI_ScreenshotRequestName,
                                     [this] { WriteRequestedScreenshot(); });
    // The start's screen is gone: the asker is told so at once.
    GUI_NamedEventHandler lateStartScreenshot(
        cGUI_StartScreenshotRequestName,
        []
        {
            Cmn_Trace("The start's screen was asked for after the start: none is written.\n");
            IPC_Event::GrabAndSet(cGUI_ScreenshotStartedName, true);
        });
    gIF_EventManager->RegisterHandler(&timecode);
    gIF_EventManager->RegisterHandler(&meters);
    gIF_EventManager->RegisterHandler(&screenshot);
    gIF_EventManager->RegisterHandler(&lateStartScreenshot);
    // It registers itself, and ends with the loop.
    const IPC_Timer modifierKeys(cModifierKeyMs, &GUI_ModifierKeyTimer, mShell.get());
    const auto unregister = [&]
    {
        gIF_EventManager->UnregisterHandler(&lateStartScreenshot);
        gIF_EventManager->UnregisterHandler(&screenshot);
        gIF_EventManager->UnregisterHandler(&meters);
        gIF_EventManager->UnregisterHandler(&timecode);
    };

    uint32_t wait = cBusyWaitMs;
    int32_t idleCount = 0;
    for (;;)
    {
        const EIF_Event event = gIF_EventManager->WaitForMessageOrEvent(wait, cRunWakeAllInput);
        // The requests of a burst of messages, and of the idle work, go packed when it is done.
        DM_HeldRequests held(mGUItoDMWriter);
        if (event == eIF_Event_Message)
        {
            // Inter-process events are served at least every 10 ms during a burst of messages.
            uint64_t deadline = Cmn_Time::GetInMilliseconds() + cEventServiceMs;
            Plt_Msg message;
            while (Plt_PeekMessage(message, kPM_Remove))
            {
                if (message.message == kWM_Quit)
                {
                    unregister();
                    return 0;
                }
                if (!PreTranslateMessage(message.message))
                {
                    ForwardKeyDownToLauncher(message);
                    Plt_DispatchMessage(message);
                }
                // What the message posted runs before the input queued behind it, as a posted
                // message goes before input: a menu that a press opens takes the keys that follow.
                RunPostedCommands();
                if (Cmn_Time::GetInMilliseconds() > deadline)
                {
                    gIF_EventManager->ProcessOneEvent(0);
                    deadline = Cmn_Time::GetInMilliseconds() + cEventServiceMs;
                }
            }
        }
        // What the event or the idle work posted.
        RunPostedCommands();
        if (mFooterMessages.GetNextFooterExpiry() != GUI_FooterMessages::cNever &&
            Cmn_Time::GetInMilliseconds() > mFooterMessages.GetNextFooterExpiry())
            mFooterMessages.UpdateFooterMessage();
        if (event != eIF_Event_Timeout)
        {
            idleCount = 0;
            wait = cBusyWaitMs;
            continue;
        }
        wait = OnIdle(idleCount++) ? cBusyWaitMs : cIdleWaitMs;
    }
}

// The idle targets in address order; a target that changes the set ends the walk. More idle work
// is wanted after the first pass only, as the framework's own idle work does.
bool CGUIApp::OnIdle(int32_t inCount)
{
    mIdleSetChanged = false;
    for (auto it = mIdleTargets.begin(); it != mIdleTargets.end(); ++it)
    {
        (*it)->OnIdle();
        if (mIdleSetChanged)
            break;
    }
    return inCount <= 0;
}

bool CGUIApp::PreTranslateMessage(uint32_t inMessage) const
{
    return mInputBlocked && (IsMouseMessage(inMessage) || IsKeyMessage(inMessage));
}

bool CGUIApp::ProcessMessagesUntilEvent(Plt_Waitable inHandle, bool inBlockInput)
{
    const bool wasBlocked = mInputBlocked;
    mInputBlocked = wasBlocked || inBlockInput;
    const Plt_Waitable waits[] = {inHandle, mWindowSystem->Queue().Waitable()};
    for (;;)
    {
        const int signalled = Plt_WaitAny(waits, 2, kPlt_Infinite);
        if (signalled != 1)
            break;
        DM_HeldRequests held(mGUItoDMWriter);
        Plt_Msg message;
        while (Plt_PeekMessage(message, kPM_Remove))
        {
            if (message.message == kWM_Quit)
            {
                // Left for the run loop, which ends on it.
                Plt_PostQuitMessage(static_cast<int32_t>(message.wParam));
                mInputBlocked = wasBlocked;
                return false;
            }
            if (!PreTranslateMessage(message.message))
            {
                ForwardKeyDownToLauncher(message);
                Plt_DispatchMessage(message);
            }
        }
    }
    mInputBlocked = wasBlocked;
    return true;
}

void CGUIApp::RegisterIdleTarget(GUI_IdleTarget* inIdleTarget, bool inAdd)
{
    if (!Cmn_VERIFY(inIdleTarget))
        return;
    if (inAdd)
        mIdleTargets.insert(inIdleTarget);
    else
        mIdleTargets.erase(inIdleTarget);
    mIdleSetChanged = true;
}

// The record's second word is the key of the handler that the GUI sent it for; only a handler still
// living is called.
bool CGUIApp::DispatchCommand(const int32_t* inRecord, int32_t inArgument, const Cmn_String& inText)
{
    if (inRecord == nullptr || inRecord[0] != cCommandDomain)
        return false;
    return GUI_CommandHandler::Dispatch(inRecord[1], inArgument, inText);
}

void CGUIApp::PostCommand(int32_t inHandlerKey, const Cmn_String& inText)
{
    mPostedCommands.emplace_back(inHandlerKey, inText);
    // The loop may be waiting: a message wakes it.
    Plt_PostMessage(kPlt_NoHWND, kWM_Null, 0, 0);
}

void CGUIApp::RunPostedCommands()
{
    std::deque<std::pair<int32_t, Cmn_String>> posted;
    posted.swap(mPostedCommands);
    for (const auto& [key, text] : posted)
    {
        const int32_t record[2] = {cCommandDomain, key};
        DispatchCommand(record, 0, text);
    }
}

void CGUIApp::WriteRequestedScreenshot()
{
    const char* path = std::getenv("KESTRO_GUI_SCREENSHOT");
    if (path == nullptr || *path == '\0')
    {
        Cmn_Trace("The screen was asked for, but no screen file was named (KESTRO_GUI_SCREENSHOT): "
                  "none is written.\n");
        IPC_Event::GrabAndSet(cGUI_ScreenshotUnnamedName, true);
        return;
    }
    // What is invalid is drawn first; a quit met on the way is left for the run loop.
    if (!PumpMessages())
        Plt_PostQuitMessage(0);
    mWindowSystem->Present();
    std::string why;
    if (!SaveScreenshot(path, why))
    {
        Cmn_Warning("The screen could not be written to %s: %s", path, why.c_str());
        IPC_Event::GrabAndSet(cGUI_ScreenshotFailedName, true);
        return;
    }
    IPC_Event::GrabAndSet(cGUI_ScreenshotWrittenName, true);
}
