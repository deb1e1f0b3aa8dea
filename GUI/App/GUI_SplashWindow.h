// The window that greets the user while the GUI starts: the splash picture in the middle of the
// screen (on the console's own machine its own picture) with, in test mode, the software's
// version in its corner. It stays above the windows that the start-up makes behind it; the
// start-up hides it and closes it once the GUI is in sync, and it deletes itself when its window
// is gone. Main thread only.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"

class GUI_SplashWindow : public CGUIPage
{
public:
    static constexpr int32_t cConsoleBitmap = -847;
    static constexpr int32_t cBitmap = -1157;
    static constexpr const char* cTitle = "Welcome to Tolva";

    // Creates and shows the window on the screen of inScreen's size; a window that cannot be made
    // is traced and the object stays, windowless.
    explicit GUI_SplashWindow(Plt_Size inScreen);

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;
    void PostNcDestroy() override;

private:
    int32_t mBitmapID;
};
