// A monitored collection follows changes made outside the program: the folder's notice reaches
// the event manager's thread and the rescan tells the observers.
#include "Filing/FL_Collection.h"
#include "LSCmn/Cmn_EventManager.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_FilingObserver.h"
#include "tests/Filing/Kt_VolumeLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace
{
TEST(FL_LiveUpdate, OutsideCreatesRenamesAndDeletesReachTheObservers)
{
    Cmn_EventManager manager;
    const std::string root = Kt::FreshFolder("live");
    fs::create_directory(root + "/Sub");
    FL_Collection* folder = FL_Collection::Create(root.c_str());
    ASSERT_NE(folder, nullptr);
    new Kt::FilingObserver(folder);
    folder->SetWatchSubtree(true);
    folder->SetNewObjectCallback(&Kt::AdoptObject, 0);
    ASSERT_TRUE(folder->StartLiveUpdate());
    Kt::FilingLog().clear();

    std::ofstream(root + "/new.kro") << "x";
    EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return folder->FindItem("new.kro") != nullptr; }));
    // The collection hears of its folder's notice before the rescan.
    EXPECT_TRUE(Kt::Logged("live:Changed"));
    fs::rename(root + "/new.kro", root + "/old.kro");
    EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return Kt::Logged("new.kro:Removed"); }));
    EXPECT_NE(folder->FindItem("old.kro"), nullptr);
    fs::remove(root + "/old.kro");
    EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return Kt::Logged("old.kro:Removed"); }));
    // With the subtree watched, a change below is noticed too.
    Kt::FilingLog().clear();
    std::ofstream(root + "/Sub/deep.kro") << "x";
    EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return Kt::Logged("live:Changed"); }));

    // The folder gone: monitoring ends and says so, and the lists empty.
    Kt::FilingLog().clear();
    fs::remove_all(root);
    EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return Kt::Logged("live:LiveUpdateLost"); }));
    EXPECT_FALSE(folder->IsLiveUpdating());
    EXPECT_EQ(folder->mItems.size() + folder->mCollections.size(), 0u);
    folder->Destroy();
    Kt::FilingLog().clear();
}

TEST(FL_LiveUpdate, AFolderThatCannotBeWatchedIsScannedOnceAndReportsFalse)
{
    Cmn_EventManager manager;
    const std::string root = Kt::FreshFolder("unwatched");
    std::ofstream(root + "/a.kro") << "x";
    FL_Collection* folder = FL_Collection::Create(root.c_str());
    ASSERT_NE(folder, nullptr);
    bool started = true;
    ASSERT_TRUE(Kt::RunOnLimitedVolumes(Kt::eVolumeLimit_NoFolderWatch,
                                        [&]
                                        {
                                            folder->SetNewObjectCallback(&Kt::AdoptObject, 0);
                                            started = folder->StartLiveUpdate();
                                        }));
    EXPECT_FALSE(started);
    EXPECT_FALSE(folder->IsLiveUpdating());
    EXPECT_NE(folder->FindItem("a.kro"), nullptr);
    folder->Destroy();
    Kt::FilingLog().clear();
}
} // namespace
