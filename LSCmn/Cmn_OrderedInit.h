// Start-up functions that static objects of several modules register while the modules load, run
// once per program in six priority slots, slot 1 first.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

enum EOrderedInitPriority : int32_t
{
    EOrderedInitPriority_Run = 0, // runs the slots
    EOrderedInitPriority_1 = 1,
    EOrderedInitPriority_2 = 2, // the common library's own start-up
    EOrderedInitPriority_3 = 3,
    EOrderedInitPriority_4 = 4,
    EOrderedInitPriority_5 = 5,
    EOrderedInitPriority_6 = 6,
    EOrderedInitPriority_Max = 6,
};

using Cmn_OrderedInitFunction = void (*)();

// Priority 1 to 6: puts inFunction in that slot and returns the function that was there (null for
// the first); the registering module keeps it and calls it first when its own function is called,
// so a slot runs its functions in the order of registration.
// EOrderedInitPriority_Run: calls the slots 1 to 6 once; a second run is a failed verification
// and calls nothing. Returns null. Another priority is a failed assertion, which throws.
COREKIT_API Cmn_OrderedInitFunction Cmn_OrderedInit(Cmn_OrderedInitFunction inFunction,
                                                    EOrderedInitPriority inPriority);
