// The input of a fuzz target whose code under test reads files: written to a file of this process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace KtFuzz
{
// The input as the file "<TMPDIR or /tmp>/<inStem>-<process id>.kro"; its path, or "" when it
// cannot be written.
inline std::string WriteInputFile(const uint8_t* inData, size_t inSize, const char* inStem)
{
    const std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/" +
                             inStem + "-" + std::to_string(getpid()) + ".kro";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::string();
    std::fwrite(inData, 1, inSize, file);
    std::fclose(file);
    return path;
}
} // namespace KtFuzz
