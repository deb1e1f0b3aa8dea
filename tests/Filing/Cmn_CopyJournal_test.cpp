// The journal deletes only the very files it recorded: not a file that took a recorded name
// since, not a recorded file that was renamed, and never through a torn last entry.
#include "Filing/Cmn_CopyJournal.h"
#include "LSCmn/Cmn_FS.h"
#include "tests/Filing/Kt_CopyTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
Plt_File::Handle Create(const std::string& inPath)
{
    return Plt_File::Open(inPath.c_str(), Plt_File::cGenericWrite, 0, Plt_File::cCreateNew, 0);
}

TEST(Cmn_CopyJournal, ALaterCopyDeletesOnlyTheRecordedFilesStillThere)
{
    const std::string root = Kt::FreshFolder("journal");
    const std::string journal = root + "/Copy.journal";
    // Names in the system's text ("Caf\xE9"), on disk in UTF-8.
    const std::string left = root + "/Caf\xC3\xA9.kro.tmp";
    const std::string renamed = root + "/b.kro.tmp";
    const std::string taken = root + "/c.kro.tmp";
    {
        Cmn_CopyJournal killed(journal);
        killed.Begin();
        Plt_File::Handle files[3];
        const Cmn_String names[3] = {Cmn_String(root.c_str()) + "/Caf\xE9.kro.tmp", renamed.c_str(),
                                     taken.c_str()};
        for (int i = 0; i < 3; ++i)
        {
            files[i] = Create(Cmn_FS::ToSystemPath(names[i].c_str()));
            ASSERT_NE(files[i], Plt_File::cInvalidHandle) << i;
            killed.Record(files[i], names[i]);
        }
        // One was concluded under its final name; another's name was taken by a new file while
        // the recorded one still exists elsewhere.
        fs::rename(renamed, root + "/b.kro");
        fs::rename(taken, root + "/elsewhere");
        std::ofstream(taken) << "the user's";
        for (Plt_File::Handle file : files)
            Plt_File::Close(file);
        // A torn entry (its end missing) of a file that is there: it is not trusted.
        const std::string torn = root + "/torn";
        std::ofstream(torn) << "x";
        Plt_File::FileIdentity identity{};
        ASSERT_TRUE(Plt_File::GetFileIdentity(torn.c_str(), identity));
        std::ofstream(journal, std::ios::app)
            << identity.mVolume << " " << identity.mIndex << " " << torn.size() << " " << torn;
        // The journal is left as a killed copy leaves it: not ended.
    }
    Cmn_CopyJournal next(journal);
    next.Begin();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(root + "/b.kro"));
    EXPECT_TRUE(fs::exists(taken));
    EXPECT_TRUE(fs::exists(root + "/elsewhere"));
    EXPECT_TRUE(fs::exists(root + "/torn"));
    EXPECT_EQ(fs::file_size(journal), 0u);
}

TEST(Cmn_CopyJournal, OneHandlerAtATimeKeepsTheJournal)
{
    const std::string root = Kt::FreshFolder("journal-busy");
    const std::string journal = root + "/Copy.journal";
    Cmn_CopyJournal first(journal);
    first.Begin();
    const std::string path = root + "/a.tmp";
    const Plt_File::Handle file = Create(path);
    ASSERT_NE(file, Plt_File::cInvalidHandle);
    first.Record(file, path.c_str());
    Plt_File::Close(file);
    // A second handler copies without the journal and leaves the first one's files alone.
    Cmn_CopyJournal second(journal);
    second.Begin();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(journal), 0u);
    first.End();
    EXPECT_EQ(fs::file_size(journal), 0u);
}
} // namespace
