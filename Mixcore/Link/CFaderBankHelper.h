// The front-of-house surface's fader banks as the master DSP serves them to the surface: for each
// of the four banks which strip every physical fader shows, the bank index of each unit, the
// bank-safe state and the custom-bank strip of each fader, and the FX returns shown in a bank.
// The helper keeps copies of the surface and of the banking information (the two arrive through
// two properties: the tables go out only once both name the same surface type), computes the
// tables and writes them into the master image, each entry sent at once. The banking behaviours
// feed it; the linker holds it while it links them, so that the tables go out once.
//
// Faders of the tables: the main unit's faders first (by surface type 24, 8, 24 or 16), then 16
// for each sidecar module kind 3, 4 and 5. A physical fader's slot is its place there.
#pragma once

#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include <array>
#include <cstdint>

struct DM_CustomBank;
struct DM_InputStripLayout;

class CFaderBankHelper
{
public:
    static constexpr int32_t cNumberUnits = eFOHUnit_MaxCount;
    static constexpr int32_t cNoSlot = -1;
    // A table entry that shows no strip.
    static constexpr uint32_t cNoStrip = 112;

    CFaderBankHelper();

    void SetBankingInfo(const DM_FaderBankingInfo& inInfo);
    void SetSurface(const DM_FOHCS& inSurface);
    // The input strip layout changed.
    void ResendBankingTables() { SendFaderBankingTables(); }
    // While held nothing is sent; the release sends the tables once.
    void HoldBankingTables(bool inHold);
    void SetBanksLinked(bool inLinked);
    // inControl 0 or 1.
    void SetFXReturnsInBank(int32_t inControl, int32_t inValue);
    // A physical fader 0-55; one without a slot is neither stored nor written.
    void SetBankSafeState(int32_t inFader, int32_t inValue);
    // The unit 0 (main) to 6; written at the place of the module kind the unit holds.
    void SetUnitBankIndex(int32_t inUnit, int32_t inIndex);
    void SendCustomBank(const DM_CustomBank& inBank);

    // After a reconnect: what the master DSP holds.
    void ReadUnitBankIndexes();
    void ReadBankSafeStates();

    int32_t GetUnitBankIndex(int32_t inUnit) const;
    // 0 for a fader above 55.
    int32_t GetBankSafeState(int32_t inFader) const;
    int32_t GetFXReturnsInBank(int32_t inControl) const;
    // The slot of each physical fader as the tables were last sent (cNoSlot: none).
    const std::array<int32_t, cMaxNumberPhysicalFaders>& GetFaderSlots() const
    {
        return mFaderSlots;
    }

private:
    void SendFaderBankingTables();
    void RebuildFaderSlots();
    int32_t GetMainUnitFaderCount() const;
    // The unit (1-6) that holds sidecar module kind 3, 4 or 5; -1 when none does.
    int32_t GetModuleUnit(int32_t inKind) const;
    int32_t GetSidecarFirstStrip(int32_t inSidecar, int32_t inBank) const;
    // Sends inCount layout entries from layout position inFirst (1-based) on.
    void WriteLayoutStrips(const DM_InputStripLayout& inLayout, uint32_t inBit, int32_t inFirst,
                           int32_t inCount) const;
    // Sends eight FX returns from FX return inFirst (1-based) on.
    void WriteFXReturnStrips(uint32_t inBit, int32_t inFirst) const;
    void WriteEntry(uint32_t inBit, uint32_t inValue) const;

    DM_FaderBankingInfo mBankingInfo;
    bool mHold = false;
    std::array<int32_t, cNumberUnits> mUnitBankIndexes{};
    std::array<int32_t, 2> mFXReturnsInBank{};
    DM_FOHCS mSurface;
    std::array<int32_t, cMaxNumberPhysicalFaders> mBankSafeStates{};
    std::array<int32_t, cMaxNumberPhysicalFaders> mFaderSlots{};
};

CFaderBankHelper& GetFaderBankHelper();
