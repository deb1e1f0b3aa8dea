#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

DM_IF_SharedConsole* DM_IF_SharedConsole::sConsole = nullptr;

namespace DM_PropertyKinds
{
bool ClampedSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget)
{
    if (inCurrent <= 0)
        return false;
    int64_t target = int64_t(inCurrent) + inStep;
    if (target < 1)
        target = 1;
    else if (DM_IF_SharedConsole::sConsole != nullptr)
    {
        int64_t count = DM_IF_SharedConsole::sConsole->GetNumberSnapshots();
        if (target > count)
            target = count;
    }
    outTarget = static_cast<int32_t>(target);
    return true;
}

bool WrappingSnapshotStep(int32_t inCurrent, int32_t inStep, int32_t& outTarget)
{
    if (DM_IF_SharedConsole::sConsole == nullptr)
        return false;
    int64_t count = DM_IF_SharedConsole::sConsole->GetNumberSnapshots();
    // Without a stored snapshot there is nothing to step to.
    if (count <= 0)
        return false;
    // A true modulo: a client may send a step of any size in either direction.
    int64_t offset = (int64_t(inStep) + count + inCurrent - 1) % count;
    if (offset < 0)
        offset += count;
    outTarget = static_cast<int32_t>(offset + 1);
    return true;
}
} // namespace DM_PropertyKinds

// Every value type of the console, with the width that a property of it stores and publishes. The
// data model and the GUI read these values in one shared block, so the widths are part of the
// contract between them.
#define DM_VALUE_TYPE(inType, inSize)                                                              \
    static_assert(sizeof(inType) == (inSize), "width of " #inType);                                \
    static_assert(!std::is_trivially_copyable_v<inType> ||                                         \
                      std::has_unique_object_representations_v<inType>,                            \
                  "no padding in " #inType);                                                       \
    template class DM_Property<inType>;

#define DM_SINGLE_ARG(...) __VA_ARGS__

// Numbers.
DM_VALUE_TYPE(bool, 1)
DM_VALUE_TYPE(unsigned char, 1)
DM_VALUE_TYPE(uint16_t, 2)
DM_VALUE_TYPE(int32_t, 4)
DM_VALUE_TYPE(uint32_t, 4)
DM_VALUE_TYPE(uint64_t, 8)

// Enumerations.
DM_VALUE_TYPE(EMainBus, 4)
DM_VALUE_TYPE(ESelectButtonMode, 4)
DM_VALUE_TYPE(EInsertSlot, 4)
DM_VALUE_TYPE(EAlertControl, 4)
DM_VALUE_TYPE(EModuleControl, 4)
DM_VALUE_TYPE(EFX_EffectState, 4)
DM_VALUE_TYPE(EEQControlType, 4)
DM_VALUE_TYPE(ETolvaConnectionState, 4)
DM_VALUE_TYPE(ECoreControlMode, 4)
DM_VALUE_TYPE(ESoloOperationType, 4)
DM_VALUE_TYPE(ETapTempoFormat, 4)
DM_VALUE_TYPE(ELurrenChannelFormat, 4)
DM_VALUE_TYPE(ELurrenInputSource, 4)
DM_VALUE_TYPE(EStageIOCard, 4)
DM_VALUE_TYPE(EGUIActivePage, 4)
DM_VALUE_TYPE(EPreviewMode, 4)
DM_VALUE_TYPE(EMTCGenerateState, 4)
DM_VALUE_TYPE(ESE_State, 4)
DM_VALUE_TYPE(EEffectSettingCommand, 4)
DM_VALUE_TYPE(EDiagnosticType, 4)
DM_VALUE_TYPE(EFaderTest, 4)
DM_VALUE_TYPE(EGroupRoutingIndicatorsMode, 4)
DM_VALUE_TYPE(EFX_RackState, 4)
DM_VALUE_TYPE(ESwitchLEDBehavior, 4)
DM_VALUE_TYPE(EStageIOCardLocation, 4)
DM_VALUE_TYPE(ELumoProcess, 4)
DM_VALUE_TYPE(ESnakeControl, 4)
DM_VALUE_TYPE(EFanStatus, 4)
DM_VALUE_TYPE(EHWMonitoringDevice, 4)
DM_VALUE_TYPE(EBicolorLED, 4)
DM_VALUE_TYPE(EBankSafeType, 4)
DM_VALUE_TYPE(EExtIntControlType, 4)

// Structures.
DM_VALUE_TYPE(DM_SINGLE_ARG(Cmn_SimpleBitMask<8, unsigned char>), 1)
DM_VALUE_TYPE(DM_StripTypeAndSide, 2)
DM_VALUE_TYPE(DM_SelectionRequest, 2)
DM_VALUE_TYPE(DM_SoloRequest, 2)
DM_VALUE_TYPE(DM_PatchBayIO, 2)
DM_VALUE_TYPE(DM_StripType, 2)
DM_VALUE_TYPE(DM_EffectPatch, 4)
DM_VALUE_TYPE(DM_ExternalSource, 4)
DM_VALUE_TYPE(DM_TargetEffectPage, 4)
DM_VALUE_TYPE(DM_31BandEQsAssigned, 4)
DM_VALUE_TYPE(DM_FOHPSUStatus, 4)
DM_VALUE_TYPE(DM_TimeCode, 4)
DM_VALUE_TYPE(DM_SnapshotDataTypeScope, 4)
DM_VALUE_TYPE(DM_SnapshotTarget, 4)
DM_VALUE_TYPE(DM_DaskelStatus, 4)
DM_VALUE_TYPE(DM_StageStatus, 4)
DM_VALUE_TYPE(SStageIOCardLocation, 8)
DM_VALUE_TYPE(DM_Name<8>, 8)
DM_VALUE_TYPE(CME_LurrenStatus, 8)
DM_VALUE_TYPE(CME_MainIOStatus, 8)
DM_VALUE_TYPE(DM_Range, 8)
DM_VALUE_TYPE(SStageModulesPresent, 10)
DM_VALUE_TYPE(FX_EffectTypeID, 12)
DM_VALUE_TYPE(CME_JessekStatus, 12)
DM_VALUE_TYPE(CME_Brel48Status, 12)
DM_VALUE_TYPE(SModuleStateInformation, 16)
DM_VALUE_TYPE(DM_Name<16>, 16)
DM_VALUE_TYPE(DM_XFade, 16)
DM_VALUE_TYPE(DM_StripOutputAssignCommand, 16)
DM_VALUE_TYPE(DM_Command, 20)
DM_VALUE_TYPE(SStageCards<PBrel48Cards>, 20)
DM_VALUE_TYPE(SBrel48SlotConnections, 20)
DM_VALUE_TYPE(DM_SnapshotStripScope, 24)
DM_VALUE_TYPE(DM_ConfirmedCommand, 24)
DM_VALUE_TYPE(CME_HWEnvironment, 24)
DM_VALUE_TYPE(DM_Name<31>, 31)
DM_VALUE_TYPE(CME_ConfigDescriptor, 36)
DM_VALUE_TYPE(DM_FOHUnitsLayout, 36)
DM_VALUE_TYPE(DM_ObservedControlInfo, 48)
DM_VALUE_TYPE(DM_SINGLE_ARG(DM_ObservedControlValue<6, 31>), 48)
DM_VALUE_TYPE(SStageCards<PStageRackCards>, 48)
DM_VALUE_TYPE(CME_SnakeDescription, 56)
DM_VALUE_TYPE(DM_Name<64>, 64)
DM_VALUE_TYPE(DM_SINGLE_ARG(DM_ObservedControlValue<31, 31>), 72)
DM_VALUE_TYPE(DM_FaderBankingInfo, 112)
DM_VALUE_TYPE(DM_CustomBank, 114)
DM_VALUE_TYPE(DM_FOHCS, 120)
DM_VALUE_TYPE(DM_InputStripLayout, 196)
DM_VALUE_TYPE(DM_Name<256>, 256)
DM_VALUE_TYPE(DM_StoreCommand, 272)
DM_VALUE_TYPE(DM_Name<300>, 300)
DM_VALUE_TYPE(DM_OutputAssignments, 640)
DM_VALUE_TYPE(DM_SnapshotRecallSafe, 1284)
DM_VALUE_TYPE(DM_FXCards, 4108)

// Alignment that the shared block relies on beyond the widths.
static_assert(alignof(DM_XFade) == 8 && alignof(uint64_t) == 8);
static_assert(sizeof(DM_FXCard) == 684 && sizeof(DM_FXCardEntry) == 72);
