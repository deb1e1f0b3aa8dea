// A client's strip-control requests. The data model finds the control of every strip that the
// change reaches by the control's number, so one 16-byte message carries a change to a whole
// selection and its linked strips.
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
// The Windows key as the GUI holds it: the GUI keeps its own key states in its copy.
bool IsLinkSuspended(DM_SharedConsole& inConsole)
{
    const DM_Property<bool>* key =
        DM_GetModifierKeyProperty(inConsole, eDM_Client_GUI, eDM_ModifierKey_Windows);
    return key != nullptr && key->GetValue();
}

bool RequestStripControl(DM_SharedConsole& inConsole, EClientRequestKind inKind, DM_Strip* inStrip,
                         DM_PropertyBase* inControl, int32_t inControlType, int32_t inValue)
{
    if (!Cmn_VERIFY(inStrip) || !Cmn_VERIFY(inControl))
        return false;
    const DM_StripType stripType = inStrip->GetStripType();
    // Only while the select buttons select strips (mode 0) is a selection a selection; the core
    // control mode is the surface's encoder section and has no say here.
    const bool applyToSelection = inConsole.GetImageValue(inStrip->mIsSelected) &&
                                  static_cast<int32_t>(inConsole.GetImageValue<ESelectButtonMode>(
                                      inConsole.mSelectButtonMode)) == 0 &&
                                  inConsole.CountSelectedStrips(stripType.IsAnInput()) > 1;
    const DM_StripControlRequest body{static_cast<uint8_t>(applyToSelection),
                                      static_cast<uint8_t>(IsLinkSuspended(inConsole)), stripType,
                                      inControlType, inValue};
    return inControl->SendRequest(inKind, &body, sizeof(body));
}
} // namespace

bool DM_SharedConsole::RequestStripControlRelative(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                                   int32_t inControlType, int32_t inValue)
{
    return RequestStripControl(*this, eClientRequestKind_SetStripControlRelative, inStrip,
                               inControl, inControlType, inValue);
}

bool DM_SharedConsole::RequestStripControlAbsolute(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                                   int32_t inControlType, int32_t inValue)
{
    return RequestStripControl(*this, eClientRequestKind_SetStripControlAbsolute, inStrip,
                               inControl, inControlType, inValue);
}

bool DM_SharedConsole::RequestStripBoolControl(DM_Strip* inStrip, DM_PropertyBase* inControl,
                                               int32_t inControlType, bool inValue)
{
    return RequestStripControl(*this, eClientRequestKind_SetStripBoolControl, inStrip, inControl,
                               inControlType, inValue ? 1 : 0);
}

void DM_SharedConsole::ResetStripName(DM_Strip& inStrip)
{
    if (!CheckStripSettingAgainstMode(&inStrip))
    {
        inStrip.mName.RequestValue(DM_Name<16>());
        return;
    }
    const bool inputs = inStrip.GetStripType().IsAnInput();
    for (int32_t nth = 1; DM_Strip* other = GetNthStrip(nth); ++nth)
        if (other->GetStripType().IsAnInput() == inputs && GetImageValue(other->mIsSelected))
            other->mName.RequestValue(DM_Name<16>());
}
