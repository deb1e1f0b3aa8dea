// Behaviours that pass a console change on to the page on screen, some of them to the footer
// window or to every page too: the snapshots (current, last recalled and its flag, scopes, safes,
// the list, the Snapshots page's panels), the script engine's state, config mode, preview mode,
// the plug-in racks (with the plug-in host brought forward), the targets, the mute groups, and the
// refreshes of every page. Each belongs to the chain it is appended to; the page on screen and the
// other windows are the shell's.
#pragma once

#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_ShellBehaviors.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"

class DM_SharedConsole;

// Calls the hook on the page on screen and, with inAlsoFooter, on the footer window; either may be
// missing.
template <class Hook> void GUI_CallPageAndFooter(bool inAlsoFooter, Hook inHook);

// A change that one hook without arguments hears of, on the page on screen (and the footer).
template <class T, void (CGUIPage::*tHook)(), bool tAlsoFooter = false>
class GUI_PageNotice : public DM_ValueChangedBehavior<T>
{
public:
    void OnValueChanged(DM_Property<T>*, const T*) override;
};
using GUI_SnapshotMIDIChanged = GUI_PageNotice<bool, &CGUIPage::OnSnapshotMIDIChanged>;
// The notices of the snapshot list's four column options (GUI_SnapshotTableFlagChanged), one per
// column.
using GUI_SnapshotTableFlagAChanged = GUI_PageNotice<bool, &CGUIPage::OnSnapshotTableFlagAChanged>;
using GUI_SnapshotTableFlagBChanged = GUI_PageNotice<bool, &CGUIPage::OnSnapshotTableFlagBChanged>;
using GUI_SnapshotTableFlagCChanged = GUI_PageNotice<bool, &CGUIPage::OnSnapshotTableFlagCChanged>;
using GUI_SnapshotTableFlagDChanged = GUI_PageNotice<bool, &CGUIPage::OnSnapshotTableFlagDChanged>;
using GUI_MuteGroupsChanged =
    GUI_PageNotice<Cmn_SimpleBitMask<8, unsigned char>, &CGUIPage::OnMuteGroupsChanged>;
// The plug-in racks' state and whether they are on, for the pages and the footer's rack status.
using GUI_SystemStatusChanged =
    GUI_PageNotice<EFX_RackState, &CGUIPage::OnSystemStatusChanged, true>;
using GUI_RacksOnChanged = GUI_PageNotice<bool, &CGUIPage::OnSystemStatusChanged, true>;
// The option cards' input sources, for the Routing page.
using GUI_ChannelFormatNotice =
    GUI_PageNotice<ELurrenInputSource, &CGUIPage::OnChannelFormatChanged>;

// A blink phase of the console turned: the page on screen hears the new phase.
template <void (CGUIPage::*tHook)(bool)>
class GUI_BlinkPhaseChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        const bool phase = *inValue;
        GUI_CallPageAndFooter(false, [phase](CGUIPage& inPage) { (inPage.*tHook)(phase); });
    }
};
using GUI_SlowBlinkChanged = GUI_BlinkPhaseChanged<&CGUIPage::OnSlowBlink>;
using GUI_FastBlinkChanged = GUI_BlinkPhaseChanged<&CGUIPage::OnFastBlink>;

class GUI_SnapshotTargetChanged : public DM_ValueChangedBehavior<DM_SnapshotTarget>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotTarget>*, const DM_SnapshotTarget* inValue) override;
};

// The last recalled snapshot, and whether the console differs from it; the footer shows both.
class GUI_SnapshotPositionChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;
};
class GUI_SnapshotStateChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

class GUI_SnapshotScopeChanged : public DM_ValueChangedBehavior<DM_SnapshotStripScope>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotStripScope>*,
                        const DM_SnapshotStripScope* inValue) override;
};
class GUI_SnapshotDataScopeChanged : public DM_ValueChangedBehavior<DM_SnapshotDataTypeScope>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotDataTypeScope>*,
                        const DM_SnapshotDataTypeScope* inValue) override;
};
class GUI_GlobalSnapshotSafeChanged : public DM_ValueChangedBehavior<DM_SnapshotRecallSafe>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotRecallSafe>*,
                        const DM_SnapshotRecallSafe* inValue) override;
};
// Keeps the GUI settings' copy of the console's recall-safe value (its observers are told).
class GUI_SafeStripMirror : public DM_ValueChangedBehavior<DM_SnapshotRecallSafe>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotRecallSafe>*,
                        const DM_SnapshotRecallSafe* inValue) override;
};

// The snapshot list changed: the page hears of it, and the footer reads the current snapshot again.
class GUI_SnapshotListChanged : public GUI_BoolWatcher
{
public:
    using GUI_BoolWatcher::GUI_BoolWatcher;
    void OnChange() override;
};

// The Snapshots page's two panel flags reach that page whether or not it is on screen.
class GUI_SnapshotPanelShownChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};
class GUI_SnapshotPanelFlagChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

// One of the four event-list notices (bit 1, 2, 4 or 8) for the Options page.
class GUI_OptionsNotice : public GUI_BoolWatcher
{
public:
    GUI_OptionsNotice(DM_Property<bool>& inProperty, int32_t inBit)
        : GUI_BoolWatcher(inProperty), mBit(inBit)
    {
    }
    void OnChange() override;

private:
    int32_t mBit;
};

class GUI_StatusCodeChanged : public DM_ValueChangedBehavior<ESE_State>
{
public:
    void OnValueChanged(DM_Property<ESE_State>*, const ESE_State* inValue) override;
};

// A script option changed: the page on screen is told the engine's state again, so that what
// shows the engine (the Options page's scripts pane) redraws its options.
class GUI_ScriptOptionChanged : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_ScriptOptionChanged(const DM_Property<ESE_State>& inState) : mState(inState) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    const DM_Property<ESE_State>& mState;
};

class GUI_EditModeChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

class GUI_InputPanelChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

// The numbered notification 62 of the page on screen.
class GUI_PageCommandNotice : public DM_ValueChangedBehavior<EDiagnosticType>
{
public:
    static constexpr int32_t cCode = 62;
    void OnValueChanged(DM_Property<EDiagnosticType>*, const EDiagnosticType*) override;
};

// Preview on or off: the page on screen and its overlay, then the footer.
class GUI_PreviewModeChanged : public DM_ValueChangedBehavior<EPreviewMode>
{
public:
    void OnValueChanged(DM_Property<EPreviewMode>*, const EPreviewMode* inValue) override;
};

class GUI_ConfigModeChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

// The rack slot selected in the plug-in rack, and whether its plug-in window shows: the page
// hears of it, and the plug-in host comes forward.
class GUI_RackValueChanged : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;
};
class GUI_RackStateChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};
// While the Plug-ins page shows a rack slot's plug-in window, the plug-in host is brought to the
// front; not where the launcher keeps the windows' order.
void GUI_BringPlugInHostForward();

void GUI_RefreshConsoleOnAllPages();
void GUI_RefreshStripsOnAllPages();
// Every page: the console was laid out anew, or the strips in use or their layout changed.
class GUI_ConsoleRefreshRequest : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};
template <class T> class GUI_AllPagesStripRefresh : public DM_ValueChangedBehavior<T>
{
public:
    void OnValueChanged(DM_Property<T>*, const T*) override { GUI_RefreshStripsOnAllPages(); }
};

// The input or output target: the page on screen hears the one before and the new one, and the
// console's alert closes.
class GUI_TargetWatcher : public DM_ValueChangedBehavior<DM_StripType>
{
public:
    GUI_TargetWatcher(bool inInputs, DM_StripType inPrevious)
        : mInputs(inInputs), mPrevious(inPrevious)
    {
    }
    void OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType* inValue) override;

private:
    bool mInputs;
    DM_StripType mPrevious;
};
class GUI_InputTargetWatcher : public GUI_TargetWatcher
{
public:
    explicit GUI_InputTargetWatcher(DM_StripType inPrevious) : GUI_TargetWatcher(true, inPrevious)
    {
    }
};
class GUI_OutputTargetWatcher : public GUI_TargetWatcher
{
public:
    explicit GUI_OutputTargetWatcher(DM_StripType inPrevious) : GUI_TargetWatcher(false, inPrevious)
    {
    }
};
// The targeted strip changed: the page on screen is drawn again.
class GUI_TargetStripRedraw : public DM_ValueChangedBehavior<DM_StripType>
{
public:
    explicit GUI_TargetStripRedraw(DM_StripType inPrevious) : mPrevious(inPrevious) {}
    void OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType* inValue) override;

private:
    DM_StripType mPrevious;
};

// The core control mode: a change from or to the mode of the EQ (3), compressor (4) or gate (5)
// section alone shows that section's effect page (2, 3 or 4) on the page on screen.
class GUI_PlugInMappingWatcher : public DM_ValueChangedBehavior<ECoreControlMode>
{
public:
    GUI_PlugInMappingWatcher(DM_SharedConsole& inConsole, ECoreControlMode inPrevious)
        : mConsole(inConsole), mPrevious(inPrevious)
    {
    }
    void OnValueChanged(DM_Property<ECoreControlMode>*, const ECoreControlMode* inValue) override;

private:
    DM_SharedConsole& mConsole;
    ECoreControlMode mPrevious;
};

void GUI_InstallDMBehaviors(DM_SharedConsole& inConsole);

template <class Hook> void GUI_CallPageAndFooter(bool inAlsoFooter, Hook inHook)
{
    GUI_Shell& shell = GUI_Shell::Get();
    if (CGUIPage* page = shell.GetPageOnScreen())
        inHook(*page);
    if (!inAlsoFooter)
        return;
    if (CGUIPage* footer = shell.GetFooterWindow())
        inHook(*footer);
}

template <class T, void (CGUIPage::*tHook)(), bool tAlsoFooter>
void GUI_PageNotice<T, tHook, tAlsoFooter>::OnValueChanged(DM_Property<T>*, const T*)
{
    GUI_CallPageAndFooter(tAlsoFooter, [](CGUIPage& inPage) { (inPage.*tHook)(); });
}
