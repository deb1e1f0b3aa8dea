// The text type of every interface of the system: 8-bit text in code page 1252, one pointer wide.
// Copies share one heap block through an atomic reference count; a holder that changes the text
// copies the block first when it is shared. The block is
//   int32 reference count | int32 block size | int32 length | text, NUL, spare capacity
// and the string points at its text. A string without a block is the empty string. A block made
// in a pool's room (Cmn_StringPool) has the count's top bit set and its run's address before it.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_LibraryStartup.h"

#include <cstdarg>
#include <cstdint>

class Cmn_String;

// Room that the blocks of many short strings are made in, for a reader that makes thousands of
// them at once (a document's load): a string made there costs no allocation of its own. The room
// comes in runs, each of which goes when the pool has moved on from it and the last string made
// in it has gone; so a string kept from the pool keeps its run's few kilobytes. A pooled string
// is like any other: it shares, copies and changes as a heap string does (a change that needs
// more room moves it to the heap), on any thread. The pool itself belongs to one thread at a time.
class COREKIT_API Cmn_StringPool
{
public:
    Cmn_StringPool() = default;
    ~Cmn_StringPool();
    Cmn_StringPool(const Cmn_StringPool&) = delete;
    Cmn_StringPool& operator=(const Cmn_StringPool&) = delete;

private:
    friend class Cmn_String;
    struct Run;
    // Room for a block of inSize bytes (a multiple of 8), its run's address before it; null when
    // a block that large belongs on the heap or no run could be had.
    char* Take(int32_t inSize);
    // Drops one reference to the run that the pooled block at inBlock lies in.
    static void ReleaseRunOf(void* inBlock) noexcept;
    static void Release(Run* inRun, int32_t inCount) noexcept;
    // Leaves the run being filled: its count becomes that of the blocks made there.
    void LeaveRun() noexcept;
    // Leaves the run being filled for a new one; false when none could be had.
    bool StartRun() noexcept;

    Run* mRun = nullptr;
    // Blocks made in the run being filled.
    int32_t mMade = 0;
};

class COREKIT_API Cmn_String
{
public:
    // Construction. A text copy gets capacity max(length, inMinLength).
    constexpr Cmn_String() noexcept : mText(nullptr) {}
    Cmn_String(const Cmn_String& inString) noexcept;
    Cmn_String(Cmn_String&& inString) noexcept : mText(inString.mText) { inString.mText = nullptr; }
    Cmn_String(const char* inString, int32_t inMinLength = 0);
    explicit Cmn_String(char inChar);
    explicit Cmn_String(bool inValue);
    explicit Cmn_String(int16_t inValue);
    explicit Cmn_String(uint16_t inValue);
    explicit Cmn_String(int32_t inValue);
    explicit Cmn_String(uint32_t inValue);
    explicit Cmn_String(int64_t inValue);
    explicit Cmn_String(uint64_t inValue);
    explicit Cmn_String(float inValue);
    explicit Cmn_String(double inValue);
    // An empty string holds no block: its end calls nothing (values are made and dropped often).
    ~Cmn_String()
    {
        if (mText)
            Dispose(mText);
    }

    // Assignment: a string shares the block; an empty text leaves no block.
    Cmn_String& operator=(const Cmn_String& inString) noexcept;
    Cmn_String& operator=(Cmn_String&& inString) noexcept;
    Cmn_String& operator=(const char* inString);
    Cmn_String& operator=(char inChar);
    Cmn_String& operator=(bool inValue);
    Cmn_String& operator=(int16_t inValue);
    Cmn_String& operator=(uint16_t inValue);
    Cmn_String& operator=(int32_t inValue);
    Cmn_String& operator=(uint32_t inValue);
    Cmn_String& operator=(int64_t inValue);
    Cmn_String& operator=(uint64_t inValue);
    Cmn_String& operator=(float inValue);
    Cmn_String& operator=(double inValue);

    // Appending; appending to an empty string shares the other string's block.
    Cmn_String& operator+=(const Cmn_String& inString);
    Cmn_String& operator+=(const char* inString);
    Cmn_String& operator+=(char inChar);
    Cmn_String& operator+=(bool inValue);
    Cmn_String& operator+=(int16_t inValue);
    Cmn_String& operator+=(uint16_t inValue);
    Cmn_String& operator+=(int32_t inValue);
    Cmn_String& operator+=(uint32_t inValue);
    Cmn_String& operator+=(int64_t inValue);
    Cmn_String& operator+=(uint64_t inValue);
    Cmn_String& operator+=(float inValue);
    Cmn_String& operator+=(double inValue);

    Cmn_String operator+(const Cmn_String& inRHS) const;
    Cmn_String operator+(const char* inRHS) const;

    // At most the first inCount characters of the text (stopping at its NUL).
    Cmn_String& Set(const char* inString, int32_t inCount);
    // The same, the block (sized as on the heap) made in the pool's room, or on the heap for a
    // long text.
    Cmn_String& Set(const char* inString, int32_t inCount, Cmn_StringPool& ioPool);
    Cmn_String& Append(const char* inString, int32_t inCount);

    // Comparison: case-sensitive byte order; an empty string compares as the empty text.
    bool operator==(const Cmn_String& inString) const;
    bool operator==(const char* inString) const;
    bool operator!=(const Cmn_String& inString) const { return !(*this == inString); }
    bool operator!=(const char* inString) const { return !(*this == inString); }
    bool operator<(const Cmn_String& inString) const;
    bool operator<(const char* inString) const;
    bool operator>(const Cmn_String& inString) const;
    bool operator>(const char* inString) const;
    bool operator<=(const Cmn_String& inString) const;
    bool operator<=(const char* inString) const;
    bool operator>=(const Cmn_String& inString) const;
    bool operator>=(const char* inString) const;

    int Compare(const Cmn_String& inString, bool inCaseSensitive) const;
    int Compare(const char* inString, bool inCaseSensitive) const;
    bool Equal(const Cmn_String& inString, bool inCaseSensitive) const;
    bool Equal(const char* inString, bool inCaseSensitive) const;
    bool BeginsWith(const Cmn_String& inPrefix, bool inCaseSensitive) const;
    bool BeginsWith(const char* inPrefix, bool inCaseSensitive) const;
    bool EndsWith(const Cmn_String& inSuffix, bool inCaseSensitive) const;
    bool EndsWith(const char* inSuffix, bool inCaseSensitive) const;
    // Leading positions (up to this string's length) at which both texts have equal bytes.
    int32_t GetEqualLength(const Cmn_String& inString, bool inCaseSensitive) const;
    int32_t GetEqualLength(const char* inString, bool inCaseSensitive) const;

    // Search: positions, -1 when nothing is found. A reverse search from -1 starts at the end.
    int32_t Find(const Cmn_String& inSub, int32_t inStart = 0) const;
    int32_t Find(const char* inSub, int32_t inStart = 0) const;
    int32_t Find(char inChar, int32_t inStart = 0) const;
    int32_t Findi(const Cmn_String& inSub, int32_t inStart = 0) const;
    int32_t Findi(const char* inSub, int32_t inStart = 0) const;
    int32_t Findi(char inChar, int32_t inStart = 0) const;
    int32_t RevFind(const Cmn_String& inSub, int32_t inStart = -1) const;
    int32_t RevFind(const char* inSub, int32_t inStart = -1) const;
    int32_t RevFind(char inChar, int32_t inStart = -1) const;
    int32_t RevFindi(const Cmn_String& inSub, int32_t inStart = -1) const;
    int32_t RevFindi(const char* inSub, int32_t inStart = -1) const;
    int32_t RevFindi(char inChar, int32_t inStart = -1) const;
    int32_t FindInSet(const char* inSet, int32_t inStart = 0) const;
    int32_t FindNotInSet(const char* inSet, int32_t inStart = 0) const;
    int32_t RevFindInSet(const char* inSet, int32_t inStart = -1) const;
    int32_t RevFindNotInSet(const char* inSet, int32_t inStart = -1) const;

    // Access.
    int32_t GetLength() const { return mText ? Header(mText)->mLength : 0; }
    int32_t GetMaxLength() const { return mText ? Header(mText)->mBlockSize - cOverhead : 0; }
    int32_t GetRefCount() const
    {
        return mText ? __atomic_load_n(&Header(mText)->mRefCount, __ATOMIC_ACQUIRE) & ~cPooled : 0;
    }
    bool IsEmpty() const { return !mText || mText[0] == 0; }
    char First() const { return mText ? mText[0] : 0; }
    char Last() const;
    const char* c_str() const { return mText ? mText : sEmptyText; }
    operator const char*() const { return c_str(); }

    // A writable character; the block is made private with capacity max(inIndex, length).
    char& At(int32_t inIndex);
    // A writable buffer of capacity inCount (text kept) for functions that write into a caller's
    // buffer; UpdateLength then takes the length up to the first NUL.
    char* AsArray(int32_t inCount);
    int32_t UpdateLength();
    void SetLength(int32_t inLength, char inFill);
    void Reserve(int32_t inCapacity, bool inKeep = true);
    void Clear();
    void Swap(Cmn_String& inOutString) noexcept;

    // Editing; positions and counts are clipped to the text.
    Cmn_String& ToLower();
    Cmn_String& ToUpper();
    Cmn_String& Reverse();
    Cmn_String& Set(char inChar, int32_t inStart, int32_t inCount);
    Cmn_String& TrimBegin(int32_t inCount);
    Cmn_String& TrimEnd(int32_t inCount);
    Cmn_String& Trim(int32_t inStart, int32_t inCount);
    char PopFirst();
    char PopLast();
    Cmn_String Begin(int32_t inCount) const;
    Cmn_String End(int32_t inCount) const;
    Cmn_String SubString(int32_t inStart, int32_t inCount) const;
    Cmn_String& Quote(char inQuote = '"');
    bool IsQuoted(char inQuote = '"') const;
    Cmn_String& Unquote(char inQuote = '"');
    Cmn_String& Insert(int32_t inPos, const Cmn_String& inString);
    Cmn_String& Insert(int32_t inPos, const char* inString);
    Cmn_String& Insert(int32_t inPos, char inChar, int32_t inCount = 1);
    // Right-justifies to inWidth characters.
    Cmn_String& Pad(int32_t inWidth, char inFill = ' ');
    // Right-justifies a number for a proportional font whose digits are two spaces wide.
    Cmn_String& PadProportional(int32_t inWidth);
    Cmn_String& ReplaceAt(int32_t inPos, const Cmn_String& inString);
    Cmn_String& ReplaceAt(int32_t inPos, const char* inString);
    Cmn_String& ReplaceEnd(int32_t inPos, const Cmn_String& inString);
    Cmn_String& ReplaceEnd(int32_t inPos, const char* inString);
    // Abbreviates a label to at most inMaxLength characters (see the .cpp for the passes).
    Cmn_String& Shrink(int32_t inMaxLength);
    Cmn_String& Shrink();

    // Numbers read as the C runtime reads them: leading blanks and a sign, up to the first
    // character that is not part of the number; no number gives 0.
    bool AsBool() const;
    int16_t AsInt16() const;
    uint16_t AsUInt16() const;
    int32_t AsInt32() const;
    uint32_t AsUInt32() const;
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    float AsFloat32() const;
    double AsFloat64() const;
    static bool AsBool(const char* inText);
    static int16_t AsInt16(const char* inText);
    static uint16_t AsUInt16(const char* inText);
    static int32_t AsInt32(const char* inText);
    static uint32_t AsUInt32(const char* inText);
    static int64_t AsInt64(const char* inText);
    static uint64_t AsUInt64(const char* inText);
    static float AsFloat32(const char* inText);
    static double AsFloat64(const char* inText);

    // Formatting with the Windows runtime's rules (I64 and I32 length modifiers accepted). The
    // arguments must not point into this string.
    Cmn_String& Printf(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    Cmn_String& AppendPrintf(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    // Characters written, or negative when the text did not fit; the buffer is terminated only
    // when the text is shorter than inSize.
    static int32_t SafePrintf(char* outBuffer, int32_t inSize, const char* inFormat, ...)
        __attribute__((format(printf, 3, 4)));

    // A value stack in one text: each Push appends the separator and the value.
    static constexpr char cStackSeparator = '\r';
    Cmn_String& Push(const Cmn_String& inString, char inSeparator = cStackSeparator);
    Cmn_String& Push(const char* inString, char inSeparator = cStackSeparator);
    Cmn_String& Push(bool inValue);
    Cmn_String& Push(int16_t inValue);
    Cmn_String& Push(uint16_t inValue);
    Cmn_String& Push(int32_t inValue);
    Cmn_String& Push(uint32_t inValue);
    Cmn_String& Push(int64_t inValue);
    Cmn_String& Push(uint64_t inValue);
    Cmn_String& Push(float inValue);
    Cmn_String& Push(double inValue);
    // False (and nothing changes) when there is no separator.
    bool Pop(Cmn_String& outString, char inSeparator = cStackSeparator);
    bool Pop(bool& outValue);
    bool Pop(int16_t& outValue);
    bool Pop(uint16_t& outValue);
    bool Pop(int32_t& outValue);
    bool Pop(uint32_t& outValue);
    bool Pop(int64_t& outValue);
    bool Pop(uint64_t& outValue);
    bool Pop(float& outValue);
    bool Pop(double& outValue);

    // Encodings: inLength is the number of bytes before the terminator. FromUTF8 returns the
    // bytes of the converted text, terminator included.
    int32_t FromUTF8(const char* inText, int32_t inLength);
    Cmn_String ToUTF8() const;

    // Whole files. ReadFile leaves the string empty when it fails.
    bool ReadFile(const char* inPath, int32_t inMaxSize);
    bool WriteFile(const char* inPath) const;

private:
    struct Block
    {
        int32_t mRefCount;
        int32_t mBlockSize;
        int32_t mLength;
    };
    static constexpr int32_t cHeaderSize = static_cast<int32_t>(sizeof(Block));
    static constexpr int32_t cOverhead = cHeaderSize + 1;
    static_assert(sizeof(Block) == 12);
    // The count's bit of a block in a pool's room.
    static constexpr int32_t cPooled = INT32_MIN;

    static Block* Header(char* inText) { return reinterpret_cast<Block*>(inText - cHeaderSize); }
    static const Block* Header(const char* inText)
    {
        return reinterpret_cast<const Block*>(inText - cHeaderSize);
    }
    static void Dispose(char* inText) noexcept;
    void MakePrivate() { Reserve(GetLength(), true); }
    void SetLengthUnchecked(int32_t inLength)
    {
        Header(mText)->mLength = inLength;
        mText[inLength] = 0;
    }
    // Whether a text lies in this string's block (and would move when the block changes).
    bool Overlaps(const char* inText) const
    {
        return mText && inText >= mText && inText <= mText + GetMaxLength();
    }
    char* OpenGap(int32_t inPos, int32_t inCount);
    Cmn_String& VPrintf(const char* inFormat, va_list inArgs);
    Cmn_String& VAppendPrintf(const char* inFormat, va_list inArgs);
    Cmn_String& AppendText(const char* inText, int32_t inLength);
    Cmn_String& AssignText(const char* inText, int32_t inLength);
    bool PopText(Cmn_String& outText);

    static const char sEmptyText[1];
    char* mText;
};

static_assert(sizeof(Cmn_String) == sizeof(void*));

// The one constant empty string of the library, which failed reads return by reference.
extern COREKIT_API const Cmn_LibraryGlobal<Cmn_String, eCmn_LibraryGlobal_EmptyString> kEmptyString;
