// Where strips and patch-bay points sit in the mix engine, the conversions the inform behaviours
// write, the level ramp table and the image-dependant registry.
#include "Mixcore/Link/CME_ImagePositions.h"

#include "Mixcore/Link/CLevelRampTables.h"
#include "Mixcore/Link/CME_ImageDependant.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Checks the arithmetic that turns strips and patch-bay points into positions and codes, the
// fixed-point conversions, the level ramp and the registry that calls dependants by image address.
// The table-driven tests compare one function's results with worked-out numbers, and the log mark
// shows whether a broken bound was reported. The fixture sets the shared configuration before each
// test, because strip bounds are read from it. The registry tests use small dependants that write
// their id to a log, which shows who ran.
class ImagePositions : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        CME_ConfigInfo::sActualConfiguration.mNumChannels = 48;
        CME_ConfigInfo::sActualConfiguration.mNumFXReturns = 8;
    }
};
} // namespace

// Summing positions start with three LCR places, so groups begin at 3. Bus mode 0 gives a group
// two places, putting group 3 on 3 + 2 x 3 = 9; mode 1 gives one, putting it on 6. ZK strips
// follow the 8 matrix places in a second numbering, so stereo ZK 2 is 8 + 2 x 2 = 12.
TEST_F(ImagePositions, StripsTakeTheirPositionsOfTheBusMode)
{
    struct Case
    {
        EStripType mType;
        int32_t mIndex, mSides, mBusMode, mPosition;
        bool mSumming, mMtxPQ;
    } cases[] = {
        {eStripType_Output_Group, 3, 2, 0, 9, true, false}, // stereo groups
        {eStripType_Output_Aux, 0, 1, 0, 19, true, false},  // after 16 group positions
        {eStripType_Output_Group, 3, 1, 1, 6, true, false}, // mono groups
        {eStripType_Output_Aux, 0, 1, 1, 11, true, false},  // after 8 group positions
        {eStripType_Output_Aux, 15, 1, 1, 26, true, false}, // the last summing position
        {eStripType_Output_LCR, 2, 1, 1, 2, true, false},
        {eStripType_Output_Matrix, 7, 1, 0, 7, false, true},
        {eStripType_Output_ZK, 2, 2, 0, 12, false, true}, // stereo personal monitor
        {eStripType_Output_ZK, 7, 1, 0, 15, false, true},
        {eStripType_Input_MicLine, 47, 2, 0, 47, false, false},
        {eStripType_Input_FXReturn, 15, 1, 0, 15, false, false},
    };
    for (const Case& c : cases)
    {
        const CME_StripPosition position =
            CME_GetStripPosition(DM_StripType(c.mType, c.mIndex), c.mSides, c.mBusMode);
        EXPECT_EQ(c.mPosition, position.mPosition) << c.mType << " " << c.mIndex;
        EXPECT_EQ(c.mSumming, position.mIsSummingMaster) << c.mType << " " << c.mIndex;
        EXPECT_EQ(c.mMtxPQ, position.mIsMtxPQMaster) << c.mType << " " << c.mIndex;
    }
    EXPECT_TRUE(mMark.Since().empty());
}

// Aux 8 fails in bus mode 0 because 19 of the 27 summing positions come before the auxes, leaving
// indices 0 to 7. Groups and ZK are bounded after multiplying by the sides, so stereo ZK 8 is
// tested as 16.
TEST_F(ImagePositions, AStripBeyondItsBoundIsReportedAndHasNoPosition)
{
    struct Case
    {
        EStripType mType;
        int32_t mIndex, mSides, mBusMode;
        const char* mReport;
    } cases[] = {
        {eStripType_Input_MicLine, 48, 1, 0,
         "index < CME_ConfigInfo::sActualConfiguration.mNumChannels"},
        {eStripType_Input_FXReturn, 16, 1, 0,
         "index < 2 * CME_ConfigInfo::sActualConfiguration.mNumFXReturns"},
        {eStripType_Output_Aux, 8, 1, 0, "index < auxCount"},
        {eStripType_Output_Group, 8, 1, 1, "sides * index < groupCount"},
        {eStripType_Output_ZK, 8, 2, 0, "sides * index < eMI_NumZKOuts"},
        {eStripType_VCA, 0, 1, 0, "false"},
    };
    for (const Case& c : cases)
    {
        const KtLog::Mark mark;
        EXPECT_EQ(
            -1,
            CME_GetStripPosition(DM_StripType(c.mType, c.mIndex), c.mSides, c.mBusMode).mPosition);
        EXPECT_NE(std::string::npos, mark.Since().find(c.mReport)) << c.mReport;
    }
}

// Summing masters use their position as the code, while matrix and ZK masters add 513 to theirs:
// side 1 of ZK 2 gives 513 + 8 + 2 x 2 + 1 = 526. Input strips and indices outside the bus mode's
// range give -1.
TEST_F(ImagePositions, OutputStripsDriveTheirMasterCodes)
{
    struct Case
    {
        EStripType mType;
        int32_t mIndex, mSide, mBusMode, mCode;
    } cases[] = {
        {eStripType_Output_Aux, 0, 0, 0, 19},     {eStripType_Output_Aux, 8, 0, 0, -1},
        {eStripType_Output_Aux, 15, 0, 1, 26},    {eStripType_Output_Group, 3, 1, 0, 10},
        {eStripType_Output_Group, 8, 0, 0, -1},   {eStripType_Output_Group, 3, 0, 1, 6},
        {eStripType_Output_Matrix, 7, 0, 0, 520}, {eStripType_Output_ZK, 2, 0, 0, 525},
        {eStripType_Output_ZK, 2, 1, 0, 526},     {eStripType_Output_ZK, 8, 0, 0, -1},
        {eStripType_Output_LCR, 2, 0, 0, 2},      {eStripType_Input_MicLine, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mCode,
                  GetMasterOutputCode(DM_StripType(c.mType, c.mIndex), c.mSide, c.mBusMode))
            << c.mType << " " << c.mIndex << " side " << c.mSide;
}

// A source code is usually the destination code plus one. Group 4 differs: its first two sources
// are crossed, 98 then 97, index 2 is a destination only and index 8 a source only. Remapping
// moves group 5's index 8 to 10, 16 to 8 and 17 to 9, while 31 stays. 549 marks no destination and
// -1 no source.
TEST_F(ImagePositions, PatchBayPointsBecomeTDMCodes)
{
    struct Case
    {
        uint16_t mGroup, mIndex;
        bool mRemap;
        int32_t mSource, mDestination;
    } cases[] = {
        {0, 0, false, 77, 549},  {1, 0, false, 1, 0},     {2, 47, false, 96, 95},
        {3, 3, false, 108, 107}, {4, 0, false, 98, 96},   {4, 1, false, 97, 97},
        {4, 2, false, -1, 98},   {4, 8, false, 161, 549}, {4, 9, false, -1, 549},
        {5, 8, false, 137, 136}, {5, 8, true, 139, 138},  {5, 16, true, 137, 136},
        {5, 17, true, 138, 137}, {5, 31, true, 160, 159}, {5, 32, true, -1, 549},
        {6, 0, false, -1, 549},
    };
    for (const Case& c : cases)
    {
        const DM_PatchBayIO point =
            DM_PatchBayIO::FromRaw(static_cast<uint16_t>((c.mGroup << 8) | c.mIndex));
        EXPECT_EQ(c.mSource, GetPatchBaySourceCode(point, 77, c.mRemap))
            << c.mGroup << "/" << c.mIndex << (c.mRemap ? " remapped" : "");
        EXPECT_EQ(c.mDestination, GetPatchBayDestinationCode(point, c.mRemap))
            << c.mGroup << "/" << c.mIndex << (c.mRemap ? " remapped" : "");
    }
    EXPECT_EQ(0, GetInputGainSlot(1, false));
    EXPECT_EQ(48, GetInputGainSlot(49, false));
}

TEST_F(ImagePositions, ConversionsGiveTheFieldValues)
{
    EXPECT_EQ(8388607, CME_Conversions::DBToLinear(0));
    EXPECT_EQ(4204262, CME_Conversions::DBToLinear(6)); // trunc(10^-0.3 x 8388607)
    EXPECT_EQ(700, CME_Conversions::Times70(10));
    EXPECT_EQ(936, CME_Conversions::DecayCoefficient(0)); // 0.5 / 70 / 64 x 2^23
    // 10 / 70 / 64 x 2^23 is 18724.57, cut to 18724. An input of 0 is counted as 0.5, which keeps
    // the coefficient above zero.
    EXPECT_EQ(18724, CME_Conversions::DecayCoefficient(10));
    EXPECT_EQ(0, CME_Conversions::DirectOutGain(false, 0));
    // Gains are in tenths of a dB with unity at 2^21, a quarter of full scale, so +12 dB (x 3.98)
    // still fits below 2^23.
    EXPECT_EQ(2097152, CME_Conversions::DirectOutGain(true, 0));
    // +12 dB at most: 120 and anything above give the same gain.
    EXPECT_EQ(CME_Conversions::DirectOutGain(true, 120), CME_Conversions::DirectOutGain(true, 200));
    EXPECT_EQ(8348912, CME_Conversions::DirectOutGain(true, 120));
    EXPECT_EQ(209715, CME_Conversions::DirectOutGain(true, -200));
    // 372 and 422 are accepted while their outer neighbours 371 and 423 are not, so both ends of
    // the range are inclusive; -1 also counts as default.
    for (int32_t code : {-1, 372, 422})
        EXPECT_TRUE(CME_Conversions::IsMasterInsertDefault(code)) << code;
    for (int32_t code : {0, 371, 423})
        EXPECT_FALSE(CME_Conversions::IsMasterInsertDefault(code)) << code;
    std::vector<int32_t> values(96, 0);
    values[95] = 9;
    EXPECT_EQ(9, CME_Conversions::ChannelValue(values.data(), 95));
    // Index 96 is one past the last channel: it is reported and gives 0 instead of an element.
    EXPECT_EQ(0, CME_Conversions::ChannelValue(values.data(), 96));
    EXPECT_NE(std::string::npos, mMark.Since().find("stripIndex < eMI_MaxNumChannels"));
}

// Entry 71 is one step short of the curve's end, so it is slightly stronger than the -1491729 or
// so of an exact -15 dB. The entries are negative, so a falling level shows as rising numbers.
TEST_F(ImagePositions, TheLevelRampFallsFromFullScaleToMinus15dB)
{
    const CLevelRampTables tables;
    const auto& t = tables.GetTable();
    EXPECT_EQ(-8388608, t[0]);
    // trunc(-(1 - (1 - a) x (1 - cos^2(71/72 x pi/2))) x 2^23), a = -15 dB.
    EXPECT_EQ(-1495011, t[71]);
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_GT(t[i], t[i - 1]) << i;
}

namespace
{
// Records its id whenever the registry runs it. It holds the log by reference, so the log must be
// declared first and die last.
class CountingDependant : public CME_ImageDependant
{
public:
    CountingDependant(std::vector<int>& ioLog, int inId, uint32_t inAddress = 0)
        : CME_ImageDependant(inAddress), mLog(ioLog), mId(inId)
    {
    }
    void Update() override { mLog.push_back(mId); }

private:
    std::vector<int>& mLog;
    int mId;
};
} // namespace

TEST_F(ImagePositions, ImageDependantsRunForTheirAddressUntilTheyMoveOrDie)
{
    std::vector<int> log;
    CountingDependant a(log, 1), b(log, 2);
    CME_ImageDependant::NotifyImageDependants(0x100);
    EXPECT_TRUE(log.empty()); // made with address 0: not registered
    a.SetImageVal(0x100);
    b.SetImageVal(0x100);
    CME_ImageDependant::NotifyImageDependants(0x100);
    EXPECT_EQ(2u, log.size());
    // Moving b must also take it off 0x100; otherwise the two notifications below would log three
    // entries.
    b.SetImageVal(0x200);
    log.clear();
    CME_ImageDependant::NotifyImageDependants(0x100);
    CME_ImageDependant::NotifyImageDependants(0x200);
    EXPECT_EQ((std::vector<int>{1, 2}), log);
    {
        // Registered and destroyed inside this block, so an entry left behind would point at a
        // dead object in the next notification.
        CountingDependant c(log, 3);
        c.SetImageVal(0x200);
    }
    log.clear();
    CME_ImageDependant::NotifyImageDependants(0x200);
    EXPECT_EQ(std::vector<int>{2}, log); // the dead one left the registry
}

// One made with its address only stores it: it runs once SetImageVal registers it, and dies
// without a report either way.
TEST_F(ImagePositions, ADependantMadeWithAnAddressRunsOnlyOnceSetImageValRegistersIt)
{
    std::vector<int> log;
    {
        // Stored but not registered, so its destructor finds nothing to remove and must not report
        // that.
        CountingDependant stored(log, 1, 0x300);
        CME_ImageDependant::NotifyImageDependants(0x300);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(0x300u, stored.GetImageVal());
    }
    {
        CountingDependant moved(log, 2, 0x300);
        moved.SetImageVal(0x380);
        moved.SetImageVal(0x300);
        CME_ImageDependant::NotifyImageDependants(0x300);
    }
    CME_ImageDependant::NotifyImageDependants(0x300);
    EXPECT_EQ(std::vector<int>{2}, log);
    EXPECT_EQ(0u, KtLog::Count(mMark.Since(), "i != sMap.end()"));
}

namespace
{
// Its update deletes another dependant of the same address.
class DeletingDependant : public CME_ImageDependant
{
public:
    // Takes the owning pointer by reference because the other dependant may not exist yet: when
    // the first one is made, the second pointer is still empty.
    DeletingDependant(std::vector<int>& ioLog, int inId,
                      std::unique_ptr<CME_ImageDependant>& ioOther)
        : CME_ImageDependant(0), mLog(ioLog), mId(inId), mOther(ioOther)
    {
    }
    void Update() override
    {
        mLog.push_back(mId);
        mOther.reset();
    }

private:
    std::vector<int>& mLog;
    int mId;
    std::unique_ptr<CME_ImageDependant>& mOther;
};
} // namespace

// Whichever of two dependants runs first deletes the other, which then is not run.
TEST_F(ImagePositions, ADependantDeletedByAnEarlierUpdateIsNotRun)
{
    std::vector<int> log;
    std::unique_ptr<CME_ImageDependant> first;
    std::unique_ptr<CME_ImageDependant> second;
    first = std::make_unique<DeletingDependant>(log, 1, second);
    second = std::make_unique<DeletingDependant>(log, 2, first);
    first->SetImageVal(0x400);
    second->SetImageVal(0x400);
    // The registry changes while this call goes through it, so the walk must not run or follow an
    // entry that has just been removed.
    CME_ImageDependant::NotifyImageDependants(0x400);
    EXPECT_EQ(1u, log.size());
    EXPECT_EQ(1, int(first != nullptr) + int(second != nullptr));
}
