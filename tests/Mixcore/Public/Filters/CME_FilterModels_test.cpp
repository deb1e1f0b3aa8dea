// The EQ coefficient models, checked from outside: every table entry through the response it
// gives (a boost of its grid gain where the band acts, flat where it does not), the lookup's
// edges and inversion, and the closed-form sections against the textbook bilinear-transform
// designs written out here in double precision.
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
};
} // namespace

// Every entry of every table: a stable section; at gain 0 numerator and denominator the same
// polynomial; else the grid gain in full where the band acts and nothing at the far end.
TEST(CME_FilterModels, EveryTableEntryIsAStableBoostOfItsGridGain)
{
    const Model models[] = {
        {"bell", GetBell(), Shape::Bell, false},
        {"low shelf", GetLowShelf(), Shape::Low, false},
        {"high shelf", GetHiShelf(), Shape::High, false},
        {"classic treble", GetMidasTreble(), Shape::High, true},
        {"classic bass", GetMidasBass(), Shape::Low, true},
        {"classic low-mid", GetMidasLoMid(), Shape::Bell, true},
        {"classic high-mid", GetMidasHiMid(), Shape::Bell, true},
    };
    for (const Model& m : models)
    {
        SCOPED_TRACE(m.mName);
        const int32_t sizes[] = {m.mModel.GetAxisSize(0), m.mModel.GetAxisSize(1),
                                 std::max<int32_t>(1, m.mModel.GetAxisSize(2))};
        for (double rate : {48000.0, 44100.0})
        {
            if (rate == 44100.0 && !m.mWith44k)
                continue;
            int32_t failures = 0;
            for (int32_t q = 0; q < sizes[2]; ++q)
                for (int32_t g = 0; g < sizes[1]; ++g)
                    for (int32_t f = 0; f < sizes[0]; ++f)
                    {
                        const CME_Section s = Entry(m.mModel, rate, f, g, q);
                        const double gain = m.mModel.GetAxis(1)[g];
                        const double w = std::min(2.0 * kPi * m.mModel.GetAxis(0)[f] / rate, kPi);
                        const bool stable =
                            std::fabs(s.mA2) < 1.0 && std::fabs(s.mA1) < 1.0 + s.mA2;
                        const bool flat =
                            g != 0 || (s.mB0 == 1.0f && s.mB1 == s.mA1 && s.mB2 == s.mA2);
                        double full = 0.0;
                        double none = 0.0;
                        switch (m.mShape)
                        {
                        case Shape::Bell:
                            full = DB(Magnitude(s, w));
                            none = DB(Magnitude(s, 0.0));
                            break;
                        case Shape::Low:
                            full = DB(Magnitude(s, 0.0));
                            none = DB(Magnitude(s, kPi));
                            break;
                        case Shape::High:
                            full = DB(Magnitude(s, kPi));
                            none = DB(Magnitude(s, 0.0));
                            break;
                        }
                        // Each coefficient carries a single-precision rounding: the bound of
                        // what that moves |H| (in dB), where the band acts and at the far end.
                        const auto rounding = [&](double inW)
                        {
                            const std::complex<double> z1 = std::polar(1.0, -inW);
                            const std::complex<double> z2 = z1 * z1;
                            const double sumB =
                                std::fabs(s.mB0) + std::fabs(s.mB1) + std::fabs(s.mB2);
                            const double sumA = std::fabs(s.mA1) + std::fabs(s.mA2);
                            const double n = std::abs(s.mB0 + s.mB1 * z1 + s.mB2 * z2);
                            const double d = std::abs(1.0 + s.mA1 * z1 + s.mA2 * z2);
                            return 0.005 + 2.0 * 8.686 * std::ldexp(sumB / n + sumA / d, -24);
                        };
                        const double fullAt = m.mShape == Shape::Low    ? 0.0
                                              : m.mShape == Shape::High ? kPi
                                                                        : w;
                        const double noneAt = m.mShape == Shape::High ? 0.0 : kPi;
                        const double tolerance = rounding(fullAt);
                        const bool boosts = std::fabs(full - gain) < tolerance;
                        const bool quiet =
                            m.mShape == Shape::Bell || std::fabs(none) < rounding(noneAt);
                        if (!(stable && flat && boosts && quiet) && ++failures <= 5)
                            ADD_FAILURE()
                                << "rate " << rate << " entry (" << f << ", " << g << ", " << q
                                << "): stable " << stable << " flat " << flat << " full " << full
                                << " dB for " << gain << " far end " << none << " dB";
                    }
        }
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
