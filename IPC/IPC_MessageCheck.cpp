#include "IPC/IPC_MessageCheck.h"

#include "IPC/IPC_Message.h"
#include "IPC/IPC_MessageClasses.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Rack slots are 1 to 100; 0 and -1 stand for no slot.
constexpr int32_t cLastRackSlot = 100;
constexpr int32_t cMaxTypeReference = 9999;

struct ClassSizes
{
    int32_t mMin;
    int32_t mMax;
};

// The sizes a message of the class may have; {0, 0} for a class outside the table.
ClassSizes SizesOf(int32_t inClass)
{
    switch (inClass)
    {
    case eMessageClass_Service:
        return {IPC_MessageClass_Service::cFixedSize, IPC_MessageClass_Service::cMaxSize};
    case eMessageClass_HostStatus:
        return {16, 16};
    case eMessageClass_EffectType:
        return {116, 116};
    case eMessageClass_PluginControl:
        return {IPC_MessageClass_PluginControl::cFixedSize,
                IPC_MessageClass_PluginControl::cMaxSize};
    case eMessageClass_DSPCardInfo:
        return {IPC_MessageClass_DSPCardInfo::cFixedSize, IPC_MessageClass_DSPCardInfo::cMaxSize};
    case eMessageClass_Tempo:
        return {16, 16};
    default: // classes 0 and 5 carry nothing; their messages find no handler
        return {static_cast<int32_t>(sizeof(IPC_MessageHeader)), cIPC_MaxMessageSize};
    }
}

bool IsKnownID(int32_t inClass, int32_t inID)
{
    switch (inClass)
    {
    case eMessageClass_Service:
        return inID >= 0 && inID <= IPC_MessageClass_Service::eNewConsole;
    case eMessageClass_HostStatus:
        return inID == 0 || (inID >= 2 && inID <= 5);
    case eMessageClass_PluginControl:
        return inID >= 0 && inID < IPC_MessageClass_PluginControl::eEnd;
    case eMessageClass_Tempo:
        return inID == 0;
    default: // declarations and card information are read whatever their ID
        return true;
    }
}

int32_t WordAt(const uint8_t* inBytes, size_t inOffset)
{
    int32_t value;
    std::memcpy(&value, inBytes + inOffset, sizeof(value));
    return value;
}

// The Plug-in Control IDs whose second field is a type reference (for the others it is an
// observer index or a serial).
bool CarriesTypeReference(int32_t inID)
{
    using M = IPC_MessageClass_PluginControl;
    switch (inID)
    {
    case M::eInstantiate:
    case M::eRunningInstance:
    case M::eDelete:
    case M::eSettings:
    case M::eShowUI:
    case M::eSetBypass:
    case M::eSetTypeNumberPages:
    case M::eSetExtraInfo:
    case M::eSetSideChainEnable:
        return true;
    default:
        return false;
    }
}

EIPC_MessageVerdict CheckFields(const uint8_t* inBytes, int32_t inClass, int32_t inID)
{
    if (inClass == eMessageClass_PluginControl)
    {
        const int32_t position = WordAt(inBytes, 12);
        if (position < -1 || position > cLastRackSlot)
            return eIPC_Message_BadSlot;
        const int32_t reference = WordAt(inBytes, 16);
        if (CarriesTypeReference(inID) && (reference < -1 || reference > cMaxTypeReference))
            return eIPC_Message_BadTypeNumber;
    }
    if (inClass == eMessageClass_EffectType)
    {
        // The name and the product name, 32 bytes each from byte 16.
        for (size_t offset : {size_t(16), size_t(48)})
            if (!std::memchr(inBytes + offset, 0, IPC_MessageClass_EffectType::cTextSize))
                return eIPC_Message_BadText;
    }
    return eIPC_Message_Valid;
}
} // namespace

EIPC_MessageVerdict IPC_CheckMessage(const uint8_t* inBytes, int32_t inLength)
{
    if (!inBytes || inLength < static_cast<int32_t>(sizeof(IPC_MessageHeader)))
        return eIPC_Message_TooShort;
    IPC_MessageHeader header;
    std::memcpy(&header, inBytes, sizeof(header));
    if (header.mSize != inLength)
        return eIPC_Message_SizeMismatch;
    const int32_t messageClass = header.mClass;
    if (messageClass >= eMessageClass_End)
        return eIPC_Message_UnknownClass;
    const ClassSizes sizes = SizesOf(messageClass);
    if (inLength < sizes.mMin || inLength > sizes.mMax)
        return eIPC_Message_BadClassSize;
    if (!IPC_Message::CheckIntegrity(inBytes, static_cast<size_t>(inLength)))
        return eIPC_Message_BadChecksum;
    if (!IsKnownID(messageClass, header.mID))
        return eIPC_Message_UnknownID;
    return CheckFields(inBytes, messageClass, header.mID);
}

const char* IPC_GetVerdictText(EIPC_MessageVerdict inVerdict)
{
    switch (inVerdict)
    {
    case eIPC_Message_Valid:
        return "valid";
    case eIPC_Message_TooShort:
        return "shorter than a header";
    case eIPC_Message_SizeMismatch:
        return "size field differs from the bytes received";
    case eIPC_Message_BadChecksum:
        return "bad checksum";
    case eIPC_Message_UnknownClass:
        return "unknown class";
    case eIPC_Message_BadClassSize:
        return "size outside its class's";
    case eIPC_Message_UnknownID:
        return "unknown ID for its class";
    case eIPC_Message_BadSlot:
        return "rack slot out of range";
    case eIPC_Message_BadTypeNumber:
        return "type reference out of range";
    case eIPC_Message_BadText:
        return "text without its end";
    default:
        return "?";
    }
}
