// The console's folder finder: the program's folders of Cmn_FolderFinder plus the console's
// product folders (user data with its shows, route maps and presets, auto-save data, the history
// of saved shows, installers, images, plug-ins and scripts), on this machine or on another
// partition.
//
// On the console's own machine the user data lives on a fixed volume labelled "User Data"; the
// finder looks for it at start and, when there is none, keeps the data on the programs' drive. On
// any other machine the data folder is the one of Cmn_FolderFinder. Drives come from
// Platform/Plt_Drives.h.
//
// The library's global gLSFolderFinder is built when the library is loaded, the last of the
// library's objects, and so is the finder that Cmn_FolderFinder::Get returns in every program;
// each program calls Init early.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_LibraryStartup.h"

#include <cstdint>

enum ELS_Folder : int32_t
{
    eLS_Folder_UserData = 0,
    eLS_Folder_AutoSave = 1,
    eLS_Folder_History = 2,
    eLS_Folder_PlugInInstallers = 3,
    eLS_Folder_OptionalInstallers = 4,
    eLS_Folder_Images = 5,
    eLS_Folder_Consoles = 6, // only on a given partition
    eLS_Folder_Shows = 7,
    eLS_Folder_RouteMaps = 8,
    eLS_Folder_EffectPresets = 9,
    eLS_Folder_HistoryMostRecentChanges = 10,
    eLS_Folder_HistoryPreviousDays = 11,
    eLS_Folder_HistoryPreserved = 12,
    eLS_Folder_PI_Icons = 13,
    eLS_Folder_Scripts = 14,
    eLS_Folder_DevScripts = 15, // the script folder of a source tree beside the installation
    eLS_Folder_RUXPlugIns = 16,
    eLS_Folder_TDMPlugIns = 17,
};
static_assert(sizeof(ELS_Folder) == 4);

class COREKIT_API LS_FolderFinder : public Cmn_FolderFinder
{
public:
    static constexpr int32_t cFolderCount = 18;
    static constexpr const char* kProductFolder = "Kestro";
    static constexpr const char* kDefaultConsoleName = "Tolva";
    // The label of the user-data volume, compared without regard to case.
    static constexpr const char* kUserDataLabel = "User Data";

    LS_FolderFinder() = default;
    ~LS_FolderFinder() override;

    // Initialises the finder with the product folder once; later calls do nothing.
    void Init();
    // Sets the data folder: on the console's machine the user-data volume's, else the base's.
    void InitDataFilesFolder() override;
    // False on the console's machine while no user-data volume was found at Init.
    bool FoundUserDataPartition() const { return mFoundUserDataPartition; }
    // On the console's machine: labels the first fixed writable volume from D on as the user-data
    // volume and tells the user. The running finder keeps its data folder; the programs find the
    // volume at their next start. False when no volume could be used (or off the console).
    bool SearchForUserDataPartition();

    // Every form: inCreate creates missing folders; true when the folder exists afterwards. The
    // path ends in "/" whether or not it exists.
    using Cmn_FolderFinder::FindFolder;
    // A product folder of this machine; the path is cached once computed. eLS_Folder_Consoles
    // has no such path: false and an empty path.
    bool FindFolder(Cmn_String& outPath, ELS_Folder inFolder, bool inCreate);
    // A product folder on the partition whose root (ending in "/") is given; not cached.
    bool FindFolder(Cmn_String& outPath, ELS_Folder inFolder, const char* inPartition,
                    bool inCreate);
    // A folder of one console (null: the default console) on the given partition: the console's
    // folder itself (eLS_Folder_Consoles) or its shows, route maps or effect presets.
    bool FindFolder(Cmn_String& outPath, ELS_Folder inFolder, const char* inPartition,
                    const char* inConsoleName, bool inCreate);

    // The root of the drive that holds the path; the system drive's for a path on no drive.
    static Cmn_String GetDriveRoot(const Cmn_String& inPath);

private:
    Cmn_String ComputeFolder(ELS_Folder inFolder);

    bool mFoundUserDataPartition = false;
    Cmn_String mFolderCache[cFolderCount];
};

// The process's folder finder.
COREKIT_API extern Cmn_LibraryGlobal<LS_FolderFinder, eCmn_LibraryGlobal_FolderFinder>
    gLSFolderFinder;
