/*
 * Computes one 72-entry cosine-squared ramp at construction and, on request, loads it into the
 * channel and FX-return DSP images as four tables: the ramp reversed, the ramp forward, and two
 * constant tables made from its end entries. The master, and the slave when stage 2 is enabled,
 * get two counts instead. The configuration's node numbers must be set before sending, since they
 * decide how many DSPs are written.
 */
#include "Mixcore/Link/CLevelRampTables.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <cmath>

namespace
{
constexpr uint32_t cRampTableBit = 230328;
// The four tables end at 230328 + 4 * 5760 = 253368, where the blocks of a channel DSP's image
// begin.
constexpr uint32_t cRampTableBits = 5760;
constexpr uint32_t cRampCountsBit = 149208;

// Writes the four tables (fade out, fade in, floor, unity) into one DSP's image and sends them.
void SendToImage(uint32_t inImage, const std::array<int32_t, CLevelRampTables::cCount>& inTable)
{
    const uint32_t base = CME_ImageAddress(inImage, cRampTableBit);
    constexpr int32_t last = CLevelRampTables::cCount - 1;
    for (int32_t i = 0; i <= last; ++i)
    {
        const int32_t values[4] = {inTable[last - i], inTable[i], inTable[0], inTable[last]};
        for (uint32_t t = 0; t < 4; ++t)
            CME_ImageTypes::WriteImageField(base + t * cRampTableBits +
                                                24 * static_cast<uint32_t>(i),
                                            24, true, static_cast<uint32_t>(values[t]));
    }
    // Each block spans 240 words of 24 bits, of which the loop above fills the first 72.
    for (uint32_t t = 0; t < 4; ++t)
        CME_ImageTypes::WriteImageBlock(base + t * cRampTableBits, cRampTableBits);
}
} // namespace

CLevelRampTables::CLevelRampTables()
{
    const double a = std::pow(10.0, -0.75);
    for (int32_t i = 0; i < cCount; ++i)
    {
        const double c = std::cos(static_cast<double>(i) / cCount * std::acos(0.0));
        // Entry 0 is -1.0, stored as -8388608, the lowest signed 24-bit value. Entry 36 is about
        // -0.589 and entry 71 about -0.178, just short of -a because i / cCount stays below 1.
        mTable[static_cast<size_t>(i)] =
            static_cast<int32_t>(-(1.0 - (1.0 - a) * (1.0 - c * c)) * 8388608.0);
    }
}

void CLevelRampTables::SendLevelRampTables()
{
    const CME_ConfigInfo& info = CME_ConfigInfo::GetInstance();
    // n fills the low four bits of the image number, so it must stay below 16.
    for (int32_t n = 0; n < info.mFirstFXReturnNode - info.mFirstChannelNode; ++n)
        SendToImage(eDSPImageUpperByte_Channel | static_cast<uint32_t>(n), mTable);
    for (int32_t n = 0; n < info.mOutputHelperNode - info.mFirstFXReturnNode; ++n)
        SendToImage(eDSPImageUpperByte_FXReturn | static_cast<uint32_t>(n), mTable);
    const auto write = [this](uint32_t inImage)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(inImage, cRampCountsBit), 24, false,
                                        static_cast<uint32_t>(mValue144));
        CME_ImageTypes::WriteImageField(CME_ImageAddress(inImage, cRampCountsBit + 24), 24, false,
                                        static_cast<uint32_t>(mValue48));
    };
    write(eDSPImageUpperByte_Master);
    if (info.mStage2Enabled)
        write(eDSPImageUpperByte_Slave);
}
