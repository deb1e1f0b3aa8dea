// Puts the channels on the DSP input channels their stereo switches call for: the layout the
// images hold now is read back, the channels laid out again, and only what changed is written (a
// strip's stereo bit and physical index in the master image, the input maps of the channel
// DSPs). Afterwards the targeted-strip, output-assignment and matrix/personal-monitor source
// behaviours run again. Not done yet, and named in the link's run-log line of rows not linked:
// the insert-chain refresh of each moved strip before and after the writes, re-running the
// high-pass, EQ and dynamics behaviours of moved strips, and the rack slots' side-chain sources.
#pragma once

#include <cstdint>

class DM_SharedConsole;

// inNumberChannels: the configured channel count (at most 96 handled).
void ApplyMonoStereo(DM_SharedConsole& ioConsole, int32_t inNumberChannels);
