// The server console's operations that change one setting on many strips at once: copying one
// output mix onto another, clearing a mix, copying VCA membership and assigning the selected
// strips to a mute group. A mix copy or clear holds the console's bulk-change flag, so that the
// behaviours that would tell the user of each change stay silent.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Turns one request about a mix, a VCA or a mute group into value requests on many strips. CopyMix
// and ClearMix pick the storage by bus type: auxes and variable groups are send buses, fixed
// groups are assign flags on the input strips, and matrix and ZK mixes keep their sources on their
// own master strip. Membership edits read each strip's mask, change bits and request the mask
// again. Arguments are checked before the values they govern are touched, and a bad one is
// reported through RefuseMixOperation.
constexpr int32_t kCopyMixAux = eStripType_Output_Aux;
constexpr int32_t kMixGroup = eStripType_Output_Group;
constexpr int32_t kMixMatrix = eStripType_Output_Matrix;
constexpr int32_t kMixZK = eStripType_Output_ZK;
constexpr int32_t kMixMain = eStripType_Output_LCR;
// With variable groups, group g is fed by aux send 16 + g.
constexpr int32_t kFirstVarGroupSend = 16;
// Main bus index 2 is the centre or mono bus. Indexes 0 and 1 are left and right, and ClearMix
// treats those two alike.
constexpr int32_t kClearMainCentreMono = 2;

// Reports a failed check and passes on FailedVerify's result, which the bool operations return as
// their own. The line is a parameter because __LINE__ expands where it's written, so each caller
// must pass its own for the report to point at the right check.
bool RefuseMixOperation(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// The audio strips in use: channels, FX returns, then mains, groups, auxes, matrices, ZK mixes.
template <class F> void ForEachAudioStrip(DM_ServerConsole& inConsole, F&& inVisit)
{
    // The getters count from 1 and the loop ends at the first null strip, so no separate strip
    // count has to be kept in step.
    for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
        inVisit(static_cast<DM_AudioStrip&>(*strip));
    for (int32_t nth = 1;
         DM_AudioMasterStrip* strip = inConsole.mStrips.GetNthAudioMasterStrip(nth); ++nth)
        inVisit(static_cast<DM_AudioStrip&>(*strip));
}
// Visits channels and FX returns only. Bus assigns live on these strips, so the master strips are
// left out.
template <class F> void ForEachInputStripOfMix(DM_ServerConsole& inConsole, F&& inVisit)
{
    for (int32_t nth = 1; DM_InputStrip* strip = inConsole.mStrips.GetNthInputStrip(nth); ++nth)
        inVisit(*strip);
}

// Holds the send-mirroring suspension of the matrix and ZK sends for a scope.
class MirroringSuspended
{
public:
    // Exchanging the flag sets it and fetches the old value in one step. Keeping the old value
    // lets scopes nest: an inner one puts back true, and only the outermost ends the suspension.
    explicit MirroringSuspended(DM_IF_StripPersistConsole& inConsole)
        : mConsole(inConsole), mPrevious(inConsole.ExchangeMatrixSendRestore(true))
    {
    }
    ~MirroringSuspended() { mConsole.ExchangeMatrixSendRestore(mPrevious); }
    MirroringSuspended(const MirroringSuspended&) = delete;
    MirroringSuspended& operator=(const MirroringSuspended&) = delete;

private:
    DM_IF_StripPersistConsole& mConsole;
    const bool mPrevious;
};

// Must pass before an index is used on the group arrays or added to kFirstVarGroupSend, where a
// wrong index would land on another bus's send.
bool IsGroupIndex(int32_t inIndex)
{
    return inIndex >= 0 && inIndex < cMaxNumberGroupOutputStrips;
}
} // namespace

void DM_ServerConsole::CopyMix(int32_t inSrcType, int32_t inSrcIndex, int32_t inDstType,
                               int32_t inDstIndex)
{
    // Both guards last until the function returns, also after a refusal. They end in reverse
    // order, so mirroring is restored while the bulk-change flag is still held.
    const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
    const MirroringSuspended mirroring(mStripPersist);
    const bool varGroups = mConfiguration.GetValue().IsVarGroups();
    // An aux-like copy: sends of one bus onto another, groups as the sends after the auxes.
    const auto copySends = [&](bool inMain, int32_t inSrcSend)
    {
        // An aux destination is used as the send number directly. A group destination exists as a
        // send only with variable groups, where group index 3 becomes send 19. A return in here
        // leaves just the lambda, and the switch then finishes normally.
        int32_t dstSend = inDstIndex;
        if (inDstType == kMixGroup)
        {
            if (!varGroups)
                return (void)RefuseMixOperation("this->mConfiguration().IsVarGroups()", __LINE__);
            if (!IsGroupIndex(inDstIndex))
                return (void)RefuseMixOperation(
                    "inDstMixIndex >= 0 && inDstMixIndex < cMaxNumberGroupOutputStrips", __LINE__);
            dstSend = kFirstVarGroupSend + inDstIndex;
        }
        else if (inDstType != kCopyMixAux)
            return (void)RefuseMixOperation("inDstMixType == eStripType_Output_Group", __LINE__);
        // A main bus isn't a send, so it needs its own copy operation. Both operations write to
        // the same kind of destination send.
        if (inMain)
            CopyMainBusToAuxSendBus(inSrcSend, dstSend);
        else
            CopyAuxSendBus(inSrcSend, dstSend);
    };
    switch (inSrcType)
    {
    case kCopyMixAux:
        copySends(false, inSrcIndex);
        break;
    case kMixGroup:
        if (!IsGroupIndex(inSrcIndex))
        {
            RefuseMixOperation("inSrcMixIndex >= 0 && inSrcMixIndex < cMaxNumberGroupOutputStrips",
                               __LINE__);
            break;
        }
        // The same group index leads to different storage. With variable groups, source group 2 is
        // read as send 18 and may go to an aux or a group. With fixed groups only the assign flags
        // exist, and they can go to another group only.
        if (varGroups)
            copySends(false, kFirstVarGroupSend + inSrcIndex);
        else
            CopyGroupAssigns(inSrcIndex, inDstType, inDstIndex);
        break;
    case kMixMatrix:
    case kMixZK:
        CopyMatrixSources(inSrcType == kMixMatrix, inSrcIndex, inDstType, inDstIndex);
        break;
    case kMixMain:
        copySends(true, inSrcIndex);
        break;
    default:
        RefuseMixOperation("false", __LINE__);
        break;
    }
}

// Copies a fixed group's assigns on each input strip. All checks come before the first request, so
// a refused copy changes no strip. An aux destination is refused because a fixed group has no send
// levels to give it.
void DM_ServerConsole::CopyGroupAssigns(int32_t inSrc, int32_t inDstType, int32_t inDst)
{
    if (inDstType == kCopyMixAux)
        return (void)RefuseMixOperation("this->mConfiguration().IsVarGroups()", __LINE__);
    if (inDstType != kMixGroup)
        return (void)RefuseMixOperation("inDstMixType == eStripType_Output_Group", __LINE__);
    if (!IsGroupIndex(inDst))
        return (void)RefuseMixOperation(
            "inDstMixIndex >= 0 && inDstMixIndex < cMaxNumberGroupOutputStrips", __LINE__);
    if (inSrc == inDst)
        return (void)RefuseMixOperation("inSrcMixIndex != inDstMixIndex", __LINE__);
    const int32_t busMode = mConfiguration.GetValue().mBusConfigMode;
    ForEachInputStripOfMix(
        *this,
        [&](DM_InputStrip& inStrip)
        {
            // In bus mode 1 the link flag is held per pair of groups, so groups 4 and 5 both use
            // entry 2. In mode 0 the stereo flag is held per group. Other modes copy the assign
            // alone.
            DM_BusAssigns& assigns = inStrip.mBusAssigns;
            if (busMode == 1)
                assigns.mIsLinked[inDst / 2].RequestSetValue(
                    assigns.mIsLinked[inSrc / 2].GetValue());
            else if (busMode == 0)
                assigns.mIsStereo[inDst].RequestSetValue(assigns.mIsStereo[inSrc].GetValue());
            assigns.mIsAssigned[inDst].RequestSetValue(assigns.mIsAssigned[inSrc].GetValue());
        });
}

// Copies the source list of one matrix or ZK master onto another of the same kind. Mixed kinds are
// refused, as their index ranges are checked against different limits.
void DM_ServerConsole::CopyMatrixSources(bool inMatrix, int32_t inSrc, int32_t inDstType,
                                         int32_t inDst)
{
    const int32_t kind = inMatrix ? kMixMatrix : kMixZK;
    if (inDstType != kind)
        return (void)RefuseMixOperation("false", __LINE__);
    const int32_t count = inMatrix ? cMaxNumberMatrixOutputStrips : cMaxNumberZKOutputStrips;
    if (!(inSrc >= 0 && inSrc < count))
        return (void)RefuseMixOperation(
            inMatrix ? "inSrcMixIndex >= 0 && inSrcMixIndex < cMaxNumberMatrixOutputStrips"
                     : "inSrcMixIndex >= 0 && inSrcMixIndex < cMaxNumberZKOutputStrips",
            __LINE__);
    if (!(inDst >= 0 && inDst < count))
        return (void)RefuseMixOperation(
            inMatrix ? "inDstMixIndex >= 0 && inDstMixIndex < cMaxNumberMatrixOutputStrips"
                     : "inDstMixIndex >= 0 && inDstMixIndex < cMaxNumberZKOutputStrips",
            __LINE__);
    if (inSrc == inDst)
        return (void)RefuseMixOperation("inSrcMixIndex != inDstMixIndex", __LINE__);
    const DM_StripType srcType(static_cast<EStripType>(kind), inSrc);
    const DM_StripType dstType(static_cast<EStripType>(kind), inDst);
    // Both kinds are handled as DM_MatrixMasterStrip, so the casts rely on the kind chosen above.
    // The indexes are already in range here, and a null strip still ends the copy before any
    // request.
    auto* from = static_cast<DM_MatrixMasterStrip*>(GetStrip(srcType));
    auto* to = static_cast<DM_MatrixMasterStrip*>(GetStrip(dstType));
    if (!Cmn_VERIFY(from && to))
        return;
    // A matrix pan means something only between halves of linked pairs.
    DM_StripType partner;
    bool firstSide = false;
    // Both strips must have a linked partner for the pan to carry over. The lookups are made for
    // their result only, so the partner and side they fill in go unused. For ZK mixes the test is
    // true at once and no lookup runs.
    const bool pansCarry = !inMatrix || (GetLinkedPartnerStrip(srcType, partner, firstSide) &&
                                         GetLinkedPartnerStrip(dstType, partner, firstSide));
    for (int32_t source = 0; source < cNumberMatrixSends; ++source)
    {
        const DM_MatrixSend& send = from->mSends[source];
        DM_MatrixSend& copy = to->mSends[source];
        copy.mIsOn.RequestSetValue(send.mIsOn.GetValue());
        copy.mLevel.RequestSetValue(send.mLevel.GetValue());
        copy.mSource.RequestSetValue(send.mSource.GetValue());
        // Without links on both sides the destination gets pan 0, so it doesn't keep a pan from
        // its earlier sources.
        copy.mPan.RequestSetValue(pansCarry ? send.mPan.GetValue() : 0);
        if (inMatrix)
            copy.mLevel.RequestSetValue(send.mLevel.GetValue());
    }
    for (int32_t flag = 0; flag < cNumberMatrixSourceFlags; ++flag)
        to->mSourceFlags[flag].RequestSetValue(from->mSourceFlags[flag].GetValue());
}

// Clears what feeds a mix. The mix's own index is checked against the limit for its type before
// any strip or send is reached.
void DM_ServerConsole::ClearMix(DM_StripType inMix)
{
    const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
    const int32_t stripIndex = inMix.GetIndex();
    // Gives true for a usable index and otherwise reports the caller's expression. The short
    // circuit keeps a good index from being reported.
    const auto inRange = [&](int32_t inCount, const char* inExpression)
    {
        return (stripIndex >= 0 && stripIndex < inCount) ||
               RefuseMixOperation(inExpression, __LINE__);
    };
    switch (inMix.GetType())
    {
    case eStripType_Output_Aux:
        if (inRange(cMaxNumberAuxOutputStrips,
                    "stripIndex >= 0 && stripIndex < cMaxNumberAuxOutputStrips"))
            ClearAuxSendBus(stripIndex);
        break;
    case eStripType_Output_Group:
        if (!inRange(cMaxNumberGroupOutputStrips,
                     "stripIndex >= 0 && stripIndex < cMaxNumberGroupOutputStrips"))
            break;
        // Variable group 3 is cleared as send 19. A fixed group loses its assigns on the input
        // strips, while the stereo and link flags stay as they were.
        if (mConfiguration.GetValue().IsVarGroups())
            ClearAuxSendBus(kFirstVarGroupSend + stripIndex);
        else
            ForEachInputStripOfMix(
                *this, [&](DM_InputStrip& inStrip)
                { inStrip.mBusAssigns.mIsAssigned[stripIndex].RequestSetValue(false); });
        break;
    case eStripType_Output_Matrix:
    case eStripType_Output_ZK:
    {
        const bool matrix = inMix.GetType() == eStripType_Output_Matrix;
        if (!inRange(matrix ? cMaxNumberMatrixOutputStrips : cMaxNumberZKOutputStrips,
                     matrix ? "stripIndex >= 0 && stripIndex < cMaxNumberMatrixOutputStrips"
                            : "stripIndex >= 0 && stripIndex < cMaxNumberZKOutputStrips"))
            break;
        auto* strip = static_cast<DM_MatrixMasterStrip*>(GetStrip(inMix));
        // The user source is requested separately, back to a default DM_ExternalSource, after the
        // sources are reset.
        strip->ResetSources(false);
        strip->mUserSource.RequestSetValue(DM_ExternalSource());
        break;
    }
    case eStripType_Output_LCR:
    {
        if (!(stripIndex >= 0 && stripIndex <= kClearMainCentreMono))
        {
            RefuseMixOperation("stripIndex == eMainBus_Left || stripIndex == eMainBus_Right || "
                               "stripIndex == eMainBus_CenterMono",
                               __LINE__);
            break;
        }
        // Left and right are one stereo bus.
        const bool centre = stripIndex == kClearMainCentreMono;
        // Takes the common audio strip type because both input strips and group masters can feed
        // the main buses. Left and right share one flag, so clearing index 0 or 1 removes a strip
        // from both sides.
        const auto unassign = [centre](DM_AudioStrip& inStrip)
        {
            (centre ? inStrip.mCMonoBusIsAssigned : inStrip.mLRBusIsAssigned)
                .RequestSetValue(false);
        };
        ForEachInputStripOfMix(*this, unassign);
        for (DM_GroupMasterStrip& group : mStrips.mGroupStrips)
            unassign(group);
        break;
    }
    case eStripType_VCA:
        if (!inRange(cMaxNumberVCAStrips, "stripIndex >= 0 && stripIndex < cMaxNumberVCAStrips"))
            break;
        ForEachAudioStrip(*this,
                          [&](DM_AudioStrip& inStrip)
                          {
                              // The mask holds the strip's membership of all VCAs, so it's read,
                              // changed in one bit and written back whole. Requesting a fresh mask
                              // would drop the other memberships.
                              auto mask = inStrip.mVCAMembership.GetValue();
                              mask.Set(stripIndex, false);
                              inStrip.mVCAMembership.RequestSetValue(mask);
                          });
        break;
    default:
        RefuseMixOperation("false", __LINE__);
        break;
    }
}

// Makes the destination VCA's members match the source's. It returns true once at least one strip
// has been visited, even if no membership differed.
bool DM_ServerConsole::CopyVCAMembers(int32_t inSrc, int32_t inDst)
{
    if (!(inSrc >= 0 && inSrc < cMaxNumberVCAStrips && inDst >= 0 && inDst < cMaxNumberVCAStrips &&
          inSrc != inDst))
        return RefuseMixOperation("inSrcVCAIndex >= 0 && inSrcVCAIndex < cMaxNumberVCAStrips && "
                                  "inDstVCAIndex >= 0 && inDstVCAIndex < cMaxNumberVCAStrips && "
                                  "inSrcVCAIndex != inDstVCAIndex",
                                  __LINE__);
    bool any = false;
    ForEachAudioStrip(*this,
                      [&](DM_AudioStrip& inStrip)
                      {
                          auto mask = inStrip.mVCAMembership.GetValue();
                          // The bit is copied both ways, so this replaces and doesn't merge.
                          // Copying VCA 1 to VCA 4 adds strips that are in 1 and removes from 4
                          // those that aren't.
                          mask.Set(inDst, mask.IsSet(inSrc));
                          inStrip.mVCAMembership.RequestSetValue(mask);
                          any = true;
                      });
    return any;
}

// Copies to every selected VCA in one pass over the strips, with one mask request per strip
// however many VCAs are selected. With none selected it still succeeds and the masks keep their
// values.
bool DM_ServerConsole::CopyVCAMembersToSelectedVCAs(int32_t inSrc)
{
    if (!(inSrc >= 0 && inSrc < cMaxNumberVCAStrips))
        return RefuseMixOperation("inSrcVCAIndex >= 0 && inSrcVCAIndex < cMaxNumberVCAStrips",
                                  __LINE__);
    ForEachAudioStrip(*this,
                      [&](DM_AudioStrip& inStrip)
                      {
                          auto mask = inStrip.mVCAMembership.GetValue();
                          // The source is passed over even when selected. Its bit isn't written in
                          // this loop, so every destination copies the same value.
                          for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
                              if (vca != inSrc && mStrips.mVCAStrips[vca].mIsSelected.GetValue())
                                  mask.Set(vca, mask.IsSet(inSrc));
                          inStrip.mVCAMembership.RequestSetValue(mask);
                      });
    return true;
}

// Makes the group's members equal to the current strip selection. It works only while the select
// buttons are in the mute group assign mode; in other modes the selection isn't meant as a member
// list.
bool DM_ServerConsole::AssignSelectedStripsToMuteGroup(int32_t inGroup)
{
    if (!(inGroup >= 0 && inGroup < cMaxNumberMuteGroups))
        return RefuseMixOperation(
            "inMuteGroupIndex >= 0 && inMuteGroupIndex < cMaxNumberMuteGroups", __LINE__);
    if (mSelectButtonMode.GetValue() != eSelectButtonMode_MultiAssignToMuteGroup)
        return RefuseMixOperation(
            "mSelectButtonMode.GetValue() == eSelectButtonMode_MultiAssignToMuteGroup", __LINE__);
    ForEachAudioStrip(*this,
                      [&](DM_AudioStrip& inStrip)
                      {
                          auto mask = inStrip.mMuteGroups.GetValue();
                          const auto before = mask;
                          // An unselected strip has its bit cleared, so it leaves the group. If
                          // strips 1 and 2 are members and 2 and 3 are selected, 1 leaves, 3 joins
                          // and 2 stays.
                          mask.Set(inGroup, inStrip.mIsSelected.GetValue());
                          // Strips whose mask comes out the same get no request, so only real
                          // changes of membership are sent.
                          if (!(mask == before))
                              inStrip.mMuteGroups.RequestSetValue(mask);
                      });
    return true;
}
