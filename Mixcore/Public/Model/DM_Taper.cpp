/*
 * Converts control values to positions on a travel that spans the signed 32-bit range, and back,
 * and writes values as text. The logarithmic laws work in doubles on logs taken once in the
 * constructors; the dB and delay laws use exact integer fractions; the table laws go through 1024
 * coarse positions. Laws with anchors split the travel into stretches that meet at the anchors,
 * and both directions must split at the same points, or a value would not come back from its own
 * position. Values are expected to lie within the limits of their law.
 */
#include "Mixcore/Public/Model/DM_Taper.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double cTwoPower31 = 2147483648.0;
// 2^32 - 1, the distance from the lowest to the highest 32-bit position. A fraction of 1 thus
// gives 4294967295 - 2147483648 = 2147483647, which still fits.
constexpr double cFullSpan = 4294967295.0;

// Keeps the log of a taper's minimum finite.
int32_t PositiveMinimum(int32_t inMinValue)
{
    // A minimum of zero or less has no finite logarithm, so it is reported and 1 takes its place.
    if (!Cmn_VERIFY(inMinValue > 0))
        return 1;
    return inMinValue;
}

int32_t TruncToExtInt(double inValue)
{
    return static_cast<int32_t>(std::trunc(inValue));
}

int32_t RoundPower(double inExponent)
{
    // Rounding matters because a power meant to be 1000 may come out as 999.9999..., which
    // truncation would turn into 999.
    return static_cast<int32_t>(DM_RoundHalfUp(std::pow(10.0, inExponent)));
}

// The fraction of [inLow, inHigh] at which inX lies: exactly 0 and 1 at the ends, so that the ends
// of a law map to the ends of travel.
double Fraction(double inLow, double inHigh, double inX)
{
    // The two ends must differ, since their distance is the divisor.
    return (inX - inLow) / (inHigh - inLow);
}

// A number with its unit, with fewer decimals as it grows.
Cmn_String TimeNumberText(double inNumber, const char* inUnit)
{
    Cmn_String text;
    // Keeps three significant digits: 2.50, 25.0, 250.
    if (inNumber >= 100)
        text.Printf("%.0lf %s", inNumber, inUnit);
    else if (inNumber >= 10)
        text.Printf("%.1lf %s", inNumber, inUnit);
    else
        text.Printf("%.2lf %s", inNumber, inUnit);
    return text;
}

// A time in whole microseconds: seconds from 1 s, milliseconds from 1 ms, else microseconds.
Cmn_String MicrosecondsText(int64_t inMicroseconds)
{
    // 2500 becomes "2.50 ms" and 50 becomes "50.0 us".
    if (inMicroseconds >= 1000000)
        return TimeNumberText(inMicroseconds / 1000000.0, "s");
    if (inMicroseconds >= 1000)
        return TimeNumberText(inMicroseconds / 1000.0, "ms");
    return TimeNumberText(static_cast<double>(inMicroseconds), "us");
}

Cmn_String FrequencyText(int32_t inHertz)
{
    Cmn_String text;
    // 999 shows as "999 Hz", 1250 as "1.25 kHz".
    if (inHertz >= 1000)
        text.Printf("%.2f kHz", inHertz / 1000.0);
    else
        text.Printf("%ld Hz", static_cast<long>(inHertz));
    return text;
}
} // namespace

Cmn_String DM_DecibelText(int32_t inTenths)
{
    // Widened first, because the lowest 32-bit value has no positive 32-bit counterpart.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(inTenths));
    // The sign is kept apart because the texts below print the magnitude; zero is shown without
    // one.
    const char sign = inTenths < 0 ? '-' : '+';
    Cmn_String text;
    if (magnitude == 0)
        text = "0.0 dB";
    else if (magnitude < 1000)
        text.Printf("%c%.1f dB", sign, magnitude / 10.0);
    else
        text.Printf("%c%ld dB", sign, static_cast<long>(magnitude / 10));
    return text;
}

DM_LogTaperIF::DM_LogTaperIF(int32_t inMinimum, int32_t inMaximum)
    : mMinimum(PositiveMinimum(inMinimum)), mMaximum(inMaximum)
{
    // Uses the checked minimum, not the argument. The maximum is not checked and has to lie above
    // the minimum.
    mLogMinimum = std::log10(static_cast<double>(mMinimum));
    mLogMaximum = std::log10(static_cast<double>(mMaximum));
}

int32_t DM_LogTaperIF::ValueToExtInt(int32_t inValue) const
{
    // Equal ratios of value take equal travel, because the fraction is measured between
    // logarithms.
    const double fraction = Fraction(mLogMinimum, mLogMaximum, std::log10(inValue));
    return TruncToExtInt(fraction * cFullSpan - cTwoPower31);
}

int32_t DM_LogTaperIF::ExtIntToValue(int32_t inExtInt) const
{
    // Adding 2^31 as a double moves the position to 0 through 2^32 - 1 without integer overflow.
    // With limits of 20 and 20000, position 0 is half of the travel and gives 10^2.80103, rounded
    // to 632.
    return RoundPower((mLogMaximum - mLogMinimum) * (inExtInt + cTwoPower31) / cFullSpan +
                      mLogMinimum);
}

Cmn_String DM_FreqTaperIF::GetValueText(int32_t inValue) const
{
    return FrequencyText(inValue);
}

DM_LogTimeTaper::DM_LogTimeTaper(int32_t inMinimum, int32_t inMaximum, bool inInMilliseconds)
    : DM_LogTaperIF(inMinimum, inMaximum), mInMilliseconds(inInMilliseconds)
{
}

Cmn_String DM_LogTimeTaper::GetValueText(int32_t inValue) const
{
    // The 64-bit factor keeps long times from overflowing: beyond 2147483 ms the microseconds no
    // longer fit into 32 bits.
    return MicrosecondsText(mInMilliseconds ? inValue * int64_t{1000} : inValue);
}

// Puts the anchor frequency at position 0, the middle of travel, with a logarithmic law of its own
// on either side. The halves therefore can have different slopes when the anchor is not the
// geometric mean of the limits.
DM_SidechainFreqTaper::DM_SidechainFreqTaper(int32_t inMinimum, int32_t inMaximum, int32_t inAnchor)
    : DM_LogTaperIF(inMinimum, inMaximum), mSideMinimum(mMinimum), mSideMaximum(inMaximum),
      mAnchor(inAnchor)
{
    mLogAnchorHigh = std::log10(static_cast<double>(inAnchor));
    mLogSideMaximum = mLogMaximum;
    mLogSideMinimum = mLogMinimum;
    // Both halves use the same anchor log, so they meet at position 0 without a jump.
    mLogAnchorLow = mLogAnchorHigh;
}

int32_t DM_SidechainFreqTaper::ValueToExtInt(int32_t inValue) const
{
    const double logValue = std::log10(inValue);
    // The lower half scales by 2^31 and runs from the lowest position up to 0. The upper half
    // scales by cExtIntMax, as the positive side is one step shorter.
    if (inValue < mAnchor)
        return TruncToExtInt(Fraction(mLogSideMinimum, mLogAnchorLow, logValue) * cTwoPower31 -
                             cTwoPower31);
    return TruncToExtInt(Fraction(mLogAnchorHigh, mLogSideMaximum, logValue) * cExtIntMax);
}

int32_t DM_SidechainFreqTaper::ExtIntToValue(int32_t inExtInt) const
{
    // Position 0 belongs to the upper half, where the product vanishes and the anchor itself comes
    // out, matching the test in ValueToExtInt.
    if (inExtInt < 0)
        return RoundPower((mLogAnchorLow - mLogSideMinimum) * (inExtInt + cTwoPower31) /
                              cTwoPower31 +
                          mLogSideMinimum);
    return RoundPower((mLogSideMaximum - mLogAnchorHigh) * inExtInt / cExtIntMax + mLogAnchorHigh);
}

Cmn_String DM_SidechainFreqTaper::GetValueText(int32_t inValue) const
{
    return FrequencyText(inValue);
}

// Three logarithmic stretches joined at two (position, value) anchors. Positions and values must
// both rise from the first anchor to the second and stay inside the limits. mLogMinimum reads
// mMinimum, so that member has to be declared before it in the class.
DM_2AnchorPointLogTimeTaper::DM_2AnchorPointLogTimeTaper(int32_t inMinimum, int32_t inMaximum,
                                                         int32_t inPosition1, double inValue1,
                                                         int32_t inPosition2, double inValue2,
                                                         bool inInMicroseconds)
    : mMinimum(PositiveMinimum(inMinimum)), mMaximum(inMaximum),
      mLogMinimum(std::log10(static_cast<double>(mMinimum))),
      mLogMaximum(std::log10(static_cast<double>(inMaximum))), mLogValue1(std::log10(inValue1)),
      mLogValue2(std::log10(inValue2)), mPosition1(inPosition1), mPosition2(inPosition2),
      mInMicroseconds(inInMicroseconds)
{
}

int32_t DM_2AnchorPointLogTimeTaper::ValueToExtInt(int32_t inValue) const
{
    const double logValue = std::log10(inValue);
    // The stretches are tried from the top, and an anchor belongs to the stretch above it. A value
    // equal to an anchor has the same log, so its fraction is 0 and it lands exactly on the
    // anchor's position.
    if (logValue >= mLogValue2)
        return TruncToExtInt(Fraction(mLogValue2, mLogMaximum, logValue) *
                                 (double(cExtIntMax) - mPosition2) +
                             mPosition2);
    if (logValue >= mLogValue1)
        return TruncToExtInt(Fraction(mLogValue1, mLogValue2, logValue) *
                                 (double(mPosition2) - mPosition1) +
                             mPosition1);
    return TruncToExtInt(Fraction(mLogMinimum, mLogValue1, logValue) * (mPosition1 + cTwoPower31) -
                         cTwoPower31);
}

int32_t DM_2AnchorPointLogTimeTaper::ExtIntToValue(int32_t inExtInt) const
{
    // As a double, so that differences between far-apart positions cannot overflow 32 bits.
    const double e = inExtInt;
    // Strict comparisons hand a position equal to an anchor to the stretch above, as ValueToExtInt
    // does with the value.
    if (inExtInt < mPosition1)
        return RoundPower((mLogValue1 - mLogMinimum) * (e + cTwoPower31) /
                              (mPosition1 + cTwoPower31) +
                          mLogMinimum);
    if (inExtInt < mPosition2)
        return RoundPower((e - mPosition1) * (mLogValue2 - mLogValue1) /
                              (double(mPosition2) - mPosition1) +
                          mLogValue1);
    return RoundPower((mLogMaximum - mLogValue2) * (e - mPosition2) /
                          (double(cExtIntMax) - mPosition2) +
                      mLogValue2);
}

Cmn_String DM_2AnchorPointLogTimeTaper::GetValueText(int32_t inValue) const
{
    // The flag has the opposite sense of the one in DM_LogTimeTaper: true here means that the
    // value is already in microseconds.
    return MicrosecondsText(mInMicroseconds ? inValue : inValue * int64_t{1000});
}

// Values are microseconds, so the anchors stand at 10 ms and 100 ms.
DM_DynAttackTimeTaper::DM_DynAttackTimeTaper(int32_t inMinimum, int32_t inMaximum)
    : DM_2AnchorPointLogTimeTaper(inMinimum, inMaximum, cTaperAnchorP1, 10000.0, cTaperAnchorP2,
                                  100000.0, true)
{
}

// Values are milliseconds, so the anchors stand at 100 ms and 1 s, ten times those of the attack
// law.
DM_DynReleaseTimeTaper::DM_DynReleaseTimeTaper(int32_t inMinimum, int32_t inMaximum)
    : DM_2AnchorPointLogTimeTaper(inMinimum, inMaximum, cTaperAnchorP1, 100.0, cTaperAnchorP2,
                                  1000.0, false)
{
}

DM_2AnchorPointdBTaper::DM_2AnchorPointdBTaper(int32_t inMinimum, int32_t inMaximum,
                                               int32_t inPosition1, int32_t inValue1,
                                               int32_t inPosition2, int32_t inValue2)
    : mMinimum(inMinimum), mMaximum(inMaximum), mValue1(inValue1), mValue2(inValue2),
      mPosition1(inPosition1), mPosition2(inPosition2)
{
}

// Each stretch is a line through two integer points, so both directions are exact rationals.
int32_t DM_2AnchorPointdBTaper::ValueToExtInt(int32_t inValue) const
{
    using DM_Rational::Trunc;
    // A 32-bit difference times a 32-bit span can outgrow 64 bits, hence the 128-bit arithmetic.
    const __int128 v = inValue;
    if (inValue >= mValue2)
    {
        // With the maximum at the second anchor the top stretch has no width; the value then goes
        // to the end of travel instead of being divided by zero.
        const __int128 span = mMaximum - mValue2;
        if (span == 0)
            return cExtIntMax;
        // The start position is brought over the same divisor, so the complete position is
        // truncated once, not just its offset.
        return static_cast<int32_t>(
            Trunc((v - mValue2) * (__int128{cExtIntMax} - mPosition2) + mPosition2 * span, span));
    }
    if (inValue >= mValue1)
    {
        // With anchors at position 0 for -100 and position 1000 for 100, the value -50 gives (1000
        // x 50 + 0 x 200) / 200 = 250.
        const __int128 span = mValue2 - mValue1;
        return static_cast<int32_t>(Trunc(
            __int128{mPosition2 - int64_t{mPosition1}} * (v - mValue1) + mPosition1 * span, span));
    }
    const __int128 span = mValue1 - mMinimum;
    return static_cast<int32_t>(Trunc(
        (v - mMinimum) * (mPosition1 - __int128{cExtIntMin}) + __int128{cExtIntMin} * span, span));
}

int32_t DM_2AnchorPointdBTaper::ExtIntToValue(int32_t inExtInt) const
{
    using DM_Rational::Round;
    const __int128 e = inExtInt;
    // The inverse of the three lines, rounded to the nearest value. With the anchors of the
    // example above, position 250 gives (200 x 250 - 100 x 1000) / 1000 = -50.
    if (inExtInt < mPosition1)
    {
        const __int128 span = mPosition1 - __int128{cExtIntMin};
        return static_cast<int32_t>(
            Round(__int128{mValue1 - mMinimum} * (e - cExtIntMin) + mMinimum * span, span));
    }
    if (inExtInt < mPosition2)
    {
        const __int128 span = __int128{mPosition2} - mPosition1;
        return static_cast<int32_t>(
            Round(__int128{mValue2 - mValue1} * (e - mPosition1) + mValue1 * span, span));
    }
    const __int128 span = __int128{cExtIntMax} - mPosition2;
    return static_cast<int32_t>(
        Round(__int128{mMaximum - mValue2} * (e - mPosition2) + mValue2 * span, span));
}

namespace DM_TableTaperMapping
{
// Makes a table law from its two end values and a flat list of (position, value) pairs;
// inNumberAnchors counts pairs, not integers. The taper is created with new and not kept here, so
// it passes to the caller. Complete comes after the last point.
DM_ControlTaper* Build(int32_t inValueAt0, int32_t inValueAt1023, const int32_t* inAnchors,
                       int32_t inNumberAnchors)
{
    auto* taper = new DM_ControlTaper(0, inValueAt0, cNumberPositions - 1, inValueAt1023);
    for (int32_t i = 0; i < inNumberAnchors; ++i)
        taper->AddPoint(inAnchors[2 * i], inAnchors[2 * i + 1]);
    taper->Complete();
    return taper;
}

int32_t PositionToExtInt(int32_t inPosition)
{
    if (inPosition == 0)
        return cExtIntMin;
    // The shift below would give 511 x 4194304 = 2143289344 here, short of the end of travel.
    if (inPosition == cNumberPositions - 1)
        return cExtIntMax;
    // Position 512 is the centre, 0, and each step is 2^22. Shifting unsigned lets a negative
    // difference wrap to the right bit pattern: 256 gives -1073741824.
    return static_cast<int32_t>(static_cast<uint32_t>(inPosition - 512) << 22);
}

int32_t ExtIntToPosition(int32_t inExtInt)
{
    // The shift rounds downwards for negative positions too, so -1 falls to 511 while 0 gives 512,
    // and the highest position gives 1023.
    return (inExtInt >> 22) + 512;
}

int32_t ValueToExtInt(const DM_ControlTaper& inTaper, int32_t inValue)
{
    // Controls pass values inside their limits; the clamp keeps any other inside the table.
    const int32_t value = std::clamp(inValue, inTaper.GetFirstValue(), inTaper.GetLastValue());
    // The result is a whole table position, so values that share one also share their place on the
    // travel.
    return PositionToExtInt(static_cast<int16_t>(inTaper.FromDisplayValue(value)));
}

int32_t ExtIntToValue(const DM_ControlTaper& inTaper, int32_t inExtInt)
{
    // The 4194304 travel positions that make up one table step give the same value.
    return static_cast<int16_t>(inTaper.ToDisplayValue(ExtIntToPosition(inExtInt)));
}

namespace
{
// Pairs of position and value, with 0 at position 772. The law steepens towards the bottom: 92
// steps cover -300 to -200, but 43 steps cover -1100 to -800.
constexpr int32_t sFaderAnchors[] = {8,   -1100, 51,  -800, 65,  -700, 84,  -600,
                                     110, -500,  143, -400, 195, -300, 287, -200,
                                     399, -150,  522, -100, 772, 0,    901, 60};
// Two anchors share -700: the later one wins, so the law runs straight from 51 to 100.
constexpr int32_t s0dBAnchors[] = {8, -1100, 51, -800, 65, -700, 100, -700, 500, -300};
// Positions come every 40 steps while the values are spread unevenly: 40 steps are worth 100
// around position 700 and 1000 at the top.
constexpr int32_t sRatioAnchors[] = {
    40,  150, 80,  175,  120, 200,  160, 225,  200, 250,  240, 275,  280, 300,  320,  325, 360,
    375, 400, 400, 440,  425, 480,  450, 520,  475, 560,  500, 600,  600, 640,  700,  680, 800,
    720, 900, 760, 1000, 800, 1200, 840, 1500, 880, 2000, 920, 2500, 960, 3000, 1000, 4000};
constexpr int32_t sEQQAnchors[] = {512, 100};

template <size_t N> int32_t Pairs(const int32_t (&)[N])
{
    // Halved because an anchor takes two integers; Build expects the number of anchors.
    return static_cast<int32_t>(N / 2);
}
} // namespace

DM_ControlTaper* BuildFaderLaw(int32_t inMinimum, int32_t inMaximum)
{
    // The limits apply at positions 0 and 1023; the shape between positions 8 and 901 stays fixed
    // whatever they are.
    return Build(inMinimum, inMaximum, sFaderAnchors, Pairs(sFaderAnchors));
}

DM_ControlTaper* Build0dBLaw(int32_t inMinimum, int32_t inMaximum)
{
    return Build(inMinimum, inMaximum, s0dBAnchors, Pairs(s0dBAnchors));
}

DM_ControlTaper* BuildRatioLaw(int32_t inMinimum, int32_t inMaximum)
{
    DM_ControlTaper* taper = new DM_ControlTaper(0, inMinimum, cNumberPositions - 1, inMaximum);
    for (int32_t i = 0; i < Pairs(sRatioAnchors); ++i)
        taper->AddPoint(sRatioAnchors[2 * i], sRatioAnchors[2 * i + 1]);
    // Unlike Build, this also adds both ends as points, after the fixed anchors.
    taper->AddPoint(0, inMinimum);
    taper->AddPoint(cNumberPositions - 1, inMaximum);
    taper->Complete();
    return taper;
}

DM_ControlTaper* BuildLinearLaw(int32_t inMinimum, int32_t inMaximum)
{
    // Without anchors the two ends alone define the law; the null list is never read, as the count
    // is 0.
    return Build(inMinimum, inMaximum, nullptr, 0);
}

DM_ControlTaper* BuildEQQLaw(int32_t inSelector)
{
    // The three laws share 100 at position 512 and differ at the ends. Selectors 0 and 1 fall from
    // 1000 to 50 or 10, and any other selector rises from 10 to 200.
    switch (inSelector)
    {
    case 0:
        return Build(1000, 50, sEQQAnchors, 1);
    case 1:
        return Build(1000, 10, sEQQAnchors, 1);
    default:
        return Build(10, 200, sEQQAnchors, 1);
    }
}
} // namespace DM_TableTaperMapping

namespace DM_DelayMapping
{
namespace
{
// 2/7 and 5/7 of 2^32, truncated.
constexpr int64_t cLowSpan = 1227133513;
// The two spans add up to 4294967295, the whole travel, so truncating them leaves no gap at the
// knee or the top.
constexpr int64_t cHighSpan = 3067833782;
} // namespace

// Delay has two straight stretches: the minimum to cKneeSamples takes the lower 2/7 of travel,
// which gives short delays finer control when the maximum is far away, and the rest takes 5/7.
int32_t ValueToExtInt(int32_t inMinimum, int32_t inMaximum, int32_t inValue)
{
    using DM_Rational::Trunc;
    const __int128 v = inValue;
    if (inValue >= cKneeSamples)
    {
        const __int128 span = inMaximum - cKneeSamples;
        // A maximum at or below the knee leaves no upper stretch, so the knee position is the
        // answer and nothing is divided by zero or by a negative span.
        if (span <= 0)
            return cTaperAnchorP1;
        return static_cast<int32_t>(
            Trunc((v - cKneeSamples) * cHighSpan + __int128{cTaperAnchorP1} * span, span));
    }
    const __int128 span = cKneeSamples - inMinimum;
    return static_cast<int32_t>(
        Trunc((v - inMinimum) * cLowSpan + __int128{cExtIntMin} * span, span));
}

int32_t ExtIntToValue(int32_t inMinimum, int32_t inMaximum, int32_t inExtInt)
{
    using DM_Rational::Trunc;
    const __int128 e = inExtInt;
    // At the knee position the first product is 0 and exactly cKneeSamples comes out. The result
    // is truncated, where the dB law rounds.
    if (inExtInt >= cTaperAnchorP1)
        return static_cast<int32_t>(
            Trunc((e - cTaperAnchorP1) * (inMaximum - cKneeSamples) + cKneeSamples * cHighSpan,
                  cHighSpan));
    // The lowest position leaves inMinimum x cLowSpan / cLowSpan, the minimum itself.
    return static_cast<int32_t>(Trunc(
        (e - cExtIntMin) * (cKneeSamples - inMinimum) + __int128{inMinimum} * cLowSpan, cLowSpan));
}
} // namespace DM_DelayMapping
