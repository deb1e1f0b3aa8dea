// The actions of the shown event (the event selected alone) in the events pane: their table with
// each action's wait, the add button with its menu of every action, and the row editor that
// changes an action's kind, its switch and reset modes, its pulse length and its wait. Every
// change is a command {27, 9, 10 or 11, ...} with the word the data model's builders make; the
// table rebuilds on the data model's notice. Main thread only.
#pragma once

#include "GUI/Pages/Options/GUI_EventItemPane.h"
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_EventsActionEditor;
class GUI_NumericTextEntry;

// An action with its two times (tenths of a second).
struct GUI_EventActionSlot
{
    DM_EventActionInfo mAction;
    int32_t mPulse = 0;
    int32_t mWait = 0;
};

// Sends {27, 9, event, slot, word}; with inPulse the 0.3 s pulse length {27, 10, ...} follows.
void GUI_SendActionWord(int32_t inEvent, int32_t inSlot, DM_EventActionInfo inAction, bool inPulse);
// Slot inSlot (1-based) of event inEvent; the empty action when it cannot be read.
GUI_EventActionSlot GUI_ReadAction(int32_t inEvent, int32_t inSlot);

class GUI_EventActionTable : public GUI_EventItemTable
{
public:
    GUI_EventActionTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                         GUI_EventsOptionsPane* inPane);
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    // The row's text: the action's text and, for a pulse, its length.
    static Cmn_String RowText(const GUI_EventActionSlot& inSlot);
    // Italic: not fully provided, or Tap Tempo while the tap-tempo switch is off.
    static bool IsItalic(const DM_EventActionInfo& inAction);

protected:
    int32_t CountItems(const DM_Event& inEvent) const override;
    Cmn_String GetRowText(int32_t inRow) override;
    void DuplicateSelection(int32_t inEvent) override;
    void DeleteSlot(int32_t inEvent, int32_t inSlot) override;
    const char* DuplicateCheckText() const override
    {
        return "mSelectionList.size() + mNumRows <= cEventActionCount";
    }
    bool SeparatesDelete() const override { return false; }
};

// The add button's menu: a chosen action goes into the first empty slot. The list of actions is
// taller than the room below the button, so it opens to the button's left, clear of the pointer
// (a menu moved up over the pointer would take the button's release as a choice); so does the
// editor's type menu.
class GUI_EventsAddActionPopup : public GUI_EventAddItemPopup
{
public:
    GUI_EventsAddActionPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize);

protected:
    int32_t CountItems(const DM_Event& inEvent) const override;
    GUI_PopupMenu* BuildItemMenu() override;
    // A pulse gets its default length with it.
    void AddItem(int32_t inEvent, int32_t inSlot, uint32_t inWord) override;
};

// The kind of the edited action; its menu replaces the action (a GPI output with the default
// pulse length).
class GUI_EventActionTypePopup : public GUI_EventItemTypePopup
{
public:
    GUI_EventActionTypePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, GUI_EventsActionEditor* inEditor);
    void UpdateText() override;

protected:
    GUI_PopupMenu* BuildTypeMenu() override;
    void ReplaceItem(uint32_t inWord) override;

private:
    GUI_EventsActionEditor* mEditor;
};

// The switch mode (On, Off, Toggle; Closed, Open, Toggle for GPI outputs), or with inReset the
// reset mode (Latch, While Active; Pulse first for GPI outputs), whose button shows no text.
class GUI_EventActionModePopup : public GUI_PopupMenuPane
{
public:
    GUI_EventActionModePopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                             Plt_Size inSize, GUI_EventsActionEditor* inEditor, bool inReset);
    int32_t GetChoice() override;
    bool IsEnabled() override;
    void UpdateText() override;
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

private:
    GUI_EventsActionEditor* mEditor;
    bool mReset;
};
using GUI_EventSwitchModePopup = GUI_EventActionModePopup;
using GUI_EventResetModePopup = GUI_EventActionModePopup;

// The pulse length (0.1 s to 1.0 s) or, with inWait, the wait (0.0 s to 100.0 s in 1 s steps).
class GUI_EventActionTimeInterface : public GUI_NumericEditInterface
{
public:
    GUI_EventActionTimeInterface(GUI_EventsActionEditor* inEditor, bool inWait)
        : mEditor(inEditor), mWait(inWait)
    {
    }
    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override { return mWait ? 0 : 1; }
    int32_t GetMaximum() override { return mWait ? 1000 : 10; }
    int32_t GetStepSize(bool inFine) override { return mWait && !inFine ? 10 : 1; }

private:
    GUI_EventsActionEditor* mEditor;
    bool mWait;
};
using GUI_EventPulseTimeInterface = GUI_EventActionTimeInterface;
using GUI_EventWaitTimeInterface = GUI_EventActionTimeInterface;

class GUI_EventsActionEditor : public GUI_EventItemEditor
{
public:
    static constexpr int32_t cTypeBitmap = -1316;
    static constexpr int32_t cModeBitmap = -1317;
    static constexpr int32_t cResetBitmap = -1318;
    static constexpr Plt_Colour cEntryColour = Plt_RGB(187, 227, 253);
    static constexpr int32_t cEntryFont = 862;

    GUI_EventsActionEditor(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth);
    GUI_EventActionSlot GetSlot() const;
    void Layout() override;

    GUI_EventActionTypePopup* GetTypePopup() const { return mTypePopup; }
    GUI_EventActionModePopup* GetSwitchPopup() const { return mSwitchPopup; }
    GUI_EventActionModePopup* GetResetPopup() const { return mResetPopup; }
    GUI_Pane* GetSwitchButton() const;
    GUI_Pane* GetResetButton() const;
    GUI_TextPane* GetResetText() const { return mResetText; }
    GUI_NumericTextEntry* GetPulseEntry() const { return mPulseEntry; }
    GUI_NumericTextEntry* GetWaitEntry() const { return mWaitEntry; }
    GUI_EventActionTimeInterface& GetPulseInterface() { return mPulse; }
    GUI_EventActionTimeInterface& GetWaitInterface() { return mWait; }

private:
    GUI_EventActionTimeInterface mPulse{this, false};
    GUI_EventActionTimeInterface mWait{this, true};
    GUI_ActionButton* mTypeButton = nullptr;
    GUI_EventActionTypePopup* mTypePopup = nullptr;
    GUI_ActionButton* mSwitchButton = nullptr;
    GUI_EventActionModePopup* mSwitchPopup = nullptr;
    GUI_TextPane* mResetText = nullptr;
    GUI_NumericTextEntry* mPulseEntry = nullptr;
    GUI_ActionButton* mResetButton = nullptr;
    GUI_EventActionModePopup* mResetPopup = nullptr;
    GUI_NumericTextEntry* mWaitEntry = nullptr;
};

class GUI_EventActionPane : public GUI_EventItemPane
{
public:
    GUI_EventActionPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        GUI_EventsOptionsPane* inPane);

    GUI_EventActionTable* GetTable() const
    {
        return static_cast<GUI_EventActionTable*>(mItemTable);
    }
    GUI_EventsActionEditor* GetEditor() const
    {
        return static_cast<GUI_EventsActionEditor*>(mItemEditor);
    }
    GUI_EventsAddActionPopup* GetAddPopup() const { return mAddPopup; }

private:
    GUI_EventsAddActionPopup* mAddPopup = nullptr;
};
