// The input gain of the input-targeted strip (a channel or FX return) for the numeric entries and
// knobs of the Inputs and Routing pages: mode 1 edits the gain of the strip's left (or mono) input,
// mode 0 the offset of the right input's gain from the left one (stereo strips only). The values
// go to the data model as command records (domain 2 sets the gain, the right side keeping its
// offset; domain 4 sets the offset). Main thread only.
#pragma once

#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"

// What both forms share: the target and its controls, the values and the requests.
class GUI_InputGainEditor
{
public:
    static constexpr int32_t cOffsetLimit = 200;

    // The input target and its left and right gain controls as the console holds them now (null
    // where it has none; the right one is looked up in offset mode only). Each call of the forms
    // looks them up once.
    struct Controls
    {
        DM_StripType mTarget;
        DM_Control* mLeft = nullptr;
        DM_Control* mRight = nullptr;
    };

    explicit GUI_InputGainEditor(int32_t inMode) : mMode(inMode) {}

    Controls Lookup() const;
    bool IsGainMode() const { return mMode == 1; }
    bool IsDisabled(const Controls& inControls) const;
    int32_t GetGainValue(const Controls& inControls) const;
    // The value as its control writes it; empty while disabled.
    Cmn_String GetText(const Controls& inControls) const;
    // Sends the gain (mode 1) or the offset (mode 0) for an input target; nothing while disabled
    // unless asked.
    void Send(const Controls& inControls, int32_t inValue, bool inEvenWhenDisabled = false) const;

private:
    int32_t mMode;
};

class GUI_InputGainEditInterface : public GUI_NumericEditInterface
{
public:
    explicit GUI_InputGainEditInterface(int32_t inMode) : mEditor(inMode) {}

    int32_t GetValue() override { return mEditor.GetGainValue(mEditor.Lookup()); }
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override;
    int32_t GetMaximum() override;
    int32_t GetStepSize(bool inFine) override { return inFine ? 1 : 10; }
    bool IsEnabled() override { return !mEditor.IsDisabled(mEditor.Lookup()); }

private:
    GUI_InputGainEditor mEditor;
};

class GUI_InputGainRotaryInterface : public GUI_RotaryControlInterface
{
public:
    explicit GUI_InputGainRotaryInterface(int32_t inMode) : mEditor(inMode) {}

    int32_t GetPosition() override;
    void SetPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    Cmn_String GetDefaultText() override;
    bool IsAlternate() override { return false; }
    bool IsEnabled() override { return !mEditor.IsDisabled(mEditor.Lookup()); }
    Cmn_String GetValueText() override;
    int32_t GetRingMode() override { return mEditor.IsGainMode() ? 32 : 16; }
    bool GetControlNumber(int32_t& outNumber) override;

private:
    GUI_InputGainEditor mEditor;
};
