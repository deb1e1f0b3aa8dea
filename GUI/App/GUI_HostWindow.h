// The GUI's host window, of class "KAZ Host Window Class": the parent of the header, the footer and
// the pages, covering the screen. Other programs find it by its class and post it messages (the
// launcher's quit, GUI requests, forwarded keys and wheel turns, the plug-in racks' progress);
// those arrive through its endpoint, which the event manager serves on the main thread, in the
// order posted. A GUI request outside the protocol's codes is a failed verification and is
// dropped. The keys and the wheel that reach the host window itself go on to the page on screen.
// As the application's main window it hands popup menus' answers to their panes.
#pragma once

#include "IPC/IPC_MessageWindow.h"
#include "Platform/GUI/Plt_Window.h"

class GUI_HostWindow : public Plt_Window
{
public:
    static constexpr const char* cWindowClass = "KAZ Host Window Class";
    static constexpr const char* cTitle = "Tolva";

    GUI_HostWindow();
    ~GUI_HostWindow() override;

    // Registers the class (once) and makes the window and its endpoint at the rectangle; false
    // when the window cannot be made. The endpoint is registered with the event manager.
    bool CreateHost(const Plt_Rect& inRect);

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    class Endpoint : public IPC_MessageWindow
    {
    public:
        explicit Endpoint(GUI_HostWindow& inOwner) : mOwner(inOwner) {}

    protected:
        void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) override;

    private:
        GUI_HostWindow& mOwner;
    };

    // What the window and its endpoint do with a message of another program.
    void OnPostedMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam);
    // The user closes the console: the launcher is asked to quit every program, and this one
    // quits in any case.
    void OnClose();
    // Hands a key-down from another program to the launcher's keyboard filter as well.
    static void ForwardToKeyboardFilter(uint32_t inWParam, int32_t inLParam);

    Endpoint mEndpoint;
    bool mEndpointRegistered = false;
};
using GUI_BackgroundWindow = GUI_HostWindow;
