/*
 * Gathers sensor readings over time and turns a record of them into text for the user.
 * HWM_Reading::Merge folds a newer reading into an older one, and HWM_FormatReadings prints one
 * line per valid sensor in a fixed order, voltages before temperatures. Neither touches the
 * hardware: the record has to be filled by a monitor's GetReadings first.
 */
#include "Mixcore/HWMonitor/HWM_Reading.h"

#include "Shared/LS_SystemInfo.h"

bool HWM_Reading::Merge(const HWM_Reading& inGiven, bool inSmoothing)
{
    if (!inGiven.mValid)
        return false;
    if (!mValid)
    {
        // The assignment overwrites the whole reading, so an alarm already raised is put aside and
        // joined in again afterwards.
        const bool alarm = mAlarm;
        *this = inGiven;
        mAlarm = mAlarm || alarm;
        return true;
    }
    // Follows the extremes alone: a new current value or a new alarm by itself still returns
    // false.
    bool changed = false;
    // Compared with the given minimum, not its current value, so a dip that the sensor saw between
    // two merges is kept.
    if (mMin > inGiven.mMin)
    {
        mMin = inGiven.mMin;
        changed = true;
    }
    if (mMax < inGiven.mMax)
    {
        mMax = inGiven.mMax;
        changed = true;
    }
    if (inGiven.mAlarm)
        mAlarm = true;
    // Smoothing moves one fifth of the way: 40 followed by 45 gives (160 + 45) / 5 = 41. The first
    // valid reading was taken whole above, so smoothing does not creep up from 0.
    mValue = inSmoothing ? (mValue * 4 + inGiven.mValue) / 5 : inGiven.mValue;
    return changed;
}

namespace
{
// The board whose -5 V and -12 V rails are not shown.
constexpr int32_t kBoardWithoutNegativeRails = 4;

// One line of the text: min, max and value printed with inNumberFormat and widened to inWidth,
// then the alarm marker.
void AppendLine(Cmn_String& ioText, const char* inLineFormat, const HWM_Reading& inReading,
                const char* inNumberFormat, int32_t inWidth)
{
    // Returns a string by value; the three temporaries below live until the AppendPrintf statement
    // ends, which keeps their c_str pointers usable.
    const auto number = [&](float inValue)
    {
        Cmn_String text;
        text.Printf(inNumberFormat, static_cast<double>(inValue));
        text.PadProportional(inWidth);
        return text;
    };
    // The line format must hold exactly four %s, for minimum, maximum, current value and alarm
    // marker, in that order.
    ioText.AppendPrintf(inLineFormat, number(inReading.mMin).c_str(),
                        number(inReading.mMax).c_str(), number(inReading.mValue).c_str(),
                        inReading.mAlarm ? " <<<" : "");
}

void AppendVoltage(Cmn_String& ioText, const char* inLineFormat, const HWM_Reading& inReading)
{
    // An invalid voltage leaves no line at all, not even its label.
    if (inReading.mValid)
        AppendLine(ioText, inLineFormat, inReading, "%1.2f", 6);
}

void AppendTemperature(Cmn_String& ioText, const char* inLineFormat, const HWM_Reading& inReading)
{
    // Does not look at mValid: the caller tests it, since the label of a board temperature depends
    // on which of the two are valid.
    AppendLine(ioText, inLineFormat, inReading, "%3.0f", 5);
}
} // namespace

Cmn_String HWM_FormatReadings(const HWM_Readings& inReadings, int32_t inMotherboard)
{
    Cmn_String text;
    text.Reserve(1024, false);
    AppendVoltage(text, "  3.3V Rail:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                  inReadings[eHWM_Reading_3V3]);
    AppendVoltage(text, "     5V Rail:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                  inReadings[eHWM_Reading_5V]);
    AppendVoltage(text, "   12V Rail:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                  inReadings[eHWM_Reading_12V]);
    if (inMotherboard != kBoardWithoutNegativeRails)
    {
        AppendVoltage(text, "    -5V Rail:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                      inReadings[eHWM_Reading_Minus5V]);
        AppendVoltage(text, "  -12V Rail:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                      inReadings[eHWM_Reading_Minus12V]);
    }
    AppendVoltage(text, " CPU Core:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                  inReadings[eHWM_Reading_CPUCore]);
    AppendVoltage(text, "    CPU I/O:\tMin:%sV\tMax:%sV\tNow:%sV%s\n",
                  inReadings[eHWM_Reading_CPUIO]);
    // Each voltage line ends with its own line break, so this one makes the empty line. Without
    // any voltage it stays in front of the temperatures, as just the end of the text is trimmed.
    text += '\n';

    // The degree sign is the code page's single byte 0xB0.
    if (inReadings[eHWM_Reading_CPUTemp].mValid)
        AppendTemperature(text,
                          "CPU Temp:\tMin:%s\xB0"
                          "C\tMax:%s\xB0"
                          "C\tNow:%s\xB0"
                          "C%s\n",
                          inReadings[eHWM_Reading_CPUTemp]);
    const HWM_Reading& second = inReadings[eHWM_Reading_SecondTemp];
    const HWM_Reading& third = inReadings[eHWM_Reading_ThirdTemp];
    // With both present they are numbered Temp1 and Temp2; a single one, whichever it is, is shown
    // as plain "MB Temp".
    if (second.mValid && third.mValid)
    {
        AppendTemperature(text,
                          "MB Temp1:\tMin:%s\xB0"
                          "C\tMax:%s\xB0"
                          "C\tNow:%s\xB0"
                          "C%s\n",
                          second);
        AppendTemperature(text,
                          "MB Temp2:\tMin:%s\xB0"
                          "C\tMax:%s\xB0"
                          "C\tNow:%s\xB0"
                          "C%s",
                          third);
    }
    else if (second.mValid)
        AppendTemperature(text,
                          "  MB Temp:\tMin:%s\xB0"
                          "C\tMax:%s\xB0"
                          "C\tNow:%s\xB0"
                          "C%s\n",
                          second);
    else if (third.mValid)
        AppendTemperature(text,
                          "  MB Temp:\tMin:%s\xB0"
                          "C\tMax:%s\xB0"
                          "C\tNow:%s\xB0"
                          "C%s",
                          third);

    // Which line comes last depends on the valid sensors, and some end with a line break while the
    // third temperature does not. A record without temperatures loses its empty line here too. The
    // length is tested first because an all-invalid record shrinks to nothing.
    while (text.GetLength() > 0 && text.Last() == '\n')
        text.TrimEnd(1);
    // One sensor line is already longer than 10 characters, so a shorter text means that no sensor
    // was valid.
    if (text.GetLength() < 10)
        text = cHWM_NoInformationText;
    return text;
}

Cmn_String HWM_FormatReadings(const HWM_Readings& inReadings)
{
    // Asks for the board kind on each call; the other overload takes it as an argument and so can
    // format for any board.
    return HWM_FormatReadings(inReadings, static_cast<int32_t>(LS_Startel::GetMotherboard()));
}
