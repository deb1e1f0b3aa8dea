/*
 * Turns requests for the time-code settings into console operations, and changed settings into
 * calls on gMTCGenerator. The mode, rate and start-time requests do their side effect first and
 * then return the result of SetValue; the chase request leaves everything to mOperations. The
 * spies only pass the new value on, so gMTCGenerator must point to a generator before one of them
 * runs.
 */
#include "Mixcore/Behaviours/DM_TimeCodeBehaviours.h"

#include "Mixcore/MIDI/HW_IF_TimeCodeGenerator.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t kTimeCodeReadMode = 1;
constexpr int32_t kTimeCodeGenerateMode = 2;
// Compared with an EMTCGenerateState cast to int32_t, so it must match that enum's numbering.
constexpr int32_t kGeneratorRunning = 2;
constexpr int32_t kTimeCodeTransportStop = 0;
} // namespace

bool DM_SetIsChasingTimeCode::SetRequestedValue(DM_Property<bool>*, const bool* inValue)
{
    // Nothing is stored through the property here, and the request succeeds whatever the call
    // does.
    mOperations.SetChasingTimeCode(*inValue);
    return true;
}

bool DM_SetMTCMode::SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    // Tests the requested mode, not the current one: asking for mode 1 while already in mode 1
    // still sends the stop.
    if (*inValue != kTimeCodeGenerateMode)
        mOperations.SetMTCTransport(kTimeCodeTransportStop);
    return inProperty->SetValue(*inValue);
}

bool DM_SetMTCFrameRate::SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    DM_Property<bool>& rateDetected = DM_MTCRateDetected(mConsole);
    if (mConsole.mMTCMode.GetValue() == kTimeCodeReadMode && !rateDetected.GetValue())
        rateDetected.RequestSetValue(true);
    return inProperty->SetValue(*inValue);
}

bool DM_SetMTCGenerateStartTime::SetRequestedValue(DM_Property<DM_TimeCode>* inProperty,
                                                   const DM_TimeCode* inValue)
{
    if (static_cast<int32_t>(mConsole.mMTCGenerateState.GetValue()) != kGeneratorRunning)
        mOperations.SetCurrentTimeCode(*inValue);
    return inProperty->SetValue(*inValue);
}

void DM_MTCModeSpy::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    gMTCGenerator->SetMode(*inValue);
}

void DM_MTCRateSpy::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    gMTCGenerator->SetFrameRate(*inValue);
}

void DM_MTCGenerateStateSpy::OnValueChanged(DM_Property<EMTCGenerateState>*,
                                            const EMTCGenerateState* inValue)
{
    gMTCGenerator->SetGenerateState(*inValue);
}

void DM_MTCGenerateStartTimeSpy::OnValueChanged(DM_Property<DM_TimeCode>*,
                                                const DM_TimeCode* inValue)
{
    gMTCGenerator->SetStartTime(*inValue);
}

void DM_MTCChaseSpy::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    gMTCGenerator->SetChase(*inValue);
}
