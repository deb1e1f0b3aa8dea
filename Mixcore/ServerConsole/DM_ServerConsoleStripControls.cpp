// The server console's strip-control requests and the apply pass that spreads one control change
// over the selected strips of the target's side and its link partners.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripModifier.h"
#include "Mixcore/ServerConsole/DM_StripModifierPass.h"

#include <functional>

namespace
{
// A strip-control request checks its strip and control, packs the new value or an offset into a
// modifier, and passes that to ApplyStripModifier. There StripFlags answers who is selected, held
// or linked, and its walk over the target's side picks the other strips to change before the
// target itself. The nested StripControls class forwards to the same requests on the console. A
// DM_StripModifierPass spans each apply, and the two small queries near the end let other code ask
// about it.
bool IsMain(DM_StripType inStrip)
{
    return inStrip.GetType() == eStripType_Output_LCR;
}

// The walk, the links and the held faders all read what a client sees: the current values.
class StripFlags
{
public:
    explicit StripFlags(DM_ServerConsole& inConsole) : mConsole(inConsole) {}

    bool IsSelected(DM_StripType inStrip) const
    {
        // A strip the console does not have counts as unselected.
        const DM_Strip* strip = mConsole.GetStrip(inStrip);
        return strip != nullptr && strip->mIsSelected.GetValue();
    }
    bool IsFaderHeld(DM_StripType inStrip) const
    {
        const DM_Strip* strip = mConsole.GetStrip(inStrip);
        return strip != nullptr && strip->mSkipMultiEdit.GetValue();
    }
    bool IsAnyMainFaderHeld() const
    {
        for (int32_t main = 0; main < cMaxNumberLCROutputStrips; ++main)
            if (IsFaderHeld(DM_StripType(eStripType_Output_LCR, main)))
                return true;
        return false;
    }
    // Two mains are partners when both have their link flag set; the other output pairs are the
    // console's linked pairs, and inputs, ZK mixes and VCAs have no partner.
    bool ArePartners(DM_StripType inA, DM_StripType inB) const
    {
        // A main and a strip that is not a main are never partners. Mains are not limited to
        // pairs: with three link flags set, each of those mains is the partner of the other two.
        if (IsMain(inA) || IsMain(inB))
            return IsMain(inA) && IsMain(inB) && !(inA == inB) && IsMainLinked(inA) &&
                   IsMainLinked(inB);
        DM_StripType partner;
        bool firstSide = false;
        return mConsole.GetLinkedPartnerStrip(inA, partner, firstSide) && partner == inB;
    }
    bool HasSelectedPartner(DM_StripType inStrip) const
    {
        // A main can have several partners, so one selected linked main among the others is
        // enough; for another strip only the single partner the console reports is looked at.
        if (IsMain(inStrip))
        {
            if (!IsMainLinked(inStrip))
                return false;
            for (int32_t main = 0; main < cMaxNumberLCROutputStrips; ++main)
            {
                const DM_StripType other(eStripType_Output_LCR, main);
                if (!(other == inStrip) && IsMainLinked(other) && IsSelected(other))
                    return true;
            }
            return false;
        }
        DM_StripType partner;
        bool firstSide = false;
        return mConsole.GetLinkedPartnerStrip(inStrip, partner, firstSide) && IsSelected(partner);
    }
    // The strips of a side in use, in side order: channels then FX returns, or the masters in
    // bank order.
    void WalkSide(bool inInputs, const std::function<void(DM_StripType)>& inVisit) const
    {
        if (inInputs)
        {
            for (EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
                for (int32_t index = 0; index < mConsole.GetNumberStrips(type); ++index)
                    inVisit(DM_StripType(type, index));
            return;
        }
        // Masters are counted from 1, so the count itself is the last valid number.
        for (int32_t nth = 1; nth <= mConsole.GetNumberMasterStrips(); ++nth)
            inVisit(mConsole.GetNthMasterStrip(nth)->GetStripType());
    }

private:
    bool IsMainLinked(DM_StripType inMain) const
    {
        // An index at or beyond the number of mains counts as unlinked, and the flag array is not
        // read.
        const int32_t index = inMain.GetIndex();
        return index < cMaxNumberLCROutputStrips && mConsole.mMainsLinks[index].GetValue();
    }

    // Borrowed, not owned; ApplyStripModifier makes a StripFlags on its stack for a single change.
    DM_ServerConsole& mConsole;
};

// The control that kinds 9 to 11 name; null (reported) for a None strip or no control.
DM_Control* CheckedControl(DM_StripType inStripType, DM_PropertyBase* inControl)
{
    if (inStripType.IsNone())
    {
        Cmn_Assert::FailedVerify("!inStrip.IsNone()", __FILE__, __LINE__);
        return nullptr;
    }
    // The cast gives null both for a null property and for one that is not a DM_Control, so one
    // check covers the two.
    auto* control = dynamic_cast<DM_Control*>(inControl);
    if (control == nullptr)
        Cmn_Assert::FailedVerify("inControl", __FILE__, __LINE__);
    return control;
}
} // namespace

// Selection and links only decide which strips are reached; the modifier already carries the value
// or offset and is the same object for all of them. The result is that of the target alone, and
// what Apply returns for the other strips is dropped.
bool DM_ServerConsole::ApplyStripModifier(bool inApplyToSelection, bool inLinkSuspend,
                                          DM_StripType inStripType, StripModifier& inModifier)
{
    // Used by its lifetime alone: it must stay in scope until the last Apply has returned,
    // including the one in the return statement.
    DM_StripModifierPass pass;
    const StripFlags flags(*this);
    bool applyToSelection = inApplyToSelection;
    // A change on the unselected half of a linked pair whose other half is selected counts as a
    // change on the selection.
    if (!flags.IsSelected(inStripType) && !inLinkSuspend &&
        inModifier.FollowsLinksOn(inStripType) && flags.HasSelectedPartner(inStripType))
        applyToSelection = true;

    if (inModifier.ReachesOtherStrips())
    {
        const bool skipHeld = inModifier.SkipsHeldFaders();
        // Moving a main fader still moves the linked mains while one of them is held.
        const bool mainsHeld = skipHeld && !IsMain(inStripType) && flags.IsAnyMainFaderHeld();
        flags.WalkSide(inStripType.IsAnInput(),
                       [&](DM_StripType inStrip)
                       {
                           // The target is left for the final call, so that it is not changed
                           // twice.
                           if (inStrip == inStripType)
                               return;
                           // Say aux 3 is changed for the selection, and aux 5, also selected, is
                           // linked to the unselected aux 6. Aux 5 is hit as selected and aux 6
                           // through its selected partner, provided the modifier follows links
                           // there and they are not suspended.
                           bool hit = applyToSelection && flags.IsSelected(inStrip);
                           if (!inLinkSuspend && inModifier.FollowsLinksOn(inStrip))
                               hit = hit || flags.ArePartners(inStrip, inStripType) ||
                                     (applyToSelection && flags.HasSelectedPartner(inStrip));
                           if (!hit)
                               return;
                           // A held strip is passed over by itself, but one held main shuts out
                           // all the mains, unless the change started on a main.
                           if (skipHeld &&
                               (IsMain(inStrip) ? mainsHeld : flags.IsFaderHeld(inStrip)))
                               return;
                           inModifier.Apply(*this, inStrip, false);
                       });
    }
    return inModifier.Apply(*this, inStripType, true);
}

// Adds the steps to the control's travel position, finds the value that lands on, and hands the
// difference on as an offset, in positions or in value units depending on the control.
bool DM_ServerConsole::StepStripControl(bool inApplyToSelection, bool inLinkSuspend,
                                        DM_StripType inStripType, DM_PropertyBase* inControl,
                                        int32_t inControlType, int32_t inSteps)
{
    DM_Control* control = CheckedControl(inStripType, inControl);
    if (control == nullptr)
        return false;
    const int32_t current = control->GetValue();
    const int32_t position = control->GetNormalizedValue();
    // Saturates instead of wrapping, so a huge step stops at the limit of the 32-bit range.
    int32_t target = DM_SaturatingAdd(position, inSteps);
    // A step too small to change the value still moves it by one unit, unless at its end.
    if (inSteps != 0 && control->ExtIntToValue(target) == current)
    {
        // On an inverted control a higher position means a lower value, so a step of +1 takes one
        // off the value: up is true != true, which is false.
        const bool up = (inSteps > 0) != control->IsInverted();
        int32_t value = current;
        if (up && value < control->mMaximum)
            ++value;
        else if (!up && value > control->mMinimum)
            --value;
        // Turned back into a position, because both branches below start from one.
        target = control->ValueToExtInt(value);
    }
    if (control->IsRelativeInExtInt())
    {
        // Widened before subtracting, since the difference of two 32-bit numbers may not fit in 32
        // bits: 2147483647 minus -1 is 2147483648.
        RelativeFromExtIntStripModifier modifier(control, inControlType,
                                                 int64_t{target} - position);
        return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
    }
    RelativeFromAbsIntStripModifier modifier(control, inControlType,
                                             int64_t{control->ExtIntToValue(target)} - current);
    return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
}

// inValue is the new value for the target, not an offset. With the target at 10 and inValue 4, a
// control counted in units gives the modifier -6.
bool DM_ServerConsole::SetStripControlRelative(bool inApplyToSelection, bool inLinkSuspend,
                                               DM_StripType inStripType, DM_PropertyBase* inControl,
                                               int32_t inControlType, int32_t inValue)
{
    DM_Control* control = CheckedControl(inStripType, inControl);
    if (control == nullptr)
        return false;
    // The others keep their offsets: in positions for a control of travel, in units otherwise.
    if (control->IsRelativeInExtInt())
    {
        RelativeFromExtIntStripModifier modifier(control, inControlType,
                                                 int64_t{control->ValueToExtInt(inValue)} -
                                                     control->GetNormalizedValue());
        return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
    }
    RelativeFromAbsIntStripModifier modifier(control, inControlType,
                                             int64_t{inValue} - control->GetValue());
    return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
}

// One modifier carrying inValue itself serves all the strips reached, where the relative request
// carries a difference.
bool DM_ServerConsole::SetStripControlAbsolute(bool inApplyToSelection, bool inLinkSuspend,
                                               DM_StripType inStripType, DM_PropertyBase* inControl,
                                               int32_t inControlType, int32_t inValue)
{
    DM_Control* control = CheckedControl(inStripType, inControl);
    if (control == nullptr)
        return false;
    AbsoluteFromAbsIntStripModifier modifier(control, inControlType, inValue);
    return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
}

bool DM_ServerConsole::SetStripBoolControl(bool inApplyToSelection, bool inLinkSuspend,
                                           DM_StripType inStripType, DM_PropertyBase* inControl,
                                           int32_t inControlType, bool inValue)
{
    if (inStripType.IsNone())
        return Cmn_Assert::FailedVerify("!inStripType.IsNone()", __FILE__, __LINE__);
    // A switch is a bool property and not a DM_Control, so CheckedControl does not fit and its two
    // checks are made here instead.
    auto* control = dynamic_cast<DM_Property<bool>*>(inControl);
    if (control == nullptr)
        return Cmn_Assert::FailedVerify("inControl", __FILE__, __LINE__);
    BoolStripModifier modifier(control, inControlType, inValue);
    return ApplyStripModifier(inApplyToSelection, inLinkSuspend, inStripType, modifier);
}

// Takes no flags from the caller: CheckStripSettingAgainstMode decides whether the selection
// follows, and a modifier key whether links are suspended.
bool DM_ServerConsole::SetMatrixSendOn(DM_StripType inStripType, int32_t inSendIndex, bool inOn)
{
    if (inStripType.IsNone())
        return Cmn_Assert::FailedVerify("!inStripType.IsNone()", __FILE__, __LINE__);
    const EStripType type = inStripType.GetType();
    // Any other type is turned into null here and so fails the same check as a missing strip.
    const DM_Strip* strip = type == eStripType_Output_Matrix || type == eStripType_Output_ZK
                                ? GetStrip(inStripType)
                                : nullptr;
    if (strip == nullptr)
        return Cmn_Assert::FailedVerify("inStrip", __FILE__, __LINE__);
    if (!Cmn_VERIFY(inSendIndex >= 0 && inSendIndex < cNumberMatrixSourceSends))
        return false;
    // The link-suspend key is the GUI's Windows key.
    const DM_Property<bool>* linkSuspend =
        DM_GetModifierKeyProperty(*this, eDM_Client_GUI, eDM_ModifierKey_Windows);
    MatrixSendIsOnStripModifier modifier(inSendIndex, inOn);
    // A missing key property counts as a key that is not pressed.
    return ApplyStripModifier(CheckStripSettingAgainstMode(strip),
                              linkSuspend != nullptr && linkSuspend->GetValue(), inStripType,
                              modifier);
}

// Answers from DM_StripModifierPass itself and not from a member of this console, so code far from
// ApplyStripModifier can ask.
bool DM_ServerConsole::IsInStripModifierPass() const
{
    return DM_StripModifierPass::IsOpen();
}

bool DM_ServerConsole::StampPropertyOnce(uint32_t inPropertyID)
{
    return DM_StripModifierPass::StampPropertyOnce(inPropertyID);
}

// Like the three forwards after it, this adds no checks of its own. The two leading flags are both
// bool, so a swap would compile unnoticed: selection comes first, link suspend second.
bool DM_ServerConsole::StripControls::StepStripControl(bool inApplyToSelection, bool inLinkSuspend,
                                                       DM_StripType inStripType,
                                                       DM_PropertyBase* inControl,
                                                       int32_t inControlType, int32_t inSteps)
{
    return mConsole.StepStripControl(inApplyToSelection, inLinkSuspend, inStripType, inControl,
                                     inControlType, inSteps);
}

bool DM_ServerConsole::StripControls::SetStripControlRelative(
    bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
    DM_PropertyBase* inControl, int32_t inControlType, int32_t inValue)
{
    return mConsole.SetStripControlRelative(inApplyToSelection, inLinkSuspend, inStripType,
                                            inControl, inControlType, inValue);
}

bool DM_ServerConsole::StripControls::SetStripControlAbsolute(
    bool inApplyToSelection, bool inLinkSuspend, DM_StripType inStripType,
    DM_PropertyBase* inControl, int32_t inControlType, int32_t inValue)
{
    return mConsole.SetStripControlAbsolute(inApplyToSelection, inLinkSuspend, inStripType,
                                            inControl, inControlType, inValue);
}

bool DM_ServerConsole::StripControls::SetStripBoolControl(bool inApplyToSelection,
                                                          bool inLinkSuspend,
                                                          DM_StripType inStripType,
                                                          DM_PropertyBase* inControl,
                                                          int32_t inControlType, bool inValue)
{
    return mConsole.SetStripBoolControl(inApplyToSelection, inLinkSuspend, inStripType, inControl,
                                        inControlType, inValue);
}
