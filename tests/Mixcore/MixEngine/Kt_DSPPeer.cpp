// kt_dsp_peer: every DSP of the mix engine built on the simulated cards (made beforehand) in the
// order in which the engine attaches them, in a process of its own, one line each:
//   start [CONFIG] [--reconnect] [--hold]
// It builds the layout of CONFIG (as kt_engine_peer takes it: "default", or channels, FX returns
// and graphic EQs, then any of stage2 and orvend2), then inside one change bracket the master, the
// slave, the idle, channel and effect-return DSPs, the output helper, the output and the graphic EQ
// DSPs, saying "node N kind K index I" for each, and "primed". With --reconnect it takes over DSPs
// that run already, without resetting the driver. With --hold it says "holding" and waits for a
// line. Then it deletes the DSPs in reverse order, says "released" and ends. A DSP that fails ends
// the start: the error is said, the DSPs built so far are deleted, and the peer ends with 1.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSP/CME_ChannelDSP.h"
#include "Mixcore/MixEngine/DSP/CME_OutputDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/DSP/CME_ReturnAndIdleDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_SupervisorDSPs.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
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

using DSPList = std::vector<std::unique_ptr<CME_DSP>>;

// Builds the DSPs of a kind on a run of nodes, the index within the kind counting from 0.
void BuildRun(DSPList& ioDSPs, int32_t inFirst, int32_t inEnd,
              const std::function<CME_DSP*(int32_t, int32_t, int32_t)>& inMake)
{
    for (int32_t node = inFirst; node < inEnd; ++node)
    {
        ioDSPs.emplace_back(inMake(node - inFirst, inEnd - inFirst, node));
        Say("node " + std::to_string(node) + " kind " + std::to_string(ioDSPs.back()->GetKind()) +
            " index " + std::to_string(node - inFirst));
    }
}

void BuildAll(DSPList& ioDSPs, const CME_ConfigInfo& inLayout, bool inReconnect)
{
    CME_TDM2::Bracket bracket;
    CME_SignalManager::GetInstance();
    const bool re = inReconnect;
    BuildRun(ioDSPs, inLayout.mFirstNode, inLayout.mFirstNode + 1,
             [re](int32_t, int32_t, int32_t node) { return new CME_MasterDSP(node, re); });
    if (inLayout.mNumSupervisorDSPs == 2)
        BuildRun(ioDSPs, inLayout.mSlaveNode, inLayout.mSlaveNode + 1,
                 [re](int32_t, int32_t, int32_t node) { return new CME_SlaveDSP(node, re); });
    BuildRun(ioDSPs, inLayout.mFirstIdleNode, inLayout.mFirstChannelNode,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_IdleDSP(n, count, node, re); });
    BuildRun(ioDSPs, inLayout.mFirstChannelNode, inLayout.mFirstFXReturnNode,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_ChannelDSP(n, count, node, re); });
    BuildRun(ioDSPs, inLayout.mFirstFXReturnNode, inLayout.mOutputHelperNode,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_FXReturnDSP(n, count, node, re); });
    BuildRun(ioDSPs, inLayout.mOutputHelperNode, inLayout.mOutputHelperNode + 1,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_OutputHelperDSP(n, count, node, re); });
    BuildRun(ioDSPs, inLayout.mOutputHelperNode + 1, inLayout.mOutputHelperNode + 2,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_OutputDSP(n, count, node, re); });
    BuildRun(ioDSPs, inLayout.mFirstOutFilterNode, inLayout.mLastNode + 1,
             [re](int32_t n, int32_t count, int32_t node)
             { return new CME_OutFilterDSP(n, count, node, re); });
}

void Release(DSPList& ioDSPs)
{
    while (!ioDSPs.empty())
        ioDSPs.pop_back();
    HostPortManager::DeleteInstance();
    CME_QELClient::DeleteInstance();
}

// Builds every DSP and says why when one fails; true when all were built.
bool Start(DSPList& ioDSPs, const CME_ConfigInfo& inLayout, bool inReconnect)
{
    try
    {
        BuildAll(ioDSPs, inLayout, inReconnect);
        return true;
    }
    catch (ECME_ManagerError inError)
    {
        Say("manager error " + std::to_string(inError));
    }
    catch (const CHostPortException& inError)
    {
        Say(std::string("host-port error ") + inError.GetKindName() + " node " +
            std::to_string(inError.GetNode()));
    }
    catch (const CLSTException&)
    {
        Say("internal error");
    }
    catch (int32_t inCode)
    {
        Say("library error " + std::to_string(inCode));
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "start")
    {
        std::cerr << "usage: kt_dsp_peer start [CONFIG] [--reconnect] [--hold]\n";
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
    DSPList dsps;
    bool started = false;
    try
    {
        CME_ConfigInfo::IdentifyHardware();
        if (!ReadConfiguration(args, CME_ConfigInfo::GetIdentifiedEnvironment()))
        {
            Say("no configuration fits");
            return 1;
        }
        started = Start(dsps, CME_ConfigInfo::GetInstance(), reconnect);
    }
    catch (...)
    {
        Say("identification failed");
        return 1;
    }
    if (started)
    {
        Say("primed");
        if (has("--hold"))
        {
            Say("holding");
            std::string line;
            std::getline(std::cin, line);
        }
    }
    Release(dsps);
    Say(started ? "released" : "stopped");
    return started ? 0 : 1;
}
