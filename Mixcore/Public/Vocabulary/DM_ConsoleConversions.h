// Small conversions that the data model and the user interface share: the LED of an encoder ring
// that shows a control's value, the step of a full-range value, a sum that saturates, the name of
// a rack slot, the card of a stage channel and the pick-off points a strip kind offers. Each
// answers the same in every program, so they depend on nothing but their arguments.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

// A range of encoder-ring positions; replaces the range that a ring mode gives.
struct DM_RingRange
{
    int16_t mFirst = 0;
    int16_t mLast = 0;
};

// The ring position of a full-range value (external integer): the value rescaled onto the mode's
// positions (0, 16, 80: 1..15; 32, 48: 0..15; 64: 1..8; any other mode is reported and takes
// 0..15) or onto inRange, mirrored with inReverse. With inWithMode the mode ORed with the
// position, else the position counted from the range's first.
uint16_t DM_GetEncoderRingPosition(bool inWithMode, int32_t inValue, int32_t inLEDRingMode,
                                   bool inReverse, const DM_RingRange* inRange = nullptr);

// Step 0..inNumberSteps-1 of a full-range value; 0 for fewer than two steps.
int32_t DM_ValueToStepIndex(int32_t inValue, int32_t inNumberSteps);

// inValue + inAddend, held inside the signed 32-bit range.
int32_t DM_SaturatingAdd(int32_t inValue, int64_t inAddend);

// "PI <rack>-<position>" of rack slot 1..100 (25 positions a rack); "" after a report otherwise.
Cmn_String DM_GetRackSlotName(int32_t inNthRackSlot);

// The stage card (0-based) of a 0-based stage channel: eight channels a card.
inline int32_t DM_GetCardIndexOfChannel(int32_t inChannel)
{
    return inChannel / 8;
}

// Whether a source may be picked off point inPickOffPoint (EExternalSourcePickOffPoint) of a strip
// of that kind: channels at 0, 1 and 2, FX returns at 0 and 2, output strips at 0, 3 and 4 with
// inInsideStrip, else only at 5. Other kinds are reported and refused.
bool DM_IsPickOffValidForStripType(DM_StripType inStrip, int32_t inPickOffPoint,
                                   bool inInsideStrip);
// The routing pages ask it of a strip's direct output, which is picked off inside the strip.
inline bool DM_IsPickOffPointValid(DM_StripType inStrip, int32_t inPickOffPoint, bool inDirectOut)
{
    return DM_IsPickOffValidForStripType(inStrip, inPickOffPoint, inDirectOut);
}
