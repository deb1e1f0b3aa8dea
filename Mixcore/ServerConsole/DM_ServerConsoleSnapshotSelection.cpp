// Selection of snapshots and events: ranges, the selection range kept tight around the selected
// snapshots, the recall guard of the edit modes, and the texts that name a selection.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <functional>

namespace
{
// The pending command that waits for the user's confirmation of a selection.
constexpr int32_t kSelectionCommandKind = 5;
// The event record keeps its name (at most 31 characters, zero-terminated) from byte 2.
constexpr size_t kEventNameOffset = 2;
constexpr int32_t kEventNameSize = 32;

// inLine comes from the caller, so the report points at the check that failed and not at this
// helper.
void ReportSelection(const char* inExpression, int inLine)
{
    Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// The checks of a range against a list of inCount entries, each reported.
bool IsValidRange(const DM_Range& inRange, int32_t inCount, const char* inEndText)
{
    // An empty range is refused without a report, since having no selection is no error.
    if (inRange.IsEmpty())
        return false;
    // The tests do not stop at the first failure: 12 to 11 in a list of 10 gives two reports, one
    // for the end and one for the order.
    bool valid = true;
    if (!(inRange.mStartNumber >= 1))
        valid = Cmn_Assert::FailedVerify("inRange.mStartNumber >= 1", __FILE__, __LINE__);
    if (!(inRange.mEndNumber <= inCount))
        valid = Cmn_Assert::FailedVerify(inEndText, __FILE__, __LINE__);
    if (!(inRange.mStartNumber <= inRange.mEndNumber))
        valid = Cmn_Assert::FailedVerify("inRange.mStartNumber <= inRange.mEndNumber", __FILE__,
                                         __LINE__);
    return valid;
}

// The range pulled in to the selected entries it still holds after a deselection.
DM_Range Tighten(DM_Range inRange, const std::function<bool(int32_t)>& inIsSelected)
{
    // Expects the flags to be changed already. With 2 to 9 as the old range and 4 and 6 still
    // selected, the end comes down to 6 and the start goes up to 4. Unselected entries between the
    // two stay inside the range.
    int32_t start = inRange.mStartNumber;
    int32_t end = inRange.mEndNumber;
    if (start < 1)
        return DM_Range{};
    // A reversed range is reported and cut down to its start instead of being searched.
    if (end < start)
    {
        ReportSelection("selection.mEndNumber >= selection.mStartNumber", __LINE__);
        return DM_Range{start, start};
    }
    // Stops at start even if that entry is not selected, so the search never leaves the range.
    while (end > start && !inIsSelected(end))
        --end;
    // Either one selected entry is left or none at all; the flag of this last entry decides.
    if (start == end)
        return inIsSelected(start) ? DM_Range{start, start} : DM_Range{};
    // The entry at end is known to be selected here, so start cannot run past it.
    while (start < end && !inIsSelected(start))
        ++start;
    return DM_Range{start, end};
}

// The entries a (first, last) request names: (0, 0) names every one of inCount when selecting and
// the selection range when deselecting. False when there is nothing to deselect.
bool RequestedRange(int32_t inFirst, int32_t inLast, bool inSelect, const DM_Range& inSelection,
                    int32_t inCount, DM_Range& outRange)
{
    outRange = DM_Range{inFirst, inLast};
    // Both numbers have to be 0 to mean "all". A single 0 goes through unchanged and is left to
    // the caller's range check.
    if (inFirst != 0 || inLast != 0)
        return true;
    if (!inSelect && inSelection.IsEmpty())
        return false;
    // Deselecting covers just the selection range, as no entry outside it is selected. Selecting
    // in an empty list gives 1 to 0, which the caller has to handle.
    outRange = inSelect ? DM_Range{1, inCount} : inSelection;
    return true;
}

// inChange on each entry of the range; the first and the last for which it changed a flag, or
// the empty range.
DM_Range ChangeEach(const DM_Range& inRange, const std::function<bool(int32_t)>& inChange)
{
    // A start of 0 means that nothing has changed yet. If 2 to 7 is requested and the flags of 3
    // and 6 change, the result is 3 to 6.
    DM_Range changed;
    for (int32_t number = inRange.mStartNumber; number <= inRange.mEndNumber; ++number)
        if (inChange(number))
        {
            changed.mStartNumber = changed.mStartNumber == 0 ? number : changed.mStartNumber;
            changed.mEndNumber = number;
        }
    return changed;
}

// The selection range after the entries of inChanged were selected (widened over them) or
// deselected (pulled in to the entries still selected).
DM_Range ChangedSelection(DM_Range inSelection, bool inSelect, const DM_Range& inChanged,
                          const std::function<bool(int32_t)>& inIsSelected)
{
    // Deselecting may leave a gap anywhere, so the range is worked out again from the flags, which
    // must be changed before this call.
    if (!inSelect)
        return Tighten(inSelection, inIsSelected);
    // Selecting can only widen the range: 4 to 6 with 2 to 3 added becomes 2 to 6. A start of 0 is
    // an empty range and takes over the start of the change.
    if (inSelection.mStartNumber == 0 || inChanged.mStartNumber < inSelection.mStartNumber)
        inSelection.mStartNumber = inChanged.mStartNumber;
    if (inSelection.mEndNumber < inChanged.mEndNumber)
        inSelection.mEndNumber = inChanged.mEndNumber;
    return inSelection;
}

// A number without a record counts as not selected.
bool EventIsSelected(DM_ServerConsole& inConsole, int32_t inNumber)
{
    const DM_Event* event = inConsole.GetEvent(inNumber);
    return event != nullptr && event->IsSelected();
}

// "snapshots 1, 2, 5 to 9 and 12": runs of three or more as "first to last", items separated by
// ", " and the last by " and ". The walk gives the next taken number after a position (0 starts);
// inTakes says whether a number is taken. False in outComplete when the text ran out of room.
Cmn_String DescribeList(const char* inHead, int32_t inMaxLength, int32_t inCount,
                        const std::function<int32_t(int32_t)>& inNext,
                        const std::function<bool(int32_t)>& inTakes,
                        const std::function<Cmn_String(int32_t)>& inText, bool& outComplete)
{
    Cmn_String result(inHead, inMaxLength + 100);
    const int32_t headLength = result.GetLength();
    // Each item is held back for one round, because whether ", " or " and " goes in front of it is
    // known only when the next one has been looked for.
    Cmn_String pending;
    outComplete = true;
    for (int32_t number = inNext(0); number != 0;)
    {
        // The test includes the item held back, but that item is still added after the loop. The
        // text can therefore end up longer than inMaxLength, which is how the callers notice that
        // it did not fit.
        if (result.GetLength() + pending.GetLength() >= inMaxLength)
        {
            outComplete = false;
            break;
        }
        // The first item follows the head directly. An item with an empty text gets no separator.
        if (result.GetLength() > headLength && !pending.IsEmpty())
            result += ", ";
        result += pending;
        pending = Cmn_String();
        // With 1, 2, 5 to 9 and 12 taken, 1 starts a run of two and is written alone, as is 2; 5
        // starts a run of five and becomes "5 to 9". The walk then goes on from 9 and finds 12,
        // which is joined by " and ".
        int32_t run = 1;
        while (number + run <= inCount && inTakes(number + run))
            ++run;
        pending = inText(number);
        int32_t after = number;
        if (run >= 3)
        {
            pending += " to ";
            pending += inText(number + run - 1);
            after = number + run - 1;
        }
        // A run of two: its second entry is an item of its own, reached by the next step.
        number = inNext(after);
    }
    // A list of one item has nothing in front of it and gets no " and ".
    if (result.GetLength() > headLength && !pending.IsEmpty())
        result += " and ";
    result += pending;
    return result;
}
} // namespace

// False for an empty range too, so callers for whom no selection is fine test IsEmpty first.
bool DM_ServerConsole::IsValidSnapshotRange(const DM_Range& inRange) const
{
    return IsValidRange(inRange, GetNumberSnapshots(),
                        "inRange.mEndNumber <= this->GetNumberSnapshots()");
}

bool DM_ServerConsole::IsValidEventRange(const DM_Range& inRange) const
{
    return IsValidRange(inRange, GetNumberEvents(),
                        "inRange.mEndNumber <= this->GetNumberEvents()");
}

void DM_ServerConsole::SelectSnapshot(int32_t inNumber, bool inSelect, bool inNotify)
{
    DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber);
    // Ends here if the flag already had this value: no range update, no notification, and a
    // pending confirmation stays.
    if (snapshot == nullptr || !snapshot->SetIsSelected(inSelect))
        return;
    DM_Range selection = mSnapshotSelectionRange.GetValue();
    if (inSelect)
    {
        if (selection.mStartNumber == 0 || inNumber < selection.mStartNumber)
            selection.mStartNumber = inNumber;
        if (selection.mEndNumber < inNumber)
            selection.mEndNumber = inNumber;
    }
    else
    {
        // The flag of inNumber is already cleared, so the range shrinks past it if it was at
        // either end.
        selection = Tighten(selection,
                            [this](int32_t inOther)
                            {
                                const DM_Snapshot* other = GetSnapshotRecord(inOther);
                                return other != nullptr && other->IsSelected();
                            });
        // The current snapshot has to be a selected one. The selection is kept in this call, as
        // only this one entry is being deselected.
        if (inNumber == mCurrentSnapshot.GetValue().mValue)
            SetCurrentSnapshot(0, true);
    }
    // An empty range is stored as well, as the normal result of deselecting the last snapshot.
    if (selection.IsEmpty() || IsValidSnapshotRange(selection))
        mSnapshotSelectionRange.SetValue(selection);
    else
    {
        ReportSelection("this->IsValidSnapshotRange(selection)", __LINE__);
        ReportSelection("selection.IsEmpty() || CMN_VERIFY(this->IsValidSnapshotRange(selection))",
                        __LINE__);
    }
    if (inNotify)
        NotifySnapshotListChanged();
    ++mChangeCounter;
    // A command waiting for confirmation was meant for the previous selection.
    CancelPendingSelectionCommand();
}

// Selects or deselects the numbers inFirst to inLast; (0, 0) stands for the whole list when
// selecting and for the present selection when deselecting. With inNotify false the caller
// announces the change itself, as MoveSelectedSnapshots does.
void DM_ServerConsole::SelectSnapshots(int32_t inFirst, int32_t inLast, bool inSelect,
                                       bool inNotify)
{
    if (GetSnapshotList() == nullptr)
    {
        ReportSelection("mSnapshots != 0", __LINE__);
        return;
    }
    // The rows of the current snapshot's lists are gone with it.
    for (DM_Property<bool>& row : mMIDIRowsSelected)
        row.SetStoredValue(false);
    for (DM_Property<bool>& row : mPlugInRowsSelected)
        row.SetStoredValue(false);
    // -1 stands for no row. The rows are reset before the request is looked at, so this happens
    // even if no snapshot changes.
    mSelectedMIDIRow.SetStoredValue(-1);
    mSelectedPlugInRow.SetStoredValue(-1);

    DM_Range selection = mSnapshotSelectionRange.GetValue();
    DM_Range requested;
    // Deselecting with nothing selected ends here, without notification or report.
    if (!RequestedRange(inFirst, inLast, inSelect, selection, GetNumberSnapshots(), requested))
        return;
    if (!IsValidSnapshotRange(requested))
    {
        ReportSelection(
            "this->IsValidSnapshotRange(DM_Range(inNthSnapshotStart, inNthSnapshotEnd))", __LINE__);
        return;
    }
    // requested is a copy taken before the first change, so the calls made inside the loop cannot
    // shift its bounds.
    const DM_Range changed =
        ChangeEach(requested,
                   [&](int32_t inNumber)
                   {
                       DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber);
                       if (snapshot == nullptr)
                       {
                           ReportSelection("snapshot", __LINE__);
                           return false;
                       }
                       if (!snapshot->SetIsSelected(inSelect))
                           return false;
                       // Passing true matters: with false, SetCurrentSnapshot would start another
                       // deselection from inside this one.
                       if (!inSelect && inNumber == mCurrentSnapshot.GetValue().mValue)
                           SetCurrentSnapshot(0, true);
                       return true;
                   });
    if (changed.IsEmpty())
        return;
    // Worked out once after the loop, when every flag has its final value.
    selection = ChangedSelection(selection, inSelect, changed,
                                 [this](int32_t inOther)
                                 {
                                     const DM_Snapshot* other = GetSnapshotRecord(inOther);
                                     return other != nullptr && other->IsSelected();
                                 });
    if (selection.IsEmpty() || IsValidSnapshotRange(selection))
    {
        mSnapshotSelectionRange.SetValue(selection);
        if (inNotify)
            NotifySnapshotListChanged();
    }
    else
        ReportSelection("selection.IsEmpty() || this->IsValidSnapshotRange(selection)", __LINE__);
    ++mChangeCounter;
    CancelPendingSelectionCommand();
}

bool DM_ServerConsole::SelectEvent(int32_t inNumber, bool inSelect)
{
    DM_Event* event = GetEventForEdit(inNumber);
    if (event == nullptr || !event->SetIsSelected(inSelect))
        return false;
    // The single event is passed as a range of one, so one event and many share the same widening
    // and tightening.
    const DM_Range selection =
        ChangedSelection(mEventSelectionRange.GetValue(), inSelect, DM_Range{inNumber, inNumber},
                         [this](int32_t inOther) { return EventIsSelected(*this, inOther); });
    if (!selection.IsEmpty() && !IsValidEventRange(selection))
        ReportSelection("this->IsValidEventRange(selection)", __LINE__);
    else
        mEventSelectionRange.SetValue(selection);
    EventsChanged(cEventsListChanged | cEventsTriggersChanged | cEventsActionsChanged);
    return true;
}

bool DM_ServerConsole::SelectEvents(int32_t inStart, int32_t inEnd, bool inSelect)
{
    // ChangeEventSelection sends no event notification, so a whole range is announced once, here.
    if (!ChangeEventSelection(inStart, inEnd, inSelect))
        return false;
    EventsChanged(7);
    return true;
}

// The event counterpart of SelectSnapshots, without rows or a current entry to look after. True
// means that at least one flag changed, so the caller should announce it.
bool DM_ServerConsole::ChangeEventSelection(int32_t inStart, int32_t inEnd, bool inSelect)
{
    DM_Range selection = mEventSelectionRange.GetValue();
    DM_Range requested;
    if (!RequestedRange(inStart, inEnd, inSelect, selection, GetNumberEvents(), requested))
        return false;
    if (!IsValidEventRange(requested))
    {
        // An empty list has nothing to select: no report.
        if (!requested.IsEmpty())
            ReportSelection("this->IsValidEventRange(DM_Range(inNthEventStart, inNthEventEnd))",
                            __LINE__);
        return false;
    }
    const DM_Range changed =
        ChangeEach(requested,
                   [&](int32_t inNumber)
                   {
                       DM_Event* event = GetEventForEdit(inNumber);
                       return event != nullptr && event->SetIsSelected(inSelect);
                   });
    // Every event in the range already had the wanted state, so there is nothing to announce.
    if (changed.IsEmpty())
        return false;
    selection =
        ChangedSelection(selection, inSelect, changed,
                         [this](int32_t inOther) { return EventIsSelected(*this, inOther); });
    if (selection.IsEmpty() || IsValidEventRange(selection))
        mEventSelectionRange.SetValue(selection);
    else
        ReportSelection("selection.IsEmpty() || this->IsValidEventRange(selection)", __LINE__);
    return true;
}

void DM_ServerConsole::CancelPendingSelectionCommand()
{
    // The kind is tested first, so a confirmation pending for some other command is left alone.
    if (mConfirmedCommand.GetValue().mID == kSelectionCommandKind)
        mConfirmedCommand.RequestSetValue(DM_ConfirmedCommand());
}

// Decides whether recalls are allowed now, not whether inNumber exists: RecallSnapshot looks for
// the record itself and RecallAdjacentSnapshot checks the range. The number is used for the trace
// line.
bool DM_ServerConsole::CanRecallSnapshot(int32_t inNumber) const
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return false;
    // In online preview mode a recall goes through even while edit or propagate mode is active; in
    // the other preview modes either one blocks it.
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Online ||
        (!mSnapshotEditModeActive.GetValue() && !mPropagateModeActive.GetValue()))
        return true;
    // RecallSelectedSnapshots passes -1 for the selection. A number outside the list is refused
    // without a trace line.
    if (inNumber == -1 || inNumber == -2)
        Cmn_Trace("Selected snapshots would have been recalled, but edit or propagate mode is "
                  "active...\n");
    else if (inNumber >= 1 && inNumber <= GetNumberSnapshots())
        Cmn_Trace("Snapshot #%d would have been recalled, but edit or propagate mode is "
                  "active...\n",
                  inNumber);
    return false;
}

Cmn_String DM_ServerConsole::SnapshotNumberText(int32_t inNumber, bool inWithNames) const
{
    // A number outside the list gives an empty text, for which DescribeList writes no separator.
    if (inNumber <= 0 || inNumber > GetNumberSnapshots())
        return Cmn_String();
    Cmn_String text(inNumber);
    if (!inWithNames)
        return text;
    const DM_Snapshot* snapshot = GetSnapshotRecord(inNumber);
    // If the record cannot be had, the bare number is still a usable text.
    if (!Cmn_VERIFY(snapshot))
        return text;
    text += " \"";
    text += snapshot->GetName();
    text += "\"";
    return text;
}

Cmn_String DM_ServerConsole::EventNumberText(int32_t inNumber, bool inWithNames) const
{
    if (inNumber <= 0 || inNumber > GetNumberEvents())
        return Cmn_String();
    Cmn_String text(inNumber);
    if (!inWithNames)
        return text;
    const auto* event = reinterpret_cast<const char*>(GetEvent(inNumber));
    if (!Cmn_VERIFY(event))
        return text;
    Cmn_String name;
    // The name is read from the raw record, so the offset and size constants must follow the
    // layout of DM_Event. At most 31 bytes are read, even if no zero is found.
    name.Set(event + kEventNameOffset,
             static_cast<int32_t>(strnlen(event + kEventNameOffset, kEventNameSize - 1)));
    text += " \"";
    text += name;
    text += "\"";
    return text;
}

Cmn_String DM_ServerConsole::DescribeSnapshots(int32_t inMaxLength, bool inOnlyEditable,
                                               bool inWithNames)
{
    // Turns the walk with a moving position into the form DescribeList expects: the next number,
    // or 0 at the end.
    const auto next = [this, inOnlyEditable](int32_t inPosition)
    {
        int32_t position = inPosition;
        const bool found = inOnlyEditable ? GetNextSelectedUnlockedSnapshot(position) != nullptr
                                          : GetNextSelectedSnapshot(position) != nullptr;
        return found ? position : 0;
    };
    // Has to accept the same snapshots as the walk above. With 4 to 8 selected, 6 locked and
    // inOnlyEditable set, the run breaks at 6 and the text reads "snapshots 4, 5, 7 and 8".
    const auto takes = [this, inOnlyEditable](int32_t inNumber)
    {
        const DM_Snapshot* snapshot = GetSnapshotRecord(inNumber);
        return snapshot != nullptr && snapshot->IsSelected() &&
               !(inOnlyEditable && snapshot->IsLocked());
    };
    const auto text = [this, inWithNames](int32_t inNumber)
    {
        return SnapshotNumberText(inNumber, inWithNames);
    };
    bool complete = true;
    Cmn_String result =
        DescribeList("snapshots ", inMaxLength, GetNumberSnapshots(), next, takes, text, complete);
    if (result.GetLength() > inMaxLength)
    {
        // Too long with names: the whole text is built again with numbers alone. That call passes
        // false, so it cannot repeat itself a second time.
        if (inWithNames)
            return DescribeSnapshots(inMaxLength, inOnlyEditable, false);
        // The ending is added when the walk was cut short. If every item was written and the text
        // is merely a little long, it stays as it is.
        if (!complete)
            result += " and others...";
    }
    return result;
}

Cmn_String DM_ServerConsole::DescribeEvents(int32_t inMaxLength, bool inWithNames)
{
    const auto next = [this](int32_t inPosition)
    {
        int32_t position = inPosition;
        return GetNextSelectedEvent(position) != nullptr ? position : 0;
    };
    const auto takes = [this](int32_t inNumber)
    {
        // Looks at the first byte of the record for the selection, so it depends on the layout of
        // DM_Event and must agree with GetNextSelectedEvent, or the runs would not match the walk.
        const auto* event = reinterpret_cast<const uint8_t*>(GetEvent(inNumber));
        return event != nullptr && event[0] != 0;
    };
    const auto text = [this, inWithNames](int32_t inNumber)
    {
        return EventNumberText(inNumber, inWithNames);
    };
    bool complete = true;
    Cmn_String result =
        DescribeList("events ", inMaxLength, GetNumberEvents(), next, takes, text, complete);
    if (result.GetLength() > inMaxLength)
    {
        // Same fallback as for snapshots: numbers alone first, then "and others..." if even those
        // do not fit.
        if (inWithNames)
            return DescribeEvents(inMaxLength, false);
        if (!complete)
            result += " and others...";
    }
    return result;
}
