// The copy handler's second half: the items one after the other, the transfers of a file and its
// conclusion under its final name.
#include "Filing/Cmn_CopyHandler.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace
{
// In milliseconds. Progress reaches the callback about ten times a second at most, however many
// small files or buffers go through in between.
constexpr uint64_t cProgressPeriod = 100;
// A batch of finished files goes to the disk at this many files or bytes.
constexpr size_t cBatchFiles = 64;
// 32 MiB. The sum is tested after a file has joined the batch, so a batch may exceed it: a single
// file of 100 MiB fills one by itself.
constexpr uint64_t cBatchBytes = 32ull << 20;
// A flushed batch takes its final names this many at a time, so that no call of the handler keeps
// the GUI thread for a whole batch of renames.
constexpr size_t cRenamesPerCall = 16;
} // namespace

// Whatever Pend left outstanding: a read, a write or the flush of a batch. With nothing pending
// the result is an empty waitable.
Plt_Waitable Cmn_CopyHandler::GetAsyncIOHandle() const
{
    return mPendingOverlapped ? mPendingOverlapped->Waitable() : Plt_Waitable{};
}

// The percentage is the mean of two ratios, cost copied and items reached, the current item
// counting as reached. With 30 of 100 cost units done at the second of four items it is (0.3 +
// 0.5) * 50 = 40.
void Cmn_CopyHandler::ReportProgress()
{
    if (!mCallback || Cmn_Time::GetInMilliseconds() < mTick)
        return;
    const uint64_t cluster = mDestination->mClusterSize;
    // mBytesToGo falls only when a write is done, so bytes that are read but not yet written don't
    // count. The index is tested first because mCurrentSource belongs to no item once the list is
    // through.
    const uint64_t written = mItemIndex < mItems.size() &&
                                     mCurrentSource != mSource->mEntries.end() &&
                                     mCurrentSource->second.mIsAFile
                                 ? mCurrentSource->second.mSize - mBytesToGo
                                 : 0;
    const uint64_t done = ClusterCost(written, cluster) + mFinishedCost;
    const float costs = static_cast<float>(static_cast<double>(done) / mTotalCost);
    const float items = static_cast<float>(static_cast<double>(mItemIndex + 1) / mItems.size());
    float percent = (costs + items) * 100.0f * 0.5f;
    // Each direction of a sync gets half of the scale: 40 percent of a pass shows as 20 in the
    // first and as 70 in the second.
    if (mCopyType == eCopyType_Sync)
        percent = percent * 0.5f + (mSource == &mB ? 50.0f : 0.0f);
    mTick = Cmn_Time::GetInMilliseconds() + cProgressPeriod;
    const char* text = mItemIndex < mItems.size() ? mItems[mItemIndex].c_str() : "";
    Report(eCopyProgress_InProgress, text, static_cast<int32_t>(percent));
}

ECopyProgress Cmn_CopyHandler::Complete()
{
    Cmn_Trace("CopyHandler operation complete.\n");
    Report(eCopyProgress_Complete, "Operation complete.", -1);
    Reset();
    return eCopyProgress_Complete;
}

// Works from mItemIndex on and can be entered again at any item. Folders, and files whose
// transfers finish at once, stay in the loop. When a transfer pends it returns, and Continue later
// comes back here, through AfterFile if the item is finished. A folder is made when its turn
// comes, so it must stand before its contents in mItems.
ECopyProgress Cmn_CopyHandler::CopyNextItem()
{
    for (; mItemIndex < mItems.size(); ++mItemIndex)
    {
        const Cmn_String& key = mItems[mItemIndex];
        mCurrentSource = mSource->mEntries.find(key);
        if (!Cmn_VERIFY(mCurrentSource != mSource->mEntries.end()))
            continue;
        const FileInfo& source = mCurrentSource->second;
        // A duplicate's free name must see every copy made before it under its final name.
        if (source.mDuplicate && (!mUnflushed.empty() || !mFlushing.empty()))
        {
            // Drains without advancing: if this has to wait, Continue enters CopyNextItem with the
            // same index, finds both batches empty and goes on to choose the name.
            const EFileStep step = AdvanceFlushes(true, false);
            if (step != EFileStep::Done)
                return AfterFile(step);
        }
        // Must precede the report, which takes size minus mBytesToGo as written. The zero left by
        // the previous file would show this one as finished before it starts.
        mBytesToGo = source.mIsAFile ? source.mSize : 0;
        ReportProgress();
        const Cmn_String sourcePath = mSource->FullPath(key);
        Cmn_String target;
        if (source.mDuplicate)
        {
            char name[cMaxPath + 1];
            if (!MakeCopyName(sourcePath.c_str(), name))
                return Fail(Cmn_String().Printf("The file '%s' could no longer be found.",
                                                sourcePath.c_str()),
                            eCopyFailure_General);
            target = name;
            mDuplicateFromPrefix = key + "/";
            // Measures the source root together with whatever FullPath puts behind it. If
            // FullPath("x") is "/a/x", the length is 3, and a target "/a/New" gives the prefix
            // "New/". The contents are later placed below the destination's root, so for a
            // duplicated folder both roots must be the same.
            const int32_t rootLength = mSource->FullPath("x").GetLength() - 1;
            mDuplicateToPrefix =
                target.SubString(rootLength, target.GetLength() - rootLength) + "/";
        }
        else if (!mDuplicateFromPrefix.IsEmpty() && key.BeginsWith(mDuplicateFromPrefix, false))
        {
            // Contents of a duplicated folder follow it under its new name: with the prefixes
            // "Docs/" and "New/", the key "Docs/b.txt" becomes "New/b.txt". The slash at the end
            // keeps "Docs2/b.txt" from matching.
            const int32_t prefix = mDuplicateFromPrefix.GetLength();
            target = mDestination->FullPath(mDuplicateToPrefix +
                                            key.SubString(prefix, key.GetLength() - prefix));
        }
        else
        {
            // The first key outside the duplicated folder ends the mapping, so the folder's
            // contents must follow it in mItems without other items between them.
            mDuplicateFromPrefix.Clear();
            target = mDestination->FullPath(key);
        }
        if (mCopyType == eCopyType_Sync)
        {
            // A file can't be renamed over a folder, nor a folder made where a file is. An entry
            // on both sides must therefore be of the same kind by now.
            const auto found = mDestination->mEntries.find(key);
            const auto& end = mDestination->mEntries.end();
            if (!Cmn_VERIFY(found == end ||
                            mCurrentSource->second.IsAFile() == found->second.IsAFile()))
                return Fail(Cmn_String().Printf("Internal error: Didn't resolve all conflicts "
                                                "between files & folders with '%s'",
                                                key.c_str()),
                            eCopyFailure_General);
        }
        if (source.mIsAFile)
        {
            const ECopyProgress started = StartFile(sourcePath, target);
            if (started != eCopyProgress_Complete)
                return started;
            continue;
        }
        if (!Plt_File::CreateFolder(Cmn_FS::ToSystemPath(target).c_str()))
        {
            // Taken before IsFolder, whose own calls could overwrite it. A folder that is already
            // there is no failure, which is what lets a merge go into an existing tree.
            const uint32_t error = Plt_File::GetLastError();
            if (!Cmn_FS::IsFolder(target))
                return FailWithDiskCheck(
                    target,
                    Cmn_String().Printf("Could not create the folder '%s' (%s)", target.c_str(),
                                        Cmn_FS::GetErrorDescription(error).c_str()));
        }
    }
    // The last batch is rarely full, so it has to be drained here. After a wait Continue calls
    // this method again, the loop has nothing left to do, and the drain resumes where it stood.
    const EFileStep flushed = AdvanceFlushes(true, false);
    if (flushed != EFileStep::Done)
        return AfterFile(flushed);
    // The second direction starts only after the drain, because the renames and their error
    // messages still use the first direction's destination. The test for mA keeps the sides from
    // being swapped more than once.
    if (mCopyType == eCopyType_Sync && mSource == &mA)
    {
        mSource = &mB;
        mDestination = &mA;
        return PrepareAndStart();
    }
    return Complete();
}

// Complete: the file is done and the next item may follow.
ECopyProgress Cmn_CopyHandler::StartFile(const Cmn_String& inSourcePath,
                                         const Cmn_String& inTargetPath)
{
    Cmn_Trace("Copying '%s'\n", mItems[mItemIndex].c_str());
    mReadFile = Cmn_FS::CreateFileA(inSourcePath.c_str(), Plt_File::cGenericRead,
                                    Plt_File::cShareRead, Plt_File::cOpenExisting, 0);
    if (mReadFile == Plt_File::cInvalidHandle)
        return FailWithDiskCheck(
            inSourcePath, Cmn_String().Printf("Couldn't open '%s' (%s)", inSourcePath.c_str(),
                                              Cmn_FS::GetLastErrorDescription().c_str()));
    // Kept in a member because the transfers may span many calls before Conclude pairs it with the
    // temporary name.
    mTargetFilePath = inTargetPath;
    mWriteFile = mJournal.CreateTemporary(inTargetPath, mTempFilePath);
    if (mWriteFile == Plt_File::cInvalidHandle)
    {
        const Cmn_String temp = mTempFilePath;
        // Nothing of ours is there to remove.
        mTempFilePath.Clear();
        return FailWithDiskCheck(temp,
                                 Cmn_String().Printf("Couldn't create '%s': %s", temp.c_str(),
                                                     Cmn_FS::GetLastErrorDescription().c_str()));
    }
    // The file gets its full length before the first write. A failure here doesn't stop the copy.
    Cmn_VERIFY(Plt_File::SetLength(mWriteFile, mBytesToGo));
    // Both structures serve one file after the other, so each file has to start again at offset 0.
    // An empty file makes no transfer at all: ContinueIO goes straight to Conclude.
    mReadOverlapped.mOffset = 0;
    mWriteOverlapped.mOffset = 0;
    const EFileStep step = ContinueIO(true);
    return step == EFileStep::Done      ? eCopyProgress_Complete
           : step == EFileStep::Pending ? eCopyProgress_InProgress
                                        : eCopyProgress_Failure;
}

Cmn_CopyHandler::EFileStep Cmn_CopyHandler::FailFile(const Cmn_String& inPath,
                                                     const Cmn_String& inMessage)
{
    FailWithDiskCheck(inPath, inMessage);
    return EFileStep::Failed;
}

// A read moves only its own offset; mBytesToGo falls with the write, so a read and the write after
// it concern the same piece. With a buffer of 4 MiB and a file of 10 MiB, mBytesToGo goes 10, 6,
// 2, 0.
bool Cmn_CopyHandler::Account(uint32_t inBytes, bool inRead)
{
    const uint64_t asked = std::min(mCopyBufferSize, mBytesToGo);
    Cmn_VERIFY(inBytes == mCopyBufferSize || inBytes == mBytesToGo);
    if (inRead)
    {
        mReadOverlapped.mOffset += inBytes;
        mBufferBytes = inBytes;
        // The source shrank under the copy: what it still promised will never come.
        return inBytes == asked;
    }
    mWriteOverlapped.mOffset += inBytes;
    mBytesToGo -= inBytes;
    return true;
}

// Alternates reads and writes for as long as they finish at once; inRead tells which comes first.
// It leaves when one pends, and Continue then enters with the opposite kind. Since only a write
// lowers mBytesToGo, the loop can't end between a read and its write.
Cmn_CopyHandler::EFileStep Cmn_CopyHandler::ContinueIO(bool inRead)
{
    if (!mCopyBuffer)
    {
        // The smaller of the two sides' sizes, so that one buffer suits both. It is kept for the
        // files that follow.
        mCopyBufferSize = std::min(mSource->mCopyBufferSize, mDestination->mCopyBufferSize);
        mCopyBuffer.reset(new char[mCopyBufferSize]);
    }
    for (bool read = inRead; mBytesToGo > 0; read = !read)
    {
        ReportProgress();
        Plt_AsyncFile::Overlapped& overlapped = read ? mReadOverlapped : mWriteOverlapped;
        uint32_t bytes = 0;
        const bool done =
            read ? Plt_AsyncFile::Read(mReadFile, mCopyBuffer.get(),
                                       static_cast<uint32_t>(std::min(mCopyBufferSize, mBytesToGo)),
                                       overlapped, bytes)
                 : Plt_AsyncFile::Write(mWriteFile, mCopyBuffer.get(), mBufferBytes, overlapped,
                                        bytes);
        const uint32_t error = done ? 0 : Plt_File::GetLastError();
        // Not an error: the buffer now belongs to the transfer and must stay untouched until
        // Continue has fetched the result and accounted for it.
        if (!done && error == Plt_AsyncFile::cErrorIoPending)
            return Pend(overlapped);
        if (!done || !Account(bytes, read))
            return FailFile(
                (read ? mSource : mDestination)->mRoot,
                Cmn_String().Printf("I/O failed for '%s' (%s)", mItems[mItemIndex].c_str(),
                                    Cmn_FS::GetErrorDescription(done ? ENODATA : error).c_str()));
    }
    return Conclude();
}

// Every step is tried even after an earlier one failed, so that both handles get closed, and the
// first error is the one reported. The time is set after the last write, which would otherwise
// change it again.
Cmn_CopyHandler::EFileStep Cmn_CopyHandler::Conclude()
{
    Plt_File::Close(mReadFile);
    mReadFile = Plt_File::cInvalidHandle;
    uint32_t error = 0;
    const FileInfo& source = mCurrentSource->second;
    if (!Plt_File::SetLastWriteTime(mWriteFile, source.mModificationDate))
    {
        error = Plt_File::GetLastError();
        Cmn_Assert::FailedVerify(
            "::SetFileTime(mWriteFile, 0, 0, &mCurrentSource->second.mModificationDate)", __FILE__,
            __LINE__);
    }
    if (!Plt_File::Close(mWriteFile) && !error)
    {
        error = Plt_File::GetLastError();
        Cmn_Assert::FailedVerify("::CloseHandle(mWriteFile)", __FILE__, __LINE__);
    }
    mWriteFile = Plt_File::cInvalidHandle;
    const bool readOnly = source.mAttributes & Plt_File::cAttributeReadOnly;
    // Set on the temporary name, so that the target is read-only from the moment the rename puts
    // it in place.
    if (readOnly && !Plt_File::SetReadOnly(Cmn_FS::ToSystemPath(mTempFilePath).c_str(), true) &&
        !error)
    {
        error = Plt_File::GetLastError();
        Cmn_Assert::FailedVerify(
            "::SetFileAttributes(mTempFilePath, mCurrentSource->second.mAttributes)", __FILE__,
            __LINE__);
    }
    if (error)
        return FailFile(mDestination->mRoot,
                        Cmn_String().Printf("Couldn't conclude with the file '%s' (%s)",
                                            mTempFilePath.c_str(),
                                            Cmn_FS::GetErrorDescription(error).c_str()));
    // From here on the batch answers for the temporary file, and mTempFilePath is free for the
    // next one.
    mUnflushed.push_back({mTempFilePath, mTargetFilePath});
    mUnflushedBytes += source.mSize;
    mTempFilePath.Clear();
    mFinishedCost += ClusterCost(source.mSize, mDestination->mClusterSize);
    // The file is already counted as finished, so a wait for the flush must resume with the next
    // item.
    return AdvanceFlushes(false, true);
}

// Each call is answered by one Continue, which takes the registration back. Without an event
// manager the caller has to drive the operation through WaitAndContinue or RunToCompletion.
Cmn_CopyHandler::EFileStep Cmn_CopyHandler::Pend(Plt_AsyncFile::Overlapped& inOverlapped)
{
    mCopyPhase = eCopyPhase_AsyncIOPending;
    mPendingOverlapped = &inOverlapped;
    if (gIF_EventManager)
        Cmn_VERIFY(gIF_EventManager->RegisterHandler(this));
    return EFileStep::Pending;
}

// Only one flush runs at a time while the next batch fills. The 64th small file starts a flush and
// the files after it are copied meanwhile; if the flush is still running when the 128th is done,
// the handler waits, which bounds the files left under temporary names. A drain loops until both
// batches are empty.
Cmn_CopyHandler::EFileStep Cmn_CopyHandler::AdvanceFlushes(bool inDrain, bool inAdvance)
{
    for (;;)
    {
        const bool batchFull = mUnflushed.size() >= cBatchFiles || mUnflushedBytes >= cBatchBytes;
        if (!mFlushing.empty())
        {
            if (mFlushOverlapped.IsOutstanding())
            {
                if (!inDrain && !batchFull)
                    return EFileStep::Done;
                // Continue repeats the call with these two values, so the wait ends in the same
                // mode in which it began.
                mDrainWanted = inDrain;
                mAdvanceAfterFlush = inAdvance;
                return Pend(mFlushOverlapped);
            }
            const ERenames renames = RenameFlushed();
            if (renames == ERenames::Failed)
                return EFileStep::Failed;
            if (renames == ERenames::More)
            {
                // The rest after the next file, or at once when the next batch must follow; the
                // flush's event stays set, so the handler is called back after the GUI's other
                // events.
                if (!inDrain && !batchFull)
                    return EFileStep::Done;
                mDrainWanted = inDrain;
                mAdvanceAfterFlush = inAdvance;
                return Pend(mFlushOverlapped);
            }
        }
        if (mUnflushed.empty() || (!inDrain && !batchFull))
            return EFileStep::Done;
        // Conclude has closed the handles, so the flush is given the files by path. mFlushing
        // keeps the names for the renames.
        std::vector<std::string> paths;
        for (const FinishedFile& file : mUnflushed)
            paths.push_back(Cmn_FS::ToSystemPath(file.mTemp));
        mFlushing.swap(mUnflushed);
        mUnflushed.clear();
        mRenamed = 0;
        mUnflushedBytes = 0;
        Plt_AsyncFile::FlushFiles(std::move(paths), mFlushOverlapped);
    }
}

// Call it only when the flush is no longer outstanding. mRenamed carries the position from call to
// call: a batch of 20 files takes two calls, with 16 and 4 renames.
Cmn_CopyHandler::ERenames Cmn_CopyHandler::RenameFlushed()
{
    uint32_t bytes = 0;
    uint32_t error = 0;
    Cmn_String failed;
    // Only the first call for a batch fetches the flush's result; on later calls mRenamed is above
    // zero.
    if (mRenamed == 0 && !Plt_AsyncFile::GetResult(mFlushOverlapped, bytes, false))
    {
        error = Plt_File::GetLastError();
        // The count is the files before the one that failed.
        failed = mFlushing[std::min<size_t>(bytes, mFlushing.size() - 1)].mTemp;
        Cmn_Assert::FailedVerify("::FlushFileBuffers(mWriteFile)", __FILE__, __LINE__);
    }
    // Only complete files that are on the disk replace their targets.
    const size_t end = std::min(mFlushing.size(), mRenamed + cRenamesPerCall);
    // After a failed flush the loop doesn't run at all, so no file of the batch takes its final
    // name, not even those flushed before the failing one.
    while (!error && mRenamed < end)
    {
        const FinishedFile& file = mFlushing[mRenamed];
        if (Plt_File::Rename(Cmn_FS::ToSystemPath(file.mTemp).c_str(),
                             Cmn_FS::ToSystemPath(file.mTarget).c_str()))
        {
            ++mRenamed;
            continue;
        }
        error = Plt_File::GetLastError();
        failed = file.mTemp;
        Cmn_Assert::FailedVerify("::MoveFile(mTempFilePath, mTargetFilePath)", __FILE__, __LINE__);
    }
    if (error)
    {
        FailFile(mDestination->mRoot,
                 Cmn_String().Printf("Couldn't conclude with the file '%s' (%s)", failed.c_str(),
                                     Cmn_FS::GetErrorDescription(error).c_str()));
        return ERenames::Failed;
    }
    if (mRenamed < mFlushing.size())
        return ERenames::More;
    mFlushing.clear();
    mRenamed = 0;
    return ERenames::All;
}

// Only Done moves the index. A pending item keeps its place, because its index is still needed
// when the transfer ends.
ECopyProgress Cmn_CopyHandler::AfterFile(EFileStep inStep)
{
    if (inStep == EFileStep::Pending)
        return eCopyProgress_InProgress;
    if (inStep == EFileStep::Failed)
        return eCopyProgress_Failure;
    ++mItemIndex;
    return CopyNextItem();
}

ECopyProgress Cmn_CopyHandler::Continue()
{
    const bool pending = mCopyPhase == eCopyPhase_AsyncIOPending;
    // Also takes back the registration made by Pend, though only if a transfer was pending.
    // Without an event manager that part counts as fulfilled.
    if (!pending || !(!gIF_EventManager || gIF_EventManager->UnregisterHandler(this)) ||
        !mPendingOverlapped)
    {
        Cmn_Assert::FailedVerify("mCopyPhase == eCopyPhase_AsyncIOPending && "
                                 "gIF_EventManager->UnregisterHandler(this) && "
                                 "mPendingOverlapped != 0",
                                 __FILE__, __LINE__);
        Reset();
        return eCopyProgress_Failure;
    }
    mCopyPhase = eCopyPhase_Working;
    // Cleared before going on, since the calls below may pend again and set it anew.
    Plt_AsyncFile::Overlapped* overlapped = mPendingOverlapped;
    mPendingOverlapped = nullptr;
    uint32_t bytes = 0;
    if (overlapped == &mFlushOverlapped)
    {
        const bool advance = mAdvanceAfterFlush;
        const EFileStep step = AdvanceFlushes(mDrainWanted, advance);
        // With advance the current file was finished before the wait, so AfterFile steps past it.
        // Without it, the wait came before a duplicate or at the end of the list, and the same
        // index is taken up again.
        if (step != EFileStep::Done || advance)
            return AfterFile(step);
        return CopyNextItem();
    }
    const bool done = Plt_AsyncFile::GetResult(*overlapped, bytes, true);
    const uint32_t error = done ? 0 : Plt_File::GetLastError();
    const bool read = overlapped == &mReadOverlapped;
    if (!done || !Account(bytes, read))
    {
        const Cmn_String path = read ? mSource->FullPath(mItems[mItemIndex])
                                     : mDestination->FullPath(mItems[mItemIndex]);
        return FailWithDiskCheck(
            (read ? mSource : mDestination)->mRoot,
            Cmn_String().Printf(read ? "Async I/O operation failed reading '%s' (%s)"
                                     : "Async I/O operation failed writing '%s' (%s)",
                                path.c_str(),
                                Cmn_FS::GetErrorDescription(done ? ENODATA : error).c_str()));
    }
    // A finished read is followed by the write of the same piece, a finished write by the next
    // read or, with nothing left, by Conclude.
    return AfterFile(ContinueIO(!read));
}

void Cmn_CopyHandler::RespondToEvent()
{
    const ECopyProgress result = Continue();
    if (result != eCopyProgress_InProgress)
        mUnseenEnd = result;
}

// A caller that waits while serving its screen may find that a loop of the screen's served the
// operation to its end meanwhile: it is told that end, a failure or a cancel never read as done.
ECopyProgress Cmn_CopyHandler::WaitAndContinue()
{
    // The exchange hands the kept end out once; a further wait on the idle handler reads Complete.
    if (!IsBusy())
        return std::exchange(mUnseenEnd, eCopyProgress_Complete);
    if (!Cmn_VERIFY(GetEventToWaitOn().mFd >= 0))
        return eCopyProgress_Complete;
    const Plt_Waitable event = GetEventToWaitOn();
    if (Plt_WaitAny(&event, 1, kPlt_Infinite) != 0)
    {
        Reset();
        return eCopyProgress_Failure;
    }
    return Continue();
}

// Each pass serves one pending transfer or flush, so the last pass returns how the operation
// ended.
ECopyProgress Cmn_CopyHandler::RunToCompletion()
{
    if (!IsBusy())
        return std::exchange(mUnseenEnd, eCopyProgress_Complete);
    ECopyProgress result = eCopyProgress_Complete;
    while (IsBusy())
    {
        if (!Cmn_VERIFY(GetEventToWaitOn().mFd >= 0))
            return result;
        result = WaitAndContinue();
    }
    return result;
}
