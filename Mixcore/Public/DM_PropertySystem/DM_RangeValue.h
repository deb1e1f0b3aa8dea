// Refinements of the typed property for console members whose values have fixed bounds, a fixed
// initial value, or must not be inverted by a client. A ranged property clamps every value it
// stores into its bounds, silently; nothing else differs from its base.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <type_traits>

namespace DM_PropertyRange
{
// Bounds compare as the value type's numbers: signed for enumerations and signed integers.
template <class T> auto Ordered(T inValue)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(inValue);
    else
        return inValue;
}

// A minimum above the maximum yields the minimum below it and the maximum everywhere else.
template <class T> T Clamp(T inValue, T inMinimum, T inMaximum)
{
    if (Ordered(inValue) < Ordered(inMinimum))
        return inMinimum;
    if (Ordered(inValue) > Ordered(inMaximum))
        return inMaximum;
    return inValue;
}
} // namespace DM_PropertyRange

// Bounds and default given at construction; the owner may read and change them.
template <class T> class DM_RangeValue : public DM_Property<T>
{
public:
    DM_RangeValue(T inMinimum, T inMaximum, T inDefault)
        : mMinimum(inMinimum), mMaximum(inMaximum), mDefault(inDefault)
    {
        DM_RangeValue::SetStoredValue(mDefault);
    }

    bool SetValue(const T& inValue) override
    {
        return DM_Property<T>::SetValue(DM_PropertyRange::Clamp(inValue, mMinimum, mMaximum));
    }
    void SetStoredValue(const T& inValue) override
    {
        DM_Property<T>::SetStoredValue(DM_PropertyRange::Clamp(inValue, mMinimum, mMaximum));
    }

    T mMinimum;
    T mMaximum;
    T mDefault;
};

// Bounds and default fixed in the type: value type, minimum, maximum, default.
template <class T, int32_t tMinimum, int32_t tMaximum, int32_t tDefault>
class DM_RangeValueT : public DM_Property<T>
{
public:
    static constexpr T kMinimum = static_cast<T>(tMinimum);
    static constexpr T kMaximum = static_cast<T>(tMaximum);

    DM_RangeValueT() { DM_Property<T>::SetStoredValue(static_cast<T>(tDefault)); }

    bool SetValue(const T& inValue) override
    {
        return DM_Property<T>::SetValue(DM_PropertyRange::Clamp(inValue, kMinimum, kMaximum));
    }
    void SetStoredValue(const T& inValue) override
    {
        DM_Property<T>::SetStoredValue(DM_PropertyRange::Clamp(inValue, kMinimum, kMaximum));
    }
};

// Starts at a value fixed in the type.
template <class T, int32_t tDefault> class DM_PropertyDefault : public DM_Property<T>
{
public:
    DM_PropertyDefault() : DM_Property<T>(static_cast<T>(tDefault)) {}
};

// A value that only the console changes: a client's toggle is refused and reported.
template <class T> class DM_ClientReadOnlyProperty : public DM_Property<T>
{
public:
    DM_ClientReadOnlyProperty() = default;
    explicit DM_ClientReadOnlyProperty(const T& inInitialValue) : DM_Property<T>(inInitialValue) {}
    bool RequestInvert() override { return Cmn_VERIFY(false); }
};
