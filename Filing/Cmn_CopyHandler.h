// The program's one engine for copying files and folder trees between volumes: merge, exact
// (mirror) and two-way sync copies and multi-copies of selected items. It maps both sides,
// decides what to copy, delete or rename, checks the room on the destination before it writes,
// and then copies file after file through one buffer with overlapped transfers, so that the GUI
// thread stays free while the disk works. A file is written under a temporary name beside its
// target, flushed to the disk and only then renamed over the target: a target is always either
// its old content or the complete new one. Finished files are flushed in batches in the
// background while the next ones are copied, and take their final names when their batch is on
// the disk.
#pragma once

#include "Filing/Cmn_CopyFileMap.h"
#include "Filing/Cmn_CopyJournal.h"
#include "Filing/Cmn_CopyTypes.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_AsyncFile.h"

#include <memory>
#include <vector>

class Cmn_CopyHandler : public IF_CopyHandler, public IF_EventHandler
{
public:
    // Publishes itself in gIF_CopyHandler.
    Cmn_CopyHandler();
    ~Cmn_CopyHandler() override;
    Cmn_CopyHandler(const Cmn_CopyHandler&) = delete;
    Cmn_CopyHandler& operator=(const Cmn_CopyHandler&) = delete;

    ECopyProgress MergeCopy(const char* inSource, const char* inDestination,
                            CopyProgressCallback inCallback) override;
    ECopyProgress ExactCopy(const char* inSource, const char* inDestination,
                            CopyProgressCallback inCallback) override;
    ECopyProgress BeginMultiMergeCopy(const char* inSourceRoot, const char* inDestinationRoot,
                                      CopyProgressCallback inCallback) override;
    ECopyProgress BeginMultiExactCopy(const char* inSourceRoot, const char* inDestinationRoot,
                                      CopyProgressCallback inCallback) override;
    ECopyProgress AddToMultiCopy(const char* inPath, bool inDuplicate) override;
    ECopyProgress ExecuteMultiCopy() override;
    ECopyProgress Sync(const char* inFirst, const char* inSecond,
                       CopyProgressCallback inCallback) override;
    bool IsBusy() const override { return mCopyPhase != eCopyPhase_idle; }
    bool Cancel() override;
    ECopyProgress WaitAndContinue() override;
    ECopyProgress RunToCompletion() override;
    Plt_Waitable GetAsyncIOHandle() const override;
    bool MakeCopyName(const char* inPath, char* outBuffer) const override;

    Plt_Waitable GetEventToWaitOn() override { return GetAsyncIOHandle(); }
    // The event manager carries the operation on; an end it reaches is kept for a waiter that
    // has not seen it yet (WaitAndContinue).
    void RespondToEvent() override;

    ECopyPhase GetPhase() const { return mCopyPhase; }

private:
    // What a file's transfers came to.
    enum class EFileStep
    {
        Pending,
        Failed,
        Done,
    };

    ECopyProgress StartCopy(ECopyType inType, const char* inFirst, const char* inSecond,
                            CopyProgressCallback inCallback);
    ECopyProgress BeginMultiCopy(ECopyType inType, const char* inSourceRoot,
                                 const char* inDestinationRoot, CopyProgressCallback inCallback);
    ECopyProgress FailReadOnly(const FileMap& inSide);
    ECopyProgress PrepareAndStart();
    // Deletes the marked destination entries, contents before their folders.
    ECopyProgress RemoveMarked();
    ECopyProgress ResolveConflicts(const std::vector<Cmn_String>& inConflicts);
    ECopyProgress CopyNextItem();
    ECopyProgress StartFile(const Cmn_String& inSourcePath, const Cmn_String& inTargetPath);
    EFileStep ContinueIO(bool inRead);
    // Accounts a finished transfer; false when a read came back short.
    bool Account(uint32_t inBytes, bool inRead);
    EFileStep Conclude();
    // Flushes the batch of finished files when it is full (or, with inDrain, whatever is left)
    // and renames a flushed batch over its targets. Pending: the handler waits for the flush and
    // then goes on with the next item (inAdvance) or the same one.
    EFileStep AdvanceFlushes(bool inDrain, bool inAdvance);
    // What renaming the next files of a flushed batch came to.
    enum class ERenames
    {
        Failed,
        More, // some are still to be renamed
        All,
    };
    ERenames RenameFlushed();
    EFileStep Pend(Plt_AsyncFile::Overlapped& inOverlapped);
    ECopyProgress AfterFile(EFileStep inStep);
    // Serves the end of the outstanding transfer and carries the operation on.
    ECopyProgress Continue();
    ECopyProgress Complete();

    void Report(ECopyProgress inKind, const char* inText, int32_t inValue) const;
    void ReportProgress();
    ECopyProgress Fail(const Cmn_String& inMessage, ECopyFailure inValue);
    ECopyProgress FailWithDiskCheck(const Cmn_String& inPath, const Cmn_String& inMessage);
    // Fails the current file with the disk check; the file step that results.
    EFileStep FailFile(const Cmn_String& inPath, const Cmn_String& inMessage);
    static bool GetVolumeLabel(const Cmn_String& inPath, Cmn_String& outLabel);
    void Reset();

    FileMap mA;
    FileMap mB;
    FileMap* mSource = &mA;
    FileMap* mDestination = &mB;
    std::vector<Cmn_String> mItems;
    size_t mItemIndex = 0;
    Cmn_String mDuplicateFromPrefix;
    Cmn_String mDuplicateToPrefix;
    FileMap::Entries::const_iterator mCurrentSource;
    CopyProgressCallback mCallback = nullptr;
    uint64_t mTick = 0;
    uint64_t mTotalCost = 0;
    uint64_t mFinishedCost = 0;
    Plt_File::Handle mReadFile = Plt_File::cInvalidHandle;
    Plt_File::Handle mWriteFile = Plt_File::cInvalidHandle;
    Plt_AsyncFile::Overlapped mReadOverlapped;
    Plt_AsyncFile::Overlapped mWriteOverlapped;
    Plt_AsyncFile::Overlapped mFlushOverlapped;
    Plt_AsyncFile::Overlapped* mPendingOverlapped = nullptr;
    // A file written whole under its temporary name, not yet renamed over its target.
    struct FinishedFile
    {
        Cmn_String mTemp;
        Cmn_String mTarget;
    };
    std::vector<FinishedFile> mUnflushed; // the batch being filled
    uint64_t mUnflushedBytes = 0;
    std::vector<FinishedFile> mFlushing; // the batch under way to the disk
    size_t mRenamed = 0;                 // of mFlushing, those under their final names
    bool mDrainWanted = false;
    bool mAdvanceAfterFlush = false;
    std::unique_ptr<char[]> mCopyBuffer;
    uint64_t mCopyBufferSize = 0;
    uint32_t mBufferBytes = 0; // what the last read left in the buffer
    uint64_t mBytesToGo = 0;
    Cmn_String mTempFilePath;
    Cmn_String mTargetFilePath;
    // The temporary files made, for the next copy when this one is killed.
    Cmn_CopyJournal mJournal;
    ECopyType mCopyType = eCopyType_MergeCopy;
    ECopyPhase mCopyPhase = eCopyPhase_idle;
    // How the last operation ended when it ended out of its waiter's sight (served by the event
    // manager, or cancelled); told once by the next wait.
    ECopyProgress mUnseenEnd = eCopyProgress_Complete;
};
