/*
 * Works out the delays that line up the direct and the group paths to the mains. Three passes
 * build on each other: the latency of each group member, then each group's compensation from the
 * largest latency among its members, then each input strip's delay from its group's insert delay
 * and compensation. DM_ConsoleGroupBusView carries the reads and requests to the console's
 * properties, under one strip numbering that puts the channels first and the FX returns after
 * them.
 */
#include "Mixcore/Program/DM_GroupBusAlignment.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

namespace
{
bool FeedsAnyGroup(const DM_IF_GroupBusView& inView, int32_t inInput)
{
    for (int32_t group = 0; group < DM_IF_GroupBusView::kNumberGroups; ++group)
        if (inView.InputFeedsGroup(inInput, group))
            return true;
    return false;
}
} // namespace

void DM_AlignGroupBuses(DM_IF_GroupBusView& inView)
{
    constexpr int32_t kGroups = DM_IF_GroupBusView::kNumberGroups;
    // The latency that reaches the mains through a strip's groups. Every group that step 2 reads
    // reaches the mains, so step 1 has set the latency of each of its members.
    std::vector<int32_t> latency(inView.GetNumberInputStrips(), 0);
    // Say groups A and B reach the mains with insert delays 20 and 50, strip 1 feeds both and
    // strip 2 only A. Strip 1 then gets latency 50 and strip 2 gets 20.
    for (int32_t group = 0; group < kGroups; ++group)
    {
        if (!inView.GroupReachesMains(group))
            continue;
        for (int32_t member : inView.GetGroupMembers(group))
        {
            // A member that does not itself reach the mains keeps 0, so it never raises its
            // groups' compensation.
            int32_t largest = 0;
            if (inView.InputReachesMains(member) && FeedsAnyGroup(inView, member))
                for (int32_t fed = 0; fed < kGroups; ++fed)
                    if (inView.InputFeedsGroup(member, fed) && inView.GroupReachesMains(fed))
                        largest = std::max(largest, inView.GetGroupInsertDelay(fed));
            latency[member] = largest;
        }
    }

    const bool full = inView.IsFullCompensation();
    for (int32_t group = 0; group < kGroups; ++group)
    {
        int32_t compensation = 0;
        // A group on the C/Mono bus is compensated in every mode, the others only with full
        // compensation.
        if (inView.GroupOnCMonoBus(group) || (full && inView.GroupReachesMains(group)))
        {
            int32_t largest = 0;
            for (int32_t member : inView.GetGroupMembers(group))
                largest = std::max(largest, latency[member]);
            // In the example A gets 50 - 20 = 30 and B gets 50 - 50 = 0. With no latency among the
            // members the result stays 0, where the subtraction would give a negative delay.
            if (largest >= 1)
                compensation = largest - inView.GetGroupInsertDelay(group);
        }
        // Zero is requested too, which removes the delay of a group that no longer needs one.
        inView.RequestGroupCompensation(group, compensation);
    }

    for (int32_t input = 0; input < inView.GetNumberInputStrips(); ++input)
    {
        int32_t delay = 0;
        if (full && inView.InputReachesMains(input) && FeedsAnyGroup(inView, input))
            for (int32_t group = 0; group < kGroups; ++group)
                if (inView.InputFeedsGroup(input, group) && inView.GroupReachesMains(group))
                {
                    // This reads the compensation that the loop above requested, so the loops
                    // cannot change places. In the example strip 1 gets 20 + 30 = 50 through A,
                    // and B would give the same 50 + 0, so the first group is enough.
                    delay = inView.GetGroupInsertDelay(group) + inView.GetGroupCompensation(group);
                    break;
                }
        // Without full compensation each strip is asked for 0, which clears what an earlier full
        // pass left.
        inView.RequestInputCompensation(input, delay);
    }
}

namespace
{
constexpr int32_t kChannels = cMaxNumberMicLineInputStrips;
constexpr int32_t kFXReturns = cMaxNumberFXReturnInputStrips;
// Aux send 17 + k feeds group k in the variable-groups mode.
constexpr int32_t kFirstVariableGroupSend = 16;
constexpr int32_t kFullCompensation = 2;
} // namespace

// The number is not checked: it must be at least 0 and below GetNumberInputStrips.
DM_InputStrip& DM_ConsoleGroupBusView::Input(int32_t inInput) const
{
    if (inInput < kChannels)
        return mConsole.mStrips.mMicLineStrips[inInput];
    return mConsole.mStrips.mFXReturnStrips[inInput - kChannels];
}

bool DM_ConsoleGroupBusView::IsFullCompensation() const
{
    return mConsole.mDelayCompensationMode.GetValue() == kFullCompensation;
}

int32_t DM_ConsoleGroupBusView::GetNumberInputStrips() const
{
    return kChannels + kFXReturns;
}

bool DM_ConsoleGroupBusView::InputReachesMains(int32_t inInput) const
{
    const DM_InputStrip& strip = Input(inInput);
    return strip.mLRBusIsAssigned.GetValue() || strip.mCMonoBusIsAssigned.GetValue();
}

bool DM_ConsoleGroupBusView::InputFeedsGroup(int32_t inInput, int32_t inGroup) const
{
    const DM_InputStrip& strip = Input(inInput);
    if (mConsole.mConfiguration.GetValue().mBusConfigMode ==
        eBusConfigMode_16AuxesAnd8VariableGroups)
    {
        // Sends are counted from 0 and stored in pairs: group 3 uses send 19, which is the second
        // send of pair 9.
        const int32_t send = kFirstVariableGroupSend + inGroup;
        return strip.mAuxSends[send / 2].mSends[send % 2].mIsOn.GetValue();
    }
    return strip.mBusAssigns.mIsAssigned[inGroup].GetValue();
}

void DM_ConsoleGroupBusView::RequestInputCompensation(int32_t inInput, int32_t inDelay)
{
    Input(inInput).mCompensationDelay.RequestSetValue(inDelay);
}

bool DM_ConsoleGroupBusView::GroupReachesMains(int32_t inGroup) const
{
    const DM_GroupMasterStrip& group = mConsole.mStrips.mGroupStrips[inGroup];
    return group.mLRBusIsAssigned.GetValue() || group.mCMonoBusIsAssigned.GetValue();
}

bool DM_ConsoleGroupBusView::GroupOnCMonoBus(int32_t inGroup) const
{
    return mConsole.mStrips.mGroupStrips[inGroup].mCMonoBusIsAssigned.GetValue();
}

int32_t DM_ConsoleGroupBusView::GetGroupInsertDelay(int32_t inGroup) const
{
    return mConsole.mStrips.mGroupStrips[inGroup].mInsertDelay.GetValue();
}

// The group's own delay value is the first of its bus delays.
int32_t DM_ConsoleGroupBusView::GetGroupCompensation(int32_t inGroup) const
{
    return mConsole.mStrips.mGroupStrips[inGroup].mBusDelays[0].GetValue();
}

// It must write the same bus delay that GetGroupCompensation reads, because the alignment pass
// reads its own result back.
void DM_ConsoleGroupBusView::RequestGroupCompensation(int32_t inGroup, int32_t inDelay)
{
    mConsole.mStrips.mGroupStrips[inGroup].mBusDelays[0].RequestSetValue(inDelay);
}

std::vector<int32_t> DM_ConsoleGroupBusView::GetGroupMembers(int32_t inGroup) const
{
    std::vector<int32_t> members;
    for (const DM_InputStrip* member : mConsole.mStrips.mGroupStrips[inGroup].GetMembers())
    {
        const DM_StripType type = member->mStripType;
        // This is the reverse of Input: FX return 2 becomes kChannels + 2. Any type other than a
        // mic/line strip is numbered as an FX return.
        members.push_back(type.GetType() == eStripType_Input_MicLine ? type.GetIndex()
                                                                     : kChannels + type.GetIndex());
    }
    return members;
}
