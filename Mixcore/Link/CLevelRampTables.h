// The level ramp tables of the channel and FX-return DSPs (a cosine fade to -15 dB), sent once
// when the engine is linked.
#pragma once

#include <array>
#include <cstdint>

class CLevelRampTables
{
public:
    static constexpr int32_t cCount = 72;

    CLevelRampTables();

    void SendLevelRampTables();
    const std::array<int32_t, cCount>& GetTable() const { return mTable; }

private:
    int32_t mValue144 = 144;
    int32_t mValue48 = 48;
    std::array<int32_t, cCount> mTable{};
};
