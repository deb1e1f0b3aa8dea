// Scroll bars drawn entirely from pictures of the bitmap cache. A bar works in steps (one step is
// the content's scroll unit on the bar's axis) and drives the scroll panes linked to it, which
// then scroll together. Besides the two line buttons each bar has two page buttons; holding a
// button or the track repeats its action on a pane timer: the first repeat 330 ms after the press,
// then every 55 ms.
//
// From the start of the bar: line-back arrow, track with thumb, line-forward, page-back and
// page-forward buttons.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <array>
#include <cstdint>
#include <vector>

class GUI_Bitmap;
class GUI_ScrollPane;

// Part numbers of hit-testing, drawing and repeat.
enum EGUI_ScrollPart : int32_t
{
    eGUI_ScrollPart_None = 0,
    eGUI_ScrollPart_PageBack = 1,
    eGUI_ScrollPart_PageForward = 2,
    eGUI_ScrollPart_LineBack = 3,
    eGUI_ScrollPart_LineForward = 4,
    eGUI_ScrollPart_Thumb = 5,
    eGUI_ScrollPart_Track = 6,
};

class GUI_ScrollBar : public GUI_Pane
{
public:
    // Kills a running repeat, so that a bar torn down while a button is held gets no tick, and
    // leaves the linked panes without a bar.
    ~GUI_ScrollBar() override;

    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseLeave() override;
    void OnTimer(uint32_t inTimerID) override;

    virtual void AttachScrollPane(GUI_ScrollPane* inPane);
    virtual void AddLinkedPane(GUI_ScrollPane* inPane);
    // A linked pane that goes away.
    void RemoveLinkedPane(GUI_ScrollPane* inPane);
    virtual void DragThumb(int32_t inX, int32_t inY);
    virtual void UpdateThumb();
    virtual bool IsBeforeThumb(Plt_Point inPoint) const;
    virtual bool IsAfterThumb(Plt_Point inPoint) const;
    virtual void DrawThumb(Plt_DC* inDC, Plt_DC* inMemDC);
    virtual void DrawTrack(Plt_DC* inDC, Plt_DC* inMemDC);
    virtual void NotifyLinkedPanes(int32_t inNewValue);
    virtual void NotifyLinkedPanesExcept(int32_t inNewValue, GUI_ScrollPane* inExcept);

    // Clamped to the range; the linked panes follow. Answers the new value.
    int32_t ScrollBy(int32_t inDelta);
    // A scroll pane moved by itself: the value follows it, unclamped.
    void SetValueFrom(int32_t inValue, GUI_ScrollPane* inSource);
    void ScrollToStart() { ScrollBy(mMinimum - mValue); }
    void ScrollToEnd() { ScrollBy(mMaximum - mValue); }
    // Deferred, only while visible; parts 5 and 6 both mean the track.
    void InvalidatePart(int32_t inPart);
    // The part under the pane point, 0 for none.
    int32_t HitTest(int32_t inX, int32_t inY) const;

    // Owners that set the range themselves call InvalidatePart(6) afterwards.
    int32_t GetMinimum() const { return mMinimum; }
    int32_t GetMaximum() const { return mMaximum; }
    int32_t GetValue() const { return mValue; }
    int32_t GetPage() const { return mPage; }
    void SetMinimum(int32_t inMinimum) { mMinimum = inMinimum; }
    void SetMaximum(int32_t inMaximum) { mMaximum = inMaximum; }
    void SetPage(int32_t inPage) { mPage = inPage; }
    // While locked, scroll panes leave this bar's maximum and page alone.
    void SetRangeLocked(bool inLocked) { mRangeLocked = inLocked; }
    bool IsRangeLocked() const { return mRangeLocked; }
    bool IsVertical() const { return mVertical; }
    const Plt_Rect& GetPartRect(int32_t inPart) const;
    int32_t GetHoverPart() const { return mHoverPart; }
    int32_t GetArmedPart() const { return mArmedPart; }

protected:
    GUI_ScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                  bool inVertical);
    // The parts along the bar's length.
    void Layout();

private:
    // Rectangles built from (along, across) coordinates, so that one layout serves both axes.
    Plt_Rect Rect(int32_t inAlong0, int32_t inAcross0, int32_t inAlong1, int32_t inAcross1) const;
    int32_t Along(Plt_Point inPoint) const { return mVertical ? inPoint.y : inPoint.x; }
    int32_t Start(const Plt_Rect& inRect) const { return mVertical ? inRect.top : inRect.left; }
    int32_t End(const Plt_Rect& inRect) const { return mVertical ? inRect.bottom : inRect.right; }
    int32_t Length(const Plt_Rect& inRect) const { return End(inRect) - Start(inRect); }
    GUI_Bitmap* Image(int32_t inPart, int32_t inLook) const;
    int32_t LookOf(int32_t inPart) const;
    void Act(int32_t inPart);
    void PageTowardPoint();

    bool mVertical;
    // The shared pictures of this direction: parts 1 to 5 by look, then the track.
    std::array<GUI_Bitmap*, 16>& mImages;
    int32_t mMinimum = 0;
    int32_t mMaximum = 0;
    int32_t mValue = 0;
    int32_t mPage = 0;
    bool mRangeLocked = false;
    Plt_Rect mThumb;
    Plt_Rect mTrack;
    std::array<Plt_Rect, 4> mButtons; // parts 1 to 4
    int32_t mTrackImageLength = 0;
    Plt_Point mThumbPress;
    int32_t mValueAtPress = 0;
    Plt_Point mTrackPress;
    int32_t mTrackDirection = 0; // 0 toward the minimum, 1 toward the maximum
    int32_t mHoverPart = 0;
    int32_t mArmedPart = 0;
    int32_t mPressedPart = 0;
    bool mRepeatRestarted = false;
    uint32_t mTimerID = 0;
    std::vector<GUI_ScrollPane*> mLinkedPanes;
};

class GUI_VScrollBar : public GUI_ScrollBar
{
public:
    GUI_VScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    void SetHeight(int32_t inHeight) override;
};

class GUI_HScrollBar : public GUI_ScrollBar
{
public:
    GUI_HScrollBar(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);
    void SetWidth(int32_t inWidth) override;
};
