// A level meter: a bar of LEDs drawn from pictures, with a one-LED peak and a clip colour, showing
// what its source reads. A meter does not poll: the page calls Refresh(true) on each meter-data
// event, and the meter then paints only the LEDs that changed, straight to the screen. What the
// screen shows (top, peak, clip) is kept as pixel lengths from the start of the bar: the bottom of
// a vertical meter, the right end of a horizontal one. Main thread only.
#pragma once

#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_MeterScale;

class GUI_StripMeter : public GUI_Pane
{
public:
    enum EOrientation : int32_t
    {
        eOrientation_Vertical = 0,
        eOrientation_Horizontal = 1,
    };

    GUI_StripMeter(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                   GUI_MeterScale& inScale, int32_t inOrientation);

    // Not owned; null hides the meter.
    virtual void SetSource(GUI_MeterSource* inSource);
    virtual void UpdateGeometry() = 0;
    // The lit length, in pixels, of a raw level (a base-2 logarithm in 1/131,072).
    virtual int32_t LevelToPixels(int32_t inLevel) const;

    int32_t GetTopMeter() const { return mTopMeter; }
    int32_t GetPeakMeter() const { return mPeakMeter; }
    bool GetIsClipped() const { return mIsClipped; }

protected:
    void ClearShown();

    GUI_MeterSource* mSource = nullptr;
    int32_t mOrientation;
    int32_t mLEDCount = 1;
    GUI_MeterScale* mScale;
    bool mIsClipped = false;
    int32_t mTopMeter = 0;
    int32_t mPeakMeter = 0;
    int32_t mPitch = 1;
};

class GUI_StripLEDMeter : public GUI_StripMeter
{
public:
    using GUI_StripMeter::GUI_StripMeter;

    void OnDraw() override;
    void OnPageShown() override;
    void Refresh(bool inNow) override;
    void SetSource(GUI_MeterSource* inSource) override;
    void UpdateGeometry() override;

    const Plt_Rect& GetLEDRect() const { return mLEDRect; }

protected:
    // LED states of a bar's pieces.
    enum ELEDState : int32_t
    {
        eLEDState_Unchanged = 0,
        eLEDState_Background = 1,
        eLEDState_Lit = 2,
        eLEDState_Clip = 3,
    };
    // Copies the piece of the bar from inStart to inEnd pixels (from the bar's start) in the
    // state's picture to the screen.
    virtual void PaintPiece(int32_t inState, int32_t inStart, int32_t inEnd);

private:
    GUI_Bitmap* ImageOf(int32_t inState) const;
    // The piece's rectangle in the pane.
    Plt_Rect PieceRect(int32_t inStart, int32_t inEnd) const;

    GUI_Bitmap* mBackground = nullptr;
    GUI_Bitmap* mLEDs = nullptr;
    GUI_Bitmap* mClipLEDs = nullptr;
    Plt_Rect mLEDRect{};
};
