// Folder trees on disk for the copy tests: written from a table, read back into one.
#pragma once

#include "Filing/Cmn_CopyTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kt
{
// One entry: a relative path, its content (a folder when it ends in "/") and its last-write time
// in seconds after an arbitrary epoch (0 for a folder).
struct TreeEntry
{
    std::string mPath;
    std::string mContent;
    int64_t mTime = 0;
};
using Tree = std::vector<TreeEntry>;

// Writes the tree below the folder (made first).
void WriteTree(const std::string& inRoot, const Tree& inTree);
// Every file and folder below the root as "path=content" or "path/" for a folder, in name order.
std::vector<std::string> ReadTree(const std::string& inRoot);

// A folder of its own below the test's home, emptied first.
std::string FreshFolder(const std::string& inName);

// The reports of the copy handler, collected by Collect.
struct CopyReport
{
    int32_t mKind;
    std::string mText;
    int32_t mValue;
};
std::vector<CopyReport>& CopyReports();
void CollectCopyReport(int32_t inKind, const char* inText, int32_t inValue);
// The texts of the reports of one kind.
std::vector<std::string> CopyTexts(ECopyProgress inKind);
} // namespace Kt
