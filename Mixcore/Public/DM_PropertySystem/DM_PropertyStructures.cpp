// The properties of the structures among the console's value types.
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyInstantiation.h"

DM_STRUCTURE_VALUE_TYPES(DM_INSTANTIATE_PROPERTY)

// Alignment that the shared block relies on beyond the widths.
static_assert(alignof(DM_XFade) == 8 && alignof(uint64_t) == 8);
