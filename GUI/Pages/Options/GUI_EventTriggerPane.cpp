/*
 * Draws and edits the triggers of the shown event. The controls keep no trigger of their own: the
 * table, the popups and the level entry read the slot again through GUI_ReadTrigger whenever they
 * need it, and send a change as one complete word through GUI_SendTriggerWord. The row editor's
 * controls reach their slot through the editor, while the combination popup asks the console for
 * the event's logic. Table rows count from 0 and trigger slots from 1, so each crossing between
 * them adds 1. A choice of 0 means that there is nothing to choose: the popup is then disabled and
 * builds no menu.
 */
#include "GUI/Pages/Options/GUI_EventTriggerPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventMenus.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr int32_t cTriggerEditorFont = 12;
constexpr Plt_Colour cCombinationColour = Plt_RGB(238, 238, 238);
constexpr Plt_Colour cTriggerButtonText = Plt_RGB(238, 238, 238);
// Indexed by the logic value less 1, so value 2 gives "AND"; the order must stay that of the
// eEventLogic values from Or to XOr.
constexpr const char* cCombinationTexts[] = {"OR", "AND", "XOR"};

// The condition words of a trigger kind, for conditions 1 and 2; null for a kind without them.
const char* const* ConditionTexts(EEventTriggerType inType)
{
    // In each pair the first word is condition 1 and the second is condition 2. The arrays are
    // static because the function returns a pointer into them, which would dangle with automatic
    // arrays.
    static constexpr const char* cOnOff[] = {"On", "Off"};
    static constexpr const char* cPressed[] = {"Pressed", "Released"};
    static constexpr const char* cClosed[] = {"Closed", "Open"};
    switch (inType)
    {
    case eEventTriggerType_FunctionBtn:
    case eEventTriggerType_UserButton:
        return cPressed;
    case eEventTriggerType_GPI:
    case eEventTriggerType_Footswitch:
        return cClosed;
    case eEventTriggerType_MuteChannel:
    case eEventTriggerType_SoloAFL:
    case eEventTriggerType_PreviewMode:
    case eEventTriggerType_EditMode:
    case eEventTriggerType_PropagateMode:
    case eEventTriggerType_Talkback:
    case eEventTriggerType_FlipToFaders:
    case eEventTriggerType_SoloInPlace:
    case eEventTriggerType_VariableGroupsMode:
        return cOnOff;
    // Kinds with no word pair, such as the configuration mode trigger, end here, and the condition
    // popup then builds no menu for them.
    default:
        return nullptr;
    }
}
} // namespace

// One word holds the entire trigger, so a send replaces kind, condition and level together. To
// change one part, a caller first reads the slot and builds a full trigger from it.
void GUI_SendTriggerWord(int32_t inEvent, int32_t inSlot, DM_EventTriggerInfo inTrigger)
{
    GUI_SendEventCommand(eEventCommand_SetTrigger, inEvent, inSlot,
                         static_cast<int32_t>(inTrigger.GetWord()));
}

// Reads all the triggers and actions of the event into local arrays and returns a copy of one
// trigger. The slot range is tested first, so slot 0 or cEventTriggerCount + 1 gives the empty
// trigger without reading the event or indexing outside the array.
DM_EventTriggerInfo GUI_ReadTrigger(int32_t inEvent, int32_t inSlot)
{
    DM_EventTriggerInfo triggers[cEventTriggerCount];
    DM_EventActionInfo actions[cEventActionCount];
    if (inSlot < 1 || inSlot > cEventTriggerCount || !GUI_ReadEvent(inEvent, triggers, actions))
        return DM_EventTriggerInfo();
    return triggers[inSlot - 1];
}

// ---- Table

GUI_EventTriggerTable::GUI_EventTriggerTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                                             GUI_EventsOptionsPane* inPane)
    : GUI_EventItemTable(inOwner, inParent, inWidth, inPane, cEventTriggerCount)
{
}

int32_t GUI_EventTriggerTable::CountItems(const DM_Event& inEvent) const
{
    return GUI_CountEventTriggers(inEvent);
}

Cmn_String GUI_EventTriggerTable::GetRowText(int32_t inRow)
{
    return GUI_ReadTrigger(GUI_ShownEventNumber(), inRow + 1).GetText();
}

// Reads the slot again at each draw, so a cell follows the data model without stored text. A
// trigger whose availability is anything but Available is drawn in italics.
void GUI_EventTriggerTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    const DM_EventTriggerInfo trigger = GUI_ReadTrigger(GUI_ShownEventNumber(), inRow + 1);
    const bool italic = trigger.GetAvailability() != eEventAvailability_Available;
    // The text is inset by 4 on the left and 2 on the right: a cell from 0 to 200 draws its text
    // from 4 to 198.
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    inDC->SelectFont(italic ? mItalicFont.Get() : mFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(trigger.GetText().c_str(), area, cTextFormat);
}

// Appends the copies after the last row, in selection order. With 3 rows and rows 0 and 2
// selected, slot 1 is copied to slot 4 and slot 3 to slot 5. The selection and the rows together
// must fit in cEventTriggerCount, which is the condition that DuplicateCheckText words.
void GUI_EventTriggerTable::DuplicateSelection(int32_t inEvent)
{
    int32_t k = 0;
    for (int32_t row : mSelectionList)
        GUI_SendTriggerWord(inEvent, GetRowCount() + ++k, GUI_ReadTrigger(inEvent, row + 1));
}

// Overwrites the slot with the default word; this method does not move the later slots down.
void GUI_EventTriggerTable::DeleteSlot(int32_t inEvent, int32_t inSlot)
{
    GUI_SendTriggerWord(inEvent, inSlot, DM_EventTriggerInfo(DM_EventTriggerInfo::cDefaultWord));
}

// ---- Combination

GUI_EventTriggerCombinationPopup::GUI_EventTriggerCombinationPopup(CGUIPage* inOwner,
                                                                   GUI_Pane* inParent,
                                                                   Plt_Point inPosition,
                                                                   Plt_Size inSize)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cCombinationColour, 14, "Arial Bold",
                        0, ePlacement_Below)
{
    mExtraTextFormat = cPlt_DT_Center;
}

// Returns 0 when no event is shown, there is no console or the event is not found; UpdateText then
// shows no text and BuildMenu makes no menu.
int32_t GUI_EventTriggerCombinationPopup::GetChoice()
{
    const int32_t shown = GUI_ShownEventNumber();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (shown == 0 || console == nullptr)
        return 0;
    // Held from the lookup to the return, because the event pointer is still used to read the
    // logic.
    DM_SnapshotsLock lock;
    const DM_Event* event = console->GetEvent(shown);
    return event != nullptr ? event->GetLogic() : 0;
}

bool GUI_EventTriggerCombinationPopup::IsEnabled()
{
    return GUI_ShownEventNumber() != 0;
}

void GUI_EventTriggerCombinationPopup::UpdateText()
{
    if (mChoice == 0)
    {
        mText = Cmn_String();
        return;
    }
    // A value outside Or to XOr would index past the texts, so it is reported and the earlier text
    // stays.
    if (mChoice < eEventLogic_Or || mChoice > eEventLogic_XOr)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    mText = cCombinationTexts[mChoice - 1];
}

// Only sends the command; the popup's own choice is not set here and comes from GetChoice once the
// event holds the new logic. A choice outside Or to XOr, 0 included, sends nothing.
void GUI_EventTriggerCombinationPopup::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    const int32_t shown = GUI_ShownEventNumber();
    if (shown != 0 && inChoice >= eEventLogic_Or && inChoice <= eEventLogic_XOr)
        GUI_SendEventCommand(eEventCommand_SetLogic, shown, inChoice);
}

GUI_PopupMenu* GUI_EventTriggerCombinationPopup::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    const int32_t choice = GetChoice();
    if (choice == 0)
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    // Each item carries its logic value as text, "2" for AND, which is the number SetChoice
    // accepts. The current logic gets the check mark. The root item must exist before items go
    // under it, so the menu is created first.
    for (int32_t logic = eEventLogic_Or; logic <= eEventLogic_XOr; ++logic)
        menu->InsertItem(menu->GetRoot(), cCombinationTexts[logic - 1],
                         Cmn_String(std::to_string(logic).c_str()), true,
                         logic == choice ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    return menu;
}

// ---- Add

GUI_EventsAddTriggerPopup::GUI_EventsAddTriggerPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize)
    : GUI_EventAddItemPopup(inOwner, inParent, inPosition, inSize, ePlacement_Below,
                            cEventTriggerCount)
{
}

int32_t GUI_EventsAddTriggerPopup::CountItems(const DM_Event& inEvent) const
{
    return GUI_CountEventTriggers(inEvent);
}

GUI_PopupMenu* GUI_EventsAddTriggerPopup::BuildItemMenu()
{
    // There is no current trigger while adding, hence the null; the type popup passes the edited
    // trigger to the same builder.
    return GUI_BuildTriggerMenu(nullptr);
}

void GUI_EventsAddTriggerPopup::AddItem(int32_t inEvent, int32_t inSlot, uint32_t inWord)
{
    GUI_SendTriggerWord(inEvent, inSlot, DM_EventTriggerInfo(inWord));
}

// ---- Editor controls

GUI_EventTriggerTypePopup::GUI_EventTriggerTypePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize,
                                                     GUI_EventsTriggerEditor* inEditor)
    : GUI_EventItemTypePopup(inOwner, inParent, inPosition, inSize, inEditor, cTriggerButtonText,
                             cTriggerEditorFont, ePlacement_Below),
      mEditor(inEditor)
{
}

void GUI_EventTriggerTypePopup::UpdateText()
{
    mText = mEditor->GetTrigger().GetTypeName();
}

// The builder gets the address of a local copy, so the menu must not keep that pointer after the
// call.
GUI_PopupMenu* GUI_EventTriggerTypePopup::BuildTypeMenu()
{
    const DM_EventTriggerInfo current = mEditor->GetTrigger();
    return GUI_BuildTriggerMenu(&current);
}

// The chosen word replaces the slot as it stands. The old trigger's condition or fader level is
// not merged into it here.
void GUI_EventTriggerTypePopup::ReplaceItem(uint32_t inWord)
{
    GUI_SendTriggerWord(mEditor->GetEventNumber(), mEditor->GetSlotNumber(),
                        DM_EventTriggerInfo(inWord));
}

GUI_EventTriggerConditionPopup::GUI_EventTriggerConditionPopup(CGUIPage* inOwner,
                                                               GUI_Pane* inParent,
                                                               Plt_Point inPosition,
                                                               Plt_Size inSize,
                                                               GUI_EventsTriggerEditor* inEditor)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cTriggerButtonText,
                        cTriggerEditorFont, "Arial Bold", 0, ePlacement_Below),
      mEditor(inEditor)
{
}

int32_t GUI_EventTriggerConditionPopup::GetChoice()
{
    return mEditor->GetTrigger().GetCondition();
}

bool GUI_EventTriggerConditionPopup::IsEnabled()
{
    return GetChoice() != 0;
}

void GUI_EventTriggerConditionPopup::UpdateText()
{
    mText = mEditor->GetTrigger().GetConditionText();
}

// Rebuilds the trigger from the slot's present content, so its other settings come from the data
// model and not from the time the menu opened. A trigger without a condition is left alone, even
// for a valid choice of 1 or 2.
void GUI_EventTriggerConditionPopup::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    const DM_EventTriggerInfo trigger = mEditor->GetTrigger();
    if (inChoice < 1 || inChoice > 2 || trigger.GetCondition() == 0)
        return;
    GUI_SendTriggerWord(mEditor->GetEventNumber(), mEditor->GetSlotNumber(),
                        GUI_TriggerWithCondition(trigger, inChoice));
}

GUI_PopupMenu* GUI_EventTriggerConditionPopup::BuildMenu(uint32_t, int32_t&, int32_t&)
{
    const DM_EventTriggerInfo trigger = mEditor->GetTrigger();
    const char* const* texts = ConditionTexts(trigger.GetTriggerType());
    // Both tests are needed: the kind must have words to show, and this trigger must hold a
    // condition to change.
    if (texts == nullptr || trigger.GetCondition() == 0)
        return nullptr;
    auto* menu = new GUI_PopupMenu;
    // For a GPI trigger, condition 1 reads "Closed" and condition 2 reads "Open", each with its
    // number as the item's text value.
    for (int32_t condition = 1; condition <= 2; ++condition)
        menu->InsertItem(
            menu->GetRoot(), texts[condition - 1], Cmn_String(std::to_string(condition).c_str()),
            true, condition == trigger.GetCondition() ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    return menu;
}

// A trigger that is not a fader kind reads as the minimum, -1440 or -144.0 dB, so the value stays
// within the entry's range.
int32_t GUI_EventFaderLevelInterface::GetValue()
{
    const DM_EventTriggerInfo trigger = mEditor->GetTrigger();
    return trigger.IsFaderType() ? trigger.GetFaderLevel() : cMinimum;
}

void GUI_EventFaderLevelInterface::SetValue(int32_t inValue)
{
    const DM_EventTriggerInfo info = mEditor->GetTrigger();
    if (!info.IsFaderType())
    {
        Cmn_Assert::FailedVerify("info.IsFaderType()", __FILE__, __LINE__);
        return;
    }
    // Built anew from the old kind and strip type, with only the level changed. The level is
    // clamped in tenths of a dB: 500 becomes 120, which is +12.0 dB.
    DM_EventTriggerInfo trigger;
    trigger.InitAsFader(info.GetTriggerType(), info.GetStripType(),
                        std::clamp(inValue, cMinimum, cMaximum));
    GUI_SendTriggerWord(mEditor->GetEventNumber(), mEditor->GetSlotNumber(), trigger);
}

Cmn_String GUI_EventFaderLevelInterface::GetText()
{
    return GUI_FaderLevelText(GetValue());
}

// ---- Editor

GUI_EventsTriggerEditor::GUI_EventsTriggerEditor(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 int32_t inWidth)
    : GUI_EventItemEditor(inOwner, inParent, inWidth)
{
    // The builders capture by reference, the constructor's parameters included, so
    // GUI_MakePopupButton must call them before this constructor returns.
    mTypePopup = GUI_MakePopupButton(
        inOwner, this, {3, 3}, cTypeBitmap, mTypeButton,
        [&](GUI_Pane* inButton, Plt_Size inSize) {
            return new GUI_EventTriggerTypePopup(inOwner, inButton, {2, 2}, inSize, this);
        });
    mConditionPopup = GUI_MakePopupButton(
        inOwner, this, {213, 3}, cModeBitmap, mConditionButton,
        [&](GUI_Pane* inButton, Plt_Size inSize) {
            return new GUI_EventTriggerConditionPopup(inOwner, inButton, {2, 2}, inSize, this);
        });
    // Shares the x position 213 with the condition button; Layout shows at most one of the two.
    // The entry works on mLevel through its address, so it must not be used after this editor is
    // gone.
    mLevelEntry =
        new GUI_NumericTextEntry(inOwner, this, {213, (cHeight - 22) / 2}, {46, 22}, &mLevel,
                                 cEntryFont, cEntryColour, 0, {}, 1, cEntryColour);
}

DM_EventTriggerInfo GUI_EventsTriggerEditor::GetTrigger() const
{
    return GUI_ReadTrigger(GetEventNumber(), GetSlotNumber());
}

GUI_Pane* GUI_EventsTriggerEditor::GetConditionButton() const
{
    return mConditionButton;
}

// Picks the control that fits the trigger: the level entry for a fader kind, the condition button
// for a kind with a condition, and neither for the rest. The popups are updated afterwards, since
// their texts also depend on the slot's trigger.
void GUI_EventsTriggerEditor::Layout()
{
    const DM_EventTriggerInfo trigger = GetTrigger();
    const bool fader = trigger.IsFaderType();
    mLevelEntry->SetVisible(fader, false);
    // The configuration mode trigger is left out by name, even with a condition set, as
    // ConditionTexts has no words for it.
    mConditionButton->SetVisible(!fader && trigger.GetCondition() != 0 &&
                                     trigger.GetTriggerType() != eEventTriggerType_ConfigMode,
                                 false);
    mTypePopup->Update();
    mConditionPopup->Update();
}

// ---- Pane

GUI_EventTriggerPane::GUI_EventTriggerPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, GUI_EventsOptionsPane* inPane)
    : GUI_EventItemPane(
          inOwner, inParent, inPosition,
          [&](GUI_Pane* inFrame, int32_t inWidth)
          { return new GUI_EventTriggerTable(inOwner, inFrame, inWidth, inPane); },
          [&](int32_t inWidth) { return new GUI_EventsTriggerEditor(inOwner, this, inWidth); })
{
    // Placed from the right edge, 144 in for this button and 66 in for the add button, so both
    // keep their distance from that edge at other widths.
    mCombinationPopup = GUI_MakePopupButton(
        inOwner, this, {GetWidth() - 144, 0}, cCombinationBitmap, mCombinationButton,
        [&](GUI_Pane* inButton, Plt_Size inSize) {
            return new GUI_EventTriggerCombinationPopup(inOwner, inButton, {2, 2}, inSize);
        });
    AddHeaderPopup(mCombinationPopup);
    // The cast holds because the builder passed here makes exactly this popup type; change both
    // together.
    mAddPopup = static_cast<GUI_EventsAddTriggerPopup*>(
        AddAddButton(GetWidth() - 66,
                     [&](GUI_Pane* inButton, Plt_Size inSize) {
                         return new GUI_EventsAddTriggerPopup(inOwner, inButton, {2, 2}, inSize);
                     }));
}
