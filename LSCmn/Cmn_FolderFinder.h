// Where the program lives and where its data, temporary files and logs go. One finder is
// installed per process (the last one constructed); it caches each folder's path once computed
// and creates missing folders.
//
// The console's files live below its home folder: $KESTRO_HOME, else $XDG_DATA_HOME/kestro,
// else ~/.local/share/kestro. The data folder is home/<product folder>/; the folders that were
// system folders on the console's first platform (program files, Windows, system, desktop) are
// folders of the same names below the home folder, made when first looked up (the system's own
// folders always exist).
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum ECmn_Folder : int32_t
{
    eCmn_Folder_Bin = 0, // the program's own folder
    eCmn_Folder_Temp = 1,
    eCmn_Folder_Log = 2,
    eCmn_Folder_Data = 3,
    eCmn_Folder_ProgramFiles = 4,
    eCmn_Folder_Windows = 5,
    eCmn_Folder_System = 6,
    eCmn_Folder_Desktop = 7,
};
static_assert(sizeof(ECmn_Folder) == 4);

class COREKIT_API Cmn_FolderFinder
{
public:
    static constexpr int32_t cFolderCount = 8;

    // Installs itself as the process's finder; not initialised.
    Cmn_FolderFinder();
    virtual ~Cmn_FolderFinder();
    Cmn_FolderFinder(const Cmn_FolderFinder&) = delete;
    Cmn_FolderFinder& operator=(const Cmn_FolderFinder&) = delete;

    // The installed finder; a plain one, not initialised, when none is.
    static Cmn_FolderFinder* Get();

    // Reads the program's location and sets the data folder (created when missing). An empty
    // product folder means the module name. False when already initialised.
    bool Init(bool inUseApplicationData, const Cmn_String& inProductFolder);
    // True once Init has set the data folder (false while it does).
    bool IsInitialized() const { return mInitialized; }
    // The folder's path, ending in "/"; with inCreate (always, for the system's folders) a
    // missing folder is created. True when the folder exists.
    bool FindFolder(Cmn_String& outPath, ECmn_Folder inFolder, bool inCreate);
    // Whether a file of that name (in any letter case) is in the program's folder.
    bool IsModulePresent(const char* inFileName);
    // The program's file name without folder and extension.
    Cmn_String GetModuleFileNameA() const { return mModuleName; }
    // The folder that holds the program's folder.
    Cmn_String GetHalvFolderPath() const { return mRootFolder; }

    // The console's home folder, ending in "/".
    static Cmn_String GetHomeFolder();

    static Cmn_FolderFinder* sFolderFinder;

protected:
    // Sets the data folder; a derived finder replaces it.
    virtual void InitDataFilesFolder();
    // With inCreate, creates the folder and its missing parents. Appends "/" when missing;
    // true when the path is an existing folder.
    static bool BuildFolder(Cmn_String& inOutPath, bool inCreate);

    Cmn_String mModuleName;
    Cmn_String mRootFolder;
    Cmn_String mDataFolder;
    Cmn_String mProgramFolderName;
    bool mInitialized = false;
    bool mUseApplicationData = false;
    Cmn_String mProductFolder;
    Cmn_String mCache[cFolderCount];
};
