#include "Mixcore/Link/DM_PropertyLinker.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Link/DM_InformLink.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_NameInform.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

namespace
{
constexpr uint32_t kGroupBase = 111192, kGroupStride = 264;
constexpr uint32_t kZKBase = 118296, kZKStride = 192;

uint32_t Master(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}

int32_t BusCountOfMode(int32_t inBusMode)
{
    return inBusMode == 0 ? 8 : inBusMode == 1 ? 16 : 24;
}

void LinkNames(DM_SharedConsole& ioConsole, EStripType inType, int32_t inCount, uint32_t inBase)
{
    for (int32_t i = 0; i < inCount; ++i)
        if (DM_Strip* strip = ioConsole.GetStrip(DM_StripType(inType, i)))
            AttachInformBehavior(strip->mName,
                                 new NameInformMixEngine(Master(inBase + 48 * uint32_t(i)), strip));
}

void LinkBool(DM_Property<bool>& ioProperty, uint32_t inBit)
{
    AttachInformBehavior(ioProperty, new BoolInformMixEngine(Master(inBit)));
}

void LinkSInt32(DM_Property<int32_t>& ioProperty, uint32_t inBit)
{
    AttachInformBehavior(ioProperty, new SInt32InformMixEngine(Master(inBit)));
}

// The bus layout the engine runs with, written directly: no property tracks these fields.
void WriteConfiguration(const CME_ConfigDescriptor& inConfig)
{
    using CME_ImageTypes::WriteImageField;
    WriteImageField(Master(108960), 1, false, inConfig.mLCRNotLRMPanning ? 1 : 0);
    WriteImageField(Master(108961), 1, false, inConfig.mBusConfigMode != 0 ? 1 : 0);
    WriteImageField(Master(110040), 24, false, uint32_t(BusCountOfMode(inConfig.mBusConfigMode)));
    WriteImageField(Master(110064), 24, false, uint32_t(inConfig.mNumFXReturns));
    WriteImageField(Master(110088), 24, false, uint32_t(inConfig.mNumGEQs));
}

void WriteBusModeBits(int32_t inBusMode)
{
    for (uint32_t g = 0; g < 8; ++g)
        CME_ImageTypes::WriteImageField(Master(kGroupBase + kGroupStride * g), 1, false,
                                        inBusMode == 0 ? 1 : 0);
    for (uint32_t z = 0; z < 8; ++z)
        CME_ImageTypes::WriteImageField(Master(kZKBase + kZKStride * z), 1, false, 1);
}

void LinkConsoleRows(DM_SharedConsole& ioConsole, const CME_ConfigDescriptor& inConfig)
{
    AttachInformBehavior(ioConsole.mMuteGroupSet,
                         new MuteGroupStateInformMixEngineResync(Master(109680)));
    LinkBool(ioConsole.mMuteGroupOption, 108967); // the lockout
    WriteConfiguration(inConfig);
    for (uint32_t i = 0; i < 12; ++i)
    {
        LinkBool(ioConsole.mAuxBusPairLinks[0][i], 109008 + i);
        LinkBool(ioConsole.mAuxBusPairLinks[1][i], 109032 + i);
    }
    for (uint32_t j = 0; j < 24; ++j)
        AttachInformBehavior(ioConsole.mAuxBusPrePickOffPoints[j],
                             new AuxBusPrePickoffPointInformMixEngine(Master(109056 + 24 * j)));
    WriteBusModeBits(inConfig.mBusConfigMode);
    LinkSInt32(ioConsole.mSoloBusTrim, 138384);
    LinkSInt32(ioConsole.m2TrackTrim, 109920);
    LinkSInt32(ioConsole.mTalkbackLevel, 109944);
    LinkSInt32(ioConsole.mTalkbackDimLevel, 110016);
    LinkSInt32(ioConsole.m31BandEQBankUnderControl, 334344);
}

void ReportNotLinked()
{
    Cmn_Trace(
        "Mix-engine link: not linked yet (their behaviours or console members are not built): "
        "level ramp, fader and monitor taper tables; rack routing table; talkback and oscillator "
        "assignment tables; rack slots; channel, FX-return, mains, group, aux, matrix and ZK "
        "strips; "
        "mono/stereo inputs; FX-return DSP inputs; graphic EQs; aux alignments; VCAs; ZK limiters; "
        "test-signal generator; pan centre; fader sends pre-fader; matrix pair "
        "links; bus-source pick-offs; master inserts pre-fader; graphic-EQ link flags; monitor, "
        "solo, headphone, talkback, 2-track, intercom and meter settings; control-surface targets; "
        "input gains; master meter modes; control-surface banking; output assignments; option "
        "cards; stage un-mute.\n");
}
} // namespace

void LinkPropertiesToMixEngine(DM_SharedConsole* inConsole)
{
    if (inConsole == nullptr)
    {
        Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__);
        return;
    }
    DM_SharedConsole& console = *inConsole;
    const CME_ConfigDescriptor config = console.mConfiguration.GetOnlineValue();
    // A reconnect collects the destinations locally and sends the whole table once at the end.
    if (gResyncWithMixEngine)
        for (int32_t d = 0; d < eMI_NumTDMDestinations; ++d)
            WriteTDMDestination(d, -1, true);

    LinkNames(console, eStripType_Output_Group, 8, 353760);
    LinkNames(console, eStripType_Output_Aux, std::min(BusCountOfMode(config.mBusConfigMode), 16),
              354144);
    LinkNames(console, eStripType_VCA, 8, 355680);
    LinkNames(console, eStripType_Output_Matrix, 8, 354912);
    LinkNames(console, eStripType_Output_ZK, 8, 355296);
    LinkConsoleRows(console, config);
    ReportNotLinked();

    if (gResyncWithMixEngine)
        CME_ImageTypes::WriteImageBlock(Master(cTDMDestinationTableBase),
                                        cTDMDestinationBits * eMI_NumTDMDestinations);
    CME_ImageTypes::WriteImageField(Master(cEngineLinkedBit), 1, false, 1);
    gResyncWithMixEngine = false;
}
