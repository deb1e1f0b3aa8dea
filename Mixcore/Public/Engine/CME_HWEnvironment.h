// The console's hardware: the main rack type, the DSP mix-engine cards and their DSPs, and which
// option cards, stage I/O hubs and main I/O are there; with the fixed table of what each rack type
// offers. A plain value that the console publishes byte for byte, that show files describe and
// that the preferences keep between runs on a machine without DSP cards.
//
// The setters keep the environment consistent with the feature table: a flag that the rack type
// cannot have is cleared, one it always has is set, and both DSP counts become nine per card. Only
// the hardware identification of the mix engine fills the DSP counts with what it found.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/DM_FlagBytes.h"

#include <cstdint>

enum EFOHRackType : int32_t
{
    eFOHRackType_FOHRack = 0,
    eFOHRackType_MixRack = 1,
    eFOHRackType_TN48 = 2,
    eFOHRackType_FirstChoice = 0,
    eFOHRackType_LastChoice = 2,
};

// Rows of the feature table (0 to 24); the rows not named here are asked by the pages and
// commands that need them, by number.
enum EFeature : int32_t
{
    eFeature_VariableGroups = 0,
    eFeature_Brel48A = 4,
    eFeature_Stage2 = 5,
    eFeature_KestroSidecarsCS = 8,
    eFeature_TN48MainIO = 12,
    eFeature_FOHAE = 13,
    eFeature_Jessek1 = 14,
    eFeature_Jessek2 = 15,
    eFeature_MADI1 = 16,
    eFeature_MADI2 = 17,
    // The surface's assignable sections control the EQ and dynamics plug-ins of a strip.
    eFeature_AssignableSections = 22,
    eFeature_FirstChoice = 0,
    eFeature_LastChoice = 24,
};

// A feature table cell.
enum EFeatureSupport : int32_t
{
    eFeatureSupport_None = 0,
    eFeatureSupport_Optional = 2,
    eFeatureSupport_Always = 3,
};

class CME_HWEnvironment
{
public:
    static constexpr int32_t cMaxNumberGEQs = 24;
    static constexpr int32_t cDSPsPerCard = 9;
    static constexpr int32_t cDefaultNumberCards = 2;

    // The default environment: a front-of-house rack with two cards, nothing else found, no DSPs
    // counted.
    CME_HWEnvironment() = default;

    bool operator==(const CME_HWEnvironment&) const = default;
    // The flag bytes of an environment read from outside (a client, a show) become 0 or 1.
    void KeepInRange()
    {
        DM_NormaliseFlags(mJessek1Present, mJessek2Present, mMADI1Present, mMADI2Present,
                          mBrel48APresent, mBrel48BPresent, mTN48MainIOPresent);
    }

    // The kind of the console's computer board (the launcher's query); the data model installs
    // it, elsewhere the board is taken for an unknown one.
    static void SetMotherboardQuery(int32_t (*inQuery)());

    // From the hubs and the main I/O: FOH Rack without hub A, TN48 with hub A and (the TN48 main
    // I/O or board kind 4), Mix Rack otherwise.
    int32_t DetermineMainRackType() const;
    static const char* GetMainRackTypeName(int32_t inType);
    static bool IsMainRackTypeValid(int32_t inType);
    const char* GetStageName() const;
    const char* GetFirstOptionCardName() const { return mMADI1Present ? "MADI 1" : "Jessek1"; }
    const char* GetSecondOptionCardName() const { return mMADI2Present ? "MADI 2" : "Jessek2"; }
    Cmn_String GetDescription() const;

    // Limits of the rack type.
    int32_t GetMinNumberChannels() const { return 16; }
    int32_t GetMaxNumberChannels() const;
    int32_t GetMinNumberFXReturns() const { return 8; }
    int32_t GetMaxNumberFXReturns() const;
    int32_t GetMinNumberGEQs() const { return 0; }
    int32_t GetMaxNumberGEQs() const { return cMaxNumberGEQs; }
    int32_t GetMinNumberMixEngineCards() const;
    int32_t GetMaxNumberMixEngineCards() const;
    int32_t GetNumberRackSlots() const;
    // 16, 24, 32, 48, 64, 80 or 96 up to the rack type's maximum.
    bool IsChannelCountSupported(int32_t inChannels) const;
    // inNthSlot from 1: TN48 racks use only the first 10 of every 25 slots.
    bool IsNthRackSlotAvailable(int32_t inNthSlot) const;

    // The table cell (EFeatureSupport) of the rack type; -1, reported, for a rack type or a
    // feature out of range.
    int32_t GetFeatureSupport(int32_t inFeature) const;
    bool FeatureIsSupported(int32_t inFeature) const;
    // True when the rack type settles the feature (outValue says how); false when it is free.
    bool IsFeatureFixed(int32_t inFeature, bool& outValue) const;
    // 1 with both MADI cards, 2 with one, 0 without or where the rack type has none.
    int32_t GetMADICardMode() const;

    void SetMainRackType(int32_t inType);
    void SetEnvironment(int32_t inType, int32_t inCards, bool inBrel48A, bool inBrel48B,
                        bool inJessek1, bool inJessek2, bool inMADI1, bool inMADI2,
                        bool inTN48MainIO);
    // The same with the rack type that the hubs and main I/O give.
    void SetEnvironmentFromPresence(int32_t inCards, bool inBrel48A, bool inBrel48B, bool inJessek1,
                                    bool inJessek2, bool inMADI1, bool inMADI2, bool inTN48MainIO);
    void SetNumberMixEngineCards(int32_t inCards);
    void SetJessek1Present(bool inPresent);
    void SetJessek2Present(bool inPresent);
    void SetMADI1Present(bool inPresent);
    void SetMADI2Present(bool inPresent);
    // A Mix Rack cannot use a second option card without a first one.
    void DropUnpairedSecondCard();
    // What the hardware identification found, as it found it: no table rule runs.
    void SetDetected(int32_t inCards, bool inBrel48A, bool inBrel48B, bool inJessek1,
                     bool inJessek2, bool inMADI1, bool inMADI2, bool inTN48MainIO,
                     int32_t inNumDSPs, int32_t inNumMixEngineDSPs);

    // The preferences' values (without the DSP counts); true only when all nine were there.
    bool ReadFromRegistry();
    void WriteToRegistry() const;
    // Remembers which kind of second option card the console last had.
    void WriteLastOrvend2CardPresent() const;
    static const char* GetLastOrvend2CardName();

    // The value is published to other programs byte for byte: every byte is a member.
    int32_t mMainRackType = eFOHRackType_FOHRack;
    int32_t mNumMixEngineCards = cDefaultNumberCards;
    bool mJessek1Present = false;
    bool mJessek2Present = false;
    bool mMADI1Present = false;
    bool mMADI2Present = false;
    bool mBrel48APresent = false;
    bool mBrel48BPresent = false;
    bool mTN48MainIOPresent = false;
    uint8_t mPadding = 0;
    // All DSPs on the cards, and those that count for the configuration.
    int32_t mNumDSPs = 0;
    int32_t mNumMixEngineDSPs = 0;

private:
    // Code 0 of the flag's row clears it, code 3 sets it.
    void FixFlag(int32_t inFeature, bool& ioFlag) const;
    void FixOptionCardFlags();
    // The option-card rules of the rack type, then a TDM card before a MADI card in one slot.
    void SettleOptionCards();
    void StorePresence(int32_t inCards, bool inBrel48A, bool inBrel48B, bool inJessek1,
                       bool inJessek2, bool inMADI1, bool inMADI2, bool inTN48MainIO);
    void ClampCardsAndCountDSPs();
};
static_assert(sizeof(CME_HWEnvironment) == 24);
