/*
 * Lists plug-in installers, installs them on the console and removes what they brought.
 * InstallSelection takes installers from a volume's collection and hands each to Cache, which
 * copies it into the installed collection, rescans and calls Install on the copy;
 * ReinstallSelection calls Install directly. Uninstalling runs the installer's own programs before
 * and after RemoveFiles, which compares the file trees of the listed installers and spares what
 * another one still brings. Progress callback and stretch are file-wide variables, so operations
 * must run one after another. mBatchRunning holds back the final report until a whole selection is
 * done.
 */
#include "Shared/LS_InstallerCollection.h"

#include "Filing/Cmn_CopyFileMap.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"
#include "Shared/LS_PresetCollections.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace
{
// Serves twice: Scan takes a folder for an installer only when a complete module lies below this
// sub-folder, and Install copies the same sub-folder to the console.
constexpr const char* cPlugInsFolder = "RUX Plug-Ins";
constexpr const char* cProgramFilesFolder = "Program Files";
// Where an installer's script leaves its verdict.
constexpr const char* cResultKey = "Software\\Halvorn\\tmp";
// RunInstallerScript deletes this value before a start and reads it after the end. A missing or
// empty value lets the operation go on; any text cancels it.
constexpr const char* cResultValue = "InstallResult";

// Set by Install and Cache and cleared by Uninstall before they run or copy anything. It is
// file-wide because the copy handler reports to a plain function, RelayProgress, which has no
// other way to reach the caller's callback.
CopyProgressCallback sProgressCallback = nullptr;
// Each copy's 0 to 100 % is a stretch of the whole operation.
Cmn_String sProgressPrefix;
int32_t sProgressStart = 0;
int32_t sProgressEnd = 100;
// Nothing here sets this back to false, so the answer holds for later operations of the same
// process too.
bool sLicenseAcceptedForAll = false;
LS_InstallerCollection::LicenseWindow sLicenseWindow = nullptr;
LS_InstallerCollection::FailureAlert sFailureAlert = nullptr;
LS_InstallerCollection::EventWait sEventWait = nullptr;

// Maps a percentage of one step to the whole operation, rounding down. In the stretch 50 to 100,
// 15 % gives 50 + 50 * 15 / 100 = 57 and 45 % gives 72; a copy half done within 57 to 72 then
// shows 57 + 15 * 50 / 100 = 64.
int32_t InStretch(int32_t inStart, int32_t inEnd, int32_t inPercent)
{
    return inStart + (inEnd - inStart) * inPercent / 100;
}

// The copy handler's reports as parts of the operation: its failures as they are, its progress
// in the stretch, its messages and its own end never.
void RelayProgress(int32_t inKind, const char* inText, int32_t inValue)
{
    if (!sProgressCallback)
        return;
    // A copy's completion is held back because further steps may follow it; a caller that saw it
    // would take the whole operation for finished. FinishOperation sends the real end.
    if (inKind == eCopyProgress_Failure)
        sProgressCallback(inKind, inText, inValue);
    else if (inKind == eCopyProgress_InProgress)
        sProgressCallback(inKind, (sProgressPrefix + inText).c_str(),
                          InStretch(sProgressStart, sProgressEnd, inValue));
}

// Callers pass temporary strings, so the text pointer is good only during the callback.
void InstallerReport(CopyProgressCallback inCallback, ECopyProgress inKind,
                     const Cmn_String& inText, int32_t inValue)
{
    if (inCallback)
        inCallback(inKind, inText.c_str(), inValue);
}

// The end of an installer's program or of a copy's transfer; the GUI serves its screen meanwhile
// when it said how.
bool WaitForEnd(Plt_Waitable inWaitable)
{
    if (sEventWait)
        return sEventWait(inWaitable);
    return Plt_WaitAny(&inWaitable, 1, kPlt_Infinite) == 0;
}

// A copy the handler took on, carried to its end transfer by transfer: the screen is served while
// each is outstanding. A wait given up cancels the copy.
ECopyProgress CarryCopy(ECopyProgress inProgress)
{
    // Any state but InProgress passes straight through, so callers can hand over the result of a
    // start that failed or finished at once.
    while (inProgress == eCopyProgress_InProgress)
    {
        // Without a transfer outstanding (the screen's serving carried the copy to its end)
        // there is nothing to wait for: the handler tells the end.
        const Plt_Waitable transfer = gIF_CopyHandler->GetAsyncIOHandle();
        if (transfer.mFd >= 0 && !WaitForEnd(transfer))
        {
            Cmn_Assert::FailedVerify(
                "theApp.ProcessMessagesUntilEvent(gIF_CopyHandler->GetAsyncIOHandle())", __FILE__,
                __LINE__);
            // The handler still has the copy in hand when the wait is given up, so it is cancelled
            // before the failure is returned.
            gIF_CopyHandler->Cancel();
            return eCopyProgress_Failure;
        }
        inProgress = gIF_CopyHandler->WaitAndContinue();
    }
    return inProgress;
}

// Merges a folder of the installer into a folder of the console. What a copy that failed at once
// left is taken back only when the destination was not there before: the plug-in folder and the
// program files hold what earlier installs brought.
bool WaitedCopy(const Cmn_String& inSource, const Cmn_String& inDestination)
{
    if (!gIF_CopyHandler)
        return false;
    // Has to be asked before the copy starts, since the copy itself may create the destination.
    const bool existed = Cmn_FS::Exists(inDestination.c_str());
    ECopyProgress progress =
        gIF_CopyHandler->MergeCopy(inSource.c_str(), inDestination.c_str(), &RelayProgress);
    if (!existed)
        progress = FL_Collection::RemoveFailedCopy(inDestination, progress);
    progress = CarryCopy(progress);
    return Cmn_VERIFY(progress == eCopyProgress_Complete);
}

// The text after the n-th "/" (n from 1); empty without it.
Cmn_String AfterSlash(const Cmn_String& inText, int inCount)
{
    // Starts at -1 so that the first search begins at character 0. For "Echo/RUX
    // Plug-Ins/Echo.rvk" a count of 1 gives "RUX Plug-Ins/Echo.rvk" and a count of 2 gives
    // "Echo.rvk".
    int32_t at = -1;
    for (int i = 0; i < inCount; ++i)
        if ((at = inText.Find('/', at + 1)) < 0)
            return Cmn_String();
    return inText.SubString(at + 1, INT32_MAX);
}

// macOS writes such companion files beside the real ones on foreign volumes. "._Echo.rvk" has a
// module's extension and would otherwise be taken for one.
bool IsDotUnderscore(const Cmn_String& inName)
{
    return inName.BeginsWith("._", true);
}

// The first complete module below the folder (ending in "/"): a module with its resource file,
// the folder's own files before its sub-folders. Dot-underscore leftovers are deleted on the way.
bool FindMainFile(const Cmn_String& inFolder, Cmn_String& outMainFile, int32_t inRootLength)
{
    std::vector<FL_DirectoryEntry> entries;
    FL_Collection::ListEntries(inFolder, entries);
    // In the order of their names, as the console's own disks list them: the same installer
    // has the same main module everywhere.
    std::sort(entries.begin(), entries.end(),
              [](const FL_DirectoryEntry& inA, const FL_DirectoryEntry& inB)
              { return inA.mName.Compare(inB.mName, false) < 0; });
    const auto isModule = [](const FL_DirectoryEntry& inEntry)
    {
        return !(inEntry.mAttributes & Plt_File::cAttributeDirectory) &&
               inEntry.mName.EndsWith(".rvk", false);
    };
    // The leftovers go first, whichever module is found.
    for (const FL_DirectoryEntry& entry : entries)
        if (isModule(entry) && IsDotUnderscore(entry.mName))
            FL_Collection::DeleteFromDisk((inFolder + entry.mName).c_str(),
                                          Plt_File::cInvalidAttributes);
    for (const FL_DirectoryEntry& entry : entries)
    {
        if (!isModule(entry) || IsDotUnderscore(entry.mName))
            continue;
        const Cmn_String path = inFolder + entry.mName;
        // Set before the resource file is checked, so after a false return the text may name an
        // incomplete module; callers must go by the result. With the root "D:/Inst/" (8
        // characters), "D:/Inst/Echo/RUX Plug-Ins/Echo.rvk" becomes "Echo/RUX Plug-Ins/Echo.rvk".
        outMainFile = path.SubString(inRootLength, INT32_MAX);
        if (Cmn_FS::IsFile((path + ".rsr").c_str()))
            return true;
    }
    // inRootLength is passed down unchanged, so a module found at any depth is still named
    // relative to the root of the first call.
    for (const FL_DirectoryEntry& entry : entries)
        if ((entry.mAttributes & Plt_File::cAttributeDirectory) &&
            FindMainFile(inFolder + entry.mName + "/", outMainFile, inRootLength))
            return true;
    return false;
}

FL_Object* MakeInstaller(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                         const char* inMainFile)
{
    return new LS_InstallerItem(inFolder, inEntry, inMainFile);
}

using PathSet = std::set<Cmn_String, PathLess>;

// The relative paths below the folder of an installer, "" for the folder itself; nothing when
// the folder is missing.
bool TreeOf(const Cmn_String& inFolder, bool inMayBeMissing, FileMap& outTree)
{
    // An optional folder that is absent counts as success with an empty tree. RemoveFiles uses
    // this for the program files, which not every installer has, but not for the plug-ins.
    if (inMayBeMissing && !Cmn_FS::IsFolder(inFolder))
        return true;
    uint64_t tick = 0;
    return outTree.Build(inFolder, nullptr, tick, nullptr, true);
}

// Whether a folder on the way to the relative path below the root is a symbolic link, which
// could lead the deletion out of the root.
bool PassesALink(const Cmn_String& inRoot, const Cmn_String& inPath)
{
    // Tests each folder above the last component: for "A/B/c.dat" these are "A" and "A/B". A path
    // without "/" has no folder on the way and gives false.
    for (int32_t slash = inPath.Find('/'); slash >= 0; slash = inPath.Find('/', slash + 1))
    {
        Plt_File::EntryInfo info;
        if (Plt_File::GetEntryInfo(
                Cmn_FS::ToSystemPath((inRoot + inPath.Begin(slash)).c_str()).c_str(), false,
                info) &&
            info.mIsLink)
            return true;
    }
    return false;
}

// Deletes the paths to remove that no other installer keeps, contents before their folders.
void DeleteUnkept(const Cmn_String& inRoot, const PathSet& inRemove, const PathSet& inKeep)
{
    // Walks the set backwards, relying on PathLess to sort a folder before its contents:
    // "Echo/a.dat" goes first, then "Echo".
    for (auto path = inRemove.rbegin(); path != inRemove.rend(); ++path)
    {
        // Folders stand in the trees as well, so a folder that another installer also brings is
        // kept together with that installer's files.
        if (inKeep.count(*path))
        {
            Cmn_Trace("keep '%s'\n", path->c_str());
            continue;
        }
        if (PassesALink(inRoot, *path))
        {
            Cmn_Trace("keep '%s' (beyond a symbolic link)\n", path->c_str());
            continue;
        }
        const Cmn_String full = inRoot + *path;
        FL_Collection::DeleteFromDisk(full.c_str(), Plt_File::cInvalidAttributes);
        Cmn_Trace("Delete '%s'\n", full.c_str());
    }
}
} // namespace

LS_InstallerItem::LS_InstallerItem(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                                   const Cmn_String& inMainFile)
    : FL_Collection(inFolder, inEntry), mMainFile(inMainFile)
{
    // inMainFile is relative to the collection: installer, plug-in folder, module. Dropping the
    // first two parts of "Echo/RUX Plug-Ins/Sub/Echo.rvk" leaves "Sub/Echo.rvk", the path relative
    // to the console's plug-in folder, which GetInstallerOfPlugin compares with a plug-in's
    // identification.
    mPluginPath = AfterSlash(mMainFile, 2);
    Cmn_VERIFY(!mPluginPath.IsEmpty());
}

LS_InstallerItem::~LS_InstallerItem() = default;

// The name is the first part of the main file's path, which is the installer's folder as Scan
// found it.
Cmn_String LS_InstallerItem::GetInstallerName() const
{
    const int32_t slash = mMainFile.Find('/');
    if (!Cmn_VERIFY(slash >= 0))
        return mMainFile;
    return mMainFile.SubString(0, slash);
}

Cmn_String LS_InstallerItem::GetMainFilePath() const
{
    // The full path already ends with the installer's own folder, so that first part of mMainFile
    // is dropped before the two are joined.
    return GetFullPath() + AfterSlash(mMainFile, 1);
}

LS_InstallerCollection::LS_InstallerCollection(const Cmn_String& inFolder,
                                               const FL_DirectoryEntry& inEntry, bool inInstalled)
    : LS_Collection(inInstalled ? eLS_CollectionType_InstalledPluginInstaller
                                : eLS_CollectionType_PluginInstaller,
                    nullptr, inFolder, inEntry)
{
    // What makes a folder an installer lies several levels below the collection, so changes
    // further down have to be noticed as well.
    SetWatchSubtree(true);
    mCollections.SetCreator(&MakeInstaller);
}

LS_InstallerCollection::~LS_InstallerCollection()
{
    // The plug-in collection is told first, so that it keeps no installer names from a collection
    // that is going away.
    if (mPluginCollection)
        mPluginCollection->RefreshInstallerNames(nullptr);
    mPluginInstallers.clear();
}

FL_Object* LS_InstallerCollection::FindObject(const char* inName)
{
    return mCollections.FindByName(inName);
}

FL_Collection* LS_InstallerCollection::FindCollection(const char* inName)
{
    return mCollections.FindByName(inName);
}

FL_Object* LS_InstallerCollection::FindUnobserved(const char* inName)
{
    return mUnobserved.FindByName(inName);
}

bool LS_InstallerCollection::Scan()
{
    // A call that comes while a scan is running returns at once with success; the guard resets the
    // flag on leaving.
    if (mScanning)
        return true;
    const ScanGuard guard(mScanning);
    // Start of a mark and sweep: the loop marks the installers that are still there or adds new
    // ones, and the Sweep calls drop those not found again.
    ClearFound();
    const Cmn_String folder = GetFullPath();
    std::vector<FL_DirectoryEntry> entries;
    ListEntries(folder, entries);
    for (const FL_DirectoryEntry& entry : entries)
    {
        Cmn_String mainFile;
        if ((entry.mAttributes & Plt_File::cAttributeDirectory) &&
            FindMainFile(folder + entry.mName + "/" + cPlugInsFolder + "/", mainFile,
                         folder.GetLength()))
            AddOrMark(mCollections, folder, entry, mainFile.c_str());
    }
    mItems.Sweep();
    mCollections.Sweep();
    mUnobserved.Sweep();
    // The table points at installers that the sweep may just have removed. It has to be emptied
    // before the plug-in collection is handed this collection to look up names;
    // GetInstallerOfPlugin fills it again when needed.
    mPluginInstallers.clear();
    if (mPluginCollection)
        mPluginCollection->RefreshInstallerNames(this);
    return true;
}

LS_InstallerItem* LS_InstallerCollection::GetInstallerOfPlugin(LS_PluginItem* inPlugin, int32_t inN)
{
    if (!Cmn_VERIFY(inPlugin != 0))
        return nullptr;
    // Built at the first question after a scan. Keys are lower-case module paths, and one key may
    // have several entries because different installers can bring the same plug-in.
    if (mPluginInstallers.empty())
        for (FL_Collection* object : mCollections)
            if (LS_InstallerItem* installer = object->AsInstaller())
                mPluginInstallers.emplace(
                    FL_Vector<FL_Collection>::Lower(installer->GetPluginPath()), installer);
    auto [first, last] = mPluginInstallers.equal_range(
        FL_Vector<FL_Collection>::Lower(inPlugin->GetIdentification()));
    // inN counts the installers of one plug-in from 0. With two of them, 0 and 1 give an installer
    // and 2 gives null, which is what ends the loop in Uninstall.
    for (int32_t n = 0; first != last; ++first, ++n)
        if (n == inN)
            return first->second;
    return nullptr;
}

void LS_InstallerCollection::LinkPluginCollection(LS_PluginCollection* inPluginCollection)
{
    // The previous plug-in collection is released before the new one is taken, so that it does not
    // go on showing names from here.
    if (mPluginCollection)
        mPluginCollection->RefreshInstallerNames(nullptr);
    mPluginCollection = inPluginCollection;
    if (mPluginCollection)
        mPluginCollection->RefreshInstallerNames(this);
}

bool LS_InstallerCollection::RequireInstalled() const
{
    // Installing and removing work on the console's own collection; one that lists a volume serves
    // only as the source for InstallSelection.
    return Cmn_VERIFY(GetCollectionType() == eLS_CollectionType_InstalledPluginInstaller);
}

// Runs one of the installer's optional programs and waits for it. The file name is put together
// from the arguments: "Install", before and script give "Install_before.bat"; "Uninstall", after
// and program give "Uninstall_after.exe". inPercent is already a position in the whole operation.
// False means that the caller must stop.
bool LS_InstallerCollection::RunInstallerScript(LS_InstallerItem* inInstaller, bool inBefore,
                                                const char* inWord, bool inScript,
                                                int32_t inPercent)
{
    const Cmn_String path = inInstaller->GetFullPath() + inWord +
                            (inBefore ? "_before" : "_after") + (inScript ? ".bat" : ".exe");
    // These programs are optional, so a missing one counts as success.
    if (!Cmn_FS::IsFile(path.c_str()))
        return true;
    const Cmn_String label =
        Cmn_String(inBefore ? "pre" : "post") + "-install " + (inScript ? "script" : "executable");
    if (sProgressCallback)
        sProgressCallback(eCopyProgress_InProgress, label.c_str(), inPercent);
    Cmn_Registry key;
    key.Create(HKEY_CURRENT_USER, cResultKey, eRegistryAccess_AllOperations);
    // An earlier run's verdict must not be read as this one's. The flush comes before the start,
    // so that the deletion is written out before the new process can use the key.
    key.Delete(cResultValue);
    key.Flush();
    // A script is the shell's to read; a program runs itself.
    IPC_RemoteProcess exe;
    const Cmn_String folder = inInstaller->GetFullPath();
    // The path is quoted because installer folders may have spaces in their names. Both kinds
    // start in the installer's folder, so they can use relative paths to their own files.
    if (inScript)
        exe.Start("/bin/sh", Cmn_String("\"") + path + "\"", IPC_RemoteProcess::kCreateNoWindow,
                  folder.c_str());
    else
        exe.Start(path, "", IPC_RemoteProcess::kCreateNoWindow, folder.c_str());
    if (!Cmn_VERIFY(exe.IsValid()))
        return false;
    if (!WaitForEnd(exe.GetProcessHandle()))
        return Cmn_Assert::FailedVerify("theApp.ProcessMessagesUntilEvent(exe.GetProcessHandle())",
                                        __FILE__, __LINE__);
    // The verdict is read only once the process is gone, since it may be written right at its end.
    exe.WaitGone(kPlt_Infinite);
    Cmn_String result;
    if (!key.Read(cResultValue, result) || result.IsEmpty())
        return true;
    Cmn_Trace("Installation cancelled after running %s: '%s'\n", path.c_str(), result.c_str());
    return false;
}

namespace
{
// The installer is outside input: one that lost its complete module since it was listed is
// refused before anything is run or copied.
bool HoldsCompleteModule(const Cmn_String& inFolder)
{
    Cmn_String mainFile;
    // Only the result matters here; the path found is dropped. The search also deletes
    // dot-underscore modules in the folders it visits, so those are not copied along.
    if (FindMainFile(inFolder + cPlugInsFolder + "/", mainFile, inFolder.GetLength()))
        return true;
    Cmn_Trace("'%s' holds no complete plug-in module: it is not installed.\n", inFolder.c_str());
    return false;
}

// Shows the installer's licence, unless every licence was accepted already; false when refused.
bool AcceptLicense(LS_InstallerItem& inInstaller, CopyProgressCallback inCallback,
                   int32_t inPercent)
{
    if (sLicenseAcceptedForAll)
        return true;
    Cmn_String file = inInstaller.GetFullPath() + "License.rtf";
    // The RTF text is preferred and the plain one is the fallback. An installer with neither has
    // nothing to accept and goes on.
    if (!Cmn_FS::IsFile(file.c_str()))
        file = inInstaller.GetFullPath() + "License.txt";
    if (!Cmn_FS::IsFile(file.c_str()))
        return true;
    InstallerReport(inCallback, eCopyProgress_InProgress, "License Agreement", inPercent);
    // Without a window nobody can agree, so the installer is refused rather than installed unseen.
    if (!sLicenseWindow)
    {
        Cmn_Trace("No licence window: the licence of '%s' cannot be accepted.\n",
                  inInstaller.GetInstallerName().c_str());
        return false;
    }
    const auto answer =
        sLicenseWindow(file, Cmn_String("License Agreement for ") + inInstaller.GetInstallerName());
    if (answer == LS_InstallerCollection::eLicenseAnswer_AcceptedForAll)
        sLicenseAcceptedForAll = true;
    return answer != LS_InstallerCollection::eLicenseAnswer_Refused;
}

// Merges one optional folder of the installer into a folder of the console, reporting in the
// stretch.
bool CopyPart(LS_InstallerItem& inInstaller, const char* inPart, const char* inPrefix,
              int32_t inStart, int32_t inEnd, const Cmn_String& inDestination)
{
    // Without a callback RelayProgress returns before it reads these, so they need no values then.
    if (sProgressCallback)
    {
        sProgressPrefix = inPrefix;
        sProgressStart = inStart;
        sProgressEnd = inEnd;
    }
    return WaitedCopy(inInstaller.GetFullPath() + inPart, inDestination);
}

// Imports the installer's registry files with the console's registry tool.
bool ImportRegistryFiles(LS_InstallerItem& inInstaller, CopyProgressCallback inCallback,
                         int32_t inPercent)
{
    std::vector<FL_DirectoryEntry> entries;
    FL_Collection::ListEntries(inInstaller.GetFullPath(), entries);
    bool reported = false;
    for (const FL_DirectoryEntry& entry : entries)
    {
        // Only files directly in the installer's folder are imported; sub-folders are not
        // searched.
        if ((entry.mAttributes & Plt_File::cAttributeDirectory) ||
            !Cmn_FS::MatchesPattern("*.reg", entry.mName.c_str()))
            continue;
        // The exchange makes the step appear once, at the first registry file, and not at all for
        // an installer without any.
        if (!std::exchange(reported, true))
            InstallerReport(inCallback, eCopyProgress_InProgress, "Registry settings...",
                            inPercent);
        IPC_RemoteProcess regedit;
        regedit.StartLocal("kestro-reg", Cmn_String("import \"") + inInstaller.GetFullPath() +
                                             entry.mName + "\"");
        if (!Cmn_VERIFY(regedit.IsValid()))
            return false;
        if (!WaitForEnd(regedit.GetProcessHandle()))
            return Cmn_Assert::FailedVerify(
                "theApp.ProcessMessagesUntilEvent(regedit.GetProcessHandle())", __FILE__, __LINE__);
        // Each import has ended before the next one starts, so two files that set the same value
        // apply in the order of the listing.
        regedit.WaitGone(kPlt_Infinite);
    }
    return true;
}
} // namespace

// Carries out all steps of one installer in a fixed order and stops at the first that fails. What
// was copied by then stays: Cache takes it back with RemoveFiles, ReinstallSelection does not. The
// end is not reported here; the callers do that through FinishOperation.
bool LS_InstallerCollection::Install(LS_InstallerItem* inInstaller, CopyProgressCallback inCallback,
                                     int32_t inStart, int32_t inEnd)
{
    if (!RequireInstalled() || !Cmn_VERIFY(inInstaller != 0))
        return false;
    sProgressCallback = inCallback;
    const auto at = [&](int32_t inPercent)
    {
        return InStretch(inStart, inEnd, inPercent);
    };
    const Cmn_String folder = inInstaller->GetFullPath();
    // Comes before the first script, so an incomplete installer changes nothing on the console.
    if (!HoldsCompleteModule(folder))
        return false;
    InstallerReport(inCallback, eCopyProgress_Message,
                    Cmn_String("Installing ") + inInstaller->GetInstallerName() + " ", -1);
    // The chain stops at the first false: the installer's own checks come first, and the licence
    // is shown only if they let the installation go on. No file has been copied by this point.
    if (!RunInstallerScript(inInstaller, true, "Install", true, at(3)) ||
        !RunInstallerScript(inInstaller, true, "Install", false, at(8)) ||
        !AcceptLicense(*inInstaller, inCallback, at(12)))
        return false;
    Cmn_String destination;
    if (!gLSFolderFinder.FindFolder(destination, eLS_Folder_RUXPlugIns, true))
        return Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(destination, eLS_Folder_RUXPlugIns)", __FILE__, __LINE__);
    if (!CopyPart(*inInstaller, cPlugInsFolder, "Plug-In files: ", at(15), at(45), destination))
        return false;
    if (Cmn_FS::IsFolder(folder + cProgramFilesFolder))
    {
        if (!gLSFolderFinder.FindFolder(destination, eCmn_Folder_ProgramFiles, true))
            return Cmn_Assert::FailedVerify(
                "gLSFolderFinder.FindFolder(destination, eCmn_Folder_ProgramFiles)", __FILE__,
                __LINE__);
        // sProgressEnd still holds the end of the plug-in copy, at(45), so this stretch joins on
        // without a gap. The value is taken before CopyPart overwrites it.
        if (!CopyPart(*inInstaller, cProgramFilesFolder, "additional files: ", sProgressEnd, at(65),
                      destination))
            return false;
    }
    if (Cmn_FS::IsFolder(folder + "Presets"))
    {
        InstallerReport(inCallback, eCopyProgress_InProgress, "Factory presets...", at(75));
        if (!LS_EffectPresetCollection::ImportPresets((folder + "Presets/").c_str(), nullptr,
                                                      false))
            return Cmn_Assert::FailedVerify("LS_EffectPresetCollection::ImportPresets(source)",
                                            __FILE__, __LINE__);
    }
    if (Cmn_FS::IsFolder(folder + "Thumbnails"))
    {
        if (!gLSFolderFinder.FindFolder(destination, eLS_Folder_PI_Icons, true))
            return Cmn_Assert::FailedVerify(
                "gLSFolderFinder.FindFolder(destination, eLS_Folder_PI_Icons)", __FILE__, __LINE__);
        if (!CopyPart(*inInstaller, "Thumbnails", "thumbnails: ", at(76), at(84), destination))
            return false;
    }
    // The programs that run after an installation rely on its files and registry settings, so they
    // come last and are skipped when an import fails.
    return ImportRegistryFiles(*inInstaller, inCallback, at(85)) &&
           RunInstallerScript(inInstaller, false, "Install", true, at(90)) &&
           RunInstallerScript(inInstaller, false, "Install", false, at(95));
}

// Copies an installer from a volume into this collection and installs it from there, which leaves
// the copy for a later reinstall or uninstall. When the installation fails, both its files and the
// copy are removed again.
bool LS_InstallerCollection::Cache(LS_InstallerItem* inInstaller, CopyProgressCallback inCallback,
                                   int32_t inStart, int32_t inEnd)
{
    if (!RequireInstalled() || !Cmn_VERIFY(inInstaller != 0) || !gIF_CopyHandler)
        return false;
    sProgressCallback = inCallback;
    const auto at = [&](int32_t inPercent)
    {
        return InStretch(inStart, inEnd, inPercent);
    };
    const Cmn_String source = inInstaller->GetFullPath();
    if (!HoldsCompleteModule(source))
        return false;
    if (inCallback)
    {
        inCallback(eCopyProgress_Message,
                   (Cmn_String("Caching ") + inInstaller->GetInstallerName() + " ").c_str(), -1);
        // The copy fills the stretch from 2 to 50 % and the installation the rest. For the second
        // of two selected installers (50 to 100) the copy runs from 51 to 75 and Install from 75
        // to 100.
        sProgressPrefix = "Installer files: ";
        sProgressStart = at(2);
        sProgressEnd = at(50);
    }
    const Cmn_String destination = GetFullPath() + inInstaller->GetName() + "/";
    // The handler collects the sources between this call and ExecuteMultiCopy, so each early
    // return in between has to cancel the job it leaves behind.
    if (gIF_CopyHandler->BeginMultiExactCopy(source.c_str(), destination.c_str(), &RelayProgress) !=
        eCopyProgress_InProgress)
    {
        gIF_CopyHandler->Cancel();
        return false;
    }
    std::vector<FL_DirectoryEntry> entries;
    if (!ListEntries(source, entries))
    {
        gIF_CopyHandler->Cancel();
        return false;
    }
    for (const FL_DirectoryEntry& entry : entries)
    {
        // What the studio software and the reader need stays on the volume.
        if ((entry.mAttributes & Plt_File::cAttributeDirectory) &&
            (entry.mName.Equal("Documentation", false) || entry.mName.Equal("Trackmill", false)))
            continue;
        if (gIF_CopyHandler->AddToMultiCopy((source + entry.mName).c_str(), false) !=
            eCopyProgress_InProgress)
        {
            gIF_CopyHandler->Cancel();
            return false;
        }
    }
    const ECopyProgress progress = CarryCopy(gIF_CopyHandler->ExecuteMultiCopy());
    // Runs whatever the copy's outcome: a partial copy that already holds a complete module gets
    // listed too, and can then be removed below.
    Scan();
    FL_Collection* found = FindCollection(inInstaller->GetName().c_str());
    LS_InstallerItem* cached = found ? found->AsInstaller() : nullptr;
    if (progress == eCopyProgress_Complete && cached)
    {
        // Works on the copy, not on inInstaller, so the programs and files used are those that
        // stay on the console.
        if (Install(cached, inCallback, at(50), inEnd))
        {
            FinishOperation(inCallback);
            return true;
        }
        // Has to come before the copy is deleted: RemoveFiles learns what to remove from the
        // installer's own file tree.
        RemoveFiles(cached, nullptr);
    }
    if (cached)
    {
        InstallerReport(inCallback, eCopyProgress_Message, "Removing Installer...", -1);
        cached->Delete(nullptr, false);
        InstallerReport(inCallback, eCopyProgress_Complete, "Installer Removed.", -1);
        Scan();
    }
    return false;
}

// Calls inInstall for each selected installer with an equal share of the progress. Three of them
// get 0 to 33, 33 to 66 and 66 to 100. An empty selection skips the loop, so nothing is divided by
// zero, and an entry that is no installer is passed over though its share still counts.
template <class F>
void LS_InstallerCollection::ForEachSelected(FL_Vector<FL_Collection>& inList, F inInstall)
{
    // The installs change the lists: the selection is taken first.
    std::vector<LS_InstallerItem*> selected;
    for (size_t i = inList.FirstSelected(); i < inList.size(); i = inList.NextSelected(i))
        selected.push_back(inList[i]->AsInstaller());
    const int32_t count = int32_t(selected.size());
    for (int32_t k = 0; k < count; ++k)
        if (Cmn_VERIFY(selected[size_t(k)] != 0))
            inInstall(*selected[size_t(k)], 100 * k / count, 100 * (k + 1) / count);
}

bool LS_InstallerCollection::InstallSelection(LS_InstallerCollection* inInstallerCollection,
                                              CopyProgressCallback inCallback)
{
    if (!RequireInstalled())
        return false;
    if (!Cmn_VERIFY(inInstallerCollection != 0 && inInstallerCollection->GetCollectionType() ==
                                                      eLS_CollectionType_PluginInstaller))
        return false;
    // While this is set, FinishOperation stays silent, so each Cache call ends without announcing
    // the end of the batch. The old value is kept so that an outer batch is not ended by an inner
    // one.
    const bool wasRunning = std::exchange(mBatchRunning, true);
    std::vector<Cmn_String> failed;
    ForEachSelected(inInstallerCollection->mCollections,
                    [&](LS_InstallerItem& inInstaller, int32_t inStart, int32_t inEnd)
                    {
                        // A failure is noted by name and the next installer still gets its turn.
                        if (!Cache(&inInstaller, inCallback, inStart, inEnd))
                            failed.push_back(inInstaller.GetInstallerName());
                    });
    ReportFailures("Plug-In Install Failed", "install", failed);
    // Restored before FinishOperation, which would otherwise return without reporting the end. The
    // result true says that the batch ran, not that each installer succeeded; failures are told
    // through ReportFailures.
    mBatchRunning = wasRunning;
    FinishOperation(inCallback);
    return true;
}

bool LS_InstallerCollection::ReinstallSelection(CopyProgressCallback inCallback)
{
    if (!RequireInstalled())
        return false;
    const bool wasRunning = std::exchange(mBatchRunning, true);
    std::vector<Cmn_String> failed;
    ForEachSelected(mCollections,
                    [&](LS_InstallerItem& inInstaller, int32_t inStart, int32_t inEnd)
                    {
                        InstallerReport(
                            inCallback, eCopyProgress_Message,
                            Cmn_String("Reinstalling ") + inInstaller.GetInstallerName() + ":", -1);
                        // The installer already lies in this collection, so nothing is cached, and
                        // its copy stays even when the installation fails.
                        if (!Install(&inInstaller, inCallback, inStart, inEnd))
                            failed.push_back(inInstaller.GetInstallerName());
                    });
    ReportFailures("Plug-In Reinstall Failed", "reinstall", failed);
    mBatchRunning = wasRunning;
    FinishOperation(inCallback);
    return true;
}

void LS_InstallerCollection::SetLicenseWindow(LicenseWindow inWindow)
{
    // Applies to the whole process. With null, an installer that has a licence file is refused
    // unless all licences were accepted before.
    sLicenseWindow = inWindow;
}

void LS_InstallerCollection::SetFailureAlert(FailureAlert inAlert)
{
    // With null, failures are only written to the trace.
    sFailureAlert = inAlert;
}

void LS_InstallerCollection::SetEventWait(EventWait inWait)
{
    // With null, WaitForEnd blocks the calling thread until the process or transfer has ended.
    sEventWait = inWait;
}

bool LS_InstallerCollection::Uninstall(LS_PluginItem* inPlugin)
{
    // The callback of an earlier installation may still be stored, and RunInstallerScript would
    // report to it.
    sProgressCallback = nullptr;
    if (!RequireInstalled() || !Cmn_VERIFY(inPlugin != 0))
        return false;
    // A plug-in that no listed installer brings has no programs to run and no file tree to
    // compare, so it deletes its own files.
    if (!GetInstallerOfPlugin(inPlugin, 0))
        return inPlugin->DeleteFiles();
    // One plug-in may have several installers. The scripts of all of them run first, then their
    // programs, and the first refusal ends the whole uninstall; before the removal this means that
    // RemoveFiles has deleted nothing yet.
    const auto runAll = [&](bool inBefore)
    {
        for (const bool script : {true, false})
            for (int32_t n = 0; LS_InstallerItem* installer = GetInstallerOfPlugin(inPlugin, n);
                 ++n)
                if (!RunInstallerScript(installer, inBefore, "Uninstall", script, 0))
                    return false;
        return true;
    };
    if (!runAll(true))
        return false;
    if (!RemoveFiles(nullptr, inPlugin->GetIdentification().c_str()))
        return Cmn_Assert::FailedVerify("RemoveFiles(0, inPlugin->GetIdentification())", __FILE__,
                                        __LINE__);
    // RemoveFiles deletes from the console's folders and leaves the installers themselves in
    // place, so their closing programs can still be found and run.
    if (!runAll(false))
        return false;
    FinishOperation(nullptr);
    return true;
}

bool LS_InstallerCollection::Uninstall(LS_InstallerItem* inInstaller)
{
    sProgressCallback = nullptr;
    if (!RequireInstalled() || !Cmn_VERIFY(inInstaller != 0))
        return false;
    for (const bool script : {true, false})
        if (!RunInstallerScript(inInstaller, true, "Uninstall", script, 0))
            return false;
    // The module of this installer may come from another one too; what that one brings is kept.
    if (!RemoveFiles(inInstaller, nullptr))
        return Cmn_Assert::FailedVerify("RemoveFiles(inInstaller)", __FILE__, __LINE__);
    for (const bool script : {true, false})
        if (!RunInstallerScript(inInstaller, false, "Uninstall", script, 0))
            return false;
    FinishOperation(nullptr);
    return true;
}

bool LS_InstallerCollection::UninstallSelection(LS_PluginCollection* inPluginCollection)
{
    if (!RequireInstalled() || !Cmn_VERIFY(inPluginCollection != 0))
        return false;
    const bool wasRunning = std::exchange(mBatchRunning, true);
    std::vector<Cmn_String> failed;
    // The uninstalls change the plug-ins' list: the selection is taken first.
    std::vector<LS_PluginItem*> selected;
    FL_Vector<FL_Item>& items = inPluginCollection->mItems;
    for (size_t i = items.FirstSelected(); i < items.size(); i = items.NextSelected(i))
    {
        LS_PluginItem* plugin = items[i]->AsPlugin();
        if (Cmn_VERIFY(plugin != 0))
            selected.push_back(plugin);
    }
    // A plug-in that cannot be removed does not stop the others.
    for (LS_PluginItem* plugin : selected)
        if (!Uninstall(plugin))
            failed.push_back(plugin->GetDisplayName());
    ReportFailures("Plug-In Uninstall Failed", "uninstall", failed);
    mBatchRunning = wasRunning;
    FinishOperation(nullptr);
    return true;
}

// Deletes from the console what the chosen installers brought and no remaining one needs. Each
// listed installer's tree goes into a remove or a keep set, and only then is anything deleted. If
// two installers bring "Common/util.dat" and one is removed, the file is in both sets and stays.
bool LS_InstallerCollection::RemoveFiles(LS_InstallerItem* inInstaller,
                                         const char* inPluginMainFile)
{
    // Exactly one of the two.
    if ((inInstaller == nullptr) == (inPluginMainFile == nullptr))
        return Cmn_Assert::FailedVerify("inInstaller == 0 && inPluginMainFile != 0 || "
                                        "inInstaller != 0 && inPluginMainFile == 0",
                                        __FILE__, __LINE__);
    PathSet removePlugIns, keepPlugIns, removePrograms, keepPrograms;
    for (FL_Collection* object : mCollections)
    {
        LS_InstallerItem* installer = object->AsInstaller();
        if (!installer)
            continue;
        FileMap thisInstaller;
        if (!TreeOf(installer->GetFullPath() + cPlugInsFolder, false, thisInstaller))
        {
            Cmn_Assert::FailedVerify("thisInstaller.Build(path, 0, nextUpdate, 0)", __FILE__,
                                     __LINE__);
            continue;
        }
        // Given an installer, only that one matches. Given a plug-in's main file, each installer
        // that brings this module matches, so none of them keeps the files alive.
        const bool target =
            inInstaller
                ? installer->GetIdentification().Equal(inInstaller->GetIdentification(), false)
                : installer->GetPluginPath().Equal(inPluginMainFile, false);
        PathSet& plugIns = target ? removePlugIns : keepPlugIns;
        for (const auto& entry : thisInstaller.mEntries)
            plugIns.insert(entry.first);
        // The main module goes in either form; the others only as the installer brings them.
        const Cmn_String& main = installer->GetPluginPath();
        // Cuts the four characters of the extension: "Echo.rvk" also puts "Echo.rvq" on the list.
        if (target && main.EndsWith(".rvk", true))
            removePlugIns.insert(main.SubString(0, main.GetLength() - 4) + ".rvq");
        FileMap programs;
        if (TreeOf(installer->GetFullPath() + cProgramFilesFolder, true, programs))
            for (const auto& entry : programs.mEntries)
                (target ? removePrograms : keepPrograms).insert(entry.first);
    }
    // The empty path stands for the root of a tree. Left in, it would name the console's plug-in
    // or program files folder itself for deletion whenever no other installer keeps it.
    removePlugIns.erase(Cmn_String());
    removePrograms.erase(Cmn_String());
    Cmn_String path;
    if (!gLSFolderFinder.FindFolder(path, eLS_Folder_RUXPlugIns, true))
        return Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eLS_Folder_RUXPlugIns)",
                                        __FILE__, __LINE__);
    DeleteUnkept(path, removePlugIns, keepPlugIns);
    if (!gLSFolderFinder.FindFolder(path, eCmn_Folder_ProgramFiles, true))
        return Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(path, eCmn_Folder_ProgramFiles)", __FILE__, __LINE__);
    DeleteUnkept(path, removePrograms, keepPrograms);
    return true;
}

// Reports the end of an operation once: single operations report here directly, while those within
// a batch are held back until the batch has cleared its flag.
void LS_InstallerCollection::FinishOperation(CopyProgressCallback inCallback)
{
    if (mBatchRunning || !inCallback)
        return;
    inCallback(eCopyProgress_InProgress, "Complete", 100);
    // With a null argument this flushes all open output streams, so buffered output is written
    // before the caller learns of the end.
    std::fflush(nullptr);
    inCallback(eCopyProgress_Complete, "Complete", -1);
}

Cmn_String LS_InstallerCollection::FailedListText(const std::vector<Cmn_String>& inNames)
{
    if (inNames.empty())
        return Cmn_String();
    Cmn_String text = inNames.size() >= 2 ? "plug-ins " : "plug-in ";
    text += inNames.front();
    // Stops before the last name, which is joined with "and" below. The results read "plug-in A",
    // "plug-ins A and B" and "plug-ins A, B and C".
    for (size_t i = 1; i + 1 < inNames.size(); ++i)
        text += Cmn_String(", ") + inNames[i];
    if (inNames.size() >= 2)
        text += Cmn_String(" and ") + inNames.back();
    return text;
}

void LS_InstallerCollection::ReportFailures(const char* inTitle, const char* inOperation,
                                            const std::vector<Cmn_String>& inNames)
{
    if (inNames.empty())
        return;
    // Two failed installs give "The install of the plug-ins A and B failed." An empty list has
    // returned above, so the sentence has at least one name.
    const Cmn_String text =
        Cmn_String("The ") + inOperation + " of the " + FailedListText(inNames) + " failed.";
    Cmn_Trace("%s: %s\n", inTitle, text.c_str());
    if (sFailureAlert)
        sFailureAlert(inTitle, text);
}
