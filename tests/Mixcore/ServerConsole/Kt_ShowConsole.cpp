/*
 * Fills a server console with a repeatable random show and turns its state into bytes, so that two
 * states can be compared and their differences named. ConfigureShowConsole has to come first,
 * because DressShow reads the channel counts from the configuration it sets. DressShow then runs
 * the steps of one Dresser in a fixed order, all drawing from a single random stream.
 * CaptureValues takes the property values through the global message sender, and CaptureLists
 * takes the snapshots and events, which are kept in lists. DifferingProperties and FirstDifference
 * turn two such captures into readable text, with LoadResets giving the property IDs to leave out.
 */
#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"

#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Storage/St_Array.h"
#include "tests/Mixcore/Kt_StripRandom.h"
#include "tests/Mixcore/Public/Snapshots/Kt_SnapshotRandom.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>

namespace Kt
{
namespace
{
// One number for three places that must agree: the configuration's EQ count, the EQ numbers a
// master strip may be given, and the EQs that get random gains.
constexpr int32_t kGraphicEQs = 8;
// Bus mode 2: 24 aux sends, every aux pair's link is applied by a load.
constexpr int32_t kAuxPairsInUse = 12;

// Holds the console and the one random stream behind a show. Each draw moves the stream on, so
// adding, removing or reordering a draw changes the values that come after it for the same seed.
class Dresser
{
public:
    Dresser(DM_ServerConsole& ioConsole, uint32_t inSeed) : mConsole(ioConsole), mRandom(inSeed) {}

    // Both ends are included, and inLow must not be above inHigh, which the standard distribution
    // requires. How the distribution maps the generator's output is left to the standard library,
    // so one seed can give other values on another platform.
    int32_t Between(int32_t inLow, int32_t inHigh)
    {
        return std::uniform_int_distribution<int32_t>(inLow, inHigh)(mRandom);
    }
    void Flip(DM_Property<bool>& outSwitch) { outSwitch.SetValue(Between(0, 1) != 0); }
    // Draws within the limits the value itself carries, so the result is one the property can hold
    // without a range being repeated here.
    void Any(DM_RangeValue<int32_t>& outValue)
    {
        outValue.SetValue(Between(outValue.mMinimum, outValue.mMaximum));
    }
    // The length is drawn first and may be 0, which leaves the name as constructed. Characters run
    // from 'A' (65) to 'z' (122), so the six signs between 'Z' and 'a' occur too. Nothing checks
    // inMaxLength against the size of mText; the caller has to choose one that fits.
    template <int N> DM_Name<N> Text(int32_t inMaxLength)
    {
        DM_Name<N> name;
        const int32_t length = Between(0, inMaxLength);
        for (int32_t i = 0; i < length; ++i)
            name.mText[i] = static_cast<char>(Between('A', 'z'));
        return name;
    }
    // Writes the object's raw memory, one draw a byte, so padding is filled along with the
    // members. It suits plain data only: a type that owns memory or has virtual methods would be
    // destroyed by it.
    template <class T> void Bytes(T& outValue)
    {
        auto* bytes = reinterpret_cast<uint8_t*>(&outValue);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(Between(0, 255));
    }

    // A stereo channel takes two of the configured units, so each one lowers the channel count by
    // one. With 48 units and 8 stereo channels there are 40 channels: 8 stereo ones using 16 units
    // and 32 mono ones using the rest. The flags and the count are set before the layout is reset,
    // and the blank goes in last, into the new layout.
    void Channels(const ShowSize& inSize)
    {
        DM_ServerConsole& c = mConsole;
        const int32_t units = c.mConfiguration.GetValue().mNumChannels;
        // Goes over the largest possible number of strips, not just those in use, so that stereo
        // flags left by an earlier dressing are cleared beyond the first mStereoChannels.
        for (int32_t channel = 0; channel < cMaxNumberMicLineInputStrips; ++channel)
            c.mStrips.mMicLineStrips[channel].mIsStereo.SetValue(channel < inSize.mStereoChannels);
        c.mNumberChannels.SetValue(units - inSize.mStereoChannels);
        c.ResetInputStripLayout();
        c.InsertLayoutBlank(2);
    }

    // Randomizes whole strips first and then overrides what a show cannot carry. The later loops
    // depend on that order, since they read the stereo and EQ type switches the randomizer has
    // just set.
    void Strips()
    {
        // The randomizer gets a seed of its own, so it takes one draw from this stream however
        // many values it sets in the strips.
        Kt_StripRandomizer strips(static_cast<uint32_t>(Between(0, INT32_MAX)));
        for (int32_t nth = 1; nth <= mConsole.GetTotalNumberStrips(); ++nth)
            strips.Randomize(*mConsole.GetNthStrip(nth));
        // Which strips are selected and soloed is the requests' business, which no behaviour
        // serves in this console; a show file restores no solo.
        for (int32_t nth = 1; nth <= mConsole.GetTotalNumberStrips(); ++nth)
        {
            DM_Strip& strip = *mConsole.GetNthStrip(nth);
            strip.mIsSelected.SetValue(false);
            strip.mIsSoloed.SetValue(false);
        }
        // A master strip keeps the graphic EQs the configuration has.
        for (int32_t nth = 1; nth <= mConsole.GetNumberMasterStrips(); ++nth)
            if (auto* master = dynamic_cast<DM_AudioMasterStrip*>(mConsole.GetNthMasterStrip(nth)))
            {
                // Zero stands for no EQ. A stereo master with a left EQ gets the next number for
                // its right side, wrapping at the end: left 3 gives right 4, and left 8 gives 8 %
                // 8 + 1 = 1. The two sides therefore never share one EQ. A mono master, or one
                // without a left EQ, gets 0 on the right.
                const int32_t left = Between(0, kGraphicEQs);
                const int32_t right =
                    master->mIsStereo.GetValue() && left != 0 ? left % kGraphicEQs + 1 : 0;
                master->m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(left, right));
            }
        // An input strip keeps the EQ set in use only, and a load resets the other one but
        // for its bell switches: those are the same in every dressing.
        for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
            for (int32_t index = 0; index < mConsole.GetNumberStrips(type); ++index)
            {
                auto& strip = *static_cast<DM_InputStrip*>(mConsole.GetStrip({type, index}));
                // The first band of the set that is not in use. The two sets lie one after the
                // other in mEQBands, so an analog strip leaves the bands from 0 idle and any other
                // strip those from eEQBand_TotalNumber.
                const int32_t unused = strip.mEQIsAnalog.GetValue() ? 0 : eEQBand_TotalNumber;
                for (int32_t band = 0; band < DM_InputStrip::cNumberEQBands; ++band)
                {
                    if (band >= unused && band < unused + eEQBand_TotalNumber)
                        strip.mEQBands[band].RequestDefaults();
                    // Comes after the defaults so that the fixed pattern has the last word. It
                    // depends on the band number alone (0, 3, 6 and so on are bells), which makes
                    // it equal for every seed and for both sets.
                    strip.mEQBands[band].mIsBell.SetValue(band % 3 == 0);
                }
            }
    }

    // DressShow calls this last, so the random switches that disable the snapshot system or turn
    // events on are not yet drawn while the lists are being made.
    void Options()
    {
        DM_ServerConsole& c = mConsole;
        for (DM_Property<bool>* flag : Switches())
            Flip(*flag);
        for (DM_RangeValue<int32_t>* value : Values())
            Any(*value);
        c.mMuteGroupSet.SetValue({static_cast<unsigned char>(Between(0, 255))});
        c.mSoloOperationType.SetValue(static_cast<ESoloOperationType>(Between(0, 2)));
        c.mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(Between(0, 1)));
        DM_SafeButtonMode(c).SetValue(Between(0, 2));
        for (auto& assignment : c.mExtIntControlTypes)
            assignment.SetValue(static_cast<EExtIntControlType>(Between(-1000, 300)));
        DM_FlexChannelStrip(c).SetValue(DM_StripType(eStripType_Input_MicLine, Between(0, 20)));
        // Both targets are set, whichever of the two the random DM_CSTargetIsInput switch points
        // at: the input target to a mic/line strip, the other one to a group.
        for (bool input : {true, false})
            DM_StripTarget(c, input).SetValue(
                input ? DM_StripType(eStripType_Input_MicLine, Between(0, 20))
                      : DM_StripType(eStripType_Output_Group, Between(0, 7)));
        c.mMTCStartTime.SetValue(DM_TimeCode{static_cast<uint32_t>(Between(0, INT32_MAX))});
        for (auto& name : c.mRackColumnNames)
            name.SetValue(Text<31>(31));
        // The three arrays differ in length, so they are walked from their first elements, and
        // comparing that pointer picks the length: 2 names for the foot switches, 8 for each of
        // the others.
        for (auto* names : {&c.mFootSwitchNames[0], &c.mGPIInputNames[0], &c.mGPIOutputNames[0]})
            for (int32_t i = 0; i < (names == &c.mFootSwitchNames[0] ? 2 : 8); ++i)
                names[i].SetValue(Text<8>(8));
        for (auto& format : c.mMADIChannelFormats)
            format.SetValue(static_cast<ELurrenChannelFormat>(Between(0, 3)));
        for (auto& source : c.mMADIInputSources)
            source.SetValue(static_cast<ELurrenInputSource>(Between(0, 3)));
        DM_SnapshotSetting(c).SetValue(Between(0, 1) != 0 ? -1 : 7);
        c.mTapTempo.SetValue(Between(30000, 300000));
    }

    // Fills the descriptions of the connected hardware. The unit and slot connection records are
    // filled byte by byte, while card numbers are drawn one at a time to stay between 0 and 11.
    void Devices()
    {
        DM_ServerConsole& c = mConsole;
        for (auto& units : c.mStageUnits)
        {
            SStageModulesPresent modules;
            Bytes(modules);
            units.SetValue(modules);
        }
        for (auto& cards : c.mStageCards)
        {
            SStageCards<PStageRackCards> value;
            for (int32_t& card : value.mCards)
                card = Between(0, 11);
            cards.SetValue(value);
        }
        SStageCards<PBrel48Cards> mixRack;
        for (int32_t& card : mixRack.mCards)
            card = Between(0, 11);
        // Only the first entry of the mix rack cards is dressed; any further ones keep what they
        // had.
        c.mMixRackStageCards[0].SetValue(mixRack);
        SBrel48SlotConnections connections;
        Bytes(connections);
        c.mBrel48SlotConnections.SetValue(connections);
        Flip(c.mFOHAEPresent);
        // Either a single bit is set or the whole word is zero; the remaining bits are left clear
        // in both cases.
        c.mDaskelStatus.SetValue(DM_DaskelStatus{Between(0, 1) != 0 ? 0x10000u : 0u});
    }

    // Covers 96 inputs, the same span from which Routing picks the raw input of a side chain. The
    // kept copies of the gains are drawn separately from the current ones, so a mix-up between the
    // two shows as a difference.
    void Inputs()
    {
        DM_ServerConsole& c = mConsole;
        for (int32_t i = 0; i < 96; ++i)
        {
            Any(c.mInputGains[i]);
            Any(c.mDigitalStageInputGains[i]);
            Any(c.mJessekInputGains[i]);
            Any(c.mMicPreGainsKept[i]);
            Any(c.mDigitalStageInputGainsKept[i]);
            Flip(c.mPads[i]);
            Flip(c.mPhantomPowers[i]);
        }
        for (auto& gain : c.mOtherInputGains)
            Any(gain);
        // Arrays of equal length are grouped by a pointer to their first element: four with 12
        // switches here, two with 48 below. An array added to a group must have at least that many
        // elements.
        for (auto* flags : {&c.mStageInputCardKindsKept[0], &c.mADATSRCDefeat[0],
                            &c.mADATNotAESMode[0], &c.mStageAviomAutoLink[0]})
            for (int32_t i = 0; i < 12; ++i)
                Flip(flags[i]);
        for (auto* flags : {&c.mAESPairSRCDefeat[0], &c.mStageAviomLinkedPair[0]})
            for (int32_t i = 0; i < 48; ++i)
                Flip(flags[i]);
    }

    // Inserts of channels, a side chain fed by a raw input; the outputs of strips and of the
    // monitor bus.
    void Routing()
    {
        DM_ServerConsole& c = mConsole;
        for (int32_t slot = 0; slot < 6; ++slot)
        {
            DM_EffectPatch patch;
            patch.InitAsInsert(DM_StripType(eStripType_Input_MicLine, Between(0, 20)),
                               Between(0, 3));
            c.mRackSlots[slot].mEffectPatch.SetValue(patch);
            DM_ExternalSource source;
            DM_PatchBayIO input;
            // Inputs are counted from 1 here, unlike the indexes used for the gains, so the range
            // is 1 to 96 and not 0 to 95.
            input.SetFromNthInput(Between(1, 96));
            source.InitFromRawInput(input.Get12Bits());
            c.mRackSlots[slot].mExternalSource.SetValue(source);
        }
        // Every output is freed before any is assigned, so no user from an earlier dressing or
        // from the console's defaults remains among the twelve given below.
        for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
        {
            DM_PatchBayIO output;
            output.SetFromNthOutput(nth);
            c.FreeOutput(output);
        }
        for (int32_t nth = 1; nth <= 12; ++nth)
        {
            DM_PatchBayIO output;
            // Spreads the twelve users over the outputs 7, 14, 21 and so on up to 84. The first
            // two carry the left and right of the monitor bus, the other ten an aux strip drawn
            // from 0 to 7. Since there are more outputs than auxes to draw from, some aux feeds
            // more than one output.
            output.SetFromNthOutput(nth * 7);
            DM_OutputUser user;
            if (nth <= 2)
                user.InitAsMonitorBus(nth == 1 ? eSide_Left : eSide_Right);
            else
                user.InitAsStripOutput(DM_StripType(eStripType_Output_Aux, Between(0, 7)),
                                       eSide_Left, Between(0, 1) != 0);
            c.AssignOutput(output, user);
        }
    }

    // Dresses each EQ that Strips may have assigned to a master, and also those that no master
    // ended up with.
    void GraphicEQs()
    {
        for (int32_t n = 0; n < kGraphicEQs; ++n)
        {
            DM_31BandEQ& eq = mConsole.m31BandEQs[n];
            for (auto& gain : eq.mBandGains)
                Any(gain);
            Any(eq.mOutputTrim);
            Flip(eq.mInCircuit);
        }
    }

    // Gives each event one mute trigger and one mute action, both at index 0. Their channels are
    // drawn separately, so an event may be triggered by the channel it acts on. The snapshots lock
    // is held until the method returns.
    void Events(int32_t inCount)
    {
        DM_ServerConsole& c = mConsole;
        DM_SnapshotsLock lock;
        DM_EventList& list = *c.GetEventList();
        // Emptying the list first makes every record a new one; resizing directly could keep old
        // records with their former settings. The ID map is rebuilt right after, since it still
        // describes the list that was dropped.
        list.Resize(0);
        list.Resize(static_cast<uint32_t>(inCount));
        DM_Event::RebuildIDMap();
        for (uint32_t i = 0; i < list.GetSize(); ++i)
        {
            DM_Event& event = list[i];
            event.SetName(Cmn_String(Text<32>(31).mText));
            DM_EventTriggerInfo trigger;
            trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                                      DM_StripType(eStripType_Input_MicLine, Between(0, 20)), 1);
            event.SetTrigger(0, trigger);
            DM_EventActionInfo action;
            action.InitAsMuteChannel(eEventActionType_MuteChannel,
                                     DM_StripType(eStripType_Input_MicLine, Between(0, 20)),
                                     eEventSwitchMode_On, eEventResetMode_Latch);
            event.SetAction(0, action);
            event.SetIsActive(Between(0, 1) != 0);
        }
    }

    // Replaces the snapshot list, then picks the current, selected and last recalled snapshots. It
    // has to run after the strips are dressed, because the base record below is stored from the
    // console as it stands. The lock covers the building of the list only; the calls after that
    // block run without it.
    void Snapshots(int32_t inCount)
    {
        DM_ServerConsole& c = mConsole;
        {
            DM_SnapshotsLock lock;
            DM_SnapshotList& list = *c.GetSnapshotList();
            list.Clear();
            list.Resize(static_cast<uint32_t>(inCount));
            Kt_SnapshotRandomizer random(static_cast<uint32_t>(Between(0, INT32_MAX)));
            // The records are read back with the bus mode and panning mode the console has now, so
            // the reader gets the same setting in which they were made.
            DM_SnapshotReadParams params;
            params.mCurrentBusMode = c.GetBusConfigMode();
            params.mCurrentLCRMode = c.IsLCRPanning();
            // A snapshot holds the strips in use only, as a stream carries them, and the
            // console's delays for the others, as a load gives them.
            DM_Snapshot base;
            c.StoreToSnapshot(base, c.mFullDataTypeScope, c.mFullStripScope);
            for (uint32_t i = 0; i < list.GetSize(); ++i)
            {
                random.Randomize(list[i]);
                St_Serial stream;
                // The random record goes through its own stream and back into a copy of the base.
                // What the stream carries returns from the record, and what it leaves out comes
                // from the base. Without this round trip, random data outside the stream would be
                // lost by a save and show up as a false difference.
                list[i].Write(stream);
                list[i] = base;
                list[i].Read(stream, params);
                list[i].MarkChanged();
            }
        }
        c.RefreshSnapshotMaps();
        // None of them when the show has no snapshot.
        const int32_t first = std::min(1, inCount);
        // With 5 snapshots the draw is from 1 to 5; with none it is from 0 to 0. The last recalled
        // number is drawn again further down, so it need not be the current one.
        c.SetCurrentSnapshot(Between(first, inCount), false);
        // Selects the first two snapshots, or the only one when the show has just one. An empty
        // list is skipped, as there is no number 1 to select.
        if (inCount > 0)
            c.SelectSnapshots(1, std::min(2, inCount), true, true);
        c.mLastRecalledSnapshotNumber.SetValue(Between(first, inCount));
        Flip(c.mLastRecalledSnapshotDirty);
    }

    // Each bit of the grid, one per strip and data scope, is set with a chance of one in four.
    void RecallSafe()
    {
        DM_ServerConsole& c = mConsole;
        DM_SnapshotRecallSafe grid;
        for (uint32_t bit = 0; bit < cMaxNumberStrips * eRecallSafeDataScope_TotalNumber; ++bit)
            grid.Set(bit, Between(0, 3) == 0);
        const CME_ConfigDescriptor configuration = c.mConfiguration.GetValue();
        // The grid was filled for the largest console, so it is fitted to the configured channels,
        // returns and bus mode before it is stored. Both stored grids get the same content.
        c.AdaptRecallSafeToConfiguration(grid, configuration.mNumChannels,
                                         configuration.mNumFXReturns, configuration.mBusConfigMode,
                                         cMaxNumberZKOutputStrips);
        c.mRecallSafe[0].SetValue(grid);
        c.mRecallSafe[1].SetValue(grid);
        Flip(c.mRecallSafeOn);
    }

private:
    // The switches of the console options, the snapshot options and the aux pairs in use.
    std::vector<DM_Property<bool>*> Switches()
    {
        DM_ServerConsole& c = mConsole;
        // These are pointers into the console, so the list is good only while the console lives.
        // Its order decides which draw each switch receives; inserting an entry shifts the values
        // of those behind it.
        std::vector<DM_Property<bool>*> switches = {&DM_InputFaderSendsPreFader(c),
                                                    &DM_SimpleGroupPanMode(c),
                                                    &DM_PlugInWindowLinkedToConsole(c),
                                                    &c.mMuteGroupOption,
                                                    &DM_TouchingFadersSelects(c, true),
                                                    &DM_SelectOnSolo(c, true),
                                                    &DM_TouchingFadersSelects(c, false),
                                                    &DM_SelectOnSolo(c, false),
                                                    &DM_PageFollowsSelection(c),
                                                    &DM_CSTargetIsInput(c),
                                                    &DM_FaderBanksAreLinked(c),
                                                    &DM_EncodersAreLinked(c),
                                                    &c.mMeterOption,
                                                    &c.mMIDIRecallOutputOn,
                                                    &c.mMIDIControlSwitch,
                                                    &c.mSnapshotSystemIsDisabled,
                                                    &c.mMIDIRecallOutputBlocked,
                                                    &c.mPlugInRecallBlocked,
                                                    &DM_PanFollowsSnapshots(c),
                                                    &c.mEventsActive};
        for (int32_t i = 0; i < cDM_InteractionOptionCount; ++i)
            switches.push_back(&DM_InteractionOption(c, i));
        for (int32_t i = 0; i < 3; ++i)
            switches.push_back(&DM_MonitorSwitch(c, i));
        for (int32_t i = 0; i < 4; ++i)
            switches.push_back(&DM_MonitorOption(c, i));
        for (int32_t i = 0; i < 6; ++i)
            switches.push_back(&DM_TalkbackOscSwitch(c, i));
        for (int32_t i = 0; i < 6; ++i)
            switches.push_back(&DM_BusSourcePostFader(c, i));
        for (int32_t kind = 0; kind < 5; ++kind)
            switches.push_back(&DM_MasterInsertsPreFader(c, kind));
        for (int32_t i = 0; i < 4; ++i)
            switches.push_back(&DM_SnapshotRecallsInput(c, i));
        for (int32_t aux = 0; aux < 24; ++aux)
            switches.push_back(&DM_AuxIsMonitorNotFX(c, aux));
        for (int32_t i = 0; i < cDM_MiscSettingCount; ++i)
            switches.push_back(&DM_MiscSetting(c, i));
        for (int32_t pair = 0; pair < kAuxPairsInUse; ++pair)
            switches.push_back(&c.mAuxBusPairLinks[1][pair]);
        switches.push_back(&DM_IsChasingTimeCode(c));
        return switches;
    }
    std::vector<DM_RangeValue<int32_t>*> Values()
    {
        DM_ServerConsole& c = mConsole;
        std::vector<DM_RangeValue<int32_t>*> values = {
            &c.mPanCenterPercent,     &c.mDelayCompensationMode,
            &c.mDelayDisplayUnit,     &c.mClipMargins[0],
            &c.mClipMargins[1],       &c.mMeterHoldTimeOuts[0],
            &c.mMeterHoldTimeOuts[1], &c.mMasterMeterMode,
            &c.mSoloBusTrim,          &c.mMonitorDelay,
            &c.mTestSignalLevel,      &c.mTestSignalType,
            &c.mVariableTestTone,     &c.mTalkbackLevel,
            &c.mTalkbackDimLevel,     &c.m2TrackTrim,
            &c.mTBOscSectionView,     &c.mMatrixSources[0],
            &c.mMatrixSources[1],     &c.mMTCMode,
            &c.mMTCFrameRate,         &c.mMIDIRecallOutputChannel,
            &c.mMIDIControlChannel,   &c.mDefaultXFadeTime};
        // Two buses for each aux pair in use, so buses 0 to 23.
        for (int32_t bus = 0; bus < 2 * kAuxPairsInUse; ++bus)
            values.push_back(&c.mAuxBusPrePickOffPoints[bus]);
        return values;
    }

    DM_ServerConsole& mConsole;
    std::mt19937 mRandom;
};

// Reads the value messages of every property.
class ValueCapture : public DM_MsgSender
{
public:
    void SendNotification(const void*, uint32_t, uint32_t) override {}
    // Adds to the bytes already held under the property's ID, so a property that sends its value
    // in several messages ends up as one entry in sending order. The mask leaves only the ID of
    // the header; the other header bits do not take part in the comparison. True reports the
    // message as sent.
    bool SendWithHeader(uint32_t inHeader, const void* inValue, uint32_t inCount, uint32_t) override
    {
        const auto* bytes = static_cast<const uint8_t*>(inValue);
        std::vector<uint8_t>& value = mValues[inHeader & DM_PropertyBase::cPropertyIDMask];
        value.insert(value.end(), bytes, bytes + inCount);
        return true;
    }
    void SendForced(const void*, uint32_t) override {}
    bool SendToClients(const void*, uint32_t, uint32_t) override { return true; }

    // Keyed by property ID. A property that sends nothing has no entry at all, which
    // DifferingProperties tells apart from an entry with other bytes.
    ConsoleValues mValues;
};

// Copies the memory of the object as it is, handles and counters included. The caller has to blank
// whatever may differ between two objects of equal content.
template <class T> void AppendBytes(std::vector<uint8_t>& ioBytes, const T& inValue)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&inValue);
    ioBytes.insert(ioBytes.end(), bytes, bytes + sizeof(T));
}
} // namespace

// Sets up a mono console: mNumberChannels equals inChannels until DressShow lowers it for the
// stereo channels. Members of the configuration not named here are zero through the empty braces.
// inChannels must not exceed the entries of a layout.
void ConfigureShowConsole(DM_ServerConsole& ioConsole, int32_t inChannels)
{
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = inChannels;
    configuration.mNumFXReturns = 8;
    configuration.mNumGEQs = kGraphicEQs;
    // 24 aux sends: every aux pair a strip stores is one the console has.
    configuration.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
    ioConsole.mConfiguration.SetValue(configuration);
    ioConsole.mNumberChannels.SetValue(inChannels);
    CME_HWEnvironment environment;
    environment.SetEnvironment(eFOHRackType_FOHRack, CME_HWEnvironment::cDefaultNumberCards, false,
                               false, false, false, false, false, false);
    ioConsole.mCurrentHWEnvironment.SetValue(environment);
    // The surface of the first kind, alone: eight faders a bank.
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_Kestro;
    ioConsole.mConsoleType.SetValue(surface);
    DM_FOHUnitsLayout units;
    units.mUnits[0] = eFOHUnit_Main;
    ioConsole.mFOHUnitsLayout.SetValue(units);
    ioConsole.UpdateFaderBankingInfo(true);
    // The channels in their order, set as the configuration gives them: the console's layout
    // change would look for the new channels in the old layout.
    DM_InputStripLayout layout;
    for (int32_t channel = 0; channel < inChannels; ++channel)
        layout.mStrips[channel] = DM_StripType(eStripType_Input_MicLine, channel);
    // The index counts from 0, so 48 channels end at index 47.
    layout.SetLastUsedIndex(inChannels - 1);
    ioConsole.mInputStripLayout.SetValue(layout);
}

// The order matters: Channels settles the layout first, the strips are dressed before Snapshots
// stores its base from them, and Options comes last. In the same build, equal seeds and sizes give
// equal draws, so a second console configured alike can be dressed the same way.
void DressShow(DM_ServerConsole& ioConsole, uint32_t inSeed, const ShowSize& inSize)
{
    Dresser dresser(ioConsole, inSeed);
    dresser.Channels(inSize);
    dresser.Strips();
    dresser.Devices();
    dresser.Inputs();
    dresser.Routing();
    dresser.GraphicEQs();
    dresser.Events(inSize.mEvents);
    dresser.Snapshots(inSize.mSnapshots);
    dresser.RecallSafe();
    dresser.Options();
    // What the console works out from the dressing, as a load does.
    ioConsole.CheckFOHUnitsLayout();
    ioConsole.UpdateFaderBankingInfo(true);
}

// Puts a capturing sender in place of the global one and asks each registered property for its
// value. Anything else sent through the global sender in the meantime would land in the capture as
// well. Empty places in the property list are skipped.
ConsoleValues CaptureValues()
{
    ValueCapture capture;
    DM_MsgSender* previous = gMsgSender;
    gMsgSender = &capture;
    DM_PropertyBase* const* properties = DM_PropertyBase::GetPropertyList();
    for (uint32_t i = 0; i < DM_PropertyBase::GetPropertyCount(); ++i)
        if (properties[i] != nullptr)
            properties[i]->SendValue(kClientMask_GUI, kValueMsgKind_Value);
    // Has to happen before the return, since the capture is a local object and the global pointer
    // would otherwise outlive it.
    gMsgSender = previous;
    return capture.mValues;
}

// The IDs of properties that may differ after a load without the show being wrong, meant for the
// inIgnored argument of DifferingProperties.
std::set<uint32_t> LoadResets(DM_ServerConsole& inConsole)
{
    // A load leaves the config mode and the preview it held, which asks the tick for an update
    // of the surface's plug-in mapping.
    std::set<uint32_t> properties = {inConsole.mBankingWord.GetPropertyID(),
                                     DM_AvailabilityUpdatePending(inConsole).GetPropertyID(),
                                     inConsole.mLastKnownAs.GetPropertyID(),
                                     inConsole.mLastLoadTime.GetPropertyID(),
                                     inConsole.mLastRecalledSnapshotDirty.GetPropertyID()};
    for (int32_t nth = 1; nth <= inConsole.GetTotalNumberStrips(); ++nth)
    {
        const DM_Strip& strip = *inConsole.GetNthStrip(nth);
        // Requests are momentary orders to a strip and not part of its stored state, so the three
        // of them are left out for each strip.
        for (const DM_PropertyBase* request :
             {static_cast<const DM_PropertyBase*>(&strip.mSelectionRequest),
              static_cast<const DM_PropertyBase*>(&strip.mSoloRequest),
              static_cast<const DM_PropertyBase*>(&strip.mResetRequest)})
            properties.insert(request->GetPropertyID());
    }
    return properties;
}

// Gives one line for each differing property, such as "console+1234:  01 00 -> 02 00", with the
// place first and then the old and new bytes in hex. It goes through the IDs of inBefore. One that
// inAfter lacks is reported with nothing behind the arrow. An empty result means no difference
// outside inIgnored.
std::vector<std::string> DifferingProperties(const DM_ServerConsole& inConsole,
                                             const ConsoleValues& inBefore,
                                             const ConsoleValues& inAfter,
                                             const std::set<uint32_t>& inIgnored)
{
    std::vector<std::string> differing;
    DM_PropertyBase* const* properties = DM_PropertyBase::GetPropertyList();
    for (const auto& [id, value] : inBefore)
    {
        const auto after = inAfter.find(id);
        if ((after != inAfter.end() && after->second == value) || inIgnored.count(id) != 0)
            continue;
        // IDs count from 1 and the list from 0. Properties are told apart by address, as the
        // distance in bytes from the start of the console.
        const auto* property = reinterpret_cast<const char*>(properties[id - 1]);
        std::string where =
            "console+" + std::to_string(property - reinterpret_cast<const char*>(&inConsole));
        for (int32_t nth = 1;
             nth <= const_cast<DM_ServerConsole&>(inConsole).GetTotalNumberStrips(); ++nth)
        {
            const DM_Strip* strip = const_cast<DM_ServerConsole&>(inConsole).GetNthStrip(nth);
            const auto* start = reinterpret_cast<const char*>(strip);
            const DM_Strip* next = const_cast<DM_ServerConsole&>(inConsole).GetNthStrip(nth + 1);
            // A strip is taken to reach up to the next one. Where there is no next strip, or it
            // lies lower in memory because another array begins, 4096 bytes are assumed instead,
            // so a place named by that fallback is an estimate. When several strips match, the
            // last one names the place.
            const auto* end = next != nullptr && reinterpret_cast<const char*>(next) > start
                                  ? reinterpret_cast<const char*>(next)
                                  : start + 4096;
            if (property >= start && property < end)
                where = strip->GetStripType().GetShortName().c_str() + std::string("+") +
                        std::to_string(property - start);
        }
        where += ":";
        for (const std::vector<uint8_t>* bytes :
             {&value, after != inAfter.end() ? &after->second : nullptr})
        {
            where += bytes == &value ? " " : " ->";
            // Shows 24 bytes at most, so two long values that differ further on print alike
            // although they are reported.
            for (size_t i = 0; bytes != nullptr && i < bytes->size() && i < 24; ++i)
            {
                // Room for a space, two hex digits and the closing zero.
                char hex[4];
                std::snprintf(hex, sizeof(hex), " %02x", (*bytes)[i]);
                where += hex;
            }
        }
        differing.push_back(where);
    }
    return differing;
}

// One entry for each snapshot in list order, followed by the streams of SaveEvents. With 5
// snapshots, entry 5 in a message from FirstDifference is therefore the first event stream.
std::vector<std::vector<uint8_t>> CaptureLists(DM_ServerConsole& ioConsole)
{
    std::vector<std::vector<uint8_t>> lists;
    for (int32_t n = 1; n <= ioConsole.GetNumberSnapshots(); ++n)
    {
        const DM_Snapshot& snapshot = *ioConsole.GetSnapshotRecord(n);
        std::vector<uint8_t> bytes;
        AppendBytes(bytes, snapshot);
        const uint32_t zero = 0;
        // The serial tells when a record was changed, not what it holds, so two equal snapshots
        // may carry different ones.
        std::memcpy(bytes.data() + offsetof(DM_Snapshot, mChangeSerial), &zero, sizeof(zero));
        for (uint32_t i = 0; i < snapshot.mPlugIns.GetSize(); ++i)
        {
            // Finds the settings handle of plug-in i inside the copied bytes: start of the list,
            // past its 32-bit count, past i records, then the member. This relies on the list
            // keeping its records inline behind that count, and must follow if its layout changes.
            const size_t handle = offsetof(DM_Snapshot, mPlugIns) + sizeof(uint32_t) +
                                  i * sizeof(DM_SnapshotPlugIn) +
                                  offsetof(DM_SnapshotPlugIn, mSettings);
            std::memcpy(bytes.data() + handle, &zero, sizeof(zero));
            // A handle differs from one allocation to the next, so it is zeroed and the data it
            // leads to is appended instead. Plug-ins are numbered from 1 here; one without
            // settings adds nothing.
            if (const FX_EffectSetting* settings = snapshot.GetNthPlugInSettings(i + 1))
                bytes.insert(bytes.end(), settings->GetDataPtr(),
                             settings->GetDataPtr() + settings->GetDataSize());
        }
        lists.push_back(std::move(bytes));
    }
    St_Array<St_Serial> events;
    ioConsole.SaveEvents(events);
    for (uint32_t i = 0; i < events.GetSize(); ++i)
    {
        std::vector<uint8_t> bytes(events[i].GetUsed());
        // Reading starts at the beginning of the stream again, so that the buffer, sized by the
        // used bytes, receives the whole content.
        events[i].ResetReadPositions();
        events[i].Read(bytes.data(), events[i].GetUsed());
        lists.push_back(std::move(bytes));
    }
    return lists;
}
} // namespace Kt

namespace Kt
{
// Returns an empty text when both are equal. Different entry counts are reported at once, without
// looking at bytes. Otherwise the actual value comes first: expected {1, 2} against actual {1, 3}
// gives "entry 0 byte 1: 3 not 2".
std::string FirstDifference(const std::vector<std::vector<uint8_t>>& inExpected,
                            const std::vector<std::vector<uint8_t>>& inActual)
{
    if (inExpected.size() != inActual.size())
        return std::to_string(inActual.size()) + " entries, not " +
               std::to_string(inExpected.size());
    for (size_t i = 0; i < inExpected.size(); ++i)
    {
        const std::vector<uint8_t>& expected = inExpected[i];
        const std::vector<uint8_t>& actual = inActual[i];
        // Runs to the longer of the two, so a missing tail counts as a difference: expected {1, 2}
        // against actual {1} gives "entry 0 byte 1: none not 2".
        for (size_t j = 0; j < std::max(expected.size(), actual.size()); ++j)
            if (j >= expected.size() || j >= actual.size() || expected[j] != actual[j])
                return "entry " + std::to_string(i) + " byte " + std::to_string(j) + ": " +
                       (j < actual.size() ? std::to_string(actual[j]) : "none") + " not " +
                       (j < expected.size() ? std::to_string(expected[j]) : "none");
    }
    return std::string();
}
} // namespace Kt
