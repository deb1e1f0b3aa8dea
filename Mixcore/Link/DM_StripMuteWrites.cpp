/*
 * Turns strip and console state into the mute, solo, monitor-source and inject bits of the engine
 * image. Each writer recomputes its value from the current state, so a caller only says which
 * strip and which address to refresh. Of these values only the mute is also copied here to the DSP
 * that processes the strip. Changes that touch many strips go through the WriteAll functions,
 * which walk the configured strips, skip absent ones and write nothing without a console.
 */
#include "Mixcore/Link/DM_StripMuteWrites.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

namespace
{
constexpr uint32_t kSoloBitOffset = 4;
constexpr uint32_t kMuteBitOffset = 5;

// The DSP input the input strip is mapped to; -1 (taken unsigned: out of every range) when none.
uint32_t PhysicalIndex(const DM_StripType& inStrip)
{
    return static_cast<uint32_t>(CME_ReadPhysicalIndex(CME_InputBlockBase(inStrip)));
}

void CopyToProcessingDSP(const DM_StripType& inStrip, uint32_t inAddress)
{
    switch (inStrip.GetType())
    {
    case eStripType_Input_MicLine:
        // Eight inputs share one channel DSP: input 17 goes to DSP 2, and 95, the last one
        // accepted, to DSP 11.
        if (const uint32_t p = PhysicalIndex(inStrip); p < 96)
            DM_CopyMasterWordToSlave(inAddress, eCME_Image_Channel, p / 8);
        break;
    case eStripType_Input_FXReturn:
        if (const uint32_t p = PhysicalIndex(inStrip); p < 32)
            DM_CopyMasterWordToSlave(inAddress, eCME_Image_EffectReturn, p / 16);
        break;
    case eStripType_VCA:
        DM_CopyWordToAllDSPs(inAddress);
        break;
    case eStripType_None:
        break;
    default:
        // Mains, groups, auxes, matrices and ZK strips all end here, and so would a new strip type
        // that gets no case of its own.
        DM_CopyMasterWordToSlave(inAddress, eCME_Image_Output, 0);
        break;
    }
}
} // namespace

void WriteStripMute(const DM_Strip& inStrip, uint32_t inAddress)
{
    // The strip's own query already answers false outside solo in place.
    const bool muted = inStrip.mIsMuted.GetOnlineValue() || inStrip.IsMutedBySoloInPlace();
    CME_ImageTypes::WriteImageField(inAddress, 1, false, muted ? 1 : 0);
    // The copy takes the word from the master image, so the bit has to be written there first;
    // otherwise the DSP would get the old mute.
    CopyToProcessingDSP(inStrip.mStripType, inAddress);
}

void WriteAllInputMuteBits()
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return;
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        for (int32_t i = 0; i < console->GetNumberStrips(type); ++i)
        {
            const DM_StripType stripType(type, i);
            if (const DM_Strip* strip = console->GetStrip(stripType))
                WriteStripMute(*strip,
                               CME_ImageAddress(eCME_Image_MasterMain,
                                                CME_InputBlockBase(stripType) + kMuteBitOffset));
        }
}

void WriteSoloBit(const DM_Strip& inStrip, uint32_t inAddress)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool keyListen = console != nullptr && console->mKeyListenIsSolod.GetOnlineValue();
    const bool soloed = !keyListen && (inStrip.IsSoloed() || inStrip.IsSoloedImplicitly());
    CME_ImageTypes::WriteImageField(inAddress, 1, false, soloed ? 1 : 0);
}

namespace
{
// The solo bit of each configured strip of a kind, at the bit inBit(i) gives for strip i.
template <class TBit> void WriteSoloBits(EStripType inType, TBit inBit)
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return;
    for (int32_t i = 0; i < console->GetNumberStrips(inType); ++i)
        if (const DM_Strip* strip = console->GetStrip(DM_StripType(inType, i)))
            WriteSoloBit(*strip, CME_ImageAddress(eCME_Image_MasterMain, inBit(i)));
}

// Master strips: first bit at inFirst, one inStride-bit block per strip.
void WriteSoloBits(EStripType inType, uint32_t inFirst, uint32_t inStride)
{
    WriteSoloBits(inType, [inFirst, inStride](int32_t inIndex)
                  { return inFirst + inStride * static_cast<uint32_t>(inIndex); });
}
} // namespace

void WriteAllInputSoloBits()
{
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        WriteSoloBits(type, [type](int32_t inIndex)
                      { return CME_InputBlockBase(DM_StripType(type, inIndex)) + kSoloBitOffset; });
}

void WriteAllMasterSoloBits()
{
    // Group 2's solo bit, for example, is 111194 + 2 * 264 = 111722. The group range meets the aux
    // range after 8 blocks (2112 bits), aux meets matrix after 16 (3456) and matrix meets ZK after
    // 8 (1536), so a strip count above these would write into the next kind's bits.
    WriteSoloBits(eStripType_Output_Group, 111194, 264);
    WriteSoloBits(eStripType_Output_Aux, 113306, 216);
    WriteSoloBits(eStripType_Output_ZK, 118298, 192);
    WriteSoloBits(eStripType_Output_Matrix, 116762, 192);
}

void WriteSoloTypeBit()
{
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return;
    constexpr uint32_t kSoloTypeBit = CME_ImageAddress(eCME_Image_MasterMain, 108969);
    const uint32_t pfl = console->GetSoloOperationType() == eSoloOperationType_PFL ? 1 : 0;
    // Written only when it differs from what the image holds, so repeated calls with the same solo
    // type cause no write. Every type other than PFL gives 0.
    if (CME_ImageTypes::ReadImageField(kSoloTypeBit, 1, true, false) != pfl)
        CME_ImageTypes::WriteImageField(kSoloTypeBit, 1, false, pfl);
}

namespace
{
// The monitor source code of a strip, with its stereo and channel flags.
struct CMonitorSource
{
    int32_t mCode = -1;
    bool mStereo = false;
    bool mIsChannel = false;
};

// The codes form one number line: channels from 0, effect returns from 288, mains 320 to 322, 323
// for no strip, groups and then auxes from 325, matrices 349 to 356, and ZK mixes from 357 in
// steps of two. An index outside its kind's range gives code -1 with both flags off.
CMonitorSource MonitorSourceOf(DM_StripType inStrip)
{
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    const int32_t i = inStrip.GetIndex();
    const int32_t busMode = DM_IF_StripConfiguration::CurrentBusConfigMode();
    const auto count = [console](EStripType inType)
    {
        return console != nullptr ? console->GetNumberStrips(inType) : 0;
    };
    const auto within = [i](int32_t inCount, CMonitorSource inSource)
    {
        return i >= 0 && i < inCount ? inSource : CMonitorSource{};
    };
    // An input strip not mapped to a DSP input has no source to monitor.
    const int32_t physical = inStrip.IsAnAudio() && !inStrip.IsAnAudioMaster()
                                 ? static_cast<int32_t>(PhysicalIndex(inStrip))
                                 : -1;
    switch (inStrip.GetType())
    {
    case eStripType_None:
        return {323, true, false};
    case eStripType_Input_MicLine:
        // The unsigned index was cast back to signed, so an unmapped strip's 4294967295 is -1
        // again and is caught here.
        if (physical < 0)
            return {};
        // The strip index is only range-checked; the code is the DSP input, so channel 5 mapped to
        // input 40 gives 40.
        return within(count(eStripType_Input_MicLine),
                      {physical, CME_GetNumberSides(inStrip) == 2, true});
    case eStripType_Input_FXReturn:
        if (physical < 0)
            return {};
        return within(2 * count(eStripType_Input_FXReturn), {physical + 288, true, false});
    case eStripType_Output_LCR:
        return within(3, {320 + i, false, false});
    // In bus mode 0, group 3 is 325 + 2 * 3 = 331 in stereo; in any other mode it is 328 in mono.
    case eStripType_Output_Group:
        // Stereo groups take two sources each.
        return within(8, {325 + (busMode == 0 ? 2 : 1) * i, busMode == 0, false});
    case eStripType_Output_Aux:
        return within(CME_GetNumberAuxPositions(busMode),
                      {325 + CME_GetNumberGroupPositions(busMode) + i, false, false});
    case eStripType_Output_Matrix:
        return within(8, {349 + i, false, false});
    case eStripType_Output_ZK:
        return within(8, {357 + 2 * i, true, false});
    default:
        return {};
    }
}
} // namespace

void WriteMonitorSourceSelection(DM_StripType inStrip, uint32_t inCodeAddress,
                                 uint32_t inStereoAddress, uint32_t inChannelAddress)
{
    const CMonitorSource source = MonitorSourceOf(inStrip);
    CME_ImageTypes::WriteImageField(inCodeAddress, 24, false, static_cast<uint32_t>(source.mCode));
    CME_ImageTypes::WriteImageField(inStereoAddress, 1, false, source.mStereo ? 1 : 0);
    CME_ImageTypes::WriteImageField(inChannelAddress, 1, false, source.mIsChannel ? 1 : 0);
}

void WriteSoloModeWord(uint32_t inAddress)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The first condition met wins: an active solo gives 3 even while the 2-track or the mix is
    // sent to the headphones, and 0 means none of the three is on.
    uint32_t mode = 0;
    if (console->IsAnySoloActive())
        mode = 3;
    else if (DM_TalkbackOscSwitch(*console, eDM_TalkbackOscSwitch_2TrackToHPMonitor).GetValue())
        mode = 2;
    else if (DM_MixToHeadphones(*console).GetValue())
        mode = 1;
    CME_ImageTypes::WriteImageField(inAddress, 24, false, mode);
}

void WriteMonitorSources(DM_StripType inStrip)
{
    WriteMonitorSourceSelection(inStrip, CME_ImageAddress(eCME_Image_MasterMain, 109656),
                                CME_ImageAddress(eCME_Image_MasterMain, 108964),
                                CME_ImageAddress(eCME_Image_MasterMain, 108965));
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // What the monitors follow: the one strip soloed, the solo bus while several are (no strip),
    // or the mains, in stereo, while none is.
    bool notSingle = false;
    // A null strip is ambiguous by itself, and notSingle tells several solos from none. Several
    // lead to the empty strip type, code 323 in stereo; none leads to the mains, code 320.
    const DM_Strip* followed = console->GetSingleSoloedStrip(nullptr, &notSingle);
    const bool mains = followed == nullptr && !notSingle;
    const DM_StripType source = followed != nullptr ? followed->GetStripType()
                                : mains             ? DM_StripType(eStripType_Output_LCR, 0)
                                                    : DM_StripType();
    constexpr uint32_t kFollowedStereoBit = CME_ImageAddress(eCME_Image_MasterMain, 108972);
    WriteMonitorSourceSelection(source, CME_ImageAddress(eCME_Image_MasterMain, 109632),
                                kFollowedStereoBit,
                                CME_ImageAddress(eCME_Image_MasterMain, 108973));
    // MonitorSourceOf reports the mains as mono, so the selection above has just cleared this bit;
    // setting it before that call would be undone.
    if (mains)
        CME_ImageTypes::WriteImageField(kFollowedStereoBit, 1, false, 1);
}

void WriteOscillatorBit(const DM_Strip& inMaster, uint32_t inAddress)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const auto* master = dynamic_cast<const DM_AudioMasterStrip*>(&inMaster);
    // Only audio masters carry the inject switches; for another strip, or without a console, the
    // bit keeps its value.
    if (!Cmn_VERIFY(master != nullptr) || console == nullptr)
        return;
    // The 2-track switch takes precedence: while it is on, a master with only its oscillator
    // inject set gets 0, even if the oscillator switch is on too.
    bool on = false;
    if (DM_TalkbackOscSwitch(*console, eDM_TalkbackOscSwitch_2TrackToMasters).GetValue())
        on = master->mInject2Track.GetValue();
    else if (DM_TalkbackOscSwitch(*console, eDM_TalkbackOscSwitch_OscillatorsToMasters).GetValue())
        on = master->mInjectOscillator.GetValue();
    CME_ImageTypes::WriteImageField(inAddress, 1, false, on ? 1 : 0);
}

void WriteTalkbackBit(const DM_Strip& inMaster, uint32_t inAddress)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const auto* master = dynamic_cast<const DM_AudioMasterStrip*>(&inMaster);
    if (!Cmn_VERIFY(master != nullptr) || console == nullptr)
        return;
    // The console's talkback switch enters every master's bit, so a change of it calls for a
    // rewrite on all of them, which TalkbackToMastersInformMixEngine does.
    const bool on = master->mInjectTalkback.GetValue() && DM_TalkbackSwitch(*console).GetValue();
    CME_ImageTypes::WriteImageField(inAddress, 1, false, on ? 1 : 0);
}
