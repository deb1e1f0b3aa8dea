/*
 * Rack reports arrive with a slot number counted from 1, pass through Slot() or Console(), and end
 * as property values on the console. Both helpers look the console up at each call instead of
 * keeping a pointer, so a handler must test the result before writing. The start-up copy runs
 * through the same handlers as live reports, which gives both the same side effects. The target
 * value is the exception: it goes to the master image of the mix engine, not to a property.
 */
#include "Mixcore/Program/DM_RackNotification.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_DSPCardList.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <algorithm>

namespace
{
// The master image's field through which the host's answer to a target request reaches the DSPs.
constexpr uint32_t kTargetValueField = 345000;
constexpr int32_t kMaxTargetValue = 10;

// The pointer carries no size, so the target must have room for kTextSize characters. Card names,
// DSP names and client names all share this limit.
void CopyCardText(char* outText, const Cmn_String& inText)
{
    DM_Name<DM_FXCardEntry::kTextSize>::CopyText(outText, inText.c_str(),
                                                 DM_FXCardEntry::kTextSize);
}
} // namespace

DM_RackNotification::DM_RackNotification(const FX_Mgr& inManager) : mManager(inManager) {}

DM_ServerConsole* DM_RackNotification::Console()
{
    DM_ServerConsole* console = DM_ServerConsole::Get();
    if (!console)
        Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__);
    return console;
}

// Slots count from 1 while the array counts from 0: slot 1 is element 0 and slot 100 is element
// 99. Slot 0 or 101 is reported and gives null.
DM_RackSlot* DM_RackNotification::Slot(int32_t inNthEffect)
{
    DM_ServerConsole* console = Console();
    if (!console)
        return nullptr;
    if (inNthEffect >= 1 && inNthEffect <= cMaxNumberRackEffects)
        return &console->mRackSlots[inNthEffect - 1];
    Cmn_Assert::FailedVerify("inNthRackSlot >= 1 && inNthRackSlot <= cMaxNumberRackEffects",
                             __FILE__, __LINE__);
    return nullptr;
}

void DM_RackNotification::SyncWithRack(const FX_Rack& inRack)
{
    if (DM_ServerConsole* console = Console())
        DM_PlugInRacksOn(*console).SetValue(inRack.IsRackOn());
    // From here the live handlers are reused, so this copy also steps a running recovery and
    // clears the pages' busy value. The effect cards are not included; they come through
    // CardListChanged.
    RackStateChanged(inRack.GetRackState());
    for (int32_t n = 1; n <= cMaxNumberRackEffects; ++n)
    {
        const FX_EffectType* type = inRack.GetEffectType(n);
        // A slot without an effect is passed on as the default ID, which EffectTypeChanged stores
        // as type 0.
        EffectTypeChanged(n, type ? type->GetTypeID() : FX_EffectTypeID{});
        ActiveChanged(n, inRack.GetActive(n));
        BypassChanged(n, inRack.GetBypass(n));
        EffectStateChanged(n, inRack.GetEffectState(n));
    }
}

void DM_RackNotification::RackStateChanged(EFX_RackState inState)
{
    DM_ServerConsole* console = Console();
    if (!console)
        return;
    console->mRackState.SetValue(inState);
    // The console already holds the new state when the recovery takes its step. The instance is
    // fetched at each change because there may be none.
    if (DM_PIHostRecovery* recovery = DM_PIHostRecovery::GetInstance())
        recovery->Step();
    // The host's answers to the pages' requests do not outlive the state they were asked in.
    DM_EffectPagesBusy(*console).RequestSetValue(0);
}

void DM_RackNotification::BypassChanged(int32_t inNthEffect, bool inBypassed)
{
    // The sense is inverted: the rack reports bypassed, the console stores in circuit, so a bypass
    // of true is stored as false.
    if (DM_RackSlot* slot = Slot(inNthEffect))
        slot->mInCircuit.SetValue(!inBypassed);
}

void DM_RackNotification::ActiveChanged(int32_t inNthEffect, bool inActive)
{
    if (DM_RackSlot* slot = Slot(inNthEffect))
        slot->mUserActive.SetValue(inActive);
}

void DM_RackNotification::EffectTypeChanged(int32_t inNthEffect, const FX_EffectTypeID& inID)
{
    DM_RackSlot* slot = Slot(inNthEffect);
    if (!slot)
        return;
    // Which strips can take which plug-in follows the rack's types.
    gEffectRefreshPending = true;
    DM_Property<int32_t>& property = slot->mEffectType;
    // The default ID means an empty slot, which is a normal report: 0 is stored directly, with no
    // failure raised and no catalogue lookup.
    if (inID == FX_EffectTypeID{})
    {
        property.SetValue(0);
        return;
    }
    // The console names a slot's type by its place in the catalogue's list (from 1).
    const int32_t number = mManager.GetEffectTypeNumber(inID);
    // Numbers outside the console's range cannot name a type there, so the slot is emptied rather
    // than left showing its previous type.
    if (number < 1 || number > cDM_MaxNumberEffectTypes)
    {
        Cmn_Assert::FailedVerify("nthEffectTypeInFXMgrList>0 && nthEffectTypeInFXMgrList <= "
                                 "cDM_MaxNumberEffectTypes",
                                 __FILE__, __LINE__);
        // Through the type's behaviour, which also takes the slot out of the patch.
        property.RequestSetValue(0);
        return;
    }
    property.SetValue(number);
}

void DM_RackNotification::EffectStateChanged(int32_t inNthEffect, EFX_EffectState inState)
{
    DM_RackSlot* slot = Slot(inNthEffect);
    if (!slot)
        return;
    slot->mActiveState.SetValue(inState);
    gEffectRefreshPending = true;
}

void DM_RackNotification::SettingsChanged(int32_t inNthEffect)
{
    // This call is only a check, but it also proves that a console exists, which the dereference
    // below relies on.
    if (!Slot(inNthEffect))
        return;
    // A plug-in's new settings are a change of the show, for the auto-saver.
    DM_ServerConsole& console = *DM_ServerConsole::Get();
    // Counted before the test for the selected slot, so a change in a slot that is not on display
    // counts too.
    ++console.mChangeCounter;
    if (inNthEffect != console.mSelectedRackSlot.GetValue())
        return;
    // The host may have opened or closed the displayed plug-in's window itself.
    if (Cmn_VERIFY(gFXRack))
        DM_RackPlugInWindowIsShowing(console).SetValue(gFXRack->HasPlugInWindow(inNthEffect));
}

// The serial number is not used; the report leaves only a trace and changes no property.
void DM_RackNotification::AllPendingSettingsUpdatesHaveBeenFlushed(int32_t)
{
    Cmn_Trace("AllPendingSettingsUpdatesHaveBeenFlushed\n");
}

void DM_RackNotification::CardListChanged(const FX_DSPCardList& inCards)
{
    DM_ServerConsole* console = Console();
    if (!console)
        return;
    DM_FXCards cards;
    size_t numberCards = inCards.size();
    // Surplus cards are reported and cut off, which keeps the index below inside the fixed array.
    if (numberCards > static_cast<size_t>(DM_FXCards::kNumberCards))
    {
        Cmn_Assert::FailedVerify("numberCards <= cMaxNumberFXCards", __FILE__, __LINE__);
        numberCards = DM_FXCards::kNumberCards;
    }
    cards.mCount = static_cast<int32_t>(numberCards);
    for (size_t c = 0; c < numberCards; ++c)
    {
        const FX_Card* source = inCards[c].get();
        // A null card is skipped but still counted in mCount, so the later cards keep the same
        // positions as in the rack's list.
        if (!source)
        {
            Cmn_Assert::FailedVerify("srcCard", __FILE__, __LINE__);
            continue;
        }
        DM_FXCard& card = cards.mCards[c];
        CopyCardText(card.mName, source->GetName());
        int32_t numberDSPs = source->GetNumberDSPs();
        if (numberDSPs > DM_FXCard::kNumberEntries)
        {
            Cmn_Assert::FailedVerify("numberDSPs <= cMaxNumberFXDSPsPerCard", __FILE__, __LINE__);
            numberDSPs = DM_FXCard::kNumberEntries;
        }
        // The type field carries the number of DSPs, after the limit above, and so tells how many
        // entries were visited.
        card.mType = numberDSPs;
        for (int32_t d = 0; d < numberDSPs; ++d)
        {
            // DSPs are asked for from 1 but stored from 0: entry 0 comes from DSP 1.
            const FX_IF_DSP* dsp = source->GetNthDSP(d + 1);
            if (!dsp)
            {
                Cmn_Assert::FailedVerify("srcDSP", __FILE__, __LINE__);
                continue;
            }
            DM_FXCardEntry& entry = card.mEntries[d];
            // The next three fields are 0 or 1 flags for in use, used by the console and reserved.
            // The entry's effect field holds the percentage as a whole number, any fraction
            // dropped, and its preset field the client's name.
            entry.mSlot = dsp->IsInUse() ? 1 : 0;
            entry.mState = dsp->IsUsedByConsole() ? 1 : 0;
            entry.mKind = dsp->IsReserved() ? 1 : 0;
            entry.mEffect = static_cast<int32_t>(dsp->GetPercent());
            CopyCardText(entry.mName, dsp->GetName());
            CopyCardText(entry.mPreset, dsp->GetClientName());
        }
    }
    // The list is built completely in a local copy and set once, so the property never holds a
    // half-filled list.
    console->mFXCards.SetValue(cards);
}

void DM_RackNotification::TargetValueReceived(int32_t inValue)
{
    if (!Console())
        return;
    if (!CME_Manager::GetInstanceIfMade())
    {
        Cmn_Trace("No mix engine: the plug-in host's target value %d reaches no DSP.\n", inValue);
        return;
    }
    // Clamping must come before the unsigned cast: -3 becomes 0 and 14 becomes 10, whereas an
    // unclamped -3 would turn into 4294967293.
    const int32_t value = std::clamp(inValue, 0, kMaxTargetValue);
    CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, kTargetValueField), 24,
                                    false, static_cast<uint32_t>(value));
}
