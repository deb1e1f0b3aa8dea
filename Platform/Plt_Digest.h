// Message digests of the system's library.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>
#include <cstdint>

// The 16-byte MD5 digest of inSize bytes at inData.
COREKIT_API void Plt_MD5(const void* inData, size_t inSize, uint8_t outDigest[16]);
