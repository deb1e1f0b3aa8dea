#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cctype>

namespace
{
struct ModuleName
{
    const char* mName;
    SE_ModuleAddress mAddress;
};
constexpr ModuleName cModuleNames[] = {
    {"Stage", {1, 3, 0}},       {"Stage1", {1, -1, 0}},      {"Stage2", {3, -1, 0}},
    {"ACS", {0, -1, 0}},        {"Master", {0, -1, 1}},      {"Inputs", {0, -1, 2}},
    {"Sidecar1", {0, -1, 3}},   {"Sidecar2", {0, -1, 4}},    {"Sidecar3", {0, -1, 5}},
    {"PashelLeft", {0, -1, 6}}, {"PashelRight", {0, -1, 7}}, {"TeskLeft", {0, -1, 8}},
    {"TeskRight", {0, -1, 9}},  {"ZKRack", {1, 3, 1}},       {"ZKRack1", {1, -1, 1}},
    {"ZKRack2", {3, -1, 1}},
};
} // namespace

bool SE_ParseModuleName(const Cmn_String& inName, SE_ModuleAddress& outAddress)
{
    Cmn_String name;
    for (const char* c = inName.c_str(); *c; ++c)
        if (*c != ' ')
            name.Append(c, 1);
    outAddress = SE_ModuleAddress();
    for (const ModuleName& known : cModuleNames)
        if (name.Equal(known.mName, false))
        {
            outAddress = known.mAddress;
            return true;
        }
    // The ZK mixers' modules by their number: 1 to 8 are positions 2 to 9, and the count wraps
    // as the remainder does (9 is position 2 again, 0 position 1).
    const char* text = name.c_str();
    if (name.GetLength() == 3 && text[0] == 'Z' && text[1] == 'K' &&
        std::isdigit(static_cast<unsigned char>(text[2])))
    {
        outAddress = {1, 3, ((text[2] - '0' - 1) % 8) + 2};
        return true;
    }
    gSE_ScriptEngine.ScriptWarning("'%s' is not a known module name.\n", name.c_str());
    return false;
}

int32_t SE_ParseConsoleKind(const Cmn_String& inName)
{
    if (inName.Equal("Kestro", false) || inName.Equal("Pellin", false))
        return 1;
    if (inName.Equal("Sarvel", false) || inName.Equal("Pashel", false))
        return 2;
    if (inName.Equal("TN48", false) || inName.Equal("Tesk", false))
        return 3;
    gSE_ScriptEngine.ScriptWarning("Invalid control surface name: '%s'.", inName.c_str());
    return 0;
}

const char* SE_GetConsoleKindName(int32_t inKind)
{
    switch (inKind)
    {
    case 1:
        return "Kestro";
    case 2:
        return "Sarvel";
    case 3:
        return "TN48";
    default:
        return "Undefined";
    }
}

int32_t SE_ParseMainRackType(const Cmn_String& inName)
{
    constexpr const char* cTypes[] = {"FOH Rack", "Mix Rack", "TN48"};
    for (int32_t type = 0; type < 3; ++type)
        if (inName == cTypes[type])
            return type;
    gSE_ScriptEngine.ScriptWarning("Invalid main rack type name: '%s'.", inName.c_str());
    return -1;
}
