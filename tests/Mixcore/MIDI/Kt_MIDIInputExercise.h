// What the MIDI input fuzz target does with each input, and what its kept inputs are put through:
// the first byte sets the long-buffer size, the second how the rest is cut into the events the
// MIDI system hands over; the bytes go through the parser and the services to a receiver that
// stops the process when a message breaks what a receiver may rely on (a short message with a
// proper status and data bytes only, never active sensing; a long one within its buffer, its
// bytes data between its 0xF0 and 0xF7).
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtMIDI
{
void ExerciseMIDIInput(const uint8_t* inBytes, size_t inSize);
} // namespace KtMIDI
