// The base of every pane of the Options page: a pane that the page tells about the console's
// changes through its hooks, and that names the key handler to take key focus while it is the
// pane on screen. Every hook does nothing here but Activate.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class CME_HWEnvironment;

// The page's panes by their index in its pane table; other code names a pane by this number.
enum EOptionsPane : int32_t
{
    eOptionsPane_SystemConfiguration = 0,
    eOptionsPane_Busses = 1,
    eOptionsPane_PickOffPoints = 2,
    eOptionsPane_PlugIns = 3,
    eOptionsPane_Snapshots = 4,
    eOptionsPane_Misc = 5,
    eOptionsPane_Interaction = 6,
    eOptionsPane_Devices = 7,
    eOptionsPane_Events = 8,
    eOptionsPane_Scripts = 9,
    eOptionsPane_Count = 10,
};

class GUI_OptionsPane : public GUI_Pane
{
public:
    // The help text of a control that waits for configuration mode (two blanks before "mode").
    static constexpr const char* cConfigModeHelp =
        "Enable Config  mode in order to access this feature.";

    GUI_OptionsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize)
        : GUI_Pane(inOwner, inParent, inPosition, inSize)
    {
    }

    virtual void OnConfigModeChanged(bool /*inConfigMode*/) {}
    virtual void OnRackStateChanged() {}
    virtual void OnHardwareEnvironmentChanged(const CME_HWEnvironment& /*inEnvironment*/) {}
    // True: the pane's key handler takes key focus; false: it leaves the key-handler stack.
    virtual void Activate(bool inActive);
    virtual void OnOptionChanged(int32_t /*inOptionCode*/) {}
    virtual void OnConnectionStatusChanged() {}
    virtual void OnConsoleStateChanged(bool /*inState*/) {}
    // The events pane's refresh: the events data changed (kind 1, 2, 4 or 8).
    virtual void OnEventsChanged(int32_t /*inKind*/) {}

    GUI_KeyHandler* GetKeyHandler() const { return mKeyHandler; }

protected:
    // Not owned; null: the pane takes no key focus.
    GUI_KeyHandler* mKeyHandler = nullptr;
};
