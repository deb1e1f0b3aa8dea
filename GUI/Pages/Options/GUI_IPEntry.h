// The entry of an IPv4 address or subnet mask ("a.b.c.d"), edited field by field: a press selects
// the field under the pointer, "." and the sideways wheel move the selection, the wheel and drags
// step the selected field within its limit, and digits enter a field (the first digit replaces
// it). Typed fields may pass their limit until they are read back, when they are held to it. The
// address travels through the edit interface as one 32-bit value, the first field in the most
// significant byte (10.0.0.1 is 0x0A000001).
#pragma once

#include "GUI/Client/GUI_NumericTextEntry.h"

#include <cstdint>

class GUI_IPEntry : public GUI_NumericTextEntry
{
public:
    static constexpr int32_t cFieldCount = 4;
    // The first field of an address stops below the multicast range; a mask's reaches 255.
    static constexpr int32_t cFirstFieldLimit = 223;
    static constexpr int32_t cFieldLimit = 255;

    // On a solid background.
    GUI_IPEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                int32_t inFontHeight, GUI_NumericEditInterface* inInterface,
                Plt_Colour inTextColour, Plt_Colour inBackgroundColour, bool inMaskMode);
    // Over a background bitmap (0: none), with the entry's margins and alignment.
    GUI_IPEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                int32_t inFontHeight, GUI_NumericEditInterface* inInterface,
                Plt_Colour inTextColour, int32_t inBackgroundID, GUI_TextMargins inMargins,
                uint32_t inAlignment, Plt_Colour inHighlightColour, bool inMaskMode);

    // The dotted form of an address.
    static Cmn_String Format(uint32_t inAddress);

    // Stores the field of the edited value, held to 0 and the field's limit; true when the value
    // had to be changed.
    bool SetField(int32_t inField, int32_t inValue);
    // Reads typed text back into the edited value (nothing when nothing was typed); a field held
    // to its limit rebuilds the text.
    void Normalize();

    void SelectDefault() override;
    void UpdateSelection() override;
    // The text is taken to stand in the middle of the pane.
    void SelectAtPoint(int32_t inX, int32_t inY) override;
    void Step(bool inUp, bool inFine) override;
    void ApplyDrag(int32_t inDistance, bool inFine) override;
    void AddChar(char inChar) override;
    // inDirection 1 moves one field left, any other one field right; inWrap 0 stops at the ends.
    void OnAltWheel(int32_t inDirection, int32_t inWrap) override;
    void Commit() override;
    // Puts back the value the edit began with; the commit that ends the edit then sends nothing.
    void Cancel() override;
    Cmn_String GetText() override;
    int32_t GetDragStartValue() override { return static_cast<int32_t>(mEdited); }
    void BeginEdit() override;

    int32_t GetSelectedField() const { return mField; }
    uint32_t GetEdited() const { return mEdited; }
    bool IsMaskMode() const { return mMaskMode; }
    int32_t FieldLimit(int32_t inField) const;
    // The field under inX (pane coordinates).
    int32_t FieldAt(int32_t inX);

private:
    static int32_t FieldOf(uint32_t inAddress, int32_t inField);
    static uint32_t WithField(uint32_t inAddress, int32_t inField, int32_t inValue);
    int32_t TextWidth(const Cmn_String& inText);
    // Reads four numbers, each followed by one separator, into the edited value; true when one was
    // held to its limit.
    bool ReadTyped();

    uint32_t mEdited = 0;
    int32_t mField = 0;
    bool mMaskMode;
    bool mDigitInField = false;
    bool mCancelled = false;
};
