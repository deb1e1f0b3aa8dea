// The alerts of the console's modes: the reminders that config mode is not available, Solo In
// Place, multi-select, Flip to Faders, disabled mute groups, the select-button modes, the flex
// channel and the Channel Control assignments, cue on the mains fader, the fader spill of a group
// or VCA; and the lock screen, which
// hides every alert while the console is locked. The data model opens and closes each one through
// its alert property; the GUI carries out what the buttons ask. Main thread only.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>
#include <functional>

class DM_SharedConsole;

// A mode alert whose right button closes it (code 0) and whose left button does the watcher's
// own work. When it has fixed texts, each showing puts them back (the data model may have sent
// others meanwhile).
class GUI_ModeAlert : public GUI_DMAlert
{
public:
    struct Texts
    {
        const char* title = nullptr;
        const char* text = nullptr;
        const char* left = nullptr;
        const char* right = nullptr;
    };
    GUI_ModeAlert(DM_Property<EAlertControl>& inProperty, int32_t inType, const Texts& inTexts,
                  const Texts& inShown, std::function<void()> inLeft);
    void OnLeftButton() override;
    void UpdateWindow() override;

private:
    Texts mShown;
    std::function<void()> mLeft;
};

// Config mode is blocked by preview (0), snapshot edit (1) or propagate (2): "Exit Preview" and its
// two relatives end that mode and enter config mode. Opening one closes the other two.
class GUI_ConfigModeBlocker : public GUI_DMAlert
{
public:
    GUI_ConfigModeBlocker(DM_SharedConsole& inConsole, int32_t inWhich);
    void OnLeftButton() override;
    void OnStateChanged() override;

private:
    DM_SharedConsole& mConsole;
    int32_t mWhich;
};

// "Solo In Place Active": the buttons switch the solo mode to PFL or AFL and leave the alert to
// the data model.
class GUI_SoloInPlaceAlert : public GUI_DMAlert
{
public:
    explicit GUI_SoloInPlaceAlert(DM_SharedConsole& inConsole);
    void OnLeftButton() override;
    void OnRightButton() override;

private:
    DM_SharedConsole& mConsole;
};

// Several input (or output) strips selected: "Exit Multi-Select" asks the data model to end it,
// "OK" minimises the alert.
class GUI_MultiSelectAlert : public GUI_DMAlert
{
public:
    GUI_MultiSelectAlert(DM_SharedConsole& inConsole, bool inInputs);
    void OnLeftButton() override;
    void UpdateWindow() override;

private:
    DM_SharedConsole& mConsole;
    bool mInputs;
};

// The select-button modes: texts built when the data model activates the alert; "Cancel" ends the
// mode through the data model, the right button answers 6 and returns to the normal mode.
class GUI_SelectButtonModeAlert : public GUI_DMAlert
{
public:
    explicit GUI_SelectButtonModeAlert(DM_SharedConsole& inConsole);
    void OnUpdateCommand() override;
    void OnLeftButton() override;
    void OnRightButton() override;

private:
    DM_SharedConsole& mConsole;
};

// Confirms latching the targeted strip to the flex channel.
class GUI_FlexChannelAlert : public GUI_DMAlert
{
public:
    explicit GUI_FlexChannelAlert(DM_SharedConsole& inConsole);
    void OnRightButton() override;
    void UpdateWindow() override;

private:
    DM_SharedConsole& mConsole;
};

// Confirms clearing the eight Channel Control encoder assignments.
class GUI_ClearChannelControlAlert : public GUI_DMAlert
{
public:
    explicit GUI_ClearChannelControlAlert(DM_SharedConsole& inConsole);
    void OnRightButton() override;
    void UpdateWindow() override;

private:
    DM_SharedConsole& mConsole;
};

// A group's or VCA's members spilled onto the faders: the texts name the spilled strip and its kind
// at each showing (and at the activation message); "Exit ... Spill" ends the spill. A spill
// target of another kind is reported and shows nothing.
class GUI_SpillAlert : public GUI_DMAlert
{
public:
    explicit GUI_SpillAlert(DM_SharedConsole& inConsole);
    void OnLeftButton() override;
    void UpdateWindow() override;
    void OnUpdateCommand() override;

private:
    DM_SharedConsole& mConsole;
};

// The Channel Control user-assignment mode: each showing keeps the eight assignments, which
// "Cancel" (or the data model's "Cancel" message) puts back; the text follows the target encoder.
class GUI_ChannelControlUserAssignAlert : public GUI_DMAlert
{
public:
    explicit GUI_ChannelControlUserAssignAlert(DM_SharedConsole& inConsole);
    void OnLeftButton() override;
    void OnMessageCommand(const Cmn_String& inText) override;
    void UpdateWindow() override;
    // The text for the target encoder the console holds.
    void UpdateText();

private:
    void RestoreAssignments();

    DM_SharedConsole& mConsole;
    EExtIntControlType mSaved[8] = {};
};

// Asks to confirm a snapshot (request 5) or event (request 27) operation the data model holds in
// its operation request: delete, overwrite (snapshots) or clear. "OK" sends the request back,
// which carries it out; once closed the request is cleared.
class GUI_OperationConfirmation : public GUI_Alert
{
public:
    explicit GUI_OperationConfirmation(DM_SharedConsole& inConsole);
    void OnRequest(const DM_ConfirmedCommand& inRequest);
    void OnRightButton() override;
    void OnStateChanged() override;

private:
    // The text for the request, empty when nothing is to be confirmed.
    Cmn_String SnapshotText(const DM_ConfirmedCommand& inRequest, Cmn_String& outLabel);
    Cmn_String EventText(const DM_ConfirmedCommand& inRequest, Cmn_String& outLabel);
    void ClearRequest();

    DM_SharedConsole& mConsole;
    DM_ConfirmedCommand mRequest;
};

// Builds the mode watchers and the lock screen's hold on the alerts (start-up, before the pipes
// connect).
void GUI_InstallModeWatchers(DM_SharedConsole& inConsole);
