#include "LSCmn/Cmn_FolderFinder.h"

#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_File.h"

#include <vector>

Cmn_FolderFinder* Cmn_FolderFinder::sFolderFinder = nullptr;

namespace
{
const char* const cDefaultProgramFolderName = "Bin";
const char* const cTempFolderName = "Temp";
const char* const cLogFolderName = "Logs";
// Below the home folder, in ECmn_Folder order from eCmn_Folder_ProgramFiles.
const char* const cSystemFolderNames[] = {"ProgramFiles", "Windows", "Windows/System32", "Desktop"};

// A text from the system (UTF-8) in the system's code page.
Cmn_String FromSystem(const std::string& inText)
{
    Cmn_String text;
    text.FromUTF8(inText.c_str(), static_cast<int32_t>(inText.size()));
    return text;
}

bool MakeFolder(const Cmn_String& inPath)
{
    return Plt_File::CreateFolder(inPath.ToUTF8().c_str());
}
} // namespace

Cmn_FolderFinder::Cmn_FolderFinder() : mProgramFolderName(cDefaultProgramFolderName)
{
    sFolderFinder = this;
}

Cmn_FolderFinder::~Cmn_FolderFinder()
{
    if (sFolderFinder == this)
        sFolderFinder = nullptr;
}

Cmn_FolderFinder* Cmn_FolderFinder::Get()
{
    // The finder made here lives as long as the process.
    return sFolderFinder ? sFolderFinder : new Cmn_FolderFinder();
}

Cmn_String Cmn_FolderFinder::GetHomeFolder()
{
    std::string home = Plt_File::GetConsoleHome();
    if (home.back() != '/')
        home += '/';
    return FromSystem(home);
}

bool Cmn_FolderFinder::Init(bool inUseApplicationData, const Cmn_String& inProductFolder)
{
    if (mInitialized)
        return false;
    Cmn_String path = FromSystem(Plt_File::GetProgramPath());
    const int32_t slash = path.RevFind('/');
    const int32_t dot = path.RevFind('.');
    if (dot > slash)
        path.SetLength(dot, ' ');
    mModuleName = path.SubString(slash + 1, INT32_MAX);
    mCache[eCmn_Folder_Bin] = path.Begin(slash + 1);
    const int32_t parentSlash = slash > 0 ? path.RevFind('/', slash - 1) : -1;
    mProgramFolderName = path.SubString(parentSlash + 1, slash - parentSlash - 1);
    mRootFolder = path.Begin(parentSlash + 1);

    mProductFolder = inProductFolder.IsEmpty() ? mModuleName : inProductFolder;
    mUseApplicationData = inUseApplicationData;
    // Shows and run logs are the user's alone: a home that an earlier version left open is
    // narrowed, and what is made inside it is made private.
    Plt_File::KeepConsoleHomePrivate();
    InitDataFilesFolder();
    mInitialized = true;
    return true;
}

void Cmn_FolderFinder::InitDataFilesFolder()
{
    // Application data and documents share the console's home folder.
    Cmn_String home = GetHomeFolder();
    home.TrimEnd(1);
    mDataFolder = home + "/" + mProductFolder;
    BuildFolder(mDataFolder, true);
}

bool Cmn_FolderFinder::FindFolder(Cmn_String& outPath, ECmn_Folder inFolder, bool inCreate)
{
    Cmn_String& entry = mCache[inFolder];
    if (entry.IsEmpty())
    {
        switch (inFolder)
        {
        case eCmn_Folder_Bin:
            entry = mRootFolder + mProgramFolderName;
            break;
        case eCmn_Folder_Temp:
            entry = mDataFolder + cTempFolderName;
            break;
        case eCmn_Folder_Log:
            entry = mDataFolder + cLogFolderName;
            break;
        case eCmn_Folder_Data:
            entry = mDataFolder;
            break;
        default:
            entry = GetHomeFolder() + cSystemFolderNames[inFolder - eCmn_Folder_ProgramFiles];
            break;
        }
    }
    // The system's own folders are always there on the first platform; their folders below the
    // home are made whenever they are looked up and missing.
    const bool exists = BuildFolder(entry, inCreate || inFolder >= eCmn_Folder_ProgramFiles);
    outPath = entry;
    return exists;
}

bool Cmn_FolderFinder::IsModulePresent(const char* inFileName)
{
    Cmn_String folder;
    FindFolder(folder, eCmn_Folder_Bin, false);
    if (Cmn_FS::IsFile(folder + inFileName))
        return true;
    std::vector<Plt_File::FolderEntry> entries;
    Plt_File::ListFolder(folder.IsEmpty() ? "." : folder.ToUTF8().c_str(), entries);
    for (const Plt_File::FolderEntry& entry : entries)
    {
        if (Cmn_FS::IsFile(entry.mAttributes) && FromSystem(entry.mName).Equal(inFileName, false))
            return true;
    }
    return false;
}

bool Cmn_FolderFinder::BuildFolder(Cmn_String& inOutPath, bool inCreate)
{
    if (inCreate && !Cmn_FS::Exists(inOutPath) &&
        !(MakeFolder(inOutPath) && Cmn_FS::Exists(inOutPath)))
    {
        // Its parents first, from the first folder below the root on.
        for (int32_t slash = inOutPath.Find('/', 1); slash > 0;
             slash = inOutPath.Find('/', slash + 1))
        {
            const Cmn_String parent = inOutPath.Begin(slash);
            if (!Cmn_FS::Exists(parent))
                MakeFolder(parent);
        }
        MakeFolder(inOutPath);
    }
    if (inOutPath.Last() != '/')
        inOutPath += '/';
    return Cmn_FS::IsFolder(inOutPath);
}
