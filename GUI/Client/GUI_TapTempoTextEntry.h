// The entry of the console's tap tempo, shown and typed in beats per minute or in milliseconds per
// beat as the console's tempo-format property says. The value itself is always the tempo in
// thousandths of a beat per minute (the decimal entry's scale); in milliseconds a typed number is
// converted, and the wheel and drags move the shown milliseconds the way the user turns or drags.
#pragma once

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

enum ETapTempoFormat : int32_t;

class GUI_TapTempoTextEntry : public GUI_DecimalTextEntry
{
public:
    static constexpr Plt_Colour cTextColour = Plt_RGB(187, 227, 253);
    // A tempo below one thousandth converts to this.
    static constexpr int32_t cSlowestConverted = 300000;

    GUI_TapTempoTextEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, int32_t inFontHeight,
                          GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                          int32_t inScale, int32_t inBackgroundID, GUI_TextMargins inMargins,
                          uint32_t inAlignment, DM_Property<ETapTempoFormat>* inTempoFormat);

    // Between beats per minute and milliseconds per beat, both scaled: 60,000 / v either way.
    int32_t ConvertTempo(int32_t inScaledTempo);
    // The tempo-format property holds 1 (reported when there is none).
    bool IsInMilliseconds();

    void Commit() override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;

private:
    DM_Property<ETapTempoFormat>* mTempoFormat;
};
