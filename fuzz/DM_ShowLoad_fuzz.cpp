// Feeds mutated show files to the console's show-file load (see tools/fuzz).
#include "fuzz/Kt_FuzzFile.h"
#include "tests/Mixcore/ServerConsole/Kt_ShowLoadExercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KtDM::PrepareShowLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string path = KtFuzz::WriteInputFile(inData, inSize, "kestro-show-fuzz");
    if (!path.empty())
        KtDM::ExerciseShowLoad(path);
    return 0;
}
