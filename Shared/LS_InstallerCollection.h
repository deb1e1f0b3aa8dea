// Plug-in installers: folders whose "RUX Plug-Ins" sub-folder holds at least one plug-in module
// with its resource file, found on a volume (the available installers) or copied into the
// console's "Plug-In Installers" folder (the installed ones). The installed installers name the
// plug-ins they bring, run their scripts around an uninstall and have their files removed again,
// keeping every file that another installed installer also brings. All on the GUI's main thread.
#pragma once

#include "Platform/Plt_Wait.h"
#include "Shared/LS_Collection.h"

#include <map>
#include <vector>

class LS_PluginCollection;
class LS_PluginItem;

// One installer folder; listed under its main module's path below the installers folder.
class LS_InstallerItem : public FL_Collection
{
public:
    // inMainFile: "<installer folder>/RUX Plug-Ins/<module path>".
    LS_InstallerItem(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                     const Cmn_String& inMainFile);
    ~LS_InstallerItem() override;

    LS_InstallerItem* AsInstaller() override { return this; }
    Cmn_String GetTypeName() const override { return "Installer"; }
    Cmn_String GetIdentification() const override { return mMainFile; }

    // The installer folder's name.
    Cmn_String GetInstallerName() const;
    // The main module's full path inside the installer.
    Cmn_String GetMainFilePath() const;
    // The main module's path below the plug-in folder once installed ("Sub/Delay.rvk").
    const Cmn_String& GetPluginPath() const { return mPluginPath; }

private:
    Cmn_String mMainFile;
    Cmn_String mPluginPath;
};

class LS_InstallerCollection : public LS_Collection
{
public:
    LS_InstallerCollection(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry,
                           bool inInstalled);
    ~LS_InstallerCollection() override;

    FL_Object* FindObject(const char* inName) override;
    FL_Collection* FindCollection(const char* inName) override;
    FL_Item* FindItem(const char*) override { return nullptr; }
    FL_Object* FindUnobserved(const char* inName) override;
    // Lists the folders that hold a complete module; then the linked plug-ins are named anew.
    bool Scan() override;

    // The n-th installer (from 0) that brings the plug-in; null past the last.
    LS_InstallerItem* GetInstallerOfPlugin(LS_PluginItem* inPlugin, int32_t inN);
    // Unlinks the plug-in collection linked before (its names fall back to the modules') and
    // links this one (null: none), whose plug-ins are then named after their installers.
    void LinkPluginCollection(LS_PluginCollection* inPluginCollection);

    // Installs one installer of this collection: its scripts, its licence, then its plug-ins,
    // program files, presets, thumbnails and registry settings; reports in the stretch from
    // inStart to inEnd percent. Stops at the first step that fails, leaving what was done.
    bool Install(LS_InstallerItem* inInstaller, CopyProgressCallback inCallback, int32_t inStart,
                 int32_t inEnd);
    // Copies an available installer into this collection and installs the copy; what a failure
    // left is removed again.
    bool Cache(LS_InstallerItem* inInstaller, CopyProgressCallback inCallback, int32_t inStart,
               int32_t inEnd);
    // Caches and installs every selected installer of an available-installer collection, or
    // installs this collection's selected installers again.
    bool InstallSelection(LS_InstallerCollection* inInstallerCollection,
                          CopyProgressCallback inCallback);
    bool ReinstallSelection(CopyProgressCallback inCallback);
    // Uninstalls one plug-in: its installers' uninstall scripts around the removal of the files
    // they bring; a plug-in that no installer brings loses its module and resource file.
    bool Uninstall(LS_PluginItem* inPlugin);
    // Uninstalls one installer's files between its uninstall scripts.
    bool Uninstall(LS_InstallerItem* inInstaller);
    // Uninstalls every selected plug-in; one alert names those that failed.
    bool UninstallSelection(LS_PluginCollection* inPluginCollection);
    // Deletes the installed files of one installer, or of every installer of the plug-in whose
    // path below the plug-in folder is given, keeping those that another installer brings.
    bool RemoveFiles(LS_InstallerItem* inInstaller, const char* inPluginMainFile);

    // Runs "<word>_before" or "_after" with ".bat" or ".exe" of the installer when it has that
    // script; false when it cannot be run or leaves a non-empty "InstallResult".
    static bool RunInstallerScript(LS_InstallerItem* inInstaller, bool inBefore, const char* inWord,
                                   bool inScript, int32_t inPercent);
    // The end of an operation, unless a selection is under way.
    void FinishOperation(CopyProgressCallback inCallback);
    // "plug-in Delay", "plug-ins Delay and Echo", "plug-ins Delay, Echo and Flanger".
    static Cmn_String FailedListText(const std::vector<Cmn_String>& inNames);

    // The answers of the licence window: refused, accepted, accepted for every installer.
    enum ELicenseAnswer : int32_t
    {
        eLicenseAnswer_Refused = 0,
        eLicenseAnswer_Accepted = 1,
        eLicenseAnswer_AcceptedForAll = 2,
    };
    // The window that shows a licence file under a title and waits for the answer.
    using LicenseWindow = ELicenseAnswer (*)(const Cmn_String& inFile, const Cmn_String& inTitle);
    static void SetLicenseWindow(LicenseWindow inWindow);
    // The alert that names the failed members of a selection (null: the run log alone).
    using FailureAlert = void (*)(const Cmn_String& inTitle, const Cmn_String& inText);
    static void SetFailureAlert(FailureAlert inAlert);
    // Waits for the end of an installer's program or of a copy's transfer, serving the screen
    // meanwhile; false when the wait was given up (null: a plain wait).
    using EventWait = bool (*)(Plt_Waitable inWaitable);
    static void SetEventWait(EventWait inWait);

private:
    bool RequireInstalled() const;
    // A selection's walk over its members, k of n, each reporting in its stretch.
    template <class F> void ForEachSelected(FL_Vector<FL_Collection>& inList, F inInstall);
    // Reports the failed members of a selection.
    static void ReportFailures(const char* inTitle, const char* inOperation,
                               const std::vector<Cmn_String>& inNames);

    std::multimap<Cmn_String, LS_InstallerItem*> mPluginInstallers;
    LS_PluginCollection* mPluginCollection = nullptr;
    bool mBatchRunning = false;
};
