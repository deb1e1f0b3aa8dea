// The questions before a batch of plug-in installers is installed: it walks the selected
// installers in order and stops at each one that would install a plug-in older than its critical
// update ("Confirm Plug-In Install") or older than the one installed ("Confirm Plug-In
// Downgrade"), with Cancel, Skip (two or more selected) and Install; then it installs what stayed
// selected with the plug-in racks off. Alt held when the batch starts, or with Install, asks no
// more downgrade questions for the rest of the batch. Main thread only.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include <functional>

class FL_Collection;
class LS_InstallerCollection;
class LS_InstallerItem;
class LS_PluginCollection;

class GUI_InstallConfirmAlert : public GUI_Alert
{
public:
    GUI_InstallConfirmAlert();

    // inInstallers: a drive's installers, or null to install the cache's selection again.
    void Start(LS_InstallerCollection* inInstallers, LS_InstallerCollection* inInstalledInstallers,
               LS_PluginCollection* inInstalledPlugins, CopyProgressCallback inCallback);
    // Ends the batch: the collections are forgotten.
    void Forget();
    bool IsRunning() const { return mInstalledInstallers != nullptr; }
    // Set while the alert deselects a skipped installer itself.
    bool IsDeselecting() const { return mSelfDeselecting; }
    const Cmn_String& GetWarningText() const { return mWarningText; }
    // Runs after every install of a batch (the lists follow the files).
    void SetAfterInstall(std::function<void()> inAfterInstall)
    {
        mAfterInstall = std::move(inAfterInstall);
    }

    void OnFarLeftButton() override; // Cancel
    void OnLeftButton() override;    // Skip
    void OnRightButton() override;   // Install, Install Anyway

private:
    // The collection the batch runs over.
    LS_InstallerCollection* Batch() const;
    // From the selected installer after the current one (or the first): asks, or installs.
    void Process(bool inFromFirst);
    // Asks about one installer; false when it needs no question.
    bool Ask(LS_InstallerItem& inInstaller);
    void InstallBatch();
    void CloseAndRedraw();

    LS_InstallerCollection* mInstallers = nullptr;
    LS_InstallerCollection* mInstalledInstallers = nullptr;
    LS_PluginCollection* mInstalledPlugins = nullptr;
    CopyProgressCallback mCallback = nullptr;
    size_t mCurrentIndex = 0;
    bool mCheckDowngrades = true;
    Cmn_String mWarningText;
    bool mSelfDeselecting = false;
    std::function<void()> mAfterInstall;
};
