// The server console's output assignment: each physical output feeds at most one user (a strip's
// main or direct output, a hardware insert send, a plug-in output or the monitor bus). Assigning
// and freeing keep the master strips' direct-out counts and the rack slots' patches in step; the
// scan for I/O that the hardware does not offer finds, and on request removes, every such use in
// the console and in the snapshots.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Supplies the file name itself, so callers pass only the line. The bool result lets them report
// and leave in one statement; void functions cast it away.
bool RefuseOutputOperation(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// The direct-out count of one side of a master strip, which the console model keeps among the
// master strip's values.
DM_Property<int32_t>* DirectOutCount(DM_ServerConsole& inConsole, DM_StripType inStrip,
                                     bool inLeftSide)
{
    // Null means that there is no count to keep, and both callers then carry on without one.
    if (!inStrip.IsAnAudioMaster())
        return nullptr;
    DM_AudioMasterStrip* strip = inConsole.mStrips.GetAudioMasterStrip(inStrip);
    return strip != nullptr ? &strip->mMasterValues[inLeftSide ? 0 : 1] : nullptr;
}

// The number of outputs of an effect type (1-based), from the effect-types block; -1 when the
// type is not there.
int32_t NumberPlugInOutputs(DM_ServerConsole& inConsole, int32_t inType)
{
    // The lock lives until the function returns, so the number is read out of the shared record
    // before the block is released.
    const DM_EffectTypesLock lock;
    if (inType < 1 || inType > inConsole.GetNumberEffectTypes())
        return -1;
    // Types count from 1 and records from 0, so type 1 is record 0. A result of 0 is a known type
    // without outputs, distinct from -1.
    const DM_SharedEffectType* record = inConsole.GetNthEffectTypeRecord(inType - 1);
    return record != nullptr ? record->mNumberOutputs : -1;
}
} // namespace

// Looks up who uses the output and undoes that use at its origin: a count is lowered, or a patch
// is replaced. An output without a user is left alone without a report.
void DM_ServerConsole::FreeOutput(DM_PatchBayIO inOutput)
{
    if (!inOutput.IsRealOutput())
        return (void)RefuseOutputOperation("inOutput.IsRealOutput()", __LINE__);
    DM_OutputUser user;
    if (!mOutputAssignments.GetValue().GetAssignment(inOutput, user))
        return;
    switch (user.GetUserType())
    {
    case eOutputUserType_DirectOutput:
        // Only master strips have a count. For a direct output of another strip the pointer is
        // null and just the assignment is removed.
        if (DM_Property<int32_t>* count =
                DirectOutCount(*this, user.GetStripType(), user.IsLeftSide()))
        {
            const int32_t curCount = count->GetValue();
            // Keeps the count from falling below 0. A count already at 0 is reported, and the
            // output is still unassigned.
            if (curCount > 0)
                count->RequestSetValue(curCount - 1);
            else
                RefuseOutputOperation("curCount > 0", __LINE__);
        }
        UnassignOutput(inOutput);
        break;
    case eOutputUserType_StripOutput:
    case eOutputUserType_MonitorBus:
        UnassignOutput(inOutput);
        break;
    case eOutputUserType_HWInsert:
    {
        // An insert is released as a whole: all of the strip's insert patches are emptied, even if
        // only one of them names this output.
        const DM_StripType stripType = user.GetStripType();
        DM_AudioStrip* strip = stripType.IsAnInput() || stripType.IsAnAudioMaster()
                                   ? mStrips.GetAudioStrip(stripType)
                                   : nullptr;
        if (strip == nullptr)
            return (void)RefuseOutputOperation("stripType.IsAnAudio()", __LINE__);
        // The patches' own behaviour releases the outputs they held.
        for (DM_Property<DM_PatchBayIO>& patch : strip->mHWInsertPatch)
            patch.RequestSetValue(DM_PatchBayIO());
        break;
    }
    case eOutputUserType_PlugInOutput:
        // Goes by rack slot and not by output, so the slot's whole patch is replaced.
        FreePlugInOutput(user.GetPlugInRackPos());
        break;
    default:
        break;
    }
}

// Replaces the slot's patch by one that keeps the input strip but no longer goes to a plug-in
// output. It makes no request to the assignment table itself.
void DM_ServerConsole::FreePlugInOutput(int32_t inRackPos)
{
    if (!(inRackPos > 0 && inRackPos <= cMaxNumberRackEffects))
        return (void)RefuseOutputOperation("rackPos > 0", __LINE__);
    DM_Property<DM_EffectPatch>& slotPatch = mRackSlots[inRackPos - 1].mEffectPatch;
    const DM_EffectPatch curPatch = slotPatch.GetValue();
    // Only a patch with both ends defined can be holding an output, so anything else is reported
    // and left unchanged.
    if (!(curPatch.IsInputDefined() && curPatch.IsOutputDefined()))
        return (void)RefuseOutputOperation(
            "curPatch.IsInputDefined() && curPatch.IsOutputDefined()", __LINE__);
    DM_EffectPatch patch;
    switch (curPatch.GetInputType())
    {
    // A master feed goes back to being a strip output, fed by the same master strip.
    case eEffectsPatchInput_MasterFeed:
        patch.InitAsStripOutput(curPatch.GetInputStripType(), DM_StripType(), false);
        break;
    // A strip feed keeps its input strip too, but its output end gets an empty patch point.
    case eEffectsPatchInput_StripFeed:
        patch.InitAsAToDOutput(curPatch.GetInputStripType(), DM_PatchBayIO(), 0, true);
        break;
    default:
        RefuseOutputOperation("false", __LINE__);
        break;
    }
    slotPatch.RequestSetValue(patch);
}

// Gives the output to a new user and first takes it from the old one, so that an output never has
// two users. On success the table holds inUser for this output.
bool DM_ServerConsole::AssignOutput(DM_PatchBayIO inOutput, DM_OutputUser inUser)
{
    if (!inOutput.IsRealOutput())
        return RefuseOutputOperation("inOutput.IsRealOutput()", __LINE__);
    DM_OutputUser current;
    if (mOutputAssignments.GetValue().GetAssignment(inOutput, current))
    {
        // Assigning the same user again must stop here; going on would free the output and count
        // it anew for nothing.
        if (current == inUser)
            return true;
        // FreeOutput is used instead of a plain overwrite, so that the old user's count or patch
        // is corrected as well.
        FreeOutput(inOutput);
    }
    if (inUser.GetUserType() == eOutputUserType_DirectOutput)
        if (DM_Property<int32_t>* count =
                DirectOutCount(*this, inUser.GetStripType(), inUser.IsLeftSide()))
        {
            // Asked before the count is raised, so a refused direct output leaves the new strip's
            // count as it was.
            if (!mOutputAssignments.GetValue().CanAssignOutputToMasterStrip(
                    inOutput, inUser.GetStripType(), inUser.IsLeftSide()))
                return RefuseOutputOperation(
                    "this->CanAssignDirectOutToThisMasterStripSide(inOutput, "
                    "inUser.GetStripType(), inUser.IsLeftSide())",
                    __LINE__);
            count->RequestSetValue(count->GetValue() + 1);
        }
    // The table has to be read here and not at the top: FreeOutput may have changed it, and
    // writing back an older copy would undo that.
    DM_OutputAssignments assignments = mOutputAssignments.GetValue();
    assignments.SetAssignment(inOutput, inUser);
    mOutputAssignments.RequestSetValue(assignments);
    return true;
}

// Assigns or frees the run of outputs that belongs to the plug-in in a rack slot. The length of
// the run comes from the effect type, so the slot must still hold its effect when this is called.
int32_t DM_ServerConsole::SetPlugInOutputsAssigned(bool inAssign, int32_t inRackPos,
                                                   DM_PatchBayIO inBaseOutput)
{
    if (!(inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects))
        return RefuseOutputOperation("inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects",
                                     __LINE__);
    const int32_t effectTypeNum = mRackSlots[inRackPos - 1].mEffectType.GetValue();
    if (effectTypeNum <= 0)
        return RefuseOutputOperation("effectTypeNum > 0", __LINE__);
    const int32_t outputs = NumberPlugInOutputs(*this, effectTypeNum);
    if (outputs < 0)
        return RefuseOutputOperation("newType", __LINE__);
    // A plug-in without outputs returns 0 before the base output is looked at, so that argument
    // may then be empty.
    if (outputs < 1)
        return outputs;
    if (!inBaseOutput.IsRealOutput())
        return RefuseOutputOperation("baseOutput.IsRealOutput()", __LINE__);
    int32_t result = 0;
    for (int32_t outIndex = 0; outIndex < outputs; ++outIndex)
    {
        // The outputs follow each other in raw value: a base of raw 40 and three outputs give 40,
        // 41 and 42.
        const DM_PatchBayIO output =
            DM_PatchBayIO::FromRaw(static_cast<uint16_t>(inBaseOutput.GetRaw() + outIndex));
        DM_OutputUser curUser;
        // Read again in each pass, since the requests made in this loop change the table.
        const bool isAssigned = mOutputAssignments.GetValue().GetAssignment(output, curUser);
        if (inAssign)
        {
            DM_OutputUser user;
            // An output in use is refused here, whereas AssignOutput alone would take it from its
            // user. Plug-in outputs are numbered from 1, hence outIndex + 1.
            if (isAssigned)
                result = RefuseOutputOperation("!isAssigned", __LINE__);
            else if (!user.InitAsPlugInOutput(inRackPos, outIndex + 1))
                result = RefuseOutputOperation("user.InitAsPlugInOutput(inRackPos, outIndex+1)",
                                               __LINE__);
            else
                result = AssignOutput(output, user);
            continue;
        }
        if (!(isAssigned && curUser.GetUserType() == eOutputUserType_PlugInOutput &&
              curUser.GetPlugInRackPos() == inRackPos))
            RefuseOutputOperation("isAssigned && curUser.GetUserType() == "
                                  "eOutputUserType_PlugInOutput && curUser.GetPlugInRackPos() == "
                                  "inRackPos",
                                  __LINE__);
        // FreeOutput would go through FreePlugInOutput and rewrite the slot's patch; here only the
        // table entry is to go.
        UnassignOutput(output);
        result = true;
    }
    return result;
}

// Returns the group bits of all unavailable I/O found in inputs, insert patches, output
// assignments and snapshots. With inClear false it only looks; with inClear true it also removes
// each use, and the mask still tells what was found.
uint32_t DM_ServerConsole::ClearUnavailableIO(bool inClear)
{
    uint32_t mask = 0;
    for (int32_t nth = 1; DM_InputStrip* strip = mStrips.GetNthInputStrip(nth); ++nth)
    {
        CollectIOUse(strip->mInput[eSide_Left], mask, inClear);
        // The right side counts only on a stereo strip; a patch left there on a mono strip is
        // ignored.
        if (IsStereo(strip->GetStripType()))
            CollectIOUse(strip->mInput[eSide_Right], mask, inClear);
    }
    // Walks the enumerators as a range, so a strip kind added between these two is scanned as
    // well, and one added outside them is not.
    for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_LCR; ++kind)
        for (int32_t index = 0; index < GetNumberStrips(static_cast<EStripType>(kind)); ++index)
        {
            const DM_StripType type(static_cast<EStripType>(kind), index);
            DM_AudioStrip* strip = mStrips.GetAudioStrip(type);
            if (!Cmn_VERIFY(strip))
                continue;
            CollectIOUse(strip->mHWInsertPatch[eSide_Left], mask, inClear);
            if (IsStereo(type))
                CollectIOUse(strip->mHWInsertPatch[eSide_Right], mask, inClear);
        }
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        DM_OutputUser user;
        // Unavailable outputs that nobody uses do not show up in the mask.
        if (!mOutputAssignments.GetValue().GetAssignment(output, user))
            continue;
        const uint32_t group = GetUnavailableIOGroupBit(output);
        mask |= group;
        // A group of 0 means the output is available. Clearing goes through FreeOutput so that
        // counts and patches follow.
        if (group != 0 && inClear)
            FreeOutput(output);
    }
    bool anySnapshotChanged = false;
    for (int32_t number = 1; number <= GetNumberSnapshots(); ++number)
    {
        // Taken for one snapshot at a time and released at the end of each pass, so it is no
        // longer held when the change is announced.
        DM_SnapshotsLock lock;
        DM_Snapshot* snapshot = GetSnapshotRecordForEdit(number);
        // The call adds to the mask in either mode, but returns true only if it edited the record,
        // so a mere look marks no snapshot as changed.
        if (snapshot != nullptr && CollectSnapshotIOUse(*snapshot, mask, inClear))
        {
            snapshot->MarkChanged();
            anySnapshotChanged = true;
        }
    }
    if (anySnapshotChanged)
        NotifySnapshotListChanged();
    return mask;
}

// Does for one stored snapshot what ClearUnavailableIO does for the console, but writes straight
// into the record, with no property requests. The caller holds the snapshots lock and marks the
// change.
bool DM_ServerConsole::CollectSnapshotIOUse(DM_Snapshot& ioSnapshot, uint32_t& ioGroupMask,
                                            bool inClear)
{
    bool changed = false;
    // A stored patch that names unavailable I/O; the right side counts only for a strip that is
    // stereo now.
    const auto collect = [&](DM_PatchBayIO& ioPatch)
    {
        const uint32_t group = GetUnavailableIOGroupBit(ioPatch);
        // Bits add up across calls: a mask of 1 and a group of 4 give 5.
        ioGroupMask |= group;
        if (group != 0 && inClear)
        {
            ioPatch = DM_PatchBayIO();
            changed = true;
        }
    };
    DM_SnapshotStripData& data = ioSnapshot.GetStripData();
    for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_Output_LCR; ++kind)
        for (int32_t index = 0; index < GetNumberStrips(static_cast<EStripType>(kind)); ++index)
        {
            const DM_StripType type(static_cast<EStripType>(kind), index);
            const bool stereo = IsStereo(type);
            if (type.IsAnInput())
            {
                // Two different indexes are in play: input patches are stored by input strip,
                // insert patches by audio strip. Inputs have both, masters only the insert.
                DM_SnapshotInput& input = data.mInputStripInputData[type.GetInputStripIndex()];
                collect(input.mLeft);
                if (stereo)
                    collect(input.mRight);
            }
            DM_SnapshotHWInsert& insert = data.mAudioStripHWInsertData[type.GetAudioStripIndex()];
            collect(insert.mLeft);
            if (stereo)
                collect(insert.mRight);
        }
    DM_OutputAssignments& outputs = *ioSnapshot.GetOutputAssignments();
    for (int32_t nth = 1; nth <= cMaxNumberOutputs; ++nth)
    {
        // A stored output without a user is no use of the hardware, so it adds nothing to the
        // mask.
        if (outputs.GetNthAssignment(nth).GetUserType() == eOutputUserType_None)
            continue;
        DM_PatchBayIO output;
        output.SetFromNthOutput(nth);
        const uint32_t group = GetUnavailableIOGroupBit(output);
        ioGroupMask |= group;
        if (group != 0 && inClear)
        {
            outputs.SetNthAssignment(nth, DM_OutputUser());
            changed = true;
        }
    }
    return changed;
}

// Counts the rack slots that hold an effect although the current hardware environment does not
// offer the slot, and empties them if inClear is set.
int32_t DM_ServerConsole::CountUnavailableRackEffects(bool inClear)
{
    // Read once, so that all slots are judged against the same environment even while effects are
    // being removed.
    const CME_HWEnvironment environment = mCurrentHWEnvironment.GetValue();
    int32_t count = 0;
    for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
    {
        DM_Property<int32_t>& type = mRackSlots[slot - 1].mEffectType;
        if (type.GetValue() < 1 || environment.IsNthRackSlotAvailable(slot))
            continue;
        // Counted before the clearing, so the result is the same with and without inClear.
        ++count;
        if (inClear)
            type.RequestSetValue(0);
    }
    return count;
}
