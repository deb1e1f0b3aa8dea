// Feeds mutated storage files to the show-file loader (see tools/fuzz).
#include "fuzz/Kt_FuzzFile.h"
#include "tests/Storage/Kt_LoadExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string path = KtFuzz::WriteInputFile(inData, inSize, "kestro-fuzz");
    if (!path.empty())
        KtSt::ExerciseLoad(path);
    return 0;
}
