// The simulated cards of the largest ready configuration (foh-five-card: five mix-engine cards,
// 45 nodes, a TDM option card at nodes 3 and 12) for the tests of the TDM bus and the signal
// routing, and what they look at: the TDM calls that reached a node, as the cards' tool shows them.
#pragma once

#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kt
{
// The text of a ready configuration of the simulated cards.
std::string ReadyConfig(const std::string& inName);

class EngineCards : public SimulatedDSPs
{
protected:
    static void SetUpTestSuite();
    // Closes what a failed test left open and drops the engine's objects.
    void TearDown() override;

    // How many TDM calls the node has logged; a mark for TDMCallsSince.
    static uint64_t TDMMark(int32_t inNode);
    // The TDM calls logged at the node since the mark, as "call(arguments) -> status", read
    // with the cards' tool from outside.
    static std::vector<std::string> TDMCallsSince(int32_t inNode, uint64_t inMark);
};
} // namespace Kt
