/*
 * Checks the static functions of LS_NetworkConfig: the formatting of addresses, the static
 * settings, the computer's name, the address text and the opening of a firewall port. Some results
 * depend on the machine that runs the tests, so those cases compare the functions with each other
 * or skip instead of expecting fixed values. The firewall case changes the shared installation
 * setting between its calls and puts it back before its closing checks.
 */
#include "Shared/LS_NetworkConfig.h"

#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

TEST(NetworkConfig, AddressesAreDottedMostSignificantByteFirst)
{
    // The highest byte comes first: 0x0A000001 splits into 0x0A, 0, 0 and 1, which gives 10.0.0.1.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x0A000001, "10.0.0.1"}, {0xFFFFFF00, "255.255.255.0"}, {0, "0.0.0.0"}};
    for (const auto& [address, text] : cases)
    {
        EXPECT_STREQ(LS_NetworkConfig::FormatIPAddress(address).c_str(), text);
        // As a signed number 0xFFFFFF00 is -256; it must give the same text, with no sign carried
        // into the bytes.
        EXPECT_STREQ(LS_NetworkConfig::FormatIPAddress(static_cast<int32_t>(address)).c_str(),
                     text);
    }
}

TEST(NetworkConfig, StaticValuesAreTheEnteredOnesOrTheirDefaults)
{
    // The root is set before any read, as the settings are looked up beneath it. The three
    // defaults hold only while nothing has been entered there.
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    EXPECT_EQ(LS_NetworkConfig::GetStaticIPAddress(), 0x0A000001u);
    EXPECT_EQ(LS_NetworkConfig::GetStaticSubnetMask(), 0xFFFFFF00u);
    EXPECT_EQ(LS_NetworkConfig::GetStaticGateway(), 0x0A000001u);
    // 0xC0A80101 is 192.168.1.1. A failed write ends the test here, since the next read would then
    // just return the default 10.0.0.1.
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Static Gateway Entered", uint32_t(0xC0A80101)));
    EXPECT_EQ(LS_NetworkConfig::GetStaticGateway(), 0xC0A80101u);
}

// Off the console's machine the machine's name is the user's: it is read, never changed.
TEST(NetworkConfig, TheComputersNameIsReadButNotChangedOffTheConsole)
{
    const Cmn_String name = LS_NetworkConfig::GetComputerName();
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_FALSE(LS_NetworkConfig::SetComputerName("kestro-test"));
    EXPECT_STREQ(LS_NetworkConfig::GetComputerName().c_str(), name.c_str());
}

// The text of the first adapter: its addresses and where they came from, or what is missing.
TEST(NetworkConfig, TheAddressTextTellsItsSource)
{
    // The text is copied into a std::string at once, because the returned temporary is gone after
    // this statement.
    const std::string text = LS_NetworkConfig::GetIPAddressText(true).c_str();
    // Without an adapter there is no source to compare, and DHCP has to count as enabled.
    if (text == "<No Network Adapter>")
    {
        EXPECT_TRUE(LS_NetworkConfig::IsDHCPEnabled());
        return;
    }
    const std::string source =
        LS_NetworkConfig::IsDHCPEnabled() ? " (Assigned by DHCP)" : " (Manually Configured)";
    // Both sizes are unsigned: with a text shorter than the source, the subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(text.size(), source.size()) << text;
    EXPECT_EQ(text.substr(text.size() - source.size()), source);
    EXPECT_EQ(text.substr(0, text.size() - source.size()),
              std::string(LS_NetworkConfig::GetIPAddressText(false).c_str()));
}

// Only the console's machine opens a port, through the firewall tool's argument list, for its
// local subnet; a bad protocol counts as TCP, a bad port opens nothing.
TEST(NetworkConfig, AFirewallPortIsOpenedForTheLocalSubnetOnTheConsoleOnly)
{
    // Collects the requests made by OpenFirewallPort, so it has to exist before the first call.
    Plt_RecordingSystemActions actions;
    EXPECT_FALSE(LS_NetworkConfig::OpenFirewallPort(0, 5900, "VNC"));
    EXPECT_TRUE(actions.Requests().empty());

    const Cmn_String subnet = LS_NetworkConfig::GetLocalSubnet();
    // The skip comes before the installation is switched, so leaving here has nothing to put back.
    if (subnet.IsEmpty())
        GTEST_SKIP() << "this machine has no network address";
    EXPECT_THAT(subnet.c_str(), testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+/[0-9]+"));
    LS_TestSupport::SetInstallation(true, false);
    EXPECT_TRUE(LS_NetworkConfig::OpenFirewallPort(1, 5900, "Remote Desktop"));
    // 7 is no known protocol, so the request must carry tcp, as checked in the second entry below.
    EXPECT_TRUE(LS_NetworkConfig::OpenFirewallPort(7, 80, "Web"));
    // 65536 is one past the highest port, 65535, and must not reach the recorder.
    EXPECT_FALSE(LS_NetworkConfig::OpenFirewallPort(0, 65536, "Too far"));
    // From here on the recorder answers with failure. The request for port 22 is still recorded,
    // which makes three in all: 5900, 80 and 22.
    actions.SetResult(false);
    EXPECT_FALSE(LS_NetworkConfig::OpenFirewallPort(0, 22, "Shell"));
    // Put back before the ASSERT below, which would leave the test early and the setting switched
    // for later tests.
    LS_TestSupport::SetInstallation(false, true);

    const auto requests = actions.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::string from = subnet.c_str();
    EXPECT_EQ(requests[0].mFile, "ufw");
    EXPECT_EQ(requests[0].mParameters,
              (std::vector<std::string>{"allow", "proto", "udp", "from", from, "to", "any", "port",
                                        "5900", "comment", "Remote Desktop"}));
    // Counted as in the list above: after "allow" and "proto", index 2 is the protocol; index 8
    // follows "port".
    EXPECT_EQ(requests[1].mParameters[2], "tcp");
    EXPECT_EQ(requests[1].mParameters[8], "80");
}
