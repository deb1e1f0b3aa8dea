/*
 * Listens to one filing object and passes its events to the collection as notices for the object's
 * list. Its lifetime marks the entry's: construction tells Added, destruction tells Removed.
 */
#include "GUI/Pages/Filing/GUI_FilingObjectAdapter.h"

GUI_FilingObjectAdapter::GUI_FilingObjectAdapter(EGUI_FilingList inList, FL_Object* inObject,
                                                 GUI_FilingCollection& inCollection)
    : mList(inList), mObject(inObject), mCollection(inCollection)
{
    mObject->SetObjectObserver(this);
    mCollection.Tell(mList, eGUI_FilingNotice_Added, Index());
}

// Only the object deletes its observer, and it lets go of it first: nothing is left to detach.
GUI_FilingObjectAdapter::~GUI_FilingObjectAdapter()
{
    mCollection.Tell(mList, eGUI_FilingNotice_Removed, Index());
}

void GUI_FilingObjectAdapter::SelectionChanged(bool inSelected)
{
    mCollection.OnSelectionChanged(mList, mObject, inSelected);
}

void GUI_FilingObjectAdapter::Renamed(const char* inNewName)
{
    mCollection.Tell(mList, eGUI_FilingNotice_Renamed, Index(), false, inNewName);
}

void GUI_FilingObjectAdapter::Changed()
{
    mCollection.Tell(mList, eGUI_FilingNotice_Changed, Index());
    // A file's change is also told as a selection change, after the Changed notice, so a list link
    // first opens a waiting rename and then redraws the cell again.
    if (mList == eGUI_FilingList_Files)
        mCollection.Tell(mList, eGUI_FilingNotice_SelectionChanged, Index(), true);
}
