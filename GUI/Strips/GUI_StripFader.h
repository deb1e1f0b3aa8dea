// The faders bound to a channel strip's fader control. The level is the control's value through
// the console's fader taper; a drag sends relative strip-control requests (the other selected
// strips follow by the same difference), a reset an absolute one with the control's default, and
// the strip's fader-held flag is the touch that the data model and the other clients see.
// GUI_StripFader shows one fixed strip (the small faders of the strips overview), or nothing at a
// blank place of the input strip layout.
#pragma once

#include "GUI/Strips/GUI_Fader.h"

class DM_Strip;

class GUI_StripFaderBase : public GUI_Fader
{
public:
    using GUI_Fader::GUI_Fader;

    bool IsTouched() override;
    int32_t GetFaderPosition() override;
    void BeginTouch(uint32_t inFlags) override;
    void EndTouch() override;
    void SetFaderPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    Cmn_String GetResetText() override;

protected:
    // The strip the fader shows now; null for none.
    virtual DM_Strip* GetStrip() = 0;
};

class GUI_StripFader : public GUI_StripFaderBase
{
public:
    static constexpr int32_t cCapWidth = 15;
    static constexpr int32_t cCapHeight = 29;

    GUI_StripFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   DM_Strip* inStrip);

    // Binds another strip (or none) at another place of the input strip layout.
    void SetStrip(DM_Strip* inStrip, int32_t inLayoutPosition);
    int32_t GetLayoutPosition() const { return mLayoutPosition; }

protected:
    DM_Strip* GetStrip() override { return mStrip; }

private:
    DM_Strip* mStrip;
    int32_t mLayoutPosition = 0;
};
