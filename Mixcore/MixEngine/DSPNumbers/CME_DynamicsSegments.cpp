/*
 * Turns compressor and expander settings into three quadratic gain segments, clearing them all
 * first so that bypass leaves zeros.
 */
#include "Mixcore/MixEngine/DSPNumbers/CME_DynamicsSegments.h"

void ComputeCompressorSegments(bool inBypass, double inRatio, double inThreshold, double inKnee,
                               CME_CurveSegment (&outSegments)[3])
{
    outSegments[0] = outSegments[1] = outSegments[2] = CME_CurveSegment{};
    if (inBypass)
        return;
    const double slope = 1.0 - 1.0 / inRatio;
    // A hard knee has no width to divide by.
    const double g = inKnee == 0.0 ? 0.0 : slope / (2.0 * inKnee);
    const double lo = inThreshold - inKnee / 2.0;
    const double hi = inThreshold + inKnee / 2.0;
    // This is -g x (x + K)^2, which meets the last segment at x = 0. Ratio 4 and knee 2 give -0.75
    // from both.
    outSegments[1] = {-g, 2.0 * g * (lo - hi), g * (2.0 * hi * lo - hi * hi - lo * lo)};
    outSegments[2] = {0.0, -slope, slope * inThreshold - slope * hi};
}

void ComputeExpanderSegments(bool inBypass, double inRatio, double /*inThreshold*/, double inRange,
                             CME_CurveSegment (&outSegments)[3])
{
    outSegments[0] = outSegments[1] = outSegments[2] = CME_CurveSegment{};
    if (inBypass)
        return;
    outSegments[0] = {0.0, 0.0, -inRange};
    outSegments[1] = {0.0, inRatio - 1.0, 0.0};
}
