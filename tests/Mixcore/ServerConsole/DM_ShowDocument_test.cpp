// The show document written from a console and read back into it: every setting a show keeps
// comes back as it was, and nothing else moves.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Storage/St_Array.h"

#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

// Works on one console and one file: Save() writes the console's state to mPath and Load() reads
// that same file back into the same console. A test therefore has to change the console between
// the two calls, or a setting that the load skipped would still hold its saved value and go
// unnoticed.
class DM_ShowDocumentTest : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        Kt::ConfigureShowConsole(*mConsole);
        mPath = Kt::HomeFolder() + "/show.kro";
        TakeReports();
    }

    // The request holds only a pointer into mPath, so mPath must stay unchanged until the save
    // returns. With mReplace false, a save over an existing file fails and leaves that file as it
    // was.
    ESaveResult Save()
    {
        DM_ShowFileSaveRequest request;
        request.mPath = mPath.c_str();
        request.mReplace = true;
        return mConsole->SaveToShowFile(request);
    }
    // The load also fills mStatus, which tells more about the file's version than the returned
    // result does.
    ELoadResult Load(ELoadOperation inOperation = eLoadOperation_Manual,
                     uint32_t inFlags = cLoadFlags_WholeShow)
    {
        return mConsole->LoadFromShowFile(inOperation, mPath.c_str(), inFlags, true, true, mStatus);
    }

    std::string mPath;
    int32_t mStatus = 0;
};

TEST_F(DM_ShowDocumentTest, WriteThenReadGivesBackTheConsoleAndItsLists)
{
    Kt::DressShow(*mConsole, 1);
    const Kt::ConsoleValues values = Kt::CaptureValues();
    const auto lists = Kt::CaptureLists(*mConsole);
    ASSERT_EQ(Save(), eSaveResult_Saved);

    // Dressing the console differently before the load makes the comparison mean something: each
    // value that differs between the two dressings has to come back from the file.
    Kt::DressShow(*mConsole, 2);
    ASSERT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_EQ(mStatus, eShowFileStatus_Current);
    EXPECT_THAT(
        Kt::DifferingProperties(*mConsole, values, Kt::CaptureValues(), Kt::LoadResets(*mConsole)),
        IsEmpty());
    // The lists are captured and compared apart from the property values; an empty string means no
    // difference was found.
    EXPECT_EQ(Kt::FirstDifference(lists, Kt::CaptureLists(*mConsole)), "");
}
} // namespace

namespace
{
using testing::HasSubstr;
using testing::Not;

// The document a console writes, without a file.
class DM_ShowDocumentWriter : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        Kt::ConfigureShowConsole(*mConsole);
        TakeReports();
    }
    // ASSERT_TRUE can only be used in a function returning void, so Write() reports a failure
    // through the test rather than by a result. Successive calls update the same mDocument, so a
    // later write starts from the tree the earlier one left.
    void Write() { ASSERT_TRUE(mConsole->UpdateDocument(mDocument, false)); }
    St_Storage& Document() { return mDocument.GetDocument(); }
    // The int32 values of a serial entry.
    std::vector<int32_t> Words(const char* inKey)
    {
        // The entry must exist as an St_Serial: FindElement gives null for a missing one, and the
        // result is dereferenced unchecked.
        St_Serial& serial = *Document().FindElement<St_Serial>(inKey);
        // Reading moves the position on, so it is reset to start at the first value, even when the
        // entry has been read before.
        serial.ResetReadPositions();
        std::vector<int32_t> words;
        // Get() is the loop's condition, so a word is added only after a successful read and the
        // loop ends at the first one that fails.
        for (int32_t word = 0; serial.Get(word);)
            words.push_back(word);
        return words;
    }

    LS_ShowFile mDocument;
};

// The tree is the show-file format: each entry under its name with its element type.
TEST_F(DM_ShowDocumentWriter, WritesEveryEntryUnderItsNameAndType)
{
    Write();
    struct Entry
    {
        const char* mStorage;
        const char* mKey;
        int32_t mType;
    };
    // A null mStorage stands for the root of the document; otherwise it names the root's child
    // storage that holds the key.
    const Entry entries[] = {
        {nullptr, "Devices Configuration", eSt_Storage},
        {"Devices Configuration", "Console Type", eSt_Int32},
        {"Devices Configuration", "FOH Units", eSt_Serial},
        {"Devices Configuration", "Brel48 Slot Connections", eSt_Serial},
        {"Devices Configuration", "Daskel Present", eSt_Bool},
        {nullptr, "Console Options", eSt_Storage},
        {"Console Options", "Interaction Options", eSt_Serial},
        {"Console Options", "Snapshot Options4", eSt_Serial},
        {"Console Options", "Events Active", eSt_Bool},
        {nullptr, "Effects Main Routing 2", eSt_Array},
        {nullptr, "Input Gains", eSt_Serial},
        {nullptr, "Aviom Linked Pair", eSt_Array},
        {nullptr, "Output Routing", eSt_Array},
        {nullptr, "31-Band EQs", eSt_Array},
        {nullptr, "Events List", eSt_Array},
        {nullptr, "All Strips", eSt_Storage},
        {"All Strips", "MicLine Strips", eSt_Array},
        {"All Strips", "Matrix Strips v2.5", eSt_Array},
        {"All Strips", "Online XFade v2.8", eSt_Serial},
        {nullptr, "Misc Settings", eSt_Serial},
        {nullptr, "Input Strip Layout", eSt_Array},
        {nullptr, "RecallSafe v02", eSt_Serial},
        {nullptr, "Snapshot Selection Set 3", eSt_Serial},
        {nullptr, "Last Recalled Snapshot", eSt_Int32},
        {nullptr, "Snapshot List Compressed", eSt_Array},
    };
    for (const Entry& entry : entries)
    {
        const St_Storage* storage =
            entry.mStorage ? Document().FindElement<St_Storage>(entry.mStorage) : &Document();
        ASSERT_NE(storage, nullptr) << entry.mStorage;
        bool found = false;
        // The expected type is a run-time value here, while FindElement takes it as a template
        // argument, so the keys are searched by hand. Name and type must match in the same key;
        // the right name with another type does not count.
        for (const auto& [key, fragment] : *storage)
            found = found || (key.mName == Cmn_String(entry.mKey) && key.mType == entry.mType);
        EXPECT_TRUE(found) << entry.mKey;
    }
    // No preview was started, so the document must not hold this entry.
    EXPECT_EQ(Document().FindElement<St_Serial>("Preview State"), nullptr);
    const St_Storage& description = mDocument.GetDescription();
    EXPECT_NE(description.FindElement<St_String>("Last Known As"), nullptr);
    EXPECT_NE(description.FindElement<St_UInt64>("Last Load Time"), nullptr);
    EXPECT_EQ(description.FindElement<St_String>("File Type")->mValue,
              Cmn_String("Halvorn Kestro File"));
}

TEST_F(DM_ShowDocumentWriter, SelectionRunsAndTheLastRecalledSnapshotKeepTheirForms)
{
    MakeSnapshots("0111001010111");
    SetCurrent(5);
    mConsole->mLastRecalledSnapshotNumber.SetValue(12);
    mConsole->mLastRecalledSnapshotDirty.SetValue(false);
    Write();
    // The leading 5 matches the number given to SetCurrent. The rest are the selected snapshots,
    // counted from 1: a run is written as its first and last number, and a lone snapshot as its
    // negative. The pattern selects 2 to 4, 7, 9 and 11 to 13, giving 2, 4, -7, -9, 11, 13.
    EXPECT_THAT(Words("Snapshot Selection Set 3"), ElementsAre(5, 2, 4, -7, -9, 11, 13));
    // The sign carries the dirty flag: snapshot 12 is stored as -12 while clean and as 12 once
    // dirty.
    EXPECT_EQ(Document().FindElement<St_Int32>("Last Recalled Snapshot")->mValue, -12);
    mConsole->mLastRecalledSnapshotDirty.SetValue(true);
    Write();
    EXPECT_EQ(Document().FindElement<St_Int32>("Last Recalled Snapshot")->mValue, 12);
}

TEST_F(DM_ShowDocumentWriter, CutsLongNamesAndKeepsOnlyTheOutputsAShowRestores)
{
    // The name is set in the second column and is 40 characters long, 9 more than the 31 that are
    // kept.
    mConsole->mRackColumnNames[1].SetValue(DM_Name<31>(std::string(40, 'x').c_str()));
    DM_PatchBayIO plugInOutput;
    plugInOutput.SetFromNthOutput(3);
    DM_OutputUser plugIn;
    plugIn.InitAsPlugInOutput(7, 1);
    DM_PatchBayIO monitorOutput;
    monitorOutput.SetFromNthOutput(4);
    DM_OutputUser monitor;
    monitor.InitAsMonitorBus(eSide_Right);
    DM_OutputAssignments outputs;
    outputs.SetAssignment(plugInOutput, plugIn);
    outputs.SetAssignment(monitorOutput, monitor);
    mConsole->mOutputAssignments.SetValue(outputs);
    Write();
    St_Serial& names = *Document()
                            .FindElement<St_Storage>("Console Options")
                            ->FindElement<St_Serial>("Rack Column Names");
    names.ResetReadPositions();
    Cmn_String first;
    Cmn_String second;
    // Serial values are read in order, so the first column's name has to be taken before the
    // second can be reached.
    ASSERT_TRUE(names.Get(first) && names.Get(second));
    EXPECT_EQ(second, Cmn_String(std::string(31, 'x').c_str()));
    const auto& routing = *Document().FindElement<St_Array<St_Int32>>("Output Routing");
    // Asserted rather than expected, because the indexing below relies on the size.
    ASSERT_EQ(routing.GetSize(), 160u);
    // SetFromNthOutput counts from 1 and the array from 0, so output 3 is at index 2 and output 4
    // at index 3. The plug-in's assignment is written as the default user, while the monitor bus
    // keeps its raw value.
    EXPECT_EQ(static_cast<uint32_t>(routing[2].mValue), DM_OutputUser::cDefault);
    EXPECT_EQ(static_cast<uint32_t>(routing[3].mValue), monitor.GetRaw());
}

// Only the snapshots that changed since the document's last save are compressed again.
TEST_F(DM_ShowDocumentWriter, RecompressesOnlyChangedSnapshotsAndDropsDeletedOnes)
{
    MakeSnapshots("00000");
    Write();
    // Discards the reports of the first write, which had all five snapshots to compress, so that
    // the next check sees only the second write.
    TakeReports();
    Write();
    EXPECT_THAT(TakeReports(), Not(HasSubstr("Updating")));

    mConsole->SetSnapshotName(2, "Renamed");
    Write();
    EXPECT_THAT(TakeReports(), HasSubstr("Updating 1 snapshots"));
    {
        // The lock covers only the resize; the block ends before Write() is called.
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotList()->Resize(3);
    }
    Write();
    EXPECT_THAT(TakeReports(), HasSubstr("Removing 2 snapshots."));
    EXPECT_EQ(Document().FindElement<St_Array<St_Serial>>("Snapshot List Compressed")->GetSize(),
              3u);
    // The dirty counts must shrink along with the compressed list, from five entries to three, so
    // that the two stay the same length.
    EXPECT_EQ(mDocument.GetPrivateStorage()
                  .FindElement<St_Array<St_UInt32>>("Snapshot Dirty Counts")
                  ->GetSize(),
              3u);
}

TEST_F(DM_ShowDocumentWriter, KeepsThePreviewedStateOnlyWhilePreviewing)
{
    MakeSnapshots("1");
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    Write();
    EXPECT_NE(Document().FindElement<St_Serial>("Preview State"), nullptr);
    EXPECT_NE(Document().FindElement<St_Serial>("Offline XFade v2.8"), nullptr);
    mConsole->SetPreviewMode(ePreviewMode_Off);
    Write();
    // The same document held this entry after the previous write, so leaving preview must remove
    // it from the tree; merely not writing it again would leave the old state behind.
    EXPECT_EQ(Document().FindElement<St_Serial>("Preview State"), nullptr);
}
} // namespace
