// A configuration of simulated cards, read from a small text file, one statement a line ('#'
// starts a comment; numbers are decimal or 0x-hexadecimal):
//   name TEXT
//   card TYPE [dsps N] [plain N] [serial TEXT] [rimbel]
//   peripheral NODE TYPE [revision R]
//   hub NODE [revision R] [slots S0 S1 S2 S3 S4] [prom]
//   option NODE jessek|madi [revision R]
//   item NODE ITEM VALUE...
// Card types: a number, "mixengine" (30, 9 DSPs) or "tiverk" (28, 11 DSPs of which the first 2 are
// not mix-engine DSPs, "plain"). A card's serial has at most 9 characters, and no two cards share
// one (KSIM-001 and on when not given). Every DSP is a node of the TDM bus, numbered across the
// cards in their order. A peripheral sits at a node: a number, "jessek" (20), "brel48" (21, a stage
// hub), "tn48" (22) or "madi" (26); its revision is item 49 and a hub's slots item 39. A hub
// with "prom" (at node 0: hub A, at node 9: hub B) has its configuration PROM, erased.
#pragma once

#include "Platform/DSPSim/Plt_DSPSimState.h"

#include <string>
#include <string_view>
#include <vector>

// A decimal or 0x-hexadecimal number that fits 32 bits, signed or not; false for anything else.
bool Plt_DSPSimNumber(std::string_view inText, int64_t& outValue);

struct Plt_DSPSimCardConfig
{
    int32_t mType = 0;
    uint32_t mDSPs = 0;
    uint32_t mPlain = 0; // the first DSPs of the card that are not mix-engine DSPs
    bool mRimbel = false;
    std::string mSerial;
};

struct Plt_DSPSimPeripheralConfig
{
    uint32_t mNode = 0;
    int32_t mType = 0;
    std::vector<Plt_DSPSimItem> mItems;
    bool mProm = false;
};

struct Plt_DSPSimConfig
{
    std::string mName;
    std::vector<Plt_DSPSimCardConfig> mCards;
    std::vector<Plt_DSPSimPeripheralConfig> mPeripherals;

    uint32_t DSPCount() const;
    // Reads the text in place of what was there; false with "line N: what is wrong" in outError.
    bool Parse(std::string_view inText, std::string& outError);

private:
    // What is wrong with the whole configuration; empty when nothing.
    std::string Check() const;
};
