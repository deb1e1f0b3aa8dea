/*
 * Turns reports about stage racks, the I/O hub, power supplies and the control surface into
 * console properties and hardware writes. Each rack and the hub keep a copy of their last reported
 * cards. The hardware layout gives each card position a location and slot, and a copy fills just
 * the positions that name its location, either when its cards change or when a bank selector turns
 * to it. Locations therefore have to be placed before the selectors are requested. Hardware writes
 * and card alerts are left out in stand-alone mode.
 */
#include "Mixcore/Behaviours/DM_StageBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Card locations: the stage racks and the I/O hub.
constexpr int32_t kStageRack1 = 1;
constexpr int32_t kStageRack2 = 2;
constexpr int32_t kHub = 3;
constexpr int32_t kCardPositions = 12;
// The hub's card entries are numbered through: slots 0 to 2 are inputs, slots 3 and 4 outputs.
constexpr int32_t kHubInputSlots = 3;
constexpr int32_t kHubOutputSlots = 2;
constexpr int32_t kFirstRedundantSupplyRow = 23;
constexpr const char* kRedundantSupplySeen = "Redundant FOH PSU detected";

EStageIOCardLocation Location(int32_t inLocation)
{
    return static_cast<EStageIOCardLocation>(inLocation);
}

// The long names of the cards in entries inFirst to inLast - 1, joined.
template <class TCards>
std::string CardNames(const SStageCards<TCards>& inCards, int32_t inFirst, int32_t inLast)
{
    std::string names;
    for (int32_t entry = inFirst; entry < inLast; ++entry)
    {
        if (entry > inFirst)
            names += ", ";
        names += DM_StageIOCardTypeName(inCards.mCards[entry], false).c_str();
    }
    return names;
}

// Outside stand-alone mode: another card in an input slot that held one asks the user to check
// the patching. One request at most.
template <class TCards>
void AlertOnReplacedInputCard(DM_ServerConsole& inConsole, const SStageCards<TCards>& inOld,
                              const SStageCards<TCards>& inNew, int32_t inInputSlots)
{
    if (LS_Startel::IsStandAlone())
        return;
    for (int32_t slot = 0; slot < inInputSlots; ++slot)
    {
        const int32_t oldCard = inOld.mCards[slot];
        const int32_t newCard = inNew.mCards[slot];
        // Filling a slot that was empty (type 0) raises no alert, since no patching relied on a
        // card there.
        if (oldCard != 0 && newCard != oldCard && DM_IsInputCardType(newCard))
        {
            DM_InputCardChangedAlert(inConsole).RequestSetValue(eAlertControl_OpenUnlessMinimized);
            return;
        }
    }
}

// Requests the kept card of each input position, then each output position, whose location is
// inLocation.
template <class TCards>
void ApplyCardsAt(DM_ServerConsole& inConsole, int32_t inLocation,
                  const SStageCards<TCards>& inCards)
{
    const auto apply = [&](DM_Property<SStageIOCardLocation>* inLocations,
                           DM_RangeValueT<EStageIOCard, 0, 11, 0>* inCardTypes)
    {
        for (int32_t position = 0; position < kCardPositions; ++position)
        {
            const SStageIOCardLocation location = inLocations[position].GetValue();
            // Positions belonging to another location keep their cards, so a rack may report while
            // the hub holds the first bank without disturbing what is shown.
            if (location.mRack != inLocation)
                continue;
            // The slot comes from a property and indexes the card array, so a slot outside it is
            // reported and its position skipped rather than read.
            if (!Cmn_VERIFY(location.mSlot >= 0 && location.mSlot < TCards::kNumberCards))
                continue;
            inCardTypes[position].RequestSetValue(
                static_cast<EStageIOCard>(inCards.mCards[location.mSlot]));
        }
    };
    apply(inConsole.mStageInputCardLocations, inConsole.mStageInputCards);
    apply(inConsole.mStageOutputCardLocations, inConsole.mStageOutputCards);
}

// The output card positions of stage rack 1 (the first of the split) or of rack 2.
void OutputCardsOfRack(const DM_ServerConsole& inConsole, bool inRack1, int32_t& outFirst,
                       int32_t& outEnd)
{
    // Both counts start from the standard split; a failed query is reported and the range is still
    // worked out from whatever the counts then hold.
    int32_t rack1 = cStageRackIOCardsSplit;
    int32_t rack2 = cStageRackIOCardsSplit;
    if (!inConsole.GetStageRackIOCardsSplit(rack1, rack2))
        Cmn_Assert::FailedVerify("GetStageRackIOCardsSplit(rack1, rack2)", __FILE__, __LINE__);
    // The end is exclusive. Counts of 4 and 8 give rack 1 the cards 0 to 3 and rack 2 the cards 4
    // to 11.
    outFirst = inRack1 ? 0 : rack1;
    outEnd = inRack1 ? rack1 : rack1 + rack2;
}
} // namespace

// The copy starts from the property's present cards, so a bank change that comes before the first
// card report still has cards to apply. The notifier holds a pointer to this object, which must
// therefore live as long as the selector can call it.
DM_StageRackCardsValueChangedBehavior::DM_StageRackCardsValueChangedBehavior(
    DM_ServerConsole& inConsole, bool inRack1)
    : mConsole(inConsole), mRack1(inRack1),
      mCards(inConsole.mStageCards[inRack1 ? 0 : 1].GetValue())
{
    DM_StageCardBankSelector(mConsole, inRack1 ? 0 : 1)
        .AddValueChangedBehavior(new DM_ValueChangedNotifier<EStageIOCardLocation,
                                                             DM_StageRackCardsValueChangedBehavior>(
            this, &DM_StageRackCardsValueChangedBehavior::BankSelectorChanged));
}

void DM_StageRackCardsValueChangedBehavior::OnValueChanged(
    DM_Property<SStageCards<PStageRackCards>>*, const SStageCards<PStageRackCards>* inValue)
{
    const char* rack = mRack1 ? "Stage Rack 1" : "Stage Rack 2";
    Cmn_Trace("%s Input cards: %s.\n", rack, CardNames(*inValue, 0, 6).c_str());
    Cmn_Trace("%s Output cards: %s.\n", rack, CardNames(*inValue, 6, 12).c_str());
    int32_t first = 0;
    int32_t end = 0;
    OutputCardsOfRack(mConsole, mRack1, first, end);
    // Test mode is requested off for this rack's output cards only; the other rack's cards lie
    // outside the range.
    for (int32_t card = first; card < end; ++card)
        DM_ANetTestMode(mConsole, card).RequestSetValue(false);
    gPairLinksDirty = true;
    // The comparison needs the previous cards, so it has to run before the copy is overwritten.
    AlertOnReplacedInputCard(mConsole, mCards, *inValue, cStageRackIOCardsSplit);
    mCards = *inValue;
    ApplyCachedCards();
    // The hardware is told last, when the positions have already been asked to take the new cards.
    if (!LS_Startel::IsStandAlone())
        mConsole.GetHardware().TransitionToNewStageBoxContents(mRack1);
}

void DM_StageRackCardsValueChangedBehavior::BankSelectorChanged(
    const EStageIOCardLocation& inLocation)
{
    // When the first bank returns from the hub to rack 1, this puts rack 1's kept cards back
    // without waiting for a new report. A selector turned to another location is ignored.
    if (inLocation == Location(mRack1 ? kStageRack1 : kStageRack2))
        ApplyCachedCards();
}

void DM_StageRackCardsValueChangedBehavior::ApplyCachedCards()
{
    ApplyCardsAt(mConsole, mRack1 ? kStageRack1 : kStageRack2, mCards);
}

// The hub shares bank 0's selector with stage rack 1, and each reacts only to its own location. A
// change of the slot connections is followed too, because the connection bits are part of what the
// hub is sent.
DM_Brel48CardsValueChangedBehavior::DM_Brel48CardsValueChangedBehavior(DM_ServerConsole& inConsole,
                                                                       Cmn_Registry& inSettings)
    : mConsole(inConsole), mSettings(inSettings), mCards(DM_HubCards(inConsole).GetValue())
{
    using Self = DM_Brel48CardsValueChangedBehavior;
    DM_StageCardBankSelector(mConsole, 0)
        .AddValueChangedBehavior(new DM_ValueChangedNotifier<EStageIOCardLocation, Self>(
            this, &Self::BankSelectorChanged));
    mConsole.mBrel48SlotConnections.AddValueChangedBehavior(
        new DM_ValueChangedNotifier<SBrel48SlotConnections, Self>(this,
                                                                  &Self::SlotConnectionsChanged));
}

void DM_Brel48CardsValueChangedBehavior::OnValueChanged(DM_Property<SStageCards<PBrel48Cards>>*,
                                                        const SStageCards<PBrel48Cards>* inValue)
{
    const SBrel48SlotConnections connections = mConsole.mBrel48SlotConnections.GetValue();
    // The old cards are set aside because the trace reads the member, which must already hold the
    // new ones, while the alert still needs both.
    const SStageCards<PBrel48Cards> old = mCards;
    mCards = *inValue;
    TraceSlots(connections);
    gPairLinksDirty = true;
    AlertOnReplacedInputCard(mConsole, old, mCards, kHubInputSlots);
    ApplyCachedCards(connections);
}

void DM_Brel48CardsValueChangedBehavior::BankSelectorChanged(const EStageIOCardLocation& inLocation)
{
    if (inLocation == Location(kHub))
        ApplyCachedCards(mConsole.mBrel48SlotConnections.GetValue());
}

void DM_Brel48CardsValueChangedBehavior::SlotConnectionsChanged(
    const SBrel48SlotConnections& inConnections)
{
    TraceSlots(inConnections);
    ApplyCachedCards(inConnections);
}

void DM_Brel48CardsValueChangedBehavior::TraceSlots(
    const SBrel48SlotConnections& inConnections) const
{
    // Bit 0 of a slot's value is its connection state; the other bits are masked off.
    for (int32_t slot = 0; slot < PBrel48Cards::kNumberCards; ++slot)
        Cmn_Trace("slot %d: %s, %s\n", slot + 1,
                  DM_StageIOCardTypeName(mCards.mCards[slot], false).c_str(),
                  (inConnections.mSlots[slot] & 1) != 0 ? "connected" : "not connected");
}

void DM_Brel48CardsValueChangedBehavior::ApplyCachedCards(
    const SBrel48SlotConnections& inConnections)
{
    ApplyCardsAt(mConsole, kHub, mCards);
    if (!LS_Startel::IsStandAlone())
    {
        // Connection states are written for the three input slots only, whereas the card types
        // that follow cover the whole hub.
        for (int32_t slot = 0; slot < kHubInputSlots; ++slot)
            mConsole.GetHardware().WriteHubInputSlot(slot, (inConnections.mSlots[slot] & 1) != 0);
        mConsole.GetHardware().WriteHubCardTypes(mCards);
    }
    mConsole.LoadSaveHardwareConfiguration(mSettings, false);
}

void DM_StageRackStatusValueChangedBehavior::OnValueChanged(DM_Property<SModuleStateInformation>*,
                                                            const SModuleStateInformation* inValue)
{
    // A rack that has gone away is neither traced nor resent to; the resend happens when a status
    // arrives with the device present.
    if (!DM_IsDevicePresent(*inValue))
        return;
    Cmn_Trace("Status changed for Stage Rack %c.\n", mRack1 ? '1' : '2');
    if (LS_Startel::IsStandAlone())
        return;
    // The resend sends the rack's input gains again too.
    mConsole.GetHardware().ResendStageRack(mRack1);
}

DM_Brel48StatusObserver::DM_Brel48StatusObserver(DM_ServerConsole& inConsole) : mConsole(inConsole)
{
    // The observer registers itself instead of a separate notifier, so this very object must
    // remain valid while the status property can call it.
    DM_HubStatus(mConsole).AddValueChangedBehavior(this);
}

void DM_Brel48StatusObserver::OnValueChanged(DM_Property<CME_Brel48Status>*,
                                             const CME_Brel48Status* inValue)
{
    const bool supplyA = inValue->mWords[0] != 0;
    const bool supplyB = inValue->mWords[1] != 0;
    // With neither supply reported there is nothing to judge redundancy by, so no message is sent.
    if (!supplyA && !supplyB)
        return;
    // Where a redundant supply is always part of the hardware, a single supply is worth reporting
    // at once. Elsewhere it counts as a loss only if two supplies have been seen before.
    const bool standard = mConsole.mCurrentHWEnvironment.GetValue().GetFeatureSupport(
                              kFirstRedundantSupplyRow) == eFeatureSupport_Always;
    Cmn_String report;
    report.Push(int32_t(0));
    if (supplyA && supplyB)
    {
        // The sighting is kept in the registry, so it outlasts a restart and a later single supply
        // can be recognised as a loss.
        if (!standard)
            Cmn_Preferences::Registry.Write(kRedundantSupplySeen, int32_t(1));
        report.Push(true);
    }
    else
    {
        bool seen = false;
        // On hardware without a standard second supply, words 1 and 0 send nothing at first; once
        // 1 and 1 have been reported, the same 1 and 0 send false.
        if (!standard && !(Cmn_Preferences::Registry.Read(kRedundantSupplySeen, seen) && seen))
            return;
        report.Push(false);
    }
    mConsole.mFOHPSUStatus[0].SendTextMessage(report, kClientMask_DataModel);
}

FOHCSChangedBehavior::FOHCSChangedBehavior(DM_ServerConsole& inConsole, Cmn_Registry& inSettings)
    : mConsole(inConsole), mSettings(inSettings)
{
    mConsole.mConsoleType.AddValueChangedBehavior(this);
    // An unknown surface is replaced by a default type together with its matching unit layout, so
    // later readers find a type and layout that agree.
    if (mConsole.mConsoleType.GetValue().mCSType == eControlSurfaceType_Unknown)
    {
        DM_FOHCS surface;
        surface.mCSType = eControlSurfaceType_Kestro;
        DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, surface.mCSType);
        mConsole.mConsoleType.SetValue(surface);
    }
    // The type is passed on explicitly because one that was already known at construction brings
    // no change to react to. The effects rack may not exist, hence the null check.
    if (gFXRack != nullptr)
        gFXRack->SetControlSurfaceType(mConsole.mConsoleType.GetValue().mCSType);
}

void FOHCSChangedBehavior::OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS* inValue)
{
    if (gFXRack != nullptr)
        gFXRack->SetControlSurfaceType(inValue->mCSType);
    mConsole.UpdateFaderBankingInfo(false);
    if (!LS_Startel::IsStandAlone())
        mConsole.LoadSaveHardwareConfiguration(mSettings, false);
}

// Lays out the environment already in force, without the clearing that a later change needs.
DM_HWConfigurationValueChangedBehavior::DM_HWConfigurationValueChangedBehavior(
    DM_ServerConsole& inConsole)
    : mConsole(inConsole)
{
    LayOut(mConsole.mCurrentHWEnvironment.GetValue());
}

void DM_HWConfigurationValueChangedBehavior::OnValueChanged(DM_Property<CME_HWEnvironment>*,
                                                            const CME_HWEnvironment* inValue)
{
    // Only the stand-alone editor chooses its hardware; elsewhere it is said, and done all the
    // same.
    Cmn_VERIFY(LS_Startel::IsStandAlone());
    // The object lives to the end of the function, so the bulk-change request spans both the
    // clearing and the new layout.
    const DM_ScopedBoolRequest bulkChange(DM_BulkChange(mConsole), true);
    // Location 0 is neither a rack nor the hub. Resetting the selectors to it makes the requests
    // at the end of the layout real changes, even when a bank returns to the location it had.
    for (int32_t bank = 0; bank < 2; ++bank)
        DM_StageCardBankSelector(mConsole, bank).SetStoredValue(Location(0));
    // Clearing each position first matters because the layout may leave some unplaced; those would
    // otherwise keep a card and location from the previous hardware.
    for (int32_t position = 0; position < kCardPositions; ++position)
    {
        mConsole.mStageInputCardLocations[position].SetStoredValue({});
        mConsole.mStageInputCards[position].SetStoredValue(eStageIOCard_None);
        mConsole.mStageOutputCardLocations[position].SetStoredValue({});
        mConsole.mStageOutputCards[position].SetStoredValue(eStageIOCard_None);
    }
    LayOut(*inValue);
}

void DM_HWConfigurationValueChangedBehavior::LayOut(const CME_HWEnvironment& inEnvironment)
{
    const auto place =
        [](DM_Property<SStageIOCardLocation>& ioPosition, int32_t inRack, int32_t inSlot)
    {
        ioPosition.RequestSetValue({inRack, inSlot});
    };
    // The first hub stands in for stage rack 1 and takes over its half of the positions; the
    // second half goes to rack 2 either way.
    const bool hub = inEnvironment.mBrel48APresent;
    for (int32_t position = 0; position < kCardPositions; ++position)
    {
        DM_Property<SStageIOCardLocation>& input = mConsole.mStageInputCardLocations[position];
        DM_Property<SStageIOCardLocation>& output = mConsole.mStageOutputCardLocations[position];
        const bool firstBank = position < cStageRackIOCardsSplit;
        if (!firstBank)
        {
            // Rack 2's inputs count from slot 0 again, so the input position two past the split
            // takes slot 2. Its outputs use the position itself as the slot, because a rack's
            // output entries come after its inputs.
            place(input, kStageRack2, position - cStageRackIOCardsSplit);
            place(output, kStageRack2, position);
        }
        else if (!hub)
        {
            place(input, kStageRack1, position);
            place(output, kStageRack1, position + cStageRackIOCardsSplit);
        }
        else
        {
            // The hub's three input and two output slots take two positions each.
            place(input, kHub, position / 2);
            // Output positions 0 to 3 take hub slots 3, 3, 4 and 4. Later positions of the first
            // bank get no location, as the hub has no more output slots.
            if (position < 2 * kHubOutputSlots)
                place(output, kHub, kHubInputSlots + position / 2);
        }
    }
    // The selectors come after all the locations, since their listeners copy cards into positions
    // by location and would otherwise match against the old layout.
    DM_StageCardBankSelector(mConsole, 0).RequestSetValue(Location(hub ? kHub : kStageRack1));
    DM_StageCardBankSelector(mConsole, 1).RequestSetValue(Location(kStageRack2));
    DM_RefreshMixEngineCardList(mConsole);
    inEnvironment.WriteToRegistry();
}

void DM_RefreshMixEngineCardList(DM_ServerConsole& inConsole)
{
    const CME_HWEnvironment environment = inConsole.mCurrentHWEnvironment.GetValue();
    const int32_t used =
        environment.mNumDSPs - inConsole.mConfiguration.GetValue().GetNumberSpareDSPs(environment);
    DM_FXCards cards;
    // The count is capped at the array's size, which keeps the loop below inside the card list.
    cards.mCount = std::min(environment.mNumMixEngineCards, DM_FXCards::kNumberCards);
    // The counter runs on across cards. With 10 DSPs of which 3 are spare, the first 7 entries in
    // card order read "Mix Engine" and the remaining ones "Available".
    int32_t dsp = 0;
    for (int32_t c = 0; c < cards.mCount; ++c)
    {
        DM_FXCard& card = cards.mCards[c];
        std::snprintf(card.mName, sizeof card.mName, "Mix Engine #%d", c + 1);
        card.mType = DM_FXCard::kNumberEntries;
        for (DM_FXCardEntry& entry : card.mEntries)
        {
            entry.mSlot = 1;
            entry.mState = 1;
            entry.mKind = 0;
            entry.mEffect = 100;
            DM_Name<DM_FXCardEntry::kTextSize>::CopyText(
                entry.mName, dsp++ < used ? "Mix Engine" : "Available", sizeof entry.mName);
        }
    }
    inConsole.mFXCards.RequestSetValue(cards);
}

DM_SetStageModulesPresentValueBehavior::DM_SetStageModulesPresentValueBehavior(
    DM_ServerConsole& inConsole, bool inFirst)
    : mConsole(inConsole), mFirst(inFirst)
{
    using Self = DM_SetStageModulesPresentValueBehavior;
    // Only the second rack's presence depends on the configuration, so the first has no need to
    // listen to it.
    if (!inFirst)
        mConsole.mConfiguration.AddValueChangedBehavior(
            new DM_ValueChangedNotifier<CME_ConfigDescriptor, Self>(this,
                                                                    &Self::ConfigurationChanged));
}

bool DM_SetStageModulesPresentValueBehavior::SetRequestedValue(
    DM_Property<SStageModulesPresent>* inProperty, const SStageModulesPresent* inValue)
{
    // The adjusted modules are stored in place of the requested ones, so a request cannot mark a
    // rack present against the environment.
    return inProperty->SetValue(Adjusted(*inValue, mFirst,
                                         mConsole.mCurrentHWEnvironment.GetValue(),
                                         mConsole.mConfiguration.GetValue()));
}

void DM_SetStageModulesPresentValueBehavior::ConfigurationChanged(
    const CME_ConfigDescriptor& inConfiguration)
{
    DM_Property<SStageModulesPresent>& modules = mConsole.mStageUnits[1];
    // The configuration handed in is used here, and the stored modules are adjusted again so that
    // enabling or disabling stage 2 takes effect without a new module report.
    modules.RequestSetValue(Adjusted(modules.GetValue(), false,
                                     mConsole.mCurrentHWEnvironment.GetValue(), inConfiguration));
}

SStageModulesPresent
DM_SetStageModulesPresentValueBehavior::Adjusted(SStageModulesPresent inModules, bool inFirst,
                                                 const CME_HWEnvironment& inEnvironment,
                                                 const CME_ConfigDescriptor& inConfiguration)
{
    // The first rack is present when no first hub is; the second also needs stage 2 enabled and no
    // second hub.
    const bool present = inFirst ? !inEnvironment.mBrel48APresent
                                 : inConfiguration.mEnableStage2 && !inEnvironment.mBrel48BPresent;
    uint8_t* bytes = inModules.mModules;
    bytes[0] = present ? 1 : 0;
    // For a present rack, bytes 0, 2, 4, 7 become 1, 2, 4, 7, but 0, 0, 4, 7 become 1, 0, 4, 0. An
    // absent rack ends with every byte 0.
    if (present && bytes[1] != 0)
        return inModules;
    // A present rack keeps its second byte's setting and its first module byte.
    for (int32_t byte = present ? 3 : 1; byte < static_cast<int32_t>(sizeof inModules.mModules);
         ++byte)
        bytes[byte] = 0;
    return inModules;
}
