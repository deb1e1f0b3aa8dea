// The rack read and changed slot by slot: its size and the effect-type catalogue, a slot's state,
// type, bypass and active switch, the effect on display and moving an effect. Changes are requested
// on the console's rack-slot properties, whose behaviours tell the rack as the GUI's requests do;
// reads ask the rack itself, which knows what the plug-in host runs.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_RackOperations.h"

namespace
{
// The command GetEffectTypeCount and the operation EffectTypeCount both answer through this
// helper. Without an effect manager the catalogue counts as empty, so a script that loops from 1
// to the count does nothing instead of failing.
int32_t NumberEffectTypes()
{
    const FX_IF_Mgr* manager = SE_GetEffectManager();
    return manager ? manager->GetNumberEffectTypes() : 0;
}

// The state name of rack number inNumber; empty after a warning, or without the effect side.
Cmn_String EffectStateOf(int32_t inNumber)
{
    // The rack and the manager are both needed, and a missing one ends the query without a
    // warning: the script's number is not at fault then. The command GetEffectState and the
    // operation EffectState share this function, so they warn and fail alike.
    const FX_Rack* rack = SE_GetRack();
    if (!SE_GetEffectManager() || !rack)
        return Cmn_String();
    // SE_RackNumberToSlot works on its argument in place. The copy keeps inNumber intact, so the
    // warning below names the number the script gave.
    int32_t slot = inNumber;
    if (!SE_RackNumberToSlot(slot))
    {
        SE_WarnRackNumber(eSE_RackNumberWarning_Query, inNumber);
        return Cmn_String();
    }
    const char* name = SE_GetEffectStateName(rack->GetEffectState(slot));
    // A state that has no name is a programming error, reported through the assert and not as a
    // script warning. The early return also keeps a null pointer from being converted to a
    // Cmn_String in the last line.
    if (!name)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return Cmn_String();
    }
    return name;
}

// The catalogue number of the type rack number inNumber holds; 0 for none.
int32_t EffectTypeOf(int32_t inNumber)
{
    // The result is a position in the manager's catalogue, which counts from 1, so 0 is free to
    // mean an empty slot, a bad rack number or a missing effect side. A script can hand a result
    // from 1 upwards to GetEffectTypeProperties or SetEffectType.
    const FX_IF_Mgr* manager = SE_GetEffectManager();
    const FX_Rack* rack = SE_GetRack();
    if (!manager || !rack)
        return 0;
    int32_t slot = inNumber;
    if (!SE_RackNumberToSlot(slot))
    {
        SE_WarnRackNumber(eSE_RackNumberWarning_Query, inNumber);
        return 0;
    }
    // The rack knows its type as an object, not as a number. The type's ID is the link: the
    // manager looks up the catalogue number that belongs to it.
    const FX_EffectType* type = rack->GetEffectType(slot);
    return type ? manager->GetEffectTypeNumber(type->GetTypeID()) : 0;
}

// The rack's bypass (or active) flag of rack number inNumber; false without the effect side.
bool EffectFlagOf(int32_t inNumber, bool inBypass)
{
    // Both flags share one path, so that bypass and active treat a bad number or a missing rack in
    // the same way. False is therefore also the answer of a failed query, and a script cannot tell
    // it from a flag that is off.
    const FX_Rack* rack = SE_GetRack();
    if (!SE_GetEffectManager() || !rack)
        return false;
    int32_t slot = inNumber;
    if (!SE_RackNumberToSlot(slot))
    {
        SE_WarnRackNumber(eSE_RackNumberWarning_Query, inNumber);
        return false;
    }
    // The flag comes from the rack, yet it is given only while a console exists. The test comes
    // after the number check, so a bad rack number is warned of even without a console.
    if (!DM_SharedConsole::GetConsole())
        return false;
    return inBypass ? rack->GetBypass(slot) : rack->GetActive(slot);
}

// The rack number of the slot on display; 0 for none.
int32_t DisplayedEffect()
{
    // The console property holds a slot, while scripts count in rack numbers, so this is the way
    // back from what DisplayEffect does.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return 0;
    // The copy starts as a slot and is turned into a rack number in place by SE_RackSlotToNumber,
    // so the value returned is the number. The test for 0 comes first because 0 stands for no
    // selection and must not be converted. A slot that has no rack number also gives 0.
    int32_t slot = console->mSelectedRackSlot.GetValue();
    return slot != 0 && SE_RackSlotToNumber(slot) ? slot : 0;
}

class SE_CommandGetRackSize : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // Returning true ends the command in this one call. The commands here have nothing to wait
    // for; one that has to wait returns false and is executed again.
    bool Execute() override
    {
        Result(1).SetNumber(SE_GetNumberRackSlots());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetRackSize V", "Returns the max number of effects in the rack.");
    }
    static SE_CommandRegistration sRegistration;
};
// The two numbers after the class are the fewest and the most words the command takes, followed by
// the kind of each word. With 1 and 1 the variable must be given, so Execute reads it without
// asking HasWord first. Keep these in step with the word indexes used in Execute.
SE_CommandRegistration SE_CommandGetRackSize::sRegistration(
    "GetRackSize", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetRackSize, 1, 1, cSE_Variable>, &SE_CommandGetRackSize::Help,
    nullptr);

class SE_CommandGetEffectTypeCount : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetNumber(NumberEffectTypes());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectTypeCount V", "Returns the max number of effects in the rack.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectTypeCount::sRegistration(
    "GetEffectTypeCount", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectTypeCount, 1, 1, cSE_Variable>,
    &SE_CommandGetEffectTypeCount::Help, nullptr);

// Describes one catalogue entry in five variables. There are two kinds of failure: without a
// manager or with a number out of range the variables keep their old values, while a valid number
// without a type object clears all five.
class SE_CommandGetEffectTypeProperties : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const FX_IF_Mgr* manager = SE_GetEffectManager();
        if (!manager)
            return true;
        const int32_t number = Integer(1);
        // Catalogue numbers run from 1 to the count, both included: with 40 types, 1 and 40 pass
        // while 0 and 41 are warned of. The 0 that SetEffectType accepts for an empty slot
        // describes no type and is refused here.
        if (number < 1 || number > manager->GetNumberEffectTypes())
        {
            gSE_ScriptEngine.ScriptWarning("Effect type %d is not valid.\n", number);
            return true;
        }
        // The variables are words 2 to 6, after the type number, so values[0] is word 2 and
        // values[4] is word 6. They are collected before the type is looked up, so that the
        // clearing loop and the assignments work on the same five.
        SE_Value* values[5];
        for (uint32_t i = 0; i < 5; ++i)
            values[i] = &Result(2 + i);
        const FX_IF_EffectType* type = manager->GetNthEffectType(number);
        if (!type)
        {
            for (SE_Value* value : values)
                value->Clear();
            return true;
        }
        values[0]->SetBool(type->IsAvailable());
        // The name is asked for with the same length as in FindEffect, so the text a script gets
        // here is the one that command compares with. Change both together.
        values[1]->SetText(type->GetName(FX_EffectType::cShownNameLength));
        values[2]->SetText(type->GetProductName());
        values[3]->SetNumber(type->GetNumberInputs());
        values[4]->SetNumber(type->GetNumberOutputs());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectTypeProperties N V1 V2 V3 V4 V5",
                         "Get the properties of the effect type N:");
        SE_WriteHelpLine("", "V1 is 1 if the effect is available, 0 otherwise.");
        SE_WriteHelpLine("", "V2 is the effect name.");
        SE_WriteHelpLine("", "V3 is the product name.");
        SE_WriteHelpLine("", "V4 is the number of input channels.");
        SE_WriteHelpLine("", "V5 is the number of output channels.");
    }
    static SE_CommandRegistration sRegistration;
};
// All six words are mandatory, which is why Execute may take Result(2) to Result(6) without
// checking that they were given.
SE_CommandRegistration SE_CommandGetEffectTypeProperties::sRegistration(
    "GetEffectTypeProperties", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectTypeProperties, 6, 6, cSE_Number, cSE_Variable,
                           cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable>,
    &SE_CommandGetEffectTypeProperties::Help, nullptr);

// Searches the catalogue for a name together with its channel counts, since the name alone may fit
// several types. No match leaves the variable cleared, without a warning; a missing manager leaves
// it as it was.
class SE_CommandFindEffect : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const FX_IF_Mgr* manager = SE_GetEffectManager();
        if (!manager)
            return true;
        SE_Value& result = Result(1);
        // The name and the counts are copied before the variable is cleared, so clearing it cannot
        // alter what is searched for.
        const Cmn_String name = Text(2);
        const int32_t inputs = Integer(3);
        const int32_t outputs = Integer(4);
        result.Clear();
        // The loop runs upwards from 1 and stops at the first match, so the lowest number wins
        // among equal entries. If types 4 and 5 share a name, with 1 input and 1 output for type 4
        // and 2 and 2 for type 5, asking for 2 and 2 passes over 4 and gives 5.
        for (int32_t i = 1; i <= manager->GetNumberEffectTypes(); ++i)
        {
            const FX_IF_EffectType* type = manager->GetNthEffectType(i);
            // A number within the range may still have no type object, so the pointer is tested
            // before the name and the counts are read.
            if (type && type->GetName(FX_EffectType::cShownNameLength).Equal(name, false) &&
                type->GetNumberInputs() == inputs && type->GetNumberOutputs() == outputs)
            {
                result.SetNumber(i);
                break;
            }
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "FindEffect V S N1 N2",
            "Get in V the effect number of the effect named S with N1 inputs and N2 outputs.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandFindEffect::sRegistration(
    "FindEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandFindEffect, 4, 4, cSE_Variable, cSE_String, cSE_Number,
                           cSE_Number>,
    &SE_CommandFindEffect::Help, nullptr);

class SE_CommandGetEffectState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The variable is written even when the query fails: it then becomes an empty text, so no
        // state from an earlier call is left in it.
        const Cmn_String state = EffectStateOf(Integer(1));
        Result(2).SetText(state);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectState N V", "Returns the state of the Nth rack's effect.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectState::sRegistration(
    "GetEffectState", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectState, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetEffectState::Help, nullptr);

class SE_CommandGetEffectType : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // A failed query writes 0 into the variable, the same value as for a slot that holds no
        // effect. Only the warning for a bad rack number sets the cases apart.
        const int32_t type = EffectTypeOf(Integer(1));
        Result(2).SetNumber(type);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetEffectType N V", "Returns the type index of the rack's effect N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetEffectType::sRegistration(
    "GetEffectType", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetEffectType, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetEffectType::Help, nullptr);

// The common body of IsEffectBypass and IsEffectActive. The template argument fixes at compile
// time which flag is read, and each derived class adds only its help and registration.
template <bool tBypass> class SE_EffectFlagQuery : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool flag = EffectFlagOf(Integer(1), tBypass);
        Result(2).SetBool(flag);
        return true;
    }
};

class SE_CommandIsEffectBypass : public SE_EffectFlagQuery<true>
{
public:
    using SE_EffectFlagQuery::SE_EffectFlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsEffectBypass N V", "Returns in V the bypass state of rack's effect N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsEffectBypass::sRegistration(
    "IsEffectBypass", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandIsEffectBypass, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandIsEffectBypass::Help, nullptr);

class SE_CommandIsEffectActive : public SE_EffectFlagQuery<false>
{
public:
    using SE_EffectFlagQuery::SE_EffectFlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsEffectActive N V",
                         "Returns in V the active state of the rack's effect N.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsEffectActive::sRegistration(
    "IsEffectActive", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandIsEffectActive, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandIsEffectActive::Help, nullptr);

// Loads, replaces or removes a slot's effect by requests on the console's property, not by a call
// on the rack. Type 0 empties the slot.
class SE_CommandSetEffectType : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        const int32_t slot = Slot(1);
        const int32_t type = Integer(2);
        if (slot == 0)
            return true;
        const FX_IF_Mgr* manager = SE_GetEffectManager();
        // Without a manager the count is 0, so only type 0 passes the check below: a slot can
        // still be emptied, but nothing can be loaded. It also means that a type other than 0
        // proves there is a manager, which the call of ChannelsDiffer relies on when it
        // dereferences the pointer.
        const int32_t count = manager ? manager->GetNumberEffectTypes() : 0;
        if (type < 0 || type > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid effect number: %d\n", type);
            return true;
        }
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (!console)
            return true;
        // Slots count from 1 and the array from 0, so slot 1 is mRackSlots[0]. The check for slot
        // 0 above must stay ahead of this line, or the index would be -1.
        DM_Property<int32_t>& property = console->mRackSlots[slot - 1].mEffectType;
        // The old type is taken from the same property that receives the requests. It has to be
        // read before the first request, as it decides whether the slot is emptied in between.
        const int32_t previous = property.GetValue();
        // A type of other channel counts cannot replace the old one in place: the old plug-in goes
        // first.
        if (type != 0 && previous >= 1 && ChannelsDiffer(*manager, previous, type))
            property.RequestSetValue(0);
        // This request is made in either case. Going from a type with 1 input and 1 output to one
        // with 2 and 2 requests 0 and then the new type; between two types with 2 and 2 only the
        // new type is requested. The order matters, because a request for 0 made last would leave
        // the slot empty.
        property.RequestSetValue(type);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetEffectType N1 N2",
                         "Load the rack's effect N1 with the effect type N2.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // True when the inputs or the outputs differ, so going from 1 in and 2 out to 2 in and 2 out
    // counts as a change. Execute has checked inNew against the catalogue and inPrevious only from
    // below.
    static bool ChannelsDiffer(const FX_IF_Mgr& inManager, int32_t inPrevious, int32_t inNew)
    {
        // The previous number comes from the console's property and may lie beyond the present
        // catalogue. The check reports that and answers false, so the caller goes on with the
        // single request for the new type.
        if (!Cmn_VERIFY(inPrevious <= inManager.GetNumberEffectTypes()))
            return false;
        const FX_IF_EffectType* previous = inManager.GetNthEffectType(inPrevious);
        const FX_IF_EffectType* next = inManager.GetNthEffectType(inNew);
        if (!previous || !next)
            return Cmn_Assert::FailedVerify("previousEffect != 0 && newEffect != 0", __FILE__,
                                            __LINE__);
        return previous->GetNumberInputs() != next->GetNumberInputs() ||
               previous->GetNumberOutputs() != next->GetNumberOutputs();
    }
};
SE_CommandRegistration SE_CommandSetEffectType::sRegistration(
    "SetEffectType", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSetEffectType, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetEffectType::Help, nullptr);

// A slot's flag requested from argument 2: the in-circuit flag as the opposite of a bypass, or
// the user's active switch.
template <bool tBypass> class SE_EffectFlagSetter : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        const int32_t slot = Slot(1);
        const bool flag = Flag(2);
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // Only the console is needed here, not the rack, because the change is a request on the
        // slot's property. A slot of 0 has to be turned away before it is used as an index below.
        if (slot == 0 || !console)
            return true;
        DM_RackSlot& rackSlot = console->mRackSlots[slot - 1];
        // The console stores the bypass the other way round: SetEffectBypass 3 1 requests false
        // for mInCircuit, and SetEffectBypass 3 0 requests true. The active switch is passed on as
        // it is.
        if (tBypass)
            rackSlot.mInCircuit.RequestSetValue(!flag);
        else
            rackSlot.mUserActive.RequestSetValue(flag);
        return true;
    }
};

class SE_CommandSetEffectBypass : public SE_EffectFlagSetter<true>
{
public:
    using SE_EffectFlagSetter::SE_EffectFlagSetter;
    static void Help()
    {
        SE_WriteHelpLine("SetEffectBypass N B", "Set bypass the rack's effect number N to B.");
    }
    static SE_CommandRegistration sRegistration;
};
// The flag is declared as a number because scripts write it as one, and Execute reads it through
// Flag.
SE_CommandRegistration SE_CommandSetEffectBypass::sRegistration(
    "SetEffectBypass", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSetEffectBypass, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetEffectBypass::Help, nullptr);

class SE_CommandSetEffectActive : public SE_EffectFlagSetter<false>
{
public:
    using SE_EffectFlagSetter::SE_EffectFlagSetter;
    static void Help()
    {
        SE_WriteHelpLine("SetEffectActive N B",
                         "Make the rack's effect N active if B is true, inactive otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetEffectActive::sRegistration(
    "SetEffectActive", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandSetEffectActive, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetEffectActive::Help, nullptr);

class SE_CommandDisplayEffect : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The variable begins as the script's rack number and is converted in place, so what the
        // property receives is a slot. DisplayedEffect makes the opposite conversion when the
        // selection is read back.
        int32_t slot = Integer(1);
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // 0 and any other number that names no slot change nothing, silently.
        if (console && SE_RackNumberToSlot(slot))
            console->mSelectedRackSlot.RequestSetValue(slot);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("DisplayEffect N", "Show the rack's Nth effect, 0 for none.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandDisplayEffect::sRegistration(
    "DisplayEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandDisplayEffect, 1, 1, cSE_Number>,
    &SE_CommandDisplayEffect::Help, nullptr);

// Gives a rack number and not the slot stored in the console, so the result can be passed to
// DisplayEffect or to another command that takes a rack number.
class SE_CommandGetDisplayedEffect : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetNumber(DisplayedEffect());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetDisplayedEffect V",
                         "Return in V the number of the displayed effect, 0 if none.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetDisplayedEffect::sRegistration(
    "GetDisplayedEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetDisplayedEffect, 1, 1, cSE_Variable>,
    &SE_CommandGetDisplayedEffect::Help, nullptr);

// Unlike the setters above, a move does not go through the slots' properties: it involves two
// slots and is handed as one operation to the engine's rack operations.
class SE_CommandMoveRackEffect : public SE_RackCommand
{
public:
    using SE_RackCommand::SE_RackCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // The console is tested first because the config mode switch is built from it. A missing
        // console therefore gives the same warning as a console that is not in config mode.
        if (!console || !DM_ConfigModeSwitch(*console).GetValue())
        {
            gSE_ScriptEngine.ScriptWarning("This command requires to be in config mode to "
                                           "work...\n");
            return true;
        }
        // The source is settled before the destination is read, so a bad source ends the command
        // without the second number being looked at. The two warning kinds let the message tell
        // which of the numbers was wrong.
        const int32_t source = Slot(1, eSE_RackNumberWarning_Source);
        if (source == 0)
            return true;
        const int32_t destination = Slot(2, eSE_RackNumberWarning_Destination);
        if (destination == 0)
            return true;
        // An engine without rack operations leaves the rack as it is, without a warning. Equal
        // source and destination slots are not filtered out here but passed on.
        if (DM_IF_RackOperations* operations = gSE_ScriptEngine.GetRackOperations())
            operations->MoveRackEffect(true, source, destination);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("MoveRackEffect N1 N2", "Move effect in rack slot N1 to rack slot N2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandMoveRackEffect::sRegistration(
    "MoveRackEffect", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandMoveRackEffect, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandMoveRackEffect::Help, nullptr);

// From here on the same queries serve as operations inside script expressions. They share the
// helpers with the commands, so a change to a helper shows in both forms.
void PushRackSize()
{
    gSE_ScriptEngine.PushNumber(SE_GetNumberRackSlots());
}

void PushEffectTypeCount()
{
    gSE_ScriptEngine.PushNumber(NumberEffectTypes());
}

void PushEffectState()
{
    // The rack number is taken off the stack before the result is pushed, so one value replaces
    // another and the depth stays the same. The local string keeps the characters alive during the
    // call of PushText.
    const Cmn_String state = EffectStateOf(SE_PopInteger());
    gSE_ScriptEngine.PushText(state.c_str());
}

void PushEffectType()
{
    gSE_ScriptEngine.PushNumber(EffectTypeOf(SE_PopInteger()));
}

void PushEffectBypass()
{
    // A flag goes on the stack as the number 1 or 0. A failed query pushes 0 as well, so an
    // expression always finds one value in place of the number it gave.
    gSE_ScriptEngine.PushNumber(EffectFlagOf(SE_PopInteger(), true) ? 1 : 0);
}

void PushEffectActive()
{
    gSE_ScriptEngine.PushNumber(EffectFlagOf(SE_PopInteger(), false) ? 1 : 0);
}

void PushDisplayedEffect()
{
    gSE_ScriptEngine.PushNumber(DisplayedEffect());
}

// Ties each script word to its function. S[1] in a description marks the value the function pops
// from the stack; the entries without it take nothing and only add a value. A new entry should
// keep that text in step with what its function pops.
const SE_OperationRegistration cRackSlotOperations[] = {
    {"RackSize", cSE_RackCategory, &PushRackSize, "The max number of effects in the rack."},
    {"EffectTypeCount", cSE_RackCategory, &PushEffectTypeCount, "The number of effect types."},
    {"EffectState", cSE_RackCategory, &PushEffectState, "The state of the rack's effect S[1]."},
    {"EffectType", cSE_RackCategory, &PushEffectType, "The type index of the rack's effect S[1]."},
    {"EffectBypass", cSE_RackCategory, &PushEffectBypass,
     "The bypass state of rack's effect S[1]."},
    {"EffectActive", cSE_RackCategory, &PushEffectActive,
     "The active state of the rack's effect S[1]."},
    {"DisplayedEffect", cSE_RackCategory, &PushDisplayedEffect,
     "The number of the displayed effect, 0 if none."},
};
} // namespace
