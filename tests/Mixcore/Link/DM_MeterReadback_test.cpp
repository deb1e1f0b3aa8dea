// The meter pass on a simulated master DSP: which pair of the meter area lands in which meter
// record of the console (by DSP input, bus mode and source index), how a pair decodes into its
// record, and the meter events set at the end of a pass.
#include "Mixcore/Link/DM_MeterReadback.h"

#include "IPC/IPC_Event.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_MeterEvents.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <memory>
#include <string>

namespace
{
constexpr uint32_t kMeterAreaFirstWord = DM_MeterReadback::kMeterAreaBits / 24;
constexpr int32_t kUntouched = 12345;
constexpr int32_t kDB = 65536; // one dB in the records' 16.16

// A pair of 12-bit fields in 1/16 dB: the level low, the peak high with the clip flag its bit 0.
uint32_t MeterPair(int32_t inLevel16ths, int32_t inPeak16ths, bool inClip)
{
    return (uint32_t(inLevel16ths) & 0xFFF) | (((uint32_t(inPeak16ths) & 0xFFE) | inClip) << 12);
}

class MeterReadback : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        CME_Manager::GetInstance();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        MarkChannelsUnmapped(16);
    }
    void TearDown() override
    {
        mConsole.reset();
        Kt::InformImages::TearDown();
        CME_Manager::TearDown();
    }
    void Configure(int32_t inBusMode)
    {
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        config.mNumChannels = 16;
        config.mNumFXReturns = 8;
        config.mBusConfigMode = inBusMode;
        mConsole->mConfiguration.SetStoredValue(config);
    }
    // The strip's DSP input as the layout left it in the master image (local: the pass reads it
    // so).
    static void SetInput(uint32_t inBlockBase, int32_t inInput)
    {
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(inBlockBase), 24, true,
                                        uint32_t(inInput));
    }
    // Every pair of the master DSP's meter area tells its own word: level and peak -(word + 1).
    static void FillAreaWithWordNumbers()
    {
        for (uint32_t w = 0; w < DM_MeterReadback::kMeterAreaWords; ++w)
            State(NodeOf(kMaster)).mImage[0][kMeterAreaFirstWord + w] =
                MeterPair(-int32_t(w + 1), -int32_t(w + 1), false);
    }
    static int32_t WordOf(const DM_MeterReading& inReading)
    {
        return inReading.mLevel == kUntouched ? -1 : -inReading.mLevel / 4096 - 1;
    }
    template <class S> S& Strip(EStripType inType, int32_t inIndex)
    {
        return static_cast<S&>(*mConsole->GetStrip(DM_StripType(inType, inIndex)));
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return Strip<DM_MicLineInputStrip>(eStripType_Input_MicLine, inIndex);
    }
    // Every record of the console marked, to see which ones a pass leaves alone.
    void MarkEveryRecord()
    {
        const auto mark = [](DM_MeterReading& ioReading)
        {
            ioReading.mLevel = kUntouched;
        };
        DM_ConsoleStrips& strips = mConsole->mStrips;
        for (DM_MicLineInputStrip& channel : strips.mMicLineStrips)
            for (DM_MeterReading* reading :
                 {&channel.mSignalMeters[0], &channel.mSignalMeters[1], &channel.mDynamicsMeters[0],
                  &channel.mDynamicsMeters[1]})
                mark(*reading);
        for (DM_AuxMasterStrip& aux : strips.mAuxStrips)
            mark(aux.mSignalMeters[0]);
        for (DM_GroupMasterStrip& group : strips.mGroupStrips)
            mark(group.mSignalMeters[1]);
    }

    std::unique_ptr<DM_SharedConsole> mConsole;
};

int32_t Unchanged()
{
    return -1;
}
} // namespace

// Each metered point reads its own pair: channels and FX returns by the DSP input the layout
// gave them (a mono channel only its first side, a strip without an input nothing), the groups
// and aux after them as the bus mode packs them, the masters at their places and each matrix or
// personal-monitor source at the pair of the source it takes.
TEST_F(MeterReadback, EachMeteredPointReadsThePairOfItsPlace)
{
    for (const int32_t busMode : {0, 1})
    {
        SCOPED_TRACE("bus mode " + std::to_string(busMode));
        Configure(busMode);
        SetInput(CME_ChannelBlockBase(0), 5);
        SetInput(CME_ChannelBlockBase(1), 6);
        Channel(1).mIsStereo.SetValue(true);
        SetInput(CME_FXReturnBlockBase(3), 2);
        auto& matrix = Strip<DM_MatrixMasterStrip>(eStripType_Output_Matrix, 2);
        auto& zk = Strip<DM_ZKMasterStrip>(eStripType_Output_ZK, 4);
        matrix.mSends[0].mSource.SetValue(1);
        matrix.mSends[1].mSource.SetValue(0);
        matrix.mSends[11].mSource.SetValue(35);
        zk.mSends[3].mSource.SetValue(7);
        FillAreaWithWordNumbers();
        MarkEveryRecord();

        DM_MeterReadback().UpdateMeters();

        const bool stereoGroups = busMode == 0;
        const auto group = [&](int32_t g) -> DM_GroupMasterStrip&
        {
            return Strip<DM_GroupMasterStrip>(eStripType_Output_Group, g);
        };
        const auto aux = [&](int32_t x) -> DM_AuxMasterStrip&
        {
            return Strip<DM_AuxMasterStrip>(eStripType_Output_Aux, x);
        };
        const struct
        {
            const char* mWhat;
            const DM_MeterReading& mReading;
            int32_t mWord;
        } kCases[] = {
            {"mono channel, side 1", Channel(0).mSignalMeters[0], 5},
            {"mono channel, side 2", Channel(0).mSignalMeters[1], Unchanged()},
            {"compressor of channel 1", Channel(0).mDynamicsMeters[0], 192 + 5},
            {"gate of channel 1", Channel(0).mDynamicsMeters[1], 96 + 5},
            {"stereo channel, side 1", Channel(1).mSignalMeters[0], 6},
            {"stereo channel, side 2", Channel(1).mSignalMeters[1], 7},
            {"channel without input", Channel(2).mSignalMeters[0], Unchanged()},
            {"channel without input, dynamics", Channel(2).mDynamicsMeters[0], Unchanged()},
            {"FX return, side 1",
             Strip<DM_FXReturnInputStrip>(eStripType_Input_FXReturn, 3).mSignalMeters[0], 288 + 2},
            {"FX return, side 2",
             Strip<DM_FXReturnInputStrip>(eStripType_Input_FXReturn, 3).mSignalMeters[1], 288 + 3},
            {"mains C", Strip<DM_LCRMasterStrip>(eStripType_Output_LCR, 2).mSignalMeters[0], 322},
            {"group 1", group(0).mSignalMeters[0], 325},
            {"group 2", group(1).mSignalMeters[0], stereoGroups ? 327 : 326},
            {"group 2, side 2", group(1).mSignalMeters[1], stereoGroups ? 328 : Unchanged()},
            {"group 8", group(7).mSignalMeters[0], stereoGroups ? 339 : 332},
            {"aux 1", aux(0).mSignalMeters[0], stereoGroups ? 341 : 333},
            {"aux 8", aux(7).mSignalMeters[0], 348 - (stereoGroups ? 0 : 8)},
            {"aux 9", aux(8).mSignalMeters[0], stereoGroups ? Unchanged() : 341},
            {"aux 16", aux(15).mSignalMeters[0], stereoGroups ? Unchanged() : 348},
            {"matrix 3", matrix.mSignalMeters[0], 349 + 2},
            {"ZK 5, side 1", zk.mSignalMeters[0], 357 + 8},
            {"ZK 5, side 2", zk.mSignalMeters[1], 358 + 8},
            {"matrix source 1 on source 1", matrix.mSends[0].mMeter, 372 + 1},
            {"matrix source 12 on source 35", matrix.mSends[11].mMeter, 372 + 35},
            {"ZK source 4 on source 7", zk.mSends[3].mMeter, 407 + 7},
        };
        for (const auto& c : kCases)
            EXPECT_EQ(c.mWord, WordOf(c.mReading)) << c.mWhat;
        EXPECT_EQ(DM_MeterReadback::kFloor, matrix.mSends[1].mMeter.mLevel) << "a source on none";
        Channel(1).mIsStereo.SetValue(false);
    }
}

// The channels' dynamics meters have no clip: with the flag bit set in every pair, the signal
// meters clip and the dynamics meters do not.
TEST_F(MeterReadback, TheDynamicsMetersTakeNoClipFromTheirPairs)
{
    Configure(1);
    SetInput(CME_ChannelBlockBase(0), 3);
    for (uint32_t w = 0; w < DM_MeterReadback::kMeterAreaWords; ++w)
        State(NodeOf(kMaster)).mImage[0][kMeterAreaFirstWord + w] =
            MeterPair(-20 * 16, -10 * 16, true);
    DM_MeterReadback().UpdateMeters();
    EXPECT_EQ(1, Channel(0).mSignalMeters[0].mIsOver);
    for (const DM_MeterReading& dynamics : Channel(0).mDynamicsMeters)
    {
        EXPECT_EQ(0, dynamics.mIsOver);
        EXPECT_EQ(-10 * kDB, dynamics.mPeak) << "the flag bit is no part of the peak";
    }
}

// A pair gives the level, the peak (never below the level) and the clip flag (not for a meter
// without one); the held peak waits out its countdown, then rises to the level or the peak as the
// ballistics say, dB against dB (a reading above 0 dB too), from a restarted hold too, and never
// falls.
TEST(MeterPair, DecodesIntoTheRecordAndRaisesTheHeldPeakOnceItsCountdownRanOut)
{
    const DM_MeterReading kRestarted{0, 0, DM_MeterReading::cNoHeldPeak, 0, 0};
    const struct
    {
        const char* mWhat;
        uint32_t mPair;
        bool mNoClip, mHoldFollowsLevel;
        DM_MeterReading mBefore;
        int32_t mLevel, mPeak, mHeld, mCountdown;
        uint8_t mOver;
    } kCases[] = {
        {"level, peak and clip",
         MeterPair(-12 * 16, -6 * 16, true),
         false,
         false,
         {0, 0, -3 * kDB, 0, 0},
         -12 * kDB,
         -6 * kDB,
         -3 * kDB,
         0,
         1},
        {"a meter without clip, its hold restarted", MeterPair(-12 * 16, -6 * 16, true), true,
         false, kRestarted, -12 * kDB, -6 * kDB, -6 * kDB, 0, 0},
        {"the peak raised to the level", MeterPair(-10 * 16, -20 * 16, false), false, false,
         kRestarted, -10 * kDB, -10 * kDB, -10 * kDB, 0, 0},
        {"the hold follows the level",
         MeterPair(-12 * 16, -6 * 16, false),
         false,
         true,
         {0, 0, -40 * kDB, 0, 0},
         -12 * kDB,
         -6 * kDB,
         -12 * kDB,
         0,
         0},
        {"the hold follows the peak",
         MeterPair(-12 * 16, -6 * 16, false),
         false,
         false,
         {0, 0, -40 * kDB, 0, 0},
         -12 * kDB,
         -6 * kDB,
         -6 * kDB,
         0,
         0},
        {"the countdown holds the hold",
         MeterPair(-12 * 16, -6 * 16, false),
         false,
         false,
         {0, 0, -40 * kDB, 2, 0},
         -12 * kDB,
         -6 * kDB,
         -40 * kDB,
         1,
         0},
        {"a louder hold stays",
         MeterPair(-12 * 16, -6 * 16, false),
         false,
         false,
         {0, 0, -1 * kDB, 0, 0},
         -12 * kDB,
         -6 * kDB,
         -1 * kDB,
         0,
         0},
        {"a reading above 0 dB over a hold below it",
         MeterPair(0, 6 * 16, false),
         false,
         false,
         {0, 0, -10 * kDB, 0, 0},
         0,
         6 * kDB,
         6 * kDB,
         0,
         0},
        {"0 dB over a hold below it, the hold following the level",
         MeterPair(0, 0, false),
         false,
         true,
         {0, 0, -10 * kDB, 0, 0},
         0,
         0,
         0,
         0,
         0},
        {"the quietest pair", MeterPair(-2048, -2048, false), false, false, kRestarted,
         -2048 * 4096, -2048 * 4096, -2048 * 4096, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mWhat);
        DM_MeterReading reading = c.mBefore;
        DM_MeterReadback::UpdateMeterFromPair(c.mPair, reading, c.mNoClip, c.mHoldFollowsLevel);
        EXPECT_EQ(c.mLevel, reading.mLevel);
        EXPECT_EQ(c.mPeak, reading.mPeak);
        EXPECT_EQ(c.mHeld, reading.mHeldPeak);
        EXPECT_EQ(c.mCountdown, reading.mHoldCountdown);
        EXPECT_EQ(c.mOver, reading.mIsOver);
    }
}

// A source set to none falls to the floor at once and loses its clip, while its held peak waits
// for its countdown and then only rises to the floor.
TEST_F(MeterReadback, ASourceOnNoneFallsToTheFloorWhileItsHoldWaits)
{
    Configure(1);
    auto& matrix = Strip<DM_MatrixMasterStrip>(eStripType_Output_Matrix, 0);
    DM_MeterReading& meter = matrix.mSends[0].mMeter;
    matrix.mSends[0].mSource.SetValue(0);
    meter = {-6 * kDB, -3 * kDB, -3 * kDB, 1, 1};
    DM_MeterReadback meters;
    meters.UpdateMeters();
    EXPECT_EQ(DM_MeterReadback::kFloor, meter.mLevel);
    EXPECT_EQ(DM_MeterReadback::kFloor, meter.mPeak);
    EXPECT_EQ(0, meter.mIsOver);
    EXPECT_EQ(0, meter.mHoldCountdown);
    EXPECT_EQ(-3 * kDB, meter.mHeldPeak);
    meter.mHeldPeak = DM_MeterReading::cNoHeldPeak; // restarted by a client
    meters.UpdateMeters();
    EXPECT_EQ(DM_MeterReadback::kFloor, meter.mHeldPeak);
}

namespace
{
class Kt_TargetRuns final : public DM_ValueChangedBehavior<DM_StripType>
{
public:
    explicit Kt_TargetRuns(int& ioRuns) : mRuns(ioRuns) {}
    void OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType*) override { ++mRuns; }

private:
    int& mRuns;
};
} // namespace

// A pass sets both meter events for the clients and asks the tick to run the control-surface
// targets' behaviours again: they run there, on the event thread, and not on the Meter thread.
TEST_F(MeterReadback, APassSetsBothMeterEventsAndAsksForTheTargetsBehaviours)
{
    Configure(1);
    IPC_Event gui(cMeterDataForGUIEventName, false, false);
    IPC_Event surface(cMeterDataForCSEventName, false, false);
    int runs = 0;
    mConsole->mLastInputTarget.AddOnlineValueChangedBehavior(new Kt_TargetRuns(runs));
    mConsole->mLastOutputTarget.AddOnlineValueChangedBehavior(new Kt_TargetRuns(runs));
    gTargetMetersDirty = false;
    DM_MeterReadback().UpdateMeters();
    EXPECT_TRUE(gui.WaitForEvent(0));
    EXPECT_TRUE(surface.WaitForEvent(0));
    EXPECT_TRUE(gTargetMetersDirty.exchange(false));
    EXPECT_EQ(0, runs);
    RerunTargetBehaviours(*mConsole);
    EXPECT_EQ(2, runs);
}
