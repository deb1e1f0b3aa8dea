// The console's typed collections: a folder collection that knows which kind of files it holds
// (shows, history, presets, route maps, scripts, console backups, plug-ins, installers), finds
// its folder through the console's folder finder on the console's own disk or inside one console
// folder of another volume, opens one sub-folder at a time as a second collection filtered to the
// kind's files, and backs the console's user data up to a volume and brings it back. All on the
// GUI's main thread.
#pragma once

#include "Filing/FL_Partition.h"

#include <cstdint>

class LS_InstallerCollection;
class LS_PluginCollection;

enum ELS_CollectionType : int32_t
{
    eLS_CollectionType_Show = 0,
    eLS_CollectionType_History = 1,
    eLS_CollectionType_EffectPreset = 2,
    eLS_CollectionType_ScopeSet = 3,
    eLS_CollectionType_InputChannelPreset = 4,
    eLS_CollectionType_RouteMap = 5,
    eLS_CollectionType_Script = 6,
    eLS_CollectionType_Console = 7,
    eLS_CollectionType_Plugin = 8,
    eLS_CollectionType_PluginInstaller = 9,
    eLS_CollectionType_InstalledPluginInstaller = 10,
};
static_assert(sizeof(ELS_CollectionType) == 4);

class LS_Collection : public FL_Collection
{
public:
    // A folder of the kind; with a volume, the collection keeps its own copy of it (root and
    // label, no identity, no drive kind).
    LS_Collection(ELS_CollectionType inCollectionType, const FL_Partition* inPartition,
                  const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry);
    ~LS_Collection() override;

    // Releases the open sub-folder first.
    void Destroy() override;
    // Itself, then the open sub-folder; true when both succeeded.
    bool StartLiveUpdate() override;
    // The open sub-folder, then itself; true when its own monitor ran and the sub-folder's ran
    // or there is none.
    bool StopLiveUpdate() override;
    // Opens the sub-folder at the index as the open sub-folder, filtered to the kind's files:
    // the same one again keeps its objects and observers; an index without a sub-folder releases
    // it and gives null. Neither scanned nor monitored here.
    virtual FL_Collection* SelectSubCollection(int32_t inIndex);
    virtual void ReleaseSubCollection();

    ELS_CollectionType GetCollectionType() const { return mCollectionType; }
    FL_Partition* GetPartition() const { return mPartition; }
    FL_Collection* GetSubCollection() const { return mSubCollection; }
    // Two-way sync of this collection's folder with another of the same kind.
    ECopyProgress SyncTo(LS_Collection* inCollection, CopyProgressCallback inCallback);
    using FL_Collection::SyncTo;

    // The kind's file suffix with its dot (".kro"); null for a kind that lists all files.
    static const char* GetSuffix(ELS_CollectionType inCollectionType);

    // The factories give a new collection, to be ended with Destroy(), or null; none scans. Kinds
    // 0 to 6: on the console's own disk without a console collection, else inside the folder of
    // its console at the index (an index without one: the default console's folder); the preset
    // arguments name the plug-in of an effect-preset collection.
    static LS_Collection* Create(ELS_CollectionType inCollectionType,
                                 LS_Collection* inConsoleCollection, int32_t inIndex,
                                 const char* inPresetText, uint32_t inPresetArg1,
                                 uint32_t inPresetArg2);
    // The console folders that a volume holds; makes the volume's product and consoles folders.
    static LS_Collection* CreateConsoleCollection(const FL_Partition* inPartition);
    // The plug-ins of the audio engine's plug-in folder, with their installed installers.
    static LS_PluginCollection* CreatePluginCollection();
    // The installers of a volume's "TDM Plug-Ins" folder (null: the console's disk's).
    static LS_InstallerCollection* CreatePluginInstallerCollection(const FL_Partition* inPartition);
    // The installers cached in the console's "Plug-In Installers" folder.
    static LS_InstallerCollection* CreateInstalledPluginInstallerCollection();

    // Copies of the console's user data to and from a console folder on the console
    // collection's volume (only the settings file with inSettingsOnly), and a two-way sync of a
    // backup with the user data. A failure has been traced and reported to the callback.
    static ECopyProgress BackupConsole(LS_Collection* inConsoleCollection, const char* inName,
                                       bool inSettingsOnly, CopyProgressCallback inCallback);
    static ECopyProgress RestoreConsole(LS_Collection* inConsoleCollection, int32_t inIndex,
                                        bool inSettingsOnly, CopyProgressCallback inCallback);
    static ECopyProgress SyncFromBackup(LS_Collection* inConsoleCollection, int32_t inIndex,
                                        CopyProgressCallback inCallback);

protected:
    ELS_CollectionType mCollectionType;
    FL_Partition* mPartition = nullptr;
    FL_Collection* mSubCollection = nullptr;
};
