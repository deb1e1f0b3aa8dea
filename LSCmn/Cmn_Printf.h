// Formatting with the rules of the Windows C runtime that the system's texts and buffer policies
// depend on:
// - VSNPrintf returns -1 when the text does not fit (the buffer then holds its first inSize
//   characters, unterminated), and does not terminate a text that fills the buffer exactly;
// - format strings may use the Windows length modifiers I64, I32 and I (pointer-sized), as format
//   strings read from files and registry values do;
// - GCvt writes a double as _gcvt does ("5.", "0.5", "1.e+015").
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace Cmn_Printf
{
// The number of characters written, or -1 when more than inSize were needed.
COREKIT_API int32_t VSNPrintf(char* outBuffer, size_t inSize, const char* inFormat, va_list inArgs);
COREKIT_API int32_t SNPrintf(char* outBuffer, size_t inSize, const char* inFormat, ...)
    __attribute__((format(printf, 3, 4)));

// A buffer that holds any GCvt text of up to 17 significant digits.
constexpr size_t cGCvtBufferSize = 40;
// inValue with inDigits (1 to 17) significant digits: fixed-point when its decimal exponent lies
// in -1 .. inDigits - 1, else the exponent form with at least three exponent digits; trailing
// zeros of the fraction are removed, the decimal point is kept. Returns outBuffer.
COREKIT_API char* GCvt(double inValue, int inDigits, char* outBuffer);
} // namespace Cmn_Printf
