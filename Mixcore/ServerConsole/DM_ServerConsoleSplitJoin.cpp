// Planning the renumbering of the channels when selected channels are split or joined (or one
// channel on its own when its stereo flag is asked for), moving a channel reference through such
// a plan, and fitting a recall-safe grid stored under another configuration to this one.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <algorithm>

// Plans are built in a DM_MicLineConvertor by walking the channels in order and adding one entry
// for each: joinable, split, stereo or mono. The selection version hands its plan to the caller,
// or null when there is nothing to do, while the single-channel version builds its own and starts
// the rebuild at once. ConvertMicLineStripType reads such a plan to move one channel reference to
// its new number. Apart from the plans, the recall-safe part clears the bits of strips outside the
// usable ranges and makes linked pairs agree.
std::unique_ptr<DM_MicLineConvertor> DM_ServerConsole::MakeStereoSplitJoinConvertor()
{
    // The clamp keeps the indexes below within the channel limit, since the result of GetStrip is
    // dereferenced unchecked.
    const int32_t channels =
        std::clamp(mNumberChannels.GetValue(), int32_t{0}, cMaxNumberMicLineInputStrips);
    auto channel = [this](int32_t inIndex) -> DM_Strip&
    {
        return *GetStrip(DM_StripType(eStripType_Input_MicLine, inIndex));
    };

    // Only none, one or several matters here, so the scan stops at the second selected channel.
    // The post-increment lets just the first one set firstIsStereo.
    int32_t selected = 0;
    bool firstIsStereo = false;
    for (int32_t i = 0; i < channels && selected < 2; ++i)
        if (channel(i).mIsSelected.GetValue() && selected++ == 0)
            firstIsStereo = channel(i).mIsStereo.GetValue();
    // One mono channel has nothing to join.
    if (selected == 1 && !firstIsStereo)
        return nullptr;

    auto convertor = std::make_unique<DM_MicLineConvertor>();
    convertor->Init(mConfiguration.GetValue().mNumChannels);
    bool handledAny = false;
    bool doSplitStereoIntoMono = false;
    for (int32_t i = 0; i < channels; ++i)
    {
        // With mono, mono and stereo channels selected in that order, the first sets the direction
        // to join, the second matches it, and the third fails the check and is added as plain
        // stereo.
        const bool isStereo = channel(i).mIsStereo.GetValue();
        bool handle = channel(i).mIsSelected.GetValue();
        // The first channel handled sets the direction; a channel of the other kind stays.
        if (handle && handledAny)
            handle = Cmn_VERIFY(isStereo == doSplitStereoIntoMono);
        if (handle)
        {
            if (!handledAny)
                doSplitStereoIntoMono = isStereo;
            handledAny = true;
            if (isStereo)
                convertor->AddStereoSplit();
            else
                convertor->AddJoinable();
        }
        else if (isStereo)
            convertor->AddStereo();
        else
            convertor->AddMono();
    }
    convertor->EndJoin();
    if (!handledAny)
        return nullptr;
    return convertor;
}

// Returns false, with a trace, when the channel is out of range, already has the wanted form or
// has no mono channel after it; otherwise starts the rebuild and returns true. Making index 1 of
// four mono channels stereo gives the plan mono, joinable, joinable, mono.
bool DM_ServerConsole::ChangeChannelStereo(int32_t inChannel, bool inStereo)
{
    const int32_t channels =
        std::clamp(mNumberChannels.GetValue(), int32_t{0}, cMaxNumberMicLineInputStrips);
    auto isStereo = [this](int32_t inIndex)
    {
        return GetStrip(DM_StripType(eStripType_Input_MicLine, inIndex))->mIsStereo.GetValue();
    };
    // The range tests come first so that isStereo is not asked about an index outside the channels
    // in use.
    if (inChannel < 0 || inChannel >= channels || isStereo(inChannel) == inStereo)
    {
        Cmn_Trace("Channel %d is not a %s channel in use to make %s.\n", inChannel + 1,
                  inStereo ? "mono" : "stereo", inStereo ? "stereo" : "mono");
        return false;
    }
    if (inStereo && (inChannel + 1 >= channels || isStereo(inChannel + 1)))
    {
        Cmn_Trace("Channel %d stays mono: no mono channel after it becomes its right side.\n",
                  inChannel + 1);
        return false;
    }
    DM_MicLineConvertor convertor;
    convertor.Init(mConfiguration.GetValue().mNumChannels);
    for (int32_t i = 0; i < channels; ++i)
    {
        if (i == inChannel && !inStereo)
            convertor.AddStereoSplit();
        else if (inStereo && (i == inChannel || i == inChannel + 1))
            convertor.AddJoinable();
        else if (isStereo(i))
            convertor.AddStereo();
        else
            convertor.AddMono();
    }
    convertor.EndJoin();
    Cmn_Trace("Channel %d made %s on its own.\n", inChannel + 1, inStereo ? "stereo" : "mono");
    RebuildWithStripConvertor(eLoadOperation_MonoStereo, "making strips mono/stereo", convertor);
    return true;
}

// Rewrites a channel reference in place and tells whether it changed. Where the plan moves index 2
// to 1, the reference becomes 1 and the result is true; where old and new are both 0, it is left
// alone and the result is false.
bool DM_ServerConsole::ConvertMicLineStripType(const DM_MicLineConvertor& inConvertor,
                                               DM_StripType& ioStrip)
{
    if (ioStrip.GetType() != eStripType_Input_MicLine)
        return Cmn_Assert::FailedVerify("inOutStripType->IsAMicLineInput()", __FILE__, __LINE__);
    int32_t newIndex = -1;
    // The conversion type is asked first, so the second half of a join takes the path below
    // without a lookup; a channel whose lookup fails ends there too.
    if (inConvertor.GetConversionType(ioStrip.GetIndex()) != eConversionType_JoinSecond &&
        inConvertor.OldToNewStrip(ioStrip.GetIndex(), newIndex))
    {
        if (newIndex == ioStrip.GetIndex())
            return false;
        ioStrip = DM_StripType(eStripType_Input_MicLine, newIndex);
        return true;
    }
    // The second channel of a join is gone: it lives on as the right side of the first.
    ioStrip = DM_StripType();
    return true;
}

namespace
{
// Clears the bits of strips inFirst.. of a kind in one scope of the grid.
void ClearStripsFrom(DM_SnapshotRecallSafe& ioGrid, int32_t inScope, EStripType inType,
                     int32_t inFirst, int32_t inCount)
{
    // inCount is the end index, not a number of strips to clear: first 32 and count 48 clear 32 to
    // 47. A start at or past the end clears nothing.
    for (int32_t i = std::max(inFirst, int32_t{0}); i < inCount; ++i)
        ioGrid.SetSafe(inScope, DM_StripType(inType, i), false);
}

void CopyBit(DM_SnapshotRecallSafe& ioGrid, int32_t inScope, DM_StripType inFrom, DM_StripType inTo)
{
    ioGrid.SetSafe(inScope, inTo, ioGrid.IsSafe(inScope, inFrom));
}

// Gives 16 for the mode with 24 sends as well, because its other eight buses are group strips, as
// the pair mapping further down shows.
int32_t AuxesOfBusMode(int32_t inBusMode)
{
    return inBusMode == eBusConfigMode_8AuxSends_StereoGroups ? 8 : 16;
}
} // namespace

void DM_ServerConsole::AdaptRecallSafeToConfiguration(DM_SnapshotRecallSafe& ioGrid,
                                                      int32_t inChannels, int32_t inFXReturns,
                                                      int32_t inBusMode, int32_t inZKMixes)
{
    const CME_ConfigDescriptor configuration = mConfiguration.GetValue();
    // The counts passed in belong to the configuration the grid was stored under. A channel bit is
    // kept only below both counts: stored with 48 channels and 32 in use now, indexes from 32 up
    // are cleared.
    const int32_t channels = std::min(inChannels, mNumberChannels.GetValue());
    const int32_t fxReturns = std::min(inFXReturns, configuration.mNumFXReturns);
    const int32_t auxes =
        std::min(AuxesOfBusMode(inBusMode), AuxesOfBusMode(configuration.mBusConfigMode));
    const int32_t zkMixes = std::min(inZKMixes, cMaxNumberZKOutputStrips);
    const int32_t auxPairs = configuration.GetNumberAuxSendsInUse() / 2;
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
    {
        ClearStripsFrom(ioGrid, scope, eStripType_Input_MicLine, channels,
                        cMaxNumberMicLineInputStrips);
        ClearStripsFrom(ioGrid, scope, eStripType_Input_FXReturn, fxReturns,
                        cMaxNumberFXReturnInputStrips);
        ClearStripsFrom(ioGrid, scope, eStripType_Output_Aux, auxes, cMaxNumberAuxOutputStrips);
        ClearStripsFrom(ioGrid, scope, eStripType_Output_ZK, zkMixes, cMaxNumberZKOutputStrips);
        // A linked pair is recalled as one: the second bus follows the first.
        for (int32_t pair = 0; pair < auxPairs && pair < 12; ++pair)
        {
            if (!mAuxBusPairLinks[0][pair].GetValue())
                continue;
            // Pairs 0 to 7 are aux strips and 8 to 11 groups, so pair 9 is the groups with index 2
            // and 3.
            const EStripType type = pair < 8 ? eStripType_Output_Aux : eStripType_Output_Group;
            const int32_t first = pair < 8 ? 2 * pair : 2 * (pair - 8);
            CopyBit(ioGrid, scope, DM_StripType(type, first), DM_StripType(type, first + 1));
        }
        for (int32_t pair = 0; pair < cMaxNumberMatrixOutputStrips / 2; ++pair)
        {
            const DM_StripType first(eStripType_Output_Matrix, 2 * pair);
            if (HasLinkedPartner(first))
                CopyBit(ioGrid, scope, first, DM_StripType(eStripType_Output_Matrix, 2 * pair + 1));
        }
    }
    // The groups' scopes mean other things with and without the variable groups.
    const bool wasVariable = inBusMode == eBusConfigMode_24AuxSends_VariableGroups;
    if (wasVariable != configuration.IsVarGroups())
    {
        // Row 0 is for leaving the variable groups, row 1 for entering them; the -1 only fills the
        // shorter row and is skipped.
        const int32_t scopes[2][2] = {{eRecallSafeDataScope_ChSends, -1},
                                      {eRecallSafeDataScope_Pan, eRecallSafeDataScope_Bus}};
        for (int32_t scope : scopes[wasVariable ? 0 : 1])
            if (scope >= 0)
                ClearStripsFrom(ioGrid, scope, eStripType_Output_Group, 0,
                                cMaxNumberGroupOutputStrips);
    }
}
