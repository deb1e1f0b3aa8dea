/*
 * Shows the actions of the event that is selected alone as table rows, and turns adding, editing,
 * duplicating and deleting them into commands. The table, popups and time fields keep no copy of
 * an action: they read the slot again through GUI_ReadAction when they need a value. Changes go
 * the other way, as commands sent with GUI_SendActionWord or GUI_SendEventCommand, and show once
 * the data model holds them. Rows count from 0 and slots from 1, so row + 1 is the slot; event
 * number 0 means that no event is shown and reads as the empty action.
 */
#include "GUI/Pages/Options/GUI_EventActionPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventMenus.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t cActionEditorFont = 12;
constexpr Plt_Colour cActionButtonText = Plt_RGB(238, 238, 238);
// Column edges measured from the cell's left: the action text ends at 354, the "Wait" label at 384
// and the wait time at 448. Each column starts where the one before it ends, so moving an edge
// resizes two of them.
constexpr int32_t cTextRight = 354;
constexpr int32_t cWaitLabelRight = 384;
constexpr int32_t cWaitRight = 448;

// The reset mode's menu items of an action kind: Pulse for GPI outputs, then Latch and While
// Active.
int32_t FirstResetChoice(EEventActionType inType)
{
    return inType == eEventActionType_GPO ? eEventResetMode_Pulse : eEventResetMode_Latch;
}
} // namespace

void GUI_SendActionWord(int32_t inEvent, int32_t inSlot, DM_EventActionInfo inAction, bool inPulse)
{
    // The command's arguments are signed, so the word is cast; its bits stay the same.
    GUI_SendEventCommand(eEventCommand_SetAction, inEvent, inSlot,
                         static_cast<int32_t>(inAction.GetWord()));
    // Without inPulse no time is sent at all, so callers with a pulse length of their own, or none
    // to change, pass false.
    if (inPulse)
        GUI_SendEventCommand(eEventCommand_SetResetDelay, inEvent, inSlot, cGUI_DefaultPulseLength);
}

GUI_EventActionSlot GUI_ReadAction(int32_t inEvent, int32_t inSlot)
{
    GUI_EventActionSlot slot;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Event 0 is the normal case of no event shown, so it returns the empty action without the
    // report made below for a number past the end of the list.
    if (console == nullptr || inEvent < 1 || inSlot < 1 || inSlot > cEventActionCount)
        return slot;
    // Held until the return, so that the count check, the event pointer and the three reads all
    // see the same event list. The slot is returned as a copy and can be used after the lock is
    // gone.
    DM_SnapshotsLock lock;
    const DM_Event* event =
        inEvent <= console->GetNumberEvents() ? console->GetEvent(inEvent) : nullptr;
    if (event == nullptr)
    {
        Cmn_Assert::FailedVerify("event", __FILE__, __LINE__);
        return slot;
    }
    // The event's accessors count from 0: slot 3 is read at index 2.
    slot.mAction = event->GetAction(inSlot - 1);
    slot.mPulse = event->GetActionResetDelay(inSlot - 1);
    slot.mWait = event->GetActionPerformDelay(inSlot - 1);
    return slot;
}

// ---- Table

GUI_EventActionTable::GUI_EventActionTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                                           GUI_EventsOptionsPane* inPane)
    : GUI_EventItemTable(inOwner, inParent, inWidth, inPane, cEventActionCount)
{
}

int32_t GUI_EventActionTable::CountItems(const DM_Event& inEvent) const
{
    return GUI_CountEventActions(inEvent);
}

Cmn_String GUI_EventActionTable::RowText(const GUI_EventActionSlot& inSlot)
{
    Cmn_String text = inSlot.mAction.GetText();
    // The reset delay matters to the text in pulse mode alone; for other modes a stored value is
    // left out. Times are in tenths of a second, so 3 stands for 0.3 s.
    if (inSlot.mAction.GetResetMode() == eEventResetMode_Pulse)
        text += Cmn_String(" ") + GUI_SecondsText(inSlot.mPulse);
    return text;
}

bool GUI_EventActionTable::IsItalic(const DM_EventActionInfo& inAction)
{
    // Availability decides first, for any kind of action. The console is needed just for the
    // tap-tempo test, and without one a Tap Tempo action that is available stays upright.
    if (inAction.GetAvailability() != eEventAvailability_Available)
        return true;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return inAction.GetActionType() == eEventActionType_TapTempo && console != nullptr &&
           !console->GetImageValue(DM_TapTempoEnabled(*console));
}

Cmn_String GUI_EventActionTable::GetRowText(int32_t inRow)
{
    return RowText(GUI_ReadAction(GUI_ShownEventNumber(), inRow + 1));
}

void GUI_EventActionTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    // Read once per cell, so the font, the text and the wait drawn below belong to the same
    // reading.
    const GUI_EventActionSlot slot = GUI_ReadAction(GUI_ShownEventNumber(), inRow + 1);
    inDC->SelectFont(IsItalic(slot.mAction) ? mItalicFont.Get() : mFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    // The text is inset by 4: in a cell whose left is 10 it runs from 14 to 364, the label from
    // 364 to 394 and the right-aligned time from 394 to 458.
    Plt_Rect text{inCell.left + 4, inCell.top, inCell.left + cTextRight, inCell.bottom};
    inDC->DrawText(RowText(slot).c_str(), text, cTextFormat);
    Plt_Rect label{inCell.left + cTextRight, inCell.top, inCell.left + cWaitLabelRight,
                   inCell.bottom};
    inDC->DrawText("Wait", label, cTextFormat);
    Plt_Rect wait{inCell.left + cWaitLabelRight, inCell.top, inCell.left + cWaitRight,
                  inCell.bottom};
    inDC->DrawText(GUI_SecondsText(slot.mWait).c_str(), wait,
                   cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Right);
}

// Appends copies of the selected rows behind the rows in use, in the order of mSelectionList. The
// rows and the selection together must fit into cEventActionCount; the loop relies on that and
// does not test it.
void GUI_EventActionTable::DuplicateSelection(int32_t inEvent)
{
    int32_t k = 0;
    for (int32_t row : mSelectionList)
    {
        const GUI_EventActionSlot slot = GUI_ReadAction(inEvent, row + 1);
        // With 4 rows and two of them selected, the copies go to slots 5 and 6. This counts on
        // GetRowCount staying the same during the loop, as k alone moves the target on.
        const int32_t target = GetRowCount() + ++k;
        // Passes false because the source's own pulse length follows, in place of the default one.
        // A time of 0 sends nothing, so a copy takes one to three commands.
        GUI_SendActionWord(inEvent, target, slot.mAction, false);
        if (slot.mPulse != 0)
            GUI_SendEventCommand(eEventCommand_SetResetDelay, inEvent, target, slot.mPulse);
        if (slot.mWait != 0)
            GUI_SendEventCommand(eEventCommand_SetPerformDelay, inEvent, target, slot.mWait);
    }
}

// Deletes by overwriting: the slot gets the default word through the ordinary set-action command,
// and no time command goes with it.
void GUI_EventActionTable::DeleteSlot(int32_t inEvent, int32_t inSlot)
{
    GUI_SendActionWord(inEvent, inSlot, DM_EventActionInfo(DM_EventActionInfo::cDefaultWord),
                       false);
}

// ---- Add

GUI_EventsAddActionPopup::GUI_EventsAddActionPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize)
    : GUI_EventAddItemPopup(inOwner, inParent, inPosition, inSize, ePlacement_Left,
                            cEventActionCount)
{
}

int32_t GUI_EventsAddActionPopup::CountItems(const DM_Event& inEvent) const
{
    return GUI_CountEventActions(inEvent);
}

GUI_PopupMenu* GUI_EventsAddActionPopup::BuildItemMenu()
{
    // Null because there is no action being edited here; the editor's type menu passes its current
    // one.
    return GUI_BuildActionMenu(nullptr);
}

void GUI_EventsAddActionPopup::AddItem(int32_t inEvent, int32_t inSlot, uint32_t inWord)
{
    const DM_EventActionInfo action(inWord);
    // The reset mode held in the chosen word decides about the default length, whereas ReplaceItem
    // goes by the action's kind.
    GUI_SendActionWord(inEvent, inSlot, action, action.GetResetMode() == eEventResetMode_Pulse);
}

// ---- Editor controls

GUI_EventActionTypePopup::GUI_EventActionTypePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   GUI_EventsActionEditor* inEditor)
    : GUI_EventItemTypePopup(inOwner, inParent, inPosition, inSize, inEditor, cActionButtonText,
                             cActionEditorFont, ePlacement_Left),
      mEditor(inEditor)
{
}

void GUI_EventActionTypePopup::UpdateText()
{
    mText = mEditor->GetSlot().mAction.GetTypeName();
}

GUI_PopupMenu* GUI_EventActionTypePopup::BuildTypeMenu()
{
    const DM_EventActionInfo current = mEditor->GetSlot().mAction;
    // The pointer is to a local copy that ends with this method, so the menu must not keep it.
    return GUI_BuildActionMenu(&current);
}

// Overwrites the edited slot with the chosen action. The modes come from the new word, not from
// the old action, and no command is sent for the wait.
void GUI_EventActionTypePopup::ReplaceItem(uint32_t inWord)
{
    const DM_EventActionInfo action(inWord);
    GUI_SendActionWord(mEditor->GetEventNumber(), mEditor->GetSlotNumber(), action,
                       action.GetActionType() == eEventActionType_GPO);
}

GUI_EventActionModePopup::GUI_EventActionModePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   GUI_EventsActionEditor* inEditor, bool inReset)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cActionButtonText, cActionEditorFont,
                        "Arial Bold", 0, ePlacement_Below),
      mEditor(inEditor), mReset(inReset)
{
}

// Gives the mode's number as the action holds it; 0 means that the action has no such mode, which
// is what IsEnabled tests.
int32_t GUI_EventActionModePopup::GetChoice()
{
    const DM_EventActionInfo action = mEditor->GetSlot().mAction;
    return mReset ? action.GetResetMode() : action.GetSwitchMode();
}

// Uses the same conditions by which Layout shows or hides the two mode buttons; a change here
// needs the same change there.
bool GUI_EventActionModePopup::IsEnabled()
{
    const DM_EventActionInfo action = mEditor->GetSlot().mAction;
    if (!mReset)
        return action.GetSwitchMode() != 0;
    return action.GetResetMode() != 0 && !GUI_ActionHidesResetMode(action.GetActionType());
}

void GUI_EventActionModePopup::UpdateText()
{
    // The reset button stays blank because Layout puts the mode's name, or the pulse length entry,
    // beside it.
    mText = mReset ? Cmn_String() : mEditor->GetSlot().mAction.GetSwitchModeText();
}

void GUI_EventActionModePopup::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    const DM_EventActionInfo action = mEditor->GetSlot().mAction;
    // Choices outside 1 to 3 are dropped, and so is a choice for an action that has no such mode
    // at the time it arrives.
    if (inChoice < 1 || inChoice > 3 || !IsEnabled())
        return;
    // The word holds both modes, so the one not being edited is read from the slot and put back.
    // Choosing 2 in the switch popup gives switch mode 2 with the reset mode as it was.
    const DM_EventActionInfo changed =
        mReset ? GUI_ActionWithModes(action, action.GetSwitchMode(), inChoice)
               : GUI_ActionWithModes(action, inChoice, action.GetResetMode());
    // False also when Pulse is chosen: no length is sent with the mode.
    GUI_SendActionWord(mEditor->GetEventNumber(), mEditor->GetSlotNumber(), changed, false);
}

GUI_PopupMenu* GUI_EventActionModePopup::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    // No menu exists for a disabled popup, so callers must expect null.
    if (!IsEnabled())
        return nullptr;
    const DM_EventActionInfo action = mEditor->GetSlot().mAction;
    const bool gpo = action.GetActionType() == eEventActionType_GPO;
    const int32_t current = GetChoice();
    auto* menu = new GUI_PopupMenu;
    // Each item carries its mode's number as decimal text, and the item of the current mode gets
    // the check mark.
    const auto add = [&](const char* inText, int32_t inMode)
    {
        menu->InsertItem(menu->GetRoot(), inText, Cmn_String(std::to_string(inMode).c_str()), true,
                         inMode == current ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    };
    if (mReset)
    {
        if (FirstResetChoice(action.GetActionType()) == eEventResetMode_Pulse)
            add("Pulse", eEventResetMode_Pulse);
        add("Latch", eEventResetMode_Latch);
        add("While Active", eEventResetMode_WhileActive);
        return menu;
    }
    // For GPI outputs the same two mode values are offered under contact names: On reads "Closed"
    // and Off reads "Open".
    add(gpo ? "Closed" : "On", eEventSwitchMode_On);
    add(gpo ? "Open" : "Off", eEventSwitchMode_Off);
    add("Toggle", eEventSwitchMode_Toggle);
    return menu;
}

int32_t GUI_EventActionTimeInterface::GetValue()
{
    const GUI_EventActionSlot slot = mEditor->GetSlot();
    return mWait ? slot.mWait : slot.mPulse;
}

// Sends the value as it is given, in tenths of a second: 25 is 2.5 s. The limits are stated by
// GetMinimum and GetMaximum and are not applied here.
void GUI_EventActionTimeInterface::SetValue(int32_t inValue)
{
    if (mEditor->GetEventNumber() < 1)
        return;
    GUI_SendEventCommand(mWait ? eEventCommand_SetPerformDelay : eEventCommand_SetResetDelay,
                         mEditor->GetEventNumber(), mEditor->GetSlotNumber(), inValue);
}

Cmn_String GUI_EventActionTimeInterface::GetText()
{
    return GUI_SecondsText(GetValue());
}

// ---- Editor

GUI_EventsActionEditor::GUI_EventsActionEditor(CGUIPage* inOwner, GUI_Pane* inParent,
                                               int32_t inWidth)
    : GUI_EventItemEditor(inOwner, inParent, inWidth)
{
    // Makes a factory for either mode popup. inReset is copied because it ends when the outer
    // lambda returns; the other captures refer to the constructor's parameters, so the factories
    // must not be called after the constructor.
    const auto modePopup = [&](bool inReset)
    {
        return [&, inReset](GUI_Pane* inButton, Plt_Size inSize)
        {
            return new GUI_EventActionModePopup(inOwner, inButton, {2, 2}, inSize, this, inReset);
        };
    };
    mTypePopup = GUI_MakePopupButton(
        inOwner, this, {3, 3}, cTypeBitmap, mTypeButton,
        [&](GUI_Pane* inButton, Plt_Size inSize) {
            return new GUI_EventActionTypePopup(inOwner, inButton, {2, 2}, inSize, this);
        });
    mSwitchPopup =
        GUI_MakePopupButton(inOwner, this, {213, 3}, cModeBitmap, mSwitchButton, modePopup(false));
    // Shares its place at x 288 with the pulse entry below; Layout shows at most one of the two.
    mResetText = new GUI_TextPane(inOwner, this, {288, 10}, {75, 20}, "", cActionButtonText,
                                  cActionEditorFont, "Arial", cPlt_DT_SingleLine | cPlt_DT_Left);
    mPulseEntry =
        new GUI_NumericTextEntry(inOwner, this, {288, (cHeight - 22) / 2}, {70, 22}, &mPulse,
                                 cEntryFont, cEntryColour, 0, {}, 1, cEntryColour);
    mResetPopup =
        GUI_MakePopupButton(inOwner, this, {363, 0}, cResetBitmap, mResetButton, modePopup(true));
    // Takes the rest of the row up to 3 from the right edge: a width of 450 gives an entry from
    // 393 to 447.
    mWaitEntry =
        new GUI_NumericTextEntry(inOwner, this, {393, (cHeight - 22) / 2}, {inWidth - 396, 22},
                                 &mWait, cEntryFont, cEntryColour, 0, {}, 2, cEntryColour);
}

GUI_EventActionSlot GUI_EventsActionEditor::GetSlot() const
{
    return GUI_ReadAction(GetEventNumber(), GetSlotNumber());
}

GUI_Pane* GUI_EventsActionEditor::GetSwitchButton() const
{
    return mSwitchButton;
}

GUI_Pane* GUI_EventsActionEditor::GetResetButton() const
{
    return mResetButton;
}

// Fits the controls to the edited action. With no reset mode, or a kind that hides it, the pulse
// entry, text and button all disappear; otherwise the button shows with the entry for Pulse or the
// mode's name for the rest. A Latch action thus shows the text and the button, but no entry.
void GUI_EventsActionEditor::Layout()
{
    const DM_EventActionInfo action = GetSlot().mAction;
    const int32_t reset = action.GetResetMode();
    const bool hidden = reset == 0 || GUI_ActionHidesResetMode(action.GetActionType());
    mSwitchButton->SetVisible(action.GetSwitchMode() != 0, false);
    mPulseEntry->SetVisible(!hidden && reset == eEventResetMode_Pulse, false);
    mResetText->SetVisible(!hidden && reset != eEventResetMode_Pulse, false);
    mResetButton->SetVisible(!hidden, false);
    mResetText->SetText(action.GetResetModeText());
    mTypePopup->Update();
    mSwitchPopup->Update();
    mResetPopup->Update();
}

// ---- Pane

GUI_EventActionPane::GUI_EventActionPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, GUI_EventsOptionsPane* inPane)
    : GUI_EventItemPane(
          inOwner, inParent, inPosition,
          [&](GUI_Pane* inFrame, int32_t inWidth)
          { return new GUI_EventActionTable(inOwner, inFrame, inWidth, inPane); },
          [&](int32_t inWidth) { return new GUI_EventsActionEditor(inOwner, this, inWidth); })
{
    // The cast holds because the factory passed here creates exactly this class; change both
    // together.
    mAddPopup = static_cast<GUI_EventsAddActionPopup*>(
        AddAddButton(GetWidth() - 65,
                     [&](GUI_Pane* inButton, Plt_Size inSize) {
                         return new GUI_EventsAddActionPopup(inOwner, inButton, {2, 2}, inSize);
                     }));
}
