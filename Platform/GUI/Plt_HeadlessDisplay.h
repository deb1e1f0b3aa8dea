// The display without a screen: the window's contents live in memory, input is synthetic.
// Tests and screenshot tools drive the GUI through it.
#pragma once

#include "Platform/GUI/Plt_Display.h"

class Plt_HeadlessDisplay : public Plt_Display
{
public:
    explicit Plt_HeadlessDisplay(int32_t inWidth = kWidth, int32_t inHeight = kHeight);

    // Copies the rectangle of the frame buffer to the screen.
    void Present(const Plt_Rect& inRect) override;
    bool SaveScreenshot(const std::string& inPath, std::string* outWhy = nullptr) const override;

    // What the window shows: only what was presented.
    const Plt_Bitmap& Screen() const { return mScreen; }
    int PresentCount() const { return mPresentCount; }
    // Queues synthetic input as the window would receive it.
    void Inject(const Plt_RawInput& inInput) { Feed(inInput); }

private:
    Plt_Bitmap mScreen;
    int mPresentCount = 0;
};
