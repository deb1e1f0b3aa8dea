// What snapshots cover and what a recall leaves alone: data-type scope, strip scope, the
// recall-safe grid, and which recall-safe scopes exist for which strips.
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const DM_StripType cChannel1(eStripType_Input_MicLine, 0);
const DM_StripType cChannel2(eStripType_Input_MicLine, 1);
const DM_StripType cMains1(eStripType_Output_LCR, 0);
const DM_StripType cMains2(eStripType_Output_LCR, 1);
// Indexes are zero based, so index 7 is VCA 8. Its linear index is 162, the last of 163, which
// makes it the strip that shows an off-by-one at the end of a bit array.
const DM_StripType cVCA8(eStripType_VCA, 7);

TEST(DM_SnapshotScopes, DefaultsAndAll)
{
    DM_SnapshotDataTypeScope types;
    // 0x00080180 has bits 7, 8 and 19 set, so the three types asked for below account for the
    // whole default.
    EXPECT_EQ(types.mWords[0], 0x00080180u);
    EXPECT_TRUE(types.Get(eSnapshotDataType_Fader));
    EXPECT_TRUE(types.Get(eSnapshotDataType_Mute));
    EXPECT_TRUE(types.Get(eSnapshotDataType_Tempo));
    // 0x1FFFFF is 21 set bits. The upper 11 bits of the word stay clear even when everything is in
    // scope.
    EXPECT_EQ(DM_SnapshotDataTypeScope(true).mWords[0], 0x1FFFFFu);
    EXPECT_EQ(DM_SnapshotDataTypeScope(false).mWords[0], 0u);

    DM_SnapshotStripScope strips;
    // The three mains strips hold linear indexes 152 to 154 and are the only ones outside the
    // default scope.
    for (int32_t i = 0; i < cMaxNumberStrips; ++i)
        EXPECT_EQ(strips.Get(i), i < 152 || i > 154) << "linear strip " << i;
    // Word 4 holds indexes 128 to 159, so the mains are its bits 24 to 26, the three zeros in
    // 0xF8.
    EXPECT_EQ(strips.mWords[4], 0xF8FFFFFFu);
    // Only indexes 160 to 162 are left for the last word, hence three bits.
    EXPECT_EQ(strips.mWords[5], 7u);
    EXPECT_FALSE(strips.IsStripInScope(cMains1));
    EXPECT_TRUE(strips.IsStripInScope(cVCA8));

    DM_SnapshotStripScope all(true);
    EXPECT_EQ(all.mWords[5], 7u);
    EXPECT_EQ(all.mWords[0], 0xFFFFFFFFu);
    EXPECT_TRUE(DM_SnapshotRecallSafe(true).IsAll());
    // 63 scopes of 163 strips need 10269 bits. Word 320 starts at bit 10240 and holds the last 29
    // of them, which gives 0x1FFFFFFF.
    EXPECT_EQ(DM_SnapshotRecallSafe(true).mWords[320], 0x1FFFFFFFu);
    EXPECT_TRUE(DM_SnapshotRecallSafe().IsNone());
}

TEST(DM_SnapshotScopes, StripScopeGoesThroughTheLinearIndex)
{
    DM_SnapshotStripScope scope(false);
    // The setter returns whether the bit changed, so the same call made twice gives true and then
    // false.
    EXPECT_TRUE(scope.SetStripInScope(DM_StripType(eStripType_Output_Aux, 2), true));
    EXPECT_FALSE(scope.SetStripInScope(DM_StripType(eStripType_Output_Aux, 2), true));
    // The auxes start at linear index 112, so index 2 is 114. Word 3 starts at 96, which leaves
    // bit 18.
    EXPECT_EQ(scope.mWords[3], 1u << (114 - 96));
    EXPECT_TRUE(scope.SetStripInScope(cMains2, true));
    EXPECT_TRUE(scope.Get(153));

    KtLog::Mark mark;
    // A strip of type None must not land on bit 0, which belongs to channel 1. Aux index 16 is one
    // past the last aux and must not read the bit of a neighbouring type.
    EXPECT_FALSE(scope.SetStripInScope(DM_StripType(), true));
    EXPECT_FALSE(scope.IsStripInScope(DM_StripType::Make(eStripType_Output_Aux, 16)));
    EXPECT_FALSE(scope.Get(0));
    // One report for each of the two bad strips; Get(0) is within range and adds none.
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inIndex < tNumberBools' failed"), 2u);
}

TEST(DM_SnapshotRecallSafe, BitsAtScopeTimes163PlusTheLinearIndex)
{
    DM_SnapshotRecallSafe grid;
    // 62 * 163 + 162 = 10268, the very last bit of the grid.
    EXPECT_TRUE(grid.SetSafe(62, cVCA8, true));
    EXPECT_TRUE(grid.Get(10268));
    EXPECT_TRUE(grid.IsSafe(62, cVCA8));
    EXPECT_FALSE(grid.SetSafe(62, cVCA8, true));
    // 1 * 163 + 1 = 164. Channel 1 of the same scope is bit 163 and has to stay clear.
    EXPECT_TRUE(grid.SetSafe(1, cChannel2, true));
    EXPECT_TRUE(grid.Get(164));
    EXPECT_FALSE(grid.IsSafe(1, cChannel1));

    KtLog::Mark mark;
    const std::string text = "'index >= 0 && index < (cMaxNumberStrips * "
                             "eRecallSafeDataScope_TotalNumber)' failed";
    // 63 * 163 + 0 = 10269 is the first index past the end.
    EXPECT_FALSE(grid.IsSafe(63, cChannel1));
    // -1 * 163 + 162 = -1 is the nearest index below the start, so the lower bound is tested at
    // its edge too.
    EXPECT_FALSE(grid.IsSafe(-1, cVCA8));
    EXPECT_FALSE(grid.SetSafe(63, cChannel1, true));
    EXPECT_FALSE(grid.IsSafe(1, DM_StripType()));
    // The write with scope 63 and the strip of type None are reported just like the two reads.
    EXPECT_EQ(KtLog::Count(mark.Since(), text), 4u);
    // Bits 164 and 10268 lie in other words, so a set bit here would mean that a refused call had
    // written to the grid.
    EXPECT_EQ(grid.mWords[0], 0u);
}

TEST(DM_SnapshotRecallSafe, ToggleReachesThePartnerAndForUserSendsTheWholeKind)
{
    DM_SnapshotRecallSafe grid;
    // The third argument is the partner strip, whose bit changes along with that of the first.
    EXPECT_TRUE(grid.ToggleSafe(eRecallSafeDataScope_Fader, cChannel1, cChannel2));
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_Fader, cChannel2));
    // The partner follows the strip's new state, not its own opposite.
    grid.SetSafe(eRecallSafeDataScope_Mute, cChannel2, true);
    grid.ToggleSafe(eRecallSafeDataScope_Mute, cChannel1, cChannel2);
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_Mute, cChannel1));
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_Mute, cChannel2));
    // Both bits are on by now, so a second toggle clears the pair.
    grid.ToggleSafe(eRecallSafeDataScope_Mute, cChannel1, cChannel2);
    EXPECT_FALSE(grid.IsSafe(eRecallSafeDataScope_Mute, cChannel2));

    // Mains strips carry their own bit only.
    grid.ToggleSafe(eRecallSafeDataScope_Fader, cMains1, cMains2);
    EXPECT_TRUE(grid.IsSafe(eRecallSafeDataScope_Fader, cMains1));
    EXPECT_FALSE(grid.IsSafe(eRecallSafeDataScope_Fader, cMains2));

    const DM_StripType zk3(eStripType_Output_ZK, 2);
    // No partner is given, yet the eight ZK strips all change, because user sends are kept safe
    // for the whole kind. The matrix strips are a kind of their own and stay clear.
    grid.ToggleSafe(eRecallSafeDataScope_UserSends, zk3, DM_StripType());
    for (int32_t i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(
            grid.IsSafe(eRecallSafeDataScope_UserSends, DM_StripType(eStripType_Output_ZK, i)));
        EXPECT_FALSE(
            grid.IsSafe(eRecallSafeDataScope_UserSends, DM_StripType(eStripType_Output_Matrix, i)));
    }
    // Other scopes do not spread over the kind: the mix scope of index 2 leaves index 3 alone.
    grid.ToggleSafe(eRecallSafeDataScope_Mix, zk3, DM_StripType());
    EXPECT_FALSE(grid.IsSafe(eRecallSafeDataScope_Mix, DM_StripType(eStripType_Output_ZK, 3)));
}

TEST(DM_SnapshotScopes, LinkedStripsOfAnAdditionHaveNoRepeats)
{
    // Ten slots would hold strip, partner and the eight strips of a kind even if the first two
    // were listed twice.
    DM_StripType strips[10];
    const DM_StripType matrix2(eStripType_Output_Matrix, 1);
    const DM_StripType matrix3(eStripType_Output_Matrix, 2);
    // Strips 2 and 3 are among the eight matrix strips, so the count is 8 and not 10. The
    // assertion stops the test before unfilled slots are read.
    ASSERT_EQ(DM_SnapshotLinkedStrips(eRecallSafeDataScope_UserSends, matrix2, matrix3, strips), 8);
    // The strip itself comes first and its partner second; the rest of the kind follows.
    EXPECT_EQ(strips[0], matrix2);
    EXPECT_EQ(strips[1], matrix3);
    EXPECT_EQ(DM_SnapshotLinkedStrips(eRecallSafeDataScope_Fader, matrix2, matrix3, strips), 2);
    EXPECT_EQ(
        DM_SnapshotLinkedStrips(eRecallSafeDataScope_Fader, cChannel1, DM_StripType(), strips), 1);
}

TEST(DM_SnapshotScopes, AnAdditionReachesTheLinkedStripsOnlyAfterItsOwnSuccess)
{
    const DM_StripType matrix2(eStripType_Output_Matrix, 1);
    std::vector<DM_StripType> added;
    // Records each attempt in order and refuses channel 1 alone, so one callback can play both a
    // failing strip and a failing partner.
    auto add = [&](DM_StripType inStrip)
    {
        added.push_back(inStrip);
        return inStrip != cChannel1;
    };
    // The strip itself is refused, so the result is 0 and channel 2 is never tried.
    EXPECT_EQ(DM_AddStripWithLinked(eRecallSafeDataScope_Fader, cChannel1, cChannel2, add), 0);
    EXPECT_EQ(added, std::vector<DM_StripType>{cChannel1});
    added.clear();
    // Here the partner is refused. The result is still 1, because only the strip's own success
    // counts.
    EXPECT_EQ(DM_AddStripWithLinked(eRecallSafeDataScope_Fader, cChannel2, cChannel1, add), 1);
    EXPECT_EQ(added, (std::vector<DM_StripType>{cChannel2, cChannel1}));
    added.clear();
    // Scope 23 takes in the whole kind: eight calls are made, but the result stays 1, so it is no
    // count of added strips.
    EXPECT_EQ(DM_AddStripWithLinked(23, matrix2, DM_StripType(), add), 1);
    EXPECT_EQ(added.size(), 8u);
    added.clear();
    // A mains strip is added alone even when a partner is passed in, as with the toggle.
    EXPECT_EQ(DM_AddStripWithLinked(eRecallSafeDataScope_Fader, cMains1, cMains2, add), 1);
    EXPECT_EQ(added, std::vector<DM_StripType>{cMains1});
}

// Per scope 0-23 and strip type 1-8 (Channel, FX Return, Aux, Group, Matrix, ZK, Mains, VCA):
// whether the scope exists, in bus modes 0 and 1, then in bus mode 2.
struct AppliesCase
{
    int32_t mScope;
    const char* mModes01;
    const char* mMode2;
};
// Only scopes 6, 11 and 22 differ between the columns, each at the fourth character. In bus mode 2
// groups lose scopes 6 and 11 and gain 22.
const AppliesCase cApplies[] = {
    {0, "00001100", "00001100"},  {1, "11000000", "11000000"},  {2, "11111110", "11111110"},
    {3, "11111110", "11111110"},  {4, "11000000", "11000000"},  {5, "11000000", "11000000"},
    {6, "11010100", "11000100"},  {7, "11111111", "11111111"},  {8, "11111111", "11111111"},
    {9, "00000001", "00000001"},  {10, "11111111", "11111111"}, {11, "11010000", "11000000"},
    {12, "11000000", "11000000"}, {13, "11111110", "11111110"}, {14, "11111110", "11111110"},
    {15, "00001100", "00001100"}, {16, "10000000", "10000000"}, {17, "11101010", "11101010"},
    {18, "10000000", "10000000"}, {19, "10000000", "10000000"}, {20, "10000000", "10000000"},
    {21, "10000000", "10000000"}, {22, "00100000", "00110000"}, {23, "00001100", "00001100"},
};

TEST(DM_SnapshotScopes, DataTypeAppliesToStripFollowsTheTableAndTheBusMode)
{
    Kt::Kt_FakeStripConfiguration configuration;
    for (int32_t mode = 0; mode <= 2; ++mode)
    {
        // The function under test takes no bus mode argument; it follows the mode set here, so
        // this must come before the calls.
        configuration.mBusMode = mode;
        for (const AppliesCase& c : cApplies)
        {
            const char* expected = mode == 2 ? c.mMode2 : c.mModes01;
            EXPECT_FALSE(DM_SnapshotDataTypeAppliesToStrip(c.mScope, eStripType_None));
            // Types count from 1 and the text from 0, hence type - 1.
            for (int32_t type = 1; type <= 8; ++type)
                EXPECT_EQ(DM_SnapshotDataTypeAppliesToStrip(c.mScope, type),
                          expected[type - 1] == '1')
                    << "scope " << c.mScope << " type " << type << " bus mode " << mode;
        }
    }

    KtLog::Mark mark;
    // Scope 24 fits the recall-safe grid, which has 63 scopes, but has no row in this table, so it
    // is reported and answered with false.
    EXPECT_FALSE(DM_SnapshotDataTypeAppliesToStrip(24, eStripType_Input_MicLine));
    EXPECT_FALSE(DM_SnapshotDataTypeAppliesToStrip(-1, eStripType_VCA));
    // Type None answers before the scope is looked at.
    EXPECT_FALSE(DM_SnapshotDataTypeAppliesToStrip(40, eStripType_None));
    EXPECT_EQ(KtLog::Count(mark.Since(), "'false' failed"), 2u);
}
} // namespace
