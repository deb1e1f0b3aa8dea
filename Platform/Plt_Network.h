// What the machine tells of its network: its host name and the IPv4 addresses of its first
// network interface (the first one, by interface index, that is up and not the loopback), with
// whether an address was leased (dynamic, as the system marks addresses from DHCP) or configured.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <vector>

struct Plt_NetworkAdapter
{
    std::string mName;
    // Host order: the first byte of the dotted form is the most significant.
    std::vector<uint32_t> mAddresses;
    // The length of each address's network prefix (24 for 255.255.255.0).
    std::vector<uint8_t> mPrefixLengths;
    bool mDynamic = false;
    // The adapter's physical (hardware) address; empty when the system tells none.
    std::vector<uint8_t> mHardwareAddress;
};

// False when the system's list cannot be read; outFound tells whether there is an interface.
COREKIT_API bool Plt_GetFirstNetworkAdapter(Plt_NetworkAdapter& outAdapter, bool& outFound);
// Every network interface but the loopback, by interface index, up or not; false when the
// system's list cannot be read.
COREKIT_API bool Plt_GetNetworkAdapters(std::vector<Plt_NetworkAdapter>& outAdapters);
// The machine's host name; empty when it cannot be read.
COREKIT_API std::string Plt_GetHostName();
// Whether the name can be a host name: 1 to 63 letters, digits and hyphens, not beginning or
// ending with a hyphen.
COREKIT_API bool Plt_IsValidHostName(const std::string& inName);
// Sets the machine's host name through the system's own tool (hostnamectl); false when the name
// is no host name or the tool refused.
COREKIT_API bool Plt_SetHostName(const std::string& inName);
