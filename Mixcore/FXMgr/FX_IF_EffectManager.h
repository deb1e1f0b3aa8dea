// What the data model's start-up and shutdown ask of the effect side: the effect-type catalogue
// and the rack it makes (published as gFXRack), the built-in processing pages, the pipe from the
// plug-in host and the rack's on switch.
#pragma once

#include <cstdint>

class IF_EventHandler;

// The key of one built-in processing page: its type code (four characters, the first in the most
// significant byte) and four numbers of the effect side.
struct FX_EffectPageKey
{
    uint32_t mTypeID;
    int32_t mNumbers[4];
};
static_assert(sizeof(FX_EffectPageKey) == 20);

class FX_IF_EffectManager
{
public:
    virtual ~FX_IF_EffectManager() = default;

    // Creates the catalogue; false when it could not be made.
    virtual bool CreateManager() = 0;
    // Creates the rack through the catalogue and publishes it in gFXRack; false when none.
    virtual bool CreateRack() = 0;
    // Hands the rack the built-in processing pages; it makes one page observer per key.
    virtual void SetEffectPageKeys(const FX_EffectPageKey* inKeys, int32_t inCount) = 0;
    // The rack's pipe from the plug-in host, for the event manager; null when there is none.
    virtual IF_EventHandler* GetFromPaliskPipe() = 0;
    // Asks the rack to switch on or off; whether it is on afterwards.
    virtual bool SetRackOn(bool inOn) = 0;
};

FX_IF_EffectManager& FX_GetEffectManager();
