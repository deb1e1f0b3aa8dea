/*
 * Changes a graphic EQ by requesting values on its properties one at a time, and supplies the
 * labels of its bands. Labels and gains share one 0-based band index, and the label table has one
 * more entry for the whole EQ. Neither copying nor resetting touches mOwner, so the EQ stays on
 * its output strip.
 */
#include "Mixcore/Public/Strips/DM_31BandEQ.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"

namespace
{
// The ISO third-octave centres, then the EQ as a whole.
constexpr const char* kBandNames[cNumberBandsIn31BandEQ + 1] = {
    "20 Hz",  "25 Hz",   "31.5 Hz",  "40 Hz",   "50 Hz",    "63 Hz",   "80 Hz",    "100 Hz",
    "125 Hz", "160 Hz",  "200 Hz",   "250 Hz",  "315 Hz",   "400 Hz",  "500 Hz",   "630 Hz",
    "800 Hz", "1 kHz",   "1.25 kHz", "1.6 kHz", "2 kHz",    "2.5 kHz", "3.15 kHz", "4 kHz",
    "5 kHz",  "6.3 kHz", "8 kHz",    "10 kHz",  "12.5 kHz", "16 kHz",  "20 kHz",   "GEQ"};
} // namespace

Cmn_String DM_Get31BandEQBandName(int32_t inBandIndex)
{
    // The upper bound is inclusive because of that extra entry: 31 is valid here but would lie
    // outside mBandGains.
    if (inBandIndex < 0 || inBandIndex > cNumberBandsIn31BandEQ)
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    return Cmn_String(kBandNames[inBandIndex]);
}

void DM_31BandEQ::CopySettings(const DM_31BandEQ& inSource)
{
    mInCircuit.RequestSetValue(inSource.mInCircuit.GetValue());
    mOutputTrim.RequestSetValue(inSource.mOutputTrim.GetValue());
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        mBandGains[band].RequestSetValue(inSource.mBandGains[band].GetValue());
}

void DM_31BandEQ::Reset(bool inTakeOutOfCircuit)
{
    for (DM_31BandEQGainControl& gain : mBandGains)
        DM_RequestDefault(gain);
    DM_RequestDefault(mOutputTrim);
    if (inTakeOutOfCircuit)
        mInCircuit.RequestSetValue(false);
}
