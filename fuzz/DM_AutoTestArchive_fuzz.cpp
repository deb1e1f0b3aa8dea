// Feeds mutated request archives of the automatic-test program to their reader (see tools/fuzz).
#include "tests/Mixcore/AutoTest/Kt_ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtAutoTest::ExerciseArchive(inData, inSize);
    return 0;
}
