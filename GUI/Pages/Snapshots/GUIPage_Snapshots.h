// The Snapshots page, of which only the snapshot-system switch is built: an empty page with that
// one button, which disables and enables the console's snapshot system and shows whether it is
// disabled. The button follows the console's flag, whoever changes it.
#pragma once

#include "GUI/Pages/GUI_EmptyPage.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <memory>

class GUI_ActionButton;
class GUI_Pane;

class GUIPage_Snapshots : public GUI_EmptyPage
{
public:
    // The page's content lies below its two view buttons.
    static constexpr Plt_Point cContentPosition = {0, 56};
    static constexpr Plt_Point cSnapshotSystemPosition = {409, 6};
    static constexpr int32_t cSnapshotSystemBitmap = -422;

    // inSnapshotSystemDisabled: the console's flag (null: the button has nothing to switch).
    explicit GUIPage_Snapshots(DM_Property<bool>* inSnapshotSystemDisabled);
    ~GUIPage_Snapshots() override;

    GUI_ActionButton* GetSnapshotSystemButton() const { return mSnapshotSystemButton; }

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    DM_Property<bool>* mSnapshotSystemDisabled;
    GUI_ActionButton* mSnapshotSystemButton = nullptr;
    // The watcher on the console's flag reaches the button through this, which goes with the page.
    std::shared_ptr<GUI_Pane*> mButtonLink;
};
