/*
 * Keeps a table of integers addressed by index and lets callers reach it by name. A name is
 * normalised, looked up in a map made once from the name list, and yields an index into the table;
 * the visiting function walks that same map. The map holds indices, not values, so a changed table
 * entry shows at the next visit.
 */
#include "Mixcore/ScriptEngine/Commands/DSP/SE_DSPWorld.h"

#include <cctype>
#include <map>
#include <string>

int32_t DSPWorldConstantTable[eDSPWorldConstant_Count] = {
    0x1774, 0x14,   0xA5,  0xD8,   0x75B,  0x239, 0xE2,  0x20,  0x29,
    0x3ED0, 0x3800, 0x168, 0x4426, 0x3800, 0x213, 0x939, 0x177, 0x19D,
};

namespace
{
// Same order and length as the enum and the value table; an entry left out would be a null
// pointer, which std::string cannot be made from.
constexpr const char* cConstantNames[eDSPWorldConstant_Count] = {
    "paramimagesize",
    "paramimageoffset",
    "masteraddress",
    "channeladdress",
    "outputaddress",
    "outputhelperaddress",
    "fxreturnaddress",
    "slaveaddress",
    "geqaddress",
    "channelunsmoothedaddress",
    "channelsmoothedaddress",
    "channelsmoothinglength",
    "fxreturnunsmoothedaddress",
    "fxreturnsmoothedaddress",
    "fxreturnsmoothinglength",
    "outputunsmoothedaddress",
    "outputsmoothedaddress",
    "outputsmoothinglength",
};

// The names in sorted order, made on first use.
const std::map<std::string, int32_t>& DSPWorldConstantNames()
{
    static const std::map<std::string, int32_t> names = []
    {
        std::map<std::string, int32_t> made;
        for (int32_t i = 0; i < eDSPWorldConstant_Count; ++i)
            made.emplace(cConstantNames[i], i);
        return made;
    }();
    return names;
}
} // namespace

int32_t FindDSPWorldConstant(const Cmn_String& inName)
{
    std::string key;
    // "Master Address" becomes "masteraddress" and gives index 2.
    for (const char* c = inName.c_str(); *c; ++c)
        if (*c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const auto found = DSPWorldConstantNames().find(key);
    return found == DSPWorldConstantNames().end() ? eDSPWorldConstant_Count : found->second;
}

void ForEachDSPWorldConstantSorted(void (*inVisit)(const char* inName, int32_t inValue))
{
    for (const auto& [name, index] : DSPWorldConstantNames())
        inVisit(name.c_str(), DSPWorldConstantTable[index]);
}
