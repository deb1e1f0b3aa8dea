// The update blocks: one shared block per client program, one bit per property (ID n is bit
// n - 1), set by the data model when it has told that client of a change and cleared by the
// client once it has read the value; so a burst of changes to one property costs one message per
// client. Both processes change the words only by atomic read-modify-write.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Client/DM_Clients.h"

#include <cstdint>

class DM_UpdateBlock
{
public:
    explicit DM_UpdateBlock(const char* inName) : mBlock(inName) {}
    DM_UpdateBlock(const DM_UpdateBlock&) = delete;
    DM_UpdateBlock& operator=(const DM_UpdateBlock&) = delete;

    // Creates the block with every bit clear and then lets clients open it; false (reported)
    // when it cannot be created. A block whose words are not 4-byte aligned is a fatal report.
    bool Create();
    // Null until created.
    DM_UpdateBits* GetBits() const { return mBits; }
    // A client that starts afresh starts from a clear block.
    void ClearAll();

private:
    IPC_SharedMemory mBlock;
    DM_UpdateBits* mBits = nullptr;
};

// The four blocks, created in client order.
class DM_UpdateBlocks
{
public:
    DM_UpdateBlocks();
    // False when a block cannot be created; those made so far stay.
    bool Create();
    DM_UpdateBlock& Get(EDM_Client inClient) { return mBlocks[inClient]; }

private:
    DM_UpdateBlock mBlocks[eDM_Client_Count];
};
