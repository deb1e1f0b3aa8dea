// The events pane of the Options page: the list of console events with its column of command
// buttons, the trigger and action editors of the event selected alone on its right, and the
// footswitch and GPI sections underneath. It never writes the events: every change is a command
// of the event domain, a confirmed command or a property request, and the data model's change
// notices redraw what changed. Main thread only.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_EventActionPane;
class GUI_EventSwitchPanel;
class GUI_EventTriggerPane;
class GUI_EventsTable;
class GUI_KeyHandler;
class GUI_PageOptions;
class GUI_ScrollPane;

class GUI_EventsOptionsPane : public GUI_OptionsPane
{
public:
    static constexpr int32_t cBackgroundBitmap = -1300;
    static constexpr int32_t cButtonX = 413;
    static constexpr int32_t cPreviewModeOption = 103;
    static constexpr Plt_Point cListPosition = {31, 7};
    static constexpr Plt_Size cListSize = {360, 400};

    // The buttons in the order they stand.
    enum EButton : int32_t
    {
        eButton_DisableAll,
        eButton_ResetAll,
        eButton_Test,
        eButton_Reset,
        eButton_New,
        eButton_Duplicate,
        eButton_Clear,
        eButton_Delete,
        eButton_Count,
    };

    GUI_EventsOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize);

    // Kind 1: the list and the buttons; 2: the triggers; 4: the actions; 8: the switch names.
    void OnEventsChanged(int32_t inKind) override;
    void OnOptionChanged(int32_t inOptionCode) override;
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment& inEnvironment) override;
    // Shown again: everything follows what changed meanwhile.
    void Activate(bool inActive) override;
    // Passes key focus from inFrom to the next table upwards or downwards that takes it.
    void MoveFocus(bool inUpwards, GUI_KeyHandler* inFrom);

    GUI_EventsTable* GetEventsTable() const { return mEventsTable; }
    GUI_ActionButton* GetButton(EButton inButton) const { return mButtons[inButton]; }
    GUI_EventTriggerPane* GetTriggersPane() const { return mTriggersPane; }
    GUI_EventActionPane* GetActionsPane() const { return mActionsPane; }
    GUI_EventSwitchPanel* GetFootswitchPanel() const { return mFootswitchPanel; }
    GUI_EventSwitchPanel* GetGPIPanel() const { return mGPIPanel; }
    GUI_ScrollPane* GetListFrame() const { return mListFrame; }

private:
    // Tries each table in turn; the list always takes focus.
    bool GiveFocus(GUI_KeyHandler* inTable);
    void RedrawButtons();

    GUI_ScrollPane* mListFrame = nullptr;
    GUI_EventsTable* mEventsTable = nullptr;
    GUI_ActionButton* mButtons[eButton_Count] = {};
    GUI_EventTriggerPane* mTriggersPane = nullptr;
    GUI_EventActionPane* mActionsPane = nullptr;
    GUI_EventSwitchPanel* mFootswitchPanel = nullptr;
    GUI_EventSwitchPanel* mGPIPanel = nullptr;
};
