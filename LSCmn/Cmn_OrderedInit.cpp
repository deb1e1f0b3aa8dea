#include "LSCmn/Cmn_OrderedInit.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
// Constant-initialised, so registrations made while modules load find them ready.
constinit Cmn_OrderedInitFunction sSlots[EOrderedInitPriority_Max] = {};
constinit bool sInited = false;
} // namespace

Cmn_OrderedInitFunction Cmn_OrderedInit(Cmn_OrderedInitFunction inFunction,
                                        EOrderedInitPriority inPriority)
{
    Cmn_ASSERT(inPriority >= EOrderedInitPriority_Run && inPriority <= EOrderedInitPriority_Max);
    if (inPriority != EOrderedInitPriority_Run)
    {
        Cmn_OrderedInitFunction previous = sSlots[inPriority - 1];
        sSlots[inPriority - 1] = inFunction;
        return previous;
    }
    if (!Cmn_VERIFY(!sInited))
        return nullptr;
    sInited = true;
    for (Cmn_OrderedInitFunction function : sSlots)
        if (function)
            function();
    return nullptr;
}
