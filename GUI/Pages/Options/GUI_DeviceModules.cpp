/*
 * Turns the console's raw module values into what the device panes show: a state record, a module
 * name, a short sub-state text. GUI_ReadModuleState checks the numbers, finds the console through
 * GUI_DeviceConsole and converts its image value byte for byte. The other helpers work on their
 * arguments alone, apart from the one static name buffer in GetCANModuleName.
 */
#include "GUI/Pages/Options/GUI_DeviceModules.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>
#include <cstring>

GUI_ModuleState GUI_ModuleState::From(const SModuleStateInformation& inValue)
{
    GUI_ModuleState state;
    // Equal sizes are asserted in the header, but field order is not: moving a field in either
    // type changes the meaning without an error.
    std::memcpy(static_cast<void*>(&state), &inValue, sizeof state);
    return state;
}

SModuleStateInformation GUI_ModuleState::ToValue() const
{
    SModuleStateInformation value;
    std::memcpy(static_cast<void*>(&value), this, sizeof value);
    return value;
}

const char* BI_CANGroup::GetCANModuleName(int32_t inGroup, int32_t inModule)
{
    // Shared by all calls, so a later stage name overwrites an earlier one. The longest pattern
    // needs 13 bytes with its terminator.
    static char sName[16];
    if (inGroup > 3 || inGroup < 0)
        return "Invalid CAN Group ID";
    if (GUI_IsStageGroup(inGroup))
    {
        const char* pattern = nullptr;
        if (inModule == eStageModule_StageBox)
            pattern = "Stage Rack ?";
        else if (inModule == eStageModule_ZKRack)
            pattern = "ZK Rack ?";
        else if (inModule >= eStageModule_FirstController &&
                 inModule <= eStageModule_LastController)
            pattern = "ZK ?-?";
        if (pattern == nullptr)
        {
            Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
            return "???";
        }
        std::strcpy(sName, pattern);
        // The first mark takes the stage side, and the search then finds the second, which only
        // controllers have. Group 3, module 4 gives "ZK 2-3".
        char* mark = std::strchr(sName, '?');
        *mark = inGroup == 1 ? '1' : '2';
        if (char* second = std::strchr(mark, '?'))
            *second = static_cast<char>('0' + inModule - 1);
        return sName;
    }
    static const char* const cFOHNames[cDeviceModulesPerGroup] = {
        "ACS",     "Outputs",     "Inputs",       "Sidecar",   "Sidecar",
        "Sidecar", "Sarvel Left", "Sarvel Right", "TN48 Left", "TN48 Right"};
    if (inModule < 0 || inModule >= cDeviceModulesPerGroup)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return "???";
    }
    return cFOHNames[inModule];
}

GUI_ModuleState GUI_ReadModuleState(int32_t inGroup, int32_t inModule)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr || inGroup < 0 || inGroup >= cDeviceGroupCount || inModule < 0 ||
        inModule >= cDeviceModulesPerGroup)
        return {};
    // Indexing comes after the range check, which keeps the index within 0 to 39.
    return GUI_ModuleState::From(
        console->GetImageValue(console->mModuleStates[GUI_ModuleIndex(inGroup, inModule)]));
}

std::string GUI_ModuleSubStateText(int32_t inSubState, uint16_t inProgress)
{
    const std::string percent = std::to_string(inProgress) + "%";
    switch (inSubState)
    {
    case eModuleSubState_Init:
        return "Init";
    case eModuleSubState_Error:
        return "Error";
    case eModuleSubState_Reset:
        return "Reset";
    case eModuleSubState_Diagnostics:
        return "Diags.";
    case eModuleSubState_Boot:
        return "Boot";
    case eModuleSubState_Flashing:
        return "Flashing";
    case eModuleSubState_Protect:
        return "Protect";
    case eModuleSubState_Ready:
        return "OK";
    case eModuleSubState_DownloadingFader:
        return "Fader " + percent;
    case eModuleSubState_DownloadingBoot:
        return "Boot " + percent;
    case eModuleSubState_DownloadingMain:
        return "Main " + percent;
    case eModuleSubState_Waiting:
        return "Waiting" + percent;
    default:
        return "???";
    }
}

std::string GUI_JoinItems(const std::vector<std::string>& inItems)
{
    std::string joined;
    for (size_t i = 0; i < inItems.size(); ++i)
    {
        // Three items give "A, B and C", two give "A and B", and a single one stands alone.
        if (i > 0)
            joined += i + 1 == inItems.size() ? " and " : ", ";
        joined += inItems[i];
    }
    return joined;
}

char GUI_CardSlotLetter(int32_t inSlot)
{
    // Slot 7 gives 'H'; slot 8 would give 'I' and becomes 'J', as later letters also move up by
    // one.
    const char letter = static_cast<char>('A' + inSlot);
    return letter >= 'I' ? static_cast<char>(letter + 1) : letter;
}

void GUI_DrawDashedLinkLine(Plt_DC* inDC, int32_t inLeft, int32_t inRight, int32_t inY,
                            Plt_Colour inColour)
{
    // Dashes are counted from inLeft, so the line starts with grey wherever it lies; the last dash
    // is cut at inRight.
    for (int32_t x = inLeft; x < inRight; x += 4)
        inDC->FillSolidRect({x, inY, std::min(x + 4, inRight), inY + 1},
                            ((x - inLeft) / 4) % 2 == 0 ? Plt_RGB(208, 208, 208) : inColour);
}

DM_SharedConsole* GUI_DeviceConsole()
{
    return DM_SharedConsole::GetConsole();
}
