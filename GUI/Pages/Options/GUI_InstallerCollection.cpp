/*
 * Backs the plug-ins tab's installer list with two file collections: the source drives, and the
 * installers of the selected drive or of the console's cache. Each object found gets an observer,
 * whose calls come back to the model as OnInstaller... and OnSource... notices; the model updates
 * its own state and passes them on to its registered observers. Selecting a drive therefore
 * rebuilds the installer list through OnSourceSelected. Install hands the selection to the confirm
 * alert, and a change among the installers abandons that batch. Row indices are valid just until
 * the next change, so they are looked up anew for each notice.
 */
#include "GUI/Pages/Options/GUI_InstallerCollection.h"

#include "Filing/FL_Observatory.h"
#include "Filing/FL_Partition.h"
#include "GUI/Pages/Options/GUI_InstallConfirmAlert.h"
#include "GUI/Pages/Options/GUI_PlugInCollection.h"
#include "GUI/Pages/Options/GUI_PlugInRacks.h"
#include "GUI/Pages/Options/GUI_SingleSelectionObserver.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace
{
// The model whose install is under way: the installer collection's progress reaches its listener.
GUI_InstallerCollection* sInstallingModel = nullptr;

// Callback for each object the installer collection finds; inData is the model's pointer, cast to
// an integer by OpenInstallers. Objects that are no installers get no observer, so the model hears
// nothing of them, though they still take up a row in its counts.
void AdoptInstaller(FL_Object* inObject, uintptr_t inData)
{
    if (inObject->AsInstaller() != nullptr)
        inObject->SetObjectObserver(new GUI_InstallerItemObserver(
            reinterpret_cast<GUI_InstallerCollection*>(inData), inObject));
}

// Only the drives that hold an installers folder are sources; the folder is not made.
void AdoptSource(FL_Object* inObject, uintptr_t inData)
{
    // A null partition ends the test before its path is asked for.
    FL_Partition* partition = inObject->AsPartition();
    // Receives the path found, which is not used: what counts is that the search succeeds.
    Cmn_String folder;
    if (partition != nullptr && gLSFolderFinder.FindFolder(folder, eLS_Folder_TDMPlugIns,
                                                           partition->GetFullPath().c_str(), false))
        inObject->SetObjectObserver(new GUI_InstallerSourceItemObserver(
            reinterpret_cast<GUI_InstallerCollection*>(inData), inObject));
}

// Lower-cases byte by byte, for comparisons that ignore letter case.
std::string LowerInstallerText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    // The characters go in as unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return text;
}

// The last component of a path without its extension.
Cmn_String BaseNameOf(const Cmn_String& inPath)
{
    // With no slash the search gives -1, so the name starts at 0 and the whole text is kept.
    Cmn_String name = inPath.SubString(inPath.RevFind('/') + 1, INT32_MAX);
    const int32_t dot = name.RevFind('.');
    // Only the last extension goes: "Folder/EQ.v2.dpm" becomes "EQ.v2", and a name without a dot
    // stays whole.
    return dot < 0 ? name : name.SubString(0, dot);
}

// The folders' notices come through the GUI's event loop; without one there is nothing to watch.
bool CanWatchInstallers()
{
    return gIF_EventManager != nullptr;
}

// The drives are watched by the program's observatory, where it has one.
bool CanWatchSources()
{
    return CanWatchInstallers() && gFL_Observatory != nullptr;
}

// The alert that names the failed installers of a batch: one per title, kept for the run.
void ShowFailedMembers(const Cmn_String& inTitle, const Cmn_String& inText)
{
    // The title is the key and is set when the alert is made, so a repeated failure with the same
    // title opens the same alert with new text. References to map elements stay valid as other
    // titles are added.
    static std::map<std::string, GUI_KeptAlert<GUI_Alert>> sAlerts;
    GUI_KeptAlert<GUI_Alert>& slot = sAlerts[inTitle.c_str()];
    if (slot.Get() == nullptr)
        slot.Reset(new GUI_Alert(1, inTitle, "", "", "OK"));
    slot.Get()->SetText(inText);
    slot.Get()->Open();
}

// An installer's program or a copy's transfer runs while the screen goes on being drawn.
bool ServeScreenUntil(Plt_Waitable inWaitable)
{
    return GUI_Shell::Get().ServeMessagesUntil(inWaitable);
}

// Does nothing when the shell has no page on screen, so callers need not test for one.
void RedrawPageOnScreen()
{
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen(); page && page->Exists())
        page->Invalidate();
}
} // namespace

// ---- Observer base

GUI_InstallerCollectionObserver::GUI_InstallerCollectionObserver(GUI_InstallerCollection* inModel)
    : mModel(inModel)
{
    // A null model is accepted here and in the destructor, so an observer can exist without being
    // registered.
    if (mModel != nullptr)
        mModel->AddObserver(this);
}

// Uses the model pointer, which nothing resets when the model goes: an observer has to be
// destroyed before its model.
GUI_InstallerCollectionObserver::~GUI_InstallerCollectionObserver()
{
    if (mModel != nullptr)
        mModel->RemoveObserver(this);
}

// ---- Model

GUI_InstallerCollection::GUI_InstallerCollection(GUI_PlugInCollection* inPlugIns,
                                                 GUI_InstallProgressListener* inProgressListener)
    : mProgressListener(inProgressListener), mPlugIns(inPlugIns)
{
    // Tells the plug-ins list who its installer model is; the destructor takes this back.
    if (mPlugIns != nullptr)
        mPlugIns->SetInstallerModel(this);
    // Called for its side effect: the alert is made now and not at the first question.
    GetConfirmAlert();
    // These two hooks are static, shared by all installer collections, and hold plain functions.
    // The destructor clears them, which fits the one instance of this model: a second one would
    // lose its hooks when the first went.
    LS_InstallerCollection::SetFailureAlert(&ShowFailedMembers);
    LS_InstallerCollection::SetEventWait(&ServeScreenUntil);
}

// Const because CanInstall needs it, yet it may create the alert; that is why mConfirmAlert is
// mutable. Code that must not bring the alert back reads mConfirmAlert.Get() itself, as
// AbandonBatch does.
GUI_InstallConfirmAlert& GUI_InstallerCollection::GetConfirmAlert() const
{
    if (mConfirmAlert.Get() == nullptr)
    {
        mConfirmAlert.Reset(new GUI_InstallConfirmAlert);
        // The installed plug-ins' list follows each install.
        GUI_PlugInCollection* plugIns = mPlugIns;
        // The lambda holds a copy of the plug-ins pointer and not of this, so it does not depend
        // on the model's life, but the plug-ins list must still exist when an install ends.
        mConfirmAlert.Get()->SetAfterInstall(
            [plugIns]
            {
                if (plugIns != nullptr)
                    plugIns->GetPlugInCollection(true);
            });
    }
    return *mConfirmAlert.Get();
}

// Undoes the constructor's links, then releases both collections here in the body, while the
// observer list and the alert still exist: the objects' observers call back into the model when
// they are destroyed.
GUI_InstallerCollection::~GUI_InstallerCollection()
{
    // Progress reported from now on finds no model instead of a destroyed one.
    if (sInstallingModel == this)
        sInstallingModel = nullptr;
    LS_InstallerCollection::SetFailureAlert(nullptr);
    LS_InstallerCollection::SetEventWait(nullptr);
    // Cleared only if it still points here, so another model registered since then keeps its
    // place.
    if (mPlugIns != nullptr && mPlugIns->GetInstallerModel() == this)
        mPlugIns->SetInstallerModel(nullptr);
    ReleaseInstallers();
    ReleaseSources();
}

// There is room for one such observer: a second is refused until the first has been cleared.
void GUI_InstallerCollection::SetSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver)
{
    if (Cmn_VERIFY(mSingleSelectionObserver == 0))
        mSingleSelectionObserver = inObserver;
}

// The caller must name the observer that is set, so one page cannot remove another's.
void GUI_InstallerCollection::ClearSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver)
{
    if (Cmn_VERIFY(mSingleSelectionObserver == inObserver))
        mSingleSelectionObserver = nullptr;
}

// Null and an observer already in the list are refused, so no observer is told twice of one
// change.
void GUI_InstallerCollection::AddObserver(GUI_InstallerCollectionObserver* inObserverInterface)
{
    if (!Cmn_VERIFY(inObserverInterface))
        return;
    const bool alreadyInList = mObservers.Contains(inObserverInterface);
    if (Cmn_VERIFY(!alreadyInList))
        mObservers.Add(inObserverInterface);
}

void GUI_InstallerCollection::RemoveObserver(GUI_InstallerCollectionObserver* inObserverInterface)
{
    mObservers.Remove(inObserverInterface);
}

// This template and WithRacksOff are defined in this source file, so they can be used only here.
template <class F> void GUI_InstallerCollection::Notify(F inNotice)
{
    mObservers.Tell(inNotice);
}

// ---- Sources and installers

void GUI_InstallerCollection::ReleaseSources()
{
    // Gone before its drives leave: their notices find no sources.
    FL_PartitionCollection* sources = std::exchange(mSources, nullptr);
    if (sources != nullptr)
        sources->Destroy();
}

// The pointer is cleared before the collection is destroyed, as with the sources: a notice sent
// meanwhile counts 0 installers and cannot reach into a list being taken down.
void GUI_InstallerCollection::ReleaseInstallers()
{
    LS_InstallerCollection* installers = std::exchange(mInstallers, nullptr);
    if (installers != nullptr)
        installers->Destroy();
}

// Replaces the list of drives but leaves the installers and the "Previous Installs" state as they
// are. It selects no drive itself.
void GUI_InstallerCollection::OpenSources(int32_t inKinds)
{
    ReleaseSources();
    mSources = new FL_PartitionCollection(inKinds);
    // The callback has to be set before the first listing, or the drives found by it would get no
    // observer. mSources is already assigned too, so the notices sent during the listing can look
    // up their rows.
    mSources->SetNewObjectCallback(&AdoptSource, reinterpret_cast<uintptr_t>(this));
    // The choice is one or the other: live updating where it can work, otherwise a single scan.
    if (mLiveMonitoring && CanWatchSources())
        mSources->StartLiveUpdate();
    else
        mSources->Scan();
}

// The flag must be set before OpenInstallers, which chooses the cache by it. A selected drive
// stays selected, but its installers are replaced.
void GUI_InstallerCollection::ShowPreviousInstalls()
{
    ReleaseInstallers();
    mPreviousInstalls = true;
    OpenInstallers();
}

// Callers release the old installers first, since mInstallers is overwritten here without being
// destroyed. With neither "Previous Installs" nor a selected drive the list stays null, which the
// getters treat as empty.
void GUI_InstallerCollection::OpenInstallers()
{
    LS_InstallerCollection* installers = nullptr;
    if (mPreviousInstalls)
        installers = LS_Collection::CreateInstalledPluginInstallerCollection();
    else if (FL_Partition* source = GetSelectedSource())
        installers = LS_Collection::CreatePluginInstallerCollection(source);
    if (installers == nullptr)
        return;
    // Assigned before the listing starts, because each installer found calls OnInstallerAdded,
    // whose observers may ask for its name or count.
    mInstallers = installers;
    mInstallers->SetNewObjectCallback(&AdoptInstaller, reinterpret_cast<uintptr_t>(this));
    if (mLiveMonitoring && CanWatchInstallers())
        mInstallers->StartLiveUpdate();
    else
        mInstallers->Scan();
}

// The setting is stored even when nothing is open, and OpenSources and OpenInstallers read it
// later. Collections already open are switched at once, where watching is possible.
void GUI_InstallerCollection::SetLiveMonitoring(bool inOn)
{
    if (inOn == mLiveMonitoring)
        return;
    mLiveMonitoring = inOn;
    if (mSources != nullptr && CanWatchSources())
        inOn ? mSources->StartLiveUpdate() : mSources->StopLiveUpdate();
    if (mInstallers != nullptr && CanWatchInstallers())
        inOn ? mInstallers->StartLiveUpdate() : mInstallers->StopLiveUpdate();
}

// Counts every row, including objects that are no installers.
int32_t GUI_InstallerCollection::GetInstallerCount() const
{
    return mInstallers != nullptr ? static_cast<int32_t>(mInstallers->mCollections.size()) : 0;
}

// Null for an index out of range and also for a row that is no installer, so callers test the
// result even inside a counted loop.
LS_InstallerItem* GUI_InstallerCollection::GetInstaller(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= GetInstallerCount())
        return nullptr;
    return mInstallers->mCollections[static_cast<size_t>(inIndex)]->AsInstaller();
}

// A row that is no installer still has a name to show: the object's own.
Cmn_String GUI_InstallerCollection::GetInstallerName(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= GetInstallerCount())
        return Cmn_String();
    FL_Collection* object = mInstallers->mCollections[static_cast<size_t>(inIndex)];
    LS_InstallerItem* installer = object->AsInstaller();
    return installer != nullptr ? installer->GetInstallerName() : object->GetName();
}

bool GUI_InstallerCollection::IsInstallerSelected(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= GetInstallerCount())
        return false;
    return mInstallers->mCollections[static_cast<size_t>(inIndex)]->IsSelected();
}

int32_t GUI_InstallerCollection::GetSelectedInstallerCount() const
{
    return mInstallers != nullptr
               ? static_cast<int32_t>(mInstallers->mCollections.GetSelectedCount())
               : 0;
}

int32_t GUI_InstallerCollection::GetFirstSelectedInstaller() const
{
    return GetNextSelectedInstaller(-1);
}

// Starts one past inIndex, so -1 begins at row 0; with rows 1 and 4 selected, successive calls
// from -1 give 1, 4 and then -1.
int32_t GUI_InstallerCollection::GetNextSelectedInstaller(int32_t inIndex) const
{
    for (int32_t index = std::max(inIndex + 1, 0); index < GetInstallerCount(); ++index)
        if (IsInstallerSelected(index))
            return index;
    return -1;
}

void GUI_InstallerCollection::SelectInstaller(int32_t inIndex, bool inOn)
{
    if (inIndex >= 0 && inIndex < GetInstallerCount())
        mInstallers->mCollections.Select(static_cast<size_t>(inIndex), inOn);
}

void GUI_InstallerCollection::SelectAllInstallers()
{
    if (mInstallers != nullptr)
        mInstallers->mCollections.SelectAll();
}

void GUI_InstallerCollection::DeselectAllInstallers()
{
    if (mInstallers != nullptr)
        mInstallers->mCollections.DeselectAll();
}

// Tries each row once, going round the end of the list. An empty list returns false and leaves
// outIndex untouched; after a failed search outIndex is the last row tried.
bool GUI_InstallerCollection::FindInstaller(const Cmn_String& inText, bool inFromStart,
                                            int32_t inStep, int32_t& outIndex) const
{
    const int32_t count = GetInstallerCount();
    if (count == 0)
        return false;
    const int32_t selected = GetFirstSelectedInstaller();
    // Continues one row past the first selected one. With 5 rows and row 2 selected it starts at
    // 3; with row 4 selected, or none, it starts at 0.
    const int32_t start = inFromStart || selected < 0 || selected + 1 >= count ? 0 : selected + 1;
    const std::string text = LowerInstallerText(inText);
    int32_t index = start;
    do
    {
        outIndex = index;
        // Compares just the first text.size() characters, so "eq" matches "EQ Three". A name
        // shorter than the text does not match, and an empty text matches the first row tried.
        if (LowerInstallerText(GetInstallerName(index)).compare(0, text.size(), text) == 0)
            return true;
        // A step back is made by adding count - 1, which keeps the value from going negative: with
        // 5 rows, 0 goes to 4 and 3 to 2. Only the sign of inStep matters, and 0 steps forward.
        index = (index + (inStep < 0 ? count - 1 : 1)) % count;
    } while (index != start);
    return false;
}

int32_t GUI_InstallerCollection::GetSourceCount() const
{
    return mSources != nullptr ? static_cast<int32_t>(mSources->mCollections.size()) : 0;
}

Cmn_String GUI_InstallerCollection::GetSourceName(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= GetSourceCount())
        return Cmn_String();
    return mSources->mCollections[static_cast<size_t>(inIndex)]->GetName();
}

bool GUI_InstallerCollection::IsSourceSelected(int32_t inIndex) const
{
    if (inIndex < 0 || inIndex >= GetSourceCount())
        return false;
    return mSources->mCollections[static_cast<size_t>(inIndex)]->IsSelected();
}

// Should several drives be selected, the lowest row is the current source.
int32_t GUI_InstallerCollection::GetFirstSelectedSource() const
{
    for (int32_t index = 0; index < GetSourceCount(); ++index)
        if (IsSourceSelected(index))
            return index;
    return -1;
}

// Null when no drive is selected or the selected row is not a partition.
FL_Partition* GUI_InstallerCollection::GetSelectedSource() const
{
    const int32_t index = GetFirstSelectedSource();
    return index >= 0 ? mSources->mCollections[static_cast<size_t>(index)]->AsPartition() : nullptr;
}

// Marks the row in the collection; the drive's observer then brings the change to
// OnSourceSelected, which lists the installers.
void GUI_InstallerCollection::SelectSource(int32_t inIndex)
{
    if (inIndex >= 0 && inIndex < GetSourceCount())
        mSources->mCollections.Select(static_cast<size_t>(inIndex), true);
}

void GUI_InstallerCollection::DeselectAllSources()
{
    if (mSources != nullptr)
        mSources->mCollections.DeselectAll();
}

// ---- Installing

bool GUI_InstallerCollection::CanInstall() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The order matters: the console is dereferenced for its mode only after the null test.
    return GetSelectedInstallerCount() > 0 && console != nullptr &&
           DM_ConfigModeSwitch(*console).GetValue() && !GetConfirmAlert().IsOpen();
}

// A drive's installers and the cache's take different paths. Without a plug-ins list both
// collections are null and the checks below keep the batch from starting.
void GUI_InstallerCollection::Install()
{
    LS_PluginCollection* installedPlugins =
        mPlugIns != nullptr ? mPlugIns->GetPlugInCollection(true) : nullptr;
    LS_InstallerCollection* installedInstallers =
        mPlugIns != nullptr ? mPlugIns->GetInstalledInstallers() : nullptr;
    // Set before Start, because a batch that needs no question can install, and report progress,
    // within that call.
    sInstallingModel = this;
    if (!mPreviousInstalls)
    {
        if (Cmn_VERIFY(installedInstallers && mInstallers && installedPlugins))
            GetConfirmAlert().Start(mInstallers, installedInstallers, installedPlugins,
                                    &ReportProgress);
        return;
    }
    // In "Previous Installs" the list shown is the cache itself, so it serves as the installed
    // installers, and the null first argument tells the alert to run over it.
    installedInstallers = mInstallers;
    if (Cmn_VERIFY(installedInstallers && installedPlugins))
        GetConfirmAlert().Start(nullptr, installedInstallers, installedPlugins, &ReportProgress);
}

// Static because it is handed over as a plain callback that carries no object; sInstallingModel
// supplies the model. A null text reaches the listener as an empty string.
void GUI_InstallerCollection::ReportProgress(int32_t inKind, const char* inText, int32_t inValue)
{
    if (sInstallingModel != nullptr && sInstallingModel->mProgressListener != nullptr)
        sInstallingModel->mProgressListener->OnProgress(inKind, inText != nullptr ? inText : "",
                                                        inValue);
}

// ---- Deleting cached installers

bool GUI_InstallerCollection::IsInstalled(LS_InstallerItem* inInstaller) const
{
    LS_PluginCollection* plugIns = mPlugIns->GetPlugInCollection(false);
    const Cmn_String name = BaseNameOf(inInstaller->GetPluginPath());
    for (FL_Item* item : plugIns->mItems)
        if (BaseNameOf(item->GetName()).Compare(name, true) == 0)
            return true;
    return false;
}

// Gives 0 outside "Previous Installs" or when a list is lacking. With three installers selected
// and one of their plug-ins installed it gives 1, and DeleteUnusedSelected would delete the other
// two.
int32_t GUI_InstallerCollection::CountSelectedInstalled() const
{
    if (!mPreviousInstalls || mInstallers == nullptr || mPlugIns == nullptr ||
        mPlugIns->GetPlugInCollection(false) == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t index = GetFirstSelectedInstaller(); index >= 0;
         index = GetNextSelectedInstaller(index))
        if (LS_InstallerItem* installer = GetInstaller(index); installer && IsInstalled(installer))
            ++count;
    return count;
}

// Keeps each installer whose plug-in is installed and returns false if there was one. When the
// lists are lacking it deletes nothing and returns true, as nothing was held back.
bool GUI_InstallerCollection::DeleteUnusedSelected()
{
    if (!mPreviousInstalls || mInstallers == nullptr || mPlugIns == nullptr ||
        mPlugIns->GetPlugInCollection(false) == nullptr)
        return true;
    // Taken first: each deletion lists the cache again.
    std::vector<LS_InstallerItem*> unused;
    bool all = true;
    for (int32_t index = GetFirstSelectedInstaller(); index >= 0;
         index = GetNextSelectedInstaller(index))
        if (LS_InstallerItem* installer = GetInstaller(index); installer)
        {
            if (IsInstalled(installer))
                all = false;
            else
                unused.push_back(installer);
        }
    // Remembered for comparison only: a deletion's notices may lead to another list being opened,
    // and then the scan below is left out. A collection that updates live is not scanned either,
    // since it follows its folder.
    LS_InstallerCollection* installers = mInstallers;
    for (LS_InstallerItem* installer : unused)
        installer->Delete(nullptr, false);
    if (mInstallers == installers && !installers->IsLiveUpdating())
        installers->Scan();
    return all;
}

// ---- Uninstalling

template <class F> void GUI_InstallerCollection::WithRacksOff(F inWork)
{
    // The callers' lambdas refer to their local variables, so the work has to be finished before
    // this returns. The plug-ins are listed after it, or the list would still show what the work
    // removed.
    GUI_PlugInRacks::WithRacksOff(inWork);
    // The list follows at once when the folder is not watched (its notice comes later if it is).
    if (mPlugIns != nullptr)
        mPlugIns->GetPlugInCollection(true);
}

// Works on the cache held by the plug-ins list and not on mInstallers, so it does not matter which
// source is shown. A null installer or a missing cache leaves the racks alone.
void GUI_InstallerCollection::Uninstall(LS_InstallerItem* inInstaller)
{
    LS_InstallerCollection* cache =
        mPlugIns != nullptr ? mPlugIns->GetInstalledInstallers() : nullptr;
    if (inInstaller != nullptr && cache != nullptr)
        WithRacksOff([&] { cache->Uninstall(inInstaller); });
}

// Same path as Uninstall, but starting from the plug-in, for which the cache's own overload is
// called.
void GUI_InstallerCollection::RemovePlugIn(LS_PluginItem* inPlugIn)
{
    LS_InstallerCollection* cache =
        mPlugIns != nullptr ? mPlugIns->GetInstalledInstallers() : nullptr;
    if (inPlugIn != nullptr && cache != nullptr)
        WithRacksOff([&] { cache->Uninstall(inPlugIn); });
}

// The selection is read from the plug-ins list as it stands, asked for with false; the new listing
// comes after the work, in WithRacksOff.
void GUI_InstallerCollection::UninstallSelectedPlugIns()
{
    LS_InstallerCollection* cache =
        mPlugIns != nullptr ? mPlugIns->GetInstalledInstallers() : nullptr;
    LS_PluginCollection* plugIns =
        mPlugIns != nullptr ? mPlugIns->GetPlugInCollection(false) : nullptr;
    if (cache != nullptr && plugIns != nullptr)
        WithRacksOff([&] { cache->UninstallSelection(plugIns); });
}

// ---- Notices

void GUI_InstallerCollection::AbandonBatch()
{
    // Without its alert (the program's end took it) there is no batch to end.
    GUI_InstallConfirmAlert* alert = mConfirmAlert.Get();
    if (alert == nullptr)
        return;
    // An open question is closed first; Forget then runs in either case, because a batch can hold
    // collections while no question is on screen.
    if (alert->IsOpen())
    {
        alert->Close();
        RedrawPageOnScreen();
    }
    alert->Forget();
}

// The batch is abandoned before observers are told: it remembers its place by index, which an
// added or removed row can shift.
void GUI_InstallerCollection::OnInstallerAdded(int32_t inIndex)
{
    AbandonBatch();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnInstallerAdded(inIndex); });
}

void GUI_InstallerCollection::OnInstallerRemoved(int32_t inIndex)
{
    AbandonBatch();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnInstallerRemoved(inIndex); });
}

void GUI_InstallerCollection::OnInstallerSelected(int32_t inIndex, bool inSelected)
{
    // The list counts its selection after it tells: 0 before a selection or 2 before a
    // deselection leaves exactly one selected.
    const int32_t before = GetSelectedInstallerCount();
    // Skip deselects the current installer from within the alert; abandoning then would end the
    // batch that is still being walked. A deselection from elsewhere does end it.
    if (mConfirmAlert.Get() == nullptr || !mConfirmAlert.Get()->IsDeselecting())
        AbandonBatch();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnInstallerSelected(inIndex, inSelected); });
    if (mSingleSelectionObserver == nullptr)
        return;
    // Stays empty unless exactly one installer is left selected. Selecting a second one (1 before)
    // or going from 3 to 2 sends an empty path, which tells the observer there is no single file
    // to show.
    Cmn_String path;
    if ((inSelected && before == 0) || (!inSelected && before == 2))
        for (int32_t index = 0; index < GetInstallerCount(); ++index)
            if (IsInstallerSelected(index) && GetInstaller(index) != nullptr)
                path = GetInstaller(index)->GetMainFilePath();
    mSingleSelectionObserver->OnSingleSelection(path, this);
}

void GUI_InstallerCollection::OnInstallerRenamed(int32_t inIndex, const char* inNewName)
{
    AbandonBatch();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnInstallerRenamed(inIndex, inNewName); });
}

void GUI_InstallerCollection::OnInstallerChanged(int32_t inIndex)
{
    AbandonBatch();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnInstallerChanged(inIndex); });
}

// Chooses row 0 when no usable drive is selected. In "Previous Installs" it must do nothing,
// because selecting a drive would replace the cache's list by that drive's; while ReleaseSources
// runs the count is 0 and it returns as well.
void GUI_InstallerCollection::KeepASourceSelected()
{
    if (GetSourceCount() == 0 || mPreviousInstalls)
        return;
    const int32_t selected = GetFirstSelectedSource();
    if (selected < 0 ||
        mSources->mCollections[static_cast<size_t>(selected)]->AsPartition() == nullptr)
        SelectSource(0);
}

// Only passes the notice on; a drive that appears is not selected by this.
void GUI_InstallerCollection::OnSourceAdded(int32_t inIndex)
{
    Notify([&](GUI_InstallerCollectionObserver& inObserver) { inObserver.OnSourceAdded(inIndex); });
}

// The replacement is chosen first, so observers told of the removal can already ask for the new
// source and its installers.
void GUI_InstallerCollection::OnSourceRemoved(int32_t inIndex)
{
    KeepASourceSelected();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnSourceRemoved(inIndex); });
}

// Runs for a deselection too, which empties the installer list and ends "Previous Installs".
// Drives are therefore to be deselected before ShowPreviousInstalls and not after it.
void GUI_InstallerCollection::OnSourceSelected(int32_t inIndex, bool inSelected)
{
    ReleaseInstallers();
    mPreviousInstalls = false;
    // The flag is set before the drive tells: a selected drive is the first selected one.
    if (inSelected)
        OpenInstallers();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnSourceSelected(inIndex, inSelected); });
}

void GUI_InstallerCollection::OnSourceRenamed(int32_t inIndex, const char* inNewName)
{
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnSourceRenamed(inIndex, inNewName); });
}

// A changed drive may no longer count as a partition, so the selection is checked again before
// observers hear of it.
void GUI_InstallerCollection::OnSourceChanged(int32_t inIndex)
{
    KeepASourceSelected();
    Notify([&](GUI_InstallerCollectionObserver& inObserver)
           { inObserver.OnSourceChanged(inIndex); });
}

// ---- Objects' observers

GUI_InstallerItemObserver::GUI_InstallerItemObserver(GUI_InstallerCollection* inModel,
                                                     FL_Object* inObject)
    : mModel(inModel), mObject(inObject)
{
    // Being created is the notice that the installer was added, so the object must already know
    // its index here.
    mModel->OnInstallerAdded(mObject->GetIndex());
}

// Being destroyed is the notice of removal: the object must still be able to give its index, and
// the model must still exist.
GUI_InstallerItemObserver::~GUI_InstallerItemObserver()
{
    mModel->OnInstallerRemoved(mObject->GetIndex());
}

// The index is asked of the object at each notice instead of being stored, as rows move when
// others come and go.
void GUI_InstallerItemObserver::SelectionChanged(bool inSelected)
{
    mModel->OnInstallerSelected(mObject->GetIndex(), inSelected);
}

void GUI_InstallerItemObserver::Renamed(const char* inNewName)
{
    mModel->OnInstallerRenamed(mObject->GetIndex(), inNewName);
}

void GUI_InstallerItemObserver::Changed()
{
    mModel->OnInstallerChanged(mObject->GetIndex());
}

// Works as the installers' observer does, but reports to the source notices; the two kinds are
// separate so that the model can tell a drive's row from an installer's.
GUI_InstallerSourceItemObserver::GUI_InstallerSourceItemObserver(GUI_InstallerCollection* inModel,
                                                                 FL_Object* inObject)
    : mModel(inModel), mObject(inObject)
{
    mModel->OnSourceAdded(mObject->GetIndex());
}

GUI_InstallerSourceItemObserver::~GUI_InstallerSourceItemObserver()
{
    mModel->OnSourceRemoved(mObject->GetIndex());
}

// The notice with the widest effect: the model drops the current installers and, for a selection,
// lists those of this drive before its observers are told.
void GUI_InstallerSourceItemObserver::SelectionChanged(bool inSelected)
{
    mModel->OnSourceSelected(mObject->GetIndex(), inSelected);
}

void GUI_InstallerSourceItemObserver::Renamed(const char* inNewName)
{
    mModel->OnSourceRenamed(mObject->GetIndex(), inNewName);
}

void GUI_InstallerSourceItemObserver::Changed()
{
    mModel->OnSourceChanged(mObject->GetIndex());
}
