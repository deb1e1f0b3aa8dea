/*
 * Routes sources to TDM destinations and looks up the codes that outputs tap. Physical outputs are
 * the lowest destinations, and their source comes from two shared tables: the override wins while
 * it is 0 or more, otherwise the assigned source is sent. Higher destinations have no table, so
 * the master image itself holds their current code. A change to an output therefore goes into the
 * table first and then out through WriteOutputDestination, while a higher destination goes
 * straight to WriteTDMDestination.
 */
#include "Mixcore/Link/DM_LinkHelpers.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

namespace
{
int32_t ReadDestination(int32_t inDestination)
{
    return static_cast<int32_t>(CME_ImageTypes::ReadImageField(
        CME_TDMDestinationAddress(inDestination), cTDMDestinationBits, true, true));
}

// 0 <= inIndex < inCount, else the condition's text is reported for the caller's line.
bool InRange(int32_t inIndex, int32_t inCount, const char* inCondition, int inLine)
{
    // FailedVerify runs only for an index out of range, and its result becomes the answer the
    // caller tests.
    return (inIndex >= 0 && inIndex < inCount) ||
           Cmn_Assert::FailedVerify(inCondition, __FILE__, inLine);
}

bool IsDestination(int32_t inDestination, int inLine)
{
    return InRange(inDestination, eMI_NumTDMDestinations, "dest < eMI_NumTDMDestinations", inLine);
}

bool IsOutput(int32_t inOutputIndex, int inLine)
{
    return InRange(inOutputIndex, cMaxNumberOutputs, "outputIndex < cMaxNumberOutputs", inLine);
}

// The direct-out code of an audio strip's side through its link helper; -1 without the strip.
int32_t DirectOutCode(DM_StripType inStrip, int32_t inSide)
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    DM_Strip* strip = console != nullptr ? console->GetStrip(inStrip) : nullptr;
    if (strip == nullptr)
        return -1;
    return CStripLinkHelper(*strip).GetDirectOutCode(inSide);
}
} // namespace

void WriteTDMDestination(int32_t inDestination, int32_t inCode, bool inLocalOnly)
{
    if (!IsDestination(inDestination, __LINE__))
        return;
    CME_ImageTypes::WriteImageField(CME_TDMDestinationAddress(inDestination), cTDMDestinationBits,
                                    inLocalOnly || gResyncWithMixEngine,
                                    static_cast<uint32_t>(inCode));
}

void WriteOutputDestination(int32_t inOutputIndex, bool inLocalOnly)
{
    // Checked here as well as in WriteTDMDestination: the tables answer a bad index with their
    // first entry, so an index just past the outputs could pass as a destination and receive
    // output 0's source.
    if (!IsOutput(inOutputIndex, __LINE__))
        return;
    const int32_t override = GetOutputOverrideSource(inOutputIndex);
    WriteTDMDestination(inOutputIndex,
                        override >= 0 ? override : GetOutputAssignedSource(inOutputIndex),
                        inLocalOnly);
}

void RouteTDMDestination(int32_t inDestination, int32_t inNewCode, int32_t inExpectedCode)
{
    const int32_t dest = inDestination;
    if (!IsDestination(dest, __LINE__))
        return;
    if (dest < cMaxNumberOutputs)
    {
        int32_t& override = GetOutputOverrideSource(dest);
        if (inExpectedCode >= 0 && inExpectedCode != override)
            return;
        // Stored before the write, because WriteOutputDestination reads the table again. A new
        // code of -1 ends the override: with 0x412 overriding an assigned source of 7, expecting
        // 0x412 and routing -1 sends 7 again.
        override = inNewCode;
        WriteOutputDestination(dest, false);
        return;
    }
    if (inExpectedCode < 0 || inExpectedCode == ReadDestination(dest))
        WriteTDMDestination(dest, inNewCode, false);
}

void RouteOutputRuns(const CME_RoutingRun& inRun, bool inSet)
{
    if (inRun.size() < 2)
        return;
    // The first entry feeds the second only when it is in circuit. With sources 5, 6, 7 and the
    // first in circuit, the second destination gets 0x405 and the third 0x406; the first
    // destination and the last source are not used.
    for (size_t i = inRun[0].mInCircuit ? 0 : 1; i + 1 < inRun.size(); ++i)
    {
        const int32_t code = inRun[i].mSource | cRoutedInCode;
        const int32_t dest = inRun[i + 1].mDestination;
        if (!inSet)
        {
            // Passing the run's own code as the expected one leaves a destination alone if
            // something else has been routed to it since.
            RouteTDMDestination(dest, -1, code);
            continue;
        }
        // Must precede the output test below, which a negative destination would pass.
        if (!IsDestination(dest, __LINE__))
            continue;
        if (dest >= cMaxNumberOutputs)
        {
            WriteTDMDestination(dest, code, false);
            continue;
        }
        GetOutputOverrideSource(dest) = code;
        WriteOutputDestination(dest, false);
    }
}

void PropagateFirstOfRun(CME_RoutingRun& ioRun, int32_t inCode)
{
    // With inCode 9 and sources 3, 20, 4, of which only the second is in circuit, the run becomes
    // 9, 20, 20.
    int32_t current = inCode;
    for (CME_InsertPoint& entry : ioRun)
    {
        if (entry.mInCircuit)
            current = entry.mSource;
        else
            entry.mSource = current;
    }
}

int32_t GetStripOutputTapCode(DM_StripType inStrip, int32_t inKind, int32_t inSide)
{
    if (inKind == eOutputUserType_DirectOutput)
    {
        if (!inStrip.IsAnAudio())
        {
            Cmn_Assert::FailedVerify("inStrip.IsAnAudio()", __FILE__, __LINE__);
            return -1;
        }
        return DirectOutCode(inStrip, inSide);
    }
    if (inKind == 3) // the monitor bus
        return cMI_MonitorBusLeftCode + inSide;
    return -1;
}

int32_t GetOutputTapCode(const DM_OutputUser& inOutput)
{
    // Side 0 is left and 1 is right; the monitor bus codes of the two sides are adjacent, so the
    // side is simply added.
    const int32_t side = inOutput.IsLeftSide() ? 0 : 1;
    switch (inOutput.GetUserType())
    {
    case eOutputUserType_DirectOutput:
        if (!inOutput.GetStripType().IsAnAudio())
        {
            Cmn_Assert::FailedVerify("output.GetStripType().IsAnAudio()", __FILE__, __LINE__);
            return -1;
        }
        return DirectOutCode(inOutput.GetStripType(), side);
    case eOutputUserType_StripOutput:
        if (!inOutput.GetStripType().IsAnAudioMaster())
        {
            Cmn_Assert::FailedVerify("output.GetStripType().IsAnAudioMaster()", __FILE__, __LINE__);
            return -1;
        }
        return GetMasterOutputCode(inOutput.GetStripType(), side);
    case eOutputUserType_MonitorBus:
        return cMI_MonitorBusLeftCode + side;
    default:
        return -1;
    }
}

int32_t GetMasterChannelIndex(DM_StripType inStrip)
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    DM_Strip* strip = console != nullptr ? console->GetStrip(inStrip) : nullptr;
    if (!Cmn_VERIFY(strip != nullptr))
        return -1;
    // The helper's own check throws; a link helper only reports.
    if (!Cmn_VERIFY(inStrip.IsAnAudioMaster()))
        return -1;
    return CStripLinkHelper(*strip).GetMasterIndex();
}
