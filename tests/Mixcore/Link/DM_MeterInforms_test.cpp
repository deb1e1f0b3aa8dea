// The master strip's meter modes as the DSP's codes (and back on a resync), and the ballistics
// block: the thresholds, hold and decay words one change rewrites, and when the hold-restart bit
// flips.
#include "Mixcore/Link/DM_MeterInforms.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <string>

namespace
{
// 109800 / 24 is exactly word 4575, and the five settings' words follow it at offsets 0 to 4.
constexpr int32_t kBallisticsBlock =
    109800 / 24;                             // input clip, output clip, clip hold, peak hold, decay
// 108966 is 24 * 4540 + 6, so the division keeps word 4540 and drops the remainder, which is the
// RMS bit's position.
constexpr int32_t kMeterFlags = 108966 / 24; // RMS ballistics (bit 6) and hold restart (bit 16)
constexpr uint32_t kHoldRestartMask = 1u << 16;

class MeterInforms : public Kt::InformImages
{
protected:
    uint32_t Word(int32_t inWord) { return DSPWord(kMaster, uint32_t(inWord)); }
    // The restart is signalled by a flip of the bit, not by its level, so a reading means
    // something only when compared with an earlier one.
    uint32_t Restart() { return Word(kMeterFlags) & kHoldRestartMask; }

    DM_Property<bool> mRMS{false};
    // The input margin starts at 3 so that setting it to 0 in the first case below is a change and
    // causes a send.
    DM_Property<int32_t> mInputMargin{3}, mOutputMargin{0}, mClipHold{0}, mPeakHold{0}, mDecay{0},
        mSixth{0};
    // Declared after the properties it is built from, because members are initialised in
    // declaration order.
    DM_MeterSettings mSettings{mRMS,      mInputMargin, mOutputMargin, mClipHold,
                               mPeakHold, mDecay,       mSixth};
};
} // namespace

TEST_F(MeterInforms, EachSettingRewritesTheBallisticsBlock)
{
    AttachInformBehavior(mRMS, new MeterBallistics2InformMixEngine(mSettings));
    for (DM_Property<int32_t>* setting :
         {&mInputMargin, &mOutputMargin, &mClipHold, &mPeakHold, &mDecay, &mSixth})
        AttachInformBehavior(*setting, new MeterBallisticsInformMixEngine(mSettings));
    // Margins are dB below the 24-bit full scale 8388607, truncated: 20 dB gives 838860 and 6 dB
    // gives 4204262. Both holds count 70 per unit, so 3 becomes 210 and 10 becomes 700. Decay is
    // not proportional throughout: 12 gives 3744, or 312 per unit, but 5 gives 936, which is 3 *
    // 312.
    const struct
    {
        DM_Property<int32_t>* mSetting;
        int32_t mValue;
        int32_t mWord;
        uint32_t mWritten;
    } kCases[] = {
        {&mInputMargin, 0, kBallisticsBlock, 8388607},
        {&mInputMargin, 20, kBallisticsBlock, 838860},
        {&mOutputMargin, 6, kBallisticsBlock + 1, 4204262},
        {&mClipHold, 3, kBallisticsBlock + 2, 210},
        {&mPeakHold, 10, kBallisticsBlock + 3, 700},
        {&mDecay, 5, kBallisticsBlock + 4, 936},
        {&mDecay, 12, kBallisticsBlock + 4, 3744},
        {&mDecay, 60, kBallisticsBlock + 4, 18724},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mWord) + " " + std::to_string(c.mValue));
        const uint32_t restartBefore = Restart();
        const std::vector<uint64_t> marks = Marks();
        c.mSetting->SetValue(c.mValue);
        EXPECT_EQ(c.mWritten, Word(c.mWord));
        // One changed setting resends all five block words and then the flags word, in this order.
        // A new peak hold adds a second flags write, the one that flips the restart bit.
        Writes expected{{kBallisticsBlock, 1},     {kBallisticsBlock + 1, 1},
                        {kBallisticsBlock + 2, 1}, {kBallisticsBlock + 3, 1},
                        {kBallisticsBlock + 4, 1}, {kMeterFlags, 1}};
        // Only a new peak hold time restarts the hold.
        if (c.mSetting == &mPeakHold)
            expected.push_back({kMeterFlags, 1});
        EXPECT_EQ(expected, WritesSince(marks, kMaster));
        EXPECT_EQ(c.mSetting == &mPeakHold, Restart() != restartBefore);
    }
    mRMS.SetValue(true);
    EXPECT_EQ(1u << 6, Word(kMeterFlags) & (1u << 6));
}

TEST_F(MeterInforms, TheSixthSettingWithPeakBallisticsDropsTheHoldAndRestartsItEveryTime)
{
    mPeakHold.SetValue(10);
    mSixth.SetValue(1);
    // No behaviour is attached here, so words go out only through the explicit sends. The repeated
    // false shows that the bit flips again on a send where nothing changed; with RMS on, the hold
    // of 10 is back as 700 and an unchanged send leaves the bit alone.
    for (const bool rms : {false, false, true})
    {
        mRMS.SetValue(rms);
        SendMeterBallistics(mSettings); // settles a change of the hold time itself
        const uint32_t before = Restart();
        SendMeterBallistics(mSettings);
        EXPECT_EQ(rms ? 700u : 0u, Word(kBallisticsBlock + 3));
        EXPECT_EQ(!rms, Restart() != before) << "RMS " << rms;
    }
}

TEST_F(MeterInforms, MeterAndBottomRowModesBecomeTheDSPsCodes)
{
    constexpr uint32_t kMeterWord = 334272 / 24, kBottomWord = 334296 / 24;
    DM_Property<int32_t> meterMode(0), bottomMode(0);
    // Both properties get the same behaviour over both words, since the meter code can depend on
    // the bottom mode too.
    auto attach = [&](DM_Property<int32_t>& inOn)
    {
        AttachInformBehavior(
            inOn, new MasterMeterModeInformMixEngine(CME_ImageAddress(kMaster, 24 * kMeterWord),
                                                     CME_ImageAddress(kMaster, 24 * kBottomWord),
                                                     meterMode, bottomMode));
    };
    attach(bottomMode);
    attach(meterMode);
    // Meter mode 0 takes its code from the bottom mode: bottom 0 gives 1 and bottom 2 gives 3.
    // Meter modes 3 and 5 keep their own number. Bottom modes 4 and 5 swap codes. Meter mode 6 or
    // bottom mode 7 is out of range, yields code 0 and is reported once.
    const struct
    {
        int32_t mMeterMode, mBottomMode;
        uint32_t mMeterCode, mBottomCode;
        size_t mReports;
    } kCases[] = {
        {0, 0, 1, 0, 0}, {0, 2, 3, 2, 0}, {0, 4, 0, 5, 0}, {0, 5, 5, 4, 0},
        {3, 4, 3, 5, 0}, {5, 1, 5, 1, 0}, {6, 1, 0, 1, 1}, {0, 7, 0, 0, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mMeterMode) + " " + std::to_string(c.mBottomMode));
        meterMode.SetValue(-1); // so that the case's meter mode is a change
        bottomMode.SetValue(c.mBottomMode);
        // Both marks are taken after the two preparing changes, so nothing those wrote or logged
        // is counted.
        const KtLog::Mark log;
        const std::vector<uint64_t> marks = Marks();
        meterMode.SetValue(c.mMeterMode);
        EXPECT_EQ((Writes{{int32_t(kBottomWord), 1}, {int32_t(kMeterWord), 1}}),
                  WritesSince(marks, kMaster));
        EXPECT_EQ(c.mMeterCode, DSPWord(kMaster, kMeterWord));
        EXPECT_EQ(c.mBottomCode, DSPWord(kMaster, kBottomWord));
        EXPECT_EQ(c.mReports, KtLog::Count(log.Since(), "false"));
    }

    // A reconnect takes the modes from the DSP: bottom code 5 is mode 4; a bad code is 0.
    meterMode.SetValue(1);
    bottomMode.SetValue(1);
    // The image is set after the mode changes above, which would otherwise overwrite these words
    // with their own codes.
    CME_ImageTypes::WriteImageWord(CME_ImageAddress(kMaster, 24 * kMeterWord), false, 3);
    CME_ImageTypes::WriteImageWord(CME_ImageAddress(kMaster, 24 * kBottomWord), false, 5);
    gResyncWithMixEngine = true;
    // Notifying the meter mode alone restores both properties, as the behaviour holds both.
    meterMode.NotifyBehaviors();
    EXPECT_EQ(3, meterMode.GetValue());
    EXPECT_EQ(4, bottomMode.GetValue());
    EXPECT_EQ(5u, DSPWord(kMaster, kBottomWord)) << "written back unchanged";

    CME_ImageTypes::WriteImageWord(CME_ImageAddress(kMaster, 24 * kMeterWord), false, 9);
    const KtLog::Mark log;
    meterMode.NotifyBehaviors();
    EXPECT_EQ(0, meterMode.GetValue());
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "Got bad mMasterMeterMode during resync."));
}
