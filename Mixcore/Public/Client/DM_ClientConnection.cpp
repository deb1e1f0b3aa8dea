/*
 * Keeps a client's mapped update block and its request pipe. Opening and connecting may be
 * retried, and both return at once when already done. Held requests stay in the pipe until the
 * outermost release, or until a wait of the thread sends them through FlushHeld.
 */
#include "Mixcore/Public/Client/DM_ClientConnection.h"

#include "Mixcore/Public/Client/DM_ValueChangedReader.h"
#include "Platform/Plt_Wait.h"

namespace
{
constexpr uint32_t kClientReconnectRate = 50;
// A request waits this long at most while the pipe's queue is full.
constexpr uint32_t kSendBound = 5000;
} // namespace

DM_ClientConnection::DM_ClientConnection(EDM_Client inClient)
    : mClient(inClient), mBlock(cDMClients[inClient].mUpdateBlock),
      mRequests(eReconnectMode_OnDemand, kClientReconnectRate)
{
    mRequests.InitClient(cDMClients[inClient].mRequestPipe, cRequestPipeBufferSize);
}

bool DM_ClientConnection::OpenUpdateBlock()
{
    if (mBits != nullptr)
        return true;
    // mBits stays null on failure, so the next call tries again.
    if (!mBlock.Open(false) || mBlock.GetUserDataSize() < cUpdateBlockSize)
        return false;
    mBits = static_cast<DM_UpdateBits*>(mBlock.GetUserDataPtr());
    return true;
}

bool DM_ClientConnection::ServeReplies(DM_ValueChangedReader& inReader)
{
    const DM_ClientNames& names = cDMClients[mClient];
    return inReader.InitServer(names.mReplyPipe, names.mReplyBufferSize);
}

bool DM_ClientConnection::ConnectRequests(uint32_t inMilliseconds)
{
    return mRequests.IsConnected() || mRequests.Connect(inMilliseconds);
}

void DM_ClientConnection::HoldRequests()
{
    if (mHolds++ > 0)
        return;
    mRequests.HoldWrites();
    Plt_SetWaitFlush(&FlushHeld, this);
}

void DM_ClientConnection::ReleaseRequests()
{
    // A release without a hold leaves the count at 0; with two nested holds, the first release
    // only takes it from 2 to 1.
    if (mHolds <= 0 || --mHolds > 0)
        return;
    Plt_SetWaitFlush(nullptr, nullptr);
    mRequests.ReleaseWrites();
}

void DM_ClientConnection::FlushHeld(void* inConnection)
{
    IPC_NamedPipe& requests = static_cast<DM_ClientConnection*>(inConnection)->mRequests;
    requests.ReleaseWrites();
    // Held again because the scope is still open: mHolds has not changed, and later requests go on
    // being packed.
    requests.HoldWrites();
}

bool DM_ClientConnection::Send(const void* inData, int32_t inSize)
{
    int32_t written = 0;
    return mRequests.Write(inData, inSize, written, kSendBound);
}
