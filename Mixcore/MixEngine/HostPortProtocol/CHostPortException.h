// A failure of the host-port protocol with one DSP: thrown by value, caught by the threads that
// drive the DSPs and by the data model's event thread.
#pragma once

#include <cstdint>

enum EHostPortError : int32_t
{
    eHostPortError_GetMemPacketSize = 0, // a memory-read reply has the wrong size
    eHostPortError_DataFail = 1,         // a word could not be read from the port
    eHostPortError_PutTimeout = 2,       // a packet did not fit the transmit FIFO in time
    eHostPortError_GotTimeout = 3,       // no reply in time where that is an error
    eHostPortError_RxTag = 4,            // no receive tag became free in time
    eHostPortError_Disabled = 5,         // the device has been turned off
    eHostPortError_TestException = 6,
    eHostPortError_IdlePort = 7, // no reply in time where that is normal
};

class CHostPortException
{
public:
    CHostPortException(EHostPortError inKind, int32_t inNode) : mKind(inKind), mNode(inNode) {}

    EHostPortError GetKind() const { return mKind; }
    int32_t GetNode() const { return mNode; }
    const char* GetKindName() const { return GetKindName(mKind); }
    // The name of a kind; "Unknown" outside 0 to 7.
    static const char* GetKindName(int32_t inKind)
    {
        static constexpr const char* kNames[] = {"GetMemPacketSize", "DataFail", "PutTimeout",
                                                 "GotTimeout",       "RxTag",    "Disabled",
                                                 "TestException",    "IdlePort"};
        return inKind >= 0 && inKind < 8 ? kNames[inKind] : "Unknown";
    }

private:
    EHostPortError mKind;
    int32_t mNode;
};
static_assert(sizeof(CHostPortException) == 8);
