// kt_manager_peer: the mix-engine manager started on the simulated cards (made beforehand) in a
// process of its own, one line each:
//   start [CONFIG] [--reconnect] [--hold]
// It lays out CONFIG (as kt_engine_peer takes it: "default", or channels, FX returns and graphic
// EQs, then any of stage2 and orvend2) and starts the engine by a reset (the driver reset first)
// or, with --reconnect, by taking over the DSPs that run already. Started, it says
// "node N kind K index I" for each node of the layout as the manager answers for it, and
// "started"; with --hold it says "holding" and waits for a line. Then it tears the engine down and
// says "released". A start that fails says "manager error E" and "stopped", and ends with 1.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
void Say(const std::string& inLine)
{
    std::cout << "= " << inLine << std::endl;
}

bool ReadConfiguration(const std::vector<std::string>& inArgs, const CME_HWEnvironment& inHW)
{
    CME_ConfigDescriptor& desired = CME_ConfigInfo::sDesiredConfiguration;
    desired = CME_ConfigDescriptor{};
    if (inArgs.size() < 4 || inArgs[1] == "default" || inArgs[1].rfind("--", 0) == 0)
    {
        desired.MakeDefaultConfig(inHW);
        return desired.MakeBestConfig(inHW);
    }
    desired.mNumChannels = std::atoi(inArgs[1].c_str());
    desired.mNumFXReturns = std::atoi(inArgs[2].c_str());
    desired.mNumGEQs = std::atoi(inArgs[3].c_str());
    desired.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
    for (size_t i = 4; i < inArgs.size(); ++i)
    {
        desired.mEnableStage2 = desired.mEnableStage2 || inArgs[i] == "stage2";
        desired.mEnableOrvend2 = desired.mEnableOrvend2 || inArgs[i] == "orvend2";
    }
    return true;
}

// Each node of the layout with the kind of the DSP the manager holds there, and its index within
// its kind (the kinds sit on runs of nodes).
void SayNodes(const CME_ConfigInfo& inLayout)
{
    const CME_Manager& manager = CME_Manager::GetInstance();
    int previousKind = -1;
    int index = 0;
    for (int32_t node = inLayout.mFirstNode; node <= inLayout.mLastNode; ++node)
    {
        const CME_DSP* dsp = manager.GetDSPForNode(node);
        const int kind = dsp ? dsp->GetKind() : -1;
        index = kind == previousKind ? index + 1 : 0;
        previousKind = kind;
        Say("node " + std::to_string(node) + " kind " + std::to_string(kind) + " index " +
            std::to_string(index));
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "start")
    {
        std::cerr << "usage: kt_manager_peer start [CONFIG] [--reconnect] [--hold]\n";
        return 2;
    }
    const auto has = [&](const char* inFlag)
    {
        return std::find(args.begin(), args.end(), inFlag) != args.end();
    };
    const bool reconnect = has("--reconnect");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    if (InitSADriver() != eQelNoErr || (!reconnect && ResetSADriver() != eQelNoErr))
    {
        Say("no cards");
        return 1;
    }
    int32_t result = eCME_ManagerError_None;
    try
    {
        CME_ConfigInfo::IdentifyHardware();
        if (!ReadConfiguration(args, CME_ConfigInfo::GetIdentifiedEnvironment()))
        {
            Say("no configuration fits");
            return 1;
        }
        result = CME_Manager::GetInstance().Init(reconnect);
    }
    catch (ECME_ManagerError inError)
    {
        result = inError;
    }
    catch (...)
    {
        Say("identification failed");
        return 1;
    }
    if (result == eCME_ManagerError_None)
    {
        SayNodes(CME_ConfigInfo::GetInstance());
        Say("started");
        if (has("--hold"))
        {
            Say("holding");
            std::string line;
            std::getline(std::cin, line);
        }
    }
    else
        Say("manager error " + std::to_string(result));
    CME_Manager::TearDown();
    Say(result == eCME_ManagerError_None ? "released" : "stopped");
    return result == eCME_ManagerError_None ? 0 : 1;
}
