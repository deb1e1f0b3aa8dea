/*
 * Reads and writes the description of a show file: its type, versions, console configuration and
 * hardware. WriteDescription stores the values under the keys below. The getters parse lazily: the
 * first one called after Clear or WriteDescription runs Parse, which checks the version, then
 * reads the configuration, then the hardware, and keeps the outcome in mStatus. Each step depends
 * on the one before, since the version decides which keys are read and the hardware is checked
 * against the configuration. Looking up a missing key adds it, so parsing can change the
 * description too.
 */
#include "Shared/LS_ShowFile.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Storage/St_Array.h"

#include <iterator>

const char* const kShowFileExtension = ".kro";
const char* const kAutoSaveFileName = "AutoSave.kro";
const char* const kConsoleSettingsFileName = "Console Settings.kro";
// ParseVersion compares the whole text, so the other file types below, which begin alike, are
// refused as not being show files.
const char* const kShowFileType = "Halvorn Kestro File";
const char* const kRouteMapFileType = "Halvorn Kestro Route Map File";
const char* const kScopeSetPresetFileType = "Halvorn Kestro Scope Set Preset File";
const char* const kInputChannelPresetFileType = "Halvorn Kestro Input Channel Preset File";

// The key texts are part of the file format. With a changed text, the value in existing files
// would no longer be found and would read as absent.
const char* const kP_STORAGE_FILE_TYPE = "File Type";
const char* const kP_STORAGE_VERSION = "Version";
const char* const kP_STORAGE_FULL_SUPPORT_SW_VERSION = "Full Support SW Version";
const char* const kP_STORAGE_PARTIAL_SUPPORT_SW_VERSION = "Partial Support SW Version";
const char* const kP_STORAGE_FILE_CREATED_BY = "File Created by";
const char* const kP_STORAGE_USER_COMMENT = "User Comment";
const char* const kP_STORAGE_CHANNEL_COUNT = "Channel Count";
const char* const kP_STORAGE_FX_RETURN_COUNT = "FX Returns count";
const char* const kP_STORAGE_GRAPHIC_EQ_COUNT = "Graphic EQ count";
const char* const kP_STORAGE_LCR_NOT_LRM = "LCR not LRM";
const char* const kP_STORAGE_BUS_CONFIG_MODE = "Bus Config Mode";
// The older form of the input sources, one flag for each block of 48 channels. It is still written
// beside the numeric keys below, and read for versions before 2.8.5.
const char* const kP_STORAGE_REPLACE_STAGE1_IN_WITH_JESSEK1 = "Replace Stage1 In With Jessek1";
const char* const kP_STORAGE_REPLACE_STAGE2_IN_WITH_JESSEK2 = "Replace Stage2 In With Jessek2";
const char* const kP_STORAGE_INPUT_SOURCE_1 = "Input Source 1";
const char* const kP_STORAGE_INPUT_SOURCE_2 = "Input Source 2";
const char* const kP_STORAGE_ENABLE_STAGE2 = "Enable Stage2";
// Feeds the same setting as the Orvend2 key that follows: read from version 1.1 on, and overruled
// by that key from 2.8.5 on.
const char* const kP_STORAGE_ENABLE_JESSEK2 = "Enable Jessek2";
const char* const kP_STORAGE_ENABLE_ORVEND2 = "Enable Orvend2";
const char* const kP_STORAGE_ORVEND2_MIRRORS_ORVEND1 = "Orvend2 Mirrors Orvend1";
const char* const kP_STORAGE_ORVEND1_FOR_VSC = "Orvend1 For VSC";
const char* const kP_STORAGE_ORVEND2_FOR_VSC = "Orvend2 For VSC";
const char* const kP_STORAGE_MAIN_RACK_TYPE = "Main Rack Type";
const char* const kP_STORAGE_DSP_CARD_COUNT = "DSP Card count";
const char* const kP_STORAGE_JESSEK1_PRESENT = "Jessek1 Present";
const char* const kP_STORAGE_JESSEK2_PRESENT = "Jessek2 Present";
const char* const kP_STORAGE_MADI1_PRESENT = "MADI1 Present";
const char* const kP_STORAGE_MADI2_PRESENT = "MADI2 Present";
const char* const kP_STORAGE_BREL48A_PRESENT = "Brel48A Present";
const char* const kP_STORAGE_BREL48B_PRESENT = "Brel48B Present";
const char* const kP_STORAGE_TN48_MAIN_IO_PRESENT = "TN48 Main IO Present";
// Read for version 1.0 only, where it stands in for the bus config mode. WriteDescription doesn't
// write it.
const char* const kP_STORAGE_16_AUXES_NOT_STEREO_GROUPS = "16 Auxes not Stereo Groups";
const char* const kP_STORAGE_ZK_STRIP_COUNT = "ZK Strip count";
const char* const kP_STORAGE_MADI_1_INPUT_SOURCE = "MADI 1 Input Source";
const char* const kP_STORAGE_MADI_2_INPUT_SOURCE = "MADI 2 Input Source";
const char* const kP_STORAGE_LAST_KNOWN_AS = "Last Known As";
const char* const kP_STORAGE_LAST_LOAD_TIME = "Last Load Time";
const char* const kP_STORAGE_MANUAL_LOAD = "Manual Load";
const char* const kP_STORAGE_CONSOLE_TYPE = "Console Type";
const char* const kP_STORAGE_LAST_RECALLED_SNAPSHOT = "Last Recalled Snapshot";
const char* const kP_STORAGE_FOHAE_PRESENT = "FOHAE Present";
const char* const kP_STORAGE_DASKEL_PRESENT = "Daskel Present";
const char* const kP_STORAGE_EVENTS_ACTIVE = "Events Active";
const char* const kP_STORAGE_DEVICES_CONFIGURATION = "Devices Configuration";
const char* const kP_STORAGE_CONSOLE_OPTIONS = "Console Options";
const char* const kP_STORAGE_PLUG_IN_PATCHBAY = "Plug-In PatchBay";
const char* const kP_STORAGE_ALL_STRIPS = "All Strips";
const char* const kP_STORAGE_FOH_UNITS = "FOH Units";
const char* const kP_STORAGE_SIDECAR_LAYOUT = "Sidecar Layout";
const char* const kP_STORAGE_STAGE_UNITS = "Stage Units";
const char* const kP_STORAGE_STAGE_1_UNITS = "Stage 1 Units";
const char* const kP_STORAGE_STAGE_2_UNITS = "Stage 2 Units";
const char* const kP_STORAGE_STAGE_1_CARDS = "Stage 1 Cards";
const char* const kP_STORAGE_STAGE_2_CARDS = "Stage 2 Cards";
const char* const kP_STORAGE_MIX_RACK_STAGE_CARDS = "Mix Rack Stage Cards";
const char* const kP_STORAGE_BREL48_SLOT_CONNECTIONS = "Brel48 Slot Connections";
const char* const kP_STORAGE_SYSTEM_OPTIONS = "System Options";
const char* const kP_STORAGE_MISC_OPTIONS = "Misc Options";
const char* const kP_STORAGE_MUTE_GROUP_OPTIONS = "Mute Group Options";
const char* const kP_STORAGE_AUX_BUSSES_OPTIONS = "Aux Busses Options";
const char* const kP_STORAGE_INTERACTION_OPTIONS = "Interaction Options";
const char* const kP_STORAGE_RACK_COLUMN_NAMES = "Rack Column Names";
const char* const kP_STORAGE_METER_OPTIONS = "Meter Options";
const char* const kP_STORAGE_MONITOR_OPTIONS = "Monitor Options";
const char* const kP_STORAGE_SIGNAL_GENERATOR_OPTIONS = "Signal Generator Options";
const char* const kP_STORAGE_TALKBACKOSC_OPTIONS = "TalkbackOsc Options";
const char* const kP_STORAGE_MATRIXZK_OPTIONS = "MatrixZK Options";
const char* const kP_STORAGE_MTC_OPTIONS = "MTC Options";
const char* const kP_STORAGE_MIDI_CONTROL_OPTIONS = "MIDI Control Options";
const char* const kP_STORAGE_GPIS = "GPIs";
const char* const kP_STORAGE_SNAPSHOT_OPTIONS4 = "Snapshot Options4";
const char* const kP_STORAGE_MADI_OPTIONS = "MADI Options";
const char* const kP_STORAGE_INPUT_GAINS = "Input Gains";
const char* const kP_STORAGE_ONLINE_XFADE_V2_8 = "Online XFade v2.8";
const char* const kP_STORAGE_OFFLINE_XFADE_V2_8 = "Offline XFade v2.8";
const char* const kP_STORAGE_MISC_SETTINGS = "Misc Settings";
const char* const kP_STORAGE_RECALLSAFE_V02 = "RecallSafe v02";
const char* const kP_STORAGE_SNAPSHOT_SELECTION_SET_3 = "Snapshot Selection Set 3";
const char* const kP_STORAGE_PREVIEW_STATE = "Preview State";
const char* const kP_STORAGE_FOOTSWITCH_OPTIONS = "FootSwitch Options";
const char* const kP_STORAGE_SNAPSHOT_SELECTION = "Snapshot Selection";
const char* const kP_STORAGE_EFFECTS_MAIN_ROUTING_2 = "Effects Main Routing 2";
const char* const kP_STORAGE_EFFECTS_SIDECHAIN_ROUTING = "Effects SideChain Routing";
const char* const kP_STORAGE_JESSEK_INPUT_GAINS = "Jessek Input Gains";
const char* const kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS = "Digital Stage Input Gains";
const char* const kP_STORAGE_MIC_PRE_GAINS_UPON_ENTERING_JESSEK_MODE =
    "Mic Pre Gains Upon Entering Jessek Mode";
const char* const kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS_UPON_ENTERING_JESSEK_MODE =
    "Digital Stage Input Gains Upon Entering Jessek Mode";
const char* const kP_STORAGE_OUTPUT_ROUTING = "Output Routing";
const char* const kP_STORAGE_INPUT_STRIP_LAYOUT = "Input Strip Layout";
const char* const kP_STORAGE_EFFECTS_MAIN_ROUTING = "Effects Main Routing";
const char* const kP_STORAGE_STAGE_INPUT_CARD_TYPE_UPON_ENTERING_JESSEK_MODE =
    "Stage Input Card Type Upon Entering Jessek Mode";
const char* const kP_STORAGE_QEL_AES_PAIR_SRC_DEFEAT = "QEL AES Pair Src Defeat";
const char* const kP_STORAGE_QEL_ADAT_SRC_DEFEAT = "QEL ADAT Src Defeat";
const char* const kP_STORAGE_QEL_MODE_ADAT_NOT_AES = "QEL Mode ADAT Not AES";
const char* const kP_STORAGE_AVIOM_AUTO_LINK = "Aviom Auto Link";
const char* const kP_STORAGE_AVIOM_LINKED_PAIR = "Aviom Linked Pair";
const char* const kP_STORAGE_31_BAND_EQS = "31-Band EQs";
const char* const kP_STORAGE_EVENTS_LIST = "Events List";
const char* const kP_STORAGE_SNAPSHOT_LIST_COMPRESSED = "Snapshot List Compressed";
const char* const kP_STORAGE_EFFECT_TYPE_LIST = "Effect Type List";
const char* const kP_STORAGE_RACK_ASSIGNMENTS = "Rack Assignments";
const char* const kP_STORAGE_MICLINE_STRIPS = "MicLine Strips";
const char* const kP_STORAGE_FX_RETURN_STRIPS = "FX Return Strips";
const char* const kP_STORAGE_AUX_STRIPS = "Aux Strips";
const char* const kP_STORAGE_GROUP_STRIPS = "Group Strips";
// A key of its own beside the plain "Matrix Strips" further down; the version in the text keeps
// the two apart.
const char* const kP_STORAGE_MATRIX_STRIPS_V2_5 = "Matrix Strips v2.5";
const char* const kP_STORAGE_ZK_STRIPS_V2_5 = "ZK Strips v2.5";
const char* const kP_STORAGE_LCR_STRIPS = "LCR Strips";
const char* const kP_STORAGE_VCA_STRIPS = "VCA Strips";
const char* const kP_STORAGE_MATRIX_STRIPS = "Matrix Strips";
const char* const kP_STORAGE_ZK_STRIPS = "ZK Strips";
const char* const kP_STORAGE_SNAPSHOT_LIST = "Snapshot List";
const char* const kP_STORAGE_MONO_STEREO_STATE_OF_STRIP_IN_SCOPE_SET =
    "Mono/Stereo state of Strip in Scope Set";
const char* const kP_STORAGE_STRIP_TYPE = "Strip Type";
const char* const kP_STORAGE_STRIP = "Strip";
const char* const kP_STORAGE_AUDIOSTRIP = "AudioStrip";
const char* const kP_STORAGE_INPUTSTRIP = "InputStrip";
const char* const kP_STORAGE_MICLINEINPUTSTRIP = "MicLineInputStrip";
const char* const kP_STORAGE_FXRETURNINPUTSTRIP = "FXReturnInputStrip";
const char* const kP_STORAGE_AUDIOMASTERSTRIP = "AudioMasterStrip";
const char* const kP_STORAGE_MATRIXMASTERSTRIP = "MatrixMasterStrip";
const char* const kP_STORAGE_MATRIXMASTERSTRIP_V2_5 = "MatrixMasterStrip v2.5";
const char* const kP_STORAGE_ZKMASTERSTRIP = "ZKMasterStrip";
const char* const kP_STORAGE_LCRMASTERSTRIP = "LCRMasterStrip";
const char* const kP_STORAGE_EVENT_TRIGGERS_INFO = "Event Triggers Info";
const char* const kP_STORAGE_EVENT_ACTIONS_INFO = "Event Actions Info";
const char* const kP_STORAGE_SNAPSHOT_DIRTY_COUNTS = "Snapshot Dirty Counts";

namespace
{
// Every release, ascending.
constexpr int32_t cReleases[] = {
    18,       22,       33554433, 33554689, 33554945, 33882113, 33947649,
    33947905, 34013185, 34078721, 34080001, 34144257, 50331649,
};

// Tells GetVersionText whether an older version number needs a development build suffix.
bool IsRelease(int32_t inVersion)
{
    for (const int32_t release : cReleases)
    {
        if (release == inVersion)
            return true;
    }
    return false;
}

// The product name of the software that writes show files, with its version.
const char* const kCreatorName = "Tolva";
// Used when the running program has set no software version. It has four numbers, of which
// GetCreatedByText shows at most three.
const char* const kDefaultSoftwareVersion = "3.0.0.315";

// Length of a decimal number at the text's position (0 when none).
int32_t DigitsAt(const char* inText)
{
    // The terminating zero isn't a digit, so the count ends within the text.
    int32_t count = 0;
    while (inText[count] >= '0' && inText[count] <= '9')
        ++count;
    return count;
}
} // namespace

LS_ShowFile::LS_ShowFile() : St_Document(kShowFileExtension) {}

// The background thread saves this object: it ends before the show file is taken apart.
LS_ShowFile::~LS_ShowFile()
{
    StopBackgroundThread();
}

void LS_ShowFile::Clear()
{
    St_Document::Clear();
    // The next getter parses again; until then the members still hold the values of the previous
    // content.
    mStatus = eShowFileStatus_NotParsed;
}

void LS_ShowFile::ParseIfNeeded()
{
    // Parse runs once for each content and a refusal is remembered as well, so repeated queries
    // neither parse nor trace again.
    if (mStatus == eShowFileStatus_NotParsed)
        mStatus = Parse();
}

EShowFileStatus LS_ShowFile::GetStatus()
{
    ParseIfNeeded();
    return static_cast<EShowFileStatus>(mStatus);
}

bool LS_ShowFile::IsUsable()
{
    const EShowFileStatus status = GetStatus();
    // Relies on the order of the enumeration: the statuses from partly supported older files up to
    // the current version must stay contiguous, with the refusals outside them.
    return status >= eShowFileStatus_OlderPartlySupported && status <= eShowFileStatus_Current;
}

int32_t LS_ShowFile::GetVersion()
{
    ParseIfNeeded();
    // Also valid for many refused files, as ParseVersion reads the number before it judges it.
    return mVersionNumber;
}

const CME_ConfigDescriptor& LS_ShowFile::GetConfigDescriptor()
{
    // For a file refused by its version this holds the defaults, and for a corrupted one possibly
    // only some of the values. Check IsUsable before relying on it.
    ParseIfNeeded();
    return mConfig;
}

const CME_HWEnvironment& LS_ShowFile::GetHWEnvironment()
{
    // Parse sets the environment only after version and configuration have passed, so it describes
    // this file only if IsUsable is true.
    ParseIfNeeded();
    return mHWEnvironment;
}

Cmn_String LS_ShowFile::GetUserComment()
{
    const EShowFileStatus status = GetStatus();
    // The comment is also given for some files that can't be used, such as those of a development
    // build that is no longer supported. Lower statuses give an empty text.
    if (status < eShowFileStatus_NoLongerSupported)
        return Cmn_String();
    return GetUserCommentElement()->mValue;
}

Cmn_String LS_ShowFile::GetVersionText(int32_t inVersion)
{
    Cmn_String text("Kestro ");
    // Above 1.1 the number is packed, one byte each for major, minor, patch and build. 34080001
    // (0x02080501) gives "Kestro 2.8.5" and 34078721 (0x02080001) gives "Kestro 2.8". Up to 1.1 it
    // is a plain count, shown as it is after "1.0d" or "1.1d" unless it is one of the two
    // releases.
    if (inVersion > cKestroFileVersion_1_1)
    {
        const int32_t patch = (inVersion >> 8) & 0xFF;
        text.AppendPrintf("%d.%d", (inVersion >> 24) & 0xFF, (inVersion >> 16) & 0xFF);
        if (patch != 0)
            text.AppendPrintf(".%d", patch);
        // Marks development builds: 34080003 (0x02080503) is not a release and becomes "Kestro
        // 2.8.5d3" if it is below the current version. Numbers above the current one get no
        // suffix, because the list can't tell whether they are releases.
        if (inVersion < cKestroFileVersion_Current && !IsRelease(inVersion))
            text.AppendPrintf("d%d", inVersion & 0xFF);
    }
    else if (inVersion == cKestroFileVersion_1_0)
        text += "1.0";
    else if (inVersion == cKestroFileVersion_1_1)
        text += "1.1";
    else
        text.AppendPrintf(inVersion < cKestroFileVersion_1_0 ? "1.0d%d" : "1.1d%d", inVersion);
    return text;
}

Cmn_String LS_ShowFile::GetCreatedByText()
{
    const St_String* creator = mDescription.FindElement<St_String>(kP_STORAGE_FILE_CREATED_BY);
    Cmn_String text = creator ? creator->mValue : Cmn_String();
    // A missing or very short creator is replaced by the text for the file's version, which may
    // trigger the parse.
    if (text.GetLength() < 3)
        text = GetVersionText(GetVersion());
    // "Name 3.0.0.315": keep three numbers of the version after the last blank.
    const int32_t space = text.RevFind(' ');
    // There must be a name before the blank; a text without one is left as it is.
    if (space > 0)
    {
        const char* version = text.c_str() + space + 1;
        int32_t length = 0;
        bool matches = true;
        // The first two numbers must each be followed by a dot, the third by anything or nothing.
        // Stopping at the first mismatch matters, because length may by then lie beyond the end of
        // the text.
        for (int32_t number = 0; number < 3 && matches; ++number)
        {
            const int32_t digits = DigitsAt(version + length);
            matches = digits > 0 && (number == 2 || version[length + digits] == '.');
            length += digits + (number == 2 ? 0 : 1);
        }
        if (matches)
            text.SetLength(space + 1 + length, ' ');
    }
    if (text.EndsWith(".0", true))
        text.TrimEnd(2);
    return text;
}

void LS_ShowFile::WriteDescription(const CME_ConfigDescriptor& inConfig,
                                   const CME_HWEnvironment& inEnvironment)
{
    // The description is parsed anew from what is written here.
    mStatus = eShowFileStatus_NotParsed;
    St_Storage& description = mDescription;
    // The three helpers overwrite the value under a key, so a repeated call leaves no settings of
    // the earlier one under the keys written here.
    auto setString = [&](const char* inKey, const Cmn_String& inValue)
    {
        description.ProvideElement<St_String>(inKey)->mValue = inValue;
    };
    auto setInt32 = [&](const char* inKey, int32_t inValue)
    {
        description.ProvideElement<St_Int32>(inKey)->mValue = inValue;
    };
    auto setBool = [&](const char* inKey, bool inValue)
    {
        description.ProvideElement<St_Bool>(inKey)->mValue = inValue;
    };
    const char* softwareVersion =
        Cmn_Assert::SoftwareVersion ? Cmn_Assert::SoftwareVersion : kDefaultSoftwareVersion;
    setString(kP_STORAGE_FILE_TYPE, kShowFileType);
    setInt32(kP_STORAGE_VERSION, cKestroFileVersion_Current);
    // An earlier software compares these two numbers with its own version, as ParseVersion does.
    // If its version is below the first but not below the second, it opens the file with partial
    // support; if it is below both, it refuses the file as too recent.
    setInt32(kP_STORAGE_FULL_SUPPORT_SW_VERSION, cKestroFileVersion_Current);
    setInt32(kP_STORAGE_PARTIAL_SUPPORT_SW_VERSION, cKestroFileVersion_PartialSupport);
    setString(kP_STORAGE_FILE_CREATED_BY, Cmn_String(kCreatorName) + " " + softwareVersion);
    // Empties the comment on every call, so a comment that is to be kept has to be set afterwards.
    setString(kP_STORAGE_USER_COMMENT, Cmn_String());
    setInt32(kP_STORAGE_CHANNEL_COUNT, inConfig.mNumChannels);
    setInt32(kP_STORAGE_FX_RETURN_COUNT, inConfig.mNumFXReturns);
    setInt32(kP_STORAGE_GRAPHIC_EQ_COUNT, inConfig.mNumGEQs);
    setBool(kP_STORAGE_LCR_NOT_LRM, inConfig.mLCRNotLRMPanning);
    setInt32(kP_STORAGE_BUS_CONFIG_MODE, inConfig.mBusConfigMode);
    // Versions before 2.8.5 read the input sources in this form.
    setBool(kP_STORAGE_REPLACE_STAGE1_IN_WITH_JESSEK1,
            inConfig.mInputSource1To48 == eInputSource_Jessek);
    setBool(kP_STORAGE_REPLACE_STAGE2_IN_WITH_JESSEK2,
            inConfig.mInputSource49To96 == eInputSource_Jessek);
    setInt32(kP_STORAGE_INPUT_SOURCE_1, inConfig.mInputSource1To48);
    setInt32(kP_STORAGE_INPUT_SOURCE_2, inConfig.mInputSource49To96);
    setBool(kP_STORAGE_ENABLE_STAGE2, inConfig.mEnableStage2);
    // The older key is true only if Jessek2 is also present, as its readers know it as a setting
    // of that device. The next key carries the plain setting.
    setBool(kP_STORAGE_ENABLE_JESSEK2, inEnvironment.mJessek2Present && inConfig.mEnableOrvend2);
    setBool(kP_STORAGE_ENABLE_ORVEND2, inConfig.mEnableOrvend2);
    setBool(kP_STORAGE_ORVEND2_MIRRORS_ORVEND1, inConfig.mOrvend2MirrorsOrvend1);
    setBool(kP_STORAGE_ORVEND1_FOR_VSC, inConfig.mUseOrvend1ForVSC);
    setBool(kP_STORAGE_ORVEND2_FOR_VSC, inConfig.mUseOrvend2ForVSC);
    // From here on the values come from the hardware environment and no longer from the
    // configuration.
    setInt32(kP_STORAGE_MAIN_RACK_TYPE, inEnvironment.mMainRackType);
    setInt32(kP_STORAGE_DSP_CARD_COUNT, inEnvironment.mNumMixEngineCards);
    setBool(kP_STORAGE_JESSEK1_PRESENT, inEnvironment.mJessek1Present);
    setBool(kP_STORAGE_JESSEK2_PRESENT, inEnvironment.mJessek2Present);
    setBool(kP_STORAGE_MADI1_PRESENT, inEnvironment.mMADI1Present);
    setBool(kP_STORAGE_MADI2_PRESENT, inEnvironment.mMADI2Present);
    setBool(kP_STORAGE_BREL48A_PRESENT, inEnvironment.mBrel48APresent);
    setBool(kP_STORAGE_BREL48B_PRESENT, inEnvironment.mBrel48BPresent);
    setBool(kP_STORAGE_TN48_MAIN_IO_PRESENT, inEnvironment.mTN48MainIOPresent);
}

// A missing key is added with its default and reads as absent.
bool LS_ShowFile::GetBool(const char* inKey, bool& outValue)
{
    // Get supplies an element even when it returns false, which is why it is used unchecked.
    St_Bool* element = nullptr;
    const bool found = mDescription.Get(inKey, element);
    // The output is overwritten for a missing key as well, with the default of the element. A
    // caller that wants another default has to assign it after the call, or read into a separate
    // variable.
    outValue = element->mValue;
    return found;
}

bool LS_ShowFile::GetInt32(const char* inKey, int32_t& outValue)
{
    // Works as in GetBool: the output changes even if the result is false.
    St_Int32* element = nullptr;
    const bool found = mDescription.Get(inKey, element);
    outValue = element->mValue;
    return found;
}

EShowFileStatus LS_ShowFile::ParseVersion()
{
    St_String* fileType = nullptr;
    // The result isn't needed, as a missing type reads as an empty text and is caught below
    // together with a missing version.
    mDescription.Get(kP_STORAGE_FILE_TYPE, fileType);
    int32_t partialSupport = 0, fullSupport = 0;
    // The version goes straight into the member, because the later parsing steps and GetVersion
    // depend on it.
    GetInt32(kP_STORAGE_VERSION, mVersionNumber);
    GetInt32(kP_STORAGE_PARTIAL_SUPPORT_SW_VERSION, partialSupport);
    GetInt32(kP_STORAGE_FULL_SUPPORT_SW_VERSION, fullSupport);
    if (fileType->mValue.IsEmpty() || mVersionNumber == 0)
    {
        Cmn_Trace("Unable to use the Show file because there is no file type or file version "
                  "information available.\n");
        return eShowFileStatus_NotAShowFile;
    }
    if (fileType->mValue != kShowFileType)
    {
        Cmn_Trace("Unable to use the Show file because the file isn't a Kestro document file.\n");
        return eShowFileStatus_NotAShowFile;
    }
    // Looks for the first release that isn't below the file's version. An exact match is a
    // release; anything else that stops here was a development build between two releases.
    for (const int32_t release : cReleases)
    {
        if (release < mVersionNumber)
            continue;
        if (mVersionNumber < release)
        {
            // Names the release that the build came before: 34080000 stops at 34080001 and is
            // reported as a build of Kestro 2.8.5.
            Cmn_Trace("This show file was created with a development build of %s that is no "
                      "longer supported.\n",
                      GetVersionText(release).c_str());
            return eShowFileStatus_NoLongerSupported;
        }
        return mVersionNumber == cKestroFileVersion_Current ? eShowFileStatus_Current
                                                            : eShowFileStatus_Older;
    }
    // Only versions above the last listed release get here. Whether such a file can be used
    // depends on the support numbers stored in it.
    const St_String* creator = mDescription.FindElement<St_String>(kP_STORAGE_FILE_CREATED_BY);
    const char* createdBy = creator ? creator->mValue.c_str() : "";
    // A support number of zero, which also covers a missing key, gives no promise that this
    // software can read the file, so it is treated as too recent.
    if (partialSupport == 0 || fullSupport == 0 || partialSupport > cKestroFileVersion_Current)
    {
        Cmn_Trace("Unable to use the Show file because it was created by a too recent version of "
                  "the Tolva software (%s).\n",
                  createdBy);
        return eShowFileStatus_TooRecent;
    }
    Cmn_Trace("This file was created by a newer version of the software (%s) but is supported.\n",
              createdBy);
    // If the current version is 50331649, a file with partial support 50331649 and full support
    // 50331905 is partly supported; with 50331649 for both it is fully supported.
    return fullSupport <= cKestroFileVersion_Current ? eShowFileStatus_Newer
                                                     : eShowFileStatus_NewerPartlySupported;
}

// The counts, input sources, bus mode and option flags; false when a required key is missing or
// out of range.
bool LS_ShowFile::ParseConfiguration()
{
    // The single & makes all four reads happen even after a miss, where && would stop at the first
    // and leave the remaining settings unread.
    const bool hasCounts = GetInt32(kP_STORAGE_CHANNEL_COUNT, mConfig.mNumChannels) &
                           GetInt32(kP_STORAGE_FX_RETURN_COUNT, mConfig.mNumFXReturns) &
                           GetInt32(kP_STORAGE_GRAPHIC_EQ_COUNT, mConfig.mNumGEQs) &
                           GetBool(kP_STORAGE_LCR_NOT_LRM, mConfig.mLCRNotLRMPanning);
    if (!Cmn_VERIFY(hasCounts))
        return false;
    // Files before 2.8.5 can only choose between Jessek and the stage for each block of 48
    // channels; other sources need the numeric keys.
    if (mVersionNumber < cKestroFileVersion_2_8_5)
    {
        bool jessek1 = false, jessek2 = false;
        GetBool(kP_STORAGE_REPLACE_STAGE1_IN_WITH_JESSEK1, jessek1);
        GetBool(kP_STORAGE_REPLACE_STAGE2_IN_WITH_JESSEK2, jessek2);
        mConfig.mInputSource1To48 = jessek1 ? eInputSource_Jessek : eInputSource_Stage;
        mConfig.mInputSource49To96 = jessek2 ? eInputSource_Jessek : eInputSource_Stage;
    }
    else
    {
        GetInt32(kP_STORAGE_INPUT_SOURCE_1, mConfig.mInputSource1To48);
        GetInt32(kP_STORAGE_INPUT_SOURCE_2, mConfig.mInputSource49To96);
    }
    // Version 1.0 has a single flag in place of the bus mode: set gives 16 aux sends with mono
    // groups, clear gives 8 aux sends with stereo groups. Without the flag the file counts as
    // corrupted.
    if (mVersionNumber == cKestroFileVersion_1_0)
    {
        bool sixteenAuxes = false;
        const bool hasAuxes = GetBool(kP_STORAGE_16_AUXES_NOT_STEREO_GROUPS, sixteenAuxes);
        if (!Cmn_VERIFY(hasAuxes))
            return false;
        mConfig.mBusConfigMode = sixteenAuxes ? eBusConfigMode_16AuxSends_MonoGroups
                                              : eBusConfigMode_8AuxSends_StereoGroups;
    }
    else
    {
        // A missing key is only reported here. The range check that follows decides whether the
        // default it reads as is acceptable.
        const bool hasBusMode = GetInt32(kP_STORAGE_BUS_CONFIG_MODE, mConfig.mBusConfigMode);
        Cmn_VERIFY(hasBusMode);
        const int32_t busMode = mConfig.mBusConfigMode;
        // The check needs the lowest and the highest mode at the two ends of the enumeration; a
        // mode added outside them would make its files read as corrupted.
        if (!Cmn_VERIFY(busMode >= eBusConfigMode_8AuxSends_StereoGroups &&
                        busMode <= eBusConfigMode_24AuxSends_VariableGroups))
            return false;
    }
    // Both default to on, since files before 2.8.5 aren't asked for these settings. They have to
    // be set before the newer keys are read below.
    mConfig.mUseOrvend1ForVSC = true;
    mConfig.mUseOrvend2ForVSC = true;
    if (mVersionNumber >= cKestroFileVersion_1_1)
    {
        // The only required key of this group: without it the file is corrupted, while the other
        // flags fall back to a default.
        const bool hasStage2 = GetBool(kP_STORAGE_ENABLE_STAGE2, mConfig.mEnableStage2);
        if (!Cmn_VERIFY(hasStage2))
            return false;
        // The Jessek2 key is read into the Orvend2 setting, which is how files from 1.1 up to
        // 2.8.5 express it.
        if (!GetBool(kP_STORAGE_ENABLE_JESSEK2, mConfig.mEnableOrvend2))
            Cmn_Trace("Warning! Did not find whether Jessek2 was enabled! Defaulting to off\n");
    }
    if (mVersionNumber >= cKestroFileVersion_2_8_5)
    {
        // Read into a local first, because GetBool also writes on a miss and would replace the
        // defaults of true set above.
        bool value = false;
        if (GetBool(kP_STORAGE_ENABLE_ORVEND2, value))
            mConfig.mEnableOrvend2 = value;
        else
        {
            // Clears what the Jessek2 key may have set. A file from 2.8.5 on with that key true
            // but no Orvend2 key ends up with Orvend2 off.
            mConfig.mEnableOrvend2 = false;
            Cmn_Trace("Warning! Did not find whether Orvend2 was enabled! Defaulting to off\n");
        }
        if (!GetBool(kP_STORAGE_ORVEND2_MIRRORS_ORVEND1, mConfig.mOrvend2MirrorsOrvend1))
            Cmn_Trace("Warning! Did not find whether Orvend2 mirrors Orvend1! Defaulting to off\n");
        if (GetBool(kP_STORAGE_ORVEND1_FOR_VSC, value))
            mConfig.mUseOrvend1ForVSC = value;
        else
            Cmn_Trace("Warning! Did not find whether Orvend1 is using Virtual Soundcheck! "
                      "Defaulting to on\n");
        if (GetBool(kP_STORAGE_ORVEND2_FOR_VSC, value))
            mConfig.mUseOrvend2ForVSC = value;
        else
            Cmn_Trace("Warning! Did not find whether Orvend2 is using Virtual Soundcheck! "
                      "Defaulting to on\n");
    }
    return true;
}

void LS_ShowFile::ParseHardware()
{
    // Files before 2.7 aren't asked for a rack type and keep this one.
    int32_t mainRackType = eFOHRackType_FOHRack;
    if (mVersionNumber >= cKestroFileVersion_2_7 &&
        !GetInt32(kP_STORAGE_MAIN_RACK_TYPE, mainRackType))
    {
        // GetInt32 has already put the element's default into the variable. Replacing it with -1
        // keeps that default from passing for a rack type read from the file.
        mainRackType = -1;
    }
    int32_t dspCards = CME_HWEnvironment::cDefaultNumberCards;
    if (!GetInt32(kP_STORAGE_DSP_CARD_COUNT, dspCards))
        dspCards = CME_HWEnvironment::cDefaultNumberCards;
    bool jessek1 = false, jessek2 = false, madi1 = false, madi2 = false;
    GetBool(kP_STORAGE_JESSEK1_PRESENT, jessek1);
    GetBool(kP_STORAGE_JESSEK2_PRESENT, jessek2);
    GetBool(kP_STORAGE_MADI1_PRESENT, madi1);
    GetBool(kP_STORAGE_MADI2_PRESENT, madi2);
    // Needs the configuration to be parsed already, as the presence flags are corrected by what
    // the second input source uses.
    const int32_t source2 = mConfig.mInputSource49To96;
    // A source in use implies its device: if channels 49 to 96 come from Jessek but the flag is
    // off, the mismatch is reported and the flag turned on. The MADI check below works the same
    // way.
    if (!Cmn_VERIFY(jessek2 || source2 != eInputSource_Jessek))
        jessek2 = true;
    if (!Cmn_VERIFY(madi2 || source2 != eInputSource_MADI))
        madi2 = true;
    // Reports an enabled Orvend2 that has neither device behind it, but changes nothing and
    // doesn't refuse the file.
    Cmn_VERIFY(jessek2 || madi2 || !mConfig.mEnableOrvend2);
    bool brel48A = false, brel48B = false, tn48 = false;
    // Older files aren't asked for these devices, which then count as absent; the same holds for
    // the TN48 before 2.8.
    if (mVersionNumber >= cKestroFileVersion_2_7)
    {
        GetBool(kP_STORAGE_BREL48A_PRESENT, brel48A);
        GetBool(kP_STORAGE_BREL48B_PRESENT, brel48B);
    }
    if (mVersionNumber >= cKestroFileVersion_2_8)
        GetBool(kP_STORAGE_TN48_MAIN_IO_PRESENT, tn48);
    // The flags go in an order other than the one they were read in, with the Brel48 pair ahead of
    // Jessek and MADI. All seven are plain bools, so the compiler wouldn't notice a swap.
    mHWEnvironment.SetEnvironment(mainRackType, dspCards, brel48A, brel48B, jessek1, jessek2, madi1,
                                  madi2, tn48);
}

EShowFileStatus LS_ShowFile::Parse()
{
    // Starts from defaults so that nothing of an earlier file survives. Stage 2, for example,
    // isn't read for version 1.0 and would otherwise keep its old value.
    mConfig = CME_ConfigDescriptor{};
    const EShowFileStatus status = ParseVersion();
    // All refusals must lie below this status in the enumeration; a refused file is not parsed any
    // further.
    if (status < eShowFileStatus_OlderPartlySupported)
        return status;
    if (!ParseConfiguration())
        return eShowFileStatus_Corrupted;
    // Has no result to check: missing hardware keys fall back to defaults and don't make the file
    // unusable.
    ParseHardware();
    // The verdict on the version stands, so an older or newer file that parsed well is still told
    // apart from a current one.
    return status;
}
