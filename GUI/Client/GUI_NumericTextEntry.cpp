/*
 * Shows a number held by a GUI_NumericEditInterface and lets the user change it by typing,
 * dragging, the wheel or auto-repeating step buttons. A press begins an edit; typed characters
 * collect in mTypedText and reach the interface only when EndEdit commits them, while drags and
 * steps reach it at once. The interface owns the value: the pane keeps the saved value for Escape,
 * the drag state, and the last drawn value that Refresh compares to decide on a repaint. The
 * derived entries change how typed text is scaled, or the font and fitting of the text, and
 * otherwise share this path.
 */
#include "GUI/Client/GUI_NumericTextEntry.h"

#include "GUI/Client/GUI_ControlEditInterface.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_DrawTools.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
constexpr Plt_Colour cEditField = 0x433F3E;
constexpr Plt_Colour cEditText = 0xE0E0E0;
constexpr Plt_Colour cEditSelection = 0xFFCA98;
constexpr uint32_t cLineFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix;
// The delay display unit that shows whole samples.
constexpr int32_t cDelayUnitSamples = 3;

bool EntryFineAdjust()
{
    // Without a console, adjustment is coarse.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->IsFineAdjustActive();
}

void Line(Plt_DC* inDC, Plt_Colour inColour, std::initializer_list<Plt_Point> inPoints)
{
    const Plt_Pen old = inDC->SelectPen(Plt_Pen::Solid(inColour));
    // The list must hold at least one point, because the first is read before the loop tests for
    // the end.
    const Plt_Point* point = inPoints.begin();
    inDC->MoveTo(point->x, point->y);
    for (++point; point != inPoints.end(); ++point)
        inDC->LineTo(point->x, point->y);
    inDC->SelectPen(old);
}
} // namespace

// This form fills its own background with a plain colour. The highlight colour equals the text
// colour, so a highlighted value looks the same as any other.
GUI_NumericTextEntry::GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           int32_t inFontHeight,
                                           GUI_NumericEditInterface* inInterface,
                                           Plt_Colour inTextColour, Plt_Colour inBackgroundColour)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mTextColour(inTextColour),
      mHighlightColour(inTextColour), mBackgroundColour(inBackgroundColour),
      mInterface(inInterface), mOpaque(true)
{
    mFont.Create(inFontHeight, "Arial", false, 0);
}

// This form draws a bitmap behind the text or, with a background ID of 0, leaves what is already
// there.
GUI_NumericTextEntry::GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           int32_t inFontHeight,
                                           GUI_NumericEditInterface* inInterface,
                                           Plt_Colour inTextColour, int32_t inBackgroundID,
                                           GUI_TextMargins inMargins, uint32_t inAlignment,
                                           Plt_Colour inHighlightColour)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mTextColour(inTextColour),
      mHighlightColour(inHighlightColour), mInterface(inInterface), mOpaque(false),
      mMargins(inMargins), mAlignment(inAlignment)
{
    mFont.Create(inFontHeight, "Arial", false, 0);
    if (inBackgroundID != 0)
        mBackground = gBitmapMap.GetBitmap(inBackgroundID);
}

// Text is drawn with a font strip here and mFont is never created, so drawing code must test
// mFontStrip before it uses mFont.
GUI_NumericTextEntry::GUI_NumericTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           GUI_NumericEditInterface* inInterface,
                                           int32_t inFontStripID, Plt_Colour inTextColour,
                                           int32_t inBackgroundID, GUI_TextMargins inMargins,
                                           uint32_t inAlignment, Plt_Colour inHighlightColour)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mTextColour(inTextColour),
      mHighlightColour(inHighlightColour), mInterface(inInterface), mOpaque(false),
      mMargins(inMargins), mAlignment(inAlignment),
      mFontStrip(std::make_unique<GUI_FontStrip>(inFontStripID))
{
    if (inBackgroundID != 0)
        mBackground = gBitmapMap.GetBitmap(inBackgroundID);
}

GUI_NumericTextEntry::~GUI_NumericTextEntry()
{
    // The timer was set for this pane, so it must not outlive it. An ID of 0 means none is
    // running.
    if (mTimerID != 0)
        mOwner->KillPaneTimer(this, mTimerID);
}

bool GUI_NumericTextEntry::IsEnabled()
{
    // An entry without an interface counts as disabled, shows no text and has the value 0.
    return mInterface != nullptr && mInterface->IsEnabled();
}

int32_t GUI_NumericTextEntry::GetValue()
{
    return mInterface != nullptr ? mInterface->GetValue() : 0;
}

Cmn_String GUI_NumericTextEntry::GetText()
{
    return mInterface != nullptr ? mInterface->GetText() : Cmn_String();
}

int32_t GUI_NumericTextEntry::GetDragStartValue()
{
    return GetValue();
}

Cmn_String GUI_NumericTextEntry::GetShownText()
{
    // Once something is typed it hides the interface's text until the edit ends.
    return mTyped ? mTypedText : GetText();
}

void GUI_NumericTextEntry::SelectDefault()
{
    const Cmn_String text = GetShownText();
    // The selection covers the number and leaves out a unit after a blank: "12.5 ms" selects 0 to
    // 4, the end being exclusive. Text without a blank is selected whole.
    const int32_t blank = text.Find(' ');
    mSelectionStart = 0;
    mSelectionEnd = blank >= 0 ? blank : text.GetLength();
}

void GUI_NumericTextEntry::UpdateSelection()
{
    // DrawEditing calls this on each paint, so the selection follows the text as typing changes
    // its length.
    SelectDefault();
}

void GUI_NumericTextEntry::SelectAtPoint(int32_t, int32_t)
{
    SelectDefault();
}

void GUI_NumericTextEntry::Step(bool inUp, bool inFine)
{
    if (mInterface != nullptr)
        mInterface->Step(inUp, inFine);
}

void GUI_NumericTextEntry::ApplyDrag(int32_t inDistance, bool inFine)
{
    if (mInterface == nullptr)
        return;
    // The value is worked out from the drag's base and the whole distance, not from the last step,
    // so rounding in small moves does not add up.
    const int32_t value = mInterface->GetDragValue(mDragBaseValue, inDistance, inFine);
    // An unchanged value sends nothing and does not restart the throttle interval.
    if (value == mLastStepValue)
        return;
    mLastStepValue = value;
    mLastStepTime = GUI_Utilities::GetTimeInMilliseconds();
    mInterface->SetValue(value);
}

void GUI_NumericTextEntry::AppendTyped(char inChar)
{
    // The first key replaces the shown value instead of extending it. A backspace as the first key
    // therefore leaves an empty text, which the base Commit reads as 0.
    if (!mTyped)
    {
        mTypedText.Clear();
        mTyped = true;
    }
    // 8 is the backspace character; it takes off the last character, as there is no caret to
    // delete at.
    if (inChar == 8)
    {
        if (!mTypedText.IsEmpty())
            mTypedText.PopLast();
    }
    else if (inChar == '+' || inChar == '-')
    {
        // A sign counts only as the first character, and a point only once: the keys - 1 - . 5 .
        // give "-1.5".
        if (mTypedText.IsEmpty())
            mTypedText += inChar;
    }
    else if (inChar == '.')
    {
        if (mTypedText.Find('.') < 0)
            mTypedText += inChar;
    }
    else
    {
        mTypedText += inChar;
    }
    Invalidate(false, false);
}

void GUI_NumericTextEntry::AddChar(char inChar)
{
    // Other characters are dropped here, so the last branch of AppendTyped receives digits only.
    if ((inChar >= '0' && inChar <= '9') || inChar == 8 || inChar == '+' || inChar == '-' ||
        inChar == '.')
        AppendTyped(inChar);
}

void GUI_NumericTextEntry::SetValueLimited(int64_t inValue)
{
    if (mInterface == nullptr)
        return;
    const int64_t low = mInterface->GetMinimum();
    // std::clamp needs low <= high, so a maximum below the minimum is raised to it.
    const int64_t high = std::max<int64_t>(low, mInterface->GetMaximum());
    // Clamping in 64 bits comes before the narrowing: with a range of 0 to 100, a typed 9999999999
    // becomes 100 instead of wrapping to some other 32-bit value.
    mInterface->SetValue(static_cast<int32_t>(std::clamp(inValue, low, high)));
}

void GUI_NumericTextEntry::Commit()
{
    // With nothing typed the interface is left alone, so ending an edit keeps a value reached by
    // dragging or stepping.
    if (!mTyped)
        return;
    // The integer at the start of the text; nothing readable is 0.
    SetValueLimited(std::strtoll(mTypedText.c_str(), nullptr, 10));
}

void GUI_NumericTextEntry::Cancel()
{
    mTyped = false;
    // Drags and steps made during the edit have already reached the interface, so dropping the
    // typed text is not enough: the value from BeginEdit is written back.
    if (mInterface != nullptr)
        mInterface->SetValue(mSavedValue);
}

void GUI_NumericTextEntry::BeginEdit()
{
    mSavedValue = GetValue();
    SelectDefault();
    GUI_KeyHandler::SetFocus(this);
    // Set only after the focus has moved, so an EndEdit reaching this entry during the move
    // returns without doing anything.
    mEditing = true;
}

void GUI_NumericTextEntry::EndEdit()
{
    // EndEdit may come again for an edit that is already over, for instance from WillGiveUpFocus
    // after Return; it must not commit twice.
    if (!mEditing)
        return;
    // Commit reads mTyped, so it has to run before the flag is cleared.
    Commit();
    mEditing = false;
    mTyped = false;
    Invalidate(false, false);
}

void GUI_NumericTextEntry::SelectFont(Plt_DC* inDC)
{
    if (!mFontStrip)
        inDC->SelectFont(mFont.Get());
}

void GUI_NumericTextEntry::SetMargins(const GUI_TextMargins& inMargins)
{
    if (inMargins == mMargins)
        return;
    mMargins = inMargins;
    Invalidate(false, false);
}

Plt_Rect GUI_NumericTextEntry::GetTextRect() const
{
    return {mMargins.left, mMargins.top, mWidth - mMargins.right, mHeight - mMargins.bottom};
}

void GUI_NumericTextEntry::DrawBackground(Plt_DC* inDC)
{
    if (mOpaque)
    {
        inDC->FillRect({0, 0, mWidth, mHeight}, Plt_Brush::Solid(mBackgroundColour));
        return;
    }
    if (mBackground == nullptr)
        return;
    // Only the area being repainted is copied. The same offset is used in the bitmap and in the
    // pane, so a partial paint lines up with what is already on screen.
    const Plt_Rect area = WindowToLocalRect(mUpdateRect);
    mBackground->Draw(inDC, area.left, area.top, area.right - area.left, area.bottom - area.top,
                      area.left, area.top);
}

void GUI_NumericTextEntry::DrawLine(Plt_DC* inDC, const Cmn_String& inText, Plt_Rect inRect,
                                    uint32_t inFormat)
{
    if (mFontStrip)
    {
        // The font strip takes its colour from the device context, so callers must set the text
        // colour before drawing.
        mFontStrip->Select(mFontStrip->GetFontID(), inDC->GetTextColor());
        mFontStrip->Draw(inDC, inText.c_str(), inRect, inFormat);
    }
    else
    {
        inDC->DrawText(inText.c_str(), inRect, inFormat);
    }
}

void GUI_NumericTextEntry::NoteDrawnValue(int32_t inValue)
{
    if (inValue == mLastDrawnValue)
        return;
    // Noted before the repaint is asked for: the next paint finds the same value and returns
    // above, so a partial draw leads to one more paint and not to an endless series.
    mLastDrawnValue = inValue;
    // A draw of part of the pane showed part of the new value: draw the rest too.
    const Plt_Rect& clip = GetClipRect();
    if (clip.left < mUpdateRect.left || clip.top < mUpdateRect.top ||
        clip.right > mUpdateRect.right || clip.bottom > mUpdateRect.bottom)
        Invalidate(false, false);
}

void GUI_NumericTextEntry::DrawNormal(Plt_DC* inDC)
{
    DrawBackground(inDC);
    // Read before the text. If the value changes between the two reads, the older one is noted and
    // Refresh asks for another paint.
    const int32_t value = GetValue();
    const Cmn_String text = GetText();
    if (!text.IsEmpty())
    {
        SelectFont(inDC);
        inDC->SetBkMode(ePlt_BkMode_Transparent);
        // Kept for Refresh, which repaints when the highlight changes even though the value does
        // not.
        mLastHighlighted = mInterface != nullptr && mInterface->IsHighlighted();
        inDC->SetTextColor(mLastHighlighted ? mHighlightColour : mTextColour);
        DrawLine(inDC, text, GetTextRect(), mAlignment | cLineFormat);
    }
    NoteDrawnValue(value);
}

void GUI_NumericTextEntry::DrawEditing(Plt_DC* inDC)
{
    const int32_t w = mWidth;
    const int32_t h = mHeight;
    inDC->FrameRect({0, 0, w - 1, h - 1}, Plt_Brush::Solid(0));
    Line(inDC, 0x000000, {{1, h - 1}, {w - 1, h - 1}, {w - 1, 1}});
    Line(inDC, 0xFFFFFF, {{w - 4, 1}, {1, 1}, {1, h - 3}});
    Line(inDC, 0x808080, {{1, h - 3}, {w - 3, h - 3}});
    Line(inDC, 0xB0B0B0, {{w - 4, 2}, {2, 2}, {2, h - 3}});
    Line(inDC, 0xE0E0E0, {{3, h - 4}, {w - 4, h - 4}, {w - 4, 2}});
    inDC->FillRect({3, 3, w - 4, h - 4}, Plt_Brush::Solid(cEditField));

    const int32_t value = GetValue();
    const Cmn_String text = GetShownText();
    const Plt_Rect rect = GetTextRect();
    SelectFont(inDC);
    inDC->SetBkMode(ePlt_BkMode_Opaque);
    inDC->SetBkColor(cEditField);
    inDC->SetTextColor(cEditText);
    // In this mode each text draw starts at the current position and moves it on, so the parts
    // below follow one another without being measured separately.
    const uint32_t oldAlign = inDC->SetTextAlign(cPlt_TA_UpdateCP);
    const Plt_Size size =
        mFontStrip ? mFontStrip->Measure(text.c_str()) : inDC->GetTextExtent(text.c_str());
    // Alignment 0 is left, 1 centred and 2 right. In a rectangle from 4 to 56, a text 20 wide
    // starts at 4, 20 or 36.
    int32_t x = rect.left;
    if (mAlignment == 1)
        x = (rect.left + rect.right - size.cx) / 2;
    else if (mAlignment == 2)
        x = rect.right - size.cx;
    inDC->MoveTo(x, (rect.top + rect.bottom - size.cy) / 2);

    UpdateSelection();
    const int32_t length = text.GetLength();
    // The selection is fitted to the text being drawn, with the end never before the start, so no
    // part gets a negative length.
    const int32_t start = std::clamp(mSelectionStart, 0, length);
    const int32_t end = std::clamp(mSelectionEnd, start, length);
    auto part = [&](int32_t inFrom, int32_t inTo, Plt_Colour inBack, Plt_Colour inText)
    {
        inDC->SetBkColor(inBack);
        inDC->SetTextColor(inText);
        Plt_Rect area = rect;
        // No alignment flags are passed, because the position was already set by MoveTo.
        DrawLine(inDC, text.SubString(inFrom, inTo - inFrom), area, cPlt_DT_NoPrefix);
    };
    if (start > 0)
        part(0, start, cEditField, cEditText);
    // The selected part swaps in the selection colour as background. For "12.5 ms" there is no
    // part before it, "12.5" is drawn here and " ms" follows below.
    if (end > start)
        part(start, end, cEditSelection, cEditField);
    if (length > end)
        part(end, length, cEditField, cEditText);
    // DrawNormal places its text by rectangle, so the current-position mode must not stay set.
    inDC->SetTextAlign(oldAlign);

    NoteDrawnValue(value);
}

void GUI_NumericTextEntry::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (mEditing)
        DrawEditing(dc);
    else
        DrawNormal(dc);
}

void GUI_NumericTextEntry::Refresh(bool inNow)
{
    if (mInterface == nullptr)
        return;
    // An entry disabled while it is edited ends the edit (which commits) here, never in a paint.
    if (mEditing && !IsEnabled())
    {
        EndEdit();
        return;
    }
    // Compares with what the last paint showed, so calling this repeatedly costs no repaint while
    // nothing changes. Typed text is not seen here; AppendTyped invalidates for itself.
    if (mInterface->GetValue() != mLastDrawnValue ||
        mInterface->IsHighlighted() != mLastHighlighted)
        Invalidate(inNow, true);
}

bool GUI_NumericTextEntry::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    if (!IsEnabled())
        return true;
    if (!mEditing)
    {
        BeginEdit();
        Invalidate(false, false);
    }
    mFineAtLastEvent = EntryFineAdjust();
    mDragging = false;
    // The base stays fixed while the drag runs, and starting mLastStepValue at the same value
    // means nothing is sent until the drag yields a different one.
    mLastStepValue = mDragBaseValue = GetDragStartValue();
    // Set back by one throttle interval, so the first step of a drag is applied without waiting.
    mLastStepTime = GUI_Utilities::GetTimeInMilliseconds() - mDragThrottle;
    SelectAtPoint(inX, inY);
    Invalidate(false, false);
    mPressPoint = mDragAnchor = mLastPoint = {inX, inY};
    return true;
}

void GUI_NumericTextEntry::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured || !IsEnabled())
        return;
    const bool fine = EntryFineAdjust();
    if (!mDragging)
    {
        // Only vertical movement beyond the threshold starts a drag, so a slightly unsteady click
        // changes nothing.
        if (std::abs(inY - mPressPoint.y) > cDragThreshold)
        {
            mDragging = true;
            // The distance counts from here and not from the press, so the value does not jump by
            // the threshold when the drag starts.
            mDragAnchor = {inX, inY};
        }
    }
    else
    {
        // y grows downwards, so moving up gives a positive distance: from an anchor at 100 to 88
        // is 12.
        mPendingDistance = mDragAnchor.y - inY;
        const uint64_t now = GUI_Utilities::GetTimeInMilliseconds();
        // A throttle of 0 applies each move. With 50, after a step at 1000 ms, a move at 1030 is
        // only remembered, while one at 1050 is applied.
        if (mDragThrottle == 0 || now >= mLastStepTime + mDragThrottle)
        {
            // Switching between coarse and fine carries on from the value reached.
            if (fine != mFineAtLastEvent)
            {
                // Without a new base the whole distance so far would be recalculated at the new
                // rate. If a base of 100 was dragged to 140 with the last point at y 60, a move to
                // 58 now counts as 2 from 140.
                mDragAnchor = mLastPoint;
                mDragBaseValue = mLastStepValue;
                mPendingDistance = mDragAnchor.y - inY;
            }
            ApplyDrag(mPendingDistance, fine);
        }
        else if (mTimerID == 0)
        {
            // One timer is enough: later moves only update mPendingDistance, and the tick applies
            // the latest.
            mTimerID = mOwner->SetPaneTimer(this, mDragThrottle);
        }
    }
    mFineAtLastEvent = fine;
    mLastPoint = {inX, inY};
}

void GUI_NumericTextEntry::OnTimer(uint32_t inTimerID)
{
    // A stray tick is reported and ignored: a check on an input path never ends the GUI.
    if (!Cmn_VERIFY(inTimerID == mTimerID))
        return;
    // Applies the last move that came too early, so the value catches up even if the mouse then
    // stops. The timer is ended after this one tick.
    ApplyDrag(mPendingDistance, EntryFineAdjust());
    mOwner->KillPaneTimer(this, mTimerID);
    mTimerID = 0;
}

bool GUI_NumericTextEntry::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    if (IsEnabled())
    {
        SelectDefault();
        Invalidate(false, false);
    }
    return true;
}

bool GUI_NumericTextEntry::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (GUI_Utilities::IsControlKeyDown())
        return false;
    switch (inKey)
    {
    case kVK_Back:
    case kVK_Delete:
        // Both keys take off the last character.
        AddChar(8);
        return true;
    case kVK_Tab:
        if (GUI_Utilities::IsShiftKeyDown())
            PreviousField();
        else
            NextField();
        return true;
    case kVK_Escape:
        // Cancel clears mTyped, so the EndEdit reached by falling through commits nothing over the
        // restored value.
        Cancel();
        [[fallthrough]];
    case kVK_Return:
        EndEdit();
        GUI_KeyHandler::SetFocus(nullptr);
        return true;
    default:
        return false;
    }
}

bool GUI_NumericTextEntry::OnChar(uint32_t inChar, uint32_t, uint32_t)
{
    // Backspace is left out because OnKeyDown already handles it; passing it on here as well would
    // delete two characters.
    if ((inChar >= '0' && inChar <= '9') || inChar == '+' || inChar == '-' || inChar == '.')
        AddChar(static_cast<char>(inChar));
    return true;
}

bool GUI_NumericTextEntry::OnWheel(int32_t inScrollCode, bool, bool inControl)
{
    if (!IsEnabled())
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Up:
    case eGUI_Scroll_Down:
        // The Control key picks the fine step for the wheel, whereas a drag asks the console.
        Step(inScrollCode == eGUI_Scroll_Up, inControl);
        return true;
    case eGUI_Scroll_Left:
        OnAltWheel(1, 1);
        return true;
    case eGUI_Scroll_Right:
        OnAltWheel(2, 1);
        return true;
    default:
        return false;
    }
}

bool GUI_NumericTextEntry::WantsKeyFocus()
{
    return IsEnabled();
}

bool GUI_NumericTextEntry::WillGiveUpFocus(GUI_KeyHandler*)
{
    // Losing the focus commits the edit, and the focus is never refused.
    EndEdit();
    return true;
}

GUI_DecimalTextEntry::GUI_DecimalTextEntry(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
    int32_t inFontHeight, GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
    int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment, int32_t inScale)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundID, inMargins, inAlignment, cHighlightColour),
      mScale(inScale)
{
}

GUI_DecimalTextEntry::GUI_DecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           GUI_NumericEditInterface* inInterface,
                                           int32_t inFontStripID, Plt_Colour inTextColour,
                                           int32_t inBackgroundID, GUI_TextMargins inMargins,
                                           uint32_t inAlignment, int32_t inScale)
    : GUI_NumericTextEntry(inOwner, inParent, inPosition, inSize, inInterface, inFontStripID,
                           inTextColour, inBackgroundID, inMargins, inAlignment, cHighlightColour),
      mScale(inScale)
{
}

void GUI_DecimalTextEntry::Commit()
{
    const int32_t scale = GetScale();
    // A scale of 1 means whole numbers, so the base class's integer reading is used.
    if (scale == 1)
    {
        GUI_NumericTextEntry::Commit();
        return;
    }
    if (!mTyped || mInterface == nullptr)
        return;
    // The interface holds the number times the scale: "12.5" at scale 10 is stored as 125. The
    // later cast cuts towards zero, so "1.29" gives 12.
    const double x = std::strtod(mTypedText.c_str(), nullptr) * scale;
    // Very large values are dealt with as doubles, because casting one that does not fit into
    // int64_t is undefined.
    if (x <= std::numeric_limits<int32_t>::min())
        mInterface->SetValue(mInterface->GetMinimum());
    else if (x >= std::numeric_limits<int32_t>::max())
        mInterface->SetValue(mInterface->GetMaximum());
    else
        SetValueLimited(static_cast<int64_t>(x));
}

GUI_ModeDecimalTextEntry::GUI_ModeDecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   int32_t inFontHeight,
                                                   GUI_NumericEditInterface* inInterface,
                                                   Plt_Colour inTextColour, int32_t inBackgroundID,
                                                   GUI_TextMargins inMargins, uint32_t inAlignment)
    : GUI_DecimalTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundID, inMargins, inAlignment, 10)
{
}

GUI_ModeDecimalTextEntry::GUI_ModeDecimalTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   GUI_NumericEditInterface* inInterface,
                                                   int32_t inFontStripID, Plt_Colour inTextColour,
                                                   int32_t inBackgroundID,
                                                   GUI_TextMargins inMargins, uint32_t inAlignment)
    : GUI_DecimalTextEntry(inOwner, inParent, inPosition, inSize, inInterface, inFontStripID,
                           inTextColour, inBackgroundID, inMargins, inAlignment, 10)
{
}

int32_t GUI_ModeDecimalTextEntry::GetScale()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // In the samples unit "48" is stored as 48, in the others as 480. Without a console the scale
    // is 10.
    return console != nullptr && console->GetDelayDisplayUnit() == cDelayUnitSamples ? 1 : 10;
}

GUI_NameValueTextEntry::GUI_NameValueTextEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize,
                                               GUI_NamedStripControlEditInterface* inInterface,
                                               int32_t inValueFontID, int32_t inNameFontID,
                                               Plt_Colour inTextColour, int32_t inBackgroundID,
                                               GUI_TextMargins inMargins, uint32_t inAlignment,
                                               int32_t inScale)
    : GUI_DecimalTextEntry(inOwner, inParent, inPosition, inSize, inInterface, inValueFontID,
                           inTextColour, inBackgroundID, inMargins, inAlignment, inScale),
      mNamed(inInterface), mValueFontID(inValueFontID), mNameFontID(inNameFontID)
{
}

void GUI_NameValueTextEntry::OnDraw()
{
    const bool name = mNamed != nullptr && mNamed->IsNameMode();
    // Chosen again for each paint, since name mode can change between paints. The constructor
    // always creates a font strip, so mFontStrip needs no test in this class.
    mFontStrip->SetFontID(name ? mNameFontID : mValueFontID);
    GUI_DecimalTextEntry::OnDraw();
}

void GUI_NameValueTextEntry::OnMouseEnter()
{
    if (mNamed != nullptr)
        mNamed->SetHovering(true);
    // Refresh compares only value and highlight, so a change in the text alone needs its own
    // repaint.
    Invalidate(false, false);
}

void GUI_NameValueTextEntry::OnMouseLeave()
{
    if (mNamed != nullptr)
        mNamed->SetHovering(false);
    Invalidate(false, false);
}

void GUI_NameValueTextEntry::BeginEdit()
{
    GUI_DecimalTextEntry::BeginEdit();
    if (mNamed != nullptr)
        mNamed->SetEditing(true);
}

void GUI_NameValueTextEntry::EndEdit()
{
    // The commit comes first, so the interface still counts as being edited when it receives the
    // value. SetEditing(false) is sent even if no edit was open.
    GUI_DecimalTextEntry::EndEdit();
    if (mNamed != nullptr)
        mNamed->SetEditing(false);
}

void GUI_NameValueTextEntry::DrawNormal(Plt_DC* inDC)
{
    DrawBackground(inDC);
    const int32_t value = GetValue();
    Cmn_String text = GetText();
    const Plt_Rect rect = GetTextRect();
    // Selected before measuring, so that the widths below are those of the font used for drawing.
    mFontStrip->Select(mFontStrip->GetFontID());
    // Shortens a text that is too wide until it fits between the margins. The test for empty ends
    // the loop when not even one character fits.
    while (!text.IsEmpty() && mFontStrip->Measure(text.c_str()).cx > rect.right - rect.left)
        text.Shrink();
    if (!text.IsEmpty())
    {
        inDC->SetBkMode(ePlt_BkMode_Transparent);
        mLastHighlighted = mInterface != nullptr && mInterface->IsHighlighted();
        inDC->SetTextColor(mLastHighlighted ? mHighlightColour : mTextColour);
        DrawLine(inDC, text, rect, mAlignment | cLineFormat);
    }
    // The value is noted whole, however much of its text was cut off.
    NoteDrawnValue(value);
}

GUI_NumericStepButton::GUI_NumericStepButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize, bool inUp,
                                             int32_t inBitmapID,
                                             GUI_NumericEditInterface* inInterface, int32_t inFlags)
    : GUI_PushButton(inOwner, inParent, inPosition, inSize, inBitmapID, inFlags),
      mInterface(inInterface), mUp(inUp)
{
}

GUI_NumericStepButton::~GUI_NumericStepButton()
{
    // A running repeat must not tick for a button that is gone.
    StopTimer();
}

void GUI_NumericStepButton::StopTimer()
{
    if (mTimerID != 0)
        mOwner->KillPaneTimer(this, mTimerID);
    // Back to 0, so stopping twice is harmless.
    mTimerID = 0;
}

void GUI_NumericStepButton::Fire()
{
    if (mInterface != nullptr)
        mInterface->Step(mUp, EntryFineAdjust());
    // A press while the last press's timer still runs: the old timer goes first.
    if (mTimerID != 0 && !Cmn_Assert::FailedVerify("mTimerID==0", __FILE__, __LINE__))
        StopTimer();
    mRepeating = false;
    mTimerID = mOwner->SetPaneTimer(this, cFirstRepeat);
}

void GUI_NumericStepButton::OnTimer(uint32_t inTimerID)
{
    if (!Cmn_VERIFY(inTimerID == mTimerID))
        return;
    if (mInterface != nullptr)
        mInterface->Step(mUp, EntryFineAdjust());
    if (!mRepeating)
    {
        // The first tick ends the longer wait and starts the repeat timer. mTimerID must take the
        // new ID, or the check above would reject later ticks.
        StopTimer();
        mTimerID = mOwner->SetPaneTimer(this, cRepeat);
        mRepeating = true;
    }
}

void GUI_NumericStepButton::OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // Stopped before the release is handled, so no further step follows it.
    StopTimer();
    mRepeating = false;
    ReleaseAnywhere();
}

bool GUI_NumericStepButton::IsDisabled()
{
    // Unlike a text entry, a button without an interface is not disabled; its presses simply step
    // nothing.
    return mInterface != nullptr && !mInterface->IsEnabled();
}
