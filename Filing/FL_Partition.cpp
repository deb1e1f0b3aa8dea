/*
 * Shows the machine's volumes as a list of partitions, filled from the drive table. Scan picks the
 * drives of the wanted kinds, gives each a label and an id, adds or marks its object, and sweeps
 * out the rest. StartLiveUpdate registers the list with the observatory, which calls Scan again on
 * device changes; StopLiveUpdate ends that.
 */
#include "Filing/FL_Partition.h"

#include "Filing/FL_Observatory.h"
#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_Drives.h"

FL_Partition::FL_Partition(const Cmn_String& inRoot, const FL_DirectoryEntry& inEntry,
                           const Cmn_String& inId)
    : FL_Collection(inRoot, inEntry), mPartitionId(inId)
{
}

FL_Partition::FL_Partition(const FL_Partition& inOther) : FL_Collection(inOther) {}

bool FL_Partition::Rename(const char* inNewLabel)
{
    // The drive is found by its root, which must match the table's exactly, and relabelled by its
    // letter. The object's own name is left as it is here; an unknown root gives false.
    const std::string root = Cmn_FS::ToSystemPath(mFolder.c_str());
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
        if (drive.mRoot == root)
            return Plt_GetDriveTable().SetLabel(drive.mLetter, Cmn_FS::ToSystemPath(inNewLabel));
    return false;
}

namespace
{
FL_Object* CreatePartition(const Cmn_String& inRoot, const FL_DirectoryEntry& inEntry,
                           const char* inId)
{
    return new FL_Partition(inRoot, inEntry, inId);
}

EFL_DriveKind KindOf(EPlt_DriveType inType)
{
    switch (inType)
    {
    case ePlt_DriveType_Fixed:
        return eFL_DriveKind_Fixed;
    case ePlt_DriveType_Removable:
        return eFL_DriveKind_Removable;
    case ePlt_DriveType_CDROM:
        return eFL_DriveKind_CDROM;
    }
    // No kind bit at all: the mask test in Scan then fails for every choice of kinds, so such a
    // drive is skipped.
    return EFL_DriveKind(0);
}

// The label shown for a volume that has none.
Cmn_String MadeUpLabel(EFL_DriveKind inKind, bool inReadOnly, const Cmn_String& inRoot)
{
    // A writable removable volume at "/mnt/a" becomes "USB Disk /mnt/a"; a read-only one falls
    // through to "Disk /mnt/a".
    const char* format = inKind == eFL_DriveKind_CDROM                      ? "CD-ROM %s"
                         : inKind == eFL_DriveKind_Removable && !inReadOnly ? "USB Disk %s"
                                                                            : "Disk %s";
    return Cmn_String().Printf(format, inRoot.c_str());
}
} // namespace

FL_PartitionCollection::FL_PartitionCollection(int32_t inDriveKinds) : mDriveKinds(inDriveKinds)
{
    mCollections.SetCreator(&CreatePartition);
}

FL_Object* FL_PartitionCollection::FindObject(const char* inLabel)
{
    return mCollections.FindByName(inLabel);
}

FL_Collection* FL_PartitionCollection::FindCollection(const char* inLabel)
{
    return mCollections.FindByName(inLabel);
}

FL_Object* FL_PartitionCollection::FindUnobserved(const char* inLabel)
{
    return mUnobserved.FindByName(inLabel);
}

bool FL_PartitionCollection::StartLiveUpdate()
{
    if (mRegistered)
        return true;
    mRegistered = true;
    // CD-ROM in the wanted kinds asks for both sorts of rescan, whatever else is wanted. Fixed
    // drives alone give 0: the list is registered but the observatory never rescans it.
    const int32_t flags = (mDriveKinds & eFL_DriveKind_CDROM)
                              ? eFL_ObservatoryOption_DeviceChange | eFL_ObservatoryOption_Periodic
                          : (mDriveKinds & eFL_DriveKind_Removable)
                              ? eFL_ObservatoryOption_DeviceChange
                              : 0;
    if (gFL_Observatory &&
        gFL_Observatory->RegisterCollection(this, EFL_ObservatoryOptionFlag(flags)))
        return Scan();
    Cmn_Assert::FailedVerify(
        "gFL_Observatory->RegisterCollection(this, EFL_ObservatoryOptionFlag(flags))", __FILE__,
        __LINE__);
    // Without the observatory the list is still filled once, but false tells the caller that it
    // will not follow changes. With the mark cleared, a later call may try again.
    mRegistered = false;
    Scan();
    return false;
}

bool FL_PartitionCollection::StopLiveUpdate()
{
    if (!mRegistered)
        return false;
    if (!gFL_Observatory || !gFL_Observatory->UnregisterCollection(this))
        Cmn_Assert::FailedVerify("gFL_Observatory->UnregisterCollection(this)", __FILE__, __LINE__);
    // Cleared even if unregistering failed, so true means only that live update had been on.
    mRegistered = false;
    return true;
}

bool FL_PartitionCollection::Scan()
{
    // A scan started from within a scan, as by an observer's reaction, must not clear the marks of
    // the one under way; it returns true without doing anything.
    if (mScanning)
        return true;
    const ScanGuard guard(mScanning);
    ClearFound();
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        const EFL_DriveKind kind = KindOf(drive.mType);
        // Drive A is never looked at; a drive without its medium has no volume to show.
        if (drive.mLetter < 'B' || drive.mLetter > 'Z' || !(mDriveKinds & kind) ||
            !drive.mVolumeReadable)
            continue;
        const Cmn_String root = Cmn_FS::FromSystemName(drive.mRoot);
        FL_DirectoryEntry entry;
        entry.mName = Cmn_FS::FromSystemName(drive.mLabel);
        // Made before an empty label is replaced below, so the id rests on the volume's real label
        // and not on the made-up one.
        const Cmn_String id = MakePartitionId(root.c_str(), entry.mName.c_str(), drive.mSerial);
        entry.mAttributes =
            Plt_File::cAttributeDirectory | (drive.mReadOnly ? Plt_File::cAttributeReadOnly : 0);
        if (entry.mName.IsEmpty())
            entry.mName = MadeUpLabel(kind, drive.mReadOnly, root);
        FL_Object* object = AddOrMark(mCollections, root, entry, id.c_str());
        // The constructor takes no kind, so it is given here, on each scan.
        if (FL_Partition* partition = object ? object->AsPartition() : nullptr)
            partition->SetDriveKind(kind);
    }
    // Only after the whole drive table has been gone through, when every volume still present has
    // its mark.
    mCollections.Sweep();
    mUnobserved.Sweep();
    return true;
}
