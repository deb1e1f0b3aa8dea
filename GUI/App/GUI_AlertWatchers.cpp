/*
 * Raises the alerts of the application shell and carries the user's answers back. The version and
 * shut-down alerts are raised by static calls, each on a single object that is made once and
 * refilled on later calls. The others are driven by values or texts on the console's properties,
 * to which GUI_InstallAlertWatchers connects them. A button press ends as a request to LS_Startel,
 * a value or text on the property, or a pane shown through GUI_Shell, so the shell must be
 * installed before a button can be pressed.
 */
#include "GUI/App/GUI_AlertWatchers.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_Startel.h"

#include <cstdlib>

namespace
{
constexpr int32_t cCloseResponse = 0;
constexpr int32_t cMinimiseResponse = 4;
// The name of the registry value written when the user leaves for the desktop; whatever reads it
// must use exactly this spelling.
constexpr const char* cImportPresetsSetting = "Import Trackmill Presets on Next Start";
// The labels that the generic alert handles itself; any other is the data model's answer.
constexpr const char* cReviewLabel = "Review";
constexpr const char* cShutDownLabel = "Shut Down";
constexpr const char* cOKLabel = "OK";

// The wording of one confirmation, with the label of its right button. The action itself is in the
// switch of OnRightButton, so a changed row needs its case there checked too.
struct ShutDownMode
{
    const char* title;
    const char* text;
    const char* button;
};
// Mode 1 on the console's own system, then modes 1 to 4 elsewhere.
constexpr ShutDownMode cShutDownOnConsole = {"Confirm Shut Down",
                                             "Are you sure you want to shut down?", "Shut Down"};
// Indexed by mode - 1, so the order of the rows must follow the mode numbers: mode 3 reads row 2,
// "Restart Software", and OnRightButton's case 3 restarts the software.
constexpr ShutDownMode cShutDownModes[] = {
    {"Confirm Quit", "Are you sure you want to quit the Tolva software?", "Quit"},
    {"Confirm Restart", "Are you sure you want to restart the system?", "Restart"},
    {"Confirm Software Restart", "Are you sure you want to restart the Kestro software?",
     "Restart Software"},
    {"Confirm Exit to Desktop",
     "Are you sure you want to quit the Kestro software and go to the Desktop?", "Exit to Desktop"},
};
} // namespace

// ---- Version information

GUI_VersionAlert* GUI_VersionAlert::sAlert = nullptr;

// Only the right button gets a label; the title and text are filled by Show before the alert
// opens.
GUI_VersionAlert::GUI_VersionAlert() : GUI_Alert(3, "Alert", "", "", "OK") {}

GUI_VersionAlert::~GUI_VersionAlert()
{
    // Clears the shared pointer only when it points at this object, so that the next Show makes a
    // new alert instead of using a destroyed one.
    if (sAlert == this)
        sAlert = nullptr;
}

void GUI_VersionAlert::Show(const Cmn_String& inTitle, const Cmn_String& inText)
{
    // One alert serves every call: a second version text replaces the first and does not stack a
    // second alert.
    if (sAlert == nullptr)
        sAlert = new GUI_VersionAlert;
    sAlert->SetTitle(inTitle);
    sAlert->SetText(inText);
    sAlert->Open();
}

// ---- Shut-down confirmation

GUI_ShutDownConfirmation* GUI_ShutDownConfirmation::sConfirmation = nullptr;

// The title and the button label are placeholders; Fill replaces them before the first Open.
GUI_ShutDownConfirmation::GUI_ShutDownConfirmation() : GUI_Alert(2, "Alert", "", "Cancel", "OK") {}

GUI_ShutDownConfirmation::~GUI_ShutDownConfirmation()
{
    if (sConfirmation == this)
        sConfirmation = nullptr;
}

void GUI_ShutDownConfirmation::Show(int32_t inMode)
{
    if (inMode == 0)
    {
        // Mode 0 never creates the alert; with none made yet there is nothing to close.
        if (sConfirmation != nullptr)
            sConfirmation->Close();
        return;
    }
    if (sConfirmation == nullptr)
        sConfirmation = new GUI_ShutDownConfirmation;
    // Fill comes first, so an alert that is already open changes its wording in place and is not
    // opened again. When the mode is refused, nothing is opened.
    if (sConfirmation->Fill(inMode) && !sConfirmation->IsOpen())
        sConfirmation->Open();
}

bool GUI_ShutDownConfirmation::Fill(int32_t inMode)
{
    // A mode out of range leaves the one on show, so that its button still does what it says.
    if (!Cmn_VERIFY(inMode >= 1 && inMode <= 4))
        return false;
    // Set together with the texts, because OnRightButton acts on mMode alone: the label on show
    // and the action must belong to the same mode.
    mMode = inMode;
    // Mode 1 has two wordings, "Shut Down" on XP Embedded and "Quit" elsewhere, yet both send the
    // same shut-down command. The subtraction is within the array because the range was checked
    // above.
    const ShutDownMode& mode =
        inMode == 1 && LS_Startel::IsXPEmbedded() ? cShutDownOnConsole : cShutDownModes[inMode - 1];
    SetTitle(mode.title);
    SetText(mode.text);
    SetRightButton(mode.button);
    return true;
}

void GUI_ShutDownConfirmation::OnLeftButton()
{
    Close();
    // Back to 0, so that GetMode no longer reports the mode that was cancelled.
    mMode = 0;
}

void GUI_ShutDownConfirmation::OnRightButton()
{
    // Closing leaves mMode alone, and the switch below depends on that.
    Close();
    switch (mMode)
    {
    case 1:
        LS_Startel::Request(eStartelCommand_ShutDown, 0);
        break;
    case 2:
        LS_Startel::Request(eStartelCommand_Restart, 0);
        break;
    case 3:
        LS_Startel::SoftwareRestart();
        break;
    case 4:
    {
        // The studio program's presets are imported at the next start (GUI start-up).
        Cmn_Registry settings;
        settings.Create(Cmn_Preferences::Registry, "GUI Settings");
        // Written before the request goes out, so that the setting is already stored when the
        // request is acted on.
        settings.Write(cImportPresetsSetting, int32_t(1));
        LS_Startel::Request(eStartelCommand_ExplorerOnRemovableDrive, 0);
        break;
    }
    default:
        // Reached with mode 0, that is, when the button is pressed although no mode has been
        // filled in.
        Cmn_VERIFY(false);
        break;
    }
}

// ---- Event review alerts

GUI_EventReviewAlert::GUI_EventReviewAlert(DM_Property<EAlertControl>& inProperty, int32_t inType,
                                           const Cmn_String& inTitle, const Cmn_String& inText)
    : GUI_DMAlert(inProperty, inType, inTitle, inText, cReviewLabel, cOKLabel)
{
    // The arguments go left, right, far left: "Review" answers 4, "OK" answers 0, and the far left
    // button keeps the response it had.
    SetResponses(cMinimiseResponse, cCloseResponse, GetFarLeftResponse());
}

void GUI_EventReviewAlert::OnLeftButton()
{
    // The base class deals with the response first; this override only adds the change to the
    // events pane.
    GUI_DMAlert::OnLeftButton();
    GUI_Shell::Get().ShowOptionsPane(cEventsPane, true);
}

// ---- Generic alerts

GUI_GenericAlert::GUI_GenericAlert(DM_PropertyBase& inProperty, bool inMaximized, int32_t inType,
                                   const Cmn_String& inTitle, const Cmn_String& inText,
                                   const Cmn_String& inLeft, const Cmn_String& inRight,
                                   const Cmn_String& inFarLeft)
    : GUI_Alert(inType, inTitle, inText, inLeft, inRight, inFarLeft), mProperty(inProperty)
{
    // The alert shows itself on construction, so its maker needs no further call.
    if (inMaximized)
        Open();
    else
        Minimize();
}

void GUI_GenericAlert::Press(const Cmn_String& inLabel)
{
    // Decides by label and not by position, because the sender chooses which button carries which
    // label. "Review" and "Shut Down" return early and keep the alert alive. With a label such as
    // "Retry", the text "Retry" goes to the data model and the alert ends; "OK" ends it without an
    // answer.
    if (inLabel == cReviewLabel)
    {
        GUI_Shell::Get().ShowOptionsPane(cDevicesPane, true);
        Minimize();
        return;
    }
    if (inLabel == cShutDownLabel)
    {
        LS_Startel::Request(eStartelCommand_ShutDown, 0);
        return;
    }
    if (!(inLabel == cOKLabel))
        mProperty.SendTextMessage(inLabel, kClientMask_DataModel);
    Close();
    // The end of this alert's life, so it stays the last step: nothing may use the object
    // afterwards.
    Dispose();
}

void GUI_GenericAlertWatcher::OnText(const Cmn_String& inText)
{
    // Pop takes the fields off the string, so it works on a copy.
    Cmn_String message = inText;
    Cmn_String farLeftButton, rightButton, leftButton, text, title;
    int32_t type = 0;
    bool maximizedNotMinimized = false;
    // The last field comes off first, so a sender writes them the other way round: maximized flag,
    // type, title, text, left, right and far left button. The chain of && keeps this order and
    // stops at the first field that fails.
    if (!Cmn_VERIFY(message.Pop(farLeftButton) && message.Pop(rightButton) &&
                    message.Pop(leftButton) && message.Pop(text) && message.Pop(title) &&
                    message.Pop(type) && message.Pop(maximizedNotMinimized)))
        return;
    // The pointer is not kept, since the alert disposes of itself in Press. Two messages give two
    // separate alerts, even with equal texts.
    new GUI_GenericAlert(mProperty, maximizedNotMinimized, type, title, text, leftButton,
                         rightButton, farLeftButton);
}

// ---- Snake backup cables

GUI_SnakeBackupAlert::GUI_SnakeBackupAlert(DM_Property<bool> (&inSwitches)[2])
    : GUI_Alert(2, "Snake Cable Changed", "", cReviewLabel, cOKLabel), mSwitches(inSwitches)
{
    // Only a rack's flag becoming true is news; its change back to false says nothing.
    for (int32_t which = 0; which < 2; ++which)
        GUI_OnValueChanged(mSwitches[which],
                           [this, which](bool inSwitched)
                           {
                               if (inSwitched)
                                   OnSwitched(which);
                           });
}

void GUI_SnakeBackupAlert::OnSwitched(int32_t inWhich)
{
    if (!Cmn_VERIFY(inWhich >= 0 && inWhich < 2))
        return;
    // The flags add up until "OK" is pressed: if rack 1 switches and rack 2 follows, the second
    // call names both snakes.
    mSwitched[inWhich] = true;
    Cmn_String text =
        mSwitched[0] && mSwitched[1]
            ? "The snake to Stage Rack 1 and the snake to Stage Rack 2"
            : (mSwitched[0] ? "The snake to Stage Rack 1" : "The snake to Stage Rack 2");
    text += " switched to backup cables.";
    SetText(text);
    Minimize();
}

void GUI_SnakeBackupAlert::OnLeftButton()
{
    GUI_Shell::Get().ShowOptionsPane(cDevicesPane, true);
    // The flags stay set after "Review", so a later switch of the other rack still names both.
    Minimize();
}

void GUI_SnakeBackupAlert::OnRightButton()
{
    // Forgets both racks here and asks for both properties to go false, even if only one had
    // switched, so that the next switch to true is a change again.
    mSwitched[0] = mSwitched[1] = false;
    for (DM_Property<bool>& rack : mSwitches)
    {
        const bool off = false;
        rack.RequestRawValue(&off, sizeof off);
    }
    Close();
}

// ---- Crash request

void GUI_CrashRequestWatcher::OnValueChanged(DM_Property<ELumoProcess>* inProperty,
                                             const ELumoProcess* inValue)
{
    if (inProperty == nullptr || inValue == nullptr)
        return;
    const int32_t value = static_cast<int32_t>(*inValue);
    // A handshake in two steps: 4 sets the flag and asks for 0, and the 0 that comes back ends the
    // GUI. A 0 with no 4 before it does nothing, so an idle value cannot bring the program down.
    // Other numbers are ignored and leave the flag as it is.
    if (value == cGUIProcess)
    {
        mAcknowledged = true;
        const int32_t acknowledgement = 0;
        inProperty->RequestRawValue(&acknowledgement, sizeof acknowledgement);
    }
    else if (value == 0 && mAcknowledged)
    {
        Cmn_Warning("The data model asked the GUI to crash: the GUI ends now.");
        mGoDown();
    }
}

// ---- Installation

void GUI_InstallAlertWatchers(DM_SharedConsole& inConsole)
{
    // To be called once for a console: a second call would add a second set of watchers, and one
    // generic message would then raise two alerts.
    new GUI_EventReviewAlert(DM_DisabledEventAlert(inConsole), 2, "Event Disabled", "");
    new GUI_EventReviewAlert(DM_EventsDisabledAlert(inConsole), 1, "Events Disabled",
                             "All events have been automatically disabled. Please review the "
                             "Event List for possible feedback loops.");
    inConsole.mGenericAlert.AddValueChangedBehavior(
        new GUI_GenericAlertWatcher(inConsole.mGenericAlert));
    new GUI_SnakeBackupAlert(inConsole.mSnakeSwitches);
    // Ends at once with a failure code, as a crash would; the launcher starts the GUI again.
    inConsole.mLumoProcess.AddValueChangedBehavior(
        new GUI_CrashRequestWatcher([] { std::_Exit(1); }));
}
