/*
 * Runs the last steps of the sync when text arrives on the property.
 */
#include "GUI/Client/GUI_SyncWatcher.h"

#include "LSCmn/Cmn_Log.h"

GUI_SyncWatcher::GUI_SyncWatcher(DM_Property<bool>& inClientSync, RefreshPages inRefresh)
    : mClientSync(inClientSync), mRefresh(inRefresh)
{
    mClientSync.SetSentInline();
    mClientSync.AddValueChangedBehavior(this);
}

void GUI_SyncWatcher::OnText(const Cmn_String&)
{
    Cmn_Trace("GUI is now syncing with DM!\n");
    DM_PropertyBase::NotifyChangedProperties();
    if (mRefresh != nullptr)
        mRefresh();
    // Set last, so that whoever waits for it finds the pages already refreshed.
    mClientSync.AssignValue(true);
}
