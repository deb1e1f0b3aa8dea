// The surface and GUI settings that belong to the console rather than to a show: the page the GUI
// showed, its panels, the surface's display options, master modes, rows of rotaries and
// monitoring gains. They live in the data model's settings key from one run to the next.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/ServerConsole/DM_RegistryValues.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <array>
#include <cstdint>

namespace
{
// Restores the surface and GUI settings from a Cmn_Registry and writes settings back under the
// same value names. Tables pair a name with an accessor for its property, so both directions run
// over the same lists. Settings of the rotary rows are stored as whole arrays, one for the top and
// one for the bottom. A number that is not stored generally leaves its property as it is; the
// page, the panels and the monitor gain have rules of their own.
constexpr int32_t kSurfaceRows = 7;
constexpr int32_t kLastGUIPage = 6;
constexpr int32_t kFirstTopRowMode = 4;
// A top row that showed modes 0-3 is stored that way by older software; the top row takes only
// modes from 4 on, and those four are its last ones.
constexpr int32_t kTopModeRaise = 20;
// Used only when no monitor gain is stored and the main rack is a TN48.
constexpr int32_t kTN48MonitorGain = -200;

using SurfaceRowFlags = std::array<uint8_t, kSurfaceRows>;
using SurfaceRowModes = std::array<int32_t, kSurfaceRows>;

// Indexed by a bool, like the two tables after it: false picks the bottom name, true the top one.
constexpr const char* kFlippedValues[2] = {"Input Strip Bottom Rotaries Are Flipped",
                                           "Input Strip Top Rotaries Are Flipped"};
constexpr const char* kModeValues[2] = {"CS Input Strip Bottom Rotary Modes",
                                        "CS Input Strip Top Rotary Modes"};
constexpr const char* kOppositeValues[2] = {"CS Input Strip Bottom Rotary Mode Opposites",
                                            "CS Input Strip Top Rotary Mode Opposites"};

// The console's 32-bit settings in the order the start-up restores them.
struct SurfaceNumberSetting
{
    const char* mName;
    // A plain function pointer, filled by lambdas without captures, so a constant table can name
    // properties of a console that is passed in later.
    DM_Property<int32_t>& (*mProperty)(DM_SharedConsole&);
};
const SurfaceNumberSetting kSurfaceNumbers[] = {
    {"CS Scribble Viewing Angle",
     [](DM_SharedConsole& c) -> DM_Property<int32_t>&
     {
         return c.mScribbleViewingAngle;
     }},
    {"CS ACS Dynamics Access",
     [](DM_SharedConsole& c) -> DM_Property<int32_t>&
     {
         return c.mACSDynamicsAccess;
     }},
    {"CS Top Master Rotary Mode",
     [](DM_SharedConsole& c) -> DM_Property<int32_t>&
     {
         return c.mMasterStripTopMode;
     }},
    {"CS Bottom Master Rotary Mode",
     [](DM_SharedConsole& c) -> DM_Property<int32_t>&
     {
         return c.mMasterStripBottomMode;
     }},
    {"CS GEQ Band Under Control",
     [](DM_SharedConsole& c) -> DM_Property<int32_t>&
     {
         return c.m31BandEQBankUnderControl;
     }},
};

// Switches kept as numbers 0 or 1.
struct SurfaceSwitchSetting
{
    const char* mName;
    DM_Property<bool>& (*mProperty)(DM_SharedConsole&);
};
// Non-zero means on. The rotaries-remember switch is turned off between the second and the third.
const SurfaceSwitchSetting kSurfaceSwitches[] = {
    {"CS Show Value While Moving Fader",
     [](DM_SharedConsole& c) -> DM_Property<bool>&
     {
         return c.mShowValueWhileMovingFader;
     }},
    {"GUI Show VCA Contribution",
     [](DM_SharedConsole& c) -> DM_Property<bool>&
     {
         return DM_ShowVCAContribution(c);
     }},
    {"CS Show Var Groups On Input Rotaries",
     [](DM_SharedConsole& c) -> DM_Property<bool>&
     {
         return c.mVariableGroupsEnabled;
     }},
};

// The two panels are open only when 1 is stored.
const SurfaceSwitchSetting kSurfacePanels[] = {
    {"Matrix User Assign Panel Open",
     [](DM_SharedConsole& c) -> DM_Property<bool>&
     {
         return DM_MatrixUserAssignPanelOpen(c);
     }},
    {"Plugin GUI being displayed",
     [](DM_SharedConsole& c) -> DM_Property<bool>&
     {
         return DM_RackPlugInWindowIsShowing(c);
     }},
};

constexpr const char* kSurfacePageValue = "Last Active Page";
constexpr const char* kMonitorGainValue = "CS Monitor Gain";
constexpr const char* kHeadphonesGainValue = "CS Headphones Gain";

// A switch with no stored number is not touched. Any number other than 0 turns it on, so a 2
// counts as on here but as closed for a panel.
void RestoreSurfaceSwitch(Cmn_Registry& inSettings, const SurfaceSwitchSetting& inSetting,
                          DM_SharedConsole& ioConsole)
{
    int32_t value = 0;
    if (DM_ReadRegistryNumber(inSettings, inSetting.mName, value))
        inSetting.mProperty(ioConsole).RequestSetValue(value != 0);
}

// A stored 0 becomes 20 and 3 becomes 23, while 4 stays 4. Modes already raised pass through
// unchanged, so saving and restoring again does not shift them.
int32_t RaisedTopMode(int32_t inStored)
{
    return inStored < kFirstTopRowMode ? inStored + kTopModeRaise : inStored;
}
} // namespace

void DM_ServerConsole::RestoreSurfaceSettings(Cmn_Registry& inSettings,
                                              const CME_HWEnvironment& inEnvironment)
{
    int32_t page = 0;
    // A page above 6 is treated like a missing one and becomes page 0, so the request below is
    // made in either case.
    if (!DM_ReadRegistryNumber(inSettings, kSurfacePageValue, page) || page > kLastGUIPage)
        page = 0;
    mGUIActivePage.RequestSetValue(page);
    for (const SurfaceSwitchSetting& panel : kSurfacePanels)
    {
        int32_t open = 0;
        // The result goes unused; open starts at 0, the closed state, for a panel with nothing
        // stored.
        DM_ReadRegistryNumber(inSettings, panel.mName, open);
        panel.mProperty(*this).RequestSetValue(open == 1);
    }
    for (const SurfaceNumberSetting& number : kSurfaceNumbers)
    {
        int32_t value = 0;
        if (DM_ReadRegistryNumber(inSettings, number.mName, value))
            number.mProperty(*this).RequestSetValue(value);
    }
    // The switches are restored one by one, since mRotariesRemember has to be turned off partway,
    // before the variable groups switch is asked for.
    RestoreSurfaceSwitch(inSettings, kSurfaceSwitches[0], *this);
    RestoreSurfaceSwitch(inSettings, kSurfaceSwitches[1], *this);
    mRotariesRemember = false;
    RestoreSurfaceSwitch(inSettings, kSurfaceSwitches[2], *this);

    for (const bool top : {true, false})
    {
        SurfaceRowFlags flipped{};
        if (DM_ReadWholeBinary(inSettings, kFlippedValues[top], flipped))
            for (int32_t row = 0; row < kSurfaceRows; ++row)
                DM_RotaryIsFlipped(*this, top, row).RequestSetValue(flipped[row] != 0);
    }
    // Reused for four reads. Each loop runs only after its own read succeeded, so modes left from
    // the read before are not applied to the wrong row set.
    SurfaceRowModes modes{};
    if (DM_ReadWholeBinary(inSettings, kModeValues[true], modes))
        for (int32_t row = 0; row < kSurfaceRows; ++row)
            SetCSRotaryAuxMode(RaisedTopMode(modes[row]), row);
    if (DM_ReadWholeBinary(inSettings, kOppositeValues[true], modes))
        for (int32_t row = 0; row < kSurfaceRows; ++row)
            SetCSInputStripRotaryMode(true, RaisedTopMode(modes[row]), row);
    // The bottom modes are used as stored, without the raise that both top arrays go through.
    if (DM_ReadWholeBinary(inSettings, kModeValues[false], modes))
        for (int32_t row = 0; row < kSurfaceRows; ++row)
            SetCSBottomRotaryMode(modes[row], row);
    if (DM_ReadWholeBinary(inSettings, kOppositeValues[false], modes))
        for (int32_t row = 0; row < kSurfaceRows; ++row)
            SetCSInputStripRotaryMode(false, modes[row], row);

    int32_t gain = 0;
    // A stored gain wins over the rack's default, and with neither the level stays as it is.
    if (DM_ReadRegistryNumber(inSettings, kMonitorGainValue, gain))
        mMonitorLevel.RequestSetValue(gain);
    else if (inEnvironment.mMainRackType == eFOHRackType_TN48)
        mMonitorLevel.RequestSetValue(kTN48MonitorGain);
    // The variable may still hold the monitor's number, but it is used only if this read succeeds.
    if (DM_ReadRegistryNumber(inSettings, kHeadphonesGainValue, gain))
        mHeadphoneLevel.RequestSetValue(gain);
}

// Writes panels and switches as 0 or 1, which suits both tests made on restoring: equal to 1 for
// panels, not zero for switches.
void DM_ServerConsole::SaveSurfaceSettings(Cmn_Registry& inSettings)
{
    for (const SurfaceSwitchSetting& panel : kSurfacePanels)
        inSettings.Write(panel.mName, int32_t(panel.mProperty(*this).GetValue() ? 1 : 0));
    for (const SurfaceNumberSetting& number : kSurfaceNumbers)
        inSettings.Write(number.mName, number.mProperty(*this).GetValue());
    for (const SurfaceSwitchSetting& setting : kSurfaceSwitches)
        inSettings.Write(setting.mName, int32_t(setting.mProperty(*this).GetValue() ? 1 : 0));
    for (const bool top : {true, false})
    {
        SurfaceRowFlags flipped{};
        SurfaceRowModes modes{};
        SurfaceRowModes opposites{};
        for (int32_t row = 0; row < kSurfaceRows; ++row)
        {
            flipped[row] = DM_RotaryIsFlipped(*this, top, row).GetValue() ? 1 : 0;
            modes[row] = top ? mInputStripTopRotaryModes[row].GetValue()
                             : mInputStripBottomRotaryModes[row].GetValue();
            // Comes from the mode remembered for the row, where the line above takes the row's
            // current property.
            opposites[row] = GetRememberedRotaryMode(top, row);
        }
        // The sizes follow kSurfaceRows: seven one-byte flags make 7 bytes and each array of modes
        // 28, so changing that constant changes the stored format.
        inSettings.WriteBinary(kFlippedValues[top], flipped.data(), sizeof(flipped));
        inSettings.WriteBinary(kModeValues[top], modes.data(), sizeof(modes));
        inSettings.WriteBinary(kOppositeValues[top], opposites.data(), sizeof(opposites));
    }
    inSettings.Write(kMonitorGainValue, mMonitorLevel.GetValue());
    inSettings.Write(kHeadphonesGainValue, mHeadphoneLevel.GetValue());
}
