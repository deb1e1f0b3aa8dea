// The program's version as one decimal number, from the four parts fixed when it is built.
#pragma once

#include <cstdint>

// Each following part p is appended after the smallest power of ten above it (at least 10):
// 3.0.0.315 gives 300315.
uint64_t SE_JoinVersionParts(const uint32_t (&inParts)[4]);
uint64_t SE_ProgramVersionNumber();
