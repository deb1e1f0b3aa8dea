/*
 * Answers what the control surface offers and turns input-strip layout positions into faders and
 * banks. Placing a module on the main unit sets the surface type, which then picks the column in
 * the count tables; the same call goes on to the layout, which keeps a unit-to-module map and its
 * reverse. The banking code works apart from this, from its own counts and entries: a position
 * divided by the faders per bank gives the bank, the remainder the fader, and the bank-safe tests
 * compare that bank with the value held for the fader.
 */
#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <algorithm>

namespace
{
// One column per surface type: unknown, Kestro, Sarvel, TN48.
const int32_t sFootSwitchCount[] = {0, 2, 2, 2};
const int32_t sGPICount[] = {0, 0, 8, 2};
const int32_t sGPOCount[] = {0, 0, 8, 2};
const int32_t sInputStripCount[] = {24, 8, 24, 16};
const int32_t sOutputStripCount[] = {8, 8, 8, 8};
const int32_t sOutputMeterCount[] = {8, 8, 8, 8};
const int32_t sACSMeterStripCount[] = {2, 2, 2, 2};
const int32_t sMainsMeterStripCount[] = {3, 3, 3, 3};
const int32_t sFunctionButtonCount[] = {0, 4, 8, 8};
const int32_t sGEQBanksCount[] = {0, 4, 2, 2};
const char* const sControlSurfaceName[] = {"Unknown Console", "Kestro", "Sarvel", "TN48"};

// Works on true arrays only; on a pointer it would give a wrong bound for the lookup below.
#define ARRAY_SIZE(inArray) static_cast<int32_t>(sizeof(inArray) / sizeof((inArray)[0]))
// Looks the surface type up in one table, reporting with the table's name.
#define FOHCS_LOOKUP(inTable, inDefault)                                                           \
    (Cmn_VERIFY(mCSType >= 0 && mCSType < ARRAY_SIZE(inTable)) ? inTable[mCSType] : (inDefault))

// Maps each kind of a surface's own modules to the one under which its unit is looked up: 0 and 1
// become 2, 7 becomes 6, 9 becomes 8. Sidecar modules 3-5 stay as they are.
int32_t FoldModule(int32_t inModule)
{
    switch (inModule)
    {
    case 0:
    case 1:
        return eFOHModule_Main;
    case 7:
        return eFOHModule_SarvelMain;
    case 9:
        return eFOHModule_TN48Main;
    default:
        return inModule;
    }
}
} // namespace

int32_t DM_FOHCS::GetFootSwitchCount() const
{
    return FOHCS_LOOKUP(sFootSwitchCount, 0);
}
int32_t DM_FOHCS::GetGPICount() const
{
    return FOHCS_LOOKUP(sGPICount, 0);
}
int32_t DM_FOHCS::GetGPOCount() const
{
    return FOHCS_LOOKUP(sGPOCount, 0);
}
int32_t DM_FOHCS::GetInputStripCount() const
{
    return FOHCS_LOOKUP(sInputStripCount, 0);
}
int32_t DM_FOHCS::GetOutputStripCount() const
{
    return FOHCS_LOOKUP(sOutputStripCount, 0);
}
int32_t DM_FOHCS::GetOutputMeterCount() const
{
    return FOHCS_LOOKUP(sOutputMeterCount, 0);
}
int32_t DM_FOHCS::GetACSMeterStripCount() const
{
    return FOHCS_LOOKUP(sACSMeterStripCount, 0);
}
int32_t DM_FOHCS::GetMainsMeterStripCount() const
{
    return FOHCS_LOOKUP(sMainsMeterStripCount, 0);
}
int32_t DM_FOHCS::GetFunctionButtonCount() const
{
    return FOHCS_LOOKUP(sFunctionButtonCount, 0);
}
int32_t DM_FOHCS::GetGEQBanksCount() const
{
    return FOHCS_LOOKUP(sGEQBanksCount, 0);
}
Cmn_String DM_FOHCS::GetControlSurfaceName() const
{
    return Cmn_String(FOHCS_LOOKUP(sControlSurfaceName, sControlSurfaceName[0]));
}

// Not owned here: the protected, non-virtual destructor keeps it from being deleted through this
// pointer. RotaryMode reads it on each call, so a null pointer simply gives mode 0.
DM_IF_FOHUnitRotaryModes* DM_IF_FOHUnitRotaryModes::sModes = nullptr;

namespace
{
int32_t RotaryMode(int32_t unit, bool inTop)
{
    if (!Cmn_VERIFY(unit >= eFOHUnit_Main && unit <= eFOHUnit_LastSidecar))
        return 0;
    const DM_IF_FOHUnitRotaryModes* modes = DM_IF_FOHUnitRotaryModes::sModes;
    return modes ? modes->GetInputStripRotaryMode(unit, inTop) : 0;
}
} // namespace

int32_t DM_FOHCS::GetFOHUnitValueA(int32_t inUnit)
{
    return RotaryMode(inUnit, true);
}

int32_t DM_FOHCS::GetFOHUnitValueB(int32_t inUnit)
{
    return RotaryMode(inUnit, false);
}

void DM_FOHCS::Reset()
{
    mCSType = eControlSurfaceType_Unknown;
    mLayout.Reset();
}

void DM_FOHCS::SetUnit(int32_t inUnit, int32_t inModule, bool inFlag)
{
    // Sidecar units leave the surface type alone. On the main unit, a module without a case below,
    // such as -1 for empty, sets the type back to unknown.
    if (inUnit == eFOHUnit_Main)
    {
        switch (inModule)
        {
        case eFOHModule_Main:
            mCSType = eControlSurfaceType_Kestro;
            break;
        case eFOHModule_SarvelMain:
            mCSType = eControlSurfaceType_Sarvel;
            break;
        case eFOHModule_TN48Main:
            mCSType = eControlSurfaceType_TN48;
            break;
        default:
            mCSType = eControlSurfaceType_Unknown;
            break;
        }
    }
    mLayout.SetUnit(inUnit, inModule, inFlag);
}

void DM_FOHCSLayout::SetUnit(int32_t inUnit, int32_t inModule, bool inFlag)
{
    if (Cmn_VERIFY(inUnit >= 0 && inUnit < eFOHUnit_MaxCount))
    {
        mUnitModule[inUnit] = inModule;
        mUnitFlag[inUnit] = inFlag ? 1 : 0;
    }
    // The range test keeps -1, a valid "no module" for the unit map, from becoming an index.
    // Flagged units use the upper half: module 4 with the flag on unit 3 stores 3 in entry 14.
    if (inModule >= eFOHModule_First && inModule <= eFOHModule_Last)
        mModuleUnit[inModule + (inFlag ? eFOHModule_Count : 0)] = inUnit;
}

bool DM_FOHCSLayout::GetUnitFlag(int32_t inUnit) const
{
    return Cmn_VERIFY(inUnit >= 0 && inUnit < eFOHUnit_MaxCount) && mUnitFlag[inUnit] != 0;
}

int32_t DM_FOHCSLayout::GetUnitModule(int32_t inUnit) const
{
    return Cmn_VERIFY(inUnit >= 0 && inUnit < eFOHUnit_MaxCount) ? mUnitModule[inUnit] : -1;
}

int32_t DM_FOHCSLayout::GetModuleSlot(int32_t inModule, bool inFlag) const
{
    if (!Cmn_VERIFY(inModule >= eFOHModule_First && inModule <= eFOHModule_Last))
        return -1;
    // Folding comes before the flag offset, so asking for module 7 reads entry 6 unflagged and
    // entry 16 flagged.
    return mModuleUnit[FoldModule(inModule) + (inFlag ? eFOHModule_Count : 0)];
}

void DM_FOHUnitsLayout::SetForConsoleKind(DM_FOHCSLayout& outLayout, int32_t inKind)
{
    // SetUnit clears no older entries, so without this reset the modules of an earlier layout
    // would still be found. A kind outside 1-3 leaves the layout empty.
    outLayout.Reset();
    static const int32_t sMainModule[] = {-1, eFOHModule_Main, eFOHModule_SarvelMain,
                                          eFOHModule_TN48Main};
    if (inKind >= 1 && inKind <= 3)
        outLayout.SetUnit(eFOHUnit_Main, sMainModule[inKind], false);
}

DM_FaderBankingInfo::DM_FaderBankingInfo(int32_t inSurfaceKind, int32_t inNumberActiveMicLines,
                                         int32_t inNumberActiveSidecars,
                                         int32_t inNumberFadersInBank,
                                         int32_t inNumberActiveFaderBanks, uint8_t inByteA,
                                         uint8_t inByteB)
    : mSurfaceKind(inSurfaceKind), mByteA(inByteA), mByteB(inByteB)
{
    // Only too many mic lines and a negative bank size are reported; the other cuts, including a
    // negative mic-line count raised to 0, are silent.
    if (!Cmn_VERIFY((inNumberActiveMicLines) <= (cMaxNumberMicLineInputStrips)))
        inNumberActiveMicLines = cMaxNumberMicLineInputStrips;
    if (!Cmn_VERIFY((0) <= (inNumberFadersInBank)))
        inNumberFadersInBank = 0;
    mNumberActiveMicLines = std::max(inNumberActiveMicLines, 0);
    // The enum constant is converted because std::clamp needs all three arguments to have one
    // type.
    mNumberActiveSidecars = std::clamp(inNumberActiveSidecars, 0, int32_t{eFOHUnit_SidecarCount});
    mNumberFadersInBank = inNumberFadersInBank;
    mNumberActiveFaderBanks = std::clamp(inNumberActiveFaderBanks, 0, cMaxNumberFaderBanks);
}

bool DM_FaderBankingInfo::FindEntry(int32_t inValue, int32_t& outPosition) const
{
    // outPosition is written only on success, so callers keep the value they set beforehand.
    const auto found = std::find(mEntries.begin(), mEntries.end(), inValue);
    if (found == mEntries.end())
        return false;
    outPosition = static_cast<int32_t>(found - mEntries.begin());
    return true;
}

int32_t DM_FaderBankingInfo::GetSidecarFirstPosition(int32_t inSidecar) const
{
    if (!(inSidecar >= 0 && inSidecar < eFOHUnit_SidecarCount))
    {
        Cmn_Assert::FailedVerify("inSideCarIndex>=0 && inSideCarIndex<eFOHUnit_SidecarCount",
                                 __FILE__, __LINE__);
        inSidecar = 0;
    }
    constexpr int32_t kFadersPerGroup = 8;
    int32_t group = 0;
    // Each entry stands for eight faders. If sidecar 1 (unit 2) is first found in entry 3, its
    // first position is 8 * 3 + 1 = 25. Positions start at 1, which leaves 0 free to mean not
    // found.
    if (!FindEntry(inSidecar + eFOHUnit_FirstSidecar, group))
        return 0;
    return kFadersPerGroup * group + 1;
}

int32_t DM_FaderBankingInfo::CountEntries(int32_t inValue) const
{
    int32_t position = 0;
    if (!FindEntry(inValue, position))
        return 0;
    int32_t count = 0;
    // The bound is tested before the entry is read, as a run may reach the end of the array. Only
    // the first run counts: in 2, 2, 1, 2 the value 2 gives 2.
    while (position + count < cEntryCount && mEntries[position + count] == inValue)
        ++count;
    return count;
}

// Gives 0 for a bad position or an invalid banking, so both callers must test for 0 before they
// divide.
int32_t DM_FaderBankingInfo::FadersInBankFor(int32_t inIndex) const
{
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < cInputStripLayoutSize))
        return 0;
    const DM_FaderBankingInfo& bankingInfo = *this;
    if (!Cmn_VERIFY(bankingInfo.IsValid()))
        return 0;
    return mNumberFadersInBank;
}

int32_t DM_FaderBankingInfo::GetFaderOfLayoutIndex(int32_t inIndex) const
{
    const int32_t faders = FadersInBankFor(inIndex);
    // With 24 faders per bank, position 50 is fader 2, and the method below puts it in bank 50 /
    // 24 + 1 = 3.
    return faders > 0 ? inIndex % faders : -1;
}

int32_t DM_FaderBankingInfo::GetFaderBankOfLayoutIndex(int32_t inIndex) const
{
    const int32_t faders = FadersInBankFor(inIndex);
    if (faders == 0)
        return 0;
    const int32_t bank = inIndex / faders + 1;
    // Small banks run out before the layout does: with 8 faders, position 32 would be in bank 5,
    // so it gets 0.
    return bank <= cMaxNumberFaderBanks ? bank : 0;
}

int32_t DM_FaderBankingInfo::GetBankSafeState(
    int32_t inIndex, const std::array<int32_t, cMaxNumberPhysicalFaders>& inBankSafe) const
{
    if (inIndex < 0 || inIndex >= cInputStripLayoutSize)
        return 0;
    const int32_t bankSafeIndex = GetFaderOfLayoutIndex(inIndex);
    // Catches the -1 of an invalid banking, and a fader past the end of the array, since the bank
    // size has no upper limit.
    if (!Cmn_VERIFY(bankSafeIndex >= 0 && bankSafeIndex < cMaxNumberPhysicalFaders))
        return 0;
    const int32_t safeBank = inBankSafe[bankSafeIndex];
    if (safeBank == 0)
        return 0;
    // If position 50 is fader 2 in bank 3, a held value of 3 gives state 1 and a held value of 1
    // gives state 2.
    return safeBank == GetFaderBankOfLayoutIndex(inIndex) ? 1 : 2;
}

bool DM_FaderBankingInfo::IsBankSafe(
    int32_t inIndex, const std::array<int32_t, cMaxNumberPhysicalFaders>& inBankSafe) const
{
    if (inIndex < 0 || inIndex >= cInputStripLayoutSize)
        return false;
    const int32_t bank = GetFaderBankOfLayoutIndex(inIndex);
    const int32_t fader = GetFaderOfLayoutIndex(inIndex);
    // Bank 0 must be ruled out first: a position beyond bank 4 would otherwise match a fader whose
    // held value is 0, meaning not safe.
    return bank != 0 && fader >= 0 && fader < cMaxNumberPhysicalFaders && inBankSafe[fader] == bank;
}
