#include "Platform/GUI/Plt_Region.h"

void Plt_Region::SetRect(const Plt_Rect& inRect)
{
    mRects.clear();
    if (!inRect.IsEmpty())
    {
        mRects.push_back(inRect);
    }
}

EPlt_RegionKind Plt_Region::Kind() const
{
    return mRects.empty()       ? ePlt_RegionKind_Null
           : mRects.size() == 1 ? ePlt_RegionKind_Simple
                                : ePlt_RegionKind_Complex;
}

// Cuts the hole out of the rectangle: up to four pieces, bands above and below the hole at full
// width and the parts left and right of it.
void Plt_Region::Subtract(const Plt_Rect& inRect, const Plt_Rect& inHole,
                          std::vector<Plt_Rect>& outPieces)
{
    const Plt_Rect common = inRect.Intersect(inHole);
    if (common.IsEmpty())
    {
        outPieces.push_back(inRect);
        return;
    }
    if (inRect.top < common.top)
    {
        outPieces.push_back({inRect.left, inRect.top, inRect.right, common.top});
    }
    if (inRect.left < common.left)
    {
        outPieces.push_back({inRect.left, common.top, common.left, common.bottom});
    }
    if (common.right < inRect.right)
    {
        outPieces.push_back({common.right, common.top, inRect.right, common.bottom});
    }
    if (common.bottom < inRect.bottom)
    {
        outPieces.push_back({inRect.left, common.bottom, inRect.right, inRect.bottom});
    }
}

std::vector<Plt_Rect> Plt_Region::Minus(const std::vector<Plt_Rect>& inRects,
                                        const std::vector<Plt_Rect>& inHoles)
{
    std::vector<Plt_Rect> result = inRects;
    std::vector<Plt_Rect> next;
    for (const Plt_Rect& hole : inHoles)
    {
        next.clear();
        for (const Plt_Rect& r : result)
        {
            Subtract(r, hole, next);
        }
        result.swap(next);
    }
    return result;
}

// Joins neighbours that share a full edge, so that a region which is one rectangle is kept as
// one (its kind is then Simple, as the Windows regions answer).
void Plt_Region::Merge()
{
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < mRects.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < mRects.size() && !merged; ++j)
            {
                Plt_Rect& a = mRects[i];
                const Plt_Rect& b = mRects[j];
                if (a.left == b.left && a.right == b.right &&
                    (a.bottom == b.top || b.bottom == a.top))
                {
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                    merged = true;
                }
                else if (a.top == b.top && a.bottom == b.bottom &&
                         (a.right == b.left || b.right == a.left))
                {
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                    merged = true;
                }
                if (merged)
                {
                    mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(j));
                }
            }
        }
    }
}

EPlt_RegionKind Plt_Region::Combine(const Plt_Region& inFirst, const Plt_Region& inSecond,
                                    EPlt_RegionCombine inMode)
{
    std::vector<Plt_Rect> result;
    switch (inMode)
    {
    case ePlt_RegionCombine_And:
        // The inputs do not overlap themselves, so neither do the pairwise intersections.
        for (const Plt_Rect& a : inFirst.mRects)
        {
            for (const Plt_Rect& b : inSecond.mRects)
            {
                const Plt_Rect common = a.Intersect(b);
                if (!common.IsEmpty())
                {
                    result.push_back(common);
                }
            }
        }
        break;
    case ePlt_RegionCombine_Or:
        result = Minus(inFirst.mRects, inSecond.mRects);
        result.insert(result.end(), inSecond.mRects.begin(), inSecond.mRects.end());
        break;
    case ePlt_RegionCombine_Xor:
        result = Minus(inFirst.mRects, inSecond.mRects);
        for (const Plt_Rect& r : Minus(inSecond.mRects, inFirst.mRects))
        {
            result.push_back(r);
        }
        break;
    case ePlt_RegionCombine_Diff:
        result = Minus(inFirst.mRects, inSecond.mRects);
        break;
    case ePlt_RegionCombine_Copy:
        result = inFirst.mRects;
        break;
    default:
        return ePlt_RegionKind_Error;
    }
    mRects.swap(result);
    Merge();
    return Kind();
}

Plt_Rect Plt_Region::Box() const
{
    if (mRects.empty())
    {
        return {};
    }
    Plt_Rect box = mRects.front();
    for (const Plt_Rect& r : mRects)
    {
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    }
    return box;
}

bool Plt_Region::ContainsPoint(int32_t inX, int32_t inY) const
{
    for (const Plt_Rect& r : mRects)
    {
        if (r.Contains(inX, inY))
        {
            return true;
        }
    }
    return false;
}

bool Plt_Region::IntersectsRect(const Plt_Rect& inRect) const
{
    for (const Plt_Rect& r : mRects)
    {
        if (!r.Intersect(inRect).IsEmpty())
        {
            return true;
        }
    }
    return false;
}

void Plt_Region::Offset(int32_t inDX, int32_t inDY)
{
    for (Plt_Rect& r : mRects)
    {
        r = r.Offset(inDX, inDY);
    }
}

bool Plt_Region::SamePixels(const Plt_Region& inOther) const
{
    return Minus(mRects, inOther.mRects).empty() && Minus(inOther.mRects, mRects).empty();
}
