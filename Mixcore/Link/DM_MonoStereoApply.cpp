/*
 * Moves the mic/line strips to new DSP channels when their stereo switches call for another
 * layout. One DM_MonoStereoManager carries the old layout, read from the images, and the new one,
 * assigned from the console's switches, through a fixed series of steps. Channels are released
 * first, then the differences are written, and last the behaviours of the moved strips run again,
 * so that unchanged settings reach their new channels. The switches themselves only raise a flag;
 * the whole layout is worked out in ApplyMonoStereo.
 */
#include "Mixcore/Link/DM_MonoStereoApply.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/CStripLinkHelper.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_MonoStereoManager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include <algorithm>

namespace
{
// The word of a channel DSP's input map that names the strip feeding DSP channel inChannel.
constexpr uint32_t kNoStrip = 112;

// Each channel DSP's image maps eight channels, one 24-bit word apiece: channel 19 is word 3 of
// the third DSP, at bit 72.
uint32_t InputMapWord(int32_t inChannel)
{
    return CME_ImageAddress(eCME_Image_Channel + uint32_t(inChannel / 8),
                            24 * uint32_t(inChannel % 8));
}

uint32_t StereoBit(int32_t inStrip)
{
    return CME_ImageAddress(eCME_Image_MasterMain, CME_ChannelBlockBase(inStrip));
}

// The layout checks report in the manager's own terms.
bool Check(bool inCondition, const char* inText)
{
    // A failed check is reported and the pass goes on; the result lets a caller skip the strip
    // where its value could not be used as an index.
    if (!inCondition)
        Cmn_Assert::FailedVerify(inText, __FILE__, __LINE__);
    return inCondition;
}

// Step 1: the layout the images hold, with the reports of a layout that cannot be.
void ReadOldLayout(DM_MonoStereoManager& ioManager)
{
    const auto count = int32_t(ioManager.mNumStrips);
    std::fill(ioManager.mOldChanUsage, ioManager.mOldChanUsage + count, -1);
    for (int32_t i = 0; i < count; ++i)
    {
        ioManager.mOldIsStereo[i] = CME_ImageTypes::ReadImageField(StereoBit(i), 1, true, false);
        const int32_t leftChan = CME_ReadPhysicalIndex(CME_ChannelBlockBase(i));
        ioManager.mOldLeftChan[i] = leftChan;
        if (leftChan < 0)
            continue;
        if (!Check(uint32_t(leftChan) < ioManager.mNumStrips, "UInt32(leftChan) < mNumStrips"))
            continue;
        // Two strips on one channel are reported, but the later one still takes the entry.
        Check(ioManager.mOldChanUsage[leftChan] == -1, "mOldChanUsage[leftChan] == -1");
        ioManager.mOldChanUsage[leftChan] = i;
        const int32_t rightChan = leftChan + 1;
        // A stereo strip also occupies the next channel; the bound keeps a strip on the last
        // channel from marking an entry past the count.
        if (ioManager.mOldIsStereo[i] && rightChan < count)
        {
            Check(ioManager.mOldChanUsage[rightChan] == -1, "mOldChanUsage[rightChan] == -1");
            ioManager.mOldChanUsage[rightChan] = i;
        }
    }
}

// Step 4: a strip that loses its place gives its channels back.
void ReleaseLostChannels(const DM_MonoStereoManager& inManager)
{
    for (int32_t i = 0; i < int32_t(inManager.mNumStrips); ++i)
    {
        const int32_t old = inManager.mOldLeftChan[i];
        // HasChans speaks of the new layout, so this passes over strips that had no channel before
        // and strips that still have one now.
        if (old < 0 || inManager.HasChans(i))
            continue;
        CME_ImageTypes::WriteImageField(InputMapWord(old), 24, false, kNoStrip);
        if (inManager.mOldIsStereo[i])
            CME_ImageTypes::WriteImageField(InputMapWord(old + 1), 24, false, kNoStrip);
        // All ones is -1 in a 24-bit field, the negative index by which a later ReadOldLayout
        // knows a strip without a channel.
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_ChannelBlockBase(i)), 24,
                                        false, 0xFFFFFFFF);
    }
}

// Step 6: what changed, written; a strip that keeps its flag and its place costs nothing.
void WriteNewLayout(const DM_MonoStereoManager& inManager)
{
    for (int32_t r = 0; r < int32_t(inManager.mNumStrips); ++r)
    {
        if (!inManager.IsChanged(r))
            continue;
        // The flag is written before the test for a channel, so that a strip left without one
        // still has its new stereo state in the image.
        if (inManager.mNewIsStereo[r] != inManager.mOldIsStereo[r])
            CME_ImageTypes::WriteImageField(StereoBit(r), 1, false, inManager.mNewIsStereo[r]);
        const int32_t n = inManager.mNewLeftChan[r];
        if (n < 0)
            continue;
        if (n != inManager.mOldLeftChan[r])
            CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_ChannelBlockBase(r)), 24,
                                            false, uint32_t(n));
        // The map words are written even when the left channel stays. If strip 5 on channel 8
        // turns stereo in place, its index word is left alone, but word 9 must now name strip 5 as
        // word 8 does.
        CME_ImageTypes::WriteImageField(InputMapWord(n), 24, false, uint32_t(r));
        if (inManager.mNewIsStereo[r])
            CME_ImageTypes::WriteImageField(InputMapWord(n + 1), 24, false, uint32_t(r));
    }
}

// Steps 5 and 7: the moved channels' insert chains, which read the physical index in place (the
// first run with the old layout, the second with the new one).
void RefreshMovedInserts(DM_SharedConsole& ioConsole, const DM_MonoStereoManager& inManager)
{
    // Strips without a channel in the new layout are passed over in both runs.
    for (int32_t i = 0; i < int32_t(inManager.mNumStrips); ++i)
        if (inManager.IsChanged(i) && inManager.HasChans(i))
            GetStripLinkHelper(ioConsole.mStrips.mMicLineStrips[i]).UpdateInserts();
}

// The casts bring properties of different value types to one pointer type, which the braced list
// needs for its elements.
void RerunSidechain(DM_SidechainFilters& ioSidechain)
{
    for (DM_PropertyBase* property : {static_cast<DM_PropertyBase*>(&ioSidechain.mHPFIsIn),
                                      static_cast<DM_PropertyBase*>(&ioSidechain.mHPFFrequency),
                                      static_cast<DM_PropertyBase*>(&ioSidechain.mLPFIsIn),
                                      static_cast<DM_PropertyBase*>(&ioSidechain.mLPFFrequency),
                                      static_cast<DM_PropertyBase*>(&ioSidechain.mKeyIsIn),
                                      static_cast<DM_PropertyBase*>(&ioSidechain.mKeySource)})
        property->NotifyBehaviors();
}

// Step 8: the moved channels' processing written into their new DSP channels, one section at a
// time over all of them: high-pass filters, then EQs, then dynamics.
void RerunMovedProcessing(DM_SharedConsole& ioConsole, const DM_MonoStereoManager& inManager)
{
    // NotifyBehaviors runs the behaviours although no value has changed: the settings are the
    // same, only the channel they belong in is new. This has to follow WriteNewLayout, or they
    // would go by the old place. Strips without a channel have nowhere to write and are skipped.
    const auto eachMoved = [&](auto inRerun)
    {
        for (int32_t i = 0; i < int32_t(inManager.mNumStrips); ++i)
            if (inManager.IsChanged(i) && inManager.HasChans(i))
                inRerun(ioConsole.mStrips.mMicLineStrips[i]);
    };
    eachMoved(
        [](DM_MicLineInputStrip& ioStrip)
        {
            ioStrip.mHPF.mIsIn.NotifyBehaviors();
            ioStrip.mHPF.mFrequency.NotifyBehaviors();
        });
    eachMoved(
        [](DM_MicLineInputStrip& ioStrip)
        {
            ioStrip.mEQIsAnalog.NotifyBehaviors();
            ioStrip.mEQIsIn.NotifyBehaviors();
            for (DM_EQBand& band : ioStrip.mEQBands)
            {
                band.mFrequency.NotifyBehaviors();
                band.mGain.NotifyBehaviors();
                band.mQ.NotifyBehaviors();
            }
        });
    eachMoved(
        [](DM_MicLineInputStrip& ioStrip)
        {
            ioStrip.mCompLim.mIsIn.NotifyBehaviors();
            RerunSidechain(ioStrip.mCompLim.mSidechain);
            ioStrip.mExpGate.mIsIn.NotifyBehaviors();
            RerunSidechain(ioStrip.mExpGate.mSidechain);
        });
}

// Step 9: the behaviours that route by a strip's place.
void RerunPlaceFollowers(DM_SharedConsole& ioConsole)
{
    ioConsole.mLastInputTarget.NotifyBehaviors();
    ioConsole.mLastOutputTarget.NotifyBehaviors();
    ioConsole.mOutputAssignments.NotifyBehaviors();
    // The personal-monitor strips are matrix strips too, so one cast serves both types.
    for (EStripType type : {eStripType_Output_Matrix, eStripType_Output_ZK})
        for (int32_t i = 0; i < 8; ++i)
            static_cast<DM_MatrixMasterStrip&>(*ioConsole.GetStrip(DM_StripType(type, i)))
                .mUserSource.NotifyBehaviors();
    for (DM_RackSlot& slot : ioConsole.mRackSlots)
        slot.mExternalSource.NotifyBehaviors();
}

// The flag need not say which strip changed, since ApplyMonoStereo reads the old layout and all
// the switches anew. Several switches thrown together can thus share one pass.
class DM_StereoSwitchWatch final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override { gMonoStereoDirty = true; }
};
} // namespace

void ApplyMonoStereo(DM_SharedConsole& ioConsole, int32_t inNumberChannels)
{
    DM_MonoStereoManager manager(inNumberChannels);
    ReadOldLayout(manager);
    // The new flags must be complete before AssignChans, because a stereo strip needs two
    // neighbouring channels and so affects where others fit.
    for (int32_t i = 0; i < int32_t(manager.mNumStrips); ++i)
        manager.mNewIsStereo[i] = ioConsole.GetStrip(DM_StripType(eStripType_Input_MicLine, i))
                                      ->mIsStereo.GetOnlineValue();
    manager.AssignChans();
    // Releasing comes before WriteNewLayout, since a freed channel may go to another strip at
    // once; clearing its map word afterwards would cut off the new owner.
    ReleaseLostChannels(manager);
    // The two identical calls differ only in the layout the images hold, so WriteNewLayout must
    // stay between them.
    RefreshMovedInserts(ioConsole, manager);
    WriteNewLayout(manager);
    RefreshMovedInserts(ioConsole, manager);
    RerunMovedProcessing(ioConsole, manager);
    RerunPlaceFollowers(ioConsole);
}

void WatchStereoSwitches(DM_SharedConsole& ioConsole, int32_t inNumberChannels)
{
    // A negative count installs nothing and a large one stops at the manager's limit. Each strip
    // gets a watch of its own, because the online chain it joins deletes it.
    for (int32_t i = 0; i < std::clamp(inNumberChannels, 0, DM_MonoStereoManager::cMaxNumberStrips);
         ++i)
        ioConsole.mStrips.mMicLineStrips[i].mIsStereo.AddOnlineValueChangedBehavior(
            new DM_StereoSwitchWatch);
}
