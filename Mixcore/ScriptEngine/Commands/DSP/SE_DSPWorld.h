// The DSP world constants: named DSP memory addresses and sizes that the DSP inspection commands
// use, process-wide, set by scripts; and the memory spaces those commands read.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum EDSPWorldConstant : int32_t
{
    eDSPWorldConstant_ParamImageSize,
    eDSPWorldConstant_ParamImageOffset,
    eDSPWorldConstant_MasterAddress,
    eDSPWorldConstant_ChannelAddress,
    eDSPWorldConstant_OutputAddress,
    eDSPWorldConstant_OutputHelperAddress,
    eDSPWorldConstant_FXReturnAddress,
    eDSPWorldConstant_SlaveAddress,
    eDSPWorldConstant_GEQAddress,
    eDSPWorldConstant_ChannelUnsmoothedAddress,
    eDSPWorldConstant_ChannelSmoothedAddress,
    eDSPWorldConstant_ChannelSmoothingLength,
    eDSPWorldConstant_FXReturnUnsmoothedAddress,
    eDSPWorldConstant_FXReturnSmoothedAddress,
    eDSPWorldConstant_FXReturnSmoothingLength,
    eDSPWorldConstant_OutputUnsmoothedAddress,
    eDSPWorldConstant_OutputSmoothedAddress,
    eDSPWorldConstant_OutputSmoothingLength,
    eDSPWorldConstant_Count,
};

// The values, by index; the built-in defaults until a script sets one.
extern int32_t DSPWorldConstantTable[eDSPWorldConstant_Count];
// The name's index, its blanks removed and without regard to case; eDSPWorldConstant_Count when
// it names none.
int32_t FindDSPWorldConstant(const Cmn_String& inName);
// Visits every name in sorted order, with its value.
void ForEachDSPWorldConstantSorted(void (*inVisit)(const char* inName, int32_t inValue));

inline constexpr const char* cSE_DSPWorldCategory = "DSP World";

// The DSP memory spaces of the DSPs' memory access.
inline constexpr uint32_t cSE_XMemory = 0;
inline constexpr uint32_t cSE_YMemory = 1;
inline constexpr uint32_t cSE_PMemory = 2;
