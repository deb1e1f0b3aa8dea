// The start-up link of the console's properties on simulated DSPs: what the linked rows and the
// direct configuration writes leave on the master DSP, for a fresh start and a reconnect.
#include "Mixcore/Link/DM_PropertyLinker.h"

#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <memory>

namespace
{
class PropertyLinker : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    }
    void TearDown() override
    {
        mConsole.reset();
        Kt::InformImages::TearDown();
    }
    void Configure(int32_t inBusMode, int32_t inFXReturns, int32_t inGEQs, bool inLCR)
    {
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        config.mBusConfigMode = inBusMode;
        config.mNumFXReturns = inFXReturns;
        config.mNumGEQs = inGEQs;
        config.mLCRNotLRMPanning = inLCR;
        mConsole->mConfiguration.SetStoredValue(config);
    }
    static uint32_t OnDSP(uint32_t inBit, uint32_t inWidth)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(CME_ImageAddress(kMaster, inBit), inWidth,
                                                     false);
    }
    // The first three characters of a six-character name field.
    static uint32_t NameStart(uint32_t inBit) { return OnDSP(inBit, 24); }

    std::unique_ptr<DM_SharedConsole> mConsole;
};
} // namespace

TEST_F(PropertyLinker, AFreshStartWritesTheBusLayoutTheLinkedRowsAndTheLinkedMark)
{
    const struct
    {
        int32_t mBusMode;
        uint32_t mBusCount, mGroupBit;
        uint32_t mLastNamedAux; // aux strips beyond it get no name
    } kCases[] = {{0, 8, 1, 7}, {1, 16, 0, 15}, {2, 24, 0, 15}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mBusMode);
        TearDown();
        SetUp();
        Configure(c.mBusMode, 6, 12, true);
        const KtLog::Mark log;
        LinkPropertiesToMixEngine(mConsole.get());

        EXPECT_EQ(1u, OnDSP(108960, 1));
        EXPECT_EQ(c.mBusMode != 0 ? 1u : 0u, OnDSP(108961, 1));
        EXPECT_EQ(c.mBusCount, OnDSP(110040, 24));
        EXPECT_EQ(6u, OnDSP(110064, 24));
        EXPECT_EQ(12u, OnDSP(110088, 24));
        for (uint32_t g = 0; g < 8; ++g)
            EXPECT_EQ(c.mGroupBit, OnDSP(111192 + 264 * g, 1)) << g;
        for (uint32_t z = 0; z < 8; ++z)
            EXPECT_EQ(1u, OnDSP(118296 + 192 * z, 1)) << z;
        EXPECT_NE(0u, NameStart(353760 + 48 * 7)) << "group 8";
        EXPECT_NE(0u, NameStart(354144 + 48 * c.mLastNamedAux)) << "last aux";
        if (c.mLastNamedAux < 15)
            EXPECT_EQ(0u, NameStart(354144 + 48 * (c.mLastNamedAux + 1))) << "aux beyond count";
        EXPECT_NE(0u, NameStart(355680)) << "VCA 1";
        EXPECT_NE(0u, NameStart(354912 + 48 * 7)) << "matrix 8";
        EXPECT_NE(0u, NameStart(355296)) << "ZK 1";
        EXPECT_EQ(uint32_t(mConsole->mTalkbackLevel.GetValue()) & 0xFFFFFF, OnDSP(109944, 24));
        EXPECT_EQ(1u, OnDSP(108963, 1)) << "the engine holds a linked console";
        EXPECT_EQ(1u, KtLog::Count(log.Since(), "not linked yet")) << log.Since();
    }
}

TEST_F(PropertyLinker, LinkedRowsCarryLaterChangesToTheDSP)
{
    LinkPropertiesToMixEngine(mConsole.get());
    mConsole->mAuxBusPairLinks[0][3].SetValue(true);
    mConsole->mAuxBusPairLinks[1][3].SetValue(false);
    EXPECT_EQ(1u, OnDSP(109008 + 3, 1));
    EXPECT_EQ(0u, OnDSP(109032 + 3, 1));
    mConsole->mAuxBusPairLinks[1][3].SetValue(true);
    EXPECT_EQ(1u, OnDSP(109032 + 3, 1));
    mConsole->mMuteGroupOption.SetValue(!mConsole->mMuteGroupOption.GetValue());
    EXPECT_EQ(mConsole->mMuteGroupOption.GetValue() ? 1u : 0u, OnDSP(108967, 1));
}

TEST_F(PropertyLinker, AReconnectSendsTheTDMTableOnlyInOneBlockAtTheEndAndClearsTheFlag)
{
    // What the running engine routes before the reconnect: the link rebuilds the table.
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, cTDMDestinationTableBase + 12 * 40),
                                    12, false, 77);
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> marks = Marks();
    LinkPropertiesToMixEngine(mConsole.get());

    EXPECT_FALSE(gResyncWithMixEngine);
    EXPECT_EQ(0xFFFu, OnDSP(cTDMDestinationTableBase + 12 * 40, 12));
    // The table goes out as one run of packets, after every linked row and before the linked mark.
    const auto touchesTable = [](const std::pair<int32_t, int32_t>& inWrite)
    {
        return uint32_t(inWrite.first) * 24 < cTDMDestinationTableBase + 12 * 549 &&
               uint32_t(inWrite.first + inWrite.second) * 24 > cTDMDestinationTableBase;
    };
    const Writes writes = WritesSince(marks, kMaster);
    const auto first = std::find_if(writes.begin(), writes.end(), touchesTable);
    ASSERT_NE(writes.end(), first);
    EXPECT_TRUE(std::all_of(first, writes.end() - 1, touchesTable));
    EXPECT_EQ(108963 / 24, writes.back().first) << "the linked mark comes last";
    EXPECT_EQ(1u, OnDSP(108963, 1));
}

TEST_F(PropertyLinker, NoConsoleIsReportedAndNothingIsWritten)
{
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    LinkPropertiesToMixEngine(nullptr);
    EXPECT_NE(std::string::npos, log.Since().find("gConsole!=NULL"));
    EXPECT_TRUE(WritesSince(marks, kMaster).empty());
}
