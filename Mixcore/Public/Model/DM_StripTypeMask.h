// Sets of strip kinds as bit masks by strip type code, for the tables that say which kinds of strip
// a control or a data scope exists for.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

namespace DM_StripTypeMask
{
constexpr uint32_t kChannel = 1u << eStripType_Input_MicLine;
constexpr uint32_t kFXReturn = 1u << eStripType_Input_FXReturn;
constexpr uint32_t kAux = 1u << eStripType_Output_Aux;
constexpr uint32_t kGroup = 1u << eStripType_Output_Group;
constexpr uint32_t kMatrix = 1u << eStripType_Output_Matrix;
constexpr uint32_t kZK = 1u << eStripType_Output_ZK;
constexpr uint32_t kMains = 1u << eStripType_Output_LCR;
constexpr uint32_t kVCA = 1u << eStripType_VCA;
constexpr uint32_t kInputs = kChannel | kFXReturn;
constexpr uint32_t kMatrixZK = kMatrix | kZK;
constexpr uint32_t kMasters = kAux | kGroup | kMatrixZK | kMains;
constexpr uint32_t kAudio = kInputs | kMasters;
constexpr uint32_t kEvery = kAudio | kVCA;

// Whether the mask holds the kind; a code outside the kinds never.
constexpr bool Holds(uint32_t inMask, int32_t inType)
{
    return inType > eStripType_None && inType <= eStripType_VCA && ((inMask >> inType) & 1) != 0;
}
} // namespace DM_StripTypeMask
