// The code page of the system's text (1252): character classes, case, comparisons and the
// conversions to and from UTF-8. The tables live once, in the platform layer, which needs them
// below the common library.
#pragma once

#include "Platform/Plt_CodePage.h"

namespace Cmn_CodePage = Plt_CodePage;
