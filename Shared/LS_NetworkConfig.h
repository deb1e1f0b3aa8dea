// The computer's name and network address as the console shows and sets them: read from the
// system; the name is changed, through the system's own tool, only on the console's own machine
// (elsewhere the machine is the user's and its settings are not ours to change).
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

namespace LS_NetworkConfig
{
// The dotted form, the most significant byte first.
COREKIT_API Cmn_String FormatIPAddress(uint32_t inAddress);
COREKIT_API Cmn_String FormatIPAddress(int32_t inAddress);
// The machine's name; empty when it cannot be read.
COREKIT_API Cmn_String GetComputerName();
// Sets the machine's name on the console's own machine; false (traced) elsewhere, for a name
// that is no host name, or when the system refused.
COREKIT_API bool SetComputerName(const Cmn_String& inComputerName);
// Whether the first network adapter's address was leased (true also without an adapter or when
// the system cannot tell).
COREKIT_API bool IsDHCPEnabled();
// The first adapter's addresses, one after the other, with their source when asked;
// "<No Network Adapter>" without an adapter, "<no info>" when the system cannot tell.
COREKIT_API Cmn_String GetIPAddressText(bool inWithSource);
// The static address values the user entered, or their defaults.
COREKIT_API uint32_t GetStaticIPAddress();
COREKIT_API uint32_t GetStaticSubnetMask();
COREKIT_API uint32_t GetStaticGateway();
} // namespace LS_NetworkConfig
