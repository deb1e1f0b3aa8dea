// A meter scale: how decibels map to a share of a meter's bar, as segments of pixels listed from
// the top of the meter down, each spanning its threshold up to the threshold above it. The table
// holds the share (in 1/32,768 of full scale) for every quarter dB from -70 dB up, computed once
// per scale at the first meter that uses it and kept for the program's life.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class GUI_MeterScale
{
public:
    struct Segment
    {
        float threshold; // dB
        int32_t pixels;
        // Worked out when the table is built.
        float upperBound = 0;
        float range = 0;
        int32_t base = 0;
    };

    static constexpr int32_t cTableSize = 1024;
    static constexpr int32_t cFullScale = 32768;
    static constexpr float cLowestDB = -70;

    explicit GUI_MeterScale(std::vector<Segment> inSegments);

    // The scales of the console's meters: every vertical meter, and the Inputs page's two
    // horizontal ones.
    static GUI_MeterScale& Strip();
    static GUI_MeterScale& HorizontalA();
    static GUI_MeterScale& HorizontalB();

    void Build();
    bool IsBuilt() const { return mBuilt; }
    // The share of full scale at table index inIndex (0 .. cTableSize - 1).
    int32_t At(int32_t inIndex) const { return mTable[inIndex]; }

private:
    bool mBuilt = false;
    std::vector<Segment> mSegments;
    std::array<int32_t, cTableSize> mTable{};
};
