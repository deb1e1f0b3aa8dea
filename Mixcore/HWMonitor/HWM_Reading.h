// What callers of the hardware monitor see of the sensors: one reading per sensor with its lowest,
// highest and current value and its alarm, in a record of ten in a fixed order, and the text that
// sums a record up for the user.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

struct HWM_Reading
{
    float mMin = 0;
    float mMax = 0;
    float mValue = 0;
    bool mAlarm = false; // the sensor faulted; a merge never clears it
    bool mValid = false;

    // Merges inGiven into this reading: the extremes widen, an alarm sticks, the value becomes the
    // given one (or, smoothing, (4 x this + given) / 5). True when the extremes changed, or when
    // this reading was invalid and took the given one; an invalid given reading changes nothing.
    bool Merge(const HWM_Reading& inGiven, bool inSmoothing);
};

// The ten readings, by index.
enum EHWM_Reading : int32_t
{
    eHWM_Reading_CPUCore = 0,
    eHWM_Reading_CPUIO = 1,
    eHWM_Reading_3V3 = 2,
    eHWM_Reading_5V = 3,
    eHWM_Reading_12V = 4,
    eHWM_Reading_Minus5V = 5,
    eHWM_Reading_Minus12V = 6,
    eHWM_Reading_CPUTemp = 7,
    eHWM_Reading_SecondTemp = 8, // the ASIC temperature of SMBus chips, the board's of Super-I/O
    eHWM_Reading_ThirdTemp = 9,  // the board temperature of SMBus chips
    eHWM_Reading_Count = 10,
};

// A cleared record has every reading invalid.
struct HWM_Readings
{
    HWM_Reading mReadings[eHWM_Reading_Count];

    void Clear() { *this = HWM_Readings(); }
    HWM_Reading& operator[](int32_t inIndex) { return mReadings[inIndex]; }
    const HWM_Reading& operator[](int32_t inIndex) const { return mReadings[inIndex]; }
};

// The text shown when no reading can be given.
inline constexpr const char* cHWM_NoInformationText =
    "No hardware monitoring information is available because the hardware monitoring device "
    "could not be accessed.\n\nIf the problem persists, your system may need to be serviced.";

// One line per valid voltage, an empty line, then the temperatures; the -5 V and -12 V lines are
// left out on board kind 4 (inMotherboard). Fewer than 10 characters give the no-information
// text.
Cmn_String HWM_FormatReadings(const HWM_Readings& inReadings, int32_t inMotherboard);
// The same for the board of this machine.
Cmn_String HWM_FormatReadings(const HWM_Readings& inReadings);
