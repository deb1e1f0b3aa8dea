/*
 * Makes the simulated cards once for the test suite from a configuration file and drops the
 * engine's objects after each test. A test takes a node's call count as a mark, acts, then asks
 * for the calls logged since: the count comes from the locked block, the text from the dump tool.
 */
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"

#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_TestEnv.h"

#include <fstream>
#include <sstream>

namespace Kt
{
std::string ReadyConfig(const std::string& inName)
{
    std::ifstream file(BinFolder() + "/../share/dspsim/" + inName + ".cfg");
    std::ostringstream text;
    text << file.rdbuf();
    // A missing file also ends here; the failure is not fatal, so the empty text is still
    // returned.
    EXPECT_FALSE(text.str().empty()) << "no ready configuration " << inName;
    return text.str();
}

void EngineCards::SetUpTestSuite()
{
    MakeCards(ReadyConfig("foh-five-card"));
}

void EngineCards::TearDown()
{
    while (CME_TDM2::GetPrepCount() > 0)
        CME_TDM2::GetInstance().Prepare(false, true);
    CME_SignalManager::DeleteInstance();
    CME_RoutingImageWriter::DeleteInstance();
    CME_TDM2::DeleteInstance();
    SimulatedDSPs::TearDown();
}

uint64_t EngineCards::TDMMark(int32_t inNode)
{
    Plt_DSPSimBlock::Lock lock(sBlock);
    return State(static_cast<uint32_t>(inNode)).mTDMCount;
}

std::vector<std::string> EngineCards::TDMCallsSince(int32_t inNode, uint64_t inMark)
{
    const uint64_t count = TDMMark(inNode) - inMark;
    EXPECT_LE(count, Plt_DSPSim::kTDMLogEntries) << "the log wrapped";
    std::istringstream dump(DSPSimDump({"--node", std::to_string(inNode), "--tdm"}));
    std::vector<std::string> calls;
    for (std::string line; std::getline(dump, line);)
        if (line.rfind("  ", 0) == 0)
            calls.push_back(line.substr(line.find(' ', 2) + 1)); // without the time
    // The dump can hold calls from before the mark, so only the newest stay: with mark 5 and 8
    // logged, the first 5 of 8 go.
    if (calls.size() > count)
        calls.erase(calls.begin(), calls.end() - static_cast<std::ptrdiff_t>(count));
    return calls;
}
} // namespace Kt
