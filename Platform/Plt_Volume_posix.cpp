#include "Platform/Plt_Volume.h"

#include "Platform/Plt_Drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace
{
// The path itself, or the nearest folder above it that exists: a destination that is still to be
// made lies on the volume of its parent.
std::string NearestExisting(const std::string& inPath)
{
    std::string path = inPath;
    struct stat status;
    while (!path.empty() && stat(path.c_str(), &status) != 0)
    {
        const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
        path = slash == std::string::npos ? std::string() : path.substr(0, slash ? slash : 1);
    }
    return path;
}

class MachineVolumes : public Plt_VolumeQuery
{
public:
    bool GetInfo(const std::string& inPath, Plt_VolumeInfo& outInfo) override
    {
        const std::string path = NearestExisting(inPath);
        struct statvfs status;
        if (path.empty())
        {
            errno = ENOENT;
            return false;
        }
        if (statvfs(path.c_str(), &status) != 0)
            return false;
        const uint64_t unit = status.f_frsize ? status.f_frsize : status.f_bsize;
        outInfo = {unit, static_cast<uint64_t>(status.f_bavail) * unit,
                   static_cast<uint64_t>(status.f_blocks) * unit,
                   static_cast<uint32_t>(status.f_namemax), (status.f_flag & ST_RDONLY) != 0};
        return true;
    }

    bool GetLabel(const std::string& inPath, std::string& outLabel) override
    {
        Plt_VolumeInfo info;
        if (!GetInfo(inPath, info))
            return false;
        Plt_Drive drive;
        if (Plt_FindDriveOfPath(inPath, drive))
            outLabel = drive.mLabel.empty() ? drive.mRoot : drive.mLabel;
        else
            outLabel = NearestExisting(inPath);
        return true;
    }
};

MachineVolumes sMachineVolumes;
Plt_VolumeQuery* sVolumeQuery = nullptr;
} // namespace

Plt_VolumeQuery::~Plt_VolumeQuery() = default;

Plt_VolumeQuery& Plt_GetVolumeQuery()
{
    return sVolumeQuery ? *sVolumeQuery : sMachineVolumes;
}

Plt_VolumeQuery* Plt_SetVolumeQuery(Plt_VolumeQuery* inQuery)
{
    Plt_VolumeQuery* previous = sVolumeQuery;
    sVolumeQuery = inQuery;
    return previous;
}
