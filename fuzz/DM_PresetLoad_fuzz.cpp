// Feeds mutated files to the console's scope-set and input-channel preset loaders (see tools/fuzz).
#include "fuzz/Kt_FuzzFile.h"
#include "tests/Mixcore/Kt_PresetLoadExercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KtDM::PreparePresetLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string path = KtFuzz::WriteInputFile(inData, inSize, "kestro-preset-fuzz");
    if (!path.empty())
        KtDM::ExercisePresetLoad(path);
    return 0;
}
