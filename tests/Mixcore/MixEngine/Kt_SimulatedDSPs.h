// Simulated DSP cards for the tests of the host port and the images: one mix-engine card of nine
// DSPs (or the cards a derived fixture makes), made once per test program. Every test starts from
// the cards as the driver just reset them, attaches the DSPs it uses (a program loaded, its
// host-port protocol on, a device of the process's host-port manager) and leaves with every device
// removed and every image unregistered.
#pragma once

#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/Plt_QEL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
class SimulatedDSPs : public testing::Test
{
protected:
    static constexpr int32_t kChannelCode = 4; // the channel DSP's stand-in program

    static void SetUpTestSuite();
    // Makes the cards of the configuration text, once per test program, and starts the driver.
    static void MakeCards(const std::string& inConfig);
    void SetUp() override;
    void TearDown() override;

    // Loads the program on the node, turns its protocol on and adds its host port.
    HostPortDevice& Attach(uint32_t inNode, int32_t inCode = kChannelCode);

    static QelDSP* Node(uint32_t inNode);
    // The node's state; read it only while no other thread drives that DSP.
    static Plt_DSPSimDSP& State(uint32_t inNode) { return sBlock.DSP(inNode); }
    // How many entries the node's log has had; a mark for EventsSince.
    static uint64_t LogMark(uint32_t inNode);
    // The node's log entries of one kind (all kinds: ePlt_DSPSimEvent_Count) since the mark.
    static std::vector<Plt_DSPSimLogEntry>
    EventsSince(uint32_t inNode, uint64_t inMark,
                EPlt_DSPSimEvent inEvent = ePlt_DSPSimEvent_Count);

    static Plt_DSPSimBlock sBlock;

private:
    std::vector<QelDSP*> mAttached;
    std::vector<std::unique_ptr<QelShellRecord>> mShells;
};
} // namespace Kt
