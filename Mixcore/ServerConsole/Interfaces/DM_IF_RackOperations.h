// What a caller that works on the plug-in rack as the user does may ask of the server console,
// beside the rack-slot properties: moving a plug-in to another slot, entering and leaving config
// mode, and a tap of the tap tempo. Each runs on the data model's event-manager thread; the server
// console implements it.
#pragma once

#include <cstdint>

class DM_SharedConsole;

class DM_IF_RackOperations
{
public:
    // The console whose rack slots these are, for reading its properties.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // Moves (inMove) or copies the plug-in of rack slot inSrcSlot (1-100) into inDstSlot
    // (DM_ServerConsole::MoveRackEffect); false for a bad slot or an empty source.
    virtual bool MoveRackEffect(bool inMove, int32_t inSrcSlot, int32_t inDstSlot) = 0;
    // Ends pending selections and edit modes and stores the config-mode flag; the flag before.
    virtual bool CancelEditModes(bool inConfigMode) = 0;
    // One press of the tap-tempo key.
    virtual void TapTempo() = 0;

protected:
    ~DM_IF_RackOperations() = default;
};
