// The DSP driver library, loaded on first use. A program that links QELImport calls the library
// by the names of Plt_QEL.h; the first call loads libQEL.so from the program's own folder, or
// else from the folder above it (where the installation query looks for it too), and each
// function is resolved on its first call. Without the library every call answers
// eQelErrNoLibrary, and the predicates answer 0.
#pragma once

#include "Platform/Plt_QEL.h"

// True when the library is loaded (loading it when it was not).
bool Plt_QELLoaded();
