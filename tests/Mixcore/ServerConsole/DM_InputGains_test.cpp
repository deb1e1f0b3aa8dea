// Input gains set and stepped through the console (a stereo strip's right side keeping its
// offset), the right-gain offset, the auto-safe strip groups and the footswitch conversion.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Checks one stereo strip's pair of gain controls and the console functions around them by their
// values, the texts sent to the GUI and the reports. SetUp patches both sides and then looks up
// the two controls, which the fixture's tests share as plain pointers. A test that uses Command
// first creates a DM_DMCommandHandler, because the command travels through the first commander's
// property; the other tests call the console directly. Refused calls show up in TakeReports. The
// footswitch test needs no console and calls a static function.
class DM_InputGains : public Kt::SnapshotConsole
{
protected:
    static inline const DM_StripType kCh1{eStripType_Input_MicLine, 0};

    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        // Channel 1 is a stereo channel on stage inputs 5 and 6.
        Channel(0).mIsStereo.SetValue(true);
        for (int32_t side : {0, 1})
        {
            DM_PatchBayIO input;
            input.SetFromNthInput(5 + side);
            Channel(0).mInput[side].SetValue(input);
        }
        // Looked up last, because the right control depends on the set-up above: once the strip is
        // mono, the console finds no right gain, as the report in the offset test shows.
        mLeft = Gain(true);
        mRight = Gain(false);
        ASSERT_NE(mLeft, nullptr);
        ASSERT_NE(mRight, nullptr);
    }
    DM_Control* Gain(bool inLeft)
    {
        DM_PatchBayIO patch;
        return mConsole->GetInputStripGainControl(kCh1, inLeft, patch);
    }
    // The texts keep their sending order, which the ElementsAre checks rely on. Each message is
    // read as a C string, so its bytes must hold a terminating zero.
    std::vector<std::string> GUITexts() const
    {
        std::vector<std::string> texts;
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (message.mMask == kClientMask_GUI)
                texts.emplace_back(reinterpret_cast<const char*>(message.mBytes.data()));
        return texts;
    }
    void Command(int32_t inDomain, int32_t inCommand, int32_t inA1, int32_t inA2)
    {
        DM_Command command{inDomain, inCommand, inA1, inA2, 0};
        mConsole->mCommanders[0].RequestSetValue(command);
    }

    DM_Control* mLeft = nullptr;
    DM_Control* mRight = nullptr;
};

TEST_F(DM_InputGains, TheRightSideKeepsItsOffsetWhileTheLeftIsSetOrStepped)
{
    new DM_DMCommandHandler(*mConsole); // owned by the command property
    // Gains are written relative to the control's minimum, so the test does not depend on where
    // the range starts.
    const int32_t low = mLeft->mMinimum;
    mLeft->SetValue(low + 100);
    // The offset to keep is 130 - 100 = 30, so setting the left side to low + 200 must carry the
    // right side to low + 230.
    mRight->SetValue(low + 130);
    // Domain 2 sets, domain 3 steps.
    Command(2, 0, kCh1.mValue, low + 200);
    EXPECT_EQ(mLeft->GetValue(), low + 200);
    EXPECT_EQ(mRight->GetValue(), low + 230);
    const int32_t before = mLeft->GetValue();
    Command(3, 0, kCh1.mValue, 1);
    // The size of a step is not fixed here: the test asks that a step up raises the gain, that the
    // offset stays 30 and that a step down returns exactly to the start. The middle GUI text is a
    // wildcard for the same reason.
    EXPECT_GT(mLeft->GetValue(), before);
    EXPECT_EQ(mRight->GetValue() - mLeft->GetValue(), 30);
    Command(3, 0, kCh1.mValue, -1);
    EXPECT_EQ(mLeft->GetValue(), before);
    EXPECT_EQ(mRight->GetValue(), before + 30);
    // The GUI is told each new left gain.
    EXPECT_THAT(GUITexts(), ElementsAre(mLeft->GetValueText(low + 200).c_str(), testing::_,
                                        mLeft->GetValueText(before).c_str()));
}

TEST_F(DM_InputGains, AStepAtTheEndOfTheRangeStaysThere)
{
    mLeft->SetValue(mLeft->mMaximum);
    // The same call sets or steps: false makes the last argument a number of steps, here one up
    // from the maximum.
    mConsole->SetInputGain(kCh1, false, 1);
    EXPECT_EQ(mLeft->GetValue(), mLeft->mMaximum);
    mLeft->SetValue(mLeft->mMinimum);
    mConsole->SetInputGain(kCh1, false, -1);
    EXPECT_EQ(mLeft->GetValue(), mLeft->mMinimum);
}

TEST_F(DM_InputGains, TheRightOffsetNeedsAStereoStrip)
{
    new DM_DMCommandHandler(*mConsole); // owned by the command property
    const int32_t left = mLeft->mMinimum + 100;
    mLeft->SetValue(left);
    // The offset counts from the left gain, so -40 puts the right side at left - 40. The GUI gets
    // the text of the offset itself, not of the resulting gain.
    Command(4, 0, kCh1.mValue, -40);
    EXPECT_EQ(mRight->GetValue(), left - 40);
    EXPECT_THAT(GUITexts(), ElementsAre(mRight->GetValueText(-40).c_str()));

    Channel(0).mIsStereo.SetValue(false);
    // With the strip mono there is no right gain to move: the call is reported and the right
    // control keeps left - 40 instead of going to left + 10.
    mConsole->SetRightGainOffset(kCh1, 10);
    EXPECT_EQ(mRight->GetValue(), left - 40);
    EXPECT_THAT(TakeReports(), HasSubstr("'rightGain != 0'"));

    // A value that names no strip changes nothing.
    Command(2, 0, 0x0FFF, left + 10);
    EXPECT_EQ(mLeft->GetValue(), left);
    EXPECT_THAT(TakeReports(), HasSubstr("stripType.SetFrom12Bits"));
}

TEST_F(DM_InputGains, ASnapshotGainSparesInputsPlayedBackForAVirtualSoundcheck)
{
    const auto input = [](EPatchBayType inType)
    {
        return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(0x800 | (inType << 8) | 4));
    };
    // The input's type picks both the source and the flag that count: mSource1 with mVSC1 for
    // Stage1, mSource2 with mVSC2 for Stage2. The gain is held back when that source is not 0 and
    // that flag is set. In the fourth row source 1 is in use but its own flag is off, so the gain
    // is applied; FOH inputs take it whatever the settings.
    const struct
    {
        EPatchBayType mType;
        int32_t mSource1;
        int32_t mSource2;
        bool mVSC1;
        bool mVSC2;
        bool mApplied;
    } kCases[] = {
        {ePatchBayType_Stage1, 0, 0, true, true, true},
        {ePatchBayType_Stage1, 1, 0, true, false, false},
        {ePatchBayType_Stage1, 2, 0, true, false, false},
        {ePatchBayType_Stage1, 1, 0, false, true, true},
        {ePatchBayType_Stage2, 0, 2, false, true, false},
        {ePatchBayType_Stage2, 2, 0, true, true, true},
        {ePatchBayType_FOH, 1, 1, true, true, true},
    };
    int32_t gain = mLeft->mMinimum;
    for (const auto& c : kCases)
    {
        Configure(
            [&](CME_ConfigDescriptor& ioConfiguration)
            {
                ioConfiguration.mInputSource1To48 = c.mSource1;
                ioConfiguration.mInputSource49To96 = c.mSource2;
                ioConfiguration.mUseOrvend1ForVSC = c.mVSC1;
                ioConfiguration.mUseOrvend2ForVSC = c.mVSC2;
            });
        const int32_t before = mLeft->GetValue();
        gain = gain == mLeft->mMinimum ? mLeft->mMinimum + 10 : mLeft->mMinimum;
        mConsole->ApplySnapshotInputGain(input(c.mType), gain, *mLeft);
        EXPECT_EQ(mLeft->GetValue(), c.mApplied ? gain : before)
            << c.mType << c.mSource1 << c.mSource2 << c.mVSC1 << c.mVSC2;
    }
}

TEST_F(DM_InputGains, IOTheConfigurationLacksIsCollectedAndCleared)
{
    DM_Property<DM_PatchBayIO>& patch = Channel(3).mInput[0];
    const DM_PatchBayIO missing = DM_PatchBayIO::FromRaw(0x800 | (ePatchBayType_Stage2 << 8) | 200);
    patch.SetValue(missing);
    uint32_t mask = 0;
    // With false the call just collects: the mask gains its bit and the patch stays. With true,
    // below, it clears the patch as well.
    mConsole->CollectIOUse(patch, mask, false);
    EXPECT_EQ(mask, 8u);
    EXPECT_EQ(patch.GetValue(), missing);
    mConsole->CollectIOUse(patch, mask, true);
    EXPECT_TRUE(patch.GetValue().IsNone());

    // Available I/O and None are left alone.
    mask = 0;
    // The mask was reset because CollectIOUse adds to what it is given; one check after both calls
    // then covers the available input and None together.
    const DM_PatchBayIO present = DM_PatchBayIO::FromRaw(0x800 | (ePatchBayType_FOHMisc << 8));
    ASSERT_TRUE(present.IsAvailable());
    patch.SetValue(present);
    mConsole->CollectIOUse(patch, mask, true);
    patch.SetValue(DM_PatchBayIO());
    mConsole->CollectIOUse(patch, mask, true);
    EXPECT_EQ(mask, 0u);
    EXPECT_TRUE(patch.GetValue().IsNone());
}

TEST_F(DM_InputGains, ASafeGroupSwitchesItsStripsAndTheIndicators)
{
    new DM_DMCommandHandler(*mConsole); // owned by the command property
    // The second number picks the strip group and the third switches it on or off. Group 4 must
    // leave auxes 9 to 16, the channels and the all-strips indicator alone.
    Command(14, 4, 1, 0);               // auxes 1-8
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(Aux(i).mIsAutoIsolated.GetValue(), i < 8) << i;
    EXPECT_FALSE(Channel(0).mIsAutoIsolated.GetValue());
    EXPECT_FALSE(mConsole->mAllStripsSafe[0].GetValue());

    // Group 0 takes in every strip kind; the last channel and the last VCA are sampled, and the
    // indicator now comes on.
    Command(14, 0, 1, 0);
    EXPECT_TRUE(Channel(95).mIsAutoIsolated.GetValue());
    EXPECT_TRUE(mConsole->mStrips.mVCAStrips[7].mIsAutoIsolated.GetValue());
    EXPECT_TRUE(mConsole->mAllStripsSafe[0].GetValue());

    // Group 10 lies past the last group, so this switch-off is reported and the strips stay safe.
    Command(14, 10, 0, 0);
    EXPECT_TRUE(Channel(95).mIsAutoIsolated.GetValue());
    EXPECT_THAT(TakeReports(), HasSubstr("eStripsAreAllAutoSafe_Last"));
}

TEST(DM_FootswitchFunctionToAction, OldFootswitchFunctionsBecomeActions)
{
    // Functions 9 to 16 are the mute groups, tested at both ends, and 20 is the first number past
    // the known ones, which gives no action.
    const struct
    {
        int32_t mFunction;
        EEventActionType mType;
        int32_t mSwitchMode;
    } kCases[] = {
        {0, eEventActionType_None, 0},
        {1, eEventActionType_RecallNextSnapshot, 0},
        {6, eEventActionType_FlashConsoleLights, 0},
        {7, eEventActionType_Talkback, 3},
        {8, eEventActionType_MuteAllStageOutputs, 3},
        {9, eEventActionType_MuteGroup, 3},
        {16, eEventActionType_MuteGroup, 3},
        {17, eEventActionType_TopRowFlipToFaders, 3},
        {18, eEventActionType_BottomRowFlipToFaders, 3},
        {19, eEventActionType_RecallSelectedSnapshot, 0},
        {20, eEventActionType_None, 0},
    };
    for (const auto& c : kCases)
    {
        const DM_EventActionInfo action(DM_ServerConsole::FootswitchFunctionToAction(c.mFunction));
        EXPECT_EQ(action.GetActionType(), c.mType) << c.mFunction;
        EXPECT_EQ(action.GetSwitchMode(), c.mSwitchMode) << c.mFunction;
        // The reset mode is checked just for the actions with a switch mode.
        if (c.mSwitchMode != 0)
        {
            EXPECT_EQ(action.GetResetMode(), 2) << c.mFunction;
        }
    }
    // The group number counts from 0: function 16 is the eighth from 9, hence group 7. Comparing
    // whole words also covers the switch mode 3 and reset mode 2.
    DM_EventActionInfo group;
    group.InitAsMuteGroup(eEventActionType_MuteGroup, 7, 3, 2);
    EXPECT_EQ(DM_ServerConsole::FootswitchFunctionToAction(16), group.GetWord());
}
} // namespace
