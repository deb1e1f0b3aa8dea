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

// The protocols a firewall port is opened for.
enum ELS_FirewallProtocol : int32_t
{
    eLS_FirewallProtocol_TCP = 0,
    eLS_FirewallProtocol_UDP = 1,
};
// On the console's own machine, lets the first adapter's local subnet reach the port through the
// system's firewall tool (ufw); a port that is open already stays open. Nothing elsewhere. False
// when nothing was opened: off the console's machine, for a port out of range, without the tool
// or an address, or when the tool refused.
COREKIT_API bool OpenFirewallPort(int32_t inProtocol, int32_t inPort, const Cmn_String& inName);
// The first adapter's local subnet in the firewall tool's form ("192.168.1.0/24"); empty without
// an address.
COREKIT_API Cmn_String GetLocalSubnet();
} // namespace LS_NetworkConfig
