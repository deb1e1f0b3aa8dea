// The packets that came back on one receive tag, oldest first. Its event is set exactly while the
// queue holds a packet, so that a reader can wait for one.
#pragma once

#include "Mixcore/MixEngine/HostPortProtocol/HostPortPacket.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include <deque>

class HostPortReceiveQueue
{
public:
    HostPortReceiveQueue() = default;
    HostPortReceiveQueue(const HostPortReceiveQueue&) = delete;
    HostPortReceiveQueue& operator=(const HostPortReceiveQueue&) = delete;

    // Throws std::bad_alloc when there is no room, with the queue as it was.
    void Push(const HostPortPacket& inPacket);
    // Takes the oldest packet; false when there is none.
    bool Pop(HostPortPacket& outPacket);
    LST_Event& GetEvent() { return mNotEmpty; }

private:
    LST_CriticalSection mLock;
    LST_Event mNotEmpty{true, false};
    std::deque<HostPortPacket> mPackets;
};
