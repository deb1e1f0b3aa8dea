// Matrix and personal-monitor sources on a simulated master DSP: a source word changes only while
// its send is closed, 40 ms apart on the task lists' clock; the personal-monitor solo rule; the
// bus-source switches written while the bus-source plug-ins are muted.
#include "Mixcore/Link/DM_SourceSwitching.h"

#include "Mixcore/Link/DM_BusSourceMuting.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
uint64_t sNow = 1000000; // microseconds
uint64_t TestClock()
{
    return sNow;
}

constexpr uint32_t kOnWord = 5000;
constexpr uint32_t kSourceWord = 5001;
constexpr uint32_t kZKWord = 6000;
constexpr uint32_t SourceField(uint32_t inWord)
{
    return CME_ImageAddress(eCME_Image_MasterMain, 24 * inWord);
}

class SourceSwitching : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        InformImages::SetUp();
        SetEngineLinked(true);
    }
    void TearDown() override
    {
        SetEngineLinked(false);
        InformImages::TearDown();
        // The bus-source switches' test made the manager that holds the plug-in mute switch.
        CME_Manager::TearDown();
    }
    static void SetEngineLinked(bool inLinked)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, 108963), 1, true,
                                        inLinked);
    }
    // Makes the change, then moves the clock on and runs what has come due; the master DSP's
    // writes meanwhile, each as "word@ms" from the change.
    std::vector<std::string> Run(uint32_t inMilliseconds,
                                 const std::function<void()>& inChange = {})
    {
        std::vector<std::string> writes;
        for (uint32_t ms = 0; ms <= inMilliseconds; ++ms)
        {
            const std::vector<uint64_t> marks = Marks();
            if (ms == 0 && inChange)
                inChange();
            if (ms > 0)
            {
                sNow += 1000;
                Cmn_DeferredTaskList::RunDueDelayedTasks();
            }
            for (const auto& [word, count] : WritesSince(marks, kMaster))
                writes.push_back(std::to_string(word) + "@" + std::to_string(ms));
        }
        return writes;
    }
    static uint32_t Bit(uint32_t inWord) { return DSPWord(kMaster, inWord) & 1; }

    Cmn_DeferredTaskList mQueue;
    Cmn_DelayedTaskList mDelayed{&TestClock};
    DM_MatrixSend mSend;
};

const std::string kOn = std::to_string(kOnWord);
const std::string kSource = std::to_string(kSourceWord);
} // namespace

TEST_F(SourceSwitching, AMatrixSendWritesItsSwitchAndSourceOnlyAroundAClosedSend)
{
    mSend.mSource.SetValue(3);
    mSend.mIsOn.SetValue(true);
    DM_MatrixSourceOnOffChanger changer(mSend, SourceField(kOnWord), SourceField(kSourceWord));
    EXPECT_EQ(1u, Bit(kOnWord));
    EXPECT_EQ(3u, DSPWord(kMaster, kSourceWord));

    const struct
    {
        const char* mCase;
        bool mLinked;
        bool mOpen;
        void (*mChange)(DM_MatrixSend&);
        std::vector<std::string> mWrites; // within 100 ms
        bool mOnAfter;
    } kCases[] = {
        {"open send: close, write, reopen",
         true,
         true,
         [](DM_MatrixSend& s) { s.mSource.SetValue(7); },
         {kOn + "@0", kSource + "@40", kOn + "@80"},
         true},
        {"closed send: the word at once",
         true,
         false,
         [](DM_MatrixSend& s) { s.mSource.SetValue(7); },
         {kSource + "@0"},
         false},
        {"the word it already holds: reopened after one wait",
         true,
         true,
         [](DM_MatrixSend& s)
         {
             s.mSource.SetValue(7);
             s.mSource.SetValue(3);
         },
         {kOn + "@0", kOn + "@40"},
         true},
        {"switched on and off after a source write: the last request once the hold ends",
         true,
         false,
         [](DM_MatrixSend& s)
         {
             s.mSource.SetValue(7);
             s.mIsOn.SetValue(true);
             s.mIsOn.SetValue(false);
             s.mIsOn.SetValue(true);
         },
         {kSource + "@0", kOn + "@40"},
         true},
        {"not linked yet: the word at once, the send left open",
         false,
         true,
         [](DM_MatrixSend& s) { s.mSource.SetValue(7); },
         {kSource + "@0"},
         true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mCase);
        SetEngineLinked(c.mLinked);
        mSend.mIsOn.SetValue(c.mOpen);
        Run(100);
        gDelayCompDirty = false;
        EXPECT_EQ(c.mWrites, Run(100, [&] { c.mChange(mSend); }));
        EXPECT_EQ(uint32_t(c.mOnAfter), Bit(kOnWord));
        EXPECT_EQ(uint32_t(mSend.mSource.GetOnlineValue()), DSPWord(kMaster, kSourceWord));
        EXPECT_TRUE(gDelayCompDirty);
        mSend.mSource.SetValue(3);
        Run(100);
    }
}

TEST_F(SourceSwitching, APersonalMonitorSoloSilencesTheOtherSourcesAndHearsItsOwnEvenWhenOff)
{
    DM_ZKMasterStrip strip;
    for (int32_t i = 0; i < 12; ++i)
        strip.mSends[i].mSource.SetValue(20 + i);
    strip.mSends[0].mIsOn.SetValue(true);
    strip.mSends[1].mIsOn.SetValue(true);
    const uint32_t base = SourceField(kZKWord);
    DM_ZKStrip_OnOffSourceHandler handler(strip, base);
    const auto onBit = [](int32_t inSource)
    {
        return Bit(kZKWord + 2 + 4 * inSource);
    };
    EXPECT_EQ(22u, DSPWord(kMaster, kZKWord + 3 + 4 * 2));
    EXPECT_EQ(1u, onBit(0));
    EXPECT_EQ(1u, onBit(1));

    const struct
    {
        const char* mStep;
        int32_t mSource;
        bool mSolo;
        bool mOn[6];
    } kSteps[] = {
        {"source 2 soloed", 1, true, {false, true, false, false, false, false}},
        {"source 5 soloed while off", 4, true, {false, true, false, false, true, false}},
        {"source 2 unsoloed", 1, false, {false, false, false, false, true, false}},
        {"all solos cleared", 4, false, {true, true, false, false, false, false}},
    };
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(s.mStep);
        strip.mSends[s.mSource].mIsSoloed.SetValue(s.mSolo);
        Run(50);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(uint32_t(s.mOn[i]), onBit(i)) << "source " << i + 1;
    }
}

// A linked send's gain takes the pan law's factor for its side: +3 dB on the near side at the
// extreme, none at the centre; -144.0 dB or less is the DSP's minus infinity whatever the pan.
TEST_F(SourceSwitching, ALinkedMatrixSendAddsItsSidesPanFactorToItsLevel)
{
    const struct
    {
        int32_t mGain, mPan;
        bool mLinked, mFirstSide;
        int32_t mResult;
    } kCases[] = {
        {-100, 100, false, true, -100},   {-100, 0, true, true, -100},
        {-100, -100, true, true, -70},    {-100, 100, true, false, -70},
        {-1440, 0, true, true, -8388608}, {-1500, -100, true, true, -8388608},
        {-1500, 0, false, true, -1500},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.mResult,
                  ME_MatrixLinkingSourceGainHandler::Gain(c.mGain, c.mPan, c.mLinked, c.mFirstSide))
            << c.mGain << " pan " << c.mPan << (c.mLinked ? " linked" : "")
            << (c.mFirstSide ? " first side" : "");

    DM_Property<int32_t> level(-100);
    DM_Property<int32_t> pan(-100);
    DM_Property<bool> linked(true);
    ME_MatrixLinkingSourceGainHandler handler(SourceField(kSourceWord), level, pan, linked, true);
    const auto word = []
    {
        return int32_t(DSPWord(kMaster, kSourceWord) << 8) >> 8;
    };
    EXPECT_EQ(-70, word());
    pan.SetValue(0);
    EXPECT_EQ(-100, word());
    level.SetValue(-1440);
    EXPECT_EQ(-8388608, word());
    linked.SetValue(false);
    EXPECT_EQ(-1440, word());
}

// A bus-source switch changed once the engine holds a linked console: the bus-source plug-ins are
// muted at once, the switch's bit follows 150 ms later and the plug-ins play again 50 ms after
// that; a refresh that finds the bit as its switch only mutes and unmutes. While the console is
// being linked the bit goes in at once, unmuted.
TEST_F(SourceSwitching, ABusSourceSwitchIsWrittenWhileTheBusSourcePlugInsAreMuted)
{
    CME_ConfigInfo::sActualConfiguration.mNumChannels = 16;
    CME_ConfigInfo::sActualConfiguration.mNumFXReturns = 16;
    DM_Property<bool> pickOff;
    pickOff.AddOnlineValueChangedBehavior(
        new MatrixBusSourcesPickoffInformMixEngine(pickOff, SourceField(kOnWord)));
    const std::string mute = std::to_string(108975 / 24);
    gDelayCompDirty = false;
    EXPECT_EQ((std::vector<std::string>{mute + "@0", kOn + "@150", mute + "@200"}),
              Run(300, [&] { pickOff.SetValue(true); }));
    EXPECT_EQ(1u, Bit(kOnWord));
    EXPECT_EQ(0u, DSPWord(kMaster, 108975 / 24) >> (108975 % 24) & 1) << "playing again";
    EXPECT_EQ(0u, DSPWord(eCME_Image_Channel + 1, 108975 / 24) >> (108975 % 24) & 1);
    EXPECT_TRUE(gDelayCompDirty);

    EXPECT_EQ((std::vector<std::string>{mute + "@0", mute + "@150"}),
              Run(300, [&] { CME_Manager::GetInstance().RefreshBusSourcePlugInMutes(); }));

    SetEngineLinked(false);
    EXPECT_EQ((std::vector<std::string>{kOn + "@0"}), Run(300, [&] { pickOff.SetValue(false); }));
    EXPECT_EQ(0u, Bit(kOnWord));
}
