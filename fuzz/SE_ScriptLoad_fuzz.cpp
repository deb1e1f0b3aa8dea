// Feeds mutated command scripts to the script loader (see tools/fuzz).
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptLoadExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtSE::ExerciseScriptLoad(inData, inSize);
    return 0;
}
