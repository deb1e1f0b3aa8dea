// Storing the console into snapshots: the values of the selected data types of the scoped strips,
// packed as the records keep them and as the apply unpacks them; and the edits of the selected
// snapshots built on it (store, propagate, rescope, and the edit mode's propagation).
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Everything but plug-ins (5) and MIDI (9): what the edit reference holds.
constexpr uint32_t kEditReferenceScope = 0x1FFDDF;

// Lives for one StoreToSnapshot call and keeps only references, so the console, snapshot and data
// type scope must outlive it. It filters by data type alone: the caller decides which strips reach
// StoreStrip, and a type out of scope leaves the snapshot's earlier value untouched.
class SnapshotStorer
{
public:
    SnapshotStorer(DM_ServerConsole& inConsole, DM_Snapshot& ioSnapshot,
                   const DM_SnapshotDataTypeScope& inScope)
        : mConsole(inConsole), mSnapshot(ioSnapshot), mData(ioSnapshot.GetStripData()),
          mScope(inScope)
    {
    }
    bool Has(int32_t inDataType) const { return mScope.Get(static_cast<uint32_t>(inDataType)); }
    void StoreStrip(DM_Strip& inStrip);
    void EmptyStripOutputs(const DM_SnapshotStripScope& inStrips);

private:
    // The Store methods below go from general to specific: each one writes the part its strip
    // class adds, then hands a downcast strip to the next. The strip type test made before each
    // cast is what makes the cast valid.
    void StoreAudio(DM_AudioStrip& inStrip);
    void StoreStripOutputs(DM_AudioStrip& inStrip);
    void StoreInput(DM_InputStrip& inStrip);
    void StoreChannel(DM_MicLineInputStrip& inStrip);
    void StoreOutput(DM_AudioMasterStrip& inStrip);
    static void StoreMix(DM_MatrixMasterStrip& inStrip, DM_SnapshotMatrixMix& ioMix,
                         DM_SnapshotMixSourceIndexes& ioIndexes,
                         DM_SnapshotMixSourceLinks& ioLinks);

    DM_ServerConsole& mConsole;
    DM_Snapshot& mSnapshot;
    // Taken from mSnapshot in the constructor, so writes through either member land in the same
    // snapshot.
    DM_SnapshotStripData& mData;
    const DM_SnapshotDataTypeScope& mScope;
};

// Drops the snapshot's output assignments held by the strips in inStrips. It has to run before any
// StoreStrip, because StoreStripOutputs only adds: without it, an output that a strip no longer
// feeds on the console would stay assigned to it in the snapshot.
void SnapshotStorer::EmptyStripOutputs(const DM_SnapshotStripScope& inStrips)
{
    DM_OutputAssignments& outputs = *mSnapshot.GetOutputAssignments();
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        const DM_OutputUser user = outputs.GetNthAssignment(nth);
        // The user has to be a valid strip output before its strip type is turned into a scope
        // index; outputs used for other purposes keep their assignment.
        if (user.IsStripOutput() && user.IsValid() &&
            inStrips.Get(static_cast<uint32_t>(user.GetStripType().GetLinearIndex())))
            outputs.SetNthAssignment(nth, DM_OutputUser());
    }
}

// Name, fader and mute exist for every strip type and are filed by linear index, which runs across
// all types. The audio records use their own, narrower indexes.
void SnapshotStorer::StoreStrip(DM_Strip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t linear = type.GetLinearIndex();
    if (Has(eSnapshotDataType_Name))
        *mData.GetStripName(linear) = inStrip.mName.GetValue();
    if (Has(eSnapshotDataType_Fader))
        *mData.GetStripVolume(linear) = static_cast<uint16_t>(inStrip.mFader.GetValue());
    if (Has(eSnapshotDataType_Mute))
        *mData.GetStripMute(linear) = inStrip.mIsMuted.GetValue() ? 1 : 0;
    // Strips that are not audio strips end here, with only name, fader and mute stored.
    if (type.IsAnAudio())
        StoreAudio(static_cast<DM_AudioStrip&>(inStrip));
}

void SnapshotStorer::StoreAudio(DM_AudioStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetAudioStripIndex();
    // A mono strip stores zero width and a default right-hand patch rather than whatever its
    // unused controls still hold.
    const bool stereo = inStrip.mIsStereo.GetValue();
    if (Has(eSnapshotDataType_Pan))
    {
        DM_SnapshotPan& pan = *mData.GetAudioStripPan(index);
        pan.mPan = static_cast<int8_t>(inStrip.mMainPan.GetValue());
        pan.mWidth = stereo ? static_cast<int8_t>(inStrip.mMainPanWidth.GetValue()) : 0;
    }
    // The direct out packs into one word: level in bits 0 to 11, pick-off point in bits 12 to 14,
    // on switch in bit 15. A level field of 0x234 with pick-off 2, switched on, gives 0x0234 |
    // 0x2000 | 0x8000 = 0xA234.
    if (Has(eSnapshotDataType_Output))
    {
        *mData.GetAudioStripDirectOut(index) = static_cast<uint16_t>(
            DM_SnapshotWord::Field(inStrip.mDirectOutLevel.GetValue(), 12) |
            DM_SnapshotWord::Field(inStrip.mDirectOutPickOffPoint.GetValue(), 3) << 12 |
            (inStrip.mDirectOutIsOn.GetValue() ? DM_SnapshotWord::kBit15 : 0));
        StoreStripOutputs(inStrip);
    }
    // The insert's real outputs are released in the snapshot even when the insert is switched out
    // of circuit. This follows the strip's own outputs above, so an output claimed by both ends up
    // without the strip as its user.
    if (Has(eSnapshotDataType_HWInsert))
    {
        DM_SnapshotHWInsert& insert = *mData.GetAudioStripHWInsert(index);
        insert.mLeft = inStrip.mHWInsertPatch[0].GetValue();
        insert.mRight = stereo ? inStrip.mHWInsertPatch[1].GetValue() : DM_PatchBayIO();
        insert.mIsInCircuit = inStrip.mHWInsertIsOn.GetValue() ? 1 : 0;
        // The insert's outputs serve the insert in the snapshot, not whatever used them before.
        for (const DM_PatchBayIO patch : {insert.mLeft, insert.mRight})
            if (patch.IsRealOutput())
                mSnapshot.GetOutputAssignments()->SetAssignment(patch, DM_OutputUser());
    }
    const EStripType kind = type.GetType();
    // Group and ZK strips are skipped, so their delay entry is not written. For the others the in
    // switch shares the word with the time: that bit is masked out of the time first, or a large
    // time could read as a delay switched in.
    if (Has(eSnapshotDataType_Delay) && kind != eStripType_Output_Group &&
        kind != eStripType_Output_ZK)
        *mData.GetAudioStripDelay(index) =
            (static_cast<uint32_t>(inStrip.mDelay.mTime.GetValue()) & ~DM_SnapshotWord::kDelayIn) |
            (inStrip.mDelay.mIsIn.GetValue() ? DM_SnapshotWord::kDelayIn : 0);
    // An audio strip is either an input or an audio master; the check keeps any other kind from
    // being cast to a master strip.
    if (type.IsAnInput())
        StoreInput(static_cast<DM_InputStrip&>(inStrip));
    else if (Cmn_VERIFY(type.IsAnAudioMaster()))
        StoreOutput(static_cast<DM_AudioMasterStrip&>(inStrip));
}

// Copies the strip's live output assignments to the same output numbers in the snapshot. One strip
// may own several outputs, so the whole table is scanned, and each match replaces whatever user
// the snapshot had there.
void SnapshotStorer::StoreStripOutputs(DM_AudioStrip& inStrip)
{
    const DM_OutputAssignments& current = mConsole.mOutputAssignments.GetConstRef();
    DM_OutputAssignments& stored = *mSnapshot.GetOutputAssignments();
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        const DM_OutputUser user = current.GetNthAssignment(nth);
        if (user.IsStripOutput() && user.GetStripType() == inStrip.GetStripType())
            stored.SetNthAssignment(nth, user);
    }
}

void SnapshotStorer::StoreInput(DM_InputStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetInputStripIndex();
    const bool stereo = inStrip.mIsStereo.GetValue();
    // Only the equalizer in use is stored, together with the flag telling which one it was.
    if (Has(eSnapshotDataType_EQ))
    {
        DM_Snapshot4BandEQ& eq = *mData.GetInputStrip4BandEQ(index);
        eq.mIsIn = inStrip.mEQIsIn.GetValue() ? 1 : 0;
        eq.mIsAnalog = inStrip.mEQIsAnalog.GetValue() ? 1 : 0;
        // mEQBands holds two sets in a row, the analog one starting at eEQBand_TotalNumber. With
        // analog on, stored band 0 comes from control eEQBand_TotalNumber; otherwise it comes from
        // control 0.
        const int32_t firstBand = eq.mIsAnalog != 0 ? eEQBand_TotalNumber : 0;
        for (int32_t band = 0; band < DM_Snapshot4BandEQ::cNumberBands; ++band)
        {
            const DM_EQBand& control = inStrip.mEQBands[firstBand + band];
            DM_SnapshotEQBand& stored = eq.mBands[band];
            stored.mIsIn = control.mIsIn.GetValue() ? 1 : 0;
            stored.mIsBell = control.mIsBell.GetValue() ? 1 : 0;
            stored.mGain = static_cast<uint16_t>(control.mGain.GetValue());
            stored.mFrequency = static_cast<uint16_t>(control.mFrequency.GetValue());
            stored.mQ = static_cast<uint16_t>(control.mQ.GetValue());
        }
    }
    // The bus configuration decides how many sends exist; entries of sends beyond that number are
    // left as they were.
    const int32_t auxes = CME_ConfigDescriptor::GetNumberAuxSendsInUse(mConsole.GetBusConfigMode());
    DM_SnapshotAuxSet& sends = *mData.GetInputStripAuxSet(index);
    for (int32_t aux = 0; aux < auxes; ++aux)
    {
        // Sends are kept in pairs: aux 5 is pair 2, side 1, and aux 4 is pair 2, side 0.
        const int32_t pair = aux / 2;
        const int32_t side = aux % 2;
        const bool linked = mConsole.mAuxBusPairLinks[0][pair].GetValue();
        // Monitor and effect auxes are separate data types, so each send is checked on its own.
        // The second side of a linked pair is skipped because the first side writes both; handling
        // it too would replace the shared word with that side's own controls.
        if (!Has(mConsole.IsMonitorAux(aux) ? eSnapshotDataType_AuxMon : eSnapshotDataType_AuxFX) ||
            (linked && side == 1))
            continue;
        const DM_AuxSendPair& controls = inStrip.mAuxSends[pair];
        const DM_AuxSend& send = controls.mSends[side];
        // Level takes the low 12 bits and pre-fader bit 15, with the on switch in its own flag
        // bit.
        const auto word =
            static_cast<uint16_t>(DM_SnapshotWord::Field(send.mLevel.GetValue(), 12) |
                                  (send.mIsOn.GetValue() ? DM_SnapshotWord::kAuxSendOn : 0) |
                                  (send.mIsPre.GetValue() ? DM_SnapshotWord::kBit15 : 0));
        DM_SnapshotAuxPair& stored = sends.mPairs[pair];
        stored.mSides[side].mValue = word;
        // Pan is stored just for a linked pair, where both sides get the same word. An unlinked
        // pair keeps the pan already in the snapshot.
        if (linked)
        {
            stored.mPan = static_cast<uint16_t>(controls.mPan.GetValue());
            stored.mSides[1].mValue = word;
        }
    }
    if (Has(eSnapshotDataType_PreAmp))
    {
        uint32_t& preAmp = mData.GetInputStripPreAmp(index)->mValue;
        // The word is put together by OR, so it must start from zero or flags and gain bits of the
        // previous store would survive.
        preAmp = 0;
        DM_PatchBayIO patch;
        // Left gain goes in the low bits and right gain above it at kRightGainShift. A side for
        // which the console returns no gain control contributes nothing and stays zero. The patch
        // argument is needed for the call, but its value is not used here.
        for (const bool left : {true, false})
            if (const DM_Control* gain = mConsole.GetInputStripGainControl(type, left, patch))
                preAmp |= DM_SnapshotWord::Field(gain->GetValue(), DM_SnapshotPreAmp::kGainBits)
                          << (left ? 0 : DM_SnapshotPreAmp::kRightGainShift);
        if (inStrip.mPhaseIsInverted.GetValue())
            preAmp |= DM_SnapshotPreAmp::kPhase;
        // Pad and phantom power are asked of the console by strip type, unlike the phase switch,
        // which is a control of the strip itself.
        if (mConsole.GetInputStripPad(type))
            preAmp |= DM_SnapshotPreAmp::kPad;
        if (mConsole.GetInputStripPhantomPower(type))
            preAmp |= DM_SnapshotPreAmp::kPhantomPower;
    }
    if (Has(eSnapshotDataType_Input))
    {
        DM_SnapshotInput& input = *mData.GetInputStripInput(index);
        input.mLeft = inStrip.mInput[0].GetValue();
        input.mRight = stereo ? inStrip.mInput[1].GetValue() : DM_PatchBayIO();
    }
    if (Has(eSnapshotDataType_Bus))
    {
        DM_SnapshotBusAssigns& buses = *mData.GetInputStripBusAssigns(index);
        // Bit 0 is the LR bus and bit 1 the CMono bus, so a strip assigned to both stores 3.
        // StoreOutput uses the same layout for group strips.
        buses.mMainBuses = static_cast<uint8_t>((inStrip.mLRBusIsAssigned.GetValue() ? 1 : 0) |
                                                (inStrip.mCMonoBusIsAssigned.GetValue() ? 2 : 0));
        // Cleared first because the loop only sets bits. Group bus n is bit n: buses 0 and 3
        // assigned give 1 | 8 = 9. The cast to eight bits leaves room for buses 0 to 7.
        buses.mGroupBuses = 0;
        for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
            if (inStrip.mBusAssigns.mIsAssigned[bus].GetValue())
                buses.mGroupBuses |= static_cast<uint8_t>(1u << bus);
    }
    // Only mic/line inputs have the high-pass filter and dynamics records.
    if (type.GetType() == eStripType_Input_MicLine)
        StoreChannel(static_cast<DM_MicLineInputStrip&>(inStrip));
}

// Serves both the compressor/limiter and the expander/gate, which share all but two controls. The
// caller passes those two, so the meaning of mKneeOrHold and mGainOrRange depends on which record
// is being filled.
template <class TSection>
void StoreDynamics(const TSection& inSection, const DM_Control& inKneeOrHold,
                   const DM_Control& inGainOrRange, DM_SnapshotDynamics& outStored)
{
    outStored.mIsIn = inSection.mIsIn.GetValue() ? 1 : 0;
    outStored.mThreshold = static_cast<uint16_t>(inSection.mThreshold.GetValue());
    outStored.mRatio = static_cast<uint16_t>(inSection.mRatio.GetValue());
    // Times, and the two controls passed in, are kept in 32 bits; threshold, ratio and the filter
    // frequencies are narrowed to 16.
    outStored.mAttack = static_cast<uint32_t>(inSection.mAttackTime.GetValue());
    outStored.mRelease = static_cast<uint32_t>(inSection.mReleaseTime.GetValue());
    outStored.mKneeOrHold = static_cast<uint32_t>(inKneeOrHold.GetValue());
    outStored.mGainOrRange = static_cast<uint32_t>(inGainOrRange.GetValue());
    outStored.mSideChainHPFIsIn = inSection.mSidechain.mHPFIsIn.GetValue() ? 1 : 0;
    outStored.mSideChainHPF = static_cast<uint16_t>(inSection.mSidechain.mHPFFrequency.GetValue());
    outStored.mSideChainLPFIsIn = inSection.mSidechain.mLPFIsIn.GetValue() ? 1 : 0;
    outStored.mSideChainLPF = static_cast<uint16_t>(inSection.mSidechain.mLPFFrequency.GetValue());
}

// These records are indexed by the strip's number within its own type, not by the input strip
// index used in StoreInput.
void SnapshotStorer::StoreChannel(DM_MicLineInputStrip& inStrip)
{
    const int32_t index = inStrip.GetStripType().GetIndex();
    // The filter belongs to the preamp data type, so it is handled before the dynamics check can
    // return. Frequency fills the low 15 bits and the in switch bit 15: a value of 80, switched
    // in, is stored as 0x8050.
    if (Has(eSnapshotDataType_PreAmp))
        *mData.GetMicLineStripHPF(index) =
            static_cast<uint16_t>((inStrip.mHPF.mFrequency.GetValue() & 0x7FFF) |
                                  (inStrip.mHPF.mIsIn.GetValue() ? DM_SnapshotWord::kBit15 : 0));
    if (!Has(eSnapshotDataType_Dynamics))
        return;
    // For the compressor/limiter the two free slots hold knee width and makeup gain.
    StoreDynamics(inStrip.mCompLim, inStrip.mCompLim.mKneeWidth, inStrip.mCompLim.mMakeupGain,
                  *mData.GetMicLineStripCompLim(index));
    // For the expander/gate they hold hold time and range. Its key source has a record of its own,
    // since StoreDynamics covers only the side chain filters.
    StoreDynamics(inStrip.mExpGate, inStrip.mExpGate.mHoldTime, inStrip.mExpGate.mRange,
                  *mData.GetMicLineStripExpGate(index));
    *mData.GetMicLineStripGateSideChain(index) = inStrip.mExpGate.mSidechain.mKeySource.GetValue();
}

void SnapshotStorer::StoreOutput(DM_AudioMasterStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    if (Has(eSnapshotDataType_EQ))
    {
        DM_SnapshotGEQ& geq = *mData.GetAudioMasterStripGEQ(type.GetAudioMasterStripIndex());
        // Starts from a default record, so a strip with no graphic equalizer assigned does not
        // keep the settings of one it had when last stored.
        geq = DM_SnapshotGEQ();
        const int32_t leftEQNum =
            DM_AudioStrip::GetLeftEQNumber(inStrip.m31BandEQsAssigned.GetValue());
        // Equalizer numbers start at 1, and zero or less means none: number 3 reads m31BandEQs[2].
        // The upper bound is checked before the number is used as an index.
        if (leftEQNum > 0 &&
            Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        {
            const DM_31BandEQ& eq = mConsole.m31BandEQs[leftEQNum - 1];
            geq.mTrimAndIn =
                static_cast<uint16_t>(DM_SnapshotWord::Field(eq.mOutputTrim.GetValue(), 12) |
                                      (eq.mInCircuit.GetValue() ? DM_SnapshotWord::kBit15 : 0));
            for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
                geq.mBandGains[band] = static_cast<int8_t>(eq.mBandGains[band].GetValue());
        }
    }
    const EStripType kind = type.GetType();
    const int32_t index = type.GetIndex();
    // The rest depends on the kind of master, each with its own data type. Other masters, or a
    // kind whose data type is out of scope, store nothing more.
    if (kind == eStripType_Output_Group && Has(eSnapshotDataType_Bus))
        *mData.GetGroupStripToMainBusAssigns(index) =
            static_cast<uint8_t>((inStrip.mLRBusIsAssigned.GetValue() ? 1 : 0) |
                                 (inStrip.mCMonoBusIsAssigned.GetValue() ? 2 : 0));
    else if (kind == eStripType_Output_Matrix && Has(eSnapshotDataType_Matrix))
        StoreMix(static_cast<DM_MatrixMasterStrip&>(inStrip), *mData.GetMatrixStripMix(index),
                 *mData.GetMatrixStripMixSourceIndexes(index),
                 *mData.GetMatrixStripMixSourceLinks(index));
    else if (kind == eStripType_Output_ZK && Has(eSnapshotDataType_ZK))
    {
        auto& zk = static_cast<DM_ZKMasterStrip&>(inStrip);
        DM_SnapshotZKMix& mix = *mData.GetZKStripMix(index);
        // A ZK strip is mixed like a matrix strip and shares StoreMix; only its limiter is extra.
        StoreMix(zk, mix.mMix, *mData.GetZKStripMixSourceIndexes(index),
                 *mData.GetZKStripMixSourceLinks(index));
        // The limiter level has 10 bits here, not the 12 used for send levels, with the in switch
        // again in bit 15.
        mix.mLimiter =
            static_cast<uint16_t>(DM_SnapshotWord::Field(zk.mLimiter.mLevel.GetValue(), 10) |
                                  (zk.mLimiter.mIsIn.GetValue() ? DM_SnapshotWord::kBit15 : 0));
    }
}

// Packs every send of a matrix or ZK strip: level, on switch, pan and source. It does not touch
// mUserSource, which StoreToSnapshot writes itself because that value does not follow the strip
// scope.
void SnapshotStorer::StoreMix(DM_MatrixMasterStrip& inStrip, DM_SnapshotMatrixMix& ioMix,
                              DM_SnapshotMixSourceIndexes& ioIndexes,
                              DM_SnapshotMixSourceLinks& ioLinks)
{
    for (int32_t source = 0; source < cNumberMatrixSends; ++source)
    {
        const DM_MatrixSend& send = inStrip.mSends[source];
        ioMix.mLevel[source] =
            static_cast<uint16_t>(DM_SnapshotWord::Field(send.mLevel.GetValue(), 12) |
                                  (send.mIsOn.GetValue() ? DM_SnapshotWord::kBit15 : 0));
        ioMix.mPan[source] = static_cast<int8_t>(send.mPan.GetValue());
        ioIndexes.mIndexes[source] = send.mSource.GetValue();
    }
    // The link flags have their own count and are not one per send, hence the separate loop.
    for (int32_t pair = 0; pair < cNumberMatrixSourceFlags; ++pair)
        ioLinks.mLinks[pair] = inStrip.mSourceFlags[pair].GetValue() ? 1 : 0;
}
} // namespace

// Stores the live console into ioSnapshot, limited by data type and by strip. Most values need
// both scopes to agree; VCA membership, user sources, tempo and plug-ins follow rules of their own
// below. It neither marks the snapshot changed nor notifies, so callers that need that do it
// afterwards.
void DM_ServerConsole::StoreToSnapshot(DM_Snapshot& ioSnapshot,
                                       const DM_SnapshotDataTypeScope& inScope,
                                       const DM_SnapshotStripScope& inStrips)
{
    SnapshotStorer storer(*this, ioSnapshot, inScope);
    // One bit for each VCA strip in scope: VCAs 0 and 2 give 1 | 4 = 5. It stays zero when the VCA
    // data type is out of scope, which switches off the membership step in the loop.
    uint8_t vcaMask = 0;
    if (inScope.Get(eSnapshotDataType_VCA))
        for (int32_t i = 0; i < cMaxNumberVCAStrips; ++i)
            if (inStrips.Get(
                    static_cast<uint32_t>(DM_StripType(eStripType_VCA, i).GetLinearIndex())))
                vcaMask |= static_cast<uint8_t>(1u << i);
    // Done for all scoped strips before the first one is stored, so that clearing cannot remove an
    // assignment another strip has just written.
    if (inScope.Get(eSnapshotDataType_Output))
        storer.EmptyStripOutputs(inStrips);
    DM_SnapshotStripData& data = ioSnapshot.GetStripData();
    // The user sources of all matrix strips are stored, and below those of all ZK strips, whatever
    // the strip scope says.
    if (inScope.Get(eSnapshotDataType_Matrix))
        for (int32_t i = 0; i < cMaxNumberMatrixOutputStrips; ++i)
            data.GetMatrixStripMix(i)->mUserSource =
                mStrips.mMatrixStrips[i].mUserSource.GetValue();
    if (inScope.Get(eSnapshotDataType_ZK))
        for (int32_t i = 0; i < cMaxNumberZKOutputStrips; ++i)
            data.GetZKStripMix(i)->mMix.mUserSource = mStrips.mZKStrips[i].mUserSource.GetValue();
    // In preview mode the snapshot keeps its stored tempo.
    if (inScope.Get(eSnapshotDataType_Tempo) &&
        DM_PropertyBase::GetPreviewMode() != ePreviewMode_Preview)
        ioSnapshot.SetTempo(mTapTempo.GetValue());
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (int32_t index = 0; index < GetNumberStrips(EStripType(type)); ++index)
        {
            const DM_StripType stripType(EStripType(type), index);
            DM_Strip* strip = GetStrip(stripType);
            if (strip == nullptr)
                continue;
            // Membership is scoped by the VCA, not by the member, so this runs for every audio
            // strip, including those outside inStrips.
            if (vcaMask != 0 && stripType.IsAnAudio())
            {
                uint8_t& stored = *data.GetAudioStripVCAMembership(stripType.GetAudioStripIndex());
                const uint8_t current =
                    static_cast<DM_AudioStrip*>(strip)->mVCAMembership.GetValue().mBits;
                // Only the bits of scoped VCAs are replaced. With stored 0110, current 0001 and
                // mask 0101, the kept part is 0010 and the new part 0001, giving 0011.
                stored = static_cast<uint8_t>((stored & ~vcaMask) | (current & vcaMask));
            }
            if (inStrips.IsStripInScope(stripType))
                storer.StoreStrip(*strip);
        }
    // Refreshes only the rack positions the snapshot already has an entry for; plug-ins are added
    // through the StorePlugIn methods. An entry whose rack slot is now empty is left as it was,
    // since StoreRackSlotInSnapshot then returns false without writing.
    if (inScope.Get(eSnapshotDataType_PlugIns))
        for (int32_t nth = 1; nth <= static_cast<int32_t>(ioSnapshot.GetNumberPlugIns()); ++nth)
        {
            int32_t rackPos = 0;
            bool isInCircuit = false;
            DM_EffectPatch patch;
            bool hasSettings = false;
            if (!ioSnapshot.GetNthPlugIn(nth, rackPos, isInCircuit, patch, hasSettings))
            {
                Cmn_Assert::FailedVerify(
                    "inDstSnapshot.GetNthPlugIn(num, rackSlot, isInCircuit, patch, hasSettings)",
                    __FILE__, __LINE__);
                continue;
            }
            StoreRackSlotInSnapshot(ioSnapshot, rackPos);
        }
}

// Writes one rack slot into the snapshot. Positions run from 1 to cMaxNumberRackEffects; a
// position out of range or a slot without an effect returns false and changes nothing.
bool DM_ServerConsole::StoreRackSlotInSnapshot(DM_Snapshot& ioSnapshot, int32_t inRackPos)
{
    if (inRackPos < 1 || inRackPos > cMaxNumberRackEffects)
        return false;
    const DM_RackSlot& slot = mRackSlots[inRackPos - 1];
    if (slot.mEffectType.GetValue() == 0)
        return false;
    // A preview does not reach the plug-ins' settings: the entry keeps the ones it has.
    FX_EffectSetting* settings = cKeepPlugInSettings;
    // Without a rack there is nothing to copy either, so that case also falls back to keeping the
    // entry's settings while its circuit switch and patch are still updated.
    if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Preview && gFXRack != nullptr)
        settings = gFXRack->CopyEffectSetting(inRackPos);
    return ioSnapshot.SetPlugIn(inRackPos, slot.mInCircuit.GetValue(), slot.mEffectPatch.GetValue(),
                                settings);
}

// Applies one of three edits to the selected unlocked snapshots. Propagate stores the console
// through the propagate scopes and leaves each snapshot's own scopes alone; Store sets the edited
// scopes and stores everything; any other mode only sets the scopes. Nothing happens while the
// system is disabled or edit mode is active.
void DM_ServerConsole::UpdateSelectedSnapshots(ESnapshotUpdate inMode)
{
    if (mSnapshotSystemIsDisabled.GetValue() || mSnapshotEditModeActive.GetValue())
        return;
    if (!Cmn_VERIFY(GetSnapshotList() != nullptr))
        return;
    DM_SnapshotsLock lock;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    // Carried from call to call by GetNextSelectedUnlockedSnapshot, and after each call compared
    // with the current snapshot's number.
    int32_t position = 0;
    bool changed = false;
    while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
    {
        if (inMode == ESnapshotUpdate::Propagate)
            StoreToSnapshot(*snapshot, mPropagateDataTypeScope, mPropagateStripScope);
        else
        {
            snapshot->SetDataTypeScope(mEditedDataTypeScope.GetValue());
            snapshot->SetStripScope(mEditedStripScope.GetValue());
            if (inMode == ESnapshotUpdate::Store)
            {
                // The full scopes are used on purpose here: the edited scopes become part of the
                // snapshot but do not limit what is recorded, so values outside them are up to
                // date as well.
                StoreToSnapshot(*snapshot, mFullDataTypeScope, mFullStripScope);
                // The current snapshot now matches the console, so it no longer counts as modified
                // since its recall.
                if (position == current)
                    mLastRecalledSnapshotDirty.RequestSetValue(false);
            }
        }
        snapshot->MarkChanged();
        changed = true;
    }
    if (changed)
        NotifySnapshotListChanged();
}

// Takes the reference picture of the console that PropagateEdits later hands to
// WriteEditsToSnapshot along with each selected snapshot.
void DM_ServerConsole::BeginSnapshotEdit()
{
    CancelPendingSelectionCommand();
    DM_SnapshotDataTypeScope scope(false);
    // Bit n stands for data type n: the constant sets bits 0 to 20 except 5 and 9. All other words
    // of the scope stay off.
    scope.mWords[0] = kEditReferenceScope;
    StoreToSnapshot(mEditReferenceSnapshot, scope, mFullStripScope);
    // Comes after the reference is stored, so whatever is flagged from here on was written later
    // than the reference.
    DM_PropertyBase::ClearWrittenOfflineFlags();
}

// Ends edit mode by writing the edits into the selected unlocked snapshots; inRelative is passed
// through to WriteEditsToSnapshot. If the snapshot system is off or there is no list, it returns
// early and edit mode stays active.
void DM_ServerConsole::PropagateEdits(bool inRelative)
{
    if (!SnapshotSystemOn() || !Cmn_VERIFY(GetSnapshotList() != nullptr))
        return;
    {
        DM_SnapshotsLock lock;
        int32_t position = 0;
        while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
        {
            WriteEditsToSnapshot(*snapshot, mEditReferenceSnapshot, inRelative);
            snapshot->MarkChanged();
        }
        NotifySnapshotListChanged();
    }
    // Requested outside the block above, once the snapshot lock has been released.
    mSnapshotEditModeActive.RequestSetValue(false);
}

// Each plug-in store ends alike: the changed records are told, and a changed current snapshot is
// made current again so that its shown values follow.
bool DM_ServerConsole::StorePlugInToSnapshot(int32_t inNumber, int32_t inRackPos)
{
    // A position of -1 means every rack slot. The recursion happens before the lock is taken, and
    // |= still calls the function after an earlier success, so no slot is skipped; the result is
    // true if at least one was stored.
    if (inRackPos == -1)
    {
        bool stored = false;
        for (int32_t rackPos = 1; rackPos <= cMaxNumberRackEffects; ++rackPos)
            stored |= StorePlugInToSnapshot(inNumber, rackPos);
        return stored;
    }
    if (!SnapshotSystemOn())
        return false;
    DM_SnapshotsLock lock;
    DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber);
    if (snapshot == nullptr)
        return Cmn_Assert::FailedVerify("theSnapshot", __FILE__, __LINE__);
    // An empty slot leaves the snapshot, its scope and its changed mark as they were.
    if (!StoreRackSlotInSnapshot(*snapshot, inRackPos))
        return false;
    // Puts plug-ins in the snapshot's own scope, which may have excluded them until now.
    snapshot->GetDataTypeScope()->Set(eSnapshotDataType_PlugIns, true);
    snapshot->MarkChanged();
    NotifySnapshotListChanged();
    if (inNumber == mCurrentSnapshot.GetValue().mValue)
        SetCurrentSnapshot(inNumber, true);
    return true;
}

// With inUpdateOnly set, only snapshots that already have a plug-in at this position are
// rewritten; without it, only those that have none get one. Existing entries are therefore never
// overwritten by an add.
bool DM_ServerConsole::StorePlugInToSelectedSnapshots(int32_t inRackPos, bool inUpdateOnly)
{
    if (inRackPos == -1)
    {
        bool stored = false;
        for (int32_t rackPos = 1; rackPos <= cMaxNumberRackEffects; ++rackPos)
            stored |= StorePlugInToSelectedSnapshots(rackPos, inUpdateOnly);
        return stored;
    }
    if (!SnapshotSystemOn())
        return false;
    DM_SnapshotsLock lock;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    bool changed = false;
    bool currentChanged = false;
    int32_t position = 0;
    while (DM_Snapshot* snapshot = GetNextSelectedUnlockedSnapshot(position))
    {
        // The entry test comes first, so a snapshot that does not qualify is passed over before
        // anything is written to it.
        if (snapshot->HasPlugIn(inRackPos) != inUpdateOnly ||
            !StoreRackSlotInSnapshot(*snapshot, inRackPos))
            continue;
        snapshot->GetDataTypeScope()->Set(eSnapshotDataType_PlugIns, true);
        snapshot->MarkChanged();
        changed = true;
        // Only noted here; the current snapshot is set again once, after the loop and the list
        // notification.
        currentChanged |= position == current;
    }
    if (!changed)
        return false;
    NotifySnapshotListChanged();
    if (currentChanged)
        SetCurrentSnapshot(current, true);
    return true;
}

bool DM_ServerConsole::AddMIDIMessageToCurrentSnapshot(const DM_MIDIMsg& inMessage)
{
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    // The kind must lie strictly between NotDefined and Count, and the current number must refer
    // to an existing record; otherwise the message is refused.
    if (inMessage.GetKind() <= eMIDIMsgKind_NotDefined ||
        inMessage.GetKind() >= eMIDIMsgKind_Count || GetSnapshotRecord(current) == nullptr)
        return false;
    return AddSnapshotMIDIMessage(current, inMessage);
}
