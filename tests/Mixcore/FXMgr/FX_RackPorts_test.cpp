// The rack's port pools from the effect send and return signals: the graphic EQs' signals left
// out in runs rounded up to eight, and the ports in signal order.
#include "Mixcore/FXMgr/FX_RackPorts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Forward slots are the signal's number, reverse slots its negative.
int32_t SlotOf(int32_t inSignal, bool inForward)
{
    return inForward ? inSignal : -inSignal;
}

TEST(FX_RackPorts, TheGraphicEQsSignalsAreLeftOutInRunsOfEight)
{
    struct Case
    {
        int32_t mGEQs;
        size_t mPorts;
        bool mLeftOut; // send 2155 and return 2691 are left out
    };
    for (const Case& c : {Case{0, 155, false}, Case{1, 139, true}, Case{8, 139, true},
                          Case{9, 123, true}, Case{24, 107, true}})
    {
        std::deque<int32_t> inputs;
        std::deque<int32_t> outputs;
        FX_FillPortPools(SlotOf, c.mGEQs, inputs, outputs);
        EXPECT_EQ(inputs.size(), c.mPorts) << c.mGEQs;
        EXPECT_EQ(outputs.size(), c.mPorts) << c.mGEQs;
        EXPECT_EQ(inputs.front(), 2048);
        EXPECT_EQ(outputs.front(), -2560);
        EXPECT_TRUE(std::is_sorted(inputs.begin(), inputs.end())) << c.mGEQs;
        const bool found = std::find(inputs.begin(), inputs.end(), 2155) != inputs.end();
        EXPECT_EQ(found, !c.mLeftOut) << c.mGEQs;
        const bool returnFound = std::find(outputs.begin(), outputs.end(), -2691) != outputs.end();
        EXPECT_EQ(returnFound, !c.mLeftOut) << c.mGEQs;
    }
    // Eight graphic EQs: sends 2155-2162 and 2179-2186 are out, 2163 and 2187 are in.
    std::deque<int32_t> inputs;
    std::deque<int32_t> outputs;
    FX_FillPortPools(SlotOf, 8, inputs, outputs);
    for (int32_t signal : {2154, 2163, 2178, 2187, 2202})
        EXPECT_NE(std::find(inputs.begin(), inputs.end(), signal), inputs.end()) << signal;
    for (int32_t signal : {2155, 2162, 2179, 2186})
        EXPECT_EQ(std::find(inputs.begin(), inputs.end(), signal), inputs.end()) << signal;
}
} // namespace
