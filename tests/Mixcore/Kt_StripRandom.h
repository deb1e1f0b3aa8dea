// Random settings for every member a strip stores, each inside its range, so that a strip written,
// read back and written again gives the same bytes.
#pragma once

#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <random>

namespace Kt
{
class Kt_StripRandomizer
{
public:
    explicit Kt_StripRandomizer(uint32_t inSeed) : mRandom(inSeed) {}

    // Whatever the strip's kind; a mono strip keeps its right-side patches and width at their
    // defaults, which its records do not restore.
    void Randomize(DM_Strip& outStrip);

    int32_t Between(int32_t inLow, int32_t inHigh)
    {
        return std::uniform_int_distribution<int32_t>(inLow, inHigh)(mRandom);
    }
    bool Flip() { return Between(0, 1) != 0; }
    void Set(DM_Property<bool>& outSwitch) { outSwitch.SetValue(Flip()); }
    template <class T> void Set(DM_RangeValue<T>& outValue)
    {
        outValue.SetValue(static_cast<T>(Between(static_cast<int32_t>(outValue.mMinimum),
                                                 static_cast<int32_t>(outValue.mMaximum))));
    }

private:
    void RandomizeAudio(DM_AudioStrip& outStrip);
    void RandomizeInput(DM_InputStrip& outStrip);
    void RandomizeMicLine(DM_MicLineInputStrip& outStrip);
    void RandomizeMaster(DM_AudioMasterStrip& outStrip);
    void RandomizeMatrix(DM_MatrixMasterStrip& outStrip);

    std::mt19937 mRandom;
};
} // namespace Kt
