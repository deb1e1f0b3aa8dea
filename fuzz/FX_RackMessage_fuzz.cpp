// Feeds mutated plug-in host messages to a running effect rack (see tools/fuzz).
#include "tests/Mixcore/FXMgr/Kt_RackMessageExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtFX::ExerciseRackMessage(inData, inSize);
    return 0;
}
