/*
 * Binds a meter to one reading record of the console and answers level, peak, clip and picture
 * queries from it. Bind looks the strip up once and keeps a pointer, which GetReading hands to the
 * base class queries, so later reads need no lookup. The derived classes differ in which strips
 * and records they accept and in how they choose pictures.
 */
#include "GUI/Strips/GUI_MeterSource.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

int32_t GUI_MeterSource::GetTop()
{
    const DM_MeterReading* reading = GetReading();
    return reading != nullptr ? reading->mLevel : 0;
}

int32_t GUI_MeterSource::GetPeak()
{
    const DM_MeterReading* reading = GetReading();
    return reading != nullptr ? reading->mPeak : 0;
}

bool GUI_MeterSource::IsClipped()
{
    const DM_MeterReading* reading = GetReading();
    return reading != nullptr && reading->mIsOver != 0;
}

bool GUI_MeterSource::GetImages(GUI_MeterImages& outImages)
{
    // Overwrites whatever the caller passed in, so no pictures of an earlier binding remain. The
    // overrides fall back on this when they have nothing to show.
    outImages = GUI_MeterImages{};
    return false;
}

GUI_StripMeterImageSource::GUI_StripMeterImageSource(DM_StripType inStrip, int32_t inSide,
                                                     const GUI_MeterImages& inMono,
                                                     const GUI_MeterImages& inStereo)
    : mMono(inMono), mStereo(inStereo)
{
    // During construction a virtual call reaches this class's own Bind, so a class derived from it
    // must bind again if it overrides Bind.
    Bind(inStrip, inSide);
}

void GUI_StripMeterImageSource::Bind(DM_StripType inStrip, int32_t inSide)
{
    mStrip = inStrip;
    mSide = inSide;
    // Cleared before the checks, so a failed rebinding leaves the source unbound instead of
    // reading the previous strip's record.
    mReading = nullptr;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !inStrip.IsAnAudio() || inSide < 0 || inSide >= cNumberSides)
        return;
    // The cast relies on the IsAnAudio check above; other strip types must not get this far.
    auto* strip = static_cast<DM_AudioStrip*>(console->GetStrip(inStrip));
    if (strip != nullptr)
        mReading = &console->InImage(strip->mSignalMeters[inSide]);
}

bool GUI_StripMeterImageSource::GetImages(GUI_MeterImages& outImages)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Strip* strip =
        console != nullptr && mReading != nullptr ? console->GetStrip(mStrip) : nullptr;
    if (strip == nullptr)
        return GUI_MeterSource::GetImages(outImages);
    // Stereo is read at each call, so a strip switched between mono and stereo changes its
    // pictures without being bound again.
    if (strip->mIsStereo.GetValue())
    {
        outImages = mStereo;
        return true;
    }
    // Hides the pictures of a mono strip's right side; the source stays bound, so GetTop and
    // GetPeak still read that side's record.
    if (mSide != 0)
        return GUI_MeterSource::GetImages(outImages);
    outImages = mMono;
    return true;
}

bool GUI_RecordMeterSource::GetImages(GUI_MeterImages& outImages)
{
    if (mReading == nullptr)
        return GUI_MeterSource::GetImages(outImages);
    outImages = mImages;
    return true;
}

GUI_MasterMeterSource::GUI_MasterMeterSource(DM_StripType inStrip, int32_t inEntry,
                                             const GUI_MeterImages& inImages)
    : GUI_RecordMeterSource(inImages)
{
    Bind(inStrip, inEntry);
}

void GUI_MasterMeterSource::Bind(DM_StripType inStrip, int32_t inEntry)
{
    mReading = nullptr;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const EStripType type = inStrip.GetType();
    // The type test comes before the lookup because the cast below holds for matrix and ZK strips
    // alone. The entry indexes mSends, so it must lie in 0 to cNumberMatrixSends - 1.
    if (console == nullptr || (type != eStripType_Output_Matrix && type != eStripType_Output_ZK) ||
        inEntry < 0 || inEntry >= cNumberMatrixSends)
        return;
    // ZK mixes are matrix strips with a limiter: the sends lie alike in both.
    auto* strip = static_cast<DM_MatrixMasterStrip*>(console->GetStrip(inStrip));
    if (strip != nullptr)
        mReading = &console->InImage(strip->mSends[inEntry].mMeter);
}

GUI_InputMeterSource::GUI_InputMeterSource(DM_StripType inStrip, int32_t inSide,
                                           const GUI_MeterImages& inImages)
    : GUI_RecordMeterSource(inImages)
{
    Bind(inStrip, inSide);
}

void GUI_InputMeterSource::Bind(DM_StripType inStrip, int32_t inSide)
{
    mReading = nullptr;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Requires a mic/line input, the type the cast below assumes, and a side that is a valid index
    // into mInputMeters.
    if (console == nullptr || inStrip.GetType() != eStripType_Input_MicLine || inSide < 0 ||
        inSide >= cNumberSides)
        return;
    auto* strip = static_cast<DM_MicLineInputStrip*>(console->GetStrip(inStrip));
    if (strip != nullptr)
        mReading = &console->InImage(strip->mInputMeters[inSide]);
}

GUI_DynMeterSource::GUI_DynMeterSource(DM_StripType inStrip, int32_t inCompressor,
                                       const GUI_MeterImages& inImages)
    : GUI_RecordMeterSource(inImages)
{
    Bind(inStrip, inCompressor);
}

void GUI_DynMeterSource::Bind(DM_StripType inStrip, int32_t inCompressor)
{
    mReading = nullptr;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // inCompressor needs no range check, since it is treated as a flag: any non-zero value picks
    // record 0 and zero picks record 1.
    if (console == nullptr || inStrip.GetType() != eStripType_Input_MicLine)
        return;
    auto* strip = static_cast<DM_MicLineInputStrip*>(console->GetStrip(inStrip));
    if (strip != nullptr)
        mReading = &strip->mDynamicsMeters[inCompressor != 0 ? 0 : 1];
}
