/*
 * Computes the delays that align the paths by which an input reaches the same matrix or ZK bus,
 * for instance through the mains and through a group. For each bus, InputLatencies fills mCurrent
 * with one input's latency through each master, and AddGroup collects these into groups of masters
 * that must agree. ComputeBus turns each group into compensations, ComputeKind reconciles them
 * across buses that share masters, and ApplyAlignments writes the result. The helpers read mKind
 * and mCurrent as shared state, so ComputeKind must set the kind first and InputLatencies must run
 * just before AddGroup.
 */
#include "Mixcore/Link/DM_MatrixZKDelayComp.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <algorithm>

namespace
{
constexpr int32_t kModeOff = 0;
// Only this mode counts insert delays; another nonzero mode still aligns, but leaves them out.
constexpr int32_t kModeMixAndInserts = 2;
constexpr int32_t kStageLatency = 32;
constexpr int32_t kPickOffStep = 3;
constexpr int32_t kDelayCompHWInsertFeature = 20;
constexpr uint16_t kPatchTypeBits = 0x0700;
// Master numbers count from 1: 1 and 2 are left and right, 3 is centre/mono, 4 to 27 are group and
// aux slots, and 28 upwards are the kind's own buses. Arrays indexed by master use the number
// minus 1.
constexpr int32_t kFirstBusSlot = 4, kFirstKindBus = 28;
// The bus-source pick-off flags of each kind: groups, auxes.
constexpr int32_t kGroupPickOff[2] = {2, 3};
constexpr int32_t kAuxPickOff[2] = {4, 5};

// Every alignment goes in through the property's requested-set path, so that its behaviours
// (the inform behaviour among them) run as for a user's change.
void SetAlignment(DM_Property<int32_t>& ioAlignment, int32_t inValue)
{
    ioAlignment.RequestSetValue(inValue);
}
} // namespace

void MatrixZKDelayCompManager::AlignmentGroup::Clear()
{
    // -1 marks a master outside the group, since 0 is a valid latency.
    mLatency.fill(-1);
    mCompensation.fill(-1);
    mMaximum = 0;
    mCount = 0;
}

void MatrixZKDelayCompManager::AlignmentGroup::SetLatency(int32_t inMaster, int32_t inLatency)
{
    mLatency[inMaster - 1] = inLatency;
    // Recounted from the array, so setting a master twice does not count it twice. The maximum
    // only grows, which holds because merging never lowers a latency already in the group.
    mCount = int32_t(std::count_if(mLatency.begin(), mLatency.end(),
                                   [](int32_t inValue) { return inValue != -1; }));
    for (int32_t latency : mLatency)
        mMaximum = std::max(mMaximum, latency);
}

MatrixZKDelayCompManager::MatrixZKDelayCompManager(DM_SharedConsole& ioConsole)
    : mConsole(ioConsole), mDelayCompMode(ioConsole.mDelayCompensationMode.GetOnlineValue()),
      mMainsInsertsPreFader(DM_MasterInsertsPreFader(ioConsole, 4).GetOnlineValue()),
      mGroupInsertsPreFader(DM_MasterInsertsPreFader(ioConsole, 1).GetOnlineValue()),
      mAuxInsertsPreFader(DM_MasterInsertsPreFader(ioConsole, 0).GetOnlineValue())
{
    const CME_ConfigDescriptor config = ioConsole.mConfiguration.GetOnlineValue();
    mBusModeIs0 = config.mBusConfigMode == 0;
    // The clamps keep the loops over the input strips within their arrays.
    mNumChannels = std::clamp(config.mNumChannels, 0, int32_t(cMaxNumberMicLineInputStrips));
    mNumFXReturns = std::clamp(config.mNumFXReturns, 0, int32_t(cMaxNumberFXReturnInputStrips));
    // Both divisions drop the remainder: 48 channels and 8 returns give 3 * (6 + 1) = 21, while 12
    // channels alone give 3.
    mChainTerm = 3 * (mNumChannels / 8 + 2 * mNumFXReturns / 16);
    for (int32_t i = 0; i < 6; ++i)
        mPickOff[i] = DM_BusSourcePostFader(ioConsole, i).GetOnlineValue();
}

void MatrixZKDelayCompManager::Run()
{
    if (mDelayCompMode == kModeOff)
    {
        // Switching the mode off must write zeros, or the alignments of an earlier run would
        // remain.
        ClearAlignments();
        return;
    }
    ComputeKind(0);
    ComputeKind(1);
}

// Callers cast the result to DM_MatrixMasterStrip, so the strips of both kinds must derive from
// it.
DM_Strip& MatrixZKDelayCompManager::KindStrip(int32_t inIndex) const
{
    if (mKind == 0)
        return mConsole.mStrips.mMatrixStrips[inIndex];
    return mConsole.mStrips.mZKStrips[inIndex];
}

void MatrixZKDelayCompManager::ComputeKind(int32_t inKind)
{
    mKind = inKind;
    mBusModeIs2 = mConsole.mConfiguration.GetOnlineValue().mBusConfigMode == 2;
    mMaxima.fill(0);
    for (Latencies& results : mResults)
        results.fill(-1);
    for (GroupList& list : mGroupLists)
        list.clear();

    // The first pass finds the largest compensation that each master needs for any bus. Results of
    // -1 have no effect, as the maxima start at 0.
    for (int32_t bus = 0; bus < kNumBuses; ++bus)
    {
        ComputeBus(bus);
        for (int32_t f = 1; f <= kNumMasters; ++f)
            mMaxima[f - 1] = std::max(mMaxima[f - 1], Result(bus, f));
    }
    // A bus whose masters were raised for another bus takes the shortfall on all its masters, so
    // that its own inputs stay aligned.
    for (int32_t bus = 0; bus < kNumBuses; ++bus)
    {
        GroupList groups = mGroupLists[bus];
        for (AlignmentGroup& group : groups)
        {
            int32_t shortfall = 0;
            for (int32_t f = 1; f <= kNumMasters; ++f)
            {
                const int32_t compensation = group.mCompensation[f - 1];
                if (compensation != -1 && compensation < mMaxima[f - 1])
                    shortfall = std::max(shortfall, mMaxima[f - 1] - compensation);
            }
            for (int32_t f = 1; f <= kNumMasters; ++f)
                if (group.Has(f))
                {
                    // Suppose bus A has latencies 50 and 60 on masters 1 and 5, and bus B has 40
                    // and 70 on masters 5 and 6. The first pass gives A 10 and 0, B 30 and 0, so
                    // master 5 must take 30. A is then 30 short and its masters become 40 and 30,
                    // which keeps their difference of 10.
                    group.mCompensation[f - 1] = group.mMaximum + shortfall - group.mLatency[f - 1];
                    Result(bus, f) = group.mCompensation[f - 1];
                }
        }
        // Raised maxima count at once for the buses still to come in this pass.
        for (int32_t f = 1; f <= kNumMasters; ++f)
            mMaxima[f - 1] = std::max(mMaxima[f - 1], Result(bus, f));
    }
    ApplyAlignments(mMaxima);
}

void MatrixZKDelayCompManager::ComputeBus(int32_t inBus)
{
    GroupList groups;
    const auto& bus = static_cast<DM_MatrixMasterStrip&>(KindStrip(inBus));
    for (int32_t j = 0; j < kNumSources; ++j)
    {
        const DM_MatrixSend& source = bus.mSends[j];
        const int32_t f = source.mSource.GetOnlineValue();
        if (!source.mIsOn.GetOnlineValue())
            continue;
        // A source that is one of the kind's own buses stands for that bus's user source, which is
        // followed only when it is an input strip.
        if (f >= kFirstKindBus && f <= kNumMasters)
        {
            const DM_ExternalSource external =
                static_cast<DM_MatrixMasterStrip&>(KindStrip(f - kFirstKindBus))
                    .mUserSource.GetOnlineValue();
            if (external.IsRawInputNotStrip() || external.GetStripType().IsNone())
                continue;
            const DM_StripType type = external.GetStripType();
            if (!type.IsAnInput())
            {
                Cmn_Assert::FailedVerify("extSrcStripType.IsAnInput()", __FILE__, __LINE__);
                continue;
            }
            InputLatencies(static_cast<DM_InputStrip&>(*mConsole.GetStrip(type)), j, inBus);
            // A least count of 0 keeps a direct input even when it has no second path.
            AddGroup(groups, 0);
        }
        else if (f != 0 && mNumChannels + mNumFXReturns > 0)
        {
            for (int32_t i = 0; i < mNumChannels; ++i)
            {
                InputLatencies(mConsole.mStrips.mMicLineStrips[i], -1, inBus);
                // An input that arrives by fewer than two masters has nothing to be aligned with,
                // so it makes no group.
                AddGroup(groups, 2);
            }
            for (int32_t i = 0; i < mNumFXReturns; ++i)
            {
                InputLatencies(mConsole.mStrips.mFXReturnStrips[i], -1, inBus);
                AddGroup(groups, 2);
            }
        }
    }
    for (AlignmentGroup& group : groups)
        for (int32_t f = 1; f <= kNumMasters; ++f)
            if (group.Has(f))
            {
                // The slowest path gets 0 and the others wait for it: latencies of 41 and 60 give
                // 19 and 0.
                group.mCompensation[f - 1] = group.mMaximum - group.mLatency[f - 1];
                Result(inBus, f) = group.mCompensation[f - 1];
            }
    mGroupLists[inBus] = std::move(groups);
}

void MatrixZKDelayCompManager::AddGroup(GroupList& ioList, int32_t inLeastCount)
{
    AlignmentGroup group;
    for (int32_t f = 1; f <= kNumMasters; ++f)
        if (mCurrent[f - 1] != -1)
            group.SetLatency(f, mCurrent[f - 1]);
    // The group is built before this test because MergeGroup changes mCurrent. An input below the
    // least count is neither merged nor added.
    if (group.mCount >= inLeastCount && !MergeGroup(ioList))
        ioList.push_back(group);
}

bool MatrixZKDelayCompManager::MergeGroup(GroupList& ioList)
{
    bool merged = false;
    for (AlignmentGroup& group : ioList)
    {
        bool shares = false;
        for (int32_t f = 1; f <= kNumMasters && !shares; ++f)
            shares = group.Has(f) && mCurrent[f - 1] != -1;
        if (!shares)
            continue;
        // For masters in both, the larger latency wins; the group then also takes the input's
        // other masters. A group with 50 and 60 on masters 1 and 5, merged with 70 and 45 on
        // masters 5 and 6, becomes 50, 70 and 45, so its compensations are 20, 0 and 25.
        for (int32_t f = 1; f <= kNumMasters; ++f)
            if (group.Has(f) && mCurrent[f - 1] != -1)
                mCurrent[f - 1] = std::max(mCurrent[f - 1], group.mLatency[f - 1]);
        for (int32_t f = 1; f <= kNumMasters; ++f)
            if (mCurrent[f - 1] != -1)
                group.SetLatency(f, mCurrent[f - 1]);
        merged = true;
    }
    return merged;
}

void MatrixZKDelayCompManager::InputLatencies(const DM_InputStrip& inStrip, int32_t inDirectSource,
                                              int32_t inBus)
{
    mCurrent.fill(-1);
    const int32_t stage = InputStageLatency(inStrip);
    const auto& bus = static_cast<DM_MatrixMasterStrip&>(KindStrip(inBus));
    for (int32_t j = 0; j < kNumSources; ++j)
    {
        const DM_MatrixSend& source = bus.mSends[j];
        const int32_t f = source.mSource.GetOnlineValue();
        if (j == inDirectSource)
        {
            // The input taken straight from its strip: the pick-off's own latency.
            const int32_t pickOff = static_cast<DM_MatrixMasterStrip&>(KindStrip(f - kFirstKindBus))
                                        .mUserSource.GetOnlineValue()
                                        .GetPickOffPoint();
            // Pick-off 0 comes before the input stage and adds nothing. With a stage of 32, points
            // 1 and 2 give 35 and 38; a point outside 0 to 2 leaves the master at -1.
            if (pickOff >= 0 && pickOff <= 2)
                mCurrent[f - 1] = pickOff == 0 ? 0 : stage + kPickOffStep * pickOff;
            continue;
        }
        // Other sources from the kind's own buses are passed over here, as are masters whose
        // latency is already known from an earlier send.
        if (f < 1 || f >= kFirstKindBus || !source.mIsOn.GetOnlineValue() || mCurrent[f - 1] != -1)
            continue;
        if (f >= kFirstBusSlot)
        {
            mCurrent[f - 1] = BusSlotLatency(inStrip, f, stage);
            continue;
        }
        const bool assigned = f <= 2 ? inStrip.mLRBusIsAssigned.GetOnlineValue()
                                     : inStrip.mCMonoBusIsAssigned.GetOnlineValue();
        if (!assigned)
            continue;
        const DM_LCRMasterStrip& mains = mConsole.mStrips.mLCRStrips[f <= 2 ? 0 : 2];
        const int32_t inserts = mDelayCompMode == kModeMixAndInserts && mMainsInsertsPreFader
                                    ? mains.mInsertDelay.GetOnlineValue()
                                    : 0;
        // With no compensation delay or inserts, a stage of 32 and a chain term of 21, this is 32
        // + 3 + 21 + 3 = 59.
        mCurrent[f - 1] =
            inStrip.mCompensationDelay.GetOnlineValue() + stage + 3 + inserts + mChainTerm + 3;
    }
}

bool MatrixZKDelayCompManager::SendIsOn(const DM_InputStrip& inStrip, int32_t inSend) const
{
    const int32_t pair = inSend / 2;
    // A linked pair follows the switch of its first send: send 5 is side 1 of pair 2, or side 0
    // when linked.
    const int32_t side = mConsole.mAuxBusPairLinks[0][pair].GetOnlineValue() ? 0 : inSend % 2;
    return inStrip.mAuxSends[pair].mSends[side].mIsOn.GetOnlineValue();
}

int32_t MatrixZKDelayCompManager::BusSlotLatency(const DM_InputStrip& inStrip, int32_t inMaster,
                                                 int32_t inStage) const
{
    const int32_t slot = inMaster - kFirstBusSlot;
    // In bus mode 0 two neighbouring slots share a group and the auxes start at slot 16; otherwise
    // there are 8 group slots. Master 9 is slot 5, so it means group 2 in mode 0 and group 5 in
    // the others.
    const int32_t groupSlots = mBusModeIs0 ? 16 : 8;
    const bool isGroup = slot < groupSlots;
    bool reaches;
    const DM_AudioMasterStrip* bus;
    if (isGroup)
    {
        const int32_t group = mBusModeIs0 ? slot / 2 : slot;
        bus = &mConsole.mStrips.mGroupStrips[group];
        // In bus mode 2 the groups are fed by sends instead of bus assigns: masters 4 to 11 look
        // at sends 16 to 23.
        reaches = mBusModeIs2 ? SendIsOn(inStrip, inMaster + 12)
                              : inStrip.mBusAssigns.mIsAssigned[group].GetOnlineValue();
    }
    else
    {
        const int32_t aux = slot - groupSlots;
        bus = &mConsole.mStrips.mAuxStrips[aux];
        reaches = SendIsOn(inStrip, aux);
    }
    if (!reaches)
        return -1;
    const bool preFaderInserts = isGroup ? mGroupInsertsPreFader : mAuxInsertsPreFader;
    const int32_t inserts = mDelayCompMode == kModeMixAndInserts && preFaderInserts
                                ? bus->mInsertDelay.GetOnlineValue()
                                : 0;
    const bool pickOff = mPickOff[isGroup ? kGroupPickOff[mKind] : kAuxPickOff[mKind]];
    // A stage of 32 with a chain term of 21 and no inserts gives 56, or 59 when the pick-off flag
    // is set.
    return inStage + 3 + inserts + mChainTerm + (pickOff ? 3 : 0);
}

int32_t MatrixZKDelayCompManager::InputStageLatency(const DM_InputStrip& inStrip) const
{
    if (mDelayCompMode != kModeMixAndInserts || inStrip.mInputDirect.GetOnlineValue() ||
        !HasActiveInsert(inStrip))
        return kStageLatency;
    // An insert delay of 10 makes the stage 32 + 10 - 3 = 39.
    return kStageLatency + inStrip.mInsertDelay.GetOnlineValue() - 3;
}

bool MatrixZKDelayCompManager::HasActiveInsert(const DM_InputStrip& inStrip) const
{
    const int32_t support = mConsole.mCurrentHWEnvironment.GetOnlineValue().GetFeatureSupport(
        kDelayCompHWInsertFeature);
    // The hardware insert counts only when it is switched on, the environment's support value is 2
    // or 3, and its first patch has a type.
    if (inStrip.mHWInsertIsOn.GetOnlineValue() && (support == 2 || support == 3) &&
        (inStrip.mHWInsertPatch[0].GetOnlineValue().GetRaw() & kPatchTypeBits) != 0)
        return true;
    for (const auto& insert : inStrip.mSWInsert)
    {
        const int32_t position = insert.GetOnlineValue();
        // Rack positions count from 1, and 0 or less means no effect; both ends are checked before
        // the position indexes the slots.
        if (position <= 0 || position > cMaxNumberRackEffects)
            continue;
        const DM_RackSlot& slot = mConsole.mRackSlots[position - 1];
        if (slot.mEffectType.GetOnlineValue() != 0 && slot.mUserActive.GetOnlineValue())
            return true;
    }
    return false;
}

void MatrixZKDelayCompManager::ApplyAlignments(const Latencies& inValues)
{
    // The values run in master order: three mains, eight group strips, sixteen auxes, then the
    // kind's own buses from index 27. The bus delay index differs by strip: groups use 1 for
    // matrix and 2 for ZK, while mains and auxes use 0 and 1.
    DM_ConsoleStrips& strips = mConsole.mStrips;
    const int32_t mainsDelay = mKind == 0 ? 0 : 1;
    for (int32_t m = 0; m < 3; ++m)
        SetAlignment(strips.mLCRStrips[m].mBusDelays[mainsDelay], inValues[m]);
    for (int32_t s = 0; s < 24; ++s)
    {
        DM_Property<int32_t>& alignment = s < 8 ? strips.mGroupStrips[s].mBusDelays[1 + mKind]
                                                : strips.mAuxStrips[s - 8].mBusDelays[mainsDelay];
        SetAlignment(alignment, inValues[3 + s]);
    }
    for (int32_t m = 0; m < kNumBuses; ++m)
    {
        DM_Property<int32_t>& own = static_cast<DM_MatrixMasterStrip&>(KindStrip(m)).mAlignment;
        // Each bus gets two requests, zero and then its value, so the order decides what remains.
        SetAlignment(own, 0);
        SetAlignment(own, inValues[27 + m]);
    }
}

void MatrixZKDelayCompManager::ClearAlignments()
{
    // Covers the same properties that ApplyAlignments sets, for both kinds; a delay added there
    // must be cleared here too.
    DM_ConsoleStrips& strips = mConsole.mStrips;
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        for (int32_t m = 0; m < kNumBuses; ++m)
            SetAlignment(
                kind == 0 ? strips.mMatrixStrips[m].mAlignment : strips.mZKStrips[m].mAlignment, 0);
        for (int32_t g = 0; g < 8; ++g)
            SetAlignment(strips.mGroupStrips[g].mBusDelays[1 + kind], 0);
        for (int32_t a = 0; a < 16; ++a)
            SetAlignment(strips.mAuxStrips[a].mBusDelays[kind], 0);
        for (int32_t m = 0; m < 3; ++m)
            SetAlignment(strips.mLCRStrips[m].mBusDelays[kind], 0);
    }
}

void DM_RunMatrixZKDelayCompensation(DM_SharedConsole& ioConsole)
{
    // Built anew for each run, because the constructor copies the mode, insert and pick-off
    // settings and would not see later changes.
    MatrixZKDelayCompManager manager(ioConsole);
    manager.Run();
}
