// What the decoder's fuzz target and the replay of its kept inputs do with one input: the first
// two bytes give the size of the target, the rest is decoded into it; then the rest is encoded with
// both methods and must decode back byte for byte (the process aborts when it does not).
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtBin
{
void ExerciseCodec(const uint8_t* inData, size_t inSize);
}
