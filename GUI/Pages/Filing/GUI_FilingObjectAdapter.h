// The observer that the filing collection model gives each object it lists: it tells the model's
// observers of the object's arrival (when made) and departure (when the object deletes it), and
// of its selection, renames and changes, by its index in its list; a selection change first
// runs the model's reaction for that list.
#pragma once

#include "GUI/Pages/Filing/GUI_FilingCollection.h"

class GUI_FilingObjectAdapter : public FL_ObjectObserver
{
public:
    // Attaches itself to the object, then reports it added.
    GUI_FilingObjectAdapter(EGUI_FilingList inList, FL_Object* inObject,
                            GUI_FilingCollection& inCollection);
    // Reports the object removed.
    ~GUI_FilingObjectAdapter() override;

    void SelectionChanged(bool inSelected) override;
    void Renamed(const char* inNewName) override;
    // A changed file is also told as selected again, so that its details are read anew.
    void Changed() override;

private:
    int32_t Index() const { return mObject->GetIndex(); }

    EGUI_FilingList mList;
    FL_Object* mObject;
    GUI_FilingCollection& mCollection;
};
