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

// The page of the script's observer holds one control: the control of the page is always 1.
inline constexpr int32_t cSE_PageControl = 1;

// The page spec of the page observer that scripts target, one control per page.
inline constexpr const FX_EffectPageSpec& SE_ScriptEffectPageSpec = cFX_SingleControlPageSpec;

// The effect-type catalogue and the rack; none before start-up made them.
FX_IF_Mgr* SE_GetEffectManager();
FX_Rack* SE_GetRack();
// The rack's observer of the script's page; none (after the failed verification "gFXRack != 0"
// when there is no rack) without it. Asked of the rack each time: a restart of the rack (or a
// test's next rack) must never leave a command holding an observer that is gone.
FX_IF_EffectPageObserver* SE_GetEffectPageObserver();
// The same without the verification, for letting go of the observer.
FX_IF_EffectPageObserver* SE_FindEffectPageObserver();
// The name a slot state is given to scripts ("Ready" .. "Waiting"); none outside 0 to 11.
const char* SE_GetEffectStateName(int32_t inState);

// States 0 to 2 (ready and busy) are active, taken as unsigned: the undefined state is not.
inline bool SE_IsRackActiveState(int32_t inRackState)
{
    return static_cast<uint32_t>(inRackState) < eFX_RackState_Off;
}

// What a wait for a rack state waits for, from the state's word: "Ready" exactly, a state by the
// beginning of its name ("Busy" waits for a busy rack with a change pending, state 2), or any
// active ("Act...") or inactive ("Inact...") state. Letter case does not count.
class SE_RackStateTarget
{
public:
    // False, after the warning "Target Active state not recognized: '%s'", for any other word.
    bool Parse(const Cmn_String& inWord);
    bool IsReachedBy(int32_t inRackState) const;

private:
    int32_t mState = eFX_RackState_Ready;
    bool mExactState = true;
    bool mExpectActive = false;
};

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

// A command that waits for the plug-in host's answers through the script's page observer: it is
// the observer's one receiver while it waits, and lets go when it finishes, is reset or goes. The
// notifications only move the deadline; the engine's next call finishes the command.
class SE_EffectPageCommand : public SE_RackCommand, public FX_IF_EffectPageObserverNotification
{
public:
    using SE_RackCommand::SE_RackCommand;
    ~SE_EffectPageCommand() override { StopListening(); }

    void PageChanged(int32_t, int32_t, int32_t) override {}
    void ControlChanged(int32_t, int32_t, int32_t, const Cmn_String&, const Cmn_String&) override {}
    void RequestSent() override {}
    void PageUpdated() override {}

protected:
    // A deadline of 1 lies in the past: a notification that ends the wait sets it.
    static constexpr uint64_t cWaitEnded = 1;

    void Listen(FX_IF_EffectPageObserver& ioObserver);
    // Removes this command as the receiver, leaving any other receiver in place.
    void StopListening();
    // Now later than a deadline that is set.
    static bool IsPast(uint64_t inDeadline);
    static uint64_t Now();

private:
    bool mListening = false;
};
