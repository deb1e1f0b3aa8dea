// The history copies that the console's background saves wrote, and the one of them the console
// offers to go back to: the undo description that the clients show.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_File.h"

void DM_ServerConsole::BackgroundSaveCompleted(const DM_SaveParameters& inParameters)
{
    if (inParameters.mResult != 0)
    {
        Cmn_Trace("Background save failed: %d\n", inParameters.mResult);
        DM_AutoSaveFailedAlert(*this).RequestSetValue(eAlertControl_MinimizeUnlessOpen);
        return;
    }
    const Cmn_String& path = inParameters.mHistoryCopyPath;
    if (path.IsEmpty())
        return;
    Cmn_Trace("Created history file: '%s' (%s)\n", DM_FixTimeSeparator(path).c_str(),
              inParameters.mHistoryComment.c_str());
    // A copy that names no part of the console has nothing to restore.
    if (inParameters.mLoadFlags == 0)
        return;
    if (mHistoryList.size() >= cMaxHistoryEntries)
        mHistoryList.erase(mHistoryList.begin());
    mHistoryList.push_back({inParameters.mUndoDescription, path, inParameters.mLoadFlags});
    RefreshUndoEntry();
}

void DM_ServerConsole::RefreshUndoEntry()
{
    mOfferedUndo = HistoryEntry{};
    if (!mSnapshotSystemIsDisabled.GetValue())
    {
        // The live state a copy holds would overwrite what a preview edits.
        const bool previewing = mPreviewMode.GetValue() != ePreviewMode_Off;
        for (size_t i = mHistoryList.size(); i-- > 0;)
        {
            const HistoryEntry& entry = mHistoryList[i];
            if (!Cmn_FS::IsFile(entry.mPath.c_str()))
            {
                mHistoryList.erase(mHistoryList.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if ((entry.mLoadFlags & eLoadFlag_SnapshotableState) == 0 || !previewing)
            {
                mOfferedUndo = entry;
                break;
            }
        }
    }
    mUndoDescription.RequestSetValue(DM_Name<300>(mOfferedUndo.mDescription.c_str()));
}

bool DM_ServerConsole::ClearHistoryList()
{
    const bool hadEntries = !mHistoryList.empty();
    mHistoryList.clear();
    RefreshUndoEntry();
    return hadEntries;
}
