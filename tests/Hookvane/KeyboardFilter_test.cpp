/*
 * Checks what a keyboard filter does with a key-down: whether it swallows the key, and which
 * requests it adds to the caller's list. Both depend on the kind of machine given to Fill, and the
 * requests also on the Support and Expert sets, which are enabled directly or by a sequence of
 * chords. A table of shortcuts is run through new filters for three machines and three levels of
 * enabled sets, with the expected result worked out from each row. Smaller tests cover keys
 * outside the table, the machines' differences and the sequences.
 */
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
        // The first list enables Support and the second Expert. They share no chord, so a step of
        // one is never taken for a step of the other.
        mFilter.SetSequences({{cCtrlShift, '1'}, {cCtrlShift, '2'}, {cCtrlShift, '3'}},
                             {{cCtrlShift, '7'}, {cCtrlShift, '8'}});
    }
    // The key's result: swallowed, and the requests it asked for.
    bool Press(uint32_t inMask, uint32_t inKey, bool inSystemKey = false)
    {
        return mFilter.OnKeyDown(inSystemKey, inKey, 0, inMask, mRequests);
    }
    // Hands over the requests as pairs, which can be compared and printed, and empties the list so
    // that a later call gives only newer ones.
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

namespace
{
// Which machines have a shortcut.
enum class Machine
{
    Any,
    Embedded,      // the console's machine only
    PC,            // neither the console's machine nor stand-alone
    NotStandAlone, // the console's machine or a PC
};
// Serves both as what a row needs and as what the table test has enabled. Expert covers Support
// there, and the number in a failure message is the position here: 0, 1 or 2.
enum class Set
{
    None,
    Support,
    Expert,
};
// A only marks a row as a system key-down; it is taken out of the mask before the filter sees it.
constexpr uint32_t W = kShell_Win, S = kShell_Shift, C = kShell_Ctrl, A = kShell_Alt;
constexpr uint32_t cVK_Enter = 0x0D;
constexpr uint32_t cVK_Delete = 0x2E;
constexpr uint32_t cVK_Sleep = 0x5F;
// Counts from 1, as the keys do: F(1) is 0x70 and F(12) is 0x7B.
constexpr uint32_t F(int inNumber)
{
    return cVK_F1 + inNumber - 1;
}
struct Shortcut
{
    uint32_t mMask; // Alt: a system key-down
    uint32_t mKey;
    int32_t mRequest; // 0: swallowed only
    int32_t mParameter;
    Set mSet;
    Machine mMachine;
};
// The whole shortcut map, row by row.
const Shortcut cShortcuts[] = {
    {0, cVK_Sleep, 5, 0, Set::None, Machine::Embedded},
    {A, cVK_Space, 0, 0, Set::None, Machine::Any},
    {C, 'Q', 5, 0, Set::None, Machine::Embedded},
    {W, cVK_Escape, 6, 0, Set::Support, Machine::Any},
    {W, cVK_Delete, 18, 0, Set::Support, Machine::Any},
    {W, cVK_Enter, 17, 0, Set::Support, Machine::Any},
    {W, cVK_Space, 27, 0, Set::Support, Machine::Any},
    {W, F(1), 44, 0, Set::Support, Machine::Any},
    {W, F(2), 29, 0, Set::Support, Machine::Any},
    {W, F(3), 28, 0, Set::Support, Machine::Any},
    {W, F(4), 21, 0, Set::Support, Machine::Any},
    {W, F(5), 19, 0, Set::Support, Machine::Any},
    {W, F(6), 26, 0, Set::Support, Machine::Embedded},
    {W, F(7), 22, 0, Set::Support, Machine::Any},
    {W, F(8), 24, 0, Set::Support, Machine::Any},
    {W, F(9), 60, 0, Set::Support, Machine::Any},
    {W, F(11), 42, 0, Set::Support, Machine::Any},
    {W, 'A', 63, 0, Set::Expert, Machine::Any},
    {W, 'C', 33, 0, Set::Support, Machine::Any},
    {W, 'D', 72, 0, Set::Expert, Machine::Any},
    {W, 'E', 10, 0, Set::Support, Machine::Embedded},
    {W, 'F', 37, 0, Set::Expert, Machine::PC},
    {W, 'G', 39, 0, Set::Support, Machine::Any},
    {W, 'H', 30, 0, Set::Support, Machine::Any},
    {W, 'I', 54, 0, Set::Support, Machine::Any},
    {W, 'J', 51, 0, Set::Expert, Machine::Any},
    {W, 'K', 31, 0, Set::Support, Machine::Any},
    {W, 'L', 32, 0, Set::Support, Machine::Any},
    {W, 'M', 73, 0, Set::Support, Machine::Any},
    {W, 'N', 49, 0, Set::Support, Machine::Any},
    {W, 'O', 74, 0, Set::Support, Machine::Any},
    {W, 'P', 40, 0, Set::Support, Machine::Any},
    {W, 'Q', 53, 0, Set::Support, Machine::Any},
    {W, 'R', 8, 0, Set::Support, Machine::Embedded},
    {W, 'S', 41, 0, Set::Support, Machine::Any},
    {W, 'T', 56, 0, Set::Support, Machine::Any},
    {W, 'U', 61, 0, Set::Support, Machine::Any},
    {W, 'V', 47, 0, Set::Expert, Machine::Any},
    {W, 'W', 48, 0, Set::Expert, Machine::Any},
    {W, 'X', 50, 0, Set::Expert, Machine::Any},
    {W, 'Y', 46, 0, Set::Expert, Machine::Any},
    {W, 'Z', 52, 0, Set::Expert, Machine::Any},
    {W | S, cVK_Enter, 35, 0, Set::Support, Machine::Any},
    {W | S, F(1), 15, 0, Set::Support, Machine::Any},
    {W | S, F(2), 15, 1, Set::Support, Machine::Any},
    {W | S, F(3), 15, 2, Set::Support, Machine::Any},
    {W | S, F(4), 15, 3, Set::Support, Machine::Any},
    {W | S, F(5), 15, 4, Set::Support, Machine::Any},
    {W | S, F(6), 15, 5, Set::Support, Machine::Any},
    {W | S, F(11), 36, 0, Set::Support, Machine::Any},
    {W | S, F(12), 34, 0, Set::Support, Machine::Any},
    {W | S, 'G', 38, 0, Set::Support, Machine::Any},
    {W | S, 'T', 55, 0, Set::Expert, Machine::Embedded},
    {W | S | A, F(1), 16, 0, Set::Expert, Machine::Any},
    {W | S | A, F(2), 16, 1, Set::Expert, Machine::Any},
    {W | S | A, F(3), 16, 2, Set::Expert, Machine::Any},
    {W | S | A, F(4), 16, 3, Set::Expert, Machine::Any},
    {W | S | A, F(5), 16, 4, Set::Expert, Machine::Any},
    {W | S | A, F(6), 16, 5, Set::Expert, Machine::Any},
    {W | C | S, 'B', 66, 0, Set::Expert, Machine::NotStandAlone},
    {C | S, 'A', 62, 0, Set::None, Machine::Any},
    {C | S, 'L', 57, 0, Set::Support, Machine::Any},
    {C | S, 'M', 58, 0, Set::None, Machine::Any},
    {C | S, 'N', 75, 0, Set::Expert, Machine::Embedded},
    {C | S, 'O', 65, 0, Set::Support, Machine::NotStandAlone},
    {C | S, 'R', 64, 0, Set::Support, Machine::NotStandAlone},
    {C | S, 'U', 43, 0, Set::None, Machine::Embedded},
    {C | S, 'V', 59, 0, Set::None, Machine::Any},
    {C | S, F(2), 67, 0, Set::Support, Machine::Any},
    {C | S, F(3), 68, 0, Set::Support, Machine::Any},
    {C | S, F(4), 69, 0, Set::Support, Machine::Any},
    {C | S, F(5), 70, 0, Set::Support, Machine::Any},
    {C | S, F(6), 71, 0, Set::Support, Machine::Any},
};

// Follows Fill's two flags. With both false the machine is a PC, the one case in which Win+F
// exists; Ctrl+Shift+O exists there and on the console's machine, but not stand-alone.
bool Exists(Machine inMachine, bool inEmbedded, bool inStandAlone)
{
    switch (inMachine)
    {
    case Machine::Embedded:
        return inEmbedded;
    case Machine::PC:
        return !inEmbedded && !inStandAlone;
    case Machine::NotStandAlone:
        return !inStandAlone;
    default:
        return true;
    }
}
} // namespace

// Every row of the map on each kind of machine and with each set enabled: a shortcut the machine
// has is swallowed and posts its request when its set allows it; one it lacks passes.
TEST_F(KeyboardFilterTest, EveryShortcutPostsOnItsMachinesWhenItsSetIsEnabled)
{
    const std::pair<bool, bool> machines[] = {{true, false}, {false, false}, {false, true}};
    for (const auto& [embedded, standAlone] : machines)
        for (Set enabled : {Set::None, Set::Support, Set::Expert})
        {
            // A new filter for each combination, since a set enabled in one round would otherwise
            // stay enabled in the next.
            Shell_KeyboardFilter filter;
            filter.Fill(embedded, standAlone);
            // Neither chord is in the table, so no row can advance a sequence and enable a set
            // halfway through.
            filter.SetSequences({{cCtrlShift, '1'}}, {{cCtrlShift, '2'}});
            if (enabled != Set::None)
                filter.EnableSupport();
            if (enabled == Set::Expert)
                filter.EnableExpert();
            for (const Shortcut& row : cShortcuts)
            {
                const bool exists = Exists(row.mMachine, embedded, standAlone);
                // Win+A needs Expert, so it is allowed only in the third round; Win+C needs
                // Support and is allowed in the second and third; Ctrl+Shift+A needs no set and is
                // allowed in all three.
                const bool allowed = row.mSet == Set::None ||
                                     (row.mSet == Set::Support && enabled != Set::None) ||
                                     enabled == Set::Expert;
                std::vector<Shell_Request> requests;
                // Alt comes from a system key-down, never from the mask.
                const bool swallowed =
                    filter.OnKeyDown((row.mMask & A) != 0, row.mKey, 0, row.mMask & ~A, requests);
                Pairs posted;
                for (const Shell_Request& request : requests)
                    posted.emplace_back(request.mCommand, request.mParameter);
                const Pairs expected = exists && allowed && row.mRequest != 0
                                           ? Pairs{{row.mRequest, row.mParameter}}
                                           : Pairs{};
                // Only the machine decides here: with no set enabled, Win+C is still swallowed
                // although it posts nothing.
                EXPECT_EQ(swallowed, exists)
                    << "mask " << row.mMask << ", key " << row.mKey << ", embedded " << embedded
                    << ", stand-alone " << standAlone;
                EXPECT_EQ(posted, expected)
                    << "mask " << row.mMask << ", key " << row.mKey << ", embedded " << embedded
                    << ", stand-alone " << standAlone << ", sets " << static_cast<int>(enabled);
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
    // The fixture's filter is stand-alone, so the console's keys need a filter of their own; no
    // set has to be enabled for them.
    Shell_KeyboardFilter console;
    console.Fill(true, false);
    std::vector<Shell_Request> requests;
    EXPECT_TRUE(console.OnKeyDown(false, 'Q', 0, kShell_Ctrl, requests));
    // The power key works as the sleep key.
    EXPECT_TRUE(console.OnKeyDown(false, 0xFF, 0x5E, 0, requests));
    // Stops the test when a request is missing, since the next two lines index the list. Both keys
    // post 5, as Ctrl+Q and the sleep key do in the table.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mCommand, 5);
    EXPECT_EQ(requests[1].mCommand, 5);
    // Stand-alone: no data model to kill, no plug-in racks.
    EXPECT_FALSE(Press(cWin | cCtrlShift, 'B'));
    // Both chords are in the table for machines that are not stand-alone, so here they pass
    // instead of being swallowed.
    EXPECT_FALSE(Press(cCtrlShift, 'R'));
}

// Each sequence enables its set; its steps are taken and a wrong chord starts it anew.
TEST_F(KeyboardFilterTest, SequencesEnableTheirSets)
{
    EXPECT_TRUE(Press(cCtrlShift, '1'));
    EXPECT_TRUE(Press(cCtrlShift, '2'));
    // Z is neither a step nor a shortcut, so it passes and the two steps already taken are lost.
    EXPECT_FALSE(Press(cCtrlShift, 'Z')); // wrong: back to the start
    EXPECT_TRUE(Press(cCtrlShift, '1'));
    // With 2 expected, this 1 fails the sequence but is at once taken as its first step: 2 and 3
    // are enough to finish it.
    EXPECT_TRUE(Press(cCtrlShift, '1')); // wrong, but the first step again
    EXPECT_TRUE(Press(cCtrlShift, '2'));
    EXPECT_FALSE(mFilter.IsSupportEnabled());
    EXPECT_TRUE(Press(cCtrlShift, '3'));
    EXPECT_TRUE(mFilter.IsSupportEnabled());
    EXPECT_FALSE(mFilter.IsExpertEnabled());
    // An enabled set's sequence is no longer followed.
    EXPECT_FALSE(Press(cCtrlShift, '1'));

    // The Expert sequence is followed on its own and still works after the Support one has ended.
    EXPECT_TRUE(Press(cCtrlShift, '7'));
    EXPECT_TRUE(Press(cCtrlShift, '8'));
    EXPECT_TRUE(mFilter.IsExpertEnabled());
    // The swallowed steps are consumed by the filter and post no request.
    EXPECT_TRUE(Requests().empty());
}
