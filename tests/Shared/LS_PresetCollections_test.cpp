// Preset collections list their categories, open a category's kind folder (made on first use,
// removed again while empty) and list there only the presets of their own kind; the import
// spreads preset files into the kind folders their headers name and never overwrites one.
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PresetCollections.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_FilingObserver.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_ConsoleFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
constexpr uint32_t cDelay1 = 0x44656c79;
// Folder names show this value in hexadecimal, padded to six digits: "[001A2B]".
constexpr uint32_t cDelay2 = 0x1A2B;

class LS_PresetCollectionsTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // Paths are built by appending to this string, so it has to end in a slash.
        mPresets = Kt::OwnFolder(eLS_Folder_EffectPresets);
    }
    // Returns a collection that has been scanned already, so tests can select categories by index.
    // Folders a test wants listed must therefore exist before the call. A null result is passed on
    // for the caller to check.
    Kt::Owned<> Create(ELS_CollectionType inType, const char* inPlugIn = "Delay",
                       uint32_t inID1 = cDelay1, uint32_t inID2 = cDelay2)
    {
        Kt::Owned<> collection(LS_Collection::Create(inType, nullptr, -1, inPlugIn, inID1, inID2));
        if (collection)
            collection->ScanWithCallback(&Kt::AdoptObject, 0);
        return collection;
    }

    std::string mPresets;
};

TEST_F(LS_PresetCollectionsTest, EachKindHasItsFolderNameAndSuffix)
{
    // Effect presets put the second ID into the folder name with at least six hexadecimal digits:
    // 0x1A2B becomes 001A2B, while 0x12345678 keeps its eight. The other two kinds have a fixed
    // name and need neither plug-in nor ID.
    const struct
    {
        ELS_CollectionType mType;
        const char* mPlugIn;
        uint32_t mID2;
        const char* mFolder;
        const char* mFile;
    } cases[] = {
        {eLS_CollectionType_EffectPreset, "Delay", 0x1A2B, "Delay [001A2B]", "a.kpr"},
        {eLS_CollectionType_EffectPreset, "Big", 0x12345678, "Big [12345678]", "a.kpr"},
        {eLS_CollectionType_ScopeSet, nullptr, 0, "Kestro Scope Set", "a.scs"},
        {eLS_CollectionType_InputChannelPreset, nullptr, 0, "Kestro Input Channel", "a.ich"},
    };
    // Made before any collection is scanned, so that it is category 0 in every round.
    fs::create_directories(mPresets + "Factory Presets");
    for (const auto& c : cases)
    {
        Kt::Owned<> collection = Create(c.mType, c.mPlugIn, cDelay1, c.mID2);
        ASSERT_TRUE(collection);
        auto* presets = dynamic_cast<LS_PresetCollection*>(collection.get());
        ASSERT_NE(presets, nullptr);
        EXPECT_STREQ(presets->GetPresetFolderName().c_str(), c.mFolder);
        const std::string kind = mPresets + "Factory Presets/" + c.mFolder + "/";
        Kt::WritePreset(kind + c.mFile, 30, cDelay1, c.mID2, 30);
        // The header is as valid as that of the file above, so only the suffix can keep this one
        // out of the list.
        Kt::WritePreset(kind + "other.txt", 30, cDelay1, c.mID2, 30);
        FL_Collection* open = presets->SelectSubCollection(0);
        ASSERT_NE(open, nullptr);
        EXPECT_STREQ(open->GetFullPath().c_str(), kind.c_str());
        // Selecting a category does not fill it; the opened collection needs a scan of its own.
        open->ScanWithCallback(&Kt::AdoptObject, 0);
        EXPECT_EQ(Kt::Listed(*open), std::vector<std::string>{c.mFile}) << c.mFolder;
        // The kind folder's collection is one of the same kind, on the same volume.
        auto* same = dynamic_cast<LS_PresetCollection*>(open);
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->GetCollectionType(), c.mType);
        EXPECT_STREQ(same->GetPresetFolderName().c_str(), c.mFolder);
    }
}

TEST_F(LS_PresetCollectionsTest, AKindFolderListsOnlyPresetsWhoseHeaderNamesItsPlugIn)
{
    const std::string kind = mPresets + "Factory Presets/Delay [001A2B]/";
    const struct
    {
        const char* mName;
        uint32_t mID1;
        uint32_t mID2;
        size_t mSize;
        // Whether the scan should list the file: both IDs must match and the full 24-byte header
        // must be there, so 24 bytes pass and 23 do not.
        bool mListed;
    } cases[] = {
        {"Room.kpr", cDelay1, cDelay2, 40, true},
        // The chunk size is not looked at here: a header of 24 bytes is all it takes.
        {"Header only.kpr", cDelay1, cDelay2, 24, true},
        {"Other type.kpr", cDelay1, 0x1A2C, 40, false},
        {"Other maker.kpr", cDelay1 + 1, cDelay2, 40, false},
        {"Cut short.kpr", cDelay1, cDelay2, 23, false},
        {"Empty.kpr", 0, 0, 0, false},
    };
    // The chunk size is 1 throughout, too small for an import, yet the matching files are still
    // listed.
    for (const auto& c : cases)
        Kt::WritePreset(kind + c.mName, 1, c.mID1, c.mID2, c.mSize);
    Kt::Owned<> delay = Create(eLS_CollectionType_EffectPreset);
    FL_Collection* open = delay->SelectSubCollection(0);
    ASSERT_NE(open, nullptr);
    open->ScanWithCallback(&Kt::AdoptObject, 0);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.mListed)
            expected.push_back(c.mName);
    // The table is in no particular order, while the list is compared in name order: "Header
    // only.kpr" before "Room.kpr".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Kt::Listed(*open), expected);
}

TEST_F(LS_PresetCollectionsTest, OpeningACategoryMakesItsKindFolderAndReleasingRemovesItWhileEmpty)
{
    // Two categories with opposite fates: the kind folder here holds a preset and must survive
    // every release, while Mine starts without one.
    fs::create_directories(mPresets + "Factory Presets/Delay [001A2B]");
    Kt::WritePreset(mPresets + "Factory Presets/Delay [001A2B]/Room.kpr", 30, cDelay1, cDelay2, 30);
    fs::create_directories(mPresets + "Mine");
    Kt::Owned<> delay = Create(eLS_CollectionType_EffectPreset);
    // Fixes the indices used below: 0 is Factory Presets, 1 is Mine.
    ASSERT_EQ(Kt::Listed(*delay), (std::vector<std::string>{"Factory Presets/", "Mine/"}));

    FL_Collection* mine = delay->SelectSubCollection(1);
    ASSERT_NE(mine, nullptr);
    // Selecting the category was enough to create the folder; no preset has been written to it.
    EXPECT_TRUE(fs::is_directory(mPresets + "Mine/Delay [001A2B]"));
    mine->ScanWithCallback(&Kt::AdoptObject, 0);
    EXPECT_EQ(delay->SelectSubCollection(1), mine) << "the same category keeps its collection";
    // Another category: the empty kind folder goes, the one holding presets stays.
    FL_Collection* factory = delay->SelectSubCollection(0);
    ASSERT_NE(factory, nullptr);
    // Opening category 0 released category 1 first. Only the kind folder inside Mine is removed,
    // not the category itself.
    EXPECT_FALSE(fs::exists(mPresets + "Mine/Delay [001A2B]"));
    EXPECT_TRUE(fs::is_directory(mPresets + "Mine"));
    // Going to Mine and back releases the factory category once, which puts its non-empty kind
    // folder to the test.
    EXPECT_NE(delay->SelectSubCollection(1), nullptr);
    FL_Collection* reopened = delay->SelectSubCollection(0);
    EXPECT_EQ(reopened, delay->GetSubCollection());
    EXPECT_TRUE(fs::exists(mPresets + "Factory Presets/Delay [001A2B]/Room.kpr"));
    // Past the end: released, nothing open.
    delay->SelectSubCollection(1);
    // With two categories, index 2 is the first one past the end. The call still releases what was
    // open, so Mine's empty kind folder goes again.
    EXPECT_EQ(delay->SelectSubCollection(2), nullptr);
    EXPECT_EQ(delay->GetSubCollection(), nullptr);
    EXPECT_FALSE(fs::exists(mPresets + "Mine/Delay [001A2B]"));
    // Destroying the collection releases its open category too.
    delay->SelectSubCollection(1);
    // Without this check the one after reset() could pass merely because the folder was never
    // made.
    ASSERT_TRUE(fs::exists(mPresets + "Mine/Delay [001A2B]"));
    delay.reset();
    EXPECT_FALSE(fs::exists(mPresets + "Mine/Delay [001A2B]"));

    // A kind folder that cannot be made (a file holds its name): the category does not open.
    Kt::WriteFile(mPresets + "Mine/Delay [001A2B]", "x");
    // A new collection is needed, since the earlier one was destroyed above.
    Kt::Owned<> again = Create(eLS_CollectionType_EffectPreset);
    // Set after the scan, so the text searched below stems from the selection alone.
    KtLog::Mark mark;
    EXPECT_EQ(again->SelectSubCollection(1), nullptr);
    EXPECT_THAT(mark.Since(), HasSubstr("::CreateDirectory(path, 0)"));
}

class LS_PresetImportTest : public LS_PresetCollectionsTest
{
protected:
    void SetUp() override
    {
        LS_PresetCollectionsTest::SetUp();
        mSource = Kt::FreshFolder("import") + "/";
    }
    // Lists a category as text: folders as "name/", files as "name=" and their content, so one
    // comparison covers both places and bytes. An empty name lists the whole preset folder.
    std::vector<std::string> Category(const std::string& inName)
    {
        return Kt::ReadTree(mPresets + inName);
    }

    // Ends in a slash like mPresets. The folders directly inside it stand for plug-ins.
    std::string mSource;
};

TEST_F(LS_PresetImportTest, EachPresetLandsInTheKindFolderItsHeaderNames)
{
    const std::string delay = mSource + "Delay/";
    // A preset is imported when its chunk size is more than the 24 header bytes and no more than
    // the file size. So 25 of 25 passes, 24 of 24 and 23 of 25 are too small, and 26 of 25 runs
    // past the end. The file of 3 bytes cannot hold a header at all.
    const struct
    {
        const char* mPath;
        uint32_t mChunk;
        uint32_t mID2;
        size_t mSize;
        bool mImported;
    } cases[] = {
        {"Room.kpr", 40, 0xA, 40, true},
        {"Hall.kpr", 30, 0xB, 40, true},
        {"Deep/Plate.kpr", 40, 0xA, 40, true},
        {"Exactly 24.kpr", 24, 0xA, 24, false},
        {"Chunk 25.kpr", 25, 0xA, 25, true},
        {"Chunk 23.kpr", 23, 0xA, 25, false},
        {"Chunk past end.kpr", 26, 0xA, 25, false},
        {"Tiny.kpr", 1, 0xA, 3, false},
    };
    for (const auto& c : cases)
        Kt::WritePreset(delay + c.mPath, c.mChunk, cDelay1, c.mID2, c.mSize);
    // Files beside the plug-in folders are not presets of a plug-in.
    Kt::WritePreset(mSource + "Loose.kpr", 40, cDelay1, 0xA, 40);

    // Presets that are refused do not make the import fail; the result is true although four of
    // the files are skipped.
    EXPECT_TRUE(LS_EffectPresetCollection::ImportPresets(mSource.c_str(), "Tour", false));
    // Both kind folders carry the top folder's name; sub-folders are walked.
    const std::string bytes = Kt::ReadFile(delay + "Room.kpr");
    // The ID in the header chooses the folder, so one source folder is split in two: 0xA and 0xB.
    // Plate.kpr loses its sub-folder Deep, and Loose.kpr appears nowhere.
    EXPECT_EQ(Category("Tour"),
              (std::vector<std::string>{
                  "Delay [00000A]/",
                  "Delay [00000A]/Chunk 25.kpr=" + Kt::ReadFile(delay + "Chunk 25.kpr"),
                  "Delay [00000A]/Plate.kpr=" + Kt::ReadFile(delay + "Deep/Plate.kpr"),
                  "Delay [00000A]/Room.kpr=" + bytes, "Delay [00000B]/",
                  "Delay [00000B]/Hall.kpr=" + Kt::ReadFile(delay + "Hall.kpr")}));
    // Without a move the sources stay.
    for (const auto& c : cases)
        EXPECT_TRUE(fs::exists(delay + c.mPath)) << c.mPath;
}

TEST_F(LS_PresetImportTest, AMoveDeletesWhatWasImportedOrAlreadyThereAndLeavesTheRest)
{
    Kt::WritePreset(mSource + "Delay/Room.kpr", 40, cDelay1, 0xA, 40);
    Kt::WritePreset(mSource + "Delay/Deep/Plate.kpr", 40, cDelay1, 0xA, 40);
    Kt::WritePreset(mSource + "Reverb/Small.kpr", 40, cDelay1, 0xC, 40);
    // A chunk size of 12 is less than the header, so this file is not imported and must outlive
    // the move.
    Kt::WritePreset(mSource + "Reverb/Broken.kpr", 12, cDelay1, 0xC, 40);
    // A preset of that name is there already: it stays as it is.
    Kt::WriteFile(mPresets + "Tour/Delay [00000A]/Room.kpr", "the user's own");

    KtLog::Mark mark;
    // The last argument asks for a move: sources are deleted once their preset is in place.
    EXPECT_TRUE(LS_EffectPresetCollection::ImportPresets(mSource.c_str(), "Tour", true));
    EXPECT_THAT(mark.Since(), HasSubstr("Will not import preset: '" + mPresets +
                                        "Tour/Delay [00000A]/Room.kpr' (already exists)."));
    // The target keeps its content, but the source Room.kpr is deleted all the same, as the tree
    // compared below shows.
    EXPECT_EQ(Kt::ReadFile(mPresets + "Tour/Delay [00000A]/Room.kpr"), "the user's own");
    EXPECT_TRUE(fs::exists(mPresets + "Tour/Delay [00000A]/Plate.kpr"));
    EXPECT_TRUE(fs::exists(mPresets + "Tour/Reverb [00000C]/Small.kpr"));
    // Everything of Delay went, so its folders went; Reverb keeps its broken preset.
    EXPECT_EQ(Kt::ReadTree(mSource),
              (std::vector<std::string>{
                  "Reverb/", "Reverb/Broken.kpr=" + Kt::ReadFile(mSource + "Reverb/Broken.kpr")}));
}

TEST_F(LS_PresetImportTest, TheFactoryImportNeedsTheStudioFolderAndTracesEachPlugIn)
{
    // Without the studio software's folder: false, and only the category was made.
    EXPECT_FALSE(LS_EffectPresetCollection::ImportFactoryPresets(nullptr, true));
    // The category is created before the studio folder is looked for, so it remains after the
    // failed call.
    EXPECT_EQ(Category(""), std::vector<std::string>{"Factory Presets/"});

    Cmn_String programFiles;
    // The studio path is appended to the result, which therefore has to end in a slash.
    Cmn_FolderFinder::Get()->FindFolder(programFiles, eCmn_Folder_ProgramFiles, false);
    const std::string studio =
        programFiles.c_str() + std::string("Common Files/Halvorn/RUX/Plug-In Settings/");
    Kt::WritePreset(studio + "Delay/Room.kpr", 40, cDelay1, cDelay2, 40);
    KtLog::Mark mark;
    EXPECT_TRUE(LS_EffectPresetCollection::ImportFactoryPresets(nullptr, true));
    EXPECT_THAT(mark.Since(), HasSubstr("Importing Presets for 'Delay'"));
    // The factory import names no category; its presets go to "Factory Presets".
    EXPECT_TRUE(fs::exists(mPresets + "Factory Presets/Delay [001A2B]/Room.kpr"));
    EXPECT_FALSE(fs::exists(studio + "Delay")) << "moved";
    // This tree lies outside the preset folder. Left in place, it would let a later factory import
    // find the studio folder.
    fs::remove_all(programFiles.c_str() + std::string("Common Files"));

    // A category that cannot be made, or a file in its place, stops the import.
    Kt::WriteFile(mPresets + "Not a folder", "x");
    // The category name belongs to a file, so no folder can be made there and the import returns
    // false.
    EXPECT_FALSE(LS_EffectPresetCollection::ImportPresets(mSource.c_str(), "Not a folder", false));
}
} // namespace
