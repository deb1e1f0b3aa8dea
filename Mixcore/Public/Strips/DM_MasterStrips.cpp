/*
 * Builds and resets the output strips and applies the rules that set them apart from inputs: when
 * a solo counts, what the graphic EQ adds to the insert delay, and how matrix sources are linked.
 * Constructors run from the general class to the special one, and later ones overwrite earlier
 * start values. Reset follows the same order, but on a matrix it reaches the sources through the
 * virtual ResetSources, so a ZK mix gets its linked pairs panned as part of the same call.
 */
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_SnapshotStripRecords.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

namespace
{
constexpr int32_t kAuxDelayMaximum = 12000; // samples
constexpr int32_t kMainsAndMatrixDelayMaximum = 24000;
constexpr int32_t kGraphicEQDelay = 3;
constexpr int32_t kGraphicEQOnlyDelay = 6;
// Each matrix starts with groups 1-8, mains left, right and centre, and its own user source.
constexpr int32_t kInitialMatrixSources[cNumberMatrixSends - 1] = {4,  5,  6, 7, 8, 9,
                                                                   10, 11, 1, 2, 3};
constexpr int32_t kFirstUserSource = 28;
constexpr int32_t kNumberSourcePairs = cNumberMatrixSends / 2;

void InitBusDelays(DM_Property<int32_t>* inDelays, int32_t inCount)
{
    for (int32_t i = 0; i < inCount; ++i)
    {
        inDelays[i].ClearCallbackFlag();
        inDelays[i].SetStoredValue(0);
    }
}
} // namespace

// DM_AudioMasterStrip

DM_AudioMasterStrip::DM_AudioMasterStrip(EStripType inType) : DM_AudioStrip(inType)
{
    // Masters map their delay in one segment.
    mDelay.mTime.SetTwoSegment(false);
    mInjectOscillator.SetStoredValue(false);
    mInject2Track.SetStoredValue(false);
    mInjectTalkback.SetStoredValue(false);
    m31BandEQsAssigned.SetStoredValue(DM_31BandEQsAssigned{});
    for (DM_Property<int32_t>& value : mMasterValues)
        value.SetStoredValue(0);
    mSelectModeInject.SetStoredValue(false);
    for (DM_Property<bool>& value : mMasterSwitches)
        value.SetStoredValue(false);
}

void DM_AudioMasterStrip::Reset(bool inKeepLevels)
{
    DM_AudioStrip::Reset(inKeepLevels);
    mInjectOscillator.RequestSetValue(false);
    mInject2Track.RequestSetValue(false);
    mInjectTalkback.RequestSetValue(false);
    m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned{});

    // The base Reset has already made this call with true, for the direct outputs; false covers
    // the main outputs. Both are skipped when levels are kept.
    if (!inKeepLevels)
        RemoveOutputs(false);
}

bool DM_AudioMasterStrip::SoloReachesMaster(bool inSoloed)
{
    // A master's solo switch can be on and still not count. With a console present, it is ignored
    // while input priority is on and either solo count is above 0, and whenever the operation is
    // solo in place. Without a console the switch alone decides.
    if (!inSoloed)
        return false;
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return true;
    if (console->IsInputPriorityOn() &&
        (console->GetSoloCount(0) > 0 || console->GetSoloCount(1) > 0))
        return false;
    return console->GetSoloOperationType() != eSoloOperationType_SoloInPlace;
}

bool DM_AudioMasterStrip::IsSoloed() const
{
    return SoloReachesMaster(mIsSoloed.GetValue());
}

bool DM_AudioMasterStrip::IsSoloedImplicitly() const
{
    return SoloReachesMaster(mIsSoloedByVCA.GetValue());
}

int32_t DM_AudioMasterStrip::GetInsertsDelay() const
{
    const int32_t delay = DM_AudioStrip::GetInsertsDelay();
    const DM_31BandEQsAssigned assigned = m31BandEQsAssigned.GetValue();
    const int32_t leftEQNum = GetLeftEQNumber(assigned);
    const int32_t rightEQNum = GetRightEQNumber(assigned);
    Cmn_VERIFY(rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs);
    // Only the left EQ adds delay. An assignment with left 0 and right 5 returns the base delay
    // unchanged, and the right number is merely checked for its range.
    if (leftEQNum == 0 ||
        !Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        return delay;
    // The base delay already holds its fixed 3 samples once an insert counts, so an analog
    // hardware insert gives 42 + 3 = 45 and the EQ makes it 48. With no insert the EQ alone costs
    // 6.
    return delay != 0 ? delay + kGraphicEQDelay : kGraphicEQOnlyDelay;
}

// DM_AuxMasterStrip

DM_AuxMasterStrip::DM_AuxMasterStrip() : DM_AudioMasterStrip(eStripType_Output_Aux)
{
    mDelay.mTime.SetMaximum(kAuxDelayMaximum);
    InitBusDelays(mBusDelays, 2);
}

// DM_GroupMasterStrip

DM_GroupMasterStrip::DM_GroupMasterStrip() : DM_AudioMasterStrip(eStripType_Output_Group)
{
    InitBusDelays(mBusDelays, 3);
}

void DM_GroupMasterStrip::SetGroupMember(bool inAdd, DM_InputStrip* inInputStrip)
{
    if (!Cmn_VERIFY(inInputStrip))
        return;
    // The set makes repeated calls harmless: adding a member twice or removing a stranger changes
    // nothing. It holds plain pointers and does not own the strips.
    if (inAdd)
        mMembers.insert(inInputStrip);
    else
        mMembers.erase(inInputStrip);
}

// DM_MatrixMasterStrip

DM_MatrixMasterStrip::DM_MatrixMasterStrip(EStripType inType) : DM_AudioMasterStrip(inType)
{
    // Overwritten again by DM_ZKMasterStrip, whose constructor body runs after this one.
    mDelay.mTime.SetMaximum(kMainsAndMatrixDelayMaximum);
    mAlignment.SetStoredValue(0);
    for (int32_t i = 0; i < cNumberMatrixSends - 1; ++i)
        mSends[i].mSource.SetStoredValue(kInitialMatrixSources[i]);
    // The last send gets a source of its own for each strip: index 0 takes 28 and index 2 takes
    // 30.
    mSends[cNumberMatrixSends - 1].mSource.SetStoredValue(kFirstUserSource + mStripType.GetIndex());
    for (int32_t i = 0; i < cNumberMatrixSourceFlags; ++i)
        mSourceFlags[i].SetStoredValue(i == 4);
}

void DM_MatrixMasterStrip::Reset(bool inKeepLevels)
{
    DM_AudioMasterStrip::Reset(inKeepLevels);
    mUserSource.RequestSetValue(DM_ExternalSource());
    // A virtual call: on a ZK mix it runs the override, which also pans the linked pairs.
    ResetSources(false);
}

void DM_MatrixMasterStrip::ResetSources(bool inEightOnly)
{
    ResetSends(inEightOnly);
    UpdateSourceFlags();
}

void DM_MatrixMasterStrip::ResetSends(bool inEightOnly)
{
    // Eight sends are the sources of the first four link pairs; the other four hold what follows
    // the groups.
    const int32_t count = inEightOnly ? 8 : cNumberMatrixSends;
    for (int32_t i = 0; i < count; ++i)
        mSends[i].RequestReset();
}

void DM_MatrixMasterStrip::UpdateSourceFlags()
{
    for (int32_t i = 0; i < cNumberMatrixSourceFlags; ++i)
        mSourceFlags[i].RequestSetValue(i == 4);
}

void DM_MatrixMasterStrip::SetSourcePairLinked(int32_t inSourcePairIndex, bool inLink)
{
    if (!Cmn_VERIFY(inSourcePairIndex >= 0 &&
                    inSourcePairIndex < eMatrixSendPairType_TotalNumber / 2))
        return;
    DM_MatrixSend& first = mSends[2 * inSourcePairIndex];
    DM_MatrixSend& second = mSends[2 * inSourcePairIndex + 1];
    if (!inLink)
    {
        // Unlinking only centres the pans. The second send keeps the switch and level that it took
        // when the pair was linked.
        first.mPan.RequestSetValue(0);
        second.mPan.RequestSetValue(0);
    }
    else
    {
        // A one-time copy from the first send to the second: pair 2 copies send 4 to send 5. Later
        // changes to one send are not carried over here.
        second.mIsOn.RequestSetValue(first.mIsOn.GetValue());
        second.mLevel.RequestSetValue(first.mLevel.GetValue());
        // DM_ZKMasterStrip passes its own type to the shared constructor, so this test tells the
        // two kinds apart; a plain matrix keeps its pans.
        if (mStripType.GetType() != eStripType_Output_Matrix)
        {
            first.mPan.RequestSetValue(-100);
            second.mPan.RequestSetValue(100);
        }
    }
    mSourceFlags[inSourcePairIndex].RequestSetValue(inLink);
}

// DM_ZKMasterStrip

DM_ZKMasterStrip::DM_ZKMasterStrip() : DM_MatrixMasterStrip(eStripType_Output_ZK)
{
    // The base constructors have stored a mono strip and a delay maximum of 24000, and the values
    // set here replace both.
    mIsStereo.SetStoredValue(true);
    // A personal-monitor mix has no delay.
    mDelay.mTime.SetMaximum(0);
    mConsoleLockout.SetStoredValue(false);
    mControllerLockout.SetStoredValue(false);
}

void DM_ZKMasterStrip::Reset(bool inKeepLevels)
{
    DM_MatrixMasterStrip::Reset(inKeepLevels);
    mLimiter.RequestReset();
    mConsoleLockout.RequestSetValue(false);
    mControllerLockout.RequestSetValue(false);
}

void DM_ZKMasterStrip::ResetSources(bool inEightOnly)
{
    // The base call comes first because it resets the sends and asks for the flags' start values;
    // panning before it would be undone by the reset of the sends.
    DM_MatrixMasterStrip::ResetSources(inEightOnly);
    ApplyLinkedPairPans();
}

void DM_ZKMasterStrip::ApplyLinkedPairPans()
{
    for (int32_t pair = 0; pair < kNumberSourcePairs; ++pair)
    {
        // Flag k governs sends 2k and 2k + 1. The only flag that starts on is 4, so its pair is
        // sends 8 and 9, which begin with the left and right mains as sources.
        if (!mSourceFlags[pair].GetValue())
            continue;
        mSends[2 * pair].mPan.RequestSetValue(-100);
        mSends[2 * pair + 1].mPan.RequestSetValue(100);
    }
}

// DM_LCRMasterStrip

DM_LCRMasterStrip::DM_LCRMasterStrip() : DM_AudioMasterStrip(eStripType_Output_LCR)
{
    mDelay.mTime.SetMaximum(kMainsAndMatrixDelayMaximum);
    InitBusDelays(mBusDelays, 2);
}

// Out of line: a strip destroys hundreds of properties.
DM_AudioMasterStrip::~DM_AudioMasterStrip() = default;
DM_AuxMasterStrip::~DM_AuxMasterStrip() = default;
DM_GroupMasterStrip::~DM_GroupMasterStrip() = default;
DM_MatrixMasterStrip::~DM_MatrixMasterStrip() = default;
bool DM_ZKMasterStrip::IsAnySourceSoloed(bool inValues) const
{
    // One soloed send is enough, and the walk ends at the first one found.
    for (const DM_MatrixSend& send : mSends)
        if (inValues ? send.mIsSoloed.GetValue() : send.mIsSoloed.GetOnlineValue())
            return true;
    return false;
}

DM_ZKMasterStrip::~DM_ZKMasterStrip() = default;
DM_LCRMasterStrip::~DM_LCRMasterStrip() = default;
