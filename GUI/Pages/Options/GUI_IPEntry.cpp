/*
 * Edits a four-field address that exists in two forms: the number mEdited and, once a character
 * has been typed, the text mTypedText. Typing changes only the text, so ReadTyped must carry it
 * into the number before a step, a change of field or the commit uses it. Steps and drags work the
 * other way, changing the number and rebuilding the text. BeginEdit loads the number from the
 * interface, and Commit sends it back unless the edit was cancelled.
 */
#include "GUI/Pages/Options/GUI_IPEntry.h"

#include "Platform/GUI/Plt_Font.h"
#include "Shared/LS_NetworkConfig.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// Where each field's characters stand in a dotted text: its first character and its end.
void IPFieldRange(const Cmn_String& inText, int32_t inField, int32_t& outStart, int32_t& outEnd)
{
    const std::string text = inText.c_str();
    size_t start = 0;
    for (int32_t field = 0; field < inField; ++field)
    {
        const size_t dot = text.find('.', start);
        start = dot == std::string::npos ? text.size() : dot + 1;
    }
    // The last field has no dot after it; npos is the largest size_t, so the minimum gives the
    // text's length.
    const size_t end = std::min(text.find('.', start), text.size());
    outStart = static_cast<int32_t>(start);
    outEnd = static_cast<int32_t>(end);
}
} // namespace

GUI_IPEntry::GUI_IPEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inFontHeight,
                         GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                         Plt_Colour inBackgroundColour, bool inMaskMode)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundColour),
      mMaskMode(inMaskMode)
{
}

GUI_IPEntry::GUI_IPEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inFontHeight,
                         GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
                         int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment,
                         Plt_Colour inHighlightColour, bool inMaskMode)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundID, inMargins, inAlignment, inHighlightColour),
      mMaskMode(inMaskMode)
{
}

Cmn_String GUI_IPEntry::Format(uint32_t inAddress)
{
    return LS_NetworkConfig::FormatIPAddress(inAddress);
}

int32_t GUI_IPEntry::FieldOf(uint32_t inAddress, int32_t inField)
{
    // Field 0 is the top byte: 0x0A000001 gives 10 for field 0 (shift 24) and 1 for field 3 (shift
    // 0).
    return static_cast<int32_t>((inAddress >> (8 * (3 - inField))) & 0xFF);
}

uint32_t GUI_IPEntry::WithField(uint32_t inAddress, int32_t inField, int32_t inValue)
{
    const int32_t shift = 8 * (3 - inField);
    // The value must already lie within 0 to 255, since a larger one would spill into the
    // neighbouring fields. Both callers clamp it first.
    return (inAddress & ~(uint32_t(0xFF) << shift)) | (static_cast<uint32_t>(inValue) << shift);
}

int32_t GUI_IPEntry::FieldLimit(int32_t inField) const
{
    return inField == 0 && !mMaskMode ? cFirstFieldLimit : cFieldLimit;
}

bool GUI_IPEntry::SetField(int32_t inField, int32_t inValue)
{
    if (inField < 0 || inField >= cFieldCount)
        return false;
    const int32_t held = std::clamp(inValue, 0, FieldLimit(inField));
    mEdited = WithField(mEdited, inField, held);
    return held != inValue;
}

bool GUI_IPEntry::ReadTyped()
{
    const char* at = mTypedText.c_str();
    bool clamped = false;
    for (int32_t field = 0; field < cFieldCount; ++field)
    {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        // The first clamp only makes the number fit an int32_t. Its bounds lie outside every
        // field's range, so SetField still sees a bad number as one and reports it.
        clamped |= SetField(field, static_cast<int32_t>(std::clamp<long>(number, -1, 1000)));
        // Steps over one separator but never past the terminator, so fields absent from the text
        // are read as 0.
        at = *end != '\0' ? end + 1 : end;
    }
    return clamped;
}

void GUI_IPEntry::Normalize()
{
    // ReadTyped updates the edited value as a side effect of this test, even when no field was
    // clamped and the text stays as it is.
    if (!mTyped || !ReadTyped())
        return;
    mTypedText = Format(mEdited);
    Invalidate(false, false);
}

int32_t GUI_IPEntry::TextWidth(const Cmn_String& inText)
{
    const Plt_Font* font = mFont.Get() != nullptr ? mFont.Get() : Plt_Font::Default();
    return font->TextWidth(inText.c_str());
}

void GUI_IPEntry::SelectDefault()
{
    mField = 0;
    UpdateSelection();
}

void GUI_IPEntry::UpdateSelection()
{
    IPFieldRange(GetShownText(), mField, mSelectionStart, mSelectionEnd);
}

int32_t GUI_IPEntry::FieldAt(int32_t inX)
{
    const Cmn_String text = GetShownText();
    const int32_t width = TextWidth(text);
    const int32_t left = (GetWidth() - width) / 2;
    if (inX < left)
        return 0;
    if (inX > left + width)
        return cFieldCount - 1;
    for (int32_t field = 0; field < cFieldCount - 1; ++field)
    {
        int32_t start = 0, end = 0;
        IPFieldRange(text, field, start, end);
        // Measures up to the field's end without its dot, so a press on a dot selects the field to
        // its right.
        if (left + TextWidth(text.SubString(0, end)) > inX)
            return field;
    }
    return cFieldCount - 1;
}

void GUI_IPEntry::SelectAtPoint(int32_t inX, int32_t)
{
    // Comes before FieldAt because a clamped field changes the text, and with it the positions of
    // the fields.
    Normalize();
    mField = FieldAt(inX);
    mDigitInField = false;
    UpdateSelection();
}

void GUI_IPEntry::Step(bool inUp, bool)
{
    // Digits typed so far count first: 300 typed into a field with limit 255 is read as 255, so a
    // step down gives 254. A step at a limit stays there and never carries into the next field.
    if (mTyped)
        ReadTyped();
    SetField(mField, FieldOf(mEdited, mField) + (inUp ? 1 : -1));
    if (mTyped)
        mTypedText = Format(mEdited);
    Invalidate(false, false);
}

void GUI_IPEntry::ApplyDrag(int32_t inDistance, bool inFine)
{
    // One unit takes a distance of 3, or 2 when fine: a distance of 30 changes the field by 10 or
    // 15. The sum starts from the value at the start of the drag, so rounding does not build up
    // and dragging back restores the field.
    const int32_t units = inFine ? inDistance / 2 : inDistance / 3;
    const uint32_t origin = static_cast<uint32_t>(mDragBaseValue);
    const int32_t value = std::clamp(FieldOf(origin, mField) + units, 0, FieldLimit(mField));
    const uint32_t dragged = WithField(origin, mField, value);
    if (static_cast<int32_t>(dragged) == mLastStepValue)
        return;
    mLastStepValue = static_cast<int32_t>(dragged);
    mEdited = dragged;
    if (mTyped)
        mTypedText = Format(mEdited);
    Invalidate(false, false);
}

void GUI_IPEntry::AddChar(char inChar)
{
    if (inChar == '.')
    {
        // Wraps, so a dot typed in the last field goes to the first.
        OnAltWheel(2, 1);
        return;
    }
    if (inChar != 8 && (inChar < '0' || inChar > '9'))
        return;
    if (!mTyped)
    {
        mTyped = true;
        mDigitInField = false;
        // The text starts as the whole address, so the fields not typed into keep their values.
        mTypedText = Format(mEdited);
    }
    int32_t start = 0, end = 0;
    IPFieldRange(mTypedText, mField, start, end);
    std::string text = mTypedText.c_str();
    std::string field = text.substr(start, end - start);
    // Character 8 is backspace. Removing the only digit leaves "0", so a field is never empty.
    if (inChar == 8)
        field = field.size() <= 1 ? "0" : field.substr(0, field.size() - 1);
    else if (!mDigitInField || field == "0")
        field = std::string(1, inChar);
    else if (field.size() >= 3)
        field = field.substr(field.size() - 2) + inChar;
    else
        field += inChar;
    mTypedText = text.replace(start, end - start, field).c_str();
    // Also set after a backspace, so the next digit is appended: "192" becomes "19" and then
    // "195".
    mDigitInField = true;
    Invalidate(false, false);
}

void GUI_IPEntry::OnAltWheel(int32_t inDirection, int32_t inWrap)
{
    Normalize();
    const int32_t field = inDirection == 1 ? mField - 1 : mField + 1;
    // Adding the field count keeps the remainder positive: -1 wraps to 3, and 4 to 0.
    mField =
        inWrap != 0 ? (field + cFieldCount) % cFieldCount : std::clamp(field, 0, cFieldCount - 1);
    mDigitInField = false;
    UpdateSelection();
    Invalidate(false, false);
}

void GUI_IPEntry::Commit()
{
    if (mInterface == nullptr || mCancelled)
        return;
    if (mTyped)
        ReadTyped();
    mInterface->SetValue(static_cast<int32_t>(mEdited));
}

void GUI_IPEntry::Cancel()
{
    // Set before the base class ends the edit, because Commit tests it.
    mCancelled = true;
    GUI_NumericTextEntry::Cancel();
}

Cmn_String GUI_IPEntry::GetText()
{
    return Format(mEditing ? mEdited : static_cast<uint32_t>(GetValue()));
}

void GUI_IPEntry::BeginEdit()
{
    // A flag left from an earlier cancelled edit would keep this edit's commit from sending.
    mCancelled = false;
    mEdited = static_cast<uint32_t>(GetValue());
    mDigitInField = false;
    GUI_NumericTextEntry::BeginEdit();
}
