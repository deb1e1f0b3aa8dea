/*
 * Builds a show's path and tells whether it stays below the "Shows" folder.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ShowFiles.h"

#include <algorithm>
#include <string>

bool SE_GetShowFile(const Cmn_String& inShows, const Cmn_String& inFolder, const Cmn_String& inShow,
                    std::filesystem::path& outFile)
{
    outFile = std::filesystem::path(inShows.c_str()) / inFolder.c_str() /
              (std::string(inShow.c_str()) + ".kro");
    const std::filesystem::path shows =
        std::filesystem::weakly_canonical(std::filesystem::path(inShows.c_str()));
    // Resolves ".." and symbolic links; the file itself need not exist.
    const std::filesystem::path file = std::filesystem::weakly_canonical(outFile);
    // Compared by path component, so a sibling folder whose name merely begins with "Shows" does
    // not match. outFile is set even when the result is false.
    const auto [end, rest] = std::mismatch(shows.begin(), shows.end(), file.begin(), file.end());
    return end == shows.end() && rest != file.end();
}
