/*
 * Wraps the platform's file delete in trace lines, one before the attempt and one with the
 * system's error text if it fails.
 */
#include "GUI/Pages/Filing/GUI_FileDeletion.h"

#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_File.h"

bool DeleteFileWithTrace(const Cmn_String& inPath)
{
    Cmn_Trace("Deleting '%s'\n", inPath.c_str());
    if (Plt_File::DeleteFile(inPath.c_str()))
        return true;
    Cmn_Trace("Delete '%s' failed: %s\n", inPath.c_str(),
              Plt_File::GetErrorText(Plt_File::GetLastError()).c_str());
    return false;
}
