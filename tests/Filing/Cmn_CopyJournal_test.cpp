// The journal deletes only the very files it recorded: not a file that took a recorded name
// since, not a recorded file that was renamed, and never through a torn last entry; on volumes
// with and without unnamed files.
#include "Filing/Cmn_CopyJournal.h"
#include "LSCmn/Cmn_FS.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_VolumeLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> Names(const std::string& inFolder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Cmn_CopyJournalOn : public testing::TestWithParam<int>
{
};

TEST_P(Cmn_CopyJournalOn, ALaterCopyDeletesOnlyTheRecordedFilesStillThere)
{
    const bool keepsOwnName = GetParam() == Kt::eVolumeLimit_NoExclusiveNaming;
    const std::string root = Kt::FreshFolder("journal" + std::to_string(GetParam()));
    const std::string journal = root + "/Copy.journal";
    std::ofstream(root + "/a.kro.tmp") << "the user's";
    Cmn_String paths[4];
    const bool limited = Kt::RunOnLimitedVolumes(
        GetParam(),
        [&]
        {
            Cmn_CopyJournal killed(journal);
            killed.Begin();
            // Names in the system's text ("Caf\xE9"), on disk in UTF-8.
            const char* targets[4] = {"a.kro", "Caf\xE9.kro", "b.kro", "c.kro"};
            Plt_File::Handle files[4];
            for (int i = 0; i < 4; ++i)
            {
                files[i] =
                    killed.CreateTemporary(Cmn_String(root.c_str()) + "/" + targets[i], paths[i]);
                ASSERT_NE(files[i], Plt_File::cInvalidHandle) << i;
            }
            // The user's "a.kro.tmp" is passed over.
            EXPECT_STREQ(paths[0].c_str(),
                         keepsOwnName ? paths[0].c_str() : (root + "/a.kro.tmp.1").c_str());
            for (Plt_File::Handle file : files)
                Plt_File::Close(file);
        });
    ASSERT_TRUE(limited);
    ASSERT_FALSE(HasFatalFailure());
    const std::string b = Cmn_FS::ToSystemPath(paths[2].c_str());
    const std::string c = Cmn_FS::ToSystemPath(paths[3].c_str());
    // One was concluded under its final name; another's name was taken by a new file while the
    // recorded one still exists elsewhere (a name of the journal's own nobody takes).
    fs::rename(b, root + "/b.kro");
    fs::rename(c, root + "/elsewhere");
    if (!keepsOwnName)
        std::ofstream(c) << "the user's";
    // A torn entry (its end missing) of a file that is there: it is not trusted.
    const std::string torn = root + "/torn";
    std::ofstream(torn) << "x";
    Plt_File::FileIdentity identity{};
    ASSERT_TRUE(Plt_File::GetFileIdentity(torn.c_str(), identity));
    std::ofstream(journal, std::ios::app)
        << identity.mVolume << " " << identity.mIndex << " " << torn.size() << " " << torn;
    // The journal is left as a killed copy leaves it: not ended.
    Cmn_CopyJournal next(journal);
    next.Begin();
    std::vector<std::string> expected = {"Copy.journal", "a.kro.tmp", "b.kro", "elsewhere", "torn"};
    if (!keepsOwnName)
        expected.push_back(fs::path(c).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(root), expected);
    EXPECT_EQ(fs::file_size(journal), 0u);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Cmn_CopyJournalOn,
                         testing::Values(-1, Kt::eVolumeLimit_NoUnnamedFiles,
                                         Kt::eVolumeLimit_NoExclusiveNaming));

// Where the volume has unnamed files nothing is seen before the name, and where it has not, the
// name before the rename is one that no other file has.
TEST(Cmn_CopyJournal, TheTemporaryFileIsSeenOnlyUnderItsName)
{
    const std::string root = Kt::FreshFolder("journal-names");
    for (int limit :
         {-1, int(Kt::eVolumeLimit_NoUnnamedFiles), int(Kt::eVolumeLimit_NoExclusiveNaming)})
        EXPECT_TRUE(Kt::RunOnLimitedVolumes(
            limit,
            [&]
            {
                Cmn_CopyJournal journal(root + "/Copy.journal");
                journal.Begin();
                Cmn_String path;
                const Plt_File::Handle file =
                    journal.CreateTemporary((root + "/x.kro").c_str(), path);
                ASSERT_NE(file, Plt_File::cInvalidHandle) << limit;
                const std::string name = fs::path(path.c_str()).filename().string();
                if (limit == Kt::eVolumeLimit_NoExclusiveNaming)
                    EXPECT_EQ(name.substr(0, 10), "x.kro.tmp~") << name;
                else
                    EXPECT_EQ(name, "x.kro.tmp") << limit;
                EXPECT_EQ(Names(root), (std::vector<std::string>{"Copy.journal", name})) << limit;
                Plt_File::Close(file);
                fs::remove(path.c_str());
                journal.End();
            }));
}

TEST(Cmn_CopyJournal, OneHandlerAtATimeKeepsTheJournal)
{
    const std::string root = Kt::FreshFolder("journal-busy");
    const std::string journal = root + "/Copy.journal";
    Cmn_CopyJournal first(journal);
    first.Begin();
    Cmn_String path;
    const Plt_File::Handle file = first.CreateTemporary((root + "/a").c_str(), path);
    ASSERT_NE(file, Plt_File::cInvalidHandle);
    Plt_File::Close(file);
    // A second handler copies without the journal and leaves the first one's files alone.
    Cmn_CopyJournal second(journal);
    second.Begin();
    EXPECT_TRUE(fs::exists(path.c_str()));
    EXPECT_GT(fs::file_size(journal), 0u);
    first.End();
    EXPECT_EQ(fs::file_size(journal), 0u);
}
} // namespace
