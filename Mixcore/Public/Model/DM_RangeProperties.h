// Range-checked enumeration properties built beside the controls.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"

// The mains side last selected: 0 left, 1 right, 2 centre or mono.
class DM_LastMainsChannelSelected : public DM_RangeValueT<EMainBus, 0, 2, 0>
{
};

// What the strips' select buttons do: select strips (0), or pick the members of a mode's target.
enum ESelectButtonMode : int32_t
{
    eSelectButtonMode_None = 0,
    eSelectButtonMode_BusMultiAssign = 1,
    eSelectButtonMode_MultiAssignToGroup = 2,
    eSelectButtonMode_MultiAssignToAux = 3,
    eSelectButtonMode_MultiAssignToVCA = 4,
    eSelectButtonMode_MultiAssignToMuteGroup = 5,
    eSelectButtonMode_MakeStereo = 6,
    eSelectButtonMode_RouteToSelected = 7,
    eSelectButtonMode_SafeSelected = 8,
    eSelectButtonMode_SnapshotScope = 9,
};

class DM_SelectButtonMode : public DM_RangeValueT<ESelectButtonMode, 0, 9, 0>
{
};

class DM_SWInsertLastAccessedControl : public DM_RangeValueT<EInsertSlot, 0, 5, 1>
{
};
