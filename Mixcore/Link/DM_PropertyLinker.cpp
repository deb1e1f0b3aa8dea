/*
 * Connects the console's properties to the DSP images: each link routine pairs a property with a
 * behaviour object and the bit address it writes, and attaching also sends the current value.
 * LinkPropertiesToMixEngine is the entry and fixes the order: tables first, then rack slots, input
 * strips, equalisers, output strips, console-wide rows and option cards, and last the linked flag.
 * Addresses are mostly a base plus a stride times an index, so neighbouring blocks depend on each
 * other's sizes. The global gResyncWithMixEngine separates a fresh start from a reconnect, where
 * running values are read back before their properties are attached.
 */
#include "Mixcore/Link/DM_PropertyLinker.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Link/CKeyInputHelper.h"
#include "Mixcore/Link/CLevelRampTables.h"
#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/Link/CRackRoutingTable.h"
#include "Mixcore/Link/DM_BankingInforms.h"
#include "Mixcore/Link/DM_BusSourceMuting.h"
#include "Mixcore/Link/DM_FXReturnInputs.h"
#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_InputGainInform.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_MeterInforms.h"
#include "Mixcore/Link/DM_MonitorInforms.h"
#include "Mixcore/Link/DM_MonoStereoApply.h"
#include "Mixcore/Link/DM_NameInform.h"
#include "Mixcore/Link/DM_OptionCardInforms.h"
#include "Mixcore/Link/DM_OutputAssignmentsInform.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/Link/DM_RackEffectRouting.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/Link/DM_SectionInforms.h"
#include "Mixcore/Link/DM_SoloInforms.h"
#include "Mixcore/Link/DM_StripLinkers.h"
#include "Mixcore/Link/DM_StripMuteInforms.h"
#include "Mixcore/Link/DM_TalkbackOscInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <algorithm>
#include <memory>

namespace
{
// Bit offsets in the master image. Eight group blocks fill 111192 to 113303, and the aux blocks
// start right after at 113304. LinkOutputStrips and WriteBusModeBits both build on these constants
// and must agree on where a block begins.
constexpr uint32_t kGroupBase = 111192, kGroupStride = 264;
// These blocks follow the last matrix block: 116760 + 8 * 192 = 118296. A larger matrix stride
// would run into them.
constexpr uint32_t kZKBase = 118296, kZKStride = 192;

int32_t BusCountOfMode(int32_t inBusMode)
{
    // Any value other than 0 and 1 counts as 24 buses, so a mode out of range is treated as the
    // largest layout.
    return inBusMode == 0 ? 8 : inBusMode == 1 ? 16 : 24;
}

template <class S> S& StripOf(DM_SharedConsole& ioConsole, EStripType inType, int32_t inIndex)
{
    // The cast is unchecked and the pointer is dereferenced at once: S must be the class the
    // console holds for inType, and inIndex must name an existing strip. The callers use fixed or
    // clamped loop bounds for this.
    return static_cast<S&>(*ioConsole.GetStrip(DM_StripType(inType, inIndex)));
}

void LinkName(DM_Strip& ioStrip, uint32_t inBit)
{
    // Names lie 48 bits apart in one run of the master image: groups from 353760, aux from 354144,
    // matrices from 354912, ZK from 355296 and VCAs from 355680. Aux strip 2, for example, has its
    // name at 354144 + 96 = 354240.
    AttachInformBehavior(ioStrip.mName, new NameInformMixEngine(MasterAddress(inBit), &ioStrip));
}

// Step 4: each rack slot; its patch and side chain primed, its type, user switch, in-circuit flag
// and state only followed (they change as the rack reports).
void LinkRackSlots(DM_SharedConsole& ioConsole)
{
    for (int32_t n = 0; n < cMaxNumberRackEffects; ++n)
    {
        DM_RackSlot& slot = ioConsole.mRackSlots[n];
        // Attaching sends the current patch through RackEffectPatchValueChanged, so the slot's
        // routing is worked out once here, before any later change.
        AttachInformBehavior(slot.mEffectPatch, new RackEffectPatchValueChanged(n));
        // RouteSource writes no destination while the slot is inactive. The source chosen here is
        // not lost by that: UpdateRackEffectActive resends this property when the slot becomes
        // active.
        AttachInformBehavior(slot.mExternalSource,
                             new PlugInSideChainInformMixEngine(slot.mExternalSource, n));
        slot.mEffectType.AddOnlineValueChangedBehavior(new RackEffectTypeValueChanged(n));
        slot.mUserActive.AddOnlineValueChangedBehavior(new RackEffectUserActiveValueChanged(n));
        slot.mInCircuit.AddOnlineValueChangedBehavior(new RackEffectIsInCircuitValueChanged(n));
        slot.mActiveState.AddOnlineValueChangedBehavior(new RackEffectActiveStateValueChanged(n));
    }
}

// Steps 5 to 7: the configured channels and their DSP channels, then each configured effect
// return on its two effect-return DSP channels.
void LinkInputStrips(DM_SharedConsole& ioConsole, const CME_ConfigDescriptor& inConfig)
{
    // Each channel has 960 bits, the first starting at 480. Channel 95, the highest the clamp lets
    // through, starts at 91680 and ends at 92640, where the effect returns begin. A negative count
    // links nothing.
    for (int32_t i = 0; i < std::clamp(inConfig.mNumChannels, 0, 96); ++i)
        LinkMicLineInputStrip(StripOf<DM_MicLineInputStrip>(ioConsole, eStripType_Input_MicLine, i),
                              480 + 960 * uint32_t(i));
    // Runs after the loop, so the configured strips already have their behaviours when mono or
    // stereo is applied to them; the switches are watched from then on.
    ApplyMonoStereo(ioConsole, inConfig.mNumChannels);
    WatchStereoSwitches(ioConsole, inConfig.mNumChannels);
    for (int32_t i = 0; i < std::clamp(inConfig.mNumFXReturns, 0, 16); ++i)
    {
        // Return i takes the DSP channels 2i and 2i + 1, so return 3 sits on 6 and 7, and the flag
        // marks the first of the two. Both are assigned before the strip is linked, because
        // linking sends values at once.
        AssignFXReturnDSPInput(2 * i, i, true);
        AssignFXReturnDSPInput(2 * i + 1, i, false);
        LinkFXReturnInputStrip(
            StripOf<DM_FXReturnInputStrip>(ioConsole, eStripType_Input_FXReturn, i),
            92640 + 960 * uint32_t(i), BusCountOfMode(inConfig.mBusConfigMode));
    }
}

// Step 8: each configured graphic EQ in its output-filter DSP: its bands, in-circuit switch and
// output trim, and the strip side whose insert chain holds it.
void LinkGraphicEQs(DM_SharedConsole& ioConsole, int32_t inNumGEQs)
{
    for (int32_t k = 0; k < std::clamp(inNumGEQs, 0, int32_t(eMI_Max31BandEQs)); ++k)
    {
        DM_31BandEQ& eq = ioConsole.m31BandEQs[k];
        // Eight equalisers share one output-filter image, each with a block of 8952 bits.
        // Equaliser 10 is in image 1, place 2, at offset 230352 + 17904 = 248256. The OR joins
        // image and offset, which works only while the two occupy different bits.
        const uint32_t base = OutFilterImageOfIndex(k / 8) | (230352 + 8952 * uint32_t(k % 8));
        // 31 bands of 288 bits take 8928 bits, which is why the output trim below lies at base +
        // 8928; the 24 bits from there complete the block.
        for (int32_t b = 0; b < cNumberBandsIn31BandEQ; ++b)
            AttachInformBehavior<int32_t>(eq.mBandGains[b], new EQ31BandValueInformMixEngine(
                                                                base + 288 * uint32_t(b), &eq, b));
        // Gets the start of the block, the same address as band 0, together with the equaliser,
        // since being in circuit concerns the whole block and not one band.
        AttachInformBehavior(eq.mInCircuit, new EQ31BandInCircuitInformMixEngine(base, &eq));
        AttachInformBehavior<int32_t>(eq.mOutputTrim,
                                      new EQ31BandGainTrimInformMixEngine(base + 8928, &eq));
        // Takes the equaliser's index and no address: the owner matters to the insert chain of a
        // strip, not to a field in this block.
        AttachInformBehavior(eq.mOwner, new EQ31BandOwningStripAndSideInformMixEngine(k));
    }
}

// Step 11: the aux strips of the bus count (at most 16) with their names and alignments; with
// stereo groups the alignments of every aux strip up to 16.
void LinkAuxStrips(DM_SharedConsole& ioConsole, int32_t inBusMode)
{
    // Mode 0 gives 8 linked strips but 16 alignments, so strips 8 to 15 get their two delays and
    // nothing else. Modes 1 and 2 give 16 of both. The 24 buses of mode 2 are cut to 16 because
    // only 16 aux blocks fit before the matrices start at 116760.
    const int32_t count = std::min(BusCountOfMode(inBusMode), 16);
    const int32_t withAlignments = inBusMode == 0 ? 16 : count;
    for (int32_t x = 0; x < withAlignments; ++x)
    {
        auto& aux = StripOf<DM_AuxMasterStrip>(ioConsole, eStripType_Output_Aux, x);
        const uint32_t base = 113304 + 216 * uint32_t(x);
        if (x < count)
        {
            LinkAuxStrip(aux, base);
            LinkName(aux, 354144 + 48 * uint32_t(x));
        }
        // The two delays fill the last 48 bits of the 216-bit block, 24 bits each. They stand
        // outside the test above so that strips beyond the count still get them.
        LinkAlignment(aux.mBusDelays[0], 1, base + 168);
        LinkAlignment(aux.mBusDelays[1], 0, base + 192);
    }
}

// Steps 9 to 14: mains, groups, aux, VCAs, matrices and personal-monitor mixes, each with its
// name where it has one.
void LinkOutputStrips(DM_SharedConsole& ioConsole, int32_t inBusMode)
{
    // Three blocks of 216 bits from 110544 end at 111192, exactly where the groups begin.
    for (int32_t m = 0; m < 3; ++m)
        LinkMainsStrip(StripOf<DM_LCRMasterStrip>(ioConsole, eStripType_Output_LCR, m),
                       110544 + 216 * uint32_t(m));
    for (int32_t g = 0; g < 8; ++g)
    {
        auto& group = StripOf<DM_GroupMasterStrip>(ioConsole, eStripType_Output_Group, g);
        // The last argument is true in mode 0, the mode with stereo groups. WriteBusModeBits later
        // writes the same fact into the first bit of each of these blocks.
        LinkGroupStrip(group, kGroupBase + kGroupStride * uint32_t(g), inBusMode == 0);
        LinkName(group, 353760 + 48 * uint32_t(g));
    }
    LinkAuxStrips(ioConsole, inBusMode);
    for (int32_t v = 0; v < 8; ++v)
    {
        auto& vca = StripOf<DM_VCAStrip>(ioConsole, eStripType_VCA, v);
        // InstallVCAInforms wants a finished master address, whereas the strip linkers in this
        // function take a bare bit offset. The eight 48-bit blocks end at 110496, below the mains.
        InstallVCAInforms(&vca, MasterAddress(110112 + 48 * uint32_t(v)));
        LinkName(vca, 355680 + 48 * uint32_t(v));
    }
    for (int32_t m = 0; m < 8; ++m)
    {
        auto& matrix = StripOf<DM_MatrixMasterStrip>(ioConsole, eStripType_Output_Matrix, m);
        // Two neighbouring matrices share one link option: matrices 4 and 5 both get
        // mAuxBusOptions[2]. LinkConsoleRows sends that option itself, at bit 109776 + 2.
        LinkMatrixStrip(matrix, 116760 + 192 * uint32_t(m), m, ioConsole.mAuxBusOptions[m / 2]);
        LinkName(matrix, 354912 + 48 * uint32_t(m));
    }
    for (int32_t z = 0; z < 8; ++z)
    {
        auto& zk = StripOf<DM_ZKMasterStrip>(ioConsole, eStripType_Output_ZK, z);
        LinkZKStrip(zk, kZKBase + kZKStride * uint32_t(z), z);
        // The limiter has a 264-bit block apart from the strip's own. Both behaviours get the
        // whole limiter and the same address, so a change of the switch or of the level can be
        // sent with the other value at hand. The eighth block ends at 138072, where the generator
        // starts.
        const uint32_t limiter = MasterAddress(135960 + 264 * uint32_t(z));
        AttachInformBehavior(zk.mLimiter.mIsIn,
                             new ZKLimBoolInformMixEngine(&zk.mLimiter, limiter));
        AttachInformBehavior<int32_t>(zk.mLimiter.mLevel,
                                      new ZKLimValueInformMixEngine(&zk.mLimiter, limiter));
        LinkName(zk, 355296 + 48 * uint32_t(z));
    }
}

// For a switch that is one bit of the master image and depends on nothing else. Where a second
// property has a say in the value, a behaviour class of its own is attached instead.
void LinkBool(DM_Property<bool>& ioProperty, uint32_t inBit)
{
    AttachInformBehavior(ioProperty, new BoolInformMixEngine(MasterAddress(inBit)));
}

void LinkSInt32(DM_Property<int32_t>& ioProperty, uint32_t inBit)
{
    AttachInformBehavior(ioProperty, new SInt32InformMixEngine(MasterAddress(inBit)));
}

// The bus layout the engine runs with, written directly: no property tracks these fields.
void WriteConfiguration(const CME_ConfigDescriptor& inConfig)
{
    using CME_ImageTypes::WriteImageField;
    WriteImageField(MasterAddress(108960), 1, false, inConfig.mLCRNotLRMPanning ? 1 : 0);
    // This bit tells mode 0 from the rest; modes 1 and 2 differ in the bus count of the next
    // field, 16 or 24.
    WriteImageField(MasterAddress(108961), 1, false, inConfig.mBusConfigMode != 0 ? 1 : 0);
    WriteImageField(MasterAddress(110040), 24, false,
                    uint32_t(BusCountOfMode(inConfig.mBusConfigMode)));
    WriteImageField(MasterAddress(110064), 24, false, uint32_t(inConfig.mNumFXReturns));
    WriteImageField(MasterAddress(110088), 24, false, uint32_t(inConfig.mNumGEQs));
}

void WriteBusModeBits(int32_t inBusMode)
{
    // The first bit of a group block is set in mode 0 only, while the ZK blocks get 1 in every
    // mode. The addresses are the block starts handed to LinkGroupStrip and LinkZKStrip; group 3,
    // for example, is at 111192 + 792 = 111984.
    for (uint32_t g = 0; g < 8; ++g)
        CME_ImageTypes::WriteImageField(MasterAddress(kGroupBase + kGroupStride * g), 1, false,
                                        inBusMode == 0 ? 1 : 0);
    for (uint32_t z = 0; z < 8; ++z)
        CME_ImageTypes::WriteImageField(MasterAddress(kZKBase + kZKStride * z), 1, false, 1);
}

// The test-signal generator: every setting rewrites it whole.
void LinkGenerator(DM_SharedConsole& ioConsole)
{
    const uint32_t generator = MasterAddress(138072);
    // The casts give the braced list a single element type, which a range loop over such a list
    // requires.
    for (DM_Property<int32_t>* setting :
         {static_cast<DM_Property<int32_t>*>(&ioConsole.mTestSignalLevel),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mTestSignalType),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mVariableTestTone)})
        AttachInformBehavior(*setting, new GeneratorValueInformMixEngine<int32_t>(generator));
    // A bool property cannot join the loop above, but it writes to the same generator address.
    // LinkTalkbackAndTargets attaches a second behaviour to this same switch, for the words shared
    // with the 2-track.
    AttachInformBehavior(
        DM_TalkbackOscSwitch(ioConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters),
        new GeneratorValueInformMixEngine<bool>(generator));
}

// Start of a run of 24-bit words: the solo-mode selector at + 0, solo-bus trim at + 24, monitor
// delay at + 48, headphone level at + 72 and monitor level at + 96. ReadBackMonitorSettings gets
// the same base, so both directions rely on this layout.
constexpr uint32_t kMonitorBlock = 138360;

// Three switches are attached through here, two for the 2-track and one for the oscillators, all
// with the same two words. A change of one must therefore leave those words right for the other
// two as well.
void LinkOsc2TrackSwitch(DM_SharedConsole& ioConsole, EDM_TalkbackOscSwitch inSwitch)
{
    AttachInformBehavior(
        DM_TalkbackOscSwitch(ioConsole, inSwitch),
        new Osc2TrackToMastersInformMixEngine(MasterAddress(109968), MasterAddress(109992)));
}

// The solo counts, key listen and the switches that pick what the headphones hear, each
// rewriting the solo-mode word of the monitor block.
void LinkSoloBus(DM_SharedConsole& ioConsole)
{
    const uint32_t selector = MasterAddress(kMonitorBlock);
    for (int32_t count = 0; count < 4; ++count) // the soloed VCAs' count on every change
        AttachInformBehavior(DM_SoloCount(ioConsole, count),
                             new SoloCountInformMixEngine(selector, count < 3));
    AttachInformBehavior(ioConsole.mKeyListenIsSolod,
                         new KeyListenIsSolodInformMixEngine(selector));
    AttachInformBehavior(DM_MixToHeadphones(ioConsole),
                         new MixToMonitorHPInformMixEngine(selector));
    // This switch needs two behaviours, one for the 2-track words and one for the selector of the
    // monitor block. Dropping either would leave half of its effect unsent.
    LinkOsc2TrackSwitch(ioConsole, eDM_TalkbackOscSwitch_2TrackToHPMonitor);
    AttachInformBehavior(DM_TalkbackOscSwitch(ioConsole, eDM_TalkbackOscSwitch_2TrackToHPMonitor),
                         new MixToMonitorHPInformMixEngine(selector));
    AttachInformBehavior<ESoloOperationType>(ioConsole.mSoloOperationType,
                                             new SoloOperationTypeInformMixEngine);
    AttachInformBehavior(DM_SoloInputPriority(ioConsole), new InputPriorityInformMixEngine);
    AttachInformBehavior(ioConsole.mSuspendSmoothing, new SuspendSmoothingInformMixEngine);
}

// The solo-bus trim, the headphone and monitor levels under their shared mute, and the monitor
// delay.
void LinkMonitorOutputs(DM_SharedConsole& ioConsole)
{
    LinkSInt32(ioConsole.mSoloBusTrim, kMonitorBlock + 24);
    // One mute serves both levels: each behaviour gets its own level, this property and a word of
    // its own, so what a level word holds depends on two properties.
    DM_Property<bool>& mute = DM_MonitorMute(ioConsole);
    AttachInformBehavior<int32_t>(
        ioConsole.mHeadphoneLevel,
        new LevelAndMuteInformMixEngine(ioConsole.mHeadphoneLevel, mute,
                                        MasterAddress(kMonitorBlock + 72)));
    AttachInformBehavior<int32_t>(ioConsole.mMonitorLevel, new LevelAndMuteInformMixEngine(
                                                               ioConsole.mMonitorLevel, mute,
                                                               MasterAddress(kMonitorBlock + 96)));
    // The delay and its switch share the word at + 48. Each is attached with the other one at
    // hand, because the word depends on both: a new delay time must respect the switch, and
    // throwing the switch needs the delay time.
    DM_Property<bool>& delayIsIn = DM_MonitorDelayIsInCircuit(ioConsole);
    AttachInformBehavior<int32_t>(
        ioConsole.mMonitorDelay,
        new MonitorDelayInformMixEngine(MasterAddress(kMonitorBlock + 48), delayIsIn));
    AttachInformBehavior(
        delayIsIn, new MonitorDelayIsInCircuitInformMixEngine(MasterAddress(kMonitorBlock + 48),
                                                              ioConsole.mMonitorDelay));
}

// Talkback, 2-track and oscillators to the masters, with their levels, and the control-surface
// targets the monitors' first selection follows.
void LinkTalkbackAndTargets(DM_SharedConsole& ioConsole)
{
    AttachInformBehavior(DM_TalkbackOscSwitch(ioConsole, eDM_TalkbackOscSwitch_TalkbackToMasters),
                         new TalkbackToMastersInformMixEngine);
    LinkOsc2TrackSwitch(ioConsole, eDM_TalkbackOscSwitch_2TrackToMasters);
    LinkSInt32(ioConsole.m2TrackTrim, 109920);
    LinkSInt32(ioConsole.mTalkbackLevel, 109944);
    LinkBool(DM_TalkbackOscSwitch(ioConsole, eDM_TalkbackOscSwitch_2TrackSourceIsAnalog), 108970);
    LinkOsc2TrackSwitch(ioConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters);
    LinkSInt32(ioConsole.mTalkbackDimLevel, 110016);
    LinkBool(DM_TalkbackOscSwitch(ioConsole, eDM_TalkbackOscSwitch_IntercomToHPMonitor), 108971);
    // Three properties together decide the target: one for each value of the flag, and the switch
    // that says whether the target is an input. Each is attached, or a change of that one alone
    // would go unnoticed.
    AttachInformBehavior(DM_StripTarget(ioConsole, true), new CSTargetInformMixEngine(true));
    AttachInformBehavior(DM_StripTarget(ioConsole, false), new CSTargetInformMixEngine(false));
    AttachInformBehavior(DM_CSTargetIsInput(ioConsole), new CSTargetInformMixEngine2);
}

// The bus sources' pick-offs and the masters' inserts-pre-fader switches: those of the matrices and
// personal monitors plain bits, the others (and the pick-offs) through the mix-engine manager's
// plug-in mute switch.
void LinkBusSources(DM_SharedConsole& ioConsole)
{
    // Six neighbouring bits, 108984 to 108989; the index given to DM_BusSourcePostFader is also
    // the offset of the bit.
    for (int32_t i = 0; i < 6; ++i)
    {
        DM_Property<bool>& flag = DM_BusSourcePostFader(ioConsole, i);
        AttachInformBehavior(flag, new MatrixBusSourcesPickoffInformMixEngine(
                                       flag, MasterAddress(108984 + uint32_t(i))));
    }
    // The kind is the bit offset from 109704 in both loops, so kind 2 is bit 109706. The two lists
    // together name kinds 0 to 4 once each; a kind missing from both would leave its bit unlinked.
    for (int32_t kind : {2, 3})
        AttachInformBehavior(
            DM_MasterInsertsPreFader(ioConsole, kind),
            new MasterInsertsArePreFaderInformMixEngine(MasterAddress(109704 + uint32_t(kind))));
    for (int32_t kind : {4, 1, 0})
    {
        DM_Property<bool>& flag = DM_MasterInsertsPreFader(ioConsole, kind);
        AttachInformBehavior(flag, new BusSourceMasterInsertsArePreFaderInformMixEngine(
                                       flag, MasterAddress(109704 + uint32_t(kind))));
    }
}

// The meter ballistics from the console's meter settings, kept with the console: the clip
// margins, the clip and peak hold times and the decay, the RMS switch, then the sixth setting,
// which is the surface's master meter mode (it follows the others in the meter options).
void LinkMeterSettings(DM_SharedConsole& ioConsole)
{
    // Ownership moves to mMeterOption, so the settings outlive this function and the behaviours
    // below share one object. Each gets the whole set, so a change of one setting can be sent
    // together with the current values of the others.
    const DM_MeterSettings& settings = KeepWithProperty(
        ioConsole.mMeterOption,
        std::make_unique<DM_MeterSettings>(
            ioConsole.mMeterOption, ioConsole.mClipMargins[0], ioConsole.mClipMargins[1],
            ioConsole.mMeterHoldTimeOuts[0], ioConsole.mMeterHoldTimeOuts[1],
            ioConsole.mMeterDecayTime, ioConsole.mMasterMeterMode));
    for (DM_Property<int32_t>* setting :
         {static_cast<DM_Property<int32_t>*>(&ioConsole.mClipMargins[0]),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mClipMargins[1]),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mMeterHoldTimeOuts[0]),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mMeterHoldTimeOuts[1]),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mMeterDecayTime)})
        AttachInformBehavior(*setting, new MeterBallisticsInformMixEngine(settings));
    AttachInformBehavior(ioConsole.mMeterOption, new MeterBallistics2InformMixEngine(settings));
    // This attachment covers the mode's part in the ballistics. The same property gets a further
    // behaviour in LinkMasterMeterModes, for the mode codes.
    AttachInformBehavior<int32_t>(ioConsole.mMasterMeterMode,
                                  new MeterBallisticsInformMixEngine(settings));
}

// Step 15: the console-wide rows, in the engine's order.
void LinkConsoleRows(DM_SharedConsole& ioConsole, const CME_ConfigDescriptor& inConfig)
{
    LinkGenerator(ioConsole);
    AttachInformBehavior(ioConsole.mMuteGroupSet,
                         new MuteGroupStateInformMixEngineResync(MasterAddress(109680)));
    LinkBool(ioConsole.mMuteGroupOption, 108967); // the lockout
    WriteConfiguration(inConfig);
    AttachInformBehavior<int32_t>(ioConsole.mPanCenterPercent, new PanCenterPercentInformMixEngine);
    LinkBool(DM_InputFaderSendsArePreFader(ioConsole), 108968);
    // The two sets of pair links keep separate runs of bits: pair 5 is bit 109013 in the first and
    // 109037 in the second.
    for (uint32_t i = 0; i < 12; ++i)
    {
        LinkBool(ioConsole.mAuxBusPairLinks[0][i], 109008 + i);
        LinkBool(ioConsole.mAuxBusPairLinks[1][i], 109032 + i);
    }
    // One 24-bit word for each index, the last at 109056 + 24 * 23 = 109608.
    for (uint32_t j = 0; j < 24; ++j)
        AttachInformBehavior(
            ioConsole.mAuxBusPrePickOffPoints[j],
            new AuxBusPrePickoffPointInformMixEngine(MasterAddress(109056 + 24 * j)));
    for (uint32_t p = 0; p < 4; ++p) // matrices 2p and 2p + 1 linked
        LinkBool(ioConsole.mAuxBusOptions[p], 109776 + p);
    // These bits lie inside blocks that LinkOutputStrips has already linked. Written now, they
    // hold the bus mode whatever the strips' own linking left there.
    WriteBusModeBits(inConfig.mBusConfigMode);
    LinkBusSources(ioConsole);
    // The same clamp as in LinkGraphicEQs, so exactly the equalisers that were given behaviours
    // are marked as configured.
    for (int32_t k = 0; k < std::clamp(inConfig.mNumGEQs, 0, int32_t(eMI_Max31BandEQs)); ++k)
        GetGEQLink(k).mIsConfigured = true;
    // After a reconnect the engine's values win. They must reach the properties before LinkSoloBus
    // and LinkMonitorOutputs run, because attaching sends the property's current value and would
    // overwrite what the engine is playing with.
    if (gResyncWithMixEngine)
        ReadBackMonitorSettings(kMonitorBlock,
                                {ioConsole.mSoloBusTrim, ioConsole.mHeadphoneLevel,
                                 ioConsole.mMonitorLevel, ioConsole.mMonitorDelay,
                                 DM_MonitorMute(ioConsole), DM_MonitorDelayIsInCircuit(ioConsole)});
    LinkSoloBus(ioConsole);
    LinkMonitorOutputs(ioConsole);
    LinkTalkbackAndTargets(ioConsole);
    LinkMeterSettings(ioConsole);
    LinkSInt32(ioConsole.m31BandEQBankUnderControl, 334344);
}

// Step 17: both master-strip modes share one behaviour class, each writing both codes.
void LinkMasterMeterModes(DM_SharedConsole& ioConsole)
{
    // Each behaviour gets both addresses and both modes in the same order, so whichever mode
    // changes, the two codes are written as a matching pair.
    for (DM_Property<int32_t>* mode :
         {static_cast<DM_Property<int32_t>*>(&ioConsole.mMasterStripBottomMode),
          static_cast<DM_Property<int32_t>*>(&ioConsole.mMasterMeterMode)})
        AttachInformBehavior(
            *mode, new MasterMeterModeInformMixEngine(MasterAddress(334272), MasterAddress(334296),
                                                      ioConsole.mMasterMeterMode,
                                                      ioConsole.mMasterStripBottomMode));
}

// Step 19: the output assignments, then the option cards' output modes, input sources and
// self-test switches.
void LinkOutputsAndOptionCards(DM_SharedConsole& ioConsole)
{
    AttachInformBehavior(ioConsole.mOutputAssignments, new OutputAssignmentsInformMixEngine);
    // The slots are walked three times, so the output modes of both cards are sent before either
    // input source, and the sources before any self-test switch. Merging the loops would change
    // that order.
    for (int32_t slot = 0; slot < 2; ++slot)
        AttachInformBehavior(ioConsole.mMADIChannelFormats[slot],
                             new DM_LurrenOutputModeChanged(slot));
    for (int32_t slot = 0; slot < 2; ++slot)
        AttachInformBehavior(ioConsole.mMADIInputSources[slot],
                             new DM_LurrenInputSourceChanged(slot));
    for (int32_t slot = 0; slot < 2; ++slot)
        AttachInformBehavior(ioConsole.mOptionCardSelfTests[slot],
                             new DM_LurrenSelfTestChanged(slot));
}
} // namespace

void LinkPropertiesToMixEngine(DM_SharedConsole* inConsole, const DM_StageMuting& inStageMuting)
{
    // Without a console the stage keeps its muting and the reconnect flag keeps its value.
    if (inConsole == nullptr)
    {
        Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__);
        return;
    }
    DM_SharedConsole& console = *inConsole;
    // A copy taken once, so the steps below work with the same channel, return and equaliser
    // counts even if the property changes meanwhile.
    const CME_ConfigDescriptor config = console.mConfiguration.GetOnlineValue();
    // A reconnect collects the destinations locally and sends the whole table once at the end.
    CLevelRampTables().SendLevelRampTables();
    // The taper tables go out before any fader or monitor level is attached, so the first levels
    // sent already find them in place.
    SendFaderTaperTables();
    SendMonitorTaperTable();
    if (gResyncWithMixEngine)
    {
        // What the running engine holds is the truth: rebuild the link's own tables from it, and
        // keep the rack's routing as the DSP holds it until the rack releases its view.
        GetOutputPortMaps().ReadOutputPortMaps();
        GetKeyInputHelper().ReadKeyInputSlots();
        GetRackRoutingTable().ReadRackRoutingTable();
        // The formats and input sources of both cards are fetched before LinkOutputsAndOptionCards
        // attaches them; otherwise its first send would put the console's own values over those in
        // use.
        ReadBackLurrenSettings(0, {console.mMADIChannelFormats[0], console.mMADIInputSources[0],
                                   console.mMADIChannelFormats[1], console.mMADIInputSources[1]});
        // While this is set, UpdateRackEffectActive returns at once, so reports from the rack
        // cannot change a slot's active flag. SetFXRackShadowFrozen(false) ends it and reroutes
        // the rack.
        StoreFXRackShadowFrozen(true);
        Cmn_Trace("Mix-engine link: the rack's routing stays as the DSPs hold it until the plug-in "
                  "host recovery releases it.\n");
        // Each destination starts without a source, and the linking below enters those in use. One
        // that is not entered again goes out as -1 with the table at the end.
        for (int32_t d = 0; d < eMI_NumTDMDestinations; ++d)
            WriteTDMDestination(d, -1, true);
    }
    else
        GetRackRoutingTable().ResetRackRoutingTable();
    // Has to precede the first link call: attaching sends values at once, and assignments made
    // that way must start from empty tables and not be wiped afterwards.
    ClearAssignmentTables();
    LinkRackSlots(console);
    LinkInputStrips(console, config);
    LinkGraphicEQs(console, config.mNumGEQs);
    LinkOutputStrips(console, config.mBusConfigMode);
    LinkConsoleRows(console, config);
    LinkInputGains(console);
    LinkMasterMeterModes(console);
    LinkControlSurfaceBanking(console);
    LinkOutputsAndOptionCards(console);

    // Sent as one block after linking has settled the destinations, so the running DSPs are given
    // the finished table and not its half-built states.
    if (gResyncWithMixEngine)
        CME_ImageTypes::WriteImageBlock(MasterAddress(cTDMDestinationTableBase),
                                        cTDMDestinationTableBits);
    // The stage has been muted since the console was built: a resumed show goes on at once.
    if (inStageMuting)
        inStageMuting(false, gResyncWithMixEngine ? 0 : 1000);
    // Comes after all the linking, so the bit is not set while the images are still being filled.
    CME_ImageTypes::WriteImageField(MasterAddress(cEngineLinkedBit), 1, false, 1);
    // Cleared at the very end because LinkConsoleRows and the lines above still choose by it.
    gResyncWithMixEngine = false;
}
