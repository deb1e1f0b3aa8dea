// A client request as the tests' client program's "send" command reads it: its bytes in hex.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"

#include <cstdio>
#include <string>

namespace Kt
{
// The bytes in hex, two lower-case digits each.
inline std::string Hex(const void* inData, size_t inSize)
{
    std::string hex;
    char pair[3];
    for (size_t i = 0; i < inSize; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", static_cast<const unsigned char*>(inData)[i]);
        hex += pair;
    }
    return hex;
}
inline std::string Hex(const DM_ClientRequest& inRequest)
{
    return Hex(inRequest.Data(), static_cast<size_t>(inRequest.Size()));
}
} // namespace Kt
