#include "Mixcore/FXMgr/FX_Card.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstddef>

const FX_IF_DSP* FX_Card::GetNthDSP(int32_t inNth) const
{
    // A negative count turns into a huge one and fails the upper bound.
    const auto n = static_cast<size_t>(inNth);
    if (!Cmn_VERIFY(n > 0 && n <= mDSPList.size()))
        return nullptr;
    return &mDSPList[n - 1];
}
