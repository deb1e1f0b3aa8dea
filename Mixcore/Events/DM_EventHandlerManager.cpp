#include "Mixcore/Events/DM_EventHandlerManager.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Events/DM_EventTasks.h"
#include "Mixcore/Events/DM_EventTrigger.h"
#include "Mixcore/Events/DM_EventWatchers.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Events/DM_EventWordConsole.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <set>

namespace
{
constexpr int32_t kEventCount = cDM_MaxNumberEvents;
// The footswitch functions of the default events: recall the next and the previous snapshot.
constexpr int32_t kNextSnapshotFunction = 1;
constexpr int32_t kPreviousSnapshotFunction = 2;
constexpr EAlertControl kShowAlert = static_cast<EAlertControl>(2);
constexpr const char* kDisabledAlertText =
    "One or more events have been automatically disabled. Please review the Event List for "
    "possible feedback loops.\n\n";

bool Report(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// The trigger type whose registrations a mode event reaches; 0 for an event of another kind.
int32_t ModeTypeOf(EEventTriggerEvent inEvent)
{
    switch (inEvent)
    {
    case eEventTriggerEvent_PreviewOn:
    case eEventTriggerEvent_PreviewOff:
        return eEventTriggerType_PreviewMode;
    case eEventTriggerEvent_TalkbackOn:
    case eEventTriggerEvent_TalkbackOff:
        return eEventTriggerType_Talkback;
    case eEventTriggerEvent_EditModeOn:
    case eEventTriggerEvent_EditModeOff:
        return eEventTriggerType_EditMode;
    case eEventTriggerEvent_PropagateModeOn:
    case eEventTriggerEvent_PropagateModeOff:
        return eEventTriggerType_PropagateMode;
    case eEventTriggerEvent_FlipToFadersOn:
    case eEventTriggerEvent_FlipToFadersOff:
        return eEventTriggerType_FlipToFaders;
    case eEventTriggerEvent_ConfigModeOn:
    case eEventTriggerEvent_ConfigModeOff:
        return eEventTriggerType_ConfigMode;
    case eEventTriggerEvent_StartUp:
        return eEventTriggerType_StartUp;
    case eEventTriggerEvent_SoloInPlaceOn:
    case eEventTriggerEvent_SoloInPlaceOff:
        return eEventTriggerType_SoloInPlace;
    case eEventTriggerEvent_RackOn:
    case eEventTriggerEvent_RackOff:
        return eEventTriggerType_PluginsReady;
    case eEventTriggerEvent_VariableGroupsModeOn:
    case eEventTriggerEvent_VariableGroupsModeOff:
        return eEventTriggerType_VariableGroupsMode;
    case eEventTriggerEvent_UserButtonPressed:
    case eEventTriggerEvent_UserButtonReleased:
        return eEventTriggerType_UserButton;
    default:
        return 0;
    }
}

bool IsEither(EEventTriggerEvent inEvent, EEventTriggerEvent inFirst, EEventTriggerEvent inSecond)
{
    return inEvent == inFirst || inEvent == inSecond;
}

// The 0-based switch index of a word's 1-based index, checked against its kind's count.
bool SwitchKey(DM_EventTriggerInfo inTrigger, int32_t& outKey)
{
    outKey = inTrigger.GetIndex() - 1;
    switch (inTrigger.GetTriggerType())
    {
    case eEventTriggerType_FunctionBtn:
        return outKey >= 0 && outKey < kMaxFunctionButtonCount
                   ? true
                   : Report("btnIndex >= 0 && btnIndex < kMaxFunctionButtonCount", __LINE__);
    case eEventTriggerType_GPI:
        return outKey >= 0 && outKey < kMaxGPICount
                   ? true
                   : Report("gpiIndex >= 0 && gpiIndex < kMaxGPICount", __LINE__);
    default:
        return outKey >= 0 && outKey < kMaxFootswitchCount
                   ? true
                   : Report("footswitchIndex >= 0 && footswitchIndex < kMaxFootswitchCount",
                            __LINE__);
    }
}

// The strip of a channel trigger as a key; false (reported) when its bits name none.
bool StripKey(DM_EventTriggerInfo inTrigger, int32_t& outKey)
{
    const DM_StripType strip = inTrigger.GetStripType();
    outKey = strip.mValue;
    return !strip.IsNone() ||
           Report("stripType.SetFrom12Bits( inTrigger.GetStripType().GetAs12Bits())", __LINE__);
}
} // namespace

DM_EventHandlerManager::DM_EventHandlerManager(DM_ServerConsole& inConsole,
                                               DM_IF_EventActions* inActions,
                                               void (*inKeepEngineAlive)())
    : mConsole(inConsole),
      mOwnActions(inActions != nullptr ? nullptr : new DM_EventActionRunners(inConsole)),
      mActions(inActions != nullptr ? *inActions : *mOwnActions),
      mKeepEngineAlive(inKeepEngineAlive), mRuntimes(kEventCount), mRuntimeIDs(kEventCount, 0)
{
    for (int32_t i = 0; i < kEventCount; ++i)
        mRuntimes[i].Init(this, i);
    sInstance = this;
    DM_Event::SetWatch(this);
    mConsole.SetEventRunner(this);
    mConsole.CreateDefaultEvents(kNextSnapshotFunction, kPreviousSnapshotFunction);
}

DM_EventHandlerManager::~DM_EventHandlerManager()
{
    sInstance = nullptr;
    mConsole.SetEventRunner(nullptr);
    DM_Event::SetWatch(nullptr);
    mWatchers.clear();
}

bool DM_EventHandlerManager::AreEventsActive() const
{
    return mConsole.mEventsActive.GetValue();
}

// ---- Registrations ----

DM_EventHandlerManager::Keyed* DM_EventHandlerManager::MapOf(DM_EventTriggerInfo inTrigger,
                                                             std::vector<int32_t>& outKeys)
{
    outKeys.clear();
    int32_t key = 0;
    const EEventTriggerType type = inTrigger.GetTriggerType();
    switch (type)
    {
    case eEventTriggerType_MuteChannel:
        if (!StripKey(inTrigger, key))
            return nullptr;
        outKeys.push_back(key);
        return &mMuteMap;
    case eEventTriggerType_SoloAFL:
        for (DM_StripType strip : DM_SoloTriggerStrips(mConsole, inTrigger.GetSoloType()))
            outKeys.push_back(strip.mValue);
        return &mSoloMap;
    case eEventTriggerType_FunctionBtn:
    case eEventTriggerType_GPI:
    case eEventTriggerType_Footswitch:
        if (!SwitchKey(inTrigger, key))
            return nullptr;
        outKeys.push_back(key);
        return type == eEventTriggerType_FunctionBtn ? &mFunctionButtonMap
               : type == eEventTriggerType_GPI       ? &mGPIMap
                                                     : &mFootswitchMap;
    case eEventTriggerType_RecallSnapshot:
        outKeys.push_back(inTrigger.GetSnapshotNumber());
        return &mSnapshotMap;
    default:
        if (type < eEventTriggerType_PreviewMode || type > eEventTriggerType_Last)
            return nullptr;
        outKeys.push_back(type);
        return &mModeMap;
    }
}

void DM_EventHandlerManager::Unregister(DM_EventRegistration inRegistration,
                                        DM_EventTriggerInfo inTrigger)
{
    const EEventTriggerType type = inTrigger.GetTriggerType();
    int32_t key = 0;
    if (inTrigger.IsFaderType())
    {
        if (!StripKey(inTrigger, key))
            return;
        const auto found = mFaderMap.find(static_cast<uint16_t>(key));
        if (found == mFaderMap.end())
            return void(Report("oldSize == 1", __LINE__));
        std::erase(found->second, DM_FaderRegistration{inTrigger.GetFaderLevel(), inRegistration});
        if (found->second.empty())
        {
            mFaderMap.erase(found);
            Unwatch(inTrigger, key);
        }
        return;
    }
    std::vector<int32_t> keys;
    Keyed* map = MapOf(inTrigger, keys);
    if (map == nullptr)
        return;
    if (type == eEventTriggerType_SoloAFL)
    {
        // Every strip it was registered under, whatever the configuration is now.
        keys.clear();
        for (const auto& [strip, registrations] : *map)
            if (std::ranges::find(registrations, inRegistration) != registrations.end())
                keys.push_back(strip);
    }
    for (int32_t each : keys)
    {
        const auto found = map->find(each);
        if (found == map->end() ||
            std::ranges::find(found->second, inRegistration) == found->second.end())
        {
            Report("oldSize == 1", __LINE__);
            continue;
        }
        std::erase(found->second, inRegistration);
        if (!found->second.empty())
            continue;
        map->erase(found);
        Unwatch(inTrigger, each);
    }
}

void DM_EventHandlerManager::Register(DM_EventRegistration inRegistration,
                                      DM_EventTriggerInfo inTrigger)
{
    int32_t key = 0;
    if (inTrigger.IsFaderType())
    {
        if (!StripKey(inTrigger, key))
            return;
        DM_FaderRegistrations& list = mFaderMap[static_cast<uint16_t>(key)];
        const DM_FaderRegistration entry{inTrigger.GetFaderLevel(), inRegistration};
        if (std::ranges::find(list, entry) != list.end())
            return;
        const bool first = list.empty();
        list.insert(std::ranges::upper_bound(list, entry.mLevel, {}, &DM_FaderRegistration::mLevel),
                    entry);
        if (first)
            Watch(inTrigger, key);
        return;
    }
    std::vector<int32_t> keys;
    Keyed* map = MapOf(inTrigger, keys);
    if (map == nullptr)
        return;
    for (int32_t each : keys)
    {
        DM_EventRegistrations& registrations = (*map)[each];
        registrations.push_back(inRegistration);
        if (registrations.size() == 1)
            Watch(inTrigger, each);
    }
}

void DM_EventHandlerManager::Watch(DM_EventTriggerInfo inTrigger, int32_t inKey)
{
    for (DM_EventWatch& watch :
         DM_MakeEventWatchers(*this, mConsole, inTrigger.GetTriggerType(), inKey))
        AddWatcher(watch.mPropertyID, std::move(watch.mWatcher));
}

void DM_EventHandlerManager::Unwatch(DM_EventTriggerInfo inTrigger, int32_t inKey)
{
    for (uint32_t property : DM_EventWatchedProperties(mConsole, inTrigger.GetTriggerType(), inKey))
        mWatchers.erase(property);
}

void DM_EventHandlerManager::AddWatcher(uint32_t inPropertyID,
                                        std::unique_ptr<DM_ValueChangedBehaviorBase> inWatcher)
{
    // A second watcher would hear every change twice.
    if (Cmn_VERIFY(mWatchers.find(inPropertyID) == mWatchers.end()))
        mWatchers[inPropertyID] = std::move(inWatcher);
}

void DM_EventHandlerManager::TriggerChanged(uint32_t inEventID, int32_t inIndex,
                                            DM_EventTriggerInfo inOld, DM_EventTriggerInfo inNew)
{
    if (!(inIndex >= 0 && inIndex < cEventTriggerCount))
        return void(Report("inTriggerIndex >= 0 && inTriggerIndex < cEventTriggerCount", __LINE__));
    const DM_EventRegistration registration{inEventID, inIndex};
    Unregister(registration, inOld);
    Register(registration, inNew);
    const int32_t eventIndex = DM_Event::FindIndexByID(inEventID);
    if (eventIndex >= 0 && eventIndex < kEventCount)
        mRuntimes[eventIndex].GetTriggerState(inIndex).Reset();
}

void DM_EventHandlerManager::EventListRenumbered()
{
    std::map<uint32_t, DM_TriggerTruths> held;
    for (int32_t i = 0; i < kEventCount; ++i)
        if (mRuntimeIDs[i] != 0)
            held.emplace(mRuntimeIDs[i], mRuntimes[i].GetTruths());
    for (int32_t i = 0; i < kEventCount; ++i)
    {
        const DM_Event* event = mConsole.GetEvent(i + 1);
        const uint32_t eventID = event != nullptr ? event->GetID() : 0;
        if (eventID == 0 && mRuntimeIDs[i] == 0)
            continue;
        const auto found = held.find(eventID);
        mRuntimes[i].SetTruths(found != held.end() ? found->second : DM_TriggerTruths());
        mRuntimeIDs[i] = eventID;
    }
}

void DM_EventHandlerManager::ActionChanged(uint32_t inEventID, int32_t inIndex)
{
    if (DM_Event::FindIndexByID(inEventID) >= 0)
        mActions.Cancel(inEventID, inIndex);
}

void DM_EventHandlerManager::CancelEventActions(uint32_t inEventID)
{
    if (DM_Event::FindIndexByID(inEventID) < 0)
        return;
    for (int32_t i = 0; i < cEventActionCount; ++i)
        mActions.Cancel(inEventID, i);
}

void DM_EventHandlerManager::CancelAllEventActions()
{
    for (int32_t number = 1; number <= mConsole.GetNumberEvents(); ++number)
        if (const DM_Event* event = mConsole.GetEvent(number))
            CancelEventActions(event->GetID());
}

// ---- Receivers ----

bool DM_EventHandlerManager::CurrentEventExists() const
{
    const int32_t index = DM_Event::FindIndexByID(mCurrentEventID);
    return (index >= 0 && mConsole.GetEvent(index + 1) != nullptr) || Report("event", __LINE__);
}

template <class TCall> bool DM_EventHandlerManager::QueueDuringApply(TCall inCall)
{
    if (!mConsole.mApplyInProgress)
        return false;
    if (mCurrentEventID != 0 && CurrentEventExists())
        Cmn_Trace("Queueing Recursive Trigger.  Event ID = %d\n", mCurrentEventID);
    DM_QueueTriggerTask(mCurrentEventID, std::move(inCall));
    CheckRecursion();
    return true;
}

void DM_EventHandlerManager::ReceiveModeTrigger(EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger.\n", DM_GetTriggerEventName(inEvent));
    const int32_t type = ModeTypeOf(inEvent);
    if (type == 0)
        return void(Report("false", __LINE__));
    if (QueueDuringApply([inEvent](DM_EventHandlerManager& ioManager)
                         { ioManager.ReceiveModeTrigger(inEvent); }))
        return;
    const auto found = mModeMap.find(type);
    if (found != mModeMap.end())
        ProcessTrigger(DM_EventRegistrations(found->second), inEvent);
}

void DM_EventHandlerManager::ReceiveFaderTrigger(DM_StripType inStrip, int32_t inLevel,
                                                 EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from %s.  Gain = %d.\n", DM_GetTriggerEventName(inEvent),
              DM_EventWordConsole::StripName(inStrip, false).c_str(), inLevel);
    if (!IsEither(inEvent, eEventTriggerEvent_FaderUp, eEventTriggerEvent_FaderDown))
        return void(Report("inTriggerEvent == eEventTriggerEvent_FaderUp || inTriggerEvent == "
                           "eEventTriggerEvent_FaderDown",
                           __LINE__));
    if (QueueDuringApply([inStrip, inLevel, inEvent](DM_EventHandlerManager& ioManager)
                         { ioManager.ReceiveFaderTrigger(inStrip, inLevel, inEvent); }))
        return;
    DM_EventRegistrations registrations;
    const auto found = mFaderMap.find(inStrip.mValue);
    if (found != mFaderMap.end())
        for (const DM_FaderRegistration& entry : found->second)
            if (entry.mLevel == inLevel)
                registrations.push_back(entry.mRegistration);
    if (!registrations.empty())
        ProcessTrigger(registrations, inEvent);
}

void DM_EventHandlerManager::ReceiveKeyed(const Keyed& inMap, int32_t inKey,
                                          EEventTriggerEvent inEvent, const EventPair& inPair,
                                          std::function<void(DM_EventHandlerManager&)> inAgain)
{
    if (!IsEither(inEvent, inPair.mFirst, inPair.mSecond))
        return void(Report(inPair.mCheck, __LINE__));
    if (QueueDuringApply(std::move(inAgain)))
        return;
    const auto found = inMap.find(inKey);
    if (found != inMap.end())
        ProcessTrigger(DM_EventRegistrations(found->second), inEvent);
}

void DM_EventHandlerManager::ReceiveFunctionButtonTrigger(int32_t inIndex,
                                                          EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from function switch %d.\n", DM_GetTriggerEventName(inEvent),
              inIndex + 1);
    ReceiveKeyed(mFunctionButtonMap, inIndex, inEvent,
                 {eEventTriggerEvent_FunctionBtnPressed, eEventTriggerEvent_FunctionBtnReleased,
                  "inTriggerEvent == eEventTriggerEvent_FunctionBtnPressed || "
                  "inTriggerEvent == eEventTriggerEvent_FunctionBtnReleased"},
                 [inIndex, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveFunctionButtonTrigger(inIndex, inEvent); });
}

void DM_EventHandlerManager::ReceiveGPITrigger(int32_t inIndex, EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from GPI %d.\n", DM_GetTriggerEventName(inEvent), inIndex + 1);
    ReceiveKeyed(mGPIMap, inIndex, inEvent,
                 {eEventTriggerEvent_GPIOpen, eEventTriggerEvent_GPIClose,
                  "inTriggerEvent == eEventTriggerEvent_GPIOpen || inTriggerEvent == "
                  "eEventTriggerEvent_GPIClose"},
                 [inIndex, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveGPITrigger(inIndex, inEvent); });
}

void DM_EventHandlerManager::ReceiveFootswitchTrigger(int32_t inIndex, EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from footswitch %d.\n", DM_GetTriggerEventName(inEvent),
              inIndex + 1);
    ReceiveKeyed(mFootswitchMap, inIndex, inEvent,
                 {eEventTriggerEvent_FootswitchPressed, eEventTriggerEvent_FootswitchReleased,
                  "inTriggerEvent == eEventTriggerEvent_FootswitchPressed || "
                  "inTriggerEvent == eEventTriggerEvent_FootswitchReleased"},
                 [inIndex, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveFootswitchTrigger(inIndex, inEvent); });
}

void DM_EventHandlerManager::ReceiveMuteTrigger(DM_StripType inStrip, EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from %s.\n", DM_GetTriggerEventName(inEvent),
              DM_EventWordConsole::StripName(inStrip, false).c_str());
    ReceiveKeyed(mMuteMap, inStrip.mValue, inEvent,
                 {eEventTriggerEvent_MuteOn, eEventTriggerEvent_MuteOff,
                  "inTriggerEvent == eEventTriggerEvent_MuteOn || inTriggerEvent == "
                  "eEventTriggerEvent_MuteOff"},
                 [inStrip, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveMuteTrigger(inStrip, inEvent); });
}

void DM_EventHandlerManager::ReceiveSoloTrigger(DM_StripType inStrip, EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from %s.\n", DM_GetTriggerEventName(inEvent),
              DM_EventWordConsole::StripName(inStrip, false).c_str());
    ReceiveKeyed(mSoloMap, inStrip.mValue, inEvent,
                 {eEventTriggerEvent_SoloOn, eEventTriggerEvent_SoloOff,
                  "inTriggerEvent == eEventTriggerEvent_SoloOn || inTriggerEvent == "
                  "eEventTriggerEvent_SoloOff"},
                 [inStrip, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveSoloTrigger(inStrip, inEvent); });
}

void DM_EventHandlerManager::ReceiveSnapshotTrigger(int32_t inSnapshotNumber,
                                                    EEventTriggerEvent inEvent)
{
    Cmn_Trace("Received %s trigger from snapshot %d.\n", DM_GetTriggerEventName(inEvent),
              inSnapshotNumber);
    ReceiveKeyed(mSnapshotMap, inSnapshotNumber, inEvent,
                 {eEventTriggerEvent_LoadSnapshot, eEventTriggerEvent_UnloadSnapshot,
                  "inTriggerEvent == eEventTriggerEvent_LoadSnapshot || inTriggerEvent == "
                  "eEventTriggerEvent_UnloadSnapshot"},
                 [inSnapshotNumber, inEvent](DM_EventHandlerManager& ioManager)
                 { ioManager.ReceiveSnapshotTrigger(inSnapshotNumber, inEvent); });
}

// ---- Evaluation ----

void DM_EventHandlerManager::ProcessTrigger(const DM_EventRegistrations& inRegistrations,
                                            EEventTriggerEvent inEvent)
{
    if (mCurrentEventID != 0)
    {
        // Raised by the event being processed: handled after it, and counted against it when the
        // queue overflows.
        if (CurrentEventExists())
            Cmn_Trace("Queueing Recursive Trigger.  Event ID = %d\n", mCurrentEventID);
        DM_QueueEventTask(
            new DM_DeferredRecursiveTriggerTask(mCurrentEventID, inRegistrations, inEvent));
        CheckRecursion();
        return;
    }
    if (mKeepEngineAlive != nullptr)
        mKeepEngineAlive();
    std::set<int32_t> touched;
    for (const DM_EventRegistration& registration : inRegistrations)
    {
        const int32_t eventIndex = DM_Event::FindIndexByID(registration.mEventID);
        if (!(eventIndex >= 0 && eventIndex < kEventCount))
        {
            Report("eventIndex >= 0 && eventIndex < cEventCount", __LINE__);
            continue;
        }
        const int32_t triggerIndex = registration.mTriggerIndex;
        const DM_Event* event = mConsole.GetEvent(eventIndex + 1);
        if (!(triggerIndex >= 0 && triggerIndex < cEventTriggerCount) || event == nullptr)
        {
            Report("inTriggerIndex >= 0 && inTriggerIndex < cEventTriggerCount", __LINE__);
            continue;
        }
        mRuntimes[eventIndex]
            .GetTriggerState(triggerIndex)
            .Apply(inEvent, event->GetTrigger(triggerIndex));
        touched.insert(eventIndex);
    }
    for (int32_t eventIndex : touched)
        if (const DM_Event* event = mConsole.GetEvent(eventIndex + 1))
        {
            mCurrentEventID = event->GetID();
            mRuntimes[eventIndex].Update();
        }
    mCurrentEventID = 0;
}

void DM_EventHandlerManager::PerformEvent(int32_t inEventIndex)
{
    if (!(inEventIndex >= 0 && inEventIndex < kEventCount))
        return void(Report("inEventIndex >= 0 && inEventIndex < cEventCount", __LINE__));
    mRuntimes[inEventIndex].Perform();
}

void DM_EventHandlerManager::ResetEventByID(uint32_t inEventID)
{
    const int32_t eventIndex = DM_Event::FindIndexByID(inEventID);
    if (!(eventIndex >= 0 && eventIndex < kEventCount))
        return void(Report("eventIndex >= 0 && eventIndex < cEventCount", __LINE__));
    mCurrentEventID = inEventID;
    mRuntimes[eventIndex].Reset();
    mCurrentEventID = 0;
}

// From the last trigger and action down, so that a cleared word's compaction moves only the
// words already visited.
void DM_EventHandlerManager::RefreshSnapshotReferences()
{
    bool rewritten = false;
    for (int32_t number = 1; number <= kEventCount; ++number)
    {
        DM_Event* event = mConsole.GetEventForEdit(number);
        if (event == nullptr)
            break;
        for (int32_t i = cEventTriggerCount; i-- > 0;)
        {
            const DM_EventTriggerInfo old = event->GetTrigger(i);
            if (old.GetTriggerType() != eEventTriggerType_RecallSnapshot)
                continue;
            DM_EventTriggerInfo now;
            {
                DM_SnapshotsLock lock;
                if (const int32_t found = mConsole.FindSnapshotByID(event->GetTriggerSnapshotID(i)))
                    now.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, found);
            }
            rewritten |= !(now == old);
            event->SetTrigger(i, now);
        }
        for (int32_t i = cEventActionCount; i-- > 0;)
        {
            const DM_EventActionInfo old = event->GetAction(i);
            if (old.GetActionType() != eEventActionType_RecallSnapshot)
                continue;
            DM_EventActionInfo now;
            {
                DM_SnapshotsLock lock;
                if (const int32_t found = mConsole.FindSnapshotByID(event->GetActionSnapshotID(i)))
                    now.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, found - 1);
            }
            rewritten |= !(now == old);
            event->SetAction(i, now);
        }
    }
    if (rewritten)
        mConsole.EventsChanged(DM_ServerConsole::cEventsTriggersChanged);
}

void DM_EventHandlerManager::LogicChanged(uint32_t inEventID)
{
    const int32_t eventIndex = DM_Event::FindIndexByID(inEventID);
    if (eventIndex >= 0 && eventIndex < kEventCount)
        mRuntimes[eventIndex].ResetIfLogicFalse();
}

// ---- Feedback protection ----

void DM_EventHandlerManager::CheckRecursion()
{
    if (mRecursionCounts.empty())
        return;
    // The highest count; the map's order makes the lowest ID win a tie.
    auto worst = mRecursionCounts.begin();
    for (auto entry = mRecursionCounts.begin(); entry != mRecursionCounts.end(); ++entry)
        if (entry->second > worst->second)
            worst = entry;
    const uint32_t eventID = worst->first;
    const int32_t count = worst->second;
    mRecursionCounts.clear();
    const int32_t eventIndex = DM_Event::FindIndexByID(eventID);
    if (eventIndex < 0 || mConsole.GetEvent(eventIndex + 1) == nullptr)
        return void(Report("event", __LINE__));
    Disable(eventIndex, true, count);
}

void DM_EventHandlerManager::DisableEvent(int32_t inEventIndex)
{
    if (Cmn_VERIFY(mConsole.GetEvent(inEventIndex + 1) != nullptr))
        Disable(inEventIndex, false, 0);
}

void DM_EventHandlerManager::Disable(int32_t inEventIndex, bool inRecursion, int32_t inCount)
{
    DM_Event& event = *mConsole.GetEventForEdit(inEventIndex + 1);
    if (inRecursion)
        Cmn_Warning("Disabling Event: %s.  Recursion = %d.", event.GetName().c_str(), inCount);
    else
        Cmn_Warning("Disabling Event: %s.", event.GetName().c_str());
    {
        DM_SnapshotsLock lock;
        event.SetIsActive(false);
    }
    if (inRecursion)
        Cmn_DeferredTaskList::CancelTasks(DM_EventTask::OwnerOf(event.GetID()));
    mDisabledEvents.push_back(event.GetID());
    while (mDisabledEvents.size() > kMaxDisabledEventsListed)
        mDisabledEvents.pop_front();
    RaiseDisabledAlert();
}

void DM_EventHandlerManager::RaiseDisabledAlert()
{
    DM_AlertControlProperty& alert = DM_DisabledEventAlert(mConsole);
    alert.RequestSetValue(kShowAlert);
    Cmn_String text(kDisabledAlertText);
    for (uint32_t eventID : mDisabledEvents)
    {
        const int32_t eventIndex = DM_Event::FindIndexByID(eventID);
        const DM_Event* event = eventIndex >= 0 ? mConsole.GetEvent(eventIndex + 1) : nullptr;
        if (event == nullptr)
            continue;
        Cmn_String line;
        line.Printf("%03d %s\n", eventIndex + 1, event->GetName().c_str());
        text += line;
    }
    alert.SetMessageText(text);
    alert.ResendAlertTexts();
}

// ---- Queries ----

int32_t DM_EventHandlerManager::GetTriggerMapSize(DM_EventTriggerInfo inTrigger) const
{
    int32_t key = 0;
    if (inTrigger.IsFaderType())
    {
        if (!StripKey(inTrigger, key))
            return 0;
        const auto found = mFaderMap.find(static_cast<uint16_t>(key));
        return found != mFaderMap.end() ? static_cast<int32_t>(found->second.size()) : 0;
    }
    std::vector<int32_t> keys;
    const Keyed* map = const_cast<DM_EventHandlerManager*>(this)->MapOf(inTrigger, keys);
    if (map == nullptr || keys.empty())
        return 0;
    const auto found = map->find(keys.front());
    return found != map->end() ? static_cast<int32_t>(found->second.size()) : 0;
}

int32_t DM_EventHandlerManager::GetNumValueChanges(DM_EventTriggerInfo inTrigger) const
{
    const EEventTriggerType type = inTrigger.GetTriggerType();
    int32_t key = type;
    if (inTrigger.IsChannelType())
    {
        if (!StripKey(inTrigger, key))
            return 0;
    }
    else if (type == eEventTriggerType_SoloAFL)
    {
        const std::vector<DM_StripType> strips =
            DM_SoloTriggerStrips(mConsole, inTrigger.GetSoloType());
        if (strips.empty())
            return 0;
        key = strips.front().mValue;
    }
    else if (type == eEventTriggerType_FunctionBtn || type == eEventTriggerType_GPI ||
             type == eEventTriggerType_Footswitch)
        key = inTrigger.GetIndex() - 1;
    const std::vector<uint32_t> properties = DM_EventWatchedProperties(mConsole, type, key);
    return !properties.empty() && mWatchers.contains(properties.front()) ? 1 : 0;
}

int32_t DM_EventHandlerManager::CountSnapshotTriggers(int32_t inSnapshotNumber,
                                                      int32_t& outInactiveCount) const
{
    outInactiveCount = 0;
    int32_t active = 0;
    const auto found = mSnapshotMap.find(inSnapshotNumber);
    if (found == mSnapshotMap.end())
        return 0;
    for (const DM_EventRegistration& registration : found->second)
    {
        const int32_t eventIndex = DM_Event::FindIndexByID(registration.mEventID);
        const DM_Event* event = eventIndex >= 0 ? mConsole.GetEvent(eventIndex + 1) : nullptr;
        if (event == nullptr)
            continue;
        ++(event->IsActive() ? active : outInactiveCount);
    }
    return active;
}

DM_FaderRegistrations DM_EventHandlerManager::GetFaderRegistrations(DM_StripType inStrip) const
{
    const auto found = mFaderMap.find(inStrip.mValue);
    return found != mFaderMap.end() ? found->second : DM_FaderRegistrations();
}

bool DM_EventHandlerManager::HasFaderLevelIn(DM_StripType inStrip, int32_t inLow,
                                             int32_t inHigh) const
{
    const auto found = mFaderMap.find(inStrip.mValue);
    if (found == mFaderMap.end())
        return false;
    const auto first =
        std::ranges::lower_bound(found->second, inLow, {}, &DM_FaderRegistration::mLevel);
    return first != found->second.end() && first->mLevel < inHigh;
}
