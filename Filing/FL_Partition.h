// The volumes of the filing model: one partition per volume (its root, its label and the
// identity that tells one medium from another), and the collection of the present volumes of
// chosen drive kinds, which the observatory rescans on every device change.
#pragma once

#include "Filing/FL_Collection.h"

enum EFL_DriveKind : int32_t
{
    eFL_DriveKind_Fixed = 1,
    eFL_DriveKind_Removable = 2,
    eFL_DriveKind_CDROM = 4,
};

class FL_Partition : public FL_Collection
{
public:
    // The root ending in "/", an entry with the label as its name, and the identity.
    FL_Partition(const Cmn_String& inRoot, const FL_DirectoryEntry& inEntry,
                 const Cmn_String& inId);
    // Without an identity or a kind.
    FL_Partition(const FL_Partition& inOther);

    FL_Partition* AsPartition() override { return this; }
    Cmn_String GetTypeName() const override { return "Partition"; }
    Cmn_String GetIdentification() const override { return mPartitionId; }
    Cmn_String GetFullPath() const override { return mFolder; }
    // Relabels the volume; the next scan of the partition collection sees a new identity.
    bool Rename(const char* inNewLabel) override;

    EFL_DriveKind GetDriveKind() const { return mDriveKind; }
    void SetDriveKind(EFL_DriveKind inKind) { mDriveKind = inKind; }
    const Cmn_String& GetPartitionId() const { return mPartitionId; }

private:
    EFL_DriveKind mDriveKind = EFL_DriveKind(0);
    Cmn_String mPartitionId;
};

class FL_PartitionCollection : public FL_Collection
{
public:
    explicit FL_PartitionCollection(int32_t inDriveKinds);
    // Governs the next scan; the observatory options only the next start.
    void SetDriveKinds(int32_t inDriveKinds) { mDriveKinds = inDriveKinds; }

    Cmn_String GetIdentification() const override { return mFolder; }
    Cmn_String GetFullPath() const override { return "Partition Collection"; }
    // By label without regard to letter case, not by identity.
    FL_Object* FindObject(const char* inLabel) override;
    FL_Collection* FindCollection(const char* inLabel) override;
    FL_Item* FindItem(const char*) override { return nullptr; }
    FL_Object* FindUnobserved(const char* inLabel) override;
    // Registers with the observatory and scans.
    bool StartLiveUpdate() override;
    bool StopLiveUpdate() override;
    // Walks the drives instead of a folder.
    bool Scan() override;
    Plt_Waitable GetEventToWaitOn() override { return {}; }
    void RespondToEvent() override { Scan(); }
    bool IsRegistered() const { return mRegistered; }

private:
    int32_t mDriveKinds;
    bool mRegistered = false;
};
