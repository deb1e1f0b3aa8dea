// The front-of-house control surface: which surface model stands there, which module each of its
// units holds, what the model offers, and how input-strip layout positions land on faders and
// banks. These values are console properties and travel in the shared block.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <algorithm>
#include <array>
#include <cstdint>

enum EFOHUnit : int32_t
{
    eFOHUnit_Main = 0,
    eFOHUnit_FirstSidecar = 1,
    eFOHUnit_LastSidecar = 6,
    eFOHUnit_SidecarCount = 6,
    eFOHUnit_MaxCount = 7,
};

// 0-2 the main unit's modules, 3-5 sidecar modules, 6-7 the halves of the second surface model,
// 8-9 the halves of the third.
enum EFOHModule : int32_t
{
    eFOHModule_First = 0,
    eFOHModule_Main = 2,
    eFOHModule_SarvelMain = 6,
    eFOHModule_TN48Main = 8,
    eFOHModule_Last = 9,
    eFOHModule_Count = 10,
};

enum EControlSurfaceType : int32_t
{
    eControlSurfaceType_Unknown = 0,
    eControlSurfaceType_Kestro = 1,
    eControlSurfaceType_Sarvel = 2,
    eControlSurfaceType_TN48 = 3,
    eControlSurfaceType_Count = 4,
};

constexpr int32_t cInputStripLayoutSize = 96;
constexpr int32_t cMaxNumberFaderBanks = 4;
constexpr int32_t cMaxNumberPhysicalFaders = 56;
constexpr int32_t cDefaultNumberFadersInBank = 24;

struct DM_FOHCSLayout
{
    std::array<int32_t, eFOHUnit_MaxCount> mUnitModule;
    std::array<uint8_t, eFOHUnit_MaxCount> mUnitFlag;
    // Stays 0: the value travels byte for byte, so no byte is left to chance.
    uint8_t mPadding = 0;
    // Entries 0-9: the unflagged unit holding each module kind; 10-19: the flagged one.
    std::array<int32_t, 2 * eFOHModule_Count> mModuleUnit;

    DM_FOHCSLayout() { Reset(); }
    // Every unit and module entry -1, every flag clear.
    void Reset()
    {
        mUnitModule.fill(-1);
        mUnitFlag.fill(0);
        mModuleUnit.fill(-1);
    }
    void SetUnit(int32_t inUnit, int32_t inModule, bool inFlag);
    bool GetUnitFlag(int32_t inUnit) const;
    int32_t GetUnitFlagCode(int32_t inUnit) const { return GetUnitFlag(inUnit) ? 2 : 0; }
    int32_t GetUnitModule(int32_t inUnit) const;
    // The unit holding the module kind (the main unit's three kinds and the surface halves share
    // one answer); -1 when none.
    int32_t GetModuleSlot(int32_t inModule, bool inFlag) const;

    bool operator==(const DM_FOHCSLayout&) const = default;
};
static_assert(sizeof(DM_FOHCSLayout) == 116);

// Which units the front-of-house layout holds, as a console property: eight unit slots (-1 empty)
// and a count. Its operations reset a unit layout, or reset it to a surface kind by placing that
// kind's main module on the main unit.
struct DM_FOHUnitsLayout
{
    int32_t mUnits[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mCount = 0;

    static void Reset(DM_FOHCSLayout& outLayout) { outLayout.Reset(); }
    static void SetForConsoleKind(DM_FOHCSLayout& outLayout, int32_t inKind);

    bool operator==(const DM_FOHUnitsLayout&) const = default;
};
static_assert(sizeof(DM_FOHUnitsLayout) == 36);

// The top and bottom input-strip rotary modes of each surface unit, console properties read with
// their online copies in preview. The console installs itself; without one every mode is 0.
class DM_IF_FOHUnitRotaryModes
{
public:
    virtual int32_t GetInputStripRotaryMode(int32_t inUnit, bool inTop) const = 0;

    static DM_IF_FOHUnitRotaryModes* sModes;

protected:
    ~DM_IF_FOHUnitRotaryModes() = default;
};

struct DM_FOHCS
{
    int32_t mCSType = eControlSurfaceType_Unknown;
    DM_FOHCSLayout mLayout;

    int32_t GetFootSwitchCount() const;
    int32_t GetGPICount() const;
    int32_t GetGPOCount() const;
    int32_t GetInputStripCount() const;
    int32_t GetOutputStripCount() const;
    int32_t GetOutputMeterCount() const;
    int32_t GetACSMeterStripCount() const;
    int32_t GetMainsMeterStripCount() const;
    int32_t GetFunctionButtonCount() const;
    int32_t GetGEQBanksCount() const;
    Cmn_String GetControlSurfaceName() const;

    void Reset();
    // The main unit's module decides the surface type.
    void SetUnit(int32_t inUnit, int32_t inModule, bool inFlag);

    // The largest counts over all surface types, for validating event triggers.
    static int32_t MaxFootSwitchCount() { return 2; }
    static int32_t MaxFunctionButtonCount() { return 8; }
    static int32_t MaxGPICount(int32_t inCurrentCSType) { return inCurrentCSType == 3 ? 2 : 8; }

    // A unit's top (A) and bottom (B) input-strip rotary mode; 0 after a report for a unit
    // outside 0-6.
    static int32_t GetFOHUnitValueA(int32_t inUnit);
    static int32_t GetFOHUnitValueB(int32_t inUnit);

    bool operator==(const DM_FOHCS&) const = default;
};
static_assert(sizeof(DM_FOHCS) == 120);

// How input strips are banked onto the surface's faders: 28 words, all zero by default.
struct DM_FaderBankingInfo
{
    static constexpr int32_t cEntryCount = 15;

    int32_t mSurfaceKind = 0;
    int32_t mNumberActiveMicLines = 0;
    int32_t mNumberActiveSidecars = 0;
    int32_t mNumberFadersInBank = 0;
    int32_t mNumberActiveFaderBanks = 0;
    int32_t mByteA = 0;
    int32_t mByteB = 0;
    std::array<int32_t, 6> mReserved{};
    std::array<int32_t, cEntryCount> mEntries{};

    DM_FaderBankingInfo() = default;
    // Out-of-range counts are reported and cut to their range.
    DM_FaderBankingInfo(int32_t inSurfaceKind, int32_t inNumberActiveMicLines,
                        int32_t inNumberActiveSidecars, int32_t inNumberFadersInBank,
                        int32_t inNumberActiveFaderBanks, uint8_t inByteA, uint8_t inByteB);

    bool IsValid() const { return mNumberFadersInBank > 0; }
    // Counts read from outside cut to their ranges, as the constructor cuts them (a sidecar count
    // of two billion would have the banking walk that many sidecars).
    void KeepInRange()
    {
        mNumberActiveMicLines = std::clamp(mNumberActiveMicLines, 0, cMaxNumberMicLineInputStrips);
        mNumberActiveSidecars =
            std::clamp(mNumberActiveSidecars, 0, int32_t{eFOHUnit_SidecarCount});
        mNumberFadersInBank = std::max(mNumberFadersInBank, 0);
        mNumberActiveFaderBanks = std::clamp(mNumberActiveFaderBanks, 0, cMaxNumberFaderBanks);
    }
    // Whether FX-return bank 1 (FX returns 1-8) or 2 (9-16) is offered: bits 0 and 1 of mByteA.
    bool HasFXReturnBank(int32_t inBank) const { return (mByteA & (inBank == 1 ? 1 : 2)) != 0; }
    // The layout position (1-based) of the main unit's first fader: mByteB.
    int32_t GetMainFirstPosition() const { return mByteB; }
    // The layout position (1-based) of sidecar 0-5's first fader: the first group of eight faders
    // whose entry names its unit (1-6); 0 when no entry does. A sidecar outside 0-5 is reported
    // and taken as the first.
    int32_t GetSidecarFirstPosition(int32_t inSidecar) const;
    // The position of the first entry equal to the value.
    bool FindEntry(int32_t inValue, int32_t& outPosition) const;
    // How many consecutive entries equal the value from its first one; 0 when none.
    int32_t CountEntries(int32_t inValue) const;

    // The physical fader (p mod n) of a layout position; -1 for a bad position or banking.
    int32_t GetFaderOfLayoutIndex(int32_t inIndex) const;
    // Bank 1-4 of a layout position, 0 beyond bank 4 or on a bad position or banking.
    int32_t GetFaderBankOfLayoutIndex(int32_t inIndex) const;
    // 0 not bank-safe, 1 safe in the position's own bank, 2 safe in another bank. The array holds
    // each physical fader's bank-safe value (0, or the bank 1-4 it keeps).
    int32_t GetBankSafeState(int32_t inIndex,
                             const std::array<int32_t, cMaxNumberPhysicalFaders>& inBankSafe) const;
    bool IsBankSafe(int32_t inIndex,
                    const std::array<int32_t, cMaxNumberPhysicalFaders>& inBankSafe) const;

    bool operator==(const DM_FaderBankingInfo&) const = default;

private:
    // The faders per bank, 24 after a report when the banking is not valid; 0 for a bad position.
    int32_t FadersInBankFor(int32_t inIndex) const;
};
static_assert(sizeof(DM_FaderBankingInfo) == 28 * 4);
