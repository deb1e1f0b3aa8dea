// A data model's console in its real blocks with an event handler manager, a deferred task list,
// events made by the test and actions that only record what they were asked to do (or run the
// test's own work in their place).
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Kt
{
class RecordingActions : public DM_IF_EventActions
{
public:
    void Perform(const DM_Event& inEvent, int32_t inIndex) override
    {
        mCalls.push_back("perform " + Name(inEvent) + "/" + std::to_string(inIndex));
        if (mOnPerform)
            mOnPerform(inEvent, inIndex);
    }
    void Reset(const DM_Event& inEvent, int32_t inIndex) override
    {
        mCalls.push_back("reset " + Name(inEvent) + "/" + std::to_string(inIndex));
    }
    void Cancel(uint32_t inEventID, int32_t inIndex) override
    {
        mCancels.emplace_back(inEventID, inIndex);
    }

    static std::string Name(const DM_Event& inEvent) { return inEvent.GetName().c_str(); }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

    std::vector<std::string> mCalls;
    // (event ID, action index) of each cancel.
    std::vector<std::pair<uint32_t, int32_t>> mCancels;
    std::function<void(const DM_Event&, int32_t)> mOnPerform;
};

inline DM_EventTriggerInfo FunctionSwitchTrigger(int32_t inNumber, int32_t inCondition = 1)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, inNumber, inCondition);
    return trigger;
}

inline DM_EventTriggerInfo MuteTrigger(int32_t inChannel, int32_t inCondition = 1)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                              DM_StripType(eStripType_Input_MicLine, inChannel), inCondition);
    return trigger;
}

// Talkback on while the event is active: performed when it fires, reset when its logic falls.
inline DM_EventActionInfo WhileActiveAction()
{
    DM_EventActionInfo action;
    action.InitAsSwitchAction(eEventActionType_Talkback, eEventSwitchMode_On,
                              eEventResetMode_WhileActive);
    return action;
}

class EventManagerConsole : public SnapshotConsole
{
protected:
    void SetUp() override
    {
        SnapshotConsole::SetUp();
        mManager = std::make_unique<DM_EventHandlerManager>(*mConsole, &mActions);
        // The tests make their own events in place of the default ones.
        ClearEvents();
    }
    void TearDown() override
    {
        ClearEvents();
        mManager.reset();
        SnapshotConsole::TearDown();
    }

    // Appends an event with its triggers, logic and actions.
    DM_Event& AddEvent(const char* inName, std::initializer_list<DM_EventTriggerInfo> inTriggers,
                       int32_t inLogic = eEventLogic_Or,
                       std::initializer_list<DM_EventActionInfo> inActions = {WhileActiveAction()})
    {
        DM_EventList& list = *mConsole->GetEventList();
        list.Resize(list.GetSize() + 1);
        DM_Event::RebuildIDMap();
        DM_Event& event = list[list.GetSize() - 1];
        event.SetName(Cmn_String(inName));
        event.SetLogic(inLogic);
        int32_t index = 0;
        for (DM_EventTriggerInfo trigger : inTriggers)
            event.SetTrigger(index++, trigger);
        index = 0;
        for (DM_EventActionInfo action : inActions)
            event.SetAction(index++, action);
        return event;
    }
    DM_Event& Event(int32_t inNumber) { return *mConsole->GetEventForEdit(inNumber); }
    // The records go as the list drops them: their words emptied, so the manager lets go.
    void ClearEvents()
    {
        mConsole->GetEventList()->Resize(0);
        DM_Event::RebuildIDMap();
    }
    // The last message text (its letter 'X') the GUI was sent on the alert of the events
    // disabled automatically.
    std::string DisabledAlertText() const
    {
        const uint32_t header = mConsole->mEventAlerts[0].GetPropertyID() | 0x60000000;
        for (auto message = mSender.mMessages.rbegin(); message != mSender.mMessages.rend();
             ++message)
        {
            const std::string text(reinterpret_cast<const char*>(message->mBytes.data()));
            if (message->mHeader == header && text.ends_with('X'))
                return text.substr(0, text.size() - 1);
        }
        return "";
    }
    // Runs the queued tasks as the event thread would, one a pass; false when they never end.
    bool RunQueuedTasks(int32_t inLimit = 100000)
    {
        for (int32_t pass = 0; mTasks.GetQueuedCount() > 0; ++pass)
        {
            if (pass == inLimit)
                return false;
            mTasks.RespondToEvent();
        }
        return true;
    }

    Cmn_DeferredTaskList mTasks;
    RecordingActions mActions;
    std::unique_ptr<DM_EventHandlerManager> mManager;
};
} // namespace Kt
