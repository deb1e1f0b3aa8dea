// A set of up to N bits kept in one integer of type TStorage, compared and copied as that integer.
#pragma once

#include <cstdint>

template <int N, class TStorage> struct Cmn_SimpleBitMask
{
    static_assert(N <= static_cast<int>(sizeof(TStorage) * 8), "the bits must fit the storage");

    TStorage mBits = 0;

    bool IsSet(int inBit) const { return (mBits >> inBit) & 1; }
    void Set(int inBit, bool inValue)
    {
        TStorage bit = static_cast<TStorage>(TStorage(1) << inBit);
        mBits = static_cast<TStorage>(inValue ? (mBits | bit) : (mBits & ~bit));
    }
    Cmn_SimpleBitMask operator&(const Cmn_SimpleBitMask& inOther) const
    {
        return {static_cast<TStorage>(mBits & inOther.mBits)};
    }
    Cmn_SimpleBitMask operator|(const Cmn_SimpleBitMask& inOther) const
    {
        return {static_cast<TStorage>(mBits | inOther.mBits)};
    }
    bool operator==(const Cmn_SimpleBitMask&) const = default;
};
