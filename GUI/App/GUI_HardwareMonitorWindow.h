// The hardware monitor: one alert window that shows the sensor readings of one device at a time
// (the main rack, the stage racks, the control surface). The data model opens it while a device
// page is asked for and writes the readings table into its text; the GUI titles it, asks the
// data model for the page's device and steps through the devices that are present. Only on the
// console, not stand-alone. Main thread only.
#pragma once

#include "GUI/Client/GUI_DMAlert.h"

#include <cstdint>

class DM_SharedConsole;

class GUI_HardwareMonitorWindow : public GUI_DMAlert
{
public:
    // Pages: none (0), the main rack's (1), the control surface's first (6), the TN48's second
    // (8), up to the last.
    static constexpr int32_t cNoDevicePage = 0;
    static constexpr int32_t cMainRackPage = 1;
    static constexpr int32_t cFirstSurfacePage = 6;
    static constexpr int32_t cFirstTN48Page = 8;
    static constexpr int32_t cLastPage = 10;
    // The request that makes the data model read a device's monitor.
    static constexpr int32_t cReadMonitorRequest = 6;

    // Asks the data model for a page (cNoDevicePage closes the window).
    static void RequestPage(DM_SharedConsole& inConsole, int32_t inPage);

    // Also puts the device watcher on the console's device property.
    explicit GUI_HardwareMonitorWindow(DM_SharedConsole& inConsole);

    // Titles the window for page 0 to 10 and asks for that device's readings.
    void ShowPage(int32_t inPage);
    // Asks for the previous (-1) or next (+1) page whose device is present, wrapping.
    void Step(int32_t inDirection);

    void OnLeftButton() override { Step(-1); }
    void OnRightButton() override { Step(+1); }
    // "OK": no device, which makes the data model close the window.
    void OnFarLeftButton() override;

private:
    bool IsPagePresent(int32_t inPage) const;

    DM_SharedConsole& mConsole;
};
