/*
 * Holds the behaviour shared by all strips: start values, reset, VCA membership and its effects,
 * insert delay, output walks and display texts. Strips reach each other and the hardware through
 * the one console pointer, and most queries fall back to a neutral answer while it is null. VCA
 * mute and VCA level are worked out on demand from the strip's membership mask, whereas VCA solo
 * is cached in mIsSoloedByVCA and must be refreshed through UpdateSoloedByVCA when a membership or
 * a VCA's solo changes.
 */
#include "Mixcore/Public/Strips/DM_Strip.h"

#include "LSCmn/Cmn_Assert.h"

DM_IF_StripConsole* DM_IF_StripConsole::sConsole = nullptr;

namespace
{
constexpr int32_t kVCACutLevel = -600; // -60.0 dB
constexpr int32_t kHWInsertFeatureRow = 20;
constexpr int32_t kAnalogHWInsertDelay = 42;
constexpr int32_t kDigitalHWInsertDelay = 95;
constexpr int32_t kPlugInInsertDelay = 2;
constexpr int32_t kAnyInsertDelay = 3;

DM_VCAStrip* GetVCA(int32_t inIndex)
{
    if (DM_IF_StripConsole::sConsole == nullptr)
        return nullptr;
    // The cast relies on the console giving a VCA strip for a VCA type, which DM_ConsoleStrips
    // does for an index within range.
    return static_cast<DM_VCAStrip*>(
        DM_IF_StripConsole::sConsole->GetStrip(DM_StripType(eStripType_VCA, inIndex)));
}

// Calls inVisit with each VCA (and its number 1..8) whose bit is set in inMembership.
template <class F> void ForEachVCA(Cmn_SimpleBitMask<8, unsigned char> inMembership, F inVisit)
{
    // Bit 0 stands for VCA 1, so mask 0b101 visits VCAs 1 and 3. Without a console GetVCA gives
    // null and nothing is visited.
    for (int32_t vca = 0; vca < cMaxNumberVCAStrips; ++vca)
        if (inMembership.IsSet(vca))
            if (DM_VCAStrip* strip = GetVCA(vca))
                inVisit(*strip, vca + 1);
}

void VisitOutputsOf(DM_OutputUser inUser, const DM_AudioStrip::OutputVisitor& inVisitor)
{
    // The console is used without a check here, so callers test the pointer first. The cursor
    // starts at 0 and carries the walk's position from one GetNextOutput call to the next.
    const DM_OutputAssignments assignments = DM_IF_StripConsole::sConsole->GetOutputAssignments();
    int32_t cursor = 0;
    DM_PatchBayIO output;
    while (assignments.GetNextOutput(cursor, inUser, output))
        inVisitor(output);
}

bool IsStageIO(DM_PatchBayIO inPatch)
{
    return inPatch.GetType() == ePatchBayType_Stage1 || inPatch.GetType() == ePatchBayType_Stage2;
}
} // namespace

// DM_Strip

DM_Strip::DM_Strip(EStripType inType) : mStripType(inType, sStripCounter++)
{
    mResetRequest.SetAlwaysPublish(true);
    mSelectionRequest.SetAlwaysPublish(true);
    mSoloRequest.SetAlwaysPublish(true);

    mIsStereo.SetStoredValue(false);
    mIsSelected.SetStoredValue(false);
    mIsSoloed.SetStoredValue(false);
    mIsSoloSafe.SetStoredValue(false);
    mIsAutoIsolated.SetStoredValue(false);
    mExplicitMute.SetStoredValue(true);
    mIsMuted.SetStoredValue(false);
    mFader.SetStoredValue(0);
    mSkipMultiEdit.SetStoredValue(false);
}

void DM_Strip::Reset(bool inKeepLevels)
{
    mIsMuted.RequestSetValue(false);
    // mIsSoloed is not written directly; the solo change goes out as a default DM_SoloRequest.
    mSoloRequest.RequestSetValue(DM_SoloRequest{});
    mIsAutoIsolated.RequestSetValue(false);
    if (!inKeepLevels)
        DM_RequestDefault(mFader);
}

// DM_VCAStrip

DM_VCAStrip::DM_VCAStrip() : DM_Strip(eStripType_VCA) {}

void DM_VCAStrip::SetVCAMember(bool inAdd, DM_AudioStrip* inAudioStrip)
{
    if (!Cmn_VERIFY(inAudioStrip))
        return;
    if (inAdd)
        mMembers.insert(inAudioStrip);
    else
        mMembers.erase(inAudioStrip);
    // The member works out its solo from its own membership mask, not from mMembers, so the mask's
    // online value must already show the change when this is called.
    inAudioStrip->UpdateSoloedByVCA(true);
}

void DM_VCAStrip::UpdateMembersVCASolo()
{
    // Each member reads mIsSoloed of its VCAs again, so the VCA's new solo value has to be in
    // place before this call.
    for (DM_AudioStrip* member : mMembers)
        member->UpdateSoloedByVCA();
}

// DM_AudioStrip

DM_AudioStrip::DM_AudioStrip(EStripType inType) : DM_Strip(inType)
{
    mDirectOutLevel.ClearCallbackFlag();
    mInsertDelay.ClearCallbackFlag();

    mLRBusIsAssigned.SetStoredValue(false);
    mCMonoBusIsAssigned.SetStoredValue(false);
    mPhaseIsInverted.SetStoredValue(false);
    mDirectOutIsOn.SetStoredValue(false);
    mDirectOutLevel.SetStoredValue(0);
    mSWInsertLastAccessed.SetStoredValue(static_cast<EInsertSlot>(1));
    mHWInsertIsOn.SetStoredValue(false);
    mMapCompOverGatePlugIn.SetStoredValue(true);
    mInsertDelay.SetStoredValue(0);
    mIsSoloedByVCA.SetStoredValue(false);
    // Four groups of four, consulted when a plug-in is mapped onto the surface's EQ section.
    for (int32_t i = 0; i < cNumberEQControlTypes; ++i)
        mEQControlTypes[i].SetStoredValue(static_cast<EEQControlType>((i / 4) % 2 == 0 ? 1 : 2));
    for (DM_Property<DM_PatchBayIO>& patch : mHWInsertPatch)
        patch.SetStoredValue(DM_PatchBayIO());
    for (int32_t i = 0; i < cNumberSWInserts; ++i)
    {
        mSWInsertSet[i].SetStoredValue(0);
        mSWInsert[i].SetStoredValue(0);
    }
}

void DM_AudioStrip::Reset(bool inKeepLevels)
{
    DM_Strip::Reset(inKeepLevels);
    DM_RequestDefault(mMainPan);
    DM_RequestDefault(mMainPanWidth);
    mLRBusIsAssigned.RequestSetValue(false);
    mCMonoBusIsAssigned.RequestSetValue(false);
    mPhaseIsInverted.RequestSetValue(false);
    mDelay.mIsIn.RequestSetValue(false);
    DM_RequestDefault(mDelay.mTime);
    mDirectOutIsOn.RequestSetValue(false);
    DM_RequestDefault(mDirectOutPickOffPoint);
    DM_RequestDefault(mDirectOutLevel);
    mHWInsertIsOn.RequestSetValue(false);
    DM_RequestDefault(mHWInsertPosition);
    mMuteGroups.RequestSetValue({});
    mVCAMembership.RequestSetValue({});
    mExplicitMute.RequestSetValue(true);
    for (DM_Property<DM_PatchBayIO>& patch : mHWInsertPatch)
        patch.RequestSetValue(DM_PatchBayIO());
    // Only mSWInsertSet is cleared here; mSWInsert, which the delay and rack position queries
    // read, is not written.
    for (DM_Property<int32_t>& slot : mSWInsertSet)
        slot.RequestSetValue(0);
    mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(1));

    // Direct outputs only. DM_AudioMasterStrip::Reset removes the main outputs of a master.
    if (!inKeepLevels)
        RemoveOutputs(true);
}

void DM_AudioStrip::RemoveOutputs(bool inDirectOut)
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return;
    // The left side is always handled; the right side exists only on a stereo strip.
    console->RemoveStripOutputs(mStripType, eSide_Left, inDirectOut);
    if (mIsStereo.GetValue())
        console->RemoveStripOutputs(mStripType, eSide_Right, inDirectOut);
}

bool DM_AudioStrip::IsImplicitlyMuted() const
{
    const EPreviewMode previewMode = DM_PropertyBase::GetPreviewMode();
    // With mExplicitMute off, neither mute groups nor VCAs can mute the strip, except in preview
    // mode, where the switch is ignored.
    if (!mExplicitMute.GetValue() && previewMode != ePreviewMode_Preview)
        return false;

    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    // Mute groups count only with preview off and without lockout. One shared bit is enough: strip
    // groups 0b0101 against active groups 0b0100 mute the strip.
    if (previewMode == ePreviewMode_Off && console != nullptr && !console->IsMuteGroupLockoutOn() &&
        (mMuteGroups.GetValue().mBits & console->GetActiveMuteGroups()) != 0)
        return true;

    bool mutedByVCA = false;
    ForEachVCA(mVCAMembership.GetValue(),
               [&](DM_VCAStrip& inVCA, int32_t) { mutedByVCA |= inVCA.mIsMuted.GetValue(); });
    return mutedByVCA;
}

int32_t DM_AudioStrip::GetVCACut() const
{
    const Cmn_SimpleBitMask<8, unsigned char> membership = mVCAMembership.GetValue();
    if (membership.mBits == 0)
        return 0;
    // The members' faders are summed in tenths of a decibel. Two VCAs at -350 and -250 reach -600
    // and give -1, for several; at -350 and -240 the sum is -590 and the result is 0. VCA 3 alone
    // at -610 gives 3.
    int32_t sum = 0;
    int32_t count = 0;
    int32_t number = 0;
    ForEachVCA(membership,
               [&](DM_VCAStrip& inVCA, int32_t inNumber)
               {
                   sum += inVCA.mFader.GetValue();
                   ++count;
                   number = inNumber;
               });
    // The count can be 0 despite a non-empty mask, when no VCA strip could be fetched.
    if (count == 0 || sum > kVCACutLevel)
        return 0;
    return count == 1 ? number : -1;
}

int32_t DM_AudioStrip::GetInsertsDelay() const
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    // Sums the samples of the hardware insert and of each active plug-in, then adds a fixed 3 once
    // if anything counted. An analog hardware insert with one plug-in of 10 samples gives 42 + 10
    // + 2 + 3 = 57.
    int32_t delay = 0;
    bool counted = false;

    if (mHWInsertIsOn.GetValue() && console != nullptr &&
        console->IsFeatureAvailable(kHWInsertFeatureRow))
    {
        // The left patch decides between the analog and digital delay; the right one is consulted
        // only on a stereo strip whose left is empty. The two sides are never added together.
        DM_PatchBayIO hwInsert = mHWInsertPatch[eSide_Left].GetValue();
        if (hwInsert.IsNone() && mIsStereo.GetValue())
            hwInsert = mHWInsertPatch[eSide_Right].GetValue();
        // Stage I/O cannot carry an insert; such a patch is reported and left out.
        if (!hwInsert.IsNone() &&
            (!IsStageIO(hwInsert) ||
             Cmn_Assert::FailedVerify("!hwInsert.IsStageIO()", __FILE__, __LINE__)))
        {
            delay += hwInsert.IsAnalog() ? kAnalogHWInsertDelay : kDigitalHWInsertDelay;
            counted = true;
        }
    }

    // The second side of a linked pair runs the inserts of its first side.
    const DM_AudioStrip* inserts = this;
    DM_StripType buddyStripType;
    bool isFirstSide = true;
    // Only the software inserts move to the partner; the hardware insert above was read from this
    // strip. If the partner is not an audio master, inserts becomes null and the loop below adds
    // nothing.
    if (console != nullptr &&
        console->GetLinkedPartnerStrip(mStripType, buddyStripType, isFirstSide) && !isFirstSide)
    {
        DM_Strip* buddy = nullptr;
        if (Cmn_VERIFY(buddyStripType.IsAnAudioMaster()))
            buddy = console->GetStrip(buddyStripType);
        inserts = static_cast<const DM_AudioStrip*>(buddy);
    }
    for (int32_t i = 0; inserts != nullptr && i < cNumberSWInserts; ++i)
    {
        const int32_t rackPos = inserts->mSWInsert[i].GetValue();
        int32_t plugInDelay = 0;
        // An empty slot, or one for which the console reports no active plug-in delay, adds
        // neither samples nor the fixed part.
        if (rackPos > 0 && console->GetActivePlugInDelay(rackPos, plugInDelay))
        {
            delay += plugInDelay + kPlugInInsertDelay;
            counted = true;
        }
    }

    return counted ? delay + kAnyInsertDelay : delay;
}

int32_t DM_AudioStrip::GetSWInsertRackPos(int32_t inSlot) const
{
    // Slots are numbered from 1 and the array from 0. A slot out of range quietly gives 0, the
    // same answer as an empty one, while GetSWInsert reports it and returns null.
    if (inSlot < eInsertSlot_FirstSWInsert || inSlot > eInsertSlot_LastSWInsert)
        return 0;
    return mSWInsert[inSlot - 1].GetValue();
}

DM_Property<int32_t>* DM_AudioStrip::GetSWInsert(int32_t inSlot)
{
    const int32_t slot = inSlot;
    if (!Cmn_VERIFY(slot >= eInsertSlot_FirstSWInsert) ||
        !Cmn_VERIFY(slot <= eInsertSlot_LastSWInsert))
        return nullptr;
    return &mSWInsert[slot - 1];
}

void DM_AudioStrip::UpdateSoloedByVCA(bool inOnlineMembership)
{
    // SetVCAMember asks for the online membership. The solo switches of the VCAs are read by their
    // plain value in both cases.
    const Cmn_SimpleBitMask<8, unsigned char> membership =
        inOnlineMembership ? mVCAMembership.GetOnlineValue() : mVCAMembership.GetValue();
    bool soloed = false;
    ForEachVCA(membership,
               [&](DM_VCAStrip& inVCA, int32_t) { soloed |= inVCA.mIsSoloed.GetValue(); });
    mIsSoloedByVCA.RequestSetValue(soloed);
}

void DM_AudioStrip::VisitAssignedOutputs(bool inDirectOut, int32_t inSides,
                                         const OutputVisitor& inVisitor) const
{
    if (DM_IF_StripConsole::sConsole == nullptr)
        return;
    DM_OutputUser first;
    // For inSides, 1 means left only, 2 means right only and other values mean both. A user that
    // cannot be set up is skipped here, unlike in VisitOutputsOfSides.
    if (first.InitAsStripOutput(mStripType, eSide_Left, inDirectOut) && inSides != 2)
        VisitOutputsOf(first, inVisitor);
    DM_OutputUser second;
    if (inSides != 1 && mIsStereo.GetValue() &&
        second.InitAsStripOutput(mStripType, eSide_Right, inDirectOut))
        VisitOutputsOf(second, inVisitor);
}

void DM_AudioStrip::VisitDirectOutputs(const OutputVisitor& inVisitor) const
{
    VisitOutputsOfSides(true, inVisitor);
}

void DM_AudioStrip::VisitMainOutputs(const OutputVisitor& inVisitor) const
{
    VisitOutputsOfSides(false, inVisitor);
}

void DM_AudioStrip::VisitOutputsOfSides(bool inDirectOut, const OutputVisitor& inVisitor) const
{
    if (DM_IF_StripConsole::sConsole == nullptr)
        return;
    for (ESide side : {eSide_Left, eSide_Right})
    {
        if (side == eSide_Right && !mIsStereo.GetValue())
            break;
        // A user that is not valid is reported and left empty, and the walk still goes on.
        DM_OutputUser user;
        user.InitAsStripOutput(mStripType, side, inDirectOut);
        VisitOutputsOf(user, inVisitor);
    }
}

// Names and texts

Cmn_String DM_Strip::MakeDisplayName(const DM_Name<16>& inName, DM_StripType inStrip)
{
    // An empty name falls back to the short name of the strip type.
    const size_t length = inName.GetLength();
    if (length == 0)
        return inStrip.GetShortName();
    // A name that fills its 16 bytes has no terminator.
    Cmn_String name;
    name.Set(inName.mText, static_cast<int32_t>(length));
    return name;
}

Cmn_String DM_Strip::GetDisplayName(int32_t inMode) const
{
    return MakeDisplayName(inMode == 1 ? mName.GetOnlineValue() : mName.GetValue(), mStripType);
}

Cmn_String DM_Strip::GetDisplayNameWithDefault(bool inQuote) const
{
    const Cmn_String defaultName = GetDefaultName();
    const Cmn_String name = GetDisplayName();
    // A name equal to the default is shown once, without brackets; a strip called Vox whose
    // default is Ch 1 reads Vox (Ch 1).
    if (name == defaultName)
        return defaultName;
    Cmn_String text = name;
    if (inQuote)
        text.Quote('"');
    text += " (";
    text += defaultName;
    text += ")";
    return text;
}

Cmn_String DM_Strip::GetFaderText() const
{
    const int32_t cut = GetVCACut();
    // Has to be tested before the general case, which would otherwise print (VCA-1). A single VCA
    // shows its number, as in (VCA3), and only without a cut does the fader's own value appear.
    if (cut == -1)
        return Cmn_String("(VCA*)");
    if (cut != 0)
    {
        Cmn_String text;
        text.Printf("(VCA%d)", cut);
        return text;
    }
    return mFader.GetValueText(mFader.GetValue());
}

// Out of line: a strip destroys hundreds of properties.
DM_Strip::~DM_Strip() = default;
DM_VCAStrip::~DM_VCAStrip() = default;
DM_AudioStrip::~DM_AudioStrip() = default;
