// The span loops over 16-byte vectors with SSE2, which every x86-64 processor has.
#include "Platform/GUI/Plt_PixelSpanKernels.h"

extern constinit const Plt_PixelSpans gPlt_PixelSpans128 = MakeSpans<16>("SSE2");
