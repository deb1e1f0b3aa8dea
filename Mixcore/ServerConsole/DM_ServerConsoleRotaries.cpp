// The modes of the surface's rows of input-strip rotaries, what each row remembers outside the aux
// modes, and the check of the surface's units layout.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <type_traits>

// A verification reported with the text the surface's other reports of modes use.
#define DM_VERIFY_AS(inCondition, inText)                                                          \
    ((inCondition) ? true : Cmn_Assert::FailedVerify(inText, __FILE__, __LINE__))

namespace
{
// Modes 0 to 3 and 20 to 23 are the non-aux ones; 4 to 19 are sixteen aux modes. Subtracting 4
// from an aux mode gives its send counted from 0, so mode 4 is send 0 and mode 19 is send 15.
constexpr int32_t eCSInputStripRotaryMode_FirstChoice = 0;
constexpr int32_t eCSInputStripRotaryMode_Aux_FirstChoice = 4;
constexpr int32_t eCSInputStripRotaryMode_LastAux = 19;
constexpr int32_t eCSInputStripRotaryMode_LastChoice = 23;
// With variable groups only the eight aux modes 4 to 11 are accepted. Their pairs start at
// kRotaryFirstVarGroupPair, so mode 11 looks at pair (11 - 5) / 2 + 8 = 11.
constexpr int32_t kLastVarGroupMode = 11;
constexpr int32_t kRotaryFirstVarGroupPair = 8;
constexpr int32_t kGainGuessMode = 2;
// Also the offset of the top rows in mRememberedRotaryModes: bottom row r is entry r and top row r
// is entry r + kRows, so that array needs twice this many entries.
constexpr int32_t kRows =
    std::extent_v<decltype(DM_SharedConsole::mFaderBankIndexes)>; // a row for each unit
constexpr int32_t kUnitSlots = 8;

bool IsAuxMode(int32_t inMode)
{
    return inMode >= eCSInputStripRotaryMode_Aux_FirstChoice &&
           inMode <= eCSInputStripRotaryMode_LastAux;
}

// The mode a row shows for inMode: an odd aux mode of a linked pair whose pan follows the channel
// shows the pair on its first bus. -1 when the bus configuration has no such mode.
int32_t FitAuxMode(const DM_ServerConsole& inConsole, bool inVarGroups, int32_t inMode)
{
    // Modes 20 to 23 pass through here as well as 0 to 3; only the aux modes depend on the bus
    // configuration.
    if (!IsAuxMode(inMode))
        return inMode;
    // With 8 sends in use, mode 11 is send 7 and passes, while mode 12 is send 8 and gives -1.
    const int32_t auxSends = inConsole.mConfiguration.GetValue().GetNumberAuxSendsInUse();
    if (inMode - eCSInputStripRotaryMode_Aux_FirstChoice >= auxSends ||
        (inVarGroups && inMode > kLastVarGroupMode))
        return -1;
    // The aux modes start at an even number, so an even mode is already the first bus of its pair.
    if (inMode % 2 == 0)
        return inMode;
    // Mode 7 gives pair (7 - 5) / 2 = 1, or pair 9 with variable groups. If both flags of that
    // pair are set, the row shows mode 6 instead; one flag alone leaves it at 7.
    const int32_t pair = (inMode - 5) / 2 + (inVarGroups ? kRotaryFirstVarGroupPair : 0);
    if (inConsole.mAuxBusPairLinks[0][pair].GetValue() &&
        inConsole.mAuxBusPairLinks[1][pair].GetValue())
        return inMode - 1;
    return inMode;
}

// Variable groups stand on the input rotaries when the console shows them and the bus
// configuration has them.
bool ShowsVarGroups(const DM_ServerConsole& inConsole)
{
    return inConsole.mVariableGroupsEnabled.GetValue() &&
           inConsole.GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
}
} // namespace

// Serves the bottom rows. A bad row or a mode that does not fit returns before anything is
// changed, so the row, its remembered mode and the saved copy stay in step.
bool DM_ServerConsole::SetCSRotaryMode(bool inVarGroups, int32_t inMode, int32_t inRow)
{
    if (!Cmn_VERIFY(inRow >= 0 && inRow < kRows))
        return false;
    const int32_t mode = FitAuxMode(*this, inVarGroups, inMode);
    if (mode < 0)
        return false;
    DM_Property<int32_t>& row = mInputStripBottomRotaryModes[inRow];
    // Looks at the mode the row is about to leave, so it has to come before the new mode is
    // stored.
    if (row.GetValue() == kGainGuessMode)
        CancelGainGuessOnInputStrips();
    // Stored directly: the row's set-value behaviour comes here, and a request would come back.
    if (!row.SetValue(mode))
        row.NotifyClients();
    // Aux modes are kept out, so the row still knows its last other mode while it shows an aux.
    // What is remembered is the fitted mode, not the requested one.
    if (!IsAuxMode(mode))
        mRememberedRotaryModes[inRow] = mode;
    // Comes last so that the saved copy takes in both the row's new mode and the remembered one.
    if (mRotariesRemember)
        SaveCSRotaryModes();
    return true;
}

// The top-row counterpart of SetCSRotaryMode, with the same fitting and saving but no gain guess
// to cancel and no separate notification.
bool DM_ServerConsole::SetCSTopRotaryMode(bool inVarGroups, int32_t inMode, int32_t inRow)
{
    if (!Cmn_VERIFY(inRow >= 0 && inRow < kRows))
        return false;
    const int32_t mode = FitAuxMode(*this, inVarGroups, inMode);
    if (mode < 0)
        return false;
    // Stored directly: the row's set-value behaviour is what calls here.
    mInputStripTopRotaryModes[inRow].SetValue(mode);
    if (!IsAuxMode(mode))
        mRememberedRotaryModes[inRow + kRows] = mode;
    if (mRotariesRemember)
        SaveCSRotaryModes();
    return true;
}

// The bottom rows accept the full range 0 to 23. Whether the bus configuration has the mode is
// decided later, in FitAuxMode.
bool DM_ServerConsole::SetCSBottomRotaryMode(int32_t inNewMode, int32_t inRow)
{
    if (!DM_VERIFY_AS(inNewMode >= eCSInputStripRotaryMode_FirstChoice &&
                          inNewMode <= eCSInputStripRotaryMode_LastChoice,
                      "inNewMode >=eCSInputStripRotaryMode_FirstChoice && inNewMode <= "
                      "eCSInputStripRotaryMode_LastChoice"))
        return false;
    return SetCSRotaryMode(ShowsVarGroups(*this), inNewMode, inRow);
}

// Works on the top rows and refuses modes 0 to 3. The upper bound is the last choice, not the last
// aux, so modes 20 to 23 are accepted too.
bool DM_ServerConsole::SetCSRotaryAuxMode(int32_t inNewMode, int32_t inRow)
{
    if (!DM_VERIFY_AS(inNewMode >= eCSInputStripRotaryMode_Aux_FirstChoice &&
                          inNewMode <= eCSInputStripRotaryMode_LastChoice,
                      "inNewMode >=eCSInputStripRotaryMode_Aux_FirstChoice && inNewMode <= "
                      "eCSInputStripRotaryMode_LastChoice"))
        return false;
    return SetCSTopRotaryMode(ShowsVarGroups(*this), inNewMode, inRow);
}

// Changes only what the row remembers; the mode it shows stays. The value is stored without
// FitAuxMode and without the aux test, so an aux mode can be remembered this way.
void DM_ServerConsole::SetCSInputStripRotaryMode(bool inTop, int32_t inMode, int32_t inRow)
{
    if (!Cmn_VERIFY(inRow >= 0 && inRow < kRows))
        return;
    if (inTop)
    {
        if (DM_VERIFY_AS(inMode >= eCSInputStripRotaryMode_Aux_FirstChoice &&
                             inMode <= eCSInputStripRotaryMode_LastChoice,
                         "inMode>= eCSInputStripRotaryMode_Aux_FirstChoice && inMode <= "
                         "eCSInputStripRotaryMode_LastChoice"))
            mRememberedRotaryModes[inRow + kRows] = inMode;
    }
    else if (DM_VERIFY_AS(inMode >= eCSInputStripRotaryMode_FirstChoice &&
                              inMode <= eCSInputStripRotaryMode_LastChoice,
                          "inMode>= eCSInputStripRotaryMode_FirstChoice && inMode <= "
                          "eCSInputStripRotaryMode_LastChoice"))
        mRememberedRotaryModes[inRow] = inMode;
}

// A bad row gives 0, which is also a valid mode, so the result alone does not tell a caller that
// the row was refused.
int32_t DM_ServerConsole::GetRememberedRotaryMode(bool inTop, int32_t inRow) const
{
    if (!Cmn_VERIFY(inRow >= 0 && inRow < kRows))
        return 0;
    return mRememberedRotaryModes[inRow + (inTop ? kRows : 0)];
}

// Copies all rows, not only the one that changed, so the saved modes are one consistent state.
void DM_ServerConsole::SaveCSRotaryModes()
{
    for (int32_t row = 0; row < kRows; ++row)
    {
        mSavedRotaryModes.mBottom[row] = mInputStripBottomRotaryModes[row].GetValue();
        mSavedRotaryModes.mTop[row] = mInputStripTopRotaryModes[row].GetValue();
    }
    mSavedRotaryModes.mRemembered = mRememberedRotaryModes;
    mSavedRotaryModes.mShowVarGroups = mVariableGroupsEnabled.GetValue();
}

// Walks the slots in order to count the sidecars on each side of the main unit, then compares the
// result with the stored layout. A layout that fails is replaced whole by a default, not repaired.
void DM_ServerConsole::CheckFOHUnitsLayout()
{
    const DM_FOHUnitsLayout currentUnits = mFOHUnitsLayout.GetValue();
    bool unitFound[eFOHUnit_MaxCount] = {};
    bool consistent = true;
    int32_t left = 0;
    int32_t right = 0;
    for (int32_t slot = 0; slot < kUnitSlots && consistent; ++slot)
    {
        const int32_t unit = currentUnits.mUnits[slot];
        // Values outside the unit range count as empty slots. The test also keeps unit a valid
        // index for unitFound.
        if (unit < eFOHUnit_Main || unit > eFOHUnit_LastSidecar)
            continue;
        if (unitFound[unit])
        {
            consistent = false;
            break;
        }
        unitFound[unit] = true;
        // A sidecar met before the main unit is on the left, one met after it on the right.
        // Sidecar, main, sidecar, sidecar gives left 1 and right 2, so the word becomes
        // 0x00020001.
        if (unit != eFOHUnit_Main)
            ++(unitFound[eFOHUnit_Main] ? right : left);
    }
    // The sidecar word: left sidecars in the low half, right ones in the high half.
    const int32_t sidecarLayout =
        static_cast<int32_t>((static_cast<uint32_t>(right) << 16) | static_cast<uint32_t>(left));
    // The checks are chained through consistent, so only the first one that fails is reported.
    if (consistent)
        consistent = Cmn_VERIFY(unitFound[eFOHUnit_Main]);
    if (consistent && right + left != 0 &&
        !mCurrentHWEnvironment.GetValue().FeatureIsSupported(eFeature_KestroSidecarsCS))
        consistent = Cmn_Assert::FailedVerify("right + left == 0 || this->mCurrentHWEnvironment()."
                                              "FeatureIsSupported(eFeature_KestroSidecarsCS)",
                                              __FILE__, __LINE__);
    // mCount holds the sidecar word, not a number of units: a main unit with one sidecar on its
    // right needs 65536 here, not 2.
    if (consistent && currentUnits.mCount != sidecarLayout)
        consistent = Cmn_Assert::FailedVerify(
            "currentUnits.mSidecarLayout == DM_FOHUnitsLayout::SSidecarLayout(left, right)",
            __FILE__, __LINE__);
    if (consistent)
        return;
    Cmn_Warning("Resetting control surface layout...");
    DM_FOHUnitsLayout units;
    units.mUnits[0] = eFOHUnit_Main;
    // The default has to pass this same check. The sidecar in slot 1 comes after the main unit, so
    // it counts as right, and 1 << 16 is the word for right 1, left 0.
    if (mConsoleType.GetValue().mCSType == eControlSurfaceType_Kestro)
    {
        units.mUnits[1] = eFOHUnit_FirstSidecar;
        units.mCount = 1 << 16;
    }
    mFOHUnitsLayout.RequestSetValue(units);
}
