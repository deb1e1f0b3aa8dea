/*
 * Checks an IPv4 setting, turns it into nmcli argument lists and runs them in order.
 * Plt_CheckIPv4Setting decides whether a setting is usable; Plt_IPv4SettingRuns builds nothing
 * unless that check passes, so Plt_ApplyIPv4Setting sees a refusal as an empty list of runs. The
 * runs go through RunTool, and errno tells its failures apart.
 */
#include "Platform/Plt_NetworkSetup.h"

#include "Platform/Plt_SystemActions.h"

#include <cerrno>
#include <cstdio>

namespace
{
constexpr const char* kNetworkTool = "nmcli";

std::string Dotted(uint32_t inAddress)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", inAddress >> 24, (inAddress >> 16) & 0xFF,
                  (inAddress >> 8) & 0xFF, inAddress & 0xFF);
    return text;
}

// A shift by 32 is undefined for a 32-bit value, so prefix 0 is answered apart. For 24 the ones
// move up by 8, giving 0xFFFFFF00.
uint32_t MaskOfPrefix(int32_t inPrefix)
{
    return inPrefix <= 0 ? 0 : ~uint32_t(0) << (32 - inPrefix);
}

// Why the address cannot be a single host of the network of the prefix; empty when it can.
std::string CheckHost(const char* inWhat, uint32_t inAddress, int32_t inPrefix)
{
    const uint32_t first = inAddress >> 24;
    if (first == 0 || first == 127 || first >= 224)
        return std::string("the ") + inWhat + " " + Dotted(inAddress) + " is no host address";
    const uint32_t host = inAddress & ~MaskOfPrefix(inPrefix);
    // Networks of one or two addresses have no network or broadcast address of their own.
    if (inPrefix <= 30 && (host == 0 || host == ~MaskOfPrefix(inPrefix)))
        return std::string("the ") + inWhat + " " + Dotted(inAddress) +
               " is the network's own or broadcast address";
    return {};
}
} // namespace

int32_t Plt_PrefixLength(uint32_t inMask)
{
    int32_t prefix = 0;
    while (prefix < 32 && (inMask & (uint32_t(1) << (31 - prefix))) != 0)
        ++prefix;
    return inMask == MaskOfPrefix(prefix) ? prefix : -1;
}

std::string Plt_CheckIPv4Setting(const Plt_IPv4Setting& inSetting)
{
    if (inSetting.mAutomatic)
        return {};
    const int32_t prefix = Plt_PrefixLength(inSetting.mMask);
    if (prefix < 1)
        return "the subnet mask " + Dotted(inSetting.mMask) + " is not a run of leading ones";
    std::string fault = CheckHost("IP address", inSetting.mAddress, prefix);
    // Gateway 0 means none and has to leave here, since CheckHost would refuse 0.0.0.0.
    if (!fault.empty() || inSetting.mGateway == 0)
        return fault;
    fault = CheckHost("gateway", inSetting.mGateway, prefix);
    if (!fault.empty())
        return fault;
    if (inSetting.mGateway == inSetting.mAddress)
        return "the gateway " + Dotted(inSetting.mGateway) + " is the address itself";
    const uint32_t mask = MaskOfPrefix(prefix);
    if ((inSetting.mGateway & mask) != (inSetting.mAddress & mask))
        return "the gateway " + Dotted(inSetting.mGateway) + " is outside the network of " +
               Dotted(inSetting.mAddress) + "/" + std::to_string(prefix);
    return {};
}

std::vector<std::vector<std::string>> Plt_IPv4SettingRuns(const std::string& inConnection,
                                                          const Plt_IPv4Setting& inSetting)
{
    if (!Plt_CheckIPv4Setting(inSetting).empty())
        return {};
    std::vector<std::string> change{kNetworkTool, "connection", "modify", "id", inConnection};
    // The empty values clear an address and gateway that an earlier manual setting stored in the
    // profile.
    if (inSetting.mAutomatic)
        change.insert(change.end(),
                      {"ipv4.method", "auto", "ipv4.addresses", "", "ipv4.gateway", ""});
    else
        change.insert(
            change.end(),
            {"ipv4.method", "manual", "ipv4.addresses",
             Dotted(inSetting.mAddress) + "/" + std::to_string(Plt_PrefixLength(inSetting.mMask)),
             "ipv4.gateway", inSetting.mGateway == 0 ? "" : Dotted(inSetting.mGateway)});
    return {change, {kNetworkTool, "connection", "up", "id", inConnection}};
}

bool Plt_IsNetworkToolInstalled()
{
    return !Plt_FindProgram(kNetworkTool).empty();
}

EPlt_ToolResult Plt_ApplyIPv4Setting(const std::string& inConnection,
                                     const Plt_IPv4Setting& inSetting, uint32_t inBoundMs)
{
    const std::vector<std::vector<std::string>> runs = Plt_IPv4SettingRuns(inConnection, inSetting);
    if (runs.empty())
        return ePlt_ToolResult_Failed;
    // The profile must be changed before it is brought up, so a failed change ends the loop. errno
    // is read straight after the failed run, before another call can overwrite it.
    for (const std::vector<std::string>& run : runs)
    {
        if (Plt_GetSystemActions().RunTool(run, inBoundMs, true))
            continue;
        if (errno == ENOENT)
            return ePlt_ToolResult_Missing;
        return errno == ETIMEDOUT ? ePlt_ToolResult_TimedOut : ePlt_ToolResult_Failed;
    }
    return ePlt_ToolResult_Ended;
}
