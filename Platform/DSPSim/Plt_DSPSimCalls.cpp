/*
 * Translates between call numbers and names through a table built from the same function list as
 * the enumeration, so that a call's number is its index.
 */
#include "Platform/DSPSim/Plt_DSPSimCalls.h"

namespace
{
constexpr const char* kNames[] = {
#define KESTRO_QEL_NAME(name, parameters, arguments) #name,
    KESTRO_QEL_FUNCTIONS(KESTRO_QEL_NAME)
#undef KESTRO_QEL_NAME
        "lock recovered",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == ePlt_DSPSimCall_Count);
} // namespace

const char* Plt_DSPSimCallName(uint32_t inCall)
{
    return inCall < ePlt_DSPSimCall_Count ? kNames[inCall] : "?";
}

bool Plt_DSPSimFindCall(std::string_view inName, EPlt_DSPSimCall& outCall)
{
    // Stops before the lock recovery, which is no library call.
    for (uint32_t call = 0; call < ePlt_DSPSimCall_LockRecovered; ++call)
        if (inName == kNames[call])
        {
            outCall = static_cast<EPlt_DSPSimCall>(call);
            return true;
        }
    return false;
}
