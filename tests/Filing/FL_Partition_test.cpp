// The partition collection lists the present volumes of its drive kinds and follows them by
// their identities; the observatory rescans on device changes, once per burst.
#include "Filing/FL_Observatory.h"
#include "Filing/FL_Partition.h"
#include "LSCmn/Cmn_EventManager.h"
#include "tests/Filing/Kt_FilingObserver.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Joins name and identification with a bar, in the collection's own order, so a comparison with a
// list of strings checks the order of the volumes as well as their contents.
std::vector<std::string> Partitions(const FL_Collection& inCollection)
{
    std::vector<std::string> partitions;
    for (const FL_Collection* partition : inCollection.mCollections)
        partitions.push_back(std::string(partition->GetName().c_str()) + "|" +
                             partition->GetIdentification().c_str());
    return partitions;
}

TEST(FL_PartitionCollection, ListsThePresentVolumesByIdentityAndFollowsThem)
{
    Kt_DriveTable drives;
    const std::string c = drives.Root('C');
    const std::string e = drives.Add('E', "", ePlt_DriveType_Removable);
    // The serial shows up in the identity in plain hexadecimal, without a prefix: 0x1234abcd
    // becomes the trailing "1234abcd", while a drive left alone ends in 0.
    drives.Find('E')->mSerial = 0x1234abcd;
    const std::string f = drives.Add('F', "", ePlt_DriveType_Removable, true);
    const std::string g = drives.Add('G', "", ePlt_DriveType_CDROM, true, false);
    const std::string h = drives.Add('H', "Data");
    FL_PartitionCollection all(eFL_DriveKind_Fixed | eFL_DriveKind_Removable | eFL_DriveKind_CDROM);
    // An identity is root, label and serial joined by dashes. H with the label Data gives its root
    // plus "-Data-0"; C has no label, so two dashes meet, as in "--0". The callback gives each
    // object an observer, without which no "Removed" line would reach the log.
    all.ScanWithCallback(&Kt::AdoptObject, 0);
    // In label order; made-up labels never enter the identity; the CD-ROM drive has no disc.
    EXPECT_EQ(Partitions(all),
              (std::vector<std::string>{"Data|" + h + "-Data-0", "Disk " + c + "|" + c + "--0",
                                        "Disk " + f + "|" + f + "--0",
                                        "USB Disk " + e + "|" + e + "--1234abcd"}));
    // By its label, in any case.
    FL_Object* found = all.FindObject(("USB DISK " + e).c_str());
    ASSERT_NE(found, nullptr);
    FL_Partition* usb = found->AsPartition();
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->GetDriveKind(), eFL_DriveKind_Removable);
    EXPECT_STREQ(usb->GetFullPath().c_str(), e.c_str());
    EXPECT_TRUE(all.FindObject(("Disk " + f).c_str())->GetFileAttributes() &
                Plt_File::cAttributeReadOnly);
    EXPECT_EQ(all.FindItem("Data"), nullptr);
    // Drops the lines of the first scan, so that whatever is found below came from the second one.
    Kt::FilingLog().clear();

    // A disc comes, a stick is replaced by another with the same (no) label, a drive goes.
    drives.Find('G')->mVolumeReadable = true;
    // The label stays empty and the root stays the same, so the serial alone tells the two sticks
    // apart. The old object is reported as removed and a new one ending in "--99" takes its place
    // under the same name.
    drives.Find('E')->mSerial = 0x99;
    drives.Remove('H');
    all.Scan();
    EXPECT_TRUE(Kt::Logged("Data:Removed"));
    EXPECT_TRUE(Kt::Logged("USB Disk " + e + ":Removed"));
    EXPECT_EQ(Partitions(all), (std::vector<std::string>{"CD-ROM " + g + "|" + g + "--0",
                                                         "Disk " + c + "|" + c + "--0",
                                                         "Disk " + f + "|" + f + "--0",
                                                         "USB Disk " + e + "|" + e + "--99"}));

    // Only the kinds asked for.
    FL_PartitionCollection removable(eFL_DriveKind_Removable);
    removable.ScanWithCallback(&Kt::AdoptObject, 0);
    // E and F are left: C is fixed, G is a CD-ROM drive and H has gone from the table.
    EXPECT_EQ(removable.mCollections.size(), 2u);
    removable.RemoveAll();
    all.RemoveAll();
    Kt::FilingLog().clear();
}

TEST(FL_PartitionCollection, ARenameRelabelsTheVolumeAndTheNextScanSeesANewIdentity)
{
    Kt_DriveTable drives;
    const std::string e = drives.Add('E', "Old", ePlt_DriveType_Removable);
    FL_PartitionCollection removable(eFL_DriveKind_Removable);
    removable.ScanWithCallback(&Kt::AdoptObject, 0);
    ASSERT_EQ(removable.mCollections.size(), 1u);
    FL_Collection* old = removable.mCollections[0];
    // The new label goes to the drive table, which notes the pair of letter and label, while the
    // collection still holds the object made for "Old".
    ASSERT_TRUE(removable.mCollections.Rename(0, "New"));
    EXPECT_EQ(drives.mLabelsSet, (std::vector<std::pair<char, std::string>>{{'E', "New"}}));
    // Kept until the next scan, which replaces it.
    EXPECT_EQ(removable.mCollections[0], old);
    Kt::FilingLog().clear();
    removable.Scan();
    EXPECT_TRUE(Kt::Logged("Old:Removed"));
    // The label is part of the identity, so "-Old-0" turns into "-New-0" although root and serial
    // did not change. That is why the scan replaces the object instead of renaming it.
    EXPECT_EQ(Partitions(removable), (std::vector<std::string>{"New|" + e + "-New-0"}));
    removable.RemoveAll();
    Kt::FilingLog().clear();
}

// A collection that counts its scans.
class CountingCollection : public FL_Collection
{
public:
    // The comma operator counts first and then yields true, so each call reports success without
    // looking at a drive.
    bool Scan() override { return ++mScans, true; }
    int mScans = 0;
};

TEST(FL_Observatory, ABurstOfDeviceChangesRescansOnceAndASuspensionKeepsThem)
{
    Cmn_EventManager manager;
    CountingCollection changes, periodic, none;
    ASSERT_TRUE(gFL_Observatory->RegisterCollection(&changes, eFL_ObservatoryOption_DeviceChange));
    ASSERT_TRUE(gFL_Observatory->RegisterCollection(&periodic, eFL_ObservatoryOption_Periodic));
    ASSERT_TRUE(gFL_Observatory->RegisterCollection(&none, EFL_ObservatoryOptionFlag(0)));
    // A collection can be registered once; a second attempt is refused even with other options,
    // and the first registration, without options, stays in force.
    EXPECT_FALSE(gFL_Observatory->RegisterCollection(&none, eFL_ObservatoryOption_DeviceChange));
    // Three changes stamped before the rescan that the first began: one rescan.
    const uint32_t stamp = FL_ObservatoryInternals::GetTickCount() - 1;
    // The stamp lies one tick back. The first call rescans at once, and the other two carry a
    // stamp older than that rescan's start, so it already covers them.
    for (int i = 0; i < 3; ++i)
        gFL_Observatory->OnDeviceChange(stamp);
    const int afterBurst = changes.mScans;
    EXPECT_EQ(afterBurst, 1);
    // One stamped after it: another.
    gFL_Observatory->OnDeviceChange(FL_ObservatoryInternals::GetTickCount());
    EXPECT_EQ(changes.mScans, afterBurst + 1);
    // Neither count can be negative, so a sum of zero shows that both collections were left alone.
    EXPECT_EQ(periodic.mScans + none.mScans, 0);

    // Held back: none until the last release, then one; a release without changes: none.
    gFL_Observatory->SuspendDeviceChanges(true);
    // Suspensions nest: two calls with true need two with false before changes get through again.
    gFL_Observatory->SuspendDeviceChanges(true);
    // The largest stamp possible, so that no earlier rescan counts as having covered it and the
    // suspension alone holds the change back.
    gFL_Observatory->OnDeviceChange(UINT32_MAX);
    gFL_Observatory->OnDeviceChange(UINT32_MAX);
    gFL_Observatory->SuspendDeviceChanges(false);
    EXPECT_EQ(changes.mScans, afterBurst + 1);
    gFL_Observatory->SuspendDeviceChanges(false);
    EXPECT_EQ(changes.mScans, afterBurst + 2);
    gFL_Observatory->SuspendDeviceChanges(true);
    gFL_Observatory->SuspendDeviceChanges(false);
    EXPECT_EQ(changes.mScans, afterBurst + 2);
    // The collections live on this stack frame and the observatory outlives it, so each must be
    // taken out before the test returns.
    for (FL_Collection* collection :
         {static_cast<FL_Collection*>(&changes), static_cast<FL_Collection*>(&periodic),
          static_cast<FL_Collection*>(&none)})
        EXPECT_TRUE(gFL_Observatory->UnregisterCollection(collection));
    EXPECT_FALSE(gFL_Observatory->UnregisterCollection(&none));
}

// The drives of the mounts below a folder in the calling thread's mount table, as removable
// drives: what the machine's table shows of a memory stick, for volumes a test may mount.
class MountedDrives : public Plt_DriveTable
{
public:
    // Installs itself while the members are initialised and keeps the table it displaced. The
    // destructor puts that one back, so nested instances have to end in reverse order.
    explicit MountedDrives(std::string inBase)
        : mBase(std::move(inBase)), mPrevious(Plt_SetDriveTable(this))
    {
    }
    ~MountedDrives() override { Plt_SetDriveTable(mPrevious); }
    std::vector<Plt_Drive> GetDrives() override
    {
        // A mount namespace can belong to one thread. The process-wide table would show the main
        // thread's mounts, so this reads that of whichever thread calls.
        std::ifstream table("/proc/thread-self/mountinfo");
        std::vector<Plt_Drive> drives;
        for (std::string line; std::getline(table, line);)
        {
            std::istringstream fields(line);
            std::string id, parent, numbers, root, point;
            fields >> id >> parent >> numbers >> root >> point;
            // The base itself is no drive, just what is mounted below it. Letters go by position,
            // so mounts on b, c and d become E, F and G. The mount's id serves as the serial,
            // which lets a different mount on the same point pass for a different volume.
            if (point.rfind(mBase, 0) == 0 && point != mBase)
                drives.push_back({static_cast<char>('E' + drives.size()), point + "/",
                                  ePlt_DriveType_Removable, "", false, true,
                                  static_cast<uint32_t>(std::stoul(id))});
        }
        return drives;
    }
    bool SetLabel(char, const std::string&) override { return false; }

private:
    std::string mBase;
    Plt_DriveTable* mPrevious;
};

class CountingPartitions : public FL_PartitionCollection
{
public:
    CountingPartitions() : FL_PartitionCollection(eFL_DriveKind_Removable) {}
    bool Scan() override { return ++mScans, FL_PartitionCollection::Scan(); }
    int mScans = 0;
};

TEST(FL_Observatory, AMountAddsAVolumeAndItsUnmountRemovesIt)
{
    const std::string base = Kt::HomeFolder() + "/mounts";
    for (const char* point : {"a", "b", "c", "d"})
        fs::create_directories(base + "/" + point);
    // The namespace made here belongs to this thread and goes with it, along with the mounts in
    // it. A skip or a failed ASSERT leaves just the lambda, and the join still follows.
    std::thread(
        [&]
        {
            if (unshare(CLONE_NEWNS) != 0)
            {
                // Only a user other than root is excused; root being refused counts as a failure.
                if (errno == EPERM && geteuid() != 0)
                    GTEST_SKIP() << "mounting needs root";
                FAIL() << "no mount namespace: " << std::strerror(errno);
            }
            // A new namespace inherits shared propagation, so without this step the mounts below
            // could spread back to the machine's own table.
            ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
            MountedDrives drives(base);
            Cmn_EventManager manager;
            CountingPartitions* volumes = new CountingPartitions;
            // Has to come before the live update starts, so that volumes found by it get an
            // observer to log their removal.
            volumes->SetNewObjectCallback(&Kt::AdoptObject, 0);
            ASSERT_TRUE(volumes->StartLiveUpdate());
            EXPECT_EQ(volumes->mCollections.size(), 0u);

            ASSERT_EQ(mount("kestro-stick", (base + "/a").c_str(), "tmpfs", 0, nullptr), 0);
            EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return volumes->mCollections.size() == 1; }));
            ASSERT_EQ(umount((base + "/a").c_str()), 0);
            // The volume has no label, so its name is built from the root, including the slash
            // that GetDrives appends to the mount point.
            EXPECT_TRUE(Kt::ServeUntil(manager, [&]
                                       { return Kt::Logged("USB Disk " + base + "/a/:Removed"); }));
            EXPECT_EQ(volumes->mCollections.size(), 0u);

            // A burst: one rescan, or a second when the watch saw the last of it only after
            // the first began.
            const int before = volumes->mScans;
            for (const char* point : {"b", "c", "d"})
                ASSERT_EQ(mount("kestro-stick", (base + "/" + point).c_str(), "tmpfs", 0, nullptr),
                          0);
            EXPECT_TRUE(Kt::ServeUntil(manager, [&] { return volumes->mCollections.size() == 3; }));
            // One more turn of the events gives a rescan that is still waiting the chance to run
            // and be counted.
            manager.ProcessOneEvent(0);
            EXPECT_LE(volumes->mScans - before, 2);
            volumes->Destroy();
            Kt::FilingLog().clear();
        })
        .join();
}
} // namespace
