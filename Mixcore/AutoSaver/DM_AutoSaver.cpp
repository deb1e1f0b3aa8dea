#include "Mixcore/AutoSaver/DM_AutoSaver.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"

#include <utility>

namespace
{
constexpr const char* kOverTenMinutesComment = "over 10 minutes of miscellaneous changes";
// The information icon of a message box.
constexpr uint32_t kInformationBox = 0x40;

// Puts the busy flag back as it was when the save ends, however it ends.
class BusyWhileSaving
{
public:
    explicit BusyWhileSaving(bool& ioBusy) : mBusy(ioBusy), mWasBusy(ioBusy) { mBusy = true; }
    ~BusyWhileSaving() { mBusy = mWasBusy; }
    BusyWhileSaving(const BusyWhileSaving&) = delete;
    BusyWhileSaving& operator=(const BusyWhileSaving&) = delete;

private:
    bool& mBusy;
    const bool mWasBusy;
};

// The folder and file of a path, without the show-file extension, its time as the user reads it.
Cmn_String HistoryDisplayName(const Cmn_String& inPath)
{
    Cmn_String name = inPath;
    const int32_t fileSlash = name.RevFind('/');
    const int32_t folderSlash = fileSlash > 0 ? name.RevFind('/', fileSlash - 1) : -1;
    if (folderSlash >= 0)
        name.TrimBegin(folderSlash + 1);
    if (name.EndsWith(kShowFileExtension, false))
        name.TrimEnd(Cmn_String(kShowFileExtension).GetLength());
    return DM_FixTimeSeparator(name);
}
} // namespace

DM_AutoSaver::DM_AutoSaver(DM_IF_AutoSaveConsole& inConsole, std::function<uint64_t()> inClock)
    : mConsole(inConsole), mClock(std::move(inClock))
{
}

void DM_AutoSaver::Init()
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true))
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(autoSaveFolder, eLS_Folder_AutoSave)",
                                 __FILE__, __LINE__);
    mAutoSavePath = folder + kAutoSaveFileName;
}

bool DM_AutoSaver::AutoSaveFileExists()
{
    return Cmn_FS::IsFile(mAutoSavePath.c_str());
}

int32_t DM_AutoSaver::RestoreAutoSavedSettings()
{
    if (!AutoSaveFileExists() || !mConsole.Exists())
        return 0;
    int32_t status = 0;
    if (mConsole.LoadAutoSavedShow(mAutoSavePath, status) != eLoadResult_Loaded)
        return 0;
    mSavedChangeCount = mConsole.GetChangeCount();
    mNextSaveTime = 0;
    return status;
}

bool DM_AutoSaver::DoAutoSave(bool inAbortWhenBusy, bool inImmediate)
{
    if ((mBusy && inAbortWhenBusy) || !mEnabled || !mConsole.Exists())
        return false;
    return SaveNow(inAbortWhenBusy, inImmediate);
}

bool DM_AutoSaver::SaveNow(bool inAbortWhenBusy, bool inImmediate)
{
    const BusyWhileSaving busy(mBusy);
    mChangeCountAtSaveStart = mConsole.GetChangeCount();
    if (!mConsole.HasPendingHistoryComment() &&
        mClock() - mConsole.GetLastHistoryDescriptionTime() > cHistoryCommentInterval)
        mConsole.AddHistoryComment(kOverTenMinutesComment);

    DM_ShowFileSaveRequest request;
    request.mPath = mAutoSavePath;
    request.mReplace = true;
    request.mAbortable = inAbortWhenBusy;
    request.mWholeAtOnce = inAbortWhenBusy && mRetrying;
    request.mImmediate = inImmediate;
    request.mPreserveComment = false;
    request.mWithHistory = true;
    const ESaveResult result = mConsole.SaveToShowFile(request);
    if (result == eSaveResult_Saved)
    {
        mSavedChangeCount = mChangeCountAtSaveStart;
        mNextSaveTime = 0;
        mRetrying = false;
        return true;
    }
    if (result == eSaveResult_NotSaved)
    {
        mRetrying = true;
        // The console's background save still runs: try again shortly.
        const uint64_t now = mClock();
        if (mNextSaveTime <= now)
            mNextSaveTime = now + cRetryDelay;
        return false;
    }
    Cmn_Warning("DoAutoSave failed! Abort = %d   Immediate = %d   Failure = %d.",
                inAbortWhenBusy ? 1 : 0, inImmediate ? 1 : 0, static_cast<int32_t>(result));
    mConsole.ReportSaveFailure();
    return false;
}

void DM_AutoSaver::SaveIfChanged(bool inAbortWhenBusy, bool inImmediate)
{
    if (mEnabled && mConsole.Exists() && mConsole.GetChangeCount() != mSavedChangeCount)
        DoAutoSave(inAbortWhenBusy, inImmediate);
}

void DM_AutoSaver::SaveSoon()
{
    mNextSaveTime = mClock();
}

void DM_AutoSaver::Tick()
{
    if (!mEnabled || !mConsole.Exists() || mConsole.GetChangeCount() == mSavedChangeCount)
        return;
    const uint64_t now = mClock();
    if (mNextSaveTime == 0)
        mNextSaveTime = now + cSaveDelay;
    if (mNextSaveTime <= now && !mBusy)
        SaveNow(true, false);
}

void DM_AutoSaver::Disable()
{
    mEnabled = false;
    if (mConsole.Exists())
        mConsole.WaitForBackgroundSave();
}

Cmn_String DM_AutoSaver::MakeHistoryTarget()
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_HistoryPreserved, true))
        Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(historyFolder, eLS_Folder_HistoryPreserved, true)",
            __FILE__, __LINE__);
    const Cmn_String base = folder + "Saved " + St_Document::GetTimeStampText(Cmn_String(), false);
    Cmn_String target = base + kShowFileExtension;
    for (int32_t number = 1; Cmn_FS::Exists(target); ++number)
        target = base + " - " + Cmn_String(number) + kShowFileExtension;
    return target;
}

void DM_AutoSaver::DiscardSettings(EDM_DiscardKind inKind, const char* inComment, bool inWithDialog)
{
    if (!AutoSaveFileExists())
        return;
    if (inKind == eDM_Discard_Delete)
    {
        Cmn_FS::Delete(mAutoSavePath);
        return;
    }
    const Cmn_String target = MakeHistoryTarget();
    const bool moved = inKind == eDM_Discard_MoveToHistory;
    const bool done =
        moved ? Plt_File::Rename(mAutoSavePath.ToUTF8().c_str(), target.ToUTF8().c_str())
              : St_CopyFile(mAutoSavePath, target);
    if (!done)
    {
        Cmn_Assert::FailedVerify(moved ? "::MoveFileEx(source, target, MOVEFILE_REPLACE_EXISTING)"
                                       : "::CopyFile(source, target, false)",
                                 __FILE__, __LINE__);
        Cmn_Warning("DiscardSettings failed.\nSource: %s\nTarget: %s\nThe error was: %s.",
                    mAutoSavePath.c_str(), target.c_str(),
                    Cmn_FS::GetLastErrorDescription().c_str());
        return;
    }
    const Cmn_String comment(inComment != nullptr ? inComment : "");
    if (!comment.IsEmpty())
    {
        LS_ShowFile preserved;
        preserved.SetPath(target);
        if (preserved.SetComment(comment) != eSTResult_Success)
            Cmn_Assert::FailedVerify("preservedDocument.SetComment(inComment) == eSTResult_Success",
                                     __FILE__, __LINE__);
    }
    const Cmn_String displayName = HistoryDisplayName(target);
    Cmn_Trace("Preserved settings as '%s' \"%s\"\n", target.c_str(), comment.c_str());
    if (inWithDialog)
        Cmn_Dialog::AskUser((Cmn_String("The auto-saved settings have been saved as '") +
                             displayName +
                             "'.\n\nYou can try to load them again from the Filing page's "
                             "History tab.\n")
                                .c_str(),
                            "Auto-Saved Settings Preserved", kInformationBox, "OK");
}
