// What the events pane and its trigger and action editors send to the data model: the command
// records of the event domain on the console's commander, the confirmed commands Delete and Clear
// go through, and the rules of the pane's command buttons. The data model keeps the events and
// their selection; these helpers read them in place under the snapshots lock and never write
// them. Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Events/DM_Event.h"

#include <cstdint>

inline constexpr int32_t cGUI_EventDomain = 27;
inline constexpr int32_t cGUI_MaxNumberEvents = 999;

enum EEventCommand : int32_t
{
    eEventCommand_New = 0,
    eEventCommand_Duplicate = 1,
    eEventCommand_Delete = 2,
    eEventCommand_Move = 3,
    eEventCommand_Clear = 4,
    eEventCommand_Activate = 5,
    eEventCommand_Rename = 6,
    eEventCommand_SetLogic = 7,
    eEventCommand_SetTrigger = 8,
    eEventCommand_SetAction = 9,
    eEventCommand_SetResetDelay = 10,
    eEventCommand_SetPerformDelay = 11,
    eEventCommand_Test = 12,
    eEventCommand_Select = 13,
    eEventCommand_SelectRange = 14,
    eEventCommand_Reset = 17,
    eEventCommand_ResetAll = 18,
};

// Sends {27, command, first, second, third}.
void GUI_SendEventCommand(int32_t inCommand, int32_t inFirst = 0, int32_t inSecond = 0,
                          int32_t inThird = 0);
// The confirmed command {27, command, 0, 0, 0}; inCommand < 0 sends the all-zero value, which
// withdraws a pending confirmation.
void GUI_SendEventConfirmedCommand(int32_t inCommand, bool inConfirmed);
// The rename travels as a text message: the name with 27, 6, event, 0, 0 pushed onto it.
void GUI_SendEventRename(int32_t inEvent, const Cmn_String& inName);

// The console's event list as the buttons and menus need it, read under the snapshots lock.
struct GUI_EventsState
{
    bool console = false;
    int32_t count = 0;
    int32_t selected = 0;
    // First and last selected events, 0 when none is selected.
    int32_t first = 0;
    int32_t last = 0;
    bool preview = false;

    static GUI_EventsState Read();
};

// Whether event inNumber is selected (false for a number outside the list). Call under the lock.
bool GUI_IsEventSelected(const DM_SharedConsole& inConsole, int32_t inNumber);
// The event that the trigger and action editors show: the one selected alone; 0 otherwise.
int32_t GUI_ShownEventNumber();

// Copies event inNumber out under the lock; false, after a report, when it cannot be read.
bool GUI_ReadEvent(int32_t inNumber, DM_EventTriggerInfo (&outTriggers)[cEventTriggerCount],
                   DM_EventActionInfo (&outActions)[cEventActionCount]);

// The triggers (or actions) in use: the slots before the first empty one.
int32_t GUI_CountEventTriggers(const DM_Event& inEvent);
int32_t GUI_CountEventActions(const DM_Event& inEvent);

// New, Duplicate, Test, Reset and Reset all: the press sends the command.
class GUI_EventCommandAction : public GUI_ButtonAction
{
public:
    explicit GUI_EventCommandAction(int32_t inCommand) : mCommand(inCommand) {}

    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetCommand() const { return mCommand; }

protected:
    int32_t mCommand;
};

// Delete and Clear: the press asks for the confirmation, which an Alt key held bypasses.
class GUI_EventConfirmedCommandAction : public GUI_EventCommandAction
{
public:
    using GUI_EventCommandAction::GUI_EventCommandAction;
    void OnPress(uint32_t inFlags) override;
};

// "Disable all events.": pressed while events are disabled; each release toggles them.
class GUI_DisableAllEventsAction : public GUI_ButtonAction
{
public:
    int32_t GetState() override;
    void OnRelease() override;
};
