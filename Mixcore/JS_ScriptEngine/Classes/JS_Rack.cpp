/*
 * Answers script calls that concern the rack as a whole. A method takes its arguments from the
 * JS_Call, then reads the rack or the effect catalogue, posts a request on the shared console, or
 * builds another script object, and puts any result back into the same JS_Call. Returning false
 * fails the script's call, whereas a missing rack gives a zero or empty answer, or no action, and
 * still succeeds. WaitForRackState is the one call that holds the script, handing the turn to the
 * event manager between its looks at the rack.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Rack.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Effect.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_Startel.h"

namespace
{
// The number in an entry agrees with the count its method passes to CheckCount, where the method
// makes that check, so the two must be changed together.
constexpr JS_FunctionDef cRackFunctions[] = {
    {"GetRackSlot", &JS_Rack::GetRackSlot, 1},
    {"GetNthEffect", &JS_Rack::GetNthEffect, 1},
    {"GetEffectTypeCount", &JS_Rack::GetEffectTypeCount, 0},
    {"GetRackSize", &JS_Rack::GetRackSize, 0},
    {"GetRackState", &JS_Rack::GetRackState, 0},
    {"WaitForRackState", &JS_Rack::WaitForRackState, 1},
    {"TurnOnOff", &JS_Rack::TurnOnOff, 1},
    {"FindEffect", &JS_Rack::FindEffect, 3},
    {"DisplayEffect", &JS_Rack::DisplayEffect, 1},
    {"GetDisplayedEffect", &JS_Rack::GetDisplayedEffect, 0},
    {"ZoomEffect", &JS_Rack::ZoomEffect, 1},
    {"ClearRack", &JS_Rack::ClearRack, 0},
};

// The length passed to GetName when FindEffect compares a catalogue name with the script's.
constexpr int32_t cFoundEffectNameLength = 31;

// What a Rack call needs: the object's marker and the console; none (the call fails without a
// word) on another object.
DM_SharedConsole* RackConsole(const JS_Call& inCall)
{
    if (inCall.GetThis<JS_Rack::Record>() == nullptr)
        return nullptr;
    return DM_SharedConsole::GetConsole();
}

// The names scripts read of the rack states 0 to 10; the reconnecting state has none.
constexpr const char* cRackStateNames[] = {"ready",
                                           "busy",
                                           "busyPending",
                                           "off",
                                           "hardwareNotPresent",
                                           "cantStartPalisk",
                                           "paliskConstructing",
                                           nullptr,
                                           "paliskDestructing",
                                           "paliskConnectionLost",
                                           "paliskDied"};

// What WaitForRackState waits for: one state, or any active or any inactive one.
struct RackTarget
{
    enum EKind : int32_t
    {
        eKind_State,
        eKind_Active,
        eKind_Inactive,
    };
    EKind mKind = eKind_State;
    // Meaningful for eKind_State alone; the other two kinds leave it 0 and RackTargetReached does
    // not look at it for them.
    int32_t mState = 0;
};

// The word's target: "Ready" whole, the others by their beginnings, case ignored.
bool RackTargetOf(const Cmn_String& inWord, RackTarget& outTarget)
{
    struct Beginning
    {
        const char* mText;
        int32_t mState;
    };
    // The first match wins, but no text here is the beginning of another, so the order does not
    // matter. "PaliskConnectionLost", for example, parts from "PaliskConst" at the tenth letter,
    // 'n' against 's', and goes on to "PaliskConne". A shorter entry such as "PaliskCon" would
    // catch both words.
    constexpr Beginning cBeginnings[] = {
        {"Busy", eFX_RackState_BusyPending},
        {"Off", eFX_RackState_Off},
        {"HardwareNot", eFX_RackState_HardwareNotPresent},
        {"CantStartP", eFX_RackState_CantStartPalisk},
        {"PaliskConst", eFX_RackState_PaliskConstructing},
        {"PaliskRec", eFX_RackState_PaliskReconnecting},
        {"PaliskDes", eFX_RackState_PaliskDestructing},
        {"PaliskConne", eFX_RackState_PaliskConnectionLost},
        {"PaliskDied", eFX_RackState_PaliskDied},
    };
    if (inWord.Compare("Ready", false) == 0)
    {
        outTarget = {RackTarget::eKind_State, eFX_RackState_Ready};
        return true;
    }
    for (const Beginning& beginning : cBeginnings)
        if (inWord.BeginsWith(beginning.mText, false))
        {
            outTarget = {RackTarget::eKind_State, beginning.mState};
            return true;
        }
    // These two words name a group of states, so they carry no state number. On any other word the
    // function returns false with outTarget untouched.
    if (inWord.BeginsWith("Act", false))
        outTarget = {RackTarget::eKind_Active, 0};
    else if (inWord.BeginsWith("Inact", false))
        outTarget = {RackTarget::eKind_Inactive, 0};
    else
        return false;
    return true;
}

// Active and inactive are exact opposites through FX_IsRackWorking, so a given state meets one of
// them and not the other. A target of one state needs an equal number.
bool RackTargetReached(const RackTarget& inTarget, int32_t inState)
{
    switch (inTarget.mKind)
    {
    case RackTarget::eKind_Active:
        return FX_IsRackWorking(inState);
    case RackTarget::eKind_Inactive:
        return !FX_IsRackWorking(inState);
    case RackTarget::eKind_State:
        break;
    }
    return inState == inTarget.mState;
}
} // namespace

const JS_ClassDef JS_Rack::cClass = {"Rack", &JS_Rack::Constructor, cRackFunctions, {}};
namespace
{
// Its construction during static initialization hands the class over for registration. cClass is
// defined above it in the same source file and is therefore initialized first.
const JS_ClassRegistrar sRackRegistration(JS_Rack::cClass);
} // namespace

// The cast gives null both when no rack exists and when the object is not an FX_Rack, so callers
// test the result before use.
FX_Rack* JS_Rack::GetRack()
{
    return dynamic_cast<FX_Rack*>(gFXRack);
}

bool JS_Rack::Constructor(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new Record);
}

// Passes the number on to the RackSlot constructor, which stores it unchecked. A bad position
// therefore shows up later, in the calls made on the RackSlot.
bool JS_Rack::GetRackSlot(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::GetRackSlot", 1))
        return false;
    return ioCall.Construct(JS_RackSlot::cClass, {ioCall.GetInt(0)}, "Rack::GetRackSlot",
                            "RackSlot");
}

bool JS_Rack::GetNthEffect(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::GetNthEffect", 1))
        return false;
    return ioCall.Construct(JS_Effect::cClass, {ioCall.GetInt(0)}, "Rack::GetNthEffect", "Effect");
}

// Without a catalogue the count is 0, so a script's loop over the types does nothing.
bool JS_Rack::GetEffectTypeCount(JS_Call& ioCall)
{
    if (RackConsole(ioCall) == nullptr)
        return false;
    ioCall.SetInt(gFXMgr != nullptr ? gFXMgr->GetNumberEffectTypes() : 0);
    return true;
}

bool JS_Rack::GetRackSize(JS_Call& ioCall)
{
    if (RackConsole(ioCall) == nullptr)
        return false;
    const FX_Rack* rack = GetRack();
    ioCall.SetInt(rack != nullptr ? rack->GetNumberSlots() : 0);
    return true;
}

// Turns the state number into its script name. A state without a name, or a missing rack, trips
// Cmn_VERIFY and leaves the text empty, yet the call itself succeeds.
bool JS_Rack::GetRackState(JS_Call& ioCall)
{
    if (RackConsole(ioCall) == nullptr)
        return false;
    const FX_Rack* rack = GetRack();
    Cmn_String name;
    if (Cmn_VERIFY(rack != nullptr))
    {
        const int32_t state = rack->GetRackState();
        // The undefined state is tested by itself, ahead of the table; the bounds and null tests
        // then guard the table lookup for the other values.
        if (state == eFX_RackState_Undefined)
            name = "undefined";
        else if (state >= 0 && state < int32_t(std::size(cRackStateNames)) &&
                 cRackStateNames[state] != nullptr)
            name = cRackStateNames[state];
        else
            Cmn_VERIFY(false);
    }
    ioCall.SetText(name);
    return true;
}

// Blocks the script until the rack reaches the state the word names. There is no time limit: the
// wait ends when the target is met, when there is no rack, or when CheckStopOrPause returns false,
// which fails the call. Stand-alone it returns before the word is read, so even an unknown word
// succeeds there.
bool JS_Rack::WaitForRackState(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::WaitForRackState", 1) || RackConsole(ioCall) == nullptr)
        return false;
    // Stand-alone, no plug-in host ever changes the rack's state.
    if (LS_Startel::IsStandAlone())
        return true;
    const Cmn_String word = ioCall.GetText(0);
    RackTarget target;
    if (!RackTargetOf(word, target))
    {
        JS_Trace("Target Active state not recognized: '%s'\n", word.c_str());
        return false;
    }
    // The rack is fetched again after each yield, because the event manager may have replaced or
    // removed it meanwhile; a pointer kept across the yield could be stale. A rack that has gone
    // ends the wait as a success.
    for (const FX_Rack* rack = GetRack();
         rack != nullptr && !RackTargetReached(target, rack->GetRackState()); rack = GetRack())
    {
        gJS_ScriptEngine.YieldToEventManager();
        if (!gJS_ScriptEngine.CheckStopOrPause())
            return false;
    }
    return true;
}

// Switches the rack directly and not through a console request. Any non-zero number means on, and
// without a rack nothing happens.
bool JS_Rack::TurnOnOff(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::TurnOnOff", 1) || RackConsole(ioCall) == nullptr)
        return false;
    if (FX_Rack* rack = GetRack())
        rack->SetRackOn(ioCall.GetInt(0) != 0);
    return true;
}

// Looks for the first type whose name, case ignored, and input and output counts all match. The
// script receives an Effect object either way; one built with number 0 stands for no match.
bool JS_Rack::FindEffect(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::FindEffect", 3) || RackConsole(ioCall) == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    const int32_t inputs = ioCall.GetInt(1);
    const int32_t outputs = ioCall.GetInt(2);
    int32_t found = 0;
    const int32_t count = gFXMgr != nullptr ? gFXMgr->GetNumberEffectTypes() : 0;
    // Type numbers start at 1, which leaves 0 free to mean not found and lets the loop stop at the
    // first hit.
    for (int32_t n = 1; n <= count && found == 0; ++n)
    {
        const FX_IF_EffectType* type = gFXMgr->GetNthEffectType(n);
        if (type != nullptr && type->GetName(cFoundEffectNameLength).Compare(name, false) == 0 &&
            type->GetNumberInputs() == inputs && type->GetNumberOutputs() == outputs)
            found = n;
    }
    return ioCall.Construct(JS_Effect::cClass, {found}, "Rack::FindEffect", "Effect");
}

bool JS_Rack::DisplayEffect(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::DisplayEffect", 1))
        return false;
    DM_SharedConsole* console = RackConsole(ioCall);
    if (console == nullptr)
        return false;
    const int32_t position = ioCall.GetInt(0);
    // 0 is accepted as well as the positions up to the console's maximum. A number outside that
    // range is dropped without failing the call.
    if (position >= 0 && position <= cMaxNumberRackEffects)
        console->mSelectedRackSlot.RequestSetValue(position);
    return true;
}

bool JS_Rack::GetDisplayedEffect(JS_Call& ioCall)
{
    const DM_SharedConsole* console = RackConsole(ioCall);
    if (console == nullptr)
        return false;
    ioCall.SetInt(console->mSelectedRackSlot.GetValue());
    return true;
}

bool JS_Rack::ZoomEffect(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Rack::ZoomEffect", 1))
        return false;
    DM_SharedConsole* console = RackConsole(ioCall);
    if (console == nullptr)
        return false;
    DM_RackPlugInWindowIsShowing(*console).RequestSetValue(ioCall.GetBool(0));
    return true;
}

// Success means that the request was made; the rack's own state is not looked at here.
bool JS_Rack::ClearRack(JS_Call& ioCall)
{
    DM_SharedConsole* console = RackConsole(ioCall);
    if (console == nullptr)
        return false;
    // The command that clears every rack position.
    console->mCommanders[0].RequestSetValue(DM_Command{26, 2, {0, 0, 0}});
    return true;
}
