// What the host-message fuzz target does with each input, and what its kept inputs are put
// through: the bytes arrive at a message pipe as one message from the plug-in host, whose
// handlers declare types into a catalogue and read the chunks; the process stops when a message
// that failed the check reached a handler or the catalogue lost its invariants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtFX
{
void ExerciseHostMessage(const uint8_t* inBytes, size_t inSize);
} // namespace KtFX
