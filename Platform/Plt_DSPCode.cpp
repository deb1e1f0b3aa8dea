/*
 * Builds one zero-filled image per id in a table shared by all callers, and a lookup turns the id
 * into an index and returns a pointer into it.
 */
#include "Platform/Plt_DSPCode.h"

#include <array>
#include <cstddef>
#include <vector>

namespace
{
// The sizes in bytes of the programs, ids 4 to 12.
constexpr std::array<uint32_t, 9> kSizes = {65052, 188636, 69944, 24200, 47696,
                                            74820, 41708,  18188, 27420};

struct Plt_StandInImages
{
    Plt_StandInImages()
    {
        for (size_t i = 0; i < kSizes.size(); ++i)
        {
            std::vector<uint32_t>& image = mImages[i];
            // The sizes count bytes and the image holds 32-bit words: id 4 gets 65052 / 4 = 16263
            // words.
            image.assign(kSizes[i] / 4, 0);
            image[0] = static_cast<uint32_t>(image.size());
            image[1] = kPlt_DSPCodeStandIn;
            image[2] = static_cast<uint32_t>(kPlt_FirstDSPCode + static_cast<int32_t>(i));
        }
    }
    std::array<std::vector<uint32_t>, kSizes.size()> mImages;
};
} // namespace

const uint32_t* Plt_FindDSPCode(int32_t inId, uint32_t* outSizeBytes)
{
    if (inId < kPlt_FirstDSPCode || inId > kPlt_LastDSPCode)
        return nullptr;
    // Built once, at the first valid id; nothing resizes the vectors later, so returned pointers
    // stay good.
    static const Plt_StandInImages sImages;
    const size_t index = static_cast<size_t>(inId - kPlt_FirstDSPCode);
    if (outSizeBytes)
        *outSizeBytes = kSizes[index];
    return sImages.mImages[index].data();
}
