/*
 * Turns one entry of a folder's listing into a lasting object and tells its single owned observer
 * what happens to it. Update takes fresh listing data, SetSelected flips the flag, and FL_Item's
 * Rename moves the file on disk through MoveEntry before it touches the stored name. The extension
 * helper serves both the split name getters and CompareBaseNames, so display and sorting agree on
 * what an extension is. Destroy must end an object, because the destructor checks that the
 * observer has already gone.
 */
#include "Filing/FL_Object.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_CodePage.h"

#include <algorithm>
#include <string>
#include <vector>

FL_Object::FL_Object(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry)
    : mFolder(inFolder), mName(inEntry.mName), mFileSize(inEntry.mFileSize),
      mCreationTime(inEntry.mCreationTime), mLastWriteTime(inEntry.mLastWriteTime),
      mFileAttributes(inEntry.mAttributes)
{
}

FL_Object::FL_Object(const FL_Object& inOther)
    : mFolder(inOther.mFolder), mName(inOther.mName), mFileSize(inOther.mFileSize),
      mCreationTime(inOther.mCreationTime), mLastWriteTime(inOther.mLastWriteTime),
      mFileAttributes(inOther.mFileAttributes)
{
}

FL_Object::~FL_Object()
{
    // An object loses its observer before it dies: Destroy sees to it.
    Cmn_VERIFY(mObjectObserver == 0);
}

void FL_Object::Destroy()
{
    FL_ObjectObserver* observer = mObjectObserver;
    // Cleared before the delete: the observer's destructor calls back SetObjectObserver(nullptr),
    // which must find null here or it would delete the observer a second time.
    mObjectObserver = nullptr;
    delete observer;
    delete this;
}

Cmn_String FL_Object::GetFullPath() const
{
    // The closing slash lets a folder's full path serve as the mFolder of what lies in it: "/a/"
    // and "Shows" give "/a/Shows/".
    Cmn_String path = mFolder + mName;
    if (IsFolder())
        path += '/';
    return path;
}

bool FL_Object::IsFolder() const
{
    return (mFileAttributes & Plt_File::cAttributeDirectory) != 0;
}

void FL_Object::Update(const FL_DirectoryEntry& inEntry)
{
    // Compared without regard to letter case, so "show.kro" becoming "Show.kro" is stored below
    // but sends no Renamed. A different creation time alone sends no Changed either.
    const bool renamed = !inEntry.mName.Equal(mName, false);
    const bool changed = inEntry.mAttributes != mFileAttributes ||
                         inEntry.mLastWriteTime != mLastWriteTime || inEntry.mFileSize != mFileSize;
    // Renamed goes out while the object still has its old name, Changed only after all fields are
    // new; an observer may read both names in the first.
    if (renamed && mObjectObserver)
        mObjectObserver->Renamed(inEntry.mName.c_str());
    mName = inEntry.mName;
    mFileAttributes = inEntry.mAttributes;
    mFileSize = inEntry.mFileSize;
    mCreationTime = inEntry.mCreationTime;
    mLastWriteTime = inEntry.mLastWriteTime;
    if (changed && mObjectObserver)
        mObjectObserver->Changed();
}

namespace
{
// Whether the name ends in a dot and three characters that are no dots.
bool HasThreeLetterExtension(const Cmn_String& inName, bool inFolder)
{
    const int32_t length = inName.GetLength();
    if (inFolder || length <= 4)
        return false;
    // Looks at the last four characters: "Show 1.kro" ends in ".kro" and passes, "a.html" ends in
    // "html" and fails, and ".kro" is too short to leave a base name.
    const char* text = inName.c_str() + length - 4;
    return text[0] == '.' && text[1] != '.' && text[2] != '.' && text[3] != '.';
}
} // namespace

Cmn_String FL_Object::GetNameWithoutExtension() const
{
    return HasThreeLetterExtension(mName, IsFolder()) ? mName.Begin(mName.GetLength() - 4) : mName;
}

Cmn_String FL_Object::GetExtension() const
{
    return HasThreeLetterExtension(mName, IsFolder()) ? mName.End(3) : Cmn_String();
}

bool FL_Object::SetSelected(bool inSelected)
{
    if (mSelected == inSelected)
        return false;
    // Stored before the observer hears of it, so a call back with the same value returns false at
    // once instead of looping.
    mSelected = inSelected;
    if (mObjectObserver)
        mObjectObserver->SelectionChanged(inSelected);
    return true;
}

void FL_Object::SetObjectObserver(FL_ObjectObserver* inObserver)
{
    FL_ObjectObserver* previous = mObjectObserver;
    mObjectObserver = inObserver;
    if (previous && previous != inObserver)
        delete previous;
}

int FL_Object::CompareNames(const FL_Object* inA, const FL_Object* inB)
{
    return Plt_CodePage::CompareNoCase(inA->mName.c_str(), inB->mName.c_str());
}

int FL_Object::CompareBaseNames(const FL_Object* inA, const FL_Object* inB)
{
    // In place: sorting compares often, and a copy of each name would cost more than the rest.
    const auto baseLength = [](const FL_Object* inObject)
    {
        const int32_t length = inObject->mName.GetLength();
        return static_cast<size_t>(
            HasThreeLetterExtension(inObject->mName, inObject->IsFolder()) ? length - 4 : length);
    };
    const size_t a = baseLength(inA);
    const size_t b = baseLength(inB);
    const int compared =
        Plt_CodePage::CompareNoCaseN(inA->mName.c_str(), inB->mName.c_str(), std::min(a, b));
    // With the common length equal, the shorter base name sorts first: "Show.kro" (4) comes before
    // "Show 1.kro" (6). "Show.abc" and "Show.kro" compare as equal.
    return compared ? compared : a < b ? -1 : a > b ? 1 : 0;
}

int FL_Object::CompareDates(const FL_Object* inA, const FL_Object* inB)
{
    // Compared rather than subtracted: a difference of two unsigned 64-bit times would not fit the
    // int result.
    return inA->mLastWriteTime < inB->mLastWriteTime   ? -1
           : inA->mLastWriteTime > inB->mLastWriteTime ? 1
                                                       : 0;
}

namespace
{
// Whether the folder of the path lists an entry spelled exactly as the path's last name.
bool ListsExactly(const std::string& inPath)
{
    const size_t slash = inPath.rfind('/');
    std::vector<Plt_File::FolderEntry> entries;
    // A folder that cannot be listed counts as listing the name, so that MoveEntry refuses the
    // move rather than risk replacing another file.
    if (slash == std::string::npos ||
        !Plt_File::ListFolder(inPath.substr(0, slash + 1).c_str(), entries))
        return true;
    const std::string name = inPath.substr(slash + 1);
    for (const Plt_File::FolderEntry& entry : entries)
        if (entry.mName == name)
            return true;
    return false;
}
} // namespace

bool FL_Object::MoveEntry(const Cmn_String& inFrom, const Cmn_String& inTo)
{
    const std::string from = Cmn_FS::ToSystemPath(inFrom.c_str());
    const std::string to = Cmn_FS::ToSystemPath(inTo.c_str());
    if (Plt_File::RenameNoReplace(from.c_str(), to.c_str()))
        return true;
    // Kept at once, since the calls below may set an error of their own; it is put back before the
    // failure return.
    const uint32_t error = Plt_File::GetLastError();
    Plt_File::EntryInfo info;
    // A new spelling of its own name on a volume that ignores letter case: the name taken is
    // its own.
    const bool ownName = error == Plt_File::cErrorFileExists &&
                         Plt_CodePage::CompareNoCase(inFrom.c_str(), inTo.c_str()) == 0 &&
                         !ListsExactly(to);
    const bool free =
        error == Plt_File::cErrorNotSupported && !Plt_File::GetEntryInfo(to.c_str(), false, info);
    // The plain rename can replace a file, so it runs only in these two cases. Where "show.kro" is
    // to become "Show.kro" and the folder lists only the former, the name taken is its own; were
    // both listed, the move would fail.
    if (ownName || free)
        return Plt_File::Rename(from.c_str(), to.c_str());
    Plt_File::SetLastError(error == Plt_File::cErrorNotSupported ? Plt_File::cErrorFileExists
                                                                 : error);
    return false;
}

bool FL_Item::Rename(const char* inNewName)
{
    if (!MoveEntry(GetFullPath(), mFolder + inNewName))
        return false;
    if (mObjectObserver)
        mObjectObserver->Renamed(inNewName);
    mName = inNewName;
    return true;
}
