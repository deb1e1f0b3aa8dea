// Feeds mutated storage files to the console's strip and snapshot readers (see tools/fuzz).
#include "tests/Mixcore/Kt_ConsoleLoadExercise.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The fuzzer runs this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KtDM::PrepareConsoleLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    // Built once per process; the process id keeps parallel fuzzing processes off one another's
    // file.
    static const std::string sPath = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") +
                                     "/kestro-console-fuzz-" + std::to_string(getpid()) + ".kro";
    // Truncates, so a shorter input keeps no tail of the one before.
    FILE* file = std::fopen(sPath.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(inData, 1, inSize, file);
    // Flushes the buffered bytes before the file is read by path.
    std::fclose(file);
    KtDM::ExerciseConsoleLoad(sPath);
    return 0;
}
