// The mix engine's time base: a fine-grained tick count for deadlines and spins, taken from the
// system's monotonic clock (one tick a nanosecond, so the rate is known exactly and needs no
// measuring), and sleeps in fractional milliseconds.
#pragma once

namespace LST_Time
{
// The current tick count. Only differences and comparisons of tick counts mean anything.
double TB();
double TicksPerMicrosecond();
double TicksPerMillisecond();
} // namespace LST_Time

// Sleeps the whole milliseconds of inMilliseconds; the fraction is dropped.
void LST_Sleep(double inMilliseconds);
