// Ends the GUI's sync with the data model. The data model, once connected, re-sends every value
// that travels in messages and then the text on the console's client-sync property; the watcher
// then lets every property marked changed see its value once, has the pages refreshed, and sets
// the flag that the start-up waits for. It runs again at every reconnection of the data model.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class GUI_SyncWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    using RefreshPages = void (*)();

    // Attaches itself to the client-sync property (which then owns it) and keeps the flag in the
    // GUI's own copy. inRefresh may be null.
    GUI_SyncWatcher(DM_Property<bool>& inClientSync, RefreshPages inRefresh);

    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override {}
    void OnText(const Cmn_String& inText) override;

private:
    DM_Property<bool>& mClientSync;
    RefreshPages mRefresh;
};
