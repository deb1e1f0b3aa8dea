/*
 * Lets scripts read and request console options by name, and aux bus pairs and the MTC start time
 * through calls of their own. SetValue and GetValue find the option's number and type by name,
 * fetch its reach, and choose the plain or indexed form by the argument count. The pair calls
 * share two templates that check the arguments and turn a pair number into an array element. A
 * wrong count, a foreign object or an unknown name makes a call return false; a bad index, pair or
 * time code is traced and the script goes on.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Options.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_OptionNames.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_TimeCode.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// The number in each entry is the most arguments the function takes. SetValue also accepts 2 and
// GetValue 1, which they check themselves.
constexpr JS_FunctionDef cOptionsFunctions[] = {
    {"SetValue", &JS_Options::SetValue, 3},
    {"GetValue", &JS_Options::GetValue, 2},
    {"SetMTCGenerateStartTime", &JS_Options::SetMTCGenerateStartTime, 1},
    {"GetMTCGenerateStartTime", &JS_Options::GetMTCGenerateStartTime, 0},
    {"SetAuxBusPairIsLinked", &JS_Options::SetAuxBusPairIsLinked, 2},
    {"GetAuxBusPairIsLinked", &JS_Options::GetAuxBusPairIsLinked, 1},
    {"SetAuxBusPairPan", &JS_Options::SetAuxBusPairPan, 2},
    {"GetAuxBusPairPan", &JS_Options::GetAuxBusPairPan, 1},
    {"SetAuxBusPairPickOffPoint", &JS_Options::SetAuxBusPairPickOffPoint, 2},
    {"GetAuxBusPairPickOffPoint", &JS_Options::GetAuxBusPairPickOffPoint, 1},
    {"GetBoolOptionsNameArray", &JS_Options::GetBoolOptionsNameArray, 0},
    {"GetIntOptionsNameArray", &JS_Options::GetIntOptionsNameArray, 0},
    {"GetIndexedBoolOptionsNameArray", &JS_Options::GetIndexedBoolOptionsNameArray, 0},
    {"GetIndexedIntOptionsNameArray", &JS_Options::GetIndexedIntOptionsNameArray, 0},
};

// The console of a call on an Options object; none (the script ends) for another object.
DM_SharedConsole* OptionsConsole(const JS_Call& inCall)
{
    // A foreign object and a missing console both give null, so callers have one test for the two
    // cases.
    if (inCall.GetThis<JS_Options::Record>() == nullptr)
        return nullptr;
    return DM_SharedConsole::GetConsole();
}

// The index is one of the option's; traced otherwise.
bool IndexIsValid(const JS_OptionReach& inReach, DM_SharedConsole& inConsole, int32_t inIndex)
{
    // Needs a reach with an indexed form, since mIndexCount is called without a null test. With a
    // count of 7, index 6 passes and 7 is traced.
    if (inIndex >= 0 && inIndex < inReach.mIndexCount(inConsole))
        return true;
    JS_Trace("Invalid index: %d", inIndex);
    return false;
}

// The aux bus pair (1-based) of the console's bus configuration as an element index; -1, traced
// with the function's line, for another pair.
int32_t PairElement(const DM_SharedConsole& inConsole, int32_t inPair, const char* inFunction)
{
    // With 8 pairs in use, pair 8 gives element 7, while 0 and 9 give -1.
    if (inPair >= 1 && inPair <= JS_GetNumberAuxBusPairs(inConsole))
        return inPair - 1;
    JS_Trace("JS_Options::%s: The pair: %d isn't valid.", inFunction, inPair);
    return -1;
}

// Pair setters and getters over one console array of the pairs.
template <class Element>
bool SetPairValue(JS_Call& ioCall, const char* inFunction, Element inElement)
{
    Cmn_String name = Cmn_String("Options::") + inFunction;
    if (!ioCall.CheckCount(name.c_str(), 2))
        return false;
    DM_SharedConsole* console = OptionsConsole(ioCall);
    if (console == nullptr)
        return false;
    const int32_t element = PairElement(*console, ioCall.GetInt(0), inFunction);
    // For an invalid pair nothing is requested, yet the call succeeds, so one bad number doesn't
    // end the script.
    if (element >= 0)
        inElement(*console, element, ioCall);
    return true;
}

template <class Element>
bool GetPairValue(JS_Call& ioCall, const char* inFunction, Element inElement)
{
    Cmn_String name = Cmn_String("Options::") + inFunction;
    if (!ioCall.CheckCount(name.c_str(), 1))
        return false;
    DM_SharedConsole* console = OptionsConsole(ioCall);
    if (console == nullptr)
        return false;
    const int32_t element = PairElement(*console, ioCall.GetInt(0), inFunction);
    // Called for an invalid pair too, so that the script still gets a result. inElement must
    // therefore test for -1 before it uses the element as a subscript.
    inElement(console, element, ioCall);
    return true;
}

bool NameArray(JS_Call& ioCall, const JS_OptionNameTable& inTable)
{
    if (ioCall.GetThis<JS_Options::Record>() == nullptr)
        return false;
    // The names come out in the map's byte order, so those starting with a digit, such as
    // "2tracktohpmonitoron", stand before the letters.
    std::vector<Cmn_String> names;
    names.reserve(inTable.size());
    for (const auto& entry : inTable)
        names.emplace_back(entry.first.c_str());
    ioCall.SetTextArray(names);
    return true;
}
} // namespace

const JS_ClassDef JS_Options::cClass = {"Options", &JS_Options::Constructor, cOptionsFunctions, {}};
namespace
{
// Stands below cClass because objects in one source file are initialised in the order of their
// definitions.
const JS_ClassRegistrar sOptionsRegistration(JS_Options::cClass);
} // namespace

bool JS_Options::Constructor(JS_Call& ioCall)
{
    // The tables fill here at the latest, so that a script's first lookup finds them whole.
    JS_BoolOptionNames();
    // Each of these two calls also builds the indexed table that it merges.
    JS_IntOptionNames();
    return ioCall.SetPrivate(new Record);
}

// Looks the name up in normalised form, so "Solo-Bus Trim" finds "solobustrim" and gives 53 with
// outIsBool false. On failure both outputs keep the caller's values, and the trace shows the word
// as the script wrote it.
bool JS_Options::GetOptionTypeByName(const Cmn_String& inName, int32_t& outNumber, bool& outIsBool)
{
    const std::string key = JS_NormaliseKeyword(inName, true).c_str();
    // The boolean table goes first, so a name in both tables would count as boolean.
    for (const bool isBool : {true, false})
    {
        const JS_OptionNameTable& table = isBool ? JS_BoolOptionNames() : JS_IntOptionNames();
        if (const auto found = table.find(key); found != table.end())
        {
            outNumber = found->second;
            outIsBool = isBool;
            return true;
        }
    }
    JS_Trace("JS_Options::GetOptionTypeByName: The parameter \"%s\" isn't valid.\n",
             inName.c_str());
    return false;
}

bool JS_Options::SetValue(JS_Call& ioCall)
{
    // Two arguments are name and value; three are name, index and value.
    const int32_t count = ioCall.GetCount();
    if (count != 2 && count != 3)
        return ioCall.WrongCount("Options::SetValue", "2 or 3");
    DM_SharedConsole* console = OptionsConsole(ioCall);
    int32_t number = 0;
    bool isBool = false;
    if (console == nullptr || !GetOptionTypeByName(ioCall.GetText(0), number, isBool))
        return false;
    // The value is the last argument in both forms: argument 1 of two, argument 2 of three.
    const int32_t valueArgument = count - 1;
    const int32_t value =
        isBool ? (ioCall.GetBool(valueArgument) ? 1 : 0) : ioCall.GetInt(valueArgument);
    // Each form serves only its own options: the other form changes nothing.
    const JS_OptionReach& reach = JS_GetOptionReach(number);
    if (count == 2)
    {
        if (reach.mSet != nullptr)
            reach.mSet(*console, value);
    }
    else if (reach.mSetAt != nullptr)
    {
        // Read just for the indexed form, where argument 1 is the index and not the value.
        const int32_t index = ioCall.GetInt(1);
        if (IndexIsValid(reach, *console, index))
            reach.mSetAt(*console, index, value);
    }
    return true;
}

bool JS_Options::GetValue(JS_Call& ioCall)
{
    const int32_t count = ioCall.GetCount();
    if (count != 1 && count != 2)
        return ioCall.WrongCount("Options::GetValue", "1 or 2");
    DM_SharedConsole* console = OptionsConsole(ioCall);
    int32_t number = 0;
    bool isBool = false;
    if (console == nullptr || !GetOptionTypeByName(ioCall.GetText(0), number, isBool))
        return false;
    const JS_OptionReach& reach = JS_GetOptionReach(number);
    // The result when the index is out of range or the indexed form is used on a plain option: 0,
    // or false for a boolean option.
    int32_t value = 0;
    if (count == 1)
    {
        if (reach.mGet != nullptr)
            value = reach.mGet(*console);
        else if (!isBool)
            Cmn_VERIFY(false);
    }
    else if (reach.mGetAt != nullptr)
    {
        const int32_t index = ioCall.GetInt(1);
        if (IndexIsValid(reach, *console, index))
            value = reach.mGetAt(*console, index);
    }
    // The result's type follows the table the name was found in, so a script gets true or false
    // for a switch and not 1 or 0.
    if (isBool)
        ioCall.SetBool(value != 0);
    else
        ioCall.SetInt(value);
    return true;
}

bool JS_Options::SetMTCGenerateStartTime(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Options::SetMTCGenerateStartTime", 1))
        return false;
    DM_SharedConsole* console = OptionsConsole(ioCall);
    if (console == nullptr)
        return false;
    int32_t fields[4] = {0, 0, 0, 0};
    const char* const names[4] = {"hours", "minutes", "seconds", "frames"};
    // All four fields must be readable before anything is requested. If one is missing, the start
    // time stays as it was and the script goes on.
    for (int32_t field = 0; field < 4; ++field)
        if (!ioCall.GetObjectInt(0, names[field], fields[field]))
        {
            JS_Trace("Options::SetMTCGenerateStartTime: The parameter isn't a time code.\n");
            return true;
        }
    // The frame rate is the console's at the moment of the call, so a script that changes
    // "mtcframerate" as well should mind the order of its calls.
    const DM_TimeCode timeCode = JS_TimeCodeFromFields(fields[0], fields[1], fields[2], fields[3],
                                                       console->mMTCFrameRate.GetValue());
    console->mMTCStartTime.RequestSetValue(timeCode);
    return true;
}

bool JS_Options::GetMTCGenerateStartTime(JS_Call& ioCall)
{
    DM_SharedConsole* console = OptionsConsole(ioCall);
    if (console == nullptr)
        return false;
    const DM_TimeCode timeCode = console->mMTCStartTime.GetValue();
    // The result of building the script's time code object is passed on, so a failure there is a
    // failure of this call.
    return JS_TimeCode::ConstructFrom(ioCall, timeCode, "Options::GetMTCGenerateStartTime",
                                      "Timecode");
}

bool JS_Options::SetAuxBusPairIsLinked(JS_Call& ioCall)
{
    // Row 0 of mAuxBusPairLinks holds the link switches and row 1 the pan switches. Pair 3
    // requests [0][2], the same property that "auxbuspairislinked" reaches with index 2.
    return SetPairValue(
        ioCall, "SetAuxBusPairIsLinked",
        [](DM_SharedConsole& ioConsole, int32_t inElement, const JS_Call& inCall)
        { ioConsole.mAuxBusPairLinks[0][inElement].RequestSetValue(inCall.GetBool(1)); });
}

bool JS_Options::GetAuxBusPairIsLinked(JS_Call& ioCall)
{
    return GetPairValue(ioCall, "GetAuxBusPairIsLinked",
                        [](DM_SharedConsole* inConsole, int32_t inElement, JS_Call& outCall) {
                            // The sign test comes first, so -1 is never used as a subscript and an
                            // invalid pair reads as false.
                            outCall.SetBool(inElement >= 0 &&
                                            inConsole->mAuxBusPairLinks[0][inElement].GetValue());
                        });
}

bool JS_Options::SetAuxBusPairPan(JS_Call& ioCall)
{
    return SetPairValue(
        ioCall, "SetAuxBusPairPan",
        [](DM_SharedConsole& ioConsole, int32_t inElement, const JS_Call& inCall)
        { ioConsole.mAuxBusPairLinks[1][inElement].RequestSetValue(inCall.GetBool(1)); });
}

bool JS_Options::GetAuxBusPairPan(JS_Call& ioCall)
{
    return GetPairValue(ioCall, "GetAuxBusPairPan",
                        [](DM_SharedConsole* inConsole, int32_t inElement, JS_Call& outCall) {
                            outCall.SetBool(inElement >= 0 &&
                                            inConsole->mAuxBusPairLinks[1][inElement].GetValue());
                        });
}

bool JS_Options::SetAuxBusPairPickOffPoint(JS_Call& ioCall)
{
    // The pick-off point crosses as an integer, with no check here beyond the one on the pair.
    return SetPairValue(
        ioCall, "SetAuxBusPairPickOffPoint",
        [](DM_SharedConsole& ioConsole, int32_t inElement, const JS_Call& inCall)
        { ioConsole.mAuxBusPrePickOffPoints[inElement].RequestSetValue(inCall.GetInt(1)); });
}

bool JS_Options::GetAuxBusPairPickOffPoint(JS_Call& ioCall)
{
    return GetPairValue(
        ioCall, "GetAuxBusPairPickOffPoint",
        [](DM_SharedConsole* inConsole, int32_t inElement, JS_Call& outCall) {
            outCall.SetInt(inElement >= 0 ? inConsole->mAuxBusPrePickOffPoints[inElement].GetValue()
                                          : 0);
        });
}

bool JS_Options::GetBoolOptionsNameArray(JS_Call& ioCall)
{
    // Includes the indexed names, because the table is the merged one. A script that wants just
    // the plain names leaves out those that GetIndexedBoolOptionsNameArray lists.
    return NameArray(ioCall, JS_BoolOptionNames());
}

bool JS_Options::GetIntOptionsNameArray(JS_Call& ioCall)
{
    return NameArray(ioCall, JS_IntOptionNames());
}

bool JS_Options::GetIndexedBoolOptionsNameArray(JS_Call& ioCall)
{
    return NameArray(ioCall, JS_IndexedBoolOptionNames());
}

bool JS_Options::GetIndexedIntOptionsNameArray(JS_Call& ioCall)
{
    // Each name listed here needs the form with an index: two arguments for GetValue, three for
    // SetValue.
    return NameArray(ioCall, JS_IndexedIntOptionNames());
}
