// The plug-in racks around the file work: the request that switches them off, the bounded wait
// for the plug-in host to end, and the request that switches them on again, with the tests'
// stand-in host as a real process and the test as the data model's side of both.
#include "GUI/Pages/Options/GUI_PlugInRacks.h"

#include "IPC/IPC_MessagePipe.h"
#include "IPC/IPC_NamedPipe.h"
#include "IPC/IPC_SingletonProcess.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

namespace
{
// Whether the process runs: it is there and not ended (a zombie waits to be reaped only).
bool IsAlive(pid_t inPid)
{
    std::ifstream stat("/proc/" + std::to_string(inPid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

// Takes the requests of the GUI as the data model would: switching the racks off ends the host
// when the test says it should.
class RacksDataModel : public DM_RequestWriter
{
public:
    bool Send(const void* inData, int32_t inSize) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inData);
        mSent.emplace_back(bytes, bytes + inSize);
        if (mHost != nullptr && mSent.back() == mRacksOff)
        {
            mHost->Kill(SIGKILL);
        }
        return true;
    }

    std::vector<KtStrip::Bytes> mSent;
    KtStrip::Bytes mRacksOff;
    Kt::Child* mHost = nullptr;
};

class GUI_PlugInRacksTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mDataModel.mRacksOff = Requested(false);
        DM_PropertyBase::SetRequestWriter(&mDataModel);
        // The host talks to the data model's end of its pipe before it waits for its end.
        mHostPipe.InitServer("Kestro Pipe PH->DM", IPC_MessagePipe::cBufferSize);
        mHostPipe.StartReadThread();
        // Its run log comes first.
        std::string line;
        while (line != "declared")
            ASSERT_TRUE(mHost.ReadLine(line));
        uint32_t pid = 0;
        ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance(GUI_PlugInRacks::cHostProcessName, pid));
        ASSERT_EQ(pid_t(pid), mHost.Pid());
        mShell.Take();
    }
    void TearDown() override
    {
        mHost.CloseInput();
        mHost.Wait();
        mHostPipe.Stop(5000);
        // The pipe's own traces.
        TakeReports();
        KtStrip::PaneTest::TearDown();
    }
    KtStrip::Bytes Requested(bool inOn)
    {
        KtStrip::Bytes bytes = KtStrip::Header(DM_PlugInRacksOn(*mConsole));
        bytes.push_back(inOn ? 1 : 0);
        return bytes;
    }

    RacksDataModel mDataModel;
    IPC_NamedPipe mHostPipe{eReconnectMode_OnDemand, 50};
    Kt::Child mHost{"kt_standin_host", {}};
};

TEST_F(GUI_PlugInRacksTest, TheFileWorkWaitsForTheHostToEndOnceTheRacksAreOff)
{
    mDataModel.mHost = &mHost;
    bool hostRanDuringWork = true;
    // The host is the test's child: the wait may reap it, so it is looked for by its number.
    GUI_PlugInRacks::WithRacksOff([&] { hostRanDuringWork = IsAlive(mHost.Pid()); });
    EXPECT_FALSE(hostRanDuringWork);
    EXPECT_EQ(mDataModel.mSent, (std::vector<KtStrip::Bytes>{Requested(false), Requested(true)}));
    EXPECT_THAT(mShell.Take(),
                testing::ElementsAre("footer progress cleared", "footer progress cleared"));
}

// The bound is the behaviour: a host that stays does not hold the work up for ever.
TEST_F(GUI_PlugInRacksTest, AHostThatStaysHoldsTheWorkUpOnlyForTheBound)
{
    bool worked = false;
    GUI_PlugInRacks::WithRacksOff([&] { worked = true; });
    EXPECT_TRUE(worked);
    EXPECT_TRUE(mHost.Running());
    EXPECT_EQ(mDataModel.mSent, (std::vector<KtStrip::Bytes>{Requested(false), Requested(true)}));
}

TEST_F(GUI_PlugInRacksTest, TheRacksComeBackOnWhenTheWorkThrows)
{
    mDataModel.mHost = &mHost;
    EXPECT_THROW(GUI_PlugInRacks::WithRacksOff([]() -> int { throw std::runtime_error("work"); }),
                 std::runtime_error);
    EXPECT_EQ(mDataModel.mSent, (std::vector<KtStrip::Bytes>{Requested(false), Requested(true)}));
}
} // namespace
