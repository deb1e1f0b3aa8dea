/*
 * Builds the console of settings that several processes share, in one of two roles. Without an
 * image the constructor makes this process the creator, which creates and clears the named memory
 * blocks; with one it becomes a client, which waits for those blocks and reads property values
 * from the image once CheckCompatibility accepts it. Construction runs in a fixed order: layout
 * words, service pointers, initial values, blocks, then values taken from the surroundings.
 * Withdraw undoes it, both from the destructor and after a failed block creation.
 */
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_Startel.h"
#include <cstdio>
#include <cstring>
#include <string>

#include <new>

DM_SharedConsole* DM_SharedConsole::sSharedConsole = nullptr;

DM_SharedConsole::DM_SharedConsole(const void* inConsoleImage)
{
    mIsCreator = inConsoleImage == nullptr;
    // The distance from this object to the image, so that a member's counterpart lies at its own
    // address plus the offset: with this object at 0x2000 and the image at 0x5000 it is 0x3000.
    mValueImageOffset =
        mIsCreator ? 0
                   : static_cast<const char*>(inConsoleImage) - reinterpret_cast<const char*>(this);
    mObjectSize = sizeof(DM_SharedConsole);
    mPropertyCount = DM_PropertyBase::GetPropertyCount();
    // Needs mPropertyCount from the line before, since the fingerprint loops up to that count.
    mLayoutFingerprint = ComputeLayoutFingerprint();
    Install();
    SetInitialValues();
    try
    {
        CreateBlocks();
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor failed.
        Withdraw();
        throw;
    }
    SetInitialValuesAfterBlocks();
}

DM_SharedConsole::~DM_SharedConsole()
{
    Withdraw();
}

void DM_SharedConsole::Install()
{
    DM_IF_SharedConsole::sConsole = this;
    DM_IF_ControlConsole::sConsole = this;
    DM_IF_StripConsole::sConsole = this;
    DM_IF_StripQueries::sQueries = this;
    DM_IF_StripConfiguration::sConfiguration = this;
    sSharedConsole = this;
}

// Clears the service pointer that still points at this console.
template <class TService> static void Uninstall(TService*& inOutService, TService* inThis)
{
    if (inOutService == inThis)
        inOutService = nullptr;
}

void DM_SharedConsole::Withdraw()
{
    // The template argument is spelled out because the pointer's type and that of this differ, so
    // deduction from both arguments would fail; naming the interface lets this convert to it.
    Uninstall<DM_IF_SharedConsole>(DM_IF_SharedConsole::sConsole, this);
    Uninstall<DM_IF_ControlConsole>(DM_IF_ControlConsole::sConsole, this);
    Uninstall<DM_IF_StripConsole>(DM_IF_StripConsole::sConsole, this);
    Uninstall<DM_IF_StripQueries>(DM_IF_StripQueries::sQueries, this);
    Uninstall<DM_IF_StripConfiguration>(DM_IF_StripConfiguration::sConfiguration, this);
    Uninstall<DM_SharedConsole>(sSharedConsole, this);
    // Only a client that passed CheckCompatibility has redirected the property reads; a creator,
    // or a client that was turned away, leaves the image setting alone.
    if (mReadsImage)
        DM_PropertyBase::SetValueImage(nullptr, 0, 0);
    mReadsImage = false;
    for (Plt_ProcessLock** lock : {&mEffectTypesLock, &mSnapshotsLock})
    {
        delete *lock;
        *lock = nullptr;
    }
    for (IPC_SharedMemory** block :
         {&mEffectTypesSharedMem, &mSnapshotsSharedMem, &mRingBufferSharedMem})
    {
        delete *block;
        *block = nullptr;
    }
    mSnapshots = nullptr;
    mEvents = nullptr;
    mRingBuffer = nullptr;
}

// The block object goes into outBlock, a member of the console, before creating or opening it can
// fail, so Withdraw finds and deletes it after an exception. A creator returns with the block's
// mutex still held, and CreateBlocks releases it once the contents are set up.
void* DM_SharedConsole::CreateOrOpenBlock(IPC_SharedMemory*& outBlock, const char* inName,
                                          uint32_t inSize)
{
    outBlock = new IPC_SharedMemory(inName);
    if (mIsCreator)
    {
        bool success = outBlock->Create(inSize);
        // A live block left by another build keeps its own size; a smaller one cannot be used.
        if (success && outBlock->GetUserDataSize() < inSize)
        {
            outBlock->Lock(false); // creation leaves the block's mutex held
            outBlock->Delete();
            success = false;
        }
        Cmn_ASSERT(success);
        return outBlock->GetUserDataPtr();
    }
    // A client may start before the creator: it tries again every 100 ms, without a limit, until
    // the block exists and has at least inSize bytes. The constructor does not return before that.
    while (!outBlock->Open(true) || outBlock->GetUserDataSize() < inSize)
    {
        outBlock->Delete();
        Plt_Sleep(100);
    }
    return outBlock->GetUserDataPtr();
}

// The cross-process lock of a block; named after the block's mutex, in a name space of its own.
static Plt_ProcessLock* OpenBlockLock(const char* inBlockName)
{
    auto lock = new Plt_ProcessLock;
    bool success = lock->Open(std::string(inBlockName) + " - Mutex");
    Cmn_ASSERT(success);
    return lock;
}

// The block's byte layout and the record types that live in it must agree.
static_assert(sizeof(DM_Snapshot) == cSnapshotRecordSize);
static_assert(cMaxNumberSnapshots == static_cast<uint32_t>(cDM_MaxNumberSnapshots));
static_assert(sizeof(DM_SnapshotList) + 4 == cEventListOffset);
static_assert(alignof(DM_SnapshotList) <= 16, "the block's user data is 16-byte aligned");

// Both roles open the effect types and snapshots blocks, each after its process lock. Only the
// creator makes the ring buffer, so a client gets no address in mRingBuffer here.
void DM_SharedConsole::CreateBlocks()
{
    mEffectTypesLocked = false;
    mEffectTypesLock = OpenBlockLock(cEffectTypesBlockName);
    auto effectTypes = static_cast<DM_EffectTypesBlock*>(
        CreateOrOpenBlock(mEffectTypesSharedMem, cEffectTypesBlockName, cEffectTypesBlockSize));
    if (mIsCreator)
    {
        new (effectTypes) DM_EffectTypesBlock{0, {}};
        mEffectTypesSharedMem->Lock(false);
    }

    mSnapshotsLocked = false;
    mSnapshotsLock = OpenBlockLock(cSnapshotsBlockName);
    auto snapshots = static_cast<uint8_t*>(
        CreateOrOpenBlock(mSnapshotsSharedMem, cSnapshotsBlockName, cSnapshotsBlockSize));
    mSnapshots = reinterpret_cast<DM_SnapshotList*>(snapshots);
    mEvents = reinterpret_cast<DM_EventList*>(snapshots + cEventListOffset);
    if (mIsCreator)
    {
        // A new block is all zeroes, which is an empty list: its 31 MB are left untouched, so
        // that its pages are not written now. A re-used block is cleared.
        if (mSnapshotsSharedMem->IsNew())
            new (mSnapshots) DM_SnapshotList(DM_SnapshotList::OverZeroes{});
        else
            new (mSnapshots) DM_SnapshotList;
        // Only the first four bytes of the event list are cleared, whether the block is new or
        // not; in a re-used block the bytes behind them keep what they held.
        std::memset(mEvents, 0, 4);
        mSnapshotsSharedMem->Lock(false);

        mRingBuffer =
            CreateOrOpenBlock(mRingBufferSharedMem, cRingBufferBlockName, cRingBufferBlockSize);
        // A new block is already zero. A re-used one still holds the counters and slot states of
        // an earlier run, which could be taken for waiting frames.
        if (!mRingBufferSharedMem->IsNew())
            std::memset(mRingBuffer, 0, cRingBufferBlockSize);
        mRingBufferSharedMem->Lock(false);
    }
}

void DM_SharedConsole::ClearFOHUnitSwitches()
{
    for (int32_t unit = 0; unit < 7; ++unit)
    {
        mFOHUnitSwitchesA[unit].RequestSetValue(false);
        mFOHUnitSwitchesB[unit].RequestSetValue(false);
    }
}

DM_EffectTypesBlock* DM_SharedConsole::GetEffectTypesBlock()
{
    return static_cast<DM_EffectTypesBlock*>(mEffectTypesSharedMem->GetUserDataPtr());
}

int32_t DM_SharedConsole::GetNumberEffectTypes() const
{
    auto block = static_cast<const DM_EffectTypesBlock*>(mEffectTypesSharedMem->GetUserDataPtr());
    return static_cast<int32_t>(block->mCount);
}

// inIndex counts from 0 and is not checked here; the caller keeps it below GetNumberEffectTypes().
const DM_SharedEffectType* DM_SharedConsole::GetNthEffectTypeRecord(int32_t inIndex) const
{
    auto block = static_cast<const DM_EffectTypesBlock*>(mEffectTypesSharedMem->GetUserDataPtr());
    return &block->mRecords[inIndex];
}

bool DM_SharedConsole::SetEffectTypesLocked(bool inLock)
{
    mEffectTypesLocked = inLock;
    return inLock ? mEffectTypesLock->Lock() : mEffectTypesLock->Unlock();
}

bool DM_SharedConsole::SetSnapshotsLocked(bool inLock)
{
    // CreateBlocks opens mSnapshotsLock before the block and Withdraw deletes both, so this test
    // of the block also covers the lock.
    if (!Cmn_VERIFY(mSnapshotsSharedMem))
        return false;
    mSnapshotsLocked = inLock;
    return inLock ? mSnapshotsLock->Lock() : mSnapshotsLock->Unlock();
}

// Returns null when the image fits and the refusal text otherwise. The size test comes first and
// the || stops there, so the words are not read from an image too short to hold them.
const char* DM_SharedConsole::CheckCompatibility(uint32_t inImageSize)
{
    // A block smaller than this build's console cannot hold it, nor be read for its words.
    if (inImageSize < sizeof(DM_SharedConsole) || ReadImage(mObjectSize) != mObjectSize ||
        ReadImage(mPropertyCount) != mPropertyCount ||
        ReadImage(mLayoutFingerprint) != mLayoutFingerprint)
        return cIncompatibleClientText;
    if (!mIsCreator)
    {
        // Done only after the comparison, since a value is found in the image by its place in this
        // object, and under a different layout that place would hold other bytes.
        DM_PropertyBase::SetValueImage(this, sizeof(DM_SharedConsole), mValueImageOffset);
        mReadsImage = true;
    }
    return nullptr;
}

// Offsets are taken from this object's own address, so two processes of the same build get the
// same hash wherever their consoles lie. Order counts too, since each step starts from the
// previous hash. A property that changes its type but keeps its place and width leaves the hash
// unchanged.
uint64_t DM_SharedConsole::ComputeLayoutFingerprint() const
{
    // Each property's place in the object and its value width, in ID order, mixed a word at a
    // time (a multiply and a fold per word spread every bit of it over the hash).
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](uint64_t inWord)
    {
        hash = (hash ^ inWord) * 0x9E3779B97F4A7C15ull;
        // The multiplication carries differences only towards higher bits; folding the upper half
        // down lets them reach the low bits as well.
        hash ^= hash >> 32;
    };
    const char* base = reinterpret_cast<const char*>(this);
    // The console's properties are the whole list, all alive while it is built.
    DM_PropertyBase* const* properties = DM_PropertyBase::GetPropertyList();
    for (uint32_t i = 0; i < mPropertyCount; ++i)
    {
        // A property 0x40 bytes into the console with a 4-byte value mixes in 0x40, then 4.
        mix(static_cast<uint64_t>(reinterpret_cast<const char*>(properties[i]) - base));
        mix(properties[i]->GetValueSize());
    }
    return hash;
}

// Properties that change at run time and are never counted as a change of the show.
template <class TProperty, size_t N> static void SetNotCounted(TProperty (&inOutProperties)[N])
{
    for (auto& property : inOutProperties)
        property.SetNotCounted();
}

template <class TProperty, size_t N, class T>
static void SetAll(TProperty (&inOutProperties)[N], const T& inValue)
{
    for (auto& property : inOutProperties)
        property.SetStoredValue(inValue);
}

// Names a set of properties "<inPrefix><number>", from 1.
template <int tLength, size_t N>
static void SetNumberedNames(DM_Property<DM_Name<tLength>> (&inOutNames)[N], const char* inPrefix)
{
    for (size_t i = 0; i < N; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "%s%zu", inPrefix, i + 1);
        inOutNames[i].SetStoredValue(DM_Name<tLength>(name));
    }
}

// Runs before the blocks exist, so neither this function nor the four it calls may touch the
// snapshots, the events or the effect types.
void DM_SharedConsole::SetInitialValues()
{
    SetAll(mConsoleSwitches, true);
    mDelayCompensationMode.SetStoredValue(2);
    static constexpr bool cInteraction[6] = {false, true, false, true, true, true};
    for (int32_t i = 0; i < 6; ++i)
        mInteractionSwitches[i].SetStoredValue(cInteraction[i]);
    mInteractionStrip.MarkChanged();
    mStripTargetOptions[0].SetStoredValue(true); // the page follows the selection
    SetNumberedNames(mRackColumnNames, "Rack ");
    mMeterOption.SetStoredValue(true);
    mSystemLocked.SetAlwaysPublish(true);
    mCoreControlMode.SetAlwaysPublish(true);
    SetAll(mMonitorSwitches, true);
    mMonitorDelay.SetMaximum(36000);
    mMonitorDelay.SetStoredValue(0);
    mMonitorOptions[1].SetStoredValue(true);
    mTBOscSectionView.SetStoredValue(0);
    mTalkbackOscOptions[5].SetStoredValue(true);
    mMatrixZKOptions[0].SetStoredValue(true);
    mMatrixZKOptions[1].SetStoredValue(true);
    SetAll(mMatrixZKSwitches, true);
    mMTCStartTime.SetStoredValue(DM_TimeCode{0x01000000});
    mMIDIRecallOutputChannel.SetStoredValue(15);
    mTapTempo.SetStoredValue(120000);
    mTapTempo.SetAlwaysPublish(true);
    mSnapshotOption.SetStoredValue(-1);
    // Which columns the snapshot list shows is no change of the show.
    SetNotCounted(mSnapshotListColumns);
    mMiscSwitches[1].SetStoredValue(true);
    static constexpr bool cSnapshotOptions[4] = {true, false, true, true};
    for (int32_t i = 0; i < 4; ++i)
        mSnapshotOptions[i].SetStoredValue(cSnapshotOptions[i]);
    for (DM_Property<int32_t>* value : {&mSelectedMIDIRow, &mSelectedPlugInRow})
    {
        value->SetStoredValue(-1);
        value->SetNotCounted();
    }
    SetNotCounted(mMIDIRowsSelected);
    SetNotCounted(mPlugInRowsSelected);
    SetInitialStageValues();
    SetInitialSurfaceValues();
    SetInitialRuntimeValues();
    SetInitialStatusValues();

    // Inline properties travel with every notification, in this order.
    mVariableGroupsEnabled.SetSentInline();
    mInputStripLayout.SetSentInline();
    mConsoleType.SetSentInline();
    mNumberFadersInBank.SetSentInline();
    mFOHUnitsLayout.SetSentInline();
    mTransactionFlag.SetStoredValue(false);
    // Set inline after the other five, and changed by DM_ConsoleTransaction: each notification
    // thereby tells its receiver whether a transaction is open.
    mTransactionFlag.SetSentInline();
    mTransactionFlag.MarkChanged();
}

void DM_SharedConsole::SetInitialStageValues()
{
    SetAll(mStageAviomAutoLink, true);
    SetAll(mMADIChannelFormats, static_cast<ELurrenChannelFormat>(1));
    SetAll(mMADIChannelFormats2, static_cast<ELurrenChannelFormat>(1));
    SetNotCounted(mStageBytes);
    mStageSwitch.MarkChanged();
}

void DM_SharedConsole::SetInitialSurfaceValues()
{
    mACSDynamicsAccess.SetStoredValue(0);
    mGUIActivePage.SetStoredValue(0);
    mGUIActivePageKind.SetStoredValue(static_cast<EGUIActivePage>(0));
    for (auto& property : mStageOutputMutes)
    {
        property.SetStoredValue(true);
        property.SetNotCounted();
    }
    mConsoleCounters[1].SetAlwaysPublish(true);
    SetAll(mInteractionMoreSwitches, true);
    mNumberFadersInBank.SetAlwaysPublish(true);
    mBankingWord.SetNotCounted();
}

void DM_SharedConsole::SetInitialRuntimeValues()
{
    mLocalOutputMute.SetNotCounted();
    mLocalOutputSwitch.SetNotCounted();
    for (auto& property : mBlinkPhases)
        property.SetAlwaysPublish(true);
    // Starts true in test mode, and otherwise only where the system is neither embedded XP nor
    // standalone: on embedded XP outside test mode the second half is false, so the whole is
    // false.
    mSupportMode.SetStoredValue(Cmn_InTestMode() ||
                                (!LS_Startel::IsXPEmbedded() && !LS_Startel::IsStandAlone()));
    mSupportMode.SetNotCounted();
    // Attached after the start value is stored, so the monitor is not yet there to react to that
    // first assignment.
    mSupportMode.AddValueChangedBehavior(new SupportModeMonitor);
    mMTCSwitches[1].SetNotCounted();
    mMTCGenerateState.SetNotCounted();
    mMTCGenerateSwitch.SetNotCounted();
    mIsRecordingMIDI.SetNotCounted();
    mStoreCommand.SetAlwaysPublish(true);
    mGroupRoutingIndicatorsMode.SetNotCounted();
    mOptionSwitches[18].SetStoredValue(true);
    mOptionSwitches[20].SetStoredValue(true);
    mStateSwitches[0].SetAlwaysPublish(false);
    // These switches include the modifier keys, at places 1 to 4 and 6 to 8 in
    // DM_ModifierKeys.cpp, so holding Shift does not count as a change of the show.
    SetNotCounted(mStateSwitches);
    mStateSwitch.SetNotCounted();
    mSpillActive.SetNotCounted();
    mSuspendSmoothing.SetNotCounted();
    SetNotCounted(mOptionCardSelfTests);
    SetNotCounted(mScriptOptions);
    mEffectPagesBusy.SetNotCounted();
    mRackState.SetStoredValue(static_cast<EFX_RackState>(3));
    mMiscOptions[1].SetStoredValue(true);
    SetNotCounted(mGPIInputs);
    SetNotCounted(mGPIOutputs);
    SetNotCounted(mGPIMore);
    SetNotCounted(mFootSwitches);
    SetNumberedNames(mGPIInputNames, "Input ");
    SetNumberedNames(mGPIOutputNames, "Output ");
    SetNumberedNames(mFootSwitchNames, "Switch ");
    mSwitchTrigger.SetNotCounted();
    mSwitchState.SetNotCounted();
    mSwitchLEDBehavior.SetNotCounted();
    // The offer follows the history copies, which no show holds.
    mUndoDescription.SetNotCounted();
}

void DM_SharedConsole::SetInitialStatusValues()
{
    mSurfaceCapabilities.SetAlwaysPublish(true);
    mSurfaceCapabilities.MarkChanged();
    mModuleValue.SetStoredValue(-1);
    mModuleValue.SetNotCounted();
    mConsoleType.SetAlwaysPublish(true);
    mInputStripLayout.SetAlwaysPublish(false);
    mInputStripLayout.MarkChanged();
    for (auto& property : mSnakeControls)
        property.SetAlwaysPublish(true);
    SetNotCounted(mSnakeSwitches);
    mHWMonSwitch.SetNotCounted();
    mHWMonMoreSwitch.SetNotCounted();
    mFanStatus.SetNotCounted();
    mHWMonitoringDevice.SetNotCounted();
    mHWMonitoringDeviceKind.SetNotCounted();
    SetNotCounted(mTemperatures);
    SetNotCounted(mFOHPSUStatus);
    SetNotCounted(mStageStatus);
    SetNotCounted(mBicolorLEDs);
    mInteractionLastSwitches[0].SetStoredValue(true);
    mLEDBrightness.SetStoredValue(100);
    mLEDBrightness.SetNotCounted();
    mLittliteBrightness.SetStoredValue(100);
    mLittliteBrightness.SetNotCounted();
    mEventsActive.SetStoredValue(true);
    mClientSync.SetAlwaysPublish(true);
    SetAll(mExtIntControlTypes, eExtIntControlType_None);
    // A command, not a setting: every request is carried out and none dirties the show.
    mChannelControlClearAll.SetAlwaysPublish(true);
}

// What only the console's surroundings know: whether the mixer runs, and the effect rack's ports.
void DM_SharedConsole::SetInitialValuesAfterBlocks()
{
    mLocalOutputSwitch.SetStoredValue(!LS_Startel::IsStandAlone());
    // Without an effect rack both port counts are 0. They are read once, as the rack stands at
    // construction.
    mTDMSlotsAvailableForFXSends.SetStoredValue(gFXRack ? gFXRack->GetNumberFreeInputPorts() : 0);
    mTDMSlotsAvailableForFXReturns.SetStoredValue(gFXRack ? gFXRack->GetNumberFreeOutputPorts()
                                                          : 0);
}

// Returns null when the block cannot be opened. The constructor takes a null image to mean the
// creator's role, so a would-be client must check the result before passing it on. The address
// points into the block, which stays the caller's.
const void* DM_OpenConsoleImage(IPC_SharedMemory& inOutBlock)
{
    return inOutBlock.Open(true) ? inOutBlock.GetUserDataPtr() : nullptr;
}

std::atomic<int32_t> DM_ConsoleTransaction::sTransactionCount{0};

// Transactions nest through the count: over Begin, Begin, End, End it goes 1, 2, 1, 0, and the
// flag is set only at the first call and cleared only at the last. Without a console the count is
// still kept.
void DM_ConsoleTransaction::Begin()
{
    Cmn_VERIFY(sTransactionCount >= 0);
    if (++sTransactionCount == 1 && DM_SharedConsole::GetConsole() != nullptr)
        DM_SharedConsole::GetConsole()->mTransactionFlag.SetValue(true);
}

// Each Begin needs its End; a missing one keeps the count above 0, and the flag then stays raised
// through later transactions.
void DM_ConsoleTransaction::End()
{
    Cmn_VERIFY(sTransactionCount > 0);
    if (--sTransactionCount == 0 && DM_SharedConsole::GetConsole() != nullptr)
        DM_SharedConsole::GetConsole()->mTransactionFlag.SetValue(false);
}
