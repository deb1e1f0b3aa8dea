/*
 * Construction opens the sub-key and then runs Load(), whose helpers give each setting they handle
 * either its stored value or the default passed in. Destruction runs Save(), which writes inside
 * one registry batch. The Store() calls share mWriteRefused: the first refusal sets it through
 * Refused(), after which the remaining calls write nothing and the batch is not committed. Load()
 * and Save() repeat most value names as separate literals, so a name changed in one must be
 * changed in the other or the stored value is no longer found.
 */
#include "GUI/Settings/GUI_Mixcore.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Registry.h"

GUI_Mixcore* gGUIMixcore = nullptr;

namespace
{
constexpr const char* cSubKey = "GUI Settings";
constexpr const char* cCardItems = "Card Item Collapsed";
constexpr const char* cDisplayTime24Hour = "Display Time in 24hr Format";
constexpr const char* cDisplayTimeInStatusBar = "Display Time in Status Bar";
constexpr const char* cLastDateCheck = "Last System Date Check Time";
// A stored rectangle: left, top, right, bottom as little-endian int32.
constexpr int32_t cRectSize = 16;
// Breaks the build if Plt_Rect stops having the size of the four 32-bit numbers that are stored.
static_assert(sizeof(Plt_Rect) == cRectSize);

struct PatchbayNames
{
    const char* mVertical;
    const char* mHorizontal;
};
// Indexed by EGUI_Patchbay, so the rows must keep the order of that enumeration: row 2 holds the
// names for the Directs.
constexpr PatchbayNames cPatchbayNames[eGUI_Patchbay_Count] = {
    {"Routing Inputs V Tab", "Routing Inputs H Tab"},
    {"Masters V Tab", "Masters H Tab"},
    {"Directs V Tab", "Directs H Tab"},
    {"Inserts V Tab", "Inserts H Tab"},
};
// Every patchbay tab shows tab 1 until one is stored.
constexpr int32_t cPatchbayTabDefault = 1;

// A stored value within the range, else the range's minimum (reported); missing: the default.
void LoadRanged(Cmn_Registry& inKey, const char* inName, GUI_RangedSettingValue& outSetting,
                int32_t inDefault)
{
    // The minimum results from Set() refusing the value while the setting still has the one it was
    // constructed with. A stored 64 for "Recall Safe Output Strips Tab" (0 to 63) therefore leaves
    // 0, not the default 1. Run later in the object's life, this would leave whatever the setting
    // held at that time.
    int32_t value = 0;
    if (inKey.Inited() && inKey.Read(inName, value))
        outSetting.Set(value);
    else
        outSetting.Set(inDefault);
}

void LoadBool(Cmn_Registry& inKey, const char* inName, GUI_SettingValue<bool>& outSetting,
              bool inDefault)
{
    // Starts as the default, so a key that is not open leaves the default in place.
    bool value = inDefault;
    if (inKey.Inited())
        inKey.Read(inName, value);
    outSetting.Set(value);
}

// Only a value of exactly 16 bytes is a rectangle.
void LoadRect(Cmn_Registry& inKey, const char* inName, GUI_SettingValue<Plt_Rect>& outSetting,
              const Plt_Rect& inDefault)
{
    int32_t words[4] = {};
    int32_t size = 0;
    // The size is checked before the read, so a value of another length is never copied into the
    // four words.
    if (inKey.Inited() && inKey.GetSize(inName, size) && size == cRectSize &&
        inKey.ReadBinary(inName, words, cRectSize))
        outSetting.Set({words[0], words[1], words[2], words[3]});
    else
        outSetting.Set(inDefault);
}

// One byte per item, non-zero for a collapsed one; anything unreadable leaves no items.
void LoadCardItems(Cmn_Registry& inKey, GUI_SettingValue<std::vector<bool>>& outSetting)
{
    int32_t size = 0;
    // The size must be positive before it is cast: a negative one would turn into a huge
    // allocation.
    if (!inKey.Inited() || !inKey.GetSize(cCardItems, size) || size <= 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!inKey.ReadBinary(cCardItems, bytes.data(), size))
        return;
    // A vector<bool> packs its flags and has no byte array to read into, hence the detour through
    // bytes.
    std::vector<bool> items(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        items[i] = bytes[i] != 0;
    outSetting.Set(items);
}
} // namespace

GUI_Mixcore::GUI_Mixcore() : GUI_Mixcore(Cmn_Preferences::Registry) {}

GUI_Mixcore::GUI_Mixcore(Cmn_Registry& inPreferences) : mPreferences(&inPreferences)
{
    // A preferences key that is not open has been reported where it was opened.
    if (inPreferences.Inited())
        mKey.Create(inPreferences, cSubKey, eRegistryAccess_AllOperations, true);
    // Must follow the opening of mKey, from which most of the values are read.
    Load(inPreferences);
}

GUI_Mixcore::~GUI_Mixcore()
{
    // Has to run before the key is closed. The settings are still intact here, since members are
    // destroyed only after the destructor's body.
    Save();
    mKey.Close();
}

void GUI_Mixcore::Load(Cmn_Registry& inPreferences)
{
    LoadRanged(mKey, "Routing Tab", mRoutingTab, 0);
    LoadRanged(mKey, "Filing Tab", mFilingTab, 0);
    LoadRanged(mKey, "Transfer Tab", mTransferTab, 0);
    for (int32_t i = 0; i < eGUI_Patchbay_Count; ++i)
    {
        GUI_PatchbaySettings& patchbay = mPatchbays[i];
        LoadRanged(mKey, cPatchbayNames[i].mVertical, patchbay.mVerticalTab, cPatchbayTabDefault);
        LoadRanged(mKey, cPatchbayNames[i].mHorizontal, patchbay.mHorizontalTab,
                   cPatchbayTabDefault);
        // The position and the flag have no name in the registry, so they start from fixed values.
        patchbay.mPosition.Set(GUI_SettingPair{});
        patchbay.mFlag.Set(false);
    }
    mStrip.Set(DM_StripType());
    LoadRanged(mKey, "Options Tab", mOptionsTab, 0);
    LoadRanged(mKey, "Side Chain Section To Display", mSideChainSection, 0);
    LoadBool(mKey, "Rack Collapsed", mRackCollapsed, false);
    LoadBool(mKey, "Display MIDI Not FX Presets", mDisplayMIDINotFXPresets, true);
    LoadBool(mKey, "Display MIDI In Hex", mDisplayMIDIInHex, false);
    LoadRect(mKey, "Inputs Filing Wnd Rect", mInputsFilingRect, cFilingWindowRect);
    LoadRect(mKey, "Outputs Filing Wnd Rect", mOutputsFilingRect, cFilingWindowRect);
    LoadRect(mKey, "PlugIns Filing Wnd Rect", mPlugInsFilingRect, cFilingWindowRect);
    LoadRect(mKey, "Routemaps Filing Wnd Rect", mRoutemapsFilingRect, cRoutemapsWindowRect);
    LoadRanged(mKey, "Graphic EQ or Mixer Tab", mGraphicEQOrMixerTab, 0);
    LoadBool(mKey, "Snapshot MIDI Collapsed", mSnapshotMIDICollapsed, true);
    LoadBool(mKey, "Snapshot Note Collapsed", mSnapshotNoteCollapsed, true);
    LoadBool(mKey, "Global Snapshot Safe Visible", mGlobalSnapshotSafeVisible, false);
    LoadRanged(mKey, "Global Snapshot Safe Tab", mGlobalSnapshotSafeTab, 0);
    LoadRanged(mKey, "Recall Safe Input Strips Tab", mRecallSafeInputStripsTab, 1);
    LoadRanged(mKey, "Recall Safe Output Strips Tab", mRecallSafeOutputStripsTab, 1);
    LoadBool(mKey, "Remote Control Enabled", mRemoteControlEnabled, true);
    LoadCardItems(mKey, mCardItemCollapsed);
    // These two come from the preferences key itself, and Save() writes them back to the same
    // place.
    LoadBool(inPreferences, cDisplayTime24Hour, mDisplayTime24Hour, false);
    LoadBool(inPreferences, cDisplayTimeInStatusBar, mDisplayTimeInStatusBar, false);

    // The values from here on are not stored; they are set to their starting values for the run.
    mOutputPageFlag.Set(false);
    mFilingOperationMode.Set(1);
    mSectionMask.Set(0);
    mDevicesFlag.Set(false);
    mNetworkConfigState.Set(0);
}

// Returns false in every case, so that a Store() function can chain it behind a failed write with
// ||.
bool GUI_Mixcore::Refused(const char* inName)
{
    Cmn_Warning("The GUI settings were not saved: the registry refused \"%s\".\n", inName);
    mWriteRefused = true;
    return false;
}

bool GUI_Mixcore::Store(Cmn_Registry& inKey, const char* inName,
                        const GUI_SettingValue<bool>& inSetting)
{
    // The order of the tests matters: after a refusal nothing is written, a successful write ends
    // the expression, and only a failed one reaches Refused(). The warning therefore appears for
    // the first failure alone.
    return !mWriteRefused && (inKey.Write(inName, inSetting.Get()) || Refused(inName));
}

bool GUI_Mixcore::Store(Cmn_Registry& inKey, const char* inName,
                        const GUI_SettingValue<int32_t>& inSetting)
{
    // The ranged settings are stored here too, through their base class.
    return !mWriteRefused && (inKey.Write(inName, inSetting.Get()) || Refused(inName));
}

bool GUI_Mixcore::Store(const char* inName, const GUI_SettingValue<Plt_Rect>& inSetting)
{
    const Plt_Rect& rect = inSetting.Get();
    // The order of the words must match the one in which LoadRect() puts them back.
    const int32_t words[4] = {rect.left, rect.top, rect.right, rect.bottom};
    return !mWriteRefused && (mKey.WriteBinary(inName, words, cRectSize) || Refused(inName));
}

// An empty list leaves what is stored as it was.
bool GUI_Mixcore::StoreCardItems()
{
    const std::vector<bool>& items = mCardItemCollapsed.Get();
    // An empty list counts as a success, unless an earlier write was already refused.
    if (items.empty() || mWriteRefused)
        return !mWriteRefused;
    // Each flag becomes a byte of 1 or 0: true, false, true is stored as the bytes 1, 0, 1.
    std::vector<uint8_t> bytes(items.begin(), items.end());
    return mKey.WriteBinary(cCardItems, bytes.data(), static_cast<uint32_t>(bytes.size())) ||
           Refused(cCardItems);
}

void GUI_Mixcore::Save()
{
    // Leaves before the batch begins, so without the sub-key the two time values are not written
    // either.
    if (!mKey.Inited())
        return;
    // One transaction: the settings are stored whole or not at all, and other programs ending at
    // the same time wait once instead of thirty times.
    Plt_Registry::Batch batch;
    // The results of these calls are not looked at one by one; mWriteRefused gathers them for the
    // decision at the end.
    Store(mKey, "Routing Tab", mRoutingTab);
    Store(mKey, "Filing Tab", mFilingTab);
    Store(mKey, "Transfer Tab", mTransferTab);
    for (int32_t i = 0; i < eGUI_Patchbay_Count; ++i)
    {
        Store(mKey, cPatchbayNames[i].mVertical, mPatchbays[i].mVerticalTab);
        Store(mKey, cPatchbayNames[i].mHorizontal, mPatchbays[i].mHorizontalTab);
    }
    Store(mKey, "Options Tab", mOptionsTab);
    Store(mKey, "Side Chain Section To Display", mSideChainSection);
    Store(mKey, "Rack Collapsed", mRackCollapsed);
    Store(mKey, "Remote Control Enabled", mRemoteControlEnabled);
    Store(mKey, "Global Snapshot Safe Visible", mGlobalSnapshotSafeVisible);
    Store(mKey, "Global Snapshot Safe Tab", mGlobalSnapshotSafeTab);
    Store(mKey, "Recall Safe Input Strips Tab", mRecallSafeInputStripsTab);
    Store(mKey, "Recall Safe Output Strips Tab", mRecallSafeOutputStripsTab);
    Store("Inputs Filing Wnd Rect", mInputsFilingRect);
    Store("Outputs Filing Wnd Rect", mOutputsFilingRect);
    Store("Routemaps Filing Wnd Rect", mRoutemapsFilingRect);
    Store("PlugIns Filing Wnd Rect", mPlugInsFilingRect);
    Store(mKey, "Graphic EQ or Mixer Tab", mGraphicEQOrMixerTab);
    Store(mKey, "Snapshot MIDI Collapsed", mSnapshotMIDICollapsed);
    Store(mKey, "Snapshot Note Collapsed", mSnapshotNoteCollapsed);
    StoreCardItems();
    if (mPreferences->Inited())
    {
        Store(*mPreferences, cDisplayTime24Hour, mDisplayTime24Hour);
        Store(*mPreferences, cDisplayTimeInStatusBar, mDisplayTimeInStatusBar);
    }
    // After a refusal Commit() is not called, and the batch ends without it. A commit that fails
    // is reported under the sub-key's name, as it concerns no single value.
    if (!mWriteRefused && batch.Commit() != Plt_Registry::eStatus_Ok)
        Refused(cSubKey);
}

bool GUI_Mixcore::ReadLastDateCheck(uint64_t& outTime)
{
    // A preferences key that is not open gives false and leaves outTime untouched.
    return mPreferences->Inited() && mPreferences->Read(cLastDateCheck, outTime);
}

void GUI_Mixcore::WriteLastDateCheck(uint64_t inTime)
{
    // Stands apart from the batch in Save(). A failure is reported but does not set mWriteRefused,
    // so the settings can still be saved at the end.
    if (mPreferences->Inited() && !mPreferences->Write(cLastDateCheck, inTime))
        Cmn_Assert::FailedVerify("Write(cLastDateCheck, inTime)", __FILE__, __LINE__);
}
