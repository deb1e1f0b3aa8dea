/*
 * Translates between the words scripts use for surface hardware and the numbers the console works
 * with, and finds where a surface's meters lie in the meter words. The parsers write a script
 * warning on an unknown name and return a failure value their callers must test: false, 0 or -1.
 * The surface kinds 1 to 3 that come from SE_ParseConsoleKind are also the ones the meter
 * functions choose their layout by. Nothing is kept between calls, so they can be made in any
 * order.
 */
#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cctype>

namespace
{
struct ModuleName
{
    const char* mName;
    SE_ModuleAddress mAddress;
};
// Each address is bus, second bus and module position, counted from 0, with -1 for no second bus.
// Names must be entered without blanks, because the parser strips them from the script's word
// first.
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
    // Cleared first, so a failed parse doesn't leave the caller with an earlier address.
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
    // The length test keeps out longer names such as "ZK10". The letters must be capitals here,
    // while the table above ignores case.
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
    // The position in the list is the rack type itself, so the order must not change.
    for (int32_t type = 0; type < 3; ++type)
        if (inName == cTypes[type])
            return type;
    gSE_ScriptEngine.ScriptWarning("Invalid main rack type name: '%s'.", inName.c_str());
    return -1;
}

namespace
{
constexpr int32_t cKestroMainFaders = 8;
constexpr int32_t cSidecarMeterWords = 16;
constexpr int32_t cSidecarSlots = 3;

// Left, centre, right in the image of the two smaller surfaces; scripts count left, right, centre.
int32_t MainsPlace(int32_t inIndex)
{
    // Swaps 1 and 2 and leaves 0 alone: the right channel, index 1 in scripts, sits in place 2.
    return inIndex == 1 ? 2 : (inIndex == 2 ? 1 : inIndex);
}

int32_t KestroInputWord(int32_t inStrip)
{
    if (inStrip < cKestroMainFaders)
        return 544 + inStrip;
    const int32_t sidecar = (inStrip - cKestroMainFaders) / cSidecarMeterWords;
    const int32_t fader = (inStrip - cKestroMainFaders) % cSidecarMeterWords;
    if (sidecar < 0 || sidecar >= cSidecarSlots)
    {
        Cmn_Assert::FailedVerify("sidecarIndex >= 0 && sidecarIndex < eFOHModule_SidecarCount",
                                 __FILE__, __LINE__);
        return -1;
    }
    // Each sidecar's 16 words have five others between their halves.
    return 557 + 26 * sidecar + fader + (fader >= 8 ? 5 : 0);
}
} // namespace

// Only the Kestro inputs are range-checked; elsewhere the index is simply added, so callers must
// keep it within the surface. An unknown kind gives -1.
int32_t SE_GetSurfaceMeterWord(int32_t inKind, ESE_SurfaceMeter inMeter, int32_t inIndex)
{
    switch (inKind)
    {
    case 1:
        switch (inMeter)
        {
        case eSE_SurfaceMeter_Input:
            return KestroInputWord(inIndex);
        case eSE_SurfaceMeter_Output:
            return 529 + inIndex;
        case eSE_SurfaceMeter_Mains:
            return 539 + inIndex;
        case eSE_SurfaceMeter_ACS:
            return 537 + inIndex;
        }
        break;
    case 2:
        switch (inMeter)
        {
        case eSE_SurfaceMeter_Input:
            // Input 15 is word 650 and input 16 is word 656; the ACS meters start in the gap, at
            // 651.
            return inIndex < 16 ? 635 + inIndex : 640 + inIndex;
        case eSE_SurfaceMeter_Output:
            return 664 + inIndex;
        case eSE_SurfaceMeter_Mains:
            return 672 + MainsPlace(inIndex);
        case eSE_SurfaceMeter_ACS:
            return 651 + inIndex;
        }
        break;
    case 3:
        switch (inMeter)
        {
        case eSE_SurfaceMeter_Input:
            return 675 + inIndex;
        case eSE_SurfaceMeter_Output:
            return 691 + inIndex;
        case eSE_SurfaceMeter_Mains:
            return 699 + MainsPlace(inIndex);
        case eSE_SurfaceMeter_ACS:
            return 702 + inIndex;
        }
        break;
    default:
        break;
    }
    return -1;
}

int32_t SE_GetSurfaceMeterWidth(int32_t inKind, ESE_SurfaceMeter inMeter)
{
    // Kestro's meters are one wider than the others', and an unknown kind gets the narrower
    // widths.
    if (inKind == 1)
        return inMeter == eSE_SurfaceMeter_Input ? 4 : 5;
    return inMeter == eSE_SurfaceMeter_Input ? 3 : 4;
}
