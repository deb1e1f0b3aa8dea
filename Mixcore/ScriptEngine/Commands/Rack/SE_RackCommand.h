// What the rack and plug-in commands share: the effect side they reach (the effect-type catalogue,
// the rack and the script's page observer, each of which may be missing), the rack numbers of
// their arguments and the names of the slot states.
#pragma once

#include "Mixcore/FXMgr/FX_EffectPageObserver.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_RackNumbers.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

#include <cstdint>

inline constexpr const char* cSE_RackCategory = "Rack & Plug-In";

// The warnings of a rack number that names no usable slot.
enum ESE_RackNumberWarning
{
    eSE_RackNumberWarning_Setter,      // "Invalid rack position: %d"
    eSE_RackNumberWarning_Query,       // "Effect position %d is not valid."
    eSE_RackNumberWarning_Source,      // "Invalid source rack position: %d"
    eSE_RackNumberWarning_Destination, // "Invalid destination rack position: %d"
};
// Warns of the rack number.
void SE_WarnRackNumber(ESE_RackNumberWarning inWarning, int32_t inNumber);

// The page spec of the page observer that scripts target, one control per page.
inline constexpr const FX_EffectPageSpec& SE_ScriptEffectPageSpec = cFX_SingleControlPageSpec;

// The effect-type catalogue and the rack; none before start-up made them.
FX_IF_Mgr* SE_GetEffectManager();
FX_Rack* SE_GetRack();
// The rack's observer of the script's page, kept once found; none (after the failed verification
// "gFXRack != 0" when there is no rack) without it.
FX_IF_EffectPageObserver* SE_GetEffectPageObserver();
// The name a slot state is given to scripts ("Ready" .. "Waiting"); none outside 0 to 11.
const char* SE_GetEffectStateName(int32_t inState);

class SE_RackCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;

protected:
    // The rack slot of the rack number that argument #inIndex evaluates to; 0 after the warning,
    // which shows the number.
    int32_t Slot(uint32_t inIndex,
                 ESE_RackNumberWarning inWarning = eSE_RackNumberWarning_Setter) const;
};
