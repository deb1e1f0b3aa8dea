// What the data model's start-up and shutdown ask of the effect side: the effect-type catalogue
// and the rack it makes (published as gFXRack), the built-in processing pages, the pipe from the
// plug-in host and the rack's on switch.
#pragma once

#include <cstdint>
#include <functional>

class FX_IF_RackHardware;
class FX_Mgr;
class FX_Rack;
class IF_EventHandler;
class IPC_NamedPipe;

// One page of controls that the data model watches in a plug-in: its kind (four characters, the
// first in the most significant byte), the number of controls in the page, and three values of
// the kind that the plug-in host interprets.
struct FX_EffectPageSpec
{
    uint32_t mTypeID;
    int32_t mNumbers[4];

    int32_t GetNumberControlsInPage() const { return mNumbers[0]; }
    bool operator==(const FX_EffectPageSpec&) const = default;
};
static_assert(sizeof(FX_EffectPageSpec) == 20);

// The page of a plug-in's one control that scripts target ('PgTL'): its pages are the plug-in's
// controls, one each, so a page number is a control number.
inline constexpr FX_EffectPageSpec cFX_SingleControlPageSpec{0x5067544C, {1, 6, 31, 0}};

class FX_IF_EffectManager
{
public:
    virtual ~FX_IF_EffectManager() = default;

    // Creates the catalogue; false when it could not be made.
    virtual bool CreateManager() = 0;
    // Creates the rack through the catalogue, on the mix engine the hardware stands for, and
    // publishes it in gFXRack; false when none.
    virtual bool CreateRack(FX_IF_RackHardware& inHardware) = 0;
    // The catalogue and the rack once made, else null.
    virtual FX_Mgr* GetManager() = 0;
    virtual FX_Rack* GetRack() = 0;
    // Hands the rack the built-in processing pages; it makes one page observer per spec.
    virtual void CreateEffectPageObservers(const FX_EffectPageSpec* inSpecs, int32_t inCount) = 0;
    // The rack's pipe from the plug-in host, for the event manager; null when there is none.
    virtual IF_EventHandler* GetFromPaliskPipe() = 0;
    // The rack's pipe to the plug-in host, whose writes a step of a client's requests holds;
    // null when there is none.
    virtual IPC_NamedPipe* GetToPaliskPipe() = 0;
    // Asks the rack to switch on or off; whether it is on afterwards.
    virtual bool SetRackOn(bool inOn) = 0;
    // What ends the program when the plug-in host asks the data model to terminate.
    virtual void SetTerminateHandler(std::function<void()> inTerminate) = 0;
};

FX_IF_EffectManager& FX_GetEffectManager();
