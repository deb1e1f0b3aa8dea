#pragma once

namespace Kt
{
// Starts the sweeper of this test process: a process of its own that waits for the test to end,
// however it ends (a time-out's kill included), and then kills every process still running in
// the test's namespace (the programs the test started and the programs they started). Call it
// once, after the namespace is set and before any thread or child is started.
void StartSweeper();
} // namespace Kt
