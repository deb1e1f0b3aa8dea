// The boost tables of the table-based models. Each entry is the section of a boost of the grid
// point's gain, normalised so that a0 = 1; at gain 0 numerator and denominator are the same
// polynomial, so the flat entries are exact. The bell and the classic treble come designed
// (CME_FilterTableData.cpp, written by tools/eq-tables: a weighted minimax fit of each entry's
// magnitude to its analog curve, which follows the analog bell up to the top of the band where
// the bilinear transform cramps it); the other models are designed here in double precision by
// the bilinear-transform bell and shelf formulas. The tables are built once, when a model is
// first asked for.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Filters/CME_FilterTableData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
// Above this share of the sample rate a band is designed at the limit: the classic treble grid
// reaches past the Nyquist frequency of 44.1 kHz.
constexpr double kHighestDesignShare = 0.49;

using Design = CME_Section (*)(double inW, double inA, double inQ);

// Owns the memory the models read through raw pointers. Axis 0 is frequency, 1 is gain and 2 is Q;
// an empty Q axis stands for one plane of entries, and empty m44k vectors mean there are no tables
// for that rate.
struct ModelTables
{
    std::vector<float> mAxes[CME_TableFilterBase::kNumAxes];
    std::vector<float> m48k[CME_TableFilterBase::kNumCoefficients];
    std::vector<float> m44k[CME_TableFilterBase::kNumCoefficients];
};

CME_Section Normalised(double inB0, double inB1, double inB2, double inA0, double inA1, double inA2)
{
    return {inB0 / inA0, inB1 / inA0, inB2 / inA0, inA1 / inA0, inA2 / inA0};
}

// inA is the square root of the linear gain. At the band's centre the numerator is scaled by alpha
// x A and the denominator by alpha / A, so their ratio is A squared: for 18 dB, A = 10^0.45 =
// 2.818 and the peak is 7.94. inQ must not be 0.
CME_Section Peaking(double inW, double inA, double inQ)
{
    const double alpha = std::sin(inW) / (2.0 * inQ);
    const double cosW = std::cos(inW);
    return Normalised(1.0 + alpha * inA, -2.0 * cosW, 1.0 - alpha * inA, 1.0 + alpha / inA,
                      -2.0 * cosW, 1.0 - alpha / inA);
}

// At 0 Hz the coefficients sum to 4 A^2 (1 - cosW) over 4 (1 - cosW), a gain of A squared; at the
// Nyquist frequency both sides come to 4 A (1 + cosW), so the top of the band passes at unity.
CME_Section LowShelf(double inW, double inA, double inQ)
{
    const double root = 2.0 * std::sqrt(inA) * std::sin(inW) / (2.0 * inQ);
    const double cosW = std::cos(inW);
    const double p = inA + 1.0;
    const double m = inA - 1.0;
    return Normalised(inA * (p - m * cosW + root), 2.0 * inA * (m - p * cosW),
                      inA * (p - m * cosW - root), p + m * cosW + root, -2.0 * (m + p * cosW),
                      p + m * cosW - root);
}

// This is the low shelf with cosW replaced by -cosW and both middle coefficients negated, which
// mirrors the response: unity at 0 Hz, A squared at the Nyquist frequency.
CME_Section HighShelf(double inW, double inA, double inQ)
{
    const double root = 2.0 * std::sqrt(inA) * std::sin(inW) / (2.0 * inQ);
    const double cosW = std::cos(inW);
    const double p = inA + 1.0;
    const double m = inA - 1.0;
    return Normalised(inA * (p + m * cosW + root), -2.0 * inA * (m + p * cosW),
                      inA * (p + m * cosW - root), p - m * cosW + root, 2.0 * (m - p * cosW),
                      p - m * cosW - root);
}

// The classic bass is a shelf of fixed slope.
CME_Section SteadyLowShelf(double inW, double inA, double)
{
    // The unnamed Q parameter only satisfies the Design signature; with no Q axis FillTables
    // passes 1 there, and every entry uses 0.7071 instead.
    return LowShelf(inW, inA, std::sqrt(0.5));
}

// A grid value as the tables store it: the closed form to six significant figures.
float SixFigures(double inValue)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", inValue);
    return static_cast<float>(std::strtod(text, nullptr));
}

// inSteps is how many points it takes to grow by inRatio, not the length of the grid: (20, 10, 10,
// 31) gives ten points a decade over three decades, 20, 25.1785, ... 20000. inSteps must not be 0.
std::vector<float> Geometric(double inFirst, double inRatio, int32_t inSteps, int32_t inCount)
{
    std::vector<float> grid;
    // The cast keeps the exponent fractional; as an integer division it would be 0 for every k
    // below inSteps.
    for (int32_t k = 0; k < inCount; ++k)
        grid.push_back(SixFigures(inFirst * std::pow(inRatio, static_cast<double>(k) / inSteps)));
    return grid;
}

std::vector<float> GainSteps()
{
    std::vector<float> grid;
    for (int32_t k = 0; k < 10; ++k)
        grid.push_back(static_cast<float>(2 * k));
    return grid;
}

// The added values must continue upwards from the grid's last one, because the segment search
// needs ascending breakpoints.
std::vector<float> Append(std::vector<float> inGrid, std::initializer_list<float> inMore)
{
    inGrid.insert(inGrid.end(), inMore);
    return inGrid;
}

void FillTables(const ModelTables& inModel, Design inDesign, double inSampleRate,
                std::vector<float> (&outTables)[CME_TableFilterBase::kNumCoefficients])
{
    const std::vector<float>& frequencies = inModel.mAxes[0];
    const std::vector<float>& gains = inModel.mAxes[1];
    // A model without a Q axis has one plane of entries.
    const std::vector<float> noQ{1.0f};
    const std::vector<float>& qs = inModel.mAxes[2].empty() ? noQ : inModel.mAxes[2];
    for (std::vector<float>& table : outTables)
        table.resize(frequencies.size() * gains.size() * qs.size());
    // Frequency is the innermost loop, then gain, then Q, which is the layout InterpolateTables
    // expects of dimensions 0, 1 and 2. With 11 frequencies, the entry of frequency 3 and gain 2
    // is 3 + 11 x 2 = 25. Reordering the loops would scramble the tables without changing their
    // size.
    size_t entry = 0;
    for (float q : qs)
    {
        for (float gain : gains)
        {
            for (float frequency : frequencies)
            {
                // Only the design frequency is limited; the axis keeps its own value. At 44.1 kHz
                // the limit is 21609 Hz, or 0.98 pi, where sin(inW) is still positive and alpha
                // with it.
                const double designed = std::fmin(frequency, kHighestDesignShare * inSampleRate);
                const CME_Section s =
                    inDesign(2.0 * kPi * designed / inSampleRate, std::pow(10.0, gain / 40.0), q);
                // This order is the row order of the designed tables too, so both kinds of model
                // share one coefficient numbering.
                const double values[] = {s.mB0, s.mB1, s.mB2, s.mA1, s.mA2};
                for (int32_t c = 0; c < CME_TableFilterBase::kNumCoefficients; ++c)
                    outTables[c][entry] = static_cast<float>(values[c]);
                ++entry;
            }
        }
    }
}

ModelTables MakeTables(std::vector<float> inFrequencies, std::vector<float> inGains,
                       std::vector<float> inQs, Design inDesign, bool inWith44k)
{
    ModelTables model;
    model.mAxes[0] = std::move(inFrequencies);
    model.mAxes[1] = std::move(inGains);
    model.mAxes[2] = std::move(inQs);
    // The axes must be in place by now, since FillTables takes its sizes and grid points from
    // them.
    FillTables(model, inDesign, 48000.0, model.m48k);
    if (inWith44k)
        FillTables(model, inDesign, 44100.0, model.m44k);
    return model;
}

// A model whose entries come designed: the grids as above, the entries copied.
template <size_t N>
void CopyTables(const ModelTables& inModel,
                const float (&inData)[CME_TableFilterBase::kNumCoefficients][N],
                std::vector<float> (&outTables)[CME_TableFilterBase::kNumCoefficients])
{
    // An absent Q axis counts as one plane, not as none: the classic treble has 11 x 9 x 1 = 99
    // entries, the bell 31 x 10 x 10 = 3100.
    const size_t entries = inModel.mAxes[0].size() * inModel.mAxes[1].size() *
                           std::max<size_t>(1, inModel.mAxes[2].size());
    // N comes from the data and the product from the grids, so a grid changed without its designed
    // table shows up here, before lookups use the wrong stride.
    Cmn_ASSERT(entries == N);
    for (int32_t c = 0; c < CME_TableFilterBase::kNumCoefficients; ++c)
        outTables[c].assign(inData[c], inData[c] + N);
}

// The nine gains are unevenly spaced, which the interpolation allows because it divides by each
// segment's own width. The count is tied to the treble's 99 designed entries.
const std::vector<float> kClassicShelfGains{0.0f,    1.2929f, 2.6235f,  4.0346f, 5.5815f,
                                            7.3441f, 9.4529f, 12.1551f, 16.0326f};
const std::vector<float> kClassicMidGains{0.0f,    1.4406f,  2.913f,  4.4531f, 6.1053f,
                                          7.9313f, 10.0258f, 12.553f, 15.8478f};
const std::vector<float> kClassicMidQs{0.1f, 0.575f, 1.05f, 1.525f, 2.0f};
} // namespace

// Points a model at its tables.
class CME_TableFilterSetup
{
public:
    // The model receives pointers, not copies, so inTables must outlive it and its vectors must
    // not be resized afterwards. The constructors below meet this with function-local statics.
    static void Attach(CME_TableFilterBase& ioModel, const ModelTables& inTables)
    {
        for (int32_t axis = 0; axis < CME_TableFilterBase::kNumAxes; ++axis)
        {
            ioModel.mAxes[axis] = inTables.mAxes[axis].data();
            // An absent Q axis gets size 0. FindTableSegment then reads no breakpoint and returns
            // cell 0, and the stride of 0 that follows is harmless because Q is the last
            // dimension.
            ioModel.mAxisSizes[axis] = static_cast<int16_t>(inTables.mAxes[axis].size());
        }
        for (int32_t c = 0; c < CME_TableFilterBase::kNumCoefficients; ++c)
        {
            ioModel.m48kTables[c] = inTables.m48k[c].data();
            // data() of an empty vector need not be null, so the missing rate is marked
            // explicitly.
            ioModel.m44kTables[c] = inTables.m44k[c].empty() ? nullptr : inTables.m44k[c].data();
        }
    }
};

CBell::CBell()
{
    // The static is filled once, on the first construction, and shared by later ones. The axes
    // come before CopyTables, which checks the data against them; m44k stays empty.
    static const ModelTables sTables = []
    {
        ModelTables model;
        model.mAxes[0] = Geometric(20.0, 10.0, 10, 31);
        model.mAxes[1] = GainSteps();
        model.mAxes[2] = Geometric(0.01, 10.0, 3, 10);
        CopyTables(model, CME_FilterTableData::kBell, model.m48k);
        return model;
    }();
    CME_TableFilterSetup::Attach(*this, sTables);
}

CLowShelf::CLowShelf()
{
    // 30 frequencies from 20 Hz to 20 kHz, 10 gains and 10 Qs from 0.1 to 10 give 3000 entries per
    // coefficient, for 48 kHz only.
    static const ModelTables sTables = MakeTables(Geometric(20.0, 1000.0, 29, 30), GainSteps(),
                                                  Geometric(0.1, 100.0, 9, 10), LowShelf, false);
    CME_TableFilterSetup::Attach(*this, sTables);
}

CHiShelf::CHiShelf()
{
    // Both geometric grids stop early, at 10000 Hz and Q 5, and go on in even steps of 1000 Hz and
    // 1. That makes 30 x 10 x 15 = 4500 entries per coefficient.
    static const ModelTables sTables = MakeTables(
        Append(Geometric(20.0, 500.0, 19, 20), {11000.0f, 12000.0f, 13000.0f, 14000.0f, 15000.0f,
                                                16000.0f, 17000.0f, 18000.0f, 19000.0f, 20000.0f}),
        GainSteps(), Append(Geometric(0.1, 50.0, 9, 10), {6.0f, 7.0f, 8.0f, 9.0f, 10.0f}),
        HighShelf, false);
    CME_TableFilterSetup::Attach(*this, sTables);
}

CMidasTreble::CMidasTreble()
{
    static const ModelTables sTables = []
    {
        ModelTables model;
        // Both rates share this one axis, although its last point lies above 22050 Hz. The values
        // must stay those the designed tables were made for.
        model.mAxes[0] = {1968.53f, 2383.05f, 2936.44f, 3693.50f, 4756.87f, 6290.18f,
                          8546.06f, 11858.5f, 16414.7f, 21370.1f, 23839.8f};
        model.mAxes[1] = kClassicShelfGains;
        CopyTables(model, CME_FilterTableData::kTreble48k, model.m48k);
        CopyTables(model, CME_FilterTableData::kTreble44k, model.m44k);
        return model;
    }();
    CME_TableFilterSetup::Attach(*this, sTables);
}

CMidasBass::CMidasBass()
{
    // The empty braces are the absent Q axis.
    static const ModelTables sTables =
        MakeTables({21.9773f, 26.605f, 32.7832f, 41.2353f, 53.107f, 70.2253f, 95.4105f, 132.392f,
                    183.258f, 238.582f, 266.154f},
                   kClassicShelfGains, {}, SteadyLowShelf, true);
    CME_TableFilterSetup::Attach(*this, sTables);
}

CMidasLoMid::CMidasLoMid()
{
    // 21 frequencies, 9 gains and 5 Qs give 945 entries per coefficient at each of the two rates.
    static const ModelTables sTables =
        MakeTables({93.2235f, 102.834f, 113.983f, 127.011f, 142.355f, 160.582f, 182.437f,
                    208.917f, 241.363f, 281.612f, 332.213f, 396.739f, 480.246f, 589.873f,
                    735.52f,  930.079f, 1187.56f, 1514.59f, 1887.81f, 2219.86f, 2366.68f},
                   kClassicMidGains, kClassicMidQs, Peaking, true);
    CME_TableFilterSetup::Attach(*this, sTables);
}

CMidasHiMid::CMidasHiMid()
{
    static const ModelTables sTables =
        MakeTables({347.47f,  383.29f,  424.847f, 473.406f, 530.596f, 598.531f, 679.994f,
                    778.691f, 899.625f, 1049.64f, 1238.25f, 1478.75f, 1790.01f, 2198.62f,
                    2741.48f, 3466.66f, 4426.35f, 5645.30f, 7036.38f, 8274.04f, 8821.26f},
                   kClassicMidGains, kClassicMidQs, Peaking, true);
    CME_TableFilterSetup::Attach(*this, sTables);
}

// Callers share one model, built on the first call. Its tables are completed inside its
// constructor, hence before the model itself, so at exit they are destroyed after it.
CBell& GetBell()
{
    static CBell sModel;
    return sModel;
}

CLowShelf& GetLowShelf()
{
    static CLowShelf sModel;
    return sModel;
}

CHiShelf& GetHiShelf()
{
    static CHiShelf sModel;
    return sModel;
}

CMidasTreble& GetMidasTreble()
{
    static CMidasTreble sModel;
    return sModel;
}

CMidasBass& GetMidasBass()
{
    static CMidasBass sModel;
    return sModel;
}

CMidasLoMid& GetMidasLoMid()
{
    static CMidasLoMid sModel;
    return sModel;
}

CMidasHiMid& GetMidasHiMid()
{
    static CMidasHiMid sModel;
    return sModel;
}
