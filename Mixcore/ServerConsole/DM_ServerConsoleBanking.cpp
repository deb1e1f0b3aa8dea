// Bank safe (input strips held on their physical fader whatever bank is shown) and the fader
// banking worked out of the surface's main unit, its sidecars and the input strip layout.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

#include <vector>

namespace
{
// Return 0 to 7 gives 5 and return 8 to 15 gives 6; return 9, for instance, is 9 / 8 + 5 = 6.
constexpr int32_t kFirstFXReturnBankValue = 5;
constexpr int32_t kFXReturnsPerBankSafeBank = 8;
constexpr int32_t kFadersPerSidecar = 16;
constexpr int32_t kFadersPerGroup = 8;
constexpr int32_t kMaxNumber8FaderGroups = DM_FaderBankingInfo::cEntryCount;
constexpr int32_t kMaxSidecars = 3;

// The outermost keeper's record of the held strips, in the order they are held again backwards.
int32_t sKeeperNesting = 0;
// Shared by all keepers: the outermost one fills it and empties it, nested ones leave it alone.
std::vector<DM_StripType> sKeptStrips;

// The bank-safe value that holds the strip: a channel's bank, or the FX-return bank 5 or 6.
int32_t BankSafeValueOf(const DM_ServerConsole& inConsole, DM_StripType inStrip,
                        int32_t inLayoutPosition)
{
    // An FX return's value follows from its index alone, so the layout position counts for
    // channels only.
    if (inStrip.GetType() == eStripType_Input_FXReturn)
        return inStrip.GetIndex() / kFXReturnsPerBankSafeBank + kFirstFXReturnBankValue;
    return inConsole.mNumberFadersInBank.GetValue().GetFaderBankOfLayoutIndex(inLayoutPosition);
}

// The sidecar counts of the surface setup: left in the low half of its sidecar word, right in the
// high half.
int32_t LeftSidecars(const DM_FOHUnitsLayout& inLayout)
{
    // The signed 16-bit cast lets a half of 0xFFFF come out as -1, which the range checks on the
    // counts then reject. A word of 0x00020001 means one sidecar left and two right.
    return static_cast<int16_t>(inLayout.mCount & 0xFFFF);
}
int32_t RightSidecars(const DM_FOHUnitsLayout& inLayout)
{
    // Made unsigned first, so that the shift brings in zeros and not copies of the sign bit.
    return static_cast<int16_t>((static_cast<uint32_t>(inLayout.mCount) >> 16) & 0xFFFF);
}

// Records the unit of 8-fader group inGroupIndex.
void SetGroupUnit(DM_FaderBankingInfo& outInfo, int32_t inGroupIndex, int32_t inUnit)
{
    // A group past the end of the table is dropped, not written.
    if (Cmn_VERIFY(inGroupIndex >= 0 && inGroupIndex < kMaxNumber8FaderGroups))
        outInfo.mEntries[inGroupIndex] = inUnit;
}
} // namespace

// Lives around a change of the banking: the constructor notes the held strips and then zeroes the
// entries, and the destructor holds the strips again under the banking in force by then. A nested
// keeper does nothing, since the entries are already cleared and a second gathering would lose the
// list.
DM_ServerConsole::BankSafeKeeper::BankSafeKeeper(DM_ServerConsole& inConsole) : mConsole(inConsole)
{
    if (sKeeperNesting++ > 0)
        return;
    sKeptStrips.clear();
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        for (int32_t index = 0; index < mConsole.GetNumberStrips(type); ++index)
            if (mConsole.IsStripBankSafe(DM_StripType(type, index)))
                sKeptStrips.emplace_back(type, index);
    for (auto& bankSafe : mConsole.mBankSafeTypes)
        bankSafe.RequestSetValue(EBankSafeType{});
}

DM_ServerConsole::BankSafeKeeper::~BankSafeKeeper()
{
    if (--sKeeperNesting > 0)
        return;
    // The list is taken over and emptied before any strip is held again, so the shared one is
    // ready for the next outermost keeper.
    const std::vector<DM_StripType> kept = std::move(sKeptStrips);
    sKeptStrips.clear();
    // SetStripBankSafe toggles, which turns a strip on here because the constructor zeroed the
    // entries. Passing false treats each strip by itself; otherwise one selected strip would
    // switch the whole selection.
    for (auto strip = kept.rbegin(); strip != kept.rend(); ++strip)
        mConsole.SetStripBankSafe(*strip, false);
}

// Changes one entry without telling the clients, which is left to the caller. An unchanged value
// returns early, so neither the behaviors nor the change counter react to it.
void DM_ServerConsole::SetBankSafeEntry(int32_t inIndex, int32_t inValue)
{
    if (!Cmn_VERIFY(inIndex >= 0 && inIndex < cMaxNumberPhysicalFaders))
        return;
    DM_Property<EBankSafeType>& entry = mBankSafeTypes[inIndex];
    if (entry.GetValue() == inValue)
        return;
    entry.SetStoredValue(static_cast<EBankSafeType>(inValue));
    entry.NotifyBehaviors();
    ++mChangeCounter;
}

// Toggles the hold of one strip, or of the whole selection if asked to and the strip itself is
// selected. An unselected strip is toggled alone even when inApplyToSelection is set.
void DM_ServerConsole::SetStripBankSafe(DM_StripType inStrip, bool inApplyToSelection)
{
    if (!Cmn_VERIFY(inStrip.IsAnInput()))
        return;
    const DM_Strip* strip = GetStrip(inStrip);
    if (inApplyToSelection && strip != nullptr && strip->mIsSelected.GetValue())
    {
        // The given strip decides for the whole selection: if it is not held, every selected strip
        // becomes held, so a mixed selection ends up uniform instead of each strip flipping.
        const bool safe = !IsStripBankSafe(inStrip);
        std::vector<DM_StripType> selected;
        for (int32_t index = 0; index < GetNumberStrips(eStripType_Input_FXReturn); ++index)
            if (GetStrip(DM_StripType(eStripType_Input_FXReturn, index))->mIsSelected.GetValue())
                selected.emplace_back(eStripType_Input_FXReturn, index);
        const DM_InputStripLayout layout = mInputStripLayout.GetValue();
        // Walked from the last place down, so where two selected channels share a fader, the one
        // earlier in the layout is written last and keeps it.
        for (int32_t place = cInputStripLayoutSize - 1; place >= 0; --place)
        {
            const DM_StripType entry = layout.mStrips[place];
            if (entry.IsAnInput() && GetStrip(entry)->mIsSelected.GetValue())
                selected.push_back(entry);
        }
        std::vector<int32_t> changed;
        for (const DM_StripType each : selected)
        {
            int32_t layoutPosition = -1;
            const int32_t positionInBankSafeLayout = GetBankSafeIndex(each, layoutPosition);
            if (!Cmn_VERIFY(positionInBankSafeLayout >= 0 &&
                            positionInBankSafeLayout < cMaxNumberPhysicalFaders))
                continue;
            const int32_t value = safe ? BankSafeValueOf(*this, each, layoutPosition) : 0;
            // Compared before the write, because afterwards the entry would already hold the new
            // value.
            if (mBankSafeTypes[positionInBankSafeLayout].GetValue() != value)
                changed.push_back(positionInBankSafeLayout);
            SetBankSafeEntry(positionInBankSafeLayout, value);
        }
        // Clients hear of the changes only once all entries are written, so they are not told of a
        // half-switched selection.
        for (const int32_t position : changed)
            mBankSafeTypes[position].NotifyClients();
        return;
    }
    int32_t layoutPosition = -1;
    const int32_t positionInBankSafeLayout = GetBankSafeIndex(inStrip, layoutPosition);
    if (!Cmn_VERIFY(positionInBankSafeLayout >= 0 &&
                    positionInBankSafeLayout < cMaxNumberPhysicalFaders))
        return;
    const int32_t value = BankSafeValueOf(*this, inStrip, layoutPosition);
    DM_Property<EBankSafeType>& entry = mBankSafeTypes[positionInBankSafeLayout];
    // An entry that holds this strip's value goes to 0, which releases it; another value is
    // replaced. With a value of 3, an entry of 2 becomes 3, and the next call makes it 0.
    entry.RequestSetValue(static_cast<EBankSafeType>(entry.GetValue() == value ? 0 : value));
}

// Copies the hold onto each strip's own flag, from which RestoreBankSafeAfterLoad sets the entries
// again.
void DM_ServerConsole::SaveBankSafeFlags()
{
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        for (int32_t index = 0; index < GetNumberStrips(type); ++index)
        {
            const DM_StripType strip(type, index);
            static_cast<DM_InputStrip*>(GetStrip(strip))->mIsBankSafe = IsStripBankSafe(strip);
        }
}

// Expects cleared entries, since the toggle would release a strip that is already held. The order
// matches the keeper's: FX returns first, then channels, each from the highest index down.
void DM_ServerConsole::RestoreBankSafeAfterLoad()
{
    for (const EStripType type : {eStripType_Input_FXReturn, eStripType_Input_MicLine})
        for (int32_t index = GetNumberStrips(type) - 1; index >= 0; --index)
        {
            const DM_StripType strip(type, index);
            if (static_cast<DM_InputStrip*>(GetStrip(strip))->mIsBankSafe != 0)
                SetStripBankSafe(strip, false);
        }
}

// Without inForce, a nonzero banking word leaves the present banking alone.
void DM_ServerConsole::UpdateFaderBankingInfo(bool inForce)
{
    if (!inForce && mBankingWord.GetValue() != 0)
        return;
    Cmn_Trace("Updating fader banking info!\n");
    const DM_FOHUnitsLayout units = mFOHUnitsLayout.GetValue();
    int32_t numberSidecarsToLeftOfMainUnit = LeftSidecars(units);
    int32_t numberSidecarsToRightOfMainUnit = RightSidecars(units);
    if (LS_Startel::IsStandAlone())
    {
        // The offline editor has no surface to trust: a bad count clears both.
        const bool leftFits =
            Cmn_VERIFY(numberSidecarsToLeftOfMainUnit >= 0 && numberSidecarsToLeftOfMainUnit <= 3);
        const bool rightFits = Cmn_VERIFY(numberSidecarsToRightOfMainUnit >= 0 &&
                                          numberSidecarsToRightOfMainUnit <= 3);
        if (!leftFits || !rightFits)
        {
            DM_FOHUnitsLayout cleared = units;
            cleared.mCount = 0;
            mFOHUnitsLayout.RequestSetValue(cleared);
            return;
        }
    }
    if (!Cmn_VERIFY(numberSidecarsToLeftOfMainUnit >= 0 &&
                    numberSidecarsToLeftOfMainUnit <= kMaxSidecars))
        numberSidecarsToLeftOfMainUnit = 0;
    // Three sidecars are the limit for both sides together, and a count that breaks it becomes 0,
    // not the nearest allowed one: with two on the left, two on the right exceed the one remaining
    // and count as none.
    const int32_t maxRightSidecars = kMaxSidecars - numberSidecarsToLeftOfMainUnit;
    if (!Cmn_VERIFY(numberSidecarsToRightOfMainUnit >= 0 &&
                    numberSidecarsToRightOfMainUnit <= maxRightSidecars))
        numberSidecarsToRightOfMainUnit = 0;
    const int32_t left = numberSidecarsToLeftOfMainUnit;
    const int32_t right = numberSidecarsToRightOfMainUnit;

    const DM_FOHCS surface = mConsoleType.GetValue();
    const int32_t mainStrips = surface.GetInputStripCount();
    const int32_t faders = mainStrips + kFadersPerSidecar * (left + right);
    const int32_t layoutSize = mInputStripLayout.GetValue().GetLastUsedIndex() + 1;
    // Rounded up so that a partly filled bank counts: 100 places on 40 faders give (100 + 39) / 40
    // = 3 banks.
    int32_t banks = faders > 0 ? (layoutSize + faders - 1) / faders : 1;
    banks = banks < 0 ? 1 : std::min(banks, cMaxNumberFaderBanks);

    const int32_t fxReturns = GetNumberStrips(eStripType_Input_FXReturn);
    // Each left sidecar's 16 faders make two groups of 8, so with one of them the main unit starts
    // at group 2, fader 17.
    const int32_t mainFirstGroup = 2 * left;
    const uint8_t fxReturnFlags = static_cast<uint8_t>(
        (fxReturns > 0 ? 1 : 0) | (fxReturns > kFXReturnsPerBankSafeBank ? 2 : 0));
    DM_FaderBankingInfo bankingInfo(surface.mCSType, layoutSize, left + right, faders, banks,
                                    fxReturnFlags,
                                    static_cast<uint8_t>(kFadersPerGroup * mainFirstGroup + 1));
    // Groups without a unit stay at -1. One sidecar on each side of a 24-strip main unit fills 1,
    // 1, three times main, 2, 2.
    bankingInfo.mEntries.fill(-1);
    int32_t group = 0;
    for (int32_t unit = 1; unit <= left; ++unit)
        for (int32_t half = 0; half < 2; ++half)
            SetGroupUnit(bankingInfo, group++, unit);
    for (int32_t mainGroup = 0; mainGroup < mainStrips / kFadersPerGroup; ++mainGroup)
        SetGroupUnit(bankingInfo, group++, eFOHUnit_Main);
    for (int32_t unit = left + 1; unit <= left + right; ++unit)
        for (int32_t half = 0; half < 2; ++half)
            SetGroupUnit(bankingInfo, group++, unit);
    // The first fader of each bank: the four channel banks start at the surface's first fader, the
    // two FX-return banks at the main unit's.
    for (int32_t bank = 0; bank < cMaxNumberFaderBanks; ++bank)
        bankingInfo.mReserved[bank] = bank < banks ? 1 : 0;
    // 0 stands for an FX-return bank that is not there; the second one needs more than eight
    // returns.
    bankingInfo.mReserved[4] = fxReturns > 0 ? kFadersPerGroup * mainFirstGroup + 1 : 0;
    bankingInfo.mReserved[5] =
        fxReturns > kFXReturnsPerBankSafeBank ? kFadersPerGroup * mainFirstGroup + 1 : 0;
    Cmn_VERIFY(bankingInfo.IsValid());

    if (inForce)
    {
        mNumberFadersInBank.RequestSetValue(bankingInfo);
        return;
    }
    const DM_FaderBankingInfo current = mNumberFadersInBank.GetValue();
    // Holding the strips again is needed only if the banking really differs and there was one
    // before.
    if (bankingInfo != current && current.mNumberFadersInBank > 0)
    {
        // Must be created before the new banking is set and destroyed after it, because fader
        // positions and bank values are worked out anew from the layout and banking.
        BankSafeKeeper keeper(*this);
        mNumberFadersInBank.RequestSetValue(bankingInfo);
        return;
    }
    mNumberFadersInBank.RequestSetValue(bankingInfo);
}
