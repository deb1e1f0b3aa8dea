/*
 * Turns lists of meter segments into lookup tables from decibels to a share of full scale. Each
 * accessor returns one function-local static, built on first call, so every meter that asks shares
 * it. The table reads 0 until Build has run, so a meter checks IsBuilt first.
 */
#include "GUI/Strips/GUI_MeterScale.h"

GUI_MeterScale::GUI_MeterScale(std::vector<Segment> inSegments) : mSegments(std::move(inSegments))
{
}

GUI_MeterScale& GUI_MeterScale::Strip()
{
    static GUI_MeterScale sScale({{15, 0},
                                  {9, 8},
                                  {3, 8},
                                  {0, 8},
                                  {-3, 8},
                                  {-9, 9},
                                  {-15, 8},
                                  {-21, 8},
                                  {-30, 9},
                                  {-60.3f, 15}});
    return sScale;
}

GUI_MeterScale& GUI_MeterScale::HorizontalA()
{
    static GUI_MeterScale sScale({{42, 0}, {21, 5}, {12, 6}, {9, 6}, {6, 6}, {3, 6}, {0, 6}});
    return sScale;
}

GUI_MeterScale& GUI_MeterScale::HorizontalB()
{
    static GUI_MeterScale sScale({{80, 0}, {60, 5}, {30, 6}, {21, 6}, {12, 6}, {6, 6}, {0, 6}});
    return sScale;
}

void GUI_MeterScale::Build()
{
    // Runs from the bottom segment up, so base is the pixel count of all segments below.
    int32_t total = 0;
    for (size_t i = mSegments.size(); i-- > 0;)
    {
        Segment& segment = mSegments[i];
        segment.base = total;
        segment.upperBound = i == 0 ? 1e10f : mSegments[i - 1].threshold;
        segment.range = segment.upperBound - segment.threshold;
        total += segment.pixels;
    }
    for (int32_t i = 0; i < cTableSize; ++i)
    {
        const float dB = cLowestDB + i / 4.0f;
        mTable[i] = 0;
        for (size_t s = mSegments.size(); s-- > 0;)
        {
            const Segment& segment = mSegments[s];
            if (segment.threshold <= dB && dB < segment.upperBound)
            {
                // Interpolates linearly within the segment. In Strip, -15 dB (index 220) has 32 of
                // 81 pixels below it, giving 12945. The top segment has no pixels, so levels from
                // its threshold up read full scale.
                const float pixels =
                    segment.base + segment.pixels * (dB - segment.threshold) / segment.range;
                mTable[i] = static_cast<int32_t>(pixels / total * cFullScale);
                break;
            }
        }
    }
    mBuilt = true;
}
