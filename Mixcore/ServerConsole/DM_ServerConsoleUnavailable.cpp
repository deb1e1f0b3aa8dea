// A configuration with fewer strips than a show names: before the console runs with it, nothing
// may refer to the strips it lacks. Outputs, effect patches, snapshots and events drop what names
// them, and the strips go back to their defaults. And the input strip layout of an older show
// mapped onto this console's channel numbering.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>
#include <vector>

namespace
{
// The strips of a kind that a configuration has; the kinds it does not set come from the
// console's hardware as they do now.
int32_t CountStripsIn(const DM_ServerConsole& inConsole,
                      const CME_ConfigDescriptor& inConfiguration, EStripType inType)
{
    // A kind that falls to the default gives the same count on both sides of the caller's
    // comparison, so its strips never become unavailable; only microphone/line channels, FX
    // returns and auxes can differ.
    switch (inType)
    {
    case eStripType_Input_MicLine:
        return inConfiguration.mNumChannels;
    case eStripType_Input_FXReturn:
        return inConfiguration.mNumFXReturns;
    case eStripType_Output_Aux:
        return inConfiguration.GetNumberAuxes();
    default:
        return inConsole.GetNumberStrips(inType);
    }
}

// The strips being dropped, held twice: a set by linear index for quick lookups from outputs,
// patches and events, and a list for walking over them. Add keeps the two in step.
class UnavailableStrips
{
public:
    bool Names(DM_StripType inStrip) const
    {
        // A strip of type none is turned away before its linear index is used, so an empty
        // reference is never reported as unavailable.
        return inStrip.GetType() != eStripType_None &&
               mSet.Get(static_cast<uint32_t>(inStrip.GetLinearIndex()));
    }
    bool NamesRaw(uint16_t inRaw) const
    {
        // Raw bits that do not convert to a strip count as naming nothing, so the reference
        // holding them is kept.
        DM_StripType strip;
        return strip.SetFrom12Bits(inRaw) && Names(strip);
    }
    bool Names(const DM_OutputUser& inUser) const
    {
        // Only strip outputs and hardware inserts are looked up by strip; an output with another
        // kind of user is left as it is.
        return (inUser.IsStripOutput() || inUser.GetUserType() == eOutputUserType_HWInsert) &&
               Names(inUser.GetStripType());
    }
    bool Names(const DM_EffectPatch& inPatch) const
    {
        // The input side is tested for each patch, the output side only when it is a strip output
        // other than an A-to-D one. One match on either side is enough.
        return NamesRaw(inPatch.GetRawInputStripType()) ||
               (inPatch.IsStripNotAToDOutput() && NamesRaw(inPatch.GetRawOutputStripType()));
    }
    void Add(DM_StripType inStrip)
    {
        mSet.Set(static_cast<uint32_t>(inStrip.GetLinearIndex()), true);
        mList.push_back(inStrip);
    }
    const std::vector<DM_StripType>& List() const { return mList; }

private:
    DM_SnapshotStripScope mSet{false};
    std::vector<DM_StripType> mList;
};

bool IsChannel(DM_StripType inStrip)
{
    return inStrip.GetType() == eStripType_Input_MicLine;
}
} // namespace

void DM_ServerConsole::ClearDependenceOnUnavailableStrips(
    const CME_ConfigDescriptor& inConfiguration)
{
    // Lives until the function returns, the early return included, so the requests below are all
    // made while it is in force.
    const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
    Cmn_Trace("Clearing system of dependence on unavailable strips...\n");
    UnavailableStrips unavailable;
    // Walks the enumeration by value, both ends included, so the strip types between these two
    // must stay contiguous.
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
    {
        const auto kind = static_cast<EStripType>(type);
        const int32_t now = GetNumberStrips(kind);
        const int32_t other = CountStripsIn(*this, inConfiguration, kind);
        // Takes the strips between the two counts, whichever is larger. With 48 channels now and
        // 32 in the configuration, or the other way round, indices 32 to 47 are added; equal
        // counts add none.
        for (int32_t index = std::min(now, other); index < std::max(now, other); ++index)
            unavailable.Add(DM_StripType(kind, index));
    }
    // With no difference in counts the snapshots are neither edited nor marked as changed.
    if (unavailable.List().empty())
        return;

    // Outputs are numbered from 1. The live assignments are released through FreeOutput, while the
    // snapshots' stored copies are overwritten directly further down.
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
        if (unavailable.Names(mOutputAssignments.GetConstRef().GetNthAssignment(nth)))
        {
            DM_PatchBayIO output;
            output.SetFromNthOutput(nth);
            FreeOutput(output);
        }
    // A patch is replaced as a whole: one unavailable side also drops the side that still exists.
    for (DM_RackSlot& slot : mRackSlots)
        if (unavailable.Names(slot.mEffectPatch.GetValue()))
            slot.mEffectPatch.RequestSetValue(DM_EffectPatch());

    // Held to the end of the function, so it also covers the strip resets and the event walk after
    // the snapshot loop.
    DM_SnapshotsLock lock;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        DM_Snapshot& snapshot = *GetSnapshotRecordForEdit(number);
        DM_OutputAssignments& outputs = *snapshot.GetOutputAssignments();
        for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
            if (unavailable.Names(outputs.GetNthAssignment(nth)))
                outputs.SetNthAssignment(nth, DM_OutputUser());
        for (const DM_StripType strip : unavailable.List())
        {
            // Both steps are needed: the first drops the strip's stored data, the second takes the
            // strip out of the snapshot's scope.
            snapshot.ResetStripData(strip);
            snapshot.GetStripScope()->Set(static_cast<uint32_t>(strip.GetLinearIndex()), false);
        }
        for (int32_t nth = 1; nth <= static_cast<int32_t>(snapshot.GetNumberPlugIns()); ++nth)
        {
            // Filled in by GetNthPlugIn. The rack position and in-circuit state are handed back
            // unchanged to SetPlugIn, so only the routing is emptied.
            int32_t rackPos = 0;
            bool isInCircuit = false;
            DM_EffectPatch patch;
            bool hasSettings = false;
            if (!snapshot.GetNthPlugIn(nth, rackPos, isInCircuit, patch, hasSettings))
            {
                Cmn_Assert::FailedVerify(
                    "theSnapshot->GetNthPlugIn(nthPI, slotPos, isInCircuit, patch, hasSettings)",
                    __FILE__, __LINE__);
                continue;
            }
            if (unavailable.Names(patch))
                snapshot.SetPlugIn(rackPos, isInCircuit, DM_EffectPatch(), cKeepPlugInSettings);
        }
        // The console holds its own copy of the current snapshot's scope for editing; without this
        // it would still include the strips just removed.
        if (number == current)
            mEditedStripScope.SetValue(*snapshot.GetStripScope());
        // Reached for each snapshot, even one in which nothing named an unavailable strip.
        snapshot.MarkChanged();
    }
    // The list can hold strips beyond the console's present count, when the configuration has more
    // of a kind, so a null strip is skipped.
    for (const DM_StripType strip : unavailable.List())
        if (DM_Strip* owner = GetStrip(strip))
        {
            owner->Reset(false);
            owner->mIsSelected.RequestSetValue(false);
        }
    if (GetNumberSnapshots() > 0)
        NotifySnapshotListChanged();

    // Each walk ends at the first entry it clears: the entries behind it stay where they are.
    for (int32_t number = 1; number <= GetNumberEvents(); ++number)
    {
        DM_Event& event = *GetEventForEdit(number);
        for (int32_t i = 0; i < cEventTriggerCount; ++i)
        {
            const DM_EventTriggerInfo trigger = event.GetTrigger(i);
            // An empty trigger ends the walk, so triggers are expected to fill their slots from
            // the front. The actions below follow the same rule.
            if (trigger == DM_EventTriggerInfo())
                break;
            // The strip is looked up only for fader and channel triggers; triggers of other types
            // are kept.
            if ((trigger.IsFaderType() || trigger.IsChannelType()) &&
                unavailable.Names(trigger.GetStripType()))
            {
                Cmn_Trace("Clearing unavailable trigger in event '%s': %s\n",
                          event.GetName().c_str(), trigger.GetText().c_str());
                event.SetTrigger(i, DM_EventTriggerInfo());
                break;
            }
        }
        for (int32_t i = 0; i < cEventActionCount; ++i)
        {
            const DM_EventActionInfo action = event.GetAction(i);
            if (action == DM_EventActionInfo())
                break;
            if (action.HasStripType() && unavailable.Names(action.GetStripType()))
            {
                Cmn_Trace("Clearing unavailable action in event '%s': %s\n",
                          event.GetName().c_str(), action.GetText().c_str());
                event.SetAction(i, DM_EventActionInfo());
                break;
            }
        }
    }
}

// Edits the layout in place: joined channels give up their second place or split ones gain one,
// then the channels are renumbered. True means the layout was rewritten; equal old and new counts
// leave it untouched and answer false.
bool DM_ServerConsole::ConvertInputLayoutOldToNew(DM_InputStripLayout& ioLayout,
                                                  const DM_MicLineConvertor* inConvertor) const
{
    if (inConvertor == nullptr)
        return Cmn_Assert::FailedVerify("converter != NULL", __FILE__, __LINE__);
    const int32_t oldCount = inConvertor->GetNumberEntries();
    const int32_t newCount = inConvertor->GetNextNewIndex();
    if (oldCount == newCount)
        return false;
    constexpr int32_t size = cInputStripLayoutSize;
    DM_StripType* entries = ioLayout.mStrips;
    // A new channel's place, renumbered with the others at the end.
    const DM_StripType newSlot(eStripType_Input_MicLine, 0);
    int32_t last = ioLayout.GetLastUsedIndex();
    if (newCount < oldCount)
    {
        // The second channel of a joined pair leaves a blank, so the other strips keep their
        // places. If channels 0 and 1 of [0, 1, 2, 3] join, this gives [0, blank, 2, 3], and the
        // renumbering makes it [0, blank, 1, 2].
        for (int32_t i = 0; i < size; ++i)
            if (IsChannel(entries[i]) &&
                inConvertor->GetConversionType(entries[i].GetIndex()) == eConversionType_JoinSecond)
                entries[i] = DM_StripType();
    }
    else
    {
        // Positions of split channels with no blank after them. They wait until the scan is over,
        // because inserting now would move the entries still to be scanned.
        std::vector<int32_t> queued;
        for (int32_t i = 0; i <= last && i < size; ++i)
        {
            if (!IsChannel(entries[i]) ||
                inConvertor->GetConversionType(entries[i].GetIndex()) != eConversionType_Split)
                continue;
            int32_t newIndex = 0;
            bool newIsLeft = true;
            if (!inConvertor->OldToNewStripSide(entries[i].GetIndex(), true, newIndex, newIsLeft))
                Cmn_Assert::FailedVerify("converter->OldToNewStripSide( stripType.GetIndex(), "
                                         "true, mapStripIndex, mapIsLeftSide )",
                                         __FILE__, __LINE__);
            if (i + 1 < size && entries[i + 1].GetType() == eStripType_None)
            {
                // The increment also steps over the filled place; otherwise the next pass would
                // take the placeholder, numbered 0, for channel 0 and test it for a split.
                entries[++i] = newSlot;
                last = std::max(last, i);
            }
            else
                queued.push_back(i);
        }
        // Corrects queued positions for earlier insertions. With 1 and 3 queued and room at the
        // end, the first new entry goes to 2, the channel from 3 is then found at 4, and its new
        // entry goes to 5.
        int32_t shift = 0;
        for (const int32_t position : queued)
        {
            int32_t at = position + shift;
            if (last + 1 >= size)
            {
                // Full: the last blank inside the layout gives its place up.
                int32_t blank = last;
                while (blank >= 0 && entries[blank].GetType() != eStripType_None)
                    --blank;
                // With no blank left the insertions stop here, and the remaining queued channels
                // get no second place.
                if (!Cmn_VERIFY(blank >= 0))
                    break;
                std::copy(entries + blank + 1, entries + last + 1, entries + blank);
                entries[last--] = DM_StripType();
                // Closing a blank before the split channel moved that channel down by one as well,
                // so its position has to follow.
                if (blank < at)
                {
                    --at;
                    --shift;
                }
            }
            // Copies from the back because the ranges overlap and the entries move up. The check
            // above guarantees last + 1 is below the size, so the write stays inside the array.
            std::copy_backward(entries + at + 1, entries + last + 1, entries + last + 2);
            entries[at + 1] = newSlot;
            ++last;
            ++shift;
        }
    }
    // Numbers go out by position in the layout, not by old channel number, which also gives the
    // placeholders theirs. Channels beyond the new count become blank.
    int32_t next = 0;
    int32_t lastUsed = -1;
    for (int32_t i = 0; i < size; ++i)
    {
        if (IsChannel(entries[i]))
        {
            if (next < newCount)
                entries[i] = DM_StripType(eStripType_Input_MicLine, next++);
            else
                entries[i] = DM_StripType();
        }
        // Found afresh, since joining or the count limit may have blanked the entries at the end.
        if (entries[i].GetType() != eStripType_None)
            lastUsed = i;
    }
    ioLayout.SetLastUsedIndex(lastUsed);
    return true;
}
