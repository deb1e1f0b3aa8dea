// Setting the IPv4 address of the console's wired connection through NetworkManager's command-line
// tool (nmcli), run from argument lists through the system actions, never through a shell. The
// connection is NetworkManager's profile of that name: the setting is stored in the profile (so
// that it survives a restart) and the profile is then brought up with it. An address or mask that
// the tool would refuse, or take for something else, is refused here first and never reaches it.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <vector>

// Addresses in host order: the first byte of the dotted form is the most significant.
struct Plt_IPv4Setting
{
    // True: the address comes from DHCP, and the three values below are not used.
    bool mAutomatic = true;
    uint32_t mAddress = 0;
    uint32_t mMask = 0;
    // 0: no gateway.
    uint32_t mGateway = 0;
};

// How a run of the network tool ended.
enum EPlt_ToolResult : int32_t
{
    ePlt_ToolResult_Ended = 0,
    ePlt_ToolResult_TimedOut = 1,
    ePlt_ToolResult_Failed = 2,
    ePlt_ToolResult_Missing = 3,
};

// The number of leading ones of a mask (24 for 255.255.255.0); -1 when its ones are not all
// leading.
COREKIT_API int32_t Plt_PrefixLength(uint32_t inMask);
// Why the setting cannot be given to the connection (a sentence without a full stop); empty when
// it can: a mask of 1 to 32 leading ones, an address and a gateway that are single hosts (not 0,
// the loopback, multicast or reserved, nor the network's own or broadcast address), the gateway in
// the address's network.
COREKIT_API std::string Plt_CheckIPv4Setting(const Plt_IPv4Setting& inSetting);
// The tool's runs, one argument list each with the tool first: the change of the profile, then
// its activation. Empty for a setting that Plt_CheckIPv4Setting refuses.
COREKIT_API std::vector<std::vector<std::string>>
Plt_IPv4SettingRuns(const std::string& inConnection, const Plt_IPv4Setting& inSetting);
// Whether the tool is installed (found in PATH).
COREKIT_API bool Plt_IsNetworkToolInstalled();
// Runs Plt_IPv4SettingRuns one after the other, each given inBoundMs to end (a run that takes
// longer is ended); the first that does not end with code 0 gives the result. Failed, running
// nothing, for a setting that is refused.
COREKIT_API EPlt_ToolResult Plt_ApplyIPv4Setting(const std::string& inConnection,
                                                 const Plt_IPv4Setting& inSetting,
                                                 uint32_t inBoundMs);
