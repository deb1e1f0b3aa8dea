// Rack scripts run against a console with its behaviours and a real effect rack whose plug-in host
// is played in the process: the host logs each request that reaches it ("instantiate slot 26
// Hall", "set slot 26 control 2 to 5") and answers as a host does, on the script's next turn, so
// that a command that waits for the host sees its answer come later, as it does in the program.
#pragma once

#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/Program/DM_RackNotification.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KtSE
{
// One control of a plug-in type the host offers.
struct HostControl
{
    std::string mName;
    bool mDiscrete = false;
    int32_t mSteps = 0;
    int32_t mDefault = 0;
};

// One type the host declares: its name, channel counts and controls.
struct HostType
{
    std::string mName;
    int32_t mInputs;
    int32_t mOutputs;
    std::vector<HostControl> mControls;
};

class StandInHostRack : public FX_Rack
{
public:
    StandInHostRack(FX_Mgr& inManager, FX_IF_RackHardware& inHardware);

    // The host starts and declares its types, with their page counts.
    void Start(const std::vector<HostType>& inTypes);
    bool SendToPalisk(IPC_MessageBase& inMessage) override;
    // Delivers the answers of the requests so far, in order; whether there were any.
    bool Answer();

    // What reached the host, one line each.
    std::string mLog;
    // Off: requests are logged but never answered, as by a host that hangs.
    bool mAnswering = true;

protected:
    bool IsPaliskPipeConnected() override { return true; }

private:
    struct Instance
    {
        int32_t mType = -1;
        std::vector<int32_t> mValues;
    };
    void Log(const std::string& inLine) { mLog += inLine + "\n"; }
    void Queue(std::unique_ptr<IPC_MessageClass_PluginControl> inAnswer)
    {
        mAnswers.push_back(std::move(inAnswer));
    }
    void Handle(const IPC_MessageClass_PluginControl& inRequest);
    void AnswerObserverRequest(const IPC_MessageClass_PluginControl& inRequest);
    void AnswerControlChange(const IPC_MessageClass_PluginControl& inRequest, int32_t inControl);
    std::string SlotName(int32_t inSlot) const;

    std::vector<HostType> mTypes;
    std::map<int32_t, Instance> mInstances; // by instance ID
    int32_t mNextInstance = 1;
    std::deque<std::unique_ptr<IPC_MessageClass_PluginControl>> mAnswers;
};

// The types of the host of most tests: a stereo reverb, a mono delay, a stereo-to-mono summer
// and a mono reverb of the same name as the stereo one.
std::vector<HostType> DefaultHostTypes();

class RackScripts : public ConsoleScripts
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the script, letting the host answer between turns, until it ends; the trace.
    std::string RunWithHost(const std::string& inScript);
    // The host's log since the last call.
    std::string TakeHostLog();
    // The rack type with 10 rows per column: 40 usable slots.
    void UseFortySlotRack();

    KtFX::Hardware mHardware;
    FX_Mgr mManager;
    std::unique_ptr<StandInHostRack> mRack;
    std::unique_ptr<DM_RackNotification> mNotification;
    // Called between the script's turns, with the number of the turn, as the program's other
    // events come between them.
    std::function<void(int32_t)> mBetweenTurns;
};
} // namespace KtSE
