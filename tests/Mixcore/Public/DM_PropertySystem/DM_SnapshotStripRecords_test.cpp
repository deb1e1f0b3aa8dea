// Snapshot and show-document records: the packed words and byte layouts that the snapshot block
// and show files hold, and the index checks that keep bad sources, sides and grid cells away from
// the records.
#include "Mixcore/Public/DM_PropertySystem/DM_SnapshotStripRecords.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// This copies the record's whole storage, padding included, so comparing two results also compares
// the padding.
template <class T> std::vector<uint8_t> Bytes(const T& inRecord)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &inRecord, sizeof(T));
    return bytes;
}

// The low byte comes first: bytes 0x60, 0x8A give 0x8A60. The offset is not checked, so inOffset +
// 1 must lie inside inBytes.
uint16_t WordAt(const std::vector<uint8_t>& inBytes, size_t inOffset)
{
    return static_cast<uint16_t>(inBytes[inOffset] | inBytes[inOffset + 1] << 8);
}

bool Reported(const std::string& inLog, const std::string& inExpression)
{
    return inLog.find("'" + inExpression + "' failed") != std::string::npos;
}

// Reported searches literally, so the uneven spacing of ">=0" has to stay as it is.
const char* const cBadSource = "inSrcIndex >=0 && inSrcIndex < eMatrixSendType_TotalNumber";

TEST(DM_Snapshot, PreAmpWordPacksGainsAndFlags)
{
    EXPECT_EQ(DM_SnapshotPreAmp().mValue, 0x18000000u);
    // The left gain sits in bits 0-10 and the right one in bits 12-22, both as two's complement.
    // In the first case -5 gives 0x7FB and 12 gives 0xC000, and phase and phantom add bits 31 and
    // 29, which makes 0xA000C7FB. In the last case 1024 and -1024 both give the pattern 0x400, so
    // the two can't be told apart once packed.
    const struct
    {
        bool mPhase;
        int32_t mLeft, mRight;
        bool mPad, mPhantom, mGainNotStored, mPadAndPhantomNotStored;
        uint32_t mWord;
    } cases[] = {
        {true, -5, 12, false, true, false, false, 0xA000C7FB},
        {false, -1, -1, false, false, false, false, 0x007FF7FF},
        {false, 0, 0, true, false, true, true, 0x58000000},
        // Only the low 11 bits of a gain are kept; bits 11 and 23-26 stay clear.
        {false, 0x1FFF, 0x1800, false, false, false, false, 0x000007FF},
        {false, 1024, -1024, false, false, false, false, 0x00400400},
    };
    for (const auto& test : cases)
    {
        const DM_SnapshotPreAmp word(test.mPhase, test.mLeft, test.mRight, test.mPad, test.mPhantom,
                                     test.mGainNotStored, test.mPadAndPhantomNotStored);
        EXPECT_EQ(word.mValue, test.mWord) << test.mLeft << " " << test.mRight;
    }
}

TEST(DM_Snapshot, AuxPairSidesAreItsSecondAndThirdWords)
{
    DM_SnapshotAuxSet set;
    for (const DM_SnapshotAuxPair& pair : set.mPairs)
        EXPECT_EQ(Bytes(pair), std::vector<uint8_t>(6, 0));

    // A pair takes 6 bytes, so pair 4 starts at byte 24 and its three words are at 24, 26 and 28.
    DM_SnapshotAuxPair& pair = set.mPairs[4];
    pair.mPan = 0x1111;
    pair.GetSide(0).mValue = 0x2222;
    pair.GetSide(1).mValue = 0x3333;
    const std::vector<uint8_t> bytes = Bytes(set);
    EXPECT_EQ(WordAt(bytes, 4 * 6), 0x1111);
    EXPECT_EQ(WordAt(bytes, 4 * 6 + 2), 0x2222);
    EXPECT_EQ(WordAt(bytes, 4 * 6 + 4), 0x3333);

    // A bad side reaches the spare word: what one bad call writes, the next one finds, and no
    // record changes.
    KtLog::Mark mark;
    pair.GetSide(2).mValue = 0x4444;
    EXPECT_EQ(pair.GetSide(-1).mValue, 0x4444);
    EXPECT_EQ(&set.mPairs[0].GetSide(7), &pair.GetSide(2));
    EXPECT_EQ(Bytes(set), bytes);
    // Four reports: one each from the calls with 2 and -1 above, and two from the address
    // comparison, which calls GetSide twice.
    EXPECT_EQ(KtLog::Count(mark.Since(), "'inSideIndex==0 || inSideIndex==1' failed"), 4u);
}

TEST(DM_Snapshot, MatrixMixLevelAndPanLandInTheirSourceFields)
{
    // Bit 15 holds the on state and the low 12 bits hold the level. -1440 is 0xFA60 in 16 bits and
    // keeps 0xA60, so it reads 0x8A60 when on and 0x0A60 when off. 5000 doesn't fit in 12 bits and
    // wraps to 5000 - 4096 = 904.
    const struct
    {
        int32_t mSource;
        bool mOn;
        int32_t mLevel;
        uint16_t mWord;
    } levels[] = {
        {3, true, -1440, 0x8A60},
        {3, false, -1440, 0x0A60},
        {0, false, 5000, 904},
        {11, true, 0, 0x8000},
    };
    for (const auto& test : levels)
    {
        DM_SnapshotMatrixMix mix;
        mix.SetSourceLevel(test.mSource, test.mOn, test.mLevel);
        const std::vector<uint8_t> bytes = Bytes(mix);
        EXPECT_EQ(WordAt(bytes, 16 + 2 * test.mSource), test.mWord) << test.mSource;
        // After the user source word (raw input 0 in a new mix).
        int nonZero = 0;
        // A level word has at most two bytes that aren't zero, so a third one would mean that a
        // pan or another source's level was written too.
        for (size_t i = 4; i < bytes.size(); ++i)
            nonZero += bytes[i] != 0;
        EXPECT_LE(nonZero, 2) << "only the source's level word is written";
    }

    DM_SnapshotMatrixMix mix;
    mix.SetSourcePan(0, -1);
    mix.SetSourcePan(11, 0x17F); // the low 8 bits
    const std::vector<uint8_t> bytes = Bytes(mix);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(mix.mPan[0], -1);
    EXPECT_EQ(bytes[4 + 11], 0x7F);
}

TEST(DM_Snapshot, SourceAndPairOutsideTheMixAreReportedAndChangeNothing)
{
    DM_SnapshotMatrixMix mix;
    DM_SnapshotMixSourceIndexes indexes;
    DM_SnapshotMixSourceLinks links;
    // Every slot gets a valid write first, mostly with a value of its own, so that a stray write
    // of 1 below shows up in the byte comparison.
    for (int32_t source = 0; source < eMatrixSendType_TotalNumber; ++source)
    {
        mix.SetSourceLevel(source, true, source);
        mix.SetSourcePan(source, source);
        indexes.SetSourceIndex(source, 100 + source);
    }
    for (int32_t pair = 0; pair < eMatrixSendPairType_TotalNumber; ++pair)
        links.SetPairLink(pair, 0x100 + pair);
    EXPECT_EQ(indexes.GetSourceIndex(11), 111);
    EXPECT_EQ(links.mLinks[5], 5);
    const auto mixBytes = Bytes(mix);
    const auto indexBytes = Bytes(indexes);
    const auto linkBytes = Bytes(links);

    KtLog::Mark mark;
    // 12 is the first index past the last source; the integer limits catch index arithmetic that
    // would wrap back into the mix.
    for (int32_t bad : {12, -1, INT32_MIN, INT32_MAX})
    {
        mix.SetSourceLevel(bad, true, 1);
        mix.SetSourcePan(bad, 1);
        indexes.SetSourceIndex(bad, 1);
        EXPECT_EQ(indexes.GetSourceIndex(bad), 0) << bad;
    }
    for (int32_t bad : {6, -1})
        links.SetPairLink(bad, 1);
    EXPECT_EQ(Bytes(mix), mixBytes);
    EXPECT_EQ(Bytes(indexes), indexBytes);
    EXPECT_EQ(Bytes(links), linkBytes);
    const std::string log = mark.Since();
    EXPECT_TRUE(Reported(log, cBadSource));
    EXPECT_TRUE(
        Reported(log, "inSrcPairIndex >=0 && inSrcPairIndex < eMatrixSendPairType_TotalNumber"));
}

TEST(DM_Snapshot, RecallSafeRowCopiesEveryScopeAndNothingElse)
{
    const DM_StripType channel5(eStripType_Input_MicLine, 5);
    const DM_StripType aux2(eStripType_Output_Aux, 2);
    const DM_StripType vca7(eStripType_VCA, 7); // the last strip of the grid

    DM_SnapshotRecallSafe source;
    // This marks scopes 0, 3 and so on up to 60, which is 21 of the 63.
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; scope += 3)
        source.SetSafe(scope, channel5, true);
    source.SetSafe(62, vca7, true);
    EXPECT_TRUE(source.IsSafe(62, vca7));
    // The last cell is bit 28 of the last word. The catalogue's width of 1284 bytes gives 321
    // words, so its index is 320 * 32 + 28 = 10268, the last of 163 strips times 63 scopes.
    EXPECT_EQ(source.mWords[DM_SnapshotRecallSafe::cNumberWords - 1], 1u << 28);

    // The target starts with everything safe, so the copy has to clear cells as well as set them;
    // a copy that only added marks would fail here.
    DM_SnapshotRecallSafe target(true);
    target.CopyStrip(source, channel5, aux2);
    int32_t changed = 0;
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
    {
        EXPECT_EQ(target.IsSafe(scope, aux2), scope % 3 == 0) << scope;
        changed += scope % 3 != 0;
    }
    // A second full grid gets the same aux row cell by cell, so equality proves that the copy left
    // the other strips alone.
    DM_SnapshotRecallSafe others(true);
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
        others.SetSafe(scope, aux2, target.IsSafe(scope, aux2));
    EXPECT_EQ(target, others);
    EXPECT_EQ(changed, 42);

    // Within one grid: the row moves to the last strip, the source row stays.
    source.CopyStrip(source, channel5, vca7);
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
    {
        // Scope 62 was set on this strip before the copy and must now be clear, since 62 is not a
        // multiple of 3.
        EXPECT_EQ(source.IsSafe(scope, vca7), scope % 3 == 0) << scope;
        EXPECT_EQ(source.IsSafe(scope, channel5), scope % 3 == 0) << scope;
    }
}

TEST(DM_Snapshot, RecallSafeCellOutsideTheGridIsReportedAndNeverWritten)
{
    const DM_StripType channel1(eStripType_Input_MicLine, 0);
    DM_SnapshotRecallSafe grid;
    KtLog::Mark mark;
    for (int32_t scope : {63, -1, INT32_MAX, INT32_MIN})
    {
        grid.SetSafe(scope, channel1, true);
        EXPECT_FALSE(grid.IsSafe(scope, channel1)) << scope;
    }
    EXPECT_TRUE(grid.IsNone());
    EXPECT_TRUE(
        Reported(mark.Since(),
                 "index >= 0 && index < (cMaxNumberStrips * eRecallSafeDataScope_TotalNumber)"));
}

TEST(DM_Snapshot, DocumentValues)
{
    const struct
    {
        int32_t mStart, mEnd, mCount;
    } ranges[] = {{0, 7, 0},
                  {-3, 2, 0},
                  {1, 1, 1},
                  {3, 10, 8},
                  {5, 4, 0},
                  {1, INT32_MAX, INT32_MAX},
                  // Past the 32-bit range the count wraps as the 32-bit subtraction does.
                  {5, INT32_MIN, INT32_MAX - 3}};
    // Numbering starts at 1: a start below that gives 0, and otherwise the count is end - start +
    // 1, so 3 to 10 gives 8.
    for (const auto& test : ranges)
        EXPECT_EQ((DM_Range{test.mStart, test.mEnd}.GetCount()), test.mCount) << test.mStart;

    // Bit 11 marks an input, bits 8-10 hold the group and the low byte the index. 0x0D1F is input
    // group 5, index 31, and is valid, while index 32 of that group (0x0D20) is not.
    const struct
    {
        uint16_t mRaw;
        bool mValid;
    } points[] = {
        {0x0C08, true},  // input, group 4, index 8
        {0x0408, false}, // output, group 4, index 8
        {0x0E00, false}, {0x0600, false}, {0x00FF, true},  {0x08FF, true},
        {0x0D1F, true},  {0x0D20, false}, {0x0330, false}, {0x0317, true},
    };
    for (const auto& test : points)
        EXPECT_EQ(DM_PatchBayIO::FromRaw(test.mRaw).IsValid(), test.mValid)
            << std::hex << test.mRaw;

    const DM_StripOutputAssignCommand command(DM_StripType(eStripType_Output_Aux, 2), eSide_Right,
                                              true, DM_PatchBayIO::FromRaw(0x0305), true);
    // Bytes 2, 3, 9 and 13-15 are padding that the comparison covers too, so the command has to
    // leave them zero. The side is a 32-bit value at byte 4, and the patch point 0x0305 lies low
    // byte first at byte 10.
    const std::vector<uint8_t> expected = {0x02, 0x03, 0,    0,    1, 0, 0, 0,
                                           1,    0,    0x05, 0x03, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(command), expected);
}
} // namespace
