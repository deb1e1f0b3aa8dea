// The input strip layout: the order of the channels on the surface's layout positions, with blank
// faders between them. Every edit keeps the layout consistent and is set under a bank-safe keeper.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <string>
#include <vector>

namespace
{
const DM_StripType kNone{};

bool IsSelectedChannel(DM_ServerConsole& inConsole, DM_StripType inStrip)
{
    if (inStrip.GetType() != eStripType_Input_MicLine)
        return false;
    const DM_Strip* strip = inConsole.GetStrip(inStrip);
    return strip != nullptr && strip->mIsSelected.GetValue();
}

// The last place that holds a strip, -1 when none does.
int32_t LastStripPlace(const DM_InputStripLayout& inLayout)
{
    for (int32_t place = cInputStripLayoutSize - 1; place >= 0; --place)
        if (!inLayout.mStrips[place].IsNone())
            return place;
    return -1;
}
// The channel the selected ones go before: the first one at or after the place, or the one after
// the last channel in use.
int32_t MoveDestination(const DM_InputStripLayout& inLayout, int32_t inPlace, int32_t inInUse)
{
    for (int32_t place = inPlace; place < cInputStripLayoutSize; ++place)
        if (inLayout.mStrips[place].GetType() == eStripType_Input_MicLine)
            return inLayout.mStrips[place].GetIndex();
    return inInUse;
}

// The selected channels' numbers, then the number of the channel they go before.
std::string StripMoveText(DM_ServerConsole& inConsole, int32_t inInUse, int32_t inDestination)
{
    std::string text;
    for (int32_t channel = 0; channel < inInUse; ++channel)
        if (IsSelectedChannel(inConsole, DM_StripType(eStripType_Input_MicLine, channel)))
            text += " " + std::to_string(channel + 1);
    return text + " to " + std::to_string(inDestination + 1);
}
} // namespace

void DM_ServerConsole::SetInputStripLayout(const DM_InputStripLayout& inLayout)
{
    BankSafeKeeper keeper(*this);
    mInputStripLayout.RequestSetValue(inLayout);
}

bool DM_ServerConsole::VerifyInputLayoutConsistency(const DM_InputStripLayout& inLayout) const
{
    const int32_t numActiveStrips = GetNumberStrips(eStripType_Input_MicLine);
    int32_t nextStripIndex = 0;
    bool consistent = true;
    for (const DM_StripType stripType : inLayout.mStrips)
    {
        if (nextStripIndex < numActiveStrips &&
            stripType == DM_StripType(eStripType_Input_MicLine, nextStripIndex))
            ++nextStripIndex;
        else
            consistent &= Cmn_VERIFY(stripType.IsNone());
    }
    consistent &= Cmn_VERIFY(nextStripIndex <= numActiveStrips);
    consistent &= Cmn_VERIFY(nextStripIndex >= numActiveStrips);
    const int32_t last = inLayout.GetLastUsedIndex();
    if (!Cmn_VERIFY(last >= 0 && last < cInputStripLayoutSize))
        return false;
    // The report names the place as the layout's readers know it.
    if (inLayout.mStrips[last] != DM_StripType(eStripType_Input_MicLine, numActiveStrips - 1))
        consistent = Cmn_Assert::FailedVerify(
            "inLayout.mStrip[last] == DM_StripType(eStripType_Input_MicLine, numActiveStrips - 1)",
            __FILE__, __LINE__);
    return consistent;
}

void DM_ServerConsole::InsertLayoutBlankAt(DM_InputStripLayout& inOutLayout,
                                           int32_t inBlankIndex) const
{
    if (!Cmn_VERIFY(inBlankIndex >= 0 && inBlankIndex < cInputStripLayoutSize))
        return;
    const int32_t last = inOutLayout.GetLastUsedIndex();
    if (last > cInputStripLayoutSize - 2 || last < inBlankIndex)
        return;
    for (int32_t place = last; place >= inBlankIndex; --place)
        inOutLayout.mStrips[place + 1] = inOutLayout.mStrips[place];
    inOutLayout.mStrips[inBlankIndex] = kNone;
    inOutLayout.SetLastUsedIndex(last + 1);
    Cmn_VERIFY(VerifyInputLayoutConsistency(inOutLayout));
}

void DM_ServerConsole::RemoveLayoutBlankAt(DM_InputStripLayout& inOutLayout,
                                           int32_t inBlankIndex) const
{
    if (!Cmn_VERIFY(inBlankIndex >= 0 && inBlankIndex < cInputStripLayoutSize))
        return;
    const int32_t last = inOutLayout.GetLastUsedIndex();
    if (!inOutLayout.mStrips[inBlankIndex].IsNone() || inBlankIndex > last)
        return;
    for (int32_t place = inBlankIndex; place < last; ++place)
        inOutLayout.mStrips[place] = inOutLayout.mStrips[place + 1];
    inOutLayout.mStrips[last] = kNone;
    inOutLayout.SetLastUsedIndex(last - 1);
    Cmn_VERIFY(VerifyInputLayoutConsistency(inOutLayout));
}

void DM_ServerConsole::InsertLayoutBlank(int32_t inBlankIndex)
{
    DM_InputStripLayout layout = mInputStripLayout.GetValue();
    InsertLayoutBlankAt(layout, inBlankIndex);
    SetInputStripLayout(layout);
}

void DM_ServerConsole::RemoveLayoutBlank(int32_t inBlankIndex)
{
    DM_InputStripLayout layout = mInputStripLayout.GetValue();
    RemoveLayoutBlankAt(layout, inBlankIndex);
    SetInputStripLayout(layout);
}

void DM_ServerConsole::InsertLayoutBlanksAtSelectedStrips()
{
    DM_InputStripLayout layout = mInputStripLayout.GetValue();
    std::vector<int32_t> places;
    for (int32_t place = 0; place <= layout.GetLastUsedIndex() && place < cInputStripLayoutSize;
         ++place)
        if (IsSelectedChannel(*this, layout.mStrips[place]))
            places.push_back(place);
    // Each blank moves the later selected strips one place right.
    int32_t inserted = 0;
    for (const int32_t place : places)
    {
        if (layout.GetLastUsedIndex() >= cInputStripLayoutSize - 1)
            break;
        InsertLayoutBlankAt(layout, place + inserted);
        ++inserted;
    }
    SetInputStripLayout(layout);
}

void DM_ServerConsole::ResetInputStripLayout()
{
    DM_InputStripLayout layout;
    const int32_t channels = GetNumberStrips(eStripType_Input_MicLine);
    for (int32_t index = 0; index < channels && index < cInputStripLayoutSize; ++index)
        layout.mStrips[index] = DM_StripType(eStripType_Input_MicLine, index);
    layout.SetLastUsedIndex(channels - 1);
    SetInputStripLayout(layout);
    Cmn_VERIFY(VerifyInputLayoutConsistency(layout));
}

void DM_ServerConsole::MoveSelectedStripsInLayout(DM_InputStripLayout& inOutLayout,
                                                  int32_t inMoveToLeftOfLayoutIndex) const
{
    if (!Cmn_VERIFY(inMoveToLeftOfLayoutIndex >= 0))
        return;
    const int32_t target = std::min(inMoveToLeftOfLayoutIndex, cInputStripLayoutSize);
    auto& self = const_cast<DM_ServerConsole&>(*this);
    // Left of the target the others close up to the left and the moved ones end at the target;
    // from the target on the moved ones start there and the others follow.
    std::vector<DM_StripType> moved;
    std::vector<DM_StripType> others;
    for (int32_t place = 0; place < target; ++place)
    {
        const DM_StripType strip = inOutLayout.mStrips[place];
        (IsSelectedChannel(self, strip) ? moved : others).push_back(strip);
    }
    int32_t place = 0;
    for (const DM_StripType strip : others)
        inOutLayout.mStrips[place++] = strip;
    for (const DM_StripType strip : moved)
        inOutLayout.mStrips[place++] = strip;
    moved.clear();
    others.clear();
    for (int32_t from = target; from < cInputStripLayoutSize; ++from)
    {
        const DM_StripType strip = inOutLayout.mStrips[from];
        (IsSelectedChannel(self, strip) ? moved : others).push_back(strip);
    }
    for (const DM_StripType strip : moved)
        inOutLayout.mStrips[place++] = strip;
    for (const DM_StripType strip : others)
        inOutLayout.mStrips[place++] = strip;
    inOutLayout.SetLastUsedIndex(LastStripPlace(inOutLayout));
}

void DM_ServerConsole::MoveStrips(int32_t inMoveToLeftOfStripIndexInLayout)
{
    // The surface's layout is rearranged only in config mode, where the GUI lets strips be dragged.
    if (!DM_ConfigModeSwitch(*this).GetValue())
        return;
    DM_InputStripLayout layout = mInputStripLayout.GetValue();
    const int32_t numStripsInLayout = layout.GetLastUsedIndex() + 1;
    if (inMoveToLeftOfStripIndexInLayout < 0)
        return (void)Cmn_Assert::FailedVerify("inMoveToLeftOfStripIndexInLayout >= 0", __FILE__,
                                              __LINE__);
    if (inMoveToLeftOfStripIndexInLayout > numStripsInLayout)
        return (void)Cmn_Assert::FailedVerify(
            "inMoveToLeftOfStripIndexInLayout <= numStripsInLayout", __FILE__, __LINE__);
    const int32_t numAvailable = GetNumberStrips(eStripType_Input_MicLine);
    const int32_t destination =
        MoveDestination(layout, inMoveToLeftOfStripIndexInLayout, numAvailable);
    // After the last channel in use is a place too: the strips are appended there.
    if (destination > numAvailable)
        return (void)Cmn_Assert::FailedVerify("moveToLeftOfStripIndex <= numAvailable", __FILE__,
                                              __LINE__);
    Cmn_Trace("Moving strip(s)%s.\n", StripMoveText(*this, numAvailable, destination).c_str());

    // The channels in their new order: the others before the destination, the selected ones, the
    // others from the destination on.
    std::vector<int32_t> order;
    for (int32_t pass = 0; pass < 3; ++pass)
        for (int32_t channel = 0; channel < numAvailable; ++channel)
        {
            const bool selected =
                IsSelectedChannel(*this, DM_StripType(eStripType_Input_MicLine, channel));
            const int32_t wanted = selected ? 1 : (channel < destination ? 0 : 2);
            if (wanted == pass)
                order.push_back(channel);
        }
    DM_MicLineConvertor convertor;
    convertor.Init(mConfiguration.GetValue().mNumChannels);
    for (int32_t channel : order)
        convertor.Set(
            channel,
            GetStrip(DM_StripType(eStripType_Input_MicLine, channel))->mIsStereo.GetValue());
    if (!Cmn_VERIFY(static_cast<int32_t>(order.size()) == numAvailable))
        return;
    // The strips take their new numbers from the document the console is rebuilt from: a
    // background save that does not end leaves everything as it is.
    if (!mSaveDocument.CompleteBackgroundSave())
        return (void)Cmn_Assert::FailedVerify("mSaveDocument.CompleteBackgroundSave()", __FILE__,
                                              __LINE__);
    MoveSelectedStripsInLayout(layout, inMoveToLeftOfStripIndexInLayout);
    for (DM_StripType& strip : layout.mStrips)
    {
        int32_t newIndex = -1;
        if (strip.GetType() == eStripType_Input_MicLine &&
            convertor.OldToNewStrip(strip.GetIndex(), newIndex))
            strip = DM_StripType(eStripType_Input_MicLine, newIndex);
    }
    SetInputStripLayout(layout);
    RebuildWithStripConvertor(eLoadOperation_MoveStrips, nullptr, convertor);
}
