#include "tests/Startel/Kt_Installation.h"

#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& inPath)
{
    // A file that can't be opened yields an empty string, so Journal returns no lines before the
    // first program has written one.
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

namespace Kt
{
Installation::Installation(const std::string& inName, const std::vector<std::string>& inPrograms,
                           bool inWithLauncher)
    : mBin(HomeFolder() + "/" + inName + "/Bin/")
{
    fs::create_directories(mBin);
    if (inWithLauncher)
        fs::copy_file(BinFolder() + "/Startel", mBin + "Startel");
    for (const std::string& program : inPrograms)
    {
        // The name may hold a subfolder, so its parent is made first. copy_file throws when the
        // target exists: a name can be installed once per folder, and "Startel" can't be listed
        // together with the real launcher.
        fs::create_directories(fs::path(mBin + program).parent_path());
        fs::copy_file(BinFolder() + "/kt_supervised_program", mBin + program);
    }
}

void Installation::Plan(const std::string& inProgram, const std::string& inItems) const
{
    // Opening truncates, so a second plan replaces the first. The temporary stream closes with the
    // statement, and the program reads its plan once as it starts, so plan before starting it.
    std::ofstream(mBin + inProgram + ".plan") << inItems << "\n";
}

void Installation::PutDriverLibrary() const
{
    std::ofstream(mBin + LS_Startel::kDriverLibraryFile) << "simulated";
}

std::unique_ptr<Child> Installation::StartLauncher(const std::vector<std::string>& inArgs,
                                                   const std::string& inErrorFile) const
{
    return std::make_unique<Child>(mBin + "Startel", inArgs, inErrorFile);
}

int Installation::RunLauncher(const std::vector<std::string>& inArgs, std::string* outErrors) const
{
    return RunProgram(mBin + "Startel", inArgs, nullptr, outErrors);
}

std::vector<JournalLine> Installation::Journal()
{
    std::vector<JournalLine> lines;
    std::istringstream text(ReadFile(HomeFolder() + "/journal.txt"));
    for (std::string line; std::getline(text, line);)
    {
        std::istringstream fields(line);
        JournalLine entry;
        // Name and event are single words; the rest of the line, blanks included, becomes the
        // details. A line that ends after the event leaves them empty.
        fields >> entry.mTime >> entry.mPid >> entry.mName >> entry.mEvent;
        std::getline(fields >> std::ws, entry.mDetails);
        lines.push_back(entry);
    }
    return lines;
}

std::vector<JournalLine> Installation::Journal(const std::string& inName,
                                               const std::string& inEvent)
{
    std::vector<JournalLine> lines = Journal();
    std::erase_if(lines, [&](const JournalLine& inLine)
                  { return inLine.mName != inName || inLine.mEvent != inEvent; });
    return lines;
}

std::string Installation::LauncherLog()
{
    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(HomeFolder() + "/Kestro/Logs"))
        if (entry.path().filename().string().find(" Startel - ") != std::string::npos)
            logs.push_back(entry.path());
    // Directory iteration has no set order, so the order of the joined text rests on how the file
    // names sort.
    std::sort(logs.begin(), logs.end());
    std::string text;
    for (const fs::path& log : logs)
        text += ReadFile(log);
    return text;
}

std::vector<LauncherStart> Installation::Starts()
{
    // "<seconds>.<milliseconds> Starting: <path> <arguments>"
    std::vector<LauncherStart> starts;
    std::istringstream log(LauncherLog());
    for (std::string line; std::getline(log, line);)
    {
        const size_t at = line.find(" Starting: ");
        if (at == std::string::npos)
            continue;
        if (line.back() == '\r')
            line.pop_back();
        LauncherStart start;
        // "12.045 Starting: /h/Bin/GUI -x" gives 12 * 1000 + 45 = 12045, the name GUI and the
        // arguments "-x". The fraction must have three digits, and a path with a blank would be
        // cut there.
        const size_t dot = line.find('.');
        start.mTime =
            std::stoull(line.substr(0, dot)) * 1000 + std::stoull(line.substr(dot + 1, 3));
        std::string command = line.substr(at + 11);
        const size_t blank = command.find(' ');
        start.mArguments = blank == std::string::npos ? "" : command.substr(blank + 1);
        command = command.substr(0, blank);
        start.mName = command.substr(command.rfind('/') + 1);
        starts.push_back(start);
    }
    return starts;
}

std::vector<LauncherStart> Installation::Starts(const std::string& inName)
{
    std::vector<LauncherStart> starts = Starts();
    std::erase_if(starts, [&](const LauncherStart& inStart) { return inStart.mName != inName; });
    return starts;
}

BinFinder::BinFinder(const std::string& inBin)
{
    Cmn_FolderFinder::Init(false, kProductFolder);
    // Set after Init, so the given folder is the one left in the cache.
    mCache[eCmn_Folder_Bin] = inBin.c_str();
}

void SetPreference(const char* inName, int32_t inValue)
{
    Cmn_Registry preferences(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro");
    EXPECT_TRUE(preferences.Write(inName, inValue));
}
} // namespace Kt
