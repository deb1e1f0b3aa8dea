/*
 * Passes changes of the surface's banking properties on to the shared fader-bank helper.
 * LinkControlSurfaceBanking attaches the handlers in a fixed order; from then on a property change
 * runs its OnValueChanged, which calls the helper. The surface, banking information, linked flag
 * and custom bank are simply handed over, whereas bank indexes, FX returns and bank-safe states go
 * through WriteOrReadBack, which during a reconnect lets the helper's value win over the
 * property's.
 */
#include "Mixcore/Link/DM_BankingInforms.h"

#include "Mixcore/Link/CFaderBankHelper.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <iterator>

namespace
{
// The resync kind: the normal write, or during a reconnect's priming the helper's read-back set
// into the property (whose chain then runs this again, nested, and writes it back).
template <class T, class W, class R>
void WriteOrReadBack(DM_Property<T>* inProperty, const T* inValue, W inWrite, R inReadBack)
{
    // The scope stays open across SetValue, so the nested run of the handler happens inside it.
    // That run has to take the write branch, or the two would call each other without end.
    DM_InformScope scope;
    if (scope.ShouldReadBack())
        inProperty->SetValue(static_cast<T>(inReadBack()));
    else
        inWrite(*inValue);
}
} // namespace

void FOHCSChangedInformMixEngine::OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS* inValue)
{
    GetFaderBankHelper().SetSurface(*inValue);
}

void BankInfoInformMixEngine::OnValueChanged(DM_Property<DM_FaderBankingInfo>*,
                                             const DM_FaderBankingInfo* inValue)
{
    GetFaderBankHelper().SetBankingInfo(*inValue);
}

void InputStripLayoutChangedInformMixEngine::OnValueChanged(DM_Property<DM_InputStripLayout>*,
                                                            const DM_InputStripLayout*)
{
    // The layout's value is not passed on; the change only makes the helper send its tables again.
    GetFaderBankHelper().ResendBankingTables();
}

void FaderBanksAreLinkedInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    GetFaderBankHelper().SetBanksLinked(*inValue);
}

void CustomBankChangedInformMixEngine::OnValueChanged(DM_Property<DM_CustomBank>*,
                                                      const DM_CustomBank* inValue)
{
    GetFaderBankHelper().SendCustomBank(*inValue);
}

void FaderBankIndexInformMixEngine::OnValueChanged(DM_Property<int32_t>* inProperty,
                                                   const int32_t* inValue)
{
    CFaderBankHelper& helper = GetFaderBankHelper();
    // The lambdas may capture by reference because WriteOrReadBack calls them before it returns.
    WriteOrReadBack(
        inProperty, inValue, [&](int32_t inIndex) { helper.SetUnitBankIndex(mUnit, inIndex); },
        [&] { return helper.GetUnitBankIndex(mUnit); });
}

void FXReturnsInBankInformMixEngine::OnValueChanged(DM_Property<int32_t>* inProperty,
                                                    const int32_t* inValue)
{
    CFaderBankHelper& helper = GetFaderBankHelper();
    WriteOrReadBack(
        inProperty, inValue, [&](int32_t inBanks) { helper.SetFXReturnsInBank(mControl, inBanks); },
        [&] { return helper.GetFXReturnsInBank(mControl); });
}

void BankSafeStateInformMixEngine::OnValueChanged(DM_Property<EBankSafeType>* inProperty,
                                                  const EBankSafeType* inValue)
{
    CFaderBankHelper& helper = GetFaderBankHelper();
    WriteOrReadBack(
        inProperty, inValue,
        [&](EBankSafeType inState) { helper.SetBankSafeState(mFader, int32_t(inState)); },
        [&] { return helper.GetBankSafeState(mFader); });
}

void LinkControlSurfaceBanking(DM_SharedConsole& ioConsole)
{
    CFaderBankHelper& helper = GetFaderBankHelper();
    // Without the hold, an attachment below could send tables while later settings are still to be
    // linked.
    helper.HoldBankingTables(true);
    AttachInformBehavior(ioConsole.mConsoleType, new FOHCSChangedInformMixEngine);
    // Must come before the bank-index handlers are attached, since their priming asks the helper
    // for the indexes read here.
    if (gResyncWithMixEngine)
        helper.ReadUnitBankIndexes();
    AttachInformBehavior(ioConsole.mNumberFadersInBank, new BankInfoInformMixEngine);
    AttachInformBehavior(DM_FaderBanksAreLinked(ioConsole), new FaderBanksAreLinkedInformMixEngine);
    for (int32_t unit = 0; unit < int32_t(std::size(ioConsole.mFaderBankIndexes)); ++unit)
        AttachInformBehavior<int32_t>(ioConsole.mFaderBankIndexes[unit],
                                      new FaderBankIndexInformMixEngine(unit));
    for (int32_t control = 0; control < int32_t(std::size(ioConsole.mFXReturnsInBank)); ++control)
        AttachInformBehavior<int32_t>(ioConsole.mFXReturnsInBank[control],
                                      new FXReturnsInBankInformMixEngine(control));
    AttachInformBehavior(ioConsole.mInputStripLayout, new InputStripLayoutChangedInformMixEngine);
    helper.HoldBankingTables(false);
    // Read before the handlers below are attached, as their priming takes the states from the
    // helper and would otherwise put outdated ones into the properties.
    if (gResyncWithMixEngine)
        helper.ReadBankSafeStates();
    for (int32_t fader = 0; fader < int32_t(std::size(ioConsole.mBankSafeTypes)); ++fader)
        AttachInformBehavior(ioConsole.mBankSafeTypes[fader],
                             new BankSafeStateInformMixEngine(fader));
    AttachInformBehavior(ioConsole.mCustomBank, new CustomBankChangedInformMixEngine);
}
