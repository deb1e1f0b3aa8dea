// The taps of tap tempo: the times of the last twelve taps and how many the sequence has. A tap
// more than 3.2 s after the previous one starts a sequence; the others set the tempo to the average
// of up to the last eleven intervals, and a tap far faster or slower than the present tempo starts
// the average again from its own interval.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class DM_TapTempoRecord
{
public:
    static constexpr int32_t cRingSize = 12;

    // A tap at inNow (milliseconds) with the tempo control at inTempo (beats per minute times
    // 1,000): the tempo control's new value, or none when the tap sets no tempo.
    std::optional<int32_t> Tap(uint64_t inNow, int32_t inTempo);

private:
    uint64_t& Entry(int32_t inTap) { return mTimes[static_cast<size_t>(inTap % cRingSize)]; }

    std::array<uint64_t, cRingSize> mTimes{};
    int32_t mCount = 0;
};
