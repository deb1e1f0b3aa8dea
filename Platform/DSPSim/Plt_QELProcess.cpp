/*
 * Keeps one process-wide object that maps the simulated cards and hands out the records that serve
 * as handles. Start opens the mapping, sizes the handle arrays from its header, fills them and
 * then publishes the started flag. Until then the Index functions answer -1, which callers take as
 * a bad handle. A handle's place in its array is its index in the block, so a pointer is checked
 * by arithmetic and never followed. Shell pointers are refreshed from the shared block under its
 * lock, while the list of clients has a mutex of its own.
 */
#include "Platform/DSPSim/Plt_QELProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
void SetName(uint8_t* outName, const char* inText)
{
    // The name is a length byte followed by the text, without a terminator, so 255 is the longest
    // that fits. "Standard Shell" is stored as 14 and then its 14 characters.
    const size_t length = std::min<size_t>(std::strlen(inText), 255);
    outName[0] = static_cast<uint8_t>(length);
    std::memcpy(outName + 1, inText, length);
}
} // namespace

Plt_QELProcess& Plt_QELProcess::Get()
{
    // Never destroyed: programs call the library from their last threads and exit handlers.
    static Plt_QELProcess* sProcess = new Plt_QELProcess;
    return *sProcess;
}

Plt_QELProcess::Plt_QELProcess()
{
    SetName(mStandardShell.mName, "Standard Shell");
    SetName(mOtherShell.mName, "Custom Shell");
}

QelStatus Plt_QELProcess::Start()
{
    std::lock_guard<std::mutex> lock(mStartLock);
    if (Started())
        return eQelNoErr;
    switch (mBlock.Open())
    {
    case Plt_DSPSimBlock::eOpen_Ok:
        break;
    case Plt_DSPSimBlock::eOpen_Missing:
        return eQelErrNoCards;
    case Plt_DSPSimBlock::eOpen_Version:
        return eQelErrVersion;
    default:
        return eQelErrNoCards;
    }
    const Plt_DSPSimHeader& header = mBlock.Header();
    mDSPCount = header.mDSPCount;
    mCardCount = header.mCardCount;
    // The arrays are allocated once and never resized, so the addresses given out as handles stay
    // valid.
    mDSPs = std::make_unique<QelDSP[]>(mDSPCount);
    mCards = std::make_unique<QelCard[]>(mCardCount);
    mPeripherals = std::make_unique<QelPeripheral[]>(mDSPCount);
    mOtherClients = std::make_unique<QelClientRecord[]>(mDSPCount);
    for (uint32_t i = 0; i < mCardCount; ++i)
        mCards[i].mIndex = i;
    for (uint32_t i = 0; i < mDSPCount; ++i)
    {
        mDSPs[i].mLibraryIndex = i;
        mPeripherals[i].mNode = i;
        mPeripheralList.push_back(&mPeripherals[i]);
    }
    // With two DSPs the list is two pointers and a null. Nothing is added later, so the pointer
    // from PeripheralList stays good.
    mPeripheralList.push_back(nullptr);
    {
        Plt_DSPSimBlock::Lock blockLock(mBlock);
        for (uint32_t i = 0; i < mDSPCount; ++i)
            SeeShell(i);
    }
    // This store comes last. A thread that sees the flag through Started also sees the filled
    // arrays, which it then reads without mStartLock.
    mStarted.store(true, std::memory_order_release);
    return eQelNoErr;
}

namespace
{
// The position of a handle in an array of inCount; -1 when it is not one of them.
template <class Handle>
int32_t Position(const Handle* inHandle, const Handle* inFirst, uint32_t inCount)
{
    // The addresses are compared as integers, because ordering pointers from unrelated objects is
    // not defined.
    const auto at = reinterpret_cast<uintptr_t>(inHandle);
    const auto first = reinterpret_cast<uintptr_t>(inFirst);
    if (!inFirst || at < first || at >= first + inCount * sizeof(Handle) ||
        (at - first) % sizeof(Handle) != 0)
        return -1;
    // With 16-byte records starting at 1000 and a count of 3, address 1016 gives 1, while 1020
    // (inside a record) and 1048 (past the end) give -1.
    return static_cast<int32_t>((at - first) / sizeof(Handle));
}
} // namespace

int32_t Plt_QELProcess::Index(const QelDSP* inDSP) const
{
    return Started() ? Position(inDSP, mDSPs.get(), mDSPCount) : -1;
}

int32_t Plt_QELProcess::Index(const QelCard* inCard) const
{
    return Started() ? Position(inCard, mCards.get(), mCardCount) : -1;
}

int32_t Plt_QELProcess::Index(const QelPeripheral* inPeripheral) const
{
    return Started() ? Position(inPeripheral, mPeripherals.get(), mDSPCount) : -1;
}

void Plt_QELProcess::SeeShell(uint32_t inIndex)
{
    QelDSP& record = mDSPs[inIndex];
    switch (mBlock.DSP(inIndex).mProgram.mShell)
    {
    case ePlt_DSPSimShell_Standard:
        record.mShell = &mStandardShell;
        break;
    case ePlt_DSPSimShell_Custom:
        if (!IsOwnShell(record.mShell))
            record.mShell = &mOtherShell;
        break;
    default:
        record.mShell = nullptr;
        record.mHandler = nullptr;
        break;
    }
}

bool Plt_QELProcess::IsOwnShell(const QelShellRecord* inShell) const
{
    return inShell && inShell != &mStandardShell && inShell != &mOtherShell &&
           inShell->GetOverrideLookup() != nullptr;
}

QelStatus Plt_QELProcess::Register(QelClientRecord* inClient)
{
    std::lock_guard<std::mutex> lock(mClientLock);
    // Registering a client twice keeps one entry and succeeds, so a single Unregister removes it.
    if (std::find(mClients.begin(), mClients.end(), inClient) == mClients.end())
        mClients.push_back(inClient);
    return eQelNoErr;
}

QelStatus Plt_QELProcess::Unregister(QelClientRecord* inClient)
{
    std::lock_guard<std::mutex> lock(mClientLock);
    auto at = std::find(mClients.begin(), mClients.end(), inClient);
    if (at == mClients.end())
        return eQelErrBadHandle;
    mClients.erase(at);
    return eQelNoErr;
}

bool Plt_QELProcess::IsRegistered(const QelClientRecord* inClient)
{
    std::lock_guard<std::mutex> lock(mClientLock);
    return std::find(mClients.begin(), mClients.end(), inClient) != mClients.end();
}

QelClientRecord* Plt_QELProcess::OtherClient(uint32_t inIndex, const char* inName)
{
    QelClientRecord& record = mOtherClients[inIndex];
    // Each DSP has one such record, so a later call for the same index overwrites the name seen
    // through earlier pointers.
    SetName(record.mName, inName);
    return &record;
}
