// A row (or column) of image tabs with which a page switches between views. The selection lives
// in a GUI setting, not in the pane, so that the page and anything else observing the setting
// follow the tabs and the tabs follow the setting. A multi-select list keeps a bit mask there.
//
// Each tab is an action button of two columns (unselected, selected) sized by its picture; the
// list is vertical when the pane is narrower than it is high, and then stacks from the bottom.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <vector>

class GUI_ActionButton;

// Single select: a press makes the tab's index the setting.
class GUI_SelectValueAction : public GUI_ButtonAction
{
public:
    GUI_SelectValueAction(GUI_SettingValue<int32_t>* inSetting, int32_t inIndex)
        : mSetting(inSetting), mIndex(inIndex)
    {
    }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    GUI_SettingValue<int32_t>* mSetting;
    int32_t mIndex;
};

// Multi-select: a press makes the tab's bit the whole mask; with Shift it toggles the bit.
class GUI_ToggleBitAction : public GUI_ButtonAction
{
public:
    GUI_ToggleBitAction(GUI_SettingValue<int32_t>* inSetting, int32_t inIndex);
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    GUI_SettingValue<int32_t>* mSetting;
    int32_t mBit;
};

class GUI_TabListPane : public GUI_Pane
{
public:
    // One tab per bitmap ID (inBitmapIDs holds inNumberTabs). The setting is not owned.
    GUI_TabListPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                    int32_t inNumberTabs, const int32_t* inBitmapIDs,
                    GUI_SettingValue<int32_t>* inSelection, bool inMultiSelect);

    using GUI_Pane::Refresh;
    // Every tab re-reads its state (deferred redraw).
    virtual void Refresh();

    // Operations with an index report one outside 0 .. tabs - 1 and do nothing (false).
    bool IsTabVisible(int32_t inTabIndex);
    // Both answer whether the tab's visible flag changed.
    bool ShowTab(int32_t inTabIndex);
    // A hidden selected tab hands the selection to tab 0, or to the last tab when it is tab 0.
    bool HideTab(int32_t inTabIndex);
    void SetTabVisible(int32_t inTabIndex, bool inVisible);
    void SetTabBitmap(int32_t inTabIndex, int32_t inBitmapID);
    int32_t CountVisibleTabs() const;
    int32_t GetTabCount() const { return static_cast<int32_t>(mTabList.size()); }
    // The wheel's step: from the first visible tab, whichever is selected, with wrap-around.
    void StepSelection(bool inForward);
    // Not range-checked: the setting is the page's.
    void SetSelection(int32_t inTabIndex);

    GUI_ActionButton* GetTab(int32_t inTabIndex) const { return mTabList.at(inTabIndex); }

private:
    bool CheckIndex(int32_t inTabIndex) const;
    void Layout();

    GUI_SettingCallback mSelectionObserver;
    std::vector<GUI_ActionButton*> mTabList;
    GUI_SettingValue<int32_t>* mSelection;
};
