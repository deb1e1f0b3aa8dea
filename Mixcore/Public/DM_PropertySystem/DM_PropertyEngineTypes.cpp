// The properties of the mix engine's, effect racks' and stage hardware's value types.
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyInstantiation.h"

DM_ENGINE_VALUE_TYPES(DM_INSTANTIATE_PROPERTY)

static_assert(sizeof(DM_FXCard) == 684 && sizeof(DM_FXCardEntry) == 72);
