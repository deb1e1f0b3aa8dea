// The event list operations: create, duplicate, delete, clear, move, activate and rename, and
// whether an event whose logic is active holds an action of a type. The records lie in the shared
// "Snapshots" block, which the GUI reads in place, so each operation changes them under the
// snapshots lock; records move by their bytes, so every event keeps its ID and the event handler
// manager's registrations stay valid; the map from ID to list position is rebuilt after every
// reordering.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>

namespace
{
// What EventsChanged tells the clients of: the list, its triggers, its actions.
constexpr uint32_t kEventListChange = 1;
constexpr uint32_t kEventContentChange = 6;
constexpr uint32_t kEventSelectionChange = 7;

// The number of the last selected event, or 0.
int32_t LastSelectedEvent(const DM_ServerConsole& inConsole)
{
    int32_t position = 0;
    return inConsole.GetPreviousSelectedEvent(position) != nullptr ? position : 0;
}

// The length of the run of selected events that starts at inFirst.
int32_t SelectedRunLength(const DM_ServerConsole& inConsole, int32_t inFirst)
{
    int32_t length = 0;
    for (const DM_Event* event = inConsole.GetEvent(inFirst + length);
         event != nullptr && event->IsSelected(); event = inConsole.GetEvent(inFirst + length))
        ++length;
    return length;
}
} // namespace

int32_t DM_ServerConsole::CreateEvent()
{
    DM_EventList* list = GetEventList();
    if (!Cmn_VERIFY(list) || list->IsFull())
        return 0;
    int32_t position = LastSelectedEvent(*this);
    if (position == 0)
        position = GetNumberEvents();
    DM_SnapshotsLock lock;
    Cmn_String comment;
    comment.Printf("creating event %d", position + 1);
    AddHistoryComment(comment, 0, false);
    list->Insert(static_cast<uint32_t>(position), 1);
    ChangeEventSelection(0, 0, false);
    ChangeEventSelection(position + 1, position + 1, true);
    DM_RebuildEventIndexMap();
    EventsChanged(kEventListChange);
    return position + 1;
}

void DM_ServerConsole::DuplicateSelectedEvents()
{
    DM_EventList* list = GetEventList();
    const int32_t count = GetNumberSelectedEvents();
    if (!Cmn_VERIFY(list) || count == 0 || GetNumberEvents() > cDM_MaxNumberEvents - count)
        return;
    AddEventHistoryComment("duplicating ", -1);
    const int32_t last = LastSelectedEvent(*this);
    DM_SnapshotsLock lock;
    list->Insert(static_cast<uint32_t>(last), static_cast<uint32_t>(count));
    int32_t position = 0;
    int32_t copies = 0;
    for (DM_Event* source = GetNextSelectedEventForEdit(position);
         source != nullptr && copies < count; source = GetNextSelectedEventForEdit(position))
    {
        DM_Event& copy = (*list)[static_cast<uint32_t>(last + copies)];
        copy = *source;
        copy.SetName(source->GetName() + "+");
        source->SetIsSelected(false);
        ++copies;
    }
    const DM_Range copied{last + 1, last + count};
    if (IsValidEventRange(copied))
    {
        for (int32_t number = copied.mStartNumber; number <= copied.mEndNumber; ++number)
            GetEventForEdit(number)->SetIsSelected(true);
        mEventSelectionRange.SetValue(copied);
    }
    DM_RebuildEventIndexMap();
    EventsChanged(kEventListChange);
}

void DM_ServerConsole::DeleteSelectedEvents()
{
    DM_EventList* list = GetEventList();
    const DM_Range selection = mEventSelectionRange.GetValue();
    if (!Cmn_VERIFY(list) || selection.mStartNumber < 1 ||
        selection.mEndNumber < selection.mStartNumber)
        return;
    AddEventHistoryComment("deleting ", -1);
    DM_SnapshotsLock lock;
    list->RemoveIf([](const DM_Event& inEvent) { return inEvent.IsSelected(); });
    mEventSelectionRange.SetValue(DM_Range{});
    DM_RebuildEventIndexMap();
    EventsChanged(kEventSelectionChange);
}

void DM_ServerConsole::ClearSelectedEvents()
{
    AddEventHistoryComment("clearing ", -1);
    DM_SnapshotsLock lock;
    int32_t position = 0;
    for (DM_Event* event = GetNextSelectedEventForEdit(position); event != nullptr;
         event = GetNextSelectedEventForEdit(position))
        event->Clear();
    EventsChanged(kEventContentChange);
}

void DM_ServerConsole::MoveSelectedEvents(int32_t inTarget)
{
    DM_EventList* list = GetEventList();
    const int32_t moving = GetNumberSelectedEvents();
    const int32_t count = GetNumberEvents();
    if (!Cmn_VERIFY(list) || moving == 0 || moving >= count)
        return;
    int32_t target = std::clamp(inTarget, 1, count + 1);
    AddEventHistoryComment("moving ", -1);
    // The insertion point: the first unselected event at or after the target, or the end.
    while (target <= count && GetEvent(target)->IsSelected())
        ++target;
    DM_SnapshotsLock lock;
    // Each run of selected events moves to stand just before the insertion point, behind the
    // runs moved before it; a run that leaves from before the point lets the later events down.
    int32_t first = 1;
    while (first <= count)
    {
        const int32_t length = SelectedRunLength(*this, first);
        if (length == 0)
        {
            ++first;
            continue;
        }
        for (int32_t number = first; number < first + length; ++number)
            GetEventForEdit(number)->SetIsSelected(false);
        const auto from = static_cast<uint32_t>(first - 1);
        const auto runLength = static_cast<uint32_t>(length);
        if (first < target)
            list->MoveBlock(from, runLength, static_cast<uint32_t>(target - length - 1));
        else
        {
            if (first > target)
                list->MoveBlock(from, runLength, static_cast<uint32_t>(target - 1));
            target += length;
            first += length;
        }
    }
    DM_RebuildEventIndexMap();
    mEventSelectionRange.SetValue(DM_Range{});
    ChangeEventSelection(target - moving, target - 1, true);
    EventsChanged(kEventListChange);
}

void DM_ServerConsole::ActivateSelectedEvents(bool inActive)
{
    DM_SnapshotsLock lock;
    int32_t position = 0;
    for (DM_Event* event = GetNextSelectedEventForEdit(position); event != nullptr;
         event = GetNextSelectedEventForEdit(position))
    {
        // One comment per event: the history counts them as repeats of one entry.
        AddEventHistoryComment(inActive ? "activating " : "deactivating ", -1);
        event->SetIsActive(inActive);
    }
    EventsChanged(kEventListChange);
}

void DM_ServerConsole::RenameEvent(int32_t inNumber, const Cmn_String& inName)
{
    DM_Event* event = GetEventForEdit(inNumber);
    if (event == nullptr)
        return;
    AddEventHistoryComment("renaming ", inNumber);
    DM_SnapshotsLock lock;
    event->SetName(inName);
    EventsChanged(kEventListChange);
}

bool DM_ServerConsole::IsEventActionTypeActive(EEventActionType inType) const
{
    if (!mEventsActive.GetValue())
        return false;
    for (int32_t number = 1; number <= GetNumberEvents(); ++number)
    {
        const DM_Event* event = GetEvent(number);
        if (Cmn_VERIFY(event) && event->GetState() == eEventState_LogicActive &&
            event->HasActionType(inType))
            return true;
    }
    return false;
}
