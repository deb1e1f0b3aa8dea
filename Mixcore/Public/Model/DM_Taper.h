// Tapers: the laws that shape the mapping between a control's value and its external integer, so
// that equal moves of a fader or an encoder cover musically even steps. Formula tapers are objects
// of DM_TaperIF; table tapers are DM_ControlTaper tables over 1,024 positions, reached through
// DM_TableTaperMapping. Tapers are built once per control class and shared.
//
// External integers run from cExtIntMin (bottom of travel) to cExtIntMax (top).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_ControlTaper.h"

#include <cstdint>

constexpr int32_t cExtIntMin = INT32_MIN;
constexpr int32_t cExtIntMax = INT32_MAX;
// Anchor positions at 3/14 of the range either side of the centre.
constexpr int32_t cTaperAnchorP1 = -920350135;
constexpr int32_t cTaperAnchorP2 = 920350134;

// Tenths of a decibel as text: "0.0 dB", "+12.5 dB", "-144 dB" (no decimal from 100 dB up).
Cmn_String DM_DecibelText(int32_t inTenths);

class DM_TaperIF
{
public:
    virtual int32_t ValueToExtInt(int32_t inValue) const = 0;
    virtual int32_t ExtIntToValue(int32_t inExtInt) const = 0;
    virtual Cmn_String GetValueText(int32_t inValue) const = 0;

protected:
    ~DM_TaperIF() = default;
};

// Logarithmic over the whole travel.
class DM_LogTaperIF : public DM_TaperIF
{
public:
    // A minimum of 0 or less is reported and replaced by 1.
    DM_LogTaperIF(int32_t inMinimum, int32_t inMaximum);
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;

protected:
    double mLogMinimum;
    double mLogMaximum;
    int32_t mMinimum;
    int32_t mMaximum;
};

// Hertz: "%ld Hz", or "%.2f kHz" from 1 kHz.
class DM_FreqTaperIF : public DM_LogTaperIF
{
public:
    using DM_LogTaperIF::DM_LogTaperIF;
    Cmn_String GetValueText(int32_t inValue) const override;
};

class DM_LogTimeTaper : public DM_LogTaperIF
{
public:
    DM_LogTimeTaper(int32_t inMinimum, int32_t inMaximum, bool inInMilliseconds);
    Cmn_String GetValueText(int32_t inValue) const override;

private:
    bool mInMilliseconds;
};

// Logarithmic in two halves: minimum to the anchor frequency below the centre of travel, the anchor
// to the maximum above it.
class DM_SidechainFreqTaper : public DM_LogTaperIF
{
public:
    DM_SidechainFreqTaper(int32_t inMinimum, int32_t inMaximum, int32_t inAnchor);
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;
    Cmn_String GetValueText(int32_t inValue) const override;

private:
    double mLogAnchorHigh;
    double mLogSideMaximum;
    double mLogSideMinimum;
    double mLogAnchorLow;
    int32_t mSideMinimum;
    int32_t mSideMaximum;
    int32_t mAnchor;
};

// Logarithmic in three stretches joined at two anchor positions.
class DM_2AnchorPointLogTimeTaper : public DM_TaperIF
{
public:
    DM_2AnchorPointLogTimeTaper(int32_t inMinimum, int32_t inMaximum, int32_t inPosition1,
                                double inValue1, int32_t inPosition2, double inValue2,
                                bool inInMicroseconds);
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;
    Cmn_String GetValueText(int32_t inValue) const override;

private:
    int32_t mMinimum;
    int32_t mMaximum;
    double mLogMinimum;
    double mLogMaximum;
    double mLogValue1;
    double mLogValue2;
    int32_t mPosition1;
    int32_t mPosition2;
    bool mInMicroseconds;
};

// Microseconds: 10 ms at P1, 100 ms at P2.
class DM_DynAttackTimeTaper : public DM_2AnchorPointLogTimeTaper
{
public:
    DM_DynAttackTimeTaper(int32_t inMinimum, int32_t inMaximum);
};

// Milliseconds: 100 ms at P1, 1 s at P2.
class DM_DynReleaseTimeTaper : public DM_2AnchorPointLogTimeTaper
{
public:
    DM_DynReleaseTimeTaper(int32_t inMinimum, int32_t inMaximum);
};

// Linear in tenths of a decibel in three stretches joined at two anchor positions.
class DM_2AnchorPointdBTaper : public DM_TaperIF
{
public:
    DM_2AnchorPointdBTaper(int32_t inMinimum, int32_t inMaximum, int32_t inPosition1,
                           int32_t inValue1, int32_t inPosition2, int32_t inValue2);
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;
    Cmn_String GetValueText(int32_t inValue) const override { return DM_DecibelText(inValue); }

private:
    int32_t mMinimum;
    int32_t mMaximum;
    int32_t mValue1;
    int32_t mValue2;
    int32_t mPosition1;
    int32_t mPosition2;
};

namespace DM_TableTaperMapping
{
constexpr int32_t cNumberPositions = 1024;

// A table from the two ends at positions 0 and 1023 and the anchors in between, completed.
// inAnchors holds position, value pairs.
DM_ControlTaper* Build(int32_t inValueAt0, int32_t inValueAt1023, const int32_t* inAnchors,
                       int32_t inNumberAnchors);
// Positions take 4,194,304 external integers each; the two ends take the ends of travel.
int32_t PositionToExtInt(int32_t inPosition);
int32_t ExtIntToPosition(int32_t inExtInt);
int32_t ValueToExtInt(const DM_ControlTaper& inTaper, int32_t inValue);
int32_t ExtIntToValue(const DM_ControlTaper& inTaper, int32_t inExtInt);

// The laws of the level and table-taper controls, from the limits of the control that builds them.
DM_ControlTaper* BuildFaderLaw(int32_t inMinimum, int32_t inMaximum);
DM_ControlTaper* Build0dBLaw(int32_t inMinimum, int32_t inMaximum);
DM_ControlTaper* BuildRatioLaw(int32_t inMinimum, int32_t inMaximum);
DM_ControlTaper* BuildLinearLaw(int32_t inMinimum, int32_t inMaximum);
// EQ Q: selector 0 band 3 of the digital EQ, 1 its other bands, 2 the analog EQ.
DM_ControlTaper* BuildEQQLaw(int32_t inSelector);
} // namespace DM_TableTaperMapping

// The delay control's law: the first 10 ms (480 samples) take the bottom 2/7 of the travel.
namespace DM_DelayMapping
{
constexpr int32_t cKneeSamples = 480;
int32_t ValueToExtInt(int32_t inMinimum, int32_t inMaximum, int32_t inValue);
int32_t ExtIntToValue(int32_t inMinimum, int32_t inMaximum, int32_t inExtInt);
} // namespace DM_DelayMapping
