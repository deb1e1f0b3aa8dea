// The network tool's argument lists for a static address (the prefix length from the mask) and for
// DHCP, and the settings refused before they reach the tool.
#include "Platform/Plt_NetworkSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Packs the parts with the first in the highest byte, so IP(192, 168, 1, 20) is 0xC0A80114. Each
// part must be at most 255, since a larger one would spill into its neighbour.
constexpr uint32_t IP(uint32_t inA, uint32_t inB, uint32_t inC, uint32_t inD)
{
    return inA << 24 | inB << 16 | inC << 8 | inD;
}

// The leading false turns DHCP off, and a gateway of 0 stands for none.
Plt_IPv4Setting Static(uint32_t inAddress, uint32_t inMask, uint32_t inGateway)
{
    return {false, inAddress, inMask, inGateway};
}
} // namespace

TEST(Plt_NetworkSetup, TheRunsStoreTheSettingInTheProfileAndThenBringItUp)
{
    using Runs = std::vector<std::vector<std::string>>;
    EXPECT_EQ(
        Plt_IPv4SettingRuns("Local Area Connection",
                            Static(IP(192, 168, 1, 20), IP(255, 255, 255, 0), IP(192, 168, 1, 1))),
        (Runs{{"nmcli", "connection", "modify", "id", "Local Area Connection", "ipv4.method",
               "manual", "ipv4.addresses", "192.168.1.20/24", "ipv4.gateway", "192.168.1.1"},
              {"nmcli", "connection", "up", "id", "Local Area Connection"}}));
    // Without a gateway the argument is still passed, but empty, so that one stored in the profile
    // earlier is cleared.
    EXPECT_EQ(
        Plt_IPv4SettingRuns("wired", Static(IP(10, 1, 2, 3), IP(255, 0, 0, 0), 0))[0],
        (std::vector<std::string>{"nmcli", "connection", "modify", "id", "wired", "ipv4.method",
                                  "manual", "ipv4.addresses", "10.1.2.3/8", "ipv4.gateway", ""}));
    // A default-made setting means DHCP; its empty addresses and gateway clear what a static
    // setting left behind.
    EXPECT_EQ(
        Plt_IPv4SettingRuns("wired", Plt_IPv4Setting{})[0],
        (std::vector<std::string>{"nmcli", "connection", "modify", "id", "wired", "ipv4.method",
                                  "auto", "ipv4.addresses", "", "ipv4.gateway", ""}));
    // A mask with a gap has no prefix length, so the list is empty and nothing would be run.
    EXPECT_THAT(Plt_IPv4SettingRuns("wired", Static(IP(10, 0, 0, 1), IP(255, 0, 255, 0), 0)),
                IsEmpty());
}

TEST(Plt_NetworkSetup, PrefixLengthsAreTheMasksLeadingOnes)
{
    EXPECT_EQ(Plt_PrefixLength(IP(255, 255, 255, 0)), 24);
    EXPECT_EQ(Plt_PrefixLength(IP(255, 255, 240, 0)), 20);
    EXPECT_EQ(Plt_PrefixLength(0xFFFFFFFF), 32);
    EXPECT_EQ(Plt_PrefixLength(0), 0);
    EXPECT_EQ(Plt_PrefixLength(IP(255, 0, 255, 0)), -1);
    EXPECT_EQ(Plt_PrefixLength(IP(0, 255, 255, 255)), -1);
}

// Each refused setting names what is wrong with it.
TEST(Plt_NetworkSetup, SettingsTheNetworkCannotTakeAreRefused)
{
    const struct
    {
        Plt_IPv4Setting mSetting;
        const char* mFault; // empty: accepted
    } cases[] = {
        {Static(IP(192, 168, 1, 20), IP(255, 255, 255, 0), IP(192, 168, 1, 1)), ""},
        {Static(IP(10, 0, 0, 1), IP(255, 255, 255, 252), 0), ""},
        {Static(IP(10, 0, 0, 1), 0xFFFFFFFF, 0), ""},
        {Static(IP(10, 0, 0, 1), IP(255, 0, 255, 0), 0),
         "255.0.255.0 is not a run of leading ones"},
        {Static(IP(10, 0, 0, 1), 0, 0), "0.0.0.0 is not a run of leading ones"},
        {Static(IP(0, 0, 0, 0), IP(255, 255, 255, 0), 0), "IP address 0.0.0.0 is no host"},
        {Static(IP(127, 0, 0, 1), IP(255, 0, 0, 0), 0), "127.0.0.1 is no host"},
        {Static(IP(224, 0, 0, 1), IP(255, 0, 0, 0), 0), "224.0.0.1 is no host"},
        {Static(IP(192, 168, 1, 0), IP(255, 255, 255, 0), 0), "192.168.1.0 is the network's own"},
        {Static(IP(192, 168, 1, 255), IP(255, 255, 255, 0), 0), "or broadcast"},
        {Static(IP(192, 168, 1, 20), IP(255, 255, 255, 0), IP(192, 168, 2, 1)),
         "gateway 192.168.2.1 is outside the network of 192.168.1.20/24"},
        {Static(IP(192, 168, 1, 20), IP(255, 255, 255, 0), IP(192, 168, 1, 20)),
         "is the address itself"},
        {Static(IP(192, 168, 1, 20), IP(255, 255, 255, 0), IP(192, 168, 1, 255)),
         "gateway 192.168.1.255 is the network's own or broadcast"},
        // DHCP takes no addresses.
        {Plt_IPv4Setting{true, 0, IP(255, 0, 255, 0), 0}, ""},
    };
    for (const auto& c : cases)
    {
        const std::string fault = Plt_CheckIPv4Setting(c.mSetting);
        SCOPED_TRACE(fault);
        // An empty expectation needs the exact comparison, because HasSubstr("") would match any
        // fault text.
        if (*c.mFault == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_THAT(fault, HasSubstr(c.mFault));
    }
}
