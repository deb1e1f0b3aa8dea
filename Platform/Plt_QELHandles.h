// 32-bit handles for the pointers of the DSP driver library's byte-specified records: a shell
// record keeps its size and offsets, so a code image or an override lookup it names is kept in a
// table of the process (one for the program and the library it loads) and the record holds its
// handle. Handles live as long as the process; 0 stands for null.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

// The pointer's handle, the same one each time for the same pointer; 0 for null.
COREKIT_API uint32_t Plt_QELHandleOf(const void* inPointer);
// The pointer of a handle; null for 0 or a handle the table never gave.
COREKIT_API const void* Plt_QELPointerOf(uint32_t inHandle);
