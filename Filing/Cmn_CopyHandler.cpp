#include "Filing/Cmn_CopyHandler.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Volume.h"

#include <cerrno>
#include <set>

IF_CopyHandler* gIF_CopyHandler = nullptr;

namespace
{
constexpr uint64_t cFirstProgressDelay = 300;

const char* const cCopyTraces[] = {"Merge Copy '%s' -> '%s'\n", "Exact Copy '%s' -> '%s'\n",
                                   "Sync '%s' -> '%s'\n"};
const char* const cMultiCopyTraces[] = {"Multi Merge Copy '%s' -> '%s'\n",
                                        "Multi Exact Copy '%s' -> '%s'\n"};
} // namespace

Cmn_CopyHandler::Cmn_CopyHandler()
{
    Cmn_ASSERT(mReadOverlapped.Init());
    Cmn_ASSERT(mWriteOverlapped.Init());
    Cmn_ASSERT(mFlushOverlapped.Init());
    Cmn_VERIFY(gIF_CopyHandler == 0);
    gIF_CopyHandler = this;
}

Cmn_CopyHandler::~Cmn_CopyHandler()
{
    if (gIF_CopyHandler == this)
        gIF_CopyHandler = nullptr;
    Reset();
}

void Cmn_CopyHandler::Report(ECopyProgress inKind, const char* inText, int32_t inValue) const
{
    if (mCallback)
        mCallback(inKind, inText, inValue);
}

ECopyProgress Cmn_CopyHandler::Fail(const Cmn_String& inMessage, ECopyFailure inValue)
{
    Cmn_Trace("%s\n", inMessage.c_str());
    Report(eCopyProgress_Failure, inMessage.c_str(), inValue);
    Reset();
    return eCopyProgress_Failure;
}

bool Cmn_CopyHandler::GetVolumeLabel(const Cmn_String& inPath, Cmn_String& outLabel)
{
    std::string label;
    const bool known = Plt_GetVolumeQuery().GetLabel(Cmn_FS::ToSystemPath(inPath).c_str(), label);
    outLabel = known ? Cmn_FS::FromSystemName(label) : Cmn_String("???");
    return known;
}

ECopyProgress Cmn_CopyHandler::FailWithDiskCheck(const Cmn_String& inPath,
                                                 const Cmn_String& inMessage)
{
    Cmn_String label;
    if (GetVolumeLabel(inPath, label))
        return Fail(inMessage, eCopyFailure_General);
    Cmn_Trace("%s\n", inMessage.c_str());
    return Fail(Cmn_String().Printf("The disk '%s' is no longer accessible.", label.c_str()),
                eCopyFailure_DiskGone);
}

ECopyProgress Cmn_CopyHandler::FailReadOnly(const FileMap& inSide)
{
    Cmn_String label;
    GetVolumeLabel(inSide.mRoot, label);
    return Fail(Cmn_String().Printf(
                    "The operation can't be performed, because the volume '%s' is read only.",
                    label.c_str()),
                eCopyFailure_ReadOnly);
}

void Cmn_CopyHandler::Reset()
{
    mA.Clear();
    mB.Clear();
    mSource = &mA;
    mDestination = &mB;
    mItems.clear();
    mItemIndex = 0;
    mDuplicateFromPrefix.Clear();
    mDuplicateToPrefix.Clear();
    mCopyPhase = eCopyPhase_idle;
    if (mPendingOverlapped)
    {
        if (gIF_EventManager)
            Cmn_VERIFY(gIF_EventManager->UnregisterHandler(this));
        Plt_AsyncFile::Cancel(*mPendingOverlapped);
        mPendingOverlapped = nullptr;
    }
    // The batch under way must end before its files go; those renamed already are copies done.
    Plt_AsyncFile::Cancel(mFlushOverlapped);
    for (const FinishedFile& file : mUnflushed)
        Plt_File::DeleteFile(Cmn_FS::ToSystemPath(file.mTemp).c_str());
    for (size_t i = mRenamed; i < mFlushing.size(); ++i)
        Plt_File::DeleteFile(Cmn_FS::ToSystemPath(mFlushing[i].mTemp).c_str());
    mUnflushed.clear();
    mFlushing.clear();
    mRenamed = 0;
    mUnflushedBytes = 0;
    if (mReadFile != Plt_File::cInvalidHandle)
        Plt_File::Close(mReadFile);
    if (mWriteFile != Plt_File::cInvalidHandle)
        Plt_File::Close(mWriteFile);
    mReadFile = mWriteFile = Plt_File::cInvalidHandle;
    mCopyBuffer.reset();
    mCopyBufferSize = 0;
    if (!mTempFilePath.IsEmpty())
        Plt_File::DeleteFile(Cmn_FS::ToSystemPath(mTempFilePath).c_str());
    mTempFilePath.Clear();
    mJournal.End();
}

ECopyProgress Cmn_CopyHandler::MergeCopy(const char* inSource, const char* inDestination,
                                         CopyProgressCallback inCallback)
{
    return StartCopy(eCopyType_MergeCopy, inSource, inDestination, inCallback);
}

ECopyProgress Cmn_CopyHandler::ExactCopy(const char* inSource, const char* inDestination,
                                         CopyProgressCallback inCallback)
{
    return StartCopy(eCopyType_ExactCopy, inSource, inDestination, inCallback);
}

ECopyProgress Cmn_CopyHandler::Sync(const char* inFirst, const char* inSecond,
                                    CopyProgressCallback inCallback)
{
    return StartCopy(eCopyType_Sync, inFirst, inSecond, inCallback);
}

ECopyProgress Cmn_CopyHandler::StartCopy(ECopyType inType, const char* inFirst,
                                         const char* inSecond, CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(mCopyPhase == eCopyPhase_idle))
        return eCopyProgress_Failure;
    Cmn_Trace(cCopyTraces[inType], inFirst, inSecond);
    mUnseenEnd = eCopyProgress_Complete;
    mJournal.Begin();
    mTick = Cmn_Time::GetInMilliseconds() + cFirstProgressDelay;
    mCopyPhase = eCopyPhase_Working;
    mCallback = inCallback;
    mCopyType = inType;
    const Cmn_String first(inFirst);
    const Cmn_String second(inSecond);
    const bool sync = inType == eCopyType_Sync;
    Report(eCopyProgress_Message, Cmn_String().Printf("Checking %s", inFirst).c_str(), -1);
    if (!mA.Build(first, sync ? &second : nullptr, mTick, mCallback, true))
        return Reset(), eCopyProgress_Failure;
    // A mirror of nothing would empty the destination: a source that is gone (a drive pulled
    // out) must never wipe the shows that the destination holds.
    if (inType == eCopyType_ExactCopy && mA.mEntries.empty())
        return Fail(Cmn_String().Printf("'%s' could not be found.", mA.mRoot.c_str()),
                    eCopyFailure_General);
    Report(eCopyProgress_Message, Cmn_String().Printf("Checking %s", inSecond).c_str(), -1);
    const bool merge = inType == eCopyType_MergeCopy;
    if (!mB.Build(second, sync ? &first : nullptr, mTick, mCallback, !merge))
        return Reset(), eCopyProgress_Failure;
    if (merge)
        mB.ProbeFromSource(mA);
    if (mB.mReadOnly || (sync && mA.mReadOnly))
        return FailReadOnly(mB.mReadOnly ? mB : mA);
    Report(eCopyProgress_Message, "Checking required & available space...", -1);
    mSource = &mA;
    mDestination = &mB;
    return PrepareAndStart();
}

ECopyProgress Cmn_CopyHandler::BeginMultiMergeCopy(const char* inSourceRoot,
                                                   const char* inDestinationRoot,
                                                   CopyProgressCallback inCallback)
{
    return BeginMultiCopy(eCopyType_MergeCopy, inSourceRoot, inDestinationRoot, inCallback);
}

ECopyProgress Cmn_CopyHandler::BeginMultiExactCopy(const char* inSourceRoot,
                                                   const char* inDestinationRoot,
                                                   CopyProgressCallback inCallback)
{
    return BeginMultiCopy(eCopyType_ExactCopy, inSourceRoot, inDestinationRoot, inCallback);
}

ECopyProgress Cmn_CopyHandler::BeginMultiCopy(ECopyType inType, const char* inSourceRoot,
                                              const char* inDestinationRoot,
                                              CopyProgressCallback inCallback)
{
    const ECopyType inCopyType = inType;
    if (!Cmn_VERIFY(inCopyType == eCopyType_MergeCopy || inCopyType == eCopyType_ExactCopy) ||
        !Cmn_VERIFY(mCopyPhase == eCopyPhase_idle))
        return eCopyProgress_Failure;
    Cmn_Trace(cMultiCopyTraces[inType], inSourceRoot, inDestinationRoot);
    mUnseenEnd = eCopyProgress_Complete;
    mJournal.Begin();
    mTick = Cmn_Time::GetInMilliseconds() + cFirstProgressDelay;
    mCopyPhase = eCopyPhase_multicopyPrepare;
    mCallback = inCallback;
    mCopyType = inType;
    Report(eCopyProgress_Message, "Looking for files and folders", -1);
    if (!mA.Build(inSourceRoot, nullptr, mTick, mCallback, false) ||
        !mB.Build(inDestinationRoot, nullptr, mTick, mCallback, inType == eCopyType_ExactCopy))
        return Reset(), eCopyProgress_Failure;
    if (mB.mReadOnly)
        return FailReadOnly(mB);
    return eCopyProgress_InProgress;
}

ECopyProgress Cmn_CopyHandler::AddToMultiCopy(const char* inPath, bool inDuplicate)
{
    if (!Cmn_VERIFY(mCopyPhase == eCopyPhase_multicopyPrepare))
        return eCopyProgress_Failure;
    if (!mA.AddPath(inPath, inDuplicate, mTick))
        return Reset(), eCopyProgress_Failure;
    return eCopyProgress_InProgress;
}

ECopyProgress Cmn_CopyHandler::ExecuteMultiCopy()
{
    if (!Cmn_VERIFY(mCopyPhase == eCopyPhase_multicopyPrepare))
        return eCopyProgress_Failure;
    if (mCopyType == eCopyType_MergeCopy)
        mB.ProbeFromSource(mA);
    mCopyPhase = eCopyPhase_Working;
    Report(eCopyProgress_Message, "Checking required & available space...", -1);
    mSource = &mA;
    mDestination = &mB;
    return PrepareAndStart();
}

ECopyProgress Cmn_CopyHandler::PrepareAndStart()
{
    FileMap::Entries& destination = mDestination->mEntries;
    for (auto& entry : destination)
        entry.second.mToDelete = false;
    const uint64_t cluster = mDestination->mClusterSize;
    uint64_t total = 0;
    uint64_t freed = 0;
    // A replaced file keeps its old content until its new one is complete and renamed over it:
    // the largest of them needs room beside its replacement.
    uint64_t largestReplaced = 0;
    mItems.clear();
    mDuplicateFromPrefix.Clear();
    std::vector<Cmn_String> conflicts;
    const bool sync = mCopyType == eCopyType_Sync;
    auto markFrom = [&](FileMap::Entries::iterator inTarget)
    {
        const Cmn_String folder = inTarget->first;
        for (auto it = inTarget;
             it != destination.end() && (it == inTarget || FileMap::IsBelow(it->first, folder));
             ++it)
        {
            it->second.mToDelete = true;
            freed += ClusterCost(it->second.mSize, cluster);
        }
    };
    for (const auto& [key, source] : mSource->mEntries)
    {
        const uint64_t cost =
            source.mIsAFile ? ClusterCost(source.mSize, cluster) : source.mSize / 20 + 1;
        bool lookForTarget = true;
        if (source.mDuplicate)
        {
            lookForTarget = false;
            mDuplicateFromPrefix = source.mIsAFile ? Cmn_String() : key + "/";
        }
        else if (!mDuplicateFromPrefix.IsEmpty() && key.BeginsWith(mDuplicateFromPrefix, false))
            lookForTarget = false;
        else
            mDuplicateFromPrefix.Clear();
        const auto target = lookForTarget ? destination.find(key) : destination.end();
        if (target != destination.end())
        {
            const FileInfo& other = target->second;
            if (source.mIsAFile != other.mIsAFile)
            {
                if (sync)
                {
                    conflicts.push_back(key);
                    continue;
                }
                markFrom(target);
            }
            else if (!source.mIsAFile || (sync ? !other.IsOlderThan(source) : source == other))
                continue;
            else
            {
                const uint64_t replaced = ClusterCost(other.mSize, cluster);
                freed += replaced;
                largestReplaced = std::max(largestReplaced, replaced);
            }
        }
        total += cost;
        mItems.push_back(key);
    }
    if (mCopyType == eCopyType_ExactCopy)
        for (auto& [key, entry] : destination)
            if (!entry.mToDelete && mSource->mEntries.find(key) == mSource->mEntries.end())
            {
                entry.mToDelete = true;
                freed += ClusterCost(entry.mSize, cluster);
            }
    mTotalCost = total;
    const int64_t items = static_cast<int64_t>(mItems.size());
    Cmn_Trace("Required space: %lld clusters\n", static_cast<long long>(total - freed));
    Cmn_Trace("Clusters: %lld      Files & folders: %d\n", static_cast<long long>(total),
              static_cast<int32_t>(items));
    const int64_t needed = static_cast<int64_t>(total + largestReplaced) + items / 20;
    const int64_t available = static_cast<int64_t>(mDestination->mFreeClusters + freed);
    Cmn_Trace("Needed: %lld    Free: %lld\n", static_cast<long long>(needed),
              static_cast<long long>(available));
    if (needed + 5 > available)
    {
        Cmn_String label;
        GetVolumeLabel(mDestination->mRoot, label);
        const int64_t size = static_cast<int64_t>(cluster);
        return Fail(Cmn_String().Printf("The volume '%s' does not have enough free space.\n%lld "
                                        "KB are necessary, but only %lld KB are available.",
                                        label.c_str(),
                                        static_cast<long long>((needed + 5) * size / 1024),
                                        static_cast<long long>(available * size / 1024)),
                    eCopyFailure_DiskFull);
    }
    Report(eCopyProgress_Message, "Removing unecessary files & folders", -1);
    if (RemoveMarked() == eCopyProgress_Failure)
        return eCopyProgress_Failure;
    if (!conflicts.empty())
        return ResolveConflicts(conflicts);
    Report(eCopyProgress_Message,
           !sync ? "Copying" : (mSource == &mA ? "Syncing part 1/2" : "Syncing part 2/2"), -1);
    mFinishedCost = 0;
    mItemIndex = 0;
    mDuplicateFromPrefix.Clear();
    return CopyNextItem();
}

ECopyProgress Cmn_CopyHandler::RemoveMarked()
{
    FileMap::Entries& destination = mDestination->mEntries;
    for (auto it = destination.rbegin(); it != destination.rend(); ++it)
    {
        if (!it->second.mToDelete)
            continue;
        const Cmn_String path = mDestination->FullPath(it->first);
        Cmn_Trace("Delete '%s'\n", it->first.c_str());
        if (it->second.mAttributes & Plt_File::cAttributeReadOnly)
            Plt_File::SetReadOnly(Cmn_FS::ToSystemPath(path).c_str(), false);
        if (it->second.mIsAFile)
        {
            if (!Plt_File::DeleteFile(Cmn_FS::ToSystemPath(path).c_str()) &&
                Plt_File::GetLastError() != ENOENT)
                return FailWithDiskCheck(
                    path, Cmn_String().Printf("Could not delete the file '%s' (%s)", path.c_str(),
                                              Cmn_FS::GetLastErrorDescription().c_str()));
        }
        else if (!Plt_File::RemoveFolder(Cmn_FS::ToSystemPath(path).c_str()) &&
                 Plt_File::GetLastError() != ENOENT)
            return FailWithDiskCheck(
                path, Cmn_String().Printf("Could not delete the folder '%s' (%s)", path.c_str(),
                                          Cmn_FS::GetLastErrorDescription().c_str()));
    }
    for (auto it = destination.begin(); it != destination.end();)
        it = it->second.mToDelete ? destination.erase(it) : std::next(it);
    return eCopyProgress_InProgress;
}

ECopyProgress Cmn_CopyHandler::ResolveConflicts(const std::vector<Cmn_String>& inConflicts)
{
    std::set<Cmn_String, PathLess> taken;
    for (const Cmn_String& key : inConflicts)
    {
        Cmn_String name;
        for (int32_t n = 1;; ++n)
        {
            name.Printf("%s.%d", key.c_str(), n);
            if (!mA.mEntries.count(name) && !mB.mEntries.count(name) && !taken.count(name))
                break;
        }
        const auto a = mA.mEntries.find(key);
        const auto b = mB.mEntries.find(key);
        if (a == mA.mEntries.end() || b == mB.mEntries.end())
            return Fail(
                Cmn_String().Printf("Internal failure trying to resolve name conflicts for '%s'",
                                    key.c_str()),
                eCopyFailure_General);
        FileMap& side = a->second.mIsAFile ? mB : mA;
        const Cmn_String oldPath = side.FullPath(key);
        const Cmn_String newPath = side.FullPath(name);
        taken.insert(name);
        side.mEntries.erase(key);
        Cmn_Trace("Rename: '%s'   -->   '%s'\n", oldPath.c_str(), newPath.c_str());
        // Never over something that appeared under the new name meanwhile.
        if (Cmn_FS::Exists(newPath.c_str()) ||
            !Plt_File::Rename(Cmn_FS::ToSystemPath(oldPath).c_str(),
                              Cmn_FS::ToSystemPath(newPath).c_str()))
        {
            if (Cmn_FS::Exists(newPath.c_str()))
                Plt_File::SetLastError(EEXIST);
            return FailWithDiskCheck(
                oldPath, Cmn_String().Printf("Couldn't rename '%s' (%s)", oldPath.c_str(),
                                             Cmn_FS::GetLastErrorDescription().c_str()));
        }
    }
    const Cmn_String first = mA.mRoot;
    const Cmn_String second = mB.mRoot;
    if (!mA.Build(first, nullptr, mTick, mCallback, true) ||
        !mB.Build(second, nullptr, mTick, mCallback, true))
        return Reset(), eCopyProgress_Failure;
    mSource = &mA;
    mDestination = &mB;
    return PrepareAndStart();
}

bool Cmn_CopyHandler::Cancel()
{
    if (IsBusy())
        mUnseenEnd = eCopyProgress_Failure;
    if (mPendingOverlapped)
    {
        Cmn_Trace("CopyHandler operation cancelled\n");
        Report(eCopyProgress_Complete, "Operation cancelled.", -1);
    }
    Reset();
    return true;
}

bool Cmn_CopyHandler::MakeCopyName(const char* inPath, char* outBuffer) const
{
    Cmn_String path(inPath);
    Plt_File::EntryInfo info;
    if (path.GetLength() > cMaxPath ||
        !Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(path).c_str(), false, info))
        return false;
    Cmn_String base = path;
    Cmn_String extension;
    if (info.mAttributes & Plt_File::cAttributeDirectory)
    {
        if (base.GetLength() > 1 && base.Last() == '/')
            base.PopLast();
    }
    else
        for (int32_t i = path.GetLength() - 1; i >= 2 && i >= path.GetLength() - 5; --i)
        {
            const char c = path.c_str()[i];
            if (c == '/')
                break;
            if (c != '.')
                continue;
            if (path.c_str()[i - 1] != '/')
            {
                extension = path.SubString(i, path.GetLength() - i);
                base = path.Begin(i);
            }
            break;
        }
    int32_t n = 0;
    const int32_t copyAt = base.RevFindi(" Copy ");
    const int32_t digits = copyAt + 6;
    if (copyAt > 0 && digits < base.GetLength() && base.FindNotInSet("0123456789", digits) < 0)
        n = base.SubString(digits, base.GetLength() - digits).AsInt32();
    if (n > 0)
        base = base.Begin(copyAt);
    else
    {
        n = 0;
        if (base.GetLength() > 5 && base.EndsWith(" Copy", false))
            base = base.Begin(base.GetLength() - 5);
    }
    Cmn_String candidate = base + " Copy" + extension;
    while (Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(candidate).c_str(), false, info))
        candidate = Cmn_String().Printf("%s Copy %d%s", base.c_str(), ++n, extension.c_str());
    if (candidate.GetLength() > cMaxPath)
        return false;
    Cmn_String::SafePrintf(outBuffer, cMaxPath + 1, "%s", candidate.c_str());
    return true;
}
