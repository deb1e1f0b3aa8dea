// Feeds mutated storage files to the console's strip and snapshot readers (see tools/fuzz).
#include "fuzz/Kt_FuzzFile.h"
#include "tests/Mixcore/Kt_ConsoleLoadExercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KtDM::PrepareConsoleLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string path = KtFuzz::WriteInputFile(inData, inSize, "kestro-console-fuzz");
    if (!path.empty())
        KtDM::ExerciseConsoleLoad(path);
    return 0;
}
