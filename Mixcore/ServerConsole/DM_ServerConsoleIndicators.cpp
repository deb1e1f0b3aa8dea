// The surface's indicators worked out from the console: which fader banks the units show, and the
// master strips' bottom mode as one flag per mode.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <array>

namespace
{
constexpr int32_t kIndicatorFadersPerGroup = 8;
constexpr int32_t kFXReturnBank1Flag = 6;
constexpr int32_t kFXReturnBank2Flag = 13;

// The flag of the input bank that starts at a layout position (1-based), or -1: banks start every
// eight positions, and the flags of the second half skip the first FX-return bank's flag.
int32_t FlagOfPosition(int32_t inPosition)
{
    if (inPosition < 1 || inPosition > 89 || (inPosition - 1) % kIndicatorFadersPerGroup != 0)
        return -1;
    const int32_t bank = (inPosition - 1) / kIndicatorFadersPerGroup;
    return bank < 6 ? bank : bank + 1;
}
} // namespace

int32_t DM_ServerConsole::GetSidecarBankOffset(int32_t inSideCarIndex) const
{
    return mNumberFadersInBank.GetValue().GetSidecarFirstPosition(inSideCarIndex);
}

void DM_ServerConsole::UpdateFaderBankIndicators()
{
    std::array<bool, cDM_BankShownFlagCount> flags{};
    const auto setFlagOf = [&](int32_t inPosition)
    {
        if (const int32_t flag = FlagOfPosition(inPosition); flag >= 0)
            flags[flag] = true;
    };
    const DM_FaderBankingInfo banking = mNumberFadersInBank.GetValue();
    const int32_t fadersInBank = banking.mNumberFadersInBank;
    const int32_t fxReturnBanks[2] = {mFXReturnsInBank[0].GetValue(),
                                      mFXReturnsInBank[1].GetValue()};
    const int32_t surface = mConsoleType.GetValue().mCSType;
    const int32_t positionsInUse = mInputStripLayout.GetValue().GetLastUsedIndex() + 1;

    for (const int32_t fxReturnBank : fxReturnBanks)
        if (fxReturnBank == 1)
            flags[kFXReturnBank1Flag] = true;
        else if (fxReturnBank == 2)
            flags[kFXReturnBank2Flag] = true;

    // The main unit shows its bank, and the banks after it that its faders reach on the smaller
    // surfaces, unless an FX-return bank takes its faders.
    const int32_t main =
        mFaderBankIndexes[0].GetValue() * fadersInBank + banking.GetMainFirstPosition();
    if (FlagOfPosition(main) >= 0)
    {
        if (fxReturnBanks[0] == 0)
            setFlagOf(main);
        if (surface == eControlSurfaceType_Sarvel)
        {
            if (positionsInUse >= main + kIndicatorFadersPerGroup && fxReturnBanks[1] == 0)
                setFlagOf(main + kIndicatorFadersPerGroup);
            if (positionsInUse >= main + 2 * kIndicatorFadersPerGroup)
                setFlagOf(main + 2 * kIndicatorFadersPerGroup);
        }
        else if (surface == eControlSurfaceType_TN48 &&
                 positionsInUse >= main + kIndicatorFadersPerGroup)
            setFlagOf(main + kIndicatorFadersPerGroup);
    }
    // Each sidecar shows its bank and, with strips enough, the next group of eight.
    for (int32_t sidecar = 0; sidecar < banking.mNumberActiveSidecars; ++sidecar)
    {
        const int32_t bankIndex = sidecar + 1 < eFOHUnit_MaxCount
                                      ? mFaderBankIndexes[sidecar + 1].GetValue()
                                      : mFaderBankIndexes[1].GetValue();
        const int32_t position = bankIndex * fadersInBank + GetSidecarBankOffset(sidecar);
        if (FlagOfPosition(position) < 0)
            continue;
        setFlagOf(position);
        if (positionsInUse >= position + kIndicatorFadersPerGroup)
            setFlagOf(position + kIndicatorFadersPerGroup);
    }
    for (int32_t flag = 0; flag < cDM_BankShownFlagCount; ++flag)
        DM_BankShownFlag(*this, flag).RequestSetValue(flags[flag]);
}

void DM_ServerConsole::UpdateMasterStripBottomModeFlags()
{
    const int32_t mode = mMasterStripBottomMode.GetValue();
    static constexpr int32_t kModeOfFlag[cDM_BottomModeFlagCount] = {0, 1, 2, 3, 5, 4};
    for (int32_t flag = 0; flag < cDM_BottomModeFlagCount; ++flag)
        DM_BottomModeFlag(*this, flag).RequestSetValue(mode == kModeOfFlag[flag]);
}
