#include "Mixcore/Public/DM_SharedConsole.h"

#include <cstdio>
#include <new>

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
    SetInitialValues();
}

DM_SharedConsole::~DM_SharedConsole()
{
    if (DM_IF_SharedConsole::sConsole == this)
        DM_IF_SharedConsole::sConsole = nullptr;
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
