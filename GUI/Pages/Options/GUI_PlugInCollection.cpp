/*
 * Stands between the collection of plug-in files and the GUI's plug-in list. Open creates the
 * collection and hooks a callback into it that gives each listed plug-in an observer; these
 * observers turn the plug-in's own notices into calls with a list index, which the model passes on
 * to its registered observers. Enabling works in two steps: a mark is set on the plug-in first,
 * and SetSelectedEnabled later applies the marks with the racks off. The context menu is built as
 * pairs of text and answer, and OnPlugInCommand reads such an answer back and acts on the
 * selection.
 */
#include "GUI/Pages/Options/GUI_PlugInCollection.h"

#include "GUI/Pages/Options/GUI_InstallerCollection.h"
#include "GUI/Pages/Options/GUI_NullObjectObserver.h"
#include "GUI/Pages/Options/GUI_PlugInRacks.h"
#include "GUI/Pages/Options/GUI_SingleSelectionObserver.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_PluginCollection.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// The cached installers are listed only when adopted; the installer pane's own observers are
// not placed here.
void AdoptListedInstaller(FL_Object* inObject, uintptr_t /*inData*/)
{
    new GUI_NullObjectObserver(inObject);
}

// inData is the model that Open passed in. The observer's constructor already reports the
// addition, so the model's observers hear of the plug-in before SetObjectObserver attaches the new
// object. Anything in the list that is not a plug-in gets no observer here.
void AdoptListedPlugIn(FL_Object* inObject, uintptr_t inData)
{
    if (inObject->AsPlugin() != nullptr)
        inObject->SetObjectObserver(
            new GUI_PlugInItemObserver(reinterpret_cast<GUI_PlugInCollection*>(inData), inObject));
}

// Works byte by byte, so the length never changes; AfterCommandPrefix counts on that when it cuts
// the original text. The unsigned char matters because tolower is undefined for negative values
// other than EOF.
std::string LowerCommandText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return text;
}

// The rest of the text after a prefix of any letter case, or false.
bool AfterCommandPrefix(const Cmn_String& inText, const char* inPrefix, Cmn_String& outRest)
{
    const std::string prefix = LowerCommandText(inPrefix);
    // A text shorter than the prefix fails here too, and outRest is left as it was. On a match the
    // rest keeps its own letter case: "ENABLE Abc" with the prefix "Enable " gives "Abc".
    if (LowerCommandText(inText).compare(0, prefix.size(), prefix) != 0)
        return false;
    outRest = inText.c_str() + prefix.size();
    return true;
}

// The menu's items act only in configuration mode and while no file operation runs.
bool PlugInMenuEnabled()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !DM_ConfigModeSwitch(*console).GetValue())
        return false;
    // Without gGUIMixcore the value 1 is taken, which passes the test below, so configuration mode
    // alone decides.
    const int32_t fileOperation =
        gGUIMixcore != nullptr ? gGUIMixcore->mFilingOperationMode.Get() : 1;
    return fileOperation != 0 && fileOperation != 2;
}
// The folder's notices come through the GUI's event loop; without one the list follows the files
// by the rescans after the file work.
bool CanWatch()
{
    return gIF_EventManager != nullptr;
}
} // namespace

GUI_PlugInCollection::GUI_PlugInCollection() = default;

GUI_PlugInCollection::~GUI_PlugInCollection()
{
    // The plug-ins' observers hold a plain pointer to this model and report to it as they go, so
    // the plug-ins must leave while mObservers still exists.
    Release();
}

void GUI_PlugInCollection::Release()
{
    // Gone before its plug-ins leave: their notices find an empty list.
    LS_PluginCollection* plugIns = mPlugIns;
    mPlugIns = nullptr;
    if (plugIns != nullptr)
        plugIns->Destroy();
}

// Drops any earlier collection and starts a new one, with no changes pending. Returns false when
// none could be created; the monitoring choice is kept even then.
bool GUI_PlugInCollection::Open(bool inLiveMonitoring)
{
    Release();
    mChangeCount = 0;
    mLiveMonitoring = inLiveMonitoring;
    mPlugIns = LS_Collection::CreatePluginCollection();
    if (mPlugIns == nullptr)
        return false;
    // The callbacks have to be in place before anything is listed, or the first plug-ins would get
    // no observer and never be reported.
    mPlugIns->GetInstallers()->SetNewObjectCallback(&AdoptListedInstaller, 0);
    mPlugIns->SetNewObjectCallback(&AdoptListedPlugIn, reinterpret_cast<uintptr_t>(this));
    // The sort choice lives in the model, so a collection opened again comes up in the order last
    // chosen.
    mPlugIns->mItems.SetOrder(mSortByState ? &ComparePlugInsByState : &ComparePlugInsByName,
                              mAscending);
    if (mLiveMonitoring && CanWatch())
        mPlugIns->StartLiveUpdate();
    else
    {
        mPlugIns->GetInstallers()->Scan();
        mPlugIns->Scan();
    }
    return true;
}

void GUI_PlugInCollection::SetLiveMonitoring(bool inOn)
{
    if (inOn == mLiveMonitoring)
        return;
    // Stored even without a collection, because GetPlugInCollection opens one later with this
    // setting.
    mLiveMonitoring = inOn;
    if (mPlugIns == nullptr)
        return;
    if (!CanWatch())
        return;
    if (inOn)
        mPlugIns->StartLiveUpdate();
    else
        mPlugIns->StopLiveUpdate();
}

void GUI_PlugInCollection::Rescan()
{
    if (mPlugIns == nullptr)
        return;
    mPlugIns->GetInstallers()->Scan();
    mPlugIns->Scan();
}

// With inFresh false this returns what is there, which may be null. With inFresh true it opens a
// missing collection, or rescans one that is not updating live, before returning it.
LS_PluginCollection* GUI_PlugInCollection::GetPlugInCollection(bool inFresh)
{
    if (!inFresh)
        return mPlugIns;
    if (mPlugIns == nullptr)
        Open(mLiveMonitoring);
    else if (!mPlugIns->IsLiveUpdating())
        Rescan();
    return mPlugIns;
}

LS_InstallerCollection* GUI_PlugInCollection::GetInstalledInstallers() const
{
    return mPlugIns != nullptr ? mPlugIns->GetInstallers() : nullptr;
}

void GUI_PlugInCollection::AddObserver(GUI_PlugInCollectionObserver* inObserverInterface)
{
    if (!Cmn_VERIFY(inObserverInterface))
        return;
    const bool alreadyInList = mObservers.Contains(inObserverInterface);
    // An observer added twice would get each notice twice, so the second call is refused.
    if (Cmn_VERIFY(!alreadyInList))
        mObservers.Add(inObserverInterface);
}

void GUI_PlugInCollection::RemoveObserver(GUI_PlugInCollectionObserver* inObserver)
{
    mObservers.Remove(inObserver);
}

void GUI_PlugInCollection::SetSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver)
{
    // There is room for one such observer. While one is set, another is refused and the first
    // stays until it clears itself.
    if (Cmn_VERIFY(mSingleSelectionObserver == 0))
        mSingleSelectionObserver = inObserver;
}

void GUI_PlugInCollection::ClearSingleSelectionObserver(GUI_SingleSelectionObserver* inObserver)
{
    if (Cmn_VERIFY(mSingleSelectionObserver == inObserver))
        mSingleSelectionObserver = nullptr;
}

int32_t GUI_PlugInCollection::GetPlugInCount() const
{
    return mPlugIns != nullptr ? static_cast<int32_t>(mPlugIns->mItems.size()) : 0;
}

LS_PluginItem* GUI_PlugInCollection::GetPlugIn(int32_t inIndex) const
{
    // Without a collection the count is 0, so each index ends here and mPlugIns is not touched
    // below.
    if (inIndex < 0 || inIndex >= GetPlugInCount())
        return nullptr;
    return mPlugIns->mItems[static_cast<size_t>(inIndex)]->AsPlugin();
}

Cmn_String GUI_PlugInCollection::GetPlugInName(int32_t inIndex) const
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    return plugIn != nullptr ? plugIn->GetDisplayName() : Cmn_String();
}

// Combines what is in force with what is marked. A plug-in that is enabled but no longer marked is
// MarkedForDisabling; one that is disabled but marked is MarkedForEnabling; where both agree the
// state is plain. An object that is no plug-in counts as disabled.
GUI_PlugInState GUI_PlugInCollection::StateOf(const FL_Object* inObject)
{
    const LS_PluginItem* plugIn = const_cast<FL_Object*>(inObject)->AsPlugin();
    if (plugIn == nullptr)
        return ePlugInState_Disabled;
    if (plugIn->IsEnabled())
        return plugIn->IsMarkedEnabled() ? ePlugInState_Enabled : ePlugInState_MarkedForDisabling;
    return plugIn->IsMarkedEnabled() ? ePlugInState_MarkedForEnabling : ePlugInState_Disabled;
}

GUI_PlugInState GUI_PlugInCollection::GetPlugInState(int32_t inIndex) const
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    return plugIn != nullptr ? StateOf(plugIn) : ePlugInState_Disabled;
}

int GUI_PlugInCollection::ComparePlugInsByName(const FL_Object* inA, const FL_Object* inB)
{
    const auto name = [](const FL_Object* inObject)
    {
        const LS_PluginItem* plugIn = const_cast<FL_Object*>(inObject)->AsPlugin();
        return plugIn != nullptr ? plugIn->GetDisplayName() : inObject->GetNameWithoutExtension();
    };
    return name(inA).Compare(name(inB), false);
}

int GUI_PlugInCollection::ComparePlugInsByState(const FL_Object* inA, const FL_Object* inB)
{
    // The order is that of the enum's values, and plug-ins in the same state compare as equal.
    return StateOf(inA) - StateOf(inB);
}

void GUI_PlugInCollection::SetSort(bool inByState, bool inAscending)
{
    mSortByState = inByState;
    mAscending = inAscending;
    if (mPlugIns != nullptr)
        mPlugIns->mItems.SetOrder(inByState ? &ComparePlugInsByState : &ComparePlugInsByName,
                                  inAscending);
}

int32_t GUI_PlugInCollection::GetFirstSelectedPlugIn() const
{
    return GetNextSelectedPlugIn(-1);
}

// Searches after inIndex, so passing back the last result walks through the selection until -1
// comes. GetFirstSelectedPlugIn starts the walk with -1, and lower values also begin at 0.
int32_t GUI_PlugInCollection::GetNextSelectedPlugIn(int32_t inIndex) const
{
    for (int32_t index = std::max(inIndex + 1, 0); index < GetPlugInCount(); ++index)
        if (IsPlugInSelected(index))
            return index;
    return -1;
}

bool GUI_PlugInCollection::IsPlugInSelected(int32_t inIndex) const
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    return plugIn != nullptr && plugIn->IsSelected();
}

int32_t GUI_PlugInCollection::GetSelectedPlugInCount() const
{
    return mPlugIns != nullptr ? static_cast<int32_t>(mPlugIns->mItems.GetSelectedCount()) : 0;
}

void GUI_PlugInCollection::SelectPlugIn(int32_t inIndex, bool inOn)
{
    if (GetPlugIn(inIndex) != nullptr)
        mPlugIns->mItems.Select(static_cast<size_t>(inIndex), inOn);
}

void GUI_PlugInCollection::SelectAllPlugIns()
{
    if (mPlugIns != nullptr)
        mPlugIns->mItems.SelectAll();
}

void GUI_PlugInCollection::DeselectAllPlugIns()
{
    if (mPlugIns != nullptr)
        mPlugIns->mItems.DeselectAll();
}

void GUI_PlugInCollection::ReportToggle(int32_t inIndex)
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    if (plugIn == nullptr)
        return;
    // Compares the mark as it now stands with what is in force. For an enabled plug-in the first
    // ToggleEnabled makes them differ and adds 1; a second one makes them agree again and takes
    // the 1 back.
    mChangeCount += plugIn->IsEnabled() == plugIn->IsMarkedEnabled() ? -1 : 1;
    const GUI_PlugInState state = GetPlugInState(inIndex);
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInStateChanged(inIndex, state); });
}

void GUI_PlugInCollection::ToggleEnabled(int32_t inIndex)
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    if (plugIn == nullptr)
        return;
    // Only the mark changes here; the plug-in itself stays as it is until the marks are applied.
    plugIn->MarkEnabled(!plugIn->IsMarkedEnabled());
    ReportToggle(inIndex);
}

void GUI_PlugInCollection::SetAllEnabled(int32_t inIndex)
{
    LS_PluginItem* plugIn = GetPlugIn(inIndex);
    if (plugIn == nullptr)
        return;
    // The clicked row decides for the whole list: each plug-in gets the opposite of that row's
    // mark, not of its own, so a mixed list ends up uniform.
    const bool on = !plugIn->IsMarkedEnabled();
    for (int32_t index = 0; index < GetPlugInCount(); ++index)
    {
        GetPlugIn(index)->MarkEnabled(on);
        ReportToggle(index);
    }
}

void GUI_PlugInCollection::SetSelectedEnabled(bool inOn)
{
    // These marks are set without ReportToggle, so no state notice goes out for single rows; the
    // observers get one OnPlugInChangesApplied at the end.
    for (int32_t index = 0; index < GetPlugInCount(); ++index)
        if (IsPlugInSelected(index))
            GetPlugIn(index)->MarkEnabled(inOn);
    if (mPlugIns == nullptr)
        return;
    // ApplyEnabledStates is given no selection, so marks set earlier by toggling are not held back
    // here. That is why the count of pending changes returns to 0.
    GUI_PlugInRacks::WithRacksOff([this] { mPlugIns->ApplyEnabledStates(); });
    mChangeCount = 0;
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInChangesApplied(); });
}

// Returns null when the row holds no plug-in. The answers are worded for OnPlugInCommand, so a
// change to one of them has to be made there as well.
std::unique_ptr<GUI_PopupMenu> GUI_PlugInCollection::BuildPlugInMenu(int32_t inRow) const
{
    LS_PluginItem* rowPlugIn = GetPlugIn(inRow);
    if (rowPlugIn == nullptr)
        return nullptr;
    auto menu = std::make_unique<GUI_PopupMenu>();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const bool enabled = PlugInMenuEnabled();
    const auto add = [&](const Cmn_String& inText, const Cmn_String& inAnswer)
    {
        menu->InsertItem(root, inText, inAnswer, enabled, 0);
    };
    const int32_t selected = GetSelectedPlugInCount();
    int32_t enabledCount = 0;
    LS_PluginItem* first = nullptr;
    for (int32_t index = 0; index < GetPlugInCount(); ++index)
        if (IsPlugInSelected(index))
        {
            first = first != nullptr ? first : GetPlugIn(index);
            enabledCount += GetPlugIn(index)->IsEnabled() ? 1 : 0;
        }
    const Cmn_String name = rowPlugIn->GetDisplayName();
    if (selected > 1)
    {
        // Goes by what is in force, not by the marks. With 3 selected and 1 enabled both items
        // appear; with all 3 enabled only "Disable Selection" does.
        if (enabledCount != 0)
            add("Disable Selection", "Disable Selection");
        if (enabledCount != selected)
            add("Enable Selection", "Enable Selection");
    }
    else if (selected == 1)
    {
        Cmn_String text(first->IsEnabled() ? "Disable " : "Enable ");
        text += name;
        add(text, text);
    }
    LS_InstallerCollection* cache = GetInstalledInstallers();
    if (cache == nullptr)
        return menu;
    // The answer starts with "Cmd " so that it cannot be taken for "Uninstall " followed by an
    // installer's name.
    if (selected > 1)
        add("Uninstall Selection", "Cmd Uninstall Selection");
    else if (selected == 1)
    {
        LS_InstallerItem* installer = cache->GetInstallerOfPlugin(rowPlugIn, 0);
        // With no cached installer the plug-in itself is to be removed. The menu shows the display
        // name, but the answer carries GetName, because the handler looks the plug-in up with
        // FindByName.
        if (installer == nullptr)
        {
            Cmn_String text("Uninstall ");
            text += name;
            Cmn_String answer("RemoveInstall ");
            answer += rowPlugIn->GetName();
            add(text, answer);
        }
        // Installer 0 was fetched above and n starts at 1, so the loop goes on with 1, 2 and so on
        // until null, adding one item for each installer.
        for (int32_t n = 1; installer != nullptr;
             installer = cache->GetInstallerOfPlugin(rowPlugIn, n++))
        {
            Cmn_String text("Uninstall ");
            text += installer->GetInstallerName();
            add(text, text);
        }
    }
    return menu;
}

void GUI_PlugInCollection::ShowPlugInMenu(GUI_Pane* inTable, int32_t inRow, Plt_Point inPoint)
{
    // The unique_ptr gives the menu up before Show, so it is not deleted when this method returns.
    if (std::unique_ptr<GUI_PopupMenu> menu = BuildPlugInMenu(inRow))
        menu.release()->Show(inTable, inPoint, 0, 0);
}

void GUI_PlugInCollection::OnPlugInCommand(const Cmn_String& inText)
{
    const int32_t first = GetFirstSelectedPlugIn();
    if (first < 0)
        return;
    Cmn_String rest;
    // What follows the prefix is not used: "Enable Selection" and "Enable " with a plug-in's name
    // both act on the whole selection.
    if (AfterCommandPrefix(inText, "Enable ", rest))
        return SetSelectedEnabled(true);
    if (AfterCommandPrefix(inText, "Disable ", rest))
        return SetSelectedEnabled(false);
    LS_InstallerCollection* cache = GetInstalledInstallers();
    if (cache == nullptr || mInstallerModel == nullptr)
        return;
    if (LowerCommandText(inText) == "cmd uninstall selection")
        return mInstallerModel->UninstallSelectedPlugIns();
    if (AfterCommandPrefix(inText, "RemoveInstall ", rest))
    {
        // mPlugIns cannot be null here, since the cache tested above was obtained through it.
        FL_Item* item = mPlugIns->mItems.FindByName(rest.c_str());
        if (LS_PluginItem* plugIn = item != nullptr ? item->AsPlugin() : nullptr)
            mInstallerModel->RemovePlugIn(plugIn);
        return;
    }
    if (!AfterCommandPrefix(inText, "Uninstall ", rest))
        return;
    // Gathered first: each uninstall lists the cache again.
    std::vector<Cmn_String> installers;
    LS_PluginItem* plugIn = GetPlugIn(first);
    // Several installers of the plug-in may share the shown name, and each match is taken. Their
    // GetName is stored, as the lookup below needs it.
    for (int32_t n = 0; LS_InstallerItem* installer = cache->GetInstallerOfPlugin(plugIn, n); ++n)
        if (LowerCommandText(installer->GetInstallerName()) == LowerCommandText(rest))
            installers.push_back(installer->GetName());
    // Each name is looked up again in the current cache instead of keeping pointers across an
    // uninstall; one that is no longer found is passed over.
    for (const Cmn_String& name : installers)
        if (FL_Collection* found = GetInstalledInstallers()->FindCollection(name.c_str()))
            mInstallerModel->Uninstall(found->AsInstaller());
}

void GUI_PlugInCollection::OnItemAdded(int32_t inIndex)
{
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInAdded(inIndex); });
}

void GUI_PlugInCollection::OnItemRemoved(int32_t inIndex)
{
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInRemoved(inIndex); });
}

void GUI_PlugInCollection::OnItemSelected(int32_t inIndex, bool inSelected)
{
    // The list counts its selection after it tells: 0 before a selection or 2 before a
    // deselection leaves exactly one selected.
    const int32_t before = GetSelectedPlugInCount();
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInSelected(inIndex, inSelected); });
    if (mSingleSelectionObserver == nullptr)
        return;
    Cmn_String path;
    // Selecting the first plug-in (0 before) or going down from 2 to 1 gives the path of the one
    // left. Going from 3 to 2, or from 1 to none, leaves the path empty, and the observer is told
    // that as well.
    if ((inSelected && before == 0) || (!inSelected && before == 2))
        for (int32_t index = 0; index < GetPlugInCount(); ++index)
            if (IsPlugInSelected(index))
                path = GetPlugIn(index)->GetFullPath();
    mSingleSelectionObserver->OnSingleSelection(path, this);
}

void GUI_PlugInCollection::OnItemRenamed(int32_t inIndex, const char* inNewName)
{
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInRenamed(inIndex, inNewName); });
}

void GUI_PlugInCollection::OnItemChanged(int32_t inIndex)
{
    mObservers.Tell([&](GUI_PlugInCollectionObserver& inObserver)
                    { inObserver.OnPlugInChanged(inIndex); });
}

GUI_PlugInItemObserver::GUI_PlugInItemObserver(GUI_PlugInCollection* inModel, FL_Object* inObject)
    : mModel(inModel), mObject(inObject)
{
    // The index is asked for at once, so the plug-in must already have its place in the list when
    // the observer is made.
    mModel->OnItemAdded(mObject->GetIndex());
}

// Only the plug-in deletes its observer, as it goes.
GUI_PlugInItemObserver::~GUI_PlugInItemObserver()
{
    // Needs the plug-in's old position, so the observer has to be deleted while mObject can still
    // give its index.
    mModel->OnItemRemoved(mObject->GetIndex());
}

void GUI_PlugInItemObserver::SelectionChanged(bool inSelected)
{
    // The index is asked for at each notice and not stored, because sorting, adding and removing
    // shift the positions.
    mModel->OnItemSelected(mObject->GetIndex(), inSelected);
}

void GUI_PlugInItemObserver::Renamed(const char* inNewName)
{
    mModel->OnItemRenamed(mObject->GetIndex(), inNewName);
}

void GUI_PlugInItemObserver::Changed()
{
    mModel->OnItemChanged(mObject->GetIndex());
}
