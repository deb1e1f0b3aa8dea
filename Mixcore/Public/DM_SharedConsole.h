// The console object: every console setting and every channel strip as numbered properties that are
// direct members, so the whole console state is one contiguous image. The data model builds it in
// place at the start of the user data of the block "Kestro Shared Memory - Data Model Data"; every
// client builds its own copy on its heap and reads the data model's values at one displacement from
// its own members. Both builds must therefore agree on every member, and a client checks that
// before it reads anything. Nothing inside the other program's image is ever called through a
// virtual function or followed as a pointer: only value bytes and plain words are read there.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_ConsoleBlocks.h"
#include "Mixcore/Public/DM_ConsoleStrips.h"
#include "Mixcore/Public/DM_IntegerControls.h"
#include "Mixcore/Public/DM_OtherControls.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"
#include "Mixcore/Public/DM_Snapshot.h"
#include "Mixcore/Public/DM_StatusProperties.h"
#include "Mixcore/Public/DM_TimeCode.h"
#include "Platform/Plt_ProcessLock.h"

#include <atomic>
#include <mutex>

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr const char* cDataModelDataName = "Kestro Shared Memory - Data Model Data";

// Constructed before any member: the console's properties are numbered from 1 in declaration order.
struct DM_PropertyListReset
{
    DM_PropertyListReset() { DM_PropertyBase::ResetPropertyList(); }
};

// A member that switches the property system's register-as-previewable flag where it stands.
template <bool tOn> struct DM_RegisterAsPreviewable
{
    DM_RegisterAsPreviewable() { DM_PropertyBase::SetRegisterAsPreviewable(tOn); }
};

class DM_SharedConsole : private DM_PropertyListReset, public DM_IF_SharedConsole
{
public:
    static constexpr const char* cIncompatibleClientText =
        "This client is not compatible with the running Mixcore. You may need to recompile...";

    // inConsoleImage: null in the data model (this object is the image), otherwise the data
    // model's console in the mapped block.
    explicit DM_SharedConsole(const void* inConsoleImage);
    ~DM_SharedConsole();
    DM_SharedConsole(const DM_SharedConsole&) = delete;
    DM_SharedConsole& operator=(const DM_SharedConsole&) = delete;

    // The console object of this process; null until one is built.
    static DM_SharedConsole* GetConsole() { return sSharedConsole; }

    int32_t GetNumberSnapshots() const override;
    // The snapshot list (its count word first) and the event list of the snapshots block.
    DM_SnapshotList* GetSnapshotList() { return mSnapshots; }
    const DM_SnapshotList* GetSnapshotList() const { return mSnapshots; }
    uint8_t* GetEventList() { return mEvents; }
    // The user data of the ring buffer; null outside the data model.
    void* GetRingBuffer() { return mRingBuffer; }

    // The effect-types block as the data model fills it (under the effect-types lock).
    DM_EffectTypesBlock* GetEffectTypesBlock();
    int32_t GetNumberEffectTypes() const;
    // The record of index inIndex counted from 0.
    const DM_EffectTypeRecord* GetNthEffectTypeRecord(int32_t inIndex) const;

    // Take (true) or release (false) the cross-process lock of a block; the counted locks below
    // are the way to use them.
    bool SetEffectTypesLocked(bool inLock);
    bool SetSnapshotsLocked(bool inLock);
    // Requests false on the two switches of each surface unit, unit by unit; the server console
    // calls it when the front-of-house units change.
    void ClearFOHUnitSwitches();

    bool IsEffectTypesLocked() const { return mEffectTypesLocked; }
    bool IsSnapshotsLocked() const { return mSnapshotsLocked; }

    bool IsCreator() const { return mIsCreator; }
    std::ptrdiff_t GetValueImageOffset() const { return mValueImageOffset; }
    uint32_t GetPropertyCount() const { return mPropertyCount; }
    uint64_t GetLayoutFingerprint() const { return mLayoutFingerprint; }

    // Null when this build can read the image; otherwise the text the client gives up with.
    const char* CheckCompatibility() const;

    // The value of one of this object's properties as the data model holds it: a client reads it
    // out of the image (its inline properties from its own copy, which the notifications keep
    // current); the data model reads its own.
    template <class T> T GetImageValue(const DM_Property<T>& inProperty) const
    {
        if (mValueImageOffset == 0 || inProperty.IsSentInline())
            return inProperty.GetValue();
        return ReadImage(inProperty.GetConstRef());
    }

    // Row numbers in the names follow the member order of the image; a role that only the code
    // using it knows yet is named by its place.
    DM_Property<bool> mConsoleSwitches[2];
    DM_PanCenterPercentControl mPanCenterPercent;
    DM_SyncFlag mSyncFlags[3];
    DM_Property<bool> mMuteGroupOption;
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>> mMuteGroupSet;
    DM_Property<bool> mAuxBusPairLinks[2][12];
    DM_Property<int32_t> mInteractionValue;
    DM_Property<bool> mInteractionSwitches[6];
    DM_Property<DM_StripType> mLastInputTarget;
    DM_Property<DM_StripType> mLastOutputTarget;
    DM_Property<DM_StripType> mCopiedStripType;
    DM_Property<DM_StripType> mInteractionStrip;
    DM_PropertyDefault<bool, false> mAlwaysPublishedSwitch;
    DM_Property<ECoreControlMode> mCoreControlMode;
    DM_Property<bool> mStripTargetSwitch;
    DM_Property<DM_StripType> mStripTarget;
    DM_Property<bool> mStripTargetOptions[2];
    DM_RangeValueT<uint32_t, 0, 10000, 0> mRangeSetting;
    DM_Property<DM_Name<31>> mRackColumnNames[4];
    DM_Property<bool> mMeterOption;
    DM_ClipMarginControl mClipMargins[2];
    DM_MeterHoldTimeOutControl mMeterHoldTimeOuts[2];
    DM_RangeValueT<ESoloOperationType, 0, 1, 0> mSoloOperationType;
    DM_Property<bool> mMonitorSwitches[3];
    DM_DelayControl mMonitorDelay;
    DM_Property<bool> mMonitorOptions[4];
    DM_Property<bool> mTalkbackOscOptions[6];
    DM_Property<bool> mMatrixZKOptions[6];
    DM_Property<bool> mMatrixZKSwitches[5];
    DM_Property<bool> mAuxBusOptions[4];
    DM_MTCFrameRate mMTCFrameRate;
    DM_Property<DM_TimeCode> mMTCStartTime;
    DM_Property<bool> mMIDIControlSwitch;
    DM_MIDIChannelNumber mMIDIControlChannel;
    DM_Property<bool> mMIDIProgramChangeSwitch;
    DM_MIDIChannelNumber mMIDIProgramChangeChannel;
    DM_TapTempoControl mTapTempo;
    DM_Property<ETapTempoFormat> mTapTempoFormat;
    DM_Property<bool> mMiscSettings[2];
    DM_Property<DM_SnapshotDataTypeScope> mEditedDataTypeScope;
    DM_Property<DM_SnapshotStripScope> mEditedStripScope;
    // The snapshot selection and the cross-fade in progress keep online copies.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableXFadeFrom;
    DM_Property<int32_t> mSnapshotSelection;
    DM_Property<bool> mSnapshotSelectionSwitch;
    DM_Property<DM_XFade> mXFade;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableXFadeTo;
    DM_Property<int32_t> mSnapshotOption;
    DM_TriggerProperty mSnapshotTriggers[2];
    DM_XFadeTimeControl mDefaultXFadeTime;
    DM_Property<bool> mSnapshotSystemIsDisabled;
    DM_Property<bool> mSnapshotSystemOptions[2];
    DM_Property<bool> mPropagateModeActive;
    DM_Property<bool> mSnapshotEditModeActive;
    DM_Property<bool> mMiscSwitches[3];
    DM_Property<DM_ConfirmedCommand> mConfirmedCommand;
    DM_Property<bool> mSnapshotOptions[4];
    DM_Property<bool> mSnapshotDataTypeOptions[24];
    DM_Property<DM_SnapshotRecallSafe> mRecallSafe[2];
    DM_Property<bool> mRecallSafeOn;
    DM_Property<int32_t> mSnapshotListValue1;
    DM_Property<bool> mSnapshotListSwitches1[20];
    DM_Property<int32_t> mSnapshotListValue2;
    DM_Property<bool> mSnapshotListSwitches2[100];
    DM_Property<bool> mSnapshotMoreOptions[4];
    // Two switches per front-of-house surface unit.
    DM_Property<bool> mFOHUnitSwitchesA[7];
    DM_Property<bool> mFOHUnitSwitchesB[7];
    DM_PropertyDefault<bool, false> mInlineSwitch;
    DM_Property<bool> mSurfaceSwitch;
    DM_PropertyDefault<bool, true> mSurfaceOptions[2];
    DM_Property<DM_Name<300>> mLongText;
    DM_Property<int32_t> mStageInputValue;
    DM_Property<bool> mStageInputSwitches[96];
    // The third and fourth count the selected input and output strips, the fifth to eighth are
    // solo counters.
    DM_Property<int32_t> mConsoleCounters[8];
    DM_Property<bool> mKeyListenIsSolod;
    DM_Property<bool> mInteractionMoreSwitches[2];

    // True while the console transaction count is above 0.
    DM_ClientReadOnlyProperty<bool> mTransactionFlag;
    DM_Property<uint64_t> mConsoleWord;

private:
    // Placement and identity words, written after every member exists.
    std::ptrdiff_t mValueImageOffset = 0;
    uint32_t mObjectSize = 0;
    uint32_t mPropertyCount = 0;
    // Where every property sits and how wide its value is: two builds that agree on it read the
    // same bytes for the same property.
    uint64_t mLayoutFingerprint = 0;
    bool mIsCreator = false;
    // Heap objects of this process; the lock bytes only mirror the last request.
    bool mEffectTypesLocked = false;
    IPC_SharedMemory* mEffectTypesSharedMem = nullptr;
    Plt_ProcessLock* mEffectTypesLock = nullptr;
    bool mSnapshotsLocked = false;
    IPC_SharedMemory* mSnapshotsSharedMem = nullptr;
    Plt_ProcessLock* mSnapshotsLock = nullptr;
    DM_SnapshotList* mSnapshots = nullptr;
    uint8_t* mEvents = nullptr;
    IPC_SharedMemory* mRingBufferSharedMem = nullptr;
    void* mRingBuffer = nullptr;

public:
    DM_Property<DM_Range> mSnapshotSelectionRange;
    DM_Property<DM_Range> mEventSelectionRange;

    // The strips keep online copies for snapshot previews.
    [[no_unique_address]] DM_RegisterAsPreviewable<true> mPreviewableFrom;
    DM_ConsoleStrips mStrips;
    [[no_unique_address]] DM_RegisterAsPreviewable<false> mPreviewableTo;

#ifdef DM_SHARED_CONSOLE_LAYOUT_PROBE
    // Only in the test build that plays a client of another layout.
    DM_Property<bool> mLayoutProbe;
#endif

private:
    // The bytes in the image that correspond to one of this object's own fields. Only bytes are
    // copied: the image's objects are never touched as objects of this process.
    template <class T> T ReadImage(const T& inOwnField) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value),
                    reinterpret_cast<const char*>(&inOwnField) + mValueImageOffset, sizeof(T));
        return value;
    }
    uint64_t ComputeLayoutFingerprint() const;
    void SetInitialValues();
    // Creates the block (creator) or opens it read-only, waiting for it; its user data.
    void* CreateOrOpenBlock(IPC_SharedMemory*& outBlock, const char* inName, uint32_t inSize);
    void CreateBlocks();

    static DM_SharedConsole* sSharedConsole;
};

// A count per process of the holds on one block's cross-process lock: only the first hold waits
// for the lock, and the release that ends the last hold frees it, from whichever thread it comes.
template <bool (DM_SharedConsole::*tSetLocked)(bool)> class DM_CountedBlockLock
{
public:
    static void Acquire()
    {
        std::lock_guard<std::mutex> guard(sCountMutex);
        if (sCount.fetch_add(1) == 0)
            (DM_SharedConsole::GetConsole()->*tSetLocked)(true);
    }
    static void Release()
    {
        std::lock_guard<std::mutex> guard(sCountMutex);
        if (!Cmn_VERIFY(sCount > 0))
            return;
        if (sCount.fetch_sub(1) == 1)
            (DM_SharedConsole::GetConsole()->*tSetLocked)(false);
    }
    static int32_t GetCount() { return sCount; }

private:
    inline static std::atomic<int32_t> sCount{0};
    // Keeps a first hold that still waits for the lock from being overtaken by a second one.
    inline static std::mutex sCountMutex;
};

template <class TCounted> class DM_CountedBlockLockScope
{
public:
    DM_CountedBlockLockScope() { TCounted::Acquire(); }
    ~DM_CountedBlockLockScope() { TCounted::Release(); }
    DM_CountedBlockLockScope(const DM_CountedBlockLockScope&) = delete;
    DM_CountedBlockLockScope& operator=(const DM_CountedBlockLockScope&) = delete;
};

using DM_EffectTypesCount = DM_CountedBlockLock<&DM_SharedConsole::SetEffectTypesLocked>;
using DM_SnapshotsCount = DM_CountedBlockLock<&DM_SharedConsole::SetSnapshotsLocked>;
using DM_EffectTypesLock = DM_CountedBlockLockScope<DM_EffectTypesCount>;
using DM_SnapshotsLock = DM_CountedBlockLockScope<DM_SnapshotsCount>;

// The user data of "Kestro Shared Memory - Data Model Data": the console image.
inline constexpr uint32_t cDataModelDataSize = sizeof(DM_SharedConsole);
static_assert(alignof(DM_SharedConsole) <= 16, "the image starts at a 16-byte aligned offset");

// The data model's side: creates the block and builds the console at the start of its user data;
// null when the block cannot be created.
DM_SharedConsole* DM_CreateConsoleImage(IPC_SharedMemory& inOutBlock);
// A client's side: the data model's console in the block once it can be opened read-only; null
// while there is none.
const void* DM_OpenConsoleImage(IPC_SharedMemory& inOutBlock);

// Marks a console transaction (the loading of a show, for instance): the console's transaction flag
// is true from the first begin of the process to the last end.
class DM_ConsoleTransaction
{
public:
    DM_ConsoleTransaction() { Begin(); }
    ~DM_ConsoleTransaction() { End(); }
    DM_ConsoleTransaction(const DM_ConsoleTransaction&) = delete;
    DM_ConsoleTransaction& operator=(const DM_ConsoleTransaction&) = delete;

    static void Begin();
    static void End();
    static int32_t GetCount() { return sTransactionCount; }

private:
    static std::atomic<int32_t> sTransactionCount;
};
