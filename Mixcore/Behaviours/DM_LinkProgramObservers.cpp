/*
 * Builds a fresh text from the value handed in and sends it through the property that fired,
 * without keeping any state.
 */
#include "Mixcore/Behaviours/DM_LinkProgramObservers.h"

#include <string>

void DM_LinkProgramBoolForwarder::OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue)
{
    // The switch classes add nothing of their own, so this one body serves them all and inProperty
    // tells the switches apart.
    inProperty->SendTextMessage(Cmn_String().Push(*inValue), kClientMask_Link);
}

void TolvaLinkSystemNameChanged::OnValueChanged(DM_Property<DM_Name<64>>* inProperty,
                                                const DM_Name<64>* inValue)
{
    // The name fills its field without a terminator when it is 64 characters long.
    const std::string name(inValue->mText, inValue->GetLength());
    inProperty->SendTextMessage(Cmn_String().Push(name.c_str()), kClientMask_Link);
}

void TolvaLinkTCPPortChanged::OnValueChanged(DM_Property<uint16_t>* inProperty,
                                             const uint16_t* inValue)
{
    inProperty->SendTextMessage(Cmn_String().Push(*inValue), kClientMask_Link);
}
