// A configuration with fewer channels: what names the channels it lacks is cleared; and the input
// strip layouts of older shows renumbered onto this console's channels.
#include "tests/Mixcore/ServerConsole/Kt_EventConsole.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

DM_StripType Ch(int32_t inIndex)
{
    return DM_StripType(eStripType_Input_MicLine, inIndex);
}

DM_PatchBayIO FOHOutput(int32_t inIndex)
{
    return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(ePatchBayType_FOH << 8 | inIndex));
}

DM_EventTriggerInfo Fader(int32_t inChannel)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsFader(eEventTriggerType_FaderAbove, Ch(inChannel), 0);
    return trigger;
}

DM_EventTriggerInfo Mute(int32_t inChannel)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel, Ch(inChannel), 1);
    return trigger;
}

class DM_UnavailableStrips : public Kt::EventConsole
{
protected:
    DM_OutputUser DirectOut(int32_t inChannel)
    {
        DM_OutputUser user;
        EXPECT_TRUE(user.InitAsStripOutput(Ch(inChannel), eSide_Left, true));
        return user;
    }
    DM_OutputUser UserOf(DM_PatchBayIO inOutput) const
    {
        DM_OutputUser user;
        mConsole->mOutputAssignments.GetValue().GetAssignment(inOutput, user);
        return user;
    }
    // The 48 channels of the console and a configuration of 32.
    static CME_ConfigDescriptor ThirtyTwoChannels()
    {
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 32;
        configuration.mNumFXReturns = 8;
        return configuration;
    }
};

TEST_F(DM_UnavailableStrips, EverythingThatNamesAMissingChannelLetsGoOfIt)
{
    ASSERT_TRUE(mConsole->AssignOutput(FOHOutput(1), DirectOut(40)));
    ASSERT_TRUE(mConsole->AssignOutput(FOHOutput(2), DirectOut(10)));
    DM_EffectPatch lost;
    lost.InitAsInsert(Ch(40), 0);
    DM_EffectPatch kept;
    kept.InitAsInsert(Ch(10), 0);
    mConsole->mRackSlots[0].mEffectPatch.SetValue(lost);
    mConsole->mRackSlots[1].mEffectPatch.SetValue(kept);
    MakeSnapshots("0");
    Snapshot(1).GetOutputAssignments()->SetAssignment(FOHOutput(3), DirectOut(41));
    *Snapshot(1).GetStripData().GetStripVolume(40) = static_cast<uint16_t>(-500);
    SetCurrent(1);
    Channel(40).mFader.SetValue(-500);
    Channel(40).mIsSelected.SetValue(true);
    // Event 1: the fader trigger of channel 40 goes, the one behind it is not looked at.
    // Event 2: the walk ends at its empty second trigger.
    MakeList(2);
    Event(1).SetTrigger(0, Mute(2));
    Event(1).SetTrigger(1, Fader(40));
    Event(1).SetTrigger(2, Fader(41));
    Event(2).SetTrigger(0, Mute(2));
    Event(2).SetTrigger(2, Fader(40));
    TakeReports();

    mConsole->ClearDependenceOnUnavailableStrips(ThirtyTwoChannels());

    EXPECT_EQ(UserOf(FOHOutput(1)), DM_OutputUser());
    EXPECT_EQ(UserOf(FOHOutput(2)), DirectOut(10));
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_EQ(mConsole->mRackSlots[1].mEffectPatch.GetValue(), kept);
    const DM_Snapshot& snapshot = Snapshot(1);
    DM_OutputUser stored;
    EXPECT_FALSE(snapshot.GetOutputAssignments()->GetAssignment(FOHOutput(3), stored));
    EXPECT_FALSE(snapshot.GetStripScope()->Get(static_cast<uint32_t>(Ch(40).GetLinearIndex())));
    EXPECT_TRUE(snapshot.GetStripScope()->Get(static_cast<uint32_t>(Ch(31).GetLinearIndex())));
    EXPECT_NE(static_cast<int16_t>(*snapshot.GetStripData().GetStripVolume(40)), -500);
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), *snapshot.GetStripScope());
    EXPECT_NE(Channel(40).mFader.GetValue(), -500);
    EXPECT_FALSE(Channel(40).mIsSelected.GetValue());
    // The record closes the gap itself: channel 41's trigger, not examined, moves up a place.
    EXPECT_EQ(Event(1).GetTrigger(1), Fader(41));
    EXPECT_EQ(Event(1).GetTrigger(2), DM_EventTriggerInfo());
    EXPECT_EQ(Event(2).GetTrigger(2), Fader(40));
    EXPECT_EQ(KtLog::Count(TakeReports(), "Clearing unavailable trigger in event 'E1'"), 1u);
}

TEST_F(DM_UnavailableStrips, TheSameStripCountsChangeNothing)
{
    ASSERT_TRUE(mConsole->AssignOutput(FOHOutput(1), DirectOut(40)));
    MakeSnapshots("0");
    const uint32_t serial = Snapshot(1).GetChangeSerial();
    TakeReports();
    CME_ConfigDescriptor same{};
    same.mNumChannels = 48;
    same.mNumFXReturns = 8;
    mConsole->ClearDependenceOnUnavailableStrips(same);
    EXPECT_THAT(TakeReports(), HasSubstr("Clearing system of dependence on unavailable strips"));
    EXPECT_EQ(UserOf(FOHOutput(1)), DirectOut(40));
    EXPECT_EQ(Snapshot(1).GetChangeSerial(), serial);
}

// A layout from a text: channel numbers (1-based) and '-' for blanks.
DM_InputStripLayout Layout(std::initializer_list<int32_t> inEntries)
{
    DM_InputStripLayout layout;
    int32_t i = 0;
    for (const int32_t entry : inEntries)
    {
        layout.mStrips[i] = entry > 0 ? Ch(entry - 1) : DM_StripType();
        if (entry > 0)
            layout.SetLastUsedIndex(i);
        ++i;
    }
    return layout;
}

std::string Text(const DM_InputStripLayout& inLayout)
{
    std::string text;
    for (int32_t i = 0; i <= inLayout.GetLastUsedIndex(); ++i)
        text += (i > 0 ? " " : "") + (inLayout.mStrips[i].GetType() == eStripType_None
                                          ? std::string("-")
                                          : std::to_string(inLayout.mStrips[i].GetIndex() + 1));
    return text;
}

TEST_F(DM_UnavailableStrips, OldLayoutsFollowJoinsAndSplitsInLayoutOrder)
{
    // Old channels 1 and 2 joined: channel 2 has no place of its own.
    DM_MicLineConvertor join;
    join.Init(96);
    join.AddJoinable();
    join.AddJoinable();
    join.AddMono();
    DM_InputStripLayout layout = Layout({1, 2, 3});
    EXPECT_TRUE(mConsole->ConvertInputLayoutOldToNew(layout, &join));
    EXPECT_EQ(Text(layout), "1 - 2");

    // Old channel 1 split: its second channel takes the blank beside it, or moves the others.
    DM_MicLineConvertor split;
    split.Init(96);
    split.AddStereoSplit();
    split.AddMono();
    layout = Layout({1, -1, 2});
    EXPECT_TRUE(mConsole->ConvertInputLayoutOldToNew(layout, &split));
    EXPECT_EQ(Text(layout), "1 2 3");
    layout = Layout({2, 1});
    EXPECT_TRUE(mConsole->ConvertInputLayoutOldToNew(layout, &split));
    EXPECT_EQ(Text(layout), "1 2 3");

    DM_MicLineConvertor same;
    same.Init(96);
    same.AddMono();
    layout = Layout({1});
    EXPECT_FALSE(mConsole->ConvertInputLayoutOldToNew(layout, &same));
    EXPECT_FALSE(mConsole->ConvertInputLayoutOldToNew(layout, nullptr));
}

TEST_F(DM_UnavailableStrips, AFullLayoutGivesItsLastBlankUpForASplitChannel)
{
    DM_MicLineConvertor split;
    split.Init(96);
    split.AddStereoSplit();
    for (int32_t i = 1; i < 94; ++i)
        split.AddMono();
    // 94 old channels and two blanks fill the 96 places; the split needs one more.
    DM_InputStripLayout layout;
    for (int32_t i = 0; i < 96; ++i)
        layout.mStrips[i] = i < 94 ? Ch(i) : DM_StripType();
    layout.mStrips[10] = DM_StripType();
    layout.mStrips[94] = Ch(10);
    layout.mStrips[50] = DM_StripType();
    layout.mStrips[95] = Ch(50);
    layout.SetLastUsedIndex(95);
    EXPECT_TRUE(mConsole->ConvertInputLayoutOldToNew(layout, &split));
    // Channel 1's new channel stands behind it; one blank is left; every new channel once.
    EXPECT_EQ(layout.mStrips[1], Ch(1));
    int32_t blanks = 0;
    std::vector<int32_t> seen;
    for (const DM_StripType& entry : layout.mStrips)
        if (entry.GetType() == eStripType_None)
            ++blanks;
        else
            seen.push_back(entry.GetIndex());
    EXPECT_EQ(blanks, 1);
    EXPECT_EQ(seen.size(), 95u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}
} // namespace
