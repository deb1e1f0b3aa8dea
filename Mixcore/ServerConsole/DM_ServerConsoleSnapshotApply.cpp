// Applying a snapshot to the console. The order keeps a recall from ever being louder than the
// old or the new state: levels that fall and mutes that come on first, a short pause for the
// engine to take them, then every selected data type strip by strip; faders, pans, sends and mix
// levels glide over the snapshot's cross-fade time. Every value goes through its property's
// request path, so the behaviours, the engine link and the clients follow each change.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>

namespace
{
constexpr uint32_t kApplyDefaultDelay = 30;     // ms between the quiet-first pass and the rest
constexpr uint32_t kApplyPreferenceLimit = 100; // ms; larger preference values are ignored
// Fade times are held in tenths of a second: a stored 25 becomes 25 * 100 = 2500 ms.
constexpr uint64_t kApplyTenthsToMs = 100;

// Requests a value only when it differs, so applying a snapshot that already matches the console
// sets off no request at all. Callers whose stored value is narrower than the property name T
// themselves, as in RequestIfDifferent<int32_t>, so that the value converts instead of giving a
// second, conflicting deduction of T.
template <class T> void RequestIfDifferent(DM_Property<T>& ioProperty, const T& inValue)
{
    if (!(ioProperty.GetValue() == inValue))
        ioProperty.RequestSetValue(inValue);
}

void RequestFlag(DM_Property<bool>& ioProperty, bool inValue)
{
    RequestIfDifferent(ioProperty, inValue);
}

// The strips of a type in the order the apply visits them: auxes, groups, matrices and ZK mixes
// pair-swapped (1, 0, 3, 2, ...), so that the second side of a pair is set before its first.
template <class TVisit>
void ForEachStripOfType(DM_ServerConsole& inConsole, int32_t inType, TVisit inVisit)
{
    const auto type = static_cast<EStripType>(inType);
    const int32_t count = inConsole.GetNumberStrips(type);
    // The test is a range over the enum, so it holds only while auxes, groups, matrices and ZK
    // mixes lie next to each other in EStripType. A new type placed between them would be visited
    // pair-swapped too.
    const bool swapped = type >= eStripType_Output_Aux && type <= eStripType_Output_ZK;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t index = swapped ? (i ^ 1) : i;
        if (index >= count)
            continue;
        // A type and index without a strip gives null and is passed over, so visitors get a
        // reference and need no null test of their own.
        if (DM_Strip* strip = inConsole.GetStrip(DM_StripType(type, index)))
            inVisit(*strip);
    }
}

// The outputs of a table whose users pass a test and are a strip's main or direct output, grouped
// by that strip in output order. A recall asks for the outputs of every strip it applies: one pass
// over the table answers them all.
class StripOutputsIndex
{
public:
    // A counting sort in three passes: note the strip of each output and count per strip, turn the
    // counts into start positions, then place the outputs. With outputs 3 and 7 on linear strip 0
    // and output 5 on strip 2, counts[1] is 2 and counts[3] is 1, mFirst begins 0, 2, 2, 3 and
    // mNths begins 3, 7, 5.
    template <class TKeep> void Build(const DM_OutputAssignments& inTable, TKeep inKeep)
    {
        // Holds the strip that the first pass found for each output, or -1, so that the last pass
        // neither reads the table nor asks the test again.
        std::array<int16_t, cMaxNumberOutputs> stripOf{};
        std::array<uint16_t, cMaxNumberStrips + 1> counts{};
        for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
        {
            int16_t& strip = stripOf[static_cast<size_t>(nth - 1)];
            strip = -1;
            const DM_OutputUser user = inTable.GetNthAssignment(nth);
            if (!user.IsStripOutput() || !inKeep(nth, user))
                continue;
            const DM_StripType type = user.GetStripType();
            if (type.GetType() == eStripType_None)
                continue;
            strip = static_cast<int16_t>(type.GetLinearIndex());
            // Counted one place to the right, so that the running sum below leaves in mFirst[s]
            // the number of outputs of all strips before s, which is where strip s starts.
            ++counts[static_cast<size_t>(strip) + 1];
        }
        // mFirst[0] is never written and stays 0; every other entry is overwritten. A second Build
        // therefore needs no clearing: old numbers left at the end of mNths lie past the last
        // strip's range and are not reached.
        for (size_t i = 1; i < mFirst.size(); ++i)
            mFirst[i] = static_cast<uint16_t>(mFirst[i - 1] + counts[i]);
        // A separate write position for each strip. Advancing mFirst itself would lose the starts
        // that Of needs.
        std::array<uint16_t, cMaxNumberStrips> next{};
        std::copy_n(mFirst.begin(), next.size(), next.begin());
        for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
            if (const int16_t strip = stripOf[static_cast<size_t>(nth - 1)]; strip >= 0)
                mNths[next[static_cast<size_t>(strip)]++] = static_cast<uint8_t>(nth);
    }
    // The outputs (1-based) of a strip that names one.
    std::span<const uint8_t> Of(DM_StripType inStrip) const
    {
        const auto strip = static_cast<size_t>(inStrip.GetLinearIndex());
        // The range runs up to the start of the next strip, which is why mFirst has one entry more
        // than there are strips. A strip without outputs has two equal positions and gives an
        // empty span. The span points into this object, so a Build while someone walks it would
        // change the numbers under the walk.
        return {mNths.data() + mFirst[strip], mNths.data() + mFirst[strip + 1]};
    }

private:
    std::array<uint16_t, cMaxNumberStrips + 1> mFirst{};
    std::array<uint8_t, cMaxNumberOutputs> mNths{};
};
// mNths keeps the 1-based output numbers in bytes, so the highest number, cMaxNumberOutputs
// itself, has to fit in one.
static_assert(cMaxNumberOutputs <= 255);

// Two output tables word for word, compared at once.
bool SameTable(const DM_OutputAssignments& inLeft, const DM_OutputAssignments& inRight)
{
    // A byte comparison equals a value comparison only for a type without padding or several
    // encodings of one value. Should the table gain such a member, this stops the build instead of
    // letting equal tables compare as different.
    static_assert(std::has_unique_object_representations_v<DM_OutputAssignments>);
    return std::memcmp(&inLeft, &inRight, sizeof(DM_OutputAssignments)) == 0;
}

// One apply: the snapshot, its scopes and the glide's times.
class SnapshotApplier
{
public:
    // The snapshot and both scopes are kept by reference and must outlive the applier. The number
    // of aux sends and the recall safe grid are taken here once, so a change that the apply itself
    // brings about does not alter its rules halfway through.
    SnapshotApplier(DM_ServerConsole& inConsole, const DM_Snapshot& inSnapshot,
                    const DM_SnapshotDataTypeScope& inScope, const DM_SnapshotStripScope& inStrips,
                    uint64_t inNow, uint64_t inFadeTime)
        : mConsole(inConsole), mSnapshot(inSnapshot), mData(inSnapshot.GetStripData()),
          mScope(inScope), mStrips(inStrips), mNow(inNow), mFadeTime(inFadeTime),
          mAuxes(CME_ConfigDescriptor::GetNumberAuxSendsInUse(inConsole.GetBusConfigMode())),
          mSafeGridOn(!inConsole.mRecallSafeOn.GetValue()),
          mSafeGrid(inConsole.mRecallSafe[0].GetValue())
    {
    }

    // The console's rule (DM_SharedConsole::IsStripRecallSafe) on a copy of the grid taken once:
    // the apply asks it for every strip and data type.
    bool IsSafe(int32_t inSafeScope, DM_StripType inStrip) const
    {
        return mSafeGridOn && mSafeGrid.IsSafe(inSafeScope, inStrip);
    }

    // In the strip scope and not safe as a whole.
    bool Takes(const DM_Strip& inStrip) const
    {
        // An auto-isolated strip is left out even when the strip scope names it.
        return !inStrip.mIsAutoIsolated.GetValue() &&
               mStrips.IsStripInScope(inStrip.GetStripType());
    }
    // The data type is selected and recall safe leaves it to the snapshot.
    bool Applies(int32_t inDataType, int32_t inSafeScope, DM_StripType inStrip) const
    {
        // This does not look at the strip scope. Callers that must respect it ask Takes first, as
        // ApplySnapshot does before ApplyStrip and QuietFirstPass does before LevelDownAndMuteOn.
        return mScope.Get(static_cast<uint32_t>(inDataType)) && !IsSafe(inSafeScope, inStrip);
    }
    uint8_t VCAMask() const;
    bool QuietFirstPass();
    void FreeOutputsLeavingScope();
    void ApplyMixSources();
    void ApplyStrip(DM_Strip& inStrip);
    void ApplyVCAMembers(uint8_t inMask);

private:
    void Glide(DM_Control& ioControl, DM_StripType inStrip, int32_t inControlNumber,
               int32_t inTarget)
    {
        // Without a fade the target is requested at once, and only if it differs. With one, each
        // control gets the same start and end time, so all glides of an apply end together, at the
        // end time that ApplySnapshot puts into mXFade.
        if (mFadeTime == 0)
            RequestIfDifferent<int32_t>(ioControl, inTarget);
        else
            ioControl.StartXFade(inStrip, inControlNumber, inTarget, mNow, mNow + mFadeTime);
    }
    // The VCA membership a strip ends with: the masked VCAs as the snapshot holds them, the others
    // as they are.
    uint8_t TargetVCAs(const DM_AudioStrip& inStrip, uint8_t inMask) const
    {
        const uint8_t current = inStrip.mVCAMembership.GetValue().mBits;
        const uint8_t stored =
            *mData.GetAudioStripVCAMembership(inStrip.GetStripType().GetAudioStripIndex());
        // With current 0101, stored 0010 and mask 0011, the unmasked part keeps 0100 and the
        // masked part takes 0010, giving 0110.
        return static_cast<uint8_t>((current & ~inMask) | (stored & inMask));
    }
    // The quiet-first rules of one strip; true when a value changed.
    bool LevelDownAndMuteOn(DM_Strip& inStrip);
    void ApplyAudio(DM_AudioStrip& inStrip);
    void ApplyStripOutputs(DM_AudioStrip& inStrip);
    void FreeStripOutputsFrom(DM_StripType inStrip, int32_t inFirstNth);
    // The strip feeds the output now and the snapshot does not give it to the strip so.
    bool FeedsAgainstSnapshot(DM_StripType inStrip, int32_t inNth) const
    {
        // Reads the console's live table, not a copy, so an output that an earlier step or a
        // behaviour has freed or given away no longer counts. The whole user is compared with the
        // stored one, not just its strip.
        const DM_OutputUser now = mConsole.mOutputAssignments.GetConstRef().GetNthAssignment(inNth);
        return !(now == mSnapshot.GetOutputAssignments()->GetNthAssignment(inNth)) &&
               now.IsStripOutput() && now.GetStripType() == inStrip;
    }
    void ApplyInput(DM_InputStrip& inStrip);
    void ApplyInputGains(DM_InputStrip& inStrip);
    void ApplyAuxSends(DM_InputStrip& inStrip, int32_t inInputIndex);
    void ApplyChannel(DM_MicLineInputStrip& inStrip);
    void ApplyOutput(DM_AudioMasterStrip& inStrip);
    void ApplyMix(DM_MatrixMasterStrip& inStrip, const DM_SnapshotMatrixMix& inMix,
                  const DM_SnapshotMixSourceIndexes& inIndexes,
                  const DM_SnapshotMixSourceLinks& inLinks);

    DM_ServerConsole& mConsole;
    const DM_Snapshot& mSnapshot;
    const DM_SnapshotStripData& mData;
    const DM_SnapshotDataTypeScope& mScope;
    const DM_SnapshotStripScope& mStrips;
    const uint64_t mNow;
    const uint64_t mFadeTime;
    const int32_t mAuxes;
    const bool mSafeGridOn;
    const DM_SnapshotRecallSafe mSafeGrid;
    // VCA i is muted or below 0 dB after the quiet-first rules: joining it cannot make a strip
    // louder.
    uint8_t mAttenuatedVCAs = 0;
    // The snapshot's strip outputs, taken on the first strip that applies its outputs; and the
    // console's strip outputs that differ from them, as of mMisfitTable (at least those: an
    // output the apply itself freed since stays listed, and is passed over).
    bool mOutputsIndexed = false;
    StripOutputsIndex mStoredOutputs;
    StripOutputsIndex mMisfits;
    DM_OutputAssignments mMisfitTable;
};

// One bit per VCA whose members the snapshot may set: VCAs 0 and 2 give 101. The VCA's own scope
// and its Members safety decide, not those of the member strips. Zero means that membership stays
// as it is. The mask has eight bits, so a VCA index must stay below 8.
uint8_t SnapshotApplier::VCAMask() const
{
    if (!mScope.Get(eSnapshotDataType_VCA))
        return 0;
    uint8_t mask = 0;
    for (int32_t i = 0; i < cMaxNumberVCAStrips; ++i)
    {
        const DM_StripType vca(eStripType_VCA, i);
        const DM_Strip* strip = mConsole.GetStrip(vca);
        if (strip != nullptr && Takes(*strip) && !IsSafe(eRecallSafeDataScope_Members, vca))
            mask |= static_cast<uint8_t>(1u << i);
    }
    return mask;
}

bool SnapshotApplier::LevelDownAndMuteOn(DM_Strip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t linear = type.GetLinearIndex();
    bool changed = false;
    // The fader is lowered early only for an apply without a fade. With a fade it has to start
    // from its present level, and the glide in ApplyStrip brings it down.
    if (mFadeTime == 0 && Applies(eSnapshotDataType_Fader, eRecallSafeDataScope_Fader, type))
    {
        // The stored word is read as a signed 16-bit level: 0xFF9C is -100, not 65436. Without the
        // cast a low level would look like a very high one and never count as falling.
        const int32_t level = static_cast<int16_t>(*mData.GetStripVolume(linear));
        if (level < inStrip.mFader.GetValue())
            changed |= inStrip.mFader.RequestSetValue(level);
    }
    // Only a mute that comes on is handled here, with or without a fade. A mute that goes off
    // waits for ApplyStrip, after the pause.
    if (Applies(eSnapshotDataType_Mute, eRecallSafeDataScope_Mute, type) &&
        *mData.GetStripMute(linear) != 0 && !inStrip.mIsMuted.GetValue())
        changed |= inStrip.mIsMuted.RequestSetValue(true);
    return changed;
}

// VCAs go first, because which of them attenuate after their own quiet-first step decides which
// membership changes the strips may make early. The result tells ApplySnapshot whether the engine
// has anything to take, and so whether the pause is needed.
bool SnapshotApplier::QuietFirstPass()
{
    bool changed = false;
    for (int32_t i = 0; i < cMaxNumberVCAStrips; ++i)
    {
        DM_Strip* vca = mConsole.GetStrip(DM_StripType(eStripType_VCA, i));
        if (vca == nullptr)
            continue;
        if (Takes(*vca))
            changed |= LevelDownAndMuteOn(*vca);
        // Judged after the VCA's own step, from the values the console holds now, and also for
        // VCAs that the snapshot does not take.
        if (vca->mIsMuted.GetValue() || vca->mFader.GetValue() < 0)
            mAttenuatedVCAs |= static_cast<uint8_t>(1u << i);
    }
    const uint8_t mask = VCAMask();
    // With no membership to set, no immediate fader change and no mutes in the scope, the walk
    // over the strips could change nothing.
    if (mask == 0 && !(mFadeTime == 0 && mScope.Get(eSnapshotDataType_Fader)) &&
        !mScope.Get(eSnapshotDataType_Mute))
        return changed;
    // The strip types from LCR down to MicLine must all be audio strips, because the visitor casts
    // each strip to DM_AudioStrip to reach its VCA membership.
    for (int32_t type = eStripType_Output_LCR; type >= eStripType_Input_MicLine; --type)
        ForEachStripOfType(mConsole, type,
                           [&](DM_Strip& ioStrip)
                           {
                               // Membership stands outside the Takes test below: it belongs to the
                               // VCA's scope, so a strip that is itself out of scope can still
                               // join or leave a VCA.
                               if (mask != 0)
                               {
                                   auto& audio = static_cast<DM_AudioStrip&>(ioStrip);
                                   const uint8_t current = audio.mVCAMembership.GetValue().mBits;
                                   const uint8_t target = TargetVCAs(audio, mask);
                                   const auto added = static_cast<uint8_t>(target & ~current);
                                   const auto removed = static_cast<uint8_t>(current & ~target);
                                   // Only the changes that cannot make the strip louder are made
                                   // early: joining an attenuated VCA and leaving one that does
                                   // not attenuate. With current 0011, target 0101 and attenuated
                                   // VCAs 0110, added is 0100 and removed is 0010, so early is
                                   // 0100. The strip becomes 0111 now, and leaves VCA 1 in
                                   // ApplyVCAMembers.
                                   const auto early = static_cast<uint8_t>(
                                       (added & mAttenuatedVCAs) | (removed & ~mAttenuatedVCAs));
                                   if (early != 0)
                                   {
                                       Cmn_SimpleBitMask<8, unsigned char> value;
                                       // Each bit of early differs between current and target, so
                                       // the exclusive or adds the joining bits and clears the
                                       // leaving ones in one step.
                                       value.mBits = static_cast<uint8_t>(current ^ early);
                                       changed |= audio.mVCAMembership.RequestSetValue(value);
                                   }
                               }
                               if (Takes(ioStrip))
                                   changed |= LevelDownAndMuteOn(ioStrip);
                           });
    return changed;
}

// Frees every output whose present strip is taken by the apply but whose user differs from the
// stored one, before any strip is assigned its outputs. An output that moves from one strip to
// another is thus given up by the old strip first, whichever of the two is applied first.
void SnapshotApplier::FreeOutputsLeavingScope()
{
    // A copy, since FreeOutput changes the console's table during the loop; the decisions are made
    // on the table as it was at the start.
    const DM_OutputAssignments current = mConsole.mOutputAssignments.GetValue();
    const DM_OutputAssignments& stored = *mSnapshot.GetOutputAssignments();
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        const DM_OutputUser user = current.GetNthAssignment(nth);
        if (!user.IsStripOutput() || user == stored.GetNthAssignment(nth))
            continue;
        const DM_StripType strip = user.GetStripType();
        const DM_Strip* owner = mConsole.GetStrip(strip);
        // An output of a strip that is out of scope or safe for outputs keeps its user here, even
        // when the snapshot stores another.
        if (owner == nullptr || !Takes(*owner) || IsSafe(eRecallSafeDataScope_Out, strip))
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        mConsole.FreeOutput(output);
    }
}

// Runs before the strip loop, so the user sources of matrices and ZK mixes are requested before
// ApplyMix sets the sends. This setting has its own safe scope, UserSends, apart from the Mix
// scope that ApplyOutput asks.
void SnapshotApplier::ApplyMixSources()
{
    const auto apply = [&](int32_t inType, bool inMatrix)
    {
        ForEachStripOfType(
            mConsole, inType,
            [&](DM_Strip& ioStrip)
            {
                const DM_StripType type = ioStrip.GetStripType();
                if (IsSafe(eRecallSafeDataScope_UserSends, type))
                    return;
                const int32_t index = type.GetIndex();
                // A ZK mix holds a matrix mix as its mMix next to its limiter, and a ZK strip can
                // be used as a matrix strip, so one visitor serves both types.
                const DM_SnapshotMatrixMix& mix =
                    inMatrix ? *mData.GetMatrixStripMix(index) : mData.GetZKStripMix(index)->mMix;
                RequestIfDifferent(static_cast<DM_MatrixMasterStrip&>(ioStrip).mUserSource,
                                   mix.mUserSource);
            });
    };
    if (mScope.Get(eSnapshotDataType_Matrix))
        apply(eStripType_Output_Matrix, true);
    if (mScope.Get(eSnapshotDataType_ZK))
        apply(eStripType_Output_ZK, false);
}

// Name, fader and mute exist on each strip and are stored by linear index; the audio data that
// follows uses its own audio strip index. Levels and mutes already set by the quiet-first pass
// match by now and raise no second request, so what remains here is mostly what makes the console
// louder.
void SnapshotApplier::ApplyStrip(DM_Strip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t linear = type.GetLinearIndex();
    if (Applies(eSnapshotDataType_Name, eRecallSafeDataScope_Name, type))
        RequestIfDifferent(inStrip.mName, *mData.GetStripName(linear));
    if (Applies(eSnapshotDataType_Fader, eRecallSafeDataScope_Fader, type))
        Glide(inStrip.mFader, type, eExtIntControlType_Fader,
              static_cast<int16_t>(*mData.GetStripVolume(linear)));
    if (Applies(eSnapshotDataType_Mute, eRecallSafeDataScope_Mute, type))
        RequestFlag(inStrip.mIsMuted, *mData.GetStripMute(linear) != 0);
    if (type.IsAnAudio())
        ApplyAudio(static_cast<DM_AudioStrip&>(inStrip));
}

void SnapshotApplier::ApplyAudio(DM_AudioStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetAudioStripIndex();
    const bool stereo = inStrip.mIsStereo.GetValue();
    if (Applies(eSnapshotDataType_Pan, eRecallSafeDataScope_Pan, type))
    {
        const DM_SnapshotPan& pan = *mData.GetAudioStripPan(index);
        Glide(inStrip.mMainPan, type, eExtIntControlType_MainPanBalance, pan.mPan);
        // The width, like the second insert patch below, is applied only when the strip is stereo
        // now; a mono strip keeps what it has.
        if (stereo)
            Glide(inStrip.mMainPanWidth, type, eExtIntControlType_MainPanWidth, pan.mWidth);
    }
    if (Applies(eSnapshotDataType_Output, eRecallSafeDataScope_Out, type))
    {
        // One word holds three settings: the level in the low 12 bits as a signed number, the
        // pick-off point in bits 12 to 14 and the on switch in bit 15. 0xAF9C gives level -100
        // (0xF9C), pick-off point 2 and on.
        const uint16_t word = *mData.GetAudioStripDirectOut(index);
        RequestIfDifferent<int32_t>(inStrip.mDirectOutLevel,
                                    DM_SnapshotWord::SignedField(word, 12));
        RequestIfDifferent<int32_t>(inStrip.mDirectOutPickOffPoint, (word >> 12) & 7);
        RequestFlag(inStrip.mDirectOutIsOn, (word & DM_SnapshotWord::kBit15) != 0);
        ApplyStripOutputs(inStrip);
    }
    if (Applies(eSnapshotDataType_HWInsert, eRecallSafeDataScope_HW, type))
    {
        const DM_SnapshotHWInsert& insert = *mData.GetAudioStripHWInsert(index);
        RequestIfDifferent(inStrip.mHWInsertPatch[0], insert.mLeft);
        if (stereo)
            RequestIfDifferent(inStrip.mHWInsertPatch[1], insert.mRight);
        RequestFlag(inStrip.mHWInsertIsOn, insert.mIsInCircuit != 0);
    }
    const EStripType kind = type.GetType();
    // Groups and ZK mixes take no delay from a snapshot, whatever the scope says.
    if (kind != eStripType_Output_Group && kind != eStripType_Output_ZK &&
        Applies(eSnapshotDataType_Delay, eRecallSafeDataScope_Delay, type))
    {
        const uint32_t delay = *mData.GetAudioStripDelay(index);
        // The delay word carries the in switch as a flag beside the time, so the flag is masked
        // off before the rest is used as a time.
        RequestIfDifferent<int32_t>(inStrip.mDelay.mTime,
                                    static_cast<int32_t>(delay & ~DM_SnapshotWord::kDelayIn));
        RequestFlag(inStrip.mDelay.mIsIn, (delay & DM_SnapshotWord::kDelayIn) != 0);
    }
    if (type.IsAnInput())
        ApplyInput(static_cast<DM_InputStrip&>(inStrip));
    else if (Cmn_VERIFY(type.IsAnAudioMaster()))
        ApplyOutput(static_cast<DM_AudioMasterStrip&>(inStrip));
}

// The snapshot's output block decides which outputs each side's main and direct output feeds.
void SnapshotApplier::ApplyStripOutputs(DM_AudioStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const DM_OutputAssignments& stored = *mSnapshot.GetOutputAssignments();
    // A reference to the live table on purpose: the comparison after each free has to see what
    // that free did. With a copy, a behaviour that moved other outputs would go unnoticed.
    const DM_OutputAssignments& current = mConsole.mOutputAssignments.GetConstRef();
    if (!mOutputsIndexed)
    {
        mOutputsIndexed = true;
        mStoredOutputs.Build(stored, [](int32_t, const DM_OutputUser&) { return true; });
    }
    // The console's table only changes when an apply step or a behaviour changes it: most strips
    // find it as the last one left it.
    if (!SameTable(current, mMisfitTable))
    {
        // The copy records the table that mMisfits was built from. The two must change together,
        // because an equal table is the only sign that the index can be used again.
        mMisfitTable = current;
        mMisfits.Build(current, [&](int32_t inNth, const DM_OutputUser& inUser)
                       { return !(inUser == stored.GetNthAssignment(inNth)); });
    }
    // Outputs that the strip feeds now and the snapshot does not give it are freed first, then
    // the snapshot's outputs of the strip are assigned (an output that has its user already is
    // left alone by the assignment).
    for (const uint8_t nth : mMisfits.Of(type))
    {
        // The list dates from an earlier state of the table, so each entry is checked against the
        // table as it is now before it is freed.
        if (!FeedsAgainstSnapshot(type, nth))
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        mConsole.FreeOutput(output);
        // The same free is made in the copy. If the console did nothing else, both tables are
        // equal again, and the loop and the next strip go on with the index as it is.
        mMisfitTable.SetNthAssignment(nth, DM_OutputUser());
        // A behaviour of the free moved other outputs: the outputs after this one are taken
        // from the table as it is now (the next strip indexes it again).
        if (!SameTable(current, mMisfitTable))
        {
            FreeStripOutputsFrom(type, nth + 1);
            break;
        }
    }
    for (const uint8_t nth : mStoredOutputs.Of(type))
    {
        // The snapshot is not changed by its own apply; were it, a stale entry assigns nothing.
        const DM_OutputUser wanted = stored.GetNthAssignment(nth);
        if (!wanted.IsStripOutput() || !(wanted.GetStripType() == type))
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        // An assignment that changes the console's table is not copied into mMisfitTable, so the
        // next strip finds the two different and builds the misfits again.
        mConsole.AssignOutput(output, wanted);
    }
}

// The strip's outputs from inFirstNth on that the snapshot does not give it, freed, the table read
// as each free leaves it.
void SnapshotApplier::FreeStripOutputsFrom(DM_StripType inStrip, int32_t inFirstNth)
{
    // Walks the whole rest of the table, since the index no longer describes it once a behaviour
    // has moved outputs.
    for (int32_t nth = inFirstNth; nth <= cMaxNumberOutputs; ++nth)
    {
        if (!FeedsAgainstSnapshot(inStrip, nth))
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        mConsole.FreeOutput(output);
    }
}

void SnapshotApplier::ApplyInput(DM_InputStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetInputStripIndex();
    // The in switch and the settings of the EQ share one data type but have separate safe scopes,
    // so either can be held while the other is recalled.
    if (Applies(eSnapshotDataType_EQ, eRecallSafeDataScope_EQIn, type))
        RequestFlag(inStrip.mEQIsIn, mData.GetInputStrip4BandEQ(index)->mIsIn != 0);
    if (Applies(eSnapshotDataType_EQ, eRecallSafeDataScope_EQ, type))
    {
        const DM_Snapshot4BandEQ& eq = *mData.GetInputStrip4BandEQ(index);
        RequestFlag(inStrip.mEQIsAnalog, eq.mIsAnalog != 0);
        // The strip has two sets of bands in one array, the analog one starting at
        // eEQBand_TotalNumber, while the snapshot stores only the set in use. Stored band 1 goes
        // to mEQBands[1], or to mEQBands[eEQBand_TotalNumber + 1] when the EQ is analog; the other
        // set is not touched.
        const int32_t firstBand = eq.mIsAnalog != 0 ? eEQBand_TotalNumber : 0;
        for (int32_t band = 0; band < DM_Snapshot4BandEQ::cNumberBands; ++band)
        {
            DM_EQBand& control = inStrip.mEQBands[firstBand + band];
            const DM_SnapshotEQBand& stored = eq.mBands[band];
            RequestFlag(control.mIsIn, stored.mIsIn != 0);
            RequestFlag(control.mIsBell, stored.mIsBell != 0);
            RequestIfDifferent<int32_t>(control.mGain, static_cast<int16_t>(stored.mGain));
            RequestIfDifferent<int32_t>(control.mFrequency, stored.mFrequency);
            RequestIfDifferent<int32_t>(control.mQ, stored.mQ);
        }
    }
    if (Applies(eSnapshotDataType_Input, eRecallSafeDataScope_In, type))
    {
        const DM_SnapshotInput& input = *mData.GetInputStripInput(index);
        RequestIfDifferent(inStrip.mInput[0], input.mLeft);
        if (inStrip.mIsStereo.GetValue())
            RequestIfDifferent(inStrip.mInput[1], input.mRight);
    }
    if (Applies(eSnapshotDataType_PreAmp, eRecallSafeDataScope_Pre, type))
        ApplyInputGains(inStrip);
    if (type.GetType() == eStripType_Input_MicLine)
        ApplyChannel(static_cast<DM_MicLineInputStrip&>(inStrip));
    // Called without a scope test here, because the data type and the safe scope can differ from
    // one aux to the next.
    ApplyAuxSends(inStrip, index);
    if (Applies(eSnapshotDataType_Bus, eRecallSafeDataScope_Bus, type))
    {
        const DM_SnapshotBusAssigns& buses = *mData.GetInputStripBusAssigns(index);
        // Bit 0 of the main buses is the LR bus and bit 1 the mono bus, so 3 assigns both. The
        // group buses use bit n for bus n: 5 assigns buses 0 and 2 and clears the others.
        RequestFlag(inStrip.mLRBusIsAssigned, (buses.mMainBuses & 1) != 0);
        RequestFlag(inStrip.mCMonoBusIsAssigned, (buses.mMainBuses & 2) != 0);
        for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
            RequestFlag(inStrip.mBusAssigns.mIsAssigned[bus],
                        (buses.mGroupBuses & (1u << bus)) != 0);
    }
}

// The two stored gains of the pre-amp word go to the inputs patched to the strip's sides; pad
// and phantom power and the phase follow unless the word says they were not stored.
void SnapshotApplier::ApplyInputGains(DM_InputStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const uint32_t word = mData.GetInputStripPreAmp(type.GetInputStripIndex())->mValue;
    RequestFlag(inStrip.mPhaseIsInverted, (word & DM_SnapshotPreAmp::kPhase) != 0);
    if ((word & DM_SnapshotPreAmp::kGainNotStored) == 0)
        for (const bool left : {true, false})
        {
            DM_PatchBayIO patch;
            // The call also fills in patch, the input that the gain belongs to, which
            // ApplySnapshotInputGain needs beside the control. A side for which it returns null is
            // passed over.
            DM_Control* gain = mConsole.GetInputStripGainControl(type, left, patch);
            if (gain != nullptr)
                mConsole.ApplySnapshotInputGain(
                    patch,
                    DM_SnapshotWord::SignedField(left ? word
                                                      : word >> DM_SnapshotPreAmp::kRightGainShift,
                                                 DM_SnapshotPreAmp::kGainBits),
                    *gain);
        }
    if ((word & DM_SnapshotPreAmp::kPadAndPhantomNotStored) == 0)
    {
        // Pad and phantom power go through the console's own getters and setters, so the
        // comparison that RequestIfDifferent makes elsewhere is written out here. The mask is
        // turned into a bool first, because the bit itself would not compare equal to true.
        if (mConsole.GetInputStripPad(type) != ((word & DM_SnapshotPreAmp::kPad) != 0))
            mConsole.SetInputStripPad(inStrip, (word & DM_SnapshotPreAmp::kPad) != 0);
        if (mConsole.GetInputStripPhantomPower(type) !=
            ((word & DM_SnapshotPreAmp::kPhantomPower) != 0))
            mConsole.SetInputStripPhantomPower(inStrip,
                                               (word & DM_SnapshotPreAmp::kPhantomPower) != 0);
    }
}

void SnapshotApplier::ApplyAuxSends(DM_InputStrip& inStrip, int32_t inInputIndex)
{
    const DM_StripType type = inStrip.GetStripType();
    const DM_SnapshotAuxSet& sends = *mData.GetInputStripAuxSet(inInputIndex);
    for (int32_t aux = 0; aux < mAuxes; ++aux)
    {
        // Whether an aux is a monitor or an effect send is a console setting, and it chooses both
        // the data type and the safe scope for this one send.
        const bool monitor = mConsole.IsMonitorAux(aux);
        const int32_t dataType = monitor ? eSnapshotDataType_AuxMon : eSnapshotDataType_AuxFX;
        const int32_t safeScope =
            monitor ? eRecallSafeDataScope_AuxMon : eRecallSafeDataScope_AuxFX;
        const DM_StripType auxStrip(eStripType_Output_Aux, aux);
        // A send can be held from both ends: by the input strip's safe scope and by the aux
        // master's ChSends scope.
        if (!Applies(dataType, safeScope, type) || IsSafe(eRecallSafeDataScope_ChSends, auxStrip))
            continue;
        // Aux 5 is side 1 of pair 2, so its level has control number FirstAuxLevel + 5, while the
        // pan of its pair has FirstAuxPairPan + 2.
        const int32_t pair = aux / 2;
        const int32_t side = aux % 2;
        const bool linked = mConsole.mAuxBusPairLinks[0][pair].GetValue();
        DM_AuxSendPair& controls = inStrip.mAuxSends[pair];
        DM_AuxSend& send = controls.mSends[side];
        const DM_SnapshotAuxPair& stored = sends.mPairs[pair];
        const uint16_t word = stored.mSides[side].mValue;
        RequestFlag(send.mIsOn, (word & DM_SnapshotWord::kAuxSendOn) != 0);
        RequestFlag(send.mIsPre, (word & DM_SnapshotWord::kBit15) != 0);
        Glide(send.mLevel, type, eExtIntControlType_FirstAuxLevel + aux,
              DM_SnapshotWord::SignedField(word, 12));
        // The pan belongs to the pair, not to one send. It is applied once, with the first side,
        // and only while the two auxes are linked.
        if (linked && side == 0)
            Glide(controls.mPan, type, eExtIntControlType_FirstAuxPairPan + pair,
                  static_cast<int16_t>(stored.mPan));
    }
}

void SnapshotApplier::ApplyChannel(DM_MicLineInputStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t index = type.GetIndex();
    if (Applies(eSnapshotDataType_PreAmp, eRecallSafeDataScope_HPF, type))
    {
        // Bit 15 is the in switch and the low 15 bits are the frequency: 0x8050 is in, at 80. The
        // filter is selected with the pre-amp data type but has a safe scope of its own.
        const uint16_t hpf = *mData.GetMicLineStripHPF(index);
        RequestFlag(inStrip.mHPF.mIsIn, (hpf & DM_SnapshotWord::kBit15) != 0);
        RequestIfDifferent<int32_t>(inStrip.mHPF.mFrequency, hpf & 0x7FFF);
    }
    // The compressor and the gate store the same block. They differ only in what two of its fields
    // mean, so the caller passes the controls for these: knee width and make-up gain, or hold time
    // and range. The in switch and the settings have separate safe scopes, hence the two tests.
    const auto dynamics = [&](auto& ioSection, const DM_SnapshotDynamics& inStored,
                              DM_Control& ioKneeOrHold, DM_Control& ioGainOrRange,
                              int32_t inInScope, int32_t inSettingsScope)
    {
        if (Applies(eSnapshotDataType_Dynamics, inInScope, type))
            RequestFlag(ioSection.mIsIn, inStored.mIsIn != 0);
        if (!Applies(eSnapshotDataType_Dynamics, inSettingsScope, type))
            return;
        RequestIfDifferent<int32_t>(ioSection.mThreshold,
                                    static_cast<int16_t>(inStored.mThreshold));
        RequestIfDifferent<int32_t>(ioSection.mRatio, inStored.mRatio);
        RequestIfDifferent<int32_t>(ioSection.mAttackTime, static_cast<int32_t>(inStored.mAttack));
        RequestIfDifferent<int32_t>(ioSection.mReleaseTime,
                                    static_cast<int32_t>(inStored.mRelease));
        RequestIfDifferent<int32_t>(ioKneeOrHold, static_cast<int32_t>(inStored.mKneeOrHold));
        RequestIfDifferent<int32_t>(ioGainOrRange, static_cast<int32_t>(inStored.mGainOrRange));
        RequestFlag(ioSection.mSidechain.mHPFIsIn, inStored.mSideChainHPFIsIn != 0);
        RequestIfDifferent<int32_t>(ioSection.mSidechain.mHPFFrequency, inStored.mSideChainHPF);
        RequestFlag(ioSection.mSidechain.mLPFIsIn, inStored.mSideChainLPFIsIn != 0);
        RequestIfDifferent<int32_t>(ioSection.mSidechain.mLPFFrequency, inStored.mSideChainLPF);
    };
    dynamics(inStrip.mCompLim, *mData.GetMicLineStripCompLim(index), inStrip.mCompLim.mKneeWidth,
             inStrip.mCompLim.mMakeupGain, eRecallSafeDataScope_CompIn, eRecallSafeDataScope_Comp);
    dynamics(inStrip.mExpGate, *mData.GetMicLineStripExpGate(index), inStrip.mExpGate.mHoldTime,
             inStrip.mExpGate.mRange, eRecallSafeDataScope_GateIn, eRecallSafeDataScope_Gate);
    // The key source exists for the gate only and is stored apart from its dynamics block, but it
    // follows the same data type and safe scope as the gate's settings.
    if (Applies(eSnapshotDataType_Dynamics, eRecallSafeDataScope_Gate, type))
        RequestIfDifferent(inStrip.mExpGate.mSidechain.mKeySource,
                           *mData.GetMicLineStripGateSideChain(index));
}

void SnapshotApplier::ApplyOutput(DM_AudioMasterStrip& inStrip)
{
    const DM_StripType type = inStrip.GetStripType();
    const int32_t leftEQNum = DM_AudioStrip::GetLeftEQNumber(inStrip.m31BandEQsAssigned.GetValue());
    // EQ numbers start at 1, so the range is checked before the number less one is used as an
    // index; a strip without a valid EQ skips its EQ data.
    if (leftEQNum > 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs &&
        Applies(eSnapshotDataType_EQ, eRecallSafeDataScope_EQ, type))
    {
        const DM_SnapshotGEQ& geq = *mData.GetAudioMasterStripGEQ(type.GetAudioMasterStripIndex());
        // The 31-band EQs belong to the console, not to the strip: the stored curve goes to
        // whichever EQ is the strip's left one at the time of the apply.
        DM_31BandEQ& eq = mConsole.m31BandEQs[leftEQNum - 1];
        RequestFlag(eq.mInCircuit, (geq.mTrimAndIn & DM_SnapshotWord::kBit15) != 0);
        RequestIfDifferent<int32_t>(eq.mOutputTrim,
                                    DM_SnapshotWord::SignedField(geq.mTrimAndIn, 12));
        for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
            RequestIfDifferent<int32_t>(eq.mBandGains[band], geq.mBandGains[band]);
    }
    const EStripType kind = type.GetType();
    const int32_t index = type.GetIndex();
    if (kind == eStripType_Output_Group &&
        Applies(eSnapshotDataType_Bus, eRecallSafeDataScope_Bus, type))
    {
        const uint8_t mainBuses = *mData.GetGroupStripToMainBusAssigns(index);
        RequestFlag(inStrip.mLRBusIsAssigned, (mainBuses & 1) != 0);
        RequestFlag(inStrip.mCMonoBusIsAssigned, (mainBuses & 2) != 0);
    }
    else if (kind == eStripType_Output_Matrix &&
             Applies(eSnapshotDataType_Matrix, eRecallSafeDataScope_Mix, type))
        ApplyMix(static_cast<DM_MatrixMasterStrip&>(inStrip), *mData.GetMatrixStripMix(index),
                 *mData.GetMatrixStripMixSourceIndexes(index),
                 *mData.GetMatrixStripMixSourceLinks(index));
    else if (kind == eStripType_Output_ZK &&
             Applies(eSnapshotDataType_ZK, eRecallSafeDataScope_Mix, type))
    {
        auto& zk = static_cast<DM_ZKMasterStrip&>(inStrip);
        const DM_SnapshotZKMix& mix = *mData.GetZKStripMix(index);
        ApplyMix(zk, mix.mMix, *mData.GetZKStripMixSourceIndexes(index),
                 *mData.GetZKStripMixSourceLinks(index));
        // The limiter is what a ZK mix has beyond a matrix mix. Its word holds the level as a
        // signed number in the low 10 bits and the in switch in bit 15.
        RequestIfDifferent<int32_t>(zk.mLimiter.mLevel,
                                    DM_SnapshotWord::SignedField(mix.mLimiter, 10));
        RequestFlag(zk.mLimiter.mIsIn, (mix.mLimiter & DM_SnapshotWord::kBit15) != 0);
    }
}

void SnapshotApplier::ApplyMix(DM_MatrixMasterStrip& inStrip, const DM_SnapshotMatrixMix& inMix,
                               const DM_SnapshotMixSourceIndexes& inIndexes,
                               const DM_SnapshotMixSourceLinks& inLinks)
{
    const DM_StripType type = inStrip.GetStripType();
    for (int32_t pair = 0; pair < cNumberMatrixSourceFlags; ++pair)
        RequestFlag(inStrip.mSourceFlags[pair], inLinks.mLinks[pair] != 0);
    for (int32_t source = 0; source < cNumberMatrixSends; ++source)
    {
        DM_MatrixSend& send = inStrip.mSends[source];
        RequestIfDifferent<int32_t>(send.mSource, inIndexes.mIndexes[source]);
        // Each level word holds the on switch in bit 15 and the signed level in the low 12 bits.
        // Source and switch change at once, while level and pan glide when there is a fade.
        RequestFlag(send.mIsOn, (inMix.mLevel[source] & DM_SnapshotWord::kBit15) != 0);
        Glide(send.mLevel, type, eExtIntControlType_FirstMatrixLevel + source,
              DM_SnapshotWord::SignedField(inMix.mLevel[source], 12));
        Glide(send.mPan, type, eExtIntControlType_FirstMatrixPan + source, inMix.mPan[source]);
    }
}

// Completes the membership changes that the quiet-first pass held back: joining VCAs that did not
// attenuate and leaving those that did. Changes made early already match the target and raise no
// request. As in that pass, the strip's own scope is not asked.
void SnapshotApplier::ApplyVCAMembers(uint8_t inMask)
{
    for (int32_t type = eStripType_Output_LCR; type >= eStripType_Input_MicLine; --type)
        ForEachStripOfType(mConsole, type,
                           [&](DM_Strip& ioStrip)
                           {
                               auto& audio = static_cast<DM_AudioStrip&>(ioStrip);
                               Cmn_SimpleBitMask<8, unsigned char> value;
                               value.mBits = TargetVCAs(audio, inMask);
                               if (value.mBits != audio.mVCAMembership.GetValue().mBits)
                                   audio.mVCAMembership.RequestSetValue(value);
                           });
}

// Preferences of the apply, read on the first apply of the run.
uint32_t ReadApplyPreference(const char* inName, uint32_t inDefault, uint32_t inOutOfRange)
{
    // A missing preference gives the default, one above the limit the out-of-range value. A delay
    // of 150 ms falls back to 30 and a minimum fade of 150 ms to 0, while exactly 100 is accepted
    // for both.
    uint32_t value = inDefault;
    if (!Cmn_Preferences::Registry.Read(inName, value))
        return inDefault;
    return value > kApplyPreferenceLimit ? inOutOfRange : value;
}
} // namespace

bool DM_ServerConsole::IsMonitorAux(int32_t inAux) const
{
    // The range test comes first so that the options are not read out of bounds; an index outside
    // it counts as not a monitor aux.
    return inAux >= 0 && inAux < cMaxNumberAuxSendBusPairs * 2 &&
           mSnapshotDataTypeOptions[inAux].GetValue();
}

void DM_ServerConsole::ApplySnapshot(const DM_Snapshot& inSnapshot, int32_t inNumber,
                                     const DM_SnapshotDataTypeScope& inScope,
                                     const DM_SnapshotStripScope& inStrips, bool inRestart)
{
    mApplyInProgress = true;
    if (gFXRack == nullptr)
        Cmn_Assert::FailedVerify("gFXRack != 0", __FILE__, __LINE__);
    const FX_RackHoldScope rackHold;
    // Optionals, so that both flags can be ended before the function does: the link message and
    // the event triggers at the end are sent after them.
    std::optional<DM_ScopedBoolRequest> bulk(std::in_place, mSyncFlags[0], true);
    std::optional<DM_ScopedBoolRequest> sync(std::in_place, mSyncFlags[2], true);
    DM_PropertyBase::SetValueChangedCallback(nullptr);

    const bool firstApply = !mApplyPreferencesRead;
    if (firstApply)
    {
        mApplyPreferencesRead = true;
        mMinimumXFadeTime = ReadApplyPreference("Snapshot Minimum X-Fade Time", 0, 0);
        mRecallApplyDelay = ReadApplyPreference("Snapshot Recall Apply Delay", kApplyDefaultDelay,
                                                kApplyDefaultDelay);
    }
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    // A negative fade time is raised to 0 before the conversion, since as an unsigned number it
    // would become an enormous fade.
    uint64_t fadeTime =
        static_cast<uint64_t>(std::max(inSnapshot.GetXFadeTime(), 0)) * kApplyTenthsToMs;
    const DM_XFade fading = mXFade.GetValue();
    // Recalling the same snapshot again while its fade is still running cuts the fade short and
    // goes to the end values, unless the caller asks for a restart.
    if (inNumber == fading.mSnapshotNumber && now < fading.mEndTime && !inRestart)
        fadeTime = 0;
    if (firstApply && mMinimumXFadeTime != 0)
        Cmn_Trace("All snapshots are forced to have a minimum XFade time of %ums.\n",
                  mMinimumXFadeTime);
    // The minimum is applied last, so it also holds for the shortened recall above: with a minimum
    // of 50 ms, that one takes 50 ms instead of jumping.
    fadeTime = std::max<uint64_t>(fadeTime, mMinimumXFadeTime);
    DM_XFade xfade;
    // Written for an apply without a fade too. The end is then the present moment, so a later
    // recall of the same number does not take it for a running fade.
    xfade.mEndTime = now + fadeTime;
    xfade.mSnapshotNumber = inNumber;
    mXFade.RequestSetValue(xfade);

    SnapshotApplier applier(*this, inSnapshot, inScope, inStrips, now, fadeTime);
    bool disableOrdering = false;
    // Unlike the two preferences above, this one is read at every apply, so a change takes effect
    // at the next recall. If it is missing, the ordering stays on.
    Cmn_Preferences::Registry.Read("Snapshot Disable Ordering", disableOrdering);
    if (!disableOrdering && applier.QuietFirstPass())
    {
        if (firstApply && mRecallApplyDelay != kApplyDefaultDelay)
            Cmn_Warning("Snapshot Recall Apply Time: %ums.\n", mRecallApplyDelay);
        // Blocks the calling thread, and only when the first pass changed something; a recall with
        // nothing to quieten goes straight on.
        std::this_thread::sleep_for(std::chrono::milliseconds(mRecallApplyDelay));
    }

    DM_Property<bool>& applying = DM_SnapshotApplying(*this);
    // The previous value is put back at the end instead of plain false, so an apply that starts
    // with the flag already set leaves it set.
    const bool wasApplying = applying.GetValue();
    applying.RequestSetValue(true);
    if (inScope.Get(eSnapshotDataType_Output))
        applier.FreeOutputsLeavingScope();
    applier.ApplyMixSources();
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        ForEachStripOfType(*this, type,
                           [&](DM_Strip& ioStrip)
                           {
                               if (applier.Takes(ioStrip))
                                   applier.ApplyStrip(ioStrip);
                           });
    // Membership comes after the strips and VCAs have had their faders and mutes requested,
    // because the remaining changes may raise a level.
    if (const uint8_t mask = applier.VCAMask(); mask != 0)
        applier.ApplyVCAMembers(mask);

    // A preview changes the console's values but keeps the outside world out of it: no MIDI,
    // tempo, link message or event trigger is sent.
    const bool previewing = DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview;
    if (inScope.Get(eSnapshotDataType_PlugIns) && !mPlugInRecallBlocked.GetValue())
        inSnapshot.ApplyPlugInsToRack(!previewing);
    if (inScope.Get(eSnapshotDataType_MIDI) && !mMIDIRecallOutputBlocked.GetValue() && !previewing)
        for (int32_t nth = 1; nth <= static_cast<int32_t>(inSnapshot.GetNumberMIDIMsgs()); ++nth)
        {
            DM_MIDIMsg message;
            if (inSnapshot.GetNthMIDIMsg(nth, message))
                mHardware->SendMIDI(message);
        }
    if (inScope.Get(eSnapshotDataType_Tempo) && !previewing)
        RequestIfDifferent<int32_t>(mTapTempo, inSnapshot.GetTempo());

    applying.RequestSetValue(wasApplying);
    // Ended in the reverse of the order in which they were set, as the end of the scope would do
    // it.
    sync.reset();
    bulk.reset();
    if (inSnapshot.GetNotifyLinkOnRecall() && !previewing)
        mMessengers[cLinkMessengerIndex].SendLinkSnapshotRecalled(
            inSnapshot.GetName(), inSnapshot.GetSnapshotUID(), inSnapshot.GetSnapshotID());
    if (inNumber > 0 && !previewing && mEventRunner != nullptr)
    {
        // The runner first hears that the previous snapshot is left, then that the new one is
        // loaded. mLastRecalledSnapshotNumber must therefore still hold the old number here, so it
        // may not be updated before this call.
        mEventRunner->ReceiveSnapshotLoadTrigger(mLastRecalledSnapshotNumber.GetValue(), false);
        mEventRunner->ReceiveSnapshotLoadTrigger(inNumber, true);
    }
    mApplyInProgress = false;
    WatchCurrentSnapshotModified();
}
