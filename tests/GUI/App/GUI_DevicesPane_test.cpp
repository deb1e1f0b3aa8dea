// The devices pane in the real GUI on the simulated cards: the data model (Mixcore) runs its mix
// engine on foh-two-card, the GUI in its window on a private X server, and a client of the data
// model stands in for the control-surface program: it reports the surface's modules and adopts
// the detected units when the layout trigger fires. A new sidecar is approved once without a
// word; CRC errors that the cards' first snake reports raise the snake's alert at ten, not nine.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The module state as the control-surface program reports it: state, sub-state, error mask,
// progress, unit ID, error condition.
SModuleStateInformation ModuleState(int32_t inState, uint8_t inUnitID)
{
    struct
    {
        int32_t state;
        int32_t subState;
        uint32_t mask;
        uint16_t progress;
        uint8_t unitID;
        uint8_t condition;
    } fields{inState, 0x3FFF, 0, 0, inUnitID, 0};
    static_assert(sizeof fields == sizeof(SModuleStateInformation));
    SModuleStateInformation value;
    std::memcpy(static_cast<void*>(&value), &fields, sizeof value);
    return value;
}

class GUIDevicesPaneOnCards : public Kt::GUIProgramsTest
{
protected:
    GUIDevicesPaneOnCards() : Kt::GUIProgramsTest(true) {}
    void SetUp() override
    {
        Kt::GUIProgramsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseCards());
    }
    void TearDown() override
    {
        mSurface.reset();
        Kt::GUIProgramsTest::TearDown();
    }
    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    void Report(int32_t inIndex, int32_t inState, uint8_t inUnitID)
    {
        mSurface->Send(DM_ClientRequest::Set(mConsole->mModuleStates[inIndex].GetPropertyID(),
                                             ModuleState(inState, inUnitID)));
    }
    // The stand-in's line for a value of the property, when it matches.
    template <class T, class F> void WaitForValue(const DM_Property<T>& inProperty, F inMatch)
    {
        const std::string head = "value " + std::to_string(inProperty.GetPropertyID()) + " ";
        mSurface->ReadUntilMatch(
            [&](const std::string& inLine)
            {
                if (inLine.rfind(head, 0) != 0)
                    return false;
                // "value <id> <change> <online> <hex>"
                const std::string hex = inLine.substr(inLine.rfind(' ') + 1);
                T value{};
                if (hex.size() != 2 * sizeof value)
                    return false;
                auto* bytes = reinterpret_cast<uint8_t*>(&value);
                for (size_t i = 0; i < sizeof value; ++i)
                    bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
                return inMatch(value);
            },
            "no such value of property " + std::to_string(inProperty.GetPropertyID()));
    }
    void Approve(const DM_FOHUnitsLayout& inLayout)
    {
        mSurface->Send(DM_ClientRequest::Set(mConsole->mFOHUnitsLayout.GetPropertyID(), inLayout));
        WaitForValue(mConsole->mFOHUnitsLayout,
                     [&](const DM_FOHUnitsLayout& inValue) { return inValue == inLayout; });
    }
    static bool AutoApproved()
    {
        Cmn_Registry settings;
        bool approved = false;
        return settings.Create(Cmn_Preferences::Registry, "GUI Settings") &&
               settings.Read("Layout Auto-Approved Once", approved) && approved;
    }

    std::unique_ptr<Kt::DMClientPeer> mSurface;
};
} // namespace

TEST_F(GUIDevicesPaneOnCards, ANewSidecarIsApprovedOnceAndTenCRCErrorsRaiseTheSnakeAlert)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelOnCards());
    mSurface = std::make_unique<Kt::DMClientPeer>("CS");
    ASSERT_TRUE(mSurface->IsReady());
    // Requests count once the client is in step with the data model.
    mSurface->ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    StartGUI();
    Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The main unit, ID 0, as the approved layout has it.
    DM_FOHUnitsLayout layout;
    layout.mUnits[0] = 0;
    Approve(layout);
    for (int32_t module = 0; module <= 2; ++module)
        Report(module, 2, 0);
    ASSERT_FALSE(AutoApproved());

    // A sidecar with ID 1: the GUI approves the layout on its own (the trigger, and the
    // preference that it did so once), and the stand-in adopts what it sees.
    Report(3, 2, 1);
    EXPECT_TRUE(Until(AutoApproved)) << "the layout was not approved";
    layout.mUnits[1] = 1;
    layout.mCount = 1 << 16;
    Approve(layout);

    // Nine errors on the first snake's FOH side, then ten: only the tenth raises the alert.
    // (The data model publishes each count it reads, and says so.)
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "9", "0"}));
    ASSERT_TRUE(Until(
        []
        { return Kt::RunLogs("Mixcore").find("Snake 1 Errors: FOH 9\t") != std::string::npos; }));
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "10", "0"}));
    const std::string alerted = "Snake 1 had CRC errors: 10 on the FOH side, 0 on the Stage side.";
    EXPECT_TRUE(Until([&] { return Kt::RunLogs("GUI").find(alerted) != std::string::npos; }))
        << "no CRC alert";
    EXPECT_THAT(Kt::RunLogs("GUI"), Not(HasSubstr("Snake 1 had CRC errors: 9 ")));
}
