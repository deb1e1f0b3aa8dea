#include "Hookvane/KeyboardFilter.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t cWin = kShell_Win;
constexpr uint32_t cCtrlShift = kShell_Ctrl | kShell_Shift;
constexpr uint32_t cVK_Escape = 0x1B;
constexpr uint32_t cVK_Space = 0x20;
constexpr uint32_t cVK_F1 = 0x70;

// A filter of a console's machine that is no development PC (so that the sets start disabled),
// with short access codes of the test's own.
class KeyboardFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFilter.Fill(false, true);
        mFilter.SetSequences({{cCtrlShift, '1'}, {cCtrlShift, '2'}, {cCtrlShift, '3'}},
                             {{cCtrlShift, '7'}, {cCtrlShift, '8'}});
    }
    // The key's result: swallowed, and the requests it asked for.
    bool Press(uint32_t inMask, uint32_t inKey, bool inSystemKey = false)
    {
        return mFilter.OnKeyDown(inSystemKey, inKey, 0, inMask, mRequests);
    }
    std::vector<std::pair<int32_t, int32_t>> Requests()
    {
        std::vector<std::pair<int32_t, int32_t>> requests;
        for (const Shell_Request& request : mRequests)
            requests.emplace_back(request.mCommand, request.mParameter);
        mRequests.clear();
        return requests;
    }

    Shell_KeyboardFilter mFilter;
    std::vector<Shell_Request> mRequests;
};
using Pairs = std::vector<std::pair<int32_t, int32_t>>;
} // namespace

TEST_F(KeyboardFilterTest, ShortcutsPostOnlyWhenTheirSetIsEnabled)
{
    struct Case
    {
        uint32_t mMask;
        uint32_t mKey;
        Pairs mNone;    // no set enabled
        Pairs mSupport; // the Support set
        Pairs mExpert;  // both sets
    };
    const Case cases[] = {
        {cCtrlShift, 'A', {{62, 0}}, {{62, 0}}, {{62, 0}}},
        {cWin, cVK_Escape, {}, {{6, 0}}, {{6, 0}}},
        {cWin, 'A', {}, {}, {{63, 0}}},
        {cWin | kShell_Shift, cVK_F1 + 1, {}, {{15, 1}}, {{15, 1}}},
        {cWin | kShell_Shift | kShell_Alt, cVK_F1 + 5, {}, {}, {{16, 5}}},
        {cCtrlShift, cVK_F1 + 2, {}, {{68, 0}}, {{68, 0}}},
    };
    for (int set = 0; set < 3; ++set)
    {
        if (set == 1)
            mFilter.EnableSupport();
        if (set == 2)
            mFilter.EnableExpert();
        for (const Case& test : cases)
        {
            // Alt comes from a system key-down, never from the mask.
            const bool alt = (test.mMask & kShell_Alt) != 0;
            EXPECT_TRUE(Press(test.mMask & ~kShell_Alt, test.mKey, alt)) << test.mKey;
            EXPECT_EQ(Requests(), set == 0   ? test.mNone
                                  : set == 1 ? test.mSupport
                                             : test.mExpert)
                << "set " << set << ", key " << test.mKey;
        }
    }
}

TEST_F(KeyboardFilterTest, KeysOutsideTheMapPassAndAltSpaceIsOnlySwallowed)
{
    mFilter.EnableExpert();
    EXPECT_FALSE(Press(cWin, 'E'));       // the console's machine only
    EXPECT_FALSE(Press(0, 'Q'));          // no modifier
    EXPECT_FALSE(Press(kShell_Alt, 'A')); // Alt is no mask bit of its own
    EXPECT_FALSE(Press(0, 0));
    EXPECT_TRUE(Press(0, cVK_Space, true));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(KeyboardFilterTest, TheMachineDecidesWhichShortcutsExist)
{
    Shell_KeyboardFilter console;
    console.Fill(true, false);
    std::vector<Shell_Request> requests;
    EXPECT_TRUE(console.OnKeyDown(false, 'Q', 0, kShell_Ctrl, requests));
    // The power key works as the sleep key.
    EXPECT_TRUE(console.OnKeyDown(false, 0xFF, 0x5E, 0, requests));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mCommand, 5);
    EXPECT_EQ(requests[1].mCommand, 5);
    // Stand-alone: no data model to kill, no plug-in racks.
    EXPECT_FALSE(Press(cWin | cCtrlShift, 'B'));
    EXPECT_FALSE(Press(cCtrlShift, 'R'));
}

// Each sequence enables its set; its steps are taken and a wrong chord starts it anew.
TEST_F(KeyboardFilterTest, SequencesEnableTheirSets)
{
    EXPECT_TRUE(Press(cCtrlShift, '1'));
    EXPECT_TRUE(Press(cCtrlShift, '2'));
    EXPECT_FALSE(Press(cCtrlShift, 'Z')); // wrong: back to the start
    EXPECT_TRUE(Press(cCtrlShift, '1'));
    EXPECT_TRUE(Press(cCtrlShift, '1')); // wrong, but the first step again
    EXPECT_TRUE(Press(cCtrlShift, '2'));
    EXPECT_FALSE(mFilter.IsSupportEnabled());
    EXPECT_TRUE(Press(cCtrlShift, '3'));
    EXPECT_TRUE(mFilter.IsSupportEnabled());
    EXPECT_FALSE(mFilter.IsExpertEnabled());
    // An enabled set's sequence is no longer followed.
    EXPECT_FALSE(Press(cCtrlShift, '1'));

    EXPECT_TRUE(Press(cCtrlShift, '7'));
    EXPECT_TRUE(Press(cCtrlShift, '8'));
    EXPECT_TRUE(mFilter.IsExpertEnabled());
    EXPECT_TRUE(Requests().empty());
}
