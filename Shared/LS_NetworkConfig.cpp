/*
 * Reads the host name and the first adapter's address through the platform layer, shows them as
 * text, and changes the system's name or firewall only where LS_Startel::IsXPEmbedded() holds. No
 * adapter data is kept here between calls: each query asks the platform layer again. Opening a
 * port builds on GetLocalSubnet, whose empty result ends the attempt before the tool runs. The
 * static values come from the preferences, not from the adapter.
 */
#include "Shared/LS_NetworkConfig.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_Network.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace
{
// The default stands in only when Read reports failure; a value read as 0 is returned as 0.
uint32_t StaticAddress(const char* inPreference, uint32_t inDefault)
{
    uint32_t value = 0;
    return Cmn_Preferences::Registry.Read(inPreference, value) ? value : inDefault;
}
} // namespace

Cmn_String LS_NetworkConfig::FormatIPAddress(uint32_t inAddress)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", inAddress >> 24, (inAddress >> 16) & 0xFF,
                  (inAddress >> 8) & 0xFF, inAddress & 0xFF);
    return text;
}

Cmn_String LS_NetworkConfig::FormatIPAddress(int32_t inAddress)
{
    return FormatIPAddress(static_cast<uint32_t>(inAddress));
}

Cmn_String LS_NetworkConfig::GetComputerName()
{
    const std::string name = Plt_GetHostName();
    if (name.empty())
        Cmn_Assert::FailedVerify("machine.Read(\"ComputerName\", computerName)", __FILE__,
                                 __LINE__);
    return name.c_str();
}

bool LS_NetworkConfig::SetComputerName(const Cmn_String& inComputerName)
{
    if (inComputerName.IsEmpty())
        return Cmn_Assert::FailedVerify("!inComputerName.IsEmpty()", __FILE__, __LINE__);
    // Checked before the platform call, so that a run on an ordinary PC leaves the name of the
    // user's machine alone.
    if (!LS_Startel::IsXPEmbedded())
    {
        Cmn_Trace("The computer's name is not changed off the console's machine: '%s' was not "
                  "set.\n",
                  inComputerName.c_str());
        return false;
    }
    if (!Plt_SetHostName(inComputerName.c_str()))
    {
        Cmn_Trace("The computer's name could not be set to '%s'.\n", inComputerName.c_str());
        return false;
    }
    return true;
}

bool LS_NetworkConfig::IsDHCPEnabled()
{
    Plt_NetworkAdapter adapter;
    bool found = false;
    // The order matters: mDynamic is looked at only after the query succeeded and found an
    // adapter.
    return !Plt_GetFirstNetworkAdapter(adapter, found) || !found || adapter.mDynamic;
}

Cmn_String LS_NetworkConfig::GetIPAddressText(bool inWithSource)
{
    Plt_NetworkAdapter adapter;
    bool found = false;
    const bool read = Plt_GetFirstNetworkAdapter(adapter, found);
    if (read && !found)
        return "<No Network Adapter>";
    if (!read)
        return "<no info>";
    Cmn_String text;
    for (uint32_t address : adapter.mAddresses)
        text += FormatIPAddress(address);
    if (inWithSource)
        text += adapter.mDynamic ? " (Assigned by DHCP)" : " (Manually Configured)";
    return text;
}

uint32_t LS_NetworkConfig::GetStaticIPAddress()
{
    // The default 0x0A000001 is 10.0.0.1.
    return StaticAddress("Static IP Address Entered", 0x0A000001);
}

uint32_t LS_NetworkConfig::GetStaticSubnetMask()
{
    return StaticAddress("Static Subnet Mask Entered", 0xFFFFFF00);
}

uint32_t LS_NetworkConfig::GetStaticGateway()
{
    return StaticAddress("Static Gateway Entered", 0x0A000001);
}

Cmn_String LS_NetworkConfig::GetLocalSubnet()
{
    Plt_NetworkAdapter adapter;
    bool found = false;
    if (!Plt_GetFirstNetworkAdapter(adapter, found) || !found || adapter.mAddresses.empty() ||
        adapter.mPrefixLengths.empty())
        return Cmn_String();
    // Capped at 32, since a longer prefix would make the shift count below wrap around.
    const uint32_t prefix = std::min<uint32_t>(adapter.mPrefixLengths[0], 32);
    const uint32_t mask = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    Cmn_String subnet = FormatIPAddress(adapter.mAddresses[0] & mask);
    subnet.AppendPrintf("/%u", prefix);
    return subnet;
}

bool LS_NetworkConfig::OpenFirewallPort(int32_t inProtocol, int32_t inPort,
                                        const Cmn_String& inName)
{
    constexpr uint32_t cFirewallToolMs = 30000;
    if (!LS_Startel::IsXPEmbedded())
        return false;
    // An unknown protocol is reported and then handled as TCP, whereas a port out of range ends
    // the call.
    if (!Cmn_VERIFY(inProtocol == eLS_FirewallProtocol_TCP ||
                    inProtocol == eLS_FirewallProtocol_UDP))
        inProtocol = eLS_FirewallProtocol_TCP;
    if (!Cmn_VERIFY(inPort >= 0 && inPort <= 65535))
        return false;
    const Cmn_String subnet = GetLocalSubnet();
    if (subnet.IsEmpty())
    {
        Cmn_Trace("The firewall port %d was not opened: the machine has no network address.\n",
                  inPort);
        return false;
    }
    // The tool keeps a rule that exists already as it is.
    const bool opened = Plt_GetSystemActions().RunTool(
        {"ufw", "allow", "proto", inProtocol == eLS_FirewallProtocol_UDP ? "udp" : "tcp", "from",
         subnet.c_str(), "to", "any", "port", std::to_string(inPort), "comment", inName.c_str()},
        cFirewallToolMs);
    // errno still has to be the one RunTool left, so no other call may come between the two.
    if (!opened && errno == ENOENT)
        Cmn_Trace("The firewall port %d was not opened: the firewall tool ufw is not installed.\n",
                  inPort);
    else if (!opened)
        Cmn_Trace("The firewall port %d was not opened: ufw refused it.\n", inPort);
    return opened;
}
