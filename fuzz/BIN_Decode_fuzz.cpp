// Feeds mutated encoded images to the image decoder, and their payloads through both encoders
// and back (see tools/fuzz).
#include "tests/Utilities/PngConvertor/Kt_CodecExercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtBin::ExerciseCodec(inData, inSize);
    return 0;
}
