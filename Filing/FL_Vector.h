// The sorted, name-indexed list of a collection's objects. It owns them; the order is its
// comparison (ascending or not), and new objects go before those that compare equal to them.
#pragma once

#include "Filing/FL_NameIndex.h"
#include "Filing/FL_Object.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <type_traits>
#include <vector>

class FL_Collection;

// Makes the object for a new entry: (folder path, entry, name).
using FL_Creator = FL_Object* (*)(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                                  const char* inName);
using FL_Compare = int (*)(const FL_Object* inA, const FL_Object* inB);

template <class T> class FL_Vector
{
public:
    FL_Vector() = default;
    explicit FL_Vector(FL_Compare inCompare) : mCompare(inCompare) {}
    FL_Vector(const FL_Vector&) = delete;
    FL_Vector& operator=(const FL_Vector&) = delete;
    ~FL_Vector() { Clear(); }

    size_t size() const { return mObjects.size(); }
    // Checked: an index past the end is reported and gives null.
    T* operator[](size_t inIndex) const
    {
        return Cmn_VERIFY(inIndex < size()) ? mObjects[inIndex] : nullptr;
    }
    // By name without regard to letter case, through the index.
    T* Find(const char* inName) const { return mNameIndex.Find(inName); }
    // The first object in order whose own name is the text, without regard to letter case.
    T* FindByName(const char* inName) const
    {
        for (T* object : mObjects)
            if (object->mName.Equal(inName, false))
                return object;
        return nullptr;
    }
    // mCreator's object, else an object of T's default kind made from the entry.
    FL_Object* CreateObject(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                            const char* inName) const
    {
        if (mCreator)
            return mCreator(inFolder, inEntry, inName);
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return new T(inFolder, inEntry);
    }
    void SetCreator(FL_Creator inCreator) { mCreator = inCreator; }
    // Room for that many objects in all without growing.
    void Reserve(size_t inCount)
    {
        mObjects.reserve(inCount);
        mNameIndex.Reserve(inCount);
    }

    void Insert(T* inObject)
    {
        const auto at =
            std::lower_bound(mObjects.begin(), mObjects.end(), inObject,
                             [this](const T* inA, const T* inB) { return Less(inA, inB); });
        mObjects.insert(at, inObject);
        mNameIndex.Set(inObject->GetIdentification(), inObject);
    }
    // A new order, sorted at once when it differs.
    void SetOrder(FL_Compare inCompare, bool inAscending)
    {
        if (inCompare == mCompare && inAscending == mAscending)
            return;
        mCompare = inCompare;
        mAscending = inAscending;
        Sort();
    }
    void Sort()
    {
        std::sort(mObjects.begin(), mObjects.end(),
                  [this](const T* inA, const T* inB) { return Less(inA, inB); });
        Renumber();
    }
    // Each object's index becomes its position; those whose index changed are told.
    void Renumber()
    {
        for (size_t i = 0; i < mObjects.size(); ++i)
            SetIndex(mObjects[i], static_cast<int32_t>(i));
    }

    bool Select(size_t inIndex, bool inSelected)
    {
        T* object = (*this)[inIndex];
        if (!object || !object->SetSelected(inSelected))
            return false;
        mSelectedCount += inSelected ? 1 : -1;
        return true;
    }
    // The first selected index at or after the start, or the size when there is none.
    size_t FirstSelected() const { return NextSelectedFrom(0); }
    size_t NextSelected(size_t inIndex) const { return NextSelectedFrom(inIndex + 1); }
    void SelectAll()
    {
        for (T* object : mObjects)
            mSelectedCount += object->SetSelected(true) ? 1 : 0;
    }
    void DeselectAll()
    {
        for (size_t i = 0; mSelectedCount != 0 && i < mObjects.size(); ++i)
            mSelectedCount -= mObjects[i]->SetSelected(false) ? 1 : 0;
    }
    size_t GetSelectedCount() const { return mSelectedCount; }

    // Renames a listed object and files it again in order under its new name.
    bool Rename(size_t inIndex, const char* inNewName)
    {
        T* object = (*this)[inIndex];
        if (!object)
            return false;
        const Cmn_String noted = object->GetIdentification();
        if (!object->Rename(inNewName))
            return false;
        mObjects.erase(mObjects.begin() + static_cast<std::ptrdiff_t>(inIndex));
        mNameIndex.Erase(noted.c_str());
        Insert(object);
        Renumber();
        return true;
    }
    // Destroys every object, last first; the observers learn of it by being deleted.
    void Clear()
    {
        while (!mObjects.empty())
        {
            T* object = mObjects.back();
            if (object->SetSelected(false))
                --mSelectedCount;
            mObjects.pop_back();
            object->Destroy();
        }
        mNameIndex.Clear();
    }
    // After a scan: found objects keep their place and are renumbered, the others are told
    // Removed and destroyed.
    void Sweep()
    {
        for (size_t i = 0; i < mObjects.size();)
        {
            T* object = mObjects[i];
            if (object->mFound)
            {
                SetIndex(object, static_cast<int32_t>(i++));
                continue;
            }
            Select(i, false);
            mObjects.erase(mObjects.begin() + static_cast<std::ptrdiff_t>(i));
            if (object->mObjectObserver)
                object->mObjectObserver->Removed();
            mNameIndex.Erase(object->GetIdentification().c_str());
            object->Destroy();
        }
    }

    // The objects in order, for walking them.
    typename std::vector<T*>::const_iterator begin() const { return mObjects.begin(); }
    typename std::vector<T*>::const_iterator end() const { return mObjects.end(); }

    FL_Compare mCompare = &FL_Object::CompareNames;
    bool mAscending = true;

    // The key a name is filed under.
    static Cmn_String Lower(const Cmn_String& inName)
    {
        Cmn_String lower = inName;
        lower.ToLower();
        return lower;
    }

private:
    bool Less(const T* inA, const T* inB) const
    {
        return mAscending ? mCompare(inA, inB) < 0 : mCompare(inB, inA) < 0;
    }
    static void SetIndex(T* inObject, int32_t inIndex)
    {
        if (inObject->mIndex == inIndex)
            return;
        inObject->mIndex = inIndex;
        if (inObject->mObjectObserver)
            inObject->mObjectObserver->Changed();
    }
    size_t NextSelectedFrom(size_t inStart) const
    {
        size_t i = inStart;
        while (i < mObjects.size() && !mObjects[i]->mSelected)
            ++i;
        return std::min(i, mObjects.size());
    }

    std::vector<T*> mObjects;
    FL_NameIndex<T> mNameIndex;
    size_t mSelectedCount = 0;
    FL_Creator mCreator = nullptr;
};
