// The surface's channel plug-in mapping: which rack slots the insert, EQ and dynamics sections of
// the control surface control on the targeted strip, and the texts it shows when a section has no
// plug-in to control.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Turns a request for the insert, EQ and dynamics parts into the rack slots that the surface's
// sections point at. UpdateChannelPlugInMapping decides from the control mode and the strip's
// switches which sections are wanted, and FindInsertPlugInSlots searches the software inserts for
// them. The slots found may then be cleared again before they go to the strip, the section targets
// and the rack. Slot 0 means no plug-in throughout. The section numbers index the text tables, the
// switches and the slot arrays alike, so the order must be the same in all of them.
enum EMappedSection : int32_t
{
    eSection_EQ = 0,
    eSection_CompLim = 1,
    eSection_ExpGate = 2,
    eSection_Count = 3,
};

constexpr const char* kNoPlugInTexts[eSection_Count] = {
    "No EQ plug-in available", "No Comp/Lim plug-in available", "No Exp/Gate plug-in available"};
constexpr const char* kDisabledTexts[eSection_Count] = {
    "EQ plug-in disabled", "Comp/Lim plug-in disabled", "Exp/Gate plug-in disabled"};

constexpr uint32_t kSectionPage = 256;
constexpr uint32_t kInsertSectionPage = 0xFF00;

// Puts the slot in the upper 16 bits and the page in the lower ones. Slot 3 gives 0x30100 with
// kSectionPage and 0x3FF00 with kInsertSectionPage; slot 0 leaves the bare page.
DM_TargetEffectPage SectionTarget(int32_t inSlot, uint32_t inPage)
{
    DM_TargetEffectPage target;
    target.mValue = (static_cast<uint32_t>(inSlot) << 16) + inPage;
    return target;
}

// The type of the plug-in in a rack slot answers yes to the capability of the section.
bool HasCapability(const FX_IF_EffectType& inType, int32_t inSection)
{
    switch (inSection)
    {
    case eSection_EQ:
        return inType.GetEQ() != 0;
    case eSection_CompLim:
        return inType.GetComp() != 0;
    // Takes the Exp/Gate section, and would also take any section added later without a case of
    // its own.
    default:
        return inType.GetGate() != 0;
    }
}

// A strip's own switch that asks for a section's mapping (input strips only).
DM_Property<bool>* MappingSwitch(DM_Strip* inStrip, int32_t inSection)
{
    // The cast fails for a null strip as well as for one that is not an input strip; both give a
    // null switch, which callers must test for.
    auto* input = dynamic_cast<DM_InputStrip*>(inStrip);
    if (input == nullptr)
        return nullptr;
    DM_Property<bool>* switches[eSection_Count] = {&input->mMapEQPlugIn, &input->mMapCompLimPlugIn,
                                                   &input->mMapExpGatePlugIn};
    return switches[inSection];
}
} // namespace

// Asks the hardware environment only while mAssignableSections is empty and reuses the stored
// answer after that. A change of environment therefore shows here only once the stored value has
// been reset.
bool DM_ServerConsole::HasAssignableSections()
{
    if (!mAssignableSections)
        mAssignableSections =
            mCurrentHWEnvironment.GetValue().FeatureIsSupported(eFeature_AssignableSections);
    return *mAssignableSections;
}

// The slot parameters are read as well as written: a section is searched only while its slot is 0,
// so callers start with zeros. A section that is not wanted, or not found, keeps the value it came
// with.
void DM_ServerConsole::FindInsertPlugInSlots(bool inWantEQ, bool inWantCompLim, bool inWantExpGate,
                                             DM_AudioStrip& inStrip, int32_t& outEQSlot,
                                             int32_t& outCompLimSlot, int32_t& outExpGateSlot) const
{
    const bool wanted[eSection_Count] = {inWantEQ, inWantCompLim, inWantExpGate};
    int32_t* found[eSection_Count] = {&outEQSlot, &outCompLimSlot, &outExpGateSlot};
    // True once no wanted section is still at 0. With nothing wanted it is true at once, and the
    // search ends before it touches an insert.
    const auto complete = [&]
    {
        for (int32_t section = 0; section < eSection_Count; ++section)
            if (wanted[section] && *found[section] == 0)
                return false;
        return true;
    };
    if (complete() || gFXMgr == nullptr)
        return;
    // The first insert with the capability wins, and one plug-in can serve several sections. If
    // the first insert holds slot 7 with both EQ and compressor, both sections get 7, and a
    // compressor on a later insert is ignored.
    for (int32_t insert = eInsertSlot_FirstSWInsert; insert <= eInsertSlot_LastSWInsert; ++insert)
    {
        const int32_t rackPos = inStrip.GetSWInsertRackPos(insert);
        if (rackPos < 1 || rackPos > cMaxNumberRackEffects)
            continue;
        // Type numbers count from 1, so a slot whose number lies outside the manager's list is
        // passed over without asking for its type.
        const int32_t typeNumber = mRackSlots[rackPos - 1].mEffectType.GetValue();
        if (typeNumber < 1 || typeNumber > gFXMgr->GetNumberEffectTypes())
            continue;
        const FX_IF_EffectType* type = gFXMgr->GetNthEffectType(typeNumber);
        if (!Cmn_VERIFY(type))
            continue;
        for (int32_t section = 0; section < eSection_Count; ++section)
            if (wanted[section] && *found[section] == 0 && HasCapability(*type, section))
                *found[section] = rackPos;
        if (complete())
            return;
    }
}

// Works only on the parts set in the request; targets of the other parts are not touched. The
// requested section targets are written even when no strip qualifies, and then carry slot 0, which
// detaches the section from its former plug-in.
void DM_ServerConsole::UpdateChannelPlugInMapping(const AvailabilityRequest& inRequest)
{
    const bool partInsert = inRequest.mParts[0];
    const bool partEQ = inRequest.mParts[1];
    const bool partDynamics = inRequest.mParts[2];
    const bool feature = HasAssignableSections();
    const int32_t mode = feature ? static_cast<int32_t>(mCoreControlMode.GetValue()) : 1;
    const DM_StripType target = GetTargetedStrip();
    int32_t insertSlot = 0;
    int32_t slots[eSection_Count] = {};

    // Stays null for a target that is not an audio strip and while a preview mode is on. The whole
    // strip block is then skipped and the slots remain 0.
    auto* owner = target.IsAnAudio() && mPreviewMode.GetValue() == ePreviewMode_Off
                      ? dynamic_cast<DM_AudioStrip*>(GetPairOwnerStrip(target))
                      : nullptr;
    if (owner != nullptr)
    {
        // Two strips are in play: the mapping switches are read from the targeted strip itself,
        // while the inserts and the stored slots belong to its pair owner.
        DM_Strip* strip = GetStrip(target);
        const bool isChannel = target.GetType() == eStripType_Input_MicLine;
        const auto switchedOn = [&](int32_t inSection)
        {
            DM_Property<bool>* mapping = MappingSwitch(strip, inSection);
            // A strip without a switch, such as an output strip, cannot refuse the mapping and
            // counts as switched on.
            return mapping == nullptr || mapping->GetValue();
        };
        if (partInsert && mMasterStripTopMode.GetValue() == cDM_MasterTopModeInserts)
            insertSlot = owner->GetSWInsertRackPos(owner->mSWInsertLastAccessed.GetValue());

        bool wanted[eSection_Count] = {};
        wanted[eSection_EQ] =
            partEQ && (!feature || mode == cDM_MapAllSections || mode == cDM_MapEQSection) &&
            (!target.IsAnInput() || switchedOn(eSection_EQ));
        if (partDynamics && !feature)
            wanted[eSection_CompLim] = wanted[eSection_ExpGate] = true;
        else if (partDynamics)
        {
            // The dynamics switches are consulted only for MicLine strips, whereas the EQ switch
            // above counts for any input strip.
            const auto channelAsks = [&](int32_t inSection)
            {
                return !isChannel || switchedOn(inSection);
            };
            wanted[eSection_CompLim] =
                (mode == cDM_MapAllSections || mode == cDM_MapCompLimSection) &&
                channelAsks(eSection_CompLim);
            wanted[eSection_ExpGate] =
                (mode == cDM_MapAllSections && channelAsks(eSection_ExpGate)) ||
                mode == cDM_MapExpGateSection;
        }
        FindInsertPlugInSlots(wanted[eSection_EQ], wanted[eSection_CompLim],
                              wanted[eSection_ExpGate], *owner, slots[eSection_EQ],
                              slots[eSection_CompLim], slots[eSection_ExpGate]);

        if (feature)
        {
            for (int32_t section = 0; section < eSection_Count; ++section)
            {
                if (!wanted[section])
                    continue;
                // A text means that the wanted section ends up without a plug-in. The message goes
                // out only when the request carries a reason, but the strip's switch is turned off
                // in either case, so it does not keep asking for a mapping that failed.
                const char* text = nullptr;
                if (slots[section] == 0)
                    text = kNoPlugInTexts[section];
                else
                {
                    const DM_RackSlot& slot = mRackSlots[slots[section] - 1];
                    if (!slot.mUserActive.GetValue() ||
                        slot.mActiveState.GetValue() != eFX_EffectState_Ready)
                    {
                        // Cleared so that the code below does not publish a plug-in that is
                        // switched off or not ready.
                        slots[section] = 0;
                        text = kDisabledTexts[section];
                    }
                }
                if (text == nullptr)
                    continue;
                if (inRequest.mReasonMask != 0)
                    DM_SurfaceMessage(*this).SendTextMessage(text, kClientMask_ControlSurface);
                if (DM_Property<bool>* mapping = MappingSwitch(strip, section))
                    mapping->RequestSetValue(false);
            }
        }
        else if (partDynamics)
        {
            // One dynamics plug-in at a time: the strip's choice decides between two, and a lone
            // one becomes the choice.
            DM_Property<bool>& compOverGate = owner->mMapCompOverGatePlugIn;
            // Both slots can even be the same when one plug-in has both capabilities. With slot 5
            // in both and the choice on compressor, Comp/Lim keeps 5 and Exp/Gate becomes 0.
            if (slots[eSection_CompLim] != 0 && slots[eSection_ExpGate] != 0)
                slots[compOverGate.GetValue() ? eSection_ExpGate : eSection_CompLim] = 0;
            else if (slots[eSection_CompLim] != 0 || slots[eSection_ExpGate] != 0)
                compOverGate.RequestSetValue(slots[eSection_CompLim] != 0);
        }

        if (partEQ)
            owner->mEQPlugInRackPos.RequestSetValue(slots[eSection_EQ]);
        if (partDynamics)
        {
            owner->mCompLimPlugInRackPos.RequestSetValue(slots[eSection_CompLim]);
            owner->mExpGatePlugInRackPos.RequestSetValue(slots[eSection_ExpGate]);
        }
        // Has to follow the checks above, so that a slot cleared there cannot become the selected
        // one. Sections that were not requested go in as 0.
        if (feature)
            SetRackTargetFromMapping(slots[eSection_EQ], slots[eSection_CompLim],
                                     slots[eSection_ExpGate]);
    }

    if (partInsert)
        DM_InsertSectionTarget(*this).RequestSetValue(
            SectionTarget(insertSlot, kInsertSectionPage));
    if (partEQ)
        DM_EQSectionTarget(*this).RequestSetValue(SectionTarget(slots[eSection_EQ], kSectionPage));
    if (partDynamics)
    {
        DM_CompLimSectionTarget(*this).RequestSetValue(
            SectionTarget(slots[eSection_CompLim], kSectionPage));
        DM_ExpGateSectionTarget(*this).RequestSetValue(
            SectionTarget(slots[eSection_ExpGate], kSectionPage));
    }

    // The rack tells the plug-in host which plug-in the surface's dynamics section edits.
    if (partDynamics && gFXRack != nullptr)
    {
        // Without assignable sections the gate is edited only when no compressor was found:
        // Comp/Lim 0 and Exp/Gate 4 pass 4 and false, while Comp/Lim 4 passes 4 and true.
        const bool gateOnly =
            feature ? mode == cDM_MapExpGateSection : slots[eSection_CompLim] == 0;
        int32_t rackTarget = gateOnly ? slots[eSection_ExpGate] : slots[eSection_CompLim];
        // In the other modes the surface is not set to one of the two dynamics sections, so the
        // rack gets slot 0.
        if (feature && mode != cDM_MapCompLimSection && mode != cDM_MapExpGateSection)
            rackTarget = 0;
        gFXRack->SetTargetEffect(rackTarget, !gateOnly);
    }
}

void DM_ServerConsole::SetRackTargetFromMapping(int32_t inEQSlot, int32_t inCompLimSlot,
                                                int32_t inExpGateSlot)
{
    if (!DM_RackFollowsTargetedStrip(*this).GetValue())
        return;
    const DM_StripType target = GetTargetedStrip();
    auto* owner =
        target.IsAnAudio() ? dynamic_cast<DM_AudioStrip*>(GetPairOwnerStrip(target)) : nullptr;
    if (owner == nullptr)
        return;
    // Only a condition: the last accessed insert must hold an available rack slot for the
    // selection to move at all. The slot selected below comes from the mapping, not from this
    // insert.
    const int32_t insertPos = owner->GetSWInsertRackPos(owner->mSWInsertLastAccessed.GetValue());
    if (insertPos < 1 || insertPos > cMaxNumberRackEffects ||
        !mCurrentHWEnvironment.GetValue().IsNthRackSlotAvailable(insertPos))
        return;
    // The first slot that is not 0 wins, in the order EQ, Comp/Lim, Exp/Gate: 0, 5 and 2 select
    // slot 5. With three zeros the selection stays as it is.
    for (const int32_t slot : {inEQSlot, inCompLimSlot, inExpGateSlot})
        if (slot != 0)
        {
            mSelectedRackSlot.RequestSetValue(slot);
            return;
        }
}
