// The device modules of the console's control network as the devices pane sees them: their
// numbering (CAN group 0-3, module 0-9, index group x 10 + module), their names, the state record
// that the control-surface program keeps for each, and the small text helpers the device panes and
// their alerts share.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class DM_SharedConsole;
class Plt_DC;

inline constexpr int32_t cDeviceGroupCount = 4;
inline constexpr int32_t cDeviceModulesPerGroup = 10;
inline constexpr int32_t cDeviceModuleCount = cDeviceGroupCount * cDeviceModulesPerGroup;
// The hardware environment's feature row of the switchable control surface.
inline constexpr int32_t cDeviceFeatureSurfaceSwitch = 7;

// The sub-states a module reports.
enum EModuleSubState : int32_t
{
    eModuleSubState_Init = 0,
    eModuleSubState_Error = 0x200,
    eModuleSubState_Reset = 0x201,
    eModuleSubState_Diagnostics = 0x202,
    eModuleSubState_Boot = 0x203,
    eModuleSubState_Flashing = 0x204,
    eModuleSubState_Protect = 0x3FFE,
    eModuleSubState_Ready = 0x3FFF,
    eModuleSubState_DownloadingFader = 0x7FFC,
    eModuleSubState_DownloadingBoot = 0x7FFD,
    eModuleSubState_DownloadingMain = 0x7FFE,
    eModuleSubState_Waiting = 0x7FFF,
};

// The module states: below 0 an error.
enum EModulePresence : int32_t
{
    eModulePresence_Absent = 0,
    eModulePresence_Lost = 1,
    eModulePresence_Present = 2,
};

// Modules of the stage sides (groups 1 and 3).
enum EStageModule : int32_t
{
    eStageModule_StageBox = 0,
    eStageModule_ZKRack = 1,
    eStageModule_FirstController = 2,
    eStageModule_LastController = 9,
};

// The module-state record, field by field, over the 16 bytes of the console's value.
struct GUI_ModuleState
{
    int32_t mState = 0;
    int32_t mSubState = 0;
    uint32_t mErrorMask = 0;
    uint16_t mProgress = 0;
    uint8_t mUnitID = 0;
    uint8_t mErrorCondition = 0;

    static GUI_ModuleState From(const SModuleStateInformation& inValue);
    SModuleStateInformation ToValue() const;

    bool IsPresent() const { return mState == eModulePresence_Present; }
    bool IsUpdating() const { return IsUpdatingSubState(mSubState); }
    bool IsDownloading() const
    {
        return mSubState >= eModuleSubState_DownloadingFader &&
               mSubState <= eModuleSubState_DownloadingMain;
    }
    static bool IsUpdatingSubState(int32_t inSubState)
    {
        return (inSubState >= eModuleSubState_DownloadingFader &&
                inSubState <= eModuleSubState_Waiting) ||
               inSubState == eModuleSubState_Flashing;
    }
};
static_assert(sizeof(GUI_ModuleState) == sizeof(SModuleStateInformation));

// The CAN groups' module names.
class BI_CANGroup
{
public:
    // The name of a module; the text lives until the next call. Modules outside 0-9 are reported
    // and named "???", groups above 3 "Invalid CAN Group ID".
    static const char* GetCANModuleName(int32_t inGroup, int32_t inModule);
};

inline int32_t GUI_ModuleIndex(int32_t inGroup, int32_t inModule)
{
    return inGroup * cDeviceModulesPerGroup + inModule;
}
inline bool GUI_IsStageGroup(int32_t inGroup)
{
    return inGroup == 1 || inGroup == 3;
}

// The module's state now, read from the console's value image; an absent module without console.
GUI_ModuleState GUI_ReadModuleState(int32_t inGroup, int32_t inModule);

// The sub-state as a unit pane writes it ("Init", "Main 40%", "Waiting7%", "???").
std::string GUI_ModuleSubStateText(int32_t inSubState, uint16_t inProgress);

// Items joined with ", " and " and " before the last.
std::string GUI_JoinItems(const std::vector<std::string>& inItems);

// The letters of card slots from bit 0 ('A') on, skipping 'I'.
char GUI_CardSlotLetter(int32_t inSlot);

// A link line in a warning state: the 8-pixel pattern of light grey and the state's colour, from
// inLeft to inRight at inY.
inline constexpr Plt_Colour cDeviceLinkRed = Plt_RGB(88, 49, 0);
inline constexpr Plt_Colour cDeviceLinkBlue = Plt_RGB(64, 64, 224);
void GUI_DrawDashedLinkLine(Plt_DC* inDC, int32_t inLeft, int32_t inRight, int32_t inY,
                            Plt_Colour inColour);

// The console the device panes read; null outside a console.
DM_SharedConsole* GUI_DeviceConsole();
