#include "IPC/IPC_MessageClasses.h"

#include "IPC/IPC_Message.h"

IPC_MessageBase::IPC_MessageBase(int32_t inClass, int32_t inID, int32_t inSize)
{
    mHeader.mClass = static_cast<uint16_t>(inClass);
    mHeader.mID = static_cast<int16_t>(inID);
    mHeader.mSize = inSize;
}

void IPC_MessageBase::SetChecksum()
{
    mHeader.mChecksum = IPC_Message::ComputeChecksum(Bytes(), mHeader.mSize);
}

bool IPC_MessageBase::CheckIntegrity() const
{
    return mHeader.mChecksum == IPC_Message::ComputeChecksum(Bytes(), mHeader.mSize);
}

IPC_MessageClass_Service::IPC_MessageClass_Service(int32_t inID)
    : IPC_ChunkMessage(eMessageClass_Service, inID)
{
}

IPC_MessageClass_HostStatus::IPC_MessageClass_HostStatus(int32_t inID, int32_t inParameter)
    : IPC_MessageBase(eMessageClass_HostStatus, inID, sizeof(IPC_MessageClass_HostStatus)),
      mParameter(inParameter)
{
}

IPC_MessageClass_EffectType::IPC_MessageClass_EffectType()
    : IPC_MessageBase(eMessageClass_EffectType, 0, sizeof(IPC_MessageClass_EffectType))
{
}

const char* IPC_MessageClass_PluginControl::GetIDName(int32_t inID)
{
    static const char* const sNames[] = {"Instantiate",
                                         "Running Instance",
                                         "Delete",
                                         "Settings",
                                         "Settings Notification Flush",
                                         "Control Change",
                                         "Show UI",
                                         "Set Bypass",
                                         "Observer List",
                                         "Observer Request",
                                         "Set Type Number Pages",
                                         "Set Extra Info",
                                         "Reset Control",
                                         "Set Side Chain Enable"};
    if (inID < 0 || inID >= static_cast<int32_t>(sizeof(sNames) / sizeof(sNames[0])))
        return "Unknown!";
    return sNames[inID];
}

IPC_MessageClass_PluginControl::IPC_MessageClass_PluginControl(int32_t inID, int32_t inPosition,
                                                               int32_t inTypeReference,
                                                               int32_t inInstanceID)
    : IPC_ChunkMessage(eMessageClass_PluginControl, inID), mPosition(inPosition),
      mTypeReference(inTypeReference), mInstanceID(inInstanceID)
{
}

IPC_MessageClass_DSPCardInfo::IPC_MessageClass_DSPCardInfo(int32_t inID)
    : IPC_ChunkMessage(eMessageClass_DSPCardInfo, inID)
{
}

IPC_MessageClass_Tempo::IPC_MessageClass_Tempo(float inBeatsPerMinute)
    : IPC_MessageBase(eMessageClass_Tempo, 0, sizeof(IPC_MessageClass_Tempo)),
      mBeatsPerMinute(inBeatsPerMinute)
{
}
