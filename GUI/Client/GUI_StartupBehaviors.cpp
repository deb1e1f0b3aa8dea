#include "GUI/Client/GUI_StartupBehaviors.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_Control.h"

namespace
{
// The Routing page's number in the page table.
constexpr int32_t cRoutingPage = 4;
constexpr int32_t cPageCount = 7;
// Value texts of controls are footer messages of this priority, for its default time.
constexpr int32_t cControlTextPriority = 3;

CGUIPage* PageOnScreen()
{
    return GUI_Shell::Get().GetPageOnScreen();
}

// A control's new value in the footer, unless the console is applying a synchronised change.
void ShowControlText(const DM_Control& inControl)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || console->GetImageValue(console->mSyncFlags[0]))
        return;
    GUI_Shell::Get().SetFooterMessage(cControlTextPriority,
                                      inControl.GetValueText(inControl.GetValue()), -1);
}

DM_31BandEQ* GEQ(int32_t inGEQ)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && inGEQ >= 1 && inGEQ <= CME_HWEnvironment::cMaxNumberGEQs
               ? &console->m31BandEQs[inGEQ - 1]
               : nullptr;
}

template <class T, class B> void Attach(DM_Property<T>& inProperty, B* inBehavior)
{
    inProperty.AddValueChangedBehavior(inBehavior);
}

template <class Strips> void AttachInserts(Strips& inStrips)
{
    for (auto& strip : inStrips)
        for (int32_t insert = 0; insert < cNumberSWInserts; ++insert)
            Attach(strip.mSWInsert[insert],
                   new GUI_StripInsertChanged(strip.GetStripType(), insert));
}
} // namespace

template <class T> void GUI_RackSlotBehavior<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnRackSlotChanged(mSlot);
}

template class GUI_RackSlotBehavior<int32_t>;
template class GUI_RackSlotBehavior<bool>;
template class GUI_RackSlotBehavior<EFX_EffectState>;
template class GUI_RackSlotBehavior<DM_EffectPatch>;
template class GUI_RackSlotBehavior<DM_ExternalSource>;

void GUI_RackSideChainChanged::OnValueChanged(DM_Property<DM_ExternalSource>*,
                                              const DM_ExternalSource*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnRackSideChainChanged(mSlot);
}

void GUI_StripInsertChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnStripInsertChanged(mStrip, inValue);
}

void GUI_OutputAssignmentsChanged::OnValueChanged(DM_Property<DM_OutputAssignments>*,
                                                  const DM_OutputAssignments* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnOutputAssignmentsChanged(inValue);
}

void GUI_GEQSwitchChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQSwitchChanged(mGEQ);
}

void GUI_GEQControlChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQControlChanged(mGEQ);
    if (DM_31BandEQ* geq = GEQ(mGEQ))
        ShowControlText(geq->mOutputTrim);
}

void GUI_GEQBandChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnGEQBandChanged(mGEQ, mBand);
    DM_31BandEQ* geq = GEQ(mGEQ);
    if (geq != nullptr && mBand >= 1 && mBand <= cNumberBandsIn31BandEQ)
        ShowControlText(geq->mBandGains[mBand - 1]);
}

void GUI_LurrenFormatChanged::OnValueChanged(DM_Property<ELurrenChannelFormat>*,
                                             const ELurrenChannelFormat*)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || console->GetImageValue(console->mGUIActivePage) != cRoutingPage)
        return;
    if (CGUIPage* page = PageOnScreen())
        page->OnChannelFormatChanged();
}

void GUI_TargetEffectPageChanged::OnValueChanged(DM_Property<DM_TargetEffectPage>*,
                                                 const DM_TargetEffectPage* inValue)
{
    if (CGUIPage* page = PageOnScreen())
        page->OnTargetEffectPageChanged(mWhich, inValue);
}

GUI_HWEnvironmentChanged::GUI_HWEnvironmentChanged(DM_Property<CME_HWEnvironment>& inProperty)
{
    inProperty.MarkChanged();
}

void GUI_HWEnvironmentChanged::OnValueChanged(DM_Property<CME_HWEnvironment>*,
                                              const CME_HWEnvironment* inValue)
{
    for (int32_t number = 0; number < cPageCount; ++number)
        if (CGUIPage* page = GUI_Shell::Get().GetPage(number))
            page->OnHWEnvironmentChanged(inValue);
}

void GUI_InstallStartupBehaviors(DM_SharedConsole& inConsole)
{
    for (int32_t slot = 0; slot < cMaxNumberRackEffects; ++slot)
    {
        DM_RackSlot& rack = inConsole.mRackSlots[slot];
        Attach(rack.mEffectType, new GUI_RackEffectTypeChanged(slot));
        Attach(rack.mUserActive, new GUI_RackEffectUserActiveChanged(slot));
        Attach(rack.mInCircuit, new GUI_RackEffectIsInCircuitChanged(slot));
        Attach(rack.mActiveState, new GUI_RackEffectActiveStateChanged(slot));
        Attach(rack.mEffectPatch, new GUI_RackEffectPatchChanged(slot));
        Attach(rack.mExternalSource, new GUI_RackSideChainChanged(slot));
    }
    DM_ConsoleStrips& strips = inConsole.mStrips;
    AttachInserts(strips.mMicLineStrips);
    AttachInserts(strips.mFXReturnStrips);
    AttachInserts(strips.mAuxStrips);
    AttachInserts(strips.mGroupStrips);
    AttachInserts(strips.mMatrixStrips);
    AttachInserts(strips.mZKStrips);
    AttachInserts(strips.mLCRStrips);
    Attach(inConsole.mOutputAssignments, new GUI_OutputAssignmentsChanged);
    for (int32_t number = 1; number <= CME_HWEnvironment::cMaxNumberGEQs; ++number)
    {
        DM_31BandEQ& geq = inConsole.m31BandEQs[number - 1];
        Attach(geq.mInCircuit, new GUI_GEQSwitchChanged(number));
        Attach(geq.mOutputTrim, new GUI_GEQControlChanged(number));
        for (int32_t band = 1; band <= cNumberBandsIn31BandEQ; ++band)
            Attach(geq.mBandGains[band - 1], new GUI_GEQBandChanged(number, band));
    }
    for (auto* formats : {inConsole.mMADIChannelFormats, inConsole.mMADIChannelFormats2})
        for (int32_t card = 0; card < 2; ++card)
            Attach(formats[card], new GUI_LurrenFormatChanged);
    Attach(inConsole.mSurfaceMainPage.mTargetPage, new GUI_TargetEffectPageChanged(1));
    Attach(inConsole.mSurfaceEQPage.mTargetPage, new GUI_TargetEffectPageChanged(2));
    Attach(inConsole.mSurfaceCompPage.mTargetPage, new GUI_TargetEffectPageChanged(3));
    Attach(inConsole.mSurfaceGatePage.mTargetPage, new GUI_TargetEffectPageChanged(4));
    Attach(inConsole.mCurrentHWEnvironment,
           new GUI_HWEnvironmentChanged(inConsole.mCurrentHWEnvironment));
}
