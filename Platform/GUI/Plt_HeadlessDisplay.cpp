#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Png.h"

Plt_HeadlessDisplay::Plt_HeadlessDisplay(int32_t inWidth, int32_t inHeight)
    : Plt_Display(inWidth, inHeight), mScreen(inWidth, inHeight)
{
}

void Plt_HeadlessDisplay::Present(const Plt_Rect& inRect)
{
    Plt_DC screen(&mScreen);
    const Plt_DC frame(&FrameBuffer());
    const Plt_Rect r = inRect.Intersect(mScreen.Bounds());
    screen.BitBlt(r.left, r.top, r.Width(), r.Height(), frame, r.left, r.top);
    ++mPresentCount;
}

bool Plt_HeadlessDisplay::SaveScreenshot(const std::string& inPath, std::string* outWhy) const
{
    return Plt_Png::Write(mScreen, inPath, Plt_Png::eAlpha_None, outWhy);
}
