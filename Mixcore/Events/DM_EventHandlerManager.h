// Turns console activity into console events. Every trigger of every event of the list is
// registered under what it listens to (a strip, a switch, a snapshot number or a mode); a watcher
// sits on a console property only while some registration needs it, so a property that no trigger
// watches pays nothing. A watched change becomes a trigger event, which is applied to the
// registered triggers, and each event it touched is evaluated in list order.
//
// Feedback protection: a trigger event that an event's own actions raise is queued on the deferred
// task list instead of being handled inside that event. When the queue overflows, every queued
// task counts one for the event that raised it, and the event with the highest count is disabled
// with an alert that lists the last four events disabled this way; a queue in panic switches the
// events off console-wide.
//
// One manager per program, on the event-manager thread; it must go before the console.
#pragma once

#include "Mixcore/Events/DM_EventRuntime.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DM_ServerConsole;
class DM_ValueChangedBehaviorBase;

// A trigger of an event: (event ID, trigger index).
struct DM_EventRegistration
{
    uint32_t mEventID = 0;
    int32_t mTriggerIndex = 0;
    bool operator==(const DM_EventRegistration&) const = default;
};
using DM_EventRegistrations = std::vector<DM_EventRegistration>;

// A fader trigger's level (tenths of a dB) and its registration.
struct DM_FaderRegistration
{
    int32_t mLevel = 0;
    DM_EventRegistration mRegistration;
    bool operator==(const DM_FaderRegistration&) const = default;
};
using DM_FaderRegistrations = std::vector<DM_FaderRegistration>;

inline constexpr int32_t kMaxFunctionButtonCount = 8;
inline constexpr int32_t kMaxGPICount = 8;
inline constexpr int32_t kMaxFootswitchCount = 2;
// The alert lists at most this many automatically disabled events.
inline constexpr size_t kMaxDisabledEventsListed = 4;

class DM_EventHandlerManager : public DM_IF_EventWatch, public DM_IF_EventRunner
{
public:
    // Hears every edit of the event records and runs the console's event commands; the list
    // becomes the default events (footswitches 1 and 2 recall the next and the previous
    // snapshot).
    // inActions: who performs and resets the actions; without one, the manager's own runners.
    // inKeepEngineAlive: the mix engine's keep-alive (the tick's heartbeat), run before each
    // trigger processed at once; none without a mix engine to keep alive.
    explicit DM_EventHandlerManager(DM_ServerConsole& inConsole,
                                    DM_IF_EventActions* inActions = nullptr,
                                    void (*inKeepEngineAlive)() = nullptr);
    ~DM_EventHandlerManager();
    DM_EventHandlerManager(const DM_EventHandlerManager&) = delete;
    DM_EventHandlerManager& operator=(const DM_EventHandlerManager&) = delete;

    static DM_EventHandlerManager* Get() { return sInstance; }

    // From the event records.
    void TriggerChanged(uint32_t inEventID, int32_t inIndex, DM_EventTriggerInfo inOld,
                        DM_EventTriggerInfo inNew) override;
    void ActionChanged(uint32_t inEventID, int32_t inIndex) override;
    void CancelEventActions(uint32_t inEventID) override;
    void LogicChanged(uint32_t inEventID) override;
    // Moves each event's trigger truths to the runtime of its new position; a new record starts
    // with none.
    void EventListRenumbered() override;
    void CancelAllEventActions();

    // Receivers of the watchers, the deferred tasks and the rest of the data model.
    void ReceiveModeTrigger(EEventTriggerEvent inEvent);
    void ReceiveFaderTrigger(DM_StripType inStrip, int32_t inLevel, EEventTriggerEvent inEvent);
    void ReceiveFunctionButtonTrigger(int32_t inIndex, EEventTriggerEvent inEvent);
    void ReceiveGPITrigger(int32_t inIndex, EEventTriggerEvent inEvent);
    void ReceiveFootswitchTrigger(int32_t inIndex, EEventTriggerEvent inEvent);
    void ReceiveMuteTrigger(DM_StripType inStrip, EEventTriggerEvent inEvent);
    void ReceiveSoloTrigger(DM_StripType inStrip, EEventTriggerEvent inEvent);
    void ReceiveSnapshotTrigger(int32_t inSnapshotNumber, EEventTriggerEvent inEvent);
    void ReceiveSnapshotLoadTrigger(int32_t inSnapshotNumber, bool inLoad) override
    {
        ReceiveSnapshotTrigger(inSnapshotNumber, inLoad ? eEventTriggerEvent_LoadSnapshot
                                                        : eEventTriggerEvent_UnloadSnapshot);
    }

    // Applies the trigger event to the registered triggers and evaluates their events; queued
    // instead while an event is being processed.
    void ProcessTrigger(const DM_EventRegistrations& inRegistrations, EEventTriggerEvent inEvent);
    // Fires event inEventIndex (0-based) at once; what its actions raise is handled inside it.
    void PerformEvent(int32_t inEventIndex) override;
    void ResetEventByID(uint32_t inEventID) override;
    void RefreshSnapshotReferences() override;
    // Disables the event that raised the most queued work once the queue overflowed.
    void CheckRecursion();
    // After an action of the event failed.
    void DisableEvent(int32_t inEventIndex);
    // Called back by the queued tasks when the queue overflows.
    void CountRecursion(uint32_t inSourceEventID) { ++mRecursionCounts[inSourceEventID]; }
    // The alert that listed them was cleared.
    void ClearDisabledEvents() { mDisabledEvents.clear(); }

    // Queries of the scripts and the console.
    int32_t GetTriggerMapSize(DM_EventTriggerInfo inTrigger) const override;
    int32_t GetNumValueChanges(DM_EventTriggerInfo inTrigger) const override;
    int32_t CountSnapshotTriggers(int32_t inSnapshotNumber, int32_t& outInactiveCount) const;
    DM_FaderRegistrations GetFaderRegistrations(DM_StripType inStrip) const;
    // True when some fader trigger of the strip lies at a level in [inLow, inHigh).
    bool HasFaderLevelIn(DM_StripType inStrip, int32_t inLow, int32_t inHigh) const;
    size_t GetWatcherCount() const { return mWatchers.size(); }

    // For the runtimes.
    DM_ServerConsole& GetConsole() const { return mConsole; }
    DM_IF_EventActions& GetActions() const { return mActions; }
    DM_EventRuntime& GetRuntime(int32_t inEventIndex) { return mRuntimes[inEventIndex]; }
    uint32_t GetCurrentEventID() const { return mCurrentEventID; }
    bool AreEventsActive() const;

private:
    using Keyed = std::map<int32_t, DM_EventRegistrations>;

    // The registration map of a trigger and the key it goes under; the solo strips are several.
    Keyed* MapOf(DM_EventTriggerInfo inTrigger, std::vector<int32_t>& outKeys);
    void Unregister(DM_EventRegistration inRegistration, DM_EventTriggerInfo inTrigger);
    void Register(DM_EventRegistration inRegistration, DM_EventTriggerInfo inTrigger);
    // The watcher that a key's first registration needs, and its removal with the last one.
    void Watch(DM_EventTriggerInfo inTrigger, int32_t inKey);
    void Unwatch(DM_EventTriggerInfo inTrigger, int32_t inKey);
    void AddWatcher(uint32_t inPropertyID, std::unique_ptr<DM_ValueChangedBehaviorBase> inWatcher);
    // Queues the receiver's work while a snapshot is applied; true when it did.
    template <class TCall> bool QueueDuringApply(TCall inCall);
    // The two trigger events a receiver takes, and the check reported for any other.
    struct EventPair
    {
        EEventTriggerEvent mFirst;
        EEventTriggerEvent mSecond;
        const char* mCheck;
    };
    // What a receiver of a keyed map does after its trace: refuse an event of another kind,
    // queue itself (inAgain) while a snapshot is applied, else process the key's registrations.
    void ReceiveKeyed(const Keyed& inMap, int32_t inKey, EEventTriggerEvent inEvent,
                      const EventPair& inPair,
                      std::function<void(DM_EventHandlerManager&)> inAgain);
    // The event being processed is in the list (reported when not).
    bool CurrentEventExists() const;
    void Disable(int32_t inEventIndex, bool inRecursion, int32_t inCount);
    void RaiseDisabledAlert();

    DM_ServerConsole& mConsole;
    std::unique_ptr<DM_IF_EventActions> mOwnActions;
    DM_IF_EventActions& mActions;
    void (*mKeepEngineAlive)();
    std::vector<DM_EventRuntime> mRuntimes;
    // The ID of the event whose truths each runtime holds (0: none), as of the last renumbering;
    // it matches the ID map, so a lookup by ID finds the right runtime until the map changes.
    std::vector<uint32_t> mRuntimeIDs;

    std::map<uint16_t, DM_FaderRegistrations> mFaderMap;
    Keyed mMuteMap;
    Keyed mSoloMap;
    Keyed mFunctionButtonMap;
    Keyed mGPIMap;
    Keyed mFootswitchMap;
    Keyed mSnapshotMap;
    Keyed mModeMap;
    std::map<uint32_t, std::unique_ptr<DM_ValueChangedBehaviorBase>> mWatchers;

    uint32_t mCurrentEventID = 0;
    std::map<uint32_t, int32_t> mRecursionCounts;
    std::deque<uint32_t> mDisabledEvents;

    static inline DM_EventHandlerManager* sInstance = nullptr;
};
