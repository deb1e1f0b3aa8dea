// The named container of a stored document: an ordered map from (type code, name) to an owned
// fragment. One name may hold several entries of different types; all arrays share the code 12 in
// the key whatever their element type.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "Storage/St_EntryName.h"
#include "Storage/St_Fragment.h"
#include "Storage/St_StorageBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

class St_Storage : public St_Fragment
{
public:
    static constexpr int32_t cType = eSt_Storage;
    // Storages nest at most this deep, the outermost one counting 1 (arrays of storages add no
    // level of their own). Reading refuses deeper trees, which keeps its recursion bounded, and
    // saving refuses them too, so that whatever is saved can be loaded again.
    static constexpr int32_t cMaxNesting = 64;
    static constexpr bool IsNestingAllowed(int32_t inDepth) { return inDepth <= cMaxNesting; }

    struct Key
    {
        int32_t mType;
        St_EntryName mName;
        // As Cmn_String orders them (byte by byte, unsigned; names hold no zero byte), without a
        // call into the library for each comparison.
        bool operator<(const Key& inOther) const
        {
            if (mType != inOther.mType)
                return mType < inOther.mType;
            const uint32_t length = mName.GetLength();
            const uint32_t otherLength = inOther.mName.GetLength();
            const int order =
                std::memcmp(mName.c_str(), inOther.mName.c_str(), std::min(length, otherLength));
            return order != 0 ? order < 0 : length < otherLength;
        }
        bool operator==(const Key& inOther) const
        {
            return mType == inOther.mType && mName == inOther.mName;
        }
    };
    // Deletes a fragment of the heap; one that lies in the storage's block of fragments (or the
    // arena of its load) is only destroyed, the room going with the storage, and a value, which
    // holds nothing, is not even touched.
    struct FragmentDeleter
    {
        enum EPlace : uint8_t
        {
            ePlace_Heap,
            ePlace_Block,
            ePlace_BlockValue,
        };
        FragmentDeleter() : mPlace(ePlace_Heap) {}
        explicit FragmentDeleter(EPlace inPlace) : mPlace(inPlace) {}
        FragmentDeleter(std::default_delete<St_Fragment>) : mPlace(ePlace_Heap) {}
        // The deleter of a T made in room of the storage's.
        template <typename T> static FragmentDeleter InBlock()
        {
            return FragmentDeleter(St_IsValueElement<T>() ? ePlace_BlockValue : ePlace_Block);
        }
        void operator()(St_Fragment* inFragment) const
        {
            if (mPlace == ePlace_Block)
                inFragment->~St_Fragment();
            else if (mPlace == ePlace_Heap)
                delete inFragment;
        }

        EPlace mPlace;
    };
    using FragmentPtr = std::unique_ptr<St_Fragment, FragmentDeleter>;
    using Entry = std::pair<Key, FragmentPtr>;
    // In key order. A storage read from a file takes its entries and most of their fragments in
    // one block (St_StorageBlock) rather than two allocations an entry; fragments never move, so a
    // pointer to one stays valid until its entry is replaced or removed.
    using Entries = std::vector<Entry, St_BlockAllocator<Entry>>;

    St_Storage() : St_Fragment(eSt_Storage) {}
    St_Storage(St_Storage&& inOther) noexcept
        : St_Fragment(eSt_Storage), mBlock(std::move(inOther.mBlock)),
          mEntries(std::move(inOther.mEntries))
    {
        // A moved vector keeps its allocator, and with it the block that is now this storage's:
        // the source's later entries must come from its own room, not from a block it gave away.
        inOther.mEntries = Entries();
    }
    St_Storage(const St_Storage&) = delete;
    St_Storage& operator=(const St_Storage&) = delete;

    // A miss adds a default T under the name and returns false.
    template <typename T> bool Get(const Cmn_String& inName, T*& outElement)
    {
        outElement = FindElement<T>(inName);
        if (outElement)
            return true;
        outElement = Insert<T>(inName);
        return false;
    }

    template <typename T> T* ProvideElement(const Cmn_String& inName)
    {
        T* element = FindElement<T>(inName);
        return element ? element : Insert<T>(inName);
    }

    // An array stored under the name with another element type counts as absent.
    template <typename T> T* FindElement(const Cmn_String& inName) const
    {
        const auto found = Find(LookupKey(T::cType, inName));
        return found == mEntries.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }

    template <typename T> bool FindElement(const Cmn_String& inName, T*& outElement) const
    {
        outElement = FindElement<T>(inName);
        return outElement != nullptr;
    }

    template <typename T> bool RemoveElement(const Cmn_String& inName)
    {
        const auto found = Find(LookupKey(T::cType, inName));
        if (found == mEntries.end() || !dynamic_cast<T*>(found->second.get()))
            return false;
        mEntries.erase(found);
        return true;
    }

    // Stores a fragment under its own type code and the name, deleting what was there.
    void SetElement(const Cmn_String& inName, std::unique_ptr<St_Fragment> inFragment);
    void SetElement(Cmn_String&& inName, std::unique_ptr<St_Fragment> inFragment);

    uint32_t GetSize() const { return static_cast<uint32_t>(mEntries.size()); }
    // Asks the processor for the memory of the entries and the fragments after them in the
    // block, for a walk of many storages that reaches this one soon.
    void PrefetchEntries() const
    {
        // Addresses, not pointers: the span runs past the entries (a prefetch never faults).
        if (mEntries.empty())
            return;
        const auto start = reinterpret_cast<uintptr_t>(mEntries.data());
        const uintptr_t end = start + mEntries.size() * sizeof(Entry) + cPrefetchedFragmentBytes;
        for (uintptr_t at = start; at < end; at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    Entries::const_iterator begin() const { return mEntries.begin(); }
    Entries::const_iterator end() const { return mEntries.end(); }
    void Clear();

    void Write(St_Serial& outSerial) const override;
    void WriteXML(St_Serial& outSerial) const override;
    bool Diff(const St_Fragment& inOther, St_Serial& outSerial) const override;
    // Decodes a storage encoding into this storage; entries read before a failure stay.
    bool Read(St_Serial& inSerial);
    // The same for a storage read after inLike from one stream (the one before it in an array):
    // the entries that come named and typed as inLike's, in its order, go in without a search of
    // the name's slot or of the entry's place.
    bool Read(St_Serial& inSerial, const St_Storage& inLike);
    // True when no storage of the tree lies deeper than IsNestingAllowed accepts, this one lying
    // at inDepth.
    bool HasAllowedNesting(int32_t inDepth = 1) const;

    // A new default T, in the storage's block when it has room for one, else on the heap.
    template <typename T> FragmentPtr Make()
    {
        return MakeIn<T>(mBlock ? mBlock->Room(sizeof(T)) : nullptr);
    }
    // The same for a T being read, which may also take room in the arena of the load.
    template <typename T> FragmentPtr MakeRead()
    {
        return MakeIn<T>(mBlock ? mBlock->FragmentRoom(sizeof(T)) : nullptr);
    }

private:
    // A key for a search only: it borrows the caller's name, which outlives the search.
    static Key LookupKey(int32_t inType, const Cmn_String& inName)
    {
        return Key{inType, St_EntryName::Borrowed(inName.c_str(), uint32_t(inName.GetLength()))};
    }
    // The key of an entry read under the name from a stream of the arena inArena: borrowed
    // where the storage's block lies in the arena that holds the text (the block goes after the
    // entries), else a shared string.
    Key KeyFor(int32_t inType, const St_ReadName& inName, const St_Arena* inArena) const
    {
        if (inName.InArena() && mBlock && mBlock->GetArena() == inArena)
            return Key{inType, St_EntryName::Borrowed(inName.mText, inName.mLength)};
        return CopiedKey(inType, inName);
    }
    static Key CopiedKey(int32_t inType, const St_ReadName& inName);
    template <typename T> static FragmentPtr MakeIn(void* inRoom)
    {
        static_assert(alignof(T) <= St_StorageBlock::cAlignment);
        if (inRoom)
            return FragmentPtr(::new (inRoom) T(), FragmentDeleter::InBlock<T>());
        return FragmentPtr(new T(), FragmentDeleter());
    }
    template <typename T> T* Insert(const Cmn_String& inName)
    {
        FragmentPtr fragment = Make<T>();
        T* element = static_cast<T*>(fragment.get());
        Key key{T::cType, inName};
        const auto at = mEntries.begin() + (LowerBound(key) - mEntries.begin());
        // Only an array of another element type can be in the way: the new one takes its place.
        if (Cmn_VERIFY(at == mEntries.end() || !(at->first == key)))
            mEntries.emplace(at, std::move(key), std::move(fragment));
        else
            at->second = std::move(fragment);
        return element;
    }
    Entries::const_iterator LowerBound(const Key& inKey) const;
    Entries::const_iterator Find(const Key& inKey) const;
    void Store(Key&& inKey, FragmentPtr inFragment)
    {
        // A file holds the entries in key order: each goes after the last without a search.
        if (mEntries.empty() || mEntries.back().first < inKey)
            mEntries.emplace_back(std::move(inKey), std::move(inFragment));
        else
            StoreAmong(std::move(inKey), std::move(inFragment));
    }
    // Replaces the entry of the key, or puts it in its place.
    void StoreAmong(Key&& inKey, FragmentPtr inFragment);
    bool ReadEntries(St_Serial& inSerial, const St_Storage* inLike);
    // Reads the entries at the read position for as long as they come as inLike's do, from its
    // first on, into the empty storage; outCount is how many it read. False when the fragment of
    // one of them could not be read.
    bool ReadEntriesLike(St_Serial& inSerial, const St_Storage& inLike, uint32_t& outCount);
    // The entry at inPlace of a storage being read, and the fragment of a named one.
    bool ReadEntry(St_Serial& inSerial, uint32_t inPlace);
    bool ReadFragmentNamed(St_Serial& inSerial, Key&& inKey);
    // A block for inCount entries about to be read and their fragments, in inArena when there
    // is one; inLike, when given, the storage read before this one as its like.
    void ProvideBlock(uint32_t inCount, St_Arena* inArena, const St_Storage* inLike = nullptr);

    static constexpr uintptr_t cPrefetchedFragmentBytes = 192;
    // Declared before the entries, so that it goes after them and every fragment in it.
    St_StorageBlock::Owner mBlock;
    Entries mEntries;
};

// Reads the fragment at the read position; null (with a report) when it cannot.
std::unique_ptr<St_Fragment> ReadFragment(St_Serial& inSerial);
