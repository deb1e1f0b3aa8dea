// Range-checked enumeration properties built beside the controls.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"

// The mains side last selected: 0 left, 1 right, 2 centre or mono.
class DM_LastMainsChannelSelected : public DM_RangeValueT<EMainBus, 0, 2, 0>
{
};

class DM_SelectButtonMode : public DM_RangeValueT<ESelectButtonMode, 0, 9, 0>
{
};

class DM_SWInsertLastAccessedControl : public DM_RangeValueT<EInsertSlot, 0, 5, 1>
{
};
