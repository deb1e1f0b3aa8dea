/*
 * Holds what each rack type offers in two constant tables and keeps a console's record of fitted
 * hardware in line with them. The rack type is the column or row index into both tables, so
 * methods that change the record settle the type before they fix flags or clamp the card count.
 * The type is either given by the caller or derived from the hub and main I/O flags, with the
 * installed board query as a further hint. Detected hardware goes in as found, without the table
 * rules. The preferences store the type, card count and flags; the DSP counts are worked out again
 * after reading.
 */
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"

#include <algorithm>

namespace
{
constexpr int32_t kRackTypes = 3;
// A feature number is its row index and a rack type its column, so a new feature or rack type
// needs its cells in the same position here.
constexpr int32_t kFeatureRows = eFeature_LastChoice + 1;
// Support per feature row and rack type (FOH Rack, Mix Rack, TN48).
constexpr int8_t kFeatureSupport[kFeatureRows][kRackTypes] = {
    {2, 2, 2}, {3, 3, 0}, {3, 3, 0}, {3, 0, 0}, {0, 3, 3}, {2, 0, 0}, {0, 0, 0},
    {3, 3, 0}, {2, 2, 0}, {2, 2, 0}, {2, 0, 0}, {3, 3, 0}, {0, 0, 3}, {2, 2, 2},
    {2, 2, 0}, {2, 2, 0}, {2, 2, 0}, {2, 2, 0}, {2, 0, 0}, {2, 2, 3}, {3, 3, 2},
    {0, 0, 3}, {0, 0, 3}, {2, 3, 2}, {3, 3, 3}};

struct RackLimits
{
    const char* mName;
    int32_t mMaxChannels;
    int32_t mMaxFXReturns;
    int32_t mMinCards;
    int32_t mMaxCards;
    int32_t mRackSlots;
    // How many of each 25 slot numbers exist. On the TN48 the 40 slots are 4 groups of 10, while
    // the slot numbers still advance by 25 per group.
    int32_t mUsableSlotsPerRack;
};
constexpr RackLimits kRackLimits[kRackTypes] = {{"FOH Rack", 96, 16, 1, 5, 100, 25},
                                                {"Mix Rack", 80, 16, 1, 3, 100, 25},
                                                {"TN48", 64, 8, 2, 2, 40, 10}};
constexpr int32_t kSlotsPerRack = 25;
constexpr int32_t kPortwellBoard = 4; // the board of the TN48's computer

// The preferences' values, in the order they are written and read.
constexpr const char* kRackType = "Config HW Main Rack Type";
constexpr const char* kCards = "Config HW DSP Cards Count";
constexpr const char* kJessek1 = "Config HW Jessek1 Present";
constexpr const char* kJessek2 = "Config HW Jessek2 Present";
constexpr const char* kMADI1 = "Config HW MADI1 Present";
constexpr const char* kMADI2 = "Config HW MADI2 Present";
constexpr const char* kBrel48A = "Config HW Brel48A Present";
constexpr const char* kBrel48B = "Config HW Brel48B Present";
constexpr const char* kTN48MainIO = "Config HW TN48 Main IO Present";
constexpr const char* kLastOrvend2 = "Config Last Orvend2 Card Present";

// Shared by all environments. While it is null, only the presence flags decide the rack type.
int32_t (*sMotherboardQuery)() = nullptr;

// The limits of a rack type; a type out of range has those of the front-of-house rack.
const RackLimits& Limits(int32_t inType)
{
    // Falling back to row 0 keeps the limit getters usable for a type read from outside, where
    // GetFeatureSupport answers -1 instead.
    return kRackLimits[CME_HWEnvironment::IsMainRackTypeValid(inType) ? inType : 0];
}
} // namespace

void CME_HWEnvironment::SetMotherboardQuery(int32_t (*inQuery)())
{
    sMotherboardQuery = inQuery;
}

int32_t CME_HWEnvironment::DetermineMainRackType() const
{
    // Hub A is tested first: without it the main I/O flag and the board kind have no effect.
    if (!mBrel48APresent)
        return eFOHRackType_FOHRack;
    const bool tn48Board = sMotherboardQuery && sMotherboardQuery() == kPortwellBoard;
    // The two TN48 signs are joined before the choice is made, so either one is enough once hub A
    // is there.
    return mTN48MainIOPresent || tn48Board ? eFOHRackType_TN48 : eFOHRackType_MixRack;
}

const char* CME_HWEnvironment::GetMainRackTypeName(int32_t inType)
{
    return IsMainRackTypeValid(inType) ? kRackLimits[inType].mName : "Unknown System";
}

bool CME_HWEnvironment::IsMainRackTypeValid(int32_t inType)
{
    return inType >= eFOHRackType_FirstChoice && inType <= eFOHRackType_LastChoice;
}

const char* CME_HWEnvironment::GetStageName() const
{
    // The number is needed only where a second stage can exist. Row 5 allows that on the FOH Rack
    // alone, so the other two types answer "Stage".
    return FeatureIsSupported(eFeature_Stage2) ? "Stage 1" : "Stage";
}

Cmn_String CME_HWEnvironment::GetDescription() const
{
    Cmn_String text;
    text.Printf("%s, %d Mix Engine%s", GetMainRackTypeName(mMainRackType), mNumMixEngineCards,
                mNumMixEngineCards > 1 ? "s" : "");
    // The pairs are appended in this order, each name carrying its own separator. Two cards and a
    // first TDM card in an FOH Rack give "FOH Rack, 2 Mix Engines, Jessek1".
    const std::pair<bool, const char*> flags[] = {
        {mJessek1Present, ", Jessek1"},      {mJessek2Present, ", Jessek2"},
        {mMADI1Present, ", MADI 1"},         {mMADI2Present, ", MADI 2"},
        {mBrel48APresent, ", Brel48A"},      {mBrel48BPresent, ", Brel48B"},
        {mTN48MainIOPresent, ", TeskMainIO"}};
    for (const auto& [present, name] : flags)
        if (present)
            text += name;
    return text;
}

int32_t CME_HWEnvironment::GetMaxNumberChannels() const
{
    return Limits(mMainRackType).mMaxChannels;
}

int32_t CME_HWEnvironment::GetMaxNumberFXReturns() const
{
    return Limits(mMainRackType).mMaxFXReturns;
}

int32_t CME_HWEnvironment::GetMinNumberMixEngineCards() const
{
    return Limits(mMainRackType).mMinCards;
}

int32_t CME_HWEnvironment::GetMaxNumberMixEngineCards() const
{
    return Limits(mMainRackType).mMaxCards;
}

int32_t CME_HWEnvironment::GetNumberRackSlots() const
{
    return Limits(mMainRackType).mRackSlots;
}

bool CME_HWEnvironment::IsChannelCountSupported(int32_t inChannels) const
{
    // Counts go in steps of 8 up to 32 and of 16 above. 40 divides by 8 but leaves 8 when divided
    // by 16, so it fails; 80 passes the step test but exceeds the TN48's maximum of 64.
    return inChannels % 8 == 0 && (inChannels <= 32 || inChannels % 16 == 0) &&
           inChannels >= GetMinNumberChannels() && inChannels <= GetMaxNumberChannels();
}

bool CME_HWEnvironment::IsNthRackSlotAvailable(int32_t inNthSlot) const
{
    // Slots count from 1, hence the subtraction. On a TN48, slot 10 gives 9 and is available, slot
    // 11 gives 10 and is not, and slot 26 gives 0 and starts the next group. The total from
    // GetNumberRackSlots is not compared here.
    return (inNthSlot - 1) % kSlotsPerRack < Limits(mMainRackType).mUsableSlotsPerRack;
}

int32_t CME_HWEnvironment::GetFeatureSupport(int32_t inFeature) const
{
    // Both indices are checked before the table is read. The -1 equals no support code, so callers
    // see the feature as neither supported nor fixed, and FixFlag leaves its flag alone.
    if (!Cmn_VERIFY(mMainRackType >= eFOHRackType_FirstChoice &&
                    mMainRackType <= eFOHRackType_LastChoice) ||
        !Cmn_VERIFY(inFeature >= eFeature_FirstChoice && inFeature <= eFeature_LastChoice))
        return -1;
    return kFeatureSupport[inFeature][mMainRackType];
}

bool CME_HWEnvironment::FeatureIsSupported(int32_t inFeature) const
{
    const int32_t support = GetFeatureSupport(inFeature);
    // Supported means that the rack type can have the feature; for an optional one the presence
    // flag still has to be asked.
    return support == eFeatureSupport_Optional || support == eFeatureSupport_Always;
}

bool CME_HWEnvironment::IsFeatureFixed(int32_t inFeature, bool& outValue) const
{
    const int32_t support = GetFeatureSupport(inFeature);
    if (support == eFeatureSupport_Always || support == eFeatureSupport_None)
    {
        // outValue is written only on this path; when the answer is false the caller's variable
        // keeps what it held.
        outValue = support == eFeatureSupport_Always;
        return true;
    }
    return false;
}

int32_t CME_HWEnvironment::GetMADICardMode() const
{
    // The table is asked before the flags because SetDetected may store a MADI flag on a rack type
    // that has no MADI row support, such as the TN48.
    if (!FeatureIsSupported(eFeature_MADI1) && !FeatureIsSupported(eFeature_MADI2))
        return 0;
    if (mMADI1Present && mMADI2Present)
        return 1;
    return mMADI1Present || mMADI2Present ? 2 : 0;
}

void CME_HWEnvironment::FixFlag(int32_t inFeature, bool& ioFlag) const
{
    // An optional feature (2) or a failed lookup (-1) matches neither branch, so the flag stays as
    // it is.
    const int32_t support = GetFeatureSupport(inFeature);
    if (support == eFeatureSupport_None)
        ioFlag = false;
    else if (support == eFeatureSupport_Always)
        ioFlag = true;
}

// The four rows hold 0 for the TN48, which clears every option card there, and 2 for the other
// types, which leaves the flags unchanged.
void CME_HWEnvironment::FixOptionCardFlags()
{
    FixFlag(eFeature_Jessek1, mJessek1Present);
    FixFlag(eFeature_Jessek2, mJessek2Present);
    FixFlag(eFeature_MADI1, mMADI1Present);
    FixFlag(eFeature_MADI2, mMADI2Present);
}

void CME_HWEnvironment::ClampCardsAndCountDSPs()
{
    // The limits come from the rack type, so the type must be set before this runs. Five cards on
    // a Mix Rack become 3, which gives 27 DSPs; a TN48 ends with 2 cards and 18 DSPs whatever was
    // asked.
    mNumMixEngineCards =
        std::clamp(mNumMixEngineCards, GetMinNumberMixEngineCards(), GetMaxNumberMixEngineCards());
    mNumDSPs = mNumMixEngineDSPs = cDSPsPerCard * mNumMixEngineCards;
}

void CME_HWEnvironment::SetMainRackType(int32_t inType)
{
    mMainRackType = inType;
    FixOptionCardFlags();
    FixFlag(eFeature_Brel48A, mBrel48APresent);
    FixFlag(eFeature_TN48MainIO, mTN48MainIOPresent);
    // The check compares with the hub and main I/O flags, so it has to follow their correction.
    // Its result is not used: the requested type stays even when the board query points to
    // another.
    Cmn_VERIFY(mMainRackType == DetermineMainRackType());
    DropUnpairedSecondCard();
    ClampCardsAndCountDSPs();
}

void CME_HWEnvironment::StorePresence(int32_t inCards, bool inBrel48A, bool inBrel48B,
                                      bool inJessek1, bool inJessek2, bool inMADI1, bool inMADI2,
                                      bool inTN48MainIO)
{
    // Plain copies without any rule; the callers apply the rules they need afterwards.
    mNumMixEngineCards = inCards;
    mBrel48APresent = inBrel48A;
    mBrel48BPresent = inBrel48B;
    mJessek1Present = inJessek1;
    mJessek2Present = inJessek2;
    mMADI1Present = inMADI1;
    mMADI2Present = inMADI2;
    mTN48MainIOPresent = inTN48MainIO;
}

void CME_HWEnvironment::SettleOptionCards()
{
    FixOptionCardFlags();
    // A TDM card and a MADI card cannot share a slot: the TDM card wins.
    mMADI1Present = mMADI1Present && !mJessek1Present;
    mMADI2Present = mMADI2Present && !mJessek2Present;
}

void CME_HWEnvironment::SetEnvironment(int32_t inType, int32_t inCards, bool inBrel48A,
                                       bool inBrel48B, bool inJessek1, bool inJessek2, bool inMADI1,
                                       bool inMADI2, bool inTN48MainIO)
{
    mMainRackType = inType;
    StorePresence(inCards, inBrel48A, inBrel48B, inJessek1, inJessek2, inMADI1, inMADI2,
                  inTN48MainIO);
    // The hub and main I/O flags are kept as passed and only compared with the given type, which
    // is not replaced on a mismatch.
    Cmn_VERIFY(mMainRackType == DetermineMainRackType());
    SettleOptionCards();
    ClampCardsAndCountDSPs();
}

void CME_HWEnvironment::SetEnvironmentFromPresence(int32_t inCards, bool inBrel48A, bool inBrel48B,
                                                   bool inJessek1, bool inJessek2, bool inMADI1,
                                                   bool inMADI2, bool inTN48MainIO)
{
    StorePresence(inCards, inBrel48A, inBrel48B, inJessek1, inJessek2, inMADI1, inMADI2,
                  inTN48MainIO);
    // The order matters: the type is derived from the flags just stored, and the three steps below
    // depend on the type.
    mMainRackType = DetermineMainRackType();
    SettleOptionCards();
    DropUnpairedSecondCard();
    ClampCardsAndCountDSPs();
}

void CME_HWEnvironment::SetNumberMixEngineCards(int32_t inCards)
{
    mNumMixEngineCards = inCards;
    ClampCardsAndCountDSPs();
}

void CME_HWEnvironment::SetJessek1Present(bool inPresent)
{
    mJessek1Present = inPresent;
    // Returns both counts to nine per card, replacing any that SetDetected stored. The card count
    // itself is not clamped here. The other three option-card setters do the same.
    mNumDSPs = mNumMixEngineDSPs = cDSPsPerCard * mNumMixEngineCards;
}

void CME_HWEnvironment::SetJessek2Present(bool inPresent)
{
    mJessek2Present = inPresent;
    mNumDSPs = mNumMixEngineDSPs = cDSPsPerCard * mNumMixEngineCards;
}

void CME_HWEnvironment::SetMADI1Present(bool inPresent)
{
    mMADI1Present = inPresent;
    mNumDSPs = mNumMixEngineDSPs = cDSPsPerCard * mNumMixEngineCards;
}

void CME_HWEnvironment::SetMADI2Present(bool inPresent)
{
    mMADI2Present = inPresent;
    mNumDSPs = mNumMixEngineDSPs = cDSPsPerCard * mNumMixEngineCards;
}

void CME_HWEnvironment::DropUnpairedSecondCard()
{
    // Either kind of first card keeps the second: Jessek1 with MADI 2 stays, while MADI 2 alone is
    // cleared.
    if (mMainRackType == eFOHRackType_MixRack && (mJessek2Present || mMADI2Present) &&
        !mJessek1Present && !mMADI1Present)
        mJessek2Present = mMADI2Present = false;
}

void CME_HWEnvironment::SetDetected(int32_t inCards, bool inBrel48A, bool inBrel48B, bool inJessek1,
                                    bool inJessek2, bool inMADI1, bool inMADI2, bool inTN48MainIO,
                                    int32_t inNumDSPs, int32_t inNumMixEngineDSPs)
{
    StorePresence(inCards, inBrel48A, inBrel48B, inJessek1, inJessek2, inMADI1, inMADI2,
                  inTN48MainIO);
    // The counts are kept as found and may differ from nine per card, so ClampCardsAndCountDSPs
    // must not run here.
    mNumDSPs = inNumDSPs;
    mNumMixEngineDSPs = inNumMixEngineDSPs;
    mMainRackType = DetermineMainRackType();
}

bool CME_HWEnvironment::ReadFromRegistry()
{
    Cmn_Registry& key = Cmn_Preferences::Registry;
    int32_t type = eFOHRackType_FOHRack;
    int32_t cards = cDefaultNumberCards;
    bool jessek1 = false, jessek2 = false, madi1 = false, madi2 = false;
    bool brel48A = false, brel48B = false, mainIO = false;
    // Every value is read, so that a missing one leaves the others as stored.
    const bool found[] = {
        key.Read(kRackType, type),   key.Read(kCards, cards),     key.Read(kJessek1, jessek1),
        key.Read(kJessek2, jessek2), key.Read(kMADI1, madi1),     key.Read(kMADI2, madi2),
        key.Read(kBrel48A, brel48A), key.Read(kBrel48B, brel48B), key.Read(kTN48MainIO, mainIO)};
    // A stored type from 0 to 2 wins over the flags; only a number outside that range is replaced
    // by the type that the flags give.
    if (IsMainRackTypeValid(type))
        SetEnvironment(type, cards, brel48A, brel48B, jessek1, jessek2, madi1, madi2, mainIO);
    else
        SetEnvironmentFromPresence(cards, brel48A, brel48B, jessek1, jessek2, madi1, madi2, mainIO);
    // The environment has been set by now in either case; false only reports that at least one
    // value was missing.
    return std::all_of(std::begin(found), std::end(found), [](bool inFound) { return inFound; });
}

void CME_HWEnvironment::WriteToRegistry() const
{
    // The DSP counts are left out because reading ends with ClampCardsAndCountDSPs, which derives
    // them from the card count.
    Cmn_Registry& key = Cmn_Preferences::Registry;
    key.Write(kRackType, mMainRackType);
    key.Write(kCards, mNumMixEngineCards);
    key.Write(kJessek1, mJessek1Present);
    key.Write(kJessek2, mJessek2Present);
    key.Write(kMADI1, mMADI1Present);
    key.Write(kMADI2, mMADI2Present);
    key.Write(kBrel48A, mBrel48APresent);
    key.Write(kBrel48B, mBrel48BPresent);
    key.Write(kTN48MainIO, mTN48MainIOPresent);
}

void CME_HWEnvironment::WriteLastOrvend2CardPresent() const
{
    // With neither card present nothing is written, so the kind stored earlier is still remembered
    // after the card has gone.
    if (mJessek2Present)
        Cmn_Preferences::Registry.Write(kLastOrvend2, int32_t(1));
    else if (mMADI2Present)
        Cmn_Preferences::Registry.Write(kLastOrvend2, int32_t(2));
}

const char* CME_HWEnvironment::GetLastOrvend2CardName()
{
    int32_t kind = 0;
    // Only a stored 2 names the MADI card; a missing value or any other number gives the TDM
    // card's name.
    return Cmn_Preferences::Registry.Read(kLastOrvend2, kind) && kind == 2 ? "MADI 2" : "Jessek2";
}
