// Feeds mutated expression texts to the expression compiler and evaluator (see tools/fuzz).
#include "tests/Mixcore/ScriptEngine/Core/Kt_ExpressionExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtSE::ExerciseExpression(inData, inSize);
    return 0;
}
