// Texts that explain to the user the known result codes of the hardware start-up: the DSP driver's
// initialisation and the mix engine's initialisation or reconnect.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

// Each lookup empties the text first, so a code without a row never leaves an old text behind;
// true when a row matched.
bool LookUpDriverInitError(Cmn_String& outText, int32_t inCode);
bool LookUpMixEngineInitError(Cmn_String& outText, int32_t inCode);

Cmn_String DriverInitErrorText(int32_t inCode);
Cmn_String MixEngineInitErrorText(int32_t inCode);
