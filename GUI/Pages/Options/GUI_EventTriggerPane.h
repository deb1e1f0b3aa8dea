// The triggers of the shown event (the event selected alone) in the events pane: their table, the
// button that chooses how they combine (OR, AND, XOR), the add button with its menu of every
// trigger, and the row editor that changes a trigger's kind, its condition or its fader level.
// Every change is a command {27, 7 or 8, ...} with the word the data model's builders make; the
// table rebuilds on the data model's notice. Main thread only.
#pragma once

#include "GUI/Pages/Options/GUI_EventItemPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_EventTriggerPane;
class GUI_EventsTriggerEditor;
class GUI_NumericTextEntry;

// Sends {27, 8, event, slot, word}.
void GUI_SendTriggerWord(int32_t inEvent, int32_t inSlot, DM_EventTriggerInfo inTrigger);
// The trigger in slot inSlot (1-based) of event inEvent; the empty trigger when it cannot be read.
DM_EventTriggerInfo GUI_ReadTrigger(int32_t inEvent, int32_t inSlot);

class GUI_EventTriggerTable : public GUI_EventItemTable
{
public:
    GUI_EventTriggerTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                          GUI_EventsOptionsPane* inPane);
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;

protected:
    int32_t CountItems(const DM_Event& inEvent) const override;
    Cmn_String GetRowText(int32_t inRow) override;
    void DuplicateSelection(int32_t inEvent) override;
    void DeleteSlot(int32_t inEvent, int32_t inSlot) override;
    const char* DuplicateCheckText() const override
    {
        return "mSelectionList.size() + mNumRows <= cEventTriggerCount";
    }
};

// "OR", "AND" or "XOR" of the shown event; its menu sets the combination.
class GUI_EventTriggerCombinationPopup : public GUI_PopupMenuPane
{
public:
    GUI_EventTriggerCombinationPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize);
    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;
};

// The add button's menu of every trigger.
class GUI_EventsAddTriggerPopup : public GUI_EventAddItemPopup
{
public:
    GUI_EventsAddTriggerPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize);

protected:
    int32_t CountItems(const DM_Event& inEvent) const override;
    GUI_PopupMenu* BuildItemMenu() override;
    void AddItem(int32_t inEvent, int32_t inSlot, uint32_t inWord) override;
};

// The kind of the edited trigger; its menu replaces the trigger.
class GUI_EventTriggerTypePopup : public GUI_EventItemTypePopup
{
public:
    GUI_EventTriggerTypePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize, GUI_EventsTriggerEditor* inEditor);
    void UpdateText() override;

protected:
    GUI_PopupMenu* BuildTypeMenu() override;
    void ReplaceItem(uint32_t inWord) override;

private:
    GUI_EventsTriggerEditor* mEditor;
};

// The condition of the edited trigger (1 or 2), by the words of its kind.
class GUI_EventTriggerConditionPopup : public GUI_PopupMenuPane
{
public:
    GUI_EventTriggerConditionPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_EventsTriggerEditor* inEditor);
    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

private:
    GUI_EventsTriggerEditor* mEditor;
};

// The level of a fader trigger in tenths of a dB, -144.0 dB to +12.0 dB in 1 dB steps.
class GUI_EventFaderLevelInterface : public GUI_NumericEditInterface
{
public:
    static constexpr int32_t cMinimum = -1440;
    static constexpr int32_t cMaximum = 120;

    explicit GUI_EventFaderLevelInterface(GUI_EventsTriggerEditor* inEditor) : mEditor(inEditor) {}
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override { return cMinimum; }
    int32_t GetMaximum() override { return cMaximum; }
    int32_t GetStepSize(bool) override { return 10; }

private:
    GUI_EventsTriggerEditor* mEditor;
};

class GUI_EventsTriggerEditor : public GUI_EventItemEditor
{
public:
    static constexpr int32_t cTypeBitmap = -1316;
    static constexpr int32_t cModeBitmap = -1317;
    static constexpr Plt_Colour cEntryColour = Plt_RGB(187, 227, 253);
    static constexpr int32_t cEntryFont = 862;

    GUI_EventsTriggerEditor(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth);
    DM_EventTriggerInfo GetTrigger() const;
    void Layout() override;

    GUI_EventTriggerTypePopup* GetTypePopup() const { return mTypePopup; }
    GUI_EventTriggerConditionPopup* GetConditionPopup() const { return mConditionPopup; }
    GUI_Pane* GetConditionButton() const;
    GUI_NumericTextEntry* GetLevelEntry() const { return mLevelEntry; }
    GUI_EventFaderLevelInterface& GetLevelInterface() { return mLevel; }

private:
    GUI_EventFaderLevelInterface mLevel{this};
    GUI_ActionButton* mTypeButton = nullptr;
    GUI_EventTriggerTypePopup* mTypePopup = nullptr;
    GUI_ActionButton* mConditionButton = nullptr;
    GUI_EventTriggerConditionPopup* mConditionPopup = nullptr;
    GUI_NumericTextEntry* mLevelEntry = nullptr;
};

class GUI_EventTriggerPane : public GUI_EventItemPane
{
public:
    static constexpr int32_t cCombinationBitmap = -1315;

    GUI_EventTriggerPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         GUI_EventsOptionsPane* inPane);

    GUI_EventTriggerTable* GetTable() const
    {
        return static_cast<GUI_EventTriggerTable*>(mItemTable);
    }
    GUI_EventsTriggerEditor* GetEditor() const
    {
        return static_cast<GUI_EventsTriggerEditor*>(mItemEditor);
    }
    GUI_EventsAddTriggerPopup* GetAddPopup() const { return mAddPopup; }
    GUI_ActionButton* GetCombinationButton() const { return mCombinationButton; }
    GUI_EventTriggerCombinationPopup* GetCombinationPopup() const { return mCombinationPopup; }

private:
    GUI_EventsAddTriggerPopup* mAddPopup = nullptr;
    GUI_ActionButton* mCombinationButton = nullptr;
    GUI_EventTriggerCombinationPopup* mCombinationPopup = nullptr;
};
