// The stage hub's firmware updater on the simulated cards of a mix rack, whose hub A has its
// configuration PROM behind port C of node 1: the image programmed and verified in the simulated
// PROM as the cards' tool shows it from outside, a byte that does not program, and a node without
// a hub.
#include "Mixcore/MixEngine/Source/CME_Brel48FPGAUpdater.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_EngineCards.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class HubUpdaterOnCards : public Kt::SimulatedDSPs
{
protected:
    static void SetUpTestSuite() { MakeCards(Kt::ReadyConfig("mix-rack-hub")); }
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        CME_ConfigInfo::IdentifyHardware();
        ASSERT_EQ(0, Kt::DSPSimTool({"inject", "hub", "A", "prom", "present"}));
    }
    void TearDown() override
    {
        CME_TDM2::DeleteInstance();
        Kt::SimulatedDSPs::TearDown();
    }

    // An image whose bytes up to inLast are a pattern, the rest erased, in the test's home.
    std::vector<uint8_t> WriteFirmware(size_t inLast)
    {
        std::vector<uint8_t> bytes(CME_Brel48FPGAUpdater::cUpdaterFileSize, 0xFF);
        for (size_t index = 0; index <= inLast; ++index)
            bytes[index] = static_cast<uint8_t>(index * 13 + 1);
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    Cmn_String Update(int32_t inNode)
    {
        CME_Brel48FPGAUpdater updater(GPIO321::ForNode(inNode), mFile.c_str());
        return updater.Update(nullptr);
    }

    const std::string mFile = Kt::HomeFolder() + "/FirmwareBrel48.rpd";
};
} // namespace

TEST_F(HubUpdaterOnCards, TheImageIsProgrammedAndVerifiedInTheSimulatedProm)
{
    const std::vector<uint8_t> firmware = WriteFirmware(0x1FFFF);
    EXPECT_STREQ(Update(1).c_str(), "");
    const std::string saved = Kt::HomeFolder() + "/prom.bin";
    EXPECT_EQ(Kt::DSPSimDump({"--hub", "A", "--out", saved}),
              "hub A: PROM of 131072 bytes, 131072 used, 1 erases, 512 pages programmed\n");
    std::ifstream file(saved, std::ios::binary);
    const std::vector<uint8_t> prom{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    EXPECT_TRUE(prom == firmware);
}

TEST_F(HubUpdaterOnCards, AByteThatDoesNotProgramFailsTheVerificationAndNoHubIsFoundElsewhere)
{
    WriteFirmware(700);
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "hub", "A", "prom", "flip", "600"}));
    EXPECT_STREQ(Update(1).c_str(), "could not verify written data");
    EXPECT_EQ(Kt::DSPSimDump({"--hub", "A"}),
              "hub A: PROM of 131072 bytes, 701 used, 1 erases, 3 pages programmed\n");
    // Hub B's node has no PROM behind its port: nothing answers there.
    EXPECT_STREQ(Update(10).c_str(), "could not find a Brel48 to update");
    EXPECT_EQ(Kt::DSPSimDump({"--hub", "B"}), "hub B: no PROM\n");
}
