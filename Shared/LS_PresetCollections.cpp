/*
 * Opens the folder that holds one kind of preset within a category, and copies or moves preset
 * files from outside into such folders. SelectSubCollection joins the category's path with the
 * folder name given by the derived class, and CreateForFolder makes a collection of the same class
 * over it, which the parent holds until another category is chosen or it is released. The import
 * runs apart from this through static methods that walk source folders, check each header and
 * write the file. Both sides meet only on disk, so they must build the same folder names.
 */
#include "Shared/LS_PresetCollections.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_FolderFinder.h"

#include <vector>

namespace
{
// Below the program files: where the studio software keeps its plug-ins' settings.
constexpr const char* cStudioPresetFolder = "Common Files/Halvorn/RUX/Plug-In Settings/";
// Stands in for the category when the caller of an import passes null.
constexpr const char* cFactoryCategory = "Factory Presets";

// The casts come before the shifts, because a byte would otherwise be promoted to a signed int and
// 0x80 shifted by 24 would reach the sign bit. The bytes 00 00 01 2C give 0x12C, which is 300.
uint32_t BigEndianAt(const uint8_t* inData)
{
    return uint32_t(inData[0]) << 24 | uint32_t(inData[1]) << 16 | uint32_t(inData[2]) << 8 |
           uint32_t(inData[3]);
}

// Plt_File calls here take paths in this converted form, while Cmn_FS and Cmn_Handle are given the
// program's own form. Names listed by Plt_File go back through Cmn_FS::FromSystemName before they
// are joined to a path.
std::string SystemPath(const Cmn_String& inPath)
{
    return Cmn_FS::ToSystemPath(inPath.c_str());
}

// Makes the folder when nothing is at the path; false when it cannot or something else is there.
bool EnsureFolder(const Cmn_String& inPath)
{
    if (!Cmn_FS::Exists(inPath.c_str()))
        return Plt_File::CreateFolder(SystemPath(inPath).c_str());
    return Cmn_FS::IsFolder(inPath);
}

// Writes one preset whole at a destination that does not exist yet; nothing is left of a write
// that failed.
bool WritePreset(const Cmn_String& inDestination, const std::vector<uint8_t>& inBuffer,
                 uint32_t inSize, uint32_t inAttributes)
{
    Cmn_Handle file;
    // This mode would also open a file that is already there, so the caller has to test for the
    // destination first.
    file.Create(inDestination.c_str(), Plt_File::cGenericWrite, 0, Plt_File::cOpenAlways,
                Plt_File::cAttributeNormal);
    if (!file.IsValid())
        return Cmn_Assert::FailedVerify("file.IsValid()", __FILE__, __LINE__);
    bool written = file.Write(inBuffer.data(), inSize);
    if (!written)
        Cmn_Assert::FailedVerify("file.Write(buffer, findData.nFileSizeLow)", __FILE__, __LINE__);
    // Close stands first in the expression so that it runs even after a failed write. A failed
    // close counts as a failed write, and the file has to be closed before it is deleted below.
    written = file.Close() && written;
    if (!written)
    {
        Cmn_FS::Delete(inDestination);
        return false;
    }
    // The source's read-only mark is applied only once the content is complete. If that fails, the
    // preset still counts as written.
    if (!Plt_File::SetReadOnly(SystemPath(inDestination).c_str(),
                               inAttributes & Plt_File::cAttributeReadOnly))
        Cmn_Assert::FailedVerify("::SetFileAttributes(fileName, findData.dwFileAttributes)",
                                 __FILE__, __LINE__);
    return true;
}

// The sub-folders of the source, each taken as one plug-in's presets, into the category of the
// console's "Effect Presets" folder.
bool ImportPlugInFolders(const Cmn_String& inSource, const char* inCategory, bool inMove,
                         bool inTraceEach)
{
    Cmn_String categoryPath;
    if (!gLSFolderFinder.FindFolder(categoryPath, eLS_Folder_EffectPresets, true))
        return Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(presetPath, eLS_Folder_EffectPresets, true)", __FILE__,
            __LINE__);
    categoryPath += inCategory ? inCategory : cFactoryCategory;
    // The category folder is made before the source is listed, so it exists afterwards even when
    // the source cannot be read.
    if (!EnsureFolder(categoryPath))
        return false;
    categoryPath += "/";
    std::vector<Plt_File::EntryInfo> entries;
    if (!Plt_File::ListFolderInfos(SystemPath(inSource).c_str(), entries))
        return false;
    for (const Plt_File::EntryInfo& entry : entries)
    {
        // Files lying directly in the source belong to no plug-in and are skipped; links are not
        // followed.
        if (!(entry.mAttributes & Plt_File::cAttributeDirectory) || entry.mIsLink)
            continue;
        const Cmn_String name = Cmn_FS::FromSystemName(entry.mName);
        if (inTraceEach)
            Cmn_Trace("Importing Presets for '%s'\n", name.c_str());
        // No separator is added, so inSource has to end in a slash. The sub-folder's name also
        // becomes the plug-in name in the destination folder.
        const Cmn_String folder = inSource + name;
        LS_EffectPresetCollection::ImportPresetFolder((folder + "/").c_str(), name.c_str(),
                                                      categoryPath.c_str(), inMove);
        // The folder goes only when the import has emptied it; files that were not taken over keep
        // it in place.
        if (inMove)
            Plt_File::RemoveFolder(SystemPath(folder).c_str());
    }
    return true;
}
} // namespace

// The fields are set only when all 24 bytes are there; otherwise they keep their earlier values.
// Bytes 4 to 7 and 16 to 23 are not looked at.
bool LS_PresetHeader::Read(const uint8_t* inData, size_t inSize)
{
    if (!inData || inSize < cSize)
        return false;
    mChunkSize = BigEndianAt(inData);
    mTypeID1 = BigEndianAt(inData + 8);
    mTypeID2 = BigEndianAt(inData + 12);
    return true;
}

// The suffix is kept as a pointer and not copied, so it has to outlive the collection; the derived
// classes pass literals.
LS_PresetCollection::LS_PresetCollection(ELS_CollectionType inCollectionType,
                                         const FL_Partition* inPartition,
                                         const Cmn_String& inFolder,
                                         const FL_DirectoryEntry& inEntry, const char* inSuffix)
    : LS_Collection(inCollectionType, inPartition, inFolder, inEntry), mSuffix(inSuffix)
{
}

LS_PresetCollection::~LS_PresetCollection() = default;

FL_Collection* LS_PresetCollection::SelectSubCollection(int32_t inIndex)
{
    FL_Collection* category = inIndex >= 0 ? GetCollection(size_t(inIndex)) : nullptr;
    // An index without a category, such as -1, closes the open kind folder, and the result is then
    // null.
    if (!category)
    {
        ReleaseSubCollection();
        return mSubCollection;
    }
    // For a plug-in preset this gives the category's path followed by, for example, "Delay
    // [001A2B]/". The closing slash matters, as the text is compared with the open collection's
    // full path.
    const Cmn_String path = category->GetFullPath() + GetPresetFolderName() + "/";
    // Choosing the same category again keeps the open collection. Another category releases the
    // old one first, which also removes its folder if nothing was saved there.
    if (mSubCollection && mSubCollection->GetFullPath() != path)
        ReleaseSubCollection();
    if (mSubCollection)
        return mSubCollection;
    Cmn_String folder;
    FL_DirectoryEntry entry;
    if (!ProbePath(path.c_str(), folder, entry))
    {
        if (!Plt_File::CreateFolder(SystemPath(path).c_str()))
            Cmn_Assert::FailedVerify("::CreateDirectory(path, 0)", __FILE__, __LINE__);
        // The second probe is needed after making the folder, because it fills the folder and
        // entry from which the collection is built. If it fails too, the result is null and the
        // former sub-collection is already gone.
        if (!ProbePath(path.c_str(), folder, entry))
            return nullptr;
    }
    mSubCollection = CreateForFolder(folder, entry);
    // The filter is the suffix behind a star, for example "*.kpr", so other files in the kind
    // folder are not listed.
    mSubCollection->SetFilter(Cmn_String("*") + mSuffix);
    return mSubCollection;
}

void LS_PresetCollection::ReleaseSubCollection()
{
    if (!mSubCollection)
        return;
    // Refused while the folder holds presets: a kind folder goes only when nothing was saved.
    Plt_File::RemoveFolder(SystemPath(mSubCollection->GetFullPath()).c_str());
    // Destroyed only after its path was used above. Clearing the pointer makes a second release do
    // nothing.
    mSubCollection->Destroy();
    mSubCollection = nullptr;
}

LS_EffectPresetCollection::LS_EffectPresetCollection(const FL_Partition* inPartition,
                                                     const char* inPlugInName, uint32_t inTypeID1,
                                                     uint32_t inTypeID2, const Cmn_String& inFolder,
                                                     const FL_DirectoryEntry& inEntry)
    : LS_PresetCollection(eLS_CollectionType_EffectPreset, inPartition, inFolder, inEntry, ".kpr"),
      mPlugInName(inPlugInName ? inPlugInName : ""), mTypeID1(inTypeID1), mTypeID2(inTypeID2)
{
}

LS_EffectPresetCollection::~LS_EffectPresetCollection() = default;

// Objects that are not items pass unchecked. An item's file is opened and its header read each
// time, and a file whose header cannot be read is refused.
bool LS_EffectPresetCollection::AcceptObject(FL_Object* inObject)
{
    FL_Item* item = inObject ? inObject->AsItem() : nullptr;
    if (!item)
        return true;
    Cmn_Handle handle;
    uint8_t bytes[LS_PresetHeader::cSize];
    LS_PresetHeader header;
    if (!handle.Open(item->GetFullPath().c_str()) || !handle.Read(bytes, sizeof(bytes)) ||
        !header.Read(bytes, sizeof(bytes)))
        return false;
    // The folder name carries only the second identifier, so comparing the first one here keeps
    // out presets of another type that share the same folder.
    return header.mTypeID1 == mTypeID1 && header.mTypeID2 == mTypeID2;
}

// ImportPresetFolder builds the same text for its destination. Change both together, or imported
// presets land in a folder that no collection opens.
Cmn_String LS_EffectPresetCollection::GetPresetFolderName() const
{
    return Cmn_String().Printf("%s [%06X]", mPlugInName.c_str(), mTypeID2);
}

// The new collection gets the same name and identifiers, so it accepts the same files as this one.
// SelectSubCollection keeps it and ReleaseSubCollection destroys it.
LS_PresetCollection*
LS_EffectPresetCollection::CreateForFolder(const Cmn_String& inFolder,
                                           const FL_DirectoryEntry& inEntry) const
{
    return new LS_EffectPresetCollection(mPartition, mPlugInName.c_str(), mTypeID1, mTypeID2,
                                         inFolder, inEntry);
}

bool LS_EffectPresetCollection::ImportFactoryPresets(const char* inCategory, bool inMove)
{
    Cmn_String programFiles;
    Cmn_FolderFinder::Get()->FindFolder(programFiles, eCmn_Folder_ProgramFiles, false);
    return ImportPlugInFolders(programFiles + cStudioPresetFolder, inCategory, inMove, true);
}

bool LS_EffectPresetCollection::ImportPresets(const char* inSource, const char* inCategory,
                                              bool inMove)
{
    // A null source becomes an empty path; a null category is passed on and replaced by the
    // factory category.
    return ImportPlugInFolders(inSource ? inSource : "", inCategory, inMove, false);
}

bool LS_EffectPresetCollection::ImportPresetFolder(const char* inSource, const char* inPlugInName,
                                                   const char* inDestinationRoot, bool inMove)
{
    const Cmn_String source(inSource);
    std::vector<Plt_File::EntryInfo> entries;
    if (!Plt_File::ListFolderInfos(SystemPath(source).c_str(), entries))
        return true;
    std::vector<uint8_t> buffer;
    for (const Plt_File::EntryInfo& entry : entries)
    {
        if (entry.mIsLink)
            continue;
        const Cmn_String name = Cmn_FS::FromSystemName(entry.mName);
        const Cmn_String path = source + name;
        if (entry.mAttributes & Plt_File::cAttributeDirectory)
        {
            // The plug-in name and destination stay the same at every depth, so the source's
            // sub-folders are flattened into the kind folders.
            ImportPresetFolder((path + "/").c_str(), inPlugInName, inDestinationRoot, inMove);
            if (inMove)
                Plt_File::RemoveFolder(SystemPath(path).c_str());
            continue;
        }
        const uint32_t size = uint32_t(entry.mSize);
        // A file of 24 bytes or less holds no more than a header and is not imported.
        if (size <= LS_PresetHeader::cSize)
            continue;
        Cmn_Handle handle;
        if (!handle.Open(path.c_str()))
            continue;
        // The buffer only grows and is reused for the next file. After a file of 900 bytes it
        // keeps that size for one of 300, so the true size is passed along wherever the buffer is
        // used.
        if (buffer.size() < size)
            buffer.resize(size);
        if (!handle.Read(buffer.data(), size))
        {
            Cmn_Assert::FailedVerify("handle.Read(buffer, findData.nFileSizeLow)", __FILE__,
                                     __LINE__);
            continue;
        }
        // Closed before the source may be deleted at the end of the loop.
        handle.Close();
        LS_PresetHeader header;
        // The chunk size must lie between 24 and the file size: for a file of 300 bytes, 276
        // passes and 301 is skipped. Skipped files stay in the source even when moving.
        if (!header.Read(buffer.data(), size) || !header.FitsFileOfSize(size))
            continue;
        // The type comes from each file's header and not from its folder, so one source folder can
        // fill several kind folders. The format has to match GetPresetFolderName.
        const Cmn_String kindFolder =
            Cmn_String().Printf("%s%s [%06X]", inDestinationRoot, inPlugInName, header.mTypeID2);
        // A kind folder that cannot be made skips only this preset; the loop goes on.
        if (!EnsureFolder(kindFolder))
            continue;
        const Cmn_String destination = kindFolder + "/" + name;
        // True for a preset that was already there as well as for one written now. When moving,
        // the source is deleted in both cases and kept only when the write failed. Of two files
        // with the same name and type in different sub-folders, the first one met is imported.
        bool present = Cmn_FS::Exists(destination.c_str());
        if (present)
            Cmn_Trace("Will not import preset: '%s' (already exists).\n", destination.c_str());
        else
            present = WritePreset(destination, buffer, size, entry.mAttributes);
        if (inMove && present)
            FL_Collection::DeleteFromDisk(path.c_str(), entry.mAttributes);
    }
    return true;
}

LS_ScopeSetCollection::LS_ScopeSetCollection(const FL_Partition* inPartition,
                                             const Cmn_String& inFolder,
                                             const FL_DirectoryEntry& inEntry)
    : LS_PresetCollection(eLS_CollectionType_ScopeSet, inPartition, inFolder, inEntry, ".scs")
{
}

LS_ScopeSetCollection::~LS_ScopeSetCollection() = default;

// Scope sets have one fixed folder name and no type identifiers, so the partition, folder and
// entry are all that a new collection needs.
LS_PresetCollection* LS_ScopeSetCollection::CreateForFolder(const Cmn_String& inFolder,
                                                            const FL_DirectoryEntry& inEntry) const
{
    return new LS_ScopeSetCollection(mPartition, inFolder, inEntry);
}

LS_InputChannelCollection::LS_InputChannelCollection(const FL_Partition* inPartition,
                                                     const Cmn_String& inFolder,
                                                     const FL_DirectoryEntry& inEntry)
    : LS_PresetCollection(eLS_CollectionType_InputChannelPreset, inPartition, inFolder, inEntry,
                          ".ich")
{
}

LS_InputChannelCollection::~LS_InputChannelCollection() = default;

// Like scope sets, input-channel presets are told apart by folder name and suffix alone, so no
// identifiers are handed on.
LS_PresetCollection*
LS_InputChannelCollection::CreateForFolder(const Cmn_String& inFolder,
                                           const FL_DirectoryEntry& inEntry) const
{
    return new LS_InputChannelCollection(mPartition, inFolder, inEntry);
}
