// Values the console keeps in its registry settings, read whole or not at all: a value that is
// there but of another size or type is reported and left unused, so the console goes on with
// what it had.
#pragma once

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"

#include <cstdint>
#include <cstring>

// A binary value of exactly sizeof(T) bytes, read into a zeroed buffer.
template <class T>
bool DM_ReadWholeBinary(Cmn_Registry& inSettings, const char* inName, T& outValue)
{
    T value;
    std::memset(static_cast<void*>(&value), 0, sizeof(T));
    if (inSettings.ReadBinary(inName, &value, sizeof(T)))
    {
        outValue = value;
        return true;
    }
    int32_t size = 0;
    if (inSettings.GetSize(inName, size))
        Cmn_Trace("The registry value \"%s\" is damaged (%d bytes where %d binary bytes belong): "
                  "it is left unused.\n",
                  inName, size, static_cast<int32_t>(sizeof(T)));
    return false;
}

// A 32-bit number.
inline bool DM_ReadRegistryNumber(Cmn_Registry& inSettings, const char* inName, int32_t& outValue)
{
    if (inSettings.Read(inName, outValue))
        return true;
    int32_t size = 0;
    if (inSettings.GetSize(inName, size))
        Cmn_Trace("The registry value \"%s\" is damaged (%d bytes that are no number): it is left "
                  "unused.\n",
                  inName, size);
    return false;
}
