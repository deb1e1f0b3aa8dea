// The MIDI time-code generator as the data model's time-code settings reach it: each new setting
// is handed over at once, and the generator does its work on its own thread.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>

class HW_IF_TimeCodeGenerator
{
public:
    virtual ~HW_IF_TimeCodeGenerator() = default;

    // 0 off, 1 read, 2 generate.
    virtual void SetMode(int32_t inMode) = 0;
    // A frame-rate index (DM_TimeCode.h).
    virtual void SetFrameRate(int32_t inRate) = 0;
    virtual void SetGenerateState(EMTCGenerateState inState) = 0;
    virtual void SetStartTime(DM_TimeCode inStart) = 0;
    virtual void SetChase(bool inChase) = 0;
};

// The process's generator (the MIDI time-code generator); never null. A test may put its own in
// its place.
extern HW_IF_TimeCodeGenerator* gMTCGenerator;
