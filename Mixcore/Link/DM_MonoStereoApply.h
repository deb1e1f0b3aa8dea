// Puts the channels on the DSP input channels their stereo switches call for: the layout the
// images hold now is read back, the channels laid out again, and only what changed is written (a
// strip's stereo bit and physical index in the master image, the input maps of the channel
// DSPs). The moved channels' high-pass, EQ and dynamics behaviours then run again, so that their
// coefficients reach the new DSP channels, and so do the behaviours that route by a channel's
// place: the targeted strips, the output assignments, the matrix and personal-monitor sources and
// the rack slots' side-chain sources. Each moved channel's insert chain is routed again before
// the writes and after them, when its send and return codes follow its new DSP channel.
#pragma once

#include <cstdint>

class DM_SharedConsole;

// inNumberChannels: the configured channel count (at most 96 handled).
void ApplyMonoStereo(DM_SharedConsole& ioConsole, int32_t inNumberChannels);

// After the link: a change of a configured channel's stereo switch asks the tick for a new layout
// (gMonoStereoDirty), so that the channels move once however many switches a change flips.
void WatchStereoSwitches(DM_SharedConsole& ioConsole, int32_t inNumberChannels);
