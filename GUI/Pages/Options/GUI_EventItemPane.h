// What the trigger pane and the action pane of the events pane share: the framed item table with
// its row editor, the header buttons whose popups refresh with the table, the add popup that puts
// a chosen item into the shown event's first empty slot, and the editor's type popup that
// replaces the edited item. Main thread only.
#pragma once

#include "GUI/Pages/Options/GUI_EventItemTable.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

#include <cstdint>
#include <functional>
#include <vector>

// A button at inAt whose popup (made by inMakePopup inside it, 2 pixels in from its edge, given
// the button and the popup's size) disables it while the popup is disabled; gives the popup.
template <typename MakePopup>
auto GUI_MakePopupButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                         GUI_ActionButton*& outButton, MakePopup inMakePopup)
{
    auto* enabled = new GUI_PopupEnabledAction;
    outButton = new GUI_ActionButton(inOwner, inParent, inAt, inBitmap, enabled, 1, false);
    auto* popup =
        inMakePopup(outButton, Plt_Size{outButton->GetWidth() - 4, outButton->GetHeight() - 4});
    enabled->mPane = popup;
    return popup;
}

// The add button's popup: enabled while an event is shown and one of its slots is empty.
class GUI_EventAddItemPopup : public GUI_PopupMenuPane
{
public:
    int32_t GetChoice() override { return 0; }
    bool IsEnabled() override;
    void UpdateText() override { mText = Cmn_String(); }
    void SetChoice(int32_t, int32_t, int32_t) override {}
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;

protected:
    GUI_EventAddItemPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize, int32_t inPlacement, int32_t inMaxItems);
    // The items in use of an event.
    virtual int32_t CountItems(const DM_Event& inEvent) const = 0;
    // The menu of every item.
    virtual GUI_PopupMenu* BuildItemMenu() = 0;
    // Puts the chosen word into slot inSlot (1-based) of event inEvent.
    virtual void AddItem(int32_t inEvent, int32_t inSlot, uint32_t inWord) = 0;

private:
    // The items in use of the shown event; -1 without one.
    int32_t CountShown() const;

    int32_t mMaxItems;
};

// The row editor's type popup: its menu marks the edited item and a choice replaces it.
class GUI_EventItemTypePopup : public GUI_PopupMenuPane
{
public:
    int32_t GetChoice() override { return 1; }
    void SetChoice(int32_t, int32_t, int32_t) override {}
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
    void OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB) override;

protected:
    GUI_EventItemTypePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, GUI_EventItemEditor* inEditor, Plt_Colour inTextColour,
                           int32_t inCharHeight, int32_t inPlacement);
    // The menu of every item, the edited one marked.
    virtual GUI_PopupMenu* BuildTypeMenu() = 0;
    // Sends the chosen word in place of the edited item.
    virtual void ReplaceItem(uint32_t inWord) = 0;

private:
    GUI_EventItemEditor* mItemEditor;
};

class GUI_EventItemPane : public GUI_Pane
{
public:
    static constexpr int32_t cAddBitmap = -1314;

    void Refresh();
    // The selection changed: the pane follows the event now shown.
    void FollowSelection();
    bool TakeFocus() { return mItemTable->TakeFocus(); }
    GUI_ActionButton* GetAddButton() const { return mAddButton; }

protected:
    using MakeTable = std::function<GUI_EventItemTable*(GUI_Pane* inFrame, int32_t inWidth)>;
    using MakeEditor = std::function<GUI_EventItemEditor*(int32_t inWidth)>;
    using MakeAddPopup =
        std::function<GUI_EventAddItemPopup*(GUI_ActionButton* inButton, Plt_Size inSize)>;

    // The table in its frame with the editor over it.
    GUI_EventItemPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                      const MakeTable& inMakeTable, const MakeEditor& inMakeEditor);
    // A header popup refreshes with the table, in the order added.
    void AddHeaderPopup(GUI_PopupMenuPane* inPopup) { mHeaderPopups.push_back(inPopup); }
    // The add button at inX of the header; the last part made, it shows the table's rows.
    GUI_EventAddItemPopup* AddAddButton(int32_t inX, const MakeAddPopup& inMakePopup);

    GUI_EventItemTable* mItemTable = nullptr;
    GUI_EventItemEditor* mItemEditor = nullptr;

private:
    GUI_ActionButton* mAddButton = nullptr;
    std::vector<GUI_PopupMenuPane*> mHeaderPopups;
};
