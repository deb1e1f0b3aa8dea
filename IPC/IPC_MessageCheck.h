// The check every message received from the plug-in host passes before any handler sees it: its
// length, its size field, its checksum, its class and ID, and the slot and type numbers and texts
// that the handlers index or read with. A message that fails is dropped, never repaired.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

enum EIPC_MessageVerdict : int32_t
{
    eIPC_Message_Valid = 0,
    eIPC_Message_TooShort,     // fewer bytes than a header
    eIPC_Message_SizeMismatch, // the size field is not the number of bytes received
    eIPC_Message_BadChecksum,
    eIPC_Message_UnknownClass,
    eIPC_Message_BadClassSize, // outside the fixed part and chunk limit of its class
    eIPC_Message_UnknownID,
    eIPC_Message_BadSlot,       // a rack position outside -1 to 100
    eIPC_Message_BadTypeNumber, // a type reference outside -1 to 9,999
    eIPC_Message_BadText,       // a fixed text field without its zero byte
    eIPC_Message_VerdictCount
};

COREKIT_API EIPC_MessageVerdict IPC_CheckMessage(const uint8_t* inBytes, int32_t inLength);
COREKIT_API const char* IPC_GetVerdictText(EIPC_MessageVerdict inVerdict);
