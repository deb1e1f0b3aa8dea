/*
 * Raises the alerts about the console's hardware: temperature, voltage, fans, DSP errors, surface
 * changes, and cards that changed or do not fit. Most are built once by GUI_InstallHardwareAlerts
 * and then driven by property changes, either through the data model's alert property or through a
 * callback that decides locally whether to open. Texts that depend on the hardware are put
 * together from the console's current values. The BIOS and operating system checks stand apart:
 * they run when called and make an alert that deletes itself when closed.
 */
#include "GUI/App/GUI_HardwareAlerts.h"

#include "GUI/App/GUI_HardwareMonitorWindow.h"
#include "GUI/App/GUI_RackAlerts.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_SystemInfo.h"

namespace
{
// The response that closes an alert through its data-model property.
constexpr int32_t cHardwareClose = 0;
constexpr const char* cHardwareTitle = "Hardware Monitoring Alert";
constexpr const char* cShowMonitorLabel = "Show Hardware Monitor";
using Monitor = GUI_HardwareMonitorWindow;
// The hardware monitor's device kinds that have pages of their own.
constexpr int32_t cSurfaceDeviceKind = 2;
constexpr int32_t cTN48DeviceKind = 3;
// The stage rack's rack type feature.
constexpr int32_t cStageRackFeature = 3;

CME_HWEnvironment Hardware(const DM_SharedConsole& inConsole)
{
    return inConsole.GetImageValue(inConsole.mCurrentHWEnvironment);
}

// "A DSP Error Occurred": made on the first error, opened at each, closed when the flag clears.
class DSPErrorWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        if (inValue == nullptr)
            return;
        if (!*inValue)
        {
            if (mAlert != nullptr)
                mAlert->Close();
            return;
        }
        if (mAlert == nullptr)
            mAlert = new GUI_Alert(
                1, "A DSP Error Occurred",
                "An error occurred on a DSP. The system may need to be serviced.\n", "", "OK");
        // A further error opens the alert again, even if the user has closed it since the last
        // one.
        mAlert->Open();
    }

private:
    GUI_Alert* mAlert = nullptr;
};

// The control surfaces' change count: a bar while above 0, closed at 0, gone below 0. Its first
// value arrives once the GUI is in sync (the property is marked changed), when windows exist.
class SurfaceChangeWatcher : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        if (inValue == nullptr)
            return;
        const int32_t count = *inValue;
        if (count < 0)
        {
            // The pointer is cleared along with the disposal, so a later positive count builds a
            // new alert and never touches the old one.
            if (mAlert != nullptr)
                mAlert->Dispose();
            mAlert = nullptr;
            return;
        }
        if (count == 0)
        {
            if (mAlert != nullptr)
                mAlert->Close();
            return;
        }
        // Made without a text, because the text is set below at each new count.
        if (mAlert == nullptr)
            mAlert = new GUI_Alert(2, "A CS Change was Detected...", "", "", "OK");
        Cmn_String text = "Since the begining of monitoring for any change from the control "
                          "surfaces, ";
        text += count;
        // A count of 1 reads "1 change has occurred", a count of 5 "5 changes have occurred".
        text += count == 1 ? " change has" : " changes have";
        text += " occurred. See CS's log for details.\n";
        mAlert->SetText(text);
        // Only a closed alert is brought up as a bar. One that is open or already minimised keeps
        // its state and just gets the new count.
        if (mAlert->GetState() == eGUI_AlertState_Closed)
            mAlert->Minimize();
    }

private:
    GUI_Alert* mAlert = nullptr;
};
} // namespace

// ---- Temperature and voltage

GUI_HardwareMonitoringAlert::GUI_HardwareMonitoringAlert(DM_SharedConsole& inConsole,
                                                         bool inVoltage)
    : GUI_DMAlert(inVoltage ? DM_VoltageAlert(inConsole) : DM_TemperatureAlert(inConsole), 1,
                  cHardwareTitle,
                  inVoltage ? ""
                            : "The system has measured a temperature out of specifications.\n\n"
                              "Your system may need to be serviced.",
                  cShowMonitorLabel, "OK"),
      mConsole(inConsole), mVoltage(inVoltage)
{
    // Both buttons close the alert with the same response; the left one also asks for a monitor
    // page.
    SetResponses(cHardwareClose, cHardwareClose, GetFarLeftResponse());
    if (mVoltage)
    {
        // The voltage alert is constructed with an empty text, since its wording depends on the
        // critical flag, and gets its first text here.
        UpdateVoltageText();
        // The callback holds this alert's pointer, so the alert must live as long as the property
        // can call it.
        GUI_OnValueChanged(DM_CriticalVoltageFlag(inConsole),
                           [this](bool)
                           {
                               UpdateVoltageText();
                               Cmn_Warning("The user is warned of a critical 3.3V rail failure!");
                           });
    }
}

void GUI_HardwareMonitoringAlert::OnLeftButton()
{
    SendResponse(cHardwareClose);
    // The TN48 page is chosen only when this is the voltage alert, the critical flag is still set
    // and the main rack is a TN48. In all other cases, temperature included, the main rack's page
    // is requested.
    const bool criticalOnTN48 = mVoltage &&
                                mConsole.GetImageValue(DM_CriticalVoltageFlag(mConsole)) &&
                                Hardware(mConsole).mMainRackType == eFOHRackType_TN48;
    Monitor::RequestPage(mConsole,
                         criticalOnTN48 ? Monitor::cFirstTN48Page : Monitor::cMainRackPage);
}

void GUI_HardwareMonitoringAlert::OnStateChanged()
{
    // Reading the flag again at each change of state keeps the wording right whether the alert's
    // property or the critical flag changes first.
    if (mVoltage)
        UpdateVoltageText();
}

void GUI_HardwareMonitoringAlert::UpdateVoltageText()
{
    SetText(mConsole.GetImageValue(DM_CriticalVoltageFlag(mConsole))
                ? "The system has measured a critical voltage out of specifications.\n\nPlease "
                  "contact Corvane Live Sound Support immediately."
                : "The system has measured a voltage out of specifications.\n\nYour system may "
                  "need to be serviced.");
}

// ---- Fans

GUI_FanAlert::GUI_FanAlert(DM_SharedConsole& inConsole)
    : GUI_Alert(1, cHardwareTitle, "", cShowMonitorLabel, "OK"), mConsole(inConsole)
{
    GUI_OnValueChanged(inConsole.mFanStatus,
                       [this](EFanStatus inStatus) { OnFanStatus(inStatus); });
}

void GUI_FanAlert::OnFanStatus(int32_t inStatus)
{
    // Status 1 opens the alert at its first report; mReported then keeps a repeated status 1 from
    // opening it again over the user's choice.
    if (inStatus == 1 && !mReported)
    {
        SetText("One or more fans is not working as expected.\n\nYour system may need to be "
                "serviced.");
        Open();
        mReported = true;
    }
    else if (inStatus == 2)
    {
        // Status 2 replaces the text without opening anything, so a user who never had a fault
        // sees no alert.
        SetText("One or more fans reported issues but they are now working normally.");
    }
}

void GUI_FanAlert::OnLeftButton()
{
    Close();
    // The device kind is read when the button is pressed: 3 leads to the first TN48 page, 2 to the
    // first surface page, and any other value to the main rack page.
    const int32_t kind = mConsole.GetImageValue(DM_HardwareMonitorDeviceKind(mConsole));
    Monitor::RequestPage(mConsole, kind == cTN48DeviceKind      ? Monitor::cFirstTN48Page
                                   : kind == cSurfaceDeviceKind ? Monitor::cFirstSurfacePage
                                                                : Monitor::cMainRackPage);
}

// ---- Input cards

namespace
{
Cmn_String InputCardText(const DM_SharedConsole& inConsole)
{
    const CME_HWEnvironment hardware = Hardware(inConsole);
    // With the stage rack feature the cards are said to sit in the "Stage Rack"; otherwise the
    // text names the main rack's type.
    const Cmn_String rack =
        hardware.FeatureIsSupported(cStageRackFeature)
            ? Cmn_String("Stage Rack")
            : Cmn_String(CME_HWEnvironment::GetMainRackTypeName(hardware.mMainRackType));
    return Cmn_String("The ") + rack +
           " input card configuration has changed. Default settings or the last known settings "
           "for each card type have been applied.";
}
} // namespace

GUI_InputCardAlert::GUI_InputCardAlert(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_InputCardChangedAlert(inConsole), 3, "Input Card Configuration Changed",
                  InputCardText(inConsole), "", "OK")
{
    SetResponses(GetLeftResponse(), cHardwareClose, GetFarLeftResponse());
}

void GUI_InputCardAlert::Respond(int32_t inCode)
{
    constexpr int32_t cOpenUnlessMinimised = 1;
    constexpr int32_t cMinimiseUnlessOpen = 2;
    // While the conversion notice is showing, code 1 is turned into code 2, so this alert does not
    // open over the notice. Other codes pass unchanged.
    GUI_DMAlert::Respond(inCode == cOpenUnlessMinimised && GUI_ConversionNotice::IsShowing()
                             ? cMinimiseUnlessOpen
                             : inCode);
}

// ---- Option cards

GUI_OptionCardModeAlert::GUI_OptionCardModeAlert(DM_SharedConsole& inConsole, bool inSecond)
    : GUI_DMAlert(DM_OptionCardModeAlert(inConsole, inSecond), 2, "?", "?", "", ""),
      mConsole(inConsole), mSecond(inSecond)
{
    // "OK" answers 0. The "?" title and text from the constructor are replaced in UpdateWindow
    // before the base class uses them.
    SetResponses(GetLeftResponse(), cHardwareClose, GetFarLeftResponse());
}

void GUI_OptionCardModeAlert::OnLeftButton()
{
    // "Cancel" sends no response of its own: it sets the cancelled property of this card, index 0
    // for the first and 1 for the second. Without gGUIMixcore the press has no effect.
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mAlertCancelled[mSecond ? 1 : 0].Set(true);
}

void GUI_OptionCardModeAlert::UpdateWindow()
{
    // The card names come from the hardware environment, so title, text and labels are rebuilt at
    // each update, and this must happen before the base class call.
    const CME_HWEnvironment hardware = Hardware(mConsole);
    const Cmn_String card =
        mSecond ? hardware.GetSecondOptionCardName() : hardware.GetFirstOptionCardName();
    SetTitle(Cmn_String("Confirm ") + card + " Mode Change");
    SetText(Cmn_String("Changing the ") + card +
            " mode will reset all input gain settings to 0 dB.\n\nAre you sure you wish to "
            "proceed?\n");
    SetLeftButton("Cancel");
    SetRightButton("OK");
    GUI_DMAlert::UpdateWindow();
}

// ---- Stage racks' cards

namespace
{
constexpr int32_t cStageRackSlots = 12;
// Positions 0 to 5 are input slots and 6 to 11 output slots.
constexpr int32_t cFirstOutputSlot = 6;

// The rack's state among the hardware monitor's devices: the first slot of network 1 or 3.
DM_ModuleStateInformationProperty& StageRackStatus(DM_SharedConsole& inConsole, int32_t inRack)
{
    return DM_DeviceStatus(inConsole, inRack == 0 ? 1 : 3, 0);
}

// Slots A to M without I.
char SlotLetter(int32_t inPosition)
{
    // Position 7 gives H; from 8 on one letter is skipped, so 8 gives J and 11 gives M.
    return static_cast<char>('A' + inPosition + (inPosition >= 8 ? 1 : 0));
}
} // namespace

GUI_StageRackIOAlert::GUI_StageRackIOAlert(DM_SharedConsole& inConsole, int32_t inRack)
    : GUI_Alert(2, "I/O Configuration Error", "", "", "OK"), mConsole(inConsole), mRack(inRack)
{
    // The check depends on both the cards and the rack's presence, which can change in either
    // order, so a change of either runs it.
    GUI_OnValueChanged(inConsole.mStageCards[inRack],
                       [this](const SStageCards<PStageRackCards>& inCards)
                       { Check(inCards.mCards); });
    GUI_OnValueChanged(StageRackStatus(inConsole, inRack),
                       [this](const SModuleStateInformation&) { Check(); });
}

void GUI_StageRackIOAlert::Check()
{
    // A change of presence brings no cards with it, so the console's current ones are fetched.
    const SStageCards<PStageRackCards> cards = mConsole.GetImageValue(mConsole.mStageCards[mRack]);
    Check(cards.mCards);
}

// Collects one line per misplaced card, then decides whether to show them. An error is reported
// once while the rack is present; mReportPending is cleared by the report and set again when the
// rack is found absent, so a rack that returns with errors is reported anew.
void GUI_StageRackIOAlert::Check(const int32_t (&inCards)[12])
{
    Cmn_String lines;
    int32_t count = 0;
    for (int32_t position = 0; position < cStageRackSlots; ++position)
    {
        const int32_t card = inCards[position];
        // Slots holding 0 or -1 are passed over and never count as errors.
        if (card == 0 || card == -1)
            continue;
        const bool outputSlot = position >= cFirstOutputSlot;
        const char* problem = nullptr;
        // The channel test comes first, so an unsupported card is named as such whatever its
        // direction. An input card at position 6 gives " - Output slot G: input card detected".
        if (!DM_IsEightChannelCardType(card))
            problem = "unsupported card detected";
        else if (outputSlot && !DM_IsOutputCardType(card))
            problem = "input card detected";
        else if (!outputSlot && !DM_IsInputCardType(card))
            problem = "output card detected";
        if (problem == nullptr)
            continue;
        lines += outputSlot ? " - Output slot " : " - Input slot ";
        lines += SlotLetter(position);
        lines += ": ";
        lines += problem;
        lines += "\n";
        ++count;
    }
    const bool ready = DM_IsDevicePresent(
        mConsole.GetImageValue<SModuleStateInformation>(StageRackStatus(mConsole, mRack)));
    // With no errors left the alert closes, whether or not the rack is present, and a pending
    // report stays pending for a later error.
    if (count == 0)
        Close();
    else if (ready && mReportPending)
    {
        Cmn_Warning("Stage Rack configuration error(s):\n%s", lines.c_str());
        Cmn_String text = count == 1
                              ? "An I/O configuration error has been detected for Stage Rack "
                              : "I/O configuration errors have been detected for Stage Rack ";
        // Racks are counted from 0 here and from 1 in the text.
        text += mRack + 1;
        text += ".\n\n";
        text += lines;
        SetText(text);
        SetLeftButton("Review");
        SetRightButton("OK");
        Open();
        mReportPending = false;
    }
    // Errors seen while the rack is absent are not shown, but they can be reported by the check
    // that runs when it appears.
    if (!ready)
        mReportPending = true;
}

void GUI_StageRackIOAlert::OnLeftButton()
{
    GUI_Shell::Get().ShowOptionsPane(cDevicesPane, true);
    // Minimised and not closed, so the list of slots can be brought back while the user looks at
    // the devices pane.
    Minimize();
}

// ---- BIOS

int32_t GUI_CheckBIOS(const DM_SharedConsole& inConsole)
{
    // On an unknown motherboard the update check is not made at all.
    if (LS_Startel::GetMotherboard() == eMotherboard_Unknown)
        return eBIOSUpdate_None;
    const EBIOSUpdate update = LS_Startel::CheckForBIOSUpdate();
    // Anything less than critical is left to the caller. A critical update is dealt with here by
    // an alert and reported as none, so the caller does not raise it a second time.
    if (update != eBIOSUpdate_Critical)
        return update;
    const Cmn_String rack =
        CME_HWEnvironment::GetMainRackTypeName(Hardware(inConsole).mMainRackType);
    auto* alert = new GUI_Alert(2, rack + " BIOS Outdated",
                                Cmn_String("The BIOS of your ") + rack +
                                    " is outdated.\n\nPlease contact Corvane Live Sound Support "
                                    "for instructions on how to update your system.",
                                "", "OK");
    alert->SetDeleteWhenClosed(true);
    alert->Open();
    return eBIOSUpdate_None;
}

// ---- Operating system

namespace
{
// The service pack the console's software needs of its operating system.
constexpr int32_t cNeededServicePack = 2;

int32_t ServicePackNumber(const std::string& inText)
{
    // Only the last character counts: a text ending in 3 gives 3, while an empty text or one
    // ending in anything but a digit gives 0 and so fails the check.
    const char last = inText.empty() ? '0' : inText.back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}
} // namespace

void GUI_CheckOperatingSystem(const DM_SharedConsole& inConsole, bool inEmbedded,
                              const std::function<std::string()>& inReadServicePack)
{
    // Off the embedded system neither check runs, and inReadServicePack is not called.
    if (!inEmbedded)
        return;
    // The result is not needed, as a critical BIOS raises its own alert. Both alerts can appear,
    // since the service pack is checked regardless.
    GUI_CheckBIOS(inConsole);
    if (ServicePackNumber(inReadServicePack()) >= cNeededServicePack)
        return;
    auto* alert = new GUI_Alert(1, "Incompatible OS Version",
                                "This version of the software is incompatible with the version "
                                "of the OS that is currently installed.\n\nTo fix the problem, "
                                "please update your system using the System Restore CD that "
                                "corresponds to this version of the software.",
                                "", "OK");
    alert->SetDeleteWhenClosed(true);
    alert->Open();
}

// ---- Installation

void GUI_InstallHardwareAlerts(DM_SharedConsole& inConsole, bool inStandAlone)
{
    // The pointers are not kept: the alerts tie themselves to console properties in their
    // constructors and must stay alive while those can change.
    new GUI_HardwareMonitoringAlert(inConsole, false);
    new GUI_HardwareMonitoringAlert(inConsole, true);
    new GUI_FanAlert(inConsole);
    DM_DSPErrorFlag(inConsole).AddValueChangedBehavior(new DSPErrorWatcher);
    DM_SurfaceChangeCount(inConsole).AddValueChangedBehavior(new SurfaceChangeWatcher, true);
    new GUI_InputCardAlert(inConsole);
    new GUI_OptionCardModeAlert(inConsole, false);
    new GUI_OptionCardModeAlert(inConsole, true);
    // A stand-alone GUI gets no alerts for the two stage racks.
    if (!inStandAlone)
    {
        new GUI_StageRackIOAlert(inConsole, 0);
        new GUI_StageRackIOAlert(inConsole, 1);
    }
}
