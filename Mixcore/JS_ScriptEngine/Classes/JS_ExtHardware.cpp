/*
 * Lets scripts read and set the input gains of the console's hardware and the 48V and pad switches
 * of its stage inputs. Gains are addressed by an input kind and a number, which cInputKinds turns
 * into one console input number; the switches take a stage input number directly. A kind or number
 * that leads nowhere is traced and the call still succeeds: setters then change nothing and
 * getters give a fallback value. Only a wrong argument count or a wrong object fails a call.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_ExtHardware.h"

#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <cstring>

namespace
{
constexpr JS_FunctionDef cExtHardwareFunctions[] = {
    {"SetInputGain", &JS_ExtHardware::SetInputGain, 3},
    {"GetInputGain", &JS_ExtHardware::GetInputGain, 2},
    {"SetStage48V", &JS_ExtHardware::SetStage48V, 2},
    {"GetStage48V", &JS_ExtHardware::GetStage48V, 1},
    {"SetStagePad", &JS_ExtHardware::SetStagePad, 2},
    {"GetStagePad", &JS_ExtHardware::GetStagePad, 1},
    {"GetNumInputsOfType", &JS_ExtHardware::GetNumInputsOfType, 1},
    {"GetInputTypeArray", &JS_ExtHardware::GetInputTypeArray, 0},
};

// An input kind: the console input number before its first input, and its number of inputs (-1:
// "foh" reaches every front-of-house input from the talkback on, but is no kind of its own).
struct InputKind
{
    const char* mKeyword;
    int32_t mBase;
    int32_t mCount;
};
// Console input = base + number, with numbers from 1: "stage2" 1 is 48 + 1 = 49, and "fohaes" 8 is
// 121 + 8 = 129, just before "fohtrackmill" 1 at 130. "foh" overlaps the kinds after it: "foh" 5
// and "foh2track" 1 are both input 101.
constexpr InputKind cInputKinds[] = {
    {"stage1", 0, 48},      {"stage2", 48, 48}, {"foh", 96, -1},
    {"foh2track", 100, 4},  {"fohtalk", 96, 1}, {"fohcom", 97, 1},
    {"fohanalog", 105, 16}, {"fohaes", 121, 8}, {"fohtrackmill", 129, 32},
};
// Also the array length in the switch helpers' parameter types, so a console array of another size
// would not compile.
constexpr int32_t cStageInputs = 96;

const InputKind* FindKind(const Cmn_String& inKind)
{
    // The comparison below is exact, so the table's keywords must be written in the form that
    // JS_NormaliseKeyword produces.
    const Cmn_String keyword = JS_NormaliseKeyword(inKind, true);
    for (const InputKind& kind : cInputKinds)
        if (std::strcmp(kind.mKeyword, keyword.c_str()) == 0)
            return &kind;
    return nullptr;
}

// The gain control of the kind's input inNumber (from 1); none, traced, for an unknown kind or an
// input the console does not have. The number is not held to the kind's count: beyond it, it
// reaches the next kind's inputs.
DM_Control* InputGain(const Cmn_String& inKind, int32_t inNumber)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const InputKind* kind = FindKind(inKind);
    if (kind == nullptr)
    {
        JS_Trace("Invalid input type: '%s'", inKind.c_str());
        return nullptr;
    }
    // Added in 64 bits because the number comes straight from the script: a value near the 32-bit
    // maximum would overflow before the range test below could reject it.
    const int64_t input = int64_t{kind->mBase} + inNumber;
    DM_Control* control = nullptr;
    if (console != nullptr && input >= 1 && input <= cMaxNumberInputs)
        control = console->GetNthInputGainControl(static_cast<int32_t>(input));
    // Also reached when there is no console, so a missing console, an input out of range and an
    // input without a gain control share this trace.
    if (control == nullptr)
        JS_Trace("Invalid inputNum '%d' for type '%s'.", inNumber, inKind.c_str());
    return control;
}

// A stage input's switch (1 to 96); none, traced, for another number.
DM_Property<bool>* StageSwitch(DM_Property<bool> (DM_SharedConsole::*inSwitches)[cStageInputs],
                               int32_t inInput)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    if (inInput < 1 || inInput > cStageInputs)
    {
        JS_Trace("Invalid stage input '%d'.", inInput);
        return nullptr;
    }
    // The member pointer selects the array, phantom power or pad. Scripts count from 1 and the
    // array from 0, so input 96 is element 95.
    return &(console->*inSwitches)[inInput - 1];
}

bool SetStageSwitch(JS_Call& ioCall, const char* inFunction,
                    DM_Property<bool> (DM_SharedConsole::*inSwitches)[cStageInputs])
{
    if (!ioCall.CheckCount(inFunction, 2))
        return false;
    if (ioCall.GetThis<JS_ExtHardware::Record>() == nullptr)
        return false;
    // A null switch has been traced already where the number was bad, and is skipped. For the
    // value, 0 is off and any other number is on.
    if (DM_Property<bool>* stageSwitch = StageSwitch(inSwitches, ioCall.GetInt(0)))
        stageSwitch->SetValue(ioCall.GetInt(1) != 0);
    return true;
}

bool GetStageSwitch(JS_Call& ioCall, const char* inFunction,
                    DM_Property<bool> (DM_SharedConsole::*inSwitches)[cStageInputs])
{
    if (!ioCall.CheckCount(inFunction, 1))
        return false;
    if (ioCall.GetThis<JS_ExtHardware::Record>() == nullptr)
        return false;
    const DM_Property<bool>* stageSwitch = StageSwitch(inSwitches, ioCall.GetInt(0));
    // A missing switch reads as off, so the script cannot tell it from a switch that is really
    // off.
    ioCall.SetBool(stageSwitch != nullptr && stageSwitch->GetValue());
    return true;
}
} // namespace

const JS_ClassDef JS_ExtHardware::cClass = {
    "ExtHardware", &JS_ExtHardware::Constructor, cExtHardwareFunctions, {}};
namespace
{
const JS_ClassRegistrar sExtHardwareRegistration(JS_ExtHardware::cClass);
} // namespace

bool JS_ExtHardware::Constructor(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new Record);
}

bool JS_ExtHardware::SetInputGain(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ExtHardware::SetInputGain", 3))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    // The script gives whole units and the control takes tenths. The new value is requested from
    // the control rather than written here, and the call does not wait for or check the outcome.
    if (DM_Control* gain = InputGain(ioCall.GetText(0), ioCall.GetInt(1)))
        gain->RequestSetValue(JS_WholeToTenths(ioCall.GetInt(2)));
    return true;
}

bool JS_ExtHardware::GetInputGain(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ExtHardware::GetInputGain", 2))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    const DM_Control* gain = InputGain(ioCall.GetText(0), ioCall.GetInt(1));
    // Tenths are cut to whole units towards zero, so 125 gives 12. A missing control also gives 0,
    // which looks the same as a gain of 0.
    ioCall.SetInt(gain != nullptr ? gain->GetValue() / 10 : 0);
    return true;
}

bool JS_ExtHardware::SetStage48V(JS_Call& ioCall)
{
    return SetStageSwitch(ioCall, "ExtHardware::SetStage48V", &DM_SharedConsole::mPhantomPowers);
}

bool JS_ExtHardware::GetStage48V(JS_Call& ioCall)
{
    return GetStageSwitch(ioCall, "ExtHardware::GetStage48V", &DM_SharedConsole::mPhantomPowers);
}

bool JS_ExtHardware::SetStagePad(JS_Call& ioCall)
{
    return SetStageSwitch(ioCall, "ExtHardware::SetStagePad", &DM_SharedConsole::mPads);
}

bool JS_ExtHardware::GetStagePad(JS_Call& ioCall)
{
    return GetStageSwitch(ioCall, "ExtHardware::GetStagePad", &DM_SharedConsole::mPads);
}

bool JS_ExtHardware::GetNumInputsOfType(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("ExtHardware::GetNumInputsOfType", 1))
        return false;
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    const Cmn_String name = ioCall.GetText(0);
    const InputKind* kind = FindKind(name);
    // "foh" is found in the table, but its count of -1 marks it as having no size of its own. It
    // is traced and answered with -1 like an unknown word.
    if (kind == nullptr || kind->mCount < 0)
    {
        JS_Trace("Invalid input type: '%s'", name.c_str());
        ioCall.SetInt(-1);
        return true;
    }
    ioCall.SetInt(kind->mCount);
    return true;
}

bool JS_ExtHardware::GetInputTypeArray(JS_Call& ioCall)
{
    if (ioCall.GetThis<Record>() == nullptr)
        return false;
    std::vector<Cmn_String> keywords;
    // Keeps the table's order and includes "foh", so a script that walks this array must expect -1
    // from GetNumInputsOfType for that entry.
    for (const InputKind& kind : cInputKinds)
        keywords.emplace_back(kind.mKeyword);
    ioCall.SetTextArray(keywords);
    return true;
}
