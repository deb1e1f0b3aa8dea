// The MIDI time-code generator on a clock of the test's own: its quarter frames' schedule at 25 and
// 30 fps, a drop-frame run across a minute, the running display; and the chaser: a quarter-frame
// sequence and full frames set the console's time code and its rate, a longer full frame is passed
// on, and time code is no longer present 500 ms after the last lock.
#include "Mixcore/MIDI/MTC_Generator.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <semaphore>
#include <vector>

namespace
{
using testing::ElementsAre;

constexpr int32_t k25 = 1;
constexpr int32_t k30Drop = 2;

DM_TimeCode TC(uint32_t inHours, uint32_t inMinutes, uint32_t inSeconds, uint32_t inFrames)
{
    return DM_TimeCode{inFrames | inSeconds << 8 | inMinutes << 16 | inHours << 24};
}

class MTC_GeneratorTest : public Kt::SnapshotConsole
{
protected:
    struct Sent
    {
        uint64_t mTime;
        uint32_t mMessage; // 0 for a full frame
    };

    void TearDown() override
    {
        if (mGenerator)
        {
            mStopping = true;
            mHold.release();
            mGenerator->Stop();
        }
        mGenerator.reset();
        Kt::SnapshotConsole::TearDown();
    }

    // A generator whose waits move the test's clock; it holds once inQuarterFrames have gone out.
    // Without inQuarterFrames its waits hold at once: the test moves the clock.
    void Make(size_t inQuarterFrames = 0)
    {
        mLimit = inQuarterFrames;
        MTC_Generator::Sources sources;
        sources.mClock = [this]
        {
            return mClock.load();
        };
        sources.mGetFactor = [](double&)
        {
            return false;
        };
        sources.mWait = [this](uint64_t inMilliseconds)
        {
            if (mStopping)
                return;
            if (mLimit == 0 || QuarterFrames() >= mLimit)
            {
                mHold.acquire();
                return;
            }
            if (inMilliseconds != MTC_Generator::kNoLimit)
                mClock += inMilliseconds;
        };
        sources.mSendShort = [this](uint32_t inMessage)
        {
            std::lock_guard lock(mLock);
            mSent.push_back({mClock.load(), inMessage});
        };
        sources.mSendLong = [this](const uint8_t*, uint32_t)
        {
            std::lock_guard lock(mLock);
            mSent.push_back({mClock.load(), 0});
        };
        sources.mSignal = [this]
        {
            std::lock_guard lock(mLock);
            const DM_TimeCode now = mConsole->GetCurrentTimeCode();
            if (mShown.empty() || mShown.back() != now.mValue)
                mShown.push_back(now.mValue);
        };
        sources.mAddReceiver = [](MIDI_Data_Receiver*)
        {
            return true;
        };
        mGenerator = std::make_unique<MTC_Generator>(sources);
    }
    size_t QuarterFrames()
    {
        std::lock_guard lock(mLock);
        return static_cast<size_t>(std::count_if(
            mSent.begin(), mSent.end(), [](const Sent& inSent) { return inSent.mMessage != 0; }));
    }
    // Generates at the rate from the start time until inQuarterFrames have gone out.
    void Generate(int32_t inRate, DM_TimeCode inStart, size_t inQuarterFrames)
    {
        mClock = 1000;
        mConsole->mMTCFrameRate.SetValue(inRate);
        mConsole->mMTCStartTime.SetValue(inStart);
        mConsole->mMTCGenerateState.SetValue(static_cast<EMTCGenerateState>(2));
        mConsole->mMTCMode.SetValue(2);
        Make(inQuarterFrames);
        mGenerator->Start(mConsole->GetTimeCodeOperations());
        ASSERT_TRUE(Kt::WaitUntil([&] { return QuarterFrames() >= inQuarterFrames; }, 10000));
    }
    std::vector<Sent> QuarterFramesSent()
    {
        std::lock_guard lock(mLock);
        std::vector<Sent> frames;
        for (const Sent& sent : mSent)
            if (sent.mMessage != 0)
                frames.push_back(sent);
        return frames;
    }
    // The time code that the eight pieces from inFirst carry, without the rate bits.
    static uint32_t Carried(const std::vector<Sent>& inFrames, size_t inFirst)
    {
        uint32_t nibbles = 0;
        for (size_t i = 0; i < 8; ++i)
        {
            const uint32_t data = inFrames[inFirst + i].mMessage >> 8;
            EXPECT_EQ(i, data >> 4) << "piece order";
            nibbles |= (data & 0xF) << (4 * i);
        }
        return nibbles & 0x1F3F3F1F;
    }
    void Feed(DM_TimeCode inTimeCode, int32_t inRate, uint64_t inStep = 10)
    {
        for (int32_t piece = 0; piece < 8; ++piece)
        {
            mClock += inStep;
            EXPECT_TRUE(mGenerator->OnShortData(
                MTC_Generator::MakeQuarterFrame(inTimeCode, piece, inRate), 0));
        }
    }

    std::atomic<uint64_t> mClock{1000};
    std::atomic<bool> mStopping{false};
    std::binary_semaphore mHold{0};
    size_t mLimit = 0;
    std::mutex mLock;
    std::vector<Sent> mSent;
    std::vector<uint32_t> mShown;
    std::unique_ptr<MTC_Generator> mGenerator;
};

// 25 fps: quarter frames 10 ms apart, a cycle of eight every 80 ms, each cycle two frames on.
TEST_F(MTC_GeneratorTest, At25FpsQuarterFramesGoOut10MsApartInCyclesOf80Ms)
{
    Generate(k25, TC(1, 0, 0, 0), 24);
    const std::vector<Sent> frames = QuarterFramesSent();
    ASSERT_GE(frames.size(), 24u);
    for (size_t i = 1; i < 24; ++i)
        EXPECT_EQ(10u, frames[i].mTime - frames[i - 1].mTime) << i;
    EXPECT_EQ(TC(1, 0, 0, 0).mValue, Carried(frames, 0));
    EXPECT_EQ(TC(1, 0, 0, 2).mValue, Carried(frames, 8));
    EXPECT_EQ(TC(1, 0, 0, 4).mValue, Carried(frames, 16));
    // Piece 7 carries the rate: 25 fps is 1.
    EXPECT_EQ(0x72u, (frames[7].mMessage >> 8) & 0xFF);
}

// 30 fps drop frame from 00:00:59;28: 8 ms apart within cycles of 66 or 67 ms, the next cycle
// carries 00:01:00;02, and the display passes 59;29 on the way.
TEST_F(MTC_GeneratorTest, ADropFrameRunCrossesTheMinuteSkippingItsFirstTwoFrames)
{
    Generate(k30Drop, TC(0, 0, 59, 28), 32);
    const std::vector<Sent> frames = QuarterFramesSent();
    for (size_t cycle = 0; cycle < 4; ++cycle)
        for (size_t i = 1; i < 8; ++i)
            EXPECT_EQ(8u, frames[8 * cycle + i].mTime - frames[8 * cycle + i - 1].mTime);
    std::vector<uint64_t> cycles;
    for (size_t cycle = 1; cycle < 4; ++cycle)
        cycles.push_back(frames[8 * cycle].mTime - frames[8 * (cycle - 1)].mTime);
    for (uint64_t length : cycles)
        EXPECT_TRUE(length == 66 || length == 67) << length;
    EXPECT_EQ(133u, frames[16].mTime - frames[0].mTime) << "the schedule does not drift";
    EXPECT_EQ(TC(0, 0, 59, 28).mValue, Carried(frames, 0));
    EXPECT_EQ(TC(0, 1, 0, 2).mValue, Carried(frames, 8));
    std::lock_guard lock(mLock);
    ASSERT_GE(mShown.size(), 3u);
    EXPECT_THAT(std::vector<uint32_t>(mShown.begin(), mShown.begin() + 3),
                ElementsAre(TC(0, 0, 59, 29).mValue, TC(0, 1, 0, 2).mValue, TC(0, 1, 0, 3).mValue));
}

// A forward sequence sets the console's time code (two frames on, as it is already past) and its
// rate; a full frame sets it exactly; one with a device byte is not taken and goes to the next
// receiver; 500 ms after the last lock the time code is no longer present.
TEST_F(MTC_GeneratorTest, TheChaserTakesQuarterFramesAndFullFramesAndLosesThem)
{
    mConsole->mMTCMode.SetValue(1);
    mConsole->mMTCFrameRate.SetValue(3);
    Make();
    mGenerator->Start(mConsole->GetTimeCodeOperations());
    EXPECT_FALSE(DM_MTCPresent(*mConsole).GetValue());

    Feed(TC(1, 2, 3, 4), k25);
    EXPECT_EQ(TC(1, 2, 3, 6), mConsole->GetCurrentTimeCode());
    mGenerator->ProcessData();
    EXPECT_EQ(k25, mConsole->mMTCFrameRate.GetValue());
    EXPECT_TRUE(DM_MTCRateDetected(*mConsole).GetValue());
    EXPECT_TRUE(DM_MTCPresent(*mConsole).GetValue());

    const uint8_t full[9] = {0xF0, 0x7F, 0x01, 0x01, 0x20 | 2, 30, 15, 12, 0xF7};
    EXPECT_FALSE(mGenerator->OnLongData(full, 9, 0)) << "later receivers see it too";
    EXPECT_EQ(TC(2, 30, 15, 12), mConsole->GetCurrentTimeCode());
    const uint8_t withDevice[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20 | 3, 0, 0, 0, 0xF7};
    EXPECT_FALSE(mGenerator->OnLongData(withDevice, 10, 0));
    EXPECT_EQ(TC(2, 30, 15, 12), mConsole->GetCurrentTimeCode());

    mClock += 400;
    mGenerator->ProcessData();
    EXPECT_TRUE(DM_MTCPresent(*mConsole).GetValue());
    mClock += 101;
    mGenerator->ProcessData();
    EXPECT_FALSE(DM_MTCPresent(*mConsole).GetValue());
}

// Pieces more than 40 ms apart complete no sequence: the time code stays where it was.
TEST_F(MTC_GeneratorTest, ASequenceWithAGapIsNotCompleted)
{
    mConsole->mMTCMode.SetValue(1);
    Make();
    mGenerator->Start(mConsole->GetTimeCodeOperations());
    const DM_TimeCode before = mConsole->GetCurrentTimeCode();
    Feed(TC(1, 2, 3, 4), k25, 41);
    EXPECT_EQ(before, mConsole->GetCurrentTimeCode());
}
} // namespace
