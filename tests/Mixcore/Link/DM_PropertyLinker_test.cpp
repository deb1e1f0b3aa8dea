// The start-up link of the console's properties on simulated DSPs: what the linked rows and the
// direct configuration writes leave on the master DSP, for a fresh start and a reconnect.
#include "Mixcore/Link/DM_PropertyLinker.h"

#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/Link/DM_RackEffectRouting.h"

#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Link/DM_MonoStereoApply.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include "LSCmn/Cmn_DeferredTaskList.h"

#include <cmath>
#include <memory>

namespace
{
// The task lists' clock, moved on by the tests.
uint64_t sLinkNow = 1000000; // microseconds
uint64_t LinkClock()
{
    return sLinkNow;
}

class PropertyLinker : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        // The reconnect reads the matrix and personal-monitor port map back from it.
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_OutputHelper, 0), kImageBits,
                                      Attach(7), 0);
        // Graphic EQs 1-8 and 9-16.
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_OutputFilter, 0), kImageBits,
                                      Attach(8), 0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_OutputFilter + 1, 0), kImageBits,
                                      Attach(0), 0);
        CME_ConfigInfo::GetInstance(); // made once, it sets the running configuration
        mSavedActual = CME_ConfigInfo::sActualConfiguration;
        mStageRequests.clear();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        CME_ConfigInfo::sActualConfiguration = mConsole->mConfiguration.GetValue();
        MarkChannelsUnmapped(96);
    }
    void TearDown() override
    {
        mConsole.reset();
        StoreFXRackShadowFrozen(false);
        CME_ConfigInfo::sActualConfiguration = mSavedActual;
        CME_ImageTypes::UnregisterImage(CME_ImageAddress(eCME_Image_OutputHelper, 0));
        for (uint32_t n = 0; n < 2; ++n)
            CME_ImageTypes::UnregisterImage(CME_ImageAddress(eCME_Image_OutputFilter + n, 0));
        Kt::InformImages::TearDown();
    }
    // inChannels: the channel count, or -1 to keep the console's.
    void Configure(int32_t inBusMode, int32_t inFXReturns, int32_t inGEQs, bool inLCR,
                   int32_t inChannels = -1)
    {
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        if (inChannels >= 0)
            config.mNumChannels = inChannels;
        config.mBusConfigMode = inBusMode;
        config.mNumFXReturns = inFXReturns;
        config.mNumGEQs = inGEQs;
        config.mLCRNotLRMPanning = inLCR;
        mConsole->mConfiguration.SetStoredValue(config);
        CME_ConfigInfo::sActualConfiguration = config; // the engine runs what the console asks
    }
    static uint32_t OnDSP(uint32_t inBit, uint32_t inWidth)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(CME_ImageAddress(kMaster, inBit), inWidth,
                                                     false);
    }
    // The first three characters of a six-character name field.
    static uint32_t NameStart(uint32_t inBit) { return OnDSP(inBit, 24); }

    // Each stage-muting request of the link: muted, delay, and whether the engine was already
    // marked as linked when it came.
    struct StageRequest
    {
        bool mMuted;
        uint32_t mDelay;
        bool mMarkedLinked;
    };
    DM_StageMuting StageMuting()
    {
        return [this](bool inMuted, uint32_t inDelay)
        {
            mStageRequests.push_back({inMuted, inDelay, OnDSP(108963, 1) == 1});
        };
    }
    void Link() { LinkPropertiesToMixEngine(mConsole.get(), StageMuting()); }

    // The switches that settle (sources, bus-source mutes) wait on these, as in the program.
    Cmn_DeferredTaskList mQueue;
    Cmn_DelayedTaskList mDelayed{&LinkClock};
    std::unique_ptr<DM_SharedConsole> mConsole;
    CME_ConfigDescriptor mSavedActual{};
    std::vector<StageRequest> mStageRequests;
};

// A linked property changed after the link, and the field it must reach (or, with mReaches
// false, a field that must keep what it held).
struct LinkedRow
{
    const char* mWhat;
    std::function<void(DM_SharedConsole&)> mChange;
    uint32_t mBit, mWidth;
    bool mReaches = true;
};

template <class S = DM_Strip> S& As(DM_SharedConsole& ioConsole, EStripType inType, int32_t inIndex)
{
    return static_cast<S&>(*ioConsole.GetStrip(DM_StripType(inType, inIndex)));
}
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
        Link();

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
        {
            EXPECT_EQ(0u, NameStart(354144 + 48 * (c.mLastNamedAux + 1))) << "aux beyond count";
        }
        EXPECT_NE(0u, NameStart(355680)) << "VCA 1";
        EXPECT_NE(0u, NameStart(354912 + 48 * 7)) << "matrix 8";
        EXPECT_NE(0u, NameStart(355296)) << "ZK 1";
        EXPECT_EQ(uint32_t(mConsole->mTalkbackLevel.GetValue()) & 0xFFFFFF, OnDSP(109944, 24));
        EXPECT_EQ(1u, OnDSP(108963, 1)) << "the engine holds a linked console";
        // The stage, muted since the console was built, opens a second later, before the mark.
        ASSERT_EQ(1u, mStageRequests.size());
        EXPECT_FALSE(mStageRequests[0].mMuted);
        EXPECT_EQ(1000u, mStageRequests[0].mDelay);
        EXPECT_FALSE(mStageRequests[0].mMarkedLinked);
        EXPECT_EQ(1u, KtLog::Count(log.Since(), "not linked yet")) << log.Since();
    }
}

// The configured graphic EQs (12 of them: 8 on the first output-filter DSP, 4 on the second) are
// linked in their DSP's image: a band's gain, the in-circuit switch and the output trim reach the
// fields of their EQ, and only the configured EQs are marked as such.
TEST_F(PropertyLinker, TheConfiguredGraphicEQsReachTheirOutputFilterDSPs)
{
    Configure(1, 6, 12, false);
    Link();
    const auto onDSP = [](uint32_t inImage, uint32_t inBit)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(CME_ImageAddress(inImage, inBit), 24, false);
    };
    const uint32_t eq10 = 230352 + 8952 * 1; // graphic EQ 10: the second EQ of the second DSP
    DM_31BandEQ& eq = mConsole->m31BandEQs[9];
    eq.mInCircuit.SetValue(true);
    const uint32_t band4 = onDSP(eCME_Image_OutputFilter + 1, eq10 + 288 * 3);
    eq.mBandGains[3].SetValue(eq.mBandGains[3].GetValue() + 30);
    EXPECT_NE(band4, onDSP(eCME_Image_OutputFilter + 1, eq10 + 288 * 3));
    const uint32_t trim = onDSP(eCME_Image_OutputFilter + 1, eq10 + 8928);
    eq.mOutputTrim.SetValue(eq.mOutputTrim.GetValue() - 20);
    EXPECT_NE(trim, onDSP(eCME_Image_OutputFilter + 1, eq10 + 8928));
    const uint32_t eq13 = 230352 + 8952 * 4;
    const uint32_t unlinked = onDSP(eCME_Image_OutputFilter + 1, eq13 + 288 * 3);
    mConsole->m31BandEQs[12].mInCircuit.SetValue(true);
    mConsole->m31BandEQs[12].mBandGains[3].SetValue(30);
    EXPECT_EQ(unlinked, onDSP(eCME_Image_OutputFilter + 1, eq13 + 288 * 3))
        << "EQ 13 is not configured";
    EXPECT_TRUE(GetGEQLink(11).mIsConfigured);
    EXPECT_FALSE(GetGEQLink(12).mIsConfigured);
}

TEST_F(PropertyLinker, LinkedRowsCarryLaterChangesToTheDSP)
{
    Link();
    mConsole->mAuxBusPairLinks[0][3].SetValue(true);
    mConsole->mAuxBusPairLinks[1][3].SetValue(false);
    EXPECT_EQ(1u, OnDSP(109008 + 3, 1));
    EXPECT_EQ(0u, OnDSP(109032 + 3, 1));
    mConsole->mAuxBusPairLinks[1][3].SetValue(true);
    EXPECT_EQ(1u, OnDSP(109032 + 3, 1));
    mConsole->mMuteGroupOption.SetValue(!mConsole->mMuteGroupOption.GetValue());
    EXPECT_EQ(mConsole->mMuteGroupOption.GetValue() ? 1u : 0u, OnDSP(108967, 1));
    // Either master-strip mode rewrites both codes: the bottom row's with 4 and 5 exchanged.
    mConsole->mMasterMeterMode.SetValue(2);
    mConsole->mMasterStripBottomMode.SetValue(4);
    EXPECT_EQ(2u, OnDSP(334272, 24));
    EXPECT_EQ(5u, OnDSP(334296, 24));
}

TEST_F(PropertyLinker, AReconnectSendsTheTDMTableOnlyInOneBlockAtTheEndAndClearsTheFlag)
{
    // What the running engine routes before the reconnect: the link rebuilds the table.
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, cTDMDestinationTableBase + 12 * 40),
                                    12, false, 77);
    // The last destination lies in the half word that ends the table: it is sent too.
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, cTDMDestinationTableBase + 12 * 548),
                                    12, false, 78);
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> marks = Marks();
    const KtLog::Mark log;
    Link();

    EXPECT_FALSE(gResyncWithMixEngine);
    EXPECT_TRUE(GetFXRackShadowFrozen()) << "the rack's routing kept as the DSPs hold it";
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "until the plug-in host recovery releases it"));
    ASSERT_EQ(1u, mStageRequests.size());
    EXPECT_FALSE(mStageRequests[0].mMuted);
    EXPECT_EQ(0u, mStageRequests[0].mDelay) << "a resumed show goes on at once";
    EXPECT_EQ(0xFFFu, OnDSP(cTDMDestinationTableBase + 12 * 40, 12));
    EXPECT_EQ(0xFFFu, OnDSP(cTDMDestinationTableBase + 12 * 548, 12));
    // The table goes out as one run of packets, after every linked row and before the linked mark.
    const auto touchesTable = [](const std::pair<int32_t, int32_t>& inWrite)
    {
        return uint32_t(inWrite.first) * 24 < cTDMDestinationTableBase + 12 * 549 &&
               uint32_t(inWrite.first + inWrite.second) * 24 > cTDMDestinationTableBase;
    };
    // The link reads and writes more than the DSP's log holds: look at its last entries only.
    std::vector<uint64_t> tail = Marks();
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] =
            std::max(marks[i], tail[i] - std::min<uint64_t>(tail[i], Plt_DSPSim::kLogEntries));
    const Writes writes = WritesSince(tail, kMaster);
    const auto first = std::find_if(writes.begin(), writes.end(), touchesTable);
    ASSERT_NE(writes.end(), first);
    EXPECT_TRUE(std::all_of(first, writes.end() - 1, touchesTable));
    int32_t tableWords = 0;
    for (auto it = first; it != writes.end() - 1; ++it)
        tableWords += it->second;
    EXPECT_EQ(6600 / 24, tableWords) << "sent once, whole";
    EXPECT_EQ(108963 / 24, writes.back().first) << "the linked mark comes last";
    EXPECT_EQ(1u, OnDSP(108963, 1));
}

TEST_F(PropertyLinker, NoConsoleIsReportedAndNothingIsWritten)
{
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    LinkPropertiesToMixEngine(nullptr, StageMuting());
    EXPECT_NE(std::string::npos, log.Since().find("gConsole!=NULL"));
    EXPECT_TRUE(WritesSince(marks, kMaster).empty());
    EXPECT_TRUE(mStageRequests.empty()) << "the stage stays muted";
}

namespace
{
// A value the control does not hold yet, within its range.
template <class C> int32_t Other(C& inControl)
{
    return inControl.GetValue() == inControl.mMaximum ? inControl.mMinimum : inControl.mMaximum;
}
template <class C>
LinkedRow Level(const char* inWhat, std::function<C&(DM_SharedConsole&)> inOf, uint32_t inBit,
                uint32_t inWidth, bool inReaches = true)
{
    return {inWhat,
            [inOf](DM_SharedConsole& ioConsole)
            {
                C& control = inOf(ioConsole);
                control.SetValue(Other(control));
            },
            inBit, inWidth, inReaches};
}
LinkedRow Flag(const char* inWhat, std::function<DM_Property<bool>&(DM_SharedConsole&)> inOf,
               uint32_t inBit, bool inReaches = true)
{
    return {inWhat,
            [inOf](DM_SharedConsole& ioConsole)
            {
                DM_Property<bool>& flag = inOf(ioConsole);
                flag.SetValue(!flag.GetValue());
            },
            inBit, 1, inReaches};
}
} // namespace

class StripLinkers : public PropertyLinker
{
protected:
    // Changes each row's property after the link and checks the field on the master DSP: the new
    // value where the row is linked, the value it held before the change where it is not.
    void Check(const std::vector<LinkedRow>& inRows)
    {
        for (const LinkedRow& row : inRows)
        {
            SCOPED_TRACE(row.mWhat);
            const uint32_t before = OnDSP(row.mBit, row.mWidth);
            row.mChange(*mConsole);
            const uint32_t after = OnDSP(row.mBit, row.mWidth);
            if (row.mReaches)
                EXPECT_NE(before, after);
            else
                EXPECT_EQ(before, after);
        }
    }
};

TEST_F(StripLinkers, ConfiguredInputStripsReachTheirBlocksAndTheRestAreLeftAlone)
{
    Configure(0, 6, 0, false, 16);
    As<DM_MicLineInputStrip>(*mConsole, eStripType_Input_MicLine, 5).mIsStereo.SetValue(true);
    Link();

    using Ch = DM_MicLineInputStrip;
    using Fx = DM_FXReturnInputStrip;
    const auto ch = [](int32_t i)
    {
        return 480 + 960 * uint32_t(i);
    };
    const auto fx = [](int32_t i)
    {
        return 92640 + 960 * uint32_t(i);
    };
    const auto chOf = [](int32_t i)
    {
        return [i](DM_SharedConsole& c) -> Ch&
        {
            return As<Ch>(c, eStripType_Input_MicLine, i);
        };
    };
    const auto fxOf = [](int32_t i)
    {
        return [i](DM_SharedConsole& c) -> Fx&
        {
            return As<Fx>(c, eStripType_Input_FXReturn, i);
        };
    };
    using Control = DM_RangeValue<int32_t>;
    const auto control = [](auto inStrip, auto inMember)
    {
        return std::function<Control&(DM_SharedConsole&)>([=](DM_SharedConsole& c) -> Control&
                                                          { return inMember(inStrip(c)); });
    };
    const auto flag = [](auto inStrip, auto inMember)
    {
        return std::function<DM_Property<bool>&(DM_SharedConsole&)>(
            [=](DM_SharedConsole& c) -> DM_Property<bool>& { return inMember(inStrip(c)); });
    };

    Check({
        Level<Control>("last channel's fader",
                       control(chOf(15), [](Ch& s) -> Control& { return s.mFader; }), ch(15) + 72,
                       24),
        Level<Control>("first channel beyond the count",
                       control(chOf(16), [](Ch& s) -> Control& { return s.mFader; }), ch(16) + 72,
                       24, false),
        Level<Control>(
            "channel send 24 level",
            control(chOf(15), [](Ch& s) -> Control& { return s.mAuxSends[11].mSends[1].mLevel; }),
            ch(15) + 408 + 12 * 23, 12),
        Flag("channel send 24 on",
             flag(chOf(15),
                  [](Ch& s) -> DM_Property<bool>& { return s.mAuxSends[11].mSends[1].mIsOn; }),
             ch(15) + 216 + 23),
        Flag("channel send 23 pre-fader",
             flag(chOf(2),
                  [](Ch& s) -> DM_Property<bool>& { return s.mAuxSends[11].mSends[0].mIsPre; }),
             ch(2) + 240 + 22),
        Level<Control>("channel send pair 12 pan",
                       control(chOf(2), [](Ch& s) -> Control& { return s.mAuxSends[11].mPan; }),
                       ch(2) + 264 + 12 * 11, 12),
        Flag("group 3 stereo",
             flag(chOf(0), [](Ch& s) -> DM_Property<bool>& { return s.mBusAssigns.mIsStereo[2]; }),
             ch(0) + 192 + 2),
        Flag("group pair 4 linked",
             flag(chOf(0), [](Ch& s) -> DM_Property<bool>& { return s.mBusAssigns.mIsLinked[3]; }),
             ch(0) + 168 + 3),
        Flag(
            "group bus 8",
            flag(chOf(0), [](Ch& s) -> DM_Property<bool>& { return s.mBusAssigns.mIsAssigned[7]; }),
            ch(0) + 144 + 7),
        Flag("mic/line", flag(chOf(1), [](Ch& s) -> DM_Property<bool>& { return s.mIsActive; }),
             ch(1) + 9),
        Flag("delay in circuit",
             flag(chOf(1), [](Ch& s) -> DM_Property<bool>& { return s.mDelay.mIsIn; }), ch(1) + 10),
        Level<Control>("delay", control(chOf(1), [](Ch& s) -> Control& { return s.mDelay.mTime; }),
                       ch(1) + 696, 24),
        Flag("phase", flag(chOf(1), [](Ch& s) -> DM_Property<bool>& { return s.mPhaseIsInverted; }),
             ch(1) + 3),
        Flag("explicit mute",
             flag(chOf(1), [](Ch& s) -> DM_Property<bool>& { return s.mExplicitMute; }), ch(1) + 6),
        Flag("main centre/mono",
             flag(chOf(1), [](Ch& s) -> DM_Property<bool>& { return s.mCMonoBusIsAssigned; }),
             ch(1) + 8),
        Level<Control>("width", control(chOf(1), [](Ch& s) -> Control& { return s.mMainPanWidth; }),
                       ch(1) + 120, 24),
        Level<Control>("side-2 trim",
                       control(chOf(1), [](Ch& s) -> Control& { return s.mInputGain[1]; }),
                       ch(1) + 60, 12),
        {"direct-out pick-off",
         [](DM_SharedConsole& c)
         { As<Ch>(c, eStripType_Input_MicLine, 1).mDirectOutPickOffPoint.SetValue(2); },
         ch(1) + 864, 24},
        Level<Control>("last return's fader",
                       control(fxOf(5), [](Fx& s) -> Control& { return s.mFader; }), fx(5) + 72,
                       24),
        Level<Control>(
            "return send 8 (bus mode 0)",
            control(fxOf(5), [](Fx& s) -> Control& { return s.mAuxSends[3].mSends[1].mLevel; }),
            fx(5) + 408 + 12 * 7, 12),
        Level<Control>(
            "return send 9 (beyond the buses)",
            control(fxOf(5), [](Fx& s) -> Control& { return s.mAuxSends[4].mSends[0].mLevel; }),
            fx(5) + 408 + 12 * 8, 12, false),
        Flag("return input direct",
             flag(fxOf(3), [](Fx& s) -> DM_Property<bool>& { return s.mInputDirect; }), fx(3) + 2),
        Level<Control>("first return beyond the count",
                       control(fxOf(6), [](Fx& s) -> Control& { return s.mFader; }), fx(6) + 72, 24,
                       false),
    });
    // Bits written once at link time: the stereo flag as it was, the effect-return marker.
    EXPECT_EQ(1u, OnDSP(ch(5), 1));
    EXPECT_EQ(0u, OnDSP(ch(4), 1));
    EXPECT_EQ(1u, OnDSP(fx(5) + 1, 1));
    EXPECT_EQ(0u, OnDSP(fx(6) + 1, 1));
    // Each return takes two effect-return DSP channels, the first becoming its physical index.
    EXPECT_EQ(10, CME_ReadPhysicalIndex(fx(5)));
}

TEST_F(StripLinkers, OutputStripsReachTheFieldsOfTheirKind)
{
    using Control = DM_RangeValue<int32_t>;
    using Int = DM_Property<int32_t>;
    using Flagp = DM_Property<bool>;
    const auto level =
        [](const char* inWhat, auto inOf, uint32_t inBit, uint32_t inWidth, bool inReaches = true)
    {
        return Level<Control>(inWhat, std::function<Control&(DM_SharedConsole&)>(inOf), inBit,
                              inWidth, inReaches);
    };
    const auto value = [](const char* inWhat, auto inOf, uint32_t inBit, bool inReaches = true)
    {
        return LinkedRow{inWhat,
                         [inOf](DM_SharedConsole& c)
                         {
                             Int& p = inOf(c);
                             p.SetValue(p.GetValue() + 7);
                         },
                         inBit, 24, inReaches};
    };
    const auto mains = [](int32_t i)
    {
        return 110544 + 216 * uint32_t(i);
    };
    const auto group = [](int32_t i)
    {
        return 111192 + 264 * uint32_t(i);
    };
    const auto aux = [](int32_t i)
    {
        return 113304 + 216 * uint32_t(i);
    };
    const auto matrix = [](int32_t i)
    {
        return 116760 + 192 * uint32_t(i);
    };
    const auto zk = [](int32_t i)
    {
        return 118296 + 192 * uint32_t(i);
    };
    using L = DM_LCRMasterStrip;
    using G = DM_GroupMasterStrip;
    using A = DM_AuxMasterStrip;
    using M = DM_MatrixMasterStrip;
    using Z = DM_ZKMasterStrip;
    const std::vector<LinkedRow> busMode1 = {
        value(
            "mains 3 delay",
            [](DM_SharedConsole& c) -> Int&
            { return As<L>(c, eStripType_Output_LCR, 2).mDelay.mTime; },
            mains(2) + 48),
        value(
            "mains 1 ZK-feed alignment",
            [](DM_SharedConsole& c) -> Int&
            { return As<L>(c, eStripType_Output_LCR, 0).mBusDelays[1]; },
            mains(0) + 192),
        Flag(
            "mains 2 explicit mute",
            [](DM_SharedConsole& c) -> Flagp&
            { return As<L>(c, eStripType_Output_LCR, 1).mExplicitMute; },
            mains(1) + 4),
        level(
            "group 8 width (bus mode 1)",
            [](DM_SharedConsole& c) -> Control&
            { return As<G>(c, eStripType_Output_Group, 7).mMainPanWidth; },
            group(7) + 72, 24, false),
        level(
            "group 4 pan",
            [](DM_SharedConsole& c) -> Control&
            { return As<G>(c, eStripType_Output_Group, 3).mMainPan; },
            group(3) + 48, 24),
        value(
            "group 4 bus long",
            [](DM_SharedConsole& c) -> Int&
            { return As<G>(c, eStripType_Output_Group, 3).mBusDelays[0]; },
            group(3) + 192),
        value(
            "group 4 ZK-feed alignment",
            [](DM_SharedConsole& c) -> Int&
            { return As<G>(c, eStripType_Output_Group, 3).mBusDelays[2]; },
            group(3) + 240),
        Flag(
            "group 4 main centre",
            [](DM_SharedConsole& c) -> Flagp&
            { return As<G>(c, eStripType_Output_Group, 3).mCMonoBusIsAssigned; },
            group(3) + 10),
        level(
            "group 4 direct-out pick-off",
            [](DM_SharedConsole& c) -> Control&
            { return As<G>(c, eStripType_Output_Group, 3).mDirectOutPickOffPoint; },
            group(3) + 120, 24),
        // The direct out's gain word: switching it on, then its level while on.
        {"group 4 direct out on",
         [](DM_SharedConsole& c)
         { As<G>(c, eStripType_Output_Group, 3).mDirectOutIsOn.SetValue(true); },
         group(3) + 96, 24},
        level(
            "group 4 direct-out level",
            [](DM_SharedConsole& c) -> Control&
            { return As<G>(c, eStripType_Output_Group, 3).mDirectOutLevel; },
            group(3) + 96, 24),
        {"aux 16 direct out on",
         [](DM_SharedConsole& c)
         { As<A>(c, eStripType_Output_Aux, 15).mDirectOutIsOn.SetValue(true); },
         aux(15) + 72, 24},
        Flag(
            "aux 16 delay in circuit",
            [](DM_SharedConsole& c) -> Flagp&
            { return As<A>(c, eStripType_Output_Aux, 15).mDelay.mIsIn; },
            aux(15) + 5),
        level(
            "aux 16 fader",
            [](DM_SharedConsole& c) -> Control&
            { return As<A>(c, eStripType_Output_Aux, 15).mFader; },
            aux(15) + 24, 24),
        value(
            "aux 16 matrix-feed alignment",
            [](DM_SharedConsole& c) -> Int&
            { return As<A>(c, eStripType_Output_Aux, 15).mBusDelays[0]; },
            aux(15) + 168),
        value(
            "matrix 8 bus long",
            [](DM_SharedConsole& c) -> Int&
            { return As<M>(c, eStripType_Output_Matrix, 7).mAlignment; },
            matrix(7) + 168),
        Flag(
            "matrix 8 phase",
            [](DM_SharedConsole& c) -> Flagp&
            { return As<M>(c, eStripType_Output_Matrix, 7).mPhaseIsInverted; },
            matrix(7) + 1),
        level(
            "matrix 4 source 6 level",
            [](DM_SharedConsole& c) -> Control&
            { return As<M>(c, eStripType_Output_Matrix, 3).mSends[5].mLevel; },
            119856 + 864 * 3 + 72 * 5 - 24, 24),
        level(
            "ZK 1 pan",
            [](DM_SharedConsole& c) -> Control&
            { return As<Z>(c, eStripType_Output_ZK, 0).mMainPan; },
            zk(0) + 48, 24),
        level(
            "ZK 8 source 12 level",
            [](DM_SharedConsole& c) -> Control&
            { return As<Z>(c, eStripType_Output_ZK, 7).mSends[11].mLevel; },
            126744 + 1152 * 7 + 96 * 11, 24),
        level(
            "ZK 8 source 12 pan",
            [](DM_SharedConsole& c) -> Control&
            { return As<Z>(c, eStripType_Output_ZK, 7).mSends[11].mPan; },
            126744 + 1152 * 7 + 96 * 11 + 24, 24),
        level(
            "VCA 8 fader",
            [](DM_SharedConsole& c) -> Control& { return As(c, eStripType_VCA, 7).mFader; },
            110112 + 48 * 7, 24),
        Flag(
            "matrix pair 2 linked",
            [](DM_SharedConsole& c) -> Flagp& { return c.mAuxBusOptions[1]; }, 109776 + 1),
    };
    Configure(1, 0, 0, false);
    Link();
    Check(busMode1);
    // Each master's talkback and oscillator bits, for the console-wide switches.
    const int32_t group4 = DM_StripType(eStripType_Output_Group, 3).GetLinearIndex();
    EXPECT_EQ(group(3) + 13, GetTalkbackAssignment(group4));
    EXPECT_EQ(group(3) + 12, GetOscillatorAssignment(group4));
    EXPECT_EQ(0u,
              GetTalkbackAssignment(DM_StripType(eStripType_Input_MicLine, 0).GetLinearIndex()));

    TearDown();
    SetUp();
    Configure(0, 0, 0, false);
    Link();
    Check({
        level(
            "group 8 width (stereo groups)",
            [](DM_SharedConsole& c) -> Control&
            { return As<G>(c, eStripType_Output_Group, 7).mMainPanWidth; },
            group(7) + 72, 24),
        level(
            "aux 16 fader (8 aux buses)",
            [](DM_SharedConsole& c) -> Control&
            { return As<A>(c, eStripType_Output_Aux, 15).mFader; },
            aux(15) + 24, 24, false),
        value(
            "aux 16 ZK-feed alignment all the same",
            [](DM_SharedConsole& c) -> Int&
            { return As<A>(c, eStripType_Output_Aux, 15).mBusDelays[1]; },
            aux(15) + 192),
    });
}

TEST_F(StripLinkers, ALinkedMatrixPairGivesEachSideItsPanShare)
{
    Link();
    auto& even = As(*mConsole, eStripType_Output_Matrix, 2);
    auto& odd = As(*mConsole, eStripType_Output_Matrix, 3);
    const auto gain = [](int32_t m)
    {
        return OnDSP(119856 + 864 * uint32_t(m) - 24, 24);
    };
    for (DM_Strip* strip : {&even, &odd, &As(*mConsole, eStripType_Output_Matrix, 0)})
    {
        DM_MatrixSend& send = static_cast<DM_MatrixMasterStrip*>(strip)->mSends[0];
        send.mLevel.SetValue(0);
        send.mPan.SetValue(send.mPan.mMinimum);
    }
    const uint32_t evenUnlinked = gain(2), oddUnlinked = gain(3);
    EXPECT_EQ(evenUnlinked, oddUnlinked) << "unlinked, the pan leaves the gain alone";
    mConsole->mAuxBusOptions[1].SetValue(true); // pair 2: matrices 3 and 4
    EXPECT_NE(gain(2), gain(3)) << "panned to one side, the pair's sides differ";
    EXPECT_EQ(evenUnlinked, gain(0)) << "pair 1 is not linked";
}

namespace
{
} // namespace

// The matrix and personal-monitor source handlers belong to the console they were linked to: when
// it goes, a source change still waiting for its send to close does not run on.
TEST_F(StripLinkers, SourceHandlersGoWithTheirConsoleAndTheirWaitingStepsWithThem)
{
    Link();
    auto& matrix = As<DM_MatrixMasterStrip>(*mConsole, eStripType_Output_Matrix, 0);
    auto& zk = As<DM_ZKMasterStrip>(*mConsole, eStripType_Output_ZK, 0);
    for (DM_MatrixSend* send : {&matrix.mSends[0], &zk.mSends[0]})
    {
        send->mIsOn.SetValue(true);
        sLinkNow += 100000;
        Cmn_DeferredTaskList::RunDueDelayedTasks();
        send->mSource.SetValue(send->mSource.GetValue() + 1); // closes the send, then waits
    }
    const uint32_t matrixSource = OnDSP(119856 + 24, 24);
    mConsole.reset();
    const std::vector<uint64_t> marks = Marks();
    sLinkNow += 100000;
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_TRUE(WritesSince(marks, kMaster).empty());
    EXPECT_EQ(matrixSource, OnDSP(119856 + 24, 24));
}

// An input's gain reaches the DSP from the control that acts now, and only from it: a stage input
// on a preamp as the preamp code and digital part in its word, an input beyond the stage as its
// gain field.
TEST_F(StripLinkers, AnInputGainReachesTheDSPOnlyFromItsActiveControl)
{
    ASSERT_FALSE(CME_ConfigInfo::IsStageHubAPresent()); // no hub bits to carry over
    Link();
    DM_SharedConsole& console = *mConsole;
    ASSERT_GE(GetInputGainSlot(1, false), 0);
    DM_Control& active = *console.GetNthInputGainControl(1);
    DM_Control& idle =
        &active == console.GetNthStageInputMicPreGainControl(1)
            ? static_cast<DM_Control&>(*console.GetNthStageInputDigitalGainControl(1))
            : *console.GetNthStageInputMicPreGainControl(1);
    const uint32_t preampWord = 329088;
    active.SetValue(Other(active));
    int32_t digital = 0;
    const uint32_t code =
        static_cast<DM_InputGainControl&>(active).GetStageGainSettings(digital, true, false);
    EXPECT_EQ(code & 0xFF, OnDSP(preampWord, 8));
    EXPECT_EQ(uint32_t(digital) & 0xFFFF, OnDSP(preampWord + 8, 16));

    std::vector<uint64_t> marks = Marks();
    idle.SetValue(Other(idle));
    EXPECT_TRUE(WritesSince(marks, kMaster).empty()) << "the idle control";

    int32_t beyond = cMaxNumberStageInputs;
    while (beyond < cMaxNumberInputs && GetInputGainSlot(beyond + 1, false) < 0)
        ++beyond;
    ASSERT_LT(beyond, cMaxNumberInputs);
    DM_Control& other = *console.GetNthInputGainControl(beyond + 1);
    other.SetValue(Other(other));
    EXPECT_EQ(uint32_t(other.GetValue()) & 0xFFFFFF,
              OnDSP(145104 + 24 * uint32_t(GetInputGainSlot(beyond + 1, false)), 24));
}

// An output given to the left mains carries the mains' code in its destination field, sent with
// the other 159 as one block; an override holds the field while it is set; during a resync the
// fields change locally only.
TEST_F(StripLinkers, AnOutputAssignmentReachesItsDestinationInOneBlock)
{
    Link();
    DM_PatchBayIO first;
    first.SetFromNthOutput(1);
    const int32_t index = GetPatchBayDestinationCode(first, false);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, cMaxNumberOutputs);
    const DM_StripType mainsLeft(eStripType_Output_LCR, 0);
    DM_OutputUser user;
    ASSERT_TRUE(user.InitAsStripOutput(mainsLeft, eSide_Left, false));
    const auto assign = [this](int32_t inNth, DM_OutputUser inUser)
    {
        DM_OutputAssignments outputs = mConsole->mOutputAssignments.GetValue();
        outputs.SetNthAssignment(inNth, inUser);
        mConsole->mOutputAssignments.SetValue(outputs);
    };
    const auto field = [index]
    {
        return OnDSP(138480 + 12 * uint32_t(index), 12);
    };

    std::vector<uint64_t> marks = Marks();
    assign(1, user);
    EXPECT_EQ(uint32_t(GetMasterOutputCode(mainsLeft, 0)), field());
    // One block of the 160 fields, in as many packets as the host port takes, and nothing else.
    int32_t next = 138480 / 24;
    for (const auto& [word, count] : WritesSince(marks, kMaster))
    {
        EXPECT_EQ(next, word);
        next = word + count;
    }
    EXPECT_EQ(138480 / 24 + 80, next);

    GetOutputOverrideSource(index) = 77;
    assign(2, user);
    EXPECT_EQ(77u, field()) << "the override holds the output";
    GetOutputOverrideSource(index) = -1;

    gResyncWithMixEngine = true;
    marks = Marks();
    assign(1, DM_OutputUser());
    EXPECT_TRUE(WritesSince(marks, kMaster).empty());
    gResyncWithMixEngine = false;
}

// The option cards' output modes and input sources reach their fields; a reconnect first takes
// them from what the master image holds.
TEST_F(StripLinkers, OptionCardSettingsReachTheDSPAndComeBackOnAReconnect)
{
    Link();
    mConsole->mMADIChannelFormats[1].SetValue(static_cast<ELurrenChannelFormat>(1));
    mConsole->mMADIInputSources[0].SetValue(static_cast<ELurrenInputSource>(2));
    EXPECT_EQ(1u, OnDSP(368521, 1));
    EXPECT_EQ(2u, OnDSP(368544, 8));

    TearDown();
    SetUp();
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 368520), 1, true, 1);
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 368552), 8, true, 3);
    gResyncWithMixEngine = true;
    Link();
    EXPECT_EQ(1, int32_t(mConsole->mMADIChannelFormats[0].GetValue()));
    EXPECT_EQ(3, int32_t(mConsole->mMADIInputSources[1].GetValue()));
}

namespace
{
// A console-wide row after the link: the change and the word the DSP must then hold.
struct ConsoleRow
{
    const char* mWhat;
    std::function<void(DM_SharedConsole&)> mChange;
    uint32_t mBit, mWidth;
    uint32_t mExpected;
};

uint32_t Word(int32_t inValue)
{
    return uint32_t(inValue) & 0xFFFFFF;
}
uint32_t Fraction(double inValue)
{
    return Word(ToFraction24(inValue));
}
DM_Property<bool>& TBOsc(DM_SharedConsole& ioConsole, EDM_TalkbackOscSwitch inSwitch)
{
    return DM_TalkbackOscSwitch(ioConsole, inSwitch);
}
void NoChange(DM_SharedConsole&) {}
} // namespace

// The console-wide rows reach their fields with their conversions, in the order a user makes the
// changes: the solo bus and the monitors' sources, the monitor levels under their mute, the
// generator, talkback and the 2-track, the control-surface targets, the personal-monitor
// limiters and where the input sends are picked off.
TEST_F(StripLinkers, ConsoleRowsReachTheirFieldsWithTheirConversions)
{
    Configure(1, 2, 0, false, 16);
    mConsole->mNumberChannels.SetValue(16); // the channels in use, which a solo looks through
    Link();
    using C = DM_SharedConsole;
    const auto channel = [](C& c, int32_t i) -> DM_MicLineInputStrip&
    {
        return As<DM_MicLineInputStrip>(c, eStripType_Input_MicLine, i);
    };
    const auto group4 = [](C& c) -> DM_GroupMasterStrip&
    {
        return As<DM_GroupMasterStrip>(c, eStripType_Output_Group, 3);
    };
    const auto zk3 = [](C& c) -> DM_ZKLimiter&
    {
        return As<DM_ZKMasterStrip>(c, eStripType_Output_ZK, 2).mLimiter;
    };
    const uint32_t group4Base = 111192 + 264 * 3, limiter3 = 135960 + 264 * 2, generator = 138072;
    const auto soloChannel3 = [&](C& c, bool inOn)
    {
        channel(c, 2).mIsSoloed.SetValue(inOn);
        DM_SoloCount(c, 0).SetValue(inOn ? 1 : 0);
    };
    const uint32_t tone1k = Fraction(std::cos(1000.0 / 48000 * 6.28));
    const uint32_t generatorLevel =
        Fraction(-std::pow(10.0, (mConsole->mTestSignalLevel.GetValue() / 10.0 - 20.0) / 20.0));
    const ConsoleRow rows[] = {
        {"solo in place mutes the unsoloed",
         [&](C& c)
         {
             c.mSoloOperationType.SetValue(eSoloOperationType_SoloInPlace);
             soloChannel3(c, true);
         },
         480 + 960 * 5 + 5, 1, 1},
        {"the soloed strip's bit", NoChange, 480 + 960 * 2 + 4, 1, 1},
        {"a solo sets the solo mode", NoChange, 138360, 24, 3},
        {"the monitors follow the one soloed channel", NoChange, 109632, 24,
         Word(CME_ReadPhysicalIndex(CME_ChannelBlockBase(2)))},
        {"as a channel", NoChange, 108973, 1, 1},
        {"unsoloed with the mix on the headphones", [&](C& c) { soloChannel3(c, false); }, 138360,
         24, 1},
        {"the monitors follow the mains", NoChange, 109632, 24, 320},
        {"in stereo", NoChange, 108972, 1, 1},
        {"the 2-track on the headphones",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_2TrackToHPMonitor).SetValue(true); }, 138360, 24,
         2},
        {"PFL sets the solo-type flag",
         [](C& c) { c.mSoloOperationType.SetValue(eSoloOperationType_PFL); }, 108969, 1, 1},
        {"the headphone level", [](C& c) { c.mHeadphoneLevel.SetValue(-125); }, 138432, 24,
         Word(-125)},
        {"held at its minimum by the monitor mute", [](C& c) { DM_MonitorMute(c).SetValue(true); },
         138432, 24, Word(mConsole->mHeadphoneLevel.mMinimum)},
        {"the monitor delay in circuit",
         [](C& c)
         {
             c.mMonitorDelay.SetValue(480);
             DM_MonitorDelayIsInCircuit(c).SetValue(true);
         },
         138408, 24, 480},
        {"a 1 kHz tone", [](C& c) { c.mTestSignalType.SetValue(1); }, generator + 192, 24, tone1k},
        {"its level once the oscillators are on",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_OscillatorsToMasters).SetValue(true); },
         generator + 264, 24, generatorLevel},
        {"the variable sine at 1 kHz is the same tone",
         [](C& c)
         {
             c.mVariableTestTone.SetValue(1000);
             c.mTestSignalType.SetValue(3);
         },
         generator + 192, 24, tone1k},
        {"pink noise takes the level", [](C& c) { c.mTestSignalType.SetValue(4); }, generator + 144,
         24, generatorLevel},
        {"and no tone", NoChange, generator + 264, 24, 0},
        {"without decay", NoChange, generator + 216, 24, 0},
        {"the oscillators' feed without the 2-track",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_2TrackToHPMonitor).SetValue(false); }, 109968,
         24, 1},
        {"a master's oscillator inject", [&](C& c) { group4(c).mInjectOscillator.SetValue(true); },
         group4Base + 12, 1, 1},
        {"the 2-track takes the feed over",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_2TrackToMasters).SetValue(true); }, 109968, 24,
         2},
        {"at full level", NoChange, 109992, 24, 0x7FFFFF},
        {"the master's 2-track inject is off", NoChange, group4Base + 12, 1, 0},
        {"a master's talkback inject alone",
         [&](C& c) { group4(c).mInjectTalkback.SetValue(true); }, group4Base + 13, 1, 0},
        {"with talkback to the masters",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_TalkbackToMasters).SetValue(true); },
         group4Base + 13, 1, 1},
        {"the intercom",
         [](C& c) { TBOsc(c, eDM_TalkbackOscSwitch_IntercomToHPMonitor).SetValue(true); }, 108971,
         1, 1},
        {"the output target, picked",
         [](C& c)
         {
             DM_StripTarget(c, false).SetValue(DM_StripType(eStripType_Output_Matrix, 2));
             DM_CSTargetIsInput(c).SetValue(false);
         },
         109656, 24, 349 + 2},
        {"the input target while the output one is picked",
         [](C& c) { DM_StripTarget(c, true).SetValue(DM_StripType(eStripType_Input_MicLine, 1)); },
         109656, 24, 349 + 2},
        {"a limiter in circuit",
         [&](C& c)
         {
             zk3(c).mLevel.SetValue(-60);
             zk3(c).mIsIn.SetValue(true);
         },
         limiter3 + 240, 24, Fraction(-std::pow(10.0, -26.0 / 20))},
        {"its detector 4 dB below", NoChange, limiter3 + 120, 24,
         Fraction(std::pow(10.0, -(-30.0 + 63.5) / 20) * 31.99998 / 32)},
        {"out of circuit at 0 dB", [&](C& c) { zk3(c).mIsIn.SetValue(false); }, limiter3 + 240, 24,
         Fraction(-1.0)},
        {"input sends by console setting post-fader",
         [](C& c) { DM_InputFaderSendsArePreFader(c).SetValue(false); }, 108968, 1, 0},
        {"an input clip margin of 20 dB", [](C& c) { c.mClipMargins[0].SetValue(20); }, 109800, 24,
         838860},
        {"a peak hold of 2 s in meter passes", [](C& c) { c.mMeterHoldTimeOuts[1].SetValue(2); },
         109872, 24, 140},
        {"a decay of 60 dB/s", [](C& c) { c.mMeterDecayTime.SetValue(60); }, 109896, 24, 18724},
        {"peak ballistics", [](C& c) { c.mMeterOption.SetValue(false); }, 108966, 1, 0},
        {"with a master meter mode, no peak hold", [](C& c) { c.mMasterMeterMode.SetValue(2); },
         109872, 24, 0},
        {"the matrices' master inserts pre-fader",
         [](C& c) { DM_MasterInsertsPreFader(c, 2).SetValue(true); }, 109706, 1, 1},
        {"the personal monitors' master inserts pre-fader",
         [](C& c) { DM_MasterInsertsPreFader(c, 3).SetValue(true); }, 109707, 1, 1},
    };
    for (const ConsoleRow& row : rows)
    {
        SCOPED_TRACE(row.mWhat);
        row.mChange(*mConsole);
        EXPECT_EQ(row.mExpected, OnDSP(row.mBit, row.mWidth));
    }
}

// A reconnect takes the monitor block's levels and delay from the DSP before it links them.
TEST_F(StripLinkers, AReconnectTakesTheMonitorLevelsFromTheDSP)
{
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 138432), 24, true, Word(-240));
    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 138408), 24, true, 96);
    gResyncWithMixEngine = true;
    Link();
    EXPECT_EQ(-240, mConsole->mHeadphoneLevel.GetValue());
    EXPECT_EQ(96, mConsole->mMonitorDelay.GetValue());
    EXPECT_TRUE(DM_MonitorDelayIsInCircuit(*mConsole).GetValue());
    EXPECT_EQ(Word(-240), OnDSP(138432, 24)) << "written back as it was";
}

namespace
{
// Rack slots on a rack of the tests' own: slot 1 (rack index 0) holds a plug-in of two inputs and
// two outputs on the given TDM slots, ready.
class RackLinkers : public StripLinkers
{
protected:
    void SetUp() override
    {
        StripLinkers::SetUp();
        mSavedRack = gFXRack;
        gFXRack = &mRack;
        StoreFXRackShadowFrozen(false);
    }
    void TearDown() override
    {
        gFXRack = mSavedRack;
        StripLinkers::TearDown();
    }
    void PlacePlugIn(int32_t inRackPos, int32_t inInputs, int32_t inOutputs)
    {
        FX_RackSlotRouting routing;
        routing.mPlaced = true;
        routing.mState = 0;
        routing.mNumberInputs = inInputs;
        routing.mNumberOutputs = inOutputs;
        routing.mSupportsSideChain = true;
        for (int32_t port = 0; port < 8; ++port)
        {
            routing.mInputSlots[port] = 11 + port;
            routing.mOutputSlots[port] = 400 - port;
        }
        routing.mSideChainSlot = 30;
        mRack.mRouting[inRackPos] = routing;
    }
    static uint32_t Destination(int32_t inDestination)
    {
        return OnDSP(138480 + 12 * uint32_t(inDestination), 12);
    }
    static uint32_t RecordField(int32_t inRack, uint32_t inBit, uint32_t inWidth)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(
            CME_ImageAddress(eCME_Image_Channel, 272568 + 168 * uint32_t(inRack) + inBit), inWidth,
            false);
    }
    DM_RackSlot& Slot(int32_t inRackPos) { return mConsole->mRackSlots[inRackPos - 1]; }

    Kt_FakeRack mRack;
    FX_IF_Rack* mSavedRack = nullptr;
};

// Each send index of the table is the port's TDM slot less 1 (code + 160), each return index
// 511 less the slot (code + 162): port p sends on code kSendCode0 + p and returns on
// kReturnCode0 + p.
constexpr int32_t kSendCode0 = 10 + 160, kReturnCode0 = 111 + 162;
} // namespace

// An empty rack is the usual start: linking its slots asks the rack for no plug-in's ports, so no
// slot reports a missing plug-in (a report each, with its stack trace, made the start take a
// minute under the sanitizers).
TEST_F(RackLinkers, LinkingEmptySlotsReportsNothing)
{
    const KtLog::Mark log;
    Link();
    EXPECT_EQ(std::string::npos, log.Since().find("Failed Verify")) << log.Since();
}

// A fresh start sends the table with every record at its defaults; a slot's record then follows
// the rack as its fields are asked for: the port counts (more than 8 recorded as 8, reported), the
// ports' send and return indexes, the side chain; while the rack's view is frozen the table gives
// what the DSP holds and writes nothing.
TEST_F(RackLinkers, TheRoutingTableStartsAtItsDefaultsAndFollowsTheRack)
{
    Link();
    EXPECT_EQ(155u, RecordField(7, 0, 8));
    EXPECT_EQ(155u, RecordField(7, 96 + 8 * 7, 8));
    EXPECT_EQ(0u, RecordField(7, 8, 4));

    PlacePlugIn(8, 12, 2);
    CRackRoutingTable& table = GetRackRoutingTable();
    const KtLog::Mark log;
    EXPECT_EQ(8, table.GetRackNumInputs(7));
    EXPECT_NE(std::string::npos, log.Since().find("numInputs <= eMI_MaxPortsPerFX"));
    EXPECT_EQ(2, table.GetRackNumOutputs(7));
    EXPECT_EQ(kSendCode0 + 1, table.GetRackInputCode(7, 1));
    EXPECT_EQ(11u, RecordField(7, 24 + 8, 8));
    EXPECT_EQ(kReturnCode0 + 1, table.GetRackOutputCode(7, 1)) << "slot 399";
    EXPECT_EQ(29 + 160, table.GetRackSideChainCode(7));
    EXPECT_TRUE(table.GetRackActive(7));

    mRack.mRouting[8].mOutputSlots[0] = 0; // 511 is no return index
    EXPECT_EQ(-1, table.GetRackOutputCode(7, 0));
    EXPECT_NE(std::string::npos, log.Since().find("rtrnIndex < eMI_NumFXSends"));
    EXPECT_EQ(255u, RecordField(7, 96, 8)) << "511 kept to the field's 8 bits";

    StoreFXRackShadowFrozen(true);
    mRack.mRouting[8].mNumberOutputs = 4;
    const std::vector<uint64_t> marks = Marks();
    EXPECT_EQ(2, table.GetRackNumOutputs(7)) << "what the DSP holds";
    EXPECT_TRUE(WritesSince(marks, eCME_Image_Channel).empty());
    StoreFXRackShadowFrozen(false);
}

// A plug-in fed by group 1 and returning into channel 5: once the rack reports it placed and
// ready, its input send carries the group's output code (one port for a mono group), and the
// channel's input selector the plug-in's first return; when it goes inactive the sends are
// freed and the channel takes its own input patch again. Patched to numbered outputs, its returns
// override outputs 1 and 2 as routed-in codes.
TEST_F(RackLinkers, AnActivePlugInIsFedByItsStripAndReturnsWhereItsPatchSays)
{
    Configure(1, 2, 0, false, 16);
    Link();
    const DM_StripType group1(eStripType_Output_Group, 0);
    const DM_StripType channel5(eStripType_Input_MicLine, 4);
    DM_EffectPatch patch;
    patch.InitAsStripOutput(group1, channel5, false);
    const int32_t groupCode = GetMasterOutputCode(group1, 0);
    Slot(1).mEffectPatch.SetValue(patch);
    EXPECT_NE(uint32_t(groupCode), Destination(kSendCode0)) << "nothing routed while inactive";

    PlacePlugIn(1, 2, 2);
    Slot(1).mEffectType.SetValue(1);
    EXPECT_EQ(uint32_t(groupCode), Destination(kSendCode0));
    EXPECT_NE(uint32_t(groupCode + 1), Destination(kSendCode0 + 1)) << "a mono group feeds one";
    const uint32_t selector = 480 + 960 * 4 + 24;
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(selector, 12));

    mRack.mRouting[1].mState = 1; // inactive: switched off by the user
    Slot(1).mActiveState.SetValue(EFX_EffectState(1));
    EXPECT_EQ(0xFFFu, Destination(kSendCode0));
    const DM_PatchBayIO ownInput =
        As<DM_MicLineInputStrip>(*mConsole, eStripType_Input_MicLine, 4).mInput[0].GetValue();
    EXPECT_EQ(uint32_t(GetPatchBaySourceCode(ownInput, 0, false)) & 0xFFF, OnDSP(selector, 12));

    DM_PatchBayIO firstOutput;
    firstOutput.SetFromNthOutput(1);
    patch.InitAsAToDOutput(group1, firstOutput, 2, false);
    Slot(1).mEffectPatch.SetValue(patch);
    mRack.mRouting[1].mState = 0;
    Slot(1).mActiveState.SetValue(EFX_EffectState(0));
    const int32_t output = GetPatchBayDestinationCode(firstOutput, false);
    EXPECT_EQ(uint32_t(kReturnCode0 + 1) | 0x400, Destination(output + 1));
    EXPECT_EQ(uint32_t(kReturnCode0) | 0x400, GetOutputOverrideSource(output) & 0xFFF);
}

// While the plug-in host is routed around, each return of a plug-in fed by a master is fed from
// that master straight: its route-around destination carries the master's code plus the port, or
// the fixed code 590 when the plug-in's input and output counts differ; clearing the bit frees
// them all. A side-chain source reaches the active slot's side-chain send.
TEST_F(RackLinkers, RoutingAroundTheHostFeedsTheReturnsFromTheirMasters)
{
    Link();
    const DM_StripType aux1(eStripType_Output_Aux, 0);
    DM_EffectPatch patch;
    patch.InitAsStripOutput(aux1, DM_StripType(), false);
    for (int32_t pos : {1, 2})
        Slot(pos).mEffectPatch.SetValue(patch);
    PlacePlugIn(1, 2, 2);
    PlacePlugIn(2, 1, 2);
    mRack.mRouting[2].mOutputSlots[0] = 390;
    mRack.mRouting[2].mOutputSlots[1] = 389;
    for (int32_t pos : {1, 2})
        Slot(pos).mEffectType.SetValue(1);

    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 108962), 1, false, 1);
    RerouteAllRackEffects();
    const int32_t auxCode = GetMasterOutputCode(aux1, 0);
    EXPECT_EQ(uint32_t(auxCode), Destination(232 + kReturnCode0));
    EXPECT_EQ(uint32_t(auxCode + 1), Destination(232 + kReturnCode0 + 1));
    EXPECT_EQ(590u, Destination(232 + (511 - 390) + 162)) << "one input, two outputs";
    EXPECT_EQ(590u, Destination(232 + (511 - 389) + 162));

    CME_ImageTypes::WriteImageField(CME_ImageAddress(kMaster, 108962), 1, false, 0);
    RerouteAllRackEffects();
    EXPECT_EQ(0xFFFu, Destination(232 + kReturnCode0));

    DM_ExternalSource input;
    input.InitFromRawInput(1 << 8 | 2); // stage input 3
    Slot(1).mExternalSource.SetValue(input);
    EXPECT_EQ(3u, Destination(29 + 160));
    EXPECT_TRUE(mRack.mSideChainSources[1]);
}

namespace
{
constexpr uint32_t kChannel5Block = 480 + 960 * 4;
constexpr uint32_t kChannel5Return = kChannel5Block + 792;
// Channel 5 sits on DSP input 4 after the link: its insert send is 4 + 27.
constexpr uint32_t kChannel5Send = 4 + 27;
} // namespace

// A plug-in in channel 5's first insert slot sits between the channel's insert send and its return
// selector once the rack reports it ready, and the channel owns it. A hardware insert patched
// before it is out of circuit without the feature, so the send feeds both and the plug-in still
// returns. The input-direct switch takes the inserts out of the path; a channel moved to another
// DSP input feeds the plug-in from its new send; an empty slot frees the plug-in's send and gives
// the plug-in up.
TEST_F(RackLinkers, APlugInInAnInsertSlotIsRoutedBetweenTheStripsSendAndReturn)
{
    Configure(1, 2, 0, false, 16);
    Link();
    auto& channel = As<DM_MicLineInputStrip>(*mConsole, eStripType_Input_MicLine, 4);
    ASSERT_EQ(4u, OnDSP(kChannel5Block + 888, 24));
    channel.mSWInsert[0].SetValue(1);
    EXPECT_EQ(0xFFFu, OnDSP(kChannel5Return, 12)) << "nothing ready in the slot yet";

    PlacePlugIn(1, 2, 2);
    Slot(1).mEffectType.SetValue(1);
    EXPECT_EQ(kChannel5Send, Destination(kSendCode0));
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(kChannel5Return, 12));
    EXPECT_EQ(channel.GetStripType().mValue, GetRackSlotLink(0).mOwningStrip);

    const DM_PatchBayIO stageOutput3 =
        DM_PatchBayIO::FromRaw(1 << 8 | 2); // destination 2, source 3
    channel.mHWInsertPosition.SetValue(0);
    channel.mHWInsertPatch[0].SetValue(stageOutput3);
    EXPECT_EQ(kChannel5Send, Destination(2)) << "the hardware insert, out of circuit";
    EXPECT_EQ(kChannel5Send, Destination(kSendCode0)) << "the plug-in fed from the send as well";
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(kChannel5Return, 12));
    channel.mHWInsertPatch[0].SetValue(DM_PatchBayIO());
    EXPECT_EQ(0xFFFu, Destination(2));

    channel.mInputDirect.SetValue(true);
    EXPECT_EQ(1u, OnDSP(kChannel5Block + 2, 1));
    EXPECT_EQ(0xFFFu, OnDSP(kChannel5Return, 12)) << "the inserts bypassed";
    channel.mInputDirect.SetValue(false);
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(kChannel5Return, 12));

    // Channel 1 made stereo moves channel 5 to DSP input 5: its chain follows its new send, with
    // the plug-in where it was.
    As<DM_MicLineInputStrip>(*mConsole, eStripType_Input_MicLine, 0).mIsStereo.SetValue(true);
    ApplyMonoStereo(*mConsole, 16);
    ASSERT_EQ(5u, OnDSP(kChannel5Block + 888, 24));
    EXPECT_EQ(kChannel5Send + 1, Destination(kSendCode0));
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(kChannel5Return, 12));

    channel.mSWInsert[0].SetValue(0);
    EXPECT_EQ(0xFFFu, Destination(kSendCode0));
    EXPECT_EQ(0xFFFu, OnDSP(kChannel5Return, 12));
    EXPECT_EQ(0u, GetRackSlotLink(0).mOwningStrip);
}

// Graphic EQ 1 given to aux 1's left side: the aux's insert send feeds the EQ's point, the EQ's
// return comes back into the aux's return selector, the EQ's input is fed from its lone source and
// the aux's word says only a graphic EQ is in its chain. Moved to the right side of a stereo aux
// 2, it leaves aux 1 at its default return and serves aux 2's right side.
TEST_F(RackLinkers, AGraphicEQMovesFromOneOwnersChainToTheNext)
{
    Configure(1, 2, 8, false, 16);
    auto& aux2 = As<DM_AuxMasterStrip>(*mConsole, eStripType_Output_Aux, 1);
    aux2.mIsStereo.SetValue(true);
    Link();
    // In bus mode 1 aux 1 has summing position 11 and aux 2 position 12.
    const auto selector = [](int32_t inPosition)
    {
        return 149280 + 12 * uint32_t(inPosition);
    };
    const auto geqOnly = [](int32_t inPosition)
    {
        return 149904 + 24 * uint32_t(inPosition);
    };
    DM_StripTypeAndSide owner;
    owner.Set(DM_StripType(eStripType_Output_Aux, 0), true);
    mConsole->m31BandEQs[0].mOwner.SetValue(owner);
    EXPECT_EQ(411u + 11, Destination(291));
    EXPECT_EQ(293u, OnDSP(selector(11), 12));
    EXPECT_EQ(537u, Destination(370));
    EXPECT_EQ(1u, OnDSP(geqOnly(11), 24));

    owner.Set(DM_StripType(eStripType_Output_Aux, 1), false);
    mConsole->m31BandEQs[0].mOwner.SetValue(owner);
    EXPECT_EQ(372u + 11, OnDSP(selector(11), 12)) << "aux 1 back at its default return";
    EXPECT_EQ(0u, OnDSP(geqOnly(11), 24));
    EXPECT_EQ(411u + 13, Destination(291)) << "aux 2's right send";
    EXPECT_EQ(293u, OnDSP(selector(13), 12));
    EXPECT_EQ(372u + 12, OnDSP(selector(12), 12)) << "its left side untouched";
    EXPECT_EQ(1u, OnDSP(geqOnly(13), 24));
}

// A matrix's main source comes in through the matrix's own tap: a raw input feeds the tap's
// destination and the output-helper DSP's source field reads the tap; a personal-monitor bus has
// taps of its own. No source frees the tap and writes the pick-off (none) into the field.
TEST_F(StripLinkers, AMatrixOrPersonalMonitorMainSourceComesInThroughItsTap)
{
    Link();
    const auto field = [](uint32_t inBit)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(
            CME_ImageAddress(eCME_Image_OutputHelper, inBit), 12, false);
    };
    DM_ExternalSource input;
    input.InitFromRawInput(1 << 8 | 2); // stage input 3
    As<DM_MatrixMasterStrip>(*mConsole, eStripType_Output_Matrix, 1).mUserSource.SetValue(input);
    EXPECT_EQ(3u, OnDSP(138480 + 12 * (346 + 1), 12));
    EXPECT_EQ(348u + 1, field(309480 + 12));
    As<DM_ZKMasterStrip>(*mConsole, eStripType_Output_ZK, 2).mUserSource.SetValue(input);
    EXPECT_EQ(3u, OnDSP(138480 + 12 * (354 + 2), 12));
    EXPECT_EQ(356u + 2, field(309576 + 24));

    As<DM_MatrixMasterStrip>(*mConsole, eStripType_Output_Matrix, 1)
        .mUserSource.SetValue(DM_ExternalSource());
    EXPECT_EQ(0xFFFu, OnDSP(138480 + 12 * (346 + 1), 12));
    EXPECT_EQ(0xFFFu, field(309480 + 12));
}

// The bus-source switches go into their bits at the link as they are; a later change mutes the
// bus-source plug-ins, writes the bit once the DSPs settled, and lets the plug-ins play again.
TEST_F(StripLinkers, BusSourceSwitchesReachTheirBitsAtTheLinkAndLaterAroundAMute)
{
    DM_BusSourcePostFader(*mConsole, 2).SetValue(true); // the matrices' group sources
    DM_MasterInsertsPreFader(*mConsole, 4).SetValue(true);
    Link();
    EXPECT_EQ(1u, OnDSP(108984 + 2, 1));
    EXPECT_EQ(1u, OnDSP(109704 + 4, 1));
    EXPECT_EQ(0u, OnDSP(108975, 1)) << "the plug-ins play";

    DM_MasterInsertsPreFader(*mConsole, 1).SetValue(true); // the groups'
    EXPECT_EQ(1u, OnDSP(108975, 1)) << "muted first";
    EXPECT_EQ(0u, OnDSP(109704 + 1, 1));
    for (int step = 0; step < 2; ++step)
    {
        sLinkNow += 200000;
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
    EXPECT_EQ(1u, OnDSP(109704 + 1, 1));
    EXPECT_EQ(0u, OnDSP(108975, 1)) << "playing again";
}

// The mains' left and right are a linked pair: a plug-in in the left's insert slot serves both,
// its first port between the left's send and return and its second between the right's; emptied,
// both halves return from their default returns and the right's port is freed.
TEST_F(RackLinkers, ALinkedPairsInsertPlugInTakesOnePortPerHalf)
{
    Link();
    auto& left = As<DM_LCRMasterStrip>(*mConsole, eStripType_Output_LCR, 0);
    const auto selector = [](int32_t inPosition)
    {
        return 149280 + 12 * uint32_t(inPosition);
    };
    left.mSWInsert[1].SetValue(1);
    PlacePlugIn(1, 2, 2);
    Slot(1).mEffectType.SetValue(1);
    EXPECT_EQ(411u, Destination(kSendCode0)) << "the left's send";
    EXPECT_EQ(412u, Destination(kSendCode0 + 1)) << "the right's send";
    EXPECT_EQ(uint32_t(kReturnCode0), OnDSP(selector(0), 12));
    EXPECT_EQ(uint32_t(kReturnCode0 + 1), OnDSP(selector(1), 12));

    left.mSWInsert[1].SetValue(0);
    EXPECT_EQ(372u, OnDSP(selector(0), 12));
    EXPECT_EQ(373u, OnDSP(selector(1), 12));
    EXPECT_EQ(0xFFFu, Destination(kSendCode0 + 1));
}
