/*
 * Fills the fader-banking part of the master image, which tells the DSPs which strip each fader
 * carries in each bank. A change of banking info or surface rebuilds the map from physical fader
 * to image slot, then rewrites the bank tables, the FX return tables and the custom bank. The
 * setters for single values keep a copy in the helper and write one 24-bit entry, and the read
 * functions refill those copies from the image. Fader-indexed data goes through the slot map, so
 * the map has to be rebuilt before bank-safe states or custom strips are written.
 */
#include "Mixcore/Link/CFaderBankHelper.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_FaderBankingTables.h"

namespace
{
// Bit offsets of the tables in the master image, 24-bit entries.
constexpr uint32_t kBanksLinkedBit = 345048;
constexpr uint32_t kMainUnitBankIndexBit = 345072;
constexpr uint32_t kSidecarBankIndexBits[] = {345096, 345120, 345144}; // module kinds 3, 4, 5
constexpr uint32_t kFXReturnsInBankBits[] = {345168, 345192};
// The tables lie back to back. One bank takes 1344 / 24 = 56 entries: 8 main faders, then 3
// sidecar modules of 16. Four banks end at 345216 + 4 * 1344 = 350592, where the custom bank
// starts, so changing one size or offset moves all that follow.
constexpr uint32_t kBankTablesBit = 345216;
constexpr uint32_t kBankTableBits = 1344;
constexpr uint32_t kCustomBankBit = 350592;
constexpr uint32_t kFXReturnTableBits[] = {351936, 352128}; // FX returns 1-8, 9-16
constexpr uint32_t kBankSafeBit = 352320;
constexpr uint32_t kEntryBits = 24;

constexpr int32_t kFirstSidecarKind = 3;
constexpr int32_t kSidecarKinds = 3;
constexpr int32_t kFadersPerSidecarModule = 16;
constexpr int32_t kFXReturnsPerTable = 8;
// The bank index that makes the main unit show the custom bank.
constexpr int32_t kCustomBankIndex = 4;

// Serves for slot numbers as well as fader numbers, as both share this upper bound.
bool IsPhysicalFader(int32_t inFader)
{
    return inFader >= 0 && inFader < cMaxNumberPhysicalFaders;
}

int32_t ReadBackEntry(uint32_t inBit)
{
    return static_cast<int32_t>(
        CME_ImageTypes::ReadImageField(MasterAddress(inBit), kEntryBits, false, true));
}

// Without a console the custom bank counts as inactive, so the main unit's own index is sent.
bool IsCustomBankActive()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->mCustomBank.GetValue().mIsActive != 0;
}
} // namespace

CFaderBankHelper::CFaderBankHelper()
{
    // Until the first table send rebuilds the map, no fader has a slot, and bank-safe states and
    // custom strips are not written.
    mFaderSlots.fill(cNoSlot);
}

void CFaderBankHelper::SetBankingInfo(const DM_FaderBankingInfo& inInfo)
{
    // The info is stored even when the send is held or refused, so a later send picks it up.
    mBankingInfo = inInfo;
    SendFaderBankingTables();
}

void CFaderBankHelper::SetSurface(const DM_FOHCS& inSurface)
{
    mSurface = inSurface;
    SendFaderBankingTables();
}

void CFaderBankHelper::HoldBankingTables(bool inHold)
{
    // Only the change from held to not held sends, so several setter calls under one hold end in a
    // single rewrite. Single-entry writes such as the bank index are not held back.
    const bool released = mHold && !inHold;
    mHold = inHold;
    if (released)
        SendFaderBankingTables();
}

void CFaderBankHelper::SetBanksLinked(bool inLinked)
{
    WriteEntry(kBanksLinkedBit, inLinked ? 1 : 0);
}

void CFaderBankHelper::SetFXReturnsInBank(int32_t inControl, int32_t inValue)
{
    if (!Cmn_VERIFY(inControl >= 0 && inControl < 2))
        return;
    mFXReturnsInBank[inControl] = inValue;
    WriteEntry(kFXReturnsInBankBits[inControl], static_cast<uint32_t>(inValue));
}

void CFaderBankHelper::SetBankSafeState(int32_t inFader, int32_t inValue)
{
    if (!IsPhysicalFader(inFader))
        return void(Cmn_Assert::FailedVerify("inIndex >= 0 && inIndex < cMaxNumberPhysicalFaders",
                                             __FILE__, __LINE__));
    const int32_t slot = mFaderSlots[inFader];
    if (!IsPhysicalFader(slot))
        return;
    // The copy is indexed by fader but the image by slot: a fader in slot 24 writes at 352320 + 24
    // * 24 = 352896. A fader without a slot has returned above, leaving its former copy in place.
    mBankSafeStates[inFader] = inValue;
    WriteEntry(kBankSafeBit + kEntryBits * uint32_t(slot), static_cast<uint32_t>(inValue));
}

void CFaderBankHelper::SetUnitBankIndex(int32_t inUnit, int32_t inIndex)
{
    if (!Cmn_VERIFY(inUnit >= 0 && inUnit < cNumberUnits))
        return;
    // Keeps the requested index even if the custom bank overrides it for the main unit or the unit
    // has no module. SendCustomBank passes this value in again to restore the normal bank when the
    // custom one ends.
    mUnitBankIndexes[inUnit] = inIndex;
    const int32_t index =
        inUnit == eFOHUnit_Main && IsCustomBankActive() ? kCustomBankIndex : inIndex;
    const DM_FOHCSLayout& layout = mSurface.mLayout;
    const int32_t kind = layout.GetUnitModule(inUnit);
    if (kind == -1 || layout.GetUnitFlag(inUnit))
        return;
    switch (kind)
    {
    case 0:
    case 1:
    case 2:
    case eFOHModule_SarvelMain:
    case eFOHModule_TN48Main:
        WriteEntry(kMainUnitBankIndexBit, static_cast<uint32_t>(index));
        break;
    case 3:
    case 4:
    case 5:
        // The entry is chosen by module kind, not by unit number: kind 4 uses 345120 whichever
        // unit holds it.
        WriteEntry(kSidecarBankIndexBits[kind - kFirstSidecarKind], static_cast<uint32_t>(index));
        break;
    default:
        break;
    }
}

void CFaderBankHelper::SendCustomBank(const DM_CustomBank& inBank)
{
    // The main unit leaves the custom bank before its strips change, and shows it only after.
    if (inBank.mIsActive == 0)
        SetUnitBankIndex(eFOHUnit_Main, mUnitBankIndexes[eFOHUnit_Main]);
    for (int32_t fader = 0; fader < cMaxNumberPhysicalFaders; ++fader)
    {
        const int32_t slot = mFaderSlots[fader];
        if (!IsPhysicalFader(slot))
            continue;
        const DM_StripType strip = inBank.mStrips[fader];
        WriteEntry(kCustomBankBit + kEntryBits * uint32_t(slot),
                   strip.IsNone() ? cNoStrip : strip.mValue);
    }
    if (inBank.mIsActive != 0)
        SetUnitBankIndex(eFOHUnit_Main, mUnitBankIndexes[eFOHUnit_Main]);
}

void CFaderBankHelper::ReadUnitBankIndexes()
{
    // Refreshes the copies only and writes nothing back. Sidecar units whose module is not on the
    // surface keep their former index.
    mUnitBankIndexes[eFOHUnit_Main] = ReadBackEntry(kMainUnitBankIndexBit);
    for (int32_t k = 0; k < kSidecarKinds; ++k)
        if (const int32_t unit = GetModuleUnit(kFirstSidecarKind + k);
            unit > eFOHUnit_Main && unit < cNumberUnits)
            mUnitBankIndexes[unit] = ReadBackEntry(kSidecarBankIndexBits[k]);
    for (int32_t control = 0; control < 2; ++control)
        mFXReturnsInBank[control] = ReadBackEntry(kFXReturnsInBankBits[control]);
}

void CFaderBankHelper::ReadBankSafeStates()
{
    for (int32_t fader = 0; fader < cMaxNumberPhysicalFaders; ++fader)
        if (const int32_t slot = mFaderSlots[fader]; IsPhysicalFader(slot))
            mBankSafeStates[fader] = ReadBackEntry(kBankSafeBit + kEntryBits * uint32_t(slot));
}

int32_t CFaderBankHelper::GetUnitBankIndex(int32_t inUnit) const
{
    return Cmn_VERIFY(inUnit >= 0 && inUnit < cNumberUnits) ? mUnitBankIndexes[inUnit] : 0;
}

int32_t CFaderBankHelper::GetBankSafeState(int32_t inFader) const
{
    return IsPhysicalFader(inFader) ? mBankSafeStates[inFader] : 0;
}

int32_t CFaderBankHelper::GetFXReturnsInBank(int32_t inControl) const
{
    return Cmn_VERIFY(inControl >= 0 && inControl < 2) ? mFXReturnsInBank[inControl] : 0;
}

void CFaderBankHelper::SendFaderBankingTables()
{
    if (mHold)
        return;
    // Banking info and surface arrive through separate setters. When the surface type changes, the
    // first setter stops here and the second, once both agree, does the send.
    if (mBankingInfo.mSurfaceKind != mSurface.mCSType)
        return void(Cmn_Trace(
            "Control surface types inconsistent. Won't send fader banking tables to DSPs...\n"));
    Cmn_Trace("Sending fader banking tables to DSPs...\n");
    RebuildFaderSlots();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return void(Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__));
    const DM_InputStripLayout layout = console->mInputStripLayout.GetValue();
    const int32_t mainFaders = GetMainUnitFaderCount();
    // A main unit of more than 8 faders runs a bank's entries into the next bank's table, which
    // that bank then writes again (and the last one into the custom bank, rewritten below).
    for (int32_t bank = 0; bank < cMaxNumberFaderBanks; ++bank)
    {
        // Each bank is written as the main faders followed by module kinds 3, 4 and 5. The loop
        // steps over 16 entries even for an absent module, which is blanked, so the later modules
        // keep their place.
        uint32_t bit = kBankTablesBit + kBankTableBits * uint32_t(bank);
        WriteLayoutStrips(layout, bit,
                          bank * mBankingInfo.mNumberFadersInBank +
                              mBankingInfo.GetMainFirstPosition(),
                          mainFaders);
        bit += kEntryBits * uint32_t(mainFaders);
        for (int32_t k = 0; k < kSidecarKinds; ++k, bit += kEntryBits * kFadersPerSidecarModule)
        {
            const int32_t unit = GetModuleUnit(kFirstSidecarKind + k);
            if (unit < 0)
                for (int32_t j = 0; j < kFadersPerSidecarModule; ++j)
                    WriteEntry(bit + kEntryBits * uint32_t(j), cNoStrip);
            else
                WriteLayoutStrips(layout, bit, GetSidecarFirstStrip(unit - 1, bank),
                                  kFadersPerSidecarModule);
        }
    }
    for (int32_t table = 0; table < 2; ++table)
        if (mBankingInfo.HasFXReturnBank(table + 1))
            WriteFXReturnStrips(kFXReturnTableBits[table], 1 + kFXReturnsPerTable * table);
        else
            for (int32_t k = 0; k < kFXReturnsPerTable; ++k)
                WriteEntry(kFXReturnTableBits[table] + kEntryBits * uint32_t(k), cNoStrip);
    // The bank-safe states land at the faders' new slots.
    for (DM_Property<EBankSafeType>& bankSafe : console->mBankSafeTypes)
        bankSafe.NotifyBehaviors();
    SendCustomBank(console->mCustomBank.GetValue());
}

void CFaderBankHelper::RebuildFaderSlots()
{
    mFaderSlots.fill(cNoSlot);
    const int32_t mainFaders = GetMainUnitFaderCount();
    // Drops fader numbers outside the physical range, since the positions come from the banking
    // info and could run past the array.
    const auto place = [this](int32_t inFader, int32_t inSlot)
    {
        if (IsPhysicalFader(inFader))
            mFaderSlots[inFader] = inSlot;
    };
    // Positions count from 1, faders and slots from 0. With 8 main faders starting at position 17,
    // faders 16 to 23 get slots 0 to 7; a kind 4 module starting at position 1 gives faders 0 to
    // 15 slots 24 to 39, as 8 + 16 * (4 - 3) = 24.
    for (int32_t i = 0; i < mainFaders; ++i)
        place(mBankingInfo.GetMainFirstPosition() - 1 + i, i);
    for (int32_t unit = eFOHUnit_FirstSidecar; unit <= mBankingInfo.mNumberActiveSidecars; ++unit)
    {
        const int32_t kind = mSurface.mLayout.GetUnitModule(unit);
        const int32_t first = mBankingInfo.GetSidecarFirstPosition(unit - 1);
        // A sidecar the banking gives no faders has none to place.
        if (kind < kFirstSidecarKind || kind >= kFirstSidecarKind + kSidecarKinds || first <= 0)
            continue;
        for (int32_t j = 0; j < kFadersPerSidecarModule; ++j)
            place(first - 1 + j,
                  mainFaders + kFadersPerSidecarModule * (kind - kFirstSidecarKind) + j);
    }
    // Published before the tables are written, and also when the send then stops for want of a
    // console.
    DM_FaderBankingTables::Publish(mFaderSlots);
}

int32_t CFaderBankHelper::GetMainUnitFaderCount() const
{
    return mSurface.GetInputStripCount();
}

int32_t CFaderBankHelper::GetModuleUnit(int32_t inKind) const
{
    return mSurface.mLayout.GetModuleSlot(inKind, false);
}

int32_t CFaderBankHelper::GetSidecarFirstStrip(int32_t inSidecar, int32_t inBank) const
{
    // The result counts from 1: with 24 faders in a bank and a first position of 9, bank 1 starts
    // at strip 1 * 24 + 9 = 33.
    return inBank * mBankingInfo.mNumberFadersInBank +
           mBankingInfo.GetSidecarFirstPosition(inSidecar);
}

void CFaderBankHelper::WriteLayoutStrips(const DM_InputStripLayout& inLayout, uint32_t inBit,
                                         int32_t inFirst, int32_t inCount) const
{
    for (int32_t k = 0; k < inCount; ++k)
    {
        const int32_t position = inFirst - 1 + k;
        // Positions before the layout, past its count or past the array, and empty strips, are
        // written as cNoStrip, so a partly filled last bank leaves no old strips in the image.
        const bool isStrip = position >= 0 && position < inLayout.mCount &&
                             position < cInputStripLayoutSize &&
                             !inLayout.mStrips[position].IsNone();
        WriteEntry(inBit + kEntryBits * uint32_t(k),
                   isStrip ? inLayout.mStrips[position].mValue : cNoStrip);
    }
}

void CFaderBankHelper::WriteFXReturnStrips(uint32_t inBit, int32_t inFirst) const
{
    for (int32_t k = 0; k < kFXReturnsPerTable; ++k)
        WriteEntry(inBit + kEntryBits * uint32_t(k),
                   DM_StripType(eStripType_Input_FXReturn, inFirst - 1 + k).mValue);
}

void CFaderBankHelper::WriteEntry(uint32_t inBit, uint32_t inValue) const
{
    CME_ImageTypes::WriteImageField(MasterAddress(inBit), kEntryBits, false, inValue);
}

CFaderBankHelper& GetFaderBankHelper()
{
    // Built on the first call and shared by all callers, so the slot map and the stored copies
    // exist once for the process.
    static CFaderBankHelper sHelper;
    return sHelper;
}
