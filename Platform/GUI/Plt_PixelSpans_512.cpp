// The span loops over 64-byte vectors, compiled for AVX-512BW (x86-64 only; used where the
// processor has it).
#include "Platform/GUI/Plt_PixelSpanKernels.h"

extern constinit const Plt_PixelSpans gPlt_PixelSpans512 = MakeSpans<64>("AVX-512BW");
