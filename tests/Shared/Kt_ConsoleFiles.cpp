/*
 * Sets up and clears the files and settings that console tests work on. MakeVolume wraps an
 * emptied folder as a volume, while OwnFolder asks the console's folder finder for a path, and
 * ForgetConsoleState starts from such a path to reach the whole disk before it turns to the
 * registry. WritePreset and WriteFile make their parent folders themselves, so a test can write
 * straight into a sub-folder that does not exist yet. Listed turns a scanned collection into plain
 * names that a test can compare.
 */
#include "tests/Shared/Kt_ConsoleFiles.h"

#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Filing/Kt_CopyTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace Kt
{
Owned<FL_Partition> MakeVolume(const std::string& inName, const char* inLabel)
{
    // The "/" matters twice: paths are made by appending to the root, and the identity below is
    // built from it, so volumes over different folders get different identities.
    const std::string root = FreshFolder(inName) + "/";
    FL_DirectoryEntry entry;
    entry.mName = inLabel;
    entry.mAttributes = Plt_File::cAttributeDirectory;
    return Owned<FL_Partition>(new FL_Partition(root.c_str(), entry, (root + "-id").c_str()));
}

std::string OwnFolder(int32_t inFolder)
{
    // Initialised on each call, so a test may ask for a folder before anything else has set the
    // finder up.
    gLSFolderFinder.Init();
    Cmn_String path;
    gLSFolderFinder.FindFolder(path, ELS_Folder(inFolder), true);
    return path.c_str();
}

void ForgetConsoleState()
{
    // The console's own disk: shows, history, presets, the auto-saved show; the run logs stay
    // (the test process writes its own there).
    namespace fs = std::filesystem;
    std::error_code ignored;
    // The folder ends in "/", so the first parent_path() drops just that slash and the second
    // climbs: "/h/Disk/Auto/" becomes "/h/Disk/Auto", then "/h/Disk".
    const fs::path disk = fs::path(OwnFolder(eLS_Folder_AutoSave)).parent_path().parent_path();
    // With the error code, a disk that does not exist gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(disk, ignored))
        if (entry.path().filename() != "Logs")
            fs::remove_all(entry.path(), ignored);
    Cmn_Registry console(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro");
    for (const char* settings : {"DM Settings", "GUI Settings", "Crash Monitoring",
                                 "Script Engine Settings", "JavaScript Engine Settings"})
        console.DeleteKeyRecursive(settings);
    // A test that set it made every program after it run in test mode.
    console.Delete("Test Mode");
    // The configuration applied for the data model's next start ("Config Channel Count", ...).
    Plt_Registry::HKey key = Plt_Registry::kNoKey;
    if (Plt_Registry::OpenKey(Plt_Registry::kCurrentUser, "Software\\Halvorn\\Kestro", true, key) ==
        Plt_Registry::eStatus_Ok)
    {
        // Names are gathered first and deleted afterwards, because deleting during the enumeration
        // could shift the indexes and skip values.
        std::vector<std::string> applied;
        std::string name;
        uint32_t type = 0;
        std::vector<uint8_t> data;
        for (uint32_t i = 0;
             Plt_Registry::EnumValue(key, i, name, type, data) == Plt_Registry::eStatus_Ok; ++i)
            if (name.rfind("Config ", 0) == 0)
                applied.push_back(name);
        for (const std::string& value : applied)
            Plt_Registry::DeleteValue(key, value);
        Plt_Registry::CloseKey(key);
    }
}

void WritePreset(const std::string& inPath, uint32_t inChunkSize, uint32_t inTypeID1,
                 uint32_t inTypeID2, size_t inFileSize)
{
    // At least 16 bytes, so that put() stays inside the string for every field; the resize below
    // then cuts to the wanted size. With inFileSize 10, the chunk size, four 'p' and the upper two
    // bytes of inTypeID1 remain.
    std::string bytes(std::max<size_t>(inFileSize, 16), 'p');
    const auto put = [&](size_t inAt, uint32_t inValue)
    {
        // Highest byte first: 0x01020304 is stored as 01 02 03 04.
        for (int i = 0; i < 4; ++i)
            bytes[inAt + size_t(i)] = char(inValue >> (24 - 8 * i));
    };
    put(0, inChunkSize);
    put(8, inTypeID1);
    put(12, inTypeID2);
    bytes.resize(inFileSize);
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << bytes;
}

void WriteFile(const std::string& inPath, const std::string& inContent)
{
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inContent;
}

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Listed(const FL_Collection& inCollection)
{
    std::vector<std::string> names;
    for (const FL_Item* item : inCollection.mItems)
        names.push_back(item->GetName().c_str());
    for (const FL_Collection* folder : inCollection.mCollections)
        names.push_back(std::string(folder->GetName().c_str()) + "/");
    return names;
}
} // namespace Kt
