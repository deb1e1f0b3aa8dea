// What the tests that run a real Mixcore process wait for.
#pragma once

namespace KtMixcore
{
// How long a test waits for one line of a Mixcore process (ms): generous, for a loaded machine.
inline constexpr int kLineBound = 60000;
// The last work of the first tick: the event thread runs.
inline constexpr const char* kFirstTickDone =
    "Writing the output mutes of stage 2: no stage hardware.";
} // namespace KtMixcore
