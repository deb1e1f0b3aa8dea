/*
 * Turns a source's raw levels into lengths of whole LEDs and keeps a picture-based bar up to date
 * on the screen. A source supplies both the pictures, from which the geometry is worked out, and
 * the levels, which go through the scale table to become pixels. Refresh compares the new lengths
 * with those last shown and paints only the stretches that differ, while OnDraw paints the whole
 * bar from the same remembered lengths. Those lengths must therefore match what is on the screen,
 * and they are cleared when the source changes or the page is shown.
 */
#include "GUI/Strips/GUI_StripMeter.h"

#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
// Vertical meters show the level 20 dB up (their 0 dB is the console's -20 dB reference).
constexpr double cVerticalOffsetDB = 20;
constexpr double cHighestDB = 80;
// A raw level is log2 of the amplitude in 1/131,072 (64 / 2^23), so its decibels are linear in it:
// 20 * log10(2^(level * 64 / 2^23)) = level * 64 * 20 * log10(2) / 2^23. One multiply per meter
// and refresh, not a logarithm.
constexpr double cDBPerLevel = 64.0 * 20.0 * 0.30102999566398119521 / 8388608.0;

// One piece of a bar: it ends at a pixel length from the bar's start and has one LED state.
struct Piece
{
    int32_t end;
    int32_t state;
};
} // namespace

GUI_StripMeter::GUI_StripMeter(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               GUI_MeterScale& inScale, int32_t inOrientation)
    : GUI_Pane(inOwner, inParent, inPosition, {0, 0}), mOrientation(inOrientation), mScale(&inScale)
{
    // The scale is shared by reference and not owned: the first meter that uses it builds the
    // table, later ones find it ready. It must outlive the meters.
    if (!mScale->IsBuilt())
        mScale->Build();
}

// Resets only the record of what is shown and paints nothing; the next Refresh then compares
// against an empty bar.
void GUI_StripMeter::ClearShown()
{
    mTopMeter = 0;
    mPeakMeter = 0;
    mIsClipped = false;
}

void GUI_StripMeter::SetSource(GUI_MeterSource* inSource)
{
    mSource = inSource;
    ClearShown();
    // Must come after mSource is set, because the geometry is read from the new source's pictures.
    UpdateGeometry();
}

int32_t GUI_StripMeter::LevelToPixels(int32_t inLevel) const
{
    double dB = inLevel * cDBPerLevel;
    if (mOrientation == eOrientation_Vertical)
        dB += cVerticalOffsetDB;
    dB = std::clamp(dB, double{GUI_MeterScale::cLowestDB}, cHighestDB);
    // The table has four entries per decibel, counted from -70 dB, and the 0.5 rounds to the
    // nearest one. Level 0 gives index 280 on a horizontal meter and, 20 dB higher, 360 on a
    // vertical one, held to the table's last entry.
    const int32_t index =
        std::min(static_cast<int32_t>((dB + 70) * 4 + 0.5), GUI_MeterScale::cTableSize - 1);
    // A table entry is a share of the LEDs in 1/32,768, and adding 32,767 rounds up. Half scale
    // (16,384) on 21 LEDs lights 11, and the smallest entry above zero still lights one.
    const uint32_t lit =
        (static_cast<uint32_t>(mScale->At(index)) * static_cast<uint32_t>(mLEDCount) + 32767) /
        32768;
    return static_cast<int32_t>(lit) * mPitch;
}

void GUI_StripLEDMeter::SetSource(GUI_MeterSource* inSource)
{
    // Forgetting the old pictures first makes UpdateGeometry see a change, so the pane is redrawn
    // even when the new source uses the same pictures.
    mBackground = mLEDs = mClipLEDs = nullptr;
    GUI_StripMeter::SetSource(inSource);
}

void GUI_StripLEDMeter::UpdateGeometry()
{
    GUI_MeterImages images;
    const bool shown = mSource != nullptr && mSource->GetImages(images);
    // Compared before the members are overwritten below; afterwards the difference would be lost.
    const bool changed =
        images.background != mBackground || images.leds != mLEDs || images.clipLEDs != mClipLEDs;
    mBackground = images.background;
    mLEDs = images.leds;
    mClipLEDs = images.clipLEDs;
    // The pitch is a divisor below, so it is kept at 1 or more.
    mPitch = images.pitch > 0 ? images.pitch : 1;
    if (shown && mLEDs != nullptr && mBackground != nullptr)
    {
        mLEDRect = {images.offsetX, images.offsetY, images.offsetX + mLEDs->GetWidth(),
                    images.offsetY + mLEDs->GetHeight()};
        int32_t length = 1;
        if (mOrientation == eOrientation_Vertical)
            length = mLEDs->GetHeight();
        else if (mOrientation == eOrientation_Horizontal)
            length = mLEDs->GetWidth();
        else
            Cmn_VERIFY(false);
        // Whole LEDs only: a picture 100 pixels long with a pitch of 5 holds 20, and any remainder
        // is dropped.
        mLEDCount = length / mPitch;
        SetSize(mBackground->GetWidth(), mBackground->GetHeight());
    }
    SetVisible(shown, false);
    if (changed)
        Invalidate(false, true);
}

void GUI_StripLEDMeter::OnPageShown()
{
    ClearShown();
}

// Lengths grow upwards from the bottom or leftwards from the right end. With the LED picture's
// bottom at 104, the piece from 0 to 20 covers rows 84 to 104.
Plt_Rect GUI_StripLEDMeter::PieceRect(int32_t inStart, int32_t inEnd) const
{
    if (mOrientation == eOrientation_Horizontal)
        return {mLEDRect.right - inEnd, mLEDRect.top, mLEDRect.right - inStart, mLEDRect.bottom};
    return {mLEDRect.left, mLEDRect.bottom - inEnd, mLEDRect.right, mLEDRect.bottom - inStart};
}

GUI_Bitmap* GUI_StripLEDMeter::ImageOf(int32_t inState) const
{
    switch (inState)
    {
    case eLEDState_Background:
        return mBackground;
    case eLEDState_Lit:
        return mLEDs;
    case eLEDState_Clip:
        // A source without clip pictures shows a clip in the lit ones, as a full draw does.
        return mClipLEDs != nullptr ? mClipLEDs : mLEDs;
    default:
        return nullptr;
    }
}

void GUI_StripLEDMeter::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mBackground == nullptr || mLEDs == nullptr)
        return;
    mBackground->Draw(dc, 0, 0, mWidth, mHeight, 0, 0);
    GUI_Bitmap* lit = mIsClipped && mClipLEDs != nullptr ? mClipLEDs : mLEDs;
    const auto drawPiece = [&](int32_t inStart, int32_t inEnd)
    {
        const Plt_Rect piece = PieceRect(inStart, inEnd);
        lit->Draw(dc, piece.left, piece.top, piece.Width(), piece.Height(),
                  piece.left - mLEDRect.left, piece.top - mLEDRect.top);
    };
    // The source is not read here. With a pitch of 5, a top of 40 and a peak of 60, the bar covers
    // 0 to 40 and the peak LED 55 to 60; a peak within the bar is not drawn separately.
    if (mTopMeter > 0)
        drawPiece(0, mTopMeter);
    if (mTopMeter < mPeakMeter && mPeakMeter >= mPitch)
        drawPiece(mPeakMeter - mPitch, mPeakMeter);
}

void GUI_StripLEDMeter::PaintPiece(int32_t inState, int32_t inStart, int32_t inEnd)
{
    GUI_Bitmap* currBitmap = ImageOf(inState);
    Plt_DC* dc = GetDC();
    if (!Cmn_VERIFY(currBitmap) || dc == nullptr)
        return;
    const Plt_Rect piece = PieceRect(inStart, inEnd);
    // A page that refreshes all its meters in one scope puts them on the screen together.
    CGUIPage::OffscreenCopy scope(mOwner, piece.Offset(mWindowRect.left, mWindowRect.top),
                                  mOwner->GetOffscreenCopy() == nullptr);
    // Moves the origin to the pane's corner so that the piece can be drawn in pane coordinates, as
    // in OnDraw. The old origin is put back afterwards for whatever is drawn next on this context.
    const Plt_Point origin = dc->SetViewportOrg(mWindowRect.left, mWindowRect.top);
    // The background holds the unlit LEDs in place; the LED pictures start at the bar's corner.
    const Plt_Point source = inState == eLEDState_Background
                                 ? Plt_Point{piece.left, piece.top}
                                 : Plt_Point{piece.left - mLEDRect.left, piece.top - mLEDRect.top};
    currBitmap->Draw(dc, piece.left, piece.top, piece.Width(), piece.Height(), source.x, source.y);
    dc->SetViewportOrg(origin.x, origin.y);
}

void GUI_StripLEDMeter::Refresh(bool inNow)
{
    if (!inNow || !IsVisible(true) || mSource == nullptr || mBackground == nullptr ||
        mLEDs == nullptr)
        return;
    const bool clipped = mSource->IsClipped();
    // With a pitch of 5 and both top and peak at 60, the top is lowered to 55 so that the last LED
    // belongs to the peak. The floor of 0 covers a silent meter, where the peak less one LED would
    // be negative.
    int32_t top = LevelToPixels(mSource->GetTop());
    const int32_t peak = LevelToPixels(mSource->GetPeak());
    // The peak LED always stands apart from the bar.
    if (peak - mPitch < top)
        top = std::max(peak - mPitch, 0);
    if (top == mTopMeter && peak == mPeakMeter && clipped == mIsClipped)
        return;
    const int32_t length =
        mOrientation == eOrientation_Horizontal ? mLEDRect.Width() : mLEDRect.Height();
    const int32_t oldLit = mIsClipped ? eLEDState_Clip : eLEDState_Lit;
    const int32_t newLit = clipped ? eLEDState_Clip : eLEDState_Lit;
    // Both bars are cut into lit bar, gap, peak LED and unlit rest, with ends that never go
    // backwards; the maximum lets the gap shrink to nothing when the peak touches the bar.
    const Piece before[4] = {{mTopMeter, oldLit},
                             {std::max(mPeakMeter - mPitch, mTopMeter), eLEDState_Background},
                             {mPeakMeter, oldLit},
                             {length, eLEDState_Background}};
    const Piece after[4] = {{top, newLit},
                            {std::max(peak - mPitch, top), eLEDState_Background},
                            {peak, newLit},
                            {length, eLEDState_Background}};
    // Merge the two into intervals, each unchanged or in its new state.
    Piece merged[8];
    int32_t count = 0;
    int32_t b = 0, a = 0;
    // Each round moves on in one list or both, so at most 7 intervals arise. If the top rises from
    // 40 to 50 with the peak staying at 60, the intervals end at 40, 50, 55, 60 and 100 on a bar
    // of 100, and only 40 to 50 is lit anew. A changed clip state makes all lit parts differ.
    while (b < 4 && a < 4 && count < 8)
    {
        const int32_t end = std::min(before[b].end, after[a].end);
        merged[count++] = {end, before[b].state == after[a].state ? int32_t{eLEDState_Unchanged}
                                                                  : after[a].state};
        const bool advanceBefore = before[b].end == end;
        const bool advanceAfter = after[a].end == end;
        b += advanceBefore ? 1 : 0;
        a += advanceAfter ? 1 : 0;
    }
    // Paint each changed stretch, neighbours of one state as one piece.
    int32_t start = 0;
    for (int32_t i = 0; i < count;)
    {
        const int32_t state = merged[i].state;
        int32_t j = i;
        while (j + 1 < count && merged[j + 1].state == state)
            ++j;
        const int32_t end = merged[j].end;
        // Empty intervals, such as a gap of no length, are passed over along with the unchanged
        // ones.
        if (state != eLEDState_Unchanged && end > start)
            PaintPiece(state, start, end);
        start = std::max(start, end);
        i = j + 1;
    }
    // Remembered once the painting is done, for the next comparison and for a full redraw by
    // OnDraw.
    mTopMeter = top;
    mPeakMeter = peak;
    mIsClipped = clipped;
}
