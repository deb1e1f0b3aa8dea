#include "tests/Filing/Kt_CopyTree.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Kt
{
void WriteTree(const std::string& inRoot, const Tree& inTree)
{
    fs::create_directories(inRoot);
    // One epoch for every tree of the process, in whole seconds, so that equal times are equal.
    static const auto epoch = std::chrono::floor<std::chrono::seconds>(
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    for (const TreeEntry& entry : inTree)
    {
        const fs::path path = fs::path(inRoot) / entry.mPath;
        if (!entry.mPath.empty() && entry.mPath.back() == '/')
        {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << entry.mContent;
        fs::last_write_time(path, epoch + std::chrono::seconds(entry.mTime));
    }
}

std::vector<std::string> ReadTree(const std::string& inRoot)
{
    std::vector<std::string> tree;
    if (!fs::exists(inRoot))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(inRoot))
    {
        const std::string relative = fs::relative(entry.path(), inRoot).string();
        if (entry.is_directory())
        {
            tree.push_back(relative + "/");
            continue;
        }
        // A file that cannot be read says why, never passes for an empty one.
        std::ifstream file(entry.path(), std::ios::binary);
        if (!file)
        {
            tree.push_back(relative + " unreadable: " + std::strerror(errno));
            continue;
        }
        // In one go: the kill tests read their trees of a megabyte or more again and again.
        std::ostringstream content;
        content << file.rdbuf();
        tree.push_back(relative + "=" + content.str());
    }
    std::sort(tree.begin(), tree.end());
    return tree;
}

std::string FreshFolder(const std::string& inName)
{
    const std::string folder = HomeFolder() + "/copies/" + inName;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<CopyReport>& CopyReports()
{
    static std::vector<CopyReport> sReports;
    return sReports;
}

void CollectCopyReport(int32_t inKind, const char* inText, int32_t inValue)
{
    CopyReports().push_back({inKind, inText, inValue});
}

std::vector<std::string> CopyTexts(ECopyProgress inKind)
{
    std::vector<std::string> texts;
    for (const CopyReport& report : CopyReports())
        if (report.mKind == inKind)
            texts.push_back(report.mText);
    return texts;
}
} // namespace Kt
