// Feeds mutated plug-in host messages to the data model's message check and handlers (see
// tools/fuzz).
#include "tests/Mixcore/FXMgr/Kt_HostMessageExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtFX::ExerciseHostMessage(inData, inSize);
    return 0;
}
