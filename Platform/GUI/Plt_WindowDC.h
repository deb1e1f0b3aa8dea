// The screen device context of a window: draws straight into the display's frame buffer, in the
// window's client coordinates, never outside what of the window can be seen (its system region:
// the visible region, during a paint also cut to the update region). Whatever a window draws is
// presented at the end of the queue's pass.
//
// The caller's own clip region and viewport origin are in client coordinates and always stay
// inside the system region. Plt_ClientDC and Plt_PaintDC give one for a scope, the way GetDC and
// BeginPaint do; a window of an own-DC class hands out the same context every time, so what is
// selected into it stays.
#pragma once

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Window.h"

#include <optional>

class Plt_WindowDC : private Plt_DC
{
public:
    explicit Plt_WindowDC(Plt_Window& inWindow);

    // Drawing, in client coordinates.
    using Plt_DC::AlphaBlend;
    using Plt_DC::BitBlt;
    using Plt_DC::DrawText;
    using Plt_DC::ExcludeClipRect;
    using Plt_DC::FillRect;
    using Plt_DC::FillSolidRect;
    using Plt_DC::FrameRect;
    using Plt_DC::GetBkColor;
    using Plt_DC::GetBkMode;
    using Plt_DC::GetClipBox;
    using Plt_DC::GetCurrentPosition;
    using Plt_DC::GetFont;
    using Plt_DC::GetPixel;
    using Plt_DC::GetTextColor;
    using Plt_DC::GetTextExtent;
    using Plt_DC::GetTextMetrics;
    using Plt_DC::IntersectClipRect;
    using Plt_DC::LineTo;
    using Plt_DC::MoveTo;
    using Plt_DC::PatBlt;
    using Plt_DC::PtVisible;
    using Plt_DC::Rectangle;
    using Plt_DC::RectVisible;
    using Plt_DC::SelectBrush;
    using Plt_DC::SelectFont;
    using Plt_DC::SelectPen;
    using Plt_DC::SetBkColor;
    using Plt_DC::SetBkMode;
    using Plt_DC::SetPixel;
    using Plt_DC::SetTextAlign;
    using Plt_DC::SetTextColor;
    using Plt_DC::StretchBlt;
    using Plt_DC::TextOut;
    using Plt_DC::TransparentBlt;

    // The viewport origin relative to the client area's top-left.
    Plt_Point SetViewportOrg(int32_t inX, int32_t inY);
    Plt_Point GetViewportOrg() const;
    // A region in client coordinates (null: none), always cut to the system region.
    EPlt_RegionKind SelectClipRgn(const Plt_Region* inClientRegion);
    // 1 with the clip region in client coordinates (the system region when none was selected).
    int GetClipRgn(Plt_Region& outClientRegion) const;
    // The context as the source of a blit (the frame buffer at the window's place).
    const Plt_DC& Source() const { return *this; }
    Plt_Window& Window() const { return mWindow; }

private:
    friend class Plt_ClientDC;
    friend class Plt_PaintDC;

    struct Scope
    {
        Plt_Region system;
        std::optional<Plt_Region> clip;
        Plt_Point viewport;
    };

    // Opens the context over a part of the window (client coordinates; the visible region when
    // null) and answers what it replaced; Close gives it back and records the drawing.
    Scope Open(const Plt_Region* inClientArea);
    void Close(Scope&& inPrevious);
    Plt_Point Origin() const;

    Plt_Window& mWindow;
    Plt_Region mSystem;                  // screen coordinates
    std::optional<Plt_Region> mUserClip; // client coordinates
};

// GetDC and ReleaseDC: the whole visible client area.
class Plt_ClientDC
{
public:
    explicit Plt_ClientDC(Plt_Window& inWindow);
    ~Plt_ClientDC();
    Plt_ClientDC(const Plt_ClientDC&) = delete;
    Plt_ClientDC& operator=(const Plt_ClientDC&) = delete;

    Plt_WindowDC& DC() { return *mDC; }
    Plt_WindowDC* operator->() { return mDC; }

private:
    std::optional<Plt_WindowDC> mOwn;
    Plt_WindowDC* mDC;
    Plt_WindowDC::Scope mPrevious;
};

// BeginPaint and EndPaint: takes the update region (it is validated) and draws only in it.
class Plt_PaintDC
{
public:
    explicit Plt_PaintDC(Plt_Window& inWindow);
    ~Plt_PaintDC();
    Plt_PaintDC(const Plt_PaintDC&) = delete;
    Plt_PaintDC& operator=(const Plt_PaintDC&) = delete;

    Plt_WindowDC& DC() { return *mDC; }
    Plt_WindowDC* operator->() { return mDC; }
    // The bounds of the area to paint, in client coordinates.
    const Plt_Rect& PaintRect() const { return mPaintRect; }
    const Plt_Region& PaintRegion() const { return mPaintRegion; }

private:
    std::optional<Plt_WindowDC> mOwn;
    Plt_WindowDC* mDC;
    Plt_WindowDC::Scope mPrevious;
    Plt_Region mPaintRegion;
    Plt_Rect mPaintRect;
};
