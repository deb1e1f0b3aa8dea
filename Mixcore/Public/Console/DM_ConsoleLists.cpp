// The read side of the snapshot and event lists of the "Snapshots" block: counts, look-ups by
// number, the selected records of each list's selection range, the range pulled in to its first
// and last selected record, and a few snapshot-wide questions. No lock is taken: a caller that
// needs one view across several queries holds the snapshots lock. Each query reads the list's
// count and its range once, and never looks past that count, so a list that changes meanwhile is
// never read beyond its records.
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// The domain number goes into each command this code sends, and the two numbers after it pick
// which snapshot operation is asked for.
constexpr int32_t kSnapshotsDomain = 5;
constexpr int32_t kConvertStageInputGainCommand = 43;
constexpr int32_t kClearGainPadPhantomCommand = 44;
// Stage inputs are split into two equal halves, the first for stage 1 and the second for stage 2,
// so this is also the 0-based index of stage 2's first input.
constexpr int32_t kListHalfStageInputs = cMaxNumberStageInputs / 2;

// The failure texts of one list.
struct ListTexts
{
    // Reported by IsRangeValid, which then refuses the whole range.
    const char* mEndInRange;
    // Reported by Next, which still walks as far as the last record.
    const char* mLastInRange;
    // Reported by IndexOf when the end it was given lies beyond the list.
    const char* mEndInList;
    const char* mNumberInRange;
    const char* mRecordMissing;
};
// The address of this object matters as well as its texts: ListView compares against it to tell
// the snapshot list from the event list, so a copy passed in its place would be read as an event
// list.
constexpr ListTexts kSnapshotTexts = {
    "Cmn_UInt32(selectionRange.mEndNumber) <= mSnapshots->Size()",
    "Cmn_UInt32(last) <= mSnapshots->Size() + 1",
    "selectionRange.mEndNumber <= this->GetNumberSnapshots()",
    "inSnapshotNumber >= selectionRange.mStartNumber && inSnapshotNumber <= "
    "selectionRange.mEndNumber",
    "snapshot"};
constexpr ListTexts kEventTexts = {
    "Cmn_UInt32(selectionRange.mEndNumber) <= mEvents->Size()",
    "Cmn_UInt32(last) <= mEvents->Size() + 1",
    "selectionRange.mEndNumber <= this->GetNumberEvents()",
    "inEventNumber >= selectionRange.mStartNumber && inEventNumber <= selectionRange.mEndNumber",
    "event"};

// The line is passed in so that the report names the check that failed and not this helper.
// Callers still handle the failure themselves afterwards.
void Report(const char* inExpression, int inLine)
{
    Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// One list as a query sees it: its records, their count and the selection range, each read once.
// A number outside 1..count never reaches a record.
class ListView
{
public:
    // Which records a walk or count takes: selected ones, and of those the unlocked or locked.
    enum EFilter
    {
        // On the event list the three filters give the same result, because Takes looks only at
        // the selected flag there.
        eFilter_Selected,
        eFilter_Unlocked,
        eFilter_Locked,
    };

    // The texts are held by reference and must outlive the view. The records are borrowed, and a
    // null pointer makes a view without records.
    ListView(uint8_t* inRecords, uint32_t inRecordSize, int32_t inCount, DM_Range inRange,
             const ListTexts& inTexts)
        : mRecords(inRecords), mRecordSize(inRecordSize), mCount(inCount), mRange(inRange),
          mTexts(inTexts), mIsSnapshotList(&inTexts == &kSnapshotTexts)
    {
    }

    int32_t GetCount() const { return mCount; }
    const DM_Range& GetRange() const { return mRange; }
    // Numbers are 1-based, so record 3 starts two record sizes into the block. Zero, negative
    // numbers, numbers past the count and a missing list give null.
    uint8_t* GetRecord(int32_t inNumber) const
    {
        if (mRecords == nullptr || inNumber <= 0 || inNumber > mCount)
            return nullptr;
        return mRecords + static_cast<size_t>(inNumber - 1) * mRecordSize;
    }
    // The snapshot record's selected flag and the locked flag after it; an event record's
    // selected flag is its first byte.
    bool Takes(int32_t inNumber, EFilter inFilter) const
    {
        // Going through GetRecord makes a number outside the list count as not taken, so the walks
        // need no check of their own.
        const uint8_t* record = GetRecord(inNumber);
        if (record == nullptr)
            return false;
        if (!mIsSnapshotList)
            return record[0] != 0;
        const auto* snapshot = reinterpret_cast<const DM_Snapshot*>(record);
        if (!snapshot->IsSelected())
            return false;
        // For the other two filters the locked flag must match the filter: with eFilter_Unlocked
        // the right side is false, so a record passes only when it is not locked.
        return inFilter == eFilter_Selected || snapshot->IsLocked() == (inFilter == eFilter_Locked);
    }

    // The range holds numbers, and none beyond the list.
    bool IsRangeValid() const
    {
        // The unsigned difference catches a reversed range without signed overflow: 5 to 3 gives
        // 0xFFFFFFFE and is refused. This case and a start of 0 are refused without a report,
        // since they stand for an empty selection.
        if (mRange.mStartNumber <= 0 ||
            static_cast<uint32_t>(mRange.mEndNumber) - static_cast<uint32_t>(mRange.mStartNumber) >=
                0x7FFFFFFFu)
            return false;
        // An end past the last record is reported and refuses the whole range, so Count and
        // FindEdge answer 0 for it. Next differs: it shortens such a range and walks on.
        if (mRange.mEndNumber > mCount)
        {
            Report(mTexts.mEndInRange, __LINE__);
            return false;
        }
        return true;
    }
    // Both ends of the range are included: with range 2 to 5 and records 3 and 5 selected the
    // count is 2. A refused range counts 0.
    int32_t Count(EFilter inFilter) const
    {
        int32_t count = 0;
        if (IsRangeValid())
            for (int32_t number = mRange.mStartNumber; number <= mRange.mEndNumber; ++number)
                count += Takes(number, inFilter) ? 1 : 0;
        return count;
    }
    // The first (inUpward) or last taken number of the range, or 0.
    int32_t FindEdge(bool inUpward, EFilter inFilter) const
    {
        if (!IsRangeValid())
            return 0;
        // One loop serves both directions. In the range 4 to 9 with 6 and 8 selected, the upward
        // search gives 6 and the downward one gives 8.
        const int32_t step = inUpward ? 1 : -1;
        const int32_t first = inUpward ? mRange.mStartNumber : mRange.mEndNumber;
        const int32_t last = inUpward ? mRange.mEndNumber : mRange.mStartNumber;
        // The loop stops one step beyond the last number, so that number is still tested. As it
        // tests for inequality, the range has to pass IsRangeValid first.
        for (int32_t number = first; number != last + step; number += step)
            if (Takes(number, inFilter))
                return number;
        return 0;
    }
    // The new range once its start (inStart) or end is moved to inNumber.
    DM_Range MoveEdge(bool inStart, int32_t inNumber) const
    {
        // Only a copy is changed here; the caller decides whether to request it.
        DM_Range range = mRange;
        (inStart ? range.mStartNumber : range.mEndNumber) = inNumber;
        // When the moved edge crosses the other one, the other follows it, so the range never ends
        // up reversed. Moving the end of 4 to 9 to 0 gives 0 to 0, while moving its start to 0
        // gives 0 to 9, which still counts as no selection because its start is 0.
        if (range.mEndNumber < range.mStartNumber)
        {
            Report("selectionRange.mStartNumber <= selectionRange.mEndNumber", __LINE__);
            (inStart ? range.mEndNumber : range.mStartNumber) = inNumber;
        }
        return range;
    }

    // The position is the caller's cursor: 0 begins the walk, and after a hit it holds the number
    // of the returned record, ready to be passed in again.
    uint8_t* Next(int32_t& inOutPosition, EFilter inFilter) const
    {
        // A range that selects nothing has nothing to walk.
        if (mRange.mStartNumber <= 0)
            return nullptr;
        // One below the start, because the loop steps forward before it tests.
        if (inOutPosition == 0)
            inOutPosition = mRange.mStartNumber - 1;
        int32_t last = mRange.mEndNumber;
        // An end one past the count is accepted silently. With 10 records, an end of 11 is just
        // cut to 10, while 12 is reported and then cut. Compared as unsigned, a negative end also
        // lands beyond the list.
        if (static_cast<uint32_t>(last) > static_cast<uint32_t>(mCount) + 1)
            Report(mTexts.mLastInRange, __LINE__);
        // The walk ends at the last record, however far the range reaches.
        if (static_cast<uint32_t>(last) > static_cast<uint32_t>(mCount))
            last = mCount;
        // A position already at or past the end is left as it is, so repeated calls go on
        // answering null.
        if (inOutPosition < 0 || inOutPosition >= last)
            return nullptr;
        while (inOutPosition < last)
        {
            ++inOutPosition;
            if (Takes(inOutPosition, inFilter))
                return GetRecord(inOutPosition);
        }
        // When the loop runs out, the position rests one past the end. Previous steps back before
        // it tests, so from there it would begin with the last record of the walk.
        ++inOutPosition;
        return nullptr;
    }
    // The counterpart of Next, for selected records only: 0 begins at the range's end, and after a
    // hit the position is the number of the returned record.
    uint8_t* Previous(int32_t& inOutPosition) const
    {
        // Wide enough for one past a range that ends at the largest number.
        int64_t position = inOutPosition;
        // One past the end, because the loop steps back before it tests. An end of 0 or less is
        // kept and leads to the null answer below.
        if (position == 0)
            position = mRange.mEndNumber > 0 ? int64_t{mRange.mEndNumber} + 1 : mRange.mEndNumber;
        // A position beyond the list is pulled back to one past the last record: with 10 records
        // and a range ending at 20, the position goes from 21 to 11 and record 10 is tested first.
        if (!Cmn_VERIFY(position <= mCount + 1))
            position = mCount + 1;
        inOutPosition = static_cast<int32_t>(position);
        if (inOutPosition <= 1 || mRange.mStartNumber <= 0)
            return nullptr;
        // A walk that runs out leaves the position at the range's start. It must not reach 0,
        // which would begin the walk again from the end.
        while (inOutPosition > mRange.mStartNumber)
        {
            --inOutPosition;
            if (Takes(inOutPosition, eFilter_Selected))
                return GetRecord(inOutPosition);
        }
        return nullptr;
    }
    // The 0-based place of inNumber among the selected records of the range [inStart, inEnd].
    int32_t IndexOf(int32_t inNumber, int32_t inStart, int32_t inEnd) const
    {
        // The edges come from the caller, which has just pulled the range in, and not from the
        // view's own range. An edge of 0 means nothing is selected, so -1 is returned without a
        // report.
        if (inStart <= 0 || inEnd < inStart)
            return -1;
        if (inEnd > mCount)
        {
            Report(mTexts.mEndInList, __LINE__);
            return -1;
        }
        if (inNumber < inStart || inNumber > inEnd)
        {
            Report(mTexts.mNumberInRange, __LINE__);
            return -1;
        }
        // The number is known to lie within 1 and the count here, so only a missing list can make
        // the record null.
        if (GetRecord(inNumber) == nullptr)
        {
            Report(mTexts.mRecordMissing, __LINE__);
            return -1;
        }
        // Being unselected is an ordinary answer and is not reported, unlike the failures above.
        if (!Takes(inNumber, eFilter_Selected))
            return -1;
        // Starting at -1 turns the count into a 0-based place: with 3, 5 and 8 selected, number 8
        // passes three selected records and gives 2.
        int32_t index = -1;
        for (int32_t number = inStart; number <= inNumber; ++number)
            index += Takes(number, eFilter_Selected) ? 1 : 0;
        return index;
    }

private:
    // Held as bytes because the two lists have records of different sizes; GetRecord steps by the
    // record size. The view does not own them.
    uint8_t* mRecords;
    uint32_t mRecordSize;
    int32_t mCount;
    DM_Range mRange;
    const ListTexts& mTexts;
    bool mIsSnapshotList;
};
} // namespace

namespace
{
// The views of the two lists; a client's views only ever read.
ListView SnapshotView(const DM_SharedConsole& inConsole)
{
    // A view is built afresh for each query, which is how the count and the range come to be read
    // once. A missing list leaves the records null.
    const DM_SnapshotList* list = inConsole.GetSnapshotList();
    auto* records = list != nullptr ? reinterpret_cast<const uint8_t*>(&(*list)[0]) : nullptr;
    // The const is cast away so that reading and editing queries can share one view. The const
    // queries must put it back on the pointers they return.
    return ListView(const_cast<uint8_t*>(records), sizeof(DM_Snapshot),
                    inConsole.GetNumberSnapshots(),
                    inConsole.GetImageValue(inConsole.mSnapshotSelectionRange), kSnapshotTexts);
}

// Moves the start (inStart) or the end of a list's range to its first or last selected record;
// that number, or 0.
int32_t PullRangeIn(const ListView& inView, DM_Property<DM_Range>& inOutRange, bool inStart)
{
    // FindEdge gives 0 both when nothing is selected and when the range is refused, and that 0 is
    // then moved into the range like any other number.
    const int32_t edge = inView.FindEdge(inStart, ListView::eFilter_Selected);
    const DM_Range& range = inView.GetRange();
    // The new range is requested only when the edge differs, so a range that already starts or
    // ends on a selected record causes no write.
    if (edge != (inStart ? range.mStartNumber : range.mEndNumber))
        inOutRange.RequestSetValue(inView.MoveEdge(inStart, edge));
    return edge;
}

ListView EventView(const DM_SharedConsole& inConsole)
{
    const auto* list = reinterpret_cast<const uint8_t*>(inConsole.GetEventList());
    // Both offsets are measured from the same base, so their difference is the distance from the
    // list's start to its first record.
    const uint8_t* records =
        list != nullptr ? list + (cEventRecordsOffset - cEventListOffset) : nullptr;
    // Records are stepped by cEventRecordSize and not by the size of DM_Event.
    return ListView(const_cast<uint8_t*>(records), cEventRecordSize, inConsole.GetNumberEvents(),
                    inConsole.GetImageValue(inConsole.mEventSelectionRange), kEventTexts);
}
} // namespace

int32_t DM_SharedConsole::GetNumberSnapshots() const
{
    if (!Cmn_VERIFY(mSnapshots))
        return 0;
    return static_cast<int32_t>(mSnapshots->GetSize());
}

int32_t DM_SharedConsole::GetNumberEvents() const
{
    if (!Cmn_VERIFY(mEvents))
        return 0;
    // The count is the first 32-bit word of the event list. The relaxed load reads it in one piece
    // but gives no ordering against writes to the records.
    return static_cast<int32_t>(
        __atomic_load_n(reinterpret_cast<const uint32_t*>(mEvents), __ATOMIC_RELAXED));
}

const DM_Snapshot* DM_SharedConsole::GetSnapshotRecord(int32_t inSnapshotNumber) const
{
    return reinterpret_cast<const DM_Snapshot*>(SnapshotView(*this).GetRecord(inSnapshotNumber));
}

DM_Snapshot* DM_SharedConsole::GetSnapshotRecordForEdit(int32_t inSnapshotNumber)
{
    // The pointer leads into the list itself, so what the caller writes lands in the shared record
    // and not in a copy.
    return reinterpret_cast<DM_Snapshot*>(SnapshotView(*this).GetRecord(inSnapshotNumber));
}

int32_t DM_SharedConsole::GetNumberSelectedSnapshots() const
{
    return SnapshotView(*this).Count(ListView::eFilter_Selected);
}

int32_t DM_SharedConsole::CountSelectedSnapshotsFlagClear() const
{
    // The flag in this name and the next is the locked flag: this one counts selected records that
    // are not locked.
    return SnapshotView(*this).Count(ListView::eFilter_Unlocked);
}

int32_t DM_SharedConsole::CountSelectedSnapshotsFlagSet() const
{
    return SnapshotView(*this).Count(ListView::eFilter_Locked);
}

bool DM_SharedConsole::HasMultipleSnapshotsInSelection() const
{
    const DM_Range range = GetImageValue(mSnapshotSelectionRange);
    // Only the width of the range is tested, not the selected flags: 4 to 5 answers true even if
    // just one of the two is selected. The 64-bit sum keeps extreme ends from overflowing.
    return range.mStartNumber > 0 && int64_t{range.mEndNumber} - range.mStartNumber + 1 > 1;
}

bool DM_SharedConsole::HasCurrentSnapshot() const
{
    // A stored current snapshot does not count while the snapshot system is disabled.
    return !GetImageValue(mSnapshotSystemIsDisabled) && GetImageValue(mCurrentSnapshot).mValue != 0;
}

int32_t DM_SharedConsole::MoveSnapshotSelectionStartToFirstSelected()
{
    return PullRangeIn(SnapshotView(*this), mSnapshotSelectionRange, true);
}

int32_t DM_SharedConsole::MoveSnapshotSelectionEndToLastSelected()
{
    return PullRangeIn(SnapshotView(*this), mSnapshotSelectionRange, false);
}

int32_t DM_SharedConsole::GetFirstSelectedUnlockedSnapshot() const
{
    return SnapshotView(*this).FindEdge(true, ListView::eFilter_Unlocked);
}

const DM_Snapshot* DM_SharedConsole::GetNextSelectedSnapshot(int32_t& inOutPosition) const
{
    return reinterpret_cast<const DM_Snapshot*>(
        SnapshotView(*this).Next(inOutPosition, ListView::eFilter_Selected));
}

DM_Snapshot* DM_SharedConsole::GetNextSelectedSnapshotForEdit(int32_t& inOutPosition)
{
    return reinterpret_cast<DM_Snapshot*>(
        SnapshotView(*this).Next(inOutPosition, ListView::eFilter_Selected));
}

const DM_Snapshot* DM_SharedConsole::GetPreviousSelectedSnapshot(int32_t& inOutPosition) const
{
    return reinterpret_cast<const DM_Snapshot*>(SnapshotView(*this).Previous(inOutPosition));
}

DM_Snapshot* DM_SharedConsole::GetPreviousSelectedSnapshotForEdit(int32_t& inOutPosition)
{
    return reinterpret_cast<DM_Snapshot*>(SnapshotView(*this).Previous(inOutPosition));
}

DM_Snapshot* DM_SharedConsole::GetNextSelectedUnlockedSnapshot(int32_t& inOutPosition)
{
    return reinterpret_cast<DM_Snapshot*>(
        SnapshotView(*this).Next(inOutPosition, ListView::eFilter_Unlocked));
}

int32_t DM_SharedConsole::GetSelectedSnapshotIndex(int32_t inSnapshotNumber)
{
    // Although it reads like a query, this can request a narrower selection range. The returned
    // edges go straight to IndexOf, so the index does not depend on reading the moved range back.
    const int32_t end = MoveSnapshotSelectionEndToLastSelected();
    const int32_t start = MoveSnapshotSelectionStartToFirstSelected();
    return SnapshotView(*this).IndexOf(inSnapshotNumber, start, end);
}

bool DM_SharedConsole::IsRackSlotUsedBySnapshots(int32_t inRackSlotPos) const
{
    if (inRackSlotPos < 1 || inRackSlotPos > cMaxNumberRackEffects)
    {
        Report("IsRackSlotValid(inRackSlotPos)", __LINE__);
        return false;
    }
    // The whole list is searched, whether or not a snapshot is selected.
    const ListView view = SnapshotView(*this);
    for (int32_t number = 1; number <= view.GetCount(); ++number)
        if (reinterpret_cast<const DM_Snapshot*>(view.GetRecord(number))->HasPlugIn(inRackSlotPos))
            return true;
    return false;
}

// The recall-safe switch turns recall safe off for the whole console.
bool DM_SharedConsole::IsStripRecallSafe(int32_t inDataScope, DM_StripType inStrip) const
{
    if (GetImageValue(mRecallSafeOn))
        return false;
    return GetImageValue(mRecallSafe[0]).IsSafe(inDataScope, inStrip);
}

void DM_SharedConsole::SetRecallSafeWithLinks(DM_SnapshotRecallSafe& ioGrid, int32_t inDataScope,
                                              DM_StripType inStrip, bool inSafe) const
{
    // A strip without a partner is passed on with a default partner. Only the caller's grid is
    // changed; nothing is requested from the console here.
    DM_StripType partner;
    bool first = false;
    if (!GetLinkedPartnerStrip(inStrip, partner, first))
        partner = DM_StripType();
    DM_StripType strips[cMaxSnapshotLinkedStrips];
    const int32_t count = DM_SnapshotLinkedStrips(inDataScope, inStrip, partner, strips);
    for (int32_t i = 0; i < count; ++i)
        ioGrid.SetSafe(inDataScope, strips[i], inSafe);
}

void DM_SharedConsole::ClearSnapshotGainPadPhantom(bool inStage1, bool inStage2)
{
    // Stage 1 alone gives the first half, stage 2 alone the second half, and both give all inputs.
    // With neither, start and end are both 0, which fails the check below, so no command is sent.
    const int32_t inputStartIndex = inStage1 ? 0 : (inStage2 ? kListHalfStageInputs : 0);
    const int32_t inputEndIndexPlusOne =
        inStage2 ? cMaxNumberStageInputs : (inStage1 ? kListHalfStageInputs : 0);
    if (!Cmn_VERIFY(inputStartIndex != inputEndIndexPlusOne))
        return;
    DM_Command command;
    command.mDomain = kSnapshotsDomain;
    command.mCommand = kClearGainPadPhantomCommand;
    command.mArguments[0] = inputStartIndex;
    // The command takes its last input inclusively, hence the minus one.
    command.mArguments[1] = inputEndIndexPlusOne - 1;
    mCommanders[0].RequestSetValue(command);
}

void DM_SharedConsole::ConvertSnapshotStageInputGains(bool inStage1)
{
    const int32_t first = inStage1 ? 0 : kListHalfStageInputs;
    // One command goes out for each pair of snapshot and input, so three snapshots send three
    // times half the stage inputs. Snapshot numbers are 1-based in the command, input indices
    // 0-based.
    const int32_t count = GetNumberSnapshots();
    for (int32_t number = 1; number <= count; ++number)
        for (int32_t input = first; input < first + kListHalfStageInputs; ++input)
        {
            DM_Command command;
            command.mDomain = kSnapshotsDomain;
            command.mCommand = kConvertStageInputGainCommand;
            command.mArguments[0] = number;
            command.mArguments[1] = input;
            mCommanders[0].RequestSetValue(command);
        }
}

const DM_Event* DM_SharedConsole::GetEvent(int32_t inEventNumber) const
{
    return reinterpret_cast<const DM_Event*>(EventView(*this).GetRecord(inEventNumber));
}

DM_Event* DM_SharedConsole::GetEventForEdit(int32_t inEventNumber)
{
    return reinterpret_cast<DM_Event*>(EventView(*this).GetRecord(inEventNumber));
}

int32_t DM_SharedConsole::GetNumberSelectedEvents() const
{
    return EventView(*this).Count(ListView::eFilter_Selected);
}

int32_t DM_SharedConsole::MoveEventSelectionStartToFirstSelected()
{
    return PullRangeIn(EventView(*this), mEventSelectionRange, true);
}

int32_t DM_SharedConsole::MoveEventSelectionEndToLastSelected()
{
    return PullRangeIn(EventView(*this), mEventSelectionRange, false);
}

const DM_Event* DM_SharedConsole::GetNextSelectedEvent(int32_t& inOutPosition) const
{
    return reinterpret_cast<const DM_Event*>(
        EventView(*this).Next(inOutPosition, ListView::eFilter_Selected));
}

DM_Event* DM_SharedConsole::GetNextSelectedEventForEdit(int32_t& inOutPosition)
{
    return reinterpret_cast<DM_Event*>(
        EventView(*this).Next(inOutPosition, ListView::eFilter_Selected));
}

const DM_Event* DM_SharedConsole::GetPreviousSelectedEvent(int32_t& inOutPosition) const
{
    return reinterpret_cast<const DM_Event*>(EventView(*this).Previous(inOutPosition));
}

DM_Event* DM_SharedConsole::GetPreviousSelectedEventForEdit(int32_t& inOutPosition)
{
    return reinterpret_cast<DM_Event*>(EventView(*this).Previous(inOutPosition));
}

int32_t DM_SharedConsole::GetSelectedEventIndex(int32_t inEventNumber)
{
    // As with snapshots, asking for an index may narrow the event selection range.
    const int32_t end = MoveEventSelectionEndToLastSelected();
    const int32_t start = MoveEventSelectionStartToFirstSelected();
    return EventView(*this).IndexOf(inEventNumber, start, end);
}

Cmn_String DM_SharedConsole::GetPickOffPointName(DM_StripType inStrip, int32_t inPickOffPoint,
                                                 bool inShort, bool inOneLetter) const
{
    struct Names
    {
        const char* mLong;
        const char* mShort;
        // Case alone separates the pre-fader and post-fader letters, so the letter must not be
        // changed to upper or lower case.
        const char* mLetter;
    };
    static constexpr Names kPre = {"Pre-Fader", "PRE", "p"};
    static constexpr Names kPost = {"Post-Fader", "POST", "P"};
    static constexpr Names kTop = {"Top Of ", "TOP", "T"};
    static constexpr Names kInsert = {"Insert Return", "INS", "I"};
    static constexpr Names kBottom = {"Bottom Of ", "BOT", "B"};
    const Names* names = nullptr;
    switch (inPickOffPoint)
    {
    case eExternalSourcePickOffPoint_FirstChoice:
        names = &kTop;
        break;
    case eExternalSourcePickOffPoint_InsertReturn:
        names = &kInsert;
        break;
    case eExternalSourcePickOffPoint_ByConsoleSetting:
        // The console's first switch makes this point pre-fader.
        names = GetImageValue(mConsoleSwitches[0]) ? &kPre : &kPost;
        break;
    case eExternalSourcePickOffPoint_PreFader:
        names = &kPre;
        break;
    case eExternalSourcePickOffPoint_PostFader:
        names = &kPost;
        break;
    case eExternalSourcePickOffPoint_LastChoice:
        names = &kBottom;
        break;
    default:
        // An unknown point fails the check and gives an empty name.
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    // The one-letter form is considered only together with the short form; without inShort the
    // long name is returned.
    if (inShort)
        return Cmn_String(inOneLetter ? names->mLetter : names->mShort);
    Cmn_String name(names->mLong);
    // These two long names are unfinished and need the strip's type name after them. Comparing
    // addresses works because names points at the constants themselves.
    if (names == &kTop || names == &kBottom)
        name += DM_StripType::GetTypeName(inStrip.GetType(), false);
    return name;
}
