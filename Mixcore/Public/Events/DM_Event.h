// A console event: the user's rule that performs up to 8 actions when its up to 8 triggers are
// true. The records lie in the "Snapshots" block, which the GUI maps too, so the record's 208 bytes
// are fixed. Triggers and actions are packed at the front (nothing follows the first empty word),
// a snapshot reference slot holds the snapshot's ID beside a RecallSnapshot word only (so that
// renumbering the snapshots keeps the reference), and the event ID names the record for the run:
// it is never copied and never stored.
#pragma once

#include "LSCmn/Cmn_FixedArray.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include <cstddef>
#include <cstdint>

class St_Serial;

inline constexpr int32_t cEventTriggerCount = 8;
inline constexpr int32_t cEventActionCount = 8;

enum EEventLogic : int32_t
{
    eEventLogic_Or = 1,
    eEventLogic_And = 2,
    eEventLogic_XOr = 3,
};

enum EEventState : uint32_t
{
    eEventState_Idle = 0,
    eEventState_LogicActive = 1,
    eEventState_Performed = 2,
};

enum EEventSection : uint8_t
{
    eEventSection_Attributes = 0,
    eEventSection_Triggers = 1,
    eEventSection_Actions = 2,
};

// What the data model's event handler manager hears of every edit; clients have none.
class DM_IF_EventWatch
{
public:
    virtual void TriggerChanged(uint32_t inEventID, int32_t inIndex, DM_EventTriggerInfo inOld,
                                DM_EventTriggerInfo inNew) = 0;
    // The pending work of that action is cancelled.
    virtual void ActionChanged(uint32_t inEventID, int32_t inIndex) = 0;
    virtual void CancelEventActions(uint32_t inEventID) = 0;
    virtual void LogicChanged(uint32_t inEventID) = 0;
    // The map from ID to list position was rebuilt: records may stand at other positions now.
    virtual void EventListRenumbered() {}

protected:
    ~DM_IF_EventWatch() = default;
};

// Maps a channel of an older input layout to the channel and side that now hold its settings.
class DM_IF_StripConvertor
{
public:
    virtual bool OldToNewStripSide(int32_t inOldIndex, bool inLeft, int32_t& outNewIndex,
                                   bool& outIsLeftSide) const = 0;

protected:
    ~DM_IF_StripConvertor() = default;
};

// Given when the show was saved with an older input layout.
struct DM_EventConversion
{
    const DM_IF_StripConvertor* mConvertor = nullptr;
    int32_t mOldStripCount = 0;
};

class DM_Event
{
public:
    // Untitled, active, logic Or, idle, every word empty; the next event ID.
    DM_Event();
    // Empties every trigger and action, so that the watch drops what it holds of the record.
    ~DM_Event();
    DM_Event(const DM_Event&) = delete;
    // Everything but the ID, the words through SetTrigger and SetAction.
    DM_Event& operator=(const DM_Event& inOther);

    DM_EventTriggerInfo GetTrigger(int32_t inIndex) const;
    DM_EventActionInfo GetAction(int32_t inIndex) const;
    uint32_t GetTriggerSnapshotID(int32_t inIndex) const;
    uint32_t GetActionSnapshotID(int32_t inIndex) const;
    // An empty word closes the gap it leaves. Every call makes the event idle.
    void SetTrigger(int32_t inIndex, DM_EventTriggerInfo inTrigger);
    void SetAction(int32_t inIndex, DM_EventActionInfo inAction);
    // Tenths of a second.
    int16_t GetActionResetDelay(int32_t inIndex) const;
    int16_t GetActionPerformDelay(int32_t inIndex) const;
    // A delay outside the 16-bit field is reported and refused.
    void SetActionResetDelay(int32_t inIndex, int32_t inTenths);
    void SetActionPerformDelay(int32_t inIndex, int32_t inTenths);

    Cmn_String GetName() const;
    void SetName(const Cmn_String& inName);
    bool IsSelected() const { return mIsSelected != 0; }
    // True when the flag changed.
    bool SetIsSelected(bool inSelected);
    bool IsActive() const { return mIsActive != 0; }
    // Disabling cancels the pending work of every action.
    void SetIsActive(bool inActive);
    // SetIsActive for an event that a recall of snapshot inSnapshotNumber triggers.
    void SetIsActiveForSnapshotTriggers(int32_t inSnapshotNumber, bool inActive);
    int32_t GetLogic() const { return mLogic; }
    void SetLogic(int32_t inLogic);
    uint32_t GetState() const { return mState; }
    void SetState(uint32_t inState) { mState = inState; }
    uint32_t GetID() const { return mID; }
    // Active, Or, idle, every word empty; the name and the selected flag stay.
    void Clear();
    bool HasActionType(EEventActionType inType) const;

    // The stored form: three sections, never the selected flag, the state or the ID.
    void Write(St_Serial& outSerial) const;
    // Into a freshly built record; what cannot be read keeps its value.
    void Read(St_Serial& inSerial, const DM_EventConversion& inConversion);

    // For trace lines: number, ID, name, logic, state and every word.
    Cmn_String GetDescription() const;

    // The ID-to-index map over the console's event list.
    static void RebuildIDMap();
    static int32_t FindIndexByID(uint32_t inID);
    static void SetWatch(DM_IF_EventWatch* inWatch);

private:
    bool CheckTriggerIndex(int32_t inIndex) const;
    bool CheckActionIndex(int32_t inIndex) const;
    void StoreTrigger(int32_t inIndex, DM_EventTriggerInfo inTrigger);
    void StoreAction(int32_t inIndex, DM_EventActionInfo inAction);
    void ReadAttributes(St_Serial& inSerial);
    void ReadTriggers(St_Serial& inSerial, const DM_EventConversion& inConversion);
    void ReadActions(St_Serial& inSerial, const DM_EventConversion& inConversion);

public:
    uint8_t mIsSelected;
    uint8_t mIsActive;
    char mName[32];
    uint8_t mPadding[2];
    int32_t mLogic;
    uint32_t mState;
    uint32_t mTriggers[cEventTriggerCount];
    uint32_t mTriggerSnapshotIDs[cEventTriggerCount];
    uint32_t mActions[cEventActionCount];
    uint32_t mActionSnapshotIDs[cEventActionCount];
    int16_t mResetDelays[cEventActionCount];
    int16_t mPerformDelays[cEventActionCount];
    uint32_t mID;
};
static_assert(sizeof(DM_Event) == 208);

// The event list's ID map as the script classes and the list edits reach it: the 0-based position
// of the event with the ID (-1 when none has it), and the map built anew from the records.
inline int32_t DM_EventIndexFromID(uint32_t inID)
{
    return DM_Event::FindIndexByID(inID);
}
inline void DM_RebuildEventIndexMap()
{
    DM_Event::RebuildIDMap();
}
static_assert(offsetof(DM_Event, mName) == 2 && offsetof(DM_Event, mLogic) == 36);
static_assert(offsetof(DM_Event, mTriggers) == 44 && offsetof(DM_Event, mTriggerSnapshotIDs) == 76);
static_assert(offsetof(DM_Event, mActions) == 108 && offsetof(DM_Event, mActionSnapshotIDs) == 140);
static_assert(offsetof(DM_Event, mResetDelays) == 172 && offsetof(DM_Event, mPerformDelays) == 188);
static_assert(offsetof(DM_Event, mID) == 204);

// The console's event list in the "Snapshots" block, its count word first.
static_assert(sizeof(Cmn_FixedArray<DM_Event, cDM_MaxNumberEvents>) ==
              cEventRecordsOffset - cEventListOffset + cDM_MaxNumberEvents * cEventRecordSize);
