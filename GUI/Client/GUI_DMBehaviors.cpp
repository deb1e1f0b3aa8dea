/*
 * Carries changes of console properties to the GUI's pages and footer. GUI_InstallDMBehaviors
 * hangs one behaviour on each property of interest; when the property changes, its handler unpacks
 * the value and calls the matching page hook. Some handlers address the page on screen, some a
 * fixed page and some all pages, so the choice of route decides who hears of a change. The target
 * and mapping watchers also remember the previous value, which must be seeded at installation and
 * updated on each change. Rack changes additionally try to bring the plug-in host's window
 * forward.
 */
#include "GUI/Client/GUI_DMBehaviors.h"

#include "GUI/Client/GUI_GUICommands.h"
#include "GUI/Client/GUI_StartupBehaviors.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_Startel.h"

namespace
{
// Page numbers run from 0 to 6; the loops over all pages rely on this.
constexpr int32_t cPageCount = 7;
constexpr int32_t cSnapshotsPage = 3;
constexpr int32_t cPlugInsPage = 5;
constexpr uint32_t cPlugInHostForegroundMs = 500;
constexpr const char* cPlugInHostMarker = "Kestro Process Palisk";

// May return null after reporting the missing page, so callers have to test the result.
CGUIPage* SnapshotsPageOrReport()
{
    CGUIPage* page = GUI_Shell::Get().GetPage(cSnapshotsPage);
    if (page == nullptr)
        Cmn_Assert::FailedVerify("snapshotPage", __FILE__, __LINE__);
    return page;
}

// Reaches pages whether or not they are on screen. A number without a page is skipped without a
// report.
template <class Hook> void CallOnEveryPage(Hook inHook)
{
    for (int32_t number = 0; number < cPageCount; ++number)
        if (CGUIPage* page = GUI_Shell::Get().GetPage(number))
            inHook(*page);
}
} // namespace

void GUI_SnapshotTargetChanged::OnValueChanged(DM_Property<DM_SnapshotTarget>*,
                                               const DM_SnapshotTarget* inValue)
{
    // The lambda captures the pointer, not the target itself, so the value must still exist when
    // the hook runs. The scope and recall-safe handlers below do the same.
    GUI_CallPageAndFooter(true,
                          [inValue](CGUIPage& inPage) { inPage.OnSnapshotTargetChanged(inValue); });
}

void GUI_SnapshotPositionChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    // Dereferenced without a test: this handler needs a notification that carries a value.
    const int32_t position = *inValue;
    GUI_CallPageAndFooter(true, [position](CGUIPage& inPage)
                          { inPage.OnSnapshotPositionChanged(position); });
}

void GUI_SnapshotStateChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    const uint8_t state = *inValue ? 1 : 0;
    GUI_CallPageAndFooter(true,
                          [state](CGUIPage& inPage) { inPage.OnSnapshotStateChanged(state); });
}

void GUI_SnapshotScopeChanged::OnValueChanged(DM_Property<DM_SnapshotStripScope>*,
                                              const DM_SnapshotStripScope* inValue)
{
    GUI_CallPageAndFooter(false,
                          [inValue](CGUIPage& inPage) { inPage.OnSnapshotScopeChanged(inValue); });
}

void GUI_SnapshotDataScopeChanged::OnValueChanged(DM_Property<DM_SnapshotDataTypeScope>*,
                                                  const DM_SnapshotDataTypeScope* inValue)
{
    GUI_CallPageAndFooter(false, [inValue](CGUIPage& inPage)
                          { inPage.OnSnapshotDataScopeChanged(inValue); });
}

void GUI_GlobalSnapshotSafeChanged::OnValueChanged(DM_Property<DM_SnapshotRecallSafe>*,
                                                   const DM_SnapshotRecallSafe* inValue)
{
    GUI_CallPageAndFooter(false, [inValue](CGUIPage& inPage)
                          { inPage.OnGlobalSnapshotSafeChanged(inValue); });
}

void GUI_SafeStripMirror::OnValueChanged(DM_Property<DM_SnapshotRecallSafe>*,
                                         const DM_SnapshotRecallSafe* inValue)
{
    // Updates the GUI's own mirror instead of calling a page; before gGUIMixcore exists the value
    // is dropped.
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mRecallSafeMirror.Set(*inValue);
}

// The trigger carries no value. The page is told that the list changed, while the footer receives
// the current snapshot again, read from the console, since its entry may have changed even though
// the target did not. The page is served first and needs no console.
void GUI_SnapshotListChanged::OnChange()
{
    GUI_Shell& shell = GUI_Shell::Get();
    if (CGUIPage* page = shell.GetPageOnScreen())
        page->OnSnapshotListChanged();
    CGUIPage* footer = shell.GetFooterWindow();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (footer == nullptr || console == nullptr)
        return;
    const DM_SnapshotTarget current = console->GetImageValue(console->mCurrentSnapshot);
    // Points to a local copy, so the hook must not keep the address.
    footer->OnSnapshotTargetChanged(&current);
}

// Addresses the snapshots page by number, even while another page is on screen. The help display
// is refreshed even if that page is missing.
void GUI_SnapshotPanelShownChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    if (CGUIPage* page = SnapshotsPageOrReport())
        page->OnSnapshotPanelShownChanged(*inValue ? 1 : 0);
    GUI_Pane::RefreshHelpDisplay();
}

void GUI_SnapshotPanelFlagChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    if (CGUIPage* page = SnapshotsPageOrReport())
        page->OnSnapshotPanelFlagChanged(*inValue ? 1 : 0);
}

void GUI_OptionsNotice::OnChange()
{
    // A local copy lets the lambda work without capturing this. The value is a mask, not an index.
    const int32_t bit = mBit;
    GUI_CallPageAndFooter(false, [bit](CGUIPage& inPage) { inPage.OnOptionsNotice(bit); });
}

void GUI_StatusCodeChanged::OnValueChanged(DM_Property<ESE_State>*, const ESE_State* inValue)
{
    const auto state = static_cast<int32_t>(*inValue);
    GUI_CallPageAndFooter(true, [state](CGUIPage& inPage) { inPage.OnStatusCodeChanged(state); });
}

// Which option changed, and to what, is ignored: the current engine state is sent again through
// the status hook, so that pages can re-evaluate what they show for it.
void GUI_ScriptOptionChanged::OnValueChanged(DM_Property<bool>*, const bool*)
{
    const auto state = static_cast<int32_t>(mState.GetValue());
    GUI_CallPageAndFooter(false, [state](CGUIPage& inPage) { inPage.OnStatusCodeChanged(state); });
}

void GUI_EditModeChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    const bool on = *inValue;
    GUI_CallPageAndFooter(true, [on](CGUIPage& inPage) { inPage.OnEditModeChanged(on); });
}

void GUI_InputPanelChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    const bool on = *inValue;
    GUI_CallPageAndFooter(false, [on](CGUIPage& inPage) { inPage.OnInputPanelChanged(on); });
}

// The new value is not passed on; any notification sends the class's fixed cCode.
void GUI_PageCommandNotice::OnValueChanged(DM_Property<EDiagnosticType>*, const EDiagnosticType*)
{
    GUI_CallPageAndFooter(false, [](CGUIPage& inPage) { inPage.OnPageCommand(cCode); });
}

void GUI_PreviewModeChanged::OnValueChanged(DM_Property<EPreviewMode>*, const EPreviewMode* inValue)
{
    // Pages only learn on or off, so a change between two modes other than off is reported as on
    // again.
    const bool on = *inValue != ePreviewMode_Off;
    GUI_Shell& shell = GUI_Shell::Get();
    if (CGUIPage* page = shell.GetPageOnScreen())
    {
        page->OnPreviewModeChanged(on);
        // Only the page has an overlay to update; the footer gets just the mode.
        page->UpdatePreviewOverlay(on);
    }
    if (CGUIPage* footer = shell.GetFooterWindow())
        footer->OnPreviewModeChanged(on);
}

// Goes to all seven pages and then the footer, so that a page not on screen already has the right
// mode when it is shown. Unlike CallOnEveryPage, this loop reports a missing page.
void GUI_ConfigModeChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    GUI_Shell& shell = GUI_Shell::Get();
    for (int32_t pageIndex = 0; pageIndex < cPageCount; ++pageIndex)
    {
        CGUIPage* page = shell.GetPage(pageIndex);
        if (page != nullptr ||
            Cmn_Assert::FailedVerify("mGUIPage[(UINT)pageIndex]", __FILE__, __LINE__))
            page->OnConfigModeChanged(*inValue);
    }
    if (CGUIPage* footer = shell.GetFooterWindow())
        footer->OnConfigModeChanged(*inValue);
}

void GUI_BringPlugInHostForward()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (LS_Startel::EnforceWindowOrdering() || console == nullptr)
        return;
    // Three conditions must hold together: the plug-ins page is active, the plug-in window is
    // showing, and the selected slot is not 0. Selecting slot 0 therefore never raises the host.
    if (console->GetImageValue(console->mGUIActivePage) != cPlugInsPage ||
        !console->GetImageValue(DM_RackPlugInWindowIsShowing(*console)) ||
        console->GetImageValue(console->mSelectedRackSlot) == 0)
        return;
    // One object for the run: it stays attached to the plug-in host once found.
    static IPC_RemoteProcess sPlugInHost;
    // The search runs only while no running host is attached. Once one is found, later calls skip
    // it; if that process ends, the next call searches again.
    if (!sPlugInHost.IsRunning() && !sPlugInHost.FindSingleInstance(cPlugInHostMarker))
        return;
    sPlugInHost.SetForeground(cPlugInHostForegroundMs);
}

// The pages are updated before the host is brought forward. The host's conditions are read from
// the console, not from inValue.
void GUI_RackValueChanged::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    const int32_t value = *inValue;
    GUI_CallPageAndFooter(false, [value](CGUIPage& inPage) { inPage.OnRackValueChanged(value); });
    GUI_BringPlugInHostForward();
}

void GUI_RackStateChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    const uint8_t value = *inValue ? 1 : 0;
    GUI_CallPageAndFooter(false, [value](CGUIPage& inPage) { inPage.OnRackStateChanged(value); });
    GUI_BringPlugInHostForward();
}

void GUI_RefreshConsoleOnAllPages()
{
    CallOnEveryPage([](CGUIPage& inPage) { inPage.OnConsoleRefresh(); });
}

void GUI_RefreshStripsOnAllPages()
{
    CallOnEveryPage([](CGUIPage& inPage) { inPage.RefreshStripPanes(); });
}

// The property serves as a trigger: both true and false cause the refresh.
void GUI_ConsoleRefreshRequest::OnValueChanged(DM_Property<bool>*, const bool*)
{
    GUI_RefreshConsoleOnAllPages();
}

// Gives the page both the old and the new target, with mInputs choosing the input or output hook.
// Closing the console alert and storing the new target happen even with no page on screen;
// otherwise the next change would report an outdated previous target.
void GUI_TargetWatcher::OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType* inValue)
{
    const DM_StripType previous = mPrevious;
    const DM_StripType next = *inValue;
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen())
    {
        if (mInputs)
            page->OnInputTargetChanged(previous, next);
        else
            page->OnOutputTargetChanged(previous, next);
    }
    GUI_CloseConsoleAlert();
    mPrevious = next;
}

void GUI_TargetStripRedraw::OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType* inValue)
{
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen())
        if (GUI_Pane* root = page->GetRootPane())
            root->Invalidate(false, false);
    mPrevious = *inValue;
}

void GUI_PlugInMappingWatcher::OnValueChanged(DM_Property<ECoreControlMode>*,
                                              const ECoreControlMode* inValue)
{
    const auto previous = static_cast<int32_t>(mPrevious);
    const auto next = static_cast<int32_t>(*inValue);
    // Stored before the early return, so that a change made while no page is on screen still
    // counts as the previous mode next time.
    mPrevious = *inValue;
    CGUIPage* page = GUI_Shell::Get().GetPageOnScreen();
    if (page == nullptr)
        return;
    struct Section
    {
        int32_t mMode;
        int32_t mPage;
        DM_Property<DM_TargetEffectPage>& mTarget;
    };
    // Ties each mapping mode to the page number given to the hook and to the property holding that
    // section's target.
    const Section sections[] = {{cDM_MapEQSection, 2, DM_EQSectionTarget(mConsole)},
                                {cDM_MapCompLimSection, 3, DM_CompLimSectionTarget(mConsole)},
                                {cDM_MapExpGateSection, 4, DM_ExpGateSectionTarget(mConsole)}};
    // A section is notified when it is either left or entered. Going from EQ to CompLim calls the
    // hook for 2 and 3 but not 4; going from EQ to a mode outside the table calls it for 2 alone.
    // Calls follow the table's order, not left before entered.
    for (const Section& section : sections)
        if (previous == section.mMode || next == section.mMode)
        {
            const DM_TargetEffectPage target = mConsole.GetImageValue(section.mTarget);
            page->OnTargetEffectPageChanged(section.mPage, &target);
        }
}

// Meant to run once per console: a second call would append a second set of behaviours, and each
// change would be handled twice. The pointers are not kept, because the chain of each property
// owns what is added to it.
void GUI_InstallDMBehaviors(DM_SharedConsole& inConsole)
{
    DM_ConfigModeSwitch(inConsole).AddValueChangedBehavior(new GUI_ConfigModeChanged);
    inConsole.mCurrentSnapshot.AddValueChangedBehavior(new GUI_SnapshotTargetChanged);
    inConsole.mLastRecalledSnapshotNumber.AddValueChangedBehavior(new GUI_SnapshotPositionChanged);
    inConsole.mLastRecalledSnapshotDirty.AddValueChangedBehavior(new GUI_SnapshotStateChanged);
    inConsole.mEditedStripScope.AddValueChangedBehavior(new GUI_SnapshotScopeChanged);
    inConsole.mEditedDataTypeScope.AddValueChangedBehavior(new GUI_SnapshotDataScopeChanged);
    // The two entries go different ways: index 0 is announced to the pages, index 1 is copied into
    // the GUI's mirror.
    inConsole.mRecallSafe[0].AddValueChangedBehavior(new GUI_GlobalSnapshotSafeChanged);
    inConsole.mRecallSafe[1].AddValueChangedBehavior(new GUI_SafeStripMirror);
    inConsole.mMIDIControlSwitch.AddValueChangedBehavior(new GUI_SnapshotMIDIChanged);
    DM_SnapshotListColumn(inConsole, eSnapshotListColumn_Tempo)
        .AddValueChangedBehavior(new GUI_SnapshotTableFlagAChanged);
    DM_SnapshotListColumn(inConsole, eSnapshotListColumn_TimeCode)
        .AddValueChangedBehavior(new GUI_SnapshotTableFlagBChanged);
    DM_SnapshotListColumn(inConsole, eSnapshotListColumn_Markers)
        .AddValueChangedBehavior(new GUI_SnapshotTableFlagCChanged);
    DM_SnapshotListColumn(inConsole, eSnapshotListColumn_MIDIStatus)
        .AddValueChangedBehavior(new GUI_SnapshotTableFlagDChanged);
    // No AddValueChangedBehavior here or for the options notices: these watchers take the property
    // in their constructor and attach themselves. Adding them again would put them in the chain
    // twice.
    new GUI_SnapshotListChanged(inConsole.mSnapshotListTrigger);
    inConsole.mSnapshotMoreOptions[2].AddValueChangedBehavior(new GUI_SnapshotPanelShownChanged);
    inConsole.mSnapshotMoreOptions[3].AddValueChangedBehavior(new GUI_SnapshotPanelFlagChanged);
    inConsole.mSnapshotEditModeActive.AddValueChangedBehavior(new GUI_EditModeChanged);
    // Triggers 0 to 3 become the masks 1, 2, 4 and 8.
    for (int32_t bit = 0; bit < 4; ++bit)
        new GUI_OptionsNotice(inConsole.mEventChangeTriggers[bit], 1 << bit);
    inConsole.mScriptEngineState.AddValueChangedBehavior(new GUI_StatusCodeChanged);
    // Each option needs a watcher of its own, since its property owns it; all of them refer to the
    // same engine state.
    for (DM_Property<bool>& option : inConsole.mScriptOptions)
        option.AddValueChangedBehavior(new GUI_ScriptOptionChanged(inConsole.mScriptEngineState));
    inConsole.mMuteGroupSet.AddValueChangedBehavior(new GUI_MuteGroupsChanged);
    inConsole.mBlinkPhases[0].AddValueChangedBehavior(new GUI_FastBlinkChanged);
    inConsole.mBlinkPhases[1].AddValueChangedBehavior(new GUI_SlowBlinkChanged);
    DM_MatrixUserAssignPanelOpen(inConsole).AddValueChangedBehavior(new GUI_InputPanelChanged);
    inConsole.mDiagnosticType.AddValueChangedBehavior(new GUI_PageCommandNotice);
    inConsole.mPreviewMode.AddValueChangedBehavior(new GUI_PreviewModeChanged);
    inConsole.mRackState.AddValueChangedBehavior(new GUI_SystemStatusChanged);
    DM_PlugInRacksOn(inConsole).AddValueChangedBehavior(new GUI_RacksOnChanged);
    // Two source lists with two cards each give four separate notices.
    for (auto* sources : {inConsole.mMADIInputSources, inConsole.mMADIInputSources2})
        for (int32_t card = 0; card < 2; ++card)
            sources[card].AddValueChangedBehavior(new GUI_ChannelFormatNotice);
    // Slot selection and window visibility both end in GUI_BringPlugInHostForward, so whichever of
    // the two changes last can complete its conditions.
    inConsole.mSelectedRackSlot.AddValueChangedBehavior(new GUI_RackValueChanged);
    DM_RackPlugInWindowIsShowing(inConsole).AddValueChangedBehavior(new GUI_RackStateChanged);
    inConsole.mLayoutTrigger.AddValueChangedBehavior(new GUI_ConsoleRefreshRequest);
    // The channel count and the strip layout both affect which strips are shown, so either one
    // refreshes the strip panes of all pages.
    inConsole.mNumberChannels.AddValueChangedBehavior(new GUI_AllPagesStripRefresh<int32_t>);
    inConsole.mInputStripLayout.AddValueChangedBehavior(
        new GUI_AllPagesStripRefresh<DM_InputStripLayout>);
    // The watchers start with the current targets, index 0 for inputs and 1 for outputs, so that
    // the first change already reports a correct previous target.
    inConsole.mLastInputTarget.AddValueChangedBehavior(
        new GUI_InputTargetWatcher(inConsole.GetLastTarget(0)));
    inConsole.mLastOutputTarget.AddValueChangedBehavior(
        new GUI_OutputTargetWatcher(inConsole.GetLastTarget(1)));
    inConsole.mStripTarget.AddValueChangedBehavior(
        new GUI_TargetStripRedraw(inConsole.GetTargetedStrip()));
    DM_GUICommander(inConsole).AddValueChangedBehavior(new GUI_CommandMessageWatcher);
    // The current mode is passed in as the first previous mode. If a section is already mapped at
    // installation, leaving it is then still noticed.
    inConsole.mCoreControlMode.AddValueChangedBehavior(new GUI_PlugInMappingWatcher(
        inConsole, inConsole.GetImageValue(inConsole.mCoreControlMode)));
}
