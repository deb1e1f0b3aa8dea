// The identity of a plug-in type: three four-character codes (the first character in the most
// significant byte): the plug-in's maker, its product and the type within the product. All zero
// means no type.
#pragma once

#include <cstdint>

struct FX_EffectTypeID
{
    uint32_t mManufacturerID = 0;
    uint32_t mProductID = 0;
    uint32_t mTypeID = 0;
    bool operator==(const FX_EffectTypeID&) const = default;
    // Word by word, each word compared as a signed number, as the catalogue's index orders them.
    bool operator<(const FX_EffectTypeID& inOther) const
    {
        const int32_t mine[3] = {int32_t(mManufacturerID), int32_t(mProductID), int32_t(mTypeID)};
        const int32_t other[3] = {int32_t(inOther.mManufacturerID), int32_t(inOther.mProductID),
                                  int32_t(inOther.mTypeID)};
        for (int i = 0; i < 3; ++i)
            if (mine[i] != other[i])
                return mine[i] < other[i];
        return false;
    }
};
