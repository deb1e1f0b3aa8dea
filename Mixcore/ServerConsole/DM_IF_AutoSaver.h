// What the start-up, the tick, the shutdown and the console ask of the auto-saver, which keeps the
// whole console in one show file (the auto-save file) so that it comes back after a power cut, a
// crash or a restart.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

// What DiscardSettings does with the auto-save file.
enum EDM_DiscardKind : int32_t
{
    eDM_Discard_Delete = 0,
    eDM_Discard_CopyToHistory = 1,
    eDM_Discard_MoveToHistory = 2,
};

class DM_IF_AutoSaver
{
public:
    virtual ~DM_IF_AutoSaver() = default;

    // Forms the path of the auto-save file.
    virtual void Init() = 0;
    virtual bool AutoSaveFileExists() = 0;
    virtual const Cmn_String& GetAutoSavePath() const = 0;
    // Loads the file into the console: the load status 0 to 9 (0 also when there is no file or
    // the load failed).
    virtual int32_t RestoreAutoSavedSettings() = 0;
    // Deletes the file, or files it into the history with the comment, telling the user when
    // inWithDialog.
    virtual void DiscardSettings(EDM_DiscardKind inKind, const char* inComment,
                                 bool inWithDialog) = 0;
    // Saves when the console changed since the last save.
    virtual void SaveIfChanged(bool inAbortWhenBusy, bool inImmediate) = 0;
    // The next tick saves when the console changed since the last save.
    virtual void SaveSoon() = 0;
    // The periodic step of the 20 ms tick.
    virtual void Tick() = 0;
    // No more saves for the rest of the process (the show about to be restarted into is in the
    // file, or the console is being cleared), once the console's background save has ended.
    virtual void Disable() = 0;
    virtual bool IsEnabled() const = 0;
};

// The process's auto-saver, on the process's console.
DM_IF_AutoSaver& DM_GetAutoSaver();
