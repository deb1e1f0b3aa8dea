/*
 * Keeps a stream of bytes in a chain of chunks, which can live in memory, wrap a caller's buffer,
 * or act as the buffer of a file being written or read. Memory writes append to the last chunk and
 * add another when it is full; file writes collect small pieces in the first chunk and send large
 * ones from the caller's memory. File reads work in the first chunk, which Refill tops up, while
 * memory reads walk the chain or merge it when a block must be contiguous. Failures to open, read
 * or write the stream's file are thrown as EStorageError with the system error kept per thread;
 * data that is short or malformed makes a read return false.
 */
#include "Storage/St_Serial.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Storage/St_Storage.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace
{
// Floor for the buffers sized here: a request for zero bytes still gives real memory, so a
// reserved chunk has a non-null mData.
constexpr uint32_t cMinimumBuffer = 16;
// Pieces up to this size are copied into the file buffer by WriteToFile; longer ones are passed on
// from the caller's memory.
constexpr uint32_t cSmallWrite = St_Serial::cSmallPiece;
// A reading file above this size starts with a short first fill.
constexpr uint32_t cLargeFile = 65536;
// Applies to one fill only: with a reserve of 1 MiB the first Refill reads at most 16384 bytes,
// and the next may fill all the free room.
constexpr uint32_t cFirstFill = 16384;
// The fill that comes with the rest of a block read straight from the file: short, so that a
// run of large blocks goes from the file into them with little of each copied from the buffer
// (a following run of small items gets a full fill at its first refill).
constexpr uint32_t cShortFill = 256;

// Storage paths go to the file system as the bytes they are (history names hold the byte 0xA8).
// Another program may hold the file for a moment: retry as the common library's open does.
Plt_File::Handle OpenFile(const char* inPath, uint32_t inAccess, uint32_t inDisposition)
{
    // Five waits, 150 ms in all, so a file that stays locked is tried six times before the failure
    // is returned.
    constexpr int cRetryDelaysMs[] = {10, 20, 30, 40, 50};
    const std::string path = Cmn_FS::ToSystemPath(inPath);
    for (size_t attempt = 0;; ++attempt)
    {
        const Plt_File::Handle handle = Plt_File::Open(path.c_str(), inAccess, Plt_File::cShareRead,
                                                       inDisposition, Plt_File::cAttributeNormal);
        // Only a sharing violation is worth waiting for; any other error returns at once. The
        // attempt test also keeps the index below within the table, and the failed open's last
        // error is still there for the caller to read.
        if (handle != Plt_File::cInvalidHandle ||
            Plt_File::GetLastError() != Plt_File::cErrorSharingViolation ||
            attempt == std::size(cRetryDelaysMs))
        {
            return handle;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(cRetryDelaysMs[attempt]));
    }
}

// The system error behind this thread's last EStorageError.
thread_local uint32_t sFailureError = 0;

// The thread's last error is read once, where the failure happens: every trace and report made
// after it may change it.
[[noreturn]] void Raise(EStorageError inError, uint32_t inSystemError)
{
    // Stored before the throw, so that a handler can ask for it after the stream itself is gone.
    sFailureError = inSystemError;
    throw inError;
}

const char* ErrorText(uint32_t inError)
{
    // The text lives until the next call on the same thread: use the pointer at once, at most one
    // per trace.
    static thread_local Cmn_String sText;
    sText = Cmn_FS::GetErrorDescription(inError);
    return sText.c_str();
}
} // namespace

uint32_t St_Serial::GetError()
{
    // Meaningful after an EStorageError caught on this thread. A later success does not clear it.
    return sFailureError;
}

Cmn_String St_Serial::GetErrorText()
{
    return Cmn_FS::GetErrorDescription(sFailureError);
}

St_SerialChunk::~St_SerialChunk()
{
    // Frees this chunk's buffer only; the chunks behind it are deleted by the stream, in
    // FreeSubChunks.
    FreeBuffer();
}

void St_SerialChunk::Allocate(uint32_t inSize)
{
    // The old contents are dropped, not carried over, and the new bytes are uninitialized.
    // mGrowSize is left for the caller to set.
    FreeBuffer();
    mData = new uint8_t[inSize];
    mReserved = inSize;
    mUsed = 0;
    mReadPosition = 0;
}

void St_SerialChunk::FreeBuffer()
{
    // Attached memory belongs to the caller and borrowed memory to a shared buffer, so only a
    // buffer of the chunk's own is deleted. The attached state is a special value of mGrowSize: it
    // has to be cleared here, or the next buffer would be taken for the caller's.
    if (IsAttached())
        mGrowSize = 0;
    else if (!mBorrowed)
        delete[] mData;
    mBorrowed = false;
    mData = nullptr;
    mReserved = 0;
    mUsed = 0;
    mReadPosition = 0;
}

// A new stream has one chunk without a buffer. Most methods use mChunkPtr unchecked and rely on
// that chunk being there.
St_Serial::St_Serial() : St_Fragment(eSt_Serial), mChunkPtr(new St_SerialChunk) {}

St_Serial::St_Serial(St_Serial&& inOther) noexcept
    : St_Fragment(eSt_Serial), mChunkPtr(inOther.mChunkPtr), mFileHandle(inOther.mFileHandle),
      mStorageMode(inOther.mStorageMode), mFileRemaining(inOther.mFileRemaining),
      mFirstFill(inOther.mFirstFill), mArena(std::move(inOther.mArena)),
      mSharedBuffer(std::move(inOther.mSharedBuffer)), mNames(std::move(inOther.mNames)),
      mLastChunk(inOther.mLastChunk), mHeld(std::move(inOther.mHeld)), mHeldFrom(inOther.mHeldFrom),
      mGathering(inOther.mGathering)
{
    // The source keeps neither chunks nor file, so its destructor has nothing to close or free.
    // Before other use it needs a chunk again, from an assignment or AttachBuffer.
    inOther.mChunkPtr = nullptr;
    inOther.mLastChunk = nullptr;
    inOther.mFileHandle = Plt_File::cInvalidHandle;
}

St_Serial& St_Serial::operator=(St_Serial&& inOther) noexcept
{
    // Without this test a self-assignment would close the file and free the very chunks it is
    // about to take.
    if (this == &inOther)
        return *this;
    // The old file is finished before its chunks go, as they hold bytes not yet written. A failure
    // is reported but not thrown, since this operator is noexcept.
    CloseHandle(false);
    FreeChunks();
    mChunkPtr = inOther.mChunkPtr;
    mFileHandle = inOther.mFileHandle;
    mStorageMode = inOther.mStorageMode;
    mFileRemaining = inOther.mFileRemaining;
    mFirstFill = inOther.mFirstFill;
    mArena = std::move(inOther.mArena);
    mSharedBuffer = std::move(inOther.mSharedBuffer);
    mNames = std::move(inOther.mNames);
    mLastChunk = inOther.mLastChunk;
    mHeld = std::move(inOther.mHeld);
    mHeldFrom = inOther.mHeldFrom;
    mGathering = inOther.mGathering;
    inOther.mChunkPtr = nullptr;
    inOther.mLastChunk = nullptr;
    inOther.mFileHandle = Plt_File::cInvalidHandle;
    return *this;
}

St_Serial::~St_Serial()
{
    // Closing comes first because the flush reads from the chunks. Nothing is thrown from here:
    // code that must know whether its file was written calls Close itself.
    CloseHandle(false);
    FreeChunks();
}

void St_Serial::FreeChunks()
{
    if (!mChunkPtr)
        return;
    FreeSubChunks();
    delete mChunkPtr;
    // The stream has no chunk after this. A caller that goes on using it must supply one, as
    // AttachBuffer and LoadFile do.
    mChunkPtr = nullptr;
}

void St_Serial::FreeSubChunks()
{
    St_SerialChunk* next = mChunkPtr->mSubChunk;
    mChunkPtr->mSubChunk = nullptr;
    // The remembered last chunk may be one of those about to be deleted; LastChunk starts again
    // from the first.
    mLastChunk = nullptr;
    while (next)
    {
        St_SerialChunk* after = next->mSubChunk;
        delete next;
        next = after;
    }
}

// ---- Files

void St_Serial::Open(const char* inPath, EStorageMode inMode, uint32_t inReserve)
{
    mStorageMode = inMode;
    if (inMode == eStorageMode_FileWrite)
    {
        Plt_File::Handle handle =
            OpenFile(inPath, Plt_File::cGenericWrite, Plt_File::cCreateAlways);
        if (handle == Plt_File::cInvalidHandle)
        {
            // The folder may be what is missing. Its creation is not checked here: the second open
            // decides, and its error is the one reported.
            Cmn_FS::CreateFolder(inPath, true);
            handle = OpenFile(inPath, Plt_File::cGenericWrite, Plt_File::cCreateAlways);
        }
        if (handle == Plt_File::cInvalidHandle)
        {
            const uint32_t error = Plt_File::GetLastError();
            Cmn_Trace("Couldn't create save file '%s': %s\n", inPath, ErrorText(error));
            Raise(eStorageError_Create, error);
        }
        mFileHandle = handle;
        // With no reserve, a new stream has no buffer, and WriteToFile then hands even small
        // pieces directly to the file.
        if (inReserve != 0)
            Reserve(inReserve);
        return;
    }
    if (!Cmn_VERIFY(mStorageMode == eStorageMode_FileRead))
        return;
    const Plt_File::Handle handle =
        OpenFile(inPath, Plt_File::cGenericRead, Plt_File::cOpenExisting);
    if (handle == Plt_File::cInvalidHandle)
    {
        const uint32_t error = Plt_File::GetLastError();
        Cmn_Trace("Couldn't open '%s': %s\n", inPath, ErrorText(error));
        Raise(eStorageError_Open, error);
    }
    mFileHandle = handle;
    uint64_t size = 0;
    if (!Plt_File::GetSize(handle, size))
    {
        const uint32_t error = Plt_File::GetLastError();
        Cmn_Trace("Couldn't get the file size of '%s': %s\n", inPath, ErrorText(error));
        Raise(eStorageError_FileSize, error);
    }
    mFileRemaining = size;
    // No larger than the file: 3000 bytes opened with a reserve of 65536 need a buffer of 3000.
    const uint32_t reserve = static_cast<uint32_t>(std::min<uint64_t>(size, inReserve));
    // Above 65536 bytes a fresh buffer is made each time and the first fill is cut short. At or
    // below that, a buffer that is already large enough stays in use.
    if (reserve > cLargeFile || mChunkPtr->mReserved < reserve)
    {
        // Whatever the stream held before goes with its buffer.
        FreeSubChunks();
        mChunkPtr->mUsed = mChunkPtr->mReadPosition = 0;
        ReplaceReadBuffer(reserve);
        mFirstFill = reserve > cLargeFile;
    }
    // The first bytes are read now, so a file that opens but cannot be read already fails in Open.
    Refill(0);
}

void St_Serial::Close()
{
    // The way to learn of a failed write: buffered bytes may reach the file only here, and the
    // destructor does not throw.
    CloseHandle(true);
}

void St_Serial::CloseHandle(bool inThrow)
{
    if (mFileHandle == Plt_File::cInvalidHandle)
        return;
    // A quiet close (destruction while an earlier failure unwinds) keeps that failure's error.
    const uint32_t earlierError = sFailureError;
    // Flush, sync and close follow in turn and the first error is the one kept. A failed flush
    // skips the sync, but the handle is closed all the same.
    bool failed = false;
    uint32_t error = 0;
    if (mStorageMode == eStorageMode_FileWrite)
    {
        try
        {
            FlushWriteBuffer();
        }
        catch (EStorageError)
        {
            failed = true;
            error = sFailureError;
        }
        if (!failed && !Plt_File::Flush(mFileHandle))
        {
            failed = true;
            error = Plt_File::GetLastError();
            Cmn_Assert::FailedVerify("::FlushFileBuffers(mFileHandle)", __FILE__, __LINE__);
        }
    }
    if (!Plt_File::Close(mFileHandle))
    {
        if (!failed)
            error = Plt_File::GetLastError();
        failed = true;
        Cmn_Assert::FailedVerify("::CloseHandle(mFileHandle)", __FILE__, __LINE__);
    }
    // Cleared before Raise, so that the destructor, run as the exception unwinds, does not close
    // the handle a second time.
    mFileHandle = Plt_File::cInvalidHandle;
    // Only a writer loses data by a failed close; for a reader it is reported and otherwise
    // ignored.
    if (failed && inThrow && mStorageMode == eStorageMode_FileWrite)
        Raise(eStorageError_Write, error);
    // The failed flush above went through Raise and replaced the thread's error; the earlier one
    // is put back.
    sFailureError = earlierError;
}

bool St_Serial::SetFileTime(const Plt_File::FileTime& inCreation,
                            const Plt_File::FileTime& inLastAccess,
                            const Plt_File::FileTime& inLastWrite)
{
    if (mFileHandle == Plt_File::cInvalidHandle)
        return Cmn_Assert::FailedVerify("mFileHandle != 0", __FILE__, __LINE__);
    // A later write would move the times again.
    if (mStorageMode == eStorageMode_FileWrite)
        FlushWriteBuffer();
    // Besides returning false, this method can throw EStorageError, from the flush that precedes
    // this call.
    return Plt_File::SetFileTimes(mFileHandle, inCreation, inLastAccess, inLastWrite);
}

void St_Serial::CopyRemainderTo(St_Serial& outSerial)
{
    // A file stream reads through its first chunk. Refill may exchange that chunk's buffer but not
    // the chunk, so the pointer holds through the loop.
    St_SerialChunk* chunk = mChunkPtr;
    do
    {
        if (Available() > 0)
            outSerial.Write(chunk->mData + chunk->mReadPosition, Available());
        // Marks the bytes as read before the refill, which would otherwise keep them at the front
        // of the buffer and have them written twice. Refill returns false at the end of the file
        // and ends the loop.
        chunk->mReadPosition = chunk->mUsed;
    } while (mStorageMode == eStorageMode_FileRead && Refill(1));
    if (mFileHandle == Plt_File::cInvalidHandle)
        return;
    Plt_File::FileTime creationTime, accessTime, writeTime;
    // By now the data has been handed over: times that cannot be read or set are reported and the
    // copy stands.
    if (!Plt_File::GetFileTimes(mFileHandle, creationTime, accessTime, writeTime))
    {
        Cmn_Assert::FailedVerify(
            "::GetFileTime(inFileHandle, &creationTime, &accessTime, &writeTime)", __FILE__,
            __LINE__);
        return;
    }
    if (!outSerial.SetFileTime(creationTime, accessTime, writeTime))
        Cmn_Assert::FailedVerify("inSerial.SetFileTime(creationTime, accessTime, writeTime)",
                                 __FILE__, __LINE__);
}

bool St_Serial::LoadFile(Plt_File::Handle inFile, uint32_t inMaximum)
{
    // Works on a handle that stays the caller's: it is not closed here and does not become the
    // stream's file. Afterwards the bytes are an ordinary memory stream.
    uint64_t size = 0;
    if (!Plt_File::GetSize(inFile, size))
        return false;
    if (size >= cMaxLoadFileSize)
    {
        Cmn_Trace("Refusing to load file: file too big (%u bytes)\n",
                  static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
        return false;
    }
    uint32_t count = static_cast<uint32_t>(size);
    // A maximum of 0 means the whole file; otherwise only the first inMaximum bytes are loaded.
    if (inMaximum != 0)
        count = std::min(count, inMaximum);
    Reserve(count, true);
    uint64_t position = 0;
    if (!Plt_File::Seek(inFile, 0, Plt_File::cFileBegin, position))
        Cmn_Assert::FailedVerify(
            "::SetFilePointer(inFile, 0, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER", __FILE__,
            __LINE__);
    uint32_t read = 0;
    // A short read counts as a failure, even when the system reports no error.
    if (!Plt_File::Read(inFile, mChunkPtr->mData, count, read) || read != count)
    {
        // Leaves an empty stream that can still be used, rather than one holding part of the file.
        FreeChunks();
        mChunkPtr = new St_SerialChunk;
        return false;
    }
    mChunkPtr->mUsed = count;
    return true;
}

bool St_Serial::WriteTo(Plt_File::Handle inFile) const
{
    // Writes the whole contents whatever has been read so far, as only mUsed is looked at. On
    // failure the chunks before the failing one are already in the file.
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
    {
        uint32_t written = 0;
        if (!Plt_File::Write(inFile, chunk->mData, chunk->mUsed, written) ||
            written != chunk->mUsed)
        {
            return false;
        }
    }
    return true;
}

void St_Serial::AttachBuffer(void* inBuffer, uint32_t inCapacity)
{
    // The memory stays the caller's and must outlive its use by this stream. What no longer fits
    // goes to added chunks, so the caller's buffer alone may not hold the whole result.
    FreeChunks();
    mChunkPtr = new St_SerialChunk;
    mChunkPtr->mData = static_cast<uint8_t*>(inBuffer);
    mChunkPtr->mReserved = inCapacity;
    mChunkPtr->mGrowSize = St_SerialChunk::cAttached;
}

void St_Serial::AttachData(const void* inBuffer, uint32_t inSize)
{
    AttachBuffer(const_cast<void*>(inBuffer), inSize);
    // Used equals capacity, so WriteToMemory finds no room here and appends to a new chunk instead
    // of changing the caller's constant data.
    mChunkPtr->mUsed = inSize;
}

// ---- Writing

void St_Serial::Reserve(uint32_t inReserve, bool inForce)
{
    // Empties the stream and makes room for inReserve bytes. An attached buffer cannot be
    // exchanged, so there the call changes nothing and the contents stay.
    St_SerialChunk* chunk = mChunkPtr;
    if (chunk->IsAttached())
    {
        if (inReserve < chunk->mReserved)
            Cmn_Assert::FailedVerify("inReserve >= mReserved", __FILE__, __LINE__);
        return;
    }
    // GetUsed has to run before the sub-chunks are freed: it counts the whole chain, so the one
    // new buffer is at least as large as all that the stream held.
    const uint32_t needed = std::max({inReserve, GetUsed(), cMinimumBuffer});
    FreeSubChunks();
    // Keeps a buffer that is neither too small nor wasteful: for 1000 needed bytes, one of 1000 to
    // 1500 is used again and one of 1600 is replaced. inForce asks for a new one in any case.
    const bool fits = chunk->mData && !inForce && chunk->mReserved >= needed &&
                      chunk->mReserved <= needed + needed / 2;
    if (!fits)
        chunk->Allocate(needed);
    chunk->mGrowSize = inReserve;
    chunk->mUsed = 0;
    chunk->mReadPosition = 0;
}

// Chunks are only ever appended behind the last one, or dropped all but the first (which forgets
// the remembered last chunk): the walk goes on from where the previous one ended.
St_SerialChunk* St_Serial::LastChunk() const
{
    St_SerialChunk* chunk = mLastChunk ? mLastChunk : mChunkPtr;
    while (chunk->mSubChunk)
        chunk = chunk->mSubChunk;
    mLastChunk = chunk;
    return chunk;
}

void St_Serial::WritePiece(const void* inData, uint32_t inSize)
{
    if (inSize == 0)
        return;
    // The mode alone is not enough: without an open file, a stream in write mode collects its
    // bytes in memory.
    if (mStorageMode == eStorageMode_FileWrite && mFileHandle != Plt_File::cInvalidHandle)
        WriteToFile(inData, inSize);
    else
        WriteToMemory(inData, inSize);
}

void St_Serial::WriteToMemory(const void* inData, uint32_t inSize)
{
    St_SerialChunk* chunk = LastChunk();
    if (!chunk->mData)
    {
        // A stream written without Reserve is reported, then given a buffer so that the write
        // still succeeds.
        Cmn_Assert::FailedVerify("mData != 0", __FILE__, __LINE__);
        if (chunk == mChunkPtr)
        {
            Reserve(inSize);
        }
        else
        {
            chunk->Allocate(std::max(inSize, cMinimumBuffer));
            chunk->mGrowSize = inSize;
        }
    }
    // A piece is not split between chunks. With 60 of 64 bytes used, a piece of 10 goes whole into
    // a new chunk of 64 and the last 4 bytes stay unused; readers go by mUsed, so the gap does no
    // harm.
    if (chunk->mReserved - chunk->mUsed < inSize)
    {
        // An attached chunk's mGrowSize is a marker and not a size, so its capacity stands in.
        const uint32_t grow = chunk->IsAttached() ? chunk->mReserved : chunk->mGrowSize;
        St_SerialChunk* added = new St_SerialChunk;
        added->Allocate(std::max({inSize, grow, cMinimumBuffer}));
        added->mGrowSize = grow;
        chunk->mSubChunk = added;
        chunk = added;
        mLastChunk = added;
    }
    std::memcpy(chunk->mData + chunk->mUsed, inData, inSize);
    chunk->mUsed += inSize;
}

void St_Serial::FlushWriteBuffer()
{
    St_SerialChunk* chunk = mChunkPtr;
    if (!chunk || mFileHandle == Plt_File::cInvalidHandle)
        return;
    if (!mHeld.empty())
    {
        // The list alternates between spans of the buffer and callers' pieces, in file order. With
        // 10 bytes buffered, a piece of 5000 held and 6 more bytes buffered, this adds the span
        // from 10 to 16, and one call writes all three.
        if (chunk->mUsed > mHeldFrom)
            mHeld.push_back({chunk->mData + mHeldFrom, chunk->mUsed - mHeldFrom});
        uint64_t written = 0;
        const bool ok = Plt_File::WritePieces(mFileHandle, mHeld.data(),
                                              static_cast<uint32_t>(mHeld.size()), written);
        if (!ok)
            FailHeld(written);
        // The spans point into the buffer, so the list, the start of the next span and the fill
        // level are reset together.
        mHeld.clear();
        mHeldFrom = 0;
        chunk->mUsed = 0;
        return;
    }
    if (chunk->mUsed == 0)
        return;
    uint32_t written = 0;
    const bool ok = Plt_File::Write(mFileHandle, chunk->mData, chunk->mUsed, written);
    // Fewer bytes written than asked is a failure as well, even if the call itself succeeded.
    if (!ok || written != chunk->mUsed)
        FailFlush(chunk->mUsed, written);
    chunk->mUsed = 0;
}

void St_Serial::FailFlush(uint32_t inUsed, uint32_t inWritten)
{
    // Read before the report and the trace, either of which may change it. This method does not
    // return: it ends in Raise.
    const uint32_t error = Plt_File::GetLastError();
    Cmn_Assert::FailedVerify(
        "::WriteFile(inFileHandle, mData, mUsed, &written, NULL) && written == mUsed", __FILE__,
        __LINE__);
    Cmn_Trace("WriteFile failed: used: %u written: %u error: %s\n", inUsed, inWritten,
              ErrorText(error));
    Raise(eStorageError_Write, error);
}

void St_Serial::FailHeld(uint64_t inWritten)
{
    // The report names the buffer or the caller's piece the write stopped in.
    const uint8_t* buffer = mChunkPtr->mData;
    uint64_t bufferWritten = 0;
    Plt_File::Piece failed = {nullptr, 0};
    uint64_t failedWritten = 0;
    for (const Plt_File::Piece& piece : mHeld)
    {
        // Spends the written count piece by piece. With 10 buffered bytes, then a caller's piece
        // of 5000, and 3000 written, the first takes 10 and the second 2990, so the failure is
        // reported as 2990 of 5000.
        const uint64_t done = std::min<uint64_t>(inWritten, piece.mCount);
        inWritten -= done;
        const uint8_t* data = static_cast<const uint8_t*>(piece.mData);
        // Spans of the buffer are told from callers' pieces by their address.
        const bool inBuffer = data >= buffer && data < buffer + mChunkPtr->mReserved;
        if (inBuffer)
            bufferWritten += done;
        if (done < piece.mCount)
        {
            if (!inBuffer)
                failed = {piece.mData, piece.mCount}, failedWritten = done;
            break;
        }
    }
    // The file is lost: nothing held is written again, and no caller's memory is kept.
    const uint32_t used = mChunkPtr->mUsed;
    mHeld.clear();
    mHeldFrom = 0;
    mChunkPtr->mUsed = 0;
    if (failed.mData)
        FailWrite(failed.mCount, static_cast<uint32_t>(failedWritten));
    FailFlush(used, static_cast<uint32_t>(bufferWritten));
}

void St_Serial::Hold(const void* inData, uint32_t inSize)
{
    St_SerialChunk* chunk = mChunkPtr;
    // The bytes buffered since the last held piece are listed first, which keeps the file in the
    // order of the calls. An empty span is left out.
    if (chunk->mUsed > mHeldFrom)
        mHeld.push_back({chunk->mData + mHeldFrom, chunk->mUsed - mHeldFrom});
    mHeldFrom = chunk->mUsed;
    // Only the address is kept: the caller's memory must stay alive and unchanged until the next
    // flush.
    mHeld.push_back({inData, inSize});
}

void St_Serial::WriteToFile(const void* inData, uint32_t inSize)
{
    St_SerialChunk* chunk = mChunkPtr;
    // The buffer is the stream's only chunk: small pieces go there inline from now on.
    if (!chunk->mSubChunk)
        mLastChunk = chunk;
    if (inSize <= cSmallWrite && chunk->mData && chunk->mReserved >= inSize)
    {
        // The piece is known to fit into an empty buffer, so after the flush there is room for it.
        if (chunk->mReserved - chunk->mUsed < inSize)
            FlushWriteBuffer();
        std::memcpy(chunk->mData + chunk->mUsed, inData, inSize);
        chunk->mUsed += inSize;
        return;
    }
    // A large piece goes straight from the caller's memory, in the one call that writes out the
    // buffered bytes before it, or later with more when it is gathered.
    Hold(inData, inSize);
    // The buffered bytes after the last piece take one more.
    if (!mGathering || mHeld.size() + 1 >= Plt_File::cMaxPiecesPerCall)
        FlushWriteBuffer();
}

void St_Serial::FailWrite(uint32_t inSize, uint32_t inWritten)
{
    const uint32_t error = Plt_File::GetLastError();
    Cmn_Assert::FailedVerify(
        "::WriteFile(inFileHandle, inData, inDataSize, &written, NULL) && written == "
        "inDataSize",
        __FILE__, __LINE__);
    Cmn_Trace("WriteFile failed: datasize: %u written: %u error: %s\n", inSize, inWritten,
              ErrorText(error));
    Raise(eStorageError_Write, error);
}

void St_Serial::Write(const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        return;
    // The closing zero byte is not written.
    Write(inString, static_cast<uint32_t>(std::strlen(inString)));
}

void St_Serial::Append(const St_Serial& inSerial)
{
    // Takes the whole contents of the other stream, including what has already been read from it.
    for (const St_SerialChunk* chunk = inSerial.mChunkPtr; chunk; chunk = chunk->mSubChunk)
        Write(chunk->mData, chunk->mUsed);
}

void St_Serial::WriteBlock(int32_t inType, uint32_t inSize, const void* inData)
{
    // Layout of a block: one type byte, four bytes of size in the machine's byte order, then the
    // data. The size does not count the header, so 300 bytes of data take 305.
    uint8_t header[5] = {static_cast<uint8_t>(inType)};
    std::memcpy(header + 1, &inSize, 4);
    Write(header, 5);
    Write(inData, inSize);
}

Cmn_String St_Serial::Escape(const Cmn_String& inString)
{
    const int32_t length = inString.GetLength();
    Cmn_String escaped;
    // Only a guess that saves reallocations; the text may grow beyond it.
    escaped.Reserve(length + length / 2, false);
    const char* text = inString.c_str();
    int32_t start = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const char* entity = nullptr;
        switch (text[i])
        {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        default:
            // Goes on with the for loop and leaves start alone, so a run of plain characters grows
            // and is appended in one piece.
            continue;
        }
        // For the three characters a, ampersand, b: at index 1 the run "a" is appended, then the
        // entity, and start becomes 2. The append after the loop adds "b".
        escaped.Append(text + start, i - start);
        escaped += entity;
        start = i + 1;
    }
    escaped.Append(text + start, length - start);
    return escaped;
}

void St_Serial::WriteEscaped(const Cmn_String& inString)
{
    const Cmn_String escaped = Escape(inString);
    Write(escaped.c_str(), static_cast<uint32_t>(escaped.GetLength()));
}

uint8_t* St_Serial::BeginSection(uint8_t inId)
{
    // Writes the id and leaves four bytes unset for the caller, who fills them through the
    // returned pointer with the position where the section ends, as ReadSection expects it. Later
    // memory writes add chunks and do not move this one, but Merge or Reserve may free the buffer
    // under the pointer.
    St_SerialChunk* chunk = LastChunk();
    if (!chunk->mData)
    {
        chunk->Allocate(std::max({chunk->mGrowSize, 5u, cMinimumBuffer}));
    }
    else if (chunk->mReserved - chunk->mUsed < 5)
    {
        // The header must lie in one chunk, because the caller fills its four bytes through a
        // single pointer.
        const uint32_t grow = chunk->IsAttached() ? chunk->mReserved : chunk->mGrowSize;
        St_SerialChunk* added = new St_SerialChunk;
        added->Allocate(std::max(grow, 5u));
        added->mGrowSize = grow;
        chunk->mSubChunk = added;
        chunk = added;
    }
    uint8_t* header = chunk->mData + chunk->mUsed;
    header[0] = inId;
    chunk->mUsed += 5;
    return header + 1;
}

void St_Serial::GetWriteBuffer(uint32_t inSize, uint8_t*& outBuffer, uint32_t*& outUsed)
{
    St_SerialChunk* chunk = mChunkPtr;
    // A caller's buffer cannot grow: what does not fit in it goes to a chunk of the stream's own.
    while (chunk->mUsed != 0 || (chunk->IsAttached() && chunk->mReserved < inSize))
    {
        if (!chunk->mSubChunk)
        {
            St_SerialChunk* added = new St_SerialChunk;
            added->mGrowSize = chunk->IsAttached() ? chunk->mReserved : chunk->mGrowSize;
            chunk->mSubChunk = added;
        }
        chunk = chunk->mSubChunk;
    }
    const uint32_t wanted = std::max(inSize, cMinimumBuffer);
    // The chunk found is empty, so exchanging its buffer loses nothing.
    if (!chunk->mData || chunk->mReserved < inSize)
    {
        if (chunk == mChunkPtr)
            Reserve(wanted, true);
        else
            chunk->Allocate(wanted);
    }
    // The bytes count as used before the caller has written them. One who fills fewer lowers the
    // count through outUsed; a size of 0 offers the whole buffer.
    chunk->mUsed = inSize == 0 ? chunk->mReserved : inSize;
    outBuffer = chunk->mData;
    outUsed = &chunk->mUsed;
}

// ---- Reading

uint32_t St_Serial::GetUsed() const
{
    uint32_t used = 0;
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
        used += chunk->mUsed;
    return used;
}

uint32_t St_Serial::GetReadPosition() const
{
    // For a file this is the position in the buffer and not in the file: each refill moves the
    // unread bytes to the front and starts again from 0.
    uint32_t position = 0;
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
        position += chunk->mReadPosition;
    return position;
}

uint64_t St_Serial::GetRemainingSlow() const
{
    // mFileRemaining leaves out what is already buffered. Of a file of 100000 bytes with 16384
    // filled and 384 of them read, 83616 are still in the file and 16000 in the buffer: 99616
    // remain.
    uint64_t remaining = mStorageMode == eStorageMode_FileRead ? mFileRemaining : 0;
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
        remaining += chunk->mUsed - chunk->mReadPosition;
    return remaining;
}

void St_Serial::ResetReadPositions()
{
    for (St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
        chunk->mReadPosition = 0;
}

void St_Serial::Merge()
{
    if (!mChunkPtr->mSubChunk)
        return;
    // Both sums are taken while the chain is whole. As chunks are read in order, the sum of their
    // read positions is the position in the joined buffer.
    const uint32_t total = GetUsed();
    const uint32_t position = GetReadPosition();
    uint8_t* data = new uint8_t[std::max(total, cMinimumBuffer)];
    uint32_t offset = 0;
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
    {
        if (chunk->mUsed)
            std::memcpy(data + offset, chunk->mData, chunk->mUsed);
        offset += chunk->mUsed;
    }
    // Has to be read before FreeBuffer, which resets the mGrowSize of an attached chunk.
    const uint32_t grow = mChunkPtr->IsAttached() ? total : mChunkPtr->mGrowSize;
    St_SerialChunk* first = mChunkPtr;
    FreeSubChunks();
    // Pointers handed out into a buffer of the stream's own end here; a caller's attached buffer
    // is only let go.
    first->FreeBuffer();
    first->mData = data;
    first->mReserved = std::max(total, cMinimumBuffer);
    first->mUsed = total;
    first->mReadPosition = position;
    first->mGrowSize = grow;
}

bool St_Serial::EnsureSlow(uint32_t inWant)
{
    if (IsReadingFile())
    {
        // One refill may bring less than was asked, the short first fill for example, so it is
        // repeated until there is enough or nothing more comes.
        while (Available() < inWant)
        {
            if (!Refill(inWant))
                return false;
        }
        return true;
    }
    // A block may cross the border of two chunks; joined, it can be handed out by one pointer.
    Merge();
    return Available() >= inWant;
}

bool St_Serial::Refill(uint32_t inWant)
{
    if (mFileHandle == Plt_File::cInvalidHandle)
        return false;
    // A wish of 0, as Open makes it, asks for whatever fits.
    if (inWant != 0 && mFileRemaining == 0)
        return false;
    St_SerialChunk* chunk = mChunkPtr;
    const uint32_t unread = Available();
    // Never grow the buffer for more than the file can still give.
    const uint32_t want =
        static_cast<uint32_t>(std::min<uint64_t>(inWant, unread + mFileRemaining));
    // Blocks borrowed from this buffer still point into it, so it must not be overwritten: the
    // unread bytes move to a new one, even if the old one is large enough.
    if (chunk->mReserved < want || IsReadBufferKept())
    {
        ReplaceReadBuffer(std::max(want, chunk->mReserved));
    }
    else if (unread && chunk->mReadPosition)
    {
        // The ranges may overlap, hence memmove. With 100 bytes filled and 60 read, the last 40 go
        // to the front and the room behind them can be filled again.
        std::memmove(chunk->mData, chunk->mData + chunk->mReadPosition, unread);
    }
    chunk->mReadPosition = 0;
    chunk->mUsed = unread;
    uint32_t maxRead = chunk->mReserved - unread;
    // A buffer full of unread bytes has no room to read into, which means the caller asked for no
    // more than it already had.
    if (!Cmn_VERIFY(maxRead > 0))
        return false;
    if (mFirstFill)
    {
        maxRead = std::min(maxRead, cFirstFill);
        mFirstFill = false;
    }
    maxRead = static_cast<uint32_t>(std::min<uint64_t>(maxRead, mFileRemaining));
    if (maxRead == 0)
        return false;
    uint32_t reallyRead = 0;
    ReadFromFile(chunk->mData + chunk->mUsed, maxRead, reallyRead);
    if (reallyRead == 0)
        return false;
    chunk->mUsed += reallyRead;
    return true;
}

void St_Serial::ReplaceReadBuffer(uint32_t inSize)
{
    St_SerialChunk* chunk = mChunkPtr;
    const uint32_t unread = Available();
    St_SharedBuffer::Ref buffer = St_SharedBuffer::New(std::max({inSize, unread, cMinimumBuffer}));
    // The unread bytes are copied before FreeBuffer forgets where they are.
    if (unread)
        std::memcpy(buffer->GetData(), chunk->mData + chunk->mReadPosition, unread);
    chunk->FreeBuffer();
    chunk->mData = buffer->GetData();
    chunk->mReserved = buffer->GetSize();
    chunk->mGrowSize = buffer->GetSize();
    chunk->mUsed = unread;
    // The shared buffer owns the memory, so the chunk must not delete it.
    chunk->mBorrowed = true;
    // Drops only this stream's hold on the old buffer; blocks borrowed from it keep it alive with
    // their own.
    mSharedBuffer = std::move(buffer);
}

bool St_Serial::IsReadBufferKept() const
{
    // mSharedBuffer may be left over from before the chunk got other memory, so the address is
    // compared too.
    return mSharedBuffer && mChunkPtr->mData == mSharedBuffer->GetData() &&
           mSharedBuffer->IsShared();
}

void St_Serial::ReadFromFile(uint8_t* outData, uint32_t inSize, uint32_t& outRead)
{
    outRead = 0;
    if (!Plt_File::Read(mFileHandle, outData, inSize, outRead))
        FailRead();
    // A file that ends early has given all it has.
    mFileRemaining =
        outRead < inSize ? 0 : mFileRemaining - std::min<uint64_t>(outRead, mFileRemaining);
}

void St_Serial::ReadRestAndFill(uint8_t* outData, uint32_t inSize, uint32_t& outRead)
{
    // To be called only when the buffer has been read to its end: the fill overwrites it from the
    // start.
    if (IsReadBufferKept())
        ReplaceReadBuffer(mChunkPtr->mReserved);
    St_SerialChunk* chunk = mChunkPtr;
    const uint64_t after = mFileRemaining > inSize ? mFileRemaining - inSize : 0;
    // With 100000 bytes left in the file and 60000 wanted, 40000 follow, so the fill is 256 and a
    // single call reads 60256 bytes, provided the buffer holds that many.
    const auto fill =
        static_cast<uint32_t>(std::min<uint64_t>({cShortFill, chunk->mReserved, after}));
    const Plt_File::ReadPiece pieces[2] = {{outData, inSize}, {chunk->mData, fill}};
    uint64_t read = 0;
    if (!Plt_File::ReadPieces(mFileHandle, pieces, fill != 0 ? 2 : 1, read))
        FailRead();
    // The caller's piece is filled first and anything beyond it is in the buffer: of 60256 bytes
    // read, 60000 are the caller's and 256 become unread bytes.
    outRead = static_cast<uint32_t>(std::min<uint64_t>(read, inSize));
    chunk->mReadPosition = 0;
    chunk->mUsed = static_cast<uint32_t>(read - outRead);
    mFileRemaining = read < uint64_t(inSize) + fill
                         ? 0
                         : mFileRemaining - std::min<uint64_t>(read, mFileRemaining);
}

void St_Serial::FailRead()
{
    const uint32_t error = Plt_File::GetLastError();
    Cmn_Assert::FailedVerify("::ReadFile(inFileHandle, mData + mUsed, maxRead, &reallyRead, NULL)",
                             __FILE__, __LINE__);
    Raise(eStorageError_Read, error);
}

bool St_Serial::PeekSize(uint32_t& outSize)
{
    if (!Ensure(5))
        return false;
    // The size follows the type byte. Nothing is consumed, so GetBlock or ReadBlock still finds
    // the whole header.
    std::memcpy(&outSize, mChunkPtr->mData + mChunkPtr->mReadPosition + 1, 4);
    return true;
}

bool St_Serial::GetBlock(uint32_t inSize, const uint8_t*& outData)
{
    // The size comes from the data: refuse what the data cannot hold before sizing any buffer.
    if (inSize > UINT32_MAX - 5 || uint64_t(inSize) + 5 > GetRemaining())
        return false;
    if (!Ensure(inSize + 5))
        return false;
    // Points into the stream's buffer: use the data before the next read, which may refill or
    // replace it.
    outData = mChunkPtr->mData + mChunkPtr->mReadPosition + 5;
    mChunkPtr->mReadPosition += inSize + 5;
    return true;
}

bool St_Serial::ReadBlock(uint32_t inSize, uint8_t* outData)
{
    if (!IsReadingFile())
    {
        const uint8_t* data = nullptr;
        if (!GetBlock(inSize, data))
            return false;
        if (inSize != 0)
            std::memcpy(outData, data, inSize);
        return true;
    }
    if (inSize > UINT32_MAX - 5 || uint64_t(inSize) + 5 > GetRemaining() || !Ensure(5))
        return false;
    // The header is consumed from here on, so a failure further down does not leave the stream at
    // the block's start.
    mChunkPtr->mReadPosition += 5;
    // The buffer's part, then the rest from the file: the bytes are copied once, not refilled
    // into the buffer and copied again.
    const uint32_t buffered = std::min(Available(), inSize);
    if (buffered != 0)
        std::memcpy(outData, mChunkPtr->mData + mChunkPtr->mReadPosition, buffered);
    mChunkPtr->mReadPosition += buffered;
    if (buffered == inSize)
        return true;
    uint32_t read = 0;
    ReadRestAndFill(outData + buffered, inSize - buffered, read);
    // False when the file ended earlier than its size promised; outData then holds only part of
    // the block.
    return read == inSize - buffered;
}

// The length of the text at the read position up to its zero byte, refilling as needed.
bool St_Serial::FindZero(uint32_t& outLength)
{
    uint32_t searched = 0;
    for (;;)
    {
        // Taken anew in each round, since the refill below may move the text. The count in
        // searched is relative to the read position and stays right, so only new bytes are
        // searched.
        const uint8_t* start = mChunkPtr->mData + mChunkPtr->mReadPosition;
        const uint32_t available = Available();
        const void* zero =
            available > searched ? std::memchr(start + searched, 0, available - searched) : nullptr;
        if (zero)
        {
            outLength = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start);
            return true;
        }
        searched = available;
        // Asking for twice what is there makes a text longer than the buffer cost a few
        // refills, each reading as much as the last, rather than one copy of all per kibibyte.
        const uint32_t want =
            available > UINT32_MAX / 2 ? UINT32_MAX : std::max(available * 2, available + 1024);
        // Near the end of a file the wish cannot be met but a few bytes may still have come, and
        // they are searched too. It gives up only when nothing was added. With 300 bytes there it
        // asks for 1324, with 5000 for 10000.
        if (!Ensure(want) && Available() == available)
            return false;
    }
}

bool St_Serial::ReadStringText(const char*& outText, uint32_t& outLength)
{
    // Mostly the whole string lies in the buffer: one search finds its end.
    if (!mChunkPtr->mSubChunk && Available() >= 2)
    {
        const uint8_t* start = mChunkPtr->mData + mChunkPtr->mReadPosition;
        if (start[0] != eSt_String)
            return false;
        // Starts behind the type byte, which is not part of the text.
        if (const void* zero = std::memchr(start + 1, 0, Available() - 1))
        {
            outText = reinterpret_cast<const char*>(start + 1);
            outLength = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - (start + 1));
            if (outLength > INT32_MAX)
                return false;
            // The type byte and the closing zero go along with the text: "abc" has length 3 and
            // takes 5 bytes.
            mChunkPtr->mReadPosition += outLength + 2;
            return true;
        }
    }
    int32_t type = 0;
    if (!Ensure(2) || !PeekType(type) || type != eSt_String)
        return false;
    ++mChunkPtr->mReadPosition;
    if (!FindZero(outLength) || outLength > INT32_MAX)
    {
        --mChunkPtr->mReadPosition;
        return false;
    }
    // Taken after FindZero, whose refills may have moved the text.
    outText = reinterpret_cast<const char*>(mChunkPtr->mData + mChunkPtr->mReadPosition);
    mChunkPtr->mReadPosition += outLength + 1;
    return true;
}

bool St_Serial::ReadString(Cmn_String& outString)
{
    const char* text = nullptr;
    uint32_t length = 0;
    if (!ReadStringText(text, length))
        return false;
    if (St_Arena* arena = GetArena())
        outString.Set(text, static_cast<int32_t>(length), arena->GetStrings());
    else
        outString.Set(text, static_cast<int32_t>(length));
    return true;
}

const St_ReadName* St_Serial::ReadName(uint32_t inPlace)
{
    // One table in two parts: slots chosen by the name's hash, then slots chosen by its place.
    if (!mNames)
        mNames = std::make_unique<St_ReadName[]>(cNameSlots + cPlaceSlots);
    // The storages of an array hold the same names in the same places: the name last read at
    // this place is tried first, where it needs no search for the text's end. The guess holds no
    // zero byte, so its bytes and a zero after them are the whole text.
    St_ReadName& guess = mNames[cNameSlots + inPlace % cPlaceSlots];
    const uint32_t guessed = guess.mLength;
    // The whole entry must be in the buffer before it is compared: type byte, text and closing
    // zero. A slot of length 0 offers no guess.
    if (guessed != 0 && !mChunkPtr->mSubChunk && Available() >= guessed + 2)
    {
        const uint8_t* start = mChunkPtr->mData + mChunkPtr->mReadPosition;
        if (start[0] == eSt_String && start[guessed + 1] == 0 &&
            std::memcmp(start + 1, guess.mText, guessed) == 0)
        {
            mChunkPtr->mReadPosition += guessed + 2;
            return &guess;
        }
    }
    const char* text = nullptr;
    uint32_t length = 0;
    if (!ReadStringText(text, length))
        return nullptr;
    // The slot of a name by its length and its first and last characters: alike names meet in
    // one slot, and names that differ seldom share one.
    const uint32_t hash = length == 0 ? 0
                                      : length * 31u + static_cast<uint8_t>(text[0]) * 7u +
                                            static_cast<uint8_t>(text[length - 1]);
    // Names of equal hash push each other out of the slot. That costs only time, as length and
    // text are compared before the slot is used.
    St_ReadName& slot = mNames[hash % cNameSlots];
    if (slot.mLength != length || std::memcmp(slot.mText, text, length) != 0)
        KeepName(slot, text, length);
    // The next storage with this name at this place then finds it without a search.
    guess = slot;
    return &slot;
}

void St_Serial::KeepName(St_ReadName& outSlot, const char* inText, uint32_t inLength)
{
    // In a load the text goes to its arena once, and the entries named with it borrow it there.
    if (St_Arena* arena = mArena.Get(); arena && inLength != 0)
    {
        // The arena owns this copy, so a slot that later takes another name does not free text
        // that entries still borrow.
        auto* kept = static_cast<char*>(arena->Take(inLength + 1));
        std::memcpy(kept, inText, inLength);
        kept[inLength] = 0;
        outSlot.mShared.Clear();
        outSlot.mText = kept;
    }
    else
    {
        outSlot.mShared.Set(inText, static_cast<int32_t>(inLength));
        outSlot.mText = outSlot.mShared.c_str();
    }
    outSlot.mLength = inLength;
}

bool St_Serial::GetText(const char*& outText, uint32_t& outLength)
{
    // A stream in one chunk of memory holds the whole text or none of it.
    if (mStorageMode == eStorageMode_Memory && mChunkPtr && mChunkPtr->mSubChunk == nullptr)
    {
        const uint8_t* start = mChunkPtr->mData + mChunkPtr->mReadPosition;
        const uint32_t available = Available();
        const void* zero = available ? std::memchr(start, 0, available) : nullptr;
        const auto length =
            zero ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start) : 0;
        // Nothing has been consumed at this point, so the position is unchanged on failure.
        if (!zero || length > INT32_MAX)
            return false;
        outText = reinterpret_cast<const char*>(start);
        outLength = length;
        mChunkPtr->mReadPosition += length + 1;
        return true;
    }
    uint32_t length = 0;
    if (!Ensure(1) || !FindZero(length) || length > INT32_MAX)
        return false;
    outText = reinterpret_cast<const char*>(mChunkPtr->mData + mChunkPtr->mReadPosition);
    outLength = length;
    mChunkPtr->mReadPosition += length + 1;
    return true;
}

bool St_Serial::Get(Cmn_String& outString)
{
    const char* text = nullptr;
    uint32_t length = 0;
    if (!GetText(text, length))
        return false;
    outString.Set(text, static_cast<int32_t>(length));
    return true;
}

St_SerialChunk* St_Serial::CurrentReadChunk() const
{
    St_SerialChunk* chunk = mChunkPtr;
    // Finds the first chunk with unread bytes, passing empty ones. It does not refill, so for a
    // file null means only that the buffer has been read.
    while (chunk && chunk->mReadPosition >= chunk->mUsed)
        chunk = chunk->mSubChunk;
    return chunk;
}

bool St_Serial::ReadSlow(void* outData, uint32_t inSize)
{
    // A stream in one chunk of memory, as an expanded stream is: no walk of the chain.
    if (mStorageMode == eStorageMode_Memory && mChunkPtr && mChunkPtr->mSubChunk == nullptr)
    {
        if (Available() < inSize)
            return false;
        if (inSize != 0)
            std::memcpy(outData, mChunkPtr->mData + mChunkPtr->mReadPosition, inSize);
        mChunkPtr->mReadPosition += inSize;
        return true;
    }
    if (inSize == 0)
        return true;
    // Checked first, so that a read is refused before any byte is consumed and a buffer is not
    // enlarged for bytes that do not exist.
    if (GetRemaining() < inSize)
        return false;
    if (mStorageMode == eStorageMode_FileRead && mFileHandle != Plt_File::cInvalidHandle)
    {
        if (!Ensure(inSize))
            return false;
        std::memcpy(outData, mChunkPtr->mData + mChunkPtr->mReadPosition, inSize);
        mChunkPtr->mReadPosition += inSize;
        return true;
    }
    uint8_t* out = static_cast<uint8_t*>(outData);
    while (inSize > 0)
    {
        St_SerialChunk* chunk = CurrentReadChunk();
        if (!chunk)
            return false;
        // Takes what this chunk has: 10 bytes with 6 left here are copied as 6 and then 4 from the
        // next chunk.
        const uint32_t count = std::min(inSize, chunk->mUsed - chunk->mReadPosition);
        std::memcpy(out, chunk->mData + chunk->mReadPosition, count);
        chunk->mReadPosition += count;
        out += count;
        inSize -= count;
    }
    return true;
}

bool St_Serial::GetDataPtr(const uint8_t*& outData, uint32_t inSize)
{
    if (mStorageMode == eStorageMode_FileRead && mFileHandle != Plt_File::cInvalidHandle)
    {
        if (GetRemaining() < inSize || !Ensure(inSize))
            return false;
        outData = mChunkPtr->mData + mChunkPtr->mReadPosition;
        mChunkPtr->mReadPosition += inSize;
        return true;
    }
    St_SerialChunk* chunk = CurrentReadChunk();
    if (!chunk)
    {
        // Zero bytes at the end of the data is a success, with a null pointer.
        if (inSize != 0)
            return false;
        outData = nullptr;
        return true;
    }
    // The chain is not merged here: a request that crosses a chunk border fails even if enough
    // bytes follow in the next chunk.
    if (chunk->mUsed - chunk->mReadPosition < inSize)
        return false;
    outData = chunk->mData + chunk->mReadPosition;
    chunk->mReadPosition += inSize;
    return true;
}

bool St_Serial::GetChunk(const uint8_t*& outData, uint32_t& outSize)
{
    St_SerialChunk* chunk = CurrentReadChunk();
    if (!chunk)
        return false;
    // Hands out all that is unread in one chunk, so repeated calls walk the chain without copying.
    outData = chunk->mData + chunk->mReadPosition;
    outSize = chunk->mUsed - chunk->mReadPosition;
    chunk->mReadPosition = chunk->mUsed;
    return true;
}

void St_Serial::ReadAt(uint32_t inLocation)
{
    if (inLocation < GetReadPosition())
        Cmn_Assert::FailedVerify("inLocation >= mReadPosition", __FILE__, __LINE__);
    uint32_t remaining = inLocation;
    for (St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
    {
        // Spreads the location over the chain: with 100 and 50 bytes used, location 120 sets the
        // positions to 100 and 20. Beyond the end, every chunk counts as read.
        const uint32_t take = std::min(remaining, chunk->mUsed);
        chunk->mReadPosition = take;
        remaining -= take;
    }
}

bool St_Serial::ReadSection(uint8_t inId, uint32_t& outNext)
{
    for (;;)
    {
        const uint32_t header = GetReadPosition();
        uint8_t id = 0;
        if (!Read(&id, 1))
            return false;
        uint32_t next = 0;
        // Sections are expected in rising order of id, so a higher one means that the wanted one
        // is absent. Looking for 5 among 2, 4 and 7 skips two sections and stops at 7.
        if (id > inId || !Read(&next, 4))
        {
            // Back to the header just read, so that a later call can still find that section. The
            // reset comes first because ReadAt reports a move backwards.
            ResetReadPositions();
            ReadAt(header);
            return false;
        }
        if (id == inId)
        {
            outNext = next;
            return true;
        }
        // A section that ends before its own header does would send the search backwards, perhaps
        // for ever. An end right behind the header is an empty section and is accepted.
        if (next < GetReadPosition())
        {
            ResetReadPositions();
            ReadAt(header);
            return false;
        }
        ReadAt(next);
    }
}

bool St_Serial::EnterRead()
{
    // The depth rises only on success, so a caller that is refused has nothing to undo.
    if (!St_Storage::IsNestingAllowed(mReadDepth + 1))
        return false;
    ++mReadDepth;
    return true;
}

// ---- As a fragment

void St_Serial::Write(St_Serial& outSerial) const
{
    // The chunks go out as one block whose size is their sum, and Read brings them back as
    // contiguous data.
    const uint32_t used = GetUsed();
    uint8_t header[5] = {static_cast<uint8_t>(eSt_Serial)};
    std::memcpy(header + 1, &used, 4);
    outSerial.Write(header, 5);
    outSerial.Append(*this);
}

bool St_Serial::Read(St_Serial& inSerial)
{
    uint32_t size = 0;
    if (!inSerial.PeekSize(size))
        return false;
    // From a file the block is borrowed in the stream's buffer, or else read into this stream's
    // own buffer, sized for it.
    if (inSerial.IsReadingFile() && !mChunkPtr->IsAttached())
    {
        // The size comes from the data and is checked against what the stream still has before a
        // buffer is reserved for it.
        if (size > UINT32_MAX - 5 || uint64_t(size) + 5 > inSerial.GetRemaining())
            return false;
        if (BorrowFrom(inSerial, size))
            return true;
        Reserve(size);
        const bool read = inSerial.ReadBlock(size, mChunkPtr->mData);
        // After a failed read the stream is empty and does not show a half-filled buffer.
        mChunkPtr->mUsed = read ? size : 0;
        return read;
    }
    const uint8_t* data = nullptr;
    if (!inSerial.GetBlock(size, data))
        return false;
    Reserve(size);
    Write(data, size);
    return true;
}

bool St_Serial::BorrowFrom(St_Serial& inStream, uint32_t inSize)
{
    // A small block is copied rather than keep a whole buffer alive, and one too large for the
    // buffer to take with room to spare is read straight from the file.
    St_SerialChunk* in = inStream.mChunkPtr;
    // With a buffer of 65536 bytes, blocks up to 16384 can be borrowed. The address is compared
    // last because Ensure may just have replaced the buffer. On refusal nothing is consumed, and
    // Read goes on to copy the block.
    if (inSize < cBorrowedSize || !inStream.mSharedBuffer || inSize > in->mReserved / 4 ||
        !inStream.Ensure(inSize + 5) || in->mData != inStream.mSharedBuffer->GetData())
    {
        return false;
    }
    FreeSubChunks();
    St_SerialChunk* chunk = mChunkPtr;
    chunk->FreeBuffer();
    chunk->mData = in->mData + in->mReadPosition + 5;
    // Capacity equals use, so a later WriteToMemory goes to a new chunk and does not write into
    // the shared buffer.
    chunk->mReserved = inSize;
    chunk->mGrowSize = inSize;
    chunk->mUsed = inSize;
    chunk->mBorrowed = true;
    // This reference keeps the bytes alive after the source moves on, and makes the source's next
    // refill take a new buffer instead of overwriting them.
    mSharedBuffer = inStream.mSharedBuffer;
    in->mReadPosition += inSize + 5;
    return true;
}

void St_Serial::WriteXML(St_Serial& outSerial) const
{
    Cmn_String tag;
    tag.Printf("<serial size=\"%u\">", GetUsed());
    outSerial.Write(tag.c_str());
    for (const St_SerialChunk* chunk = mChunkPtr; chunk; chunk = chunk->mSubChunk)
        St_WriteHex(chunk->mData, chunk->mUsed, outSerial);
    outSerial.Write("</serial>\n");
}

bool St_Serial::Diff(const St_Fragment& inOther, St_Serial& outSerial) const
{
    if (inOther.GetType() == eSt_Serial)
    {
        const St_Serial& other = static_cast<const St_Serial&>(inOther);
        if (mChunkPtr->mSubChunk || other.mChunkPtr->mSubChunk)
            Cmn_Assert::FailedVerify("mSubChunk == 0 && inRHS.mSubChunk == 0", __FILE__, __LINE__);
        // Equal contents write nothing and return false; otherwise both values are written and the
        // result is true.
        if (IsSameContent(other))
            return false;
    }
    else
    {
        outSerial.Write("St_Serial::Diff Error: Unexpected type!_T(");
    }
    St_WriteOldAndNew(*this, inOther, outSerial);
    return true;
}

bool St_Serial::IsSameContent(const St_Serial& inOther) const
{
    if (GetUsed() != inOther.GetUsed())
        return false;
    const St_SerialChunk* left = mChunkPtr;
    const St_SerialChunk* right = inOther.mChunkPtr;
    uint32_t leftOffset = 0, rightOffset = 0;
    while (left && right)
    {
        // The two streams may be cut into chunks differently, so each step compares the run that
        // both current chunks share: 6 and 4 bytes against a single 10 are compared as 6, then 4.
        const uint32_t count = std::min(left->mUsed - leftOffset, right->mUsed - rightOffset);
        if (count && std::memcmp(left->mData + leftOffset, right->mData + rightOffset, count) != 0)
            return false;
        leftOffset += count;
        rightOffset += count;
        if (leftOffset == left->mUsed)
        {
            left = left->mSubChunk;
            leftOffset = 0;
        }
        if (rightOffset == right->mUsed)
        {
            right = right->mSubChunk;
            rightOffset = 0;
        }
    }
    // The totals were equal, so when one side runs out the other has only empty chunks left.
    return true;
}
