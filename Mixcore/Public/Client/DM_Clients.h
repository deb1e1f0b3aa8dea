// The client programs of the data model: the GUI, the control-surface program, the link program and
// the automatic-test program. Each meets the data model over a pair of pipes (requests up, change
// notifications down) and one update block, and is named in client masks by one bit. Both sides
// compile these names, so a client finds exactly what the data model made.
#pragma once

#include "LSCmn/Cmn_BitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <cstdint>

enum EDM_Client : int32_t
{
    eDM_Client_GUI = 0,
    eDM_Client_CS = 1,
    eDM_Client_QLnk = 2,
    eDM_Client_QAT = 3,
    eDM_Client_Count = 4,
};

struct DM_ClientNames
{
    const char* mRequestPipe; // the client writes, the data model serves
    const char* mReplyPipe;   // the data model writes, the client serves
    const char* mUpdateBlock;
    int32_t mReplyBufferSize; // what the data model may queue toward the client
    uint32_t mMask;           // the client's bit in a client mask
    const char* mName;        // for traces
};

inline constexpr DM_ClientNames cDMClients[eDM_Client_Count] = {
    {"Kestro Pipe GUI->DM", "Kestro Pipe DM->GUI", "Kestro Shared Memory - GUI Update", 144000,
     kClientMask_GUI, "GUI"},
    {"Kestro Pipe CS->DM", "Kestro Pipe DM->CS", "Kestro Shared Memory - CS Update", 4096,
     kClientMask_ControlSurface, "control surface"},
    {"Kestro Pipe QLNK->DM", "Kestro Pipe DM->QLNK", "Kestro Shared Memory - QLnk Update", 4096,
     kClientMask_Link, "link program"},
    {"Kestro Pipe QAT->DM", "Kestro Pipe DM->QAT", "Kestro Shared Memory - TolvaAutoTest Update",
     4096, kClientMask_AutoTest, "automatic-test program"}};

// What every request pipe of the data model takes in and out.
inline constexpr int32_t cRequestPipeBufferSize = 144000;

// An update block: one bit per property, bit n - 1 for property ID n. The data model sets a bit
// when it writes a plain notification and writes one only when the bit was clear; the client
// clears the bit before it reads the value. Both change the words by atomic read-modify-write.
using DM_UpdateBits = Cmn_BitMask<DM_PropertyBase::cMaxNumberProperties>;
// The user data of each block.
inline constexpr uint32_t cUpdateBlockSize = 4500;
static_assert(sizeof(DM_UpdateBits) == cUpdateBlockSize);

// Clears every bit, word by word, each word atomically: the other side may be changing bits.
void DM_ClearUpdateBits(DM_UpdateBits& inOutBits);
