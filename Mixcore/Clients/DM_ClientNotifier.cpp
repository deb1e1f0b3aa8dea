#include "Mixcore/Clients/DM_ClientNotifier.h"

#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "Mixcore/Public/DM_PropertySystem/DM_MessageBuffer.h"
#include "Platform/Plt_ThreadBarrier.h"

#include <cstring>
#include <thread>

namespace
{
// A write never waits: the data model does not stall for a client that does not read.
constexpr uint32_t kWriteTimeout = 0;

// The clients that read values in place, in the order they are told.
constexpr EDM_Client kPlainClients[] = {eDM_Client_GUI, eDM_Client_CS, eDM_Client_QAT};
// The clients of a mask, in the order they are served.
constexpr EDM_Client kMaskOrder[] = {eDM_Client_GUI, eDM_Client_CS, eDM_Client_QLnk,
                                     eDM_Client_QAT};

const char* const kMissingBlock[eDM_Client_Count] = {
    "mGUINotifyInProgress!=NULL", "mCSNotifyInProgress!=NULL", "mQLnkNotifyInProgress!=NULL",
    "mQATNotifyInProgress!=NULL"};
} // namespace

DM_ClientNotifier::DM_ClientNotifier(DM_UpdateBlock* inGUIBlock, DM_UpdateBlock* inCSBlock,
                                     DM_UpdateBlock* inQLnkBlock, DM_UpdateBlock* inQATBlock)
    : mRuns(Plt_EnableThreadBarrier())
{
    mClients[eDM_Client_GUI].mBlock = inGUIBlock;
    mClients[eDM_Client_CS].mBlock = inCSBlock;
    mClients[eDM_Client_QLnk].mBlock = inQLnkBlock;
    mClients[eDM_Client_QAT].mBlock = inQATBlock;
}

inline bool DM_ClientNotifier::Write(Client& inClient, const void* inData, uint32_t inSize)
{
    if (inClient.mPipe == nullptr)
        return false;
    int32_t written = 0;
    return inClient.mPipe->Write(inData, static_cast<int32_t>(inSize), written, kWriteTimeout);
}

inline void DM_ClientNotifier::Notify(EDM_Client inClient, const void* inData, uint32_t inSize,
                                      uint32_t inPropertyID)
{
    Client& client = mClients[inClient];
    if (client.mPipe == nullptr)
        return;
    DM_UpdateBits* bits = client.mBlock ? client.mBlock->GetBits() : nullptr;
    if (bits == nullptr)
    {
        Cmn_Assert::FailedVerify(kMissingBlock[inClient], __FILE__, __LINE__);
        return;
    }
    // Only the change that sets the bit is written; the client clears it when it reads.
    if (bits->Set(inPropertyID - 1, true) && !Write(client, inData, inSize))
        bits->Set(inPropertyID - 1, false);
}

void DM_ClientNotifier::WriteRun()
{
    if (mRun.mCount == 0)
        return;
    const PlainRun run = mRun;
    mRun.mBits = 0;
    mRun.mCount = 0;
    for (EDM_Client client : kPlainClients)
    {
        Client& target = mClients[client];
        if (target.mPipe == nullptr)
            continue;
        DM_UpdateBits* bits = target.mBlock ? target.mBlock->GetBits() : nullptr;
        if (bits == nullptr)
        {
            for (uint32_t i = 0; i < run.mCount; ++i)
                Cmn_Assert::FailedVerify(kMissingBlock[client], __FILE__, __LINE__);
            continue;
        }
        // Claimed after every value of the run was written, so the client, which clears a bit
        // before it reads the value, sees each value at least as new as its change.
        const uint32_t before = bits->SetBitsOfWord(run.mWord, run.mBits);
        uint32_t messages[32];
        int32_t count = 0;
        for (uint32_t i = 0; i < run.mCount; ++i)
            if ((before & (1u << run.mOrder[i])) == 0)
                messages[count++] = run.mWord * 32 + run.mOrder[i] + 1;
        uint32_t unsent = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            i += target.mPipe->WriteWordsHeld(messages + i, count - i, kWriteTimeout);
            if (i < count && !Write(target, &messages[i], sizeof messages[i]))
                unsent |= 1u << ((messages[i] - 1) % 32);
        }
        if (unsent != 0)
            bits->ClearBitsOfWord(run.mWord, unsent);
    }
    // After the writes: another thread that finds the run empty finds its messages in the pipes.
    if (mRun.mCount == 0)
        mRunWaiting.store(false, std::memory_order_release);
}

void DM_ClientNotifier::WaitToUseRun()
{
    do
    {
        LeaveRun();
        while (mKeepOut.load(std::memory_order_acquire))
            std::this_thread::yield();
    } while (!EnterRun());
}

void DM_ClientNotifier::CloseRun()
{
    if (!mRuns)
        return;
    const RunUse use(*this);
    WriteRun();
}

void DM_ClientNotifier::WriteForeignRun()
{
    if (!mRuns || mBatchOwner.load(std::memory_order_relaxed) == nullptr ||
        !mRunWaiting.load(std::memory_order_acquire))
        return;
    const std::lock_guard lock(mForeignLock);
    // A nested call (a trace of a failed write) finds the run emptied and the batch's thread out.
    if (mKeepOuts++ == 0)
    {
        mKeepOut.store(true, std::memory_order_relaxed);
        Plt_BarrierAllThreads();
        while (mInRun.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    // The pipes stay: the batch's thread holds the batch lock, and keeps it while kept out.
    WriteRun();
    if (--mKeepOuts == 0)
        mKeepOut.store(false, std::memory_order_release);
}

inline bool DM_ClientNotifier::JoinOpenRun(const void* inData, uint32_t inSize,
                                           uint32_t inPropertyID)
{
    uint32_t index = 0;
    if (!RunIndex(inData, inSize, inPropertyID, index))
        return false;
    // No RunUse is open (the caller's condition): the marks alone.
    const bool joined = EnterRun() && (mRun.mCount == 0 || mRun.mWord == index / 32);
    if (joined)
        AppendToRun(index);
    LeaveRun();
    return joined;
}

void DM_ClientNotifier::SendNotification(const void* inData, uint32_t inSize, uint32_t inPropertyID)
{
    // Every change of a burst comes here: most join the batch's open run, for a few plain stores.
    if (!OwnsBatch() || !mRuns || mRunUses != 0 || !JoinOpenRun(inData, inSize, inPropertyID))
        SendNotificationApart(inData, inSize, inPropertyID);
}

void DM_ClientNotifier::SendNotificationApart(const void* inData, uint32_t inSize,
                                              uint32_t inPropertyID)
{
    if (OwnsBatch())
    {
        if (mRuns)
        {
            const RunUse use(*this);
            if (AddToRun(inData, inSize, inPropertyID))
                return;
            WriteRun();
        }
        for (EDM_Client client : kPlainClients)
            Notify(client, inData, inSize, inPropertyID);
        return;
    }
    WriteForeignRun();
    for (EDM_Client client : kPlainClients)
    {
        const std::lock_guard lock(mClients[client].mWriteLock);
        Notify(client, inData, inSize, inPropertyID);
    }
}

bool DM_ClientNotifier::SendWithHeader(uint32_t inHeader, const void* inValue, uint32_t inCount,
                                       uint32_t inClientMask)
{
    const uint32_t length = sizeof(inHeader) + inCount;
    DM_MessageBuffer buffer(length);
    char* message = buffer.Data();
    std::memcpy(message, &inHeader, sizeof(inHeader));
    if (inCount != 0)
        std::memcpy(message + sizeof(inHeader), inValue, inCount);
    return SendToClients(message, length, inClientMask);
}

void DM_ClientNotifier::SendForced(const void* inData, uint32_t inSize)
{
    const bool ownsBatch = OwnsBatch();
    if (ownsBatch)
        CloseRun();
    else
        WriteForeignRun();
    for (EDM_Client client : kPlainClients)
    {
        const WriteLock lock(mClients[client], ownsBatch);
        Write(mClients[client], inData, inSize);
    }
}

bool DM_ClientNotifier::SendToClients(const void* inBuffer, uint32_t inLength,
                                      uint32_t inClientMask)
{
    uint32_t header = 0;
    if (inLength >= sizeof header)
        std::memcpy(&header, inBuffer, sizeof header);
    const bool isText =
        inLength > sizeof header && (header & kNotification_TextBits) == kNotification_TextBits;
    bool result = false;
    const bool ownsBatch = OwnsBatch();
    if (ownsBatch)
        CloseRun();
    else
        WriteForeignRun();
    for (EDM_Client client : kMaskOrder)
    {
        if ((inClientMask & cDMClients[client].mMask) == 0)
            continue;
        const WriteLock lock(mClients[client], ownsBatch);
        if (isText && mClients[client].mHoldingTexts)
        {
            result = Hold(mClients[client], inBuffer, inLength);
            continue;
        }
        result = Write(mClients[client], inBuffer, inLength);
        // A text is read by a person, or ends a sync: it does not wait for the batch's end.
        if (isText && mClients[client].mPipe != nullptr && mBatches.load() > 0)
        {
            mClients[client].mPipe->ReleaseWrites();
            mClients[client].mPipe->HoldWrites();
        }
    }
    return result;
}

void DM_ClientNotifier::BeginBatch()
{
    mBatchLock.lock();
    if (mBatches.fetch_add(1) == 0)
    {
        HoldPipes(true);
        mBatchOwner.store(ThreadMark(), std::memory_order_relaxed);
    }
}

void DM_ClientNotifier::EndBatch()
{
    CloseRun();
    if (mBatches.fetch_sub(1) == 1)
    {
        mBatchOwner.store(nullptr, std::memory_order_relaxed);
        HoldPipes(false);
    }
    else
    {
        // An event served inside another (a save's pause between its parts, which runs the tick
        // too): its notifications go now, not when the outer event ends.
        HoldPipes(false);
        HoldPipes(true);
    }
    mBatchLock.unlock();
}

void DM_ClientNotifier::HoldPipes(bool inHold)
{
    for (Client& client : mClients)
    {
        std::lock_guard lock(client.mWriteLock);
        if (client.mPipe == nullptr)
            continue;
        if (inHold)
            client.mPipe->HoldWrites();
        else
            client.mPipe->ReleaseWrites();
    }
}

void DM_ClientNotifier::SetClientPipe(EDM_Client inClient, IPC_NamedPipe* inPipe)
{
    // Not under the writes of an open batch's thread, which take no lock.
    std::lock_guard batch(mBatchLock);
    CloseRunOfOwner();
    Client& client = mClients[inClient];
    std::lock_guard lock(client.mWriteLock);
    if (inPipe != nullptr && client.mBlock != nullptr)
        client.mBlock->ClearAll();
    // The pipe taken away sends what it held; the pipe given joins an open batch.
    if (client.mPipe != nullptr && client.mPipe != inPipe)
        client.mPipe->ReleaseWrites();
    if (inPipe != nullptr && mBatches.load() > 0)
        inPipe->HoldWrites();
    client.mPipe = inPipe;
}

void DM_ClientNotifier::HoldTexts(EDM_Client inClient)
{
    std::lock_guard batch(mBatchLock);
    SetClientPipe(inClient, nullptr);
    std::lock_guard lock(mClients[inClient].mWriteLock);
    mClients[inClient].mHoldingTexts = true;
}

void DM_ClientNotifier::SendHeldTexts(EDM_Client inClient)
{
    std::lock_guard batch(mBatchLock);
    CloseRunOfOwner();
    Client& client = mClients[inClient];
    std::lock_guard lock(client.mWriteLock);
    for (const std::string& text : client.mHeldTexts)
        Write(client, text.data(), static_cast<uint32_t>(text.size()));
    if (client.mTextsBeyondHold != 0)
        Cmn_Trace("%u more texts for the %s were dropped while it was not in sync.\n",
                  client.mTextsBeyondHold, cDMClients[inClient].mName);
    EndHold(client);
}

void DM_ClientNotifier::DropHeldTexts(EDM_Client inClient)
{
    std::lock_guard batch(mBatchLock);
    CloseRunOfOwner();
    Client& client = mClients[inClient];
    std::lock_guard lock(client.mWriteLock);
    const size_t dropped = client.mHeldTexts.size() + client.mTextsBeyondHold;
    if (dropped != 0)
        Cmn_Trace("%zu texts for the %s were dropped: it went before it was in sync.\n", dropped,
                  cDMClients[inClient].mName);
    EndHold(client);
}

bool DM_ClientNotifier::Hold(Client& ioClient, const void* inData, uint32_t inSize)
{
    if (ioClient.mHeldTexts.size() >= cMaxHeldTexts)
    {
        ++ioClient.mTextsBeyondHold;
        return false;
    }
    ioClient.mHeldTexts.emplace_back(static_cast<const char*>(inData), inSize);
    return true;
}

void DM_ClientNotifier::EndHold(Client& ioClient)
{
    ioClient.mHoldingTexts = false;
    ioClient.mHeldTexts.clear();
    ioClient.mHeldTexts.shrink_to_fit();
    ioClient.mTextsBeyondHold = 0;
}

IPC_NamedPipe* DM_ClientNotifier::GetClientPipe(EDM_Client inClient)
{
    std::lock_guard lock(mClients[inClient].mWriteLock);
    return mClients[inClient].mPipe;
}
