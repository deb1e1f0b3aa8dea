// The span loops over 32-byte vectors, compiled for AVX2 (x86-64 only; used where the
// processor has it).
#include "Platform/GUI/Plt_PixelSpanKernels.h"

extern constinit const Plt_PixelSpans gPlt_PixelSpans256 = MakeSpans<32>("AVX2");
