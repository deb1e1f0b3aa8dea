/*
 * Computes biquad coefficients in two ways: from closed formulas, which keep no state, and from
 * tables held by the shared models. The two EQ dispatchers pick a model by band type. Its Compute
 * stores the inputs, interpolates and, for a cut, inverts the section in the model's own fields,
 * then copies the result to the caller's references. The stored inputs and result stay readable
 * through the model's getters until its next Compute.
 */
#include "Mixcore/Public/Filters/CME_FilterModels.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Filters/CME_TableInterpolation.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// The Butterworth sections keep the ten-digit constants their coefficients were tuned with.
constexpr double kButterworthPi = 3.141592654;
constexpr double kButterworthTwoPi = 6.283185308;
constexpr double kRate48k = 48000.0;

constexpr int32_t kNumGraphicBands = 32;
// One Q for each band, in band order. A shorter list would still compile and fill up with zeros,
// by which ComputePeakingHalf would then divide.
constexpr double kGraphicBandQ[kNumGraphicBands] = {
    2.9, 2.5, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2,
    2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 2.2, 1.9, 1.7, 1.2, 0.8};

void Give(const CME_Section& inSection, double& outB0, double& outB1, double& outB2, double& outA1,
          double& outA2)
{
    outB0 = inSection.mB0;
    outB1 = inSection.mB1;
    outB2 = inSection.mB2;
    outA1 = inSection.mA1;
    outA2 = inSection.mA2;
}

// The factor h divides every coefficient by 1 + alpha, so the leading denominator term is 1 and
// the gain at 0 Hz is 1. At a quarter of the sample rate with Q 0.7071, cosW is 0 and h about
// 0.586, giving b0 0.293, b1 0.586, b2 0.293, a1 0 and a2 0.172. The Q must not be 0.
CME_Section LowPass(double inFrequency, double inQ, double inSampleRate)
{
    const double w = kTwoPi * inFrequency / inSampleRate;
    const double alpha = std::sin(w) / (2.0 * inQ);
    const double h = 1.0 / (1.0 + alpha);
    const double cosW = std::cos(w);
    return {h * (1.0 - cosW) / 2.0, h * (1.0 - cosW), h * (1.0 - cosW) / 2.0, -2.0 * cosW * h,
            (1.0 - alpha) * h};
}
} // namespace

const float* CME_TableFilterBase::GetTable(int32_t inIndex, double inSampleRate) const
{
    // The rate is compared exactly: any other rate gets the 48 kHz table, and so does 44100 when
    // the model has no table for it. The index is not checked and must be 0 to 4.
    if (inSampleRate == 44100.0 && m44kTables[inIndex] != nullptr)
        return m44kTables[inIndex];
    return m48kTables[inIndex];
}

// The tables cover boosts only, so the sign moves to mInvert: a gain of -6 is stored as 6 with
// mInvert set.
void CME_TableFilterBase::Store(double inFrequency, double inGain, double inQ)
{
    mFrequency = static_cast<float>(inFrequency);
    mQ = static_cast<float>(inQ);
    mInvert = inGain < 0.0;
    mGain = static_cast<float>(std::fabs(inGain));
}

void CME_TableFilterBase::Lookup(double inSampleRate, CME_Section& outSection)
{
    const float* tables[kNumCoefficients];
    for (int32_t c = 0; c < kNumCoefficients; ++c)
        tables[c] = GetTable(c, inSampleRate);
    // The order must match that of mAxes and mAxisSizes: frequency, gain, Q.
    const float inputs[kNumAxes] = {mFrequency, mGain, mQ};
    InterpolateTables(mResult, tables, mNumCoefficients, mNumAxes, mAxisSizes, inputs, mAxes);
    if (mInvert)
    {
        // A cut is the exact inverse of the boost of the same magnitude.
        const float b0 = mResult[0];
        // Inverting swaps numerator and denominator, and dividing by b0 makes the leading
        // denominator term 1 again. For example (2, 1, 0.5, 0.4, 0.2) becomes (0.5, 0.2, 0.1, 0.5,
        // 0.25). The separate array is needed because each old value must be read before mResult
        // is overwritten.
        const float inverted[kNumCoefficients] = {1.0f / b0, mResult[3] / b0, mResult[4] / b0,
                                                  mResult[1] / b0, mResult[2] / b0};
        for (int32_t c = 0; c < kNumCoefficients; ++c)
            mResult[c] = inverted[c];
    }
    outSection = {mResult[0], mResult[1], mResult[2], mResult[3], mResult[4]};
}

void CTableBasedFilter::Compute(double inFrequency, double inGain, double inQ, double inSampleRate,
                                double& outB0, double& outB1, double& outB2, double& outA1,
                                double& outA2)
{
    Store(inFrequency, inGain, inQ);
    CME_Section section;
    Lookup(inSampleRate, section);
    Give(section, outB0, outB1, outB2, outA1, outA2);
}

void CMidasFilter::Compute(double inFrequency, double inGain, double inQ, double inSampleRate,
                           double& outB0, double& outB1, double& outB2, double& outA1,
                           double& outA2)
{
    // The Q is set before the call because the overload without a Q hands the current mQ back to
    // Store.
    mQ = static_cast<float>(inQ);
    Compute(inFrequency, inGain, inSampleRate, outB0, outB1, outB2, outA1, outA2);
}

void CMidasFilter::Compute(double inFrequency, double inGain, double inSampleRate, double& outB0,
                           double& outB1, double& outB2, double& outA1, double& outA2)
{
    Store(inFrequency, inGain, mQ);
    CME_Section section;
    if (inGain == 0.0)
    {
        // The section already holds its flat defaults; mResult is set to the same values so that
        // GetResult agrees with what the caller receives.
        for (float& coefficient : mResult)
            coefficient = 0.0f;
        mResult[0] = 1.0f;
    }
    else
    {
        Lookup(inSampleRate, section);
    }
    Give(section, outB0, outB1, outB2, outA1, outA2);
}

void ComputeEQCoefficients(double inFrequency, double inGain, double inQ, int32_t inType,
                           double inSampleRate, double& outB0, double& outB1, double& outB2,
                           double& outA1, double& outA2)
{
    switch (inType)
    {
    case eCME_EQType_LowPass:
        // The low-pass has no use for the gain and touches no shared model.
        Give(LowPass(inFrequency, inQ, inSampleRate), outB0, outB1, outB2, outA1, outA2);
        break;
    case eCME_EQType_Bell:
        GetBell().Compute(inFrequency, inGain, inQ, inSampleRate, outB0, outB1, outB2, outA1,
                          outA2);
        break;
    case eCME_EQType_LowShelf:
        GetLowShelf().Compute(inFrequency, inGain, inQ, inSampleRate, outB0, outB1, outB2, outA1,
                              outA2);
        break;
    case eCME_EQType_HighShelf:
        GetHiShelf().Compute(inFrequency, inGain, inQ, inSampleRate, outB0, outB1, outB2, outA1,
                             outA2);
        break;
    default:
        break;
    }
}

void ComputeClassicEQCoefficients(double inFrequency, double inGain, double inQ, int32_t inType,
                                  double inSampleRate, double& outB0, double& outB1, double& outB2,
                                  double& outA1, double& outA2)
{
    switch (inType)
    {
    case eCME_ClassicEQType_LoMid:
        GetMidasLoMid().Compute(inFrequency, inGain, inQ, inSampleRate, outB0, outB1, outB2, outA1,
                                outA2);
        break;
    case eCME_ClassicEQType_Bass:
        // Bass and treble go to the overload without a Q, so inQ has no effect on them.
        GetMidasBass().Compute(inFrequency, inGain, inSampleRate, outB0, outB1, outB2, outA1,
                               outA2);
        break;
    case eCME_ClassicEQType_Treble:
        GetMidasTreble().Compute(inFrequency, inGain, inSampleRate, outB0, outB1, outB2, outA1,
                                 outA2);
        break;
    case eCME_ClassicEQType_HiMid:
        GetMidasHiMid().Compute(inFrequency, inGain, inQ, inSampleRate, outB0, outB1, outB2, outA1,
                                outA2);
        break;
    default:
        break;
    }
}

void ComputeButterworthSection(int32_t inHighPass, int32_t inSection, int32_t inOrder,
                               double inFrequency, double& outB0, double& outB1, double& outB2,
                               double& outA1, double& outA2)
{
    const double w = kButterworthTwoPi * inFrequency / kRate48k;
    // This is 1/Q of the section's pole pair. For order 4, section 1 gives 2 sin(22.5°) = 0.765
    // and section 2 gives 2 sin(67.5°) = 1.848, so the sections of one filter differ and all are
    // needed in cascade.
    const double d = 2.0 * std::sin((2 * inSection - 1) * kButterworthPi / (2 * inOrder));
    const double x = std::sin(w) * d / 2.0;
    const double beta = (1.0 - x) / (2.0 * (1.0 + x));
    // As 0.5 + beta equals 1 / (1 + x), beta and gamma are half of the normalised a2 and -a1; the
    // doubling below restores full scale.
    const double gamma = (0.5 + beta) * std::cos(w);
    const bool highPass = inHighPass == 1;
    const double alpha = highPass ? (0.5 + beta + gamma) / 4.0 : (0.5 + beta - gamma) / 4.0;
    outB0 = 2.0 * alpha;
    // The sign of b1 puts the double zero at 0 Hz for a high-pass and at half the sample rate for
    // a low-pass.
    outB1 = highPass ? -4.0 * alpha : 4.0 * alpha;
    outB2 = 2.0 * alpha;
    outA1 = -2.0 * gamma;
    outA2 = 2.0 * beta;
}

void ComputeGraphicEQBand(int32_t inBand, double inGain, double& outB0, double& outB1,
                          double& outB2, double& outA1, double& outA2, double& outExtra)
{
    double centre = 0.0;
    // For a band out of range the centre of 0 makes alpha 0, so the numerator equals the
    // denominator whatever the gain; this q only keeps the division defined.
    double q = 2.3;
    // Bands past the last have no centre; a negative band is a caller's fault and gets the same.
    if (Cmn_VERIFY(inBand >= 0) && inBand < kNumGraphicBands)
    {
        // Third-octave steps around band 17: that band is at 1000 Hz, band 20 at 2000 Hz and band
        // 0 at about 19.7 Hz.
        centre = 1000.0 * std::pow(2.0, (inBand - 17) / 3.0);
        q = kGraphicBandQ[inBand];
    }
    ComputePeakingHalf(centre, q, inGain, kRate48k, outB0, outB1, outB2, outA1, outA2);
    outExtra = 0.0;
}

void ComputePeakingHalf(double inFrequency, double inQ, double inGain, double inSampleRate,
                        double& outB0, double& outB1, double& outB2, double& outA1, double& outA2)
{
    const double w = kTwoPi * inFrequency / inSampleRate;
    // The exponent is gain / 40 because a acts twice, in numerator and denominator, so the gain at
    // the centre is a squared. For +6 dB a is 1.413 and its square 1.995. A negative gain turns a
    // into its reciprocal, which makes a cut the inverse of the equal boost.
    const double a = std::pow(10.0, inGain * 0.025);
    const double alpha = std::sin(w) / (2.0 * inQ);
    const double g = 1.0 / (1.0 + alpha / a);
    const double cosW = std::cos(w);
    // The implied leading denominator term of 1 is not returned, so a user of these values must
    // double all five before applying the usual biquad form.
    outB0 = 0.5 * (g * (1.0 + alpha * a));
    outB1 = 0.5 * (-2.0 * cosW * g);
    outB2 = 0.5 * (g * (1.0 - alpha * a));
    outA1 = 0.5 * (-2.0 * cosW * g);
    outA2 = 0.5 * (g * (1.0 - alpha / a));
}
