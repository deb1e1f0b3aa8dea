/*
 * Titles the monitor window, requests readings for the chosen device and moves between pages. The
 * console's mHWMonitoringDevice property holds the current page: the buttons only request a new
 * value there, and the watcher set up in the constructor calls ShowPage with the value it
 * receives. ShowPage and Step both find a page's device through the same table, so its order must
 * match the page numbers.
 */
#include "GUI/App/GUI_HardwareMonitorWindow.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr const char* cMonitorTitle = "Hardware Monitor";

// Row and column address the device for both its request and its status; pages can share one, as 2
// and 3 share (1, 0).
struct DevicePage
{
    const char* title; // after the device's name
    int32_t row;
    int32_t column;
};
// Pages 2 to 10; the main rack's page 1 and page 0 have no device slot.
constexpr DevicePage cDevicePages[] = {
    {"Stage Rack 1 Hardware Monitor 1 of 2", 1, 0},
    {"Stage Rack 1 Hardware Monitor 2 of 2", 1, 0},
    {"Stage Rack 2 Hardware Monitor 1 of 2", 3, 0},
    {"Stage Rack 2 Hardware Monitor 2 of 2", 3, 0},
    {" Hardware Monitor 1 of 2", 0, 6},
    {" Hardware Monitor 2 of 2", 0, 7},
    {" Hardware Monitor 2 of 4", 0, 8},
    {" Hardware Monitor 3 of 4", 0, 8},
    {" Hardware Monitor 4 of 4", 0, 9},
};

// The device of pages 2 to 10; none for the others.
const DevicePage* DeviceOf(int32_t inPage)
{
    constexpr int32_t cFirstDevicePage = GUI_HardwareMonitorWindow::cMainRackPage + 1;
    if (inPage < cFirstDevicePage || inPage > GUI_HardwareMonitorWindow::cLastPage)
        return nullptr;
    // Page 2 takes entry 0 and page 10 entry 8, so a new last page needs a new entry too.
    return &cDevicePages[inPage - cFirstDevicePage];
}

// The data model keeps the text and sends it back (later the readings in its place).
void SendWindowText(DM_AlertControlProperty& inAlert, const char* inText)
{
    inAlert.SendTextMessage(Cmn_String(inText) + "X", kClientMask_DataModel);
}
} // namespace

GUI_HardwareMonitorWindow::GUI_HardwareMonitorWindow(DM_SharedConsole& inConsole)
    : GUI_DMAlert(DM_HardwareMonitorAlert(inConsole), 3, cMonitorTitle, "", "Previous", "Next"),
      mConsole(inConsole)
{
    SetFarLeftButton("OK");
    SetExpandTabs(true);
    GUI_OnValueChanged(
        inConsole.mHWMonitoringDevice, [this](EHWMonitoringDevice inPage) { ShowPage(inPage); },
        true);
}

void GUI_HardwareMonitorWindow::ShowPage(int32_t inPage)
{
    DM_AlertControlProperty& alert = DM_HardwareMonitorAlert(mConsole);
    if (inPage == cNoDevicePage)
    {
        SetTitle(cMonitorTitle);
        SendWindowText(alert, "There is no other device to monitor.");
        return;
    }
    if (inPage < cMainRackPage || inPage > cLastPage)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    const int32_t rackType = mConsole.GetImageValue(mConsole.mCurrentHWEnvironment).mMainRackType;
    if (inPage == cMainRackPage)
    {
        Cmn_String title = CME_HWEnvironment::GetMainRackTypeName(rackType);
        title += rackType == eFOHRackType_TN48 ? " Hardware Monitor 1 of 4" : " Hardware Monitor";
        SetTitle(title);
        return;
    }
    Cmn_String title;
    // The higher range is tested first, because page 8 also passes the surface test. Pages 2 to 5
    // leave the prefix empty, since their table titles already name the rack.
    if (inPage >= cFirstTN48Page)
        title = CME_HWEnvironment::GetMainRackTypeName(eFOHRackType_TN48);
    else if (inPage >= cFirstSurfacePage)
    {
        DM_FOHCS surface;
        surface.mCSType = eControlSurfaceType_Sarvel;
        title = surface.GetControlSurfaceName();
    }
    // Never null here: the range check and the main rack's return leave only pages 2 to 10.
    const DevicePage& device = *DeviceOf(inPage);
    title += device.title;
    SetTitle(title);

    DM_DeviceRequest(mConsole, device.row, device.column)
        .RequestValue(EModuleControl(cReadMonitorRequest));
    // The request has gone out whatever this status says; the status only chooses the text shown
    // meanwhile.
    const SModuleStateInformation status = mConsole.GetImageValue<SModuleStateInformation>(
        DM_DeviceStatus(mConsole, device.row, device.column));
    constexpr uint32_t cCommunicating = 2;
    SendWindowText(alert, DM_DeviceState(status) == cCommunicating
                              ? "Gathering information. This may take a few seconds."
                              : "No hardware monitoring information is available until "
                                "communication with the device can be re-established.");
}

bool GUI_HardwareMonitorWindow::IsPagePresent(int32_t inPage) const
{
    // Pages without a table entry count as present, so Step can reach the main rack's page from
    // any other page.
    const DevicePage* device = DeviceOf(inPage);
    return device == nullptr || DM_IsDevicePresent(mConsole.GetImageValue<SModuleStateInformation>(
                                    DM_DeviceStatus(mConsole, device->row, device->column)));
}

void GUI_HardwareMonitorWindow::Step(int32_t inDirection)
{
    const int32_t current = mConsole.GetImageValue(mConsole.mHWMonitoringDevice);
    int32_t page = current;
    // Ten tries cover every page even from page 0, where +1 starts at 1 and -1 wraps to 10. From
    // page 9 with only the main rack present, +1 tries 10, then requests 1. If no other page is
    // present, nothing is requested.
    for (int32_t tries = 0; tries < cLastPage; ++tries)
    {
        page += inDirection;
        if (page < 1)
            page = cLastPage;
        else if (page > cLastPage)
            page = 1;
        if (page != current && IsPagePresent(page))
        {
            RequestPage(mConsole, page);
            return;
        }
    }
}

void GUI_HardwareMonitorWindow::OnFarLeftButton()
{
    RequestPage(mConsole, cNoDevicePage);
}

void GUI_HardwareMonitorWindow::RequestPage(DM_SharedConsole& inConsole, int32_t inPage)
{
    inConsole.mHWMonitoringDevice.RequestValue(EHWMonitoringDevice(inPage));
}
