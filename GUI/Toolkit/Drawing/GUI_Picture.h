// One picture the user chose (the system-configuration pane's own picture), loaded from a file and
// drawn scaled into a rectangle. PNG files are read with libpng; .bmp files carry their pixels raw
// or as one block of the image pack's codec. A file that is damaged, too large or of an unknown
// kind is refused whole, with a line in the run log: a picture is never half-loaded.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_Bitmap.h"

#include <cstdint>
#include <memory>

class Plt_DC;

class GUI_Picture
{
public:
    // Files above this size, and pictures above this many pixels a side, are refused.
    static constexpr uint64_t cMaxFileBytes = 64u << 20;
    static constexpr int32_t cMaxSide = 8192;

    // False when the file does not open (the picture held so far stays) or is refused (none is
    // held afterwards).
    bool LoadFromFile(const Cmn_String& inPath);
    bool IsLoaded() const { return mPicture != nullptr; }
    void Release() { mPicture.reset(); }
    // (0, 0) when none is held. Pictures are measured in device pixels whatever the context.
    Plt_Size GetSizeInPixels(const Plt_DC* inDC) const;
    // Scales the picture into the rectangle; an all-zero rectangle draws it at its own size at
    // (0, 0). Without a picture nothing is drawn and the answer is false.
    bool Render(Plt_DC* inDC, int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom,
                const Plt_Rect* inBounds);

private:
    // Premultiplied alpha, ready for the blend.
    std::unique_ptr<Plt_Bitmap> mPicture;
};
