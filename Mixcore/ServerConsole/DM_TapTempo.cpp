#include "Mixcore/ServerConsole/DM_TapTempo.h"

#include <cstdint>

namespace
{
constexpr uint64_t kSequenceGap = 3200; // ms
constexpr double kFasterFactor = 1.5;
constexpr double kSlowerFactor = 2.0;
constexpr double kLowestTempo = 20.0;
constexpr double kHighestTempo = 300.0;
constexpr int32_t kMostIntervals = DM_TapTempoRecord::cRingSize - 1;
} // namespace

std::optional<int32_t> DM_TapTempoRecord::Tap(uint64_t inNow, int32_t inTempo)
{
    int32_t k = mCount;
    const uint64_t last = k > 0 ? Entry(k - 1) : 0;
    const uint64_t sinceLast = inNow - last;
    std::optional<int32_t> tempo;
    if (inNow < last || sinceLast > kSequenceGap)
        k = 0;
    else if (k > 0)
    {
        const double beat = 60000.0 / (inTempo / 1000.0);
        const double interval = static_cast<double>(sinceLast);
        int32_t intervals = k;
        uint64_t first = Entry(0);
        if (interval < beat / kFasterFactor || interval > kSlowerFactor * beat)
        {
            // The speed changed at once: the average starts again from the previous tap.
            Entry(0) = last;
            mCount = 1;
            intervals = 1;
            first = last;
        }
        else if (k >= cRingSize)
        {
            intervals = kMostIntervals;
            first = Entry(k + 1);
        }
        // Two taps in one millisecond count as the fastest tempo.
        const uint64_t elapsed = inNow > first ? inNow - first : 1;
        double bpm = 60000.0 * intervals / static_cast<double>(elapsed);
        if (bpm >= kHighestTempo)
            bpm = kHighestTempo;
        if (bpm <= kLowestTempo)
            bpm = kLowestTempo;
        tempo = static_cast<int32_t>(bpm * 1000.0);
        k = mCount;
    }
    Entry(k) = inNow;
    // The count keeps its place in the ring, not its size, so that it never overflows.
    mCount = k + 1 >= 2 * cRingSize ? cRingSize + (k + 1) % cRingSize : k + 1;
    return tempo;
}
