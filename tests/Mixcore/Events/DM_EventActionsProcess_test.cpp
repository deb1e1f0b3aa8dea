// Console events across processes: a real Mixcore started stand-alone and a client (kt_dm_client,
// as the GUI) that makes an event by command records, fires it with function switch 5 and watches
// what its actions do: a GPI output that pulses (performed at once, reset after its delay) and the
// talkback (performed after its delay while the event is active, reset when it falls).
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
class DM_EventActionsProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mMixcore.Start());
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }
    void Command(Kt::DMClientPeer& ioClient, int32_t inDomain, int32_t inCommand, int32_t inA1 = 0,
                 int32_t inA2 = 0, int32_t inA3 = 0)
    {
        ioClient.Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                            DM_Command{inDomain, inCommand, {inA1, inA2, inA3}}));
    }
    // Reads the client's lines up to the next notification of the property.
    void UntilTold(Kt::DMClientPeer& ioClient, const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        ioClient.ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "no notification of " + id);
    }
    bool Value(const DM_Property<bool>& inProperty) const
    {
        return mConsole->GetImageValue(inProperty);
    }
    // The time stamps (ms) of the lines that hold the texts, each found after the one before;
    // fails the test at the first one missing.
    static std::vector<int64_t> InOrder(const std::vector<std::string>& inLines,
                                        const std::vector<std::string>& inTexts)
    {
        std::vector<int64_t> stamps;
        auto line = inLines.begin();
        for (const std::string& text : inTexts)
        {
            line = std::find_if(line, inLines.end(),
                                [&](const std::string& inLine)
                                { return inLine.find(text) != std::string::npos; });
            if (line == inLines.end())
            {
                ADD_FAILURE() << "no line '" << text << "' after the ones before it";
                break;
            }
            stamps.push_back(Stamp(*line));
            ++line;
        }
        return stamps;
    }
    // A trace line's time stamp, "seconds.milliseconds", in milliseconds.
    static int64_t Stamp(const std::string& inLine)
    {
        long long seconds = 0;
        int milliseconds = 0;
        EXPECT_EQ(std::sscanf(inLine.c_str(), "%lld.%3d", &seconds, &milliseconds), 2) << inLine;
        return seconds * 1000 + milliseconds;
    }

    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
};

TEST_F(DM_EventActionsProcess, AFiredEventPerformsAndResetsItsActionsWithTheirDelays)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    const int32_t number = mConsole->GetNumberEvents() + 1;
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 5, 1);
    DM_EventActionInfo talkback;
    talkback.InitAsSwitchAction(eEventActionType_Talkback, eEventSwitchMode_On,
                                eEventResetMode_WhileActive);
    DM_EventActionInfo pulse;
    pulse.InitAsGPO(eEventActionType_GPO, 0, 0, eEventSwitchMode_On, eEventResetMode_Pulse);

    // A surface with GPI outputs, then the event: its trigger, its two actions and their delays.
    Command(gui, 1, 11, eControlSurfaceType_Sarvel);
    Command(gui, 27, 0);
    Command(gui, 27, 8, number, 1, static_cast<int32_t>(trigger.GetWord()));
    Command(gui, 27, 9, number, 1, static_cast<int32_t>(talkback.GetWord()));
    Command(gui, 27, 11, number, 1, 3);
    Command(gui, 27, 9, number, 2, static_cast<int32_t>(pulse.GetWord()));
    Command(gui, 27, 10, number, 2, 5);

    const DM_Property<bool>& output = mConsole->mGPIOutputs[0];
    const DM_Property<bool>& talking = DM_TalkbackSwitch(*mConsole);
    const std::string event = "Event " + std::to_string(number) + ", ";
    const std::string pulseText = pulse.GetText().c_str();
    const std::string talkbackText = talkback.GetText().c_str();
    const size_t mark = mMixcore.LineCount();
    gui.Send(DM_ClientRequest::Set(mConsole->mGPIMore[4].GetPropertyID(), true));
    // The data model's own record, in its order: the pulse at once, the talkback 0.3 s later,
    // while the pulse (0.5 s) still holds, then the pulse's reset. A delayed action never runs
    // early, and the delayed ones run in due order also when a late tick finds both due: the gaps
    // are at least the delays on any machine. What a client reads when it is told is not: a
    // reader late by more than 0.2 s finds the pulse over.
    ASSERT_TRUE(mMixcore.WaitForTraceSince(
        mark, event + "Action 2. Resetting Action:  " + pulseText + "."));
    const std::vector<std::string> lines = mMixcore.LinesSince(mark);
    const std::vector<int64_t> at =
        InOrder(lines, {event + "Action 1. Scheduling delayed action for 3 tenths.",
                        event + "Action 2. Performing Action:  " + pulseText + ".",
                        event + "Action 2. Scheduling action reset for 5 tenths.",
                        event + "Action 1. Performing Action:  " + talkbackText + ".",
                        event + "Action 2. Resetting Action:  " + pulseText + "."});
    ASSERT_EQ(at.size(), 5u);
    EXPECT_GE(at[3] - at[0], 300) << "the talkback came before its delay";
    EXPECT_GE(at[4] - at[2], 500) << "the pulse ended before its delay";
    // The image comes to hold what the actions left (an action is traced before it is done),
    // and the clients are told.
    EXPECT_TRUE(
        Kt::WaitUntil([&] { return Value(talking) && !Value(output); }, KtMixcore::kLineBound));
    UntilTold(gui, talking);

    // Released: the logic falls and the talkback is reset.
    gui.Send(DM_ClientRequest::Set(mConsole->mGPIMore[4].GetPropertyID(), false));
    UntilTold(gui, talking);
    EXPECT_TRUE(mMixcore.WaitForTraceSince(
        mark, event + "Action 1. Resetting Action:  " + talkbackText + "."));
    EXPECT_TRUE(Kt::WaitUntil([&] { return !Value(talking); }, KtMixcore::kLineBound));
}
} // namespace
