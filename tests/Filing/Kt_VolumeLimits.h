// Volumes that lack what the copy prefers, without a volume of that kind: the kernel refuses the
// calling thread's calls as such a file system would. Threads started afterwards inherit it.
#pragma once

namespace Kt
{
enum EVolumeLimit
{
    // No unnamed files and no links, as on a FAT stick; renames that never replace still work.
    eVolumeLimit_NoUnnamedFiles,
    // Nor renames that never replace: nothing can be put under a free name in one step.
    eVolumeLimit_NoExclusiveNaming,
};

// False when the kernel keeps no such filter.
bool LimitVolumesOfThisThread(EVolumeLimit inLimit);
} // namespace Kt
