#include "tests/Utilities/PngConvertor/Kt_CodecExercise.h"

#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// An exactly sized heap block, so that the address sanitizer sees any byte written past it.
std::unique_ptr<uint8_t[]> Block(size_t inSize)
{
    return std::unique_ptr<uint8_t[]>(new uint8_t[inSize == 0 ? 1 : inSize]);
}

void RoundTrip(const uint8_t* inData, size_t inSize,
               bool (*inEncode)(const uint8_t*, const uint8_t*, uint8_t*&, uint8_t*))
{
    // Method 1 at worst doubles every escape byte; zlib adds a few bytes per 16 KiB.
    const size_t room = 2 * inSize + 64;
    std::vector<uint8_t> encoded(room);
    uint8_t* cursor = encoded.data();
    if (!inEncode(inData, inData + inSize, cursor, encoded.data() + room))
    {
        std::abort();
    }
    const auto decoded = Block(inSize);
    if (!BIN_Decode(encoded.data(), cursor, decoded.get(), decoded.get() + inSize) ||
        (inSize != 0 && std::memcmp(decoded.get(), inData, inSize) != 0))
    {
        std::abort();
    }
}
} // namespace

void KtBin::ExerciseCodec(const uint8_t* inData, size_t inSize)
{
    if (inSize < 2)
    {
        return;
    }
    const size_t targetSize = inData[0] | (inData[1] << 8);
    const uint8_t* block = inData + 2;
    const size_t blockSize = inSize - 2;

    const auto source = Block(blockSize);
    if (blockSize != 0)
    {
        std::memcpy(source.get(), block, blockSize);
    }
    const auto target = Block(targetSize);
    BIN_Decode(source.get(), source.get() + blockSize, target.get(), target.get() + targetSize);

    RoundTrip(block, blockSize, BIN_Encode);
    RoundTrip(block, blockSize, BIN_EncodeZlib);
}
