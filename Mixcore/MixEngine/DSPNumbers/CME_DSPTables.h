// The constant table that the host computes once and loads into the channel, effect-return,
// output and output-helper DSPs: the gain table (levels -144.0 to +24.9 dB in 0.1 dB steps) and
// eight pan-law tables of 201 positions in tenths of a decibel; and the dither tables that each
// DSP gets when it starts.
//
// No lock guards the constant table: it is built on first use and rebuilt only by the pan-centre
// behaviour on the event-manager thread, which also reloads it into the DSPs.
#pragma once

#include <cstdint>

inline constexpr int32_t kCME_DSPTableSize = 3298;
inline constexpr int32_t kCME_GainTableSize = 1690;
inline constexpr int32_t kCME_GainTableZeroDB = 1440; // the entry of 0 dB
inline constexpr int32_t kCME_NumPanTables = 8;
inline constexpr int32_t kCME_PanTableSize = 201; // positions -100 (left) to +100 (right)

// The first word of pan table 0 to 7 within the constant table.
constexpr int32_t CME_PanTableStart(int32_t inTable)
{
    return kCME_GainTableSize + inTable * kCME_PanTableSize;
}

// The process-wide constant table, built on first call with a pan centre percentage of 100.
int32_t* GetDSPTables();
// Fills entries 0 to 1,689.
void BuildGainTable(int32_t* outTable);
// Recomputes the double-precision pan laws for a pan centre percentage and fills entries 1,690 to
// 3,297 from them.
void BuildPanTables(int32_t* outTable, double inPercent);

// The double-precision pan laws of the last BuildPanTables, by pan position -100 to +100 (a
// position outside is reported and held at the nearer end): the six gains of tables 0 to 5 (left
// and right of the constant-power law, unity, left, right and centre of the LCR law), and the
// pair of the boost law (tables 6 and 7).
struct CME_PanGains
{
    double mGains[6];
};
struct CME_BoostPanPair
{
    double mLeft;
    double mRight;
};
const CME_PanGains& GetPanGains(int32_t inPosition);
const CME_BoostPanPair& GetBoostPanPair(int32_t inPosition);

// Dither tables: N words of triangular noise in [-1, 1) as 24-bit fractions.
inline constexpr int32_t kCME_DitherWords =
    16384; // channel, effect-return, idle, unit test, output filter
inline constexpr int32_t kCME_DitherWordsOutput = 8328; // output and output helper: 2^13 + 136

// How a failure to get working memory is reported: through Cmn_Assert (the DSP goes on without
// a table), or through LST_Assert followed by CLSTException (the output-helper DSP).
enum ECME_DitherFailure : int32_t
{
    eCME_DitherFailure_Verify = 0,
    eCME_DitherFailure_Throw = 1,
};

// True when the preference "Disable Dither" exists and is non-zero.
bool DitherIsDisabled();

// Fills outWords[0 .. inCount) with one DSP's dither table: all 0 when dither is disabled, else
// ToFraction24 of the noise (halved for the output and output-helper DSPs, inHalved). Its seed
// word (2 x state - 2^31 of a fresh generator step) goes to outSeed, also when dither is disabled.
// The caller writes both where its kind keeps them (and checks the table address, reporting
// "iDitherTableAddress != 0"). Returns false, after the report "aDitherTable != NULL" or
// "aTempDitherTable != NULL", when working memory was not there; with eCME_DitherFailure_Throw it
// throws CLSTException instead.
bool ComputeDitherTable(int32_t* outWords, int32_t inCount, bool inHalved,
                        ECME_DitherFailure inFailure, int32_t& outSeed);
