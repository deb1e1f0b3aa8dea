#include "Shared/LS_NetworkConfig.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_Network.h"
#include "Shared/LS_Startel.h"

#include <cstdio>

namespace
{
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
