// What the copy engine needs to know of a volume before it writes: cluster size, room, capacity,
// the longest name and whether it is mounted read-only. Tests install a volume query of their own
// (a full or read-only disk without mounting one).
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>

struct Plt_VolumeInfo
{
    uint64_t mClusterSize;   // bytes of one allocation unit
    uint64_t mFreeBytes;     // bytes available to the caller
    uint64_t mTotalBytes;    // the volume's capacity
    uint32_t mMaxNameLength; // the longest name of one path component
    bool mReadOnly;          // mounted read-only
};

class COREKIT_API Plt_VolumeQuery
{
public:
    virtual ~Plt_VolumeQuery();
    // The volume that holds the path, or would hold it (the nearest folder of it that exists);
    // false with the last error when it cannot be queried.
    virtual bool GetInfo(const std::string& inPath, Plt_VolumeInfo& outInfo) = 0;
    // The volume's label: its drive's label, else the drive's root, else the nearest folder of
    // the path that exists; false when the volume cannot be queried.
    virtual bool GetLabel(const std::string& inPath, std::string& outLabel) = 0;
};

// The installed query: by default the machine's file systems.
COREKIT_API Plt_VolumeQuery& Plt_GetVolumeQuery();
// Installs a query (null: the machine's) and returns the previous one (null: the machine's).
COREKIT_API Plt_VolumeQuery* Plt_SetVolumeQuery(Plt_VolumeQuery* inQuery);
