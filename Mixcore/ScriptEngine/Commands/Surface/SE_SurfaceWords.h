// The words of the control-surface commands: module names on the control-surface network, surface
// kinds and main rack types.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

inline constexpr const char* cSE_SurfaceCategory = "Control Surface";

// The network's four buses of ten module positions.
inline constexpr int32_t cSE_SurfaceBusCount = 4;
inline constexpr int32_t cSE_ModulesPerBus = 10;

// A module on the network: its bus, the bus of the same module on the other side of the stage (-1
// for none) and its position.
struct SE_ModuleAddress
{
    int32_t mBus = 0;
    int32_t mSecondBus = -1;
    int32_t mModule = 0;
};

// The module a name gives (spaces removed, letter case aside but for the "ZK" of "ZK<digit>");
// false, after the warning "'%s' is not a known module name.", for any other name, the address
// then bus 0, no second bus, module 0.
bool SE_ParseModuleName(const Cmn_String& inName, SE_ModuleAddress& outAddress);

// Surface kinds 1 (Kestro), 2 (Sarvel), 3 (TN48); 0 after the warning "Invalid control surface
// name: '%s'." for a name of none.
int32_t SE_ParseConsoleKind(const Cmn_String& inName);
// The name scripts are given for a surface kind: "Undefined" for none.
const char* SE_GetConsoleKindName(int32_t inKind);

// Main rack types 0 ("FOH Rack"), 1 ("Mix Rack"), 2 ("TN48"), letter case significant; -1 after
// the warning "Invalid main rack type name: '%s'.".
int32_t SE_ParseMainRackType(const Cmn_String& inName);

// The meters of a control surface that scripts read back.
enum ESE_SurfaceMeter : int32_t
{
    eSE_SurfaceMeter_Input,
    eSE_SurfaceMeter_Output,
    eSE_SurfaceMeter_Mains,
    eSE_SurfaceMeter_ACS,
};

// The word of mix-engine parameter image 1 that holds meter inIndex (0-based) of the surface kind
// (1 to 3); for a Kestro input meter inIndex is the fader's network strip. The mains meters are
// numbered left, right, centre. -1 when a Kestro network strip lies on no sidecar slot.
int32_t SE_GetSurfaceMeterWord(int32_t inKind, ESE_SurfaceMeter inMeter, int32_t inIndex);
// The width of the LED count in the meter's word: 3 to 5 bits.
int32_t SE_GetSurfaceMeterWidth(int32_t inKind, ESE_SurfaceMeter inMeter);
// The LEDs lit: the third field of the width in the word.
inline uint32_t SE_CountMeterLEDs(uint32_t inWord, int32_t inWidth)
{
    return (inWord >> (2 * inWidth)) & ((1u << inWidth) - 1);
}
