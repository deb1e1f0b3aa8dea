// The base of every window of the GUI that shows panes (the seven pages, the header and footer,
// the alert windows, the splash and console-locked windows): a window of the window system that
// owns one root pane and is also a key handler. It turns its window messages into the pane and
// key-handler protocols: it paints its pane tree through one process-wide off-screen image, passes
// mouse messages to the root pane holding the window capture, walks the key-handler stack for keys
// and then runs the page's own shortcuts, runs pane timers, delivers popup answers, and offers the
// hooks through which the application and the data-model behaviours tell the page on screen about
// console changes. Main thread only.
#pragma once

#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Platform/GUI/Plt_Region.h"
#include "Platform/GUI/Plt_Window.h"

#include <cstdint>
#include <vector>

class CME_HWEnvironment;
class GUI_Bitmap;
class GUI_Pane;
class GUI_TextEditHost;
class Plt_DC;
class Plt_WindowDC;

// A text-edit pane that the page's Tab navigation visits, in the order the panes registered.
class GUI_TabStop
{
public:
    virtual GUI_Pane& GetTabStopPane() = 0;
    virtual bool IsSelected() const = 0;
    virtual void BeginEditOnPage() = 0;

protected:
    ~GUI_TabStop() = default;
};

class CGUIPage : public Plt_Window, public GUI_KeyHandler
{
public:
    // The window class of pages: double clicks are delivered.
    static constexpr const char* cWindowClass = "GUI Page";
    static void RegisterWindowClass();

    // The paint scope: while one is open on a page, drawing goes into the off-screen image under
    // the page's clip region; the owning scope copies its rectangle to the window when it ends.
    // An inactive scope does nothing. A second active scope on the same page does not own the
    // image: it reports, and invalidates its rectangle when it ends so that the next paint draws
    // it.
    class OffscreenCopy
    {
    public:
        OffscreenCopy(CGUIPage* inPage, const Plt_Rect& inRect, bool inActive,
                      const Plt_Region* inRegion = nullptr);
        ~OffscreenCopy();
        OffscreenCopy(const OffscreenCopy&) = delete;
        OffscreenCopy& operator=(const OffscreenCopy&) = delete;

    private:
        bool mActive;
        bool mOwner = false;
        CGUIPage* mGUIWnd = nullptr;
        Plt_Rect mRect;
    };

    CGUIPage();
    ~CGUIPage() override;

    // Drawing.
    // Makes the shared screen-sized off-screen image the page's drawing context.
    void AttachOffscreenDC();
    // A drawing context of the page's own (the header and the footer have one), not owned.
    void SetDrawingDC(Plt_DC* inDC) { mDrawingDC = inDC; }
    Plt_DC* GetDrawingDC() const { return mDrawingDC; }
    const Plt_Region& GetClipRegion() const { return mClipRegion; }
    OffscreenCopy* GetOffscreenCopy() const { return mPaintScope; }
    void SetOffscreenCopy(OffscreenCopy* inScope) { mPaintScope = inScope; }
    GUI_Pane* GetRootPane() const { return mRootPane; }
    // The page owns the root pane (and so its tree) from now on.
    void SetRootPane(GUI_Pane* inRootPane);
    // 0: none; else an image of the bitmap cache drawn under the panes.
    void SetBackgroundBitmapID(int32_t inBitmapID) { mBackgroundBitmapID = inBitmapID; }
    void SetScrollTargets(GUI_KeyHandler* inHorizontal, GUI_KeyHandler* inVertical);
    void SetWantsKeyFocus(bool inWants) { mWantsKeyFocus = inWants; }
    void SetShowsPreviewOverlay(bool inShows) { mShowsPreviewOverlay = inShows; }
    bool IsShown() const { return mShown; }
    // Whether the page draws its preview overlay over a part of the rectangle.
    bool IsOverlaid(const Plt_Rect& inRect) const;

    // Pane timers: small ids, reused lowest first, shared by all pages; a pane has at most one.
    uint32_t SetPaneTimer(GUI_Pane* inPane, uint32_t inElapse);
    bool RestartPaneTimer(GUI_Pane* inPane, uint32_t inTimerID, uint32_t inElapse);
    bool KillPaneTimer(GUI_Pane* inPane, uint32_t inTimerID);
    // The pane goes: its timer stops on its owner page (which set it) and its id is free.
    static void ForgetPaneTimer(GUI_Pane* inPane);

    // No capture pane and no window capture (the capture pane is not told).
    void ReleaseMouseCapture();
    void UpdatePreviewOverlay(bool inFlag);
    void SelectStrip(DM_StripType inStrip);
    // Tab stops: the index the pane registered under.
    int32_t RegisterEditPane(GUI_TabStop* inPane);
    // A pane that goes away leaves its place empty, so that the others keep their indices.
    void UnregisterEditPane(GUI_TabStop* inPane);
    void EditNextPane(int32_t inIndex);
    void EditPreviousPane(int32_t inIndex);
    void CloseFilingWindow(bool inApply);
    // The page's one text editor, made on first use as a hidden sub-pane of the root pane; the
    // Find form answers null until then (or without a root pane).
    GUI_TextEditHost* GetTextEditor();
    GUI_TextEditHost* FindTextEditor() const { return mTextEditor; }
    void ForgetTextEditor() { mTextEditor = nullptr; }

    // Keyboard beyond the handlers: type-to-find, the page's shortcuts and keystrokes forwarded
    // from other programs (wParam: key, character in bits 16-23, Alt 29, Control 30, Shift 31;
    // lParam: repeat count, key flags in the high word, bit 31 for a release).
    bool TypeToFind(uint32_t inChar);
    int32_t FindAndReport(int32_t inMode);
    bool HandlePageKey(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    intptr_t OnForwardedKey(uintptr_t inWParam, intptr_t inLParam);

    // The key handler of the page: scroll codes go to the scroll targets.
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WantsKeyFocus() override { return mWantsKeyFocus; }

    // Page hooks: the application and the data-model behaviours call them on the page on screen
    // (some also on the footer); pages override the ones they need. None does anything here but
    // RefreshPanes and DeactivatePanes.
    virtual void OnConfigModeChanged(bool) {}
    virtual void OnConsoleRefresh() {}
    virtual void OnStripSwitchChanged(DM_StripType, int32_t /*control*/, uint8_t /*value*/) {}
    virtual void OnStripLevelChanged(DM_StripType, int32_t /*control*/) {}
    virtual void OnStripInsertChanged(DM_StripType, const int32_t*) {}
    virtual void OnStripNameChanged(DM_StripType) {}
    virtual void OnOutputStripChanged(DM_StripType) {}
    virtual void OnOutputStripViewChanged(DM_StripType) {}
    virtual void OnStripAssignmentChanged(DM_StripType, int32_t /*number*/, uint16_t) {}
    virtual void OnStripSourceChanged(bool /*isMatrix*/, int32_t /*index*/,
                                      const DM_ExternalSource&)
    {
    }
    virtual void OnMixInputChanged(bool /*isMatrix*/, int32_t /*index*/, int32_t /*record*/,
                                   const int32_t*)
    {
    }
    virtual void OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*) {}
    virtual void OnOutputAssignmentsChanged(const DM_OutputAssignments*) {}
    virtual void OnStripRoutingChanged(DM_StripType, int32_t /*number*/, uint16_t) {}
    // The strip's direct-out pick-off point.
    virtual void OnStripDirectOutChanged(DM_StripType) {}
    virtual void OnGEQSwitchChanged(int32_t /*geq*/) {}
    virtual void OnGEQControlChanged(int32_t /*geq*/) {}
    virtual void OnGEQBandChanged(int32_t /*geq*/, int32_t /*band*/) {}
    virtual void OnInputGainChanged(int32_t, int32_t /*stageInput*/) {}
    virtual void OnInputSwitchChanged(int32_t /*kind*/, int32_t /*element*/) {}
    virtual void OnRackColumnChanged(int32_t /*column*/) {}
    virtual void OnRevealSection(int32_t) {}
    virtual void OnPreviewModeChanged(bool) {}
    virtual void OnEditModeChanged(bool) {}
    virtual void OnInputTargetChanged(DM_StripType /*previous*/, DM_StripType /*next*/) {}
    virtual void OnOutputTargetChanged(DM_StripType /*previous*/, DM_StripType /*next*/) {}
    virtual void OnConsoleFlagChanged() {}
    virtual void OnInputPanelChanged(bool) {}
    virtual void OnRackSlotChanged(int32_t /*slot*/) {}
    virtual void OnRackSideChainChanged(int32_t /*slot*/) {}
    virtual void OnRackValueChanged(int32_t) {}
    virtual void OnSystemStatusChanged() {}
    virtual void OnStripPropertyChanged(int32_t /*kind*/, int32_t /*number*/) {}
    virtual void OnTargetEffectPageChanged(int32_t /*which*/, const DM_TargetEffectPage*) {}
    virtual void OnRackStateChanged(uint8_t) {}
    // A console bool that the shell watches for the Options page's devices pane.
    virtual void OnConsoleStateChanged(bool) {}
    // The remote or link connection's status changed.
    virtual void OnConnectionStatusChanged() {}
    virtual void OnOptionsNotice(int32_t /*bit*/) {}
    virtual void OnSnapshotListChanged() {}
    virtual void OnSnapshotTargetChanged(const DM_SnapshotTarget*) {}
    virtual void OnSnapshotPositionChanged(int32_t) {}
    virtual void OnSnapshotStateChanged(uint8_t) {}
    virtual void OnSnapshotScopeChanged(const DM_SnapshotStripScope*) {}
    virtual void OnSnapshotDataScopeChanged(const DM_SnapshotDataTypeScope*) {}
    virtual void OnGlobalSnapshotSafeChanged(const DM_SnapshotRecallSafe*) {}
    virtual void OnSnapshotMIDIChanged() {}
    // The snapshot list's optional columns, one hook per column option: A tempo, B time code,
    // C markers, D MIDI status.
    virtual void OnSnapshotTableFlagAChanged() {}
    virtual void OnSnapshotTableFlagBChanged() {}
    virtual void OnSnapshotTableFlagCChanged() {}
    virtual void OnSnapshotTableFlagDChanged() {}
    virtual void OnConsoleNotice() {}
    // The console's blink phases turned (the slow one every 400 ms, the fast one every 200 ms):
    // what blinks with them is redrawn.
    virtual void OnSlowBlink(bool /*phase*/) {}
    virtual void OnFastBlink(bool /*phase*/) {}
    virtual void OnMuteGroupsChanged() {}
    virtual void RefreshStripPanes() {}
    virtual void OnPageCommand(int32_t) {}
    virtual void OnStatusCodeChanged(int32_t) {}
    virtual void OnChannelFormatChanged() {}
    virtual void OnSnapshotPanelShownChanged(uint8_t) {}
    virtual void OnSnapshotPanelFlagChanged(uint8_t) {}
    virtual void OnHWEnvironmentChanged(const CME_HWEnvironment*) {}
    virtual void OnStripDisplayFlagChanged() {}
    virtual void OnShellNotice() {}
    virtual void ShowTab(int32_t) {}
    // Tells every pane that the page is shown.
    virtual void RefreshPanes();
    // Leaves the hover chain, closes popups, tells every pane and shows the mouse cursor again.
    virtual void DeactivatePanes();
    virtual void OnMeterData() {}

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;
    // WM_CREATE: 0, or -1 to refuse the window.
    virtual int32_t OnCreate(const Plt_CreateStruct* inCreate);

private:
    void OnPaint();
    intptr_t OnMouseButton(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    intptr_t OnButtonUp(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    bool OnMouseWheel(uintptr_t inWParam);
    bool OnTimerMessage(uint32_t inTimerID);
    void OnShowWindow(bool inShown);
    // Keyboard messages; true when taken.
    bool OnKeyDownMessage(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    bool OnCharMessage(uint32_t inChar, uint32_t inRepeat, uint32_t inFlags);
    bool OnSysKeyDownMessage(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags);
    bool HandleFindKey(uint32_t inKey, bool& outTaken);
    bool HandleTestKey(uint32_t inKey, bool inControl, bool inWindows, bool& outTaken);
    void ResetFind();
    Plt_Rect PreviewOverlayRect() const;
    void EditAdjacentPane(int32_t inIndex, int32_t inStep);
    // The numeric keypad's reference-state keys (test mode).
    void SaveReferenceState();
    void CompareWithReference();

    GUI_Pane* mRootPane = nullptr;
    int32_t mBackgroundBitmapID = 0;
    GUI_Bitmap* mBackgroundBitmap = nullptr;
    std::vector<GUI_TabStop*> mTabStopList;
    GUI_TextEditHost* mTextEditor = nullptr; // owned by the root pane
    OffscreenCopy* mPaintScope = nullptr;
    Plt_DC* mDrawingDC = nullptr;
    GUI_KeyHandler* mHorizontalScrollTarget = nullptr;
    GUI_KeyHandler* mVerticalScrollTarget = nullptr;
    Plt_Region mClipRegion;
    bool mOverlayShown = false;
    bool mShown = false;
    bool mWantsKeyFocus = true;
    bool mShowsPreviewOverlay = false;
    // The window's paint context while a paint is under way.
    Plt_WindowDC* mPaintDC = nullptr;

    static std::vector<GUI_Pane*> sTimerPaneList;
};
