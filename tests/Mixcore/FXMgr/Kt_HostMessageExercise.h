// What the host-message fuzz target does with each input, and what its kept inputs are put
// through: the bytes arrive at the data model's end of the pipe from the plug-in host as one
// message, which declares types into a catalogue and hands the rest to handlers that read the
// chunks; the process stops when a message that failed the check reached a handler or the
// catalogue lost its invariants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtFX
{
void ExerciseHostMessage(const uint8_t* inBytes, size_t inSize);
} // namespace KtFX
