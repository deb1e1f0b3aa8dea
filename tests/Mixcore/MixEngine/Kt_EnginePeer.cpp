// kt_engine_peer: the mix engine's start on the simulated cards (made beforehand), in a process
// of its own, printing what it found and built, one line each. Traces go to the terminal too.
//   identify                 the cards, DSPs, environment, peripherals and the node-to-DSP map
//   layout [CONFIG]          the same, then the layout of the desired configuration
//   route [CONFIG] [--hold]  the same, then the signal routing applied in one change bracket and
//                            every layout node's routing tables written into its image; with
//                            --hold it says "holding" and waits for a line before it ends
// Built a second time as kt_engine_peer_alone, which loads the driver library the way the data
// model does and finds none: it says "no library", takes the hardware environment kept in the
// preferences and lays the engine out without cards.
// CONFIG: "default" (the default configuration of the identified hardware, made to fit), or
// channels, FX returns and graphic EQs followed by any of stage2, orvend2, mirror, src1=S, src2=S.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "Platform/Plt_DSPCode.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kChannelCode = 4;
constexpr int32_t kVectorOn = 59;
constexpr uint32_t kImageBits = 289464;

uint32_t ImageOf(int32_t inNode)
{
    return CME_ImageAddress(0x90 + static_cast<uint32_t>(inNode), 0);
}

void Say(const std::string& inLine)
{
    std::cout << "= " << inLine << std::endl;
}

// "512-543,560-575": runs of consecutive numbers.
std::string Ranges(const std::vector<int32_t>& inNumbers)
{
    if (inNumbers.empty())
        return "-";
    std::ostringstream text;
    for (size_t i = 0; i < inNumbers.size();)
    {
        size_t j = i;
        while (j + 1 < inNumbers.size() && inNumbers[j + 1] == inNumbers[j] + 1)
            ++j;
        text << (i ? "," : "") << inNumbers[i];
        if (j > i)
            text << "-" << inNumbers[j];
        i = j + 1;
    }
    return text.str();
}

// The signals of a map, and the slots they use in signal order.
std::string SignalsAndSlots(const std::map<int32_t, int32_t>& inMap)
{
    std::vector<int32_t> signals, slots;
    for (const auto& [signal, slot] : inMap)
    {
        signals.push_back(signal);
        slots.push_back(slot);
    }
    return inMap.empty() ? "-" : Ranges(signals) + "@" + Ranges(slots);
}

void Identify()
{
    CME_ConfigInfo::IdentifyHardware();
    Say("cards " + std::to_string(CME_ConfigInfo::GetNumberCards()) + " dsps " +
        std::to_string(CME_ConfigInfo::GetNumberDSPs()) + " mixengine " +
        std::to_string(CME_ConfigInfo::GetNumberMixEngineDSPs()));
    Say("environment " +
        std::string(CME_ConfigInfo::GetIdentifiedEnvironment().GetDescription().c_str()));
    std::vector<int32_t> kv;
    for (int32_t node = 0; node < 10; ++node)
        if (CME_ConfigInfo::IsKVPeripheralAtNode(node))
            kv.push_back(node);
    Say("kv " + Ranges(kv) + " hub-update " +
        std::to_string(CME_ConfigInfo::IsStageHubAUpdateNeeded()) + " revisions " +
        std::to_string(CME_ConfigInfo::GetJessekRevision(1)) + " " +
        std::to_string(CME_ConfigInfo::GetJessekRevision(2)) + " " +
        std::to_string(CME_ConfigInfo::GetLurrenRevision(1)) + " " +
        std::to_string(CME_ConfigInfo::GetLurrenRevision(2)));
    // The node-to-DSP map, by the DSP's position in the library's list.
    CME_TDM2& tdm2 = CME_TDM2::GetInstance();
    std::vector<int32_t> positions;
    QelDSP* dsp = nullptr;
    GetDSPList(&dsp);
    std::map<QelDSP*, int32_t> position;
    for (int32_t i = 0; dsp; QelGetNextDSP(&dsp))
        position[dsp] = i++;
    std::vector<int32_t> mismatches;
    for (int32_t node = 0; node < tdm2.GetNumberNodes(); ++node)
    {
        positions.push_back(position[tdm2.GetDSP(node)]);
        if (tdm2.GetNode(tdm2.GetDSP(node)) != node)
            mismatches.push_back(node);
    }
    Say("map " + Ranges(positions) + " round-trip " +
        (mismatches.empty() ? "ok" : Ranges(mismatches)));
}

// Stand-alone, the environment is the one kept in the preferences, as the data model takes it.
CME_HWEnvironment gEnvironment;

void StandAlone()
{
    gEnvironment.ReadFromRegistry();
    Say("environment " + std::string(gEnvironment.GetDescription().c_str()));
}

bool ReadConfiguration(const std::vector<std::string>& inArgs, size_t inAt)
{
    CME_ConfigDescriptor& desired = CME_ConfigInfo::sDesiredConfiguration;
    const CME_HWEnvironment& environment = gEnvironment;
    if (inAt >= inArgs.size() || inArgs[inAt] == "default")
    {
        desired = CME_ConfigDescriptor{};
        desired.MakeDefaultConfig(environment);
        if (!desired.MakeBestConfig(environment))
            Say("no configuration fits");
        return true;
    }
    if (inAt + 3 > inArgs.size())
        return false;
    desired = CME_ConfigDescriptor{};
    desired.mNumChannels = std::atoi(inArgs[inAt].c_str());
    desired.mNumFXReturns = std::atoi(inArgs[inAt + 1].c_str());
    desired.mNumGEQs = std::atoi(inArgs[inAt + 2].c_str());
    desired.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
    for (size_t i = inAt + 3; i < inArgs.size(); ++i)
    {
        const std::string& word = inArgs[i];
        if (word == "stage2")
            desired.mEnableStage2 = true;
        else if (word == "orvend2")
            desired.mEnableOrvend2 = true;
        else if (word == "mirror")
            desired.mOrvend2MirrorsOrvend1 = true;
        else if (word.rfind("src1=", 0) == 0)
            desired.mInputSource1To48 = std::atoi(word.c_str() + 5);
        else if (word.rfind("src2=", 0) == 0)
            desired.mInputSource49To96 = std::atoi(word.c_str() + 5);
        else if (word != "--hold")
            return false;
    }
    return true;
}

const CME_ConfigInfo& Layout()
{
    const CME_ConfigInfo& info = CME_ConfigInfo::GetInstance();
    Say("actual " + std::string(CME_ConfigInfo::sActualConfiguration.GetDescription().c_str()));
    std::ostringstream nodes;
    nodes << "nodes first " << info.mFirstNode << " slave " << info.mSlaveNode << " idle "
          << info.mFirstIdleNode << " channel " << info.mFirstChannelNode << " fx "
          << info.mFirstFXReturnNode << " helper " << info.mOutputHelperNode << " filter "
          << info.mFirstOutFilterNode << " last " << info.mLastNode;
    Say(nodes.str());
    for (const auto& [node, io] : info.mNodeIO)
    {
        std::vector<int32_t> hose, snooped;
        for (const auto& entry : io.mHose9Inputs)
            hose.push_back(entry.first);
        for (const auto& entry : io.mSnoopedInputs)
            snooped.push_back(entry.first);
        Say("io " + std::to_string(node) + " in " + SignalsAndSlots(io.mInputs) + " out " +
            SignalsAndSlots(io.mOutputs) + " hose " + Ranges(hose) + " snoop " + Ranges(snooped));
    }
    return info;
}

// Each node of the layout runs the channel program with its host port, and has an image.
void AttachImages(const CME_ConfigInfo& inInfo)
{
    static std::vector<std::unique_ptr<QelShellRecord>> sShells;
    HostPortManager& manager = *HostPortManager::GetInstance();
    for (int32_t node = inInfo.mFirstNode; node <= inInfo.mLastNode; ++node)
    {
        QelDSP* dsp = CME_TDM2::GetInstance().GetDSP(node);
        sShells.push_back(std::make_unique<QelShellRecord>());
        sShells.back()->SetDSPCode(Plt_FindDSPCode(kChannelCode));
        uint32_t answer = 0;
        if (PellinLoadShell(dsp, sShells.back().get(), nullptr, 0xFFFFFF) != eQelNoErr ||
            QelDoHostCommand(dsp, kVectorOn, 0x7FFFFFFF) != eQelNoErr ||
            QelGetLo24ofU32(dsp, &answer, 5000) != eQelNoErr || answer != 1)
        {
            Say("node " + std::to_string(node) + " does not answer");
            std::exit(1);
        }
        CME_ImageTypes::RegisterImage(ImageOf(node), kImageBits, *manager.AddDSP(*dsp), 0);
    }
}

void Route(const CME_ConfigInfo& inInfo, bool inHold)
{
    AttachImages(inInfo);
    {
        CME_TDM2::Bracket bracket;
        CME_SignalManager::GetInstance();
    }
    const CME_SignalManager& manager = CME_SignalManager::GetInstance();
    Say("free slots forward " + std::to_string(manager.GetNumberFreeSlots(true)) + " reverse " +
        std::to_string(manager.GetNumberFreeSlots(false)));
    static const int32_t kNoPorts[] = {-1};
    for (int32_t node = inInfo.mFirstNode; node <= inInfo.mLastNode; ++node)
        CME_RoutingImageWriter::GetInstance().WriteRoutingImage(node, kNoPorts, ImageOf(node));
    Say("routed");
    if (inHold)
    {
        Say("holding");
        std::string line;
        std::getline(std::cin, line);
    }
    for (int32_t node = inInfo.mFirstNode; node <= inInfo.mLastNode; ++node)
    {
        CME_ImageTypes::UnregisterImage(ImageOf(node));
        HostPortManager::GetInstance()->RemoveDSP(*CME_TDM2::GetInstance().GetDSP(node));
    }
    HostPortManager::DeleteInstance();
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    if (command != "identify" && command != "layout" && command != "route")
    {
        std::cerr << "usage: kt_engine_peer identify | layout [CONFIG] | route [CONFIG] [--hold]\n";
        return 2;
    }
    // Nobody answers the peer's questions: they take their default answers, traced.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    const QelStatus status = InitSADriver();
    const bool standAlone = status == eQelErrNoLibrary;
    if (standAlone)
        Say("no library");
    else if (status != eQelNoErr || ResetSADriver() != eQelNoErr)
    {
        Say("no cards");
        return 1;
    }
    try
    {
        if (standAlone)
            StandAlone();
        else
        {
            Identify();
            gEnvironment = CME_ConfigInfo::GetIdentifiedEnvironment();
        }
        if (command == "identify")
            return 0;
        if (!ReadConfiguration(args, 1))
        {
            std::cerr << "kt_engine_peer: bad configuration\n";
            return 2;
        }
        const CME_ConfigInfo& info = Layout();
        if (command == "route" && standAlone)
        {
            Say("no cards to route on");
            return 1;
        }
        if (command == "route")
            Route(info, args.back() == "--hold");
    }
    catch (ECME_ManagerError inError)
    {
        Say("manager error " + std::to_string(inError));
        return 1;
    }
    catch (const CLSTException&)
    {
        Say("internal error");
        return 1;
    }
    catch (const std::exception& inError)
    {
        Say(std::string("exception ") + inError.what());
        return 1;
    }
    return 0;
}
