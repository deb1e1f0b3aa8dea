/*
 * Keeps the surface's units in step with each other and with the banking. Turning a link on copies
 * unit 0's settings to unit 1; from then on a request to one unit is also applied to the others.
 * Fader banks and flips are written to the other units with SetValue, which stores without
 * starting a new request, while rotary modes go through console calls for each unit. A new banking
 * is stored last, after the banks in use have been moved to fit it.
 */
#include "Mixcore/Behaviours/DM_SurfaceUnitBehaviours.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <type_traits>

namespace
{
// One fader bank for each unit of the surface.
constexpr int32_t kNumberUnits = std::extent_v<decltype(DM_SharedConsole::mFaderBankIndexes)>;

// The caller's text must end in a space, since the last word is appended directly.
void SendLinkText(DM_ServerConsole& inConsole, const char* inWhat, bool inLinked)
{
    inConsole.SendTextToGUI(Cmn_String(inWhat) + (inLinked ? "linked." : "unlinked."));
}
} // namespace

bool DM_SetFaderBanksAreLinked::SetRequestedValue(DM_Property<bool>* inProperty,
                                                  const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    // The alignment depends on the requested value, not on the result, so asking for a link that
    // is already on lines the units up again.
    if (*inValue)
    {
        mConsole.m31BandEQBankUnderControl.RequestSetValue(0);
        for (DM_FXReturnsInBank& bank : mConsole.mFXReturnsInBank)
            bank.RequestSetValue(0);
        // Unit 0 is the source; unit 1's own bank is lost.
        mConsole.mFaderBankIndexes[1].RequestSetValue(mConsole.mFaderBankIndexes[0].GetValue());
    }
    // Needed for unlinking too, so it stands outside the branch above.
    mConsole.CancelGainGuessOnInputStrips();
    mConsole.UpdateFaderBankIndicators();
    if (result)
        SendLinkText(mConsole, "Fader banks are ", *inValue);
    return result;
}

bool DM_SetEncodersAreLinked::SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    if (*inValue)
    {
        // Both rows are copied, the unflipped one as well, so that a flip unit 1 had of its own
        // does not survive.
        for (const bool top : {true, false})
            DM_RotaryIsFlipped(mConsole, top, 1)
                .RequestSetValue(DM_RotaryIsFlipped(mConsole, top, 0).GetValue());
        mConsole.mInputStripTopRotaryModes[1].RequestSetValue(
            mConsole.mInputStripTopRotaryModes[0].GetValue());
        mConsole.mInputStripBottomRotaryModes[1].RequestSetValue(
            mConsole.mInputStripBottomRotaryModes[0].GetValue());
    }
    if (result)
        SendLinkText(mConsole, "Encoders are ", *inValue);
    return result;
}

bool DM_SetFaderBankIndex::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                             const int32_t* inValue)
{
    const int32_t banks = mConsole.mNumberFadersInBank.GetValue().mNumberActiveFaderBanks;
    // With 3 banks, 0 to 2 pass; with no banks every index is refused. A refusal comes before the
    // gain guess is cancelled, so it has no side effects.
    if (*inValue < 0 || *inValue >= banks)
        return false;
    mConsole.CancelGainGuessOnInputStrips();
    const bool result = inProperty->SetValue(*inValue);
    if (DM_FaderBanksAreLinked(mConsole).GetValue())
        for (int32_t unit = 0; unit < kNumberUnits; ++unit)
            if (unit != mUnit)
                mConsole.mFaderBankIndexes[unit].SetValue(*inValue);
    // Comes after the loop so that the indicators are worked out from the final banks of all
    // units.
    mConsole.UpdateFaderBankIndicators();
    return result;
}

bool DM_SetFXReturnsInBank::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                              const int32_t* inValue)
{
    const DM_FaderBankingInfo info = mConsole.mNumberFadersInBank.GetValue();
    // Only banks 1 and 2 are checked against the banking; 0, which shows none, can always be
    // requested.
    if ((*inValue == 1 || *inValue == 2) && !info.HasFXReturnBank(*inValue))
        return false;
    mConsole.CancelGainGuessOnInputStrips();
    const bool result = inProperty->SetValue(*inValue);
    if (result)
        mConsole.UpdateFaderBankIndicators();
    return result;
}

bool DM_SetBankingInfo::SetRequestedValue(DM_Property<DM_FaderBankingInfo>* inProperty,
                                          const DM_FaderBankingInfo* inValue)
{
    const int32_t banks = inValue->mNumberActiveFaderBanks;
    for (int32_t unit = 0; unit < kNumberUnits; ++unit)
    {
        DM_FaderBankIndex& index = mConsole.mFaderBankIndexes[unit];
        const int32_t bank = index.GetValue();
        // A unit on bank 3 goes to bank 1 when the new banking has 2 banks, and stays when it has
        // 4. With no banks the index becomes 0, not -1.
        index.RequestSetValue(bank < banks ? bank : (banks > 0 ? banks - 1 : 0));
    }
    int32_t first = mConsole.mFXReturnsInBank[0].GetValue();
    if ((first == 1 || first == 2) && !inValue->HasFXReturnBank(first))
        first = 0;
    mConsole.mFXReturnsInBank[0].RequestSetValue(first);
    int32_t second = mConsole.mFXReturnsInBank[1].GetValue();
    if (second == 2 && !inValue->HasFXReturnBank(2))
        second = 0;
    mConsole.mFXReturnsInBank[1].RequestSetValue(second);
    // Stored only now, so the new banking never stands beside a fader bank index that was still to
    // be moved.
    const bool result = inProperty->SetValue(*inValue);
    mConsole.UpdateFaderBankIndicators();
    return result;
}

bool DM_SetCSInputStripRotaryIsFlipped::SetRequestedValue(DM_Property<bool>* inProperty,
                                                          const bool* inValue)
{
    const bool flipped = *inValue;
    const bool result = inProperty->SetValue(flipped);
    if (DM_EncodersAreLinked(mConsole).GetValue())
        for (int32_t unit = 0; unit < kNumberUnits; ++unit)
        {
            if (unit == mUnit)
                continue;
            // Written without a request, which would come back to this unit through the link and
            // go round again.
            DM_RotaryIsFlipped(mConsole, mTop, unit).SetValue(flipped);
            // Flipping one row releases the other; unflipping leaves the other row as it is.
            if (flipped)
                DM_RotaryIsFlipped(mConsole, !mTop, unit).SetValue(false);
        }
    // The nested request carries false, so it does not reach this branch again and the exchange
    // ends after one step.
    if (flipped)
        DM_RotaryIsFlipped(mConsole, !mTop, mUnit).RequestSetValue(false);
    // The alert is shared by all units: with unit 0's top and unit 1's bottom row flipped,
    // releasing unit 0's leaves it showing.
    bool anyFlipped = false;
    for (int32_t unit = 0; unit < kNumberUnits; ++unit)
        anyFlipped = anyFlipped || DM_RotaryIsFlipped(mConsole, true, unit).GetValue() ||
                     DM_RotaryIsFlipped(mConsole, false, unit).GetValue();
    DM_FlipToFadersAlert(mConsole).RequestSetValue(anyFlipped ? eAlertControl_MinimizeUnlessOpen
                                                              : eAlertControl_Close);
    return result;
}

// Nothing is stored here: the value is handed to the console's operation for each unit concerned.
// What the calls for the other units return is dropped.
bool DM_SetCSInputStripTopRotaryMode::SetRequestedValue(DM_Property<int32_t>*,
                                                        const int32_t* inValue)
{
    if (DM_EncodersAreLinked(mConsole).GetValue())
        for (int32_t unit = 0; unit < kNumberUnits; ++unit)
            if (unit != mUnit)
                mConsole.SetCSRotaryAuxMode(*inValue, unit);
    return mConsole.SetCSRotaryAuxMode(*inValue, mUnit);
}

// Works like the top row's mode, but through the console's operation for the bottom row.
bool DM_SetCSInputStripBottomRotaryMode::SetRequestedValue(DM_Property<int32_t>*,
                                                           const int32_t* inValue)
{
    if (DM_EncodersAreLinked(mConsole).GetValue())
        for (int32_t unit = 0; unit < kNumberUnits; ++unit)
            if (unit != mUnit)
                mConsole.SetCSBottomRotaryMode(*inValue, unit);
    return mConsole.SetCSBottomRotaryMode(*inValue, mUnit);
}
