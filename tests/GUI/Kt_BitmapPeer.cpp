// A program that loads one image of the pack beside it, as the GUI program does at start-up, and
// prints its size: "-330: <width> x <height>".
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"

#include <cstdio>

int main()
{
    // Reports go to the run log only: the output is the answer.
    Cmn_Log::TraceInTerminal = false;
    Cmn_FolderFinder::Get()->Init(false, "");
    GUI_Bitmap* tab = gBitmapMap.GetBitmap(-330);
    if (!tab->Load())
    {
        return 1;
    }
    std::printf("-330: %d x %d\n", tab->GetWidth(), tab->GetHeight());
    return 0;
}
