/*
 * Keeps the list of plug-in modules found below a folder, where a module's extension tells whether
 * it is enabled (".rvk") or disabled (".rvq"). Scan walks the folder tree, matches the files with
 * the items and names each plug-in after its installers. Switching a module takes two steps:
 * MarkEnabled only records the wish in the item, then ApplyEnabledStates renames the files whose
 * mark differs from the disk, or RevertEnabledStates drops the marks. An item's identification
 * stays in the enabled form throughout, so it survives the switch.
 */
#include "Shared/LS_PluginCollection.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Environment.h"
#include "Shared/LS_FolderFinder.h"

namespace
{
// The dots belong to the constants: they are appended to bare names as they are, and IsEnabled
// skips the dot with + 1.
constexpr const char* cEnabledExtension = ".rvk";
constexpr const char* cDisabledExtension = ".rvq";
// Appended to the module's full enabled name, as in "Comp.rvk.rsr", not put in place of its
// extension.
constexpr const char* cResourceExtension = ".rsr";

// The installed installers are all listed: each gets an observer that hears nothing.
class LS_InstallerListing : public FL_ObjectObserver
{
};

void ListEveryInstaller(FL_Object* inObject, uintptr_t /*inData*/)
{
    inObject->SetObjectObserver(new LS_InstallerListing);
}

// The creator set on mItems, so that its entries are plug-in items and AsPlugin can be used on
// them.
FL_Object* MakePlugin(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                      const char* inIdentification)
{
    return new LS_PluginItem(inFolder, inEntry, inIdentification);
}

// The name with its last extension replaced.
Cmn_String WithExtension(const Cmn_String& inName, const char* inExtension)
{
    // "Comp.rvq" with ".rvk" gives "Comp.rvk"; a name without a dot just gets the extension added.
    const int32_t dot = inName.RevFind('.');
    return (dot < 0 ? inName : inName.SubString(0, dot)) + inExtension;
}
} // namespace

// The mark starts as the state on disk. IsEnabled can be called here because the FL_Item base,
// which holds the file's name, is built first.
LS_PluginItem::LS_PluginItem(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                             const Cmn_String& inIdentification)
    : FL_Item(inFolder, inEntry), mIdentification(inIdentification), mEnabled(IsEnabled())
{
}

LS_PluginItem::~LS_PluginItem() = default;

bool LS_PluginItem::Rename(const char* inNewName)
{
    // A failed rename leaves the identification as it was.
    if (!FL_Item::Rename(inNewName))
        return false;
    // Still its path below the plug-in folder in the enabled form: enabling or disabling a
    // module keeps the item, its place in the list and its installers.
    const int32_t slash = mIdentification.RevFind('/');
    // The folder part up to and including the slash is kept: renaming the item "Dyn/Comp.rvk" to
    // "Comp.rvq" leaves the identification "Dyn/Comp.rvk".
    mIdentification = (slash < 0 ? Cmn_String() : mIdentification.SubString(0, slash + 1)) +
                      WithExtension(inNewName, cEnabledExtension);
    return true;
}

void LS_PluginItem::Update(const FL_DirectoryEntry& inEntry)
{
    FL_Object::Update(inEntry);
    // The mark follows the disk here: one that still waits for ApplyEnabledStates is overwritten
    // when it differs from the file's state.
    if (IsEnabled() == mEnabled)
        return;
    mEnabled = IsEnabled();
    if (mObjectObserver)
        mObjectObserver->Changed();
}

bool LS_PluginItem::IsEnabled() const
{
    return GetExtension().Equal(cEnabledExtension + 1, false);
}

// Changes the mark in memory only; the file keeps its name until ApplyEnabledStates. Observers
// hear of real changes only.
void LS_PluginItem::MarkEnabled(bool inEnable)
{
    if (mEnabled == inEnable)
        return;
    mEnabled = inEnable;
    if (mObjectObserver)
        mObjectObserver->Changed();
}

Cmn_String LS_PluginItem::GetDisplayName() const
{
    return mDisplayName.IsEmpty() ? GetNameWithoutExtension() : mDisplayName;
}

void LS_PluginItem::RefreshDisplayName(LS_InstallerCollection* inInstallers)
{
    mDisplayName.Clear();
    mInstallerCount = 0;
    // mInstallerCount is both the index asked for and the running count, and the first null ends
    // the loop. With installers A and B the name grows from "A" to "A, B" and the count ends at 2.
    if (inInstallers)
        while (LS_InstallerItem* installer =
                   inInstallers->GetInstallerOfPlugin(this, mInstallerCount))
        {
            if (mInstallerCount++ > 0)
                mDisplayName += ", ";
            mDisplayName += installer->GetInstallerName();
        }
    // Reached without a collection, without an installer, or when the installers' names are empty.
    if (mDisplayName.IsEmpty())
        mDisplayName = GetNameWithoutExtension();
    if (mObjectObserver)
        mObjectObserver->Changed();
}

bool LS_PluginItem::DeleteFiles()
{
    const Cmn_String base = GetFolder() + GetNameWithoutExtension();
    // Each result is stored before they are combined, so all three deletions are tried even when
    // one fails. Success takes one of the two module forms and the resource file.
    const bool disabled = FL_Collection::DeleteFromDisk((base + cDisabledExtension).c_str(),
                                                        Plt_File::cInvalidAttributes);
    const bool enabled = FL_Collection::DeleteFromDisk((base + cEnabledExtension).c_str(),
                                                       Plt_File::cInvalidAttributes);
    const bool resource = FL_Collection::DeleteFromDisk(
        (base + cEnabledExtension + cResourceExtension).c_str(), Plt_File::cInvalidAttributes);
    return (disabled || enabled) && resource;
}

LS_PluginCollection::LS_PluginCollection(const Cmn_String& inFolder,
                                         const FL_DirectoryEntry& inEntry)
    : LS_Collection(eLS_CollectionType_Plugin, nullptr, inFolder, inEntry)
{
    SetWatchSubtree(true);
    mItems.SetCreator(&MakePlugin);
    mInstallers = LS_Collection::CreateInstalledPluginInstallerCollection();
    if (mInstallers)
    {
        // The callback is set before the collections are linked, so that it is in place for
        // installers found from then on.
        mInstallers->SetNewObjectCallback(&ListEveryInstaller, 0);
        mInstallers->LinkPluginCollection(this);
    }
    Cmn_String pluginFolder;
    if (!gLSFolderFinder.FindFolder(pluginFolder, eLS_Folder_RUXPlugIns, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(pluginFolder, eLS_Folder_RUXPlugIns)",
                                 __FILE__, __LINE__);
        // Without the plug-in folder, the path is put together below the program files folder
        // instead.
        Cmn_FolderFinder::Get()->FindFolder(pluginFolder, eCmn_Folder_ProgramFiles, false);
        pluginFolder += "Common Files/Halvorn/RUX/Plug-ins/";
    }
    // Drops the last character, the closing '/', before the path goes into the environment
    // variable.
    pluginFolder.TrimEnd(1);
    Cmn_VERIFY(
        Plt_SetEnvironment("RUXPLUGINSFOLDER", Cmn_FS::ToSystemPath(pluginFolder.c_str()).c_str()));
}

LS_PluginCollection::~LS_PluginCollection()
{
    if (mInstallers)
    {
        // Unlinked before it is destroyed, so that the installers no longer refer to this
        // half-destroyed collection.
        mInstallers->LinkPluginCollection(nullptr);
        mInstallers->Destroy();
    }
}

FL_Object* LS_PluginCollection::FindObject(const char* inName)
{
    return mItems.FindByName(inName);
}

FL_Item* LS_PluginCollection::FindItem(const char* inName)
{
    return mItems.FindByName(inName);
}

FL_Object* LS_PluginCollection::FindUnobserved(const char* inName)
{
    return mUnobserved.FindByName(inName);
}

bool LS_PluginCollection::StartLiveUpdate()
{
    // Both are started whatever the first one returns, and the result is true only when both
    // succeed. StopLiveUpdate works in the opposite order.
    const bool installers = mInstallers && mInstallers->StartLiveUpdate();
    const bool own = LS_Collection::StartLiveUpdate();
    return installers && own;
}

bool LS_PluginCollection::StopLiveUpdate()
{
    const bool own = LS_Collection::StopLiveUpdate();
    const bool installers = mInstallers && mInstallers->StopLiveUpdate();
    return own && installers;
}

bool LS_PluginCollection::Scan()
{
    // A call that arrives while a scan is running returns at once and reports success without
    // scanning.
    if (mScanning)
        return true;
    const ScanGuard guard(mScanning);
    // The order carries the result: the found marks are cleared, ScanFolder sets them again for
    // what is on disk, and the sweeps then deal with what stayed unmarked.
    ClearFound();
    const Cmn_String folder = GetFullPath();
    ScanFolder(folder, folder.GetLength());
    mItems.Sweep();
    mCollections.Sweep();
    mUnobserved.Sweep();
    for (FL_Item* item : mItems)
        if (LS_PluginItem* plugin = item->AsPlugin())
            plugin->RefreshDisplayName(mInstallers);
    // Sorted only after the display names are rebuilt, as in RefreshInstallerNames.
    mItems.Sort();
    return true;
}

// Calls itself for subfolders with the same inRootLength, so identifications stay relative to the
// top folder. With the root "/P/" (length 3), "/P/Dyn/Comp.rvq" is identified as "Dyn/Comp.rvk". A
// folder that can't be listed adds nothing.
void LS_PluginCollection::ScanFolder(const Cmn_String& inFolder, int32_t inRootLength)
{
    std::vector<FL_DirectoryEntry> entries;
    if (!ListEntries(inFolder, entries))
        return;
    for (const FL_DirectoryEntry& entry : entries)
    {
        const Cmn_String& name = entry.mName;
        // Tested before the extension, so a folder named like a module is entered, not listed.
        if (entry.mAttributes & Plt_File::cAttributeDirectory)
        {
            ScanFolder(inFolder + name + "/", inRootLength);
            continue;
        }
        const int32_t dot = name.RevFind('.');
        if (dot < 0)
            continue;
        const Cmn_String extension = name.SubString(dot, INT32_MAX);
        const bool module =
            extension.Equal(cEnabledExtension, false) || extension.Equal(cDisabledExtension, false);
        const Cmn_String path = inFolder + name;
        // What another system's file copy left beside a module.
        if (name.BeginsWith("._", true))
        {
            // Only module names are deleted: "._Comp.rvk" goes, "._Comp.txt" stays on disk.
            // Neither is listed.
            if (module)
                DeleteFromDisk(path.c_str(), Plt_File::cInvalidAttributes);
            continue;
        }
        Cmn_String listed = name;
        if (extension.Equal(cDisabledExtension, false))
        {
            listed = WithExtension(name, cEnabledExtension);
            // An enabled module wins over a disabled copy of itself.
            if (Cmn_FS::Exists((inFolder + listed).c_str()))
            {
                // Scanning therefore changes the disk: with "Comp.rvk" present, "Comp.rvq" is
                // deleted. If that fails, the copy is reported but still not listed.
                if (!DeleteFromDisk(path.c_str(), Plt_File::cInvalidAttributes))
                    Cmn_Assert::FailedVerify("DeleteFromDisk(ID)", __FILE__, __LINE__);
                continue;
            }
        }
        // Lets both module forms through, since a disabled name was rewritten above, and leaves
        // out the rest, such as "Comp.rvk.rsr". The entry itself keeps the real name, from which
        // IsEnabled tells the state.
        if (listed.EndsWith(cEnabledExtension, false))
            AddOrMark(mItems, inFolder, entry,
                      (inFolder + listed).SubString(inRootLength, INT32_MAX).c_str());
    }
}

// The index is a place in the sorted list, so it should not be kept across a Scan or
// RefreshInstallerNames. Callers must handle null, returned for an index out of range or an item
// that is no plug-in.
LS_PluginItem* LS_PluginCollection::PluginAt(size_t inIndex)
{
    if (!Cmn_VERIFY(inIndex < mItems.size()))
        return nullptr;
    return mItems[inIndex]->AsPlugin();
}

bool LS_PluginCollection::IsEnabledOnDisk(size_t inIndex)
{
    const LS_PluginItem* plugin = PluginAt(inIndex);
    return plugin && plugin->IsEnabled();
}

bool LS_PluginCollection::IsMarkedEnabled(size_t inIndex)
{
    const LS_PluginItem* plugin = PluginAt(inIndex);
    return plugin && plugin->IsMarkedEnabled();
}

// True means that the index named a plug-in, not that the mark changed.
bool LS_PluginCollection::MarkEnabled(size_t inIndex, bool inEnable)
{
    LS_PluginItem* plugin = PluginAt(inIndex);
    if (!plugin)
        return false;
    plugin->MarkEnabled(inEnable);
    return true;
}

void LS_PluginCollection::ApplyEnabledStates()
{
    for (size_t index = 0; index < mItems.size(); ++index)
    {
        LS_PluginItem* plugin = mItems[index]->AsPlugin();
        if (!plugin || plugin->IsMarkedEnabled() == plugin->IsEnabled())
            continue;
        // Only the module changes its name: the resource file belongs to both forms.
        const Cmn_String newName =
            plugin->GetNameWithoutExtension() +
            (plugin->IsMarkedEnabled() ? cEnabledExtension : cDisabledExtension);
        // A module "Comp.rvk" marked off becomes "Comp.rvq". A failed rename is reported and the
        // loop goes on with the next module.
        if (!mItems.Rename(index, newName.c_str()))
            Cmn_Assert::FailedVerify("RenameItem(index, newName)", __FILE__, __LINE__);
    }
}

// Sets each mark back to the state on disk; no file is touched, and only items whose mark differed
// notify their observer.
void LS_PluginCollection::RevertEnabledStates()
{
    for (FL_Item* item : mItems)
        if (LS_PluginItem* plugin = item->AsPlugin())
            plugin->MarkEnabled(plugin->IsEnabled());
}

// Uses the caller's installers instead of mInstallers; null brings back the plain file names.
void LS_PluginCollection::RefreshInstallerNames(LS_InstallerCollection* inInstallers)
{
    for (FL_Item* item : mItems)
        if (LS_PluginItem* plugin = item->AsPlugin())
            plugin->RefreshDisplayName(inInstallers);
    mItems.Sort();
}
