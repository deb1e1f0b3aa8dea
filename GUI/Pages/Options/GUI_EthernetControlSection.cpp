/*
 * Builds the panes of the Ethernet section and keeps their texts in step with three sources: the
 * GUI settings for remote control and network state, the server controller, and the shared
 * console's link program. The check box only writes the setting; the setting's observer then
 * passes the change to the controller. Server states come back through the static entry point,
 * which stores them in the controller and refreshes the texts at once. While the page is shown, a
 * pane timer repeats that refresh and posts the status queries.
 */
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"

#include "GUI/Pages/Options/GUI_NetworkSettingsPopup.h"
#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"
#include "GUI/Pages/Options/GUI_RemoteControlSettingsPopup.h"
#include "GUI/Pages/Options/GUI_VNCServerController.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/Plt_NetworkSetup.h"
#include "Platform/Plt_RemoteControl.h"
#include "Shared/LS_NetworkConfig.h"
#include "Shared/LS_Startel.h"

#include <string>

namespace
{
constexpr uint32_t cEthernetTextFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter;
constexpr int32_t cEthernetTextHeight = 14;
// A link name shorter than this is followed by the connection's address; a longer one than the
// limit is cut.
constexpr int32_t cShortLinkName = 10;
constexpr int32_t cLinkNameLimit = 26;

// Without gGUIMixcore remote control reads as off, so callers need no null check of their own.
bool RemoteControlEnabled()
{
    return gGUIMixcore != nullptr && gGUIMixcore->mRemoteControlEnabled.Get();
}

// Falls back to 0 without gGUIMixcore, the status that the declaration of NetworkText ties to the
// adapter's address.
int32_t NetworkStatus()
{
    return gGUIMixcore != nullptr ? gGUIMixcore->mNetworkConfigState.Get() : 0;
}
} // namespace

// A plain pointer that owns nothing: the constructor sets it and the destructor clears it.
GUI_EthernetControlSection* GUI_EthernetControlSection::sSection = nullptr;

// The check box on the GUI's "Remote Control Enabled".
class GUI_EthernetControlSection::RemoteSetting : public GUI_CheckboxControlInterface
{
public:
    bool GetValue() override { return RemoteControlEnabled(); }
    // Writes the setting and nothing else. OnRemoteSettingChanged does the switching, so a change
    // made elsewhere takes the same path as a click on the box.
    void SetValue(bool inValue) override
    {
        if (gGUIMixcore != nullptr)
            gGUIMixcore->mRemoteControlEnabled.Set(inValue);
    }
};

// The facts about the machine (stand-alone, appliance, network tool) are read once here, so a tool
// installed later is not noticed by this section. The order of the body matters: the controller
// must exist before the remote popup and before the setting is forced off, and the panes before
// the closing refresh.
GUI_EthernetControlSection::GUI_EthernetControlSection(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize, bool inStandAlone,
    std::unique_ptr<Plt_RemoteControlServer> inServer)
    : GUI_OptionsSection(inOwner, inParent, inPosition, inSize, "Ethernet Control", cBorderWidth,
                         cTitleBarHeight),
      mStandAlone(inStandAlone), mAppliance(LS_Startel::IsXPEmbedded()),
      mNetworkTool(Plt_IsNetworkToolInstalled()), mRemoteSetting(std::make_unique<RemoteSetting>())
{
    SetColour(cTextColour);
    if (gGUIMixcore != nullptr)
    {
        // Both callbacks capture this, so the section owns them and they do not outlive it.
        mRemoteObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mRemoteControlEnabled, [this] { OnRemoteSettingChanged(); });
        mNetworkObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mNetworkConfigState, [this] { OnNetworkStatusChanged(); });
    }
    sSection = this;
    if (!inServer)
        inServer = std::make_unique<Plt_RemoteControlServer>(
            Plt_RemoteControlServer::DefaultPasswordFile());
    mController = std::make_unique<GUI_VNCServerController>(std::move(inServer), inStandAlone);

    auto text = [&](Plt_Point inAt, Plt_Size inTextSize)
    {
        return new GUI_TextPane(inOwner, this, inAt, inTextSize, "", cTextColour,
                                cEthernetTextHeight, "Arial", cEthernetTextFormat);
    };
    mRemoteBox = new GUI_CheckboxButton(inOwner, this, {25, 35}, {196, 32}, mRemoteSetting.get(),
                                        "Enable Remote Control");
    AddLabel("Status:", {55, 65}, 0);
    mRemoteStatus = text({115, 72}, {165, 24});

    // Without a console mLinkValue stays null and the box is built without a value;
    // UpdateLinkStatus then shows "Disabled".
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr)
        mLinkValue = std::make_unique<GUI_BoolPropertyValue>(console->mLinkProgram.mIsEnabled);
    mLinkBox = new GUI_CheckboxButton(inOwner, this, {300, 35}, {180, 32}, mLinkValue.get(),
                                      "Enable Tolva Link");
    AddLabel("Status:", {330, 65}, 0);
    mLinkStatus[0] = text({390, 72}, {248, 24});
    mLinkStatus[1] = text({390, 96}, {248, 24});
    UpdateLinkStatus();

    // Both popups start below the top strip and end at the section's right and bottom edges: with
    // cSize 644 x 198 they are 643 x 177 at (1, 21).
    const Plt_Point popupAt = {1, 21};
    const Plt_Size popupSize = {inSize.cx - 1, inSize.cy - 21};
    mNetworkPopup = new GUI_NetworkSettingsPopup(inOwner, this, popupAt, popupSize);
    mNetworkButton =
        new GUI_ActionButton(inOwner, this, {30, 125}, cNetworkButtonBitmap,
                             new GUI_OptionsButtonAction([this] { mNetworkPopup->Show(); },
                                                         [this] { return CanConfigureNetwork(); }),
                             1, false);
    // Computed on demand, with the reasons in order of precedence: a desktop machine gets the
    // desktop text even when the network tool is missing too. Stand-alone gives no text here
    // because the section itself carries that help.
    mNetworkButton->SetHelpTextObject(new GUI_ComputedHelpText(
        [this]
        {
            if (mStandAlone)
                return Cmn_String();
            if (!mAppliance)
                return Cmn_String(cDesktopNetworkHelp);
            return mNetworkTool ? Cmn_String() : Cmn_String(cNoNetworkToolHelp);
        }));
    // The popup gets a bare pointer to the controller, which stays the section's own.
    mRemotePopup =
        new GUI_RemoteControlSettingsPopup(inOwner, this, popupAt, popupSize, mController.get());
    mRemoteButton = new GUI_ActionButton(
        inOwner, this, {305, 125}, cRemoteButtonBitmap,
        new GUI_OptionsButtonAction([this] { mRemotePopup->Show(); }), 1, false);
    AddLabel("IP Address:", {25, 158}, 0);
    mAddressText = text({115, 170}, {460, 24});

    // This turns off the setting itself, not only the box, so its other readers see remote control
    // as off too. If the setting was on, its observer can run during this call and uses
    // mController.
    if (inStandAlone || !mController->IsInstalled())
    {
        if (gGUIMixcore != nullptr)
            gGUIMixcore->mRemoteControlEnabled.Set(false);
        mRemoteBox->SetDisabled(true);
        if (!mController->IsInstalled())
            mRemoteBox->SetHelpTextObject(new GUI_StaticHelpText(cNotInstalledHelp));
    }
    if (inStandAlone)
    {
        mLinkBox->SetDisabled(true);
        SetHelpTextObject(new GUI_StaticHelpText(cStandAloneHelp));
    }
    else
        mLinkBox->SetHelpTextObject(new GUI_StaticHelpText(cLinkHelp));
    // Has to come last: it writes to the address and status texts and reaches the password entry
    // through mRemotePopup.
    UpdateStatus(0);
}

// The two network messages exclude each other: a desktop machine logs only the desktop one,
// whether or not nmcli is there. The missing server is reported independently of them.
void GUI_EthernetControlSection::ReportMachine()
{
    if (mReported || mStandAlone)
        return;
    mReported = true;
    if (!mController->IsInstalled())
        Cmn_Trace("Remote control is not available: the VNC server x11vnc is not installed.\n");
    if (!mAppliance)
        Cmn_Trace("The network settings are the desktop's: the Ethernet control section does not "
                  "change them.\n");
    else if (!mNetworkTool)
        Cmn_Trace("The network settings cannot be changed: NetworkManager's nmcli is not "
                  "installed.\n");
}

GUI_EthernetControlSection::~GUI_EthernetControlSection()
{
    // A section destroyed while shown still has its timer, which the page would otherwise keep for
    // a pane that is gone.
    if (mTimerID != 0 && mOwner != nullptr)
        mOwner->KillPaneTimer(this, mTimerID);
    // If a newer section has already taken the pointer, it must stay, or server messages would no
    // longer reach that section.
    if (sSection == this)
        sSection = nullptr;
}

// The second parameter is ignored. Refreshing with 0 also restarts the query interval, so the next
// query is timed from this message.
void GUI_EthernetControlSection::OnRemoteControlStatus(uint32_t inStatus, int32_t)
{
    if (sSection == nullptr)
        return;
    sSection->mController->SetStateFromServer(static_cast<int32_t>(inStatus));
    sSection->UpdateStatus(0);
}

// A configuration in progress blocks a second one. After a timeout or an error the button stays
// available, which the "Try configuring again" texts rely on.
bool GUI_EthernetControlSection::CanConfigureNetwork() const
{
    return !mStandAlone && mAppliance && mNetworkTool &&
           NetworkStatus() != eGUI_NetworkStatus_Configuring;
}

Cmn_String GUI_EthernetControlSection::NetworkText(int32_t inStatus)
{
    switch (inStatus)
    {
    case eGUI_NetworkStatus_Ready:
        return LS_NetworkConfig::GetIPAddressText(true);
    case eGUI_NetworkStatus_Configuring:
        return "Configuring network settings...";
    case eGUI_NetworkStatus_TimedOut:
        return "Network settings configuration timed out. Try configuring again.";
    case eGUI_NetworkStatus_Error:
        return "Network settings configuration error. Try configuring again.";
    default:
        return Cmn_String();
    }
}

// The order matters: the controller's state is looked at only when the server is supported and
// installed. A stopped server reads "Stopped" if it is meant to run and "Disabled" if it is not. A
// state outside the listed ones gives an empty text.
Cmn_String GUI_EthernetControlSection::RemoteStatusText() const
{
    if (mStandAlone)
        return "Not Supported";
    if (!mController->IsInstalled())
        return "Not Installed";
    switch (mController->GetState())
    {
    case GUI_VNCServerController::eState_Checking:
        return "Checking Status...";
    case GUI_VNCServerController::eState_WaitingForConnection:
        return "Waiting for Connection...";
    case GUI_VNCServerController::eState_Connected:
        return "Connected";
    case GUI_VNCServerController::eState_WaitingForPassword:
        return "Waiting for Password...";
    case GUI_VNCServerController::eState_Stopped:
        return mController->IsEnabled() ? "Stopped" : "Disabled";
    }
    return Cmn_String();
}

void GUI_EthernetControlSection::UpdateStatus(uint32_t inTimerID)
{
    // The warning colour needs remote control on and a text that begins with "0.", that is, no
    // usable address. An address beginning with "10." contains "0." at position 1, not 0, and
    // keeps the normal colour.
    const Cmn_String address = NetworkText(NetworkStatus());
    mAddressText->SetText(address);
    mAddressText->SetColour(
        RemoteControlEnabled() && address.Find("0.") == 0 ? cWarningColour : cTextColour, true);
    mRemoteStatus->SetText(RemoteStatusText());
    GUI_PasswordEntry* password = mRemotePopup->GetPasswordEntry();
    // Returning here also means that a server that is not installed is never queried by the timer
    // step.
    if (!mController->IsInstalled())
    {
        password->SetDisabled(true, cPasswordNotInstalledHelp);
        return;
    }
    const bool stopped = mController->GetState() == GUI_VNCServerController::eState_Stopped;
    password->SetDisabled(stopped, stopped ? cPasswordDisabledHelp : nullptr);
    const uint64_t now = GUI_Utilities::GetTimeInMilliseconds();
    // A refresh at once only stamps the time; queries are left to the timer steps.
    if (inTimerID == 0)
    {
        mLastQuery = now;
        return;
    }
    // A disabled server is still queried until it reports that it has stopped. The comparison is
    // strict: a step exactly 1000 ms after the last stamp waits for the next step, one at 1001 ms
    // asks.
    if ((mController->IsEnabled() || !stopped) && now - mLastQuery > cStatusQueryMs)
    {
        mLastQuery = now;
        mController->PostToServer(eGUI_VNCMessage_GetStatus);
    }
}

// The two length rules exclude each other. A name of 9 characters gets the address and is not cut,
// even if the result passes the limit; names of 10 to 26 stay as they are; one of 27 is cut to 26
// plus three dots. States other than 1 and 2 give an empty line, whatever the name.
Cmn_String GUI_EthernetControlSection::LinkLine(const Cmn_String& inName, uint32_t inAddress,
                                                int32_t inState)
{
    Cmn_String name = inName;
    if (name.GetLength() < cShortLinkName)
        name += Cmn_String(" (") + LS_NetworkConfig::FormatIPAddress(inAddress) + ")";
    else if (name.GetLength() > cLinkNameLimit)
        name = name.SubString(0, cLinkNameLimit) + "...";
    switch (inState)
    {
    case 2:
        return Cmn_String("Connected to ") + name;
    case 1:
        return Cmn_String("Connecting to ") + name;
    default:
        return Cmn_String();
    }
}

void GUI_EthernetControlSection::UpdateLinkStatus()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    Cmn_String lines[2];
    if (mStandAlone)
        lines[0] = "Not Supported";
    else if (console == nullptr || !console->mLinkProgram.mIsEnabled.GetValue())
        lines[0] = "Disabled";
    else
        for (int32_t line = 0; line < 2; ++line)
        {
            const DM_LinkProgramEntry& entry = console->mLinkProgram.mEntries[line];
            // The name is taken by its stored length, and the temporary string supplies the
            // terminator that c_str() needs.
            const DM_Name<64> name = entry.mName.GetValue();
            const int32_t state = entry.mValues[1].GetValue();
            lines[line] = LinkLine(std::string(name.mText, name.GetLength()).c_str(),
                                   static_cast<uint32_t>(entry.mValues[0].GetValue()), state);
            // Only the first line says that there is no connection; an idle second one stays
            // blank, so the message does not appear twice.
            if (line == 0 && state == 0)
                lines[line] = "Not Connected";
        }
    for (int32_t line = 0; line < 2; ++line)
        mLinkStatus[line]->SetText(lines[line]);
}

void GUI_EthernetControlSection::OnPageShown()
{
    GUI_OptionsSection::OnPageShown();
    // The check for 0 keeps a repeated show from starting a second timer whose ID would replace
    // the first.
    if (mTimerID == 0 && mOwner != nullptr)
        mTimerID = mOwner->SetPaneTimer(this, cStatusPeriodMs);
}

void GUI_EthernetControlSection::OnPageHidden()
{
    if (mTimerID != 0 && mOwner != nullptr)
        mOwner->KillPaneTimer(this, mTimerID);
    // Zero lets the next show start a new timer and keeps the destructor from killing this one
    // again.
    mTimerID = 0;
    GUI_OptionsSection::OnPageHidden();
}

// The ID passed on is not 0, which is how UpdateStatus tells a periodic step from a refresh at
// once.
void GUI_EthernetControlSection::OnTimer(uint32_t inTimerID)
{
    if (inTimerID == mTimerID)
        UpdateStatus(inTimerID);
}

void GUI_EthernetControlSection::OnRemoteSettingChanged()
{
    // Stops here when the controller already agrees, for example when the constructor forces off a
    // setting that was off. Otherwise SetEnabled comes first, because ApplyEnabled is given no
    // value of its own.
    const bool enabled = RemoteControlEnabled();
    if (enabled == mController->IsEnabled())
        return;
    mController->SetEnabled(enabled);
    Invalidate(false, true);
    mController->ApplyEnabled();
}

void GUI_EthernetControlSection::OnNetworkStatusChanged()
{
    // CanConfigureNetwork changes its answer when a configuration starts or ends, so the button
    // has to be redrawn.
    mNetworkButton->Invalidate(false, true);
    GUI_Shell& shell = GUI_Shell::Get();
    switch (NetworkStatus())
    {
    case eGUI_NetworkStatus_Ready:
        shell.SetFooterMessage(eFooterPriority_Network, "Network settings configured successfully.",
                               -1);
        break;
    case eGUI_NetworkStatus_Configuring:
        shell.SetFooterMessage(eFooterPriority_Network, "Configuring network settings...", 0);
        break;
    case eGUI_NetworkStatus_TimedOut:
        // The progress message has its own priority, so it is cleared separately; posting the
        // error alone would leave "Configuring network settings..." in place.
        shell.SetFooterMessage(eFooterPriority_Network, Cmn_String(), 0);
        shell.SetFooterMessage(eFooterPriority_Error,
                               "Network settings configuration timed out. Try configuring again.",
                               -1);
        break;
    case eGUI_NetworkStatus_Error:
        shell.SetFooterMessage(eFooterPriority_Network, Cmn_String(), 0);
        shell.SetFooterMessage(eFooterPriority_Error,
                               "Network settings configuration error. Try configuring again.", -1);
        break;
    default:
        shell.SetFooterMessage(eFooterPriority_Network, Cmn_String(), 0);
        break;
    }
}
