// Puts the channels on the DSP input channels their stereo switches call for: the layout the
// images hold now is read back, the channels laid out again, and only what changed is written (a
// strip's stereo bit and physical index in the master image, the input maps of the channel
// DSPs). The behaviours that follow a strip's place run again afterwards.
#pragma once

#include <cstdint>

class DM_SharedConsole;

// inNumberChannels: the configured channel count (at most 96 handled).
void ApplyMonoStereo(DM_SharedConsole& ioConsole, int32_t inNumberChannels);
