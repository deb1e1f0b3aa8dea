/*
 * Builds, copies, edits and searches the records of the shared snapshot block and hands their
 * plug-ins to the console's rack. Texts go through fixed-size fields, lists through 1-based
 * numbers that IndexOf turns into indexes, and settings objects through handles of the settings
 * table, so that copying a record clones them. Identities and change serials come from counters
 * shared by the whole process. The setters here only answer whether a value changed; they draw no
 * new change serial, so a caller that wants the change noticed calls MarkChanged itself.
 */
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Snapshots/DM_PlugInSettingsTable.h"
#include "Platform/Plt_Digest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

DM_IF_SnapshotRack* DM_IF_SnapshotRack::sRack = nullptr;

namespace
{
// The process-wide counters of records. Records change only on the data model's event-manager
// thread, so they take no lock.
uint32_t sNextSnapshotID = 1;
// Holds the last serial given out. MarkChanged increments before it stores, so the first serial is
// 1 and differs from the 0 a field starts with.
uint32_t sChangeSerial = 0;
bool sRandomSeeded = false;

// Hashes the current time, written to the second, together with three random numbers. Within one
// second only the random numbers tell two identifiers apart.
uint64_t NewUniqueIdentifier()
{
    // Seeding happens once per process. Seeding again with an equal time value would restart the
    // same sequence and could repeat an identifier within the same second.
    if (!sRandomSeeded)
    {
        srand(static_cast<uint32_t>(Cmn_Time::GetInMicroseconds()));
        sRandomSeeded = true;
    }
    const int32_t r1 = rand();
    const int32_t r2 = rand();
    const int32_t r3 = rand();
    Cmn_String text = Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", ", ");
    text += r1;
    text += r2;
    text += r3;
    return DM_Snapshot::UniqueIdentifierFromText(text);
}

// A text that fills all N bytes has no terminating zero, so the length is passed along instead of
// letting the string look for an end.
template <int N> Cmn_String TextOf(const DM_Name<N>& inName)
{
    Cmn_String text;
    text.Set(inName.mText, static_cast<int32_t>(inName.GetLength()));
    return text;
}

// The comparison is limited to N because a completely filled field has no terminating zero to stop
// at.
template <int N> bool IsText(const DM_Name<N>& inName, const Cmn_String& inText)
{
    return Cmn_CodePage::CompareN(inName.mText, inText.c_str(), N) == 0;
}

// Copies at most N bytes of the text and clears the rest of the field; true when the field's text
// changed.
template <int N> bool SetText(DM_Name<N>& outName, const Cmn_String& inText)
{
    if (IsText(outName, inText))
        return false;
    // Clearing comes first so that a shorter text leaves no tail of the old one behind it.
    std::memset(outName.mText, 0, N);
    // A 40-byte text set into the 31-byte name keeps its first 31 bytes and then has no
    // terminating zero.
    std::memcpy(outName.mText, inText.c_str(), std::min<size_t>(N, inText.GetLength()));
    return true;
}

template <class T> bool SetField(T& outField, const T& inValue)
{
    if (outField == inValue)
        return false;
    outField = inValue;
    return true;
}

// cKeepPlugInSettings is a marker address and not an object, so it must never reach delete. Null
// may, since deleting null does nothing.
void DeleteSettings(FX_EffectSetting* inSettings)
{
    if (inSettings != cKeepPlugInSettings)
        delete inSettings;
}

// A 1-based number of a list of inCount elements as a 0-based index, or -1.
int32_t IndexOf(int32_t inNth, uint32_t inCount)
{
    // The test for 1 or more comes first, so a negative number never reaches the unsigned cast,
    // where it would become huge. With three elements, 1 gives 0 and 3 gives 2, while 0 and 4 give
    // -1.
    return inNth >= 1 && static_cast<uint32_t>(inNth) <= inCount ? inNth - 1 : -1;
}
} // namespace

DM_SnapshotPlugIn::~DM_SnapshotPlugIn()
{
    DM_PlugInSettingsTable::Delete(mSettings);
}

DM_SnapshotPlugIn& DM_SnapshotPlugIn::operator=(DM_SnapshotPlugIn&& inOther) noexcept
{
    // Without this test a self-move would delete the settings and then keep their dead handle.
    if (this != &inOther)
    {
        DM_PlugInSettingsTable::Delete(mSettings);
        mRackPos = inOther.mRackPos;
        mPatch = inOther.mPatch;
        mIsInCircuit = inOther.mIsInCircuit;
        mSettings = inOther.mSettings;
        // The handle now has one owner again; otherwise the other entry's destructor would delete
        // the settings just taken over.
        inOther.mSettings = 0;
    }
    return *this;
}

FX_EffectSetting* DM_SnapshotPlugIn::GetSettings() const
{
    return DM_PlugInSettingsTable::Find(mSettings);
}

// The old object is deleted before the new one is adopted, so the argument must not be the object
// this entry already holds. It must not be cKeepPlugInSettings either; SetPlugIn filters that out.
void DM_SnapshotPlugIn::SetSettings(FX_EffectSetting* inSettings)
{
    DM_PlugInSettingsTable::Delete(mSettings);
    mSettings = DM_PlugInSettingsTable::Adopt(inSettings);
}

uint32_t DM_Snapshot::TakeNextSnapshotID()
{
    return sNextSnapshotID++;
}

void DM_Snapshot::NoteSnapshotID(uint32_t inSeen)
{
    // With the counter at 5, seeing 9 moves it to 10, while seeing 3 changes nothing. UINT32_MAX
    // is skipped because adding 1 would wrap the counter to 0.
    if (inSeen >= sNextSnapshotID && inSeen != UINT32_MAX)
        sNextSnapshotID = inSeen + 1;
}

uint64_t DM_Snapshot::NewSnapshotUID()
{
    return NewUniqueIdentifier();
}

DM_Snapshot::DM_Snapshot()
{
    mSnapshotID = sNextSnapshotID++;
    SetSnapshotUID(NewUniqueIdentifier());
    MarkChanged();
}

DM_Snapshot::DM_Snapshot(const DM_Snapshot& inContent, uint64_t inUID)
    : mName(inContent.mName), mComment(inContent.mComment),
      mDataTypeScope(inContent.mDataTypeScope), mStripScope(inContent.mStripScope),
      mTimeCode(inContent.mTimeCode), mIsTimeCodeTriggered(inContent.mIsTimeCodeTriggered),
      mTempo(inContent.mTempo), mIsSelected(inContent.mIsSelected), mIsLocked(inContent.mIsLocked),
      mXFadeTime(inContent.mXFadeTime), mOutputAssignments(inContent.mOutputAssignments),
      mStripData(inContent.mStripData), mSnapshotID(sNextSnapshotID++),
      mNotifyLinkOnRecall(inContent.mNotifyLinkOnRecall)
{
    SetSnapshotUID(inUID);
    // This uses up a serial although the next line replaces it with the source's, so the process
    // counter advances just as it does in a default construction followed by an assignment.
    MarkChanged();
    mChangeSerial = inContent.mChangeSerial;
    CopyLists(inContent);
}

DM_Snapshot& DM_Snapshot::operator=(const DM_Snapshot& inSource)
{
    if (this == &inSource)
        return *this;
    mName = inSource.mName;
    mComment = inSource.mComment;
    mDataTypeScope = inSource.mDataTypeScope;
    mStripScope = inSource.mStripScope;
    mTimeCode = inSource.mTimeCode;
    mIsTimeCodeTriggered = inSource.mIsTimeCodeTriggered;
    mTempo = inSource.mTempo;
    mIsSelected = inSource.mIsSelected;
    mIsLocked = inSource.mIsLocked;
    mXFadeTime = inSource.mXFadeTime;
    // The copy takes the source's serial rather than a new one, so equal serials can occur in two
    // records.
    mChangeSerial = inSource.mChangeSerial;
    CopyLists(inSource);
    mOutputAssignments = inSource.mOutputAssignments;
    mStripData = inSource.mStripData;
    mNotifyLinkOnRecall = inSource.mNotifyLinkOnRecall;
    return *this;
}

// The lists are copied element by element because plug-in entries cannot be copied: each one
// deletes its own settings, so two entries must not share a handle.
void DM_Snapshot::CopyLists(const DM_Snapshot& inSource)
{
    mMIDIMsgs.Resize(inSource.mMIDIMsgs.GetSize());
    for (uint32_t i = 0; i < mMIDIMsgs.GetSize(); ++i)
        mMIDIMsgs[i] = inSource.mMIDIMsgs[i];
    mPlugIns.Resize(inSource.mPlugIns.GetSize());
    for (uint32_t i = 0; i < mPlugIns.GetSize(); ++i)
    {
        const DM_SnapshotPlugIn& source = inSource.mPlugIns[i];
        DM_SnapshotPlugIn& entry = mPlugIns[i];
        entry.mRackPos = source.mRackPos;
        entry.mPatch = source.mPatch;
        entry.mIsInCircuit = source.mIsInCircuit;
        const FX_EffectSetting* settings = source.GetSettings();
        // The clone is made before SetSettings deletes what the entry held. A source without
        // settings passes null, which leaves the entry with handle 0.
        entry.SetSettings(settings != nullptr ? settings->Clone() : nullptr);
    }
}

void DM_Snapshot::Reset(bool inKeepAttributes)
{
    SetName("<Untitled>");
    if (!inKeepAttributes)
    {
        SetComment(Cmn_String());
        mTimeCode = DM_TimeCode();
        mTempo = cDefaultSnapshotTempo;
    }
    mStripScope.SetAll(false);
    mDataTypeScope.SetAll(false);
    mIsTimeCodeTriggered = false;
    mXFadeTime = 0;
    mIsLocked = false;
    mNotifyLinkOnRecall = true;
    mMIDIMsgs.Clear();
    mPlugIns.Clear();
    mOutputAssignments = DM_OutputAssignments();
    mStripData.Reset(true);
}

Cmn_String DM_Snapshot::GetName() const
{
    return TextOf(mName);
}

bool DM_Snapshot::SetName(const Cmn_String& inName)
{
    return SetText(mName, inName);
}

bool DM_Snapshot::IsName(const Cmn_String& inName) const
{
    return IsText(mName, inName);
}

void DM_Snapshot::AppendToName(const char* inText)
{
    // The space left is the field size less the current length: a name of 28 bytes leaves 3, a
    // full one leaves 0.
    const size_t length = mName.GetLength();
    DM_Name<31>::CopyText(mName.mText + length, inText, sizeof(mName.mText) - length);
}

Cmn_String DM_Snapshot::GetComment() const
{
    return TextOf(mComment);
}

bool DM_Snapshot::SetComment(const Cmn_String& inComment)
{
    return SetText(mComment, inComment);
}

bool DM_Snapshot::IsComment(const Cmn_String& inComment) const
{
    return IsText(mComment, inComment);
}

bool DM_Snapshot::SetTimeCode(DM_TimeCode inTimeCode)
{
    return SetField(mTimeCode.mValue, inTimeCode.mValue);
}

bool DM_Snapshot::SetIsTimeCodeTriggered(bool inTriggered)
{
    return SetField(mIsTimeCodeTriggered, inTriggered);
}

bool DM_Snapshot::SetTempo(int32_t inTempo)
{
    return SetField(mTempo, inTempo);
}

bool DM_Snapshot::SetIsSelected(bool inSelected)
{
    return SetField(mIsSelected, inSelected);
}

bool DM_Snapshot::SetIsLocked(bool inLocked)
{
    return SetField(mIsLocked, inLocked);
}

bool DM_Snapshot::SetNotifyLinkOnRecall(bool inNotify)
{
    return SetField(mNotifyLinkOnRecall, inNotify);
}

bool DM_Snapshot::SetXFadeTime(int32_t inXFadeTime)
{
    // The clamp comes before the comparison, so setting 1200 while 999 is stored answers false.
    return SetField(mXFadeTime, std::clamp(inXFadeTime, 0, cMaxSnapshotXFadeTime));
}

void DM_Snapshot::MarkChanged()
{
    mChangeSerial = ++sChangeSerial;
}

// For 0x1122334455667788 the first word becomes 0x55667788 and the second 0x11223344, the order in
// which GetSnapshotUID joins them.
void DM_Snapshot::SetSnapshotUID(uint64_t inUID)
{
    mSnapshotUID[0] = static_cast<uint32_t>(inUID);
    mSnapshotUID[1] = static_cast<uint32_t>(inUID >> 32);
}

void DM_Snapshot::SetNumberTriggeredEvents(int32_t inEnabled, int32_t inDisabled)
{
    mNumberEnabledTriggeredEvents = inEnabled;
    mNumberDisabledTriggeredEvents = inDisabled;
}

bool DM_Snapshot::SetDataTypeScope(const DM_SnapshotDataTypeScope& inScope)
{
    return SetField(mDataTypeScope, inScope);
}

bool DM_Snapshot::SetDataTypeScopeAll(bool inAll)
{
    return SetDataTypeScope(DM_SnapshotDataTypeScope(inAll));
}

bool DM_Snapshot::SetStripScope(const DM_SnapshotStripScope& inScope)
{
    return SetField(mStripScope, inScope);
}

bool DM_Snapshot::SetStripScopeAll(bool inAll)
{
    return SetStripScope(DM_SnapshotStripScope(inAll));
}

// On a bad number outMsg is left untouched.
bool DM_Snapshot::GetNthMIDIMsg(int32_t inNth, DM_MIDIMsg& outMsg) const
{
    const int32_t index = IndexOf(inNth, mMIDIMsgs.GetSize());
    if (index < 0)
        return false;
    outMsg = mMIDIMsgs[index];
    return true;
}

bool DM_Snapshot::SetNthMIDIMsg(int32_t inNth, const DM_MIDIMsg& inMsg)
{
    const int32_t index = IndexOf(inNth, mMIDIMsgs.GetSize());
    if (index < 0)
        return false;
    mMIDIMsgs[index] = inMsg;
    return true;
}

bool DM_Snapshot::AddMIDIMsg(const DM_MIDIMsg& inMsg)
{
    if (mMIDIMsgs.IsFull())
        return false;
    mMIDIMsgs.Resize(mMIDIMsgs.GetSize() + 1);
    // The list has already grown, so the new message goes to the last place: with three messages
    // before, the size is now 4 and the index 3.
    mMIDIMsgs[mMIDIMsgs.GetSize() - 1] = inMsg;
    return true;
}

bool DM_Snapshot::RemoveNthMIDIMsg(int32_t inNth)
{
    const int32_t index = IndexOf(inNth, mMIDIMsgs.GetSize());
    if (index < 0)
        return false;
    mMIDIMsgs.Erase(index);
    return true;
}

bool DM_Snapshot::GetNthPlugIn(int32_t inNth, int32_t& outRackPos, bool& outIsInCircuit,
                               DM_EffectPatch& outPatch, bool& outHasSettings) const
{
    const int32_t index = IndexOf(inNth, mPlugIns.GetSize());
    if (index < 0)
        return false;
    const DM_SnapshotPlugIn& entry = mPlugIns[index];
    outRackPos = entry.mRackPos;
    outIsInCircuit = entry.mIsInCircuit;
    outPatch = entry.mPatch;
    // This looks only at the handle and not at the table, so it also works in the program that has
    // no settings objects.
    outHasSettings = entry.HasSettings();
    return true;
}

const FX_EffectSetting* DM_Snapshot::GetNthPlugInSettings(int32_t inNth) const
{
    const int32_t index = IndexOf(inNth, mPlugIns.GetSize());
    return index < 0 ? nullptr : mPlugIns[index].GetSettings();
}

int32_t DM_Snapshot::FindPlugIn(int32_t inRackPos) const
{
    for (uint32_t i = 0; i < mPlugIns.GetSize(); ++i)
        if (mPlugIns[i].mRackPos == inRackPos)
            return static_cast<int32_t>(i);
    return -1;
}

bool DM_Snapshot::SetPlugIn(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch,
                            FX_EffectSetting* inSettings)
{
    int32_t index = FindPlugIn(inRackPos);
    if (index < 0)
    {
        // Fullness is tested before the list grows, and the refused settings are deleted here
        // because the caller has already given them up.
        if (mPlugIns.IsFull())
        {
            DeleteSettings(inSettings);
            return false;
        }
        index = static_cast<int32_t>(mPlugIns.GetSize());
        mPlugIns.Resize(mPlugIns.GetSize() + 1);
        mPlugIns[index].mRackPos = inRackPos;
    }
    DM_SnapshotPlugIn& entry = mPlugIns[index];
    entry.mIsInCircuit = inIsInCircuit;
    entry.mPatch = inPatch;
    // Null and the marker differ: null deletes the entry's settings, the marker leaves them. A new
    // entry given the marker simply has none.
    if (inSettings != cKeepPlugInSettings)
        entry.SetSettings(inSettings);
    return true;
}

// The call goes ahead when the slot's presence equals inUpdateExisting. If slot 12 has an entry,
// true updates it and false is refused; if it has none, the answers swap.
bool DM_Snapshot::AddOrUpdatePlugIn(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch,
                                    FX_EffectSetting* inSettings, bool inUpdateExisting)
{
    // A full list is refused by SetPlugIn itself.
    if (HasPlugIn(inRackPos) == inUpdateExisting)
        return SetPlugIn(inRackPos, inIsInCircuit, inPatch, inSettings);
    DeleteSettings(inSettings);
    return false;
}

bool DM_Snapshot::ChangePlugInRackSlot(int32_t inOldRackPos, int32_t inNewRackPos)
{
    // Equal slots succeed at once, even when no entry uses that slot.
    if (inOldRackPos == inNewRackPos)
        return true;
    const int32_t index = FindPlugIn(inOldRackPos);
    if (index < 0)
        return false;
    mPlugIns[index].mRackPos = inNewRackPos;
    return true;
}

bool DM_Snapshot::RemovePlugIn(int32_t inRackPos)
{
    const int32_t index = FindPlugIn(inRackPos);
    if (index < 0)
        return false;
    mPlugIns.Erase(index);
    return true;
}

bool DM_Snapshot::RemoveNthPlugIn(int32_t inNth)
{
    const int32_t index = IndexOf(inNth, mPlugIns.GetSize());
    if (index < 0)
        return false;
    mPlugIns.Erase(index);
    return true;
}

bool DM_Snapshot::RemoveInvalidPlugIns()
{
    const DM_IF_SnapshotRack* rack = DM_IF_SnapshotRack::sRack;
    if (rack == nullptr)
        return false;
    bool removed = false;
    // Running from the last entry down keeps Erase from shifting entries not yet visited. The test
    // precedes the decrement, so an empty list never wraps the unsigned index.
    for (uint32_t i = mPlugIns.GetSize(); i-- > 0;)
    {
        const DM_SnapshotPlugIn& entry = mPlugIns[i];
        // An entry not yet given a slot (position 0) is kept without asking the rack.
        if (entry.mRackPos > 0 && !rack->IsPatchValidForRackPos(entry.mPatch, entry.mRackPos))
        {
            mPlugIns.Erase(i);
            removed = true;
        }
    }
    return removed;
}

void DM_Snapshot::ApplyPlugInsToRack(bool inLoadSettings) const
{
    DM_IF_SnapshotRack* rack = DM_IF_SnapshotRack::sRack;
    if (!Cmn_VERIFY(rack != nullptr))
        return;
    for (uint32_t i = 0; i < mPlugIns.GetSize(); ++i)
    {
        const DM_SnapshotPlugIn& entry = mPlugIns[i];
        const int32_t rackPos = entry.mRackPos;
        // A position outside the rack skips only this entry; the remaining ones are still applied.
        if (!Cmn_VERIFY(rackPos >= 1 && rackPos <= cMaxNumberRackEffects))
            continue;
        rack->SetRackSlot(rackPos, entry.mIsInCircuit, entry.mPatch);
        const FX_EffectSetting* settings = entry.GetSettings();
        // The rack gets a reference to the settings, and the record goes on owning them. An entry
        // without settings loads nothing.
        if (inLoadSettings && settings != nullptr)
            rack->LoadRackSlotSettings(rackPos, *settings);
    }
}

void DM_Snapshot::ClearMixSources(bool inMatrix, bool inFirstEightOnly)
{
    const int32_t sources = inFirstEightOnly ? 8 : eMatrixSendType_TotalNumber;
    for (int32_t i = 0; i < cMaxNumberMatrixOutputStrips; ++i)
    {
        if (inMatrix)
            mStripData.mMatrixStripMixData[i].ClearSources(sources);
        else
            mStripData.mZKStripMixData[i].mMix.ClearSources(sources);
    }
}

uint64_t DM_Snapshot::UniqueIdentifierFromText(const Cmn_String& inText)
{
    uint8_t digest[16];
    Plt_MD5(inText.c_str(), static_cast<size_t>(inText.GetLength()), digest);
    uint64_t identifier = 0;
    // Going from byte 7 down to byte 0 leaves digest[0] in the lowest byte: bytes 01 02 03 04 05
    // 06 07 08 give 0x0807060504030201. The last eight digest bytes are not used.
    for (int i = 7; i >= 0; --i)
        identifier = (identifier << 8) | digest[i];
    return identifier;
}
