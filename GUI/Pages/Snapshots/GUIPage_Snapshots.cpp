#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"

namespace
{
constexpr const char* cSnapshotSystemHelp =
    "When the snapshot system is disabled snapshots cannot be recalled, edited, or deleted.";
} // namespace

GUIPage_Snapshots::GUIPage_Snapshots(DM_Property<bool>* inSnapshotSystemDisabled)
    : GUI_EmptyPage("Snapshots"), mSnapshotSystemDisabled(inSnapshotSystemDisabled)
{
}

GUIPage_Snapshots::~GUIPage_Snapshots() = default;

int32_t GUIPage_Snapshots::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (GUI_EmptyPage::OnCreate(inCreate) != 0)
        return -1;
    GUI_Pane* root = GetRootPane();
    auto* content = new GUI_Pane(this, root, cContentPosition,
                                 {root->GetWidth(), root->GetHeight() - cContentPosition.y});
    mSnapshotSystemButton = new GUI_ActionButton(
        this, content, cSnapshotSystemPosition, cSnapshotSystemBitmap,
        new GUI_BoolPropertyAction(mSnapshotSystemDisabled, false, false), 2, false);
    mSnapshotSystemButton->SetHelpText(cSnapshotSystemHelp);
    mButtonLink = std::make_shared<GUI_Pane*>(mSnapshotSystemButton);
    // The page may go before the flag: the button is reached only while the page lives.
    if (mSnapshotSystemDisabled != nullptr)
        GUI_OnValueChanged(*mSnapshotSystemDisabled,
                           [button = std::weak_ptr<GUI_Pane*>(mButtonLink)](bool)
                           {
                               if (const std::shared_ptr<GUI_Pane*> live = button.lock())
                                   (*live)->Refresh(false);
                           });
    return 0;
}
