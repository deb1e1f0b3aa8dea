// The alerts of the application shell and their watchers (the GUI_AlertWatcher family, beside
// those of GUI_HardwareAlerts and GUI_DSPCommunicationAlert): the shut-down, restart and exit
// confirmations the GUI raises itself, the review alerts of the console's events, and the free-form
// alerts that another program sends as one message on the console's generic alert property. Main
// thread only.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_SharedConsole;

// The confirmation of shutting down (1), restarting the system (2), restarting the software (3)
// or leaving for the desktop (4), made on first use and kept for the run.
class GUI_ShutDownConfirmation : public GUI_Alert
{
public:
    GUI_ShutDownConfirmation();

    // 0 closes the confirmation; 1 to 4 fill it for the mode and open it unless it is open.
    static void Show(int32_t inMode);
    static GUI_ShutDownConfirmation* Find() { return sConfirmation; }

    void OnLeftButton() override;
    void OnRightButton() override;
    int32_t GetMode() const { return mMode; }
    ~GUI_ShutDownConfirmation() override;

private:
    bool Fill(int32_t inMode);

    static GUI_ShutDownConfirmation* sConfirmation;
    int32_t mMode = 0;
};

// The version information that the launcher's shortcut asks for: made on first use and kept; the
// first version text is its title, the second its text.
class GUI_VersionAlert : public GUI_Alert
{
public:
    GUI_VersionAlert();
    ~GUI_VersionAlert() override;

    static void Show(const Cmn_String& inTitle, const Cmn_String& inText);
    static GUI_VersionAlert* Find() { return sAlert; }

private:
    static GUI_VersionAlert* sAlert;
};

// "Event Disabled" and "Events Disabled": "Review" minimises the alert (code 4) and shows the
// Options page's events pane; "OK" closes it (code 0).
class GUI_EventReviewAlert : public GUI_DMAlert
{
public:
    static constexpr int32_t cEventsPane = 8;
    GUI_EventReviewAlert(DM_Property<EAlertControl>& inProperty, int32_t inType,
                         const Cmn_String& inTitle, const Cmn_String& inText);
    void OnLeftButton() override;
};

// One alert of a message on the generic alert property; its buttons follow one rule by label.
class GUI_GenericAlert : public GUI_Alert
{
public:
    static constexpr int32_t cDevicesPane = 7;
    GUI_GenericAlert(DM_PropertyBase& inProperty, bool inMaximized, int32_t inType,
                     const Cmn_String& inTitle, const Cmn_String& inText, const Cmn_String& inLeft,
                     const Cmn_String& inRight, const Cmn_String& inFarLeft);

    void OnLeftButton() override { Press(GetLeftButton()); }
    void OnRightButton() override { Press(GetRightButton()); }
    void OnFarLeftButton() override { Press(GetFarLeftButton()); }

private:
    void Press(const Cmn_String& inLabel);

    DM_PropertyBase& mProperty;
};

// Unpacks every message on the generic alert property into a new alert: seven fields, each after
// a carriage return, taken from the end. A message with fewer is reported and dropped.
class GUI_GenericAlertWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_GenericAlertWatcher(DM_Property<bool>& inProperty) : mProperty(inProperty) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override;

private:
    DM_Property<bool>& mProperty;
};

// "Snake Cable Changed": minimised as a bar when a stage rack's snake switches to its backup
// cables; "Review" shows the Options page's devices pane, "OK" clears both racks' flags.
class GUI_SnakeBackupAlert : public GUI_Alert
{
public:
    static constexpr int32_t cDevicesPane = 7;
    explicit GUI_SnakeBackupAlert(DM_Property<bool> (&inSwitches)[2]);
    // A rack's flag (0 or 1) became true.
    void OnSwitched(int32_t inWhich);
    void OnLeftButton() override;
    void OnRightButton() override;

private:
    DM_Property<bool> (&mSwitches)[2];
    bool mSwitched[2] = {false, false};
};

// The data model's request that the GUI crash (a script command writes the program's number, 4 for
// the GUI): the GUI acknowledges with 0 and goes down when that 0 comes back, so that the launcher
// starts it again.
class GUI_CrashRequestWatcher : public DM_ValueChangedBehavior<ELumoProcess>
{
public:
    static constexpr int32_t cGUIProcess = 4;
    using GoDown = void (*)();
    // inGoDown: how the GUI ends (the tests give their own).
    explicit GUI_CrashRequestWatcher(GoDown inGoDown) : mGoDown(inGoDown) {}
    void OnValueChanged(DM_Property<ELumoProcess>* inProperty,
                        const ELumoProcess* inValue) override;

private:
    GoDown mGoDown;
    bool mAcknowledged = false;
};

// Builds the watchers on the console's properties, at the end of each chain (start-up, before the
// pipes connect).
void GUI_InstallAlertWatchers(DM_SharedConsole& inConsole);
