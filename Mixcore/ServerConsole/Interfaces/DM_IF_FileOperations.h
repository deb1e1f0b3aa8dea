// What a caller that loads and saves show files as the user does may ask of the server console:
// carrying out a file command, and whether a load has started a restart into another system
// configuration. Each runs on the data model's event-manager thread; the server console
// implements it.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

class DM_SharedConsole;

class DM_IF_FileOperations
{
public:
    // The console the files are loaded into, for reading its properties.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // Saves or loads as the file command says (DM_ServerConsole::ExecuteFileCommand), at once;
    // false when it failed.
    virtual bool ExecuteFileCommand(const DM_FileCommand& inCommand) = 0;
    // The auto-saver still saves: a load that needs another system configuration stops it before
    // it restarts the software. True without an auto-saver.
    virtual bool IsAutoSaveEnabled() = 0;

protected:
    ~DM_IF_FileOperations() = default;
};
