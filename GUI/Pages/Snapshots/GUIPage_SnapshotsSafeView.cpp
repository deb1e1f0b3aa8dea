// The Snapshots page's second view, the global snapshot-safe pane: its tab beside the main view's
// and the switch between the two views, which follows the GUI setting "Global Snapshot Safe
// Visible".
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"

#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"

// The page's root, main tab button, content, snapshot table and list scroll bar must exist
// already: they are used here or in ApplyGlobalViewSetting without a test.
void GUIPage_Snapshots::BuildGlobalSnapshotSafe()
{
    mGlobalSnapshotSafeButton =
        new GUI_ActionButton(this, mRoot, {mMainSnapshotPageButton->GetWidth(), 9}, -995,
                             new GUI_GlobalSnapshotSafeViewAction, 3, false);
    mGlobalSnapshotSafePane =
        new GUI_GlobalSnapshotSafe(this, mRoot, cContentPosition, {1024, 619}, 0);
    mGlobalSnapshotSafePane->SetVisible(false, false);
    if (gGUIMixcore != nullptr)
        mGlobalViewObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mGlobalSnapshotSafeVisible,
            [this]
            {
                // The setting is compared with what is on show, so a notice that changes nothing
                // doesn't move scroll or focus.
                if (mGlobalSnapshotSafePane->IsVisible(false) !=
                    gGUIMixcore->mGlobalSnapshotSafeVisible.Get())
                    ApplyGlobalViewSetting();
            });
    // The pane starts hidden, so a setting that is already on passes through the full switch here.
    ApplyGlobalViewSetting();
}

bool GUIPage_Snapshots::IsGlobalViewShown() const
{
    return mGlobalSnapshotSafePane != nullptr && mGlobalSnapshotSafePane->IsVisible(false);
}

void GUIPage_Snapshots::ApplyGlobalViewSetting()
{
    const bool global = gGUIMixcore != nullptr && gGUIMixcore->mGlobalSnapshotSafeVisible.Get();
    mContent->SetVisible(!global, true);
    // The view being opened takes over the scroll place of the one being left: with own at 12 and
    // other at 4, other scrolls by 8.
    GUI_VScrollBar* own = mSnapshotListScrollBar;
    GUI_VScrollBar* other = mGlobalSnapshotSafePane->GetListScrollBar();
    if (global)
    {
        GUI_KeyHandler::Remove(mSnapshotTable);
        other->ScrollBy(own->GetValue() - other->GetValue());
    }
    else
    {
        own->ScrollBy(other->GetValue() - own->GetValue());
        // Focus is taken only while the page is shown, so that a change of setting elsewhere
        // doesn't pull the keyboard away from another page.
        if (IsShown())
            GUI_KeyHandler::SetFocus(mSnapshotTable);
    }
    mGlobalSnapshotSafePane->ApplyVisibleSetting();
    if (global)
    {
        mGlobalSnapshotSafePane->RefreshRows();
        mGlobalSnapshotSafePane->ShowTargetInRecallSafe();
    }
    mMainSnapshotPageButton->Invalidate(false, true);
    mGlobalSnapshotSafeButton->Invalidate(false, true);
}

void GUIPage_Snapshots::OnGlobalSnapshotSafeChanged(const DM_SnapshotRecallSafe*)
{
    if (IsGlobalViewShown())
        mGlobalSnapshotSafePane->RefreshCells();
    // The tab button is repainted even while its view is hidden, since it stays visible beside the
    // main tab.
    if (mGlobalSnapshotSafeButton != nullptr)
        mGlobalSnapshotSafeButton->Invalidate(false, true);
}
