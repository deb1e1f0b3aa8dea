#pragma once
// The trace file that both script engines write: a file of the log folder by its name.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_String.h"
#include "Shared/LS_FolderFinder.h"

#include <cstdio>

// Opens the trace file inName ("Script.log" without one) into ioFile, appending or afresh. The
// file already open stays when it has that name (in any case) and is appended to, or is empty.
// An empty name or a log folder that cannot be made leaves no file open.
inline void IF_OpenTraceFile(std::FILE*& ioFile, Cmn_String& ioName, const char* inName,
                             bool inAppend)
{
    const char* name = inName ? inName : "Script.log";
    if (ioFile && ioName.Equal(name, false) && (inAppend || std::ftell(ioFile) == 0))
        return;
    ioName = name;
    if (ioFile)
        std::fclose(ioFile);
    ioFile = nullptr;
    Cmn_String folder;
    if (!*name || !gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true))
        return;
    if (folder.Last() != '/')
        folder += '/';
    ioFile = std::fopen(Cmn_FS::ToSystemPath(folder + name).c_str(), inAppend ? "a+" : "w+");
    if (ioFile)
        std::fseek(ioFile, 0, SEEK_END);
}
