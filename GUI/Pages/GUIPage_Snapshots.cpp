/*
 * Adds to the empty page one button bound to the flag that disables the snapshot system. A change
 * of the flag, from wherever it comes, reaches a watcher that refreshes the button through a weak
 * link. The page holds the strong end of that link, so a later change finds nothing to refresh.
 */
#include "GUI/Pages/GUIPage_Snapshots.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"

namespace
{
constexpr const char* cSnapshotSystemHelp =
    "When the snapshot system is disabled snapshots cannot be recalled, edited, or deleted.";

// Refreshes the button when the flag changes, while the page exists.
class GUI_SnapshotSystemWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_SnapshotSystemWatcher(std::weak_ptr<GUI_Pane*> inButton)
        : mButton(std::move(inButton))
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override
    {
        if (const std::shared_ptr<GUI_Pane*> button = mButton.lock())
            (*button)->Refresh(false);
    }

private:
    std::weak_ptr<GUI_Pane*> mButton;
};
} // namespace

GUIPage_Snapshots::GUIPage_Snapshots(DM_Property<bool>* inSnapshotSystemDisabled)
    : GUI_EmptyPage("Snapshots"), mSnapshotSystemDisabled(inSnapshotSystemDisabled)
{
}

GUIPage_Snapshots::~GUIPage_Snapshots() = default;

int32_t GUIPage_Snapshots::OnCreate(const Plt_CreateStruct* inCreate)
{
    // The base class creates the root pane, so it must succeed before GetRootPane is used.
    if (GUI_EmptyPage::OnCreate(inCreate) != 0)
        return -1;
    GUI_Pane* root = GetRootPane();
    auto* content = new GUI_Pane(this, root, cContentPosition,
                                 {root->GetWidth(), root->GetHeight() - cContentPosition.y});
    mSnapshotSystemButton = new GUI_ActionButton(
        this, content, cSnapshotSystemPosition, cSnapshotSystemBitmap,
        new GUI_BoolPropertyAction(mSnapshotSystemDisabled, false, false), 2, false);
    mSnapshotSystemButton->SetHelpText(cSnapshotSystemHelp);
    // The link owns only a copy of the pointer, not the button itself.
    mButtonLink = std::make_shared<GUI_Pane*>(mSnapshotSystemButton);
    // Without a property the button is still built, but nothing refreshes it.
    if (mSnapshotSystemDisabled != nullptr)
        mSnapshotSystemDisabled->AddValueChangedBehavior(new GUI_SnapshotSystemWatcher(mButtonLink),
                                                         false);
    return 0;
}
