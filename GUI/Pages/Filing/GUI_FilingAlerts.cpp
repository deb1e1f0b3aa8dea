/*
 * Puts the question before a deletion, reports failed file operations and sends the
 * console-settings file to be saved or loaded. GUI_DeleteQuestion words the question from the
 * collection's selection, and the confirm alert holds what is pending until OK passes it to the
 * collection's DeleteConfirmed. Failure alerts are kept in one table by title: ShowFilingAlert
 * makes an alert on its first use and gives it new text each time it opens. Saving and loading
 * differ only in the command code put to the shared console.
 */
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"

#include <map>
#include <memory>
#include <string>

GUI_FilingConfirmAlert::GUI_FilingConfirmAlert(GUI_FilingCollection& inCollection)
    : GUI_Alert(2, "Alert", "", "Cancel", "OK"), mCollection(inCollection)
{
}

// The pending kind is read only after Close(), so closing must leave it as it is.
void GUI_FilingConfirmAlert::OnRightButton()
{
    Close();
    // The closed alert leaves the screen before a long deletion starts.
    GUI_Shell& shell = GUI_Shell::Get();
    for (CGUIPage* page : {shell.GetPageOnScreen(), shell.GetFooterWindow()})
        if (page && page->Exists())
        {
            // Invalidate only marks the page; UpdateWindow paints it at once, before control goes
            // into the deletion.
            page->Invalidate();
            page->UpdateWindow();
        }
    const int32_t what = mPendingDeletion;
    // Cleared before the deletion runs, so that anything asking meanwhile finds nothing pending.
    mPendingDeletion = 0;
    mCollection.DeleteConfirmed(what);
}

void GUI_DeleteQuestion(int32_t inWhat, const GUI_FilingCollection& inCollection,
                        Cmn_String& outTitle, Cmn_String& outMessage)
{
    // Emptied first, so the early return below leaves both texts empty.
    outTitle.Clear();
    outMessage.Clear();
    // Indexed by inWhat; the files take their noun from the kind label instead.
    const char* const plainNouns[] = {"", "", "folder", "console"};
    int32_t count = 0;
    Cmn_String single;
    Cmn_String noun;
    if (inWhat == 1)
    {
        count = inCollection.GetNumSelectedFiles();
        noun = inCollection.GetKindLabel();
        if (count == 1)
            single = inCollection.GetFileDisplayName(inCollection.GetIndexOfFirstSelectedFile());
    }
    else if (inWhat == 2 || inWhat == 3)
    {
        count = inWhat == 2 ? inCollection.GetNumSelectedFolders()
                            : inCollection.GetNumSelectedConsoles();
        noun = inWhat == 2 ? "Folder" : "Console";
        if (count == 1)
            single =
                inWhat == 2
                    ? inCollection.GetFolderName(inCollection.GetIndexOfFirstSelectedFolder())
                    : inCollection.GetConsoleName(inCollection.GetIndexOfFirstSelectedConsole());
    }
    // An inWhat outside 1 to 3 also ends here, its count still 0, so plainNouns is never read out
    // of range.
    if (count < 1)
        return;
    Cmn_String lower = noun;
    lower.ToLower();
    // Three selected folders give "Confirm Delete Folders" and "Are you sure you want to delete
    // the 3 selected folders?"; a single one is named in quotes instead.
    outTitle = Cmn_String("Confirm Delete ") + noun + (count > 1 ? "s" : "");
    if (count > 1)
        outMessage = Cmn_String("Are you sure you want to delete the ") + Cmn_String(count) +
                     " selected " + lower + "s?";
    else if (inWhat == 1)
        outMessage =
            Cmn_String("Are you sure you want to delete the ") + lower + " \"" + single + "\"?";
    else
        outMessage = Cmn_String("Are you sure you want to delete the ") + plainNouns[inWhat] +
                     " \"" + single + "\"?";
}

namespace
{
// One alert per title for the whole run; the table never lets go of them.
std::map<std::string, GUI_KeptAlert<GUI_Alert>>& FilingAlerts()
{
    // Held by a bare pointer, the map has no destructor run at exit.
    static auto* sAlerts = new std::map<std::string, GUI_KeptAlert<GUI_Alert>>;
    return *sAlerts;
}

// Without the user data folder or the console it returns before the filing state is touched, so
// the state does not stay at running for a command that was never sent.
void SendConsoleSettingsCommand(int32_t inCommand)
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_UserData, true))
        return;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return;
    // Set ahead of the request, so there is no moment when the command is out but the state does
    // not show it.
    if (gGUIMixcore)
        gGUIMixcore->mFilingOperationMode.Set(GUI_FilingCollection::cFilingRunning);
    DM_StoreCommand command;
    command.mCommand = inCommand;
    const Cmn_String path = folder + "Console Settings" + kShowFileExtension;
    DM_Name<DM_StoreCommand::kTextSize>::CopyText(command.mText, path.c_str(),
                                                  DM_StoreCommand::kTextSize);
    console->mStoreCommand.RequestValue(command);
}
} // namespace

namespace GUI_Filing
{
GUI_Alert* FindFilingAlert(const Cmn_String& inTitle)
{
    // Looked up with find, since operator[] would add an empty entry for a title that is only
    // asked about.
    const auto found = FilingAlerts().find(inTitle.c_str());
    return found == FilingAlerts().end() ? nullptr : found->second.Get();
}

void ShowFilingAlert(const Cmn_String& inTitle, const Cmn_String& inMessage, int32_t inCode)
{
    // A new title gets an empty slot here, which the next lines fill; map entries do not move, so
    // the reference stays good.
    GUI_KeptAlert<GUI_Alert>& slot = FilingAlerts()[inTitle.c_str()];
    if (!slot.Get())
        slot.Reset(new GUI_Alert(1, inTitle, "", "", "OK"));
    Cmn_String text;
    switch (inCode)
    {
    case eCopyFailure_DiskFull:
    case eCopyFailure_ReadOnly:
        text = inMessage;
        break;
    case eCopyFailure_DiskGone:
        text = inMessage + "\n\nMaybe the disk was disconnected or the media ejected.";
        break;
    default:
        // An unlisted code with the message "Access denied" reads "A file system error occurred:",
        // then "Access denied" on the next line.
        text = Cmn_String("A file system error occurred:\n") + inMessage;
        break;
    }
    slot.Get()->SetText(text);
    slot.Get()->Open();
}

void SaveConsoleSettings()
{
    SendConsoleSettingsCommand(GUI_FilingCollection::cStoreOverwrite);
}

void LoadConsoleSettings()
{
    SendConsoleSettingsCommand(GUI_FilingCollection::cStoreLoad);
}
} // namespace GUI_Filing
