/*
 * Recomputes the fader banking when its inputs change. Changes of strip layout and channel count
 * update it directly, while a change of the surface's units goes through the banking-update delay
 * property, whose set-value behaviour schedules the update that Action carries out.
 */
#include "Mixcore/Behaviours/DM_BankingBehaviours.h"

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>

namespace
{
constexpr uint64_t kFirstBankingDelay = 10;
constexpr uint64_t kUnitsChangedDelay = 50;
} // namespace

void DM_InputStripLayoutChanged::OnValueChanged(DM_Property<DM_InputStripLayout>*,
                                                const DM_InputStripLayout*)
{
    mConsole.UpdateFaderBankingInfo(false);
}

void DM_NumberActiveMicLineStripsValueChange::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    mConsole.UpdateFaderBankingInfo(false);
}

void DM_FOHUnitsLayoutChanged::OnValueChanged(DM_Property<DM_FOHUnitsLayout>*,
                                              const DM_FOHUnitsLayout*)
{
    mConsole.mBankingWord.RequestSetValue(kUnitsChangedDelay);
}

DM_FOHBankingInfoUpdateDelaySetBehavior::DM_FOHBankingInfoUpdateDelaySetBehavior(
    DM_ServerConsole& inConsole)
    : mConsole(inConsole)
{
    // Installed before the request below, so that this object handles that request.
    mConsole.mBankingWord.SetSetValueBehavior(this);
    mConsole.mBankingWord.RequestSetValue(kFirstBankingDelay);
}

bool DM_FOHBankingInfoUpdateDelaySetBehavior::SetRequestedValue(DM_Property<uint64_t>* inProperty,
                                                                const uint64_t* inValue)
{
    // The delay is 32 bits wide, the property 64: 5000000000 is cut to 4294967295 instead of
    // wrapping to 705032704.
    const auto delay = static_cast<uint32_t>(std::min<uint64_t>(*inValue, UINT32_MAX));
    inProperty->SetStoredValue(DelayAtLeast(delay));
    return true;
}

void DM_FOHBankingInfoUpdateDelaySetBehavior::Action()
{
    // Written as a stored value, since a request for 0 would come back to SetRequestedValue and
    // schedule another update.
    mConsole.mBankingWord.SetStoredValue(0);
    mConsole.UpdateFaderBankingInfo(false);
}
