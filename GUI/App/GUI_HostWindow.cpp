#include "GUI/App/GUI_HostWindow.h"

#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_ForwardedKey.h"
#include "GUI/App/GUI_RegisteredMessages.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr const char* cHostQuitAllEventName = "Kestro Quit all Kestro Processes";
constexpr uint32_t cQuitAllWaitMs = 1000;

// The input that the host window hands to the window that takes keys: it holds the focus whenever
// no page does (at start, and after the page that had it was hidden).
bool IsForwardedInput(uint32_t inMessage)
{
    switch (inMessage)
    {
    case kWM_KeyDown:
    case kWM_KeyUp:
    case kWM_Char:
    case kWM_SysKeyDown:
    case kWM_SysKeyUp:
    case kWM_MouseWheel:
        return true;
    default:
        return false;
    }
}
} // namespace

GUI_HostWindow::GUI_HostWindow() : mEndpoint(*this) {}

GUI_HostWindow::~GUI_HostWindow()
{
    if (mEndpointRegistered && gIF_EventManager != nullptr)
        gIF_EventManager->UnregisterHandler(&mEndpoint);
    mEndpoint.Destroy();
}

bool GUI_HostWindow::CreateHost(const Plt_Rect& inRect)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system->FindClass(cWindowClass) == nullptr &&
        !system->RegisterClass({cWindowClass, kCS_DropShadow, false, ePlt_Cursor_Arrow}))
        Cmn_Assert::FailedVerify("AfxRegisterClass(&wndcls)", __FILE__, __LINE__);
    if (!Create(cWindowClass, cTitle, kWS_Popup | kWS_SysMenu | kWS_MinimizeBox, 0, inRect,
                nullptr))
        return false;
    // Without the endpoint the GUI still runs; only other programs cannot reach it.
    if (mEndpoint.Create(cWindowClass, cTitle, true) && gIF_EventManager != nullptr)
        mEndpointRegistered = gIF_EventManager->RegisterHandler(&mEndpoint);
    return true;
}

intptr_t GUI_HostWindow::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    if (inMessage == kWM_Close)
    {
        OnClose();
        return 0;
    }
    if (inMessage == kWM_App)
    {
        // A popup menu's answer, sent inside this process only (other programs reach the
        // endpoint, never this procedure): the pane and the text, which the handler frees.
        GUI_Pane::HandlePopupAnswer(reinterpret_cast<GUI_Pane*>(inWParam),
                                    reinterpret_cast<Cmn_String*>(inLParam));
        return 0;
    }
    if (IsForwardedInput(inMessage))
    {
        CGUIPage* input = theApp.GetInputWindow();
        return input != nullptr ? input->SendMessage(inMessage, inWParam, inLParam) : 0;
    }
    return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
}

void GUI_HostWindow::Endpoint::OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
{
    mOwner.OnPostedMessage(inMessage, inWParam, inLParam);
}

void GUI_HostWindow::OnPostedMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam)
{
    if (inMessage == gVNCIntegrationProtocolMessage && inMessage != 0)
    {
        theApp.OnVNCIntegrationMessage(inWParam, inLParam);
        return;
    }
    switch (inMessage)
    {
    case kWM_Quit:
        Plt_PostQuitMessage(0);
        break;
    case kWM_Close:
        OnClose();
        break;
    case cGUI_ForwardedKeyMessage:
        if (inLParam >= 0)
            ForwardToKeyboardFilter(inWParam, inLParam);
        if (CGUIPage* input = theApp.GetInputWindow())
            input->OnForwardedKey(inWParam, inLParam);
        break;
    case eIPCGUIMessage_Wheel:
        if (CGUIPage* input = theApp.GetInputWindow())
            input->SendMessage(kWM_MouseWheel, inWParam, inLParam);
        break;
    case eIPCGUIMessage_RackProgress:
        theApp.OnRackProgress(inWParam, inLParam);
        break;
    case eIPCGUIMessage_Request:
        if (!(static_cast<int32_t>(inWParam) >= eIPCGUIRequest_First &&
              static_cast<int32_t>(inWParam) < eIPCGUIRequest_Limit))
            Cmn_Assert::FailedVerify("wParam >= eIPCGUIRequest_First && wParam < "
                                     "eIPCGUIRequest_Limit",
                                     __FILE__, __LINE__);
        else
            theApp.OnGUIRequest(static_cast<int32_t>(inWParam), inLParam);
        break;
    default:
        break;
    }
}

// The launcher's keyboard filter sees the keys that reach the console from other programs too.
void GUI_HostWindow::ForwardToKeyboardFilter(uint32_t inWParam, int32_t inLParam)
{
    const uint32_t modifiers = ((inWParam & cGUI_ForwardedKeyControl) ? 1u : 0u) |
                               ((inWParam & cGUI_ForwardedKeyShift) ? 2u : 0u) |
                               ((inWParam & cGUI_ForwardedKeyWindows) ? 8u : 0u);
    const uint32_t scanCode = (static_cast<uint32_t>(inLParam) >> 16) & 0xFF;
    LS_Startel::ForwardKeyDown((inWParam & cGUI_ForwardedKeyAlt) != 0,
                               (inWParam & 0xFFFF) | scanCode << 16, modifiers);
}

// The launcher sees the quit-all event before this program's end, so that it closes the others
// instead of restarting this one.
void GUI_HostWindow::OnClose()
{
    if (LS_Startel::Request(eStartelCommand_QuitAll, 0))
        IPC_Event::GrabAndTest(cHostQuitAllEventName, cQuitAllWaitMs);
    ShowWindow(kSW_Hide);
    Plt_PostQuitMessage(0);
}
