// What a caller that saves and loads shows as the user does may ask of the server console: where
// a show named by its folder and name lies below the console's shows folder, and the save and the
// load themselves. Each runs on the data model's event-manager thread (or in a script's turn of
// it); the server console implements it.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class DM_SharedConsole;

enum EDM_ShowPath : int32_t
{
    eDM_ShowPath_Found = 0,
    // The shows folder does not exist (it is not created for a name).
    eDM_ShowPath_NoShowsFolder = 1,
    // The names lead out of the shows folder, or the path is longer than a file command holds.
    eDM_ShowPath_Refused = 2,
};

class DM_IF_FileOperations
{
public:
    // The console whose shows these are, for reading its properties.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // The path of show inShow (without its extension) in folder inFolder of the shows folder. The
    // file need not exist.
    virtual EDM_ShowPath GetShowPath(const Cmn_String& inFolder, const Cmn_String& inShow,
                                     Cmn_String& outPath) = 0;
    // Saves the console as the show at inPath, replacing it, or loads it, within the call (a load
    // that needs another system configuration starts a restart); false when it failed, which the
    // console has reported.
    virtual bool SaveShow(const Cmn_String& inPath) = 0;
    virtual bool LoadShow(const Cmn_String& inPath) = 0;
    // The auto-saver still saves: a load that needs another system configuration stops it before
    // it restarts the software. True without an auto-saver.
    virtual bool IsAutoSaveEnabled() = 0;

protected:
    ~DM_IF_FileOperations() = default;
};
