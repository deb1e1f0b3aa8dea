// A clip region: a set of pixels kept as a list of non-overlapping rectangles. Combining and
// the answers (complexity codes, combine modes) keep the Windows values, so region code written
// for the Windows model works unchanged.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <vector>

enum EPlt_RegionKind : int32_t
{
    ePlt_RegionKind_Error = 0,
    ePlt_RegionKind_Null = 1,    // empty
    ePlt_RegionKind_Simple = 2,  // one rectangle
    ePlt_RegionKind_Complex = 3, // more than one
};

enum EPlt_RegionCombine : int32_t
{
    ePlt_RegionCombine_And = 1,
    ePlt_RegionCombine_Or = 2,
    ePlt_RegionCombine_Xor = 3,
    ePlt_RegionCombine_Diff = 4,
    ePlt_RegionCombine_Copy = 5,
};

class Plt_Region
{
public:
    Plt_Region() = default;
    explicit Plt_Region(const Plt_Rect& inRect) { SetRect(inRect); }

    void SetRect(const Plt_Rect& inRect);
    void SetEmpty() { mRects.clear(); }

    // This region becomes inFirst combined with inSecond (inSecond is unused for Copy); either
    // may be this region itself. Answers the kind of the result.
    EPlt_RegionKind Combine(const Plt_Region& inFirst, const Plt_Region& inSecond,
                            EPlt_RegionCombine inMode);

    EPlt_RegionKind Kind() const;
    bool IsEmpty() const { return mRects.empty(); }
    // The smallest rectangle holding the region; all zero when it is empty.
    Plt_Rect Box() const;
    bool ContainsPoint(int32_t inX, int32_t inY) const;
    // Whether any pixel of the rectangle lies in the region.
    bool IntersectsRect(const Plt_Rect& inRect) const;
    void Offset(int32_t inDX, int32_t inDY);
    // Same pixels, whatever the rectangles.
    bool SamePixels(const Plt_Region& inOther) const;

    const std::vector<Plt_Rect>& Rects() const { return mRects; }

private:
    static void Subtract(const Plt_Rect& inRect, const Plt_Rect& inHole,
                         std::vector<Plt_Rect>& outPieces);
    static std::vector<Plt_Rect> Minus(const std::vector<Plt_Rect>& inRects,
                                       const std::vector<Plt_Rect>& inHoles);
    void Merge();

    std::vector<Plt_Rect> mRects;
};
