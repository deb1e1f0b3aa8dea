// The span loops over 16-byte generic vectors alone, without any instruction set's own
// instructions: the variant of every processor.
#define PLT_SPANS_PORTABLE
#include "Platform/GUI/Plt_PixelSpanKernels.h"

extern constinit const Plt_PixelSpans gPlt_PixelSpansPortable = MakeSpans<16>("portable");
