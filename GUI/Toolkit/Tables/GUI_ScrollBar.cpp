/*
 * Lays out, draws and operates a scroll bar and keeps the panes linked to it in step. Layout
 * places buttons and track from the picture sizes, then UpdateThumb places the thumb from value
 * and range. Mouse, timer and wheel input reaches ScrollBy, which clamps the value, moves the
 * linked panes and marks the track for repaint; a pane that scrolled by itself comes in through
 * SetValueFrom instead. mPressedPart keeps what the button went down on until release, while
 * mArmedPart is what a timer tick acts on and can drop to none in between.
 */
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>

namespace
{
// The thumb has this length whatever the page size, so it does not show how much of the content is
// in view.
constexpr int32_t cThumbLength = 18;
constexpr uint32_t cFirstRepeat = 330;
constexpr uint32_t cNextRepeats = 55;
// Five parts with three looks each fill entries 0 to 14, which puts the track right behind them.
constexpr int32_t cTrackImage = 15;

// The pictures of one direction: parts 1 to 5 by look (normal, hover, pressed), then the track.
struct BarImageIDs
{
    std::array<std::array<int32_t, 3>, 5> mParts;
    int32_t mTrack;
};
const BarImageIDs cVerticalImages{
    {{{169, 172, 366}, {168, 175, 365}, {167, 174, 364}, {166, 173, 363}, {-655, -656, -657}}},
    170};
const BarImageIDs cHorizontalImages{
    {{{243, 244, 370}, {245, 246, 367}, {239, 240, 368}, {241, 242, 369}, {-658, -659, -660}}},
    238};

// Loaded by the first bar of each direction, shared for the rest of the run.
std::array<GUI_Bitmap*, 16> sVerticalBarImages{};
std::array<GUI_Bitmap*, 16> sHorizontalBarImages{};

std::array<GUI_Bitmap*, 16>& LoadBarImages(bool inVertical)
{
    std::array<GUI_Bitmap*, 16>& images = inVertical ? sVerticalBarImages : sHorizontalBarImages;
    // The first entry serves as the loaded flag for the whole array of this direction.
    if (!images[0])
    {
        const BarImageIDs& ids = inVertical ? cVerticalImages : cHorizontalImages;
        for (size_t part = 0; part < ids.mParts.size(); ++part)
        {
            for (size_t look = 0; look < 3; ++look)
            {
                images[part * 3 + look] = gBitmapMap.GetBitmap(ids.mParts[part][look]);
            }
        }
        images[cTrackImage] = gBitmapMap.GetBitmap(ids.mTrack);
    }
    return images;
}

bool Meets(const Plt_Rect& inA, const Plt_Rect& inB)
{
    return !inA.Intersect(inB).IsEmpty();
}
} // namespace

// The rectangles stay empty here; each derived constructor calls Layout once this one is done.
GUI_ScrollBar::GUI_ScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, bool inVertical)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mVertical(inVertical),
      mImages(LoadBarImages(inVertical))
{
}

GUI_ScrollBar::~GUI_ScrollBar()
{
    if (mTimerID != 0 && mOwner)
    {
        mOwner->KillPaneTimer(this, mTimerID);
    }
    for (GUI_ScrollPane* pane : mLinkedPanes)
    {
        // The pane may have been given another bar since, and that link must survive. SetScrollBar
        // just stores the pointer, so mLinkedPanes does not change under the loop.
        if (pane->GetScrollBar(mVertical) == this)
        {
            pane->SetScrollBar(mVertical, nullptr);
        }
    }
}

GUI_VScrollBar::GUI_VScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize)
    : GUI_ScrollBar(inOwner, inParent, inPosition, inSize, true)
{
    Layout();
}

void GUI_VScrollBar::SetHeight(int32_t inHeight)
{
    GUI_ScrollBar::SetHeight(inHeight);
    // The forward and page buttons are placed from the far end, so a new length moves them and the
    // track. The size across the bar plays no part in Layout.
    Layout();
}

GUI_HScrollBar::GUI_HScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize)
    : GUI_ScrollBar(inOwner, inParent, inPosition, inSize, false)
{
    Layout();
}

void GUI_HScrollBar::SetWidth(int32_t inWidth)
{
    GUI_ScrollBar::SetWidth(inWidth);
    Layout();
}

// ---- Geometry

Plt_Rect GUI_ScrollBar::Rect(int32_t inAlong0, int32_t inAcross0, int32_t inAlong1,
                             int32_t inAcross1) const
{
    // Rect(30, 2, 48, 15) is left 2, top 30, right 15, bottom 48 on a vertical bar, and left 30,
    // top 2, right 48, bottom 15 on a horizontal one.
    return mVertical ? Plt_Rect{inAcross0, inAlong0, inAcross1, inAlong1}
                     : Plt_Rect{inAlong0, inAcross0, inAlong1, inAcross1};
}

// Works inward from both ends, with 2 pixels of margin and 1 between parts. With a length of 200
// and buttons 16 long, line-back takes 2 to 18, page-forward 182 to 198, page-back 165 to 181,
// line-forward 148 to 164, and the track gets what is left, 19 to 147.
void GUI_ScrollBar::Layout()
{
    const auto along = [this](GUI_Bitmap* inImage)
    {
        return mVertical ? inImage->GetHeight() : inImage->GetWidth();
    };
    const auto across = [this](GUI_Bitmap* inImage)
    {
        return mVertical ? inImage->GetWidth() : inImage->GetHeight();
    };
    const int32_t length = mVertical ? mHeight : mWidth;
    // The normal look sets the size of each button; the hover and pressed pictures are drawn into
    // the same rectangle.
    GUI_Bitmap* lineBack = Image(eGUI_ScrollPart_LineBack, 0);
    GUI_Bitmap* pageForward = Image(eGUI_ScrollPart_PageForward, 0);
    GUI_Bitmap* pageBack = Image(eGUI_ScrollPart_PageBack, 0);
    GUI_Bitmap* lineForward = Image(eGUI_ScrollPart_LineForward, 0);

    Plt_Rect& part1 = mButtons[0];
    Plt_Rect& part2 = mButtons[1];
    Plt_Rect& part3 = mButtons[2];
    Plt_Rect& part4 = mButtons[3];
    part3 = Rect(2, 2, along(lineBack) + 2, across(lineBack) + 2);
    // The order matters from here: page-back is placed from the start of page-forward, and
    // line-forward from the start of page-back.
    part2 = Rect(length - along(pageForward) - 2, 2, length - 2, across(pageForward) + 2);
    part1 = Rect(Start(part2) - 1 - along(pageBack), 2, Start(part2) - 1, across(pageBack) + 2);
    part4 =
        Rect(Start(part1) - 1 - along(lineForward), 2, Start(part1) - 1, across(lineForward) + 2);
    mTrackImageLength = along(mImages[cTrackImage]);
    const int32_t across0 = mVertical ? part3.left : part3.top;
    const int32_t across1 = mVertical ? part3.right : part3.bottom;
    mTrack = Rect(End(part3) + 1, across0, Start(part4) - 1, across1);
    UpdateThumb();
}

// Answers a reference to the live rectangle, which the next Layout or UpdateThumb may change; an
// unknown part gives a shared empty one.
const Plt_Rect& GUI_ScrollBar::GetPartRect(int32_t inPart) const
{
    static const Plt_Rect cNone;
    if (inPart >= eGUI_ScrollPart_PageBack && inPart <= eGUI_ScrollPart_LineForward)
    {
        return mButtons[static_cast<size_t>(inPart - 1)];
    }
    return inPart == eGUI_ScrollPart_Thumb   ? mThumb
           : inPart == eGUI_ScrollPart_Track ? mTrack
                                             : cNone;
}

int32_t GUI_ScrollBar::HitTest(int32_t inX, int32_t inY) const
{
    for (int32_t part : {eGUI_ScrollPart_LineBack, eGUI_ScrollPart_PageBack,
                         eGUI_ScrollPart_PageForward, eGUI_ScrollPart_LineForward})
    {
        if (GetPartRect(part).Contains(inX, inY))
        {
            return part;
        }
    }
    // No thumb is shown (nor hit) while the range is empty.
    if (mMaximum > mMinimum && mThumb.Contains(inX, inY))
    {
        return eGUI_ScrollPart_Thumb;
    }
    // The thumb lies inside the track, so the track can be tested only after it.
    return mTrack.Contains(inX, inY) ? eGUI_ScrollPart_Track : eGUI_ScrollPart_None;
}

void GUI_ScrollBar::UpdateThumb()
{
    // An empty range would divide by zero below. The old thumb rectangle stays, but HitTest and
    // DrawThumb check the range as well and ignore it.
    if (mMaximum <= mMinimum)
    {
        return;
    }
    // A double keeps the product from overflowing, and the 0.5 rounds to the nearest pixel. With
    // the track at 19 to 147 the travel is 110, so value 20 in a range of 0 to 50 starts the thumb
    // at 19 + 44 = 63.
    const double travel = Length(mTrack) - cThumbLength;
    const int32_t start =
        Start(mTrack) +
        static_cast<int32_t>(travel * (mValue - mMinimum) / (mMaximum - mMinimum) + 0.5);
    const int32_t across0 = mVertical ? mTrack.left : mTrack.top;
    const int32_t across1 = mVertical ? mTrack.right : mTrack.bottom;
    mThumb = Rect(start, across0, start + cThumbLength, across1);
}

bool GUI_ScrollBar::IsBeforeThumb(Plt_Point inPoint) const
{
    return Along(inPoint) < Start(mThumb);
}

bool GUI_ScrollBar::IsAfterThumb(Plt_Point inPoint) const
{
    // A point exactly on the end counts as neither before nor after: for a thumb from 63 to 81, 62
    // is before, 82 is after and 81 is neither.
    return End(mThumb) < Along(inPoint);
}

// ---- Value

int32_t GUI_ScrollBar::ScrollBy(int32_t inDelta)
{
    int32_t value = mValue + inDelta;
    if (value < mMinimum)
    {
        value = mMinimum;
    }
    else if (value > mMaximum)
    {
        value = mMaximum;
    }
    // The panes must be told before mValue changes, because the number of steps is the difference
    // between the old and the new value. From 48 with a maximum of 50, a delta of 5 moves them by
    // 2 steps.
    NotifyLinkedPanes(value);
    mValue = value;
    UpdateThumb();
    InvalidatePart(eGUI_ScrollPart_Track);
    return mValue;
}

// The source has already moved, so it is left out; the other linked panes move by the same
// difference. The early return also ends the exchange when a pane reports a value the bar already
// has.
void GUI_ScrollBar::SetValueFrom(int32_t inValue, GUI_ScrollPane* inSource)
{
    if (inValue == mValue)
    {
        return;
    }
    NotifyLinkedPanesExcept(inValue, inSource);
    mValue = inValue;
    UpdateThumb();
    InvalidatePart(eGUI_ScrollPart_Track);
}

void GUI_ScrollBar::NotifyLinkedPanes(int32_t inNewValue)
{
    NotifyLinkedPanesExcept(inNewValue, nullptr);
}

void GUI_ScrollBar::NotifyLinkedPanesExcept(int32_t inNewValue, GUI_ScrollPane* inExcept)
{
    if (inNewValue == mValue)
    {
        return;
    }
    // Content moves against the value: going from 10 to 13 gives -3, which shifts content with a
    // 20-pixel unit up by 60 pixels.
    const int32_t steps = mValue - inNewValue;
    for (GUI_ScrollPane* pane : mLinkedPanes)
    {
        if (pane != inExcept)
        {
            pane->ScrollBySteps(mVertical ? 0 : steps, mVertical ? steps : 0);
        }
    }
}

// Links both ways, so that either side can undo the link when it is destroyed. Add a pane once: a
// second entry would move it twice for each change.
void GUI_ScrollBar::AddLinkedPane(GUI_ScrollPane* inPane)
{
    if (!Cmn_VERIFY(inPane))
    {
        return;
    }
    mLinkedPanes.push_back(inPane);
    inPane->SetScrollBar(mVertical, this);
}

// Drops every entry for the pane but leaves the pane's own pointer to this bar, as suits a call
// from the pane's destructor.
void GUI_ScrollBar::RemoveLinkedPane(GUI_ScrollPane* inPane)
{
    std::erase(mLinkedPanes, inPane);
}

// Takes page, value and maximum from the pane as it stands, so an owner with a range of its own
// has to set it afterwards. A pane without content is linked and nothing more.
void GUI_ScrollBar::AttachScrollPane(GUI_ScrollPane* inPane)
{
    if (!inPane || !Cmn_VERIFY(inPane->GetContent()))
    {
        AddLinkedPane(inPane);
        return;
    }
    AddLinkedPane(inPane);
    const int32_t unit = inPane->GetUnit(mVertical);
    // GetUnit answers at least 1, so the division holds. A pane 200 high over content 1000 high
    // with a unit of 20 gives page 10 and maximum 50 - 10 = 40.
    mPage = (mVertical ? inPane->GetHeight() : inPane->GetWidth()) / unit;
    const Plt_Point steps = inPane->GetScrollOffsetSteps();
    mValue = mVertical ? steps.y : steps.x;
    mMaximum = std::max(
        mMinimum,
        (mVertical ? inPane->GetContentHeight() : inPane->GetContentWidth()) / unit - mPage);
    UpdateThumb();
    Invalidate(false, true);
}

void GUI_ScrollBar::InvalidatePart(int32_t inPart)
{
    // Callers may pass a hover or pressed part that is none without checking it first.
    if (inPart == eGUI_ScrollPart_None || inPart > eGUI_ScrollPart_Track)
    {
        return;
    }
    // A moved thumb has to be erased at its old place and drawn at the new one, and the track
    // covers both. The parts are relative to the pane, hence the offset by the window rectangle.
    const Plt_Rect& part =
        GetPartRect(inPart == eGUI_ScrollPart_Thumb ? eGUI_ScrollPart_Track : inPart);
    InvalidateArea(part.Offset(mWindowRect.left, mWindowRect.top), false, true);
}

// ---- Mouse and keys

void GUI_ScrollBar::Act(int32_t inPart)
{
    switch (inPart)
    {
    case eGUI_ScrollPart_PageBack:
        // Paging keeps one step of the old view: a page of 10 moves by 9.
        ScrollBy(1 - mPage);
        break;
    case eGUI_ScrollPart_PageForward:
        ScrollBy(mPage - 1);
        break;
    case eGUI_ScrollPart_LineBack:
        ScrollBy(-1);
        break;
    case eGUI_ScrollPart_LineForward:
        ScrollBy(1);
        break;
    case eGUI_ScrollPart_Track:
        PageTowardPoint();
        break;
    default:
        break;
    }
}

// mTrackDirection is fixed at the press. Without it, a page that carries the thumb past the
// pointer would be followed by one back, and the thumb would swing to and fro while the button is
// held.
void GUI_ScrollBar::PageTowardPoint()
{
    // Paging stops once the thumb has reached the pointer, and never turns back.
    if (IsBeforeThumb(mTrackPress) && mTrackDirection == 0)
    {
        ScrollBy(1 - mPage);
    }
    else if (IsAfterThumb(mTrackPress) && mTrackDirection == 1)
    {
        ScrollBy(mPage - 1);
    }
}

bool GUI_ScrollBar::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    const int32_t part = HitTest(inX, inY);
    mArmedPart = mPressedPart = part;
    // LookOf prefers hover to armed, so the hover has to go for the pressed look to show.
    mHoverPart = eGUI_ScrollPart_None;
    if (part == eGUI_ScrollPart_None)
    {
        return true;
    }
    if (part == eGUI_ScrollPart_Thumb)
    {
        // A drag measures from this point and value and needs no repeat timer, so this branch
        // returns before one is set.
        mThumbPress = {inX, inY};
        mValueAtPress = mValue;
        InvalidatePart(eGUI_ScrollPart_Track);
        return true;
    }
    InvalidatePart(part);
    if (part == eGUI_ScrollPart_Track)
    {
        mTrackPress = {inX, inY};
        // Has to be settled before Act, which may move the thumb past the pointer.
        mTrackDirection = IsBeforeThumb(mTrackPress) ? 0 : 1;
    }
    Act(part);
    mRepeatRestarted = false;
    if (mTimerID != 0)
    {
        mOwner->KillPaneTimer(this, mTimerID);
    }
    mTimerID = mOwner->SetPaneTimer(this, cFirstRepeat);
    return true;
}

void GUI_ScrollBar::OnTimer(uint32_t)
{
    // While the pointer has left the armed part, mArmedPart is none and Act does nothing, yet the
    // timer runs on so the repeat can resume.
    Act(mArmedPart);
    if (!mRepeatRestarted && mTimerID != 0)
    {
        // Only the first tick changes the interval; the flag is cleared by the next press.
        mRepeatRestarted = true;
        mOwner->RestartPaneTimer(this, mTimerID, cNextRepeats);
    }
}

void GUI_ScrollBar::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    // Mirrors OnLButtonDown: a press on the thumb or on nothing started no timer.
    if (mPressedPart != eGUI_ScrollPart_None && mPressedPart != eGUI_ScrollPart_Thumb)
    {
        if (Cmn_VERIFY(mTimerID))
        {
            mOwner->KillPaneTimer(this, mTimerID);
        }
        mTimerID = 0;
    }
    InvalidatePart(mPressedPart);
    mArmedPart = mPressedPart = eGUI_ScrollPart_None;
}

void GUI_ScrollBar::DragThumb(int32_t inX, int32_t inY)
{
    const int32_t travel = Length(mTrack) - cThumbLength;
    if (travel <= 0)
    {
        return;
    }
    const int32_t moved = Along({inX, inY}) - Along(mThumbPress);
    // The target is worked out from the press, not from the last move, so rounding does not add
    // up. With range 50, travel 110 and value 20 at the press, 33 pixels give 15 and a target of
    // 35; subtracting mValue turns that into the delta ScrollBy wants.
    ScrollBy((mMaximum - mMinimum) * moved / travel + mValueAtPress - mValue);
}

void GUI_ScrollBar::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    const int32_t part = HitTest(inX, inY);
    const Plt_Point point{inX, inY};
    switch (mPressedPart)
    {
    case eGUI_ScrollPart_Thumb:
        DragThumb(inX, inY);
        break;
    case eGUI_ScrollPart_Track:
        // Paging follows the pointer as long as it stays on the track, on the side of the thumb
        // where the press began; elsewhere it pauses.
        if (part == eGUI_ScrollPart_Track && ((IsBeforeThumb(point) && mTrackDirection == 0) ||
                                              (IsAfterThumb(point) && mTrackDirection == 1)))
        {
            mTrackPress = point;
            mArmedPart = eGUI_ScrollPart_Track;
        }
        else
        {
            mArmedPart = eGUI_ScrollPart_None;
        }
        InvalidatePart(eGUI_ScrollPart_Track);
        break;
    case eGUI_ScrollPart_None:
        // Hover is followed only while nothing is pressed, and the two parts are repainted only on
        // a change.
        if (part != mHoverPart)
        {
            const int32_t old = mHoverPart;
            mHoverPart = part;
            InvalidatePart(old);
            InvalidatePart(part);
        }
        break;
    default:
        // A repeat pauses while the pointer is off the button.
        mArmedPart = part == mPressedPart ? mPressedPart : eGUI_ScrollPart_None;
        InvalidatePart(mPressedPart);
        break;
    }
}

void GUI_ScrollBar::OnMouseLeave()
{
    if (mHoverPart != eGUI_ScrollPart_None)
    {
        InvalidatePart(mHoverPart);
        mHoverPart = eGUI_ScrollPart_None;
    }
}

bool GUI_ScrollBar::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl || inScrollCode < 0 || inScrollCode > eGUI_Scroll_End)
    {
        return false;
    }
    const bool forward = (inScrollCode & cGUI_ScrollForward) != 0;
    // The comparisons rely on the order of the codes: line, then page, then start and end. The
    // forward bit picks the direction within each pair.
    if (inScrollCode <= eGUI_Scroll_Down)
    {
        ScrollBy(forward ? 1 : -1);
    }
    else if (inScrollCode <= eGUI_Scroll_PageDown)
    {
        ScrollBy(forward ? mPage - 1 : 1 - mPage);
    }
    else if (forward)
    {
        ScrollToEnd();
    }
    else
    {
        ScrollToStart();
    }
    return true;
}

// ---- Drawing

GUI_Bitmap* GUI_ScrollBar::Image(int32_t inPart, int32_t inLook) const
{
    // inPart runs from 1 to 5: the pressed thumb is (5 - 1) * 3 + 2 = 14, the last entry before
    // the track.
    return mImages[static_cast<size_t>((inPart - 1) * 3 + inLook)];
}

int32_t GUI_ScrollBar::LookOf(int32_t inPart) const
{
    return inPart == mHoverPart ? 1 : inPart == mArmedPart ? 2 : 0;
}

void GUI_ScrollBar::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (!dc)
    {
        return;
    }
    // The track picture runs behind the buttons too, so it goes first, then the buttons, and the
    // thumb on top.
    DrawTrack(dc, nullptr);
    for (int32_t part = eGUI_ScrollPart_PageBack; part <= eGUI_ScrollPart_LineForward; ++part)
    {
        const Plt_Rect& rect = GetPartRect(part);
        if (Meets(rect, mUpdateRect))
        {
            Image(part, LookOf(part))
                ->Draw(dc, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0);
        }
    }
    if (Meets(mThumb, mUpdateRect))
    {
        DrawThumb(dc, nullptr);
    }
}

void GUI_ScrollBar::DrawThumb(Plt_DC* inDC, Plt_DC* inMemDC)
{
    if (mMaximum <= mMinimum)
    {
        return;
    }
    // The picture reaches past the thumb by its shadow.
    const int32_t width = mThumb.Width() + (mVertical ? 2 : 5);
    // A vertical thumb of 18 pixels is drawn 23 high, while hit-testing and paging keep to the 18.
    const int32_t height = mThumb.Height() + (mVertical ? 5 : 2);
    Image(eGUI_ScrollPart_Thumb, LookOf(eGUI_ScrollPart_Thumb))
        ->Draw(inDC, mThumb.left, mThumb.top, width, height, 0, 0, inMemDC);
}

void GUI_ScrollBar::DrawTrack(Plt_DC* inDC, Plt_DC* inMemDC)
{
    GUI_Bitmap* image = mImages[cTrackImage];
    const Plt_Rect& lineBack = GetPartRect(eGUI_ScrollPart_LineBack);
    // The buttons sit 2 pixels in from the edge, so this widens the track picture to the full
    // thickness.
    const int32_t across0 = (mVertical ? lineBack.left : lineBack.top) - 2;
    const int32_t across1 = (mVertical ? lineBack.right : lineBack.bottom) + 2;
    // One piece of the image: inLength pixels from inAlong, from the image's row (column) inSource.
    const auto piece = [&](int32_t inAlong, int32_t inLength, int32_t inSource)
    {
        if (inLength <= 0)
        {
            return;
        }
        const Plt_Rect r = Rect(inAlong, across0, inAlong + inLength, across1);
        image->Draw(inDC, r.left, r.top, r.Width(), r.Height(), mVertical ? 0 : inSource,
                    mVertical ? inSource : 0, inMemDC);
    };
    // The top cap runs to 8 pixels past line-back, the bottom cap from 8 before line-forward to
    // the end of the bar. In the 200-pixel example they cover 0 to 26 and 140 to 200.
    const int32_t topCapStart = Start(lineBack) - 2;
    const int32_t topCap = End(lineBack) + 8 - topCapStart;
    const int32_t bottomCapStart = Start(GetPartRect(eGUI_ScrollPart_LineForward)) - 8;
    const int32_t bottomCap = End(GetPartRect(eGUI_ScrollPart_PageForward)) + 2 - bottomCapStart;
    piece(topCapStart, topCap, 0);
    piece(bottomCapStart, bottomCap, mTrackImageLength - bottomCap);
    const int32_t band = mTrackImageLength - topCap - bottomCap;
    if (band <= 0)
    {
        return; // an image too short for its caps has no middle to repeat
    }
    // The track begins 1 pixel after line-back, so 7 more meets the cap's 8. With caps of 26 and
    // 60 and a 100-pixel picture the band is 14, and the gap from 26 to 140 takes eight bands and
    // a last piece of 2.
    const int32_t middleEnd = Start(mTrack) + 7 + Length(mTrack) - 14;
    for (int32_t along = Start(mTrack) + 7; along < middleEnd; along += band)
    {
        piece(along, std::min(band, middleEnd - along), topCap);
    }
}
