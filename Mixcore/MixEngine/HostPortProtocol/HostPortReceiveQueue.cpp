/*
 * Passes packets between threads in arrival order, setting and resetting the event under the same
 * lock as the deque so that the two agree.
 */
#include "Mixcore/MixEngine/HostPortProtocol/HostPortReceiveQueue.h"

void HostPortReceiveQueue::Push(const HostPortPacket& inPacket)
{
    LST_Lock lock(mLock, true);
    mPackets.push_back(inPacket);
    if (mPackets.size() == 1)
        mNotEmpty.Set();
}

bool HostPortReceiveQueue::Pop(HostPortPacket& outPacket)
{
    LST_Lock lock(mLock, true);
    if (mPackets.empty())
        return false;
    outPacket = mPackets.front();
    mPackets.pop_front();
    if (mPackets.empty())
        mNotEmpty.Reset();
    return true;
}
