// A picture of the GUI's window in a 24-bit bitmap file. The program that has the window (the GUI)
// installs it as the capture source; in a program without one the capture fails.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <vector>

class COREKIT_API LS_CaptureSource
{
public:
    virtual ~LS_CaptureSource();
    // The window's title and the size of its client area; false when there is no window.
    virtual bool GetWindow(Cmn_String& outTitle, int32_t& outWidth, int32_t& outHeight) = 0;
    // The client area's pixels, top row first, each 0x00RRGGBB; false when they cannot be read.
    virtual bool CopyPixels(std::vector<uint32_t>& outPixels) = 0;
};

namespace LS_Startel
{
// Installs the capture source (null: none) and returns the previous one.
COREKIT_API LS_CaptureSource* SetCaptureSource(LS_CaptureSource* inSource);
// Writes the window's picture to the file inPath (".bmp" added unless it ends so). An empty path
// is the system drive's root; a path ending in "/" names a folder, in which the file is named
// after the window's title and the time. The file is replaced whole or left as it was.
COREKIT_API bool ScreenCapture(Cmn_String inPath);
} // namespace LS_Startel
