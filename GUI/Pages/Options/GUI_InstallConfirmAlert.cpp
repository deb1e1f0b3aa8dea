/*
 * Walks through the selected installers, asks about each one that has a critical update or would
 * replace a newer plug-in, and installs what is still selected at the end. Start sets up the
 * batch, and Process runs until Ask opens a question, then returns. The buttons carry on from
 * mCurrentIndex, with Skip deselecting that installer first, or drop the batch. Nothing is
 * installed until the last question has been answered, and the list's own selection records what
 * to install.
 */
#include "GUI/Pages/Options/GUI_InstallConfirmAlert.h"

#include "GUI/Pages/Options/GUI_PlugInRacks.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Version.h"
#include "Shared/LS_PluginCollection.h"

GUI_InstallConfirmAlert::GUI_InstallConfirmAlert() : GUI_Alert(2, "Alert", "", "", "OK") {}

LS_InstallerCollection* GUI_InstallConfirmAlert::Batch() const
{
    // Without a separate list of installers the batch is the installed ones themselves, which are
    // then reinstalled. Null means that no batch is running.
    return mInstallers != nullptr ? mInstallers : mInstalledInstallers;
}

void GUI_InstallConfirmAlert::Forget()
{
    mInstallers = nullptr;
    mInstalledInstallers = nullptr;
    mInstalledPlugins = nullptr;
}

void GUI_InstallConfirmAlert::Start(LS_InstallerCollection* inInstallers,
                                    LS_InstallerCollection* inInstalledInstallers,
                                    LS_PluginCollection* inInstalledPlugins,
                                    CopyProgressCallback inCallback)
{
    // Closes a question still open from an earlier batch, so that its buttons cannot act on the
    // new one.
    if (IsOpen())
        Close();
    Forget();
    if (!Cmn_VERIFY(inInstalledInstallers && inInstalledPlugins))
        return;
    mInstallers = inInstallers;
    mInstalledInstallers = inInstalledInstallers;
    mInstalledPlugins = inInstalledPlugins;
    mCallback = inCallback;
    mCurrentIndex = 0;
    mCheckDowngrades = true;
    mWarningText.Clear();
    const size_t selected = Batch()->mCollections.GetSelectedCount();
    if (selected == 0)
    {
        Close();
        Forget();
        return;
    }
    // Alt held at the start turns off the downgrade questions for the whole batch; questions about
    // critical updates are still asked.
    if (GUI_Utilities::IsAltKeyDownNow())
        mCheckDowngrades = false;
    SetFarLeftButton("Cancel");
    // Decided once from the count at the start, so the button stays when skipping leaves only one
    // installer selected.
    SetLeftButton(selected >= 2 ? "Skip" : "");
    Process(true);
}

void GUI_InstallConfirmAlert::Process(bool inFromFirst)
{
    LS_InstallerCollection* batch = Batch();
    if (batch == nullptr)
        return;
    FL_Vector<FL_Collection>& list = batch->mCollections;
    // Resuming looks for the next selected entry after mCurrentIndex, so it works even when Skip
    // has just deselected that entry.
    for (size_t index = inFromFirst ? list.FirstSelected() : list.NextSelected(mCurrentIndex);
         index < list.size(); index = list.NextSelected(index))
    {
        // Stored before the question opens, because the buttons use it to find the installer they
        // answer for.
        mCurrentIndex = index;
        LS_InstallerItem* installer = list[index]->AsInstaller();
        if (!Cmn_VERIFY(installer))
            continue;
        if (Ask(*installer))
            return;
    }
    InstallBatch();
}

// Returns true when a question is now open and the walk must wait, and false when this installer
// can go ahead unasked.
bool GUI_InstallConfirmAlert::Ask(LS_InstallerItem& inInstaller)
{
    Cmn_String product, version, company, page;
    bool critical = false;
    const LS_PluginUpdateInfo* update = LS_PluginItem::LookUpPluginUpdate(
        inInstaller.GetMainFilePath().c_str(), product, version, company, page, critical);
    const Cmn_String name = inInstaller.GetInstallerName();
    // Tested before mCheckDowngrades, so Alt cannot suppress this question. It also takes the
    // place of the downgrade question for the same installer.
    if (update != nullptr && critical)
    {
        SetType(1);
        SetTitle("Confirm Plug-In Install");
        SetText(Cmn_String("A critical update is available for ") + name +
                ".\n\nAre you really sure you want to install an older version of this plug-in?");
        SetRightButton("Install Anyway");
        mWarningText = name + " version " + version;
        Open();
        return true;
    }
    // Drops the text of an earlier installer; otherwise agreeing to a plain downgrade would log a
    // critical-update warning under the wrong name.
    mWarningText.Clear();
    if (!mCheckDowngrades)
        return false;
    // The installed module under the same path below the plug-in folder, enabled or not.
    FL_Item* item = mInstalledPlugins->mItems.Find(inInstaller.GetPluginPath().c_str());
    LS_PluginItem* installed = item != nullptr ? item->AsPlugin() : nullptr;
    if (installed == nullptr)
        return false;
    Cmn_String installedProduct, installedVersion, installedCompany, installedPage;
    bool installedCritical = false;
    installed->CheckForUpdate(installedProduct, installedVersion, installedCompany, installedPage,
                              installedCritical);
    Cmn_Version offered, present;
    // Asks only when both versions can be read and the offered one is lower: 1.2 over 1.3 asks,
    // while equal versions do not.
    if (!offered.SetVersion(version) || !present.SetVersion(installedVersion) ||
        !(offered < present))
        return false;
    SetType(2);
    SetTitle("Confirm Plug-In Downgrade");
    SetText(name + " version " + installedVersion +
            " is already installed.\n\nAre you sure you want to install an older version of this "
            "plug-in?");
    SetRightButton("Install");
    Open();
    return true;
}

void GUI_InstallConfirmAlert::CloseAndRedraw()
{
    Close();
    // The closed alert leaves the screen before the file work starts.
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen(); page && page->Exists())
    {
        page->Invalidate();
        // Paints at once instead of waiting for the message loop, which the file work would hold
        // up.
        page->UpdateWindow();
    }
}

void GUI_InstallConfirmAlert::OnFarLeftButton()
{
    CloseAndRedraw();
    // Cancel drops the whole batch, including installers already agreed to; the selection in the
    // list stays as it was.
    Forget();
}

void GUI_InstallConfirmAlert::OnLeftButton()
{
    CloseAndRedraw();
    if (LS_InstallerCollection* batch = Batch())
    {
        // Marks the change of selection as the alert's own while the list sends its notices, which
        // could otherwise end the batch.
        mSelfDeselecting = true;
        batch->mCollections.Select(mCurrentIndex, false);
        mSelfDeselecting = false;
    }
    Process(false);
}

void GUI_InstallConfirmAlert::OnRightButton()
{
    CloseAndRedraw();
    // The text is filled only by the critical-update question, so agreeing to a downgrade logs
    // nothing.
    if (!mWarningText.IsEmpty())
        Cmn_Warning("The user decides to install %s which has a critical update.",
                    mWarningText.c_str());
    // Alt held while agreeing turns off the downgrade questions for the installers that follow.
    if (GUI_Utilities::IsAltKeyDownNow())
        mCheckDowngrades = false;
    Process(false);
}

void GUI_InstallConfirmAlert::InstallBatch()
{
    // Copied before Forget clears the members, since the install below still needs both lists.
    LS_InstallerCollection* installers = mInstallers;
    LS_InstallerCollection* installed = mInstalledInstallers;
    // The installs change the lists, whose notices end a batch: this one ends here.
    Forget();
    LS_InstallerCollection* batch = installers != nullptr ? installers : installed;
    // When every installer was skipped, nothing is left selected, and the batch ends without
    // touching the racks or calling mAfterInstall.
    if (batch == nullptr || batch->mCollections.GetSelectedCount() == 0 || !Cmn_VERIFY(installed))
        return;
    GUI_PlugInRacks::WithRacksOff(
        [&]
        {
            if (installers != nullptr)
                installed->InstallSelection(installers, mCallback);
            else
                installed->ReinstallSelection(mCallback);
        });
    if (mAfterInstall)
        mAfterInstall();
}
