// One snapshot: a stored picture of the console that the operator recalls during a show. Up to 999
// records lie one after another in the shared "Snapshots" block behind a 32-bit count, where the
// data model builds and changes them and the GUI reads them in place; so the record is a plain
// structure of exactly 30,976 bytes whose every field has a fixed place. Its plug-in entries own
// settings objects of the data model, named by 32-bit handles (DM_PlugInSettingsTable) since the
// two programs map the block at different addresses.
//
// Records follow the count at 4-byte steps, so a record may start 4 bytes off an 8-byte boundary:
// nothing in it needs more than 4-byte alignment, and the 64-bit unique identifier is kept as two
// 32-bit words.
#pragma once

#include "LSCmn/Cmn_FixedArray.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotStripData.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <bit>
#include <cstddef>
#include <cstdint>

class FX_EffectSetting;
class St_Serial;
class St_Storage;
struct DM_SnapshotReadParams;

constexpr uint32_t cMaxNumberSnapshots = 999;
constexpr uint32_t cMaxNumberMIDIMsgs = 20;
constexpr int32_t cMaxSnapshotXFadeTime = 999;
constexpr int32_t cDefaultSnapshotTempo = 120000;

// The settings argument that leaves an entry's settings as they are.
inline FX_EffectSetting* const cKeepPlugInSettings =
    reinterpret_cast<FX_EffectSetting*>(~uintptr_t(0));

// What the records ask of the console's effect rack. The console installs itself; without one
// every patch counts as valid (as for an empty slot) and nothing reaches a rack.
class DM_IF_SnapshotRack
{
public:
    // Whether the patch can feed the plug-in of rack slot inRackPos (1-100).
    virtual bool IsPatchValidForRackPos(DM_EffectPatch inPatch, int32_t inRackPos) const = 0;
    // Requests the in-circuit flag and the patch on the slot's record, each through its
    // property's set-value behaviour when one is installed.
    virtual void SetRackSlot(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch) = 0;
    // Asks the effect rack to load the settings into the slot.
    virtual void LoadRackSlotSettings(int32_t inRackPos, const FX_EffectSetting& inSettings) = 0;

    static DM_IF_SnapshotRack* sRack;

protected:
    ~DM_IF_SnapshotRack() = default;
};

// A plug-in of a snapshot: rack slot 1-100 (0 in a new entry), its patch, whether it is in
// circuit, and the settings the entry owns (handle 0: none).
struct DM_SnapshotPlugIn
{
    int32_t mRackPos = 0;
    DM_EffectPatch mPatch;
    bool mIsInCircuit = false;
    uint8_t mPadding[3] = {};
    uint32_t mSettings = 0;

    DM_SnapshotPlugIn() = default;
    ~DM_SnapshotPlugIn();
    DM_SnapshotPlugIn(const DM_SnapshotPlugIn&) = delete;
    DM_SnapshotPlugIn& operator=(const DM_SnapshotPlugIn&) = delete;
    // Takes the other entry's settings; its own are deleted.
    DM_SnapshotPlugIn& operator=(DM_SnapshotPlugIn&& inOther) noexcept;

    bool HasSettings() const { return mSettings != 0; }
    // The data model's object; null for none.
    FX_EffectSetting* GetSettings() const;
    // Deletes the settings held and takes ownership of the new ones (null for none).
    void SetSettings(FX_EffectSetting* inSettings);
};
static_assert(sizeof(DM_SnapshotPlugIn) == 16);

class DM_Snapshot
{
public:
    // An empty snapshot with a new identity, unique identifier and change serial.
    DM_Snapshot();
    DM_Snapshot(const DM_Snapshot&) = delete;
    // What construction and then an assignment from inContent give, with inUID as the unique
    // identifier: for a record that a read fills at once, whose stream names its identifier.
    DM_Snapshot(const DM_Snapshot& inContent, uint64_t inUID);
    // Everything but the identity, the unique identifier and the event counts; the copy gets
    // clones of the plug-in settings.
    DM_Snapshot& operator=(const DM_Snapshot& inSource);

    // Back to an empty snapshot named "<Untitled>" that covers nothing. With inKeepAttributes the
    // comment, time code and tempo stay. Delays, the selection, the identity, the change serial
    // and the event counts always stay.
    void Reset(bool inKeepAttributes);

    // Attributes. Each setter answers whether the stored value changed.
    Cmn_String GetName() const;
    bool SetName(const Cmn_String& inName);
    bool IsName(const Cmn_String& inName) const;
    // Appends after the current name until it holds 31 characters or the text has ended.
    void AppendToName(const char* inText);
    Cmn_String GetComment() const;
    bool SetComment(const Cmn_String& inComment);
    bool IsComment(const Cmn_String& inComment) const;
    DM_TimeCode GetTimeCode() const { return mTimeCode; }
    bool SetTimeCode(DM_TimeCode inTimeCode);
    bool IsTimeCodeTriggered() const { return mIsTimeCodeTriggered; }
    bool SetIsTimeCodeTriggered(bool inTriggered);
    int32_t GetTempo() const { return mTempo; }
    bool SetTempo(int32_t inTempo);
    bool IsSelected() const { return mIsSelected; }
    bool SetIsSelected(bool inSelected);
    bool IsLocked() const { return mIsLocked; }
    bool SetIsLocked(bool inLocked);
    bool GetNotifyLinkOnRecall() const { return mNotifyLinkOnRecall; }
    bool SetNotifyLinkOnRecall(bool inNotify);
    int32_t GetXFadeTime() const { return mXFadeTime; }
    // Clamped to 0-999 first.
    bool SetXFadeTime(int32_t inXFadeTime);
    uint32_t GetChangeSerial() const { return mChangeSerial; }
    // Gives the record the next change serial of the process.
    void MarkChanged();
    uint32_t GetSnapshotID() const { return mSnapshotID; }
    uint64_t GetSnapshotUID() const { return mSnapshotUID[0] | (uint64_t(mSnapshotUID[1]) << 32); }
    void SetSnapshotUID(uint64_t inUID);
    int32_t GetNumberEnabledTriggeredEvents() const { return mNumberEnabledTriggeredEvents; }
    int32_t GetNumberDisabledTriggeredEvents() const { return mNumberDisabledTriggeredEvents; }
    void SetNumberTriggeredEvents(int32_t inEnabled, int32_t inDisabled);

    // Scopes.
    DM_SnapshotDataTypeScope* GetDataTypeScope() { return &mDataTypeScope; }
    const DM_SnapshotDataTypeScope* GetDataTypeScope() const { return &mDataTypeScope; }
    bool SetDataTypeScope(const DM_SnapshotDataTypeScope& inScope);
    // All 21 data types, or none.
    bool SetDataTypeScopeAll(bool inAll);
    DM_SnapshotStripScope* GetStripScope() { return &mStripScope; }
    const DM_SnapshotStripScope* GetStripScope() const { return &mStripScope; }
    bool SetStripScope(const DM_SnapshotStripScope& inScope);
    // All 163 strips, or none.
    bool SetStripScopeAll(bool inAll);
    DM_OutputAssignments* GetOutputAssignments() { return &mOutputAssignments; }
    const DM_OutputAssignments* GetOutputAssignments() const { return &mOutputAssignments; }

    // MIDI messages, numbered from 1.
    uint32_t GetNumberMIDIMsgs() const { return mMIDIMsgs.GetSize(); }
    bool GetNthMIDIMsg(int32_t inNth, DM_MIDIMsg& outMsg) const;
    bool SetNthMIDIMsg(int32_t inNth, const DM_MIDIMsg& inMsg);
    // False when the list holds 20 messages.
    bool AddMIDIMsg(const DM_MIDIMsg& inMsg);
    // The later messages move down.
    bool RemoveNthMIDIMsg(int32_t inNth);
    void ClearMIDIMsgs() { mMIDIMsgs.Clear(); }

    // Plug-ins, numbered from 1. A settings argument passes ownership to the record, which deletes
    // it when it refuses it; cKeepPlugInSettings leaves an entry's settings as they are.
    uint32_t GetNumberPlugIns() const { return mPlugIns.GetSize(); }
    bool GetNthPlugIn(int32_t inNth, int32_t& outRackPos, bool& outIsInCircuit,
                      DM_EffectPatch& outPatch, bool& outHasSettings) const;
    // The data model's settings of plug-in inNth; null for none or a bad number.
    const FX_EffectSetting* GetNthPlugInSettings(int32_t inNth) const;
    bool HasPlugIn(int32_t inRackPos) const { return FindPlugIn(inRackPos) >= 0; }
    // Updates the entry of the slot, or appends one; false (settings deleted) when the list is
    // full.
    bool SetPlugIn(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch,
                   FX_EffectSetting* inSettings);
    // Only updates an existing entry (inUpdateExisting) or only appends a new one (not
    // inUpdateExisting); anything else is refused with the settings deleted.
    bool AddOrUpdatePlugIn(int32_t inRackPos, bool inIsInCircuit, DM_EffectPatch inPatch,
                           FX_EffectSetting* inSettings, bool inUpdateExisting);
    bool ChangePlugInRackSlot(int32_t inOldRackPos, int32_t inNewRackPos);
    bool RemovePlugIn(int32_t inRackPos);
    bool RemoveNthPlugIn(int32_t inNth);
    // Removes the entries whose patch no longer fits their rack slot; true when any went.
    bool RemoveInvalidPlugIns();
    // Deletes every entry's settings, last entry first.
    void ClearPlugIns() { mPlugIns.Clear(); }
    // Hands each entry to the console's rack slot, and its settings to the effect rack when
    // inLoadSettings.
    void ApplyPlugInsToRack(bool inLoadSettings) const;

    // Per-strip data.
    DM_SnapshotStripData& GetStripData() { return mStripData; }
    const DM_SnapshotStripData& GetStripData() const { return mStripData; }
    void ResetStripData(DM_StripType inStrip) { mStripData.ResetStrip(inStrip); }
    // Pans and sends of sources 1-8 (or all 12) of all eight matrix (or ZK) mixes to 0.
    void ClearMixSources(bool inMatrix, bool inFirstEightOnly);

    // Replaces the stream's content by the snapshot: its attributes, scopes, MIDI messages,
    // outputs and plug-ins, then the strips that the console's configuration has now, one
    // numbered section per kind of data.
    void Write(St_Serial& outSerial) const;
    // Resets the record and fills it from a stream that Write made, mapping the stored strips
    // onto the console's configuration now. False when the stream has no usable list of strips;
    // the record then holds the sections before that list and reset strip data. Damaged sections
    // are reported and leave their data reset.
    bool Read(St_Serial& inSerial, DM_SnapshotReadParams& ioParams);
    // Fills the record from a snapshot stored by the 1.0 and 1.1 releases: a storage of named
    // entries, all optional. The record starts as a copy of inTemplate (or reset); the data types
    // follow the entries present; mode 2 leaves the attributes alone.
    void ReadOldFormat(St_Storage& inStorage, int32_t inMode, DM_SnapshotReadParams& ioParams,
                       const DM_Snapshot* inTemplate);

    // The process-wide identity counter: the next identity (taken), and an identity seen in a
    // stored record, which keeps the counter above it.
    static uint32_t TakeNextSnapshotID();
    static void NoteSnapshotID(uint32_t inSeen);
    // A new unique identifier, from the time and random numbers.
    static uint64_t NewSnapshotUID();

    // The unique identifier made from a text: the first 8 bytes of its MD5 digest, little-endian.
    static uint64_t UniqueIdentifierFromText(const Cmn_String& inText);

    DM_Name<31> mName;
    DM_Name<200> mComment;
    uint8_t mPadding1 = 0;
    DM_SnapshotDataTypeScope mDataTypeScope;
    DM_SnapshotStripScope mStripScope;
    DM_TimeCode mTimeCode;
    bool mIsTimeCodeTriggered = false;
    uint8_t mPadding2[3] = {};
    int32_t mTempo = cDefaultSnapshotTempo;
    bool mIsSelected = false;
    bool mIsLocked = false;
    uint8_t mPadding3[2] = {};
    int32_t mXFadeTime = 0;
    uint32_t mChangeSerial = 0;
    Cmn_FixedArray<DM_MIDIMsg, cMaxNumberMIDIMsgs> mMIDIMsgs;
    Cmn_FixedArray<DM_SnapshotPlugIn, cMaxNumberRackEffects> mPlugIns;
    DM_OutputAssignments mOutputAssignments;
    DM_SnapshotStripData mStripData;
    uint32_t mSnapshotID = 0;
    // Low word first.
    uint32_t mSnapshotUID[2] = {};
    int32_t mNumberEnabledTriggeredEvents = 0;
    int32_t mNumberDisabledTriggeredEvents = 0;
    bool mNotifyLinkOnRecall = true;
    uint8_t mPadding4[7] = {};

private:
    // The 0-based place of the slot's entry, or -1.
    int32_t FindPlugIn(int32_t inRackPos) const;
    // The MIDI messages and the plug-ins (with clones of their settings) of inSource.
    void CopyLists(const DM_Snapshot& inSource);
};

#define DM_SNAPSHOT_AT(inField, inOffset)                                                          \
    static_assert(offsetof(DM_Snapshot, inField) == (inOffset), #inField);
DM_SNAPSHOT_AT(mName, 0)
DM_SNAPSHOT_AT(mComment, 31)
DM_SNAPSHOT_AT(mDataTypeScope, 232)
DM_SNAPSHOT_AT(mStripScope, 236)
DM_SNAPSHOT_AT(mTimeCode, 260)
DM_SNAPSHOT_AT(mIsTimeCodeTriggered, 264)
DM_SNAPSHOT_AT(mTempo, 268)
DM_SNAPSHOT_AT(mIsSelected, 272)
DM_SNAPSHOT_AT(mIsLocked, 273)
DM_SNAPSHOT_AT(mXFadeTime, 276)
DM_SNAPSHOT_AT(mChangeSerial, 280)
DM_SNAPSHOT_AT(mMIDIMsgs, 284)
DM_SNAPSHOT_AT(mPlugIns, 448)
DM_SNAPSHOT_AT(mOutputAssignments, 2052)
DM_SNAPSHOT_AT(mStripData, 2692)
DM_SNAPSHOT_AT(mSnapshotID, 30948)
DM_SNAPSHOT_AT(mSnapshotUID, 30952)
DM_SNAPSHOT_AT(mNumberEnabledTriggeredEvents, 30960)
DM_SNAPSHOT_AT(mNumberDisabledTriggeredEvents, 30964)
DM_SNAPSHOT_AT(mNotifyLinkOnRecall, 30968)
#undef DM_SNAPSHOT_AT
static_assert(sizeof(Cmn_FixedArray<DM_MIDIMsg, cMaxNumberMIDIMsgs>) == 164);
static_assert(sizeof(Cmn_FixedArray<DM_SnapshotPlugIn, cMaxNumberRackEffects>) == 1604);
static_assert(sizeof(DM_Snapshot) == 30976);
static_assert(alignof(DM_Snapshot) == 4, "records follow a 4-byte count in the shared block");
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

// The snapshot list as the "Snapshots" block holds it: the count, then the records at 4-byte
// steps from byte 4.
using DM_SnapshotList = Cmn_FixedArray<DM_Snapshot, cMaxNumberSnapshots>;
static_assert(sizeof(DM_SnapshotList) == 4 + cMaxNumberSnapshots * sizeof(DM_Snapshot));
