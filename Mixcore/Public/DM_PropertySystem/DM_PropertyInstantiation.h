// What compiles the properties of the console's value types (DM_Property.h): included only by the
// property system's files that instantiate them, where the type lists are expanded.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <type_traits>

template <class T> DM_Property<T>::DM_Property()
{
    SetObserved(false);
}
template <class T> DM_Property<T>::~DM_Property() = default;

// One value type: the width that its property publishes, no padding byte in what travels, and the
// property's code.
#define DM_INSTANTIATE_PROPERTY(inType, inSize)                                                    \
    static_assert(sizeof(inType) == (inSize), "width of " #inType);                                \
    static_assert(!std::is_trivially_copyable_v<inType> ||                                         \
                      std::has_unique_object_representations_v<inType>,                            \
                  "no padding in " #inType);                                                       \
    template class DM_Property<inType>;
