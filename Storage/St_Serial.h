// The byte stream of the storage format: a growable memory buffer made of a chain of chunks, a
// buffered writer or reader of one file, and the serial fragment (type 13) stored inside a tree.
// On top of the bytes: the typed writes and reads of the fragment encoding, raw records, sections
// (numbered, skippable parts of a record) and zlib compression of a whole stream.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "Platform/Plt_File.h"
#include "Storage/St_Arena.h"
#include "Storage/St_EntryName.h"
#include "Storage/St_Fragment.h"
#include "Storage/St_SharedBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

// Copies a piece of at most St_Serial::cSmallPiece bytes in moves of a fixed size, the last one
// overlapping the one before: for pieces this small the library's copy costs more than the bytes.
inline void St_CopySmall(uint8_t* outData, const void* inData, uint32_t inSize)
{
    const uint8_t* in = static_cast<const uint8_t*>(inData);
    if (inSize >= 16)
    {
        for (uint32_t done = 0; done + 16 < inSize; done += 16)
            std::memcpy(outData + done, in + done, 16);
        std::memcpy(outData + inSize - 16, in + inSize - 16, 16);
    }
    else if (inSize >= 8)
    {
        std::memcpy(outData, in, 8);
        std::memcpy(outData + inSize - 8, in + inSize - 8, 8);
    }
    else if (inSize >= 4)
    {
        std::memcpy(outData, in, 4);
        std::memcpy(outData + inSize - 4, in + inSize - 4, 4);
    }
    else
    {
        for (uint32_t i = 0; i < inSize; ++i)
            outData[i] = in[i];
    }
}

// Whether inSize bytes (at most St_Serial::cSmallPiece) are alike, compared in loads of a fixed
// size as St_CopySmall copies them.
inline bool St_EqualSmall(const void* inLeft, const void* inRight, uint32_t inSize)
{
    const uint8_t* left = static_cast<const uint8_t*>(inLeft);
    const uint8_t* right = static_cast<const uint8_t*>(inRight);
    auto differ = [left, right](uint32_t inAt, auto inWord)
    {
        decltype(inWord) a, b;
        std::memcpy(&a, left + inAt, sizeof a);
        std::memcpy(&b, right + inAt, sizeof b);
        return a != b;
    };
    if (inSize >= 8)
    {
        for (uint32_t done = 0; done + 8 < inSize; done += 8)
            if (differ(done, uint64_t()))
                return false;
        return !differ(inSize - 8, uint64_t());
    }
    if (inSize >= 4)
        return !differ(0, uint32_t()) && !differ(inSize - 4, uint32_t());
    for (uint32_t i = 0; i < inSize; ++i)
        if (left[i] != right[i])
            return false;
    return true;
}

// Failures of file streams, thrown by value.
enum EStorageError : int32_t
{
    eStorageError_FileSize = 1,
    eStorageError_Create = 2,
    eStorageError_Open = 3,
    eStorageError_Write = 4,
    eStorageError_Read = 5,
};

enum EStorageMode : int32_t
{
    eStorageMode_Memory = 0,
    eStorageMode_FileWrite = 1,
    eStorageMode_FileRead = 2,
};

struct St_SerialChunk
{
    // A grow size of all bits marks a buffer that the chunk does not own.
    static constexpr uint32_t cAttached = UINT32_MAX;

    St_SerialChunk() = default;
    St_SerialChunk(const St_SerialChunk&) = delete;
    St_SerialChunk& operator=(const St_SerialChunk&) = delete;
    ~St_SerialChunk();

    bool IsAttached() const { return mGrowSize == cAttached; }
    uint32_t GetUsed() const { return mUsed; }
    // Replaces the buffer by one of exactly inSize bytes, empty.
    void Allocate(uint32_t inSize);
    void FreeBuffer();

    uint8_t* mData = nullptr;
    St_SerialChunk* mSubChunk = nullptr;
    uint32_t mUsed = 0;
    uint32_t mReserved = 0;
    uint32_t mGrowSize = 0;
    uint32_t mReadPosition = 0;
    // The buffer lies in a shared buffer (St_SharedBuffer) that the chunk's serial holds: used
    // as an owned one, but never freed by the chunk.
    bool mBorrowed = false;
};

class St_Serial : public St_Fragment
{
public:
    static constexpr int32_t cType = eSt_Serial;
    // Files from this size on are refused by LoadFile.
    static constexpr uint32_t cMaxLoadFileSize = 104857601;
    // Expansion stops beyond this many bytes: a crafted stream cannot exhaust memory.
    static constexpr uint32_t cMaxExpandedSize = 104857600;
    // Pieces up to this size are gathered in a file-writing stream's buffer; larger ones go to the
    // file straight from the caller's memory.
    static constexpr uint32_t cSmallPiece = 64;
    // A serial fragment read from a file from this size on borrows its bytes in the reading
    // stream's buffer (St_SharedBuffer).
    static constexpr uint32_t cBorrowedSize = 4096;

    St_Serial();
    St_Serial(St_Serial&& inOther) noexcept;
    St_Serial& operator=(St_Serial&& inOther) noexcept;
    St_Serial(const St_Serial&) = delete;
    St_Serial& operator=(const St_Serial&) = delete;
    // Closes a file stream quietly; call Close first to learn of a failed flush.
    ~St_Serial() override;

    // Files. Throw EStorageError.
    void Open(const char* inPath, EStorageMode inMode, uint32_t inReserve);
    // The system error behind this thread's last EStorageError, and its text. A catcher reports
    // it rather than the thread's last error, which the traces made since may have changed.
    static uint32_t GetError();
    static Cmn_String GetErrorText();
    // Writes out the buffer of a writing stream, flushes it to the disk and closes the file;
    // throws eStorageError_Write when that fails (the file is closed all the same).
    void Close();
    bool IsOpen() const { return mFileHandle != Plt_File::cInvalidHandle; }
    Plt_File::Handle GetFileHandle() const { return mFileHandle; }
    EStorageMode GetStorageMode() const { return mStorageMode; }
    bool SetFileTime(const Plt_File::FileTime& inCreation, const Plt_File::FileTime& inLastAccess,
                     const Plt_File::FileTime& inLastWrite);
    void CopyRemainderTo(St_Serial& outSerial);
    bool LoadFile(Plt_File::Handle inFile, uint32_t inMaximum);
    bool WriteTo(Plt_File::Handle inFile) const;
    // The caller's buffer becomes the first chunk, empty for writing or holding inSize bytes.
    void AttachBuffer(void* inBuffer, uint32_t inCapacity);
    void AttachData(const void* inBuffer, uint32_t inSize);

    // Writing.
    void Reserve(uint32_t inReserve, bool inForce = false);
    // A document's tree is written in pieces of a few bytes each (type bytes, names, values):
    // those that fit where the last write ended are copied there inline.
    void Write(const void* inData, uint32_t inSize)
    {
        if (uint8_t* room = SmallRoom(inSize))
            St_CopySmall(room, inData, inSize);
        else
            WritePiece(inData, inSize);
    }
    void Write(const char* inString);
    // Appends the content of another stream.
    void Append(const St_Serial& inSerial);
    // While on, a file-writing stream keeps its large pieces by reference and writes them out
    // together with the buffered bytes between them in one call, once the buffer is full, the
    // kernel's limit of pieces a call is held, or the stream is flushed or closed. The caller
    // keeps those bytes alive and unchanged until then. Pieces already held stay held when it is
    // turned off.
    void SetGathering(bool inGathering) { mGathering = inGathering; }
    void WriteValue(int32_t inType, uint32_t inSize, const void* inData)
    {
        if (uint8_t* room = inSize < cSmallPiece ? SmallRoom(inSize + 1) : nullptr)
        {
            room[0] = static_cast<uint8_t>(inType);
            St_CopySmall(room + 1, inData, inSize);
            return;
        }
        const uint8_t type = static_cast<uint8_t>(inType);
        Write(&type, 1);
        Write(inData, inSize);
    }
    void WriteBlock(int32_t inType, uint32_t inSize, const void* inData);
    void WriteString(const Cmn_String& inString)
    {
        WriteString(inString.c_str(), static_cast<uint32_t>(inString.GetLength()));
    }
    // A zero-terminated text of inLength bytes.
    void WriteString(const char* inText, uint32_t inLength)
    {
        WriteValue(eSt_String, inLength + 1, inText);
    }
    void WriteEscaped(const Cmn_String& inString);
    // The text with the five XML entities in place of their characters.
    static Cmn_String Escape(const Cmn_String& inString);
    template <typename T> void Put(const T& inValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Write(&inValue, sizeof(T));
    }
    template <size_t N> void Put(const char (&inText)[N])
    {
        const uint32_t length = static_cast<uint32_t>(strnlen(inText, N));
        Write(inText, length);
        const char zero = 0;
        Write(&zero, 1);
    }
    template <typename T> void SetContent(const T& inValue)
    {
        Reserve(sizeof(T));
        Put(inValue);
    }
    // The 4-byte slot of a new section header, for the offset that ends the section.
    uint8_t* BeginSection(uint8_t inId);
    void GetWriteBuffer(uint32_t inSize, uint8_t*& outBuffer, uint32_t*& outUsed);

    // Reading.
    bool PeekType(int32_t& outType)
    {
        if (!Ensure(1))
            return false;
        outType = mChunkPtr->mData[mChunkPtr->mReadPosition];
        return true;
    }
    bool PeekSize(uint32_t& outSize);
    bool GetBlock(uint32_t inSize, const uint8_t*& outData);
    // As GetBlock, but the block is copied to outData; what a file-reading stream's buffer does
    // not hold of it is read from the file straight there.
    bool ReadBlock(uint32_t inSize, uint8_t* outData);
    bool ReadValue(uint32_t inSize, void* outData)
    {
        if (!Ensure(inSize + 1))
            return false;
        std::memcpy(outData, mChunkPtr->mData + mChunkPtr->mReadPosition + 1, inSize);
        mChunkPtr->mReadPosition += inSize + 1;
        return true;
    }
    // The encodings of inItemSize bytes each at the read position that lie together in the
    // buffer: at least one (false when not even one remains), at most inMaxItems; the read
    // position passes them. Arrays of values read their elements in such runs.
    bool GetRun(uint32_t inItemSize, uint32_t inMaxItems, const uint8_t*& outData,
                uint32_t& outItems)
    {
        if (inItemSize == 0 || !Ensure(inItemSize))
            return false;
        outItems = std::min(Available() / inItemSize, inMaxItems);
        outData = mChunkPtr->mData + mChunkPtr->mReadPosition;
        mChunkPtr->mReadPosition += outItems * inItemSize;
        return true;
    }
    bool ReadString(Cmn_String& outString);
    // As ReadString, for the names of a storage's entries: a name that the stream read lately
    // comes back as the same text, so that a tree of many storages named alike holds each name
    // once (in the arena while one is set, else as a shared string). inPlace is the entry's place
    // in its storage, where the name read there last is looked for first. The name is valid until
    // the next ReadName; null when none could be read.
    const St_ReadName* ReadName(uint32_t inPlace);
    // The common case of ReadName without a copy: when the name at the read position is the one
    // read last at inPlace and lies in the buffer, that name (valid until the next ReadName), the
    // read position past it and the bytes buffered after it (outData, outAvailable). Null, with
    // nothing read, otherwise.
    const St_ReadName* ReadGuessedName(uint32_t inPlace, const uint8_t*& outData,
                                       uint32_t& outAvailable)
    {
        if (!mNames || mChunkPtr->mSubChunk)
            return nullptr;
        const St_ReadName& guess = mNames[cNameSlots + inPlace % cPlaceSlots];
        const uint32_t guessed = guess.mLength;
        const uint32_t available = Available();
        const uint8_t* start = mChunkPtr->mData + mChunkPtr->mReadPosition;
        if (guessed == 0 || guessed > cSmallPiece || available < guessed + 2 ||
            start[0] != eSt_String || start[guessed + 1] != 0 ||
            !St_EqualSmall(start + 1, guess.mText, guessed))
            return nullptr;
        mChunkPtr->mReadPosition += guessed + 2;
        outData = start + guessed + 2;
        outAvailable = available - (guessed + 2);
        return &guess;
    }
    // The bytes from the read position that the buffer holds, for a caller that reads them in
    // place and passes them with Skip; false when the stream lies in several chunks.
    bool GetBuffered(const uint8_t*& outData, uint32_t& outAvailable) const
    {
        if (mChunkPtr->mSubChunk)
            return false;
        outData = mChunkPtr->mData + mChunkPtr->mReadPosition;
        outAvailable = Available();
        return true;
    }
    // Passes inSize bytes that a caller has read where ReadGuessedName or GetBuffered showed
    // them.
    void Skip(uint32_t inSize) { mChunkPtr->mReadPosition += inSize; }
    bool Get(Cmn_String& outString);
    // The text at the read position and its length up to its zero byte, which the read passes;
    // the text lies in the stream's buffer, valid until the stream next changes or reads.
    bool GetText(const char*& outText, uint32_t& outLength);
    template <typename T> bool Get(T& outValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Read(&outValue, sizeof(T));
    }
    template <typename T> bool GetContent(T& outValue)
    {
        if (!Cmn_VERIFY(mChunkPtr->GetUsed() == sizeof(T)))
            return false;
        return Get(outValue);
    }
    // Raw bytes, across chunks; those of a small record in the buffer are copied inline.
    bool Read(void* outData, uint32_t inSize)
    {
        if (mChunkPtr && !mChunkPtr->mSubChunk && inSize <= cSmallPiece && Available() >= inSize)
        {
            St_CopySmall(static_cast<uint8_t*>(outData),
                         mChunkPtr->mData + mChunkPtr->mReadPosition, inSize);
            mChunkPtr->mReadPosition += inSize;
            return true;
        }
        return ReadSlow(outData, inSize);
    }
    bool GetDataPtr(const uint8_t*& outData, uint32_t inSize);
    bool GetChunk(const uint8_t*& outData, uint32_t& outSize);
    uint32_t GetUsed() const;
    uint32_t GetReadPosition() const;
    void ResetReadPositions();
    void ReadAt(uint32_t inLocation);
    bool ReadSection(uint8_t inId, uint32_t& outNext);
    // Bytes not yet read, including those of the file not yet in the buffer.
    uint64_t GetRemaining() const
    {
        const uint64_t file = mStorageMode == eStorageMode_FileRead ? mFileRemaining : 0;
        return mChunkPtr && !mChunkPtr->mSubChunk ? file + Available() : GetRemainingSlow();
    }
    const St_SerialChunk* GetFirstChunk() const { return mChunkPtr; }

    // Nesting of storage reads, bounded by St_Storage::IsNestingAllowed.
    bool EnterRead();
    void LeaveRead() { --mReadDepth; }
    // While set, the storages and arrays read from this stream take their room in the arena
    // (a document's load); the stream holds a reference to it meanwhile. The names read lately
    // go with it: they may lie in it.
    void SetArena(St_Arena* inArena)
    {
        mNames.reset();
        mArena = St_Arena::Ref(inArena);
    }
    St_Arena* GetArena() const { return mArena.Get(); }

    // As a fragment.
    void Write(St_Serial& outSerial) const override;
    void WriteXML(St_Serial& outSerial) const override;
    bool Diff(const St_Fragment& inOther, St_Serial& outSerial) const override;
    // Replaces the content by the serial fragment at inSerial's read position.
    bool Read(St_Serial& inSerial);

    // Compression of the whole content into outCompressed (level 1 whatever is asked).
    bool ZipTo(St_Serial& outCompressed, int32_t inLevel, uint32_t inReserve);
    // Replaces this stream's content by the expansion of inCompressed; false (reported) when it
    // would expand beyond inMaximum bytes.
    bool UnzipFrom(St_Serial& inCompressed, uint32_t inReserve,
                   uint32_t inMaximum = cMaxExpandedSize);

private:
    // The room for inSize bytes (1 to cSmallPiece) where the last write ended, now counted as
    // written; null when the last chunk lacks it, or its buffer is not known to be the last.
    uint8_t* SmallRoom(uint32_t inSize)
    {
        St_SerialChunk* chunk = mLastChunk;
        if (!chunk || chunk->mSubChunk || !chunk->mData || inSize - 1 >= cSmallPiece ||
            chunk->mReserved - chunk->mUsed < inSize)
            return nullptr;
        uint8_t* room = chunk->mData + chunk->mUsed;
        chunk->mUsed += inSize;
        return room;
    }
    void WritePiece(const void* inData, uint32_t inSize);
    void FreeChunks();
    // Deletes every chunk after the first.
    void FreeSubChunks();
    void CloseHandle(bool inThrow);
    void FlushWriteBuffer();
    // Report a failed write of the buffer, or of a piece of inSize bytes, and raise
    // eStorageError_Write.
    [[noreturn]] void FailFlush(uint32_t inUsed, uint32_t inWritten);
    // The held pieces and the buffered bytes after them have gone out, inWritten of them, when a
    // write failed: report the buffer or the piece it failed in.
    [[noreturn]] void FailHeld(uint64_t inWritten);
    // Keeps a large piece to go out after the buffered bytes not yet held.
    void Hold(const void* inData, uint32_t inSize);
    [[noreturn]] void FailWrite(uint32_t inSize, uint32_t inWritten);
    void WriteToFile(const void* inData, uint32_t inSize);
    void WriteToMemory(const void* inData, uint32_t inSize);
    // Gathers the chain into the first chunk.
    void Merge();
    // Makes inWant bytes (when there are that many) contiguous at the first chunk's read position.
    bool Ensure(uint32_t inWant)
    {
        return (!mChunkPtr->mSubChunk && Available() >= inWant) || EnsureSlow(inWant);
    }
    bool EnsureSlow(uint32_t inWant);
    bool ReadSlow(void* outData, uint32_t inSize);
    uint64_t GetRemainingSlow() const;
    bool IsReadingFile() const
    {
        return mStorageMode == eStorageMode_FileRead && mFileHandle != Plt_File::cInvalidHandle;
    }
    // Gives a file-reading stream a buffer of its own of inSize bytes (at least its unread bytes,
    // which it holds at its start), in place of one that a serial may keep.
    void ReplaceReadBuffer(uint32_t inSize);
    // Whether a serial keeps the reading stream's buffer, which the stream then must not change.
    bool IsReadBufferKept() const;
    // Takes the serial fragment of inSize bytes at inStream's read position (past its header)
    // where it lies in the stream's buffer; false, with nothing read, when it is not worth it.
    bool BorrowFrom(St_Serial& inStream, uint32_t inSize);
    // Reads from the file, past the buffer, into outData (fewer bytes where the file ends), and
    // counts them off the file's remaining bytes; a failed read reports and raises
    // eStorageError_Read.
    void ReadFromFile(uint8_t* outData, uint32_t inSize, uint32_t& outRead);
    // As ReadFromFile, when the buffer holds nothing unread: in the same system call, a short
    // fill of the buffer with what follows.
    void ReadRestAndFill(uint8_t* outData, uint32_t inSize, uint32_t& outRead);
    [[noreturn]] void FailRead();
    bool Refill(uint32_t inWant);
    uint32_t Available() const { return mChunkPtr->mUsed - mChunkPtr->mReadPosition; }
    St_SerialChunk* LastChunk() const;
    St_SerialChunk* CurrentReadChunk() const;
    bool FindZero(uint32_t& outLength);
    // The text of the string fragment at the read position, which the read passes.
    // Fills a name slot with a text read.
    void KeepName(St_ReadName& outSlot, const char* inText, uint32_t inLength);
    bool ReadStringText(const char*& outText, uint32_t& outLength);
    // Two contents compare equal byte for byte, whatever their chunks.
    bool IsSameContent(const St_Serial& inOther) const;

    St_SerialChunk* mChunkPtr;
    Plt_File::Handle mFileHandle = Plt_File::cInvalidHandle;
    EStorageMode mStorageMode = eStorageMode_Memory;
    // Bytes of the open reading file not yet in the buffer.
    uint64_t mFileRemaining = 0;
    // The next fill of a reading file is the first (limited to 16 KiB for large files).
    bool mFirstFill = false;
    int32_t mReadDepth = 0;
    St_Arena::Ref mArena;
    // A file-reading stream's buffer, or the buffer that a serial read from one borrows its
    // bytes in (its first chunk's, or one it has since replaced, until the serial goes).
    St_SharedBuffer::Ref mSharedBuffer;
    // The names read lately (ReadName), in slots by their length and first and last characters.
    static constexpr uint32_t cNameSlots = 64;
    // After them, the name read last at each place of a storage (the first places).
    static constexpr uint32_t cPlaceSlots = 64;
    std::unique_ptr<St_ReadName[]> mNames;
    // Where the last walk to the last chunk, or the last write, ended (null: start from the
    // first): appending stays constant-time however long the chain grows. Only ever null or a
    // chunk of the chain.
    mutable St_SerialChunk* mLastChunk = nullptr;
    // A file-writing stream's pieces waiting to go out in order: runs of its buffer and the
    // callers' large pieces (SetGathering); the buffer's bytes from mHeldFrom on are not among
    // them yet.
    std::vector<Plt_File::Piece> mHeld;
    uint32_t mHeldFrom = 0;
    bool mGathering = false;
};
