// What the benchmarks of the data model on simulated cards share: the cards of the front-of-house
// system made, the program copied beside the driver library with the preference that makes it
// use it, and the quartiles of a run's figures.
#pragma once

#include "LSCmn/Cmn_Registry.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace KtBench
{
// The value below which inQuarters quarters of the values lie (2: the median).
inline double Quartile(std::vector<double> inValues, size_t inQuarters)
{
    const auto at = inValues.begin() + (inValues.size() - 1) * inQuarters / 4;
    std::nth_element(inValues.begin(), at, inValues.end());
    return *at;
}

// Makes the cards of a configuration and a copy of Mixcore in the console home's folder beside the
// driver library, and writes "Standalone Mode" = 0; the copy's path, or empty on a failure.
inline std::string PrepareEngineCards(const char* inConfiguration = "foh-two-card")
{
    namespace fs = std::filesystem;
    Kt::Child init("kestro-dspsim", {"init", inConfiguration});
    if (init.Wait() != 0)
        return {};
    const fs::path folder = fs::path(std::getenv("KESTRO_HOME")) / "console";
    fs::create_directories(folder);
    std::error_code error;
    fs::copy_file(Kt::BinFolder() + "/Mixcore", folder / "Mixcore", error);
    fs::create_symlink(fs::canonical(Kt::BinFolder() + "/../lib/libQEL.so"), folder / "libQEL.so",
                       error);
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    if (!Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)))
        return {};
    return (folder / "Mixcore").string();
}
} // namespace KtBench
