// A panel that is either expanded or collapsed, each with its own place and size, as a bool GUI
// setting says. A toggle button in its top-right corner writes the setting; a double click on
// the panel's top 35 pixels toggles the panel alone. Collapsed, the panel comes in front of its
// siblings and its companion pane (the collapsed panel's stand-in, optional) is shown.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_SettingLatchingButton;

class GUI_CollapsiblePane : public GUI_Pane
{
public:
    static constexpr int32_t cTitleHeight = 35;

    // Starts expanded at the place and size it is made with.
    GUI_CollapsiblePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        Plt_Size inSize, GUI_Pane* inCompanion, Plt_Point inExpandedPosition,
                        Plt_Size inExpandedSize, Plt_Point inCollapsedPosition,
                        Plt_Size inCollapsedSize, GUI_SettingValue<bool>* inSetting);

    virtual void SetExpanded(bool inExpanded);
    // Takes the setting's value, whatever the panel shows now (the page calls it once built).
    void ApplySetting();
    bool IsExpanded() const { return mExpanded; }
    GUI_SettingLatchingButton* GetToggleButton() const { return mToggleButton; }

    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    bool OnRButtonDown(uint32_t, int32_t, int32_t) override { return true; }

private:
    void OnSettingChanged();

    GUI_SettingValue<bool>* mSetting;
    GUI_SettingCallback mObserver;
    bool mExpanded = true;
    Plt_Point mExpandedPosition;
    Plt_Size mExpandedSize;
    Plt_Point mCollapsedPosition;
    Plt_Size mCollapsedSize;
    GUI_SettingLatchingButton* mToggleButton; // owned through the pane tree
    GUI_Pane* mCompanion;
};
