#include "Mixcore/ServerConsole/DM_StripModifierPass.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr uint32_t cMaxNumberProperties = DM_PropertyBase::cMaxNumberProperties;

int32_t sNesting = 0;
uint32_t sPassNumber = 0;
// Per property ID, the number of the last pass that changed it; 0 is no pass.
uint32_t sLastPass[cMaxNumberProperties] = {};
} // namespace

DM_StripModifierPass::DM_StripModifierPass()
{
    if (sNesting++ != 0)
        return;
    // A wrapped number would find every entry stamped: the table starts again.
    if (++sPassNumber == 0)
    {
        std::fill(std::begin(sLastPass), std::end(sLastPass), 0u);
        sPassNumber = 1;
    }
}

DM_StripModifierPass::~DM_StripModifierPass()
{
    --sNesting;
}

bool DM_StripModifierPass::IsOpen()
{
    return sNesting > 0;
}

bool DM_StripModifierPass::StampPropertyOnce(uint32_t inPropertyID)
{
    if (!Cmn_VERIFY(inPropertyID >= 1 && inPropertyID <= cMaxNumberProperties))
        return false;
    uint32_t& last = sLastPass[inPropertyID - 1];
    if (last == sPassNumber)
        return true;
    last = sPassNumber;
    return false;
}
