// The hardware monitor window on a console replica of the test's own: the title and the request of
// each device page, the placeholder text it asks the data model to show, and the stepping through
// the devices that are present. Requests land in a recording writer.
#include "GUI/App/GUI_HardwareMonitorWindow.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Platform/GUI/Kt_Desk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using KtGUI::Bytes;
using KtGUI::RequestBytes;
class GUI_HardwareMonitorWindowTest : public testing::Test
{
protected:
    GUI_HardwareMonitorWindowTest()
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mWindow = new GUI_HardwareMonitorWindow(c);
    }
    ~GUI_HardwareMonitorWindowTest() override
    {
        GUI_Alert::DestroyAll();
        DM_PropertyBase::SetRequestWriter(nullptr);
    }
    // The monitor's two words over the state's first eight bytes, stored as they come (their
    // flags' bytes are not the flags' values then).
    void SetDevice(int32_t inRow, int32_t inColumn, uint32_t inState, uint32_t inSensors)
    {
        DM_DeviceStatus(c, inRow, inColumn).AssignValue(KtGUI::DeviceStatus(inState, inSensors));
    }
    // The data model's device page (the window titles itself for it); the requests it made go.
    void SetPage(int32_t inPage)
    {
        c.mHWMonitoringDevice.SetValue(EHWMonitoringDevice(inPage));
        mWriter.Take();
    }
    Bytes PageRequest(int32_t inPage) const { return RequestBytes(c.mHWMonitoringDevice, inPage); }
    Bytes TextRequest(const char* inText) const
    {
        return RequestBytes(DM_ClientRequest::Text(DM_HardwareMonitorAlert(c).GetPropertyID(),
                                                   kClientMask_DataModel,
                                                   (std::string(inText) + "X").c_str()));
    }
    Bytes ReadRequest(int32_t inRow, int32_t inColumn) const
    {
        return RequestBytes(DM_DeviceRequest(c, inRow, inColumn), int32_t(6));
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk{mDisplay, [this](const Kt::Raw& inInput)
                   {
                       mDisplay.Inject(inInput);
                   }};
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<DM_SharedConsole> mConsole = std::make_unique<DM_SharedConsole>(nullptr);
    DM_SharedConsole& c = *mConsole;
    GUI_HardwareMonitorWindow* mWindow = nullptr;
};

TEST_F(GUI_HardwareMonitorWindowTest, EachPageIsTitledAndAsksForItsDevicesReadings)
{
    EXPECT_STREQ(mWindow->GetFarLeftButton().c_str(), "OK");
    EXPECT_TRUE(mWindow->GetExpandTabs());
    SetDevice(1, 0, 2, 0x3FFF);
    SetDevice(0, 8, 1, 0x3FFF);
    struct Case
    {
        int32_t page;
        int32_t rackType;
        const char* title;
        std::vector<Bytes> requests;
    };
    const char* gathering = "Gathering information. This may take a few seconds.";
    const char* unavailable = "No hardware monitoring information is available until "
                              "communication with the device can be re-established.";
    const Case cases[] = {
        {1, 0, "FOH Rack Hardware Monitor", {}},
        {3, 0, "Stage Rack 1 Hardware Monitor 2 of 2", {ReadRequest(1, 0), TextRequest(gathering)}},
        {4,
         0,
         "Stage Rack 2 Hardware Monitor 1 of 2",
         {ReadRequest(3, 0), TextRequest(unavailable)}},
        {7, 0, "Sarvel Hardware Monitor 2 of 2", {ReadRequest(0, 7), TextRequest(unavailable)}},
        {9, 1, "TN48 Hardware Monitor 3 of 4", {ReadRequest(0, 8), TextRequest(unavailable)}},
        {0, 0, "Hardware Monitor", {TextRequest("There is no other device to monitor.")}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.page);
        CME_HWEnvironment hardware;
        hardware.mMainRackType = test.rackType;
        c.mCurrentHWEnvironment.SetValue(hardware);
        c.mHWMonitoringDevice.SetValue(EHWMonitoringDevice(test.page));
        EXPECT_STREQ(mWindow->GetTitle().c_str(), test.title);
        EXPECT_EQ(mWriter.Take(), test.requests);
    }

    const KtLog::Mark mark;
    c.mHWMonitoringDevice.SetValue(EHWMonitoringDevice(11));
    EXPECT_STREQ(mWindow->GetTitle().c_str(), "Hardware Monitor");
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_THAT(mark.Since(), HasSubstr("false"));
}

// Only the devices that answer with every sensor count; the main rack's page always does.
TEST_F(GUI_HardwareMonitorWindowTest, StepsGoToTheNextPresentDeviceAndWrap)
{
    SetDevice(1, 0, 2, 0x3FFF);
    SetDevice(3, 0, 2, 0x3FFE); // connected, a sensor missing
    struct Case
    {
        int32_t from;
        int32_t direction;
        int32_t to;
    };
    const Case cases[] = {{1, +1, 2}, {2, +1, 3}, {3, +1, 1}, {1, -1, 3}, {2, -1, 1}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.from) + " by " + std::to_string(test.direction));
        SetPage(test.from);
        if (test.direction > 0)
            mWindow->OnRightButton();
        else
            mWindow->OnLeftButton();
        EXPECT_THAT(mWriter.Take(), ElementsAre(PageRequest(test.to)));
    }
    mWindow->OnFarLeftButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(PageRequest(0)));

    SetDevice(1, 0, 0, 0);
    SetPage(1);
    mWindow->OnRightButton();
    mWindow->OnLeftButton();
    EXPECT_THAT(mWriter.Take(), IsEmpty());
}
} // namespace
