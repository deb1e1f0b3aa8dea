#include "Mixcore/Public/DM_SharedConsole.h"

#include "Platform/Plt_Thread.h"
#include <cstdio>
#include <cstring>
#include <string>

#include <new>

DM_SharedConsole* DM_SharedConsole::sSharedConsole = nullptr;

DM_SharedConsole::DM_SharedConsole(const void* inConsoleImage)
{
    mIsCreator = inConsoleImage == nullptr;
    mValueImageOffset =
        mIsCreator ? 0
                   : static_cast<const char*>(inConsoleImage) - reinterpret_cast<const char*>(this);
    mObjectSize = sizeof(DM_SharedConsole);
    mPropertyCount = DM_PropertyBase::GetPropertyCount();
    mLayoutFingerprint = ComputeLayoutFingerprint();
    DM_IF_SharedConsole::sConsole = this;
    sSharedConsole = this;
    SetInitialValues();
    CreateBlocks();
}

DM_SharedConsole::~DM_SharedConsole()
{
    if (DM_IF_SharedConsole::sConsole == this)
        DM_IF_SharedConsole::sConsole = nullptr;
    if (sSharedConsole == this)
        sSharedConsole = nullptr;
    delete mEffectTypesLock;
    delete mEffectTypesSharedMem;
    delete mSnapshotsLock;
    delete mSnapshotsSharedMem;
    delete mRingBufferSharedMem;
}

void* DM_SharedConsole::CreateOrOpenBlock(IPC_SharedMemory*& outBlock, const char* inName,
                                          uint32_t inSize)
{
    outBlock = new IPC_SharedMemory(inName);
    if (mIsCreator)
    {
        bool success = outBlock->Create(inSize);
        Cmn_ASSERT(success);
        return outBlock->GetUserDataPtr();
    }
    while (!outBlock->Open(true))
        Plt_Sleep(100);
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
    mEvents = snapshots + cEventListOffset;
    if (mIsCreator)
    {
        new (mSnapshots) DM_SnapshotList;
        std::memset(mEvents, 0, 4);
        mSnapshotsSharedMem->Lock(false);

        mRingBuffer =
            CreateOrOpenBlock(mRingBufferSharedMem, cRingBufferBlockName, cRingBufferBlockSize);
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

int32_t DM_SharedConsole::GetNumberSnapshots() const
{
    return mSnapshots != nullptr ? static_cast<int32_t>(mSnapshots->GetSize()) : 0;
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

const DM_EffectTypeRecord* DM_SharedConsole::GetNthEffectTypeRecord(int32_t inIndex) const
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
    if (!Cmn_VERIFY(mSnapshotsSharedMem))
        return false;
    mSnapshotsLocked = inLock;
    return inLock ? mSnapshotsLock->Lock() : mSnapshotsLock->Unlock();
}

const char* DM_SharedConsole::CheckCompatibility() const
{
    if (ReadImage(mObjectSize) != mObjectSize || ReadImage(mPropertyCount) != mPropertyCount ||
        ReadImage(mLayoutFingerprint) != mLayoutFingerprint)
        return cIncompatibleClientText;
    return nullptr;
}

uint64_t DM_SharedConsole::ComputeLayoutFingerprint() const
{
    // FNV-1a over each property's place in the object and its value width, in ID order.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](uint64_t inWord)
    {
        for (int32_t i = 0; i < 8; ++i)
        {
            hash ^= (inWord >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    const char* base = reinterpret_cast<const char*>(this);
    for (uint32_t id = 1; id <= mPropertyCount; ++id)
    {
        const DM_PropertyBase* property = DM_PropertyBase::GetProperty(id);
        mix(static_cast<uint64_t>(reinterpret_cast<const char*>(property) - base));
        mix(property->GetValueSize());
    }
    return hash;
}

void DM_SharedConsole::SetInitialValues()
{
    for (auto& property : mConsoleSwitches)
        property.SetStoredValue(true);
    static constexpr bool cInteraction[6] = {false, true, false, true, true, true};
    for (int32_t i = 0; i < 6; ++i)
        mInteractionSwitches[i].SetStoredValue(cInteraction[i]);
    mInteractionStrip.MarkChanged();
    for (int32_t i = 0; i < 4; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Rack %d", i + 1);
        mRackColumnNames[i].SetStoredValue(DM_Name<31>(name));
    }
    mMeterOption.SetStoredValue(true);
    mAlwaysPublishedSwitch.SetAlwaysPublish(true);
    mCoreControlMode.SetAlwaysPublish(true);
    for (auto& property : mMonitorSwitches)
        property.SetStoredValue(true);
    mMonitorDelay.SetMaximum(36000);
    mMonitorDelay.SetStoredValue(0);
    mMonitorOptions[1].SetStoredValue(true);
    mTalkbackOscOptions[5].SetStoredValue(true);
    mMatrixZKOptions[0].SetStoredValue(true);
    mMatrixZKOptions[1].SetStoredValue(true);
    for (auto& property : mMatrixZKSwitches)
        property.SetStoredValue(true);
    mMTCStartTime.SetStoredValue(DM_TimeCode{0x01000000});
    mMIDIProgramChangeChannel.SetStoredValue(15);
    mTapTempo.SetStoredValue(120000);
    mTapTempo.SetAlwaysPublish(true);
    mSnapshotOption.SetStoredValue(-1);
    mMiscSwitches[1].SetStoredValue(true);
    static constexpr bool cSnapshotOptions[4] = {true, false, true, true};
    for (int32_t i = 0; i < 4; ++i)
        mSnapshotOptions[i].SetStoredValue(cSnapshotOptions[i]);
    for (DM_Property<int32_t>* value : {&mSnapshotListValue1, &mSnapshotListValue2})
    {
        value->SetStoredValue(-1);
        value->SetNotCounted();
    }
    for (auto& property : mSnapshotListSwitches1)
        property.SetNotCounted();
    for (auto& property : mSnapshotListSwitches2)
        property.SetNotCounted();
    mInlineSwitch.SetSentInline();
    for (auto& property : mStageInputSwitches)
    {
        property.SetStoredValue(true);
        property.SetNotCounted();
    }
    mConsoleCounters[1].SetAlwaysPublish(true);
    for (auto& property : mInteractionMoreSwitches)
        property.SetStoredValue(true);
    mTransactionFlag.SetStoredValue(false);
    mTransactionFlag.SetSentInline();
    mTransactionFlag.MarkChanged();
}

DM_SharedConsole* DM_CreateConsoleImage(IPC_SharedMemory& inOutBlock)
{
    if (!inOutBlock.Create(cDataModelDataSize))
        return nullptr;
    auto console = new (inOutBlock.GetUserDataPtr()) DM_SharedConsole(nullptr);
    inOutBlock.Lock(false);
    return console;
}

const void* DM_OpenConsoleImage(IPC_SharedMemory& inOutBlock)
{
    return inOutBlock.Open(true) ? inOutBlock.GetUserDataPtr() : nullptr;
}

std::atomic<int32_t> DM_ConsoleTransaction::sTransactionCount{0};

void DM_ConsoleTransaction::Begin()
{
    Cmn_VERIFY(sTransactionCount >= 0);
    if (++sTransactionCount == 1 && DM_SharedConsole::GetConsole() != nullptr)
        DM_SharedConsole::GetConsole()->mTransactionFlag.SetValue(true);
}

void DM_ConsoleTransaction::End()
{
    Cmn_VERIFY(sTransactionCount > 0);
    if (--sTransactionCount == 0 && DM_SharedConsole::GetConsole() != nullptr)
        DM_SharedConsole::GetConsole()->mTransactionFlag.SetValue(false);
}
