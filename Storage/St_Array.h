// A typed vector of fragments of one kind (any kind but an array), kept in one block. Elements
// hold standard containers (a storage's map), so a relocation move-constructs them.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

// The fewest bytes an element's encoding takes: what a count read from a file is checked against.
template <typename T> constexpr uint32_t St_MinEncodedSize()
{
    if constexpr (std::is_same_v<T, St_String>)
        return 2;
    else if constexpr (std::is_same_v<T, St_Raw> || std::is_same_v<T, St_Serial> ||
                       std::is_same_v<T, St_Storage>)
        return 5;
    else
        return 1 + sizeof(T::mValue);
}

template <typename T> class St_Array : public St_Fragment
{
    static_assert(!std::is_base_of_v<St_Array<T>, T>, "arrays of arrays do not exist");

public:
    static constexpr int32_t cType = eSt_Array;
    // Unused slots above this many bytes make a shrinking array give its block back.
    static constexpr size_t cMaxUnusedBytes = 10240;

    St_Array() : St_Fragment(eSt_Array) {}
    // An element block in an arena comes along with the reference it holds.
    St_Array(St_Array&& inOther) noexcept
        : St_Fragment(eSt_Array), mInArena(inOther.mInArena), mElements(inOther.mElements),
          mCount(inOther.mCount), mCapacity(inOther.mCapacity)
    {
        inOther.mElements = nullptr;
        inOther.mCount = inOther.mCapacity = 0;
        inOther.mInArena = false;
    }
    St_Array(const St_Array&) = delete;
    St_Array& operator=(const St_Array&) = delete;
    // The block goes even when no element is alive in it (a read that failed at its first).
    // The elements go front to back, the order in which a read laid out what they hold.
    ~St_Array() override
    {
        for (uint32_t i = 0; i < mCount; ++i)
        {
            if constexpr (std::is_same_v<T, St_Storage>)
                if (i + cPrefetchAhead < mCount)
                    mElements[i + cPrefetchAhead].PrefetchEntries();
            mElements[i].T::~T();
        }
        Release();
    }

    int32_t GetSubType() const override { return T::cType; }
    uint32_t GetSize() const { return mCount; }
    uint32_t GetCapacity() const { return mCapacity; }

    T& operator[](uint32_t inIndex)
    {
        Cmn_ASSERT(inIndex < mCount);
        return mElements[inIndex];
    }
    const T& operator[](uint32_t inIndex) const
    {
        Cmn_ASSERT(inIndex < mCount);
        return mElements[inIndex];
    }

    // False (nothing changed) when the count cannot be represented.
    bool SetSize(uint32_t inCount) { return SetSize(inCount, nullptr); }

    void Write(St_Serial& outSerial) const override
    {
        uint8_t header[6] = {static_cast<uint8_t>(eSt_Array), static_cast<uint8_t>(T::cType)};
        std::memcpy(header + 2, &mCount, 4);
        outSerial.Write(header, 6);
        if constexpr (St_IsValueElement<T>())
        {
            WriteValues(outSerial);
            return;
        }
        // The array made every element itself, as a T: no virtual call is needed.
        for (uint32_t i = 0; i < mCount; ++i)
            mElements[i].T::Write(outSerial);
    }

    void WriteXML(St_Serial& outSerial) const override
    {
        Cmn_String text;
        text.Printf("<array type=\"%s\" size=\"%u\">", ::GetTypeName(T::cType).c_str(), mCount);
        outSerial.Write(text.c_str());
        for (uint32_t i = 0; i < mCount; ++i)
        {
            text.Printf("<element number=\"%u\">", i + 1);
            outSerial.Write(text.c_str());
            mElements[i].WriteXML(outSerial);
            outSerial.Write("</element>\n");
        }
        outSerial.Write("</array>\n");
    }

    bool Diff(const St_Fragment& inFragment, St_Serial& outSerial) const override
    {
        if (!Cmn_VERIFY(inFragment.GetType() == eSt_Array &&
                        inFragment.GetSubType() == GetSubType()))
        {
            return true;
        }
        const St_Array& other = static_cast<const St_Array&>(inFragment);
        St_Serial listing;
        listing.Reserve(4096);
        Cmn_String text;
        bool differs = other.mCount != mCount;
        if (differs)
            text.Printf("<array oldSize=\"%u\" newSize=\"%u\">", mCount, other.mCount);
        else
            text.Printf("<array size=\"%u\">", mCount);
        listing.Write(text.c_str());
        for (uint32_t i = 0; i < mCount; ++i)
        {
            if (i < other.mCount)
            {
                St_Serial element;
                element.Reserve(4096);
                text.Printf("<element number=\"%u\">", i + 1);
                element.Write(text.c_str());
                if (!mElements[i].Diff(other.mElements[i], element))
                    continue;
                element.Write("</element>\n");
                listing.Append(element);
            }
            else
            {
                text.Printf("<element number=\"%u\" change=\"removed\">", i + 1);
                listing.Write(text.c_str());
                mElements[i].WriteXML(listing);
                listing.Write("</element>\n");
            }
            differs = true;
        }
        for (uint32_t i = mCount; i < other.mCount; ++i)
        {
            text.Printf("<element number=\"%u\" change=\"added\">", i + 1);
            listing.Write(text.c_str());
            other.mElements[i].WriteXML(listing);
            listing.Write("</element>\n");
        }
        if (!differs)
            return false;
        listing.Write("</array>\n");
        outSerial.Append(listing);
        return true;
    }

    // Reads inCount elements into the empty array, each of which must begin with the element
    // type byte.
    bool ReadElements(St_Serial& inSerial, uint32_t inCount)
    {
        if (!Cmn_VERIFY(mCount == 0) || inSerial.GetRemaining() / St_MinEncodedSize<T>() < inCount)
            return false;
        if constexpr (St_IsValueElement<T>())
        {
            if (inCount == 0)
                return true;
            if (!Cmn_VERIFY(inCount <= UINT32_MAX - 10))
                return false;
            FitRead(inCount, inSerial.GetArena());
            return ReadValues(inSerial, inCount);
        }
        if (!SetSize(inCount, inSerial.GetArena()))
            return false;
        for (uint32_t i = 0; i < inCount; ++i)
        {
            int32_t type = 0;
            if (!inSerial.PeekType(type) || type != T::cType || !ReadElement(inSerial, i))
                return false;
        }
        return true;
    }

private:
    // How far ahead of the storage it destroys the array brings the next ones' entries in.
    static constexpr uint32_t cPrefetchAhead = 4;
    // The storages of an array mostly hold the same entries: each after the first is read as
    // the one before it.
    bool ReadElement(St_Serial& inSerial, uint32_t inIndex)
    {
        if constexpr (std::is_same_v<T, St_Storage>)
            return inIndex == 0 ? mElements[0].Read(inSerial)
                                : mElements[inIndex].Read(inSerial, mElements[inIndex - 1]);
        else
            return mElements[inIndex].Read(inSerial);
    }
    // A new block, when one is needed, lies in inArena when there is one.
    bool SetSize(uint32_t inCount, St_Arena* inArena)
    {
        if (inCount == mCount)
            return true;
        if (!Cmn_VERIFY(inCount <= UINT32_MAX - 10))
            return false;
        while (mCount > inCount)
            mElements[--mCount].T::~T();
        if (inCount == 0)
        {
            Release();
            mElements = nullptr;
            mCapacity = 0;
            mInArena = false;
            return true;
        }
        Fit(inCount, inArena);
        while (mCount < inCount)
        {
            ::new (mElements + mCount) T();
            ++mCount;
        }
        return true;
    }
    // The capacity for inCount elements by the growing and shrinking rule; the elements alive
    // stay.
    void Fit(uint32_t inCount, St_Arena* inArena)
    {
        uint32_t capacity = mCapacity;
        if (mCapacity < inCount || (inCount < uint64_t(mCapacity) * 9 / 10 &&
                                    size_t(mCapacity - inCount) * sizeof(T) > cMaxUnusedBytes))
        {
            capacity = inCount + 10;
        }
        if (capacity != mCapacity)
            Relocate(capacity, inArena);
    }
    // The same for the elements about to be read into the empty array: in a load's arena, room
    // for just those (a later growth moves them to a block of its own).
    void FitRead(uint32_t inCount, St_Arena* inArena)
    {
        if (inArena && mCapacity == 0)
            Relocate(inCount, inArena);
        else
            Fit(inCount, inArena);
    }
    // Values of a fixed width, read in the runs that lie together in the stream's buffer rather
    // than one stream call each, each built with its element (not over a default one) in an empty
    // array that has room for them: as the elements' own reads, a bool taking any byte but 0 as
    // true.
    bool ReadValues(St_Serial& inSerial, uint32_t inCount)
    {
        using Value = decltype(T::mValue);
        constexpr uint32_t cSize = 1 + sizeof(Value);
        while (mCount < inCount)
        {
            const uint8_t* data = nullptr;
            uint32_t items = 0;
            if (!inSerial.GetRun(cSize, inCount - mCount, data, items))
                return false;
            // The run's elements are counted once it is read (or where it stops): the bytes
            // read could otherwise be the count's, for all the compiler knows. A wrong type byte
            // is looked for after the run, which keeps the loop free of exits; the elements
            // built past it are not counted, and hold nothing to destroy.
            T* element = mElements + mCount;
            const uint8_t* const run = data;
            uint8_t wrongType = 0;
            // A pointer of the loop's own: GetRun's, whose address went out, would be stored at
            // each step.
            for (const uint8_t *at = run, *end = run + items * cSize; at != end;
                 at += cSize, ++element)
            {
                wrongType |= at[0] ^ uint8_t(T::cType);
                Value value;
                if constexpr (std::is_same_v<Value, bool>)
                    value = at[1] != 0;
                else
                    std::memcpy(&value, at + 1, sizeof(Value));
                ::new (element) T(value);
            }
            if (wrongType != 0)
            {
                uint32_t good = 0;
                while (run[good * cSize] == T::cType)
                    ++good;
                mCount += good;
                return false;
            }
            mCount += items;
        }
        return true;
    }
    // The values' encodings (each its type byte and value, as the elements' own writes), in
    // pieces of as many whole encodings as a small piece holds.
    void WriteValues(St_Serial& outSerial) const
    {
        using Value = decltype(T::mValue);
        constexpr uint32_t cSize = 1 + sizeof(Value);
        constexpr uint32_t cPerPiece = St_Serial::cSmallPiece / cSize;
        uint8_t piece[cPerPiece * cSize];
        for (uint32_t i = 0; i < mCount;)
        {
            const uint32_t count = std::min(cPerPiece, mCount - i);
            for (uint32_t j = 0; j < count; ++j, ++i)
            {
                piece[j * cSize] = static_cast<uint8_t>(T::cType);
                std::memcpy(piece + j * cSize + 1, &mElements[i].mValue, sizeof(Value));
            }
            outSerial.Write(piece, count * cSize);
        }
    }
    // An element block in an arena begins with the arena, to which it holds a reference.
    struct alignas(St_Arena::cAlignment) ArenaHeader
    {
        St_Arena* mArena;
    };
    static_assert(alignof(T) <= St_Arena::cAlignment);

    static T* Allocate(uint32_t inCapacity, St_Arena* inArena)
    {
        if (!inArena)
            return static_cast<T*>(
                ::operator new(sizeof(T) * inCapacity, std::align_val_t(alignof(T))));
        void* room = inArena->Take(sizeof(ArenaHeader) + sizeof(T) * size_t(inCapacity));
        inArena->AddRef();
        return reinterpret_cast<T*>(::new (room) ArenaHeader{inArena} + 1);
    }
    void Release()
    {
        if (!mElements)
            return;
        if (mInArena)
            (reinterpret_cast<ArenaHeader*>(mElements) - 1)->mArena->Release();
        else
            ::operator delete(mElements, std::align_val_t(alignof(T)));
    }
    // The elements are exactly T (the array made them): destroying them needs no virtual call.
    void Relocate(uint32_t inCapacity, St_Arena* inArena)
    {
        T* block = Allocate(inCapacity, inArena);
        for (uint32_t i = 0; i < mCount; ++i)
        {
            ::new (block + i) T(std::move(mElements[i]));
            mElements[i].T::~T();
        }
        Release();
        mElements = block;
        mCapacity = inCapacity;
        mInArena = inArena != nullptr;
    }

    // First, so that it fills the fragment's padding: the element block lies in an arena.
    bool mInArena = false;
    T* mElements = nullptr;
    uint32_t mCount = 0;
    uint32_t mCapacity = 0;
};
