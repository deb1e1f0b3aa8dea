// Tap tempo's taps: sequences, averages over up to eleven intervals, restarts on a sudden change
// of speed, the clamps; and the console's tap while tap tempo is switched off or on.
#include "Mixcore/ServerConsole/DM_TapTempo.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t kBPM = 1000;

struct TapCase
{
    const char* name;
    int32_t tempo;               // the tempo control before the taps
    std::vector<uint64_t> gaps;  // milliseconds between taps, after a first tap at 10 s
    std::vector<int32_t> expect; // the tempo set by each tap after the first; -1 none
};

TEST(DM_TapTempoRecord, SetsTheTempoFromTheTapsAsTheyCome)
{
    const TapCase cases[] = {
        {"second tap at the present tempo", 120 * kBPM, {500}, {120 * kBPM}},
        {"faster than 1.5 times restarts from the previous tap", 120 * kBPM, {300}, {200 * kBPM}},
        {"slower than half restarts too", 120 * kBPM, {1100}, {54545}},
        {"more than 3.2 s starts over without a tempo", 120 * kBPM, {3300, 500}, {-1, 120 * kBPM}},
        {"too fast clamps at 300", 300 * kBPM, {100}, {300 * kBPM}},
        {"too slow clamps at 20", 20 * kBPM, {3100}, {20 * kBPM}},
        {"the average runs over the taps so far",
         120 * kBPM,
         {500, 400, 600},
         {120000, 133333, 120000}},
    };
    for (const TapCase& c : cases)
    {
        DM_TapTempoRecord taps;
        uint64_t now = 10000;
        EXPECT_FALSE(taps.Tap(now, c.tempo).has_value()) << c.name;
        int32_t tempo = c.tempo;
        for (size_t i = 0; i < c.gaps.size(); ++i)
        {
            now += c.gaps[i];
            const std::optional<int32_t> set = taps.Tap(now, tempo);
            EXPECT_EQ(set.value_or(-1), c.expect[i]) << c.name << ", tap " << i + 2;
            tempo = set.value_or(tempo);
        }
    }
}

TEST(DM_TapTempoRecord, ThirteenSteadyTapsAverageOverTheLastElevenIntervals)
{
    DM_TapTempoRecord taps;
    uint64_t now = 5000;
    taps.Tap(now, 150 * kBPM);
    for (int32_t tap = 2; tap <= 40; ++tap)
    {
        now += 400;
        // An interval of 600 among the last eleven shows whether the oldest is dropped.
        if (tap == 14)
            now += 200;
        const int32_t tempo = *taps.Tap(now, 150 * kBPM);
        if (tap < 14)
            EXPECT_EQ(tempo, 150 * kBPM) << tap;
        else if (tap < 25)
            EXPECT_EQ(tempo, static_cast<int32_t>(60000.0 * 11 / (4400 + 200) * 1000)) << tap;
        else
            EXPECT_EQ(tempo, 150 * kBPM) << tap;
    }
}

class DM_ConsoleTapTempo : public Kt::SnapshotConsole
{
protected:
    std::vector<std::string> GUITexts()
    {
        std::vector<std::string> texts;
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if ((message.mHeader & 0xFFFFFF) == mConsole->mMessengers[4].GetPropertyID())
                texts.emplace_back(reinterpret_cast<const char*>(message.mBytes.data()));
        return texts;
    }
};

TEST_F(DM_ConsoleTapTempo, SwitchedOffTheTapTellsTheGUIAndSetsNothing)
{
    DM_TapTempoEnabled(*mConsole).SetValue(false);
    mConsole->mTapTempo.SetValue(100 * kBPM);
    mConsole->TapTempo();
    mConsole->TapTempo();
    EXPECT_EQ(mConsole->mTapTempo.GetValue(), 100 * kBPM);
    EXPECT_EQ(GUITexts(),
              std::vector<std::string>(2, "Go to the Options > Misc page to turn on Tap Tempo."));
}

TEST_F(DM_ConsoleTapTempo, SwitchedOnTwoQuickTapsSetATempoWithinTheRange)
{
    DM_TapTempoEnabled(*mConsole).SetValue(true);
    mConsole->mTapTempo.SetValue(300 * kBPM);
    // Two taps at once: an interval far below the beat restarts, and the tempo clamps at 300.
    mConsole->TapTempo();
    mConsole->TapTempo();
    EXPECT_EQ(mConsole->mTapTempo.GetValue(), 300 * kBPM);
    EXPECT_TRUE(GUITexts().empty());
}
} // namespace
