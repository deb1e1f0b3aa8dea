// Show files saved from a console and loaded into it: the save's refusals and its background
// save, the files a load refuses (leaving the console as it was), the versions it takes and the
// notices they raise, and the restart into a show made for another configuration.
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "tests/Mixcore/Kt_SubsystemFakes.h"
#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace
{
using testing::HasSubstr;
using testing::IsEmpty;

std::string ReadBytes(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

class DM_ShowFile : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Kt::ConfigureShowConsole(*mConsole);
        mPath = Kt::HomeFolder() + "/Shows/Tour.kro";
        std::filesystem::create_directories(Kt::HomeFolder() + "/Shows");
        mAutoSaver.SetAutoSavePath((Kt::HomeFolder() + "/AutoSave.kro").c_str());
        mConsole->SetAutoSaver(&mAutoSaver);
        TakeReports();
    }
    void TearDown() override
    {
        mConsole->SetAutoSaver(nullptr);
        Kt::SnapshotConsole::TearDown();
    }

    ESaveResult Save(bool inReplace = true, bool inImmediate = true, bool inAbortable = false,
                     const std::string& inPath = "")
    {
        DM_ShowFileSaveRequest request;
        request.mPath = (inPath.empty() ? mPath : inPath).c_str();
        request.mReplace = inReplace;
        request.mImmediate = inImmediate;
        request.mAbortable = inAbortable;
        return mConsole->SaveToShowFile(request);
    }
    ELoadResult Load(ELoadOperation inOperation = eLoadOperation_Manual,
                     const std::string& inPath = "")
    {
        const bool command = inOperation == eLoadOperation_Manual;
        return mConsole->LoadFromShowFile(inOperation, (inPath.empty() ? mPath : inPath).c_str(),
                                          cLoadFlags_WholeShow, command, command, mStatus);
    }
    // The saved show rewritten with its description changed by inChange.
    void Rewrite(const std::function<void(LS_ShowFile&)>& inChange)
    {
        LS_ShowFile show;
        show.SetPath(mPath.c_str());
        ASSERT_EQ(show.Load(false), eSTResult_Success);
        inChange(show);
        DM_SaveParameters parameters;
        ASSERT_EQ(show.ImmediateSave(&parameters), eSTResult_Success);
    }
    std::vector<std::string> Changes(const Kt::ConsoleValues& inBefore)
    {
        return Kt::DifferingProperties(*mConsole, inBefore, Kt::CaptureValues());
    }

    // Completes the background saves.
    Cmn_EventManager mManager;
    Kt::Journal mJournal;
    Kt::FakeAutoSaver mAutoSaver{mJournal};
    std::string mPath;
    int32_t mStatus = -1;
};

// A show is only saved over an existing file when the request says so; otherwise the file stays
// as it was and the save fails.
TEST_F(DM_ShowFile, ASaveReplacesAShowOnlyWhenAsked)
{
    Kt::DressShow(*mConsole, 1);
    ASSERT_EQ(Save(false), eSaveResult_Saved);
    const std::string saved = ReadBytes(mPath);
    Kt::DressShow(*mConsole, 2);
    TakeReports();
    EXPECT_EQ(Save(false), eSaveResult_Failed);
    EXPECT_THAT(TakeReports(), HasSubstr("SaveToShowFile failed with exception #2."));
    EXPECT_EQ(ReadBytes(mPath), saved);
    EXPECT_EQ(Save(true), eSaveResult_Saved);
    EXPECT_NE(ReadBytes(mPath), saved);
}

// A save on the background thread: an abortable save meanwhile gives up at once, any other one
// waits for it; each leaves a whole show that loads.
TEST_F(DM_ShowFile, ABackgroundSaveIsWaitedForOrLeftAlone)
{
    Kt::DressShow(*mConsole, 1);
    const Kt::ConsoleValues first = Kt::CaptureValues();
    ASSERT_EQ(Save(true, false), eSaveResult_Saved);
    ASSERT_TRUE(mConsole->mSaveDocument.IsBackgroundSaving());
    Kt::DressShow(*mConsole, 2);
    EXPECT_EQ(Save(true, true, true), eSaveResult_NotSaved);
    EXPECT_TRUE(mConsole->mSaveDocument.IsBackgroundSaving());
    ASSERT_TRUE(mConsole->CompleteBackgroundSave());
    EXPECT_FALSE(mConsole->mSaveDocument.IsBackgroundSaving());

    ASSERT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_THAT(
        Kt::DifferingProperties(*mConsole, first, Kt::CaptureValues(), Kt::LoadResets(*mConsole)),
        IsEmpty());

    Kt::DressShow(*mConsole, 2);
    ASSERT_EQ(Save(true, false), eSaveResult_Saved);
    Kt::DressShow(*mConsole, 3);
    // A save that may not give up completes the pending one first, then writes its own.
    const Kt::ConsoleValues third = Kt::CaptureValues();
    ASSERT_EQ(Save(), eSaveResult_Saved);
    EXPECT_FALSE(mConsole->mSaveDocument.IsBackgroundSaving());
    Kt::DressShow(*mConsole, 1);
    ASSERT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_THAT(
        Kt::DifferingProperties(*mConsole, third, Kt::CaptureValues(), Kt::LoadResets(*mConsole)),
        IsEmpty());
}

// A background save over a show keeps the show it replaces as a history copy named by the
// comments gathered; its completion offers the copy to the clients with its undo description,
// until a load finds the copy gone.
TEST_F(DM_ShowFile, ABackgroundSavesHistoryCopyIsOfferedUntilItIsGone)
{
    ASSERT_EQ(Save(), eSaveResult_Saved);
    mConsole->AddHistoryComment(Cmn_String("renaming snapshot 3"), eLoadFlag_SnapshotList, false);
    DM_ShowFileSaveRequest request;
    request.mPath = mPath.c_str();
    request.mReplace = true;
    request.mImmediate = false;
    request.mWithHistory = true;
    ASSERT_EQ(mConsole->SaveToShowFile(request), eSaveResult_Saved);
    ASSERT_TRUE(mConsole->CompleteBackgroundSave());

    const std::string undo = "Snapshots list prior to renaming snapshot 3.";
    EXPECT_EQ(std::string(mConsole->mUndoDescription.GetValue().mText), undo);
    ASSERT_EQ(mConsole->GetHistoryList().size(), 1u);
    // The file system names the copy in UTF-8.
    const std::string copy = mConsole->GetHistoryList()[0].mPath.ToUTF8().c_str();
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    EXPECT_THAT(TakeReports(), HasSubstr("(Console state prior to renaming snapshot 3.)\r\n"));

    std::filesystem::remove(copy);
    ASSERT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_THAT(mConsole->GetHistoryList(), IsEmpty());
    EXPECT_EQ(std::string(mConsole->mUndoDescription.GetValue().mText), "");
}

// A file the load cannot use is refused with its result and status, and the console is as it was.
TEST_F(DM_ShowFile, AFileALoadCannotUseLeavesTheConsoleAsItWas)
{
    Kt::DressShow(*mConsole, 1);
    ASSERT_EQ(Save(), eSaveResult_Saved);
    const std::string show = ReadBytes(mPath);
    struct Row
    {
        const char* mName;
        std::function<void()> mMake;
        ELoadResult mResult;
        int32_t mStatus;
    };
    const Row rows[] = {
        {"missing", [&] { std::filesystem::remove(mPath); }, eLoadResult_NoFile, 0},
        {"not a document", [&] { WriteBytes(mPath, "This is no show at all.\n"); },
         eLoadResult_NotAShowFile, 0},
        {"truncated", [&] { WriteBytes(mPath, show.substr(0, show.size() / 2)); },
         eLoadResult_NotAShowFile, 0},
        {"another kind",
         [&]
         {
             WriteBytes(mPath, show);
             Rewrite([](LS_ShowFile& ioShow)
                     { ioShow.GetFileTypeElement()->mValue = kScopeSetPresetFileType; });
         },
         eLoadResult_NotAShowFile, eShowFileStatus_NotAShowFile},
        {"a development build",
         [&]
         {
             WriteBytes(mPath, show);
             Rewrite([](LS_ShowFile& ioShow) { ioShow.GetFileVersionElement()->mValue = 19; });
         },
         eLoadResult_VersionNotSupported, eShowFileStatus_NoLongerSupported},
        {"too recent",
         [&]
         {
             WriteBytes(mPath, show);
             Rewrite(
                 [](LS_ShowFile& ioShow)
                 {
                     ioShow.GetFileVersionElement()->mValue = 0x4000001;
                     ioShow.GetPartialSupportVersionElement()->mValue = 0x4000001;
                 });
         },
         eLoadResult_VersionNotSupported, eShowFileStatus_TooRecent},
        {"a folder",
         [&]
         {
             std::filesystem::remove(mPath);
             std::filesystem::create_directory(mPath);
         },
         eLoadResult_Unreadable, 0},
    };
    for (const Row& row : rows)
    {
        row.mMake();
        Kt::DressShow(*mConsole, 2);
        const Kt::ConsoleValues before = Kt::CaptureValues();
        const auto lists = Kt::CaptureLists(*mConsole);
        SCOPED_TRACE(row.mName);
        EXPECT_EQ(Load(), row.mResult);
        EXPECT_EQ(mStatus, row.mStatus);
        EXPECT_THAT(Changes(before), IsEmpty());
        EXPECT_EQ(Kt::FirstDifference(lists, Kt::CaptureLists(*mConsole)), "");
        EXPECT_EQ(mConsole->mCurrentLoadOperation, eLoadOperation_NotLoading);
    }
    std::filesystem::remove(mPath);
}

// The versions a load takes, and what it tells of them: a show before 2.9 raises the conversion
// notice, a newer one that this software reads only in part says so.
TEST_F(DM_ShowFile, AnOlderOrNewerShowLoadsWithItsNotice)
{
    struct Row
    {
        int32_t mVersion;
        int32_t mFullSupport;
        int32_t mStatus;
        int32_t mNotice;
    };
    const Row rows[] = {
        {cKestroFileVersion_Current, cKestroFileVersion_Current, eShowFileStatus_Current, 0},
        {cKestroFileVersion_2_9, cKestroFileVersion_2_9, eShowFileStatus_Older, 0},
        {cKestroFileVersion_2_8_5, cKestroFileVersion_2_8_5, eShowFileStatus_Older, 0x01},
        {0x3010001, cKestroFileVersion_Current, eShowFileStatus_Newer, 0},
        {0x3010001, 0x3010001, eShowFileStatus_NewerPartlySupported, 0x04},
    };
    Kt::DressShow(*mConsole, 1);
    ASSERT_EQ(Save(), eSaveResult_Saved);
    for (const Row& row : rows)
    {
        Rewrite(
            [&](LS_ShowFile& ioShow)
            {
                ioShow.GetFileVersionElement()->mValue = row.mVersion;
                ioShow.GetFullSupportVersionElement()->mValue = row.mFullSupport;
            });
        DM_ShowFileConversionFlags(*mConsole).SetValue(0);
        SCOPED_TRACE(row.mVersion);
        EXPECT_EQ(Load(), eLoadResult_Loaded);
        EXPECT_EQ(mStatus, row.mStatus);
        EXPECT_EQ(DM_ShowFileConversionFlags(*mConsole).GetValue(), row.mNotice);
    }
}

// A manual load names the show in the history and makes it the current show.
TEST_F(DM_ShowFile, AManualLoadMakesTheShowCurrentAndNamesItInTheHistory)
{
    ASSERT_EQ(Save(), eSaveResult_Saved);
    DM_HistoryDescription discarded;
    mConsole->MakeHistoryDescription(discarded);
    ASSERT_EQ(Load(), eLoadResult_Loaded);
    DM_HistoryDescription history;
    ASSERT_TRUE(mConsole->MakeHistoryDescription(history));
    EXPECT_THAT(history.mComment.c_str(),
                HasSubstr("loading the show \"Tour\" in the folder \"Shows\""));
    EXPECT_EQ(mConsole->mCurrentShow.mPath, Cmn_String(mPath.c_str()));
    EXPECT_EQ(mConsole->mLoadedShows.size(), 1u);
    EXPECT_EQ(std::string(mConsole->mLastKnownAs.GetValue().mText) + ".kro", mPath);
}

// In test mode with the checks on, the parameter images are checked after an immediate save and
// after a manual load; not after a background save or a load of the auto-saved settings.
TEST_F(DM_ShowFile, TheImagesAreCheckedAfterAnImmediateSaveAndAManualLoad)
{
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Param Image Consistency Checks", int32_t{1}));
    Cmn_TestSupport::SetTestModeLevel(1);
    int checks = 0;
    DM_ParameterImageCheck check(
        [&checks]
        {
            ++checks;
            return 0;
        });
    const struct
    {
        const char* mCase;
        std::function<bool()> mStep;
        int mChecks;
    } rows[] = {
        {"immediate save", [this] { return Save() == eSaveResult_Saved; }, 1},
        {"background save",
         [this]
         { return Save(true, false) == eSaveResult_Saved && mConsole->CompleteBackgroundSave(); },
         0},
        {"manual load", [this] { return Load() == eLoadResult_Loaded; }, 1},
        {"auto-saved settings",
         [this] { return Load(eLoadOperation_AutoSaved) == eLoadResult_Loaded; }, 0},
    };
    for (const auto& row : rows)
    {
        checks = 0;
        EXPECT_TRUE(row.mStep()) << row.mCase;
        EXPECT_EQ(checks, row.mChecks) << row.mCase;
    }
    Cmn_TestSupport::SetTestModeLevel(0);
}

// A show made for another configuration is not loaded into this one: it becomes the auto-saved
// settings, marked as the user's load, the next start takes its configuration, and the software
// restarts; the restarted console loads the auto-saved settings and holds the show under its name.
TEST_F(DM_ShowFile, AShowForAnotherConfigurationRestartsIntoIt)
{
    Kt::DressShow(*mConsole, 1);
    const Kt::ConsoleValues show = Kt::CaptureValues();
    const CME_ConfigDescriptor configuration = mConsole->mConfiguration.GetValue();
    ASSERT_EQ(Save(), eSaveResult_Saved);
    Kt::ConfigureShowConsole(*mConsole, 32);
    Kt::DressShow(*mConsole, 2);
    const Kt::ConsoleValues running = Kt::CaptureValues();

    EXPECT_EQ(Load(), eLoadResult_Loaded);
    EXPECT_THAT(TakeReports(), HasSubstr("We need to restart to change the system configuration"));
    EXPECT_THAT(Changes(running), IsEmpty());
    EXPECT_EQ(mJournal.Count("auto-saver disabled"), 1);
    int32_t disabled = 0;
    EXPECT_TRUE(Cmn_Registry(Cmn_Preferences::Registry, "DM Settings")
                    .Read("Disable Shut Down History", disabled));
    EXPECT_EQ(disabled, 1);
    CME_ConfigDescriptor next{};
    ASSERT_TRUE(next.ReadFromRegistry());
    EXPECT_EQ(next.mNumChannels, configuration.mNumChannels);
    LS_ShowFile saved;
    saved.SetPath(mAutoSaver.GetAutoSavePath());
    ASSERT_EQ(saved.LoadDescription(), eSTResult_Success);
    St_Storage& description = saved.GetDescription();
    EXPECT_EQ(description.FindElement<St_String>("Last Known As")->mValue,
              Cmn_String(mPath.c_str()));
    EXPECT_TRUE(description.FindElement<St_Bool>("Manual Load")->mValue);

    // After the restart, in the show's configuration.
    Kt::ConfigureShowConsole(*mConsole, configuration.mNumChannels);
    ASSERT_EQ(Load(eLoadOperation_AutoSaved, mAutoSaver.GetAutoSavePath().c_str()),
              eLoadResult_Loaded);
    EXPECT_THAT(
        Kt::DifferingProperties(*mConsole, show, Kt::CaptureValues(), Kt::LoadResets(*mConsole)),
        IsEmpty());
    EXPECT_EQ(mConsole->mCurrentShow.mPath, Cmn_String(mPath.c_str()));
    EXPECT_EQ(std::string(mConsole->mLastKnownAs.GetValue().mText) + ".kro", mPath);

    // The auto-saved settings saved by this console keep the show's name for the next start.
    const std::string autoSaved = mAutoSaver.GetAutoSavePath().c_str();
    ASSERT_EQ(Save(true, true, false, autoSaved), eSaveResult_Saved);
    mConsole->mCurrentShow = {};
    ASSERT_EQ(Load(eLoadOperation_AutoSaved, autoSaved), eLoadResult_Loaded);
    EXPECT_EQ(mConsole->mCurrentShow.mPath, Cmn_String(mPath.c_str()));
}
} // namespace
