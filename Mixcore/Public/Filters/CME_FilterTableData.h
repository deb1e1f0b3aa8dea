// The designed boost tables (written by tools/eq-tables): one row per coefficient (b0, b1, b2,
// a1, a2), each row indexed f + F x (g + G x q) over the model's grids.
#pragma once

namespace CME_FilterTableData
{
// The bell at 48 kHz: 31 frequencies, 10 gains, 10 Qs.
extern const float kBell[5][3100];
// The classic treble: 11 frequencies, 9 gains.
extern const float kTreble48k[5][99];
extern const float kTreble44k[5][99];
} // namespace CME_FilterTableData
