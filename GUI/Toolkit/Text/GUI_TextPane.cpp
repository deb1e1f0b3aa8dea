/*
 * Draws one string in one colour, with the pane's own font or with a font strip when one is set,
 * and hands mouse events to an optional handler. The setters store a value and ask for a redraw
 * only when it differs, and OnDraw works out the fitted text afresh each time. Only the font is
 * prepared ahead, so a change of face or height must go through MakeFont.
 */
#include "GUI/Toolkit/Text/GUI_TextPane.h"

#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

GUI_TextPane::GUI_TextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, const char* inText, Plt_Colour inColour,
                           int32_t inFontHeight, const char* inFontFace, uint32_t inFormat)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mFontFace(inFontFace),
      mFontHeight(inFontHeight), mText(inText != nullptr ? inText : ""), mColour(inColour),
      mFormat(inFormat)
{
    MakeFont();
}

GUI_TextPane::GUI_TextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, const char* inText, Plt_Colour inColour,
                           GUI_FontStrip* inFontStrip, uint32_t inFormat)
    : GUI_TextPane(inOwner, inParent, inPosition, inSize, inText, inColour, 14, "Arial", inFormat)
{
    mFontStrip = inFontStrip;
}

void GUI_TextPane::SetFontStrip(GUI_FontStrip* inFontStrip)
{
    // Compared by address, so a change inside the same strip causes no redraw here.
    if (inFontStrip == mFontStrip)
        return;
    mFontStrip = inFontStrip;
    Invalidate(false, false);
}

void GUI_TextPane::MakeFont()
{
    // A negative height asks for the character height without the internal leading, where a
    // positive one would mean the whole cell.
    mFont.Create(-mFontHeight, mFontFace.c_str(), false, 0);
}

void GUI_TextPane::SetText(const Cmn_String& inText)
{
    if (inText == mText)
        return;
    mText = inText;
    Invalidate(false, false);
}

void GUI_TextPane::SetFontHeight(int32_t inHeight, bool inRedraw)
{
    if (inHeight == mFontHeight)
        return;
    mFontHeight = inHeight;
    // The font is rebuilt even without inRedraw; the pane then shows it at its next redraw.
    MakeFont();
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_TextPane::SetColour(Plt_Colour inColour, bool inRedraw)
{
    if (inColour == mColour)
        return;
    mColour = inColour;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_TextPane::SetFontFace(const Cmn_String& inFace, bool inRedraw)
{
    if (inFace == mFontFace)
        return;
    mFontFace = inFace;
    MakeFont();
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_TextPane::SetFormat(uint32_t inFormat, bool inRedraw)
{
    if (inFormat == mFormat)
        return;
    mFormat = inFormat;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_TextPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    // Shrinking works on this local string, so the pane keeps its full text and can show more of
    // it once it is wider.
    Cmn_String text = GetText();
    Plt_Rect area{0, 0, GetWidth(), GetHeight()};
    // Selected before any measuring, as GetTextExtent uses the font selected in the device
    // context.
    dc->SelectFont(mFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(mColour);
    // Shortening drops blanks before letters (the string's abbreviation rules).
    auto width = [&](const Cmn_String& inText)
    {
        // Measured by the same means that draws the text below, otherwise the fit would be wrong.
        return mFontStrip != nullptr ? mFontStrip->Measure(inText.c_str()).cx
                                     : dc->GetTextExtent(inText.c_str()).cx;
    };
    if (mShrinkToFit)
    {
        while (!text.IsEmpty() && width(text) > area.Width())
        {
            // Stops the loop once Shrink can remove no more. Text 130 wide in a pane of 100 is
            // shortened until it measures 100 or less, or is drawn too wide if it cannot get
            // there.
            const int32_t before = text.GetLength();
            text.Shrink();
            if (text.GetLength() >= before)
                break;
        }
    }
    // The added flag makes an ampersand appear as typed instead of underlining the next letter.
    if (mFontStrip != nullptr)
        mFontStrip->Draw(dc, text.c_str(), area, mFormat | cPlt_DT_NoPrefix);
    else
        dc->DrawText(text.c_str(), area, mFormat | cPlt_DT_NoPrefix);
}

bool GUI_TextPane::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // A handler replaces the base behaviour entirely: its answer is returned, and it receives the
    // flags but not the position.
    return mMouseHandler != nullptr ? mMouseHandler->OnLButtonDown(inFlags)
                                    : GUI_Pane::OnLButtonDown(inFlags, inX, inY);
}

bool GUI_TextPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return mMouseHandler != nullptr ? mMouseHandler->OnRButtonDown(inFlags)
                                    : GUI_Pane::OnRButtonDown(inFlags, inX, inY);
}

void GUI_TextPane::OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // The release goes to the same place as the press, provided the handler has not changed in
    // between.
    if (mMouseHandler != nullptr)
        mMouseHandler->OnLButtonUp(inFlags);
    else
        GUI_Pane::OnLButtonUp(inFlags, inX, inY);
}

void GUI_TextPane::OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mMouseHandler != nullptr)
        mMouseHandler->OnRButtonUp(inFlags);
    else
        GUI_Pane::OnRButtonUp(inFlags, inX, inY);
}

bool GUI_TextPane::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return mMouseHandler != nullptr ? mMouseHandler->OnDoubleClick(inFlags)
                                    : GUI_Pane::OnDoubleClick(inFlags, inX, inY);
}
