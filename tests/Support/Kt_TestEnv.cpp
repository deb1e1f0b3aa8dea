#include "tests/Support/Kt_TestEnv.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace Kt
{
const std::string& HomeFolder()
{
    static const std::string sHome = std::getenv("KESTRO_HOME") ? std::getenv("KESTRO_HOME") : "";
    return sHome;
}

void RemoveNamespaceObjects()
{
    const char* ns = std::getenv("KESTRO_NAMESPACE");
    if (!ns || !*ns)
        return;
    // The platform layer's layout: shared memory "/kestro-<uid>-n-<namespace>-<kind>.<name>", and
    // the folder "n-<namespace>" in $XDG_RUNTIME_DIR/kestro, else in <temp>/kestro-<uid>. Test
    // namespaces ("t<pid>") need no escaping.
    const std::string uid = std::to_string(geteuid());
    const std::string shmPrefix = "kestro-" + uid + "-n-" + ns + "-";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored))
        if (entry.path().filename().string().rfind(shmPrefix, 0) == 0)
            std::filesystem::remove(entry.path(), ignored);
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    const std::string base =
        xdg && *xdg == '/'
            ? std::string(xdg) + "/kestro"
            : std::filesystem::temp_directory_path(ignored).string() + "/kestro-" + uid;
    std::filesystem::remove_all(base + "/n-" + ns, ignored);
}

std::string BinFolder()
{
    // Tests run from <build>/tests; the programs are in <build>/bin.
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "bin";
    std::string path(self, static_cast<size_t>(n));
    path.erase(path.rfind('/'));
    path.erase(path.rfind('/') + 1);
    return path + "bin";
}
} // namespace Kt
