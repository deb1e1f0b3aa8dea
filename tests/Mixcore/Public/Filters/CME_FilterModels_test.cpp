// The EQ coefficient models, checked from outside: every table entry through the response it
// gives (the designed bell and classic treble against their analog curves, the other models a
// boost of their grid gain where the band acts and flat where they do not), the worked entries
// of the designed tables, the lookup's edges and inversion, and the closed-form sections against
// the textbook bilinear-transform designs written out here in double precision.
#include "Mixcore/Public/Filters/CME_FilterModels.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// |H| at the angular frequency w (radians a sample).
double Magnitude(const CME_Section& inS, double inW)
{
    const std::complex<double> z1 = std::polar(1.0, -inW);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((inS.mB0 + inS.mB1 * z1 + inS.mB2 * z2) / (1.0 + inS.mA1 * z1 + inS.mA2 * z2));
}

double DB(double inLinear)
{
    return 20.0 * std::log10(inLinear);
}

CME_Section Standard(double inF, double inGain, double inQ, int32_t inType)
{
    CME_Section s;
    ComputeEQCoefficients(inF, inGain, inQ, inType, 48000.0, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2);
    return s;
}

CME_Section Classic(double inF, double inGain, double inQ, int32_t inType, double inRate)
{
    CME_Section s;
    ComputeClassicEQCoefficients(inF, inGain, inQ, inType, inRate, s.mB0, s.mB1, s.mB2, s.mA1,
                                 s.mA2);
    return s;
}

CME_Section Entry(const CME_TableFilterBase& inModel, double inRate, int32_t inF, int32_t inG,
                  int32_t inQ)
{
    const int32_t sizeF = inModel.GetAxisSize(0);
    const int32_t sizeG = inModel.GetAxisSize(1);
    const int32_t at = inF + sizeF * (inG + sizeG * inQ);
    return {inModel.GetTable(0, inRate)[at], inModel.GetTable(1, inRate)[at],
            inModel.GetTable(2, inRate)[at], inModel.GetTable(3, inRate)[at],
            inModel.GetTable(4, inRate)[at]};
}

void ExpectSame(const CME_Section& inExpected, const CME_Section& inActual, double inTolerance,
                const char* inWhat)
{
    EXPECT_NEAR(inExpected.mB0, inActual.mB0, inTolerance) << inWhat;
    EXPECT_NEAR(inExpected.mB1, inActual.mB1, inTolerance) << inWhat;
    EXPECT_NEAR(inExpected.mB2, inActual.mB2, inTolerance) << inWhat;
    EXPECT_NEAR(inExpected.mA1, inActual.mA1, inTolerance) << inWhat;
    EXPECT_NEAR(inExpected.mA2, inActual.mA2, inTolerance) << inWhat;
}

// |H| in dB of an analog section (c2 s^2 + c1 s + 1) / (d2 s^2 + d1 s + 1) at f Hz.
double AnalogDB(const double (&inNum)[2], const double (&inDen)[2], double inF)
{
    const std::complex<double> s(0.0, 2.0 * kPi * inF);
    return DB(std::abs((inNum[0] * s * s + inNum[1] * s + 1.0) /
                       (inDen[0] * s * s + inDen[1] * s + 1.0)));
}

// The analog bell: (s^2 + s A / Q + 1) / (s^2 + s / (A Q) + 1), s in units of the centre.
double AnalogBell(double inF0, double inGain, double inQ, double inF)
{
    const double a = std::pow(10.0, inGain / 40.0);
    const double w0 = 2.0 * kPi * inF0;
    return AnalogDB({1.0 / (w0 * w0), a / (inQ * w0)}, {1.0 / (w0 * w0), 1.0 / (a * inQ * w0)},
                    inF);
}

// The analog classic treble: flat at DC, fixed real poles and, at the full 16.0326 dB, a double
// zero; between no boost and the full one the zeros' coefficients move geometrically from the
// poles'. Its frequencies scale with the band's frequency (8546.06 Hz for the values below).
double AnalogTreble(double inBand, double inGain, double inF)
{
    const double scale = inBand / 8546.06;
    const double wz = 2.0 * kPi * 567.461 * scale;
    const double wp = 2.0 * kPi * 1425.824 * scale;
    const double den[2] = {1.0 / (wp * wp), 2.0 * 2.50248 / wp};
    const double full[2] = {1.0 / (wz * wz), 2.0 * 0.99664 / wz};
    const double share = inGain / 16.0326;
    const double num[2] = {std::pow(den[0], 1.0 - share) * std::pow(full[0], share),
                           std::pow(den[1], 1.0 - share) * std::pow(full[1], share)};
    return AnalogDB(num, den, inF);
}

// Each coefficient carries a single-precision rounding: the bound of what that moves |H| (in
// dB) at w.
double RoundingDB(const CME_Section& inS, double inW)
{
    const std::complex<double> z1 = std::polar(1.0, -inW);
    const std::complex<double> z2 = z1 * z1;
    const double sumB = std::fabs(inS.mB0) + std::fabs(inS.mB1) + std::fabs(inS.mB2);
    const double sumA = std::fabs(inS.mA1) + std::fabs(inS.mA2);
    const double n = std::abs(inS.mB0 + inS.mB1 * z1 + inS.mB2 * z2);
    const double d = std::abs(1.0 + inS.mA1 * z1 + inS.mA2 * z2);
    return 2.0 * 8.686 * std::ldexp(sumB / n + sumA / d, -24);
}

// Where a band's boost shows in full: the bell's centre, a low shelf's DC, a high shelf's
// Nyquist frequency.
enum class Shape
{
    Bell,
    Low,
    High
};

struct Model
{
    const char* mName;
    const CME_TableFilterBase& mModel;
    Shape mShape;
    bool mWith44k;
    // The designed models' analog curve in dB (band frequency, gain, Q, frequency); null for the
    // models designed by the bilinear transform.
    double (*mAnalog)(double inBand, double inGain, double inQ, double inF) = nullptr;
};

double BellCurve(double inBand, double inGain, double inQ, double inF)
{
    return AnalogBell(inBand, inGain, inQ, inF);
}

double TrebleCurve(double inBand, double inGain, double, double inF)
{
    return AnalogTreble(inBand, inGain, inF);
}

// The largest departure of a designed entry from its analog curve, less what its rounding to
// single precision explains, from 20 Hz to 20 kHz (or 0.95 of the Nyquist frequency). The
// minimax design keeps the bands up to 10 kHz within 0.15 dB and the top octave's within 0.5 dB.
double Departure(const CME_Section& inS, const Model& inModel, double inRate, double inBand,
                 double inGain, double inQ, double& outLimit)
{
    const double top = std::min(20000.0, 0.95 * inRate / 2.0);
    double worst = 0.0;
    outLimit = inBand <= 10000.0 ? 0.15 : 0.5;
    for (int32_t k = 0; k <= 60; ++k)
    {
        const double f = 20.0 * std::pow(top / 20.0, k / 60.0);
        const double w = 2.0 * kPi * f / inRate;
        const double off =
            std::fabs(DB(Magnitude(inS, w)) - inModel.mAnalog(inBand, inGain, inQ, f));
        worst = std::max(worst, off - RoundingDB(inS, w));
    }
    return worst;
}
} // namespace

// Calls inCheck(section, f, g, q) for every entry of a model's table at a rate.
template <typename Check>
void ForEachEntry(const CME_TableFilterBase& inModel, double inRate, Check inCheck)
{
    const int32_t sizes[] = {inModel.GetAxisSize(0), inModel.GetAxisSize(1),
                             std::max<int32_t>(1, inModel.GetAxisSize(2))};
    for (int32_t q = 0; q < sizes[2]; ++q)
        for (int32_t g = 0; g < sizes[1]; ++g)
            for (int32_t f = 0; f < sizes[0]; ++f)
                inCheck(Entry(inModel, inRate, f, g, q), f, g, q);
}

bool Stable(const CME_Section& inS)
{
    return std::fabs(inS.mA2) < 1.0 && std::fabs(inS.mA1) < 1.0 + inS.mA2;
}

// At gain 0 numerator and denominator are the same polynomial.
bool FlatAtGainZero(const CME_Section& inS, int32_t inG)
{
    return inG != 0 || (inS.mB0 == 1.0f && inS.mB1 == inS.mA1 && inS.mB2 == inS.mA2);
}

// Every entry of the designed tables: a stable section, flat at gain 0, else within its bound of
// the analog curve of its grid point.
TEST(CME_FilterModels, DesignedTableEntriesFollowTheirAnalogCurves)
{
    const Model models[] = {
        {"bell", GetBell(), Shape::Bell, false, BellCurve},
        {"classic treble", GetMidasTreble(), Shape::High, true, TrebleCurve},
    };
    for (const Model& m : models)
    {
        SCOPED_TRACE(m.mName);
        for (double rate : {48000.0, 44100.0})
        {
            if (rate == 44100.0 && !m.mWith44k)
                continue;
            int32_t failures = 0;
            ForEachEntry(
                m.mModel, rate,
                [&](const CME_Section& s, int32_t f, int32_t g, int32_t q)
                {
                    const double band = m.mModel.GetAxis(0)[f];
                    const double gain = m.mModel.GetAxis(1)[g];
                    const double qValue =
                        m.mModel.GetAxisSize(2) > 0 ? m.mModel.GetAxis(2)[q] : 0.0;
                    double limit = 0.0;
                    const double off =
                        g == 0 ? 0.0 : Departure(s, m, rate, band, gain, qValue, limit);
                    if (!(Stable(s) && FlatAtGainZero(s, g) && off <= limit) && ++failures <= 5)
                        ADD_FAILURE() << "rate " << rate << " entry (" << f << ", " << g << ", "
                                      << q << "): stable " << Stable(s) << " flat "
                                      << FlatAtGainZero(s, g) << " " << off << " dB off its curve";
                });
        }
    }
}

// Every entry of the models designed by the bilinear transform: a stable section, flat at gain 0,
// else the grid gain in full where the band acts and nothing at the far end.
TEST(CME_FilterModels, EveryTableEntryIsAStableBoostOfItsGridGain)
{
    const Model models[] = {
        {"low shelf", GetLowShelf(), Shape::Low, false},
        {"high shelf", GetHiShelf(), Shape::High, false},
        {"classic bass", GetMidasBass(), Shape::Low, true},
        {"classic low-mid", GetMidasLoMid(), Shape::Bell, true},
        {"classic high-mid", GetMidasHiMid(), Shape::Bell, true},
    };
    for (const Model& m : models)
    {
        SCOPED_TRACE(m.mName);
        for (double rate : {48000.0, 44100.0})
        {
            if (rate == 44100.0 && !m.mWith44k)
                continue;
            int32_t failures = 0;
            ForEachEntry(
                m.mModel, rate,
                [&](const CME_Section& s, int32_t f, int32_t g, int32_t q)
                {
                    const double gain = m.mModel.GetAxis(1)[g];
                    const double w = std::min(2.0 * kPi * m.mModel.GetAxis(0)[f] / rate, kPi);
                    const double fullAt = m.mShape == Shape::Low    ? 0.0
                                          : m.mShape == Shape::High ? kPi
                                                                    : w;
                    const double noneAt = m.mShape == Shape::High ? 0.0 : kPi;
                    const double full = DB(Magnitude(s, fullAt));
                    const double none = DB(Magnitude(s, noneAt));
                    // What the single-precision rounding moves |H|, where the band acts and at
                    // the far end.
                    const bool boosts = std::fabs(full - gain) < 0.005 + RoundingDB(s, fullAt);
                    const bool quiet =
                        m.mShape == Shape::Bell || std::fabs(none) < 0.005 + RoundingDB(s, noneAt);
                    if (!(Stable(s) && FlatAtGainZero(s, g) && boosts && quiet) && ++failures <= 5)
                        ADD_FAILURE() << "rate " << rate << " entry (" << f << ", " << g << ", "
                                      << q << "): stable " << Stable(s) << " flat "
                                      << FlatAtGainZero(s, g) << " full " << full << " dB for "
                                      << gain << " far end " << none << " dB";
                });
        }
    }
}

// The worked entries of the designed tables: the bell at 2000 Hz, Q 1 (its gain-0 entry is flat
// on the poles of the 2 dB entry) and the classic treble at 8546.06 Hz, 16.0326 dB at both rates,
// coefficient by coefficient and, for the treble, through its response.
TEST(CME_FilterModels, DesignedTablesHoldTheWorkedEntries)
{
    struct Case
    {
        const char* mWhat;
        CME_Section mSection;
        CME_Section mExpected;
        double mTolerance;
    } const cases[] = {
        {"bell 0 dB",
         Entry(GetBell(), 48000.0, 20, 0, 6),
         {1.0, -1.730642, 0.79149, -1.730642, 0.79149},
         5e-6},
        {"bell 10 dB",
         Entry(GetBell(), 48000.0, 20, 5, 6),
         {1.161236, -1.825417, 0.727601, -1.799392, 0.862818},
         5e-6},
        {"bell 18 dB",
         Entry(GetBell(), 48000.0, 20, 9, 6),
         {1.344374, -1.917617, 0.638369, -1.845897, 0.911035},
         5e-6},
        // The treble's analog curve is fitted to these two entries: 5e-5 is as close as a
        // second-order curve comes to both at once.
        {"treble 48 kHz",
         Entry(GetMidasTreble(), 48000.0, 6, 8, 0),
         {4.43084, -8.22835, 3.81995, -1.3648, 0.387233},
         5e-5},
        {"treble 44.1 kHz",
         Entry(GetMidasTreble(), 44100.0, 6, 8, 0),
         {4.31218, -7.95541, 3.66887, -1.3286, 0.354222},
         5e-5},
    };
    for (const Case& c : cases)
        ExpectSame(c.mExpected, c.mSection, c.mTolerance, c.mWhat);

    // Through the dispatcher, the treble's response against the worked entry's: the dip below the
    // shelf, the half-way point and the top, within 0.003 dB.
    for (const double rate : {48000.0, 44100.0})
    {
        const CME_Section table = Classic(8546.06, 16.0326, 0.0, eCME_ClassicEQType_Treble, rate);
        const CME_Section worked = rate == 48000.0 ? cases[3].mExpected : cases[4].mExpected;
        for (const double f :
             {100.0, 300.0, 500.0, 1000.0, 2000.0, 4800.0, 8546.06, 16000.0, 20000.0})
        {
            const double w = 2.0 * kPi * f / rate;
            EXPECT_NEAR(DB(Magnitude(worked, w)), DB(Magnitude(table, w)), 0.003)
                << rate << " Hz rate at " << f << " Hz";
        }
        EXPECT_NEAR(13.92, DB(Magnitude(table, 2.0 * kPi * 8546.06 / rate)), 0.01) << rate;
    }
}

TEST(CME_FilterModels, TheLookupHoldsBelowAndExtrapolatesAboveTheGrid)
{
    CBell& bell = GetBell();
    const float* frequencies = bell.GetAxis(0);
    const float* qs = bell.GetAxis(2);
    // Grid points 20 (2000 Hz), gain 5 (10 dB), Q 6 (1.0).
    const CME_Section atGrid = Standard(frequencies[20], 10.0, qs[6], eCME_EQType_Bell);
    ExpectSame(Entry(bell, 48000.0, 20, 5, 6), atGrid, 0.0, "at a grid point");
    EXPECT_EQ(frequencies[20], bell.GetFrequency());
    EXPECT_EQ(10.0f, bell.GetGain());
    EXPECT_FALSE(bell.IsInverted());

    const CME_Section lower = Entry(bell, 48000.0, 20, 5, 6);
    const CME_Section upper = Entry(bell, 48000.0, 21, 5, 6);
    const double halfway = (double(frequencies[20]) + frequencies[21]) / 2.0;
    const CME_Section mean{(lower.mB0 + upper.mB0) / 2, (lower.mB1 + upper.mB1) / 2,
                           (lower.mB2 + upper.mB2) / 2, (lower.mA1 + upper.mA1) / 2,
                           (lower.mA2 + upper.mA2) / 2};
    ExpectSame(mean, Standard(halfway, 10.0, qs[6], eCME_EQType_Bell), 1e-6, "halfway");

    ExpectSame(Entry(bell, 48000.0, 0, 5, 6), Standard(5.0, 10.0, qs[6], eCME_EQType_Bell), 0.0,
               "below 20 Hz");

    // Past the last point the last cell goes on in a straight line.
    const CME_Section last = Entry(bell, 48000.0, 30, 5, 6);
    const CME_Section before = Entry(bell, 48000.0, 29, 5, 6);
    const double step = double(frequencies[30]) - frequencies[29];
    const CME_Section beyond = Standard(frequencies[30] + step / 2, 10.0, qs[6], eCME_EQType_Bell);
    EXPECT_NEAR(last.mB0 + (last.mB0 - before.mB0) / 2, beyond.mB0, 1e-5);
    EXPECT_NEAR(last.mA1 + (last.mA1 - before.mA1) / 2, beyond.mA1, 1e-5);
}

// A cut is the boost's reciprocal section, computed in single precision, to the bit.
TEST(CME_FilterModels, ACutIsTheExactInverseOfTheBoost)
{
    struct Case
    {
        const char* mWhat;
        CME_Section (*mCompute)(double inGain);
    } const cases[] = {
        {"bell",
         [](double g)
         {
             return Standard(1234.0, g, 0.7, eCME_EQType_Bell);
         }},
        {"low shelf",
         [](double g)
         {
             return Standard(95.0, g, 1.3, eCME_EQType_LowShelf);
         }},
        {"high shelf",
         [](double g)
         {
             return Standard(9000.0, g, 0.5, eCME_EQType_HighShelf);
         }},
        {"classic treble",
         [](double g)
         {
             return Classic(5000.0, g, 0.0, eCME_ClassicEQType_Treble, 48000.0);
         }},
        {"classic high-mid",
         [](double g)
         {
             return Classic(2500.0, g, 1.2, eCME_ClassicEQType_HiMid, 44100.0);
         }},
    };
    for (const Case& c : cases)
    {
        const CME_Section boost = c.mCompute(6.0);
        const CME_Section cut = c.mCompute(-6.0);
        const float b0 = static_cast<float>(boost.mB0);
        EXPECT_EQ(1.0f / b0, cut.mB0) << c.mWhat;
        EXPECT_EQ(static_cast<float>(boost.mA1) / b0, cut.mB1) << c.mWhat;
        EXPECT_EQ(static_cast<float>(boost.mA2) / b0, cut.mB2) << c.mWhat;
        EXPECT_EQ(static_cast<float>(boost.mB1) / b0, cut.mA1) << c.mWhat;
        EXPECT_EQ(static_cast<float>(boost.mB2) / b0, cut.mA2) << c.mWhat;
        // The cascade of boost and cut is flat.
        for (double w : {0.3, 1.0, 2.5})
            EXPECT_NEAR(1.0, Magnitude(boost, w) * Magnitude(cut, w), 1e-5) << c.mWhat;
    }
    EXPECT_TRUE(GetMidasHiMid().IsInverted());
    EXPECT_EQ(6.0f, GetMidasHiMid().GetGain());
}

TEST(CME_FilterModels, ClassicBandsAtGainZeroAreFlatWithoutALookup)
{
    for (int32_t type : {eCME_ClassicEQType_LoMid, eCME_ClassicEQType_Bass,
                         eCME_ClassicEQType_Treble, eCME_ClassicEQType_HiMid})
    {
        const CME_Section s = Classic(1000.0, 0.0, 1.0, type, 48000.0);
        ExpectSame(CME_Section{1.0, 0.0, 0.0, 0.0, 0.0}, s, 0.0, "gain 0");
    }
    // The two-axis bands take no Q: any Q gives the same section.
    ExpectSame(Classic(3000.0, 7.5, 0.2, eCME_ClassicEQType_Treble, 44100.0),
               Classic(3000.0, 7.5, 1.9, eCME_ClassicEQType_Treble, 44100.0), 0.0, "treble Q");
    ExpectSame(Classic(60.0, -3.0, 0.2, eCME_ClassicEQType_Bass, 48000.0),
               Classic(60.0, -3.0, 1.9, eCME_ClassicEQType_Bass, 48000.0), 0.0, "bass Q");
    // 44.1 kHz has tables of its own.
    const CME_Section at48 = Classic(8546.06, 16.0326, 0.0, eCME_ClassicEQType_Treble, 48000.0);
    const CME_Section at44 = Classic(8546.06, 16.0326, 0.0, eCME_ClassicEQType_Treble, 44100.0);
    EXPECT_NE(at48.mA1, at44.mA1);
}

TEST(CME_FilterModels, UnknownTypesLeaveTheOutputsAlone)
{
    const CME_Section marker{7.0, 6.0, 5.0, 4.0, 3.0};
    CME_Section s = marker;
    ComputeClassicEQCoefficients(1000.0, 6.0, 1.0, 7, 48000.0, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2);
    ExpectSame(marker, s, 0.0, "classic type 7");
    ComputeEQCoefficients(1000.0, 6.0, 1.0, 2, 48000.0, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2);
    ExpectSame(marker, s, 0.0, "standard type 2");
}

// The textbook low-pass: unity at DC, Q at its corner, zero at the Nyquist frequency.
TEST(CME_FilterModels, StandardLowPassIsTheTextbookSection)
{
    for (const auto& [f, q] : {std::pair{1000.0, 0.707}, {80.0, 2.0}, {15000.0, 0.3}})
    {
        const CME_Section s = Standard(f, 0.0, q, eCME_EQType_LowPass);
        const double w = 2.0 * kPi * f / 48000.0;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        ExpectSame({(1.0 - std::cos(w)) / 2.0 / a0, (1.0 - std::cos(w)) / a0,
                    (1.0 - std::cos(w)) / 2.0 / a0, -2.0 * std::cos(w) / a0, (1.0 - alpha) / a0},
                   s, 1e-12, "low-pass");
        EXPECT_NEAR(1.0, Magnitude(s, 0.0), 1e-12);
        EXPECT_NEAR(q, Magnitude(s, w), 1e-9);
        EXPECT_NEAR(0.0, Magnitude(s, kPi), 1e-9);
    }
}

// Each section is the textbook second-order section of Q 1 / (2 sin((2k - 1) pi / 2n)); the
// two sections of the fourth order are 3 dB down at the corner and pass fully where they should.
TEST(CME_FilterModels, ButterworthSectionsMakeAFourthOrderFilter)
{
    for (const double f : {30.0, 120.0, 1000.0, 8000.0})
    {
        for (const int32_t highPass : {1, 0, 2})
        {
            const bool isHigh = highPass == 1;
            CME_Section sections[2];
            for (int32_t k = 1; k <= 2; ++k)
            {
                CME_Section& s = sections[k - 1];
                ComputeButterworthSection(highPass, k, 4, f, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2);
                const double w = 2.0 * kPi * f / 48000.0;
                const double q = 1.0 / (2.0 * std::sin((2 * k - 1) * kPi / 8.0));
                const double alpha = std::sin(w) / (2.0 * q);
                const double a0 = 1.0 + alpha;
                const double c = std::cos(w);
                const CME_Section textbook =
                    isHigh ? CME_Section{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0,
                                         -2 * c / a0, (1 - alpha) / a0}
                           : CME_Section{(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0,
                                         -2 * c / a0, (1 - alpha) / a0};
                ExpectSame(textbook, s, 1e-8, isHigh ? "high-pass" : "low-pass");
            }
            const auto cascade = [&](double w)
            {
                return Magnitude(sections[0], w) * Magnitude(sections[1], w);
            };
            EXPECT_NEAR(-3.0103, DB(cascade(2.0 * kPi * f / 48000.0)), 1e-3) << f;
            EXPECT_NEAR(1.0, cascade(isHigh ? kPi : 0.0), 1e-6) << f;
        }
    }
}

// Graphic EQ bands: the peaking section of the band's centre and Q at 48 kHz, halved.
TEST(CME_FilterModels, GraphicBandsArePeakingSectionsHalved)
{
    struct Case
    {
        int32_t mBand;
        double mCentre;
        double mQ;
    } const cases[] = {
        {0, 1000.0 / std::pow(2.0, 17.0 / 3.0), 2.9},
        {1, 1000.0 / std::pow(2.0, 16.0 / 3.0), 2.5},
        {2, 1000.0 / std::pow(2.0, 5.0), 2.2},
        {17, 1000.0, 2.2},
        {27, 1000.0 * std::pow(2.0, 10.0 / 3.0), 2.2},
        {28, 1000.0 * std::pow(2.0, 11.0 / 3.0), 1.9},
        {29, 16000.0, 1.7},
        {30, 1000.0 * std::pow(2.0, 13.0 / 3.0), 1.2},
        {31, 1000.0 * std::pow(2.0, 14.0 / 3.0), 0.8},
        {32, 0.0, 2.3},
        {40, 0.0, 2.3},
    };
    for (const Case& c : cases)
    {
        for (const double gain : {-15.0, 0.0, 4.5, 15.0})
        {
            CME_Section s;
            double extra = -1.0;
            ComputeGraphicEQBand(c.mBand, gain, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2, extra);
            const double w = 2.0 * kPi * c.mCentre / 48000.0;
            const double a = std::pow(10.0, gain / 40.0);
            const double alpha = std::sin(w) / (2.0 * c.mQ);
            const double a0 = 1.0 + alpha / a;
            const CME_Section textbook{(1 + alpha * a) / a0 / 2, -2 * std::cos(w) / a0 / 2,
                                       (1 - alpha * a) / a0 / 2, -2 * std::cos(w) / a0 / 2,
                                       (1 - alpha / a) / a0 / 2};
            ExpectSame(textbook, s, 1e-12, "graphic band");
            EXPECT_EQ(0.0, extra);
            if (c.mCentre > 0.0)
            {
                // Doubled back, as the DSP runs it: the band's gain at its centre.
                const CME_Section whole{2 * s.mB0, 2 * s.mB1, 2 * s.mB2, 2 * s.mA1, 2 * s.mA2};
                EXPECT_NEAR(gain, DB(Magnitude(whole, w)), 1e-9) << c.mBand;
            }
        }
    }
}

using CME_FilterModelReports = KtLog::ReportTest<>;

TEST_F(CME_FilterModelReports, ANegativeGraphicBandIsReportedAndHasNoCentre)
{
    CME_Section s;
    double extra = -1.0;
    ComputeGraphicEQBand(-3, 6.0, s.mB0, s.mB1, s.mB2, s.mA1, s.mA2, extra);
    CME_Section past;
    ComputeGraphicEQBand(32, 6.0, past.mB0, past.mB1, past.mB2, past.mA1, past.mA2, extra);
    ExpectSame(past, s, 0.0, "band -3");
    EXPECT_NE(std::string::npos, mMark.Since().find("inBand >= 0"));
}
