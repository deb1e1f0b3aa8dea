// Bit masks over 32-bit words and fixed-capacity in-place lists.
#include "LSCmn/Cmn_BitMask.h"
#include "LSCmn/Cmn_FixedArray.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
TEST(Cmn_BitMask, BitsLieInWordsAndSetTellsWhetherTheyChanged)
{
    Cmn_BitMask<40> mask;
    static_assert(sizeof(mask) == 8);
    EXPECT_TRUE(mask.Set(0, true));
    EXPECT_FALSE(mask.Set(0, true));
    EXPECT_TRUE(mask.Set(33, true));
    EXPECT_TRUE(mask.Set(39, true));
    EXPECT_EQ(mask.mWords[0], 1u);
    EXPECT_EQ(mask.mWords[1], (1u << 1) | (1u << 7));
    EXPECT_TRUE(mask.Get(33));
    EXPECT_FALSE(mask.Get(32));
    EXPECT_TRUE(mask.Set(33, false));
    EXPECT_FALSE(mask.Set(33, false));
    EXPECT_FALSE(mask.Get(33));

    mask.SetAll(true);
    EXPECT_EQ(mask.mWords[1], 0xFFu); // only the mask's own bits
    EXPECT_TRUE(mask.IsAll());
    mask.Set(5, false);
    EXPECT_FALSE(mask.IsAll());
    mask.SetAll(false);
    EXPECT_TRUE(mask.IsNone());
}

TEST(Cmn_BitMask, WordBitsChangeOnlyUnderTheirMask)
{
    Cmn_BitMask<40> mask;
    mask.mWords[0] = 0xF0F0F0F0u;
    mask.SetWordBits(0, 0x0000FFFFu, 0x12345678u);
    EXPECT_EQ(mask.mWords[0], 0xF0F05678u);
    // The last word keeps to the mask's own bits whatever is asked.
    mask.SetWordBits(1, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(mask.mWords[1], 0xFFu);
    EXPECT_TRUE(mask.Get(39));
    mask.SetWordBits(1, 0x0Fu, 0);
    EXPECT_EQ(mask.mWords[1], 0xF0u);

    // Setting or clearing a word's bits answers the word as it was.
    EXPECT_EQ(mask.SetBitsOfWord(0, 0x0000000Fu), 0xF0F05678u);
    EXPECT_EQ(mask.ClearBitsOfWord(0, 0xF000000Fu), 0xF0F0567Fu);
    EXPECT_EQ(mask.mWords[0], 0x00F05670u);
    EXPECT_EQ(mask.SetBitsOfWord(1, 0xFFFFFF01u), 0xF0u);
    EXPECT_EQ(mask.mWords[1], 0xF1u);
}

TEST(Cmn_BitMask, AnIndexPastTheMaskIsReportedAndChangesNothing)
{
    KtLog::Mark mark;
    Cmn_BitMask<21> mask;
    mask.SetAll(true);
    EXPECT_FALSE(mask.Get(21));
    EXPECT_FALSE(mask.Set(21, false));
    EXPECT_FALSE(mask.Set(static_cast<uint32_t>(-1), false));
    mask.SetWordBits(1, 0xFFFFFFFFu, 0);
    EXPECT_EQ(mask.SetBitsOfWord(1, 1u), 0u);
    EXPECT_EQ(mask.ClearBitsOfWord(1, 1u), 0u);
    EXPECT_EQ(mask.mWords[0], 0x1FFFFFu);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inIndex < tNumberBools' failed"), 3u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inWord < cNumberWords' failed"), 3u);
}

// Records its construction and destruction in a shared journal.
std::vector<std::string> gJournal;
struct Tracked
{
    int mValue = 7;
    Tracked() { gJournal.push_back("new"); }
    explicit Tracked(int inValue) : mValue(inValue) { gJournal.push_back("made"); }
    ~Tracked() { gJournal.push_back("gone " + std::to_string(mValue)); }
    Tracked& operator=(Tracked&& inOther) noexcept
    {
        mValue = inOther.mValue;
        return *this;
    }
};

TEST(Cmn_FixedArray, ResizeBuildsNewElementsAndDestroysDroppedOnesFromTheLast)
{
    gJournal.clear();
    {
        Cmn_FixedArray<Tracked, 4> list;
        static_assert(sizeof(list) == 4 + 4 * sizeof(Tracked));
        list.Resize(3);
        EXPECT_EQ(list.GetSize(), 3u);
        EXPECT_EQ(list[2].mValue, 7);
        for (uint32_t i = 0; i < 3; ++i)
            list[i].mValue = static_cast<int>(i);
        list.Resize(1);
        EXPECT_EQ(gJournal, (std::vector<std::string>{"new", "new", "new", "gone 2", "gone 1"}));
        gJournal.clear();
    }
    // The list's own end destroys what is left.
    EXPECT_EQ(gJournal, std::vector<std::string>{"gone 0"});
}

TEST(Cmn_FixedArray, AppendBuildsTheElementFromItsArgumentsUntilTheListIsFull)
{
    Cmn_FixedArray<Tracked, 2> list;
    gJournal.clear();
    const Tracked* first = list.Append(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Append(4), &list[1]);
    EXPECT_EQ(list.Append(5), nullptr);
    EXPECT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(first, &list[0]);
    EXPECT_EQ(list[0].mValue + list[1].mValue, 7);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"made", "made"}));
}

TEST(Cmn_FixedArray, ASizeAboveTheCapacityIsReportedAndClamped)
{
    KtLog::Mark mark;
    Cmn_FixedArray<int, 3> list;
    list.Resize(5);
    EXPECT_EQ(list.GetSize(), 3u);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inRequestedSize <= cMaxSize' failed"), 1u);
}

TEST(Cmn_FixedArray, EraseMovesTheLaterElementsDown)
{
    Cmn_FixedArray<Tracked, 4> list;
    list.Resize(4);
    for (uint32_t i = 0; i < 4; ++i)
        list[i].mValue = static_cast<int>(i * 10);
    gJournal.clear();
    list.Erase(1);
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list[0].mValue, 0);
    EXPECT_EQ(list[1].mValue, 20);
    EXPECT_EQ(list[2].mValue, 30);
    EXPECT_EQ(gJournal, std::vector<std::string>{"gone 30"});
}

// Erasing past the end must neither drop the last element nor fill an empty list.
TEST(Cmn_FixedArray, EraseBeyondTheCountIsReportedAndChangesNothing)
{
    KtLog::Mark mark;
    Cmn_FixedArray<int, 3> list;
    list.Erase(0);
    EXPECT_EQ(list.GetSize(), 0u);
    list.Resize(2);
    list[1] = 7;
    list.Erase(2);
    ASSERT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(list[1], 7);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inIndex < mCount' failed"), 2u);
}

// Values of a list of ints, in order.
template <uint32_t tMax> std::vector<int> Values(const Cmn_FixedArray<Tracked, tMax>& inList)
{
    std::vector<int> values;
    for (uint32_t i = 0; i < inList.GetSize(); ++i)
        values.push_back(inList[i].mValue);
    return values;
}

// Elements relocate by their bytes: nothing is assigned or destroyed but what is removed.
TEST(Cmn_FixedArray, InsertRemoveIfAndBlockMovesRelocateWithoutTouchingTheKeptElements)
{
    Cmn_FixedArray<Tracked, 8> list;
    list.Resize(4);
    for (uint32_t i = 0; i < 4; ++i)
        list[i].mValue = static_cast<int>(i);
    gJournal.clear();
    list.Insert(1, 2);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 7, 7, 1, 2, 3}));
    EXPECT_EQ(gJournal, (std::vector<std::string>{"new", "new"}));
    list[1].mValue = 10;
    list[2].mValue = 20;

    gJournal.clear();
    EXPECT_EQ(list.RemoveIf([](const Tracked& inElement) { return inElement.mValue % 2 == 0; }),
              4u);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(gJournal, (std::vector<std::string>{"gone 0", "gone 10", "gone 20", "gone 2"}));

    list.Resize(0);
    list.Resize(6);
    for (uint32_t i = 0; i < 6; ++i)
        list[i].mValue = static_cast<int>(i);
    gJournal.clear();
    list.MoveBlock(1, 2, 3);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 3, 4, 1, 2, 5}));
    list.MoveBlock(3, 2, 0);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 0, 3, 4, 5}));
    EXPECT_TRUE(gJournal.empty());
}

// A sort follows every cycle of its permutation and keeps equal keys in order (by tens here).
TEST(Cmn_FixedArray, StableSortRelocatesWithoutTouchingTheElements)
{
    const std::vector<int> cases[] = {{31, 12, 20, 10, 0, 11}, {5, 4, 3, 2, 1, 0}, {1, 2, 3}, {}};
    for (const std::vector<int>& values : cases)
    {
        Cmn_FixedArray<Tracked, 8> list;
        list.Resize(static_cast<uint32_t>(values.size()));
        for (uint32_t i = 0; i < values.size(); ++i)
            list[i].mValue = values[i];
        gJournal.clear();
        list.StableSort([](const Tracked& inLeft, const Tracked& inRight)
                        { return inLeft.mValue / 10 < inRight.mValue / 10; });
        std::vector<int> expected = values;
        std::stable_sort(expected.begin(), expected.end(),
                         [](int inLeft, int inRight) { return inLeft / 10 < inRight / 10; });
        EXPECT_EQ(Values(list), expected);
        EXPECT_TRUE(gJournal.empty());
    }
}

TEST(Cmn_FixedArray, InsertBeyondTheCapacityIsCutAndReported)
{
    KtLog::Mark mark;
    Cmn_FixedArray<int, 4> list;
    list.Resize(3);
    list.Insert(0, 5);
    EXPECT_EQ(list.GetSize(), 4u);
    list.Insert(5, 1);
    EXPECT_EQ(list.GetSize(), 4u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'mUsedSize + inCount <= cMaxSize' failed"), 1u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inIndex <= mCount' failed"), 1u);
}
} // namespace
