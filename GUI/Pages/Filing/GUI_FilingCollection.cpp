/*
 * Keeps the chain behind the filing tables: volumes, the console folders of the chosen volume, the
 * folders of the set kind and the files of the open folder. Each level rests on the selection in
 * the one above, so OnSelectionChanged builds or drops what lies below and only then tells the
 * observers. Levels are taken down from the deepest up. The new-object callbacks give list entries
 * an adapter bound to this collection. Activate and Deactivate switch the live updates, and mLive
 * tells lists built later whether to start theirs.
 */
#include "GUI/Pages/Filing/GUI_FilingCollection.h"

#include "GUI/Pages/Filing/GUI_FilingObjectAdapter.h"
#include "GUI/Toolkit/Page/GUI_Cursor.h"
#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_Drives.h"
#include "Shared/LS_FolderFinder.h"

#include <algorithm>
#include <string>
#include <utility>

// The collection whose receiver gets the progress reports; the destructor clears it if it still
// points to the one going.
GUI_FilingCollection* GUI_FilingCollection::sCurrent = nullptr;

namespace
{
// The kinds' file extensions; none for a kind without files of its own.
const char* FilingSuffixOfKind(int32_t inKind)
{
    // Scripts take their extension here; the other kinds ask LS_Collection.
    return inKind == eLS_CollectionType_Script
               ? ".txt"
               : LS_Collection::GetSuffix(ELS_CollectionType(inKind));
}

template <class T> int32_t CountOf(const FL_Vector<T>* inList)
{
    // A missing list counts as empty, so the callers need no test of their own for a level that is
    // not built.
    return inList ? int32_t(inList->size()) : 0;
}

template <class T> T* EntryAt(const FL_Vector<T>* inList, int32_t inIndex)
{
    // Any index outside the list gives null, including the -1 that the searches return for nothing
    // found.
    return inIndex >= 0 && inIndex < CountOf(inList) ? (*inList)[size_t(inIndex)] : nullptr;
}

template <class T> int32_t FirstSelectedOf(const FL_Vector<T>* inList)
{
    // FirstSelected answers with a position past the end when nothing is selected; that becomes -1
    // here.
    const size_t first = inList ? inList->FirstSelected() : 0;
    return inList && first < inList->size() ? int32_t(first) : -1;
}

// A walk over the selection starts with FirstSelectedOf and goes on with this until it gives -1.
template <class T> int32_t NextSelectedOf(const FL_Vector<T>* inList, int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= CountOf(inList))
        return -1;
    const size_t next = inList->NextSelected(size_t(inIndex));
    return next < inList->size() ? int32_t(next) : -1;
}

template <class T> int32_t SelectedCountOf(const FL_Vector<T>* inList)
{
    return inList ? int32_t(inList->GetSelectedCount()) : 0;
}

template <class T> void SelectEntry(FL_Vector<T>* inList, int32_t inIndex, bool inSelected)
{
    // An index out of range is passed over, so a failed search's -1 can be handed straight in.
    if (EntryAt(inList, inIndex))
        inList->Select(size_t(inIndex), inSelected);
}

// The selection moved by a step from the first selected entry (or the first entry), held within
// the list; the new index, -1 for an empty list.
template <class T> int32_t MoveSelectionOf(FL_Vector<T>* inList, int32_t inStep)
{
    const int32_t count = CountOf(inList);
    if (count == 0)
        return -1;
    // With nothing selected the step counts from entry 0.
    const int32_t first = std::max(FirstSelectedOf(inList), int32_t(0));
    // In a list of 5 with entry 3 selected, a step of 4 gives 7, which is held at 4; a step of -9
    // gives -6, which is held at 0.
    const int32_t index = std::clamp(first + inStep, int32_t(0), count - 1);
    inList->DeselectAll();
    inList->Select(size_t(index), true);
    return index;
}

// Walks the list cyclically by the step from after the selection (or from the start) for a name
// that begins with the prefix, without regard to letter case.
template <class T>
bool FindInList(const FL_Vector<T>* inList, bool inBaseNames, const char* inPrefix,
                bool inFromStart, int32_t inStep, int32_t& outIndex)
{
    const int32_t count = CountOf(inList);
    if (count == 0)
        return false;
    const int32_t first = FirstSelectedOf(inList) < 0 ? count : FirstSelectedOf(inList);
    const auto wrap = [count](int32_t inIndex)
    {
        // In C++ the remainder of a negative number is negative or zero: with 5 entries -1 % 5 is
        // -1, and adding 5 before the second remainder makes it 4.
        return ((inIndex % count) + count) % count;
    };
    // With 5 entries, entry 4 selected and a step of 1, 5 + 4 + 1 = 10 wraps to entry 0, so the
    // search goes on past the end of the list.
    const int32_t start = inFromStart ? 0 : wrap(count + first + inStep);
    int32_t index = start;
    do
    {
        const FL_Object* object = (*inList)[size_t(index)];
        const Cmn_String name = inBaseNames ? object->GetNameWithoutExtension() : object->GetName();
        if (name.BeginsWith(inPrefix ? inPrefix : "", false))
        {
            outIndex = index;
            return true;
        }
        // A fixed step round a ring comes back to its start, so the loop ends for any step. With a
        // step of 1 or -1 from a selected entry, that entry is tried last, after all the others.
        index = wrap(index + inStep);
    } while (index != start);
    // Without a match the caller still gets the entry where the search began; only an empty list
    // leaves outIndex untouched.
    outIndex = start;
    return false;
}

// A backup show's name carries its time of day with 0xA8 where a colon cannot be.
Cmn_String WithTimeColons(const Cmn_String& inName)
{
    std::string name = inName.c_str();
    const auto digit = [&](size_t inAt)
    {
        return name[inAt] >= '0' && name[inAt] <= '9';
    };
    // The mark is replaced only with a digit before it and two digits after it: "12", 0xA8, "30"
    // becomes "12:30", while the same byte elsewhere in a name stays. The cast to uint8_t is
    // needed because a plain char may be signed and would then never equal 0xA8.
    if (name.size() > 4)
        for (size_t i = 1; i + 2 < name.size(); ++i)
            if (uint8_t(name[i]) == 0xA8 && digit(i - 1) && digit(i + 1) && digit(i + 2))
                name[i] = ':';
    return name.c_str();
}

// Asks the disk itself, as a folder can vanish while the live updates are stopped.
bool FolderIsOnDisk(const FL_Collection& inCollection)
{
    return Cmn_FS::IsFolder(inCollection.GetFullPath());
}
} // namespace

// Registers for the observer's whole life. The destructor uses the same reference, so the
// collection must outlive its observers.
GUI_FilingCollectionObserver::GUI_FilingCollectionObserver(GUI_FilingCollection& inCollection)
    : mFilingCollection(inCollection)
{
    mFilingCollection.AddObserver(this);
}

GUI_FilingCollectionObserver::~GUI_FilingCollectionObserver()
{
    mFilingCollection.RemoveObserver(this);
}

GUI_FilingCollection::GUI_FilingCollection(GUI_FilingProgressReceiver* inProgressReceiver,
                                           bool inInternal)
    : mInternal(inInternal), mProgressReceiver(inProgressReceiver)
{
}

// The folders are built on the console list and that on a volume, so the deepest level goes first.
GUI_FilingCollection::~GUI_FilingCollection()
{
    DestroyFolderCollection();
    DestroyConsoleCollection();
    DestroyVolumeList();
    if (sCurrent == this)
        sCurrent = nullptr;
}

// Everything is stored before the rebuild, which reads all four values; a null name becomes an
// empty one.
void GUI_FilingCollection::SetKind(int32_t inKind, const char* inName, int32_t inId1, int32_t inId2)
{
    mKind = inKind;
    mName = inName ? inName : "";
    mId1 = inId1;
    mId2 = inId2;
    RebuildFolderCollection();
}

// The old mode decides what is dropped, so the new one is stored last. Nothing is built here:
// leaving mode 0 brings no folders until SetKind or a console selection rebuilds them. Leaving
// mode 1 clears the selection, because a folder selected in that mode was not opened, and a new
// selection in a higher mode will open it.
void GUI_FilingCollection::SetMode(int32_t inMode)
{
    if (mMode == 0)
        DestroyFolderCollection();
    else if (mMode == 1)
        ClearFolderSelection();
    mMode = inMode;
}

void GUI_FilingCollection::SetSuffix(const Cmn_String& inSuffix)
{
    mSuffix = inSuffix;
    // A folder already open is filtered anew, for example with "*.txt"; one opened later takes the
    // suffix in OpenFolder.
    if (FL_Collection* open = GetOpenFolder())
        open->SetFilter(Cmn_String("*") + mSuffix);
}

void GUI_FilingCollection::Activate()
{
    // Set first, because the work below can reach OpenFolder and the rebuilds, which start live
    // updates only while this is set.
    mLive = true;
    if (mPartitionCollection)
        mPartitionCollection->StartLiveUpdate();
    if (mConsoleCollection)
    {
        if (!FolderIsOnDisk(*mConsoleCollection))
        {
            // The folders were made from the console list, so they go before it; the test for
            // mFolderCollection below then ends the method.
            DestroyFolderCollection();
            DestroyConsoleCollection();
        }
        else
            mConsoleCollection->StartLiveUpdate();
    }
    if (!mFolderCollection)
        return;
    if (!FolderIsOnDisk(*mFolderCollection))
    {
        DestroyFolderCollection();
        return;
    }
    mFolderCollection->StartLiveUpdate();
    // The folder may have been renamed or removed since Deactivate, so the selection is found
    // again by name, or falls to the first folder.
    RestoreSelectedFolder();
    // Only the modes that open a selected folder open it again.
    if (mMode > 1 && GetNumSelectedFolders() == 1)
        OpenFolder(GetIndexOfFirstSelectedFolder());
}

// Stops the updates but keeps the lists, so that Activate can go on with them if their folders
// still exist.
void GUI_FilingCollection::Deactivate()
{
    mLive = false;
    CloseConfirmation();
    if (mFolderCollection)
    {
        mFolderCollection->StopLiveUpdate();
        // With none or several folders selected, the name remembered earlier stays.
        if (GetNumSelectedFolders() == 1)
            RememberSelectedFolder(GetIndexOfFirstSelectedFolder());
    }
    if (mConsoleCollection)
        mConsoleCollection->StopLiveUpdate();
    if (mPartitionCollection)
        mPartitionCollection->StopLiveUpdate();
}

void GUI_FilingCollection::CreateVolumeList(int32_t inDriveKinds)
{
    DestroyVolumeList();
    mPartitionCollection = new FL_PartitionCollection(inDriveKinds);
    // The callback is in place before the live update starts, so the volumes it brings pass
    // through AdoptVolume. While not live, the start is left to Activate.
    mPartitionCollection->SetNewObjectCallback(&AdoptVolume, uintptr_t(this));
    if (mLive)
        mPartitionCollection->StartLiveUpdate();
}

void GUI_FilingCollection::RescanVolumes()
{
    if (mPartitionCollection)
        mPartitionCollection->Scan();
}

void GUI_FilingCollection::AddObserver(GUI_FilingCollectionObserver* inObserverInterface)
{
    if (!Cmn_VERIFY(inObserverInterface))
        return;
    const bool alreadyInList = mObservers.Contains(inObserverInterface);
    // An observer added twice would get each notice twice, so a second registration is refused.
    if (Cmn_VERIFY(!alreadyInList))
        mObservers.Add(inObserverInterface);
}

void GUI_FilingCollection::RemoveObserver(GUI_FilingCollectionObserver* inObserver)
{
    mObservers.Remove(inObserver);
}

// The files are reached only through here, so without an open folder the file methods see an empty
// list.
FL_Collection* GUI_FilingCollection::GetOpenFolder() const
{
    return mFolderCollection ? mFolderCollection->GetSubCollection() : nullptr;
}

bool GUI_FilingCollection::IsWritable() const
{
    // Without a volume list there is no volume to ask, and the place counts as writable. With one,
    // a volume must be selected and must not be read-only.
    if (!mPartitionCollection)
        return true;
    const FL_Partition* volume = GetSelectedVolume();
    return volume && !(volume->GetFileAttributes() & Plt_File::cAttributeReadOnly);
}

// ---- consoles

namespace
{
FL_Vector<FL_Collection>* SubCollectionsOf(LS_Collection* inCollection)
{
    // The null test comes first because the address of a member must not be taken through a null
    // collection.
    return inCollection ? &inCollection->mCollections : nullptr;
}
} // namespace

int32_t GUI_FilingCollection::GetNumConsoles() const
{
    return CountOf(SubCollectionsOf(mConsoleCollection));
}

int32_t GUI_FilingCollection::GetNumSelectedConsoles() const
{
    return SelectedCountOf(SubCollectionsOf(mConsoleCollection));
}

Cmn_String GUI_FilingCollection::GetConsoleName(int32_t inIndex) const
{
    const FL_Collection* console = EntryAt(SubCollectionsOf(mConsoleCollection), inIndex);
    return console ? console->GetName() : Cmn_String();
}

bool GUI_FilingCollection::IsConsoleSelected(int32_t inIndex) const
{
    const FL_Collection* console = EntryAt(SubCollectionsOf(mConsoleCollection), inIndex);
    return console && console->IsSelected();
}

int32_t GUI_FilingCollection::GetIndexOfFirstSelectedConsole() const
{
    return FirstSelectedOf(SubCollectionsOf(mConsoleCollection));
}

// With nothing selected the index is -1, and the lookup turns that into null.
FL_Collection* GUI_FilingCollection::GetFirstSelectedConsole() const
{
    return EntryAt(SubCollectionsOf(mConsoleCollection), GetIndexOfFirstSelectedConsole());
}

void GUI_FilingCollection::SelectConsole(int32_t inIndex, bool inSelected)
{
    SelectEntry(SubCollectionsOf(mConsoleCollection), inIndex, inSelected);
}

void GUI_FilingCollection::ClearConsoleSelection()
{
    if (mConsoleCollection)
        mConsoleCollection->mCollections.DeselectAll();
}

void GUI_FilingCollection::SelectAllConsoles()
{
    if (mConsoleCollection)
        mConsoleCollection->mCollections.SelectAll();
}

int32_t GUI_FilingCollection::MoveConsoleSelection(int32_t inStep)
{
    return MoveSelectionOf(SubCollectionsOf(mConsoleCollection), inStep);
}

bool GUI_FilingCollection::FindConsole(const char* inPrefix, bool inFromStart, int32_t inStep,
                                       int32_t& outIndex) const
{
    // Folder names are compared as they stand; FindFile leaves the extension out.
    return FindInList(SubCollectionsOf(mConsoleCollection), false, inPrefix, inFromStart, inStep,
                      outIndex);
}

// The -1 for an unknown name can go straight to SelectConsole, which ignores it.
int32_t GUI_FilingCollection::FindConsoleByName(const char* inName) const
{
    const FL_Collection* console =
        mConsoleCollection ? mConsoleCollection->mCollections.FindByName(inName) : nullptr;
    return console ? console->GetIndex() : -1;
}

// ---- folders

int32_t GUI_FilingCollection::GetNumFolders() const
{
    return CountOf(SubCollectionsOf(mFolderCollection));
}

int32_t GUI_FilingCollection::GetNumSelectedFolders() const
{
    return SelectedCountOf(SubCollectionsOf(mFolderCollection));
}

Cmn_String GUI_FilingCollection::GetFolderName(int32_t inIndex) const
{
    const FL_Collection* folder = EntryAt(SubCollectionsOf(mFolderCollection), inIndex);
    return folder ? folder->GetName() : Cmn_String();
}

bool GUI_FilingCollection::IsFolderSelected(int32_t inIndex) const
{
    const FL_Collection* folder = EntryAt(SubCollectionsOf(mFolderCollection), inIndex);
    return folder && folder->IsSelected();
}

int32_t GUI_FilingCollection::GetIndexOfFirstSelectedFolder() const
{
    return FirstSelectedOf(SubCollectionsOf(mFolderCollection));
}

// Gives -1 after the last selected folder, and also for an index that is no longer in the list.
int32_t GUI_FilingCollection::GetIndexOfNextSelectedFolder(int32_t inIndex) const
{
    return NextSelectedOf(SubCollectionsOf(mFolderCollection), inIndex);
}

void GUI_FilingCollection::SelectFolder(int32_t inIndex, bool inSelected)
{
    SelectEntry(SubCollectionsOf(mFolderCollection), inIndex, inSelected);
}

void GUI_FilingCollection::ClearFolderSelection()
{
    if (mFolderCollection)
        mFolderCollection->mCollections.DeselectAll();
}

void GUI_FilingCollection::SelectAllFolders()
{
    if (mFolderCollection)
        mFolderCollection->mCollections.SelectAll();
}

int32_t GUI_FilingCollection::MoveFolderSelection(int32_t inStep)
{
    return MoveSelectionOf(SubCollectionsOf(mFolderCollection), inStep);
}

bool GUI_FilingCollection::FindFolder(const char* inPrefix, bool inFromStart, int32_t inStep,
                                      int32_t& outIndex) const
{
    return FindInList(SubCollectionsOf(mFolderCollection), false, inPrefix, inFromStart, inStep,
                      outIndex);
}

// ---- files

namespace
{
FL_Vector<FL_Item>* ItemsOf(FL_Collection* inCollection)
{
    return inCollection ? &inCollection->mItems : nullptr;
}
} // namespace

int32_t GUI_FilingCollection::GetNumFiles() const
{
    return CountOf(ItemsOf(GetOpenFolder()));
}

int32_t GUI_FilingCollection::GetNumSelectedFiles() const
{
    return SelectedCountOf(ItemsOf(GetOpenFolder()));
}

// This is the name as on disk, less its extension; the form with colons for the user's eyes is
// GetFileDisplayName.
Cmn_String GUI_FilingCollection::GetFileName(int32_t inIndex) const
{
    const FL_Item* file = GetFile(inIndex);
    return file ? file->GetNameWithoutExtension() : Cmn_String();
}

Cmn_String GUI_FilingCollection::GetFileDisplayName(int32_t inIndex) const
{
    const Cmn_String name = GetFileName(inIndex);
    return mKind == eLS_CollectionType_History ? WithTimeColons(name) : name;
}

bool GUI_FilingCollection::IsFileSelected(int32_t inIndex) const
{
    const FL_Item* file = GetFile(inIndex);
    return file && file->IsSelected();
}

int32_t GUI_FilingCollection::GetIndexOfFirstSelectedFile() const
{
    return FirstSelectedOf(ItemsOf(GetOpenFolder()));
}

int32_t GUI_FilingCollection::GetIndexOfNextSelectedFile(int32_t inIndex) const
{
    return NextSelectedOf(ItemsOf(GetOpenFolder()), inIndex);
}

FL_Item* GUI_FilingCollection::GetFirstSelectedFile() const
{
    return GetFile(GetIndexOfFirstSelectedFile());
}

// The entry belongs to the open folder's list, and the caller must not delete it.
FL_Item* GUI_FilingCollection::GetFile(int32_t inIndex) const
{
    return EntryAt(ItemsOf(GetOpenFolder()), inIndex);
}

void GUI_FilingCollection::SelectFile(int32_t inIndex, bool inSelected)
{
    SelectEntry(ItemsOf(GetOpenFolder()), inIndex, inSelected);
}

void GUI_FilingCollection::ClearFileSelection()
{
    if (FL_Collection* open = GetOpenFolder())
        open->mItems.DeselectAll();
}

void GUI_FilingCollection::SelectAllFiles()
{
    if (FL_Collection* open = GetOpenFolder())
        open->mItems.SelectAll();
}

int32_t GUI_FilingCollection::MoveFileSelection(int32_t inStep)
{
    return MoveSelectionOf(ItemsOf(GetOpenFolder()), inStep);
}

bool GUI_FilingCollection::FindFile(const char* inPrefix, bool inFromStart, int32_t inStep,
                                    int32_t& outIndex) const
{
    return FindInList(ItemsOf(GetOpenFolder()), true, inPrefix, inFromStart, inStep, outIndex);
}

// ---- volumes

int32_t GUI_FilingCollection::GetNumVolumes() const
{
    return mPartitionCollection ? int32_t(mPartitionCollection->mCollections.size()) : 0;
}

Cmn_String GUI_FilingCollection::GetVolumeName(int32_t inIndex) const
{
    const FL_Collection* volume =
        mPartitionCollection ? EntryAt(&mPartitionCollection->mCollections, inIndex) : nullptr;
    return volume ? volume->GetName() : Cmn_String();
}

int32_t GUI_FilingCollection::GetIndexOfFirstSelectedVolume() const
{
    return mPartitionCollection ? FirstSelectedOf(&mPartitionCollection->mCollections) : -1;
}

FL_Partition* GUI_FilingCollection::GetSelectedVolume() const
{
    FL_Collection* entry = mPartitionCollection ? EntryAt(&mPartitionCollection->mCollections,
                                                          GetIndexOfFirstSelectedVolume())
                                                : nullptr;
    // The list holds its entries as plain collections, so the volume is asked for by its own type,
    // and another type of entry gives null.
    return entry ? entry->AsPartition() : nullptr;
}

// Does not clear other selections itself; GetSelectedVolume goes by the first selected entry.
void GUI_FilingCollection::SelectVolume(int32_t inIndex)
{
    if (mPartitionCollection)
        SelectEntry(&mPartitionCollection->mCollections, inIndex, true);
}

void GUI_FilingCollection::ClearVolumeSelection()
{
    if (mPartitionCollection)
        mPartitionCollection->mCollections.DeselectAll();
}

// ---- progress

void GUI_FilingCollection::ProgressCallback(int32_t inKind, const char* inText, int32_t inValue)
{
    // The callback is given no collection, so it finds the receiver through sCurrent; without one
    // the report is dropped.
    if (sCurrent && sCurrent->mProgressReceiver)
        sCurrent->mProgressReceiver->OnProgress(inKind, inText, inValue);
}

// ---- the chain of collections

void GUI_FilingCollection::Tell(EGUI_FilingList inList, EGUI_FilingNotice inNotice, int32_t inIndex,
                                bool inSelected, const char* inNewName)
{
    using Observer = GUI_FilingCollectionObserver;
    // Per list, in notice order.
    using Added = void (Observer::*)(int32_t);
    using Selection = void (Observer::*)(int32_t, bool);
    using Renamed = void (Observer::*)(int32_t, const char*);
    // Added, removed and changed notices carry only an index and share one pointer type; a
    // selection adds its state and a renaming the new name.
    struct Notices
    {
        Added mAdded;
        Added mRemoved;
        Selection mSelection;
        Renamed mRenamed;
        Added mChanged;
    };
    // The list's enum value is the row index, so the rows must keep the order of EGUI_FilingList,
    // and a new list needs its row at the same place.
    static constexpr Notices cNotices[] = {
        {&Observer::OnFolderAdded, &Observer::OnFolderRemoved, &Observer::OnFolderSelectionChanged,
         &Observer::OnFolderRenamed, &Observer::OnFolderChanged},
        {&Observer::OnFileAdded, &Observer::OnFileRemoved, &Observer::OnFileSelectionChanged,
         &Observer::OnFileRenamed, &Observer::OnFileChanged},
        {&Observer::OnVolumeAdded, &Observer::OnVolumeRemoved, &Observer::OnVolumeSelectionChanged,
         &Observer::OnVolumeRenamed, &Observer::OnVolumeChanged},
        {&Observer::OnConsoleAdded, &Observer::OnConsoleRemoved,
         &Observer::OnConsoleSelectionChanged, &Observer::OnConsoleRenamed,
         &Observer::OnConsoleChanged},
    };
    const Notices& notices = cNotices[inList];
    mObservers.Tell(
        [&](Observer& inObserver)
        {
            Observer* observer = &inObserver;
            // The general notice comes first, then the one for the list. File 3 renamed gives
            // OnNotice with the index 3, then OnFileRenamed with 3 and the new name.
            observer->OnNotice(inList, inNotice, inIndex);
            switch (inNotice)
            {
            case eGUI_FilingNotice_Added:
                (observer->*notices.mAdded)(inIndex);
                break;
            case eGUI_FilingNotice_Removed:
                (observer->*notices.mRemoved)(inIndex);
                break;
            case eGUI_FilingNotice_SelectionChanged:
                (observer->*notices.mSelection)(inIndex, inSelected);
                break;
            case eGUI_FilingNotice_Renamed:
                (observer->*notices.mRenamed)(inIndex, inNewName);
                break;
            case eGUI_FilingNotice_Changed:
                (observer->*notices.mChanged)(inIndex);
                break;
            }
        });
}

void GUI_FilingCollection::OnSelectionChanged(EGUI_FilingList inList, FL_Object* inObject,
                                              bool inSelected)
{
    // Read before the levels below are changed, and used for the notice at the end.
    const int32_t index = inObject->GetIndex();
    // A question about the old selection is not answered any more.
    if (inList != eGUI_FilingList_Volumes)
        CloseConfirmation();
    switch (inList)
    {
    case eGUI_FilingList_Folders:
        // Up to mode 1 a folder is only selected, never opened.
        if (mFolderCollection && mMode > 1)
        {
            if (inSelected)
                OpenFolder(index);
            else
                mFolderCollection->ReleaseSubCollection();
        }
        // Remembered in any mode, so that a rebuilt folder list can select the same name again.
        if (mFolderCollection && inSelected)
            RememberSelectedFolder(index);
        break;
    case eGUI_FilingList_Volumes:
        if (inSelected)
        {
            // The new volume's consoles must be listed before one can be chosen from them.
            RebuildConsoleCollection();
            if (GetNumConsoles() > 0)
            {
                // The default console name is preferred, then the product folder. If the volume
                // has neither, the index is -1 and no console is selected, so no folders are
                // built.
                const int32_t tolva = FindConsoleByName(LS_FolderFinder::kDefaultConsoleName);
                SelectConsole(
                    tolva >= 0 ? tolva : FindConsoleByName(LS_FolderFinder::kProductFolder), true);
            }
        }
        else
        {
            DestroyFolderCollection();
            DestroyConsoleCollection();
        }
        break;
    case eGUI_FilingList_Consoles:
        if (inSelected)
            RebuildFolderCollection();
        else
            DestroyFolderCollection();
        break;
    case eGUI_FilingList_Files:
        break;
    }
    // Told last, so that an observer asking for folders or files already finds the levels that
    // belong to the new selection.
    Tell(inList, eGUI_FilingNotice_SelectionChanged, index, inSelected);
}

// The old folders go first in every case, so each early return below leaves an empty level and not
// the folders of an earlier kind or console.
void GUI_FilingCollection::RebuildFolderCollection()
{
    DestroyFolderCollection();
    // Outside the console, the kind's folders are those of the chosen console folder only.
    if (mKind == cNoKind || mMode < 1)
        return;
    // An internal collection can do without volume and consoles; any other needs both.
    if (!mInternal && (!GetSelectedVolume() || !mConsoleCollection))
        return;
    // Where there is a console list, one of its consoles must be chosen, internal or not.
    if (mConsoleCollection && GetIndexOfFirstSelectedConsole() < 0)
        return;
    // Without a console list the index passed is -1, and an empty name goes as null.
    LS_Collection* collection = LS_Collection::Create(
        ELS_CollectionType(mKind), mConsoleCollection, GetIndexOfFirstSelectedConsole(),
        mName.IsEmpty() ? nullptr : mName.c_str(), uint32_t(mId1), uint32_t(mId2));
    if (!Cmn_VERIFY(collection))
        return;
    // Stored before the steps below, since restoring the selection works through this member.
    mFolderCollection = collection;
    // For a kind beyond the scripts, or one without an extension, the suffix set earlier stays in
    // force.
    if (const char* suffix =
            mKind <= eLS_CollectionType_Script ? FilingSuffixOfKind(mKind) : nullptr)
        SetSuffix(suffix);
    collection->SetNewObjectCallback(&AdoptFolder, uintptr_t(this));
    if (mLive)
        collection->StartLiveUpdate();
    // Comes after the callback is set and the list started; in the modes above 1 the selection it
    // makes also opens the folder.
    RestoreSelectedFolder();
}

void GUI_FilingCollection::RebuildConsoleCollection()
{
    // The folders depend on the old console list and must not outlive it.
    if (mConsoleCollection)
    {
        DestroyFolderCollection();
        DestroyConsoleCollection();
    }
    FL_Partition* volume = GetSelectedVolume();
    if (!volume)
        return;
    mConsoleCollection = LS_Collection::CreateConsoleCollection(volume);
    if (!mConsoleCollection)
        return;
    // Set before the live update, so that the consoles it brings get their adapters.
    mConsoleCollection->SetNewObjectCallback(&AdoptConsole, uintptr_t(this));
    if (mLive)
        mConsoleCollection->StartLiveUpdate();
}

// Each list is taken out of reach before it goes, so that what its observers ask meanwhile
// finds nothing half destroyed.
void GUI_FilingCollection::DestroyFolderCollection()
{
    if (LS_Collection* collection = std::exchange(mFolderCollection, nullptr))
        collection->Destroy();
}

void GUI_FilingCollection::DestroyConsoleCollection()
{
    if (LS_Collection* collection = std::exchange(mConsoleCollection, nullptr))
        collection->Destroy();
}

void GUI_FilingCollection::DestroyVolumeList()
{
    if (FL_PartitionCollection* volumes = mPartitionCollection)
    {
        // Deselecting the volumes first drops what was built on them.
        volumes->mCollections.DeselectAll();
        // Unlike the other two lists, this one stays in reach while it is deselected, so observers
        // told of that can still ask for its volumes.
        mPartitionCollection = nullptr;
        volumes->Destroy();
    }
}

void GUI_FilingCollection::OpenFolder(int32_t inIndex)
{
    if (!mFolderCollection)
        return;
    // An index without a folder gives null, and the method ends without touching filter or
    // callback.
    FL_Collection* open = mFolderCollection->SelectSubCollection(inIndex);
    if (!open)
        return;
    // The history lists its files by date in descending order. The sort runs only if the list is
    // not in that order already, so opening the folder again costs nothing extra.
    if (mKind == eLS_CollectionType_History &&
        (open->mItems.mCompare != &FL_Object::CompareDates || open->mItems.mAscending))
    {
        open->mItems.mCompare = &FL_Object::CompareDates;
        open->mItems.mAscending = false;
        open->mItems.Sort();
    }
    // Filter and callback are both set before the live update, so the files it brings are already
    // limited to the suffix and get their adapters.
    open->SetFilter(Cmn_String("*") + mSuffix);
    open->SetNewObjectCallback(&AdoptFile, uintptr_t(this));
    if (mLive)
    {
        // Lives to the end of the block, so the busy cursor covers the start of the live update.
        GUI_BusyCursor busy;
        open->StartLiveUpdate();
    }
}

// Scope sets and route maps share the spare slot: one model serves one kind at a time, and a
// name of the other kind that is not among the folders is passed over.
Cmn_String* GUI_FilingCollection::RememberedFolderOfKind()
{
    switch (mKind)
    {
    case eLS_CollectionType_Show:
        return &mShowsFolder;
    case eLS_CollectionType_EffectPreset:
        return &mEffectPresetFolder;
    case eLS_CollectionType_InputChannelPreset:
        return &mInputChannelFolder;
    case eLS_CollectionType_ScopeSet:
    case eLS_CollectionType_RouteMap:
        return &mFourthFolder;
    default:
        // A kind without a slot remembers nothing, and its lists open on their first folder.
        return nullptr;
    }
}

void GUI_FilingCollection::RememberSelectedFolder(int32_t inIndex)
{
    if (!mFolderCollection)
        return;
    if (Cmn_String* slot = RememberedFolderOfKind())
        *slot = GetFolderName(inIndex);
}

void GUI_FilingCollection::RestoreSelectedFolder()
{
    if (!mFolderCollection)
        return;
    const Cmn_String* slot = RememberedFolderOfKind();
    // An empty name means nothing was remembered; a name no longer among the folders selects
    // nothing here and leaves the choice to the step below.
    if (slot && !slot->IsEmpty())
        if (const FL_Collection* folder = mFolderCollection->FindCollection(slot->c_str()))
            SelectFolder(folder->GetIndex(), true);
    // The collection is tested again because selecting a folder notifies observers, who may have
    // changed the kind or the volume. Folder 0 is taken only if nothing is selected.
    if (mFolderCollection && GetNumSelectedFolders() == 0 && GetNumFolders() > 0)
        SelectFolder(0, true);
}

// ---- the adapter factories

void GUI_FilingCollection::AdoptFolder(FL_Object* inObject, uintptr_t inData)
{
    // The data is the address this collection gave as uintptr_t(this), so it must be cast back to
    // exactly this type. An object that is not a folder gets no adapter.
    if (inObject->AsCollection())
        new GUI_FilingObjectAdapter(eGUI_FilingList_Folders, inObject,
                                    *reinterpret_cast<GUI_FilingCollection*>(inData));
}

void GUI_FilingCollection::AdoptFile(FL_Object* inObject, uintptr_t inData)
{
    if (inObject->AsItem())
        new GUI_FilingObjectAdapter(eGUI_FilingList_Files, inObject,
                                    *reinterpret_cast<GUI_FilingCollection*>(inData));
}

void GUI_FilingCollection::AdoptConsole(FL_Object* inObject, uintptr_t inData)
{
    if (inObject->AsCollection())
        new GUI_FilingObjectAdapter(eGUI_FilingList_Consoles, inObject,
                                    *reinterpret_cast<GUI_FilingCollection*>(inData));
}

void GUI_FilingCollection::AdoptVolume(FL_Object* inObject, uintptr_t inData)
{
    // An object of another type gives null here and is passed over before IsOfferedVolume is
    // asked.
    FL_Partition* volume = inObject->AsPartition();
    if (volume && IsOfferedVolume(*volume))
        new GUI_FilingObjectAdapter(eGUI_FilingList_Volumes, inObject,
                                    *reinterpret_cast<GUI_FilingCollection*>(inData));
}

// Never the system drive or those before it, never the volume of the console's own data, and a
// read-only volume only when it holds consoles.
bool GUI_FilingCollection::IsOfferedVolume(FL_Partition& inVolume)
{
    const Cmn_String root = inVolume.GetFullPath();
    Plt_Drive drive;
    // A path without a known drive is refused too. Letters are compared by their order, so A, B
    // and C fall out and D is the first that can pass.
    if (!Plt_FindDriveOfPath(Cmn_FS::ToSystemPath(root.c_str()), drive) || drive.mLetter < 'D')
        return false;
    Cmn_String consoles;
    // The search for the consoles folder runs only for a read-only volume; a writable one is
    // offered even when it holds none yet.
    if ((inVolume.GetFileAttributes() & Plt_File::cAttributeReadOnly) &&
        !gLSFolderFinder.FindFolder(consoles, eLS_Folder_Consoles, root.c_str(), false))
        return false;
    Cmn_String data;
    Cmn_FolderFinder::Get()->FindFolder(data, eCmn_Folder_Data, false);
    // If the data folder lies on E, its path begins with the root of E and that volume is refused,
    // while F can still be offered. Letter case does not count.
    return !data.BeginsWith(root, false);
}
