/*
 * Turns supply, lost-unit and fault masks into alert text and keeps the alerts' state in step with
 * them. The watcher subscribes to the console's status values, and each change runs through
 * Evaluate to one of the group evaluators, which create a slot's alert on the first failure and
 * afterwards only rewrite its text while it is not closed. The lost-units alert collects flags and
 * rebuilds its whole wording from them on each new report. The text builders for cards and faders
 * are pure functions of a bit mask and a name, and an empty text means there is nothing to show.
 */
#include "GUI/Pages/Options/GUI_DeviceAlerts.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_DeviceUnitPane.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <cctype>
#include <vector>

namespace
{
constexpr const char* cSidecarsFailing =
    "The power supply of one or more Sidecars is failing or is not plugged in.\nSelect "
    "\"Review\" for more details.";
constexpr const char* cSidecarsWorking =
    "Power supply issues were reported with one or more Sidecars but they are now working "
    "normally.";

// Accepts null, so callers can pass a slot that has no alert yet. Any state other than closed
// counts as shown.
bool IsShown(const GUI_Alert* inAlert)
{
    return inAlert != nullptr && inAlert->GetState() != eGUI_AlertState_Closed;
}

void ShowDevicesPane()
{
    GUI_Shell::Get().ShowOptionsPane(eOptionsPane_Devices, true);
}

// A power-supply alert: "Review", "OK" and, with a device to monitor, "Show Hardware Monitor".
class PSUAlert : public GUI_Alert
{
public:
    // A device number of 0 means there is nothing to monitor, and the label of the extra button is
    // then left empty.
    PSUAlert(int32_t inMonitorDevice)
        : GUI_Alert(2, "Power Supply Alert", "", "Review", "OK",
                    inMonitorDevice != 0 ? "Show Hardware Monitor" : ""),
          mMonitorDevice(inMonitorDevice)
    {
    }
    void OnLeftButton() override
    {
        ShowDevicesPane();
        Close();
    }
    void OnRightButton() override { Close(); }
    void OnFarLeftButton() override
    {
        // mMonitorDevice is read after Close, so the alert object has to outlive its own closing.
        Close();
        if (DM_SharedConsole* console = GUI_DeviceConsole())
            console->mHWMonitoringDevice.RequestValue(
                static_cast<EHWMonitoringDevice>(mMonitorDevice));
    }

private:
    int32_t mMonitorDevice;
};

std::string Capitalised(std::string inText)
{
    // The cast to unsigned char matters because toupper is undefined for negative char values
    // other than EOF. The empty check protects the access to the first character.
    if (!inText.empty())
        inText[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(inText[0])));
    return inText;
}

// "input fader 3" or "output faders 1, 2 and 5".
std::string FaderItem(const char* inKind, const std::vector<int32_t>& inNumbers)
{
    std::vector<std::string> numbers;
    for (int32_t number : inNumbers)
        numbers.push_back(std::to_string(number));
    // The plural starts at two numbers. An empty list would give a kind with no number after it,
    // so callers check for that first.
    return std::string(inKind) + (inNumbers.size() >= 2 ? "s" : "") + " " + GUI_JoinItems(numbers);
}

// The set bits from inFirst to inLast as fader numbers from inNumber.
void CollectFaders(uint32_t inMask, int32_t inFirst, int32_t inLast, int32_t inNumber,
                   std::vector<int32_t>& outNumbers)
{
    // Both ends are included and must lie within 0 to 31 for the shift to be defined. With inFirst
    // 9 and inNumber 17, bit 9 gives fader 17 and bit 16 gives fader 24.
    for (int32_t bit = inFirst; bit <= inLast; ++bit)
        if ((inMask >> bit & 1) != 0)
            outNumbers.push_back(inNumber + bit - inFirst);
}
} // namespace

GUI_PSUWatcher::GUI_PSUWatcher(GUI_DevicesOptionsPane* inDevices)
    : mDevices(inDevices), mLink(std::make_shared<GUI_PSUWatcher*>(this))
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    // The callbacks hold only a weak link to the watcher, never a bare pointer. Once the watcher
    // is gone the lock fails and a late status change does nothing.
    std::weak_ptr<GUI_PSUWatcher*> link = mLink;
    // Halving the group gives the array index: 0 and 2 become 0 and 1 here, and the sides 1 and 3
    // become 0 and 1 below.
    for (int32_t group : {0, 2})
        GUI_OnValueChanged(console->mFOHPSUStatus[group / 2],
                           [link, group](const DM_FOHPSUStatus&)
                           {
                               if (auto watcher = link.lock())
                                   (*watcher)->Evaluate(group);
                           });
    for (int32_t side : {1, 3})
        GUI_OnValueChanged(console->mStageStatus[side / 2],
                           [link, side](const DM_StageStatus&)
                           {
                               if (auto watcher = link.lock())
                                   (*watcher)->Evaluate(side);
                           });
    // Reports failures that already exist, without waiting for a change. This calls into mDevices
    // during construction, so the pane must already be able to answer for its modules and
    // environment.
    for (int32_t group : {0, 2, 1, 3})
        Evaluate(group);
}

// mLink is declared last and so is destroyed first, which cuts the callbacks off before the alerts
// are released.
GUI_PSUWatcher::~GUI_PSUWatcher() = default;

// Bits 0x2 and 0x8 are the two failure flags, and bit 0x20 decides how they combine. With it set,
// one flag is enough: 0x22 is failing. Without it both are needed: 0x02 is not failing, 0x0A is.
bool GUI_PSUWatcher::IsStageSupplyFailing(uint32_t inStageStatus)
{
    const bool first = (inStageStatus & 0x2) != 0;
    const bool second = (inStageStatus & 0x8) != 0;
    return (inStageStatus & 0x20) != 0 ? first || second : first && second;
}

// The stored setting is negative, so the result is inverted. If the key cannot be opened, disabled
// stays false and new alerts are minimised.
bool GUI_PSUWatcher::AlertsMinimised()
{
    Cmn_Registry settings;
    bool disabled = false;
    if (settings.Create(Cmn_Preferences::Registry, "GUI Settings"))
        settings.Read("Disable Power Supply Failure Alerts", disabled);
    return !disabled;
}

// Creates a slot's alert only on a failure, and only once. A recovery never creates one, and
// neither a recovery nor a repeated failure reopens an alert that has been closed; they change the
// text only while it is shown.
void GUI_PSUWatcher::ShowPSUAlert(int32_t inSlot, int32_t inMonitorDevice,
                                  const std::string& inUnit, bool inWorkingNow)
{
    GUI_Alert* alert = mAlerts[inSlot].Get();
    if (inWorkingNow)
    {
        if (IsShown(alert))
            alert->SetText(("The power supply of " + inUnit +
                            " has indicated a failure but is now working normally.")
                               .c_str());
        return;
    }
    const std::string text = "The power supply of " + inUnit + " is failing or is not plugged in.";
    if (alert == nullptr)
    {
        mAlerts[inSlot].Reset(new PSUAlert(inMonitorDevice));
        alert = mAlerts[inSlot].Get();
        alert->SetText(text.c_str());
        if (AlertsMinimised())
            alert->Minimize();
        return;
    }
    if (IsShown(alert))
        alert->SetText(text.c_str());
}

// Reads the status word of group 0 only, and needs the null check on the console that Evaluate
// makes. Each unit has its own bit: a status of 0x41 reports the main rack and the console as
// failing. A unit is skipped while its bit is clear and it has no alert, since there is no text to
// correct.
void GUI_PSUWatcher::EvaluateFOH()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    const uint32_t status = console->GetImageValue(console->mFOHPSUStatus[0]).mValue;
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    if (mAlerts[eSlot_MainRack].Get() != nullptr || (status & 1) != 0)
        ShowPSUAlert(eSlot_MainRack, 1,
                     std::string("the ") +
                         CME_HWEnvironment::GetMainRackTypeName(environment.mMainRackType),
                     (status & 1) == 0);
    if (mAlerts[eSlot_MainConsole].Get() != nullptr || (status & 4) != 0)
        ShowPSUAlert(eSlot_MainConsole, 0, "the Main console", (status & 4) == 0);
    if (mAlerts[eSlot_Console].Get() != nullptr || (status & 0x40) != 0)
        ShowPSUAlert(eSlot_Console, 6, "the console", (status & 0x40) == 0);
}

// All Sidecars share one alert. Bits 3 to 5 of both groups' words are combined, so the text turns
// to working only when those bits are clear in both words; a recovery in one group does not hide a
// failure in the other.
void GUI_PSUWatcher::EvaluateSidecars()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    const uint32_t failing = (console->GetImageValue(console->mFOHPSUStatus[0]).mValue |
                              console->GetImageValue(console->mFOHPSUStatus[1]).mValue) &
                             0x38;
    GUI_Alert* alert = mAlerts[eSlot_Sidecars].Get();
    if (failing == 0)
    {
        if (IsShown(alert))
            alert->SetText(cSidecarsWorking);
        return;
    }
    if (alert == nullptr)
    {
        mAlerts[eSlot_Sidecars].Reset(new PSUAlert(0));
        alert = mAlerts[eSlot_Sidecars].Get();
        alert->SetText(cSidecarsFailing);
        if (AlertsMinimised())
            alert->Minimize();
    }
    else if (IsShown(alert))
        alert->SetText(cSidecarsFailing);
}

// Without a stage box the status is ignored, and an alert made earlier keeps its last text.
void GUI_PSUWatcher::EvaluateStage(int32_t inSide)
{
    if (!mDevices->IsModulePresent(inSide, eStageModule_StageBox))
        return;
    DM_SharedConsole* console = GUI_DeviceConsole();
    const uint32_t status = console->GetImageValue(console->mStageStatus[inSide / 2]).mValue;
    ShowPSUAlert(inSide == 1 ? eSlot_Stage1 : eSlot_Stage2, inSide == 1 ? 2 : 4,
                 inSide == 1 ? "Stage Rack 1" : "Stage Rack 2", !IsStageSupplyFailing(status));
}

void GUI_PSUWatcher::Evaluate(int32_t inGroup)
{
    // The group evaluators use the console without checking it, so this test has to stay ahead of
    // them.
    if (GUI_DeviceConsole() == nullptr)
        return;
    if (inGroup == 0 || inGroup == 2)
    {
        // The Sidecar bits come from both words, so a change in either group evaluates them, while
        // the other FOH units depend on group 0 alone.
        if (inGroup == 0)
            EvaluateFOH();
        EvaluateSidecars();
        mDevices->Invalidate(false, true);
        return;
    }
    EvaluateStage(inGroup);
    if (GUI_DeviceUnitPane* rack = mDevices->GetModulePane(GUI_ModuleIndex(inGroup, 0)))
        rack->Invalidate(false, true);
}

GUI_UnitsLostAlert::GUI_UnitsLostAlert(GUI_DevicesOptionsPane* inDevices)
    : GUI_Alert(2, "", "", "Review", "OK"), mDevices(inDevices)
{
}

// A module already flagged is ignored, so repeated reports do not bring the alert back until OK
// has cleared the flags.
void GUI_UnitsLostAlert::ReportUnitLost(int32_t inGroup, int32_t inModule)
{
    const int32_t index = GUI_ModuleIndex(inGroup, inModule);
    if (index < 0 || index >= 40 || mLost[index])
        return;
    mLost[index] = true;
    Rebuild();
}

// Rebuilds the wording from all flags. The items are phrases and units is the number of lost
// units, and the two can differ: two lost Sidecars are one item but two units.
void GUI_UnitsLostAlert::Rebuild()
{
    std::vector<std::string> items;
    int32_t units = 0;
    DM_SharedConsole* console = GUI_DeviceConsole();
    const DM_FOHCS surface =
        console != nullptr ? console->GetImageValue(console->mConsoleType) : DM_FOHCS{};
    const std::string surfaceName = surface.GetControlSurfaceName().c_str();
    // On this surface each of modules 0 to 2 counts as a unit of its own, although they share one
    // phrase. The flags are indexed by module number directly, which relies on group 0 starting at
    // index 0.
    if (surface.mCSType == 1)
    {
        std::vector<std::string> sections;
        for (int32_t module = 0; module <= 2; ++module)
            if (mLost[module])
            {
                sections.push_back(BI_CANGroup::GetCANModuleName(0, module));
                ++units;
            }
        if (!sections.empty())
            items.push_back("The " + GUI_JoinItems(sections) + " of the Main unit");
    }
    else if (surface.mCSType == 2 || surface.mCSType == 3)
    {
        // The two halves sit at neighbouring indices, 6 and 7 or 8 and 9. They count as one unit
        // even when both are lost, so the title stays singular.
        const int32_t left = surface.mCSType == 2 ? 6 : 8;
        const bool leftLost = mLost[left];
        const bool rightLost = mLost[left + 1];
        if (leftLost && rightLost)
            items.push_back("The " + surfaceName + " console");
        else if (leftLost)
            items.push_back("The left section of the " + surfaceName + " console");
        else if (rightLost)
            items.push_back("The right section of the " + surfaceName + " console");
        if (leftLost || rightLost)
            ++units;
    }
    // Sidecars are modules 3 to 5 of both FOH groups and are given as a number, not by name.
    int32_t sidecars = 0;
    for (int32_t group : {0, 2})
        for (int32_t module = 3; module <= 5; ++module)
            if (mLost[GUI_ModuleIndex(group, module)])
                ++sidecars;
    if (sidecars == 1)
        items.push_back("a Sidecar");
    else if (sidecars > 1)
        items.push_back(std::to_string(sidecars) + " Sidecars");
    units += sidecars;
    for (int32_t group : {1, 3})
        for (int32_t module = 0; module < cDeviceModulesPerGroup; ++module)
            if (mLost[GUI_ModuleIndex(group, module)])
            {
                items.push_back(std::string("the ") + BI_CANGroup::GetCANModuleName(group, module));
                ++units;
            }
    // This can happen with a flag set, when the flagged module does not belong to the current
    // surface type, such as index 6 while the type is 1.
    if (units == 0)
    {
        Close();
        return;
    }
    const std::string list = Capitalised(GUI_JoinItems(items));
    if (units == 1)
    {
        SetTitle("A Unit Has Been Lost");
        SetText((list + " has been lost.").c_str());
    }
    else
    {
        SetTitle((std::to_string(units) + " Units Have Been Lost").c_str());
        SetText((list + " have been lost.").c_str());
    }
    // Only a closed alert is brought back in minimised form; one already on show keeps its state
    // and just gets the new text.
    if (GetState() == eGUI_AlertState_Closed)
        Minimize();
}

// The flags are kept and the alert is only minimised, so the list is still there after the review.
void GUI_UnitsLostAlert::OnLeftButton()
{
    ShowDevicesPane();
    Minimize();
}

// Clearing the flags is what lets a later loss of the same module be reported again. The pane and
// its LEDs are then refreshed.
void GUI_UnitsLostAlert::OnRightButton()
{
    mLost.fill(false);
    Close();
    mDevices->Invalidate(false, true);
    mDevices->SetLEDsDirty();
}

// An empty mask gives an empty text, which tells the caller there is no alert to show. The title
// is left empty in either case.
GUI_ModuleAlertText GUI_ModuleAlertText::ForCards(const std::string& inName, uint32_t inMask)
{
    std::vector<std::string> letters;
    // The two-argument emplace_back builds a string of one character, the slot's letter.
    for (int32_t bit = 0; bit < 32; ++bit)
        if ((inMask >> bit & 1) != 0)
            letters.emplace_back(1, GUI_CardSlotLetter(bit));
    GUI_ModuleAlertText alert;
    if (letters.empty())
        return alert;
    alert.mText = letters.size() == 1
                      ? "The card in slot " + letters[0] + " of " + inName + " is"
                      : "The cards in slots " + GUI_JoinItems(letters) + " of " + inName + " are";
    alert.mText += " not functioning properly.\nCheck all connections or power cycle " + inName +
                   ".\n\nIf the problem persists, you may need to have this unit serviced.";
    return alert;
}

// Each module type has its own bit layout, so the switch sorts the mask into inputs, outputs and
// one named fader. For module 7 a mask of 0x304 gives output fader 3, the Mains fader and input
// fader 17, in that order.
GUI_ModuleAlertText GUI_ModuleAlertText::ForFaders(int32_t inModule, const std::string& inUnit,
                                                   uint32_t inMask)
{
    std::vector<int32_t> inputs;
    std::vector<int32_t> outputs;
    std::string named;
    std::string suffix;
    std::vector<std::string> items;
    // Outputs come before inputs; the flag only decides whether the named fader leads the list or
    // stands between them. It must run after the lists and the name are filled.
    auto itemsOf = [&](bool inNamedFirst)
    {
        if (inNamedFirst && !named.empty())
            items.push_back(named);
        if (!outputs.empty())
            items.push_back(FaderItem("output fader", outputs));
        if (!inNamedFirst && !named.empty())
            items.push_back(named);
        if (!inputs.empty())
            items.push_back(FaderItem("input fader", inputs));
    };
    switch (inModule)
    {
    case 1:
    case 2:
        CollectFaders(inMask, 0, 7, 1, inModule == 2 ? inputs : outputs);
        // The section's own faders, then its named one.
        if (!inputs.empty() || !outputs.empty())
            items.push_back(FaderItem(inModule == 2 ? "input fader" : "output fader",
                                      inModule == 2 ? inputs : outputs));
        if ((inMask & 0x100) != 0)
        {
            named = inModule == 2 ? "the ACS Selected Channel fader" : "the Mains fader";
            items.push_back(named);
        }
        suffix = " on the Main unit";
        break;
    case 3:
    case 4:
    case 5:
        CollectFaders(inMask, 0, 31, 1, inputs);
        itemsOf(false);
        suffix = " on the " + inUnit;
        break;
    case 6:
        CollectFaders(inMask, 0, 7, 1, inputs);
        CollectFaders(inMask, 9, 16, 10, inputs);
        itemsOf(false);
        suffix = " on the console";
        break;
    case 7:
        CollectFaders(inMask, 0, 7, 1, outputs);
        if ((inMask & 0x100) != 0)
            named = "the Mains fader";
        CollectFaders(inMask, 9, 16, 17, inputs);
        itemsOf(false);
        suffix = " on the console";
        break;
    case 8:
        CollectFaders(inMask, 0, 15, 1, inputs);
        if ((inMask & 0x10000) != 0)
            named = "the Flex Channel fader";
        itemsOf(true);
        break;
    case 9:
        CollectFaders(inMask, 0, 7, 1, outputs);
        if ((inMask & 0x100) != 0)
            named = "the Mains fader";
        itemsOf(true);
        break;
    default:
        // A clear mask is no error here, so it passes silently. A set one is logged, and with no
        // faders collected the result stays empty.
        if (inMask != 0)
            Cmn_Warning("Error reported for a non-supported FOH module (%d).\n", inModule);
        break;
    }
    GUI_ModuleAlertText alert;
    // Counts faders, not phrases, because one phrase can hold several: input faders 1 and 2 are a
    // single item but need the plural title and verb.
    const size_t faders = inputs.size() + outputs.size() + (named.empty() ? 0 : 1);
    if (faders == 0)
        return alert;
    alert.mTitle = faders == 1 ? "A Fader Appears to Be Stuck" : "Some Faders Appear to Be Stuck";
    alert.mText = Capitalised(GUI_JoinItems(items)) + suffix + " appear" +
                  (faders == 1 ? "s" : "") +
                  " to be stuck.\nPlease check that all faders are free to move, then reset or "
                  "power cycle the unit.\n\nIf the problem persists, you may need to have the " +
                  inUnit + " serviced.";
    return alert;
}

GUI_ModuleResetAlert::GUI_ModuleResetAlert(std::weak_ptr<GUI_DeviceUnitPane*> inUnit)
    : GUI_Alert(1, "Alert", "", "Reset", "OK"), mUnit(std::move(inUnit))
{
}

// The unit's pane may have gone while the alert was open; the lock then fails and the button only
// closes the alert.
void GUI_ModuleResetAlert::OnLeftButton()
{
    Close();
    if (auto unit = mUnit.lock())
        (*unit)->RequestReset();
}
