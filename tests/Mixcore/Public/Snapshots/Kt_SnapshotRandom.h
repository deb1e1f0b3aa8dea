// Random snapshot records whose every stored field is one a stream carries unchanged: texts within
// their lengths, valid patch points and sources, mutes of 0 and 1, mono strips with no right-side
// patches.
#pragma once

#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

#include <random>

namespace Kt
{
class Kt_SnapshotRandomizer
{
public:
    explicit Kt_SnapshotRandomizer(uint32_t inSeed) : mRandom(inSeed) {}
    void Randomize(DM_Snapshot& outSnapshot);

private:
    int32_t Between(int32_t inLow, int32_t inHigh)
    {
        return std::uniform_int_distribution<int32_t>(inLow, inHigh)(mRandom);
    }
    void Bytes(void* outData, size_t inSize);
    template <int N> void Text(DM_Name<N>& outName, int32_t inMaxLength);
    DM_PatchBayIO Point(bool inInput);
    void RandomizeStrips(DM_SnapshotStripData& outData);

    std::mt19937 mRandom;
};
} // namespace Kt
