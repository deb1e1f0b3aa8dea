// The GUI's own settings: the state of its pages that is not console state (which tab each page
// and each patchbay shows, where the filing windows stand, what is collapsed, how time is shown),
// values that pages share for one run, and a few mirrors of console values. One object holds them
// all for the whole run (gGUIMixcore); pages and panes observe its settings.
//
// The persistent settings live in the sub-key "GUI Settings" of the GUI's preferences key, the two
// time-display values in the preferences key itself. The constructor loads them; the destructor
// saves them, so they are stored only when the GUI ends normally. A value that is missing or of
// the wrong size gives the setting's default; a ranged value out of range is reported and leaves
// the range's minimum. A key that cannot be opened, or a registry that refuses a write, is
// reported once: loading then keeps the defaults, and saving stores nothing (the settings are
// saved in one transaction).
// Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <vector>

// A pair of integers (a table's position, say); (-1, -1) means none.
struct GUI_SettingPair
{
    int32_t mFirst = -1;
    int32_t mSecond = -1;
    bool operator==(const GUI_SettingPair&) const = default;
};

enum EGUI_Patchbay : int32_t
{
    eGUI_Patchbay_Inputs = 0,
    eGUI_Patchbay_Masters = 1,
    eGUI_Patchbay_Directs = 2,
    eGUI_Patchbay_Inserts = 3,
    eGUI_Patchbay_Count = 4,
};

// What each patchbay of the Routing page keeps: its two tabs (stored) and, for the run, the
// position it shows and a flag.
struct GUI_PatchbaySettings
{
    GUI_PatchbaySettings(int32_t inVerticalMax, int32_t inHorizontalMax)
        : mVerticalTab(0, inVerticalMax), mHorizontalTab(0, inHorizontalMax)
    {
    }

    GUI_RangedSettingValue mVerticalTab;
    GUI_RangedSettingValue mHorizontalTab;
    GUI_SettingValue<GUI_SettingPair> mPosition;
    GUI_SettingValue<bool> mFlag{false};
};

class GUI_Mixcore
{
public:
    // The filing windows' places when none is stored.
    static constexpr Plt_Rect cFilingWindowRect = {2, 53, 292, 429};
    static constexpr Plt_Rect cRoutemapsWindowRect = {2, 101, 292, 477};

    // Loads from the program's preferences key.
    GUI_Mixcore();
    // Loads from the given preferences key ("GUI Settings" below it, the time values in it).
    explicit GUI_Mixcore(Cmn_Registry& inPreferences);
    // Saves, then the settings go (their observers are told).
    ~GUI_Mixcore();
    GUI_Mixcore(const GUI_Mixcore&) = delete;
    GUI_Mixcore& operator=(const GUI_Mixcore&) = delete;

    // ---- Stored ----
    GUI_RangedSettingValue mRoutingTab{0, 3};
    GUI_RangedSettingValue mFilingTab{0, 3};
    GUI_RangedSettingValue mTransferTab{0, 7};
    GUI_PatchbaySettings mPatchbays[eGUI_Patchbay_Count] = {{3, 15}, {31, 15}, {7, 15}, {7, 1}};
    GUI_RangedSettingValue mOptionsTab{0, 9};
    GUI_RangedSettingValue mSideChainSection{0, 1};
    GUI_SettingValue<bool> mRackCollapsed{false};
    // Read at start, never stored: a change lasts for the run.
    GUI_SettingValue<bool> mDisplayMIDINotFXPresets{true};
    GUI_SettingValue<bool> mDisplayMIDIInHex{false};
    GUI_SettingValue<Plt_Rect> mInputsFilingRect{cFilingWindowRect};
    GUI_SettingValue<Plt_Rect> mOutputsFilingRect{cFilingWindowRect};
    GUI_SettingValue<Plt_Rect> mPlugInsFilingRect{cFilingWindowRect};
    GUI_SettingValue<Plt_Rect> mRoutemapsFilingRect{cRoutemapsWindowRect};
    GUI_RangedSettingValue mGraphicEQOrMixerTab{0, 1};
    GUI_SettingValue<bool> mSnapshotMIDICollapsed{true};
    GUI_SettingValue<bool> mSnapshotNoteCollapsed{true};
    GUI_SettingValue<bool> mGlobalSnapshotSafeVisible{false};
    GUI_RangedSettingValue mGlobalSnapshotSafeTab{0, 1};
    GUI_RangedSettingValue mRecallSafeInputStripsTab{0, 3};
    GUI_RangedSettingValue mRecallSafeOutputStripsTab{0, 63};
    GUI_SettingValue<bool> mRemoteControlEnabled{true};
    // One flag per item of the devices pane; stored only when it holds items.
    GUI_SettingValue<std::vector<bool>> mCardItemCollapsed;
    GUI_SettingValue<bool> mDisplayTime24Hour{false};
    GUI_SettingValue<bool> mDisplayTimeInStatusBar{false};

    // "Last System Date Check Time" in the preferences key: the system time (100-ns units since
    // 1601, UTC) when the user last confirmed or set the clock; written at once.
    bool ReadLastDateCheck(uint64_t& outTime);
    void WriteLastDateCheck(uint64_t inTime);

    // ---- For the run ----
    GUI_SettingValue<DM_StripType> mStrip;
    // 0 to 3; 1 and 3 count as on.
    GUI_TimedModeValue mFilingOperationMode{1};
    GUI_SettingValue<int32_t> mSectionMask{0};
    // The studio-link option is present (kept by the devices pane).
    GUI_SettingValue<bool> mDevicesFlag{false};
    // Mirrors a console flag for the Outputs page.
    GUI_SettingValue<bool> mOutputPageFlag{false};
    GUI_SettingValue<int32_t> mNetworkConfigState{0};
    // Bit n: the personal-mixer controller of mix n + 1 is present on either stage side (kept by
    // the devices pane).
    GUI_SettingValue<int32_t> mPersonalMonitorStatus{0};
    // Set when the user cancels one of the two data-model alerts of the shell.
    GUI_SettingValue<bool> mAlertCancelled[2];
    // "Use JavaScript" of the scripts pane: which scripts it offers.
    GUI_SettingValue<bool> mUseJavaScript{false};
    GUI_SettingValue<GUI_SettingPair> mRecallSafePositions[2];
    GUI_SettingValue<bool> mRecallSafeFlags[2];
    // Mirrors one of the console's recall-safe values for the global snapshot-safe panel.
    GUI_SettingValue<DM_SnapshotRecallSafe> mRecallSafeMirror;

private:
    void Load(Cmn_Registry& inPreferences);
    void Save();
    // False once a write was refused (reported then), so that the rest is not tried.
    bool Store(Cmn_Registry& inKey, const char* inName, const GUI_SettingValue<bool>& inSetting);
    bool Store(Cmn_Registry& inKey, const char* inName, const GUI_SettingValue<int32_t>& inSetting);
    bool Store(const char* inName, const GUI_SettingValue<Plt_Rect>& inSetting);
    bool StoreCardItems();
    bool Refused(const char* inName);

    Cmn_Registry mKey;
    Cmn_Registry* mPreferences;
    bool mWriteRefused = false;
};

// The settings of the program; null before the application builds them and after it ends.
extern GUI_Mixcore* gGUIMixcore;
