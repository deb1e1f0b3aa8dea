// Show files as scripts name them: a show folder and a show name below the console's "Shows"
// folder.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <filesystem>

// The show's file: the "Shows" folder inShows, the show folder, and the show name with ".kro".
// False when the names lead outside the "Shows" folder: a script names a show, not a path.
bool SE_GetShowFile(const Cmn_String& inShows, const Cmn_String& inFolder, const Cmn_String& inShow,
                    std::filesystem::path& outFile);
