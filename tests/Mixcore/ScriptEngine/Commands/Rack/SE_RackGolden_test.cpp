// Each folder of Golden/ holds a rack script that must trace what its Expected.log holds, byte
// for byte, followed by what reached the stand-in plug-in host, run against a fresh console and a
// fresh rack; KT_SCRIPT_GOLDEN_UPDATE=1 rewrites the expected logs.
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"
#include "tests/Support/Kt_TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// One fixture per script: each starts from the console's defaults, a rack whose host has just
// declared its types, and the engine's default modes.
class SE_RackGolden : public KtSE::RackScripts, public testing::WithParamInterface<std::string>
{
};

TEST_P(SE_RackGolden, ScriptTracesItsExpectedLogAndHostRequests)
{
    const std::filesystem::path folder =
        std::filesystem::path(Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/Rack/Golden")) /
        GetParam();
    gSE_ScriptEngine.SetTraceProgress(true);
    gSE_ScriptEngine.ResetVariables();
    const std::string trace = RunWithHost(ReadFile(folder / "main.txt"));
    std::string log = trace + "--- plug-in host ---\n" + TakeHostLog();
    // The test's home is a new folder at each run.
    const std::string home = getenv("KESTRO_HOME");
    for (size_t at = log.find(home); at != std::string::npos; at = log.find(home, at))
        log.replace(at, home.size(), "$KESTRO_HOME");
    if (getenv("KT_SCRIPT_GOLDEN_UPDATE"))
        std::ofstream(folder / "Expected.log", std::ios::binary) << log;
    EXPECT_EQ(log, ReadFile(folder / "Expected.log"));
}

std::vector<std::string> GoldenScripts()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/Rack/Golden")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SE_RackGolden, testing::ValuesIn(GoldenScripts()),
                         [](const testing::TestParamInfo<std::string>& inInfo)
                         {
                             std::string name = inInfo.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
} // namespace
