// The objects of a list by name without regard to letter case: an open-addressed table on a hash
// of the lower-cased name, looked up by any spelling of it. A scan files thousands of names; here
// that costs no lower-cased copy and no allocation for each (a tree's nodes would cost one each,
// and another to free them).
#pragma once

#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_String.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T> class FL_NameIndex
{
public:
    // Null when no object is filed under a spelling of the name.
    T* Find(const char* inName) const
    {
        return mSlots.empty() ? nullptr : mSlots[Locate(inName, Hash(inName))].mObject;
    }
    // Files the object under the name, in place of one filed under any spelling of it.
    void Set(const Cmn_String& inName, T* inObject)
    {
        if ((mCount + 1) * 2 > mSlots.size())
            Grow((mCount + 1) * 2);
        const size_t hash = Hash(inName.c_str());
        Slot& slot = mSlots[Locate(inName.c_str(), hash)];
        if (!slot.mObject)
            ++mCount;
        slot = Slot{inName, inObject, hash};
    }
    void Erase(const char* inName)
    {
        if (mSlots.empty())
            return;
        size_t hole = Locate(inName, Hash(inName));
        if (!mSlots[hole].mObject)
            return;
        // The entries after it in its run move back into the hole, each unless the hole lies
        // before its home slot (it would then be found no more).
        const size_t mask = mSlots.size() - 1;
        for (size_t at = (hole + 1) & mask; mSlots[at].mObject; at = (at + 1) & mask)
            if (((at - mSlots[at].mHash) & mask) >= ((at - hole) & mask))
            {
                mSlots[hole] = std::move(mSlots[at]);
                hole = at;
            }
        mSlots[hole] = Slot{};
        --mCount;
    }
    // Room for that many objects in all without growing.
    void Reserve(size_t inCount)
    {
        if (inCount * 2 > mSlots.size())
            Grow(inCount * 2);
    }
    void Clear()
    {
        std::vector<Slot>().swap(mSlots);
        mCount = 0;
    }
    size_t size() const { return mCount; }

private:
    struct Slot
    {
        Cmn_String mName;
        T* mObject = nullptr;
        size_t mHash = 0;
    };

    // FNV-1a of the lower-cased bytes: two spellings of a name hash alike. ASCII, most of a
    // name, is lower-cased here; the code page's table serves the rest.
    static size_t Hash(const char* inName)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char* c = inName; *c; ++c)
        {
            const char lower = static_cast<unsigned char>(*c) < 0x80
                                   ? Cmn_CodePage::AsciiToLower(*c)
                                   : Cmn_CodePage::ToLower(*c);
            hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ull;
        }
        return static_cast<size_t>(hash);
    }
    // The slot that holds a spelling of the name, else the free slot where it would go. The table
    // is never more than half full, so there is always a free one.
    size_t Locate(const char* inName, size_t inHash) const
    {
        const size_t mask = mSlots.size() - 1;
        size_t at = inHash & mask;
        while (mSlots[at].mObject &&
               (mSlots[at].mHash != inHash ||
                Cmn_CodePage::CompareNoCase(mSlots[at].mName.c_str(), inName) != 0))
            at = (at + 1) & mask;
        return at;
    }
    // To a power of two of at least inSlots slots, and at least twice as many as before.
    void Grow(size_t inSlots)
    {
        size_t slots = std::max<size_t>(32, mSlots.size() * 2);
        while (slots < inSlots)
            slots *= 2;
        std::vector<Slot> old(slots);
        old.swap(mSlots);
        const size_t mask = mSlots.size() - 1;
        for (Slot& slot : old)
            if (slot.mObject)
            {
                size_t at = slot.mHash & mask;
                while (mSlots[at].mObject)
                    at = (at + 1) & mask;
                mSlots[at] = std::move(slot);
            }
    }

    std::vector<Slot> mSlots;
    size_t mCount = 0;
};
