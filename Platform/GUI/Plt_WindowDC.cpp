/*
 * Draws into the display's frame buffer, translating viewport and clip between window and screen
 * coordinates. Plt_ClientDC and Plt_PaintDC open a context in their constructors and close it in
 * their destructors. Uses of a shared own DC must nest, because each Open hands out the previous
 * state and the matching Close puts it back.
 */
#include "Platform/GUI/Plt_WindowDC.h"

#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <utility>

Plt_WindowDC::Plt_WindowDC(Plt_Window& inWindow)
    : Plt_DC(&Plt_WindowSystem::Get()->Display().FrameBuffer()), mWindow(inWindow)
{
}

Plt_Point Plt_WindowDC::Origin() const
{
    return mWindow.ClientToScreen({0, 0});
}

Plt_Point Plt_WindowDC::SetViewportOrg(int32_t inX, int32_t inY)
{
    const Plt_Point origin = Origin();
    // With the window at (100, 50), an origin of (5, 5) is kept as (105, 55) in the base class.
    const Plt_Point before = Plt_DC::SetViewportOrg(origin.x + inX, origin.y + inY);
    return {before.x - origin.x, before.y - origin.y};
}

Plt_Point Plt_WindowDC::GetViewportOrg() const
{
    const Plt_Point origin = Origin();
    const Plt_Point now = Plt_DC::GetViewportOrg();
    return {now.x - origin.x, now.y - origin.y};
}

EPlt_RegionKind Plt_WindowDC::SelectClipRgn(const Plt_Region* inClientRegion)
{
    // The caller's region can only narrow mSystem; null returns to mSystem, not to unlimited
    // drawing.
    Plt_Region clip = mSystem;
    if (inClientRegion)
    {
        mUserClip = *inClientRegion;
        Plt_Region onScreen = *inClientRegion;
        const Plt_Point origin = Origin();
        onScreen.Offset(origin.x, origin.y);
        clip.Combine(clip, onScreen, ePlt_RegionCombine_And);
    }
    else
    {
        mUserClip.reset();
    }
    return Plt_DC::SelectClipRgn(&clip);
}

int Plt_WindowDC::GetClipRgn(Plt_Region& outClientRegion) const
{
    if (Plt_DC::GetClipRgn(outClientRegion) != 1)
    {
        // Without a selected clip the system limit is the answer, so there is always a region to
        // report.
        outClientRegion = mSystem;
    }
    const Plt_Point origin = Origin();
    outClientRegion.Offset(-origin.x, -origin.y);
    return 1;
}

Plt_WindowDC::Scope Plt_WindowDC::Open(const Plt_Region* inClientArea)
{
    Scope previous{mSystem, mUserClip, GetViewportOrg()};
    mSystem = mWindow.mVisible;
    if (inClientArea)
    {
        Plt_Region area = *inClientArea;
        const Plt_Point origin = Origin();
        area.Offset(origin.x, origin.y);
        mSystem.Combine(mSystem, area, ePlt_RegionCombine_And);
    }
    SetViewportOrg(0, 0);
    SelectClipRgn(nullptr);
    return previous;
}

void Plt_WindowDC::Close(Scope&& inPrevious)
{
    if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
    {
        // Reports the whole area open to this use, and must come before mSystem is replaced.
        system->AddDirty(mSystem);
    }
    mSystem = std::move(inPrevious.system);
    SetViewportOrg(inPrevious.viewport.x, inPrevious.viewport.y);
    // Needs the restored mSystem, from which it builds the clip.
    SelectClipRgn(inPrevious.clip ? &*inPrevious.clip : nullptr);
}

Plt_ClientDC::Plt_ClientDC(Plt_Window& inWindow)
{
    mDC = inWindow.OwnDC();
    if (!mDC)
    {
        mDC = &mOwn.emplace(inWindow);
    }
    mPrevious = mDC->Open(nullptr);
}

Plt_ClientDC::~Plt_ClientDC()
{
    mDC->Close(std::move(mPrevious));
}

Plt_PaintDC::Plt_PaintDC(Plt_Window& inWindow)
{
    mDC = inWindow.OwnDC();
    if (!mDC)
    {
        mDC = &mOwn.emplace(inWindow);
    }
    const Plt_Region client(inWindow.GetClientRect());
    // Taken before the validation below empties the update region. As that happens before
    // painting, anything invalidated while painting stays pending for the next kWM_Paint.
    mPaintRegion.Combine(inWindow.GetUpdateRgn(), client, ePlt_RegionCombine_And);
    mPaintRect = mPaintRegion.Box();
    inWindow.ValidateRect(nullptr);
    mPrevious = mDC->Open(&mPaintRegion);
}

Plt_PaintDC::~Plt_PaintDC()
{
    mDC->Close(std::move(mPrevious));
}
