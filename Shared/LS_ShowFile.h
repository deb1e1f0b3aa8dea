// The show file: the document kind that holds a whole show. Before a show is loaded or listed,
// only its Description is read, and from it the show file tells whether this software can use it
// (wholly or partly), which version wrote it and which configuration and hardware it was made for.
// Also the vocabulary of show files: extension, file names, document types and key names.
#pragma once

#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Storage/St_Document.h"

#include <cstdint>

// Sorts a show file by what its Description says, before the show itself is used, and supplies the
// constants needed for that. The first query on a loaded document parses the Description, and the
// resulting status, version, configuration and hardware stay in members that later queries share.
// Clear drops that result, so a document loaded afterwards is parsed afresh. WriteDescription is
// the opposite path, taken before a save. The numbers of the statuses matter: values from 3 up
// mean a recognised show file, even one that is too old or too recent to use.
enum EShowFileStatus : int32_t
{
    // The starting value of mStatus. It says nothing about the file, unlike 1 and 2, which are
    // verdicts on a Description that was examined.
    eShowFileStatus_NotParsed = 0,
    eShowFileStatus_NotAShowFile = 1,
    eShowFileStatus_Corrupted = 2,
    eShowFileStatus_NoLongerSupported = 3,
    // The numbers do not rank files by age: too recent is 4, yet older is 6. A test for newer
    // files therefore has to name its values instead of comparing with one limit.
    eShowFileStatus_TooRecent = 4,
    eShowFileStatus_OlderPartlySupported = 5,
    eShowFileStatus_Older = 6,
    eShowFileStatus_NewerPartlySupported = 7,
    eShowFileStatus_Newer = 8,
    eShowFileStatus_Current = 9,
};

// Versions: 18 is 1.0 and 22 is 1.1 (lower values are development builds leading to them); above
// 22, major << 24 | minor << 16 | patch << 8 | build, a release having build 1.
constexpr int32_t cKestroFileVersion_Current = 50331649;        // 3.0
// In the packed form this is 2 << 24 = 33554432, plus build 1.
constexpr int32_t cKestroFileVersion_PartialSupport = 33554433; // 2.0
// The two small numbers still compare correctly with the packed ones, because the smallest packed
// value with major 1 is 16777216. Plain integer comparison thus orders all versions.
constexpr int32_t cKestroFileVersion_1_0 = 18;
constexpr int32_t cKestroFileVersion_1_1 = 22;
constexpr int32_t cKestroFileVersion_2_5 = 0x2050001;
constexpr int32_t cKestroFileVersion_2_6 = 0x2060001;
// The patch sits in bits 8 to 15, so 2.6.1 is exactly 256 above 2.6.
constexpr int32_t cKestroFileVersion_2_6_1 = 0x2060101;
constexpr int32_t cKestroFileVersion_2_7 = 34013185;
constexpr int32_t cKestroFileVersion_2_8 = 34078721;
// Equals 0x2080501: patch 5 adds 5 * 256 = 1280 to the value of 2.8. It remains below 2.9, since
// one minor step is worth 65536.
constexpr int32_t cKestroFileVersion_2_8_5 = 34080001;
constexpr int32_t cKestroFileVersion_2_9 = 0x2090001;

// A const pointer at namespace scope is private to its source file by default. The extern here
// gives these names external linkage, so the file defining them must see these declarations or
// repeat the extern.
extern const char* const kShowFileExtension;       // ".kro"
extern const char* const kAutoSaveFileName;        // "AutoSave.kro"
extern const char* const kConsoleSettingsFileName; // "Console Settings.kro"
extern const char* const kShowFileType;
extern const char* const kRouteMapFileType;
extern const char* const kScopeSetPresetFileType;
extern const char* const kInputChannelPresetFileType;

// Description keys.
extern const char* const kP_STORAGE_FILE_TYPE;
// The text behind a key is what saved files hold. Changing that text would leave the values in
// existing files unfound, while renaming only the constant does not touch the format.
extern const char* const kP_STORAGE_VERSION;
extern const char* const kP_STORAGE_FULL_SUPPORT_SW_VERSION;
extern const char* const kP_STORAGE_PARTIAL_SUPPORT_SW_VERSION;
extern const char* const kP_STORAGE_FILE_CREATED_BY;
extern const char* const kP_STORAGE_USER_COMMENT;
extern const char* const kP_STORAGE_CHANNEL_COUNT;
extern const char* const kP_STORAGE_FX_RETURN_COUNT;
extern const char* const kP_STORAGE_GRAPHIC_EQ_COUNT;
extern const char* const kP_STORAGE_LCR_NOT_LRM;
extern const char* const kP_STORAGE_BUS_CONFIG_MODE;
extern const char* const kP_STORAGE_REPLACE_STAGE1_IN_WITH_JESSEK1;
extern const char* const kP_STORAGE_REPLACE_STAGE2_IN_WITH_JESSEK2;
extern const char* const kP_STORAGE_INPUT_SOURCE_1;
extern const char* const kP_STORAGE_INPUT_SOURCE_2;
extern const char* const kP_STORAGE_ENABLE_STAGE2;
extern const char* const kP_STORAGE_ENABLE_JESSEK2;
extern const char* const kP_STORAGE_ENABLE_ORVEND2;
extern const char* const kP_STORAGE_ORVEND2_MIRRORS_ORVEND1;
extern const char* const kP_STORAGE_ORVEND1_FOR_VSC;
extern const char* const kP_STORAGE_ORVEND2_FOR_VSC;
extern const char* const kP_STORAGE_MAIN_RACK_TYPE;
extern const char* const kP_STORAGE_DSP_CARD_COUNT;
extern const char* const kP_STORAGE_JESSEK1_PRESENT;
extern const char* const kP_STORAGE_JESSEK2_PRESENT;
extern const char* const kP_STORAGE_MADI1_PRESENT;
extern const char* const kP_STORAGE_MADI2_PRESENT;
extern const char* const kP_STORAGE_BREL48A_PRESENT;
extern const char* const kP_STORAGE_BREL48B_PRESENT;
extern const char* const kP_STORAGE_TN48_MAIN_IO_PRESENT;
extern const char* const kP_STORAGE_16_AUXES_NOT_STEREO_GROUPS;
extern const char* const kP_STORAGE_ZK_STRIP_COUNT;
extern const char* const kP_STORAGE_MADI_1_INPUT_SOURCE;
extern const char* const kP_STORAGE_MADI_2_INPUT_SOURCE;

// Keys of the show document and of the other document kinds.
extern const char* const kP_STORAGE_LAST_KNOWN_AS;
extern const char* const kP_STORAGE_LAST_LOAD_TIME;
extern const char* const kP_STORAGE_MANUAL_LOAD;
extern const char* const kP_STORAGE_CONSOLE_TYPE;
extern const char* const kP_STORAGE_LAST_RECALLED_SNAPSHOT;
extern const char* const kP_STORAGE_FOHAE_PRESENT;
extern const char* const kP_STORAGE_DASKEL_PRESENT;
extern const char* const kP_STORAGE_EVENTS_ACTIVE;
extern const char* const kP_STORAGE_DEVICES_CONFIGURATION;
extern const char* const kP_STORAGE_CONSOLE_OPTIONS;
extern const char* const kP_STORAGE_PLUG_IN_PATCHBAY;
extern const char* const kP_STORAGE_ALL_STRIPS;
extern const char* const kP_STORAGE_FOH_UNITS;
extern const char* const kP_STORAGE_SIDECAR_LAYOUT;
extern const char* const kP_STORAGE_STAGE_UNITS;
extern const char* const kP_STORAGE_STAGE_1_UNITS;
extern const char* const kP_STORAGE_STAGE_2_UNITS;
extern const char* const kP_STORAGE_STAGE_1_CARDS;
extern const char* const kP_STORAGE_STAGE_2_CARDS;
extern const char* const kP_STORAGE_MIX_RACK_STAGE_CARDS;
extern const char* const kP_STORAGE_BREL48_SLOT_CONNECTIONS;
extern const char* const kP_STORAGE_SYSTEM_OPTIONS;
extern const char* const kP_STORAGE_MISC_OPTIONS;
extern const char* const kP_STORAGE_MUTE_GROUP_OPTIONS;
extern const char* const kP_STORAGE_AUX_BUSSES_OPTIONS;
extern const char* const kP_STORAGE_INTERACTION_OPTIONS;
extern const char* const kP_STORAGE_RACK_COLUMN_NAMES;
extern const char* const kP_STORAGE_METER_OPTIONS;
extern const char* const kP_STORAGE_MONITOR_OPTIONS;
extern const char* const kP_STORAGE_SIGNAL_GENERATOR_OPTIONS;
extern const char* const kP_STORAGE_TALKBACKOSC_OPTIONS;
extern const char* const kP_STORAGE_MATRIXZK_OPTIONS;
extern const char* const kP_STORAGE_MTC_OPTIONS;
extern const char* const kP_STORAGE_MIDI_CONTROL_OPTIONS;
extern const char* const kP_STORAGE_GPIS;
extern const char* const kP_STORAGE_SNAPSHOT_OPTIONS4;
extern const char* const kP_STORAGE_MADI_OPTIONS;
extern const char* const kP_STORAGE_INPUT_GAINS;
extern const char* const kP_STORAGE_ONLINE_XFADE_V2_8;
extern const char* const kP_STORAGE_OFFLINE_XFADE_V2_8;
extern const char* const kP_STORAGE_MISC_SETTINGS;
extern const char* const kP_STORAGE_RECALLSAFE_V02;
extern const char* const kP_STORAGE_SNAPSHOT_SELECTION_SET_3;
extern const char* const kP_STORAGE_PREVIEW_STATE;
extern const char* const kP_STORAGE_FOOTSWITCH_OPTIONS;
extern const char* const kP_STORAGE_SNAPSHOT_SELECTION;
// A separate constant from kP_STORAGE_EFFECTS_MAIN_ROUTING below; code that reads or writes the
// routing has to choose between them deliberately.
extern const char* const kP_STORAGE_EFFECTS_MAIN_ROUTING_2;
extern const char* const kP_STORAGE_EFFECTS_SIDECHAIN_ROUTING;
extern const char* const kP_STORAGE_JESSEK_INPUT_GAINS;
extern const char* const kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS;
extern const char* const kP_STORAGE_MIC_PRE_GAINS_UPON_ENTERING_JESSEK_MODE;
extern const char* const kP_STORAGE_DIGITAL_STAGE_INPUT_GAINS_UPON_ENTERING_JESSEK_MODE;
extern const char* const kP_STORAGE_OUTPUT_ROUTING;
extern const char* const kP_STORAGE_INPUT_STRIP_LAYOUT;
extern const char* const kP_STORAGE_EFFECTS_MAIN_ROUTING;
extern const char* const kP_STORAGE_STAGE_INPUT_CARD_TYPE_UPON_ENTERING_JESSEK_MODE;
extern const char* const kP_STORAGE_QEL_AES_PAIR_SRC_DEFEAT;
extern const char* const kP_STORAGE_QEL_ADAT_SRC_DEFEAT;
extern const char* const kP_STORAGE_QEL_MODE_ADAT_NOT_AES;
extern const char* const kP_STORAGE_AVIOM_AUTO_LINK;
extern const char* const kP_STORAGE_AVIOM_LINKED_PAIR;
extern const char* const kP_STORAGE_31_BAND_EQS;
extern const char* const kP_STORAGE_EVENTS_LIST;
// Not interchangeable with the plain kP_STORAGE_SNAPSHOT_LIST further down, which is a constant of
// its own.
extern const char* const kP_STORAGE_SNAPSHOT_LIST_COMPRESSED;
extern const char* const kP_STORAGE_EFFECT_TYPE_LIST;
extern const char* const kP_STORAGE_RACK_ASSIGNMENTS;
extern const char* const kP_STORAGE_MICLINE_STRIPS;
extern const char* const kP_STORAGE_FX_RETURN_STRIPS;
extern const char* const kP_STORAGE_AUX_STRIPS;
extern const char* const kP_STORAGE_GROUP_STRIPS;
// The matrix and ZK strips each have a suffixed and an unsuffixed list key, and the matrix master
// strip repeats the pattern.
extern const char* const kP_STORAGE_MATRIX_STRIPS_V2_5;
extern const char* const kP_STORAGE_ZK_STRIPS_V2_5;
extern const char* const kP_STORAGE_LCR_STRIPS;
extern const char* const kP_STORAGE_VCA_STRIPS;
extern const char* const kP_STORAGE_MATRIX_STRIPS;
extern const char* const kP_STORAGE_ZK_STRIPS;
extern const char* const kP_STORAGE_SNAPSHOT_LIST;
extern const char* const kP_STORAGE_MONO_STEREO_STATE_OF_STRIP_IN_SCOPE_SET;
extern const char* const kP_STORAGE_STRIP_TYPE;
extern const char* const kP_STORAGE_STRIP;
extern const char* const kP_STORAGE_AUDIOSTRIP;
extern const char* const kP_STORAGE_INPUTSTRIP;
extern const char* const kP_STORAGE_MICLINEINPUTSTRIP;
extern const char* const kP_STORAGE_FXRETURNINPUTSTRIP;
extern const char* const kP_STORAGE_AUDIOMASTERSTRIP;
extern const char* const kP_STORAGE_MATRIXMASTERSTRIP;
extern const char* const kP_STORAGE_MATRIXMASTERSTRIP_V2_5;
extern const char* const kP_STORAGE_ZKMASTERSTRIP;
extern const char* const kP_STORAGE_LCRMASTERSTRIP;
extern const char* const kP_STORAGE_EVENT_TRIGGERS_INFO;
extern const char* const kP_STORAGE_EVENT_ACTIONS_INFO;
extern const char* const kP_STORAGE_SNAPSHOT_DIRTY_COUNTS;

class LS_ShowFile : public St_Document
{
public:
    LS_ShowFile();
    // Virtual through the base, so deleting a show file through an St_Document pointer still
    // destroys the members added here.
    ~LS_ShowFile() override;

    // Also forgets the parsed description.
    void Clear() override;

    // The queries parse the loaded Description once and keep the result until Clear.
    EShowFileStatus GetStatus();
    // Like the other queries it is not const, because whichever is asked first may have to parse
    // and fill the cached members.
    bool IsUsable();
    int32_t GetVersion();
    // Returned by reference, and the parsed result lasts only until Clear. A caller that needs the
    // configuration after the document is cleared or destroyed must take a copy.
    const CME_ConfigDescriptor& GetConfigDescriptor();
    const CME_HWEnvironment& GetHWEnvironment();
    // Empty unless the file is at least recognised as a show file of some version (status 3-9).
    Cmn_String GetUserComment();
    // The short name of the software that wrote the file ("Tolva 3.0").
    Cmn_String GetCreatedByText();
    // Static, so a version number can be turned into text without any document and without
    // starting a parse.
    static Cmn_String GetVersionText(int32_t inVersion);

    // Fills the Description of a show about to be saved.
    void WriteDescription(const CME_ConfigDescriptor& inConfig,
                          const CME_HWEnvironment& inEnvironment);

    // The document's third storage: never written to a file, never read from one, kept as long as
    // the object lives (loads and Clear leave it).
    St_Storage& GetPrivateStorage() { return mPrivate; }

private:
    // The gate in front of the cached members: a query has to pass it before reading them, or it
    // would see the initial values instead of those of the file.
    void ParseIfNeeded();
    // Yields a status and not a plain success flag, so the reason a file is refused survives for
    // GetStatus.
    EShowFileStatus Parse();
    EShowFileStatus ParseVersion();
    // Can report failure, whereas ParseHardware returns nothing and so cannot signal a problem to
    // its caller.
    bool ParseConfiguration();
    void ParseHardware();
    // The result and the value travel separately, so a key that could not be read is
    // distinguishable from a stored false.
    bool GetBool(const char* inKey, bool& outValue);
    // The same split keeps a stored 0 apart from a number that could not be read.
    bool GetInt32(const char* inKey, int32_t& outValue);

    // Held by value and handed out by reference, so a reference from GetPrivateStorage must not
    // outlive the document.
    St_Storage mPrivate;
    // Kept as a plain integer; turning it back into EShowFileStatus takes an explicit cast.
    int32_t mStatus = eShowFileStatus_NotParsed;
    // Zero lies below every named version, the lowest being 18, so before parsing it would compare
    // as a very old file.
    int32_t mVersionNumber = 0;
    CME_ConfigDescriptor mConfig{};
    CME_HWEnvironment mHWEnvironment;
};
