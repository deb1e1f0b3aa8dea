// Feeds mutated plug-in preset files to the preset listing and import (see tools/fuzz).
#include "tests/Shared/Kt_PresetImportExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    KtLS::ExercisePresetImport(inData, inSize);
    return 0;
}
