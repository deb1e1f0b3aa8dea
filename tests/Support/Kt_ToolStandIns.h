// Stand-ins of outside programs for a test: shell scripts in a folder of the test's home, which is
// put first on PATH while the object lives, so that the test and the programs it starts find them
// in place of the system's. Each notes its arguments, a line a run ("a|b|"), and its process id,
// and then does what the test says.
#pragma once

#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kt
{
class ToolStandIns
{
public:
    // The folder inName of the test's home, made afresh.
    explicit ToolStandIns(const std::string& inName) : mFolder(HomeFolder() + "/" + inName)
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder + "/bin");
        const char* path = std::getenv("PATH");
        mOldPath = path != nullptr ? path : "";
        setenv("PATH", (mFolder + "/bin:" + mOldPath).c_str(), 1);
    }
    ~ToolStandIns()
    {
        setenv("PATH", mOldPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    ToolStandIns(const ToolStandIns&) = delete;
    ToolStandIns& operator=(const ToolStandIns&) = delete;

    // The stand-in of the tool (replacing an earlier one): it notes its run, then runs inThen.
    void Add(const std::string& inTool, const std::string& inThen) const
    {
        const std::string path = mFolder + "/bin/" + inTool;
        const std::string notes = mFolder + "/" + inTool;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << notes << ".runs'\necho >> '"
                            << notes << ".runs'\necho $$ >> '" << notes << ".pids'\n"
                            << inThen << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // The tool is no longer there.
    void Remove(const std::string& inTool) const
    {
        std::filesystem::remove(mFolder + "/bin/" + inTool);
    }
    // The runs noted so far are forgotten.
    void Forget(const std::string& inTool) const
    {
        std::filesystem::remove(mFolder + "/" + inTool + ".runs");
        std::filesystem::remove(mFolder + "/" + inTool + ".pids");
    }
    std::vector<std::string> Runs(const std::string& inTool) const
    {
        return Lines(mFolder + "/" + inTool + ".runs");
    }
    std::vector<std::string> Pids(const std::string& inTool) const
    {
        return Lines(mFolder + "/" + inTool + ".pids");
    }
    // Waits until inRuns runs of the tool have noted their process (false after the bound): each
    // has noted its arguments by then.
    bool WaitForRuns(const std::string& inTool, size_t inRuns, uint32_t inMilliseconds) const
    {
        return WaitUntil([&] { return Pids(inTool).size() >= inRuns; }, inMilliseconds);
    }
    const std::string& Folder() const { return mFolder; }

private:
    static std::vector<std::string> Lines(const std::string& inPath)
    {
        std::ifstream file(inPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    std::string mFolder;
    std::string mOldPath;
};
} // namespace Kt
