// Attribute edits of snapshot records. The records lie in the shared "Snapshots" block, which the
// GUI reads under the same counted lock; so every edit holds the lock while it changes records,
// stamps each changed record, and tells the clients of the list once at its end.
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cstring>
#include <functional>
#include <optional>

namespace
{
// What a cleared input-settings word keeps: its flags but the one that keeps it.
constexpr uint32_t kInputSettingsKeptFlags = 0xE8000000;
// In MIDI, controller 0 is the coarse half of Bank Select, which picks the bank that a following
// program change refers to.
constexpr int32_t kBankSelectController = 0;
// Event records: the active flag in byte 1, the eight trigger words from byte 44.
constexpr size_t kEventActiveOffset = 1;
// Trigger n, counted from 0, lies at byte 44 + 4 * n, so the eight words fill bytes 44 to 75.
constexpr size_t kEventTriggersOffset = 44;
constexpr int32_t kEventTriggerCount = 8;
// How long a save's yield serves pending events at most: one tick.
constexpr uint64_t kIdleWaitBoundMs = 20;

// The frame of one edit: the checks, then the lock for the edit's whole scope.
class SnapshotEditFrame
{
public:
    // A failed check leaves mLock empty instead of throwing, so a caller must ask IsOpen() before
    // it touches a record.
    SnapshotEditFrame(const DM_ServerConsole& inConsole, bool inCheckDisabled)
    {
        if (inCheckDisabled && !inConsole.SnapshotSystemOn())
            return;
        if (inConsole.GetSnapshotList() == nullptr)
        {
            Cmn_Assert::FailedVerify("mSnapshots", __FILE__, __LINE__);
            return;
        }
        // Built last, so neither early return ever takes the lock; the frame's destructor releases
        // it on every way out of the edit.
        mLock.emplace();
    }
    bool IsOpen() const { return mLock.has_value(); }

private:
    std::optional<DM_SnapshotsLock> mLock;
};

// Whether any bit of the strip values inFirst..inLast (12-bit strip types) that the console has
// changed to inOn.
bool SetStripScopeRange(const DM_ServerConsole& inConsole, DM_SnapshotStripScope& ioScope,
                        int32_t inFirst, int32_t inLast, bool inOn)
{
    // Both ends of the range are included, and a range whose first value exceeds its last changes
    // nothing and gives false.
    bool changed = false;
    for (int32_t strip = inFirst; strip <= inLast; ++strip)
    {
        DM_StripType stripType;
        // The value is cut to its low 16 bits, so -1 arrives as 0xFFFF; a value the strip type
        // refuses is reported and skipped, and the rest of the range still runs.
        if (!stripType.SetFrom12Bits(static_cast<uint16_t>(static_cast<int16_t>(strip))))
        {
            Cmn_Assert::FailedVerify("stripType.SetFrom12Bits(Cmn_Int16(strip))", __FILE__,
                                     __LINE__);
            continue;
        }
        // A range may span values that stand for no strip or for strips this console lacks; they
        // are passed over silently.
        if (stripType.IsNone() || !inConsole.StripIsAvailable(stripType))
            continue;
        // The call must stay left of the ||. With changed in front, short-circuiting would skip
        // every strip after the first one that changed.
        changed = ioScope.SetStripInScope(stripType, inOn) || changed;
    }
    return changed;
}
} // namespace

void DM_ServerConsole::NotifySnapshotListChanged()
{
    // The counter goes up with each notification, which is how WaitUntilIdle notices that
    // something changed while it served events.
    mSnapshotListTrigger.NotifyClients();
    ++mChangeCounter;
}

// A positive inNumber edits that one record; zero or less edits each selected, unlocked snapshot.
// inChange returns whether it altered the record, which decides both the stamp and the result. The
// single-record path does not test IsLocked(), so a change that must respect it has to do so
// itself.
bool DM_ServerConsole::EditSnapshots(bool inCheckDisabled, int32_t inNumber, bool inNotifyAlways,
                                     const std::function<bool(DM_Snapshot&)>& inChange)
{
    // The frame lives until the function returns, so the notification below also goes out with the
    // lock held.
    SnapshotEditFrame frame(*this, inCheckDisabled);
    if (!frame.IsOpen())
        return false;
    bool changed = false;
    bool found = false;
    const auto edit = [&](DM_Snapshot& ioSnapshot)
    {
        found = true;
        if (inChange(ioSnapshot))
        {
            ioSnapshot.MarkChanged();
            changed = true;
        }
    };
    if (inNumber > 0)
    {
        // With no record for the number, found stays false, so not even inNotifyAlways causes a
        // notification.
        if (DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber))
            edit(*snapshot);
    }
    else
    {
        // The cursor is handed to each call and must start at 0; the walk ends when the call
        // returns null.
        int32_t position = 0;
        while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
            edit(*snapshot);
    }
    // One notification covers the whole edit, however many records changed. With inNotifyAlways, a
    // record that was found but left as it was is enough.
    if (changed || (found && inNotifyAlways))
        NotifySnapshotListChanged();
    return changed;
}

bool DM_ServerConsole::SetSnapshotName(int32_t inNumber, const Cmn_String& inName)
{
    // The record is stamped and the clients told even when the name was the same.
    bool found = false;
    // The result comes from found, so it says whether a record was reached, not whether the name
    // differs.
    EditSnapshots(true, inNumber, true,
                  [&](DM_Snapshot& ioSnapshot)
                  {
                      ioSnapshot.SetName(inName);
                      found = true;
                      return true;
                  });
    return found;
}

bool DM_ServerConsole::SetSnapshotXFadeTime(int32_t inNumber, int32_t inTenths)
{
    return EditSnapshots(true, inNumber, false,
                         [inTenths](DM_Snapshot& ioSnapshot)
                         { return ioSnapshot.SetXFadeTime(inTenths); });
}

bool DM_ServerConsole::SetSnapshotTempo(int32_t inNumber, int32_t inBPMx1000)
{
    return EditSnapshots(true, inNumber, false,
                         [inBPMx1000](DM_Snapshot& ioSnapshot)
                         { return ioSnapshot.SetTempo(inBPMx1000); });
}

bool DM_ServerConsole::SetSelectedSnapshotsTempo(int32_t inBPMx1000)
{
    // Number 0 chooses the branch of EditSnapshots that walks the selected snapshots.
    return EditSnapshots(true, 0, false,
                         [inBPMx1000](DM_Snapshot& ioSnapshot)
                         { return ioSnapshot.SetTempo(inBPMx1000); });
}

bool DM_ServerConsole::SetSnapshotLinkReport(int32_t inNumber, bool inOn)
{
    return EditSnapshots(true, inNumber, false,
                         [inOn](DM_Snapshot& ioSnapshot) {
                             // The lock test comes first, because an edit by number would
                             // otherwise reach a locked snapshot too.
                             return !ioSnapshot.IsLocked() &&
                                    ioSnapshot.SetNotifyLinkOnRecall(inOn);
                         });
}

bool DM_ServerConsole::ResetSnapshotInputGain(int32_t inNumber, int32_t inInputIndex)
{
    // Without this test, a number of 0 or less would make EditSnapshots reset the gain in every
    // selected snapshot.
    if (inNumber <= 0)
        return false;
    return EditSnapshots(true, inNumber, false,
                         [inInputIndex](DM_Snapshot& ioSnapshot)
                         {
                             DM_SnapshotPreAmp* word =
                                 ioSnapshot.GetStripData().GetInputStripPreAmp(inInputIndex);
                             // When the flag already says that no gain is stored there is nothing
                             // to clear, and false keeps the record from being stamped.
                             if ((word->mValue & DM_SnapshotPreAmp::kGainNotStored) != 0)
                                 return false;
                             // The mask keeps bits 31, 30, 29 and 27 and clears the rest:
                             // 0x10000123 becomes 0.
                             word->mValue &= kInputSettingsKeptFlags;
                             return true;
                         });
}

bool DM_ServerConsole::DeleteSnapshotMIDIMessage(int32_t inNumber, int32_t inNth)
{
    if (inNumber <= 0)
        return false;
    // The first argument lets this edit run even while the snapshot system is off. The third tells
    // the clients even if nothing was removed, though the record is then not stamped.
    return EditSnapshots(false, inNumber, true,
                         [inNth](DM_Snapshot& ioSnapshot)
                         { return ioSnapshot.RemoveNthMIDIMsg(inNth); });
}

bool DM_ServerConsole::SetSnapshotMIDIMessage(int32_t inNumber, int32_t inNth,
                                              const DM_MIDIMsg& inMessage)
{
    if (inNumber <= 0)
        return false;
    return EditSnapshots(false, inNumber, true,
                         [inNth, &inMessage](DM_Snapshot& ioSnapshot)
                         {
                             // Messages count from 1, and the bounds are tested before the set:
                             // with three messages, 1 to 3 are accepted, while 0 and 4 give false.
                             return inNth >= 1 &&
                                    inNth <= static_cast<int32_t>(ioSnapshot.GetNumberMIDIMsgs()) &&
                                    ioSnapshot.SetNthMIDIMsg(inNth, inMessage);
                         });
}

bool DM_ServerConsole::RemovePlugInFromSnapshot(int32_t inNumber, int32_t inRackPos)
{
    if (inNumber <= 0)
        return false;
    bool removed = false;
    // Stamped and told whenever the snapshot exists.
    EditSnapshots(false, inNumber, true,
                  [inRackPos, &removed](DM_Snapshot& ioSnapshot)
                  {
                      // Kept apart from the lambda's result, which is always true, so that the
                      // caller learns whether a plug-in was really removed.
                      removed = ioSnapshot.RemovePlugIn(inRackPos);
                      return true;
                  });
    return removed;
}

bool DM_ServerConsole::RemovePlugInFromAllSnapshots(int32_t inRackPos)
{
    // EditSnapshots reaches one record or the selected ones, so this walk over all numbers opens
    // its own frame and does its own stamping and notifying.
    SnapshotEditFrame frame(*this, false);
    if (!frame.IsOpen())
        return false;
    bool changed = false;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        DM_Snapshot* theSnapshot = GetSnapshotRecordForEdit(number);
        // A number without a record is reported and skipped, so the later snapshots are still
        // handled.
        if (!Cmn_VERIFY(theSnapshot))
            continue;
        if (theSnapshot->RemovePlugIn(inRackPos))
        {
            theSnapshot->MarkChanged();
            changed = true;
        }
    }
    if (changed)
        NotifySnapshotListChanged();
    return changed;
}

bool DM_ServerConsole::RemovePlugInFromSelectedSnapshots(int32_t inRackPos)
{
    return EditSnapshots(false, 0, false,
                         [inRackPos](DM_Snapshot& ioSnapshot)
                         { return ioSnapshot.RemovePlugIn(inRackPos); });
}

bool DM_ServerConsole::SetSelectedSnapshotsDataTypeScope(int32_t inDataType, bool inOn)
{
    // The disabled state is tested here, which is why EditSnapshots is called with its own check
    // switched off.
    if (mSnapshotSystemIsDisabled.GetValue())
        return false;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    return EditSnapshots(
        false, 0, false,
        [&](DM_Snapshot& ioSnapshot)
        {
            if (!ioSnapshot.GetDataTypeScope()->Set(static_cast<uint32_t>(inDataType), inOn))
                return false;
            // Comparing addresses tells whether the record just edited is the current snapshot;
            // only then is the edited-scope property asked to take the new scope.
            if (&ioSnapshot == GetSnapshotRecord(current))
                mEditedDataTypeScope.RequestSetValue(*ioSnapshot.GetDataTypeScope());
            return true;
        });
}

bool DM_ServerConsole::SetSelectedSnapshotsStripScope(int32_t inFirst, int32_t inLast, bool inOn)
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return false;
    SnapshotEditFrame frame(*this, false);
    if (!frame.IsOpen())
        return false;
    // Looked up once under the lock, then compared by address in the loop; if it is null, no
    // record matches and the property stays untouched.
    const DM_Snapshot* current = GetSnapshotRecord(mCurrentSnapshot.GetValue().mValue);
    bool changed = false;
    int32_t position = 0;
    while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
    {
        // A snapshot whose scope already had these values is neither stamped nor published.
        if (!SetStripScopeRange(*this, *snapshot->GetStripScope(), inFirst, inLast, inOn))
            continue;
        snapshot->MarkChanged();
        changed = true;
        if (snapshot == current)
            mEditedStripScope.RequestSetValue(*snapshot->GetStripScope());
    }
    return changed;
}

void DM_ServerConsole::SetEditDataTypeScope(int32_t inDataType, bool inOn)
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return;
    // This scope is a member of the console, not a snapshot record, so no lock or stamp is
    // involved; the property is asked only after a real change.
    if (mPropagateDataTypeScope.Set(static_cast<uint32_t>(inDataType), inOn))
        mEditedDataTypeScope.RequestSetValue(mPropagateDataTypeScope);
}

void DM_ServerConsole::SetEditStripScope(int32_t inFirst, int32_t inLast, bool inOn)
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return;
    if (SetStripScopeRange(*this, mPropagateStripScope, inFirst, inLast, inOn))
        mEditedStripScope.RequestSetValue(mPropagateStripScope);
}

void DM_ServerConsole::RefreshSnapshotEventCounts()
{
    if (GetNumberSnapshots() == 0)
        return;
    DM_SnapshotsLock lock;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        int32_t enabled = 0;
        int32_t disabled = 0;
        for (int32_t event = 1; event <= GetNumberEvents(); ++event)
        {
            // A null event gives a null record, which the condition of the trigger loop catches,
            // so that event counts nowhere.
            const auto* record = reinterpret_cast<const uint8_t*>(GetEvent(event));
            for (int32_t trigger = 0; record != nullptr && trigger < kEventTriggerCount; ++trigger)
            {
                uint32_t word = 0;
                // Copied bytewise, because the record is a plain byte pointer and reading it
                // through a uint32_t pointer could break alignment or aliasing rules.
                std::memcpy(&word, record + kEventTriggersOffset + 4 * trigger, sizeof(word));
                const DM_EventTriggerInfo info(word);
                if (info.GetTriggerType() != eEventTriggerType_RecallSnapshot ||
                    info.GetSnapshotNumber() != number)
                    continue;
                ++(record[kEventActiveOffset] != 0 ? enabled : disabled);
                // Stops at the first match, so an event with two triggers for snapshot 5 counts
                // once there. It can still count for another snapshot on a later pass of the outer
                // loop.
                break;
            }
        }
        // Stored even when both counts are 0, so that counts from events since removed or
        // retargeted do not linger.
        if (DM_Snapshot* snapshot = GetSnapshotRecordForEdit(number))
            snapshot->SetNumberTriggeredEvents(enabled, disabled);
    }
}

void DM_ServerConsole::EventsChanged(uint32_t inFlags)
{
    // The counts are refreshed before any client is told, so a client that reads them on
    // notification finds the new ones.
    RefreshSnapshotEventCounts();
    for (int32_t part = 0; part < 4; ++part)
        if ((inFlags & (1u << part)) != 0)
            mEventChangeTriggers[part].NotifyClients();
    ++mChangeCounter;
}

// Serves pending events for a short while and returns true if mChangeCounter did not move
// meanwhile; false means that snapshots or events changed during the yield.
bool DM_ServerConsole::WaitUntilIdle()
{
    const bool online = DM_PropertyBase::GetPreviewMode() == ePreviewMode_Online;
    // Only the online mode is swapped for preview. While it lasts, SendSnapshotRecallMIDI sends
    // nothing.
    if (online)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    // Read after the switch to preview, so whatever that switch itself changes is not counted.
    const uint32_t counter = mChangeCounter;
    // The yield runs inside the event that saves (the tick's auto-save among them), which holds
    // the tick and every client's notifications until it ends: a client that never stops sending
    // must not keep it serving for as long as it sends.
    const uint64_t until = Cmn_Time::GetInMilliseconds() + kIdleWaitBoundMs;
    if (gIF_EventManager != nullptr)
        while (gIF_EventManager->ProcessOneEvent(1) != eIF_Event_Timeout &&
               Cmn_Time::GetInMilliseconds() < until)
        {
        }
    if (online)
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    return counter == mChangeCounter;
}

void DM_ServerConsole::SendSnapshotRecallMIDI(int32_t inNthSnapshot)
{
    if (inNthSnapshot < 1 || inNthSnapshot > static_cast<int32_t>(cMaxNumberSnapshots))
    {
        Cmn_Assert::FailedVerify("inNthSnapshot >= 1 && inNthSnapshot <= cMaxNumberSnapshots",
                                 __FILE__, __LINE__);
        return;
    }
    if (!mMIDIRecallOutputOn.GetValue() || mMIDIRecallOutputBlocked.GetValue() ||
        DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
        return;
    const int32_t channel = mMIDIRecallOutputChannel.GetValue() & 0xF;
    // Snapshots count from 1 and programs from 0. Snapshot 200 gives 199, sent as bank 1 and
    // program 71, since a program change carries only 0 to 127.
    const int32_t program = inNthSnapshot - 1;
    DM_MIDIMsg bank;
    bank.Set(eMIDIMsgKind_ControlChange, channel, kBankSelectController, program / 128);
    // The bank must go out first, since a receiver applies it at the next program change.
    mHardware->SendMIDI(bank);
    DM_MIDIMsg change;
    change.Set(eMIDIMsgKind_ProgramChange, channel, program % 128, 0);
    mHardware->SendMIDI(change);
}

void DM_ServerConsole::ResetEditReferenceSnapshot()
{
    DM_Snapshot& reference = mEditReferenceSnapshot;
    const Cmn_String name = reference.GetName();
    // The getters return pointers into the record, so both scopes are copied by value before
    // Reset; kept pointers would show the state after it.
    const DM_SnapshotDataTypeScope dataTypes = *reference.GetDataTypeScope();
    const DM_SnapshotStripScope strips = *reference.GetStripScope();
    reference.Reset(true);
    // The name and both scopes go back in after the reset, so they survive it.
    reference.SetName(name);
    reference.SetDataTypeScope(dataTypes);
    reference.SetStripScope(strips);
}
