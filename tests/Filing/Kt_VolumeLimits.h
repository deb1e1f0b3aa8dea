// Volumes that lack what the copy prefers, without a volume of that kind: the kernel refuses the
// calling thread's calls as such a file system would. Threads started afterwards inherit it.
#pragma once

#include <functional>

namespace Kt
{
enum EVolumeLimit
{
    // No unnamed files and no links, as on a FAT stick; renames that never replace still work.
    eVolumeLimit_NoUnnamedFiles,
    // Nor renames that never replace: nothing can be put under a free name in one step.
    eVolumeLimit_NoExclusiveNaming,
    // Folders cannot be watched for changes (the system's watches are used up).
    eVolumeLimit_NoFolderWatch,
};

// False when the kernel keeps no such filter.
bool LimitVolumesOfThisThread(EVolumeLimit inLimit);
// Runs the body in a thread of its own whose volumes lack what the limit names (-1: nothing);
// false (the body not run) when the limit could not be set.
bool RunOnLimitedVolumes(int inLimit, const std::function<void()>& inBody);
} // namespace Kt
