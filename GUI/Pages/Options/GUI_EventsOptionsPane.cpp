/*
 * Builds the events page, with the event list and its command buttons above the footswitch and GPI
 * sections and the trigger and action panes at the right, and passes news on to them. Changes to
 * events arrive by kind in OnEventsChanged, and each kind refreshes or redraws just the parts it
 * concerns. Option and surface changes have their own entries. Keyboard focus moves in a ring of
 * three tables, the list, the triggers and the actions, where the list accepts focus without
 * condition and so ends each search.
 */
#include "GUI/Pages/Options/GUI_EventsOptionsPane.h"

#include "GUI/Pages/Options/GUI_EventActionPane.h"
#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventSwitchPanel.h"
#include "GUI/Pages/Options/GUI_EventTriggerPane.h"
#include "GUI/Pages/Options/GUI_EventsTable.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cEventsScrollBarWidth = 22;
// The background image runs from -6 to 410, which leaves a gap of 8 above the switch sections.
constexpr int32_t cSwitchPanelTop = 418;

// One command button: its y position, bitmap, event command and help text.
struct ButtonRow
{
    int32_t mY;
    int32_t mBitmap;
    int32_t mCommand;
    const char* mHelp;
};
// The command buttons after the disable-all button, in order (-1: confirmed commands follow).
constexpr ButtonRow cCommandButtons[] = {
    {62, -1302, eEventCommand_ResetAll, "Reset all events."},
    {117, -1303, eEventCommand_Test, "Manually trigger the selected event(s)."},
    {163, -1304, eEventCommand_Reset, "Reset the selected event(s)."},
    {209, -1305, eEventCommand_New, "Create a new event."},
    {255, -1306, eEventCommand_Duplicate, "Create a copy of the selected event(s)."},
    {309, -1307, eEventCommand_Clear, "Clear the contents of the selected event(s)."},
    {355, -1308, eEventCommand_Delete, "Delete the selected event(s)."},
};

// The list's frame: black under the rows.
class EventListFrame : public GUI_ScrollPane
{
public:
    using GUI_ScrollPane::GUI_ScrollPane;
    // Paints the whole frame, so the area that the rows do not cover is black too.
    void OnDraw() override
    {
        if (Plt_DC* dc = GetDC())
            dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, 0x000000);
    }
};
} // namespace

GUI_EventsOptionsPane::GUI_EventsOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize)
{
    CGUIPage* owner = inPage;
    new GUI_ImagePane(owner, this, {0, -6}, {1024, 416}, cBackgroundBitmap);
    mListFrame = new EventListFrame(owner, this, cListPosition, cListSize);
    mEventsTable = new GUI_EventsTable(owner, mListFrame, this);
    auto* bar = new GUI_VScrollBar(owner, this, {9, 5}, {cEventsScrollBarWidth, 404});
    bar->AttachScrollPane(mListFrame);
    mEventsTable->Refresh();

    mButtons[eButton_DisableAll] = new GUI_ActionButton(owner, this, {cButtonX, 15}, -1301,
                                                        new GUI_DisableAllEventsAction, 2, true);
    mButtons[eButton_DisableAll]->SetHelpText("Disable all events.");
    // The rows fill consecutive button slots from eButton_ResetAll, so the order of
    // cCommandButtons must match EButton, and so must the names in RedrawButtons.
    int32_t index = eButton_ResetAll;
    for (const ButtonRow& row : cCommandButtons)
    {
        // Clear and delete get the confirming action; the other commands get the plain one.
        const bool confirmed =
            row.mCommand == eEventCommand_Clear || row.mCommand == eEventCommand_Delete;
        GUI_ButtonAction* action = confirmed ? new GUI_EventConfirmedCommandAction(row.mCommand)
                                             : new GUI_EventCommandAction(row.mCommand);
        mButtons[index] =
            new GUI_TwoStateActionButton(owner, this, {cButtonX, row.mY}, row.mBitmap, action);
        mButtons[index++]->SetHelpText(row.mHelp);
    }

    mTriggersPane = new GUI_EventTriggerPane(owner, this, {inSize.cx - 465, 7}, this);
    mActionsPane = new GUI_EventActionPane(owner, this, {inSize.cx - 465, 217}, this);
    mFootswitchPanel = new GUI_FootswitchSection(owner, this, {9, cSwitchPanelTop}, {133, 194});
    // Placed from the footswitch section's real width: at 133 wide, the GPI section starts at 9 +
    // 133 + 15 = 157 and ends at 1015.
    mGPIPanel = new GUI_GPISection(
        owner, this, {9 + mFootswitchPanel->GetWidth() + 15, cSwitchPanelTop}, {858, 194});
    mKeyHandler = mEventsTable;
}

// A missing button is reported under its own name and skipped, so the others still redraw.
void GUI_EventsOptionsPane::RedrawButtons()
{
    static constexpr const char* cNames[eButton_Count] = {
        "mDisableButton", "mResetAllButton", "mEventTest",  "mEventReset",
        "mEventNew",      "mEventDuplicate", "mEventClear", "mEventDelete"};
    for (int32_t button = 0; button < eButton_Count; ++button)
    {
        if (mButtons[button] != nullptr)
            mButtons[button]->Invalidate(false, true);
        else
            Cmn_Assert::FailedVerify(cNames[button], __FILE__, __LINE__);
    }
}

// The kind is compared whole, not as a set of bits: 3 would match no case and do nothing, so kinds
// 1 and 2 need a call each.
void GUI_EventsOptionsPane::OnEventsChanged(int32_t inKind)
{
    switch (inKind)
    {
    case 1:
        // The list is brought up to date before the two panes follow its selection.
        mEventsTable->Refresh();
        RedrawButtons();
        // The editors show the event selected alone.
        mTriggersPane->FollowSelection();
        mActionsPane->FollowSelection();
        break;
    case 2:
        mTriggersPane->Refresh();
        break;
    case 4:
        mActionsPane->Refresh();
        break;
    case 8:
        // Kind 8 only redraws: no table is rebuilt and the selection is not followed again.
        mTriggersPane->Invalidate(false, true);
        mActionsPane->Invalidate(false, true);
        mFootswitchPanel->Invalidate(false, true);
        mGPIPanel->Invalidate(false, true);
        break;
    default:
        break;
    }
}

// Refreshes the three tables before the base class activates the pane. Leaving the pane goes
// straight to the base class.
void GUI_EventsOptionsPane::Activate(bool inActive)
{
    if (inActive)
    {
        mEventsTable->Refresh();
        mTriggersPane->Refresh();
        mActionsPane->Refresh();
    }
    GUI_OptionsPane::Activate(inActive);
}

// Preview mode concerns only the reset-all, reset and test buttons; other option codes are
// ignored.
void GUI_EventsOptionsPane::OnOptionChanged(int32_t inOptionCode)
{
    if (inOptionCode != cPreviewModeOption)
        return;
    for (EButton button : {eButton_ResetAll, eButton_Reset, eButton_Test})
        mButtons[button]->Invalidate(false, true);
}

// The environment passed in is not used; the sections are simply told to refresh.
void GUI_EventsOptionsPane::OnHardwareEnvironmentChanged(const CME_HWEnvironment&)
{
    mFootswitchPanel->Refresh();
    mGPIPanel->Refresh();
}

// Returns false when the trigger or action pane declines the focus, which lets MoveFocus try the
// next table. Any other handler, null included, leads to the list.
bool GUI_EventsOptionsPane::GiveFocus(GUI_KeyHandler* inTable)
{
    if (inTable == mTriggersPane->GetTable())
        return mTriggersPane->TakeFocus();
    if (inTable == mActionsPane->GetTable())
        return mActionsPane->TakeFocus();
    GUI_KeyHandler::SetFocus(mEventsTable);
    // With nothing selected, event 1 is selected so that the list has a row to work from.
    if (GUI_EventsState::Read().selected == 0)
        mEventsTable->SelectEvent(1);
    return true;
}

void GUI_EventsOptionsPane::MoveFocus(bool inUpwards, GUI_KeyHandler* inFrom)
{
    GUI_KeyHandler* const order[] = {mEventsTable, mTriggersPane->GetTable(),
                                     mActionsPane->GetTable()};
    // A handler that is none of the three counts as the list.
    int32_t from = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (order[i] == inFrom)
            from = i;
    // Round the three in the direction asked, the list last of all.
    for (int32_t step = 1; step <= 3; ++step)
    {
        // The remainder of a negative number is negative in C++, hence the added 3. Upwards from
        // the list, step 1 gives -1, then 2, the actions; step 2 gives 1, the triggers; step 3
        // gives 0.
        const int32_t next = ((from + (inUpwards ? -step : step)) % 3 + 3) % 3;
        // Reaching the list ends the search, so going down from the actions, or up from the
        // triggers, lands there at the first step.
        if (next == 0)
        {
            GiveFocus(mEventsTable);
            return;
        }
        if (GiveFocus(order[next]))
            return;
    }
}
