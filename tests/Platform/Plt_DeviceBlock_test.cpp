#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_DeviceBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace
{
constexpr const char* kName = "Kestro Device - Test";

bool Fill(uint8_t* inBlock, uint64_t inSize, void* inContext)
{
    const bool zeroed =
        std::all_of(inBlock, inBlock + inSize, [](uint8_t inByte) { return inByte == 0; });
    inBlock[0] = *static_cast<uint8_t*>(inContext);
    errno = EDOM;
    return zeroed && inBlock[0] != 0;
}

class Plt_DeviceBlockTest : public testing::Test
{
protected:
    void TearDown() override { Plt_DeviceBlock::Remove(kName); }
};
} // namespace

TEST_F(Plt_DeviceBlockTest, OutlivesItsLastUserUntilRemoved)
{
    uint8_t mark = 7;
    {
        Plt_DeviceBlock block;
        ASSERT_TRUE(block.Create(kName, 10000, Fill, &mark));
        EXPECT_EQ(10000u, block.Size());
        block.View()[9999] = 42;
    }
    Plt_DeviceBlock again;
    ASSERT_TRUE(again.Open(kName));
    EXPECT_EQ(7, again.View()[0]);
    EXPECT_EQ(42, again.View()[9999]);
    again.Close();

    EXPECT_TRUE(Plt_DeviceBlock::Remove(kName));
    EXPECT_FALSE(again.Open(kName));
    EXPECT_EQ(ENOENT, errno);
    EXPECT_FALSE(Plt_DeviceBlock::Remove(kName));
}

TEST_F(Plt_DeviceBlockTest, IsReplacedOnlyWhenNobodyMapsIt)
{
    uint8_t mark = 1;
    Plt_DeviceBlock user;
    ASSERT_TRUE(user.Create(kName, 4096, Fill, &mark));
    Plt_DeviceBlock other;
    mark = 2;
    EXPECT_FALSE(other.Create(kName, 4096, Fill, &mark));
    EXPECT_EQ(EBUSY, errno);

    user.Close();
    ASSERT_TRUE(other.Create(kName, 8192, Fill, &mark));
    ASSERT_TRUE(user.Open(kName));
    EXPECT_EQ(8192u, user.Size());
    EXPECT_EQ(2, user.View()[0]);
}

TEST_F(Plt_DeviceBlockTest, ARefusedInitialisationLeavesNoBlock)
{
    uint8_t mark = 0; // Fill refuses a zero mark
    Plt_DeviceBlock block;
    EXPECT_FALSE(block.Create(kName, 4096, Fill, &mark));
    EXPECT_EQ(EDOM, errno);
    EXPECT_FALSE(block.IsOpen());
    EXPECT_FALSE(block.Open(kName));
}

TEST(Plt_DSPCode, GivesAStandInOfEachProgramsSize)
{
    uint32_t size = 0;
    const uint32_t* master = Plt_FindDSPCode(5, &size);
    ASSERT_NE(nullptr, master);
    EXPECT_EQ(188636u, size);
    EXPECT_EQ(size / 4, master[0]);
    EXPECT_EQ(kPlt_DSPCodeStandIn, master[1]);
    EXPECT_EQ(5u, master[2]);
    EXPECT_EQ(0u, master[size / 4 - 1]);
    EXPECT_EQ(master, Plt_FindDSPCode(5)); // used in place
    EXPECT_EQ(6855u, Plt_FindDSPCode(12)[0]);
    EXPECT_EQ(nullptr, Plt_FindDSPCode(3));
    EXPECT_EQ(nullptr, Plt_FindDSPCode(13));
}
