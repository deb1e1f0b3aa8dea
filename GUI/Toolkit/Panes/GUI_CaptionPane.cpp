/*
 * Draws up to two texts, the second starting where the first ends, after shrinking their fonts
 * until both fit the pane's height. The setters store a value, remake the font it affects and mark
 * the caption for refitting; the work itself waits for OnDraw, which measures, shrinks and then
 * draws. The fitted heights replace the requested ones in the same fields, so later measurements
 * and setter comparisons start from them. Mouse events go to the handler if there is one,
 * otherwise to the base pane.
 */
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"

#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cSmallestCaptionHeight = 7;

void MakeCaptionFont(GUI_Font& outFont, int32_t inHeight, const Cmn_String& inFace)
{
    // The height is negated because, in the Windows font convention, a negative value asks for a
    // character height and a positive one for a cell height.
    outFont.Create(-inHeight, inFace.c_str(), false, 0);
}
} // namespace

GUI_CaptionPane::GUI_CaptionPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize, Plt_Colour inColour, int32_t inFontHeight,
                                 const char* inFaceName, uint32_t inFormat)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mFirstFaceName(inFaceName),
      mSecondFaceName(inFaceName), mFirstText(""), mSecondText(""), mFirstColour(inColour),
      mSecondColour(inColour), mFirstFontHeight(inFontHeight), mSecondFontHeight(inFontHeight),
      mFormat(inFormat)
{
    MakeCaptionFont(mFirstFont, mFirstFontHeight, mFirstFaceName);
    // Height and face are still the same for both texts, so one font serves; the setters for the
    // second text later remake mSecondFont alone.
    mSecondFont = mFirstFont;
}

void GUI_CaptionPane::SetText(const Cmn_String& inText)
{
    // An unchanged text returns early, so repeated updates with the same value cost no redraw.
    if (inText == mFirstText)
        return;
    mFirstText = inText;
    mRefit = true;
    Invalidate(false, false);
}

void GUI_CaptionPane::SetSecondText(const Cmn_String& inText)
{
    if (inText == mSecondText)
        return;
    mSecondText = inText;
    mRefit = true;
    Invalidate(false, false);
}

void GUI_CaptionPane::SetColour(Plt_Colour inColour, bool inRedraw)
{
    // A colour does not alter the text's size, so no refit is requested. Without inRedraw the new
    // colour appears at the next draw.
    if (inColour == mFirstColour)
        return;
    mFirstColour = inColour;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetSecondColour(Plt_Colour inColour, bool inRedraw)
{
    if (inColour == mSecondColour)
        return;
    mSecondColour = inColour;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetFontHeight(int32_t inHeight, bool inRedraw)
{
    // Compares with the fitted height, not the last one requested: after 12 was shrunk to 9,
    // setting 12 starts again from 12, while setting 9 changes nothing.
    if (inHeight == mFirstFontHeight)
        return;
    mFirstFontHeight = inHeight;
    MakeCaptionFont(mFirstFont, mFirstFontHeight, mFirstFaceName);
    mRefit = true;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetSecondFontHeight(int32_t inHeight, bool inRedraw)
{
    if (inHeight == mSecondFontHeight)
        return;
    mSecondFontHeight = inHeight;
    MakeCaptionFont(mSecondFont, mSecondFontHeight, mSecondFaceName);
    mRefit = true;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetFaceName(const Cmn_String& inFace, bool inRedraw)
{
    if (inFace == mFirstFaceName)
        return;
    mFirstFaceName = inFace;
    // The new face is made at the current height, which an earlier fit may have lowered.
    MakeCaptionFont(mFirstFont, mFirstFontHeight, mFirstFaceName);
    mRefit = true;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetSecondFaceName(const Cmn_String& inFace, bool inRedraw)
{
    if (inFace == mSecondFaceName)
        return;
    mSecondFaceName = inFace;
    MakeCaptionFont(mSecondFont, mSecondFontHeight, mSecondFaceName);
    mRefit = true;
    if (inRedraw)
        Invalidate(false, false);
}

void GUI_CaptionPane::SetFormat(uint32_t inFormat)
{
    // There is no comparison with the old format here: each call refits and redraws.
    mFormat = inFormat;
    mRefit = true;
    Invalidate(false, false);
}

int32_t GUI_CaptionPane::MeasureTexts(Plt_DC& inDC, int32_t& outFirstHeight) const
{
    // CalcRect makes DrawText size the rectangle instead of drawing. NoPrefix must match OnDraw,
    // or an ampersand would be measured differently from how it is drawn.
    const uint32_t format = (mFormat & ~cPlt_DT_NoClip) | cPlt_DT_CalcRect | cPlt_DT_NoPrefix;
    Plt_Rect first{0, 0, GetWidth(), GetHeight()};
    inDC.SelectFont(mFirstFont.Get());
    inDC.DrawText(mFirstText.c_str(), first, format);
    outFirstHeight = first.Height();
    // The first text alone is already too tall, so the second need not be measured: the result
    // exceeds the pane's height and Fit goes on shrinking.
    if (outFirstHeight > GetHeight())
        return outFirstHeight;
    Plt_Rect second{0, outFirstHeight, GetWidth(), GetHeight()};
    inDC.SelectFont(mSecondFont.Get());
    inDC.DrawText(mSecondText.c_str(), second, format);
    return outFirstHeight + second.Height();
}

void GUI_CaptionPane::Fit(Plt_DC& inDC)
{
    int32_t firstHeight = 0;
    // Each pass lowers at least one height, so the loop ends. From 12 and 9, two passes give 10
    // and 7; then only the first shrinks, reaching 7 after five passes at most. Texts that are
    // still too tall at 7 stay so, and a height set below 7 is left as it is.
    while (
        MeasureTexts(inDC, firstHeight) > GetHeight() &&
        (mFirstFontHeight > cSmallestCaptionHeight || mSecondFontHeight > cSmallestCaptionHeight))
    {
        if (mFirstFontHeight > cSmallestCaptionHeight)
        {
            --mFirstFontHeight;
            // The font must be remade before the next pass, since MeasureTexts measures with the
            // font and not with the height field.
            MakeCaptionFont(mFirstFont, mFirstFontHeight, mFirstFaceName);
        }
        if (mSecondFontHeight > cSmallestCaptionHeight)
        {
            --mSecondFontHeight;
            MakeCaptionFont(mSecondFont, mSecondFontHeight, mSecondFaceName);
        }
    }
}

void GUI_CaptionPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    // NeedsFit can be overridden to answer false; mRefit still forces one fit after a text, font
    // or format change.
    if (NeedsFit(dc) || mRefit)
        Fit(*dc);
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SelectFont(mFirstFont.Get());
    dc->SetTextColor(mFirstColour);
    Plt_Rect first{0, 0, GetWidth(), GetHeight()};
    // DrawText returns the height of the text it drew, which becomes the top of the second text.
    const int32_t firstHeight = dc->DrawText(mFirstText.c_str(), first, mFormat | cPlt_DT_NoPrefix);
    if (firstHeight < GetHeight() && !mSecondText.IsEmpty())
    {
        dc->SelectFont(mSecondFont.Get());
        dc->SetTextColor(mSecondColour);
        Plt_Rect second{0, firstHeight, GetWidth(), GetHeight()};
        dc->DrawText(mSecondText.c_str(), second, mFormat | cPlt_DT_NoPrefix);
    }
    // Cleared only after a real draw: the early return without a DC leaves the refit pending.
    mRefit = false;
}

bool GUI_CaptionPane::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mMouseHandler == nullptr)
        return GUI_Pane::OnLButtonDown(inFlags, inX, inY);
    // The handler's answer does not matter: the press is the caption's.
    mMouseHandler->OnLButtonDown(inFlags);
    return true;
}

bool GUI_CaptionPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // Unlike the left press, the handler's own answer is passed on here.
    return mMouseHandler != nullptr ? mMouseHandler->OnRButtonDown(inFlags)
                                    : GUI_Pane::OnRButtonDown(inFlags, inX, inY);
}

void GUI_CaptionPane::OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mMouseHandler != nullptr)
        mMouseHandler->OnLButtonUp(inFlags);
    else
        GUI_Pane::OnLButtonUp(inFlags, inX, inY);
}

void GUI_CaptionPane::OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mMouseHandler != nullptr)
        mMouseHandler->OnRButtonUp(inFlags);
    else
        GUI_Pane::OnRButtonUp(inFlags, inX, inY);
}

bool GUI_CaptionPane::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    return mMouseHandler != nullptr ? mMouseHandler->OnDoubleClick(inFlags)
                                    : GUI_Pane::OnDoubleClick(inFlags, inX, inY);
}
