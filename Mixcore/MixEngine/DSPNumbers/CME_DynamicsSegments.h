// The gain curves of the strip dynamics as three quadratic segments (below, inside and above the
// knee) in the input level, all levels in a logarithmic unit where one unit is a factor of two
// (decibels / (20 log10 2)). The link writes the segments, scaled, into the channel images.
#pragma once

#include <cstdint>

// gain = mA x level^2 + mB x level + mC over the segment.
struct CME_CurveSegment
{
    double mA = 0.0;
    double mB = 0.0;
    double mC = 0.0;
};

// A compressor or limiter of ratio R, threshold T and knee width K: a soft knee from T - K/2 to
// T + K/2 (a hard knee at T when K is 0). Bypass makes every coefficient 0.
void ComputeCompressorSegments(bool inBypass, double inRatio, double inThreshold, double inKnee,
                               CME_CurveSegment (&outSegments)[3]);
// An expander or gate of ratio R and range D (the threshold is applied by the DSP, not here).
// Bypass makes every coefficient 0.
void ComputeExpanderSegments(bool inBypass, double inRatio, double inThreshold, double inRange,
                             CME_CurveSegment (&outSegments)[3]);
