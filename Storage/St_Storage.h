// The named container of a stored document: an ordered map from (type code, name) to an owned
// fragment. One name may hold several entries of different types; all arrays share the code 12 in
// the key whatever their element type.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "Storage/St_Fragment.h"

#include <map>
#include <memory>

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
        Cmn_String mName;
        bool operator<(const Key& inOther) const
        {
            return mType != inOther.mType ? mType < inOther.mType : mName < inOther.mName;
        }
    };
    using Map = std::map<Key, std::unique_ptr<St_Fragment>>;

    St_Storage() : St_Fragment(eSt_Storage) {}
    St_Storage(St_Storage&& inOther) noexcept
        : St_Fragment(eSt_Storage), mEntries(std::move(inOther.mEntries))
    {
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
        const auto found = mEntries.find(Key{T::cType, inName});
        return found == mEntries.end() ? nullptr : dynamic_cast<T*>(found->second.get());
    }

    template <typename T> bool FindElement(const Cmn_String& inName, T*& outElement) const
    {
        outElement = FindElement<T>(inName);
        return outElement != nullptr;
    }

    template <typename T> bool RemoveElement(const Cmn_String& inName)
    {
        const auto found = mEntries.find(Key{T::cType, inName});
        if (found == mEntries.end() || !dynamic_cast<T*>(found->second.get()))
            return false;
        mEntries.erase(found);
        return true;
    }

    // Stores a fragment under its own type code and the name, deleting what was there.
    void SetElement(const Cmn_String& inName, std::unique_ptr<St_Fragment> inFragment);
    void SetElement(Cmn_String&& inName, std::unique_ptr<St_Fragment> inFragment);

    uint32_t GetSize() const { return static_cast<uint32_t>(mEntries.size()); }
    Map::const_iterator begin() const { return mEntries.begin(); }
    Map::const_iterator end() const { return mEntries.end(); }
    void Clear() { mEntries.clear(); }

    void Write(St_Serial& outSerial) const override;
    void WriteXML(St_Serial& outSerial) const override;
    bool Diff(const St_Fragment& inOther, St_Serial& outSerial) const override;
    // Decodes a storage encoding into this storage; entries read before a failure stay.
    bool Read(St_Serial& inSerial);
    // True when no storage of the tree lies deeper than IsNestingAllowed accepts, this one lying
    // at inDepth.
    bool HasAllowedNesting(int32_t inDepth = 1) const;

private:
    template <typename T> T* Insert(const Cmn_String& inName)
    {
        auto& slot = mEntries[Key{T::cType, inName}];
        // Only an array of another element type can be in the way.
        Cmn_VERIFY(!slot);
        slot = std::make_unique<T>();
        return static_cast<T*>(slot.get());
    }

    Map mEntries;
};

// Reads the fragment at the read position; null (with a report) when it cannot.
std::unique_ptr<St_Fragment> ReadFragment(St_Serial& inSerial);
