// The entry of a time code (hh:mm:ss:ff) at the console's MIDI time-code frame rate, edited field
// by field: a press selects the field under the pointer (the first press also begins the edit with
// the whole time code selected), Alt and the wheel move the selection, the wheel and drags step the
// selected field with carries, and digits enter a field from the right. Enter commits; Escape puts
// back the value the edit began with. The frame rate is read at every operation.
#pragma once

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Toolkit/Text/GUI_TimeCodeEditInterface.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>

class GUI_TimeCodeEntry : public GUI_NumericTextEntry
{
public:
    // The selection: one field (ETimeCodeField) or the whole time code.
    static constexpr int32_t cWholeTimeCode = 4;
    static constexpr Plt_Colour cHighlightColour = Plt_RGB(97, 127, 153);

    // Over a background bitmap, with the entry's margins and alignment.
    GUI_TimeCodeEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      int32_t inFontHeight, GUI_TimeCodeEditInterface* inInterface,
                      Plt_Colour inTextColour, int32_t inBackgroundID, GUI_TextMargins inMargins,
                      uint32_t inAlignment);
    // On a solid background.
    GUI_TimeCodeEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      int32_t inFontHeight, GUI_TimeCodeEditInterface* inInterface,
                      Plt_Colour inTextColour, Plt_Colour inBackgroundColour);

    void SelectDefault() override;
    void UpdateSelection() override;
    // The text is taken to end at the pane's right edge.
    void SelectAtPoint(int32_t inX, int32_t inY) override;
    void Step(bool inUp, bool inFine) override;
    void ApplyDrag(int32_t inDistance, bool inFine) override;
    void AddChar(char inChar) override;
    // inDirection 2 moves toward the frames, any other toward the hours and the whole time code.
    void OnAltWheel(int32_t inDirection, int32_t inWrap) override;
    void Commit() override;
    // Puts back the value the edit began with; the commit that ends the edit then sends nothing.
    void Cancel() override;
    Cmn_String GetText() override;
    int32_t GetDragStartValue() override { return static_cast<int32_t>(mEdited.mValue); }
    void BeginEdit() override;

    int32_t GetSelectedField() const { return mField; }
    DM_TimeCode GetEdited() const { return mEdited; }
    // The field under inX (pane coordinates), the text standing at the pane's right edge.
    int32_t FieldAt(int32_t inX);
    // The width of a text in the entry's font.
    int32_t TextWidth(const Cmn_String& inText);
    // The console's frame-rate index now, 0-3.
    static int32_t FrameRate();

private:
    // The field that steps and drags change: the whole time code counts as the frames.
    ETimeCodeField SteppedField();

    int32_t mField = cWholeTimeCode;
    DM_TimeCode mEdited;
    bool mDigitInField = false;
    bool mCancelled = false;
};
