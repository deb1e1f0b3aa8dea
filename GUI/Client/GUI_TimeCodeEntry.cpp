/*
 * Edits a time code as a whole or one field at a time, on a copy that reaches the interface only
 * at Commit. BeginEdit loads the copy, steps and drags offset the selected field in it, and typed
 * figures go into a separate text that Commit prefers once something has been typed. The selected
 * field decides what all of these act on, and the console's frame rate goes into every conversion
 * and offset.
 */
#include "GUI/Client/GUI_TimeCodeEntry.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_Font.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Where each field's two figures stand in hh:mm:ss:ff, by ETimeCodeField.
constexpr int32_t cFieldStart[4] = {9, 6, 3, 0};
// The figures of the whole time code, left to right.
constexpr int32_t cDigitPositions[8] = {0, 1, 3, 4, 6, 7, 9, 10};
} // namespace

GUI_TimeCodeEntry::GUI_TimeCodeEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, int32_t inFontHeight,
                                     GUI_TimeCodeEditInterface* inInterface,
                                     Plt_Colour inTextColour, int32_t inBackgroundID,
                                     GUI_TextMargins inMargins, uint32_t inAlignment)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundID, inMargins, inAlignment, cHighlightColour)
{
}

GUI_TimeCodeEntry::GUI_TimeCodeEntry(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, int32_t inFontHeight,
                                     GUI_TimeCodeEditInterface* inInterface,
                                     Plt_Colour inTextColour, Plt_Colour inBackgroundColour)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundColour)
{
}

// The result is an index into the known frame rates, kept in range whatever the property holds;
// without a console it is 0.
int32_t GUI_TimeCodeEntry::FrameRate()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return 0;
    return std::clamp(console->mMTCFrameRate.GetValue(), 0, cNumberTimeCodeFrameRates - 1);
}

int32_t GUI_TimeCodeEntry::TextWidth(const Cmn_String& inText)
{
    if (mFontStrip)
        return mFontStrip->Measure(inText.c_str()).cx;
    const Plt_Font* font = mFont.Get() != nullptr ? mFont.Get() : Plt_Font::Default();
    return font->TextWidth(inText.c_str());
}

void GUI_TimeCodeEntry::SelectDefault()
{
    mField = cWholeTimeCode;
    UpdateSelection();
}

void GUI_TimeCodeEntry::UpdateSelection()
{
    if (mField == cWholeTimeCode)
    {
        mSelectionStart = 0;
        mSelectionEnd = GetShownText().GetLength();
        return;
    }
    mSelectionStart = cFieldStart[mField];
    mSelectionEnd = mSelectionStart + 2;
}

// Clearing mDigitInField makes the next typed figure start the field afresh instead of shifting
// the old ones.
void GUI_TimeCodeEntry::SelectAtPoint(int32_t inX, int32_t)
{
    mField = FieldAt(inX);
    mDigitInField = false;
    UpdateSelection();
}

int32_t GUI_TimeCodeEntry::FieldAt(int32_t inX)
{
    // The text is taken as ending at the right edge. With figures and colons 8 wide and a width of
    // 100, the 11 characters start at 12. A click at 30 is past the hours, which end at 28, but
    // before 52, where the first five characters end, so it picks the minutes; a colon thus
    // belongs to the field after it.
    const Cmn_String text = GetShownText();
    const int32_t left = GetWidth() - TextWidth(text);
    if (inX < left)
        return eTimeCodeField_Hours;
    if (inX > GetWidth())
        return eTimeCodeField_Frames;
    const ETimeCodeField fields[] = {eTimeCodeField_Hours, eTimeCodeField_Minutes,
                                     eTimeCodeField_Seconds};
    const int32_t prefixes[] = {2, 5, 8};
    for (int32_t i = 0; i < 3; ++i)
        if (left + TextWidth(text.SubString(0, prefixes[i])) > inX)
            return fields[i];
    return eTimeCodeField_Frames;
}

ETimeCodeField GUI_TimeCodeEntry::SteppedField()
{
    // With the whole time code selected, steps and drags count in frames.
    const int32_t field = mField == cWholeTimeCode ? eTimeCodeField_Frames : mField;
    if (!(field >= eTimeCodeField_First && field <= eTimeCodeField_Last))
    {
        Cmn_Assert::FailedVerify("field >= DM_TimeCode::eTimeCodeField_First && field <= "
                                 "DM_TimeCode::eTimeCodeField_Last",
                                 __FILE__, __LINE__);
        return eTimeCodeField_Frames;
    }
    return static_cast<ETimeCodeField>(field);
}

void GUI_TimeCodeEntry::Step(bool inUp, bool)
{
    mEdited.Offset(SteppedField(), inUp ? 1 : -1, FrameRate());
    Invalidate(false, false);
}

void GUI_TimeCodeEntry::ApplyDrag(int32_t inDistance, bool inFine)
{
    // The offset is taken from the value at the start of the drag, not from the last result, so
    // moves do not add up. Without inFine a distance of 30 gives 10 units, and the division drops
    // any remainder.
    const int32_t units = inFine ? inDistance / 2 : inDistance / 3;
    DM_TimeCode dragged{static_cast<uint32_t>(mDragBaseValue)};
    dragged.Offset(SteppedField(), units, FrameRate());
    if (static_cast<int32_t>(dragged.mValue) == mLastStepValue)
        return;
    mLastStepValue = static_cast<int32_t>(dragged.mValue);
    mEdited = dragged;
    Invalidate(false, false);
}

void GUI_TimeCodeEntry::AddChar(char inChar)
{
    if (inChar < '0' || inChar > '9')
        return;
    if (!mTyped)
    {
        mTyped = true;
        mDigitInField = false;
        mTypedText =
            mField == cWholeTimeCode ? Cmn_String("00:00:00:00") : mEdited.AsString(FrameRate());
    }
    // The fixed positions used below reach index 10, so the text must have at least 11 characters.
    std::string text = mTypedText.c_str();
    if (text.size() < 11)
        text.resize(11, '0');
    if (mField == cWholeTimeCode)
    {
        // Figures shift left across the colons: typing 1, 2, 3 shows 00:00:00:01, 00:00:00:12,
        // then 00:00:01:23. The first figure after a selection zeroes the others, and a ninth
        // pushes the leftmost out. Going left to right reads each figure before it is overwritten.
        for (int32_t i = 0; i < 7; ++i)
            text[cDigitPositions[i]] = mDigitInField ? text[cDigitPositions[i + 1]] : '0';
        text[10] = inChar;
    }
    else
    {
        // The same shift within two figures: 3, 4, 5 give 03, 34, 45, and the other fields keep
        // theirs.
        const int32_t at = cFieldStart[mField];
        text[at] = mDigitInField ? text[at + 1] : '0';
        text[at + 1] = inChar;
    }
    mTypedText = text.c_str();
    mDigitInField = true;
    Invalidate(false, false);
}

void GUI_TimeCodeEntry::OnAltWheel(int32_t inDirection, int32_t inWrap)
{
    // Direction 2 moves towards the frames, any other towards the hours and then the whole time
    // code. When wrapping, the added count keeps the remainder from going negative, so one below 0
    // becomes cWholeTimeCode.
    int32_t field = inDirection == 2 ? mField - 1 : mField + 1;
    if (inWrap != 0)
        field = (field + cWholeTimeCode + 1) % (cWholeTimeCode + 1);
    else
        field = std::clamp(field, 0, static_cast<int32_t>(cWholeTimeCode));
    mField = field;
    mDigitInField = false;
    UpdateSelection();
    Invalidate(false, false);
}

void GUI_TimeCodeEntry::Commit()
{
    if (mInterface == nullptr || mCancelled)
        return;
    if (!mTyped)
    {
        mInterface->SetValue(static_cast<int32_t>(mEdited.mValue));
        return;
    }
    // Four numbers, hours first, each followed by one separator.
    const char* at = mTypedText.c_str();
    const int32_t rate = FrameRate();
    DM_TimeCode typed;
    for (const ETimeCodeField field : {eTimeCodeField_Hours, eTimeCodeField_Minutes,
                                       eTimeCodeField_Seconds, eTimeCodeField_Frames})
    {
        // strtol stops at the colon and the next read starts one past it. At the end of the text
        // the pointer stays put, so any fields left over read as 0. Numbers are limited to 0 to
        // 255 before they reach SetField.
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        typed.SetField(field, static_cast<int32_t>(std::clamp<long>(number, 0, 255)), rate, true);
        at = *end != '\0' ? end + 1 : end;
    }
    mInterface->SetValue(static_cast<int32_t>(typed.mValue));
}

Cmn_String GUI_TimeCodeEntry::GetText()
{
    return mEditing ? mEdited.AsString(FrameRate()) : GUI_NumericTextEntry::GetText();
}

void GUI_TimeCodeEntry::Cancel()
{
    // Set before the base class runs, so that a Commit made during its Cancel writes nothing.
    mCancelled = true;
    GUI_NumericTextEntry::Cancel();
}

void GUI_TimeCodeEntry::BeginEdit()
{
    // Without this reset, an edit after a cancelled one could not commit. The base class is called
    // last because GetText answers from mEdited as soon as mEditing is set.
    mCancelled = false;
    mEdited = DM_TimeCode{static_cast<uint32_t>(GetValue())};
    mTypedText = mEdited.AsString(FrameRate());
    GUI_NumericTextEntry::BeginEdit();
}
