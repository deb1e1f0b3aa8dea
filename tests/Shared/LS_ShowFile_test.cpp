/*
 * Checks how LS_ShowFile judges and reads the Description of a show file. Show fills in the keys
 * that a parse needs; a test then changes or removes some and asks for the status, the texts or
 * the configuration. Changes have to come before the first such question, because the parse result
 * is kept until Clear. Much depends on the version, which decides the keys that are read and those
 * whose absence makes the file corrupted. The last test sends a Description through a save and a
 * load with two separate objects.
 */
#include "Shared/LS_ShowFile.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

namespace
{
// A show file whose Description holds what a parse requires, for the version given.
struct Show : LS_ShowFile
{
    explicit Show(int32_t inVersion, const char* inFileType = "Halvorn Kestro File")
    {
        Set<St_String>("File Type", inFileType);
        Set<St_Int32>("Version", inVersion);
        // Full support starts at the file's own version, so a file is not refused for its support
        // range unless a test sets another one.
        Set<St_Int32>("Full Support SW Version", inVersion);
        Set<St_Int32>("Partial Support SW Version", 33554433);
        Set<St_Int32>("Channel Count", 96);
        Set<St_Int32>("FX Returns count", 8);
        Set<St_Int32>("Graphic EQ count", 24);
        Set<St_Bool>("LCR not LRM", true);
        Set<St_Int32>("Bus Config Mode", 2);
        Set<St_Bool>("Enable Stage2", true);
    }
    template <typename T, typename V> void Set(const char* inKey, V inValue)
    {
        // ProvideElement yields an element to write to whether or not the key is there yet, so Set
        // both adds and overwrites. T must be the element type that the parse asks for.
        mDescription.ProvideElement<T>(inKey)->mValue = inValue;
    }
    template <typename T> void Remove(const char* inKey) { mDescription.RemoveElement<T>(inKey); }
};
} // namespace

// Where the version is split into bytes, 34080001 is hex 02080501 and reads as 2.8.5. A low byte
// of 3 gives "d3" for 34078723 (02080003) but no suffix for 50397187 (03010003). The small numbers
// 17 to 22 follow no such pattern: 18 is 1.0 and 22 is 1.1.
TEST(LS_ShowFile, VersionTexts)
{
    const struct
    {
        int32_t mVersion;
        const char* mText;
    } cases[] = {
        {34080001, "Kestro 2.8.5"}, {34078721, "Kestro 2.8"}, {34078723, "Kestro 2.8d3"},
        {17, "Kestro 1.0d17"},      {18, "Kestro 1.0"},       {20, "Kestro 1.1d20"},
        {22, "Kestro 1.1"},         {50397187, "Kestro 3.1"}, {50331649, "Kestro 3.0"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(LS_ShowFile::GetVersionText(item.mVersion), item.mText) << item.mVersion;
}

TEST(LS_ShowFile, StatusFromTheVersions)
{
    const struct
    {
        // For a file newer than the software, the two support versions decide. With 50397185 (hex
        // 03010001), partial support from 50331649 (03000001) is enough to open it, and the full
        // support value separates Newer from NewerPartlySupported. Partial support from 50397185
        // itself, or a full support value of 0, makes it too recent.
        int32_t mVersion;
        int32_t mFullSupport;
        int32_t mPartialSupport;
        EShowFileStatus mStatus;
        // Part of the expected log text; null means that the log is not checked for the case.
        const char* mTrace;
    } cases[] = {
        {50331649, 50331649, 33554433, eShowFileStatus_Current, nullptr},
        {34144257, 34144257, 33554433, eShowFileStatus_Older, nullptr},
        {50397185, 50397185, 50331649, eShowFileStatus_NewerPartlySupported,
         "This file was created by a newer version of the software (Tolva 3.1.0.7) but is "
         "supported."},
        {50397185, 50331649, 50331649, eShowFileStatus_Newer, nullptr},
        {50397185, 50397185, 50397185, eShowFileStatus_TooRecent,
         "created by a too recent version of the Tolva software (Tolva 3.1.0.7)"},
        {50397185, 0, 50331649, eShowFileStatus_TooRecent, nullptr},
        {34078723, 34078723, 33554433, eShowFileStatus_NoLongerSupported,
         "created with a development build of Kestro 2.8.5 that is no longer supported"},
        {17, 17, 0, eShowFileStatus_NoLongerSupported, "development build of Kestro 1.0 that"},
    };
    for (const auto& item : cases)
    {
        Show show(item.mVersion);
        show.Set<St_Int32>("Full Support SW Version", item.mFullSupport);
        show.Set<St_Int32>("Partial Support SW Version", item.mPartialSupport);
        show.Set<St_String>("File Created by", "Tolva 3.1.0.7");
        // Set before GetStatus, because that call runs the parse and writes the text.
        KtSt::LogMark mark;
        EXPECT_EQ(show.GetStatus(), item.mStatus) << item.mVersion;
        if (item.mTrace)
        {
            EXPECT_NE(mark.Since().find(item.mTrace), std::string::npos) << item.mTrace;
        }
        // The version can be asked for even when the file was refused.
        EXPECT_EQ(show.GetVersion(), item.mVersion);
    }
}

TEST(LS_ShowFile, OtherFilesAndMissingKeys)
{
    {
        Show preset(50331649, "Halvorn Kestro Scope Set Preset File");
        // The comment is really in the Description, so the empty answer below shows that
        // GetUserComment holds it back for a file that is not usable.
        preset.GetUserCommentElement()->mValue = "hidden";
        KtSt::LogMark mark;
        EXPECT_EQ(preset.GetStatus(), eShowFileStatus_NotAShowFile);
        EXPECT_NE(mark.Since().find("the file isn't a Kestro document file"), std::string::npos);
        EXPECT_EQ(preset.GetUserComment(), "");
        EXPECT_FALSE(preset.IsUsable());
    }
    {
        LS_ShowFile empty;
        KtSt::LogMark mark;
        EXPECT_EQ(empty.GetStatus(), eShowFileStatus_NotAShowFile);
        EXPECT_NE(mark.Since().find("no file type or file version information"), std::string::npos);
        // The parse asked for its keys, and they are now in the Description.
        EXPECT_NE(empty.GetDescription().FindElement<St_Int32>("Version"), nullptr);
    }
    // Show writes "Bus Config Mode", but version 18 takes its mode from "16 Auxes not Stereo
    // Groups", which is absent here.
    Show old(18);
    old.GetUserCommentElement()->mValue = "kept";
    EXPECT_EQ(old.GetStatus(), eShowFileStatus_Corrupted) << "1.0 without its bus-mode key";
    EXPECT_EQ(old.GetUserComment(), "");
    // 34013185 is hex 02070001. At this version a bus mode of 3 is refused, while a missing key is
    // accepted and gives mode 0.
    Show wrongMode(34013185);
    wrongMode.Set<St_Int32>("Bus Config Mode", 3);
    EXPECT_EQ(wrongMode.GetStatus(), eShowFileStatus_Corrupted);
    Show noMode(34013185);
    noMode.Remove<St_Int32>("Bus Config Mode");
    EXPECT_TRUE(noMode.IsUsable());
    EXPECT_EQ(noMode.GetConfigDescriptor().mBusConfigMode, 0);
    // Version 22 needs this key; version 18 does without it, as the next test shows.
    Show noStage2(22);
    noStage2.Remove<St_Bool>("Enable Stage2");
    EXPECT_EQ(noStage2.GetStatus(), eShowFileStatus_Corrupted);
    Show noCounts(50331649);
    noCounts.Remove<St_Int32>("Graphic EQ count");
    EXPECT_EQ(noCounts.GetStatus(), eShowFileStatus_Corrupted);

    // The status stays until Clear.
    noCounts.Set<St_Int32>("Graphic EQ count", 24);
    EXPECT_EQ(noCounts.GetStatus(), eShowFileStatus_Corrupted);
    // Clear drops the contents along with the status, so the object answers like the empty one
    // above.
    noCounts.Clear();
    EXPECT_EQ(noCounts.GetStatus(), eShowFileStatus_NotAShowFile);
}

TEST(LS_ShowFile, ConfigurationOfOlderFiles)
{
    // Before 2.8.5 a single flag covers both results: channels 49 to 96 come from Jessek, and the
    // card counts as present in the hardware.
    Show before285(34078721);
    before285.Set<St_Bool>("Replace Stage2 In With Jessek2", true);
    ASSERT_TRUE(before285.IsUsable());
    EXPECT_EQ(before285.GetConfigDescriptor().mInputSource49To96, eInputSource_Jessek);
    EXPECT_EQ(before285.GetConfigDescriptor().mInputSource1To48, eInputSource_Stage);
    EXPECT_TRUE(before285.GetHWEnvironment().mJessek2Present);

    Show from285(34080001);
    // One stored flag yields two fields: false for Orvend2 means true for Orvend1.
    from285.Set<St_Bool>("Orvend2 For VSC", false);
    ASSERT_TRUE(from285.IsUsable());
    EXPECT_TRUE(from285.GetConfigDescriptor().mUseOrvend1ForVSC);
    EXPECT_FALSE(from285.GetConfigDescriptor().mUseOrvend2ForVSC);

    Show first(18);
    // Show has set "Bus Config Mode" to 2, so the expected mode 1 can only come from this older
    // key.
    first.Set<St_Bool>("16 Auxes not Stereo Groups", true);
    // The rack type and the TN48 flag are set to values that differ from the expected ones, which
    // proves that they are ignored and not merely absent.
    first.Set<St_Int32>("Main Rack Type", 2);
    first.Set<St_Bool>("TN48 Main IO Present", true);
    ASSERT_TRUE(first.IsUsable());
    EXPECT_EQ(first.GetConfigDescriptor().mBusConfigMode, 1);
    EXPECT_FALSE(first.GetConfigDescriptor().mEnableStage2) << "not read before 1.1";
    EXPECT_EQ(first.GetHWEnvironment().mMainRackType, 0) << "not read before 2.7";
    EXPECT_FALSE(first.GetHWEnvironment().mTN48MainIOPresent);
    EXPECT_EQ(first.GetHWEnvironment().mNumMixEngineCards, 2);
}

TEST(LS_ShowFile, CreatedByText)
{
    const struct
    {
        const char* mCreator;
        const char* mText;
    } cases[] = {
        {"Tolva 3.0.0.315", "Tolva 3.0"},
        {"Tolva 2.8.5.12", "Tolva 2.8.5"},
        {"", "Kestro 2.8"},
        {"My Mixer 4.1", "My Mixer 4.1"},
    };
    for (const auto& item : cases)
    {
        Show show(34078721);
        show.Set<St_String>("File Created by", item.mCreator);
        EXPECT_EQ(show.GetCreatedByText(), item.mText) << item.mCreator;
    }
}

TEST(LS_ShowFile, AWrittenDescriptionParsesBackAfterASave)
{
    KtSt::InitFolders();
    // The braces set every field to zero, so fields not assigned below are written with defined
    // values.
    CME_ConfigDescriptor config{};
    config.mNumChannels = 64;
    config.mNumFXReturns = 8;
    config.mNumGEQs = 16;
    config.mBusConfigMode = 1;
    config.mInputSource1To48 = eInputSource_MADI;
    config.mInputSource49To96 = eInputSource_Jessek;
    config.mEnableOrvend2 = true;
    config.mUseOrvend2ForVSC = true;
    CME_HWEnvironment environment;
    // The first two arguments are read back below as main rack type 1 and 3 mix engine cards.
    environment.SetEnvironment(1, 3, true, false, false, true, true, false, false);

    LS_ShowFile written;
    written.SetPath((Kt::HomeFolder() + "/Show.kro").c_str());
    written.WriteDescription(config, environment);
    // The number of elements in a full Description; a key added to or dropped from
    // WriteDescription changes it.
    EXPECT_EQ(written.GetDescription().GetSize(), 30u);
    St_SaveParameters parameters;
    // The comment is handed over with the save and not by WriteDescription, so reading it back
    // covers that path as well.
    parameters.mUserComment = "soundcheck";
    ASSERT_EQ(written.ImmediateSave(&parameters), eSTResult_Success);

    // A second object, so that what it knows can come only from the file on disk.
    LS_ShowFile read;
    read.SetPath((Kt::HomeFolder() + "/Show.kro").c_str());
    ASSERT_EQ(read.LoadDescription(), eSTResult_Success);
    EXPECT_EQ(read.GetStatus(), eShowFileStatus_Current);
    EXPECT_EQ(read.GetUserComment(), "soundcheck");
    EXPECT_EQ(read.GetCreatedByText(), "Tolva 3.0");
    const CME_ConfigDescriptor& back = read.GetConfigDescriptor();
    EXPECT_EQ(back.mNumChannels, 64);
    EXPECT_EQ(back.mNumGEQs, 16);
    EXPECT_EQ(back.mBusConfigMode, 1);
    EXPECT_EQ(back.mInputSource1To48, eInputSource_MADI);
    EXPECT_EQ(back.mInputSource49To96, eInputSource_Jessek);
    EXPECT_TRUE(back.mEnableOrvend2);
    EXPECT_FALSE(back.mUseOrvend1ForVSC);
    EXPECT_EQ(read.GetHWEnvironment().mMainRackType, 1);
    EXPECT_EQ(read.GetHWEnvironment().mNumMixEngineCards, 3);
    EXPECT_TRUE(read.GetHWEnvironment().mBrel48APresent);
    EXPECT_TRUE(read.GetHWEnvironment().mJessek2Present);
    EXPECT_TRUE(read.GetHWEnvironment().mMADI1Present);
}
