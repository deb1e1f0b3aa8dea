/*
 * Turns a failed check into one warning and returns, so stopping the work is left to the caller.
 */
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
constexpr int32_t kDSPsPerCard = 9;
} // namespace

void LST_Assert(const char* inCondition, const char* inFile, int inLine)
{
    Cmn_LocationFilteredWarning(__FILE__, __LINE__)
        .Warn("LST_Assert: %s(%d), condition false: (%s).", inFile, inLine, inCondition);
}

// Cards and DSPs are counted from 1: node 20 is 20 / 9 + 1 = ME #3, 20 % 9 + 1 = DSP #3.
void LST_HW_Assert(const char* inCondition, const char* inFile, int inLine, int32_t inNode)
{
    Cmn_LocationFilteredWarning(__FILE__, __LINE__)
        .Warn("LST_HW_Assert: %s(%d), node %d (ME #%d, DSP #%d), condition false: (%s).", inFile,
              inLine, inNode, inNode / kDSPsPerCard + 1, inNode % kDSPsPerCard + 1, inCondition);
}
