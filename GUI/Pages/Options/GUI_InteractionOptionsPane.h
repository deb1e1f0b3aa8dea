// The interaction pane of the Options page: which gestures retarget the assignable channel
// controls, what the input safe switches act as, the brightness of the console lights and of the
// LEDs and displays, metering (ballistics, clip margins, hold times), the control-surface
// displays, the linking of the main unit with its sidecars, and the Ethernet control section.
// Every control shows one console property and sends its changes; the pane keeps no setting. The
// sidecar section shows only where the surface has sidecars, and is switchable only on the
// surface that links them.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsControls.h"
#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsValueChooser.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"

#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_EthernetControlSection;
class GUI_NumericTextEntry;
class GUI_OptionsSection;
class GUI_PageOptions;
class GUI_RadioButton;
class GUI_RotaryPane;

class GUI_InteractionOptionsPane : public GUI_OptionsPane
{
public:
    static constexpr int32_t cKnobRing = -517;
    static constexpr int32_t cViewingAngleBitmap = -781;
    static constexpr int32_t cDisplaysWidthBesideSurface = 382;
    static constexpr int32_t cDisplaysWidthAlone = 644;
    // A section placed below another starts this far under it.
    static constexpr int32_t cSectionGap = 14;

    // inStandAlone: the stand-alone software, which offers no Ethernet control.
    GUI_InteractionOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, bool inStandAlone);
    ~GUI_InteractionOptionsPane() override;

    // Active: the control-surface section and the displays' width follow the sidecars' link
    // availability, and the link status lines are refreshed; inactive does nothing (the pane has
    // no key handler).
    void Activate(bool inActive) override;
    // 142, the link's connection status: the link status lines are refreshed.
    void OnOptionChanged(int32_t inOptionCode) override;
    void OnConnectionStatusChanged() override;

    // 0 not available, 1 available, 2 available and switchable.
    static int32_t SidecarLinkAvailability();

    GUI_OptionsSection* GetTargetingSection() const { return mTargetingSection; }
    GUI_OptionsSection* GetSafeSection() const { return mSafeSection; }
    GUI_OptionsSection* GetLightsSection() const { return mLightsSection; }
    GUI_OptionsSection* GetMeterSection() const { return mMeterSection; }
    GUI_EthernetControlSection* GetEthernetSection() const { return mEthernetSection; }
    GUI_OptionsSection* GetDisplaysSection() const { return mDisplaysSection; }
    GUI_OptionsSection* GetSurfaceSection() const { return mSurfaceSection; }
    GUI_Button* GetFaderBanksBox() const { return mFaderBanksBox; }
    GUI_Button* GetEncodersBox() const { return mEncodersBox; }
    // 0 automation safes, 1 solo safes, 2 bank safes.
    GUI_RadioButton* GetSafeButton(int32_t inMode) const { return mSafeButtons[inMode]; }
    GUI_RadioButton* GetBallisticsButton(bool inRMS) const { return mBallistics[inRMS ? 1 : 0]; }
    GUI_OptionsValueChooser<int32_t>* GetViewingAngleChooser() const { return mViewingAngle; }
    // 0 input clip margin, 1 output clip margin, 2 clip hold, 3 peak hold.
    GUI_NumericTextEntry* GetMeterEntry(int32_t inEntry) const { return mMeterEntries[inEntry]; }
    // inConsoleLights: the console lights, else the LEDs and displays.
    GUI_NumericTextEntry* GetBrightnessEntry(bool inConsoleLights) const
    {
        return mBrightnessEntries[inConsoleLights ? 0 : 1];
    }
    GUI_RotaryPane* GetBrightnessKnob(bool inConsoleLights) const
    {
        return mBrightnessKnobs[inConsoleLights ? 0 : 1];
    }

private:
    GUI_OptionsSection* AddSection(Plt_Point inAt, Plt_Size inSize, const char* inTitle);
    GUI_OptionsSection* AddSectionBelow(GUI_OptionsSection* inAbove, int32_t inHeight,
                                        const char* inTitle);
    GUI_Button* AddCheckBox(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                            DM_Property<bool>& inProperty, const char* inLabel);
    GUI_NumericTextEntry* AddEntry(GUI_Pane* inParent, Plt_Point inAt, DM_Control& inControl);
    void BuildTargeting(GUI_PageOptions* inPage);
    void BuildSafeSwitches(GUI_PageOptions* inPage);
    void BuildLights(GUI_PageOptions* inPage);
    void BuildMeter(GUI_PageOptions* inPage);
    void BuildDisplays(GUI_PageOptions* inPage);
    void BuildSurface(GUI_PageOptions* inPage);
    void RefreshLinkStatus();

    GUI_OptionsControls mControls;
    std::unique_ptr<GUI_LongPropertyValue> mSafeValue;
    std::unique_ptr<GUI_BoolRadioPropertyValue> mBallisticsValue;
    GUI_OptionsSection* mTargetingSection = nullptr;
    GUI_OptionsSection* mSafeSection = nullptr;
    GUI_OptionsSection* mLightsSection = nullptr;
    GUI_OptionsSection* mMeterSection = nullptr;
    GUI_EthernetControlSection* mEthernetSection = nullptr;
    GUI_OptionsSection* mDisplaysSection = nullptr;
    GUI_OptionsSection* mSurfaceSection = nullptr;
    GUI_Button* mFaderBanksBox = nullptr;
    GUI_Button* mEncodersBox = nullptr;
    GUI_RadioButton* mSafeButtons[3] = {};
    GUI_RadioButton* mBallistics[2] = {};
    GUI_OptionsValueChooser<int32_t>* mViewingAngle = nullptr;
    GUI_NumericTextEntry* mMeterEntries[4] = {};
    GUI_NumericTextEntry* mBrightnessEntries[2] = {};
    GUI_RotaryPane* mBrightnessKnobs[2] = {};
};
