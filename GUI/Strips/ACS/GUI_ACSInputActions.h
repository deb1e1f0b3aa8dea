// The Inputs page's own button actions, on the input target: input direct, the section in
// switches (which reset their section while Alt is held), phantom power and pad of the stage
// inputs patched to the strip, the digital inputs' sample-rate conversion (with its
// confirmation), format and lock, the side-chain listen switches and the group assignment mode.
// None changes a pane: the change comes back through the page's hooks. Main thread only.
#pragma once

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"

#include <cstdint>
#include <memory>

class DM_InputStrip;

// The input target when it is a channel or an FX return; null otherwise.
DM_InputStrip* GUI_InputTarget();
// The console previews (its preview mode is not off).
bool GUI_InputsPreviewing();
// Alt is held on the GUI's keyboard or on the control surface.
bool GUI_InputsResetModifier();

// Input direct: restarts the console's blink, then switches; shows itself only in the blink's on
// phase; disabled during a preview.
class GUI_InputDirectAction : public GUI_StripBoolControlAction
{
public:
    GUI_InputDirectAction() : GUI_StripBoolControlAction(11, 0) {}

    bool IsDisabled() override { return GUI_InputsPreviewing(); }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// EQ in (24), compressor/limiter in (14) or expander/gate in (19); with Alt held it resets the
// section (on the selection when it applies) instead.
class GUI_SectionInAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_SectionInAction(int32_t inControl) : GUI_StripBoolControlAction(inControl, 0) {}

    void OnPress(uint32_t inFlags) override;
};
using GUI_EQInAction = GUI_SectionInAction;
using GUI_CompLimInAction = GUI_SectionInAction;
using GUI_ExpGateInAction = GUI_SectionInAction;

// Phantom power (or the pad) of the stage inputs patched to the input target.
class GUI_StageInputSwitchAction : public GUI_ButtonAction
{
public:
    explicit GUI_StageInputSwitchAction(bool inPad) : mPad(inPad) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    bool mPad;
};
using GUI_PhantomPowerAction = GUI_StageInputSwitchAction;
using GUI_PadAction = GUI_StageInputSwitchAction;

// Sample-rate conversion of the target's digital input: switching it off asks first (unless Alt
// is held or the console previews); disabled during a preview. While defeated the button blinks
// when the input reports both clock conditions.
class GUI_SRCDefeatAction : public GUI_ButtonAction
{
public:
    GUI_SRCDefeatAction();
    ~GUI_SRCDefeatAction() override;

    bool IsDisabled() override { return GUI_InputsPreviewing(); }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    // The confirmation, made at the first press that needs it; null before.
    GUI_Alert* GetConfirmation() const { return mConfirmation.get(); }

private:
    std::unique_ptr<GUI_Alert> mConfirmation;
};

// The digital input's format: ADAT rather than AES; disabled during a preview.
class GUI_DigitalModeAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override { return GUI_InputsPreviewing(); }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// A side chain's listen (18 compressor, 23 gate), switched on its property alone; blinks while
// on.
class GUI_SideChainListenAction : public GUI_ButtonAction
{
public:
    explicit GUI_SideChainListenAction(int32_t inControl) : mControl(inControl) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    int32_t mControl;
};

// The group buses' pairing of the input target, or the console's stereo-group assignment mode
// while simple group panning is off.
class GUI_GroupAssignAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// Lit while the target's digital input is locked to its source.
class GUI_DigitalLockPane : public GUI_MultiStatePane
{
public:
    GUI_DigitalLockPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    int32_t GetState() override;
};

// The GUI's setting of the side-chain section shown (0 compressor/limiter, 1 expander/gate), for
// its two radio buttons.
class GUI_SideChainSettingInterface : public GUI_RadioControlInterface
{
public:
    int32_t GetValue() override
    {
        return gGUIMixcore != nullptr ? gGUIMixcore->mSideChainSection.Get() : 0;
    }
    void SetValue(int32_t inValue) override
    {
        if (gGUIMixcore != nullptr)
            gGUIMixcore->mSideChainSection.Set(inValue);
    }
    void SetDisabled(bool) override {}
    bool IsDisabled() override { return false; }
};
