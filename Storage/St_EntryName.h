// The name of a storage's entry. A loaded tree holds tens of thousands of entries named with a
// few dozen texts, and a count on a shared text costs each of them an atomic step when it is made
// and another when it goes. So a name read in a document's load is borrowed: its text lies in the
// load's arena, which the storage's block holds a reference to and which goes only after the
// storage's entries (St_Storage::KeyFor decides, and lends nothing else). Any other name is a
// shared string. A copy of a borrowed name is a shared string of its own, so no borrowed text
// leaves the storage whose room holds it; a move stays within the storage that moves it.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

class St_EntryName
{
public:
    St_EntryName() : mShared() {}
    St_EntryName(const Cmn_String& inName) : mShared(inName), mLength(LengthOf(inName)) {}
    St_EntryName(Cmn_String&& inName)
        : mShared(std::move(inName)), mLength(static_cast<uint32_t>(mShared.GetLength()))
    {
    }
    // A name whose zero-terminated text outlives it, and whatever holds it, by the caller's
    // proof: a lookup's name, or a text in room of its storage's.
    static St_EntryName Borrowed(const char* inText, uint32_t inLength)
    {
        St_EntryName name;
        name.mShared.~Cmn_String();
        name.mText = inText;
        name.mLength = inLength;
        name.mBorrowed = true;
        return name;
    }
    St_EntryName(const St_EntryName& inOther) : mLength(inOther.mLength)
    {
        if (inOther.mBorrowed)
            ::new (&mShared) Cmn_String(Copy(inOther.mText, mLength));
        else
            ::new (&mShared) Cmn_String(inOther.mShared);
    }
    St_EntryName(St_EntryName&& inOther) noexcept
        : mLength(inOther.mLength), mBorrowed(inOther.mBorrowed)
    {
        if (mBorrowed)
            mText = inOther.mText;
        else
            ::new (&mShared) Cmn_String(std::move(inOther.mShared));
    }
    St_EntryName& operator=(St_EntryName inOther) noexcept
    {
        this->~St_EntryName();
        ::new (this) St_EntryName(std::move(inOther));
        return *this;
    }
    ~St_EntryName()
    {
        if (!mBorrowed)
            mShared.~Cmn_String();
    }

    const char* c_str() const { return mBorrowed ? mText : mShared.c_str(); }
    uint32_t GetLength() const { return mLength; }
    std::string_view View() const { return {c_str(), mLength}; }
    // The name as a string of its own (shared, for a name that is one).
    Cmn_String ToString() const { return mBorrowed ? Copy(mText, mLength) : mShared; }
    bool IsBorrowed() const { return mBorrowed; }

    bool operator==(const St_EntryName& inOther) const
    {
        return mLength == inOther.mLength && std::memcmp(c_str(), inOther.c_str(), mLength) == 0;
    }
    bool operator==(const Cmn_String& inOther) const
    {
        return mLength == LengthOf(inOther) && std::memcmp(c_str(), inOther.c_str(), mLength) == 0;
    }

private:
    static Cmn_String Copy(const char* inText, uint32_t inLength)
    {
        Cmn_String text;
        text.Set(inText, static_cast<int32_t>(inLength));
        return text;
    }
    static uint32_t LengthOf(const Cmn_String& inName)
    {
        return static_cast<uint32_t>(inName.GetLength());
    }

    union
    {
        Cmn_String mShared;
        const char* mText;
    };
    uint32_t mLength = 0;
    bool mBorrowed = false;
};

// A name as a stream read it: its zero-terminated text, held by mShared, or lying in the arena of
// the stream's load when mShared is empty.
struct St_ReadName
{
    Cmn_String mShared;
    const char* mText = "";
    uint32_t mLength = 0;
    bool InArena() const { return mLength != 0 && mShared.IsEmpty(); }
};
