// The graphic EQ (GEQ) of the output target: its 31 band faders, the pop-up that assigns a GEQ
// (or a pair of GEQs for a stereo or linked strip) to the target, its in-circuit switch, its
// output trim and the indicator of the bank of bands the control surface controls. A GEQ belongs
// to one side of an output strip (aux, group, matrix, personal-monitor mix or mains); every pane
// works on the output target and only while it is such a strip. The assigned GEQ is the left
// side's. Every change is a value request to the data model. Main thread only.
#pragma once

#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Strips/GUI_Fader.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"

#include <cstdint>
#include <vector>

class DM_31BandEQ;
class DM_AudioMasterStrip;
class DM_Control;

// The output target when it is an output audio master; null otherwise.
DM_AudioMasterStrip* GUI_GEQTarget();
// The GEQ assigned to the output target's left side; null without one.
DM_31BandEQ* GUI_AssignedGEQ();

class GUI_GEQBandFader : public GUI_Fader
{
public:
    static constexpr int32_t cCapWidth = 16;
    static constexpr int32_t cCapHeight = 43;
    static constexpr int32_t cCapInCircuit = -717;
    static constexpr int32_t cCapOutOfCircuit = -730;

    // inBand: 1 to 31.
    GUI_GEQBandFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     int32_t inBand);

    void OnDraw() override;
    bool IsTouched() override { return false; }
    int32_t GetFaderPosition() override;
    void BeginTouch(uint32_t) override {}
    void EndTouch() override {}
    void SetFaderPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    bool NeedsOverlayRedraw() override { return false; }
    Cmn_String GetResetText() override;
    // The value text of the band's gain; empty without a GEQ.
    virtual Cmn_String GetValueText();

    int32_t GetBand() const { return mBand; }
    // The band's gain control of the assigned GEQ; null without one.
    DM_Control* GetGainControl() const;
    // The cap picture the fader shows now.
    static int32_t GetCapImage();

private:
    int32_t mBand;
};

class GUI_GEQBandsPane : public GUI_Pane
{
public:
    static constexpr int32_t cNumberBands = 31;
    static constexpr int32_t cOverlayBitmap = -729;

    GUI_GEQBandsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    void OnDraw() override;
    // Band 1 to 31 redraws (deferred); any other number does nothing.
    void RefreshBand(int32_t inNthBand);
    const std::vector<GUI_GEQBandFader*>& GetBands() const { return mBandList; }
    // The overlay's constant alpha now: 255 with an assigned GEQ in circuit, else 63.
    static uint8_t GetOverlayAlpha();

private:
    std::vector<GUI_GEQBandFader*> mBandList;
};
// The Outputs page's 31 band faders are this pane.
using GUI_GEQFaderPane = GUI_GEQBandsPane;

// Shows the target's GEQ assignment ("None", "GEQ 3", "GEQ 3-4") and changes it from a menu of the
// configured GEQs with their owners.
class GUI_GEQAssignPopup : public GUI_PopupMenuPane
{
public:
    // The answer that assigns nothing.
    static constexpr int32_t cNoneChoice = 25;

    GUI_GEQAssignPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inValue);

    // The output target is an output audio master.
    bool DetermineEnabled();
    bool IsEnabled() override { return DetermineEnabled(); }
    // Always 0: every answer is applied.
    int32_t GetChoice() override { return 0; }
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

    // The label for the target as the console holds it now.
    static Cmn_String BuildLabel();

private:
    int32_t mValue;
};
// Selecting the target's graphic EQ is assigning one to it.
using GUI_GEQSelectPopup = GUI_GEQAssignPopup;

// Lit while the control surface's GEQ bank under control is this indicator's bank.
class GUI_GEQBankIndicator : public GUI_MultiStatePane
{
public:
    GUI_GEQBankIndicator(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         int32_t inBitmapID, int32_t inBankIndex);

    int32_t GetState() override;

private:
    int32_t mBankIndex;
};
// The surface's selected panel of bands is the GEQ bank under its control.
using GUI_InputPanelIndicator = GUI_GEQBankIndicator;

// Switches the assigned GEQ in or out of circuit; shows its in-circuit flag.
class GUI_GEQInAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// The assigned GEQ's output trim for a numeric entry: disabled without a GEQ or while it is out
// of circuit; a drag moves the trim's full-range position.
class GUI_GEQTrimEditInterface : public GUI_NumericEditInterface
{
public:
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override;
    int32_t GetMaximum() override;
    int32_t GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine) override;
    int32_t GetStepSize(bool inFine) override;
    bool IsEnabled() override;
};
// A graphic EQ's master level is its output trim.
using GUI_GEQMasterEditInterface = GUI_GEQTrimEditInterface;

// The same trim for a knob.
class GUI_GEQTrimRotaryInterface : public GUI_RotaryControlInterface
{
public:
    int32_t GetPosition() override;
    void SetPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    Cmn_String GetDefaultText() override;
    bool IsAlternate() override;
    bool IsEnabled() override;
    Cmn_String GetValueText() override;
    int32_t GetRingMode() override;

private:
    // Binds the base to the trim of the GEQ assigned now.
    void Bind();
};
using GUI_GEQMasterRotaryInterface = GUI_GEQTrimRotaryInterface;
