// The input section of the assignable channel strip: the target's fader with its entry, scale and
// meters, solo, mute and phase, the options of the input card patched to it (phantom power and pad
// of a microphone input; sample-rate conversion, format and lock of a digital one), the input gain
// (a second set for the right input of a stereo strip), the delay and the high-pass filter. It
// shows what the target has and refreshes what its hooks ask for. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DM_InputStrip;
class GUI_ACSControls;
class GUI_ActionButton;
class GUI_ImagePane;
class GUI_MeterSource;
class GUI_MultiStatePane;
class GUI_NumericTextEntry;
class GUI_RotaryPane;
class GUI_StripLEDMeter;
class GUI_TargetStripFader;

class GUI_ACSInputSection : public GUI_Pane
{
public:
    GUI_ACSInputSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, GUI_ACSControls& inControls);
    ~GUI_ACSInputSection() override;

    // Shows what the target has (null: not an input strip): the input strip's panes, the meters
    // of its channels (pointed at inTarget), its input card's options, the right gain of a stereo
    // strip with the left gain moved up, and the high-pass filter of a channel.
    void Layout(DM_InputStrip* inStrip, DM_StripType inTarget);
    void RefreshMeters(DM_StripType inTarget);
    // The meters draw the meter data now.
    void DrawMeters();
    // Phantom power, pad, sample-rate conversion, format and lock.
    void RefreshOptions();
    // One input option of the target: 0 phantom, 1 pad, 2 conversion, 3 format (with conversion
    // and lock).
    void RefreshOption(int32_t inKind);
    // A digital input's clock changed: conversion and lock, while the digital options show.
    void RefreshClockStatus();
    void RefreshGainPanes();
    void RefreshFader();

    GUI_TargetStripFader* GetFader() const { return mInputSectionFader; }
    GUI_StripLEDMeter* GetMeter(int32_t inSide) const { return mInputSectionMeters[inSide]; }
    // The named panes of the section, for the page's lookups; null for another name.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    void BuildFaderAndMeters();
    void BuildOptions();
    void BuildGain();
    void BuildDelayAndFilter();
    void LayoutOptions(DM_InputStrip* inStrip);
    void LayoutGain(bool inStereo);

    GUI_ACSControls& mControls;
    // The panes that only an input strip shows.
    std::vector<GUI_Pane*> mInputOnlyPanes;
    GUI_TargetStripFader* mInputSectionFader = nullptr;
    GUI_ImagePane* mWideMeterBackground = nullptr;
    GUI_ImagePane* mNarrowMeterBackground = nullptr;
    std::array<GUI_StripLEDMeter*, 2> mInputSectionMeters{};
    std::array<std::unique_ptr<GUI_MeterSource>, 2> mInputMeterSources;
    GUI_Pane* mMicOptionsPane = nullptr;
    GUI_Pane* mDigitalOptionsPane = nullptr;
    GUI_MultiStatePane* mDigitalLock = nullptr;
    GUI_ActionButton* mDigitalSRCDefeated = nullptr;
    GUI_ActionButton* mDigitalModeADATNotAES = nullptr;
    GUI_ImagePane* mDigitalModeStateLabel = nullptr;
    GUI_ActionButton* mPhantomPowerEnabled = nullptr;
    GUI_ActionButton* m20dBPadEnabled = nullptr;
    GUI_Pane* mGainPane = nullptr;
    GUI_Pane* mRightGainPane = nullptr;
    GUI_NumericTextEntry* mACSInputGainTextEntry = nullptr;
    GUI_RotaryPane* mACSInputGainRotary = nullptr;
    GUI_NumericTextEntry* mACSInputGainRightTextEntry = nullptr;
    GUI_RotaryPane* mACSInputGainRightRotary = nullptr;
    GUI_Pane* mDelayPane = nullptr;
    GUI_Pane* mHPFPane = nullptr;
};
