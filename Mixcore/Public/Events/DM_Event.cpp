/*
 * Edits, stores and loads the console's event records, and finds a record's list position from its
 * ID. Edits pass each word through StoreTrigger or StoreAction, which check it and fill the
 * snapshot ID slot beside it; the process-wide watch, if one is set, is then told under the
 * record's ID. Emptying a word shifts the later ones forward. Write and Read handle attributes,
 * triggers and actions in the same order, so a change to one needs the same change in the other.
 * The ID map is shared by the whole process and holds positions only as of the last RebuildIDMap,
 * which must therefore follow every change to the list.
 */
#include "Mixcore/Public/Events/DM_Event.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Events/DM_EventWordConsole.h"
#include "Storage/St_Serial.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
// Starts at 1, and every constructed record takes a number, temporary ones included. Being atomic,
// it gives records built on different threads different IDs.
std::atomic<uint32_t> sNextEventID{1};
DM_IF_EventWatch* sWatch = nullptr;
std::mutex sIDMapMutex;
std::map<uint32_t, int32_t> sIDMap;

// One less than the size of mName, so the last byte stays free for the terminator.
constexpr size_t kMaxNameLength = 31;
constexpr uint32_t kStoredSize = 208;

// The ID of snapshot inNumber, or inKept (reported) when there is none.
uint32_t SnapshotIDOf(int32_t inNumber, uint32_t inKept)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Snapshot* snapshot =
        console != nullptr ? console->GetSnapshotRecordForEdit(inNumber) : nullptr;
    // A missing console and a missing snapshot both end here. The caller passes in what its slot
    // holds now, so a failed lookup leaves that ID as it was.
    if (!Cmn_VERIFY(snapshot))
        return inKept;
    return snapshot->GetSnapshotID();
}

// A section: its header on construction, the offset that ends it on destruction.
class DM_EventSectionWriter
{
public:
    // The slot that BeginSection returns is filled only on destruction, so it has to stay valid
    // while the section's elements are being put.
    DM_EventSectionWriter(St_Serial& outSerial, EEventSection inId)
        : mSerial(outSerial), mSlot(outSerial.BeginSection(inId))
    {
    }
    ~DM_EventSectionWriter()
    {
        // The position reached after the last element is the offset at which a reader finds the
        // next section. It is copied as bytes because the slot is a plain byte pointer with no
        // promise of alignment.
        const uint32_t next = mSerial.GetUsed();
        std::memcpy(mSlot, &next, sizeof(next));
    }
    // A copy would write the end offset a second time, from its own destructor.
    DM_EventSectionWriter(const DM_EventSectionWriter&) = delete;
    DM_EventSectionWriter& operator=(const DM_EventSectionWriter&) = delete;

private:
    St_Serial& mSerial;
    uint8_t* mSlot;
};

// Reads one element; a failed read is reported with inExpression and keeps the field.
template <class T> void ReadElement(St_Serial& inSerial, T& outField, const char* inExpression)
{
    // The read goes into a temporary, so a Get that fails halfway cannot leave a partial value in
    // the field.
    T value{};
    if (inSerial.Get(value))
        outField = value;
    else
        Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
}

// The channel as the current layout numbers it; false when the conversion does not apply or
// fails (reported).
bool ConvertChannel(const DM_EventConversion& inConversion, DM_StripType& inOutStrip)
{
    // Only mic/line channels that existed in the old layout are mapped. With an old count of 48,
    // indexes 0 to 47 go on to the convertor and 48 is left alone; this is a normal outcome and is
    // not reported.
    if (inOutStrip.GetType() != eStripType_Input_MicLine || inConversion.mConvertor == nullptr ||
        inOutStrip.GetIndex() >= inConversion.mOldStripCount)
        return false;
    int32_t mapStripIndex = -1;
    bool mapIsLeftSide = true;
    // An event names a whole channel, so the left side stands for it. The side that comes back is
    // not used, because the strip is rebuilt from type and index alone.
    if (!inConversion.mConvertor->OldToNewStripSide(inOutStrip.GetIndex(), true, mapStripIndex,
                                                    mapIsLeftSide))
    {
        Cmn_Assert::FailedVerify(
            "convertor->OldToNewStripSide(readStripIndex, true, mapStripIndex, mapIsLeftSide)",
            __FILE__, __LINE__);
        return false;
    }
    if (!Cmn_VERIFY(mapStripIndex >= 0))
        return false;
    inOutStrip = DM_StripType(eStripType_Input_MicLine, mapStripIndex);
    return true;
}
// The delay fields hold -32768 to 32767 tenths, so the longest is 3276.7 seconds; 600 stands for
// one minute.
bool DelayFits(int32_t inTenths)
{
    return (inTenths >= INT16_MIN && inTenths <= INT16_MAX) ||
           Cmn_Assert::FailedVerify("inTenths >= INT16_MIN && inTenths <= INT16_MAX", __FILE__,
                                    __LINE__);
}
} // namespace

// Fills the words directly, so the watch hears nothing of a new record. The words are set to the
// default word, not zeroed, because that is the value the rest of the code compares with as empty.
DM_Event::DM_Event()
    : mIsSelected(0), mIsActive(1), mName{}, mPadding{}, mLogic(eEventLogic_Or),
      mState(eEventState_Idle), mTriggerSnapshotIDs{}, mActionSnapshotIDs{}, mResetDelays{},
      mPerformDelays{}, mID(sNextEventID++)
{
    std::memcpy(mName, "<Untitled>", sizeof("<Untitled>"));
    for (uint32_t& trigger : mTriggers)
        trigger = DM_EventTriggerInfo::cDefaultWord;
    for (uint32_t& action : mActions)
        action = DM_EventActionInfo::cDefaultWord;
}

// Runs from the last slot to the first, so that no filled word stands behind the one being
// emptied. Going upwards with A, B, C would fail: emptying slot 0 gives B, C, emptying slot 1
// leaves B in slot 0, and slot 2 is already empty. Slots that are empty already cause no call to
// the watch.
DM_Event::~DM_Event()
{
    for (int32_t i = cEventTriggerCount - 1; i >= 0; --i)
        SetTrigger(i, DM_EventTriggerInfo());
    for (int32_t i = cEventActionCount - 1; i >= 0; --i)
        SetAction(i, DM_EventActionInfo());
}

// Snapshot IDs are not copied from the source: a word that differs from the target's is stored
// through StoreTrigger or StoreAction, which look its ID up again.
DM_Event& DM_Event::operator=(const DM_Event& inOther)
{
    if (this == &inOther)
        return *this;
    mIsSelected = inOther.mIsSelected;
    mIsActive = inOther.mIsActive;
    std::memcpy(mName, inOther.mName, sizeof(mName));
    mLogic = inOther.mLogic;
    mState = inOther.mState;
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
        SetTrigger(i, inOther.GetTrigger(i));
    for (int32_t i = 0; i < cEventActionCount; ++i)
    {
        SetAction(i, inOther.GetAction(i));
        mResetDelays[i] = inOther.mResetDelays[i];
        mPerformDelays[i] = inOther.mPerformDelays[i];
    }
    // Setting the words made it idle; the copy keeps the source's state.
    mState = inOther.mState;
    return *this;
}

// Gives the range test's answer and reports a bad index, so callers only have to fall back to an
// empty value or do nothing.
bool DM_Event::CheckTriggerIndex(int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < cEventTriggerCount
               ? true
               : Cmn_Assert::FailedVerify("inIndex >= 0 && inIndex < cEventTriggerCount", __FILE__,
                                          __LINE__);
}

bool DM_Event::CheckActionIndex(int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < cEventActionCount
               ? true
               : Cmn_Assert::FailedVerify("inIndex >= 0 && inIndex < cEventActionCount", __FILE__,
                                          __LINE__);
}

DM_EventTriggerInfo DM_Event::GetTrigger(int32_t inIndex) const
{
    return CheckTriggerIndex(inIndex) ? DM_EventTriggerInfo(mTriggers[inIndex])
                                      : DM_EventTriggerInfo();
}

DM_EventActionInfo DM_Event::GetAction(int32_t inIndex) const
{
    return CheckActionIndex(inIndex) ? DM_EventActionInfo(mActions[inIndex]) : DM_EventActionInfo();
}

uint32_t DM_Event::GetTriggerSnapshotID(int32_t inIndex) const
{
    return CheckTriggerIndex(inIndex) ? mTriggerSnapshotIDs[inIndex] : 0;
}

uint32_t DM_Event::GetActionSnapshotID(int32_t inIndex) const
{
    return CheckActionIndex(inIndex) ? mActionSnapshotIDs[inIndex] : 0;
}

// The word with the validity check, and the snapshot reference that goes with it.
void DM_Event::StoreTrigger(int32_t inIndex, DM_EventTriggerInfo inTrigger)
{
    DM_EventTriggerInfo stored;
    stored.SetChecked(inTrigger.GetWord(), true);
    mTriggers[inIndex] = stored.GetWord();
    if (stored.GetTriggerType() == eEventTriggerType_RecallSnapshot)
        mTriggerSnapshotIDs[inIndex] =
            SnapshotIDOf(stored.GetSnapshotNumber(), mTriggerSnapshotIDs[inIndex]);
    else
        mTriggerSnapshotIDs[inIndex] = 0;
}

void DM_Event::StoreAction(int32_t inIndex, DM_EventActionInfo inAction)
{
    DM_EventActionInfo stored;
    stored.SetChecked(inAction.GetWord(), true);
    mActions[inIndex] = stored.GetWord();
    // The action word holds a 0-based index while the lookup takes a snapshot number from 1: index
    // 4 asks for snapshot 5. Trigger words hold the number itself.
    if (stored.GetActionType() == eEventActionType_RecallSnapshot)
        mActionSnapshotIDs[inIndex] =
            SnapshotIDOf(stored.GetIndex() + 1, mActionSnapshotIDs[inIndex]);
    else
        mActionSnapshotIDs[inIndex] = 0;
}

// Storing the word that is already there changes nothing and tells the watch nothing, but still
// makes the event idle. Only a bad index leaves the state alone.
void DM_Event::SetTrigger(int32_t inIndex, DM_EventTriggerInfo inTrigger)
{
    if (!CheckTriggerIndex(inIndex))
        return;
    const DM_EventTriggerInfo old(mTriggers[inIndex]);
    if (!(old == inTrigger))
    {
        StoreTrigger(inIndex, inTrigger);
        // What follows depends on the word as stored, not as passed in, so a word that the check
        // has emptied closes its gap as well.
        const DM_EventTriggerInfo now(mTriggers[inIndex]);
        if (sWatch != nullptr)
            sWatch->TriggerChanged(mID, inIndex, old, now);
        // An empty word pulls the later ones forward.
        for (int32_t p = inIndex; now == DM_EventTriggerInfo() && p < cEventTriggerCount; ++p)
        {
            // Emptying slot 0 of A, B, C is reported as A to empty, then empty to B in slot 0, B
            // to C in slot 1 and C to empty in slot 2, where the loop stops. The watch can thus
            // follow each slot from its old word to its new one.
            const DM_EventTriggerInfo was(mTriggers[p]);
            const DM_EventTriggerInfo next = p + 1 < cEventTriggerCount
                                                 ? DM_EventTriggerInfo(mTriggers[p + 1])
                                                 : DM_EventTriggerInfo();
            // The snapshot ID is looked up again from the moved word's number; the neighbour's ID
            // slot is not copied.
            StoreTrigger(p, next);
            if (sWatch != nullptr)
                sWatch->TriggerChanged(mID, p, was, DM_EventTriggerInfo(mTriggers[p]));
            if (DM_EventTriggerInfo(mTriggers[p]) == DM_EventTriggerInfo())
                break;
        }
    }
    mState = eEventState_Idle;
}

// Unlike SetTrigger this leaves the event's state alone. Replacing one action with another that is
// not empty also leaves the slot's two delays as they are.
void DM_Event::SetAction(int32_t inIndex, DM_EventActionInfo inAction)
{
    if (!CheckActionIndex(inIndex) || DM_EventActionInfo(mActions[inIndex]) == inAction)
        return;
    StoreAction(inIndex, inAction);
    if (sWatch != nullptr)
        sWatch->ActionChanged(mID, inIndex);
    if (!(DM_EventActionInfo(mActions[inIndex]) == DM_EventActionInfo()))
        return;
    // Delays belong to the action and move with it. With performing delays 10, 20, 30 on A, B, C,
    // emptying slot 0 leaves B with 20 and C with 30. Going upwards matters, since each slot must
    // be read before it is overwritten.
    for (int32_t p = inIndex; p < cEventActionCount; ++p)
    {
        const bool last = p + 1 == cEventActionCount;
        StoreAction(p, last ? DM_EventActionInfo() : DM_EventActionInfo(mActions[p + 1]));
        mResetDelays[p] = last ? int16_t(0) : mResetDelays[p + 1];
        mPerformDelays[p] = last ? int16_t(0) : mPerformDelays[p + 1];
        if (DM_EventActionInfo(mActions[p]) == DM_EventActionInfo())
            break;
    }
}

int16_t DM_Event::GetActionResetDelay(int32_t inIndex) const
{
    return CheckActionIndex(inIndex) ? mResetDelays[inIndex] : int16_t(0);
}

int16_t DM_Event::GetActionPerformDelay(int32_t inIndex) const
{
    return CheckActionIndex(inIndex) ? mPerformDelays[inIndex] : int16_t(0);
}

void DM_Event::SetActionResetDelay(int32_t inIndex, int32_t inTenths)
{
    if (CheckActionIndex(inIndex) && DelayFits(inTenths))
        mResetDelays[inIndex] = static_cast<int16_t>(inTenths);
}

void DM_Event::SetActionPerformDelay(int32_t inIndex, int32_t inTenths)
{
    if (CheckActionIndex(inIndex) && DelayFits(inTenths))
        mPerformDelays[inIndex] = static_cast<int16_t>(inTenths);
}

// The copy is bounded at 31 bytes and goes into a zeroed buffer, so the string ends properly even
// if mName holds no terminator.
Cmn_String DM_Event::GetName() const
{
    char name[kMaxNameLength + 1] = {};
    std::memcpy(name, mName, strnlen(mName, kMaxNameLength));
    return Cmn_String(name);
}

void DM_Event::SetName(const Cmn_String& inName)
{
    // Clears the whole field first, so nothing of a longer old name remains behind a shorter one.
    // A name of 40 bytes keeps its first 31; the cut counts bytes, not characters.
    std::memset(mName, 0, sizeof(mName));
    std::memcpy(mName, inName.c_str(), strnlen(inName.c_str(), kMaxNameLength));
}

bool DM_Event::SetIsSelected(bool inSelected)
{
    const bool changed = IsSelected() != inSelected;
    mIsSelected = inSelected ? 1 : 0;
    return changed;
}

// Disabling tells the watch even when the event was disabled already; enabling never does.
void DM_Event::SetIsActive(bool inActive)
{
    mIsActive = inActive ? 1 : 0;
    if (!inActive && sWatch != nullptr)
        sWatch->CancelEventActions(mID);
}

void DM_Event::SetIsActiveForSnapshotTriggers(int32_t inSnapshotNumber, bool inActive)
{
    for (uint32_t word : mTriggers)
    {
        const DM_EventTriggerInfo trigger(word);
        // Relies on the words being packed at the front: the first empty one ends the search.
        if (trigger == DM_EventTriggerInfo())
            break;
        if (trigger.GetTriggerType() == eEventTriggerType_RecallSnapshot &&
            trigger.GetSnapshotNumber() == inSnapshotNumber)
            SetIsActive(inActive);
    }
}

// The watch is told only of a real change. The value is stored without a range check, which is why
// GetDescription tests it before use.
void DM_Event::SetLogic(int32_t inLogic)
{
    if (inLogic == mLogic)
        return;
    mLogic = inLogic;
    if (sWatch != nullptr)
        sWatch->LogicChanged(mID);
}

// Sets the active flag and the logic directly, so the watch hears only of the words that were not
// empty. The loops run downwards for the same reason as in the destructor.
void DM_Event::Clear()
{
    mIsActive = 1;
    mLogic = eEventLogic_Or;
    mState = eEventState_Idle;
    for (int32_t i = cEventTriggerCount - 1; i >= 0; --i)
        SetTrigger(i, DM_EventTriggerInfo());
    for (int32_t i = cEventActionCount - 1; i >= 0; --i)
        SetAction(i, DM_EventActionInfo());
}

// Looks at all eight slots, unused ones included, so the type that an empty word carries is found
// whenever a slot is free.
bool DM_Event::HasActionType(EEventActionType inType) const
{
    for (uint32_t word : mActions)
        if (DM_EventActionInfo(word).GetActionType() == inType)
            return true;
    return false;
}

void DM_Event::Write(St_Serial& outSerial) const
{
    outSerial.Reserve(kStoredSize);
    {
        // The braces end this section before the next one begins, so the offset written on closing
        // is the start of the triggers.
        DM_EventSectionWriter section(outSerial, eEventSection_Attributes);
        outSerial.Put(mIsActive);
        outSerial.Put(mName);
        outSerial.Put(mLogic);
    }
    {
        DM_EventSectionWriter section(outSerial, eEventSection_Triggers);
        for (int32_t i = 0; i < cEventTriggerCount; ++i)
        {
            outSerial.Put(static_cast<int32_t>(mTriggers[i]));
            outSerial.Put(mTriggerSnapshotIDs[i]);
        }
    }
    // Needs no braces of its own: it closes when the function returns, after the last action.
    DM_EventSectionWriter section(outSerial, eEventSection_Actions);
    for (int32_t i = 0; i < cEventActionCount; ++i)
    {
        outSerial.Put(static_cast<int32_t>(mActions[i]));
        // ReadActions takes these four elements in the same order: word, snapshot ID, reset delay,
        // performing delay.
        outSerial.Put(mActionSnapshotIDs[i]);
        outSerial.Put(mResetDelays[i]);
        outSerial.Put(mPerformDelays[i]);
    }
}

void DM_Event::Read(St_Serial& inSerial, const DM_EventConversion& inConversion)
{
    ReadAttributes(inSerial);
    ReadTriggers(inSerial, inConversion);
    ReadActions(inSerial, inConversion);
}

void DM_Event::ReadAttributes(St_Serial& inSerial)
{
    uint32_t nextSection = 0;
    if (!inSerial.ReadSection(eEventSection_Attributes, nextSection))
    {
        Cmn_Assert::FailedVerify("inSerial.ReadSection(eEventSection_Attributes, nextSection)",
                                 __FILE__, __LINE__);
        return;
    }
    ReadElement(inSerial, mIsActive, "inSerial.Get( mIsActive )");
    // The text comes with a length and is cut to 31 bytes after the field is cleared, so the name
    // stays terminated. If it cannot be read, the present name stays.
    const char* text = nullptr;
    uint32_t length = 0;
    if (inSerial.GetText(text, length))
    {
        std::memset(mName, 0, sizeof(mName));
        std::memcpy(mName, text, std::min<size_t>(length, kMaxNameLength));
    }
    else
        Cmn_Assert::FailedVerify("inSerial.Get( mName )", __FILE__, __LINE__);
    ReadElement(inSerial, mLogic, "inSerial.Get(int32)");
    // Goes on from the end offset that the writer stored, wherever reading the elements stopped.
    inSerial.ReadAt(nextSection);
}

void DM_Event::ReadTriggers(St_Serial& inSerial, const DM_EventConversion& inConversion)
{
    uint32_t nextSection = 0;
    if (!inSerial.ReadSection(eEventSection_Triggers, nextSection))
    {
        Cmn_Assert::FailedVerify("inSerial.ReadSection(eEventSection_Triggers, nextSection)",
                                 __FILE__, __LINE__);
        return;
    }
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
    {
        // Starts from the slot's present word, so a failed read stores that word again.
        uint32_t word = mTriggers[i];
        ReadElement(inSerial, word, "inSerial.Get(int32)");
        StoreTrigger(i, DM_EventTriggerInfo(word));
        DM_EventTriggerInfo trigger(mTriggers[i]);
        // The old word is given as empty because the record is expected to be freshly built.
        if (sWatch != nullptr)
            sWatch->TriggerChanged(mID, i, DM_EventTriggerInfo(), trigger);
        if (trigger.IsChannelType())
        {
            const DM_StripType asRead = trigger.GetStripType();
            DM_StripType converted = asRead;
            if (ConvertChannel(inConversion, converted))
            {
                // Only the channel changes; the rest of the trigger is kept from the word read.
                // The watch has already heard of that word, so the change is reported to it as a
                // second step.
                DM_EventTriggerInfo rebuilt = trigger;
                rebuilt.SetStripType(converted);
                StoreTrigger(i, rebuilt);
                if (sWatch != nullptr)
                    sWatch->TriggerChanged(mID, i, trigger, DM_EventTriggerInfo(mTriggers[i]));
                // Brought up to date so that a later report names the word now in the slot as the
                // old one.
                trigger = DM_EventTriggerInfo(mTriggers[i]);
            }
            if (!DM_EventWordConsole::IsStripAvailable(asRead))
            {
                mTriggers[i] = DM_EventTriggerInfo::cDefaultWord;
                if (sWatch != nullptr)
                    sWatch->TriggerChanged(mID, i, trigger, DM_EventTriggerInfo());
            }
        }
        // Comes after the storing on purpose: the saved ID replaces the one StoreTrigger looked up
        // by number. If it cannot be read, the looked-up ID stays.
        ReadElement(inSerial, mTriggerSnapshotIDs[i], "inSerial.Get(uint32)");
    }
    inSerial.ReadAt(nextSection);
}

void DM_Event::ReadActions(St_Serial& inSerial, const DM_EventConversion& inConversion)
{
    uint32_t nextSection = 0;
    if (!inSerial.ReadSection(eEventSection_Actions, nextSection))
    {
        Cmn_Assert::FailedVerify("inSerial.ReadSection(eEventSection_Actions, nextSection)",
                                 __FILE__, __LINE__);
        return;
    }
    for (int32_t i = 0; i < cEventActionCount; ++i)
    {
        uint32_t word = mActions[i];
        ReadElement(inSerial, word, "inSerial.Get(int32)");
        StoreAction(i, DM_EventActionInfo(word));
        const DM_EventActionInfo action(mActions[i]);
        if (action.GetActionType() == eEventActionType_MuteChannel)
        {
            const DM_StripType asRead = action.GetStripType();
            DM_StripType converted = asRead;
            if (ConvertChannel(inConversion, converted))
            {
                DM_EventActionInfo rebuilt = action;
                rebuilt.SetStripType(converted);
                StoreAction(i, rebuilt);
            }
            if (!DM_EventWordConsole::IsStripAvailable(asRead))
                mActions[i] = DM_EventActionInfo::cDefaultWord;
        }
        // These are read even when the word has just been emptied, because the next action's
        // elements follow them in the stream.
        ReadElement(inSerial, mActionSnapshotIDs[i], "inSerial.Get(uint32)");
        ReadElement(inSerial, mResetDelays[i], "inSerial.Get(int16)");
        ReadElement(inSerial, mPerformDelays[i], "inSerial.Get(int16)");
        // An empty slot must not keep the delays just read for it, or an action placed there later
        // would take them over.
        if (DM_EventActionInfo(mActions[i]) == DM_EventActionInfo())
            mResetDelays[i] = mPerformDelays[i] = 0;
    }
}

Cmn_String DM_Event::GetDescription() const
{
    Cmn_String text;
    // The position counts from 1, so the event at index 2 prints 3. One that is missing from the
    // map gives -1 and prints 0. The lookup takes the map's lock, so this must not be called while
    // that lock is held.
    text.Printf("%d, %u, %s:\n\t", FindIndexByID(mID) + 1, mID, GetName().c_str());
    static const char* const kLogicTexts[] = {"Or, ", "And, ", "XOr, "};
    // The table starts at logic 1, so And, which is 2, is entry 1. Any other value adds no text.
    if (mLogic >= eEventLogic_Or && mLogic <= eEventLogic_XOr)
        text += kLogicTexts[mLogic - eEventLogic_Or];
    text += IsActive() ? "Active\n" : "Disabled\n";
    for (uint32_t word : mTriggers)
        if (!(DM_EventTriggerInfo(word) == DM_EventTriggerInfo()))
        {
            text += "\t";
            text += DM_EventTriggerInfo(word).GetText();
            text += "\n";
        }
    for (int32_t i = 0; i < cEventActionCount; ++i)
    {
        const DM_EventActionInfo action(mActions[i]);
        if (action == DM_EventActionInfo())
            continue;
        Cmn_String line;
        line.Printf("\t%s, ", action.GetText().c_str());
        // The reset delay is printed for pulse actions only, so other lines carry just the
        // performing delay.
        if (action.GetResetMode() == eEventResetMode_Pulse)
            line.AppendPrintf("%d, ", mResetDelays[i]);
        line.AppendPrintf("%d\n", mPerformDelays[i]);
        text += line;
    }
    return text;
}

void DM_Event::RebuildIDMap()
{
    {
        // The lock covers clearing and refilling together, so a lookup on another thread never
        // sees a half-built map. Without a console the map stays empty and the watch is not told.
        std::lock_guard guard(sIDMapMutex);
        sIDMap.clear();
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console == nullptr)
            return;
        // The console counts events from 1 and the map holds positions from 0: event 1 is stored
        // as 0.
        for (int32_t number = 1; number <= console->GetNumberEvents(); ++number)
            if (const DM_Event* event = console->GetEvent(number))
                sIDMap[event->mID] = number - 1;
    }
    // Called after the lock is released, so the watch may call FindIndexByID; with this
    // non-recursive mutex still held, that would deadlock.
    if (sWatch != nullptr)
        sWatch->EventListRenumbered();
}

int32_t DM_Event::FindIndexByID(uint32_t inID)
{
    std::lock_guard guard(sIDMapMutex);
    const auto found = sIDMap.find(inID);
    return found != sIDMap.end() ? found->second : -1;
}

// Keeps the bare pointer without owning it, so the watch must outlive its use here or be replaced
// by null first. Records destroyed while it is set still call it.
void DM_Event::SetWatch(DM_IF_EventWatch* inWatch)
{
    sWatch = inWatch;
}
