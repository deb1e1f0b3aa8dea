/*
 * Tells a test where its home and the built programs are, and passes the cleanup of named objects
 * on to the platform layer.
 */
#include "tests/Support/Kt_TestEnv.h"

#include "Platform/Plt_Runtime.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace Kt
{
const std::string& HomeFolder()
{
    // Read once, at the first call: a later change of KESTRO_HOME is not seen.
    static const std::string sHome = std::getenv("KESTRO_HOME") ? std::getenv("KESTRO_HOME") : "";
    return sHome;
}

void RemoveNamespaceObjects()
{
    Plt_RemoveNamespaceObjects();
}

std::string BinFolder()
{
    // Tests run from <build>/tests; the programs are in <build>/bin.
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "bin";
    std::string path(self, static_cast<size_t>(n));
    // /b/tests/X becomes /b/tests, then /b/ with its slash kept.
    path.erase(path.rfind('/'));
    path.erase(path.rfind('/') + 1);
    return path + "bin";
}
} // namespace Kt
