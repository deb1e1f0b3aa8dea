// The snapshot list's own edits: create, duplicate, delete, clear, move and resort, and the
// attributes the command records set (name, comment, cross-fade time, time code and its flag).
// Numbers change with every insertion, removal and move; the current and the last recalled
// snapshot are remembered by unique identifier before and found again after.
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_SnapshotPositionKeeper.h"

#include <algorithm>
#include <cstring>

// Gates the snapshot edits. A refusal is reported through FailedVerify, so a method that has to
// stay quiet while the system is off, such as EditSnapshotTiming, reads mSnapshotSystemIsDisabled
// itself instead of calling this.
bool DM_ServerConsole::SnapshotSystemOn() const
{
    if (!mSnapshotSystemIsDisabled.GetValue())
        return true;
    Cmn_Assert::FailedVerify("mSnapshotSystemIsDisabled.GetValue()==false", __FILE__, __LINE__);
    return false;
}

namespace
{
// The checks of the operations that add or remove records.
bool ListEditable(const DM_ServerConsole& inConsole)
{
    // The first failing test ends the check with one report. Create, duplicate, delete and clear
    // pass through here; MoveSelectedSnapshots and ResortSnapshotsByTimeCode test just the system
    // and the list, so propagate and edit mode do not stop them.
    if (!inConsole.SnapshotSystemOn())
        return false;
    if (inConsole.mPropagateModeActive.GetValue())
        return Cmn_Assert::FailedVerify("mPropagateModeActive.GetValue() == false", __FILE__,
                                        __LINE__);
    if (inConsole.mSnapshotEditModeActive.GetValue())
        return Cmn_Assert::FailedVerify("mSnapshotEditModeActive.GetValue() == false", __FILE__,
                                        __LINE__);
    if (inConsole.GetSnapshotList() == nullptr)
        return Cmn_Assert::FailedVerify("mSnapshots", __FILE__, __LINE__);
    return true;
}

// Time codes are compared as signed 32-bit values: a word of 0xFFFFFFFF counts as -1 and sorts
// before 0.
int32_t SignedTimeCode(const DM_Snapshot& inSnapshot)
{
    return static_cast<int32_t>(inSnapshot.GetTimeCode().mValue);
}
} // namespace

// Rebuilds what is derived from the records: number by unique identifier, number by ID and the
// selection range. Run it after each insertion, removal or reorder and before anything looks a
// snapshot up, since the maps hold positions that go stale as soon as records shift.
void DM_ServerConsole::RefreshSnapshotMaps()
{
    {
        // Callers such as CreateSnapshot already hold this lock, so it is taken nested here.
        DM_SnapshotsLock lock;
        mSnapshotsByUID.clear();
        mSnapshotsByID.clear();
        DM_Range range;
        for (int32_t n = 1; n <= GetNumberSnapshots(); ++n)
        {
            const DM_Snapshot* snapshot = GetSnapshotRecord(n);
            mSnapshotsByUID[snapshot->GetSnapshotUID()] = n;
            mSnapshotsByID[snapshot->GetSnapshotID()] = n;
            if (snapshot->IsSelected())
            {
                // The first selected number sets the start and each later one moves the end: with
                // 3, 5 and 6 selected the range becomes 3 to 6, although 4 is not selected. With
                // none selected it stays empty.
                range.mStartNumber = range.mStartNumber == 0 ? n : range.mStartNumber;
                range.mEndNumber = n;
            }
        }
        mSnapshotSelectionRange.SetValue(range);
    }
    if (mEventRunner != nullptr)
        mEventRunner->RefreshSnapshotReferences();
    UpdateChaseList();
}

// Snapshot numbers start at 1, so 0 can stand for "not found". The answer is as fresh as the last
// RefreshSnapshotMaps.
int32_t DM_ServerConsole::FindSnapshotByID(uint32_t inID) const
{
    const auto found = mSnapshotsByID.find(inID);
    return found == mSnapshotsByID.end() ? 0 : found->second;
}

int32_t DM_ServerConsole::FindSnapshotByUID(int64_t inUID) const
{
    // -1 means that no snapshot was remembered. It is caught before the cast, which would turn it
    // into the largest 64-bit key.
    if (inUID == -1)
        return 0;
    const auto found = mSnapshotsByUID.find(static_cast<uint64_t>(inUID));
    return found == mSnapshotsByUID.end() ? 0 : found->second;
}

// Puts the new record behind the last selected snapshot, or at the end if none is selected, and
// makes it current. Returns its number, or 0 when the list may not be edited or is full.
int32_t DM_ServerConsole::CreateSnapshot()
{
    if (!ListEditable(*this))
        return 0;
    const int32_t count = GetNumberSnapshots();
    if (count >= static_cast<int32_t>(cMaxNumberSnapshots))
        return 0;
    int32_t after = MoveSnapshotSelectionEndToLastSelected();
    if (after == 0)
        after = count;
    // Numbers count from 1 and list indexes from 0. With 10 snapshots and 4 as the last selected,
    // after is 4 and number is 5; index 4 is then the new record and the old number 5 becomes 6.
    const int32_t number = after + 1;
    // Built before the insertion, while the remembered numbers still point at the right records.
    DM_SnapshotPositionKeeper positions(*this);
    DM_SnapshotsLock lock;
    if (!mSnapshotSystemIsDisabled.GetValue())
        AddHistoryComment(Cmn_String("creating snapshot ") + Cmn_String(number),
                          eLoadFlag_SnapshotList, false);
    DM_SnapshotList& list = *GetSnapshotList();
    list.Insert(static_cast<uint32_t>(after), 1);
    DM_Snapshot& snapshot = list[static_cast<uint32_t>(after)];
    snapshot.Reset(false);
    snapshot.SetXFadeTime(mDefaultXFadeTime.GetValue());
    snapshot.SetIsTimeCodeTriggered(mMTCMode.GetValue() != 0);
    snapshot.SetTempo(mTapTempo.GetValue());
    snapshot.SetTimeCode(GetCurrentTimeCode());
    snapshot.MarkChanged();
    // With no current snapshot the edited scopes have no record behind them, so the new record
    // gets default-constructed scopes. Otherwise it inherits what the user has set up in the
    // edited scopes.
    if (count == 0 || mCurrentSnapshot.GetValue().mValue < 1)
        SetSnapshotScope(snapshot, DM_SnapshotDataTypeScope(), DM_SnapshotStripScope());
    else
        SetSnapshotScope(snapshot, mEditedDataTypeScope.GetValue(), mEditedStripScope.GetValue());
    // The record holds the whole console; its own scopes decide what a recall applies.
    StoreToSnapshot(snapshot, mFullDataTypeScope, mFullStripScope);
    // The maps and the selection range have to match the longer list before SetCurrentSnapshot,
    // which deselects by way of that range.
    RefreshSnapshotMaps();
    SetCurrentSnapshot(number, false);
    // The last recalled snapshot alone is put back; the current one is meant to change to the new
    // record.
    positions.RestoreLastRecalled();
    NotifySnapshotListChanged();
    return number;
}

// Copies the selected snapshots, locked ones too, as one block behind the last of them. If the
// copies would not all fit, none is made.
void DM_ServerConsole::DuplicateSelectedSnapshots()
{
    if (!ListEditable(*this))
        return;
    const int32_t selected = GetNumberSelectedSnapshots();
    if (selected < 1 || selected + GetNumberSnapshots() > static_cast<int32_t>(cMaxNumberSnapshots))
        return;
    const int32_t after = MoveSnapshotSelectionEndToLastSelected();
    DM_SnapshotPositionKeeper positions(*this);
    DM_SnapshotsLock lock;
    DM_SnapshotList& list = *GetSnapshotList();
    // Opens the whole gap first, behind every source, so the source indexes stay valid during the
    // copying. With 2 and 4 selected, after is 4 and two records are inserted: index 1 is copied
    // to index 4 and index 3 to index 5, giving the new numbers 5 and 6.
    list.Insert(static_cast<uint32_t>(after), static_cast<uint32_t>(selected));
    uint32_t copy = static_cast<uint32_t>(after);
    for (uint32_t source = 0; source < static_cast<uint32_t>(after); ++source)
    {
        if (!list[source].IsSelected())
            continue;
        DM_Snapshot& duplicate = list[copy++];
        duplicate = list[source];
        duplicate.AppendToName("+");
        // The copy of a locked snapshot starts unlocked, so it can be edited or deleted at once.
        duplicate.SetIsLocked(false);
        duplicate.MarkChanged();
        // Deselected after the assignment, so the copy is made from a record that is still
        // selected.
        list[source].SetIsSelected(false);
    }
    RefreshSnapshotMaps();
    // The first copy becomes current. The selection is kept, since dropping it would also deselect
    // the other copies.
    SetCurrentSnapshot(after + 1, true);
    positions.RestoreLastRecalled();
    NotifySnapshotListChanged();
}

void DM_ServerConsole::DeleteSelectedSnapshots()
{
    if (!ListEditable(*this) || GetNumberSelectedSnapshots() == 0)
        return;
    DM_SnapshotPositionKeeper positions(*this);
    DM_SnapshotsLock lock;
    // Locked snapshots stay in the list and stay selected, which the last step of this method
    // relies on.
    GetSnapshotList()->RemoveIf([](const DM_Snapshot& inSnapshot)
                                { return inSnapshot.IsSelected() && !inSnapshot.IsLocked(); });
    // The remembered identifiers can be turned into new numbers only once the maps describe the
    // shortened list.
    RefreshSnapshotMaps();
    positions.Restore(true);
    NotifySnapshotListChanged();
    // A locked survivor of the selection takes the place of a deleted current snapshot.
    const int32_t survivor = MoveSnapshotSelectionStartToFirstSelected();
    // With 2 and 3 selected, 3 locked and 2 current, number 2 is removed and the old 3 moves up to
    // number 2; no snapshot is current any more, so that survivor becomes it. Keeping the
    // selection leaves further survivors selected.
    if (survivor > 0 && mCurrentSnapshot.GetValue().mValue < 1)
        SetCurrentSnapshot(survivor, true);
}

// Resets the selected, unlocked records in place. No number changes, so neither the maps nor a
// position keeper are needed.
void DM_ServerConsole::ClearSelectedSnapshots()
{
    if (!ListEditable(*this))
        return;
    DM_SnapshotsLock lock;
    int32_t position = 0;
    // The call moves position on to the number it found and returns null after the last match, so
    // the loop visits each snapshot once.
    while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
    {
        snapshot->Reset(true);
        snapshot->MarkChanged();
    }
    NotifySnapshotListChanged();
    // Setting the same number again reloads the edited scopes, which would otherwise still show
    // what the current snapshot held before it was cleared.
    SetCurrentSnapshot(mCurrentSnapshot.GetValue().mValue, true);
    // A cleared snapshot no longer follows the time code.
    UpdateChaseList();
}

// Gathers the selected snapshots into one block in front of the record numbered inDestination,
// keeping their order. A destination of count + 1 means the end of the list. With nothing
// selected, or everything, there is nothing to move.
void DM_ServerConsole::MoveSelectedSnapshots(int32_t inDestination)
{
    if (!SnapshotSystemOn() || GetSnapshotList() == nullptr)
        return;
    const int32_t count = GetNumberSnapshots();
    const int32_t selected = GetNumberSelectedSnapshots();
    if (selected == 0 || selected >= count)
        return;
    DM_SnapshotList& list = *GetSnapshotList();
    const auto isSelected = [&](int32_t inNumber)
    {
        return list[static_cast<uint32_t>(inNumber - 1)].IsSelected();
    };
    int32_t before = inDestination < 1 ? 1 : std::min(inDestination, count + 1);
    // The block needs a landmark that does not move itself, so selected records at the destination
    // are skipped. If they reach the end of the list, before becomes count + 1.
    while (before <= count && isSelected(before))
        ++before;
    DM_SnapshotPositionKeeper positions(*this);
    DM_SnapshotsLock lock;
    for (int32_t n = 1; n <= count;)
    {
        if (!isSelected(n))
        {
            ++n;
            continue;
        }
        const int32_t start = n;
        int32_t length = 0;
        // Clearing the flags while measuring the run keeps a block that moved further down from
        // being picked up again when the walk reaches it.
        for (; n <= count && isSelected(n); ++n, ++length)
            list[static_cast<uint32_t>(n - 1)].SetIsSelected(false);
        // Runs above the destination move down, and before stays put. With six snapshots, 2, 3 and
        // 5 selected and destination 5, before becomes 6. The run 2-3 goes to index 3, giving 1 4
        // 5 2 3 6; then 5, now third, goes to index 4, giving 1 4 2 3 5 6.
        if (start < before)
        {
            // The records between the run and the destination close up behind it: look there
            // again.
            list.MoveBlock(static_cast<uint32_t>(start - 1), static_cast<uint32_t>(length),
                           static_cast<uint32_t>(before - length - 1));
            n = start;
        }
        else if (start > before)
        {
            list.MoveBlock(static_cast<uint32_t>(start - 1), static_cast<uint32_t>(length),
                           static_cast<uint32_t>(before - 1));
            // The next run has to land behind this one. With 4 and 6 selected and destination 2, 4
            // goes to position 2, before becomes 3, and 6 follows to position 3.
            before += length;
        }
    }
    RefreshSnapshotMaps();
    // The block ends just in front of before. In the case of 2, 3 and 5 moved to 6, this selects 3
    // to 5. The refresh saw no selected record, so the range starts out empty here; the
    // notification is left to the end of the method.
    SelectSnapshots(before - selected, before - 1, true, false);
    positions.Restore(true);
    NotifySnapshotListChanged();
}

void DM_ServerConsole::ResortSnapshotsByTimeCode()
{
    if (!SnapshotSystemOn() || GetSnapshotList() == nullptr || GetNumberSnapshots() < 2)
        return;
    DM_SnapshotPositionKeeper positions(*this);
    DM_SnapshotsLock lock;
    DM_SnapshotList& list = *GetSnapshotList();
    // The stable sort keeps snapshots with equal time codes in the order they had.
    list.StableSort([](const DM_Snapshot& inLeft, const DM_Snapshot& inRight)
                    { return SignedTimeCode(inLeft) < SignedTimeCode(inRight); });
    RefreshSnapshotMaps();
    positions.Restore(true);
    NotifySnapshotListChanged();
}

void DM_ServerConsole::RenameSnapshot(int32_t inNumber, const Cmn_String& inName)
{
    if (!SnapshotSystemOn())
        return;
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = GetSnapshotRecord(inNumber);
    // An unchanged name ends here, before the history comment, so the history gets no entry for an
    // edit that did nothing.
    if (snapshot == nullptr || snapshot->IsName(inName))
        return;
    AddSnapshotHistoryComment("renaming ", inNumber, eLoadFlag_SnapshotList);
    SetSnapshotName(inNumber, inName);
}

void DM_ServerConsole::SetSnapshotComment(int32_t inNumber, const Cmn_String& inComment)
{
    if (!SnapshotSystemOn())
        return;
    DM_SnapshotsLock lock;
    DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber);
    // Same rule as for the name: equal text leaves neither a history comment nor a changed mark.
    if (snapshot == nullptr || snapshot->IsComment(inComment))
        return;
    AddSnapshotHistoryComment("editing comment for ", inNumber, eLoadFlag_SnapshotList);
    snapshot->SetComment(inComment);
    snapshot->MarkChanged();
    NotifySnapshotListChanged();
}

void DM_ServerConsole::SetSelectedSnapshotsXFadeTime(int32_t inTenths)
{
    if (!SnapshotSystemOn())
        return;
    DM_SnapshotsLock lock;
    int32_t position = 0;
    // Locked snapshots are passed over. A record that already has this time is not marked, and no
    // notification goes out for it.
    while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
        if (snapshot->SetXFadeTime(inTenths))
        {
            snapshot->MarkChanged();
            NotifySnapshotListChanged();
        }
}

// Shared path of the time code setters: a positive inNumber edits that snapshot, anything else the
// selected, unlocked ones. inChange returns whether it altered the record, and that decides about
// the changed mark.
void DM_ServerConsole::EditSnapshotTiming(int32_t inNumber,
                                          const std::function<bool(DM_Snapshot&)>& inChange)
{
    if (mSnapshotSystemIsDisabled.GetValue() || GetSnapshotList() == nullptr)
        return;
    DM_SnapshotsLock lock;
    bool changed = false;
    const auto change = [&](DM_Snapshot& ioSnapshot)
    {
        if (!inChange(ioSnapshot))
            return;
        ioSnapshot.MarkChanged();
        changed = true;
    };
    if (inNumber > 0)
    {
        if (DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber))
            change(*snapshot);
    }
    else
    {
        int32_t position = 0;
        while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
            change(*snapshot);
    }
    // However many records changed, the list is announced and the chase list rebuilt once, and not
    // at all if nothing changed.
    if (!changed)
        return;
    NotifySnapshotListChanged();
    UpdateChaseList();
}

void DM_ServerConsole::SetSnapshotTimeCode(int32_t inNumber, DM_TimeCode inTimeCode)
{
    // 0 must not get through: EditSnapshotTiming would take it as the whole selection.
    if (inNumber > 0)
        EditSnapshotTiming(inNumber, [&](DM_Snapshot& ioSnapshot)
                           { return ioSnapshot.SetTimeCode(inTimeCode); });
}

void DM_ServerConsole::SetSelectedSnapshotsTimeCode(DM_TimeCode inTimeCode)
{
    EditSnapshotTiming(0,
                       [&](DM_Snapshot& ioSnapshot) { return ioSnapshot.SetTimeCode(inTimeCode); });
}

void DM_ServerConsole::SetSnapshotTimeCodeEnabled(int32_t inNumber, bool inEnabled)
{
    // Guarded like SetSnapshotTimeCode, so that a bad number cannot switch the flag on every
    // selected snapshot.
    if (inNumber > 0)
        EditSnapshotTiming(inNumber, [&](DM_Snapshot& ioSnapshot)
                           { return ioSnapshot.SetIsTimeCodeTriggered(inEnabled); });
}

void DM_ServerConsole::SetSelectedSnapshotsTimeCodeEnabled(bool inEnabled)
{
    EditSnapshotTiming(0, [&](DM_Snapshot& ioSnapshot)
                       { return ioSnapshot.SetIsTimeCodeTriggered(inEnabled); });
}

int32_t DM_ServerConsole::CreateRackPlugInSnapshot(int32_t inRackPos)
{
    if (!Cmn_VERIFY(inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects) || !SnapshotSystemOn())
        return 0;
    // The new record takes its scope from the console's scope setting, which is the plug-ins
    // alone for this one creation.
    const DM_SnapshotDataTypeScope remembered = mEditedDataTypeScope.GetValue();
    DM_SnapshotDataTypeScope plugIns(false);
    plugIns.Set(eSnapshotDataType_PlugIns, true);
    mEditedDataTypeScope.SetValue(plugIns);
    const int32_t number = CreateSnapshot();
    // Put back before the result is tested, so a refused creation leaves the user's scope as it
    // was.
    mEditedDataTypeScope.SetValue(remembered);
    if (number == 0)
        return 0;
    StorePlugInToSnapshot(number, inRackPos);
    // CreateSnapshot has already made the record current, but the line that restored the
    // remembered scope replaced the edited one. Setting the number again loads it from the new
    // record.
    SetCurrentSnapshot(number, false);
    Cmn_String name = DM_GetRackSlotName(inRackPos) + ": ";
    // Rack positions and effect type numbers both count from 1, the arrays behind them from 0:
    // position 3 reads mRackSlots[2], and type 1 is record 0. A slot without an effect is
    // reported, and the snapshot keeps the slot name alone.
    const int32_t effectTypeNum = mRackSlots[inRackPos - 1].mEffectType.GetValue();
    if (effectTypeNum <= 0)
        Cmn_Assert::FailedVerify("effectTypeNum > 0", __FILE__, __LINE__);
    else
    {
        // Held while the type record is read; the name is copied out before the lock ends.
        const DM_EffectTypesLock lock;
        const DM_SharedEffectType* type = GetNthEffectTypeRecord(effectTypeNum - 1);
        if (type == nullptr)
            Cmn_Assert::FailedVerify("type", __FILE__, __LINE__);
        else
        {
            Cmn_String typeName;
            // strnlen stops at the size of the field, so a name that fills it without a
            // terminating zero is still read within bounds.
            typeName.Set(type->mName,
                         static_cast<int32_t>(strnlen(type->mName, sizeof(type->mName))));
            name += typeName;
        }
    }
    SetSnapshotName(number, name);
    return number;
}

// Marks gain, pad and phantom power as not stored for a range of channels in each snapshot,
// without regard to selection or lock. Channels count from 0 and inLast is included; the history
// text shows them from 1, so 0 and 7 read "1-8".
void DM_ServerConsole::ClearSnapshotGainPadPhantom(int32_t inFirst, int32_t inLast)
{
    if (!SnapshotSystemOn() ||
        !Cmn_VERIFY(inFirst >= 0 && inFirst <= inLast && inLast < cMaxNumberMicLineInputStrips))
        return;
    Cmn_String comment("clearing all snapshot gain/pad/phantom settings for channels ");
    comment += Cmn_String(inFirst + 1) + "-" + Cmn_String(inLast + 1);
    AddHistoryComment(comment, 0, false);
    // The save comes before the first record is altered.
    if (mAutoSaver != nullptr)
        mAutoSaver->SaveIfChanged(false, true);
    DM_SnapshotsLock lock;
    // The switches stay as they were; the word only says that neither part is stored.
    constexpr uint32_t kKept =
        DM_SnapshotPreAmp::kPhase | DM_SnapshotPreAmp::kPad | DM_SnapshotPreAmp::kPhantomPower;
    constexpr uint32_t kCleared =
        DM_SnapshotPreAmp::kGainNotStored | DM_SnapshotPreAmp::kPadAndPhantomNotStored;
    bool changed = false;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        DM_Snapshot& snapshot = *GetSnapshotRecordForEdit(number);
        bool stamped = false;
        for (int32_t channel = inFirst; channel <= inLast; ++channel)
        {
            uint32_t& word = snapshot.GetStripData().GetInputStripPreAmp(channel)->mValue;
            // A word whose gain is already marked stays untouched, so repeating the command on the
            // same channels marks no snapshot and sends no notification.
            if ((word & DM_SnapshotPreAmp::kGainNotStored) != 0)
                continue;
            // The mask keeps the three switches and drops every other bit, the gain included,
            // before the two "not stored" marks are set.
            word = (word & kKept) | kCleared;
            stamped = true;
        }
        if (stamped)
            snapshot.MarkChanged();
        changed |= stamped;
    }
    if (changed)
        NotifySnapshotListChanged();
}
