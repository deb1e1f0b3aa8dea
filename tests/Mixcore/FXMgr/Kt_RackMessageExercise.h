// What the rack's fuzz target does with each input, and what the kept host messages are put
// through: the bytes reach a running rack (a host started, types declared, a plug-in built in
// slot 7 with page observers on it) as one message from the plug-in host, once as they are and
// once with their size and checksum made right, so that the handlers behind the check are
// reached. The process stops when the rack loses its invariants: states out of their ranges, or
// TDM ports lost or handed out twice.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtFX
{
void ExerciseRackMessage(const uint8_t* inBytes, size_t inSize);
} // namespace KtFX
