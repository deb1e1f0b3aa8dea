// The free functions the inform behaviours, the strip link helpers, the linker and the meter
// readback share: TDM destinations and output routes, DSP coefficients of the EQ, filter, dynamics
// and graphic-EQ settings, and the solo, mute and monitor bits. Everything lands in the master
// image (image 0) unless a function names another; a write reaches the DSP unless it says local.
// Values are read as the properties' online values. Index checks report their condition text and
// skip the write; nothing here throws but the host-port exceptions of the image writes.
#pragma once

#include "Mixcore/Link/CStripLinkHelper.h"
#include "Mixcore/Link/DM_StripMuteWrites.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>
#include <vector>

class DM_31BandEQ;
class DM_OutputUser;
class DM_PropertyBase;
class DM_Strip;
struct DM_CompLimSection;
struct DM_ExpGateSection;
struct DM_ZKLimiter;

// Bit 0x400 of a code marks a source routed in from a rack effect or an insert path.
inline constexpr int32_t cRoutedInCode = 0x400;

// One entry of a routing run (an insert chain's points are runs): the destination, the code it
// carries and whether a new source starts there. The destination of each entry after the first
// is fed by the code of the entry before it.
using CME_RoutingRun = std::vector<CME_InsertPoint>;

// The address of a field of the master image (image 0), from its bit offset.
constexpr uint32_t MasterAddress(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}

// ---- TDM destinations and outputs ----

// Local only when asked, or while the reconnect flag collects the table for one block at the end.
void WriteTDMDestination(int32_t inDestination, int32_t inCode, bool inLocalOnly);
// Output n (0-159) gets its override when 0 or more, else its assigned source.
void WriteOutputDestination(int32_t inOutputIndex, bool inLocalOnly);
// Routes inNewCode to a destination when inExpectedCode is negative or still what the destination
// (for an output: its override) carries.
void RouteTDMDestination(int32_t inDestination, int32_t inNewCode, int32_t inExpectedCode);
// Feeds each entry's destination from the entry before it (inSet), or frees the destinations that
// still carry those codes.
void RouteOutputRuns(const CME_RoutingRun& inRun, bool inSet);
// Entries without a start flag take the code of the last entry that had one (inCode before that).
void PropagateFirstOfRun(CME_RoutingRun& ioRun, int32_t inCode);
// The TDM code an output user taps, or -1.
int32_t GetOutputTapCode(const DM_OutputUser& inOutput);
// Kind 2: the strip's direct out; kind 3: the monitor bus; else -1.
int32_t GetStripOutputTapCode(DM_StripType inStrip, int32_t inKind, int32_t inSide);

// The master-DSP channel index of a master strip.
int32_t GetMasterChannelIndex(DM_StripType inStrip);

// ---- Coefficient writers (addresses: the section's base in its image) ----

void WriteFilterCoefficients(uint32_t inAddress, double inB0, double inB1, double inB2, double inA1,
                             double inA2, int32_t inShift);
// Three coefficient triples of a three-segment curve.
void WriteBiquad3x3(uint32_t inAddress, const double inTriples[3][3]);
void WriteGEQBandRecord(uint32_t inAddress, const double inCoefficients[5], double inGain);
// inEQSet: 0 the standard set, 1 the analog set; inBand 0-3.
void WriteEQ4BandSection(uint32_t inAddress, int32_t inEQSet, int32_t inBand,
                         const DM_Strip& inStrip);
// The effect returns' EQ: four sections of 120 bits from inAddress.
void WriteEQ2BandSection(uint32_t inAddress, int32_t inEQSet, int32_t inBand,
                         const DM_Strip& inStrip);
void WriteCompLimCoefficients(uint32_t inAddress, const DM_CompLimSection& inCompLim);
void WriteExpGateCoefficients(uint32_t inAddress, const DM_ExpGateSection& inExpGate);
void WriteExpGateModeBit(uint32_t inAddress, const DM_ExpGateSection& inExpGate);
// inKind: 1 high-pass, 0 low-pass; two cascaded sections at inAddress and inAddress + 120.
void WriteSideChainFilterPair(uint32_t inAddress, double inFrequency, bool inEnabled,
                              int32_t inKind);
void WriteGEQBandCoefficients(uint32_t inAddress, const DM_31BandEQ& inEQ, int32_t inBand);
void WriteGEQGainTrim(uint32_t inAddress, const DM_31BandEQ& inEQ);
// A personal-monitor bus's limiter: its threshold (0 dB out of circuit) and the fixed words of its
// detector, every word sent.
void WriteZKLimiterCoefficients(uint32_t inAddress, const DM_ZKLimiter& inLimiter);
// The test-signal generator from the console's type, level, variable frequency and
// oscillators-to-masters switch: its tone, pink and white levels and its filter words.
void WriteGeneratorCoefficients(uint32_t inAddress);

// ---- Tables in the master DSP's memory ----

// The first channel's fader taper as two tables: its value (0.1 dB) at every fourth position, and
// its position for each dB from -144 to +12. The headphone level's taper as values only.
void SendFaderTaperTables();
void SendMonitorTaperTable();

// ---- Solo, mute and monitor bits (WriteStripMute, WriteAllInputMuteBits and
// WriteSoloBit: DM_StripMuteWrites.h) ----

void WriteAllInputSoloBits();
void WriteAllMasterSoloBits();
void WriteSoloTypeBit();
// inStrip of type none: no strip. The source code at inCodeAddress, the stereo flag at
// inStereoAddress, the channel flag at inChannelAddress.
void WriteMonitorSourceSelection(DM_StripType inStrip, uint32_t inCodeAddress,
                                 uint32_t inStereoAddress, uint32_t inChannelAddress);
// 3 while any solo is active, else 2 with the 2-track on the headphones' monitor, else 1 with the
// mix to the headphones, else 0 (24 bits).
void WriteSoloModeWord(uint32_t inAddress);
// A master's oscillator/2-track bit: its 2-track inject while the 2-track goes to the masters, else
// its oscillator inject while the oscillators do, else 0.
void WriteOscillatorBit(const DM_Strip& inMaster, uint32_t inAddress);
// A master's talkback bit: its talkback inject while talkback goes to the masters.
void WriteTalkbackBit(const DM_Strip& inMaster, uint32_t inAddress);
// The monitor selection of inStrip, then the selection the monitors follow: the one soloed strip,
// the solo bus while several are soloed, the mains in stereo while none is.
void WriteMonitorSources(DM_StripType inStrip);

// ---- Others ----

// Re-runs the property's behaviours on its current value, without changing it.
void ResendOnlineBehaviors(DM_PropertyBase& inProperty);
// The image number of output-filter DSP n, in bits 24-31.
uint32_t OutFilterImageOfIndex(int32_t inIndex);
