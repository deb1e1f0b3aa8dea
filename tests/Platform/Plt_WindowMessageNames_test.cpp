// Registered window messages: one number per name, the same in every program of the namespace.
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
uint32_t PeerNumber(const std::string& inName)
{
    std::string output;
    EXPECT_EQ(Kt::RunProgram("plt_peer", {"message", inName}, &output), 0);
    return static_cast<uint32_t>(std::stoul(output));
}
} // namespace

TEST(PltWindowMessageNames, EachNameHasOneNumberInEveryProgramWhateverItsCase)
{
    const uint32_t first = Plt_RegisterWindowMessage("VNC Integration Protocol Message");
    const uint32_t second = Plt_RegisterWindowMessage("KAZ WinVNC Get Status");
    EXPECT_GE(first, kPlt_FirstRegisteredMessage);
    EXPECT_NE(first, second);
    EXPECT_EQ(Plt_RegisterWindowMessage("vnc integration protocol MESSAGE"), first);

    // Another program finds the numbers, and a name it registers first is found here.
    EXPECT_EQ(PeerNumber("KAZ WinVNC Get Status"), second);
    const uint32_t third = PeerNumber("KAZ WinVNC Disable");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(Plt_RegisterWindowMessage("KAZ WinVNC Disable"), third);
}

TEST(PltWindowMessageNames, AnEmptyNameOrALineBreakHasNoNumber)
{
    EXPECT_EQ(Plt_RegisterWindowMessage(""), 0u);
    EXPECT_EQ(Plt_RegisterWindowMessage("two\nlines"), 0u);
}

// Mended: the table stayed in the runtime folder after every program had ended.
TEST(PltWindowMessageNames, TheTableLastsWhileAProgramThatRegisteredANameRuns)
{
    Plt_RuntimeFolder folder;
    ASSERT_TRUE(folder.Open());
    const std::filesystem::path table = folder.Path() + "/window-messages";
    // A program that registered a name and ended leaves no table behind.
    EXPECT_EQ(PeerNumber("KAZ WinVNC Get Status"), kPlt_FirstRegisteredMessage);
    EXPECT_FALSE(std::filesystem::exists(table));

    // While this one holds it, another program's end leaves the table and its numbers.
    EXPECT_EQ(Plt_RegisterWindowMessage("VNC Integration Protocol Message"),
              kPlt_FirstRegisteredMessage);
    EXPECT_EQ(PeerNumber("KAZ WinVNC Disable"), kPlt_FirstRegisteredMessage + 1);
    EXPECT_TRUE(std::filesystem::exists(table));
    EXPECT_EQ(PeerNumber("KAZ WinVNC Disable"), kPlt_FirstRegisteredMessage + 1);
}
