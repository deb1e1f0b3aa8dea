// Scope-set and input-channel preset files: what is saved comes back byte for byte, and a file
// that is not a whole, valid preset of its kind is refused with its reason and changes nothing.
#include "Mixcore/ServerConsole/DM_StripSettings.h"
#include "Mixcore/StripRecords/DM_StripPersist.h"
#include "Storage/St_Document.h"
#include "tests/Mixcore/Kt_StripRandom.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
using Kt::gEvents;
using testing::HasSubstr;

// Runs the console's preset save and load against real files in a folder that lives for one test.
// The main path saves a grid or strip record, loads it into different state, and compares bytes,
// so nothing depends on single fields being listed. The refusal tests start from one good file,
// change one thing through Rewrite and SetSerial or cut it short, and then check both the reported
// reason and that the earlier state survived. Reports and events pile up between checks, so a test
// drains or clears them before the step it measures.
class DM_PresetFiles : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        // The process id and the test name keep test processes running side by side out of each
        // other's files.
        mFolder = std::filesystem::path(testing::TempDir()) /
                  ("kt-presets-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mFolder);
        Kt::SnapshotConsole::TearDown();
    }

    Cmn_String Path(const char* inName) const { return Cmn_String((mFolder / inName).c_str()); }
    // Binary mode keeps line ends as they are. A file that can't be opened gives an empty string,
    // so a comparison of two files needs to know that they were written.
    static std::string Bytes(const Cmn_String& inPath)
    {
        std::ifstream file(inPath.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static void WriteBytes(const Cmn_String& inPath, const std::string& inBytes)
    {
        // The stream is a temporary, so it is closed and flushed at the end of this statement and
        // the loader can read the file at once.
        std::ofstream(inPath.c_str(), std::ios::binary | std::ios::trunc) << inBytes;
    }
    // Loads the file as a storage document, lets inChange edit it and saves it again.
    static void Rewrite(const Cmn_String& inPath, const std::function<void(St_Document&)>& inChange)
    {
        St_Document document(".tmp");
        document.SetPath(inPath);
        // A failed ASSERT returns from this helper only. The test is marked as failed but goes on
        // with the file as it stands.
        ASSERT_EQ(document.Load(false), eSTResult_Success);
        inChange(document);
        St_SaveParameters parameters;
        ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
    }
    static void SetSerial(St_Storage& ioStorage, const char* inName, const std::string& inBytes)
    {
        // The old element goes first, so the new one holds just inBytes and a size test sees
        // exactly the size given.
        ioStorage.RemoveElement<St_Serial>(inName);
        St_Serial* serial = ioStorage.ProvideElement<St_Serial>(inName);
        serial->Reserve(static_cast<uint32_t>(inBytes.size()));
        serial->Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
    }

    // Slot 0 is the grid in force. Slot 1 holds the one it replaced after a load.
    DM_SnapshotRecallSafe Grid(int32_t inWhich = 0) const
    {
        return mConsole->mRecallSafe[inWhich].GetValue();
    }
    // A grid with a pattern on every strip this console has.
    DM_SnapshotRecallSafe Pattern() const
    {
        DM_SnapshotRecallSafe grid;
        // Setting every third bit mixes set and clear bits throughout, so a shifted or truncated
        // grid would not compare equal.
        for (uint32_t bit = 0; bit < cMaxNumberStrips * eRecallSafeDataScope_TotalNumber; bit += 3)
            grid.Set(bit, true);
        // Loading fits a grid to the console, so the pattern is fitted beforehand; otherwise bits
        // for strips that don't exist would be lost and the byte comparison would fail. The
        // numbers are those the saved file records for this console: 48 channels, 8 FX returns,
        // bus mode 0 and 8 ZK strips.
        mConsole->AdaptRecallSafeToConfiguration(grid, 48, 8, 0, 8);
        return grid;
    }
    // Counts notifications of slot 0 only. Setting the grid in a test can add to gEvents too, so
    // clear it just before the step to be counted.
    long GridNotifications() const
    {
        return std::count(gEvents.begin(), gEvents.end(),
                          "N" + std::to_string(mConsole->mRecallSafe[0].GetPropertyID()));
    }
    // The strip as the show file stores it.
    std::string Persisted(DM_StripType inStrip)
    {
        St_Storage storage;
        DM_StripPersist::Write(*mConsole->GetStrip(inStrip), storage);
        St_Serial serial;
        // One chunk holds the whole strip.
        serial.Reserve(1 << 20);
        storage.Write(serial);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        // The serial has just been written, so reading is set back to the start before the chunk
        // is fetched.
        serial.ResetReadPositions();
        serial.GetChunk(data, size);
        // The size is passed along because the data may hold zero bytes, which would otherwise end
        // the string early.
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    // The reports and traces since the last call, with plain line ends.
    std::string Traces()
    {
        // Taking the reports also empties them, so a bare call serves to throw away what came
        // before.
        std::string text = TakeReports();
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

    std::filesystem::path mFolder;
};

TEST_F(DM_PresetFiles, AScopeSetComesBackByteForByte)
{
    const DM_SnapshotRecallSafe saved = Pattern();
    mConsole->mRecallSafe[0].SetValue(saved);
    ASSERT_TRUE(mConsole->SaveToScopeSetFile(Path("a.scs"), false));

    const DM_SnapshotRecallSafe other(false);
    // The grid now differs from the saved one in every set bit, so a load that did nothing could
    // not pass.
    mConsole->mRecallSafe[0].SetValue(other);
    gEvents.clear();
    ASSERT_TRUE(mConsole->LoadFromScopeSetFile(Path("a.scs")));
    const DM_SnapshotRecallSafe loaded = Grid();
    // Compares the whole object and not only the strips in use, which is what byte for byte asks
    // for.
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof(saved)), 0);
    // A load hands the replaced grid to slot 1, so the all-clear grid must be found there.
    const DM_SnapshotRecallSafe previous = Grid(1);
    EXPECT_EQ(std::memcmp(&previous, &other, sizeof(other)), 0);
    // The clients are told of the new grid.
    EXPECT_EQ(GridNotifications(), 1);

    // Saving what was loaded must give the same file, which also shows that nothing changing from
    // save to save is written into it.
    ASSERT_TRUE(mConsole->SaveToScopeSetFile(Path("b.scs"), false));
    EXPECT_EQ(Bytes(Path("a.scs")), Bytes(Path("b.scs")));
    EXPECT_EQ(Traces(), "");
}

TEST_F(DM_PresetFiles, TheScopeSetRecordsTheConfigurationAndTheStereoChannels)
{
    // Each channel has one bit, 32 to a word. Channel 0 sets bit 0 of word 0, giving 1; channel 33
    // is 32 + 1, so it sets bit 1 of word 1, giving 2.
    Channel(0).mIsStereo.SetValue(true);
    Channel(33).mIsStereo.SetValue(true);
    ASSERT_TRUE(mConsole->SaveToScopeSetFile(Path("a.scs"), false));
    St_Document document(".scs");
    document.SetPath(Path("a.scs"));
    ASSERT_EQ(document.Load(false), eSTResult_Success);
    EXPECT_EQ(document.GetFileTypeElement()->mValue,
              Cmn_String("Halvorn Kestro Scope Set Preset File"));
    EXPECT_EQ(document.GetFileVersionElement()->mValue, 1);
    const St_Storage& content = document.GetDocument();
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, int32_t>>{{"Channel Count", 48},
                                                                {"FX Returns count", 8},
                                                                {"Bus Config Mode", 0},
                                                                {"ZK Strip count", 8}})
    {
        // ASSERT and not EXPECT, because the next line dereferences the element.
        ASSERT_NE(content.FindElement<St_Int32>(name), nullptr) << name;
        EXPECT_EQ(content.FindElement<St_Int32>(name)->mValue, value) << name;
    }
    St_Serial* mask = content.FindElement<St_Serial>("Mono/Stereo state of Strip in Scope Set");
    ASSERT_NE(mask, nullptr);
    uint32_t words[3] = {};
    // Three words of 4 bytes, 12 in all. The exact size is checked so that a longer mask would not
    // pass unnoticed.
    ASSERT_EQ(mask->GetRemaining(), sizeof(words));
    ASSERT_TRUE(mask->Read(words, sizeof(words)));
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(words[2], 0u);
}

TEST_F(DM_PresetFiles, AScopeSetOfAnotherConfigurationIsFittedToThisOne)
{
    // With every strip safe, each clear bit after the load must come from the fitting.
    mConsole->mRecallSafe[0].SetValue(DM_SnapshotRecallSafe(true));
    ASSERT_TRUE(mConsole->SaveToScopeSetFile(Path("a.scs"), false));
    // Saved with 24 channels and without the ZK count, which reads as 8.
    Rewrite(Path("a.scs"),
            [](St_Document& ioDocument)
            {
                ioDocument.GetDocument().FindElement<St_Int32>("Channel Count")->mValue = 24;
                ioDocument.GetDocument().RemoveElement<St_Int32>("ZK Strip count");
            });
    ASSERT_TRUE(mConsole->LoadFromScopeSetFile(Path("a.scs")));
    const DM_SnapshotRecallSafe grid = Grid();
    // Both sides of the edge are probed: index 23 is the last of the 24 saved channels, 24 the
    // first the file doesn't cover, 47 the last on this console. ZK index 7 is the last of the 8
    // assumed when the count is absent.
    EXPECT_TRUE(grid.IsSafe(3, DM_StripType(eStripType_Input_MicLine, 23)));
    EXPECT_FALSE(grid.IsSafe(3, DM_StripType(eStripType_Input_MicLine, 24)));
    EXPECT_FALSE(grid.IsSafe(3, DM_StripType(eStripType_Input_MicLine, 47)));
    EXPECT_TRUE(grid.IsSafe(3, DM_StripType(eStripType_Output_ZK, 7)));
}

TEST_F(DM_PresetFiles, AnExistingFileIsKeptWithoutOverwrite)
{
    WriteBytes(Path("a.scs"), "mine");
    WriteBytes(Path("a.ich"), "mine");
    // The last argument allows overwriting. Without it an existing file of any content is left
    // alone and the save fails with code 1.
    EXPECT_FALSE(mConsole->SaveToScopeSetFile(Path("a.scs"), false));
    EXPECT_FALSE(mConsole->SaveToInputChannelFile(DM_StripSettings(), Path("a.ich"), false));
    EXPECT_EQ(Bytes(Path("a.scs")), "mine");
    EXPECT_EQ(Bytes(Path("a.ich")), "mine");
    const std::string reports = Traces();
    EXPECT_THAT(reports, HasSubstr("SaveToScopeSetFile failed: 1\n"));
    EXPECT_THAT(reports, HasSubstr("SaveToInputChannelFile failed: 1\n"));

    // The same path with overwriting allowed, which shows that the refusal came from the flag and
    // not from the path.
    EXPECT_TRUE(mConsole->SaveToScopeSetFile(Path("a.scs"), true));
    EXPECT_NE(Bytes(Path("a.scs")), "mine");
}

TEST_F(DM_PresetFiles, AFileThatIsNotAWholeScopeSetIsRefusedAndChangesNothing)
{
    mConsole->mRecallSafe[0].SetValue(Pattern());
    ASSERT_TRUE(mConsole->SaveToScopeSetFile(Path("good.scs"), false));
    const std::string good = Bytes(Path("good.scs"));
    // Each row makes one edit to a good file and names the reason expected for it. The version row
    // uses 2 because 1 is the version written. The two size rows lie one byte either side of 1284,
    // so both a short and an overlong grid must be refused.
    const struct
    {
        const char* mName;
        std::function<void(St_Document&)> mChange;
        const char* mTrace;
    } kCases[] = {
        {"show", [](St_Document& d) { d.GetFileTypeElement()->mValue = "Halvorn Kestro Show"; },
         "Unable to use the file because the file isn't a Scope Set preset file.\n"},
        {"version", [](St_Document& d) { d.GetFileVersionElement()->mValue = 2; },
         "Unable to use the Scope Set file because it was created by a more recent version of "
         "the Tolva software.\n"},
        {"untyped",
         [](St_Document& d) { d.GetDescription().RemoveElement<St_String>("File Type"); },
         "Unable to use the Scope Set file because there is no file type or file version "
         "information available.\n"},
        {"empty",
         [](St_Document& d) { d.GetDocument().RemoveElement<St_Serial>("RecallSafe v02"); },
         "No scope set data found in the file.\n"},
        {"short",
         [](St_Document& d)
         { SetSerial(d.GetDocument(), "RecallSafe v02", std::string(1283, 'x')); },
         "Invalid scope set data found in the file.\n"},
        {"long",
         [](St_Document& d)
         { SetSerial(d.GetDocument(), "RecallSafe v02", std::string(1285, 'x')); },
         "Invalid scope set data found in the file.\n"},
    };
    // The good file holds a pattern, so an all-clear grid reveals even a partly applied load.
    mConsole->mRecallSafe[0].SetValue(DM_SnapshotRecallSafe(false));
    gEvents.clear();
    // Discards the reports gathered so far, so the first row is judged on its own output.
    Traces();
    for (const auto& c : kCases)
    {
        const Cmn_String path = Path((std::string(c.mName) + ".scs").c_str());
        // Each row starts again from the good bytes, so edits never add up.
        WriteBytes(path, good);
        Rewrite(path, c.mChange);
        EXPECT_FALSE(mConsole->LoadFromScopeSetFile(path)) << c.mName;
        const std::string reports = Traces();
        EXPECT_THAT(reports, HasSubstr(c.mTrace)) << c.mName;
        // Code 2 follows a file that was read but refused for its content; a missing file gives 1
        // below.
        EXPECT_THAT(reports, HasSubstr("Load from Scope Set File failed: 2\n")) << c.mName;
    }
    // Cut short anywhere, or missing.
    for (size_t length : {size_t{0}, size_t{20}, good.size() / 2, good.size() - 1})
    {
        WriteBytes(Path("cut.scs"), good.substr(0, length));
        EXPECT_FALSE(mConsole->LoadFromScopeSetFile(Path("cut.scs"))) << length;
        // Only the start of the line is matched here, since the code is not fixed for cut files.
        EXPECT_THAT(Traces(), HasSubstr("Load from Scope Set File failed: ")) << length;
    }
    EXPECT_FALSE(mConsole->LoadFromScopeSetFile(Path("none.scs")));
    EXPECT_THAT(Traces(), HasSubstr("Load from Scope Set File failed: 1\n"));

    // Checked once after all the cases: the grid must still be clear, and the notification count
    // would keep the trace of a change made along the way.
    EXPECT_TRUE(Grid().IsNone());
    EXPECT_EQ(GridNotifications(), 0);
}

TEST_F(DM_PresetFiles, AnInputChannelComesBackByteForByte)
{
    Kt::Kt_StripRandomizer random(45);
    // Random values stand in for defaults, because a field left at its default could be dropped
    // without showing.
    random.Randomize(Channel(0));
    DM_StripSettings saved;
    saved.CopyFromStrip(DM_StripType(eStripType_Input_MicLine, 0));
    ASSERT_TRUE(mConsole->SaveToInputChannelFile(saved, Path("a.ich"), false));

    DM_StripSettings loaded;
    ASSERT_TRUE(mConsole->LoadFromInputChannelFile(loaded, Path("a.ich")));
    // Comparing two files can't reveal a field that is never saved, as both would lack it. Pasting
    // the saved and the loaded record below covers that case.
    ASSERT_TRUE(mConsole->SaveToInputChannelFile(loaded, Path("b.ich"), false));
    EXPECT_EQ(Bytes(Path("a.ich")), Bytes(Path("b.ich")));

    // Pasted, the loaded record makes the same strip as the one saved.
    const DM_StripType viaFile(eStripType_Input_MicLine, 1);
    const DM_StripType direct(eStripType_Input_MicLine, 2);
    loaded.PasteToStrip(viaFile, true);
    saved.PasteToStrip(direct, true);
    // Guards the next comparison, which two empty or nearly empty strings would pass.
    ASSERT_GT(Persisted(direct).size(), 100u);
    EXPECT_EQ(Persisted(viaFile), Persisted(direct));
    EXPECT_EQ(Traces(), "");

    St_Document document(".ich");
    document.SetPath(Path("a.ich"));
    ASSERT_EQ(document.Load(false), eSTResult_Success);
    EXPECT_EQ(document.GetFileTypeElement()->mValue,
              Cmn_String("Halvorn Kestro Input Channel Preset File"));
    // The expected byte count of each part of the preset. The strip part is 7 bytes plus the name,
    // so a 4-character name gives 11. A change in any of these sizes changes the file format.
    const struct
    {
        const char* mName;
        uint64_t mSize;
    } kSerials[] = {
        {"Strip Type", 2},          {"Bus Config Mode", 4},
        {"Aux Busses Options", 24}, {"Strip", 7 + static_cast<uint64_t>(saved.mName.GetLength())},
        {"AudioStrip", 27},         {"InputStrip", 296},
        {"MicLine Strips", 88}};
    for (const auto& serial : kSerials)
    {
        St_Serial* element = document.GetDocument().FindElement<St_Serial>(serial.mName);
        ASSERT_NE(element, nullptr) << serial.mName;
        EXPECT_EQ(element->GetRemaining(), serial.mSize) << serial.mName;
    }
}

TEST_F(DM_PresetFiles, ADamagedInputChannelIsRefusedAndTheRecordKept)
{
    DM_StripSettings saved;
    saved.CopyFromStrip(DM_StripType(eStripType_Input_MicLine, 0));
    ASSERT_TRUE(mConsole->SaveToInputChannelFile(saved, Path("good.ich"), false));
    const std::string good = Bytes(Path("good.ich"));
    // Version 0 is treated as no version at all, while 2 is newer than the version supported. The
    // strip type row keeps the valid size of 2 bytes, so it is the value that gets refused and not
    // the length.
    const struct
    {
        const char* mName;
        std::function<void(St_Document&)> mChange;
        const char* mTrace;
    } kCases[] = {
        {"scopes",
         [](St_Document& d)
         { d.GetFileTypeElement()->mValue = "Halvorn Kestro Scope Set Preset File"; },
         "Unable to use the file because the file isn't an Input Channel preset file.\n"},
        {"version", [](St_Document& d) { d.GetFileVersionElement()->mValue = 0; },
         "Unable to use the Input Channel file because there is no file type or file version "
         "information available.\n"},
        {"newer", [](St_Document& d) { d.GetFileVersionElement()->mValue = 2; },
         "Unable to use the Input Channel file because it was created by a more recent version "
         "of the Tolva software.\n"},
        {"short",
         [](St_Document& d) { SetSerial(d.GetDocument(), "AudioStrip", std::string(26, '\1')); },
         "Invalid input channel data found in the file.\n"},
        {"missing",
         [](St_Document& d) { d.GetDocument().RemoveElement<St_Serial>("MicLine Strips"); },
         "Invalid input channel data found in the file.\n"},
        {"nostrip",
         [](St_Document& d)
         { SetSerial(d.GetDocument(), "Strip Type", std::string("\xFF\xFF", 2)); },
         "Invalid input channel data found in the file.\n"},
    };
    DM_StripSettings record;
    // Values to recognise the record by. The same record goes through every refused load, so one
    // load that wrote even part of it would show at the end.
    record.mName = "Keep";
    record.mFader = -77;
    Traces();
    for (const auto& c : kCases)
    {
        const Cmn_String path = Path((std::string(c.mName) + ".ich").c_str());
        WriteBytes(path, good);
        Rewrite(path, c.mChange);
        // The load must check the whole file before it touches the record: the damaged part may
        // come after good ones.
        EXPECT_FALSE(mConsole->LoadFromInputChannelFile(record, path)) << c.mName;
        EXPECT_THAT(Traces(), HasSubstr(c.mTrace)) << c.mName;
    }
    for (size_t length : {size_t{0}, size_t{30}, good.size() / 2, good.size() - 1})
    {
        WriteBytes(Path("cut.ich"), good.substr(0, length));
        EXPECT_FALSE(mConsole->LoadFromInputChannelFile(record, Path("cut.ich"))) << length;
    }
    EXPECT_EQ(record.mName, Cmn_String("Keep"));
    EXPECT_EQ(record.mFader, -77);

    // A strip part without a name keeps the record's name and takes the rest.
    WriteBytes(Path("nameless.ich"), good);
    // Six bytes are one fewer than the 7 a strip part takes with an empty name. The length is
    // given explicitly because the text starts with a zero byte, which would otherwise end it.
    Rewrite(Path("nameless.ich"), [](St_Document& d)
            { SetSerial(d.GetDocument(), "Strip", std::string("\0\1\x10\0\0\0", 6)); });
    ASSERT_TRUE(mConsole->LoadFromInputChannelFile(record, Path("nameless.ich")));
    // The record still carries its marks from the refused loads, so the name stays while the fader
    // goes from -77 to 16.
    EXPECT_EQ(record.mName, Cmn_String("Keep"));
    EXPECT_TRUE(record.mIsStereo);
    EXPECT_EQ(record.mFader, 16);
}
} // namespace
