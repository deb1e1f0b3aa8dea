/*
 * Turns a folder constant into a path, either on this machine or on a partition the caller names.
 * The data folder is settled first: on the console the volume labelled for user data, or the
 * programs' drive as fallback; elsewhere the base class's choice. Paths of this machine are then
 * built from it or from the program root and cached, while paths on a given partition are put
 * together anew at each call. Both kinds go through BuildFolder for the existence check and the
 * creation. A cached path does not follow a later change of the data folder.
 */
#include "Shared/LS_FolderFinder.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Drives.h"
#include "Shared/LS_Startel.h"

#include <vector>

Cmn_LibraryGlobal<LS_FolderFinder, eCmn_LibraryGlobal_FolderFinder>
    gLSFolderFinder Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_FolderFinder);

namespace
{
// Folder names in ELS_Folder order.
const char* const cFolderNames[LS_FolderFinder::cFolderCount] = {
    "User Data",
    "Auto Save Data",
    "History",
    "Plug-In Installers",
    "Optional Installers",
    "Images",
    "Consoles",
    "Shows",
    "Route Maps",
    "Effect Presets",
    "Most Recent Changes",
    "Previous Days",
    "Preserved Shows",
    "Plug-In Icons",
    "Scripts",
    "../../Scripts", // the source tree's scripts, two folders above an installation in it
    "RUX/Plug-Ins",
    "TDM Plug-Ins",
};
// Where the plug-in runtime keeps its plug-ins on the console's machine, below the program files.
const char* const cSystemRUXPlugIns = "Common Files/Halvorn/RUX/Plug-Ins";

// Message-box style: exclamation icon, system modal, foreground, top-most.
constexpr uint32_t cNoticeFlags = 0x30 | 0x1000 | 0x10000 | 0x40000;

// Takes the text's size in bytes from the string itself, so labels and roots with non-ASCII
// characters are converted whole from UTF-8.
Cmn_String DriveFromSystem(const std::string& inText)
{
    Cmn_String text;
    text.FromUTF8(inText.c_str(), static_cast<int32_t>(inText.size()));
    return text;
}

// The drives from D on that hold a fixed volume whose information can be read and which can be
// written.
std::vector<Plt_Drive> GetWritableFixedDrives()
{
    std::vector<Plt_Drive> drives;
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        // Starting at D keeps the system drive C out, so SearchForUserDataPartition cannot pick it
        // and relabel it.
        if (drive.mLetter >= 'D' && drive.mLetter <= 'Z' && drive.mType == ePlt_DriveType_Fixed &&
            drive.mVolumeReadable && !drive.mReadOnly)
            drives.push_back(drive);
    }
    return drives;
}

// Relies on Shows, RouteMaps and EffectPresets being neighbours in ELS_Folder (7 to 9). A constant
// inserted between them would count as user data too.
bool IsUserDataFolder(ELS_Folder inFolder)
{
    return inFolder >= eLS_Folder_Shows && inFolder <= eLS_Folder_EffectPresets;
}

// Covers the constants 10 to 12. eLS_Folder_History itself (2) is outside the range, so
// InProductFolder does not nest it in itself.
bool IsHistoryFolder(ELS_Folder inFolder)
{
    return inFolder >= eLS_Folder_HistoryMostRecentChanges &&
           inFolder <= eLS_Folder_HistoryPreserved;
}

// The enum has a fixed underlying type and can hold any int32_t, so both ends are tested before
// the value is used as an index.
bool IsValid(ELS_Folder inFolder)
{
    return inFolder >= 0 && inFolder < LS_FolderFinder::cFolderCount;
}

// The folder's path in a product folder (ending in "/"): the shows, route maps and presets lie in
// the user data, the history's own folders in the history, the others in the product folder.
Cmn_String InProductFolder(const Cmn_String& inProduct, ELS_Folder inFolder)
{
    // For the product folder "E:/Kestro/", Shows gives "E:/Kestro/User Data/Shows",
    // HistoryPreserved gives "E:/Kestro/History/Preserved Shows" and Images gives
    // "E:/Kestro/Images". The closing "/" is not added here; it comes from BuildFolder.
    Cmn_String path = inProduct;
    if (IsUserDataFolder(inFolder))
        path += Cmn_String(cFolderNames[eLS_Folder_UserData]) + "/";
    else if (IsHistoryFolder(inFolder))
        path += Cmn_String(cFolderNames[eLS_Folder_History]) + "/";
    return path + cFolderNames[inFolder];
}
} // namespace

LS_FolderFinder::~LS_FolderFinder() = default;

void LS_FolderFinder::Init()
{
    if (!mInitialized)
        Cmn_FolderFinder::Init(false, kProductFolder);
}

Cmn_String LS_FolderFinder::GetDriveRoot(const Cmn_String& inPath)
{
    Plt_Drive drive;
    // Drive C stands in when the path lies on no known drive; the home folder is the last resort
    // when there is no C either.
    if (Plt_FindDriveOfPath(inPath.ToUTF8().c_str(), drive) || Plt_FindDrive('C', drive))
        return DriveFromSystem(drive.mRoot);
    return GetHomeFolder();
}

void LS_FolderFinder::InitDataFilesFolder()
{
    if (!LS_Startel::IsXPEmbedded())
    {
        Cmn_FolderFinder::InitDataFilesFolder();
        // No partition is searched for off the console, yet the flag is set, so that callers of
        // FoundUserDataPartition do not take such a machine for a console without its volume.
        mFoundUserDataPartition = true;
        return;
    }
    // The first volume with the label wins when several carry it.
    for (const Plt_Drive& drive : GetWritableFixedDrives())
    {
        if (DriveFromSystem(drive.mLabel).Equal(kUserDataLabel, false))
        {
            mDataFolder = DriveFromSystem(drive.mRoot) + kProductFolder;
            BuildFolder(mDataFolder, true);
            mFoundUserDataPartition = true;
            return;
        }
    }
    // No labelled volume: the flag stays false, which lets a program notice and call
    // SearchForUserDataPartition, while the data already has a usable folder.
    mDataFolder = GetDriveRoot(mRootFolder) + kProductFolder;
    BuildFolder(mDataFolder, true);
}

bool LS_FolderFinder::SearchForUserDataPartition()
{
    if (!Cmn_VERIFY(LS_Startel::IsXPEmbedded()))
        return false;
    const std::vector<Plt_Drive> drives = GetWritableFixedDrives();
    if (drives.empty())
    {
        Cmn_Dialog::AskUser("A partition usable as a User Data partition could not be found.\n"
                            "We will use the system partition to store the user data.\n"
                            "You should use the System Restore CD to restore your system.",
                            "User Data Partition Not Found", cNoticeFlags, "OK");
        Cmn_Trace("Found no partition that could be used as a User Data partition...\n");
        return false;
    }
    // Takes the first candidate in the order of the drive table. mDataFolder is left alone;
    // InitDataFilesFolder recognises the volume by its new label at the next start.
    const Plt_Drive& drive = drives.front();
    if (!Plt_GetDriveTable().SetLabel(drive.mLetter, kUserDataLabel))
        Cmn_Assert::FailedVerify("::SetVolumeLabel(volume, USER_DATA_DISK_NAME)", __FILE__,
                                 __LINE__);
    const Cmn_String root = DriveFromSystem(drive.mRoot);
    Cmn_String text;
    text.Printf("The 'User Data' partition could not be found.\nWe will now use the %s drive to "
                "store the user data and rename it 'User Data'.",
                root.c_str());
    Cmn_Dialog::AskUser(text, "User Data Partition Changed", cNoticeFlags, "OK");
    Cmn_Trace("Will use the drive '%s' as User Data partition.\n", root.c_str());
    return true;
}

Cmn_String LS_FolderFinder::ComputeFolder(ELS_Folder inFolder)
{
    const char* name = cFolderNames[inFolder];
    // Program parts hang on mRootFolder, the TDM plug-ins on the root of its drive, and everything
    // else on the data folder. Only the RUX plug-ins depend on the machine: on the console they
    // lie in the system's program files.
    switch (inFolder)
    {
    case eLS_Folder_PI_Icons:
    case eLS_Folder_Scripts:
    case eLS_Folder_DevScripts:
        return mRootFolder + name;
    case eLS_Folder_RUXPlugIns:
        if (LS_Startel::IsXPEmbedded())
        {
            Cmn_String programFiles;
            Cmn_FolderFinder::FindFolder(programFiles, eCmn_Folder_ProgramFiles, false);
            return programFiles + cSystemRUXPlugIns;
        }
        return mRootFolder + name;
    case eLS_Folder_TDMPlugIns:
        return GetDriveRoot(mRootFolder) + name;
    default:
        return InProductFolder(mDataFolder, inFolder);
    }
}

bool LS_FolderFinder::FindFolder(Cmn_String& outPath, ELS_Folder inFolder, bool inCreate)
{
    // The range test comes first because the value indexes the cache below. Consoles is a legal
    // constant without a path here, so it fails without an assertion.
    if (!Cmn_VERIFY(IsValid(inFolder)) || inFolder == eLS_Folder_Consoles)
    {
        outPath.Clear();
        return false;
    }
    // A reference into the cache, so that the "/" BuildFolder puts at the end is kept with the
    // path. Only the text is cached: the folder's existence is checked again at each call.
    Cmn_String& entry = mFolderCache[inFolder];
    if (entry.IsEmpty())
        entry = ComputeFolder(inFolder);
    const bool exists = BuildFolder(entry, inCreate);
    outPath = entry;
    return exists;
}

bool LS_FolderFinder::FindFolder(Cmn_String& outPath, ELS_Folder inFolder, const char* inPartition,
                                 bool inCreate)
{
    if (!Cmn_VERIFY(inPartition != 0))
        return false;
    switch (inFolder)
    {
    case eLS_Folder_UserData:
    case eLS_Folder_AutoSave:
    case eLS_Folder_History:
    case eLS_Folder_Consoles:
    case eLS_Folder_Shows:
    case eLS_Folder_RouteMaps:
    case eLS_Folder_EffectPresets:
    case eLS_Folder_HistoryMostRecentChanges:
    case eLS_Folder_HistoryPreviousDays:
    case eLS_Folder_HistoryPreserved:
        outPath = InProductFolder(Cmn_String(inPartition) + kProductFolder + "/", inFolder);
        break;
    case eLS_Folder_TDMPlugIns:
        outPath = Cmn_String(inPartition) + cFolderNames[inFolder];
        break;
    default:
        // The program's own folders have no counterpart on another partition. The call fails and
        // leaves outPath untouched.
        return Cmn_VERIFY(false);
    }
    return BuildFolder(outPath, inCreate);
}

bool LS_FolderFinder::FindFolder(Cmn_String& outPath, ELS_Folder inFolder, const char* inPartition,
                                 const char* inConsoleName, bool inCreate)
{
    if (!Cmn_VERIFY(inPartition != 0))
        return false;
    // With the partition "E:/" and no console name this gives "E:/Kestro/Consoles/Tolva". A
    // console's shows lie directly in that folder, without a "User Data" level between.
    outPath = Cmn_String(inPartition) + kProductFolder + "/" + cFolderNames[eLS_Folder_Consoles] +
              "/" + (inConsoleName ? inConsoleName : kDefaultConsoleName);
    if (!BuildFolder(outPath, inCreate))
        return false;
    if (inFolder == eLS_Folder_Consoles)
        return true;
    // The console's folder has been built by now, so an unsuitable constant fails with outPath
    // naming that folder.
    if (!IsUserDataFolder(inFolder))
        return Cmn_VERIFY(false);
    // Appends without a separator, because BuildFolder has already closed the path with "/".
    outPath += cFolderNames[inFolder];
    return BuildFolder(outPath, inCreate);
}
