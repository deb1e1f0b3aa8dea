// Writing the edits of the snapshot edit mode into a snapshot: only the controls written since
// the mode began (their modified flag), each absolutely or moved by the distance from the edit
// reference, packed as the record keeps them.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <type_traits>

namespace
{
constexpr uint16_t kLevel12Mask = 0x0FFF;
constexpr uint16_t kLimiterMask = 0x03FF;
// The low 15 bits hold the frequency, because bit 15 of the same word is the filter's in flag.
constexpr uint16_t kHPFFrequencyMask = 0x7FFF;
// The direct out word packs the level in bits 0 to 11, the pick-off point in bits 12 to 14 and the
// on flag in bit 15.
constexpr int kDirectOutPickOffShift = 12;

// The same flag that GetSnapshotValueForControl tests, so switches and levels agree on what counts
// as edited.
bool IsEditModified(const DM_PropertyBase& inProperty)
{
    return inProperty.IsWrittenOffline();
}

// Takes the value as it stands: the relative mode has no effect on what passes through here.
template <class T> void TakeEditIfModified(const DM_Property<T>& inProperty, T& ioStored)
{
    if (IsEditModified(inProperty))
        ioStored = inProperty.GetValue();
}

// A flag in a packed word, taken from its control when that is modified.
template <class TWord>
void TakeEditBitIfModified(const DM_Property<bool>& inProperty, TWord& ioWord, TWord inBit)
{
    // Only inBit changes and the rest of the word stays. With bit 0x8000, the word 0x0123 becomes
    // 0x8123 when the control is on and stays 0x0123 when it is off. The casts bring the promoted
    // int back to the word's width.
    if (IsEditModified(inProperty))
        ioWord = inProperty.GetValue() ? static_cast<TWord>(ioWord | inBit)
                                       : static_cast<TWord>(ioWord & ~inBit);
}

// The writer of one snapshot: the console now, the destination and the reference.
class EditWriter
{
public:
    // Holds references only, so the console and both snapshots must outlive the writer, and the
    // destination must have its output assignments. The levels are read from the destination,
    // moved with the help of the reference and written back in place.
    EditWriter(DM_ServerConsole& inConsole, DM_Snapshot& ioDestination,
               const DM_Snapshot& inReference, bool inRelative)
        : mConsole(inConsole), mData(ioDestination.GetStripData()),
          mReference(inReference.GetStripData()), mOutputs(*ioDestination.GetOutputAssignments()),
          mRelative(inRelative)
    {
    }

    void WriteStrip(DM_Strip& inStrip, uint8_t inVCAChangeMask);

private:
    int32_t Value(const DM_Control& inControl, int32_t inStored, int32_t inReference) const
    {
        // An unmodified control gives inStored back, so callers can assign the result without
        // testing the flag first.
        return mConsole.GetSnapshotValueForControl(inControl, inStored, inReference, mRelative);
    }
    // A signed field of inBits bits moved by its control.
    template <class TWord>
    void Relative(const DM_Control& inControl, TWord& ioStored, TWord inReference, int inBits)
    {
        // Both fields are sign-extended before the arithmetic and only the low inBits bits are
        // replaced, so flags above them survive. For 12 bits, a stored 0x8FF6 is -10 with bit 15
        // set; a control at 5 against a reference of 0 moves it to -5, giving 0x8FFB if the
        // control's range allows it.
        const int32_t value = Value(inControl, DM_SnapshotWord::SignedField(ioStored, inBits),
                                    DM_SnapshotWord::SignedField(inReference, inBits));
        ioStored = static_cast<TWord>((ioStored & ~((1u << inBits) - 1)) |
                                      DM_SnapshotWord::Field(value, inBits));
    }

    void WriteAudio(DM_AudioStrip& inStrip, uint8_t inVCAChangeMask);
    void WriteInput(DM_InputStrip& inStrip);
    void WriteChannel(DM_MicLineInputStrip& inStrip);
    void WriteOutput(DM_AudioMasterStrip& inStrip);
    void WriteMix(DM_MatrixMasterStrip& inStrip, DM_SnapshotMatrixMix& ioMix,
                  const DM_SnapshotMatrixMix& inReference, DM_SnapshotMixSourceIndexes& ioIndexes,
                  DM_SnapshotMixSourceLinks& ioLinks);
    void WriteDynamics(const DM_Control& inThreshold, const DM_Control& inGainOrRange,
                       DM_SnapshotDynamics& ioStored, const DM_SnapshotDynamics& inReference);
    void TakeHWInsert(DM_PatchBayIO inPatch, DM_PatchBayIO& ioStored);

    DM_ServerConsole& mConsole;
    DM_SnapshotStripData& mData;
    const DM_SnapshotStripData& mReference;
    DM_OutputAssignments& mOutputs;
    bool mRelative;
};

// Writes what all strips share, then adds the parts of the more special strip types step by step.
// Each static_cast below relies on the type test before it.
void EditWriter::WriteStrip(DM_Strip& inStrip, uint8_t inVCAChangeMask)
{
    const DM_StripType type = inStrip.GetStripType();
    // Name, volume and mute are kept by the linear index over all strip types; the audio, input
    // and output parts below use their own indexes, which must not be mixed up with it.
    const int32_t linear = type.GetLinearIndex();
    if (IsEditModified(inStrip.mName))
        *mData.GetStripName(linear) = inStrip.mName.GetValue();
    uint16_t& volume = *mData.GetStripVolume(linear);
    // The volume is signed but kept in an unsigned word. The cast to int16_t restores the sign
    // before the value is widened: 0xFFF6 must count as -10, not as 65526.
    volume = static_cast<uint16_t>(Value(inStrip.mFader, static_cast<int16_t>(volume),
                                         static_cast<int16_t>(*mReference.GetStripVolume(linear))));
    if (IsEditModified(inStrip.mIsMuted))
        *mData.GetStripMute(linear) = inStrip.mIsMuted.GetValue() ? 1 : 0;
    // A strip that is not audio is done after its name, fader and mute. The cast below would be
    // invalid for it.
    if (!type.IsAnAudio())
        return;
    auto& audio = static_cast<DM_AudioStrip&>(inStrip);
    WriteAudio(audio, inVCAChangeMask);
    if (type.IsAnInput())
        WriteInput(static_cast<DM_InputStrip&>(audio));
    if (type.GetType() == eStripType_Input_MicLine)
        WriteChannel(static_cast<DM_MicLineInputStrip&>(audio));
    // Relies on the order of EStripType: the audio types from eStripType_Output_Aux upwards are
    // the outputs. The check inside keeps a type that breaks this order from being cast wrongly.
    if (type.GetType() >= eStripType_Output_Aux)
    {
        if (Cmn_VERIFY(type.IsAnAudioMaster()))
            WriteOutput(static_cast<DM_AudioMasterStrip&>(audio));
    }
}

void EditWriter::WriteAudio(DM_AudioStrip& inStrip, uint8_t inVCAChangeMask)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetAudioStripIndex();
    const bool stereo = inStrip.mIsStereo.GetValue();

    DM_SnapshotPan& pan = *mData.GetAudioStripPan(index);
    // An edited width counts only on a stereo strip; on a mono strip a modified width alone
    // changes nothing.
    if (IsEditModified(inStrip.mMainPan) || (stereo && IsEditModified(inStrip.mMainPanWidth)))
    {
        if (IsEditModified(inStrip.mMainPan))
            pan.mPan = static_cast<int8_t>(inStrip.mMainPan.GetValue());
        // Writing the pan of a mono strip also clears the width the snapshot held. On a stereo
        // strip the stored width stays unless its own control was modified.
        if (!stereo)
            pan.mWidth = 0;
        else if (IsEditModified(inStrip.mMainPanWidth))
            pan.mWidth = static_cast<int8_t>(inStrip.mMainPanWidth.GetValue());
    }

    if (IsEditModified(inStrip.mVCAMembership))
    {
        uint8_t& stored = *mData.GetAudioStripVCAMembership(index);
        const uint8_t current = inStrip.mVCAMembership.GetValue().mBits;
        // Only the VCAs in the mask are taken from the console, and the snapshot keeps its own
        // bits for the others. With current 0110, mask 0010 and stored 1001 the result is 1011:
        // bit 2 is set in the console but is not carried, because no strip changed it.
        stored = static_cast<uint8_t>((current & inVCAChangeMask) | (stored & ~inVCAChangeMask));
    }

    if (IsEditModified(inStrip.mDirectOutLevel) || IsEditModified(inStrip.mDirectOutPickOffPoint) ||
        IsEditModified(inStrip.mDirectOutIsOn))
    {
        uint16_t& word = *mData.GetAudioStripDirectOut(index);
        // Relative tests the level's own flag, so an edit of only the pick-off point or the switch
        // leaves the level bits as they were. The three writes touch separate bits of the word.
        Relative(inStrip.mDirectOutLevel, word, *mReference.GetAudioStripDirectOut(index), 12);
        // Clears the three bits 0x7000 before the new point is put in; a point of 3 becomes
        // 0x3000. Without the clearing, old and new points would be merged.
        if (IsEditModified(inStrip.mDirectOutPickOffPoint))
            word = static_cast<uint16_t>(
                (word & ~(7u << kDirectOutPickOffShift)) |
                DM_SnapshotWord::Field(inStrip.mDirectOutPickOffPoint.GetValue(), 3)
                    << kDirectOutPickOffShift);
        TakeEditBitIfModified(inStrip.mDirectOutIsOn, word, DM_SnapshotWord::kBit15);
    }

    DM_SnapshotHWInsert& insert = *mData.GetAudioStripHWInsert(index);
    if (IsEditModified(inStrip.mHWInsertPatch[0]))
        TakeHWInsert(inStrip.mHWInsertPatch[0].GetValue(), insert.mLeft);
    // The right side of a mono strip is stored as a default patch, whatever its control holds.
    if (IsEditModified(inStrip.mHWInsertPatch[1]))
        TakeHWInsert(stereo ? inStrip.mHWInsertPatch[1].GetValue() : DM_PatchBayIO(),
                     insert.mRight);
    if (IsEditModified(inStrip.mHWInsertIsOn))
        insert.mIsInCircuit = inStrip.mHWInsertIsOn.GetValue() ? 1 : 0;

    const EStripType kind = type.GetType();
    // Group and ZK strips leave here, so no delay is written for them.
    if (kind != eStripType_Output_Group && kind != eStripType_Output_ZK)
    {
        uint32_t& delay = *mData.GetAudioStripDelay(index);
        TakeEditBitIfModified(inStrip.mDelay.mIsIn, delay, DM_SnapshotWord::kDelayIn);
        // The delay word holds the in flag next to a 31-bit time. Masking with kDelayIn keeps the
        // flag, including one just written above, while the time is replaced as an absolute value.
        if (IsEditModified(inStrip.mDelay.mTime))
            delay = (delay & DM_SnapshotWord::kDelayIn) |
                    (DM_SnapshotWord::Field(inStrip.mDelay.mTime.GetValue(), 31));
    }
}

// The insert's output serves the insert in the snapshot, not whatever used it before.
void EditWriter::TakeHWInsert(DM_PatchBayIO inPatch, DM_PatchBayIO& ioStored)
{
    ioStored = inPatch;
    // This is the table of the destination snapshot; the console's own output assignments are not
    // touched. A patch that names no real output is stored without changing the table.
    if (inPatch.IsRealOutput())
        mOutputs.SetAssignment(inPatch, DM_OutputUser());
}

void EditWriter::WriteInput(DM_InputStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetInputStripIndex();
    const bool stereo = inStrip.mIsStereo.GetValue();

    DM_Snapshot4BandEQ& eq = *mData.GetInputStrip4BandEQ(index);
    const DM_Snapshot4BandEQ& eqReference = *mReference.GetInputStrip4BandEQ(index);
    if (IsEditModified(inStrip.mEQIsIn))
        eq.mIsIn = inStrip.mEQIsIn.GetValue() ? 1 : 0;
    if (IsEditModified(inStrip.mEQIsAnalog))
        eq.mIsAnalog = inStrip.mEQIsAnalog.GetValue() ? 1 : 0;
    // The strip has two sets of band controls, the analog set starting at eEQBand_TotalNumber,
    // while the snapshot keeps only one. The set of the strip's present mode is written, even if
    // the mode itself was not modified, and edits in the other set are not carried.
    const int32_t firstBand = inStrip.mEQIsAnalog.GetValue() ? eEQBand_TotalNumber : 0;
    for (int32_t band = 0; band < DM_Snapshot4BandEQ::cNumberBands; ++band)
    {
        const DM_EQBand& control = inStrip.mEQBands[firstBand + band];
        DM_SnapshotEQBand& stored = eq.mBands[band];
        // Of a band's values only the gain follows the relative mode. Frequency and Q below are
        // taken as they stand.
        stored.mGain =
            static_cast<uint16_t>(Value(control.mGain, static_cast<int16_t>(stored.mGain),
                                        static_cast<int16_t>(eqReference.mBands[band].mGain)));
        if (IsEditModified(control.mIsIn))
            stored.mIsIn = control.mIsIn.GetValue() ? 1 : 0;
        if (IsEditModified(control.mIsBell))
            stored.mIsBell = control.mIsBell.GetValue() ? 1 : 0;
        if (IsEditModified(control.mFrequency))
            stored.mFrequency = static_cast<uint16_t>(control.mFrequency.GetValue());
        if (IsEditModified(control.mQ))
            stored.mQ = static_cast<uint16_t>(control.mQ.GetValue());
    }

    // The pre-amp: gains of the inputs patched to the strip's sides, pad and phantom power of
    // the stage inputs that feed it, the phase of the strip.
    uint32_t& preAmp = mData.GetInputStripPreAmp(index)->mValue;
    const uint32_t preAmpReference = mReference.GetInputStripPreAmp(index)->mValue;
    DM_PatchBayIO patch;
    // Both gains share the pre-amp word, the left from bit 0 and the right from bit 12. A side
    // without a gain control, or with an unmodified one, keeps its stored bits.
    for (const bool left : {true, false})
    {
        const DM_Control* gain = mConsole.GetInputStripGainControl(type, left, patch);
        if (gain == nullptr || !IsEditModified(*gain))
            continue;
        const int shift = left ? 0 : 12;
        const int32_t value = Value(
            *gain, DM_SnapshotWord::SignedField(preAmp >> shift, DM_SnapshotPreAmp::kGainBits),
            DM_SnapshotWord::SignedField(preAmpReference >> shift, DM_SnapshotPreAmp::kGainBits));
        // Only this side's gain bits are cleared and refilled, so the other side's gain and the
        // flags stay.
        preAmp = (preAmp & ~(DM_SnapshotPreAmp::kGainMask << shift)) |
                 DM_SnapshotWord::Field(value, DM_SnapshotPreAmp::kGainBits) << shift;
        // One flag covers both sides: as soon as either gain is written, the word no longer says
        // that its gain is not stored.
        preAmp &= ~DM_SnapshotPreAmp::kGainNotStored;
    }
    TakeEditBitIfModified(inStrip.mPhaseIsInverted, preAmp, DM_SnapshotPreAmp::kPhase);
    // Pad and phantom power are written together even if only one was edited, because a single
    // flag marks both as not stored. Clearing it after writing just one would present the old bit
    // of the other as a stored value.
    if (mConsole.IsInputStripPadEdited(type) || mConsole.IsInputStripPhantomEdited(type))
    {
        preAmp = mConsole.GetInputStripPad(type) ? preAmp | DM_SnapshotPreAmp::kPad
                                                 : preAmp & ~DM_SnapshotPreAmp::kPad;
        preAmp = mConsole.GetInputStripPhantomPower(type)
                     ? preAmp | DM_SnapshotPreAmp::kPhantomPower
                     : preAmp & ~DM_SnapshotPreAmp::kPhantomPower;
        preAmp &= ~DM_SnapshotPreAmp::kPadAndPhantomNotStored;
    }

    // Aux sends of the bus mode: each into its pair and side; a linked pair's first aux carries
    // the pair's pan and its send for both sides.
    DM_SnapshotAuxSet& sends = *mData.GetInputStripAuxSet(index);
    const DM_SnapshotAuxSet& sendsReference = *mReference.GetInputStripAuxSet(index);
    const int32_t auxes = CME_ConfigDescriptor::GetNumberAuxSendsInUse(mConsole.GetBusConfigMode());
    // Sends beyond the number in use in the current bus mode keep what the snapshot holds.
    for (int32_t aux = 0; aux < auxes; ++aux)
    {
        // Aux 5, for example, is side 1 of pair 2.
        const int32_t pair = aux / 2;
        const int32_t side = aux % 2;
        const bool linked = mConsole.mAuxBusPairLinks[0][pair].GetValue();
        // The second aux of a linked pair must be skipped: its own control could otherwise
        // overwrite the word copied from the first.
        if (linked && side == 1)
            continue;
        const DM_AuxSendPair& controls = inStrip.mAuxSends[pair];
        const DM_AuxSend& send = controls.mSends[side];
        DM_SnapshotAuxPair& stored = *sends.GetPair(pair);
        uint16_t& word = stored.GetSide(side).mValue;
        Relative(send.mLevel, word, sendsReference.mPairs[pair].mSides[side].mValue, 12);
        TakeEditBitIfModified(send.mIsOn, word, DM_SnapshotWord::kAuxSendOn);
        TakeEditBitIfModified(send.mIsPre, word, DM_SnapshotWord::kBit15);
        if (linked)
        {
            if (IsEditModified(controls.mPan))
                stored.mPan = static_cast<uint16_t>(controls.mPan.GetValue());
            // Runs after the level and both switches are in the word, so the second side gets all
            // of them. It also runs when nothing in the pair was modified, so the sides of a
            // linked pair always end up equal.
            stored.GetSide(1).mValue = word;
        }
    }

    // Bus assignments: each bit from its control when that is modified.
    DM_SnapshotBusAssigns& buses = *mData.GetInputStripBusAssigns(index);
    // In the main bus byte, bit 0 is the LR bus and bit 1 the mono bus; WriteOutput uses the same
    // bits for group strips.
    TakeEditBitIfModified(inStrip.mLRBusIsAssigned, buses.mMainBuses, uint8_t(1));
    TakeEditBitIfModified(inStrip.mCMonoBusIsAssigned, buses.mMainBuses, uint8_t(2));
    const DM_BusAssigns& assigns = inStrip.mBusAssigns;
    const bool stereoGroups = mConsole.GetBusConfigMode() == eBusConfigMode_8AuxSends_StereoGroups;
    for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
    {
        // One bit of a byte for each bus, so this layout has room for eight group buses at most.
        const auto bit = static_cast<uint8_t>(1u << bus);
        TakeEditBitIfModified(assigns.mIsAssigned[bus], buses.mGroupBuses, bit);
        // The same byte holds stereo flags in the stereo groups mode and link flags in the other
        // modes. A link control belongs to a pair and is written to both of its bits: mIsLinked[1]
        // sets or clears 0x04 for bus 2 and 0x08 for bus 3.
        TakeEditBitIfModified(stereoGroups ? assigns.mIsStereo[bus] : assigns.mIsLinked[bus / 2],
                              buses.mGroupStereoOrLinks, bit);
    }

    DM_SnapshotInput& input = *mData.GetInputStripInput(index);
    TakeEditIfModified(inStrip.mInput[0], input.mLeft);
    // A mono strip leaves the stored right input as it is.
    if (stereo)
        TakeEditIfModified(inStrip.mInput[1], input.mRight);
}

void EditWriter::WriteDynamics(const DM_Control& inThreshold, const DM_Control& inGainOrRange,
                               DM_SnapshotDynamics& ioStored,
                               const DM_SnapshotDynamics& inReference)
{
    // Threshold and gain or range are the only dynamics values that follow the relative mode. They
    // are signed values in unsigned fields, the threshold 16 bits wide and the other 32, hence the
    // casts on the way in and out.
    ioStored.mThreshold =
        static_cast<uint16_t>(Value(inThreshold, static_cast<int16_t>(ioStored.mThreshold),
                                    static_cast<int16_t>(inReference.mThreshold)));
    ioStored.mGainOrRange =
        static_cast<uint32_t>(Value(inGainOrRange, static_cast<int32_t>(ioStored.mGainOrRange),
                                    static_cast<int32_t>(inReference.mGainOrRange)));
}

// The fields of a section's switches and controls that are taken when modified.
template <class TSection>
void TakeEditDynamics(const TSection& inSection, const DM_Control& inKneeOrHold,
                      DM_SnapshotDynamics& ioStored)
{
    // The template reads the members that both section types have under the same names. Knee width
    // and hold time differ in name but share one stored field, so the caller passes the right one.
    const auto flag = [](const DM_Property<bool>& inSwitch, uint8_t& ioStoredFlag)
    {
        if (IsEditModified(inSwitch))
            ioStoredFlag = inSwitch.GetValue() ? 1 : 0;
    };
    const auto number = [](const DM_Control& inControl, auto& ioStoredNumber)
    {
        // The value is cast to the width of the field it goes into. decltype of the auto&
        // parameter is a reference type, so the reference has to be removed before the cast.
        if (IsEditModified(inControl))
            ioStoredNumber = static_cast<std::remove_reference_t<decltype(ioStoredNumber)>>(
                inControl.GetValue());
    };
    flag(inSection.mIsIn, ioStored.mIsIn);
    number(inSection.mRatio, ioStored.mRatio);
    number(inSection.mAttackTime, ioStored.mAttack);
    number(inSection.mReleaseTime, ioStored.mRelease);
    number(inKneeOrHold, ioStored.mKneeOrHold);
    flag(inSection.mSidechain.mHPFIsIn, ioStored.mSideChainHPFIsIn);
    number(inSection.mSidechain.mHPFFrequency, ioStored.mSideChainHPF);
    flag(inSection.mSidechain.mLPFIsIn, ioStored.mSideChainLPFIsIn);
    number(inSection.mSidechain.mLPFFrequency, ioStored.mSideChainLPF);
}

void EditWriter::WriteChannel(DM_MicLineInputStrip& inStrip)
{
    // The index within the mic/line type, since these records exist only for such strips.
    const int32_t index = inStrip.GetStripType().GetIndex();
    uint16_t& hpf = *mData.GetMicLineStripHPF(index);
    TakeEditBitIfModified(inStrip.mHPF.mIsIn, hpf, DM_SnapshotWord::kBit15);
    // Keeps the in flag, which the line above may just have written, and replaces the 15 frequency
    // bits.
    if (IsEditModified(inStrip.mHPF.mFrequency))
        hpf = static_cast<uint16_t>((hpf & DM_SnapshotWord::kBit15) |
                                    (inStrip.mHPF.mFrequency.GetValue() & kHPFFrequencyMask));

    DM_SnapshotDynamics& comp = *mData.GetMicLineStripCompLim(index);
    TakeEditDynamics(inStrip.mCompLim, inStrip.mCompLim.mKneeWidth, comp);
    WriteDynamics(inStrip.mCompLim.mThreshold, inStrip.mCompLim.mMakeupGain, comp,
                  *mReference.GetMicLineStripCompLim(index));
    DM_SnapshotDynamics& gate = *mData.GetMicLineStripExpGate(index);
    TakeEditDynamics(inStrip.mExpGate, inStrip.mExpGate.mHoldTime, gate);
    WriteDynamics(inStrip.mExpGate.mThreshold, inStrip.mExpGate.mRange, gate,
                  *mReference.GetMicLineStripExpGate(index));
    // Only the gate has a stored key source; the compressor has no counterpart here.
    TakeEditIfModified(inStrip.mExpGate.mSidechain.mKeySource,
                       *mData.GetMicLineStripGateSideChain(index));
}

void EditWriter::WriteOutput(DM_AudioMasterStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetAudioMasterStripIndex();
    DM_SnapshotGEQ& geq = *mData.GetAudioMasterStripGEQ(index);
    // The graphic EQs are shared by the console and numbered from 1, with 0 for none. The snapshot
    // keeps a copy of the settings with the strip, so the values come from the EQ assigned to the
    // strip now.
    const int32_t leftEQNum = DM_AudioStrip::GetLeftEQNumber(inStrip.m31BandEQsAssigned.GetValue());
    if (leftEQNum > 0 &&
        Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
    {
        const DM_31BandEQ& eq = mConsole.m31BandEQs[leftEQNum - 1];
        const DM_SnapshotGEQ& reference = *mReference.GetAudioMasterStripGEQ(index);
        TakeEditBitIfModified(eq.mInCircuit, geq.mTrimAndIn, DM_SnapshotWord::kBit15);
        // The trim fills the low 12 bits, below the in flag in bit 15.
        Relative(eq.mOutputTrim, geq.mTrimAndIn, reference.mTrimAndIn, 12);
        for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
            geq.mBandGains[band] = static_cast<int8_t>(
                Value(eq.mBandGains[band], geq.mBandGains[band], reference.mBandGains[band]));
    }
    else if (leftEQNum == 0 && IsEditModified(inStrip.m31BandEQsAssigned))
        geq = DM_SnapshotGEQ();

    const EStripType kind = type.GetType();
    if (kind == eStripType_Output_Group)
    {
        uint8_t& mainBuses = *mData.GetGroupStripToMainBusAssigns(type.GetIndex());
        TakeEditBitIfModified(inStrip.mLRBusIsAssigned, mainBuses, uint8_t(1));
        TakeEditBitIfModified(inStrip.mCMonoBusIsAssigned, mainBuses, uint8_t(2));
    }
    else if (kind == eStripType_Output_Matrix)
        WriteMix(static_cast<DM_MatrixMasterStrip&>(inStrip),
                 *mData.GetMatrixStripMix(type.GetIndex()),
                 *mReference.GetMatrixStripMix(type.GetIndex()),
                 *mData.GetMatrixStripMixSourceIndexes(type.GetIndex()),
                 *mData.GetMatrixStripMixSourceLinks(type.GetIndex()));
    else if (kind == eStripType_Output_ZK)
    {
        auto& zk = static_cast<DM_ZKMasterStrip&>(inStrip);
        DM_SnapshotZKMix& mix = *mData.GetZKStripMix(type.GetIndex());
        const DM_SnapshotZKMix& reference = *mReference.GetZKStripMix(type.GetIndex());
        // The ZK strip reuses the matrix mix writing for its sends and then adds its limiter,
        // whose word holds a 10-bit level and the in flag in bit 15.
        WriteMix(zk, mix.mMix, reference.mMix, *mData.GetZKStripMixSourceIndexes(type.GetIndex()),
                 *mData.GetZKStripMixSourceLinks(type.GetIndex()));
        Relative(zk.mLimiter.mLevel, mix.mLimiter, reference.mLimiter, 10);
        TakeEditBitIfModified(zk.mLimiter.mIsIn, mix.mLimiter, DM_SnapshotWord::kBit15);
    }
}

void EditWriter::WriteMix(DM_MatrixMasterStrip& inStrip, DM_SnapshotMatrixMix& ioMix,
                          const DM_SnapshotMatrixMix& inReference,
                          DM_SnapshotMixSourceIndexes& ioIndexes,
                          DM_SnapshotMixSourceLinks& ioLinks)
{
    // Each source's level word holds 12 bits of level and the on flag in bit 15. Only the level
    // follows the relative mode; pan and source are taken as they stand.
    for (int32_t source = 0; source < cNumberMatrixSends; ++source)
    {
        const DM_MatrixSend& send = inStrip.mSends[source];
        Relative(send.mLevel, ioMix.mLevel[source], inReference.mLevel[source], 12);
        TakeEditBitIfModified(send.mIsOn, ioMix.mLevel[source], DM_SnapshotWord::kBit15);
        if (IsEditModified(send.mPan))
            ioMix.mPan[source] = static_cast<int8_t>(send.mPan.GetValue());
        if (IsEditModified(send.mSource))
            ioIndexes.mIndexes[source] = send.mSource.GetValue();
    }
    for (int32_t pair = 0; pair < cNumberMatrixSourceFlags; ++pair)
        if (IsEditModified(inStrip.mSourceFlags[pair]))
            ioLinks.mLinks[pair] = inStrip.mSourceFlags[pair].GetValue() ? 1 : 0;
    TakeEditIfModified(inStrip.mUserSource, ioMix.mUserSource);
}
} // namespace

// Decides the stored number for one control. With stored -100, reference -50 and the control now
// at -30, the relative mode adds the +20 of the edit and gives -80, while the absolute mode gives
// -30. An unmodified control returns inStored unchanged, without limiting it to the range.
int32_t DM_ServerConsole::GetSnapshotValueForControl(const DM_Control& inControl, int32_t inStored,
                                                     int32_t inReference, bool inRelative) const
{
    if (!inControl.IsWrittenOffline())
        return inStored;
    if (!inRelative)
        return inControl.GetValue();
    // Computed in 64 bits, because the difference and the sum of 32-bit values could overflow. The
    // clamp to the control's own range makes the cast back lossless; it needs a minimum not above
    // the maximum.
    const int64_t moved = int64_t{inStored} + (int64_t{inControl.GetValue()} - inReference);
    return static_cast<int32_t>(std::clamp<int64_t>(moved, inControl.mMinimum, inControl.mMaximum));
}

// Works in two passes: the first collects the changed VCA bits over all audio strips, the second
// writes the strips. The mask must be complete before the first strip is written, since a change
// on a later strip also decides which bits an earlier one carries.
void DM_ServerConsole::WriteEditsToSnapshot(DM_Snapshot& ioDestination,
                                            const DM_Snapshot& inReference, bool inRelative)
{
    // The VCA bits that some strip changed: only those are carried into the snapshot.
    uint8_t vcaChangeMask = 0;
    // Ends at eStripType_Output_LCR, before the VCA strips, because the cast below needs audio
    // strips.
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_Output_LCR; ++type)
        for (int32_t index = 0; index < GetNumberStrips(EStripType(type)); ++index)
        {
            const DM_StripType strip(EStripType(type), index);
            const auto* audio = static_cast<const DM_AudioStrip*>(GetStrip(strip));
            if (audio == nullptr || !audio->mVCAMembership.IsWrittenOffline())
                continue;
            // XOR leaves the bits that differ from the reference, and they add up over the strips:
            // reference 0011 and current 0110 contribute 0101.
            vcaChangeMask |= static_cast<uint8_t>(
                audio->mVCAMembership.GetValue().mBits ^
                *inReference.GetStripData().GetAudioStripVCAMembership(strip.GetAudioStripIndex()));
        }
    EditWriter writer(*this, ioDestination, inReference, inRelative);
    // This pass includes the VCA strips, which have a name, fader and mute to write.
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (int32_t index = 0; index < GetNumberStrips(EStripType(type)); ++index)
            if (DM_Strip* strip = GetStrip(DM_StripType(EStripType(type), index)))
                writer.WriteStrip(*strip, vcaChangeMask);
    // Counts every call, also one in which no control was modified.
    ++mChangeCounter;
}
