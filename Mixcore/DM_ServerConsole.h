// The data model's console: the shared console object, which every client reads at the start of
// the block "Kestro Shared Memory - Data Model Data", followed by what only the data model keeps.
#pragma once

#include "Mixcore/Public/DM_SharedConsole.h"

class DM_ServerConsole : public DM_SharedConsole
{
public:
    DM_ServerConsole() : DM_SharedConsole(nullptr) {}

    // Creates the block and builds the console at the start of its user data; null when the block
    // cannot be created. A console that cannot make its own blocks throws, as its constructor does.
    // inHoldAccess leaves the block's access mutex held, for a caller that fills the console
    // further before clients may open it; the caller then releases it.
    static DM_ServerConsole* CreateInBlock(IPC_SharedMemory& inOutBlock, bool inHoldAccess = false);

    // Counted property changes since the console was built; the auto-saver compares it with the
    // count it saved last.
    uint32_t mChangeCounter = 0;
};

// The user data of the block: the whole server console, of which clients read the shared part.
inline constexpr uint32_t cDataModelDataSize = sizeof(DM_ServerConsole);
