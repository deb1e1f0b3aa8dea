// The coefficient models of the DSPs' biquad sections: the strip EQ's bands in its two styles,
// the side-chain Butterworth filters and the graphic EQ's bands. Every section comes back as
// (b0, b1, b2, a1, a2) for (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
//
// The table-based models interpolate single-precision boost tables over (frequency, gain
// magnitude, Q); a cut is the exact inverse section of the boost of the same magnitude. Each model
// is one shared instance whose Compute overwrites its fields: two threads must not compute with
// the same model at once (the data model computes on its event-manager thread only).
#pragma once

#include <cstdint>

// A biquad section, as the models return it.
struct CME_Section
{
    double mB0 = 1.0;
    double mB1 = 0.0;
    double mB2 = 0.0;
    double mA1 = 0.0;
    double mA2 = 0.0;
};

// The shared layout and lookup of both table-based families. Tables and grids are owned by the
// concrete models and outlive them.
class CME_TableFilterBase
{
public:
    static constexpr int16_t kNumCoefficients = 5;
    static constexpr int16_t kNumAxes = 3;

    virtual ~CME_TableFilterBase() = default;

    // The last computation's inputs and result.
    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsInverted() const { return mInvert; }
    const float* GetResult() const { return mResult; }

    // The coefficient table of coefficient inIndex (0 b0 .. 4 a2) for a sample rate, and the
    // grid of an axis (0 frequency, 1 gain, 2 Q) with its size.
    const float* GetTable(int32_t inIndex, double inSampleRate) const;
    const float* GetAxis(int32_t inAxis) const { return mAxes[inAxis]; }
    int16_t GetAxisSize(int32_t inAxis) const { return mAxisSizes[inAxis]; }

protected:
    friend class CME_TableFilterSetup;

    CME_TableFilterBase() = default;
    // Interpolates at (mFrequency, mGain, mQ), inverts when mInvert, and returns the result.
    void Lookup(double inSampleRate, CME_Section& outSection);
    void Store(double inFrequency, double inGain, double inQ);

    const float* m44kTables[kNumCoefficients] = {};
    const float* m48kTables[kNumCoefficients] = {};
    const float* mAxes[kNumAxes] = {};
    int16_t mAxisSizes[kNumAxes] = {};
    int16_t mNumCoefficients = kNumCoefficients;
    int16_t mNumAxes = kNumAxes;
    float mFrequency = 0.0f;
    float mGain = 0.0f;
    float mQ = 0.0f;
    float mResult[kNumCoefficients] = {};
    bool mInvert = false;
};

// The standard style's bell and shelves: 48 kHz tables only.
class CTableBasedFilter : public CME_TableFilterBase
{
public:
    void Compute(double inFrequency, double inGain, double inQ, double inSampleRate, double& outB0,
                 double& outB1, double& outB2, double& outA1, double& outA2);
};

// The classic style's four bands: 44.1 and 48 kHz tables; a gain of 0 is flat without a lookup.
class CMidasFilter : public CME_TableFilterBase
{
public:
    void Compute(double inFrequency, double inGain, double inQ, double inSampleRate, double& outB0,
                 double& outB1, double& outB2, double& outA1, double& outA2);
    // The two-axis models (treble and bass) have no Q and leave their Q field as it was.
    void Compute(double inFrequency, double inGain, double inSampleRate, double& outB0,
                 double& outB1, double& outB2, double& outA1, double& outA2);
};

class CBell : public CTableBasedFilter
{
public:
    CBell();
};

class CLowShelf : public CTableBasedFilter
{
public:
    CLowShelf();
};

class CHiShelf : public CTableBasedFilter
{
public:
    CHiShelf();
};

class CMidasTreble : public CMidasFilter
{
public:
    CMidasTreble();
};

class CMidasBass : public CMidasFilter
{
public:
    CMidasBass();
};

class CMidasLoMid : public CMidasFilter
{
public:
    CMidasLoMid();
};

class CMidasHiMid : public CMidasFilter
{
public:
    CMidasHiMid();
};

// The program's one instance of each model, built with its tables on first use.
CBell& GetBell();
CLowShelf& GetLowShelf();
CHiShelf& GetHiShelf();
CMidasTreble& GetMidasTreble();
CMidasBass& GetMidasBass();
CMidasLoMid& GetMidasLoMid();
CMidasHiMid& GetMidasHiMid();

// Band types of the standard-style dispatcher.
enum ECME_EQType : int32_t
{
    eCME_EQType_LowPass = 0,
    eCME_EQType_Bell = 4,
    eCME_EQType_LowShelf = 5,
    eCME_EQType_HighShelf = 6,
};

// Band types of the classic-style dispatcher.
enum ECME_ClassicEQType : int32_t
{
    eCME_ClassicEQType_LoMid = 4,
    eCME_ClassicEQType_Bass = 5,
    eCME_ClassicEQType_Treble = 6,
    eCME_ClassicEQType_HiMid = 8,
};

// The standard style: type 0 low-pass (closed formula), 4 bell, 5 low shelf, 6 high shelf. Any
// other type leaves the outputs as they were.
void ComputeEQCoefficients(double inFrequency, double inGain, double inQ, int32_t inType,
                           double inSampleRate, double& outB0, double& outB1, double& outB2,
                           double& outA1, double& outA2);
// The classic style: type 4 low-mid, 5 bass, 6 treble, 8 high-mid. Any other type leaves the
// outputs as they were.
void ComputeClassicEQCoefficients(double inFrequency, double inGain, double inQ, int32_t inType,
                                  double inSampleRate, double& outB0, double& outB1, double& outB2,
                                  double& outA1, double& outA2);

// Section inSection (1-based) of an order-inOrder Butterworth filter at 48,000 Hz; high-pass when
// inHighPass is 1, low-pass for any other value.
void ComputeButterworthSection(int32_t inHighPass, int32_t inSection, int32_t inOrder,
                               double inFrequency, double& outB0, double& outB1, double& outB2,
                               double& outA1, double& outA2);

// The response graphs draw a strip's curve from the same models as the DSPs' sections: the
// standard style, the classic style and the Butterworth high-pass, under the names they use.
inline void CME_ComputeFilterCoefficients(double inFrequency, double inGain, double inQ,
                                          int32_t inType, double inSampleRate, double& outB0,
                                          double& outB1, double& outB2, double& outA1,
                                          double& outA2)
{
    ComputeEQCoefficients(inFrequency, inGain, inQ, inType, inSampleRate, outB0, outB1, outB2,
                          outA1, outA2);
}
inline void CME_ComputeTableFilterCoefficients(double inFrequency, double inGain, double inQ,
                                               int32_t inType, double inSampleRate, double& outB0,
                                               double& outB1, double& outB2, double& outA1,
                                               double& outA2)
{
    ComputeClassicEQCoefficients(inFrequency, inGain, inQ, inType, inSampleRate, outB0, outB1,
                                 outB2, outA1, outA2);
}
inline void CME_ComputeButterworthSection(int32_t inHighPass, int32_t inSection, int32_t inOrder,
                                          double inFrequency, double& outB0, double& outB1,
                                          double& outB2, double& outA1, double& outA2)
{
    ComputeButterworthSection(inHighPass, inSection, inOrder, inFrequency, outB0, outB1, outB2,
                              outA1, outA2);
}

// Band 0 to 31 of the graphic EQ at 48,000 Hz, every coefficient halved; outExtra is 0.
void ComputeGraphicEQBand(int32_t inBand, double inGain, double& outB0, double& outB1,
                          double& outB2, double& outA1, double& outA2, double& outExtra);
// A peaking section, every coefficient halved (the graphic EQ's DSP scales them back by 2).
void ComputePeakingHalf(double inFrequency, double inQ, double inGain, double inSampleRate,
                        double& outB0, double& outB1, double& outB2, double& outA1, double& outA2);
