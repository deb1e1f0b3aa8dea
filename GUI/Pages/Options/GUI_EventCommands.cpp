/*
 * Sends the event commands and reads the console's event list for the events pane.
 * GUI_EventsState::Read gathers the counts and the selection in one pass under the snapshots lock;
 * the buttons derive their disabled state from it, and GUI_ShownEventNumber the event to edit. The
 * senders write nothing to the events themselves: they pass commands, confirmed requests or a text
 * message on to the data model. Event numbers start at 1, which leaves 0 free to mean none.
 */
#include "GUI/Pages/Options/GUI_EventCommands.h"

#include "GUI/Strips/GUI_Fader.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"

void GUI_SendEventCommand(int32_t inCommand, int32_t inFirst, int32_t inSecond, int32_t inThird)
{
    GUI_Shell::Get().SendCommand(cGUI_EventDomain, inCommand, inFirst, inSecond, inThird);
}

void GUI_SendEventConfirmedCommand(int32_t inCommand, bool inConfirmed)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    DM_ConfirmedCommand request;
    // Tests for 0 and above because eEventCommand_New is 0 and a real command. A negative number
    // leaves the request as constructed.
    if (inCommand >= 0)
    {
        request.mID = cGUI_EventDomain;
        request.mCommand = inCommand;
        request.mConfirmed = inConfirmed ? 1 : 0;
    }
    DM_OperationRequest(*console).RequestValue(request);
}

void GUI_SendEventRename(int32_t inEvent, const Cmn_String& inName)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The record has room for three integers and no text, so the name has to travel beside it; the
    // event's number is the first integer.
    const DM_Command rename{cGUI_EventDomain, eEventCommand_Rename, {inEvent, 0, 0}};
    console->mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(rename, inName),
                                            kClientMask_DataModel);
}

bool GUI_IsEventSelected(const DM_SharedConsole& inConsole, int32_t inNumber)
{
    if (inNumber < 1 || inNumber > inConsole.GetNumberEvents())
        return false;
    const DM_Event* event = inConsole.GetEvent(inNumber);
    return event != nullptr && event->IsSelected();
}

GUI_EventsState GUI_EventsState::Read()
{
    GUI_EventsState state;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return state;
    state.console = true;
    state.preview = GUI_Shell::Get().IsInPreviewMode();
    // Covers the count and the whole loop, so the selection found matches the count.
    // GUI_IsEventSelected relies on this lock and takes none.
    DM_SnapshotsLock lock;
    state.count = console->GetNumberEvents();
    for (int32_t number = 1; number <= state.count; ++number)
        if (GUI_IsEventSelected(*console, number))
        {
            ++state.selected;
            // Set at the first hit and then kept, while last moves on with each hit: with events
            // 2, 5 and 7 selected, selected is 3, first 2 and last 7.
            state.first = state.first == 0 ? number : state.first;
            state.last = number;
        }
    return state;
}

// Two or more selected events give 0 just as none does. The lock is released before the number is
// returned, so readers check it against the list again.
int32_t GUI_ShownEventNumber()
{
    const GUI_EventsState state = GUI_EventsState::Read();
    return state.selected == 1 ? state.first : 0;
}

// When the event cannot be read, both output arrays keep what they held. The array references make
// the compiler reject arrays of another size.
bool GUI_ReadEvent(int32_t inNumber, DM_EventTriggerInfo (&outTriggers)[cEventTriggerCount],
                   DM_EventActionInfo (&outActions)[cEventActionCount])
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inNumber < 1)
        return false;
    DM_SnapshotsLock lock;
    const DM_Event* event =
        inNumber <= console->GetNumberEvents() ? console->GetEvent(inNumber) : nullptr;
    if (event == nullptr)
        return Cmn_Assert::FailedVerify("event", __FILE__, __LINE__);
    for (int32_t slot = 0; slot < cEventTriggerCount; ++slot)
        outTriggers[slot] = event->GetTrigger(slot);
    for (int32_t slot = 0; slot < cEventActionCount; ++slot)
        outActions[slot] = event->GetAction(slot);
    return true;
}

int32_t GUI_CountEventTriggers(const DM_Event& inEvent)
{
    int32_t count = 0;
    // The bound is tested first, so no slot past the last is read. Counting stops at the first
    // empty slot: used, used, empty, used gives 2.
    while (count < cEventTriggerCount &&
           inEvent.GetTrigger(count).GetTriggerType() != eEventTriggerType_None)
        ++count;
    return count;
}

// The action table and its add popup both count with this, so they agree on which slots are in
// use.
int32_t GUI_CountEventActions(const DM_Event& inEvent)
{
    int32_t count = 0;
    while (count < cEventActionCount &&
           inEvent.GetAction(count).GetActionType() != eEventActionType_None)
        ++count;
    return count;
}

// ---- Buttons

bool GUI_EventCommandAction::IsDisabled()
{
    const GUI_EventsState state = GUI_EventsState::Read();
    if (!state.console)
        return true;
    switch (mCommand)
    {
    case eEventCommand_New:
        return state.count >= cGUI_MaxNumberEvents;
    case eEventCommand_Duplicate:
        // The copies must fit as well: with 997 events, two selected may be duplicated, making
        // 999, but three may not.
        return state.selected == 0 || state.count >= cGUI_MaxNumberEvents ||
               state.count + state.selected > cGUI_MaxNumberEvents;
    case eEventCommand_Delete:
    case eEventCommand_Clear:
        return state.selected == 0;
    case eEventCommand_Test:
    case eEventCommand_Reset:
        return state.preview || state.selected == 0;
    // Needs no selection, unlike Test and Reset, but is blocked in preview mode like them.
    case eEventCommand_ResetAll:
        return state.preview;
    default:
        return false;
    }
}

void GUI_EventCommandAction::OnPress(uint32_t)
{
    // The command goes out with zeros for its numbers, so the selection is not part of it.
    if (DM_SharedConsole::GetConsole() != nullptr)
        GUI_SendEventCommand(mCommand);
}

void GUI_EventConfirmedCommandAction::OnPress(uint32_t)
{
    // Alt is read at the moment of the press and sent as the confirmed flag.
    GUI_SendEventConfirmedCommand(mCommand, GUI_Fader::IsAltHeld());
}

int32_t GUI_DisableAllEventsAction::GetState()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__) ? 1 : 0;
    // Inverted: the button is pressed, state 1, while mEventsActive is off.
    return console->GetImageValue(console->mEventsActive) ? 0 : 1;
}

void GUI_DisableAllEventsAction::OnRelease()
{
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mEventsActive.RequestToggle();
    else
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
}
