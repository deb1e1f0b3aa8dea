#include "LSCmn/Cmn_String.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Printf.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

const char Cmn_String::sEmptyText[1] = {0};
const Cmn_LibraryGlobal<Cmn_String, eCmn_LibraryGlobal_EmptyString>
    kEmptyString Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_EmptyString);

namespace
{
constexpr int32_t cStackFormatSize = 1024;
// Long enough for any number's text: 20 digits and a sign, or a GCvt text.
constexpr size_t cNumberTextSize = Cmn_Printf::cGCvtBufferSize;

// Text of a number as the construction table gives it.
template <typename T> const char* IntegerText(T inValue, char (&outBuffer)[cNumberTextSize])
{
    *std::to_chars(outBuffer, outBuffer + cNumberTextSize - 1, inValue).ptr = 0;
    return outBuffer;
}
const char* NumberText(bool inValue, char (&)[cNumberTextSize])
{
    return inValue ? "1" : "0";
}
const char* NumberText(int16_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(uint16_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(int32_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(uint32_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(int64_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(uint64_t inValue, char (&outBuffer)[cNumberTextSize])
{
    return IntegerText(inValue, outBuffer);
}
const char* NumberText(double inValue, char (&outBuffer)[cNumberTextSize])
{
    return Cmn_Printf::GCvt(inValue, 12, outBuffer);
}

// atol of a 32-bit long: out-of-range values saturate.
int32_t ReadLong(const char* inText)
{
    const long long value = std::strtoll(inText, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// strtoul of a 32-bit unsigned long: a negated number wraps, out-of-range values saturate.
uint32_t ReadULong(const char* inText)
{
    errno = 0;
    const long long value = std::strtoll(inText, nullptr, 10);
    if (errno == ERANGE || value > static_cast<long long>(UINT32_MAX) ||
        value < -static_cast<long long>(UINT32_MAX))
    {
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
}
} // namespace

// ---- Blocks -------------------------------------------------------------------------------------

void Cmn_String::Dispose(char* inText) noexcept
{
    if (!inText)
        return;
    // The only holder counts without an atomic step: nobody else can reach the block to count
    // it meanwhile, and the acquiring load orders the other holders' releases before the end.
    int32_t* count = &Header(inText)->mRefCount;
    const int32_t held = __atomic_load_n(count, __ATOMIC_ACQUIRE);
    const int32_t left =
        (held & ~cPooled) == 1 ? held - 1 : __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL);
    if (left == 0)
        std::free(Header(inText));
    else if (left == cPooled)
        Cmn_StringPool::ReleaseRunOf(Header(inText));
}

// A run: its count and the room used, followed by the room. While the pool fills the run its
// count holds a bias of cPoolRunBias less the blocks released, so that making a block needs no
// atomic step; leaving the run takes off the bias less the blocks made.
struct Cmn_StringPool::Run
{
    int32_t mReferences;
    int32_t mUsed;
};

namespace
{
constexpr int32_t cPoolRunRoom = 4096 - 16;
// Longer texts go to the heap: a run holds many blocks.
constexpr int32_t cLargestPooledBlock = 256;
constexpr int32_t cRunAddressSize = 8;
// More than the blocks a run can hold.
constexpr int32_t cPoolRunBias = 1 << 20;
static_assert(sizeof(void*) <= cRunAddressSize);
static_assert(cPoolRunRoom / cRunAddressSize < cPoolRunBias);
} // namespace

Cmn_StringPool::~Cmn_StringPool()
{
    LeaveRun();
}

void Cmn_StringPool::LeaveRun() noexcept
{
    if (mRun)
        Release(mRun, cPoolRunBias - mMade);
    mRun = nullptr;
    mMade = 0;
}

bool Cmn_StringPool::StartRun() noexcept
{
    Run* run = static_cast<Run*>(std::malloc(sizeof(Run) + cPoolRunRoom));
    if (!run)
        return false;
    run->mReferences = cPoolRunBias;
    run->mUsed = 0;
    LeaveRun();
    mRun = run;
    return true;
}

inline char* Cmn_StringPool::Take(int32_t inSize)
{
    const int32_t piece = cRunAddressSize + inSize;
    if (inSize > cLargestPooledBlock)
        return nullptr;
    if ((!mRun || cPoolRunRoom - mRun->mUsed < piece) && !StartRun())
        return nullptr;
    char* room = reinterpret_cast<char*>(mRun + 1) + mRun->mUsed;
    mRun->mUsed += piece;
    ++mMade;
    std::memcpy(room, &mRun, sizeof mRun);
    return room + cRunAddressSize;
}

void Cmn_StringPool::ReleaseRunOf(void* inBlock) noexcept
{
    Run* run = nullptr;
    std::memcpy(&run, static_cast<char*>(inBlock) - cRunAddressSize, sizeof run);
    Release(run, 1);
}

void Cmn_StringPool::Release(Run* inRun, int32_t inCount) noexcept
{
    if (__atomic_sub_fetch(&inRun->mReferences, inCount, __ATOMIC_ACQ_REL) == 0)
        std::free(inRun);
}

void Cmn_String::Reserve(int32_t inCapacity, bool inKeep)
{
    const int32_t length = GetLength();
    if (mText)
    {
        if (GetRefCount() < 2 && GetMaxLength() >= inCapacity)
            return;
    }
    else if (inCapacity <= 0)
        return;

    const int64_t wanted = std::max(inCapacity, length) + int64_t{cOverhead};
    const int64_t size = (wanted + 7) & ~int64_t{7};
    if (size > INT32_MAX)
        throw std::bad_alloc();
    Block* block = static_cast<Block*>(std::malloc(static_cast<size_t>(size)));
    if (!block)
        throw std::bad_alloc();
    block->mRefCount = 1;
    block->mBlockSize = static_cast<int32_t>(size);
    char* text = reinterpret_cast<char*>(block + 1);
    if (mText && inKeep)
    {
        std::memcpy(text, mText, static_cast<size_t>(length) + 1);
        block->mLength = length;
    }
    else
    {
        text[0] = 0;
        block->mLength = 0;
    }
    text[size - cOverhead] = 0;
    Dispose(mText);
    mText = text;
}

Cmn_String& Cmn_String::AssignText(const char* inText, int32_t inLength)
{
    if (inLength <= 0)
    {
        Clear();
        return *this;
    }
    if (Overlaps(inText))
        return *this = Cmn_String().AssignText(inText, inLength);
    Reserve(inLength, false);
    std::memcpy(mText, inText, static_cast<size_t>(inLength));
    SetLengthUnchecked(inLength);
    return *this;
}

Cmn_String& Cmn_String::AppendText(const char* inText, int32_t inLength)
{
    if (Overlaps(inText))
        return AppendText(Cmn_String().AssignText(inText, inLength).c_str(), inLength);
    const int32_t length = GetLength();
    if (!mText || GetRefCount() > 1 || GetMaxLength() - length < inLength)
        Reserve(length + inLength, true);
    if (!mText)
        return *this;
    std::memcpy(mText + length, inText, static_cast<size_t>(inLength));
    SetLengthUnchecked(length + inLength);
    return *this;
}

// ---- Construction and assignment ----------------------------------------------------------------

Cmn_String::Cmn_String(const Cmn_String& inString) noexcept : mText(inString.mText)
{
    if (mText)
        __atomic_add_fetch(&Header(mText)->mRefCount, 1, __ATOMIC_RELAXED);
}

Cmn_String::Cmn_String(const char* inString, int32_t inMinLength) : mText(nullptr)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    const int32_t length = static_cast<int32_t>(std::strlen(inString));
    Reserve(std::max(length, inMinLength), false);
    if (length > 0)
    {
        std::memcpy(mText, inString, static_cast<size_t>(length));
        SetLengthUnchecked(length);
    }
}

Cmn_String::Cmn_String(char inChar) : mText(nullptr)
{
    AssignText(&inChar, 1);
}
Cmn_String::Cmn_String(bool inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(int16_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(uint16_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(int32_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(uint32_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(int64_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(uint64_t inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(float inValue) : mText(nullptr)
{
    *this = inValue;
}
Cmn_String::Cmn_String(double inValue) : mText(nullptr)
{
    *this = inValue;
}

Cmn_String& Cmn_String::operator=(const Cmn_String& inString) noexcept
{
    if (mText != inString.mText)
    {
        Cmn_String copy(inString);
        Swap(copy);
    }
    return *this;
}

Cmn_String& Cmn_String::operator=(Cmn_String&& inString) noexcept
{
    if (this != &inString)
    {
        Dispose(mText);
        mText = inString.mText;
        inString.mText = nullptr;
    }
    return *this;
}

Cmn_String& Cmn_String::operator=(const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    return AssignText(inString, static_cast<int32_t>(std::strlen(inString)));
}

Cmn_String& Cmn_String::operator=(char inChar)
{
    return AssignText(&inChar, 1);
}

#define CMN_STRING_NUMBER_FORMS(Type)                                                              \
    Cmn_String& Cmn_String::operator=(Type inValue)                                                \
    {                                                                                              \
        char buffer[cNumberTextSize];                                                              \
        return *this = NumberText(inValue, buffer);                                                \
    }                                                                                              \
    Cmn_String& Cmn_String::operator+=(Type inValue)                                               \
    {                                                                                              \
        char buffer[cNumberTextSize];                                                              \
        return *this += NumberText(inValue, buffer);                                               \
    }                                                                                              \
    Cmn_String& Cmn_String::Push(Type inValue)                                                     \
    {                                                                                              \
        char buffer[cNumberTextSize];                                                              \
        return Push(NumberText(inValue, buffer));                                                  \
    }

CMN_STRING_NUMBER_FORMS(bool)
CMN_STRING_NUMBER_FORMS(int16_t)
CMN_STRING_NUMBER_FORMS(uint16_t)
CMN_STRING_NUMBER_FORMS(int32_t)
CMN_STRING_NUMBER_FORMS(uint32_t)
CMN_STRING_NUMBER_FORMS(int64_t)
CMN_STRING_NUMBER_FORMS(uint64_t)
CMN_STRING_NUMBER_FORMS(float)
CMN_STRING_NUMBER_FORMS(double)
#undef CMN_STRING_NUMBER_FORMS

// ---- Appending and concatenation ----------------------------------------------------------------

Cmn_String& Cmn_String::operator+=(const Cmn_String& inString)
{
    if (inString.GetLength() == 0)
        return *this;
    if (IsEmpty())
        return *this = inString;
    const Cmn_String keep(inString); // inString may be this string
    return AppendText(keep.mText, keep.GetLength());
}

Cmn_String& Cmn_String::operator+=(const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        return *this;
    return AppendText(inString, static_cast<int32_t>(std::strlen(inString)));
}

Cmn_String& Cmn_String::operator+=(char inChar)
{
    return AppendText(&inChar, 1);
}

Cmn_String& Cmn_String::Set(const char* inString, int32_t inCount, Cmn_StringPool& ioPool)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    const int32_t count = static_cast<int32_t>(strnlen(inString, std::max(inCount, 0)));
    // As Reserve sizes a block.
    const int32_t size = (count + cOverhead + 7) & ~7;
    char* room = count > 0 ? ioPool.Take(size) : nullptr;
    if (!room)
        return Set(inString, count);
    Block* block = reinterpret_cast<Block*>(room);
    block->mRefCount = cPooled + 1;
    block->mBlockSize = size;
    block->mLength = count;
    char* text = reinterpret_cast<char*>(block + 1);
    // The text is copied before the old block goes: it may lie there.
    std::memcpy(text, inString, static_cast<size_t>(count));
    text[count] = 0;
    text[size - cOverhead] = 0;
    Dispose(mText);
    mText = text;
    return *this;
}

Cmn_String& Cmn_String::Set(const char* inString, int32_t inCount)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    const int32_t count = static_cast<int32_t>(strnlen(inString, std::max(inCount, 0)));
    if (Overlaps(inString))
        return *this = Cmn_String().Set(inString, count);
    Reserve(count, false);
    if (mText)
    {
        std::memcpy(mText, inString, static_cast<size_t>(count));
        SetLengthUnchecked(count);
    }
    return *this;
}

Cmn_String& Cmn_String::Append(const char* inString, int32_t inCount)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    if (GetLength() + int64_t{inCount} < 1)
        return *this;
    return AppendText(inString, static_cast<int32_t>(strnlen(inString, std::max(inCount, 0))));
}

Cmn_String Cmn_String::operator+(const Cmn_String& inRHS) const
{
    if (GetLength() == 0)
        return inRHS;
    if (inRHS.GetLength() == 0)
        return *this;
    Cmn_String result;
    result.Reserve(GetLength() + inRHS.GetLength(), false);
    result.AppendText(mText, GetLength());
    return result.AppendText(inRHS.mText, inRHS.GetLength());
}

Cmn_String Cmn_String::operator+(const char* inRHS) const
{
    if (!Cmn_VERIFY(inRHS != 0))
        return *this;
    const int32_t rhsLength = static_cast<int32_t>(std::strlen(inRHS));
    if (rhsLength == 0)
        return *this;
    if (GetLength() == 0)
        return Cmn_String(inRHS);
    Cmn_String result;
    result.Reserve(GetLength() + rhsLength, false);
    result.AppendText(mText, GetLength());
    return result.AppendText(inRHS, rhsLength);
}

// ---- Comparison ---------------------------------------------------------------------------------

bool Cmn_String::operator==(const Cmn_String& inString) const
{
    if (mText == inString.mText)
        return true;
    if (GetLength() != inString.GetLength())
        return false;
    return Cmn_CodePage::Compare(c_str(), inString.c_str()) == 0;
}

bool Cmn_String::operator==(const char* inString) const
{
    return Cmn_CodePage::Compare(c_str(), inString) == 0;
}

bool Cmn_String::operator<(const Cmn_String& inString) const
{
    return *this < inString.c_str();
}
bool Cmn_String::operator<(const char* inString) const
{
    return Cmn_CodePage::Compare(c_str(), inString) < 0;
}
bool Cmn_String::operator>(const Cmn_String& inString) const
{
    return *this > inString.c_str();
}
bool Cmn_String::operator>(const char* inString) const
{
    return Cmn_CodePage::Compare(c_str(), inString) > 0;
}
bool Cmn_String::operator<=(const Cmn_String& inString) const
{
    return *this <= inString.c_str();
}
bool Cmn_String::operator<=(const char* inString) const
{
    return Cmn_CodePage::Compare(c_str(), inString) <= 0;
}
bool Cmn_String::operator>=(const Cmn_String& inString) const
{
    return *this >= inString.c_str();
}
bool Cmn_String::operator>=(const char* inString) const
{
    return Cmn_CodePage::Compare(c_str(), inString) >= 0;
}

int Cmn_String::Compare(const Cmn_String& inString, bool inCaseSensitive) const
{
    if (mText == inString.mText)
        return 0;
    return Compare(inString.c_str(), inCaseSensitive);
}

int Cmn_String::Compare(const char* inString, bool inCaseSensitive) const
{
    return inCaseSensitive ? Cmn_CodePage::Compare(c_str(), inString)
                           : Cmn_CodePage::CompareNoCase(c_str(), inString);
}

bool Cmn_String::Equal(const Cmn_String& inString, bool inCaseSensitive) const
{
    if (mText == inString.mText)
        return true;
    if (GetLength() != inString.GetLength())
        return false;
    if (GetLength() == 0)
        return true;
    return Compare(inString.c_str(), inCaseSensitive) == 0;
}

bool Cmn_String::Equal(const char* inString, bool inCaseSensitive) const
{
    if (GetLength() == 0)
        return inString[0] == 0;
    return Compare(inString, inCaseSensitive) == 0;
}

namespace
{
// Whether inOther's inLength bytes equal those of inText.
bool EqualBytes(const char* inText, const char* inOther, int32_t inLength, bool inCaseSensitive)
{
    const size_t count = static_cast<size_t>(inLength);
    return (inCaseSensitive ? Cmn_CodePage::CompareN(inText, inOther, count)
                            : Cmn_CodePage::CompareNoCaseN(inText, inOther, count)) == 0;
}
} // namespace

bool Cmn_String::BeginsWith(const Cmn_String& inPrefix, bool inCaseSensitive) const
{
    return BeginsWith(inPrefix.c_str(), inCaseSensitive);
}

bool Cmn_String::BeginsWith(const char* inPrefix, bool inCaseSensitive) const
{
    if (!Cmn_VERIFY(inPrefix != 0))
        inPrefix = sEmptyText;
    const int32_t prefixLength = static_cast<int32_t>(std::strlen(inPrefix));
    if (GetLength() < prefixLength)
        return false;
    return prefixLength == 0 || EqualBytes(mText, inPrefix, prefixLength, inCaseSensitive);
}

bool Cmn_String::EndsWith(const Cmn_String& inSuffix, bool inCaseSensitive) const
{
    return EndsWith(inSuffix.c_str(), inCaseSensitive);
}

bool Cmn_String::EndsWith(const char* inSuffix, bool inCaseSensitive) const
{
    if (!Cmn_VERIFY(inSuffix != 0))
        inSuffix = sEmptyText;
    const int32_t suffixLength = static_cast<int32_t>(std::strlen(inSuffix));
    if (GetLength() < suffixLength)
        return false;
    return suffixLength == 0 ||
           EqualBytes(mText + GetLength() - suffixLength, inSuffix, suffixLength, inCaseSensitive);
}

int32_t Cmn_String::GetEqualLength(const Cmn_String& inString, bool inCaseSensitive) const
{
    return GetEqualLength(inString.c_str(), inCaseSensitive);
}

int32_t Cmn_String::GetEqualLength(const char* inString, bool inCaseSensitive) const
{
    const int32_t length = GetLength();
    int32_t equal = 0;
    while (equal < length && inString[equal] != 0 &&
           (inCaseSensitive
                ? mText[equal] == inString[equal]
                : Cmn_CodePage::ToLower(mText[equal]) == Cmn_CodePage::ToLower(inString[equal])))
    {
        ++equal;
    }
    return equal;
}

// ---- Search -------------------------------------------------------------------------------------

namespace
{
int32_t FindText(const char* inText, int32_t inLength, const char* inSub, int32_t inStart,
                 bool inCaseSensitive)
{
    const int32_t subLength = static_cast<int32_t>(std::strlen(inSub));
    for (int32_t pos = std::max(inStart, 0); pos <= inLength - subLength; ++pos)
    {
        if (subLength == 0 || EqualBytes(inText + pos, inSub, subLength, inCaseSensitive))
            return pos;
    }
    return -1;
}

int32_t RevFindText(const char* inText, int32_t inLength, const char* inSub, int32_t inStart,
                    bool inCaseSensitive)
{
    const int32_t subLength = static_cast<int32_t>(std::strlen(inSub));
    const int32_t last = inLength - subLength;
    for (int32_t pos = inStart < 0 || inStart > last ? last : inStart; pos >= 0; --pos)
    {
        if (subLength == 0 || EqualBytes(inText + pos, inSub, subLength, inCaseSensitive))
            return pos;
    }
    return -1;
}

bool SameChar(char inLeft, char inRight, bool inCaseSensitive)
{
    return inCaseSensitive
               ? inLeft == inRight
               : Cmn_CodePage::AsciiToLower(inLeft) == Cmn_CodePage::AsciiToLower(inRight);
}

int32_t FindChar(const char* inText, int32_t inLength, char inChar, int32_t inStart,
                 bool inCaseSensitive)
{
    if (inStart < 0)
        return -1;
    for (int32_t pos = inStart; pos < inLength; ++pos)
    {
        if (SameChar(inText[pos], inChar, inCaseSensitive))
            return pos;
    }
    return -1;
}

int32_t RevFindChar(const char* inText, int32_t inLength, char inChar, int32_t inStart,
                    bool inCaseSensitive)
{
    const int32_t last = inLength - 1;
    for (int32_t pos = inStart < 0 || inStart > last ? last : inStart; pos >= 0; --pos)
    {
        if (SameChar(inText[pos], inChar, inCaseSensitive))
            return pos;
    }
    return -1;
}

bool InSet(const char* inSet, char inChar)
{
    return std::strchr(inSet, inChar) != nullptr;
}
} // namespace

int32_t Cmn_String::Find(const Cmn_String& inSub, int32_t inStart) const
{
    return FindText(c_str(), GetLength(), inSub.c_str(), inStart, true);
}
int32_t Cmn_String::Find(const char* inSub, int32_t inStart) const
{
    return FindText(c_str(), GetLength(), inSub, inStart, true);
}
int32_t Cmn_String::Find(char inChar, int32_t inStart) const
{
    if (inStart >= 0 && inStart < GetLength())
    {
        const void* found = std::memchr(mText + inStart, inChar, GetLength() - inStart);
        return found ? static_cast<int32_t>(static_cast<const char*>(found) - mText) : -1;
    }
    return -1;
}
int32_t Cmn_String::Findi(const Cmn_String& inSub, int32_t inStart) const
{
    return FindText(c_str(), GetLength(), inSub.c_str(), inStart, false);
}
int32_t Cmn_String::Findi(const char* inSub, int32_t inStart) const
{
    return FindText(c_str(), GetLength(), inSub, inStart, false);
}
int32_t Cmn_String::Findi(char inChar, int32_t inStart) const
{
    return FindChar(c_str(), GetLength(), inChar, inStart, false);
}
int32_t Cmn_String::RevFind(const Cmn_String& inSub, int32_t inStart) const
{
    return RevFindText(c_str(), GetLength(), inSub.c_str(), inStart, true);
}
int32_t Cmn_String::RevFind(const char* inSub, int32_t inStart) const
{
    return RevFindText(c_str(), GetLength(), inSub, inStart, true);
}
int32_t Cmn_String::RevFind(char inChar, int32_t inStart) const
{
    return RevFindChar(c_str(), GetLength(), inChar, inStart, true);
}
int32_t Cmn_String::RevFindi(const Cmn_String& inSub, int32_t inStart) const
{
    return RevFindText(c_str(), GetLength(), inSub.c_str(), inStart, false);
}
int32_t Cmn_String::RevFindi(const char* inSub, int32_t inStart) const
{
    return RevFindText(c_str(), GetLength(), inSub, inStart, false);
}
int32_t Cmn_String::RevFindi(char inChar, int32_t inStart) const
{
    return RevFindChar(c_str(), GetLength(), inChar, inStart, false);
}

int32_t Cmn_String::FindInSet(const char* inSet, int32_t inStart) const
{
    if (inStart < 0 || !inSet || !*inSet)
        return -1;
    for (int32_t pos = inStart; pos < GetLength(); ++pos)
    {
        if (InSet(inSet, mText[pos]))
            return pos;
    }
    return -1;
}

int32_t Cmn_String::FindNotInSet(const char* inSet, int32_t inStart) const
{
    if (inStart < 0 || !inSet || !*inSet)
        return -1;
    for (int32_t pos = inStart; pos < GetLength(); ++pos)
    {
        if (!InSet(inSet, mText[pos]))
            return pos;
    }
    return -1;
}

int32_t Cmn_String::RevFindInSet(const char* inSet, int32_t inStart) const
{
    if (!inSet || !*inSet)
        return inStart;
    const int32_t last = GetLength() - 1;
    for (int32_t pos = inStart < 0 || inStart > last ? last : inStart; pos >= 0; --pos)
    {
        if (InSet(inSet, mText[pos]))
            return pos;
    }
    return -1;
}

int32_t Cmn_String::RevFindNotInSet(const char* inSet, int32_t inStart) const
{
    if (!inSet || !*inSet)
        return inStart;
    const int32_t last = GetLength() - 1;
    for (int32_t pos = inStart < 0 || inStart > last ? last : inStart; pos >= 0; --pos)
    {
        if (!InSet(inSet, mText[pos]))
            return pos;
    }
    return -1;
}

// ---- Access -------------------------------------------------------------------------------------

char Cmn_String::Last() const
{
    return GetLength() > 0 ? mText[GetLength() - 1] : 0;
}

char& Cmn_String::At(int32_t inIndex)
{
    Reserve(std::max(inIndex, std::max(GetLength(), 1)), true);
    return mText[inIndex];
}

char* Cmn_String::AsArray(int32_t inCount)
{
    Reserve(inCount, true);
    return mText;
}

int32_t Cmn_String::UpdateLength()
{
    if (!mText)
        return 0;
    mText[GetMaxLength()] = 0;
    Header(mText)->mLength = static_cast<int32_t>(std::strlen(mText));
    return GetLength();
}

void Cmn_String::SetLength(int32_t inLength, char inFill)
{
    const int32_t length = GetLength();
    if (inLength == length)
        return;
    Reserve(inLength, true);
    if (inLength > length)
        std::memset(mText + length, inFill, static_cast<size_t>(inLength - length));
    SetLengthUnchecked(inLength);
}

void Cmn_String::Clear()
{
    Dispose(mText);
    mText = nullptr;
}

void Cmn_String::Swap(Cmn_String& inOutString) noexcept
{
    std::swap(mText, inOutString.mText);
}

// ---- Editing ------------------------------------------------------------------------------------

Cmn_String& Cmn_String::ToLower()
{
    if (!IsEmpty())
    {
        MakePrivate();
        Cmn_CodePage::LowerInPlace(mText);
    }
    return *this;
}

Cmn_String& Cmn_String::ToUpper()
{
    if (!IsEmpty())
    {
        MakePrivate();
        Cmn_CodePage::UpperInPlace(mText);
    }
    return *this;
}

Cmn_String& Cmn_String::Reverse()
{
    if (GetLength() >= 2)
    {
        MakePrivate();
        std::reverse(mText, mText + GetLength());
    }
    return *this;
}

namespace
{
// A negative start shortens the count by as much and becomes 0.
void ClipStart(int32_t& inOutStart, int32_t& inOutCount)
{
    if (inOutStart < 0)
    {
        inOutCount = static_cast<int32_t>(std::max<int64_t>(int64_t{inOutCount} + inOutStart, -1));
        inOutStart = 0;
    }
}
} // namespace

Cmn_String& Cmn_String::Set(char inChar, int32_t inStart, int32_t inCount)
{
    ClipStart(inStart, inCount);
    const int32_t length = GetLength();
    if (length == 0 || inCount < 1 || inStart >= length)
        return *this;
    MakePrivate();
    const int64_t end = std::min<int64_t>(int64_t{inStart} + inCount, length);
    std::memset(mText + inStart, inChar, static_cast<size_t>(end - inStart));
    return *this;
}

Cmn_String& Cmn_String::TrimBegin(int32_t inCount)
{
    if (!mText || inCount < 1)
        return *this;
    return Trim(0, std::min(inCount, GetLength()));
}

Cmn_String& Cmn_String::TrimEnd(int32_t inCount)
{
    if (!mText || inCount < 1)
        return *this;
    MakePrivate();
    SetLengthUnchecked(std::max(GetLength() - inCount, 0));
    return *this;
}

Cmn_String& Cmn_String::Trim(int32_t inStart, int32_t inCount)
{
    ClipStart(inStart, inCount);
    const int32_t length = GetLength();
    if (length <= inStart || inCount < 1)
        return *this;
    MakePrivate();
    if (inCount >= length - inStart)
        SetLengthUnchecked(inStart);
    else
    {
        std::memmove(mText + inStart, mText + inStart + inCount,
                     static_cast<size_t>(length - inStart - inCount) + 1);
        Header(mText)->mLength = length - inCount;
    }
    return *this;
}

char Cmn_String::PopFirst()
{
    if (GetLength() == 0)
        return 0;
    const char first = mText[0];
    Trim(0, 1);
    return first;
}

char Cmn_String::PopLast()
{
    if (IsEmpty())
        return 0;
    const char last = Last();
    MakePrivate();
    SetLengthUnchecked(GetLength() - 1);
    return last;
}

Cmn_String Cmn_String::Begin(int32_t inCount) const
{
    return Cmn_String().AssignText(mText, std::min(inCount, GetLength()));
}

Cmn_String Cmn_String::End(int32_t inCount) const
{
    const int32_t count = std::min(inCount, GetLength());
    return Cmn_String().AssignText(mText + GetLength() - std::max(count, 0), count);
}

Cmn_String Cmn_String::SubString(int32_t inStart, int32_t inCount) const
{
    ClipStart(inStart, inCount);
    if (inCount < 1 || inStart >= GetLength())
        return Cmn_String();
    return Cmn_String().AssignText(mText + inStart, std::min(inCount, GetLength() - inStart));
}

Cmn_String& Cmn_String::Quote(char inQuote)
{
    Insert(0, inQuote, 1);
    return *this += inQuote;
}

bool Cmn_String::IsQuoted(char inQuote) const
{
    return GetLength() >= 2 && mText[0] == inQuote && Last() == inQuote;
}

Cmn_String& Cmn_String::Unquote(char inQuote)
{
    if (IsQuoted(inQuote))
    {
        TrimEnd(1);
        TrimBegin(1);
    }
    return *this;
}

char* Cmn_String::OpenGap(int32_t inPos, int32_t inCount)
{
    const int32_t length = GetLength();
    inPos = std::clamp(inPos, 0, length);
    Reserve(length + inCount, true);
    std::memmove(mText + inPos + inCount, mText + inPos, static_cast<size_t>(length - inPos) + 1);
    Header(mText)->mLength = length + inCount;
    return mText + inPos;
}

Cmn_String& Cmn_String::Insert(int32_t inPos, const Cmn_String& inString)
{
    const Cmn_String keep(inString); // inString may be this string
    if (keep.GetLength() > 0)
        std::memcpy(OpenGap(inPos, keep.GetLength()), keep.mText, keep.GetLength());
    return *this;
}

Cmn_String& Cmn_String::Insert(int32_t inPos, const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        return *this;
    if (Overlaps(inString))
        return Insert(inPos, Cmn_String(inString));
    const int32_t length = static_cast<int32_t>(std::strlen(inString));
    if (length > 0)
        std::memcpy(OpenGap(inPos, length), inString, static_cast<size_t>(length));
    return *this;
}

Cmn_String& Cmn_String::Insert(int32_t inPos, char inChar, int32_t inCount)
{
    if (inCount >= 1)
        std::memset(OpenGap(inPos, inCount), inChar, static_cast<size_t>(inCount));
    return *this;
}

Cmn_String& Cmn_String::Pad(int32_t inWidth, char inFill)
{
    return Insert(0, inFill, inWidth - GetLength());
}

Cmn_String& Cmn_String::PadProportional(int32_t inWidth)
{
    return Insert(0, ' ', 2 * (inWidth - GetLength()) + (First() == '-' ? 1 : 0));
}

Cmn_String& Cmn_String::ReplaceAt(int32_t inPos, const Cmn_String& inString)
{
    const Cmn_String keep(inString);
    return ReplaceAt(inPos, keep.c_str());
}

Cmn_String& Cmn_String::ReplaceAt(int32_t inPos, const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        return *this;
    const int32_t length = GetLength();
    if (inPos < 0 || inPos >= length || inString[0] == 0)
        return *this;
    if (Overlaps(inString))
        return ReplaceAt(inPos, Cmn_String(inString));
    const size_t count = std::min(std::strlen(inString), static_cast<size_t>(length - inPos));
    MakePrivate();
    std::memcpy(mText + inPos, inString, count);
    return *this;
}

Cmn_String& Cmn_String::ReplaceEnd(int32_t inPos, const Cmn_String& inString)
{
    const Cmn_String keep(inString);
    return ReplaceEnd(inPos, keep.c_str());
}

Cmn_String& Cmn_String::ReplaceEnd(int32_t inPos, const char* inString)
{
    if (!Cmn_VERIFY(inString != 0))
        inString = sEmptyText;
    if (Overlaps(inString))
        return ReplaceEnd(inPos, Cmn_String(inString));
    const int32_t pos = std::clamp(inPos, 0, GetLength());
    const int32_t length = static_cast<int32_t>(std::strlen(inString));
    if (length == 0 && pos == GetLength())
        return *this;
    Reserve(pos + length, true);
    std::memcpy(mText + pos, inString, static_cast<size_t>(length));
    SetLengthUnchecked(pos + length);
    return *this;
}

// ---- Shrink -------------------------------------------------------------------------------------

namespace
{
constexpr char cShrinkSeparators[] = ",;:#_(){}[]/|\\'\"";
}

// Removes, scanning from the last character to the first, every character for which
// inRemove(text, index) holds, until the text is at most inMaxLength long. True when it is.
template <typename Predicate>
static bool ShrinkPass(char* inOutText, int32_t& inOutLength, int32_t inMaxLength,
                       int32_t inFirstIndex, Predicate inRemove)
{
    for (int32_t index = inFirstIndex; index >= 0; --index)
    {
        if (inOutLength <= inMaxLength)
            return true;
        if (inRemove(inOutText, index))
        {
            std::memmove(inOutText + index, inOutText + index + 1,
                         static_cast<size_t>(inOutLength - index));
            --inOutLength;
        }
    }
    return inOutLength <= inMaxLength;
}

Cmn_String& Cmn_String::Shrink(int32_t inMaxLength)
{
    if (GetLength() == 0 || inMaxLength >= GetLength())
        return *this;
    MakePrivate();
    char* const text = mText;
    int32_t length = GetLength();
    const auto pass = [&](int32_t inFirstIndex, auto inRemove)
    {
        return ShrinkPass(text, length, inMaxLength, inFirstIndex, inRemove);
    };
    const auto isDigit = [](char inChar)
    {
        return Cmn_CodePage::IsDigit(inChar);
    };

    bool done =
        pass(length - 1,
             [](const char* inText, int32_t inIndex) { return inText[inIndex] == ' '; }) ||
        pass(length - 2, [&](const char* inText, int32_t inIndex)
             { return inText[inIndex] == inText[inIndex + 1] && !isDigit(inText[inIndex]); }) ||
        pass(length - 1, [](const char* inText, int32_t inIndex)
             { return inText[inIndex] != 0 && std::strchr("aeiouy", inText[inIndex]); }) ||
        pass(length - 1, [](const char* inText, int32_t inIndex)
             { return static_cast<unsigned char>(inText[inIndex]) >= 128; }) ||
        pass(length - 1,
             [&](const char* inText, int32_t inIndex)
             {
                 return (inText[inIndex] == '-' || inText[inIndex] == '.') &&
                        (inIndex + 1 >= length || !isDigit(inText[inIndex + 1]));
             });
    for (const char* separator = cShrinkSeparators; !done && *separator; ++separator)
    {
        done = pass(length - 1, [separator](const char* inText, int32_t inIndex)
                    { return inText[inIndex] == *separator; });
    }
    done = done ||
           pass(length - 1,
                [](const char* inText, int32_t inIndex)
                {
                    const char c = inText[inIndex];
                    return !Cmn_CodePage::IsAlnum(c) && c != '.' && c != '-';
                }) ||
           pass(length - 1, [](const char* inText, int32_t inIndex)
                { return Cmn_CodePage::IsLower(inText[inIndex]); }) ||
           pass(length - 1,
                [&](const char* inText, int32_t inIndex) { return !isDigit(inText[inIndex]); });
    if (!done)
        length = std::max(inMaxLength, 0);
    SetLengthUnchecked(length);
    return *this;
}

Cmn_String& Cmn_String::Shrink()
{
    return GetLength() > 0 ? Shrink(GetLength() - 1) : *this;
}

// ---- Numbers ------------------------------------------------------------------------------------

bool Cmn_String::AsBool(const char* inText)
{
    return ReadLong(inText) != 0;
}
int16_t Cmn_String::AsInt16(const char* inText)
{
    return static_cast<int16_t>(static_cast<uint16_t>(ReadLong(inText)));
}
uint16_t Cmn_String::AsUInt16(const char* inText)
{
    return static_cast<uint16_t>(ReadULong(inText));
}
int32_t Cmn_String::AsInt32(const char* inText)
{
    return ReadLong(inText);
}
uint32_t Cmn_String::AsUInt32(const char* inText)
{
    return ReadULong(inText);
}
int64_t Cmn_String::AsInt64(const char* inText)
{
    return std::strtoll(inText, nullptr, 10);
}
uint64_t Cmn_String::AsUInt64(const char* inText)
{
    return std::strtoull(inText, nullptr, 10);
}
float Cmn_String::AsFloat32(const char* inText)
{
    return static_cast<float>(std::atof(inText));
}
double Cmn_String::AsFloat64(const char* inText)
{
    return std::strtod(inText, nullptr);
}

bool Cmn_String::AsBool() const
{
    return mText && AsBool(mText);
}
int16_t Cmn_String::AsInt16() const
{
    return mText ? AsInt16(mText) : 0;
}
uint16_t Cmn_String::AsUInt16() const
{
    return mText ? AsUInt16(mText) : 0;
}
int32_t Cmn_String::AsInt32() const
{
    return mText ? AsInt32(mText) : 0;
}
uint32_t Cmn_String::AsUInt32() const
{
    return mText ? AsUInt32(mText) : 0;
}
int64_t Cmn_String::AsInt64() const
{
    return mText ? AsInt64(mText) : 0;
}
uint64_t Cmn_String::AsUInt64() const
{
    return mText ? AsUInt64(mText) : 0;
}
float Cmn_String::AsFloat32() const
{
    return mText ? AsFloat32(mText) : 0;
}
double Cmn_String::AsFloat64() const
{
    return mText ? AsFloat64(mText) : 0;
}

// ---- Formatting ---------------------------------------------------------------------------------

Cmn_String& Cmn_String::VPrintf(const char* inFormat, va_list inArgs)
{
    const int32_t room = mText && GetRefCount() < 2 ? GetMaxLength() : 0;
    if (room >= 10)
    {
        const int32_t count =
            Cmn_Printf::VSNPrintf(mText, static_cast<size_t>(room), inFormat, inArgs);
        if (count >= 0)
        {
            SetLengthUnchecked(count);
            return *this;
        }
    }
    int32_t size = room;
    if (room < cStackFormatSize)
    {
        char buffer[cStackFormatSize];
        const int32_t count = Cmn_Printf::VSNPrintf(buffer, sizeof(buffer), inFormat, inArgs);
        if (count >= 0)
            return Set(buffer, count);
        size = cStackFormatSize;
    }
    int32_t count;
    do
    {
        size *= 2;
        Reserve(size, false);
        count = Cmn_Printf::VSNPrintf(mText, static_cast<size_t>(size), inFormat, inArgs);
    } while (count < 0);
    SetLengthUnchecked(count);
    return *this;
}

Cmn_String& Cmn_String::VAppendPrintf(const char* inFormat, va_list inArgs)
{
    const int32_t length = GetLength();
    const int32_t room = (mText && GetRefCount() < 2 ? GetMaxLength() : 0) - length;
    if (room > 1)
    {
        const int32_t count =
            Cmn_Printf::VSNPrintf(mText + length, static_cast<size_t>(room), inFormat, inArgs);
        if (count >= 0)
        {
            SetLengthUnchecked(length + count);
            return *this;
        }
        mText[length] = 0;
    }
    int32_t size = room;
    if (room < cStackFormatSize)
    {
        char buffer[cStackFormatSize];
        const int32_t count = Cmn_Printf::VSNPrintf(buffer, sizeof(buffer), inFormat, inArgs);
        if (count >= 0)
            return Append(buffer, count);
        size = cStackFormatSize;
    }
    std::string scratch;
    int32_t count;
    do
    {
        size *= 2;
        scratch.assign(static_cast<size_t>(size) + 1, '\0');
        count = Cmn_Printf::VSNPrintf(scratch.data(), static_cast<size_t>(size), inFormat, inArgs);
    } while (count < 0);
    return Append(scratch.data(), count);
}

Cmn_String& Cmn_String::Printf(const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    VPrintf(inFormat, args);
    va_end(args);
    return *this;
}

Cmn_String& Cmn_String::AppendPrintf(const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    VAppendPrintf(inFormat, args);
    va_end(args);
    return *this;
}

int32_t Cmn_String::SafePrintf(char* outBuffer, int32_t inSize, const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    const int32_t count =
        Cmn_Printf::VSNPrintf(outBuffer, static_cast<size_t>(std::max(inSize, 0)), inFormat, args);
    va_end(args);
    return count;
}

// ---- Value stack --------------------------------------------------------------------------------

Cmn_String& Cmn_String::Push(const Cmn_String& inString, char inSeparator)
{
    const Cmn_String keep(inString);
    return Push(keep.c_str(), inSeparator);
}

Cmn_String& Cmn_String::Push(const char* inString, char inSeparator)
{
    if (Overlaps(inString))
        return Push(Cmn_String(inString), inSeparator);
    const int32_t length = static_cast<int32_t>(std::strlen(inString));
    Reserve(GetLength() + 1 + length, true);
    AppendText(&inSeparator, 1);
    return AppendText(inString, length);
}

bool Cmn_String::Pop(Cmn_String& outString, char inSeparator)
{
    const int32_t separator = RevFind(inSeparator);
    if (separator < 0)
        return false;
    outString = SubString(separator + 1, GetLength() - separator - 1);
    TrimEnd(GetLength() - separator);
    return true;
}

bool Cmn_String::Pop(bool& outValue)
{
    Cmn_String text;
    if (!Pop(text))
        return false;
    outValue = text.AsBool();
    return true;
}

#define CMN_STRING_POP(Type, Conversion)                                                           \
    bool Cmn_String::Pop(Type& outValue)                                                           \
    {                                                                                              \
        Cmn_String text;                                                                           \
        if (!Pop(text))                                                                            \
            return false;                                                                          \
        outValue = text.Conversion();                                                              \
        return true;                                                                               \
    }

CMN_STRING_POP(int16_t, AsInt16)
CMN_STRING_POP(uint16_t, AsUInt16)
CMN_STRING_POP(int32_t, AsInt32)
CMN_STRING_POP(uint32_t, AsUInt32)
CMN_STRING_POP(int64_t, AsInt64)
CMN_STRING_POP(uint64_t, AsUInt64)
CMN_STRING_POP(float, AsFloat32)
CMN_STRING_POP(double, AsFloat64)
#undef CMN_STRING_POP

// ---- Encodings ----------------------------------------------------------------------------------

int32_t Cmn_String::FromUTF8(const char* inText, int32_t inLength)
{
    const size_t length = static_cast<size_t>(std::max(inLength, 0));
    // ASCII reads the same in both: most texts are, and converting them would cost a copy.
    if (inText &&
        std::all_of(inText, inText + length,
                    [](char inChar) { return static_cast<unsigned char>(inChar) < 0x80; }))
    {
        *this = Cmn_String().Set(inText, static_cast<int32_t>(length));
        return static_cast<int32_t>(length) + 1;
    }
    const std::string converted = Cmn_CodePage::FromUTF8(inText, length);
    *this = converted.c_str();
    return static_cast<int32_t>(converted.size()) + 1;
}

Cmn_String Cmn_String::ToUTF8() const
{
    const char* text = c_str();
    const std::string converted = Cmn_CodePage::ToUTF8(text, std::strlen(text));
    // A text of more than 2 GiB has no string to hold it.
    if (converted.size() > static_cast<size_t>(INT32_MAX - cOverhead - 8))
    {
        Cmn_Trace("Error converting wide chars to UTF8.\n");
        return Cmn_String();
    }
    return Cmn_String(converted.c_str());
}

// ---- Files --------------------------------------------------------------------------------------

bool Cmn_String::ReadFile(const char* inPath, int32_t inMaxSize)
{
    Clear();
    Cmn_Handle file;
    uint32_t size = 0;
    if (!file.Open(inPath) || !file.GetFileSize(size) ||
        size > static_cast<uint32_t>(std::max(inMaxSize, 0)))
    {
        return false;
    }
    if (size == 0)
        return true;
    Reserve(static_cast<int32_t>(size), true);
    if (!file.Read(mText, size))
    {
        Clear();
        return false;
    }
    mText[size] = 0; // the spare capacity after the file's bytes is not initialised
    UpdateLength();
    Trim(static_cast<int32_t>(size), INT32_MAX);
    return true;
}

bool Cmn_String::WriteFile(const char* inPath) const
{
    Cmn_Handle file;
    return file.Create(inPath, Plt_File::cGenericWrite, 0, Plt_File::cOpenAlways,
                       Plt_File::cAttributeNormal) &&
           file.Write(c_str(), static_cast<uint32_t>(GetLength())) && file.SetEndOfFile();
}
