// The button with which a page opens the floating filing window for its own presets: a target
// (the target type of the filing controllers and its argument: a 12-bit strip type, or for the
// plug-in presets a rack slot) handed to the window when pressed, and the GUI setting that keeps
// the window's screen rectangle for the page. It shows itself pressed while the window is open on
// its behalf. Also the filing root pane, the root of the filing window and of the Filing page,
// which redraws everything below it when a load or save starts or ends. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <memory>

// The pages whose filing buttons keep a window rectangle each.
enum EGUI_FilingWindowPlace : int32_t
{
    eGUI_FilingWindowPlace_Inputs = 0,
    eGUI_FilingWindowPlace_Outputs = 1,
    eGUI_FilingWindowPlace_Routemaps = 2,
    eGUI_FilingWindowPlace_PlugIns = 3,
};
// The GUI setting of the place's rectangle; null without the GUI's settings.
GUI_SettingValue<Plt_Rect>* GUI_FilingWindowRect(EGUI_FilingWindowPlace inPlace);

class GUI_FilingButton : public GUI_Button
{
public:
    static constexpr int32_t cDefaultBitmap = -510;
    // The target types the pages hand over.
    static constexpr int32_t cPlugInPresets = 1;
    static constexpr int32_t cEQPresets = 2;
    static constexpr int32_t cGraphicEQPresets = 3;
    static constexpr int32_t cCompressorPresets = 4;
    static constexpr int32_t cGatePresets = 5;
    static constexpr int32_t cChannelPresets = 7;
    static constexpr int32_t cScopeSets = 8;

    // inImage 0: the default picture. The rectangle's setting is not owned.
    GUI_FilingButton(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                     int32_t inFilingType, int32_t inFilingArg,
                     GUI_SettingValue<Plt_Rect>* inWindowRect, int32_t inImage);
    ~GUI_FilingButton() override;

    // A new target; an open window follows it. An unchanged target changes nothing, but for
    // the plug-in presets, which are always taken on.
    void SetTarget(int32_t inFilingType, int32_t inFilingArg);
    int32_t GetFilingType() const { return mFilingType; }
    int32_t GetFilingArg() const { return mFilingArg; }
    GUI_SettingValue<Plt_Rect>* GetWindowRect() const { return mWindowRect; }

    // 1 while the filing window is shown on this button's behalf.
    int32_t GetValue();
    int16_t GetColumn() override { return int16_t(GetValue()); }
    // The plug-in presets without a rack slot.
    bool IsDisabled() override;
    // Opens the window for the target, or closes it when it is open for this button.
    void OnPress(uint32_t inMouseFlags) override;
    // The page goes: so does the window it opened.
    void OnPageHidden() override;

private:
    int32_t mFilingType;
    int32_t mFilingArg;
    GUI_SettingValue<Plt_Rect>* mWindowRect;
};

class GUI_FilingRootPane : public GUI_Pane
{
public:
    GUI_FilingRootPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    ~GUI_FilingRootPane() override;

private:
    void OnFilingStateChanged();
    std::unique_ptr<GUI_SettingCallback> mFilingState;
};
