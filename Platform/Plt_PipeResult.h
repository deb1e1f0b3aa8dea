// What a call of a message pipe (Plt_Pipe.h) reports.
#pragma once

#include <cstdint>

enum EPlt_PipeResult : int32_t
{
    ePlt_Pipe_Ok,
    ePlt_Pipe_Pending,   // nothing to take yet: no client waiting, no message, no server (errno)
    ePlt_Pipe_Timeout,   // the time ran out
    ePlt_Pipe_Cancelled, // the pipe's cancel was set while waiting
    ePlt_Pipe_TooLong,   // the message was longer than the buffer and is dropped; the rest stays
    ePlt_Pipe_Refused,   // the peer belongs to another user and was closed (errno EACCES)
    ePlt_Pipe_Closed,    // not connected, or the peer has gone (errno)
    ePlt_Pipe_Error,     // a system error (errno)
};

// Who was at the other end of a refused connection.
struct Plt_PipePeer
{
    int32_t mPid = 0;
    uint32_t mUid = 0;
};
