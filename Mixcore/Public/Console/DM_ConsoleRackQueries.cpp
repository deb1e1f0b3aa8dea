// The console's questions about the plug-in rack and the graphic EQs: rack column names, the
// graphic EQs in use and those of output strips, their pairing when two output strips are linked,
// and whether the targeted strip's insert holds a running plug-in. Every read goes through
// GetImageValue, so a client copy answers as the data model does.
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "LSCmn/Cmn_Assert.h"

#include <cstring>

Cmn_String DM_SharedConsole::GetDefaultRackColumnName(int32_t inNthRackColumn)
{
    if (!Cmn_VERIFY(inNthRackColumn >= 1 && inNthRackColumn <= cMaxNumberRackColumns))
        return Cmn_String();
    Cmn_String name;
    name.Printf("Rack %d", inNthRackColumn);
    return name;
}

Cmn_String DM_SharedConsole::GetRackColumnName(int32_t inNthRackColumn) const
{
    if (!Cmn_VERIFY(inNthRackColumn >= 1 && inNthRackColumn <= cMaxNumberRackColumns))
        return Cmn_String();
    const DM_Name<31> name = GetImageValue(mRackColumnNames[inNthRackColumn - 1]);
    Cmn_String text;
    text.Set(name.mText, static_cast<int32_t>(name.GetLength()));
    return text;
}

int32_t DM_SharedConsole::GetNumberGEQsInUse() const
{
    return GetImageValue(mConfiguration).mNumGEQs;
}

void DM_SharedConsole::ResetAll31BandEQs(bool inTakeOutOfCircuit)
{
    for (DM_31BandEQ& eq : m31BandEQs)
        eq.Reset(inTakeOutOfCircuit);
}

// Linked output strips share graphic EQs only as a pair n, n + 1 with n odd, each on the left
// side of its strip; the right strip may still be without one and then takes EQ n + 1.
bool DM_SharedConsole::PairStripGEQs(DM_AudioMasterStrip& inLeft, DM_AudioMasterStrip& inRight,
                                     bool inCheckOnly)
{
    const DM_31BandEQsAssigned leftGEQs = GetImageValue(inLeft.m31BandEQsAssigned);
    const DM_31BandEQsAssigned rightGEQs = GetImageValue(inRight.m31BandEQsAssigned);
    if (leftGEQs.mValue == 0 && rightGEQs.mValue == 0)
        return false;
    const int32_t left = leftGEQs.GetLeftSideEQNum();
    const int32_t right = rightGEQs.GetLeftSideEQNum();
    const bool pairs = Cmn_VERIFY(leftGEQs.GetRightSideEQNum() == 0) &&
                       Cmn_VERIFY(rightGEQs.GetRightSideEQNum() == 0) &&
                       (right == 0 || right == left + 1) && left % 2 == 1 &&
                       left < CME_HWEnvironment::cMaxNumberGEQs;
    if (pairs)
    {
        if (!inCheckOnly)
        {
            m31BandEQs[left].CopySettings(m31BandEQs[left - 1]);
            if (right == 0)
                inRight.m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(left + 1, 0));
        }
        return false;
    }
    if (!inCheckOnly)
    {
        inLeft.m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned());
        inRight.m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned());
    }
    return true;
}

int32_t DM_SharedConsole::GetAssignedGEQ(DM_StripType inStrip, bool inRightSide) const
{
    if (!inStrip.IsAnAudioMaster() || !inStrip.IsValid())
        return 0;
    const auto* strip = static_cast<const DM_AudioMasterStrip*>(FindStrip(inStrip));
    DM_31BandEQsAssigned assigned;
    if (GetImageValue(strip->mIsStereo))
    {
        assigned = GetImageValue(strip->m31BandEQsAssigned);
        if (inRightSide)
            return assigned.GetRightSideEQNum();
    }
    else
    {
        // A mono strip of a linked pair shows the EQ its partner holds.
        DM_StripType partner;
        bool isFirstSide = true;
        if (!GetLinkedPartnerStrip(inStrip, partner, isFirstSide))
            return 0;
        const auto* partnerStrip = static_cast<const DM_AudioMasterStrip*>(FindStrip(partner));
        assigned = GetImageValue(partnerStrip->m31BandEQsAssigned);
    }
    const int32_t leftEQNum = assigned.GetLeftSideEQNum();
    Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs);
    return leftEQNum;
}

int32_t DM_SharedConsole::GetPairedGEQ(DM_StripTypeAndSide inSide) const
{
    // Asked for the left side, a stereo strip answers with its right EQ and the other way round;
    // a mono strip answers with its partner's EQ whatever the side.
    return GetAssignedGEQ(inSide.GetStripType(), inSide.IsLeftSide());
}

bool DM_SharedConsole::IsTargetedInsertPlugInReady() const
{
    DM_StripType target = GetTargetedStrip();
    if (!target.IsAnAudio() || !target.IsValid())
        return false;
    DM_StripType partner;
    bool isFirstSide = true;
    if (target.IsAnAudioMaster() && GetLinkedPartnerStrip(target, partner, isFirstSide) &&
        !isFirstSide)
        target = partner;
    const auto* strip = static_cast<const DM_AudioStrip*>(FindStrip(target));
    const int32_t rackPos =
        strip->GetSWInsertRackPos(GetImageValue<EInsertSlot>(strip->mSWInsertLastAccessed));
    if (rackPos <= 0 || rackPos > cMaxNumberRackEffects)
        return false;
    const DM_RackSlot& slot = mRackSlots[rackPos - 1];
    return GetImageValue(slot.mEffectType) > 0 && GetImageValue(slot.mActiveState) == 0;
}

void DM_SharedConsole::SelectRackSlot(int32_t inRackPos)
{
    // The master strips' top row shows the software inserts in this mode.
    constexpr int32_t kInsertsTopMode = 5;
    if (inRackPos == 0)
        return;
    mSelectedRackSlot.RequestSetValue(inRackPos);
    if (GetImageValue<int32_t>(mMasterStripTopMode) != kInsertsTopMode)
        return;
    const DM_StripType target = GetTargetedStrip();
    if (!target.IsAnAudio() || !target.IsValid())
        return;
    auto* strip = static_cast<DM_AudioStrip*>(mStrips.GetStrip(target));
    for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
    {
        if (GetImageValue(strip->mSWInsert[slot - 1]) == inRackPos)
        {
            strip->mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(slot));
            return;
        }
    }
    if (target.IsAnInput() &&
        GetImageValue<int32_t>(static_cast<DM_InputStrip*>(strip)->mFXInputSourceRackPos) ==
            inRackPos)
        strip->mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(0));
}

Cmn_String DM_SharedConsole::GetRackSlotLabel(int32_t inSlot)
{
    if (inSlot < 1 || inSlot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("inNthRackSlot >= 1 && inNthRackSlot <= cMaxNumberRackEffects",
                                 __FILE__, __LINE__);
        return Cmn_String();
    }
    constexpr int32_t kSlotsPerRack = 25;
    Cmn_String label;
    label.Printf("PI %d-%d", (inSlot - 1) / kSlotsPerRack + 1, (inSlot - 1) % kSlotsPerRack + 1);
    return label;
}

Cmn_String DM_SharedConsole::GetRackSlotEffectTypeName(int32_t inSlot) const
{
    if (inSlot < 1 || inSlot > cMaxNumberRackEffects)
        return Cmn_String();
    const int32_t type = GetImageValue(mRackSlots[inSlot - 1].mEffectType);
    if (type < 1 || type > GetNumberEffectTypes())
        return Cmn_String();
    const DM_SharedEffectType* record = GetNthEffectTypeRecord(type - 1);
    if (record == nullptr)
        return Cmn_String();
    Cmn_String name;
    name.Set(record->mName, static_cast<int32_t>(strnlen(record->mName, sizeof(record->mName))));
    return name;
}
