// A framed, titled section inside an options pane: a title bar, a frame, and the labels, one-pixel
// separator lines and two-state markers that the pane places in it. Every coordinate given to it
// is relative to the content origin: the frame's width across, the title bar's height down.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>

class GUI_Bitmap;

class GUI_OptionsSection : public GUI_Pane
{
public:
    // Label style bits; neither 1 nor 2 starts the text at x.
    enum : uint32_t
    {
        cLabel_RightAligned = 1, // the text ends at x
        cLabel_Centred = 2,      // centred on x
        cLabel_Title = 4,        // bold, white
        cLabel_Bold = 16,
    };
    static constexpr Plt_Colour cDefaultColour = Plt_RGB(107, 110, 118);
    static constexpr Plt_Colour cLabelColour = Plt_RGB(0x50, 0x53, 0x5C);
    static constexpr Plt_Colour cTitleColour = 0xFFFFFF;
    static constexpr int32_t cTrueMarkerBitmap = -985;
    static constexpr int32_t cFalseMarkerBitmap = -1109;

    // inBorderWidth 0: no frame (must be below 10); inTitleBarHeight 0: no title bar (else 7-29).
    GUI_OptionsSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       const Cmn_String& inTitle, int32_t inBorderWidth, int32_t inTitleBarHeight);

    void SetTitle(const Cmn_String& inTitle);
    const Cmn_String& GetTitle() const { return mTitle; }
    // Stores or replaces the label at the point.
    void AddLabel(const Cmn_String& inText, Plt_Point inPoint, uint32_t inFlags);
    void AddHorizontalLine(int32_t inY, int32_t inX1, int32_t inX2);
    void AddVerticalLine(int32_t inX, int32_t inY1, int32_t inY2);
    void SetMarker(Plt_Point inPoint, bool inValue);
    void SetColour(Plt_Colour inColour) { mColour = inColour; }

    // The same drawings made at once, for subclasses that draw more after the base.
    void DrawLabel(const Cmn_String& inText, Plt_Point inPoint, uint32_t inFlags);
    void DrawHorizontalLine(int32_t inY, int32_t inX1, int32_t inX2);
    void DrawVerticalLine(int32_t inX, int32_t inY1, int32_t inY2);
    void DrawMarker(Plt_Point inPoint, bool inValue);

    // Where a label's text box lies (pane coordinates).
    Plt_Rect GetLabelRect(const Cmn_String& inText, Plt_Point inPoint, uint32_t inFlags) const;
    Plt_Rect GetHorizontalLineRect(int32_t inY, int32_t inX1, int32_t inX2) const;
    Plt_Rect GetVerticalLineRect(int32_t inX, int32_t inY1, int32_t inY2) const;

    void OnDraw() override;

private:
    struct PointOrder
    {
        bool operator()(const Plt_Point& inA, const Plt_Point& inB) const
        {
            return std::tie(inA.x, inA.y) < std::tie(inB.x, inB.y);
        }
    };
    struct RectOrder
    {
        bool operator()(const Plt_Rect& inA, const Plt_Rect& inB) const
        {
            return std::tie(inA.left, inA.top, inA.right, inA.bottom) <
                   std::tie(inB.left, inB.top, inB.right, inB.bottom);
        }
    };
    struct Label
    {
        Cmn_String mText;
        uint32_t mFlags = 0;
    };

    int32_t mBorderWidth;
    int32_t mTitleBarHeight;
    Plt_Colour mColour = cDefaultColour;
    Cmn_String mTitle;
    std::map<Plt_Point, Label, PointOrder> mLabels;
    std::set<Plt_Rect, RectOrder> mSeparators;
    std::map<Plt_Point, bool, PointOrder> mMarkers;
    GUI_Bitmap* mTrueMarker = nullptr;
    GUI_Bitmap* mFalseMarker = nullptr;
};
