// The calls of the DSP driver library by number, for the logs and the injected statuses.
#pragma once

#include "Platform/Plt_QEL.h"

#include <cstdint>
#include <string_view>

enum EPlt_DSPSimCall : uint16_t
{
#define KESTRO_QEL_CALL(name, parameters, arguments) ePlt_DSPSimCall_##name,
    KESTRO_QEL_FUNCTIONS(KESTRO_QEL_CALL)
#undef KESTRO_QEL_CALL
        ePlt_DSPSimCall_LockRecovered, // the lock's holder ended while holding it (bus log only)
    ePlt_DSPSimCall_Count
};

const char* Plt_DSPSimCallName(uint32_t inCall);
// The call of that name (as the library spells it); false when there is none.
bool Plt_DSPSimFindCall(std::string_view inName, EPlt_DSPSimCall& outCall);
