// Per-console tables the link code shares: the graphic-EQ link records, the TDM source of each
// physical output and the masters' talkback and oscillator bits. Each is made on first access and
// lives as long as the process; an index out of range is reported and the first entry is returned.
#pragma once

#include <cstdint>

constexpr int32_t eMI_Max31BandEQs = 24;

// What the link knows of one graphic-EQ DSP slot.
struct DM_GEQLink
{
    bool mIsConfigured = false;
    int32_t mValues[2] = {0, 0};
};

DM_GEQLink& GetGEQLink(int32_t inEQIndex);

// The TDM source the output assignments give physical output inOutputIndex (0 to 159), and the
// source that overrides it while 0 or more; both -1 until set.
int32_t& GetOutputAssignedSource(int32_t inOutputIndex);
int32_t& GetOutputOverrideSource(int32_t inOutputIndex);

// The image addresses of each master strip's talkback bit and oscillator/2-track bit, by the
// strip's linear index (163 entries, 0 for a strip that has none). The strip linkers fill them;
// the console-wide talkback and oscillator behaviours read them.
constexpr int32_t cNumberLinkedStrips = 163;
uint32_t& GetTalkbackAssignment(int32_t inLinearIndex);
uint32_t& GetOscillatorAssignment(int32_t inLinearIndex);
// Both tables back to zero, at the start of each link.
void ClearAssignmentTables();
