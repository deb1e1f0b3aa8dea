// The console options a script reaches by name: four tables from name to option number (the
// boolean and the integer options, and the indexed ones among them), and for each number the way
// into its console property, plain or by index. Values cross as integers (booleans as 0 and 1)
// in the property's own unit; writes are requests, so the property's behaviours and range apply.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class DM_SharedConsole;

// Name to option number, in byte order of the names.
using JS_OptionNameTable = std::map<std::string, int32_t>;

const JS_OptionNameTable& JS_BoolOptionNames();
const JS_OptionNameTable& JS_IntOptionNames();
const JS_OptionNameTable& JS_IndexedBoolOptionNames();
const JS_OptionNameTable& JS_IndexedIntOptionNames();

struct JS_OptionReach
{
    // The plain form; none when the option is reached only by index (or not at all).
    int32_t (*mGet)(DM_SharedConsole&) = nullptr;
    void (*mSet)(DM_SharedConsole&, int32_t) = nullptr;
    // The indexed form, for indexes 0 to the count less one; none for a plain option.
    int32_t (*mGetAt)(DM_SharedConsole&, int32_t) = nullptr;
    void (*mSetAt)(DM_SharedConsole&, int32_t, int32_t) = nullptr;
    int32_t (*mIndexCount)(DM_SharedConsole&) = nullptr;
};

// The reach of an option number; an empty reach for a number that reaches no property.
const JS_OptionReach& JS_GetOptionReach(int32_t inNumber);

// The aux bus pairs of the console's current bus configuration: 4, 8 or 12.
int32_t JS_GetNumberAuxBusPairs(const DM_SharedConsole& inConsole);
