// The "Ethernet Control" section of the interaction options pane: where the console is made
// reachable over Ethernet. It shows the console's IP address and opens the network settings popup
// (DHCP or a static address, applied on the console's own machine only, with the progress in the
// section and the footer); it switches the remote-control server on and off, shows its state and
// opens the popup of its password and of the studio link's name and port; and it switches the
// studio link on and shows the state of its two connections.
//
// While the page shows the section, a 500 ms step refreshes it and asks the server for its state
// once a second. One section exists at a time: the server's status message reaches it through
// OnRemoteControlStatus.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_RemoteControl.h"

#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_BoolPropertyValue;
class GUI_CheckboxButton;
class GUI_NetworkSettingsPopup;
class GUI_RemoteControlSettingsPopup;
class GUI_TextPane;
class GUI_VNCServerController;

class GUI_EthernetControlSection : public GUI_OptionsSection
{
public:
    static constexpr int32_t cBorderWidth = 5;
    static constexpr int32_t cTitleBarHeight = 25;
    static constexpr int32_t cNetworkButtonBitmap = -1167;
    static constexpr int32_t cRemoteButtonBitmap = -1166;
    static constexpr uint32_t cStatusPeriodMs = 500;
    static constexpr uint64_t cStatusQueryMs = 1000;
    static constexpr Plt_Colour cTextColour = 0x5C5350;
    static constexpr Plt_Colour cWarningColour = 0x0000FF;
    // Where the interaction pane places the section.
    static constexpr Plt_Point cPosition = {370, 236};
    static constexpr Plt_Size cSize = {644, 198};
    static constexpr const char* cNotInstalledHelp =
        "Remote Control is not available because the Ethernet Control Software is not installed.";
    static constexpr const char* cStandAloneHelp =
        "Ethernet Control options are not supported by the Standalone software.";
    static constexpr const char* cLinkHelp = "Allow Trackmill systems to connect to Tolva.";
    static constexpr const char* cPasswordDisabledHelp =
        "Enable Remote Control in order to enter a password.";
    static constexpr const char* cPasswordNotInstalledHelp =
        "Install the Ethernet Control Software before entering a Remote Control Password.";
    static constexpr const char* cDesktopNetworkHelp =
        "The desktop sets the network of this computer.";
    static constexpr const char* cNoNetworkToolHelp =
        "Network settings need NetworkManager (nmcli), which is not installed.";

    // inServer: the remote-control server (null: the console's own, with the default password
    // file).
    GUI_EthernetControlSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, bool inStandAlone,
                               std::unique_ptr<Plt_RemoteControlServer> inServer = nullptr);
    ~GUI_EthernetControlSection() override;

    // The section that exists now, null when none.
    static GUI_EthernetControlSection* Get() { return sSection; }
    // The server's status message (status 1-4, checked by the caller); nothing without a section.
    static void OnRemoteControlStatus(uint32_t inStatus, int32_t inParameter);

    // Tells the run log, the first time only, what this machine lacks for Ethernet control (the
    // pane calls it when it is first shown).
    void ReportMachine();
    // The timer step (inTimerID not 0), or a refresh at once (0).
    void UpdateStatus(uint32_t inTimerID);
    void UpdateLinkStatus();

    void OnPageShown() override;
    void OnPageHidden() override;
    void OnTimer(uint32_t inTimerID) override;

    // The network text for a network status (0: the adapter's address with its source).
    static Cmn_String NetworkText(int32_t inStatus);
    // A link line for a connection's name, address and state.
    static Cmn_String LinkLine(const Cmn_String& inName, uint32_t inAddress, int32_t inState);

    GUI_VNCServerController& GetController() { return *mController; }
    GUI_NetworkSettingsPopup* GetNetworkPopup() const { return mNetworkPopup; }
    GUI_RemoteControlSettingsPopup* GetRemotePopup() const { return mRemotePopup; }
    GUI_ActionButton* GetNetworkButton() const { return mNetworkButton; }
    GUI_ActionButton* GetRemoteButton() const { return mRemoteButton; }
    GUI_CheckboxButton* GetRemoteBox() const { return mRemoteBox; }
    GUI_CheckboxButton* GetLinkBox() const { return mLinkBox; }
    GUI_TextPane* GetRemoteStatusText() const { return mRemoteStatus; }
    GUI_TextPane* GetLinkStatusText(int32_t inLine) const { return mLinkStatus[inLine]; }
    GUI_TextPane* GetAddressText() const { return mAddressText; }
    uint32_t GetTimerID() const { return mTimerID; }

private:
    class RemoteSetting;

    void OnRemoteSettingChanged();
    void OnNetworkStatusChanged();
    bool CanConfigureNetwork() const;
    Cmn_String RemoteStatusText() const;

    static GUI_EthernetControlSection* sSection;

    bool mStandAlone;
    bool mAppliance;
    bool mNetworkTool;
    bool mReported = false;
    std::unique_ptr<GUI_SettingCallback> mRemoteObserver;
    std::unique_ptr<GUI_SettingCallback> mNetworkObserver;
    std::unique_ptr<GUI_VNCServerController> mController;
    std::unique_ptr<RemoteSetting> mRemoteSetting;
    std::unique_ptr<GUI_BoolPropertyValue> mLinkValue;
    GUI_CheckboxButton* mRemoteBox = nullptr;
    GUI_CheckboxButton* mLinkBox = nullptr;
    GUI_TextPane* mRemoteStatus = nullptr;
    GUI_TextPane* mLinkStatus[2] = {};
    GUI_TextPane* mAddressText = nullptr;
    GUI_NetworkSettingsPopup* mNetworkPopup = nullptr;
    GUI_RemoteControlSettingsPopup* mRemotePopup = nullptr;
    GUI_ActionButton* mNetworkButton = nullptr;
    GUI_ActionButton* mRemoteButton = nullptr;
    uint32_t mTimerID = 0;
    uint64_t mLastQuery = 0;
};
