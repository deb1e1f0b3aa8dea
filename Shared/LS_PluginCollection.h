// The plug-ins installed in the audio engine's plug-in folder: one item per module file (".rvk"
// enabled, ".rvq" disabled, with sub-folders at any depth), each filed under its path below the
// folder in the enabled form and named after the installers that brought it. Plug-ins are
// enabled and disabled by renaming their module files, and deleted with their resource files.
// The collection owns the installed installers and keeps the names in step with them. All on
// the GUI's main thread.
#pragma once

#include "Shared/LS_InstallerCollection.h"

// One row of the plug-in compatibility database: a module (by its file name without extension)
// below whose minimum version the user is advised to update, with the advice and its page.
struct LS_PluginUpdateInfo
{
    Cmn_String mFileName;
    Cmn_String mMinimumVersion;
    Cmn_String mMessage;
    Cmn_String mPage;
};

class LS_PluginItem : public FL_Item
{
public:
    // inIdentification: the module's path below the plug-in folder, ending in ".rvk".
    LS_PluginItem(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                  const Cmn_String& inIdentification);
    ~LS_PluginItem() override;

    LS_PluginItem* AsPlugin() override { return this; }
    Cmn_String GetTypeName() const override { return "Plugin"; }
    Cmn_String GetIdentification() const override { return mIdentification; }
    bool Rename(const char* inNewName) override;
    // A module enabled or disabled outside the program takes its mark along.
    void Update(const FL_DirectoryEntry& inEntry) override;

    // The module file's state: its extension is the enabled one.
    bool IsEnabled() const;
    bool IsMarkedEnabled() const { return mEnabled; }
    void MarkEnabled(bool inEnable);
    // The installers' names, else the module's name.
    Cmn_String GetDisplayName() const;
    int32_t GetInstallerCount() const { return mInstallerCount; }
    void RefreshDisplayName(LS_InstallerCollection* inInstallers);
    // The module in both forms and its resource file; true when a module form and the resource
    // file went.
    bool DeleteFiles();
    // The advice for this module (LookUpPluginUpdate of its path).
    const LS_PluginUpdateInfo* CheckForUpdate(Cmn_String& outProductVersion,
                                              Cmn_String& outFileVersion, Cmn_String& outCompany,
                                              Cmn_String& outPage, bool& outCritical);
    // The module's version texts and the record that advises an update of it (null: none,
    // critical or recommended); the page where updates are found, the database's default page
    // when the module has none. The database is the file "KestroPlugInCompatDataBase.pidb"
    // beside the programs when it is one of this software's, else the built-in tables; it is
    // loaded at the first look-up.
    static const LS_PluginUpdateInfo* LookUpPluginUpdate(const char* inPath,
                                                         Cmn_String& outProductVersion,
                                                         Cmn_String& outFileVersion,
                                                         Cmn_String& outCompany,
                                                         Cmn_String& outPage, bool& outCritical);

private:
    Cmn_String mIdentification;
    Cmn_String mDisplayName;
    bool mEnabled;
    int32_t mInstallerCount = 0;
};

class LS_PluginCollection : public LS_Collection
{
public:
    // The installed installers are made and linked; "RUXPLUGINSFOLDER" names the plug-in folder
    // to the programs started from here.
    LS_PluginCollection(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry);
    ~LS_PluginCollection() override;

    FL_Object* FindObject(const char* inName) override;
    FL_Collection* FindCollection(const char*) override { return nullptr; }
    FL_Item* FindItem(const char* inName) override;
    FL_Object* FindUnobserved(const char* inName) override;
    // The installers' and its own; true when both started.
    bool StartLiveUpdate() override;
    bool StopLiveUpdate() override;
    // Walks the plug-in folder and its sub-folders for modules.
    bool Scan() override;

    LS_InstallerCollection* GetInstallers() const { return mInstallers; }
    bool IsEnabledOnDisk(size_t inIndex);
    bool IsMarkedEnabled(size_t inIndex);
    bool MarkEnabled(size_t inIndex, bool inEnable);
    // Renames every module whose mark differs from its file.
    void ApplyEnabledStates();
    void RevertEnabledStates();
    void RefreshInstallerNames(LS_InstallerCollection* inInstallers);

private:
    LS_PluginItem* PluginAt(size_t inIndex);
    void ScanFolder(const Cmn_String& inFolder, int32_t inRootLength);

    LS_InstallerCollection* mInstallers = nullptr;
};
