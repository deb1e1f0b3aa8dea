// Strip-control requests and their apply pass on a data model's console built in its real shared
// block: which strips a change reaches, in which units, and that each control changes once.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripModifier.h"
#include "Mixcore/ServerConsole/DM_StripModifierPass.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing::HasSubstr;

namespace
{
// Numbers for the integer lookup in Int(). The on/off controls below are looked up by Bool() with
// a numbering of their own, so the two sets must not be mixed.
constexpr int32_t kFader = 0;
constexpr int32_t kDelayTime = 28;
constexpr int32_t kFirstEQControl = 4;
constexpr int32_t kMute = 3;
constexpr int32_t kPhase = 9;
constexpr int32_t kGainGuess = 12;

// Strip indices count from zero, so channel 1 has index 0.
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);
const DM_StripType kChannel2(eStripType_Input_MicLine, 1);
const DM_StripType kChannel3(eStripType_Input_MicLine, 2);
const DM_StripType kChannel4(eStripType_Input_MicLine, 3);
const DM_StripType kAux1(eStripType_Output_Aux, 0);
const DM_StripType kAux2(eStripType_Output_Aux, 1);
const DM_StripType kGroup1(eStripType_Output_Group, 0);
const DM_StripType kMatrix1(eStripType_Output_Matrix, 0);
const DM_StripType kMatrix2(eStripType_Output_Matrix, 1);
const DM_StripType kLeft(eStripType_Output_LCR, 0);
const DM_StripType kRight(eStripType_Output_LCR, 1);

// 48 channels and 16 auxes; every change is recorded by a notifier that stands for the clients.
class DM_StripControls : public testing::Test
{
protected:
    // The sender is attached and the event list cleared only once the console is configured, so a
    // test starts with no events from the setup.
    void SetUp() override
    {
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        // A failed assertion ends only SetUp; TearDown still runs and therefore checks the
        // pointer.
        ASSERT_NE(mConsole, nullptr);
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        configuration.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
        mConsole->mConfiguration.SetValue(configuration);
        // The channel count also has a property of its own, which must agree with the
        // configuration.
        mConsole->mNumberChannels.SetValue(configuration.mNumChannels);
        DM_PropertyBase::SetMsgSender(&mSender);
        Kt::gEvents.clear();
    }
    // Takes things down in reverse: the sender is detached while it still exists, then the console
    // is destroyed, then the block it lies in is deleted. The destructor is called by hand because
    // the console was built inside the block and must not be freed with delete.
    void TearDown() override
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }

    DM_Strip& Strip(DM_StripType inStrip) { return *mConsole->GetStrip(inStrip); }
    // The lookup gives null for a control the strip does not have, and the result is dereferenced
    // unchecked, so callers must name a control that exists on that strip.
    DM_Control& Int(DM_StripType inStrip, int32_t inType)
    {
        return *DM_GetStripIntControl(mConsole->mStrips, inStrip, inType);
    }
    DM_Property<bool>& Bool(DM_StripType inStrip, int32_t inType)
    {
        return *DM_GetStripBoolControl(mConsole->mStrips, inStrip, inType);
    }
    // Only adds to the selection; nothing is deselected. Selecting is itself a property change, so
    // a test that counts notifications clears the events afterwards.
    void Select(std::initializer_list<DM_StripType> inStrips)
    {
        for (DM_StripType strip : inStrips)
            Strip(strip).mIsSelected.SetValue(true);
    }
    // How often the clients were told of the property.
    long Told(const DM_PropertyBase& inProperty) const
    {
        // A notification is recorded as "N" and the property's ID, so matching the whole text
        // keeps ID 1 from counting ID 12 as well.
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(),
                          "N" + std::to_string(inProperty.GetPropertyID()));
    }

    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    Kt::Kt_RecordingSender mSender;
};

TEST_F(DM_StripControls, AnAbsoluteFaderChangeReachesTheSelectionOnceEachButNotAHeldFader)
{
    Select({kChannel1, kChannel2, kChannel3, kChannel4});
    // Marks the fader as held, which keeps this strip out of a change spread over the selection
    // although it is selected.
    Strip(kChannel4).mSkipMultiEdit.SetValue(true);
    Kt::gEvents.clear();
    EXPECT_TRUE(mConsole->SetStripControlAbsolute(true, false, kChannel1, &Strip(kChannel1).mFader,
                                                  kFader, -100));
    for (DM_StripType strip : {kChannel1, kChannel2, kChannel3})
    {
        EXPECT_EQ(Strip(strip).mFader.GetValue(), -100) << strip.GetShortName().c_str();
        EXPECT_EQ(Told(Strip(strip).mFader), 1) << strip.GetShortName().c_str();
    }
    // Still the value it started with, as the held strip was passed over.
    EXPECT_EQ(Strip(kChannel4).mFader.GetValue(), 0);

    // Without apply-to-selection only the target changes.
    EXPECT_TRUE(mConsole->SetStripControlAbsolute(false, false, kChannel1, &Strip(kChannel1).mFader,
                                                  kFader, -200));
    // Channel 2 is still selected but keeps the -100 of the first call, because the second call
    // did not ask for the selection.
    EXPECT_EQ(Strip(kChannel2).mFader.GetValue(), -100);
}

TEST_F(DM_StripControls, ARelativeLevelChangeMovesTheOthersByTheSameUnitsAndClampsAtTheEnd)
{
    Select({kChannel1, kChannel2, kChannel3});
    Strip(kChannel1).mFader.SetValue(-100);
    Strip(kChannel2).mFader.SetValue(-300);
    Strip(kChannel3).mFader.SetValue(-1400);
    // The value passed is the target's new value, not the distance. Channel 1 goes from -100 to
    // -160, so the others move by -60: channel 2 from -300 to -360.
    mConsole->SetStripControlRelative(true, false, kChannel1, &Strip(kChannel1).mFader, kFader,
                                      -160);
    EXPECT_EQ(Strip(kChannel1).mFader.GetValue(), -160);
    EXPECT_EQ(Strip(kChannel2).mFader.GetValue(), -360);
    // -1400 - 60 would be -1460, which lies beyond the lower end, so the value stops at -1440.
    EXPECT_EQ(Strip(kChannel3).mFader.GetValue(), -1440);
}

TEST_F(DM_StripControls, AStepTooSmallForAValueStillMovesItByOneUnitUpToItsEnd)
{
    DM_Control& fader = Strip(kChannel1).mFader;
    fader.SetValue(-100);
    mConsole->StepStripControl(false, false, kChannel1, &fader, kFader, 1);
    EXPECT_EQ(fader.GetValue(), -99);
    mConsole->StepStripControl(false, false, kChannel1, &fader, kFader, -1);
    EXPECT_EQ(fader.GetValue(), -100);
    // The end is read from the control itself, so the check does not depend on the fader's range.
    fader.SetValue(fader.mMaximum);
    mConsole->StepStripControl(false, false, kChannel1, &fader, kFader, 1);
    EXPECT_EQ(fader.GetValue(), fader.mMaximum);
}

// Which strips a change on aux 1 reaches while auxes 1 and 2 are a linked pair and group 1 is
// selected.
TEST_F(DM_StripControls, LinksAreFollowedByTheirControlsUnlessSuspended)
{
    // The second index counts the pairs from zero: 0 links auxes 1 and 2.
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Select({kGroup1});
    const struct
    {
        const char* mName;
        bool mBool;
        int32_t mType;
        bool mApplyToSelection;
        bool mLinkSuspend;
        bool mAux2Changes;
        bool mGroup1Changes; // on/off controls
    } cases[] = {
        {"delay time follows the partner", false, kDelayTime, false, false, true, false},
        {"link suspended", false, kDelayTime, false, true, false, false},
        {"phase follows the partner", true, kPhase, false, false, true, false},
        {"mute does not follow", true, kMute, false, false, false, false},
        {"with the selection", true, kMute, true, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (c.mBool)
        {
            // Earlier rows leave their control switched on. Without this reset the mute set on aux
            // 1 by the fourth row would still be on in the fifth, and its check would pass without
            // any change.
            for (DM_StripType strip : {kAux1, kAux2, kGroup1})
                Bool(strip, c.mType).SetValue(false);
            mConsole->SetStripBoolControl(c.mApplyToSelection, c.mLinkSuspend, kAux1,
                                          &Bool(kAux1, c.mType), c.mType, true);
            EXPECT_TRUE(Bool(kAux1, c.mType).GetValue());
            EXPECT_EQ(Bool(kAux2, c.mType).GetValue(), c.mAux2Changes);
            EXPECT_EQ(Bool(kGroup1, c.mType).GetValue(), c.mGroup1Changes);
            continue;
        }
        const int32_t aux2 = Int(kAux2, c.mType).GetValue();
        // Ten above the present value, so each row asks for a real change whatever the row before
        // left behind. If the first row leaves both auxes at 10, the second sets aux 1 to 20 while
        // aux 2 has to stay at 10.
        const int32_t value = Int(kAux1, c.mType).GetValue() + 10;
        mConsole->SetStripControlAbsolute(c.mApplyToSelection, c.mLinkSuspend, kAux1,
                                          &Int(kAux1, c.mType), c.mType, value);
        EXPECT_EQ(Int(kAux1, c.mType).GetValue(), value);
        EXPECT_EQ(Int(kAux2, c.mType).GetValue() != aux2, c.mAux2Changes);
    }
}

TEST_F(DM_StripControls,
       AChangeOnTheUnselectedHalfOfAPairWhoseOtherHalfIsSelectedReachesTheSelection)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    Select({kAux2, kGroup1});
    // Apply-to-selection is off and aux 1 is not selected, yet group 1 has to follow: aux 2 is
    // linked to aux 1 and selected, so the change counts as one made on the selection.
    mConsole->SetStripControlAbsolute(false, false, kAux1, &Strip(kAux1).mFader, kFader, -50);
    for (DM_StripType strip : {kAux1, kAux2, kGroup1})
        EXPECT_EQ(Strip(strip).mFader.GetValue(), -50) << strip.GetShortName().c_str();
}

TEST_F(DM_StripControls, LinkedMainsMoveTogetherWhileOneIsHeldAndPhaseStaysOnItsMain)
{
    mConsole->mMainsLinks[0].SetValue(true);
    mConsole->mMainsLinks[1].SetValue(true);
    // The held flag keeps a strip out of a selection change, as for channel 4 in the first test,
    // but it does not break a link: the right main still moves to -70.
    Strip(kRight).mSkipMultiEdit.SetValue(true);
    mConsole->SetStripControlAbsolute(false, false, kLeft, &Strip(kLeft).mFader, kFader, -70);
    EXPECT_EQ(Strip(kRight).mFader.GetValue(), -70);

    // Phase follows the link between two auxes but not the one between the mains.
    mConsole->SetStripBoolControl(false, false, kLeft, &Bool(kLeft, kPhase), kPhase, true);
    EXPECT_FALSE(Bool(kRight, kPhase).GetValue());
}

TEST_F(DM_StripControls, TheGainGuessStaysOnItsStrip)
{
    Select({kChannel1, kChannel2});
    // Both channels are selected and the selection is asked for, so only the kind of control keeps
    // the change on channel 1.
    mConsole->SetStripBoolControl(true, false, kChannel1, &Bool(kChannel1, kGainGuess), kGainGuess,
                                  true);
    EXPECT_TRUE(Bool(kChannel1, kGainGuess).GetValue());
    EXPECT_FALSE(Bool(kChannel2, kGainGuess).GetValue());
}

TEST_F(DM_StripControls, AControlChangesOnlyOncePerPassAndNestedPassesJoinTheOuterOne)
{
    DM_Control& fader = Strip(kChannel1).mFader;
    {
        // The pass lasts as long as this object. SetValue returns true when the change is taken
        // and false when the control has already changed in the pass.
        DM_StripModifierPass pass;
        EXPECT_TRUE(fader.SetValue(-10));
        {
            DM_StripModifierPass nested;
            EXPECT_FALSE(fader.SetValue(-20));
        }
        // The nested pass has ended here but the outer one has not, so the control stays locked.
        // Had the inner end closed the whole pass, -30 would be taken.
        EXPECT_FALSE(fader.SetValue(-30));
    }
    EXPECT_EQ(fader.GetValue(), -10);
    // The outer pass is over, so a new one lets the same control change again, once.
    DM_StripModifierPass next;
    EXPECT_TRUE(fader.SetValue(-40));
}

TEST_F(DM_StripControls, AMatrixSendSwitchReachesTheSelectedMatrixesOnly)
{
    // Three selected masters: a multi-selection.
    Select({kMatrix1, kMatrix2, kGroup1});
    // Written by hand to agree with the three strips selected above.
    mConsole->mConsoleCounters[3].SetValue(3);
    constexpr int32_t kSend = 2;
    // The on/off controls of the sends follow one another, so send index 2 is the first one's
    // number plus 2.
    constexpr int32_t kSendOn = eBoolControlType_FirstMatrixOn + kSend;
    Bool(kMatrix1, kSendOn).SetValue(false);
    Bool(kMatrix2, kSendOn).SetValue(false);
    // Through the command record, as a client sends it.
    DM_InstallCommandHandlers(*mConsole);
    // The arguments are the strip's raw value, the send index and 1 for on. The handlers have to
    // be installed first, as they carry the request out.
    mConsole->mCommanders[0].RequestSetValue(DM_Command{28, 0, {kMatrix1.mValue, kSend, 1}});
    EXPECT_TRUE(Bool(kMatrix1, kSendOn).GetValue());
    EXPECT_TRUE(Bool(kMatrix2, kSendOn).GetValue());
    // The group has no sends; the record itself is never stored.
    EXPECT_EQ(DM_GetStripBoolControl(mConsole->mStrips, kGroup1, kSendOn), nullptr);
    EXPECT_EQ(mConsole->mCommanders[0].GetValue(), DM_Command{});

    // A send beyond the twelve, and a strip without sends, are refused.
    KtLog::Mark mark;
    // Indices run from 0 to 11, so 12 is the first one refused.
    mConsole->SetMatrixSendOn(kMatrix1, 12, true);
    mConsole->SetMatrixSendOn(kGroup1, 0, true);
    EXPECT_THAT(mark.Since(),
                HasSubstr("inSendIndex >= 0 && inSendIndex < cNumberMatrixSourceSends"));
    EXPECT_THAT(mark.Since(), HasSubstr("'inStrip' failed"));
}

TEST_F(DM_StripControls, CommandsOutsideTheTableAreTracedAndTheGUIsCommandsGoToTheGUIAsText)
{
    DM_InstallCommandHandlers(*mConsole);
    KtLog::Mark mark;
    // The first field is the domain and the second the command within it, as the trace text shows.
    mConsole->mCommanders[0].RequestSetValue(DM_Command{30, 0, {0, 0, 0}});
    EXPECT_THAT(mark.Since(), HasSubstr("Command 0 of domain 30 is not in the command table: "
                                        "refused."));

    Kt::gEvents.clear();
    mConsole->mCommanders[1].RequestSetValue(DM_Command{1, 0, {1, 0, 0}});
    mConsole->mCommanders[1].DeliverMessage("page");
    // An assertion, because the lines below index into the list. The count of two also shows that
    // the refused command sent nothing.
    ASSERT_EQ(mSender.mMessages.size(), 2u);
    // Each of the five fields is written after a carriage return: domain 1, command 0, then 1, 0
    // and 0. That makes ten characters, and the terminating zero is sent too, hence 11. "page" is
    // 5 bytes for the same reason.
    EXPECT_EQ(std::string(mSender.mMessages[0].mBytes.begin(), mSender.mMessages[0].mBytes.end()),
              std::string("\r1\r0\r1\r0\r0", 11));
    EXPECT_EQ(std::string(mSender.mMessages[1].mBytes.begin(), mSender.mMessages[1].mBytes.end()),
              std::string("page", 5));
    // Two sends and no "N" entry: passing a command on to the GUI changes no property that the
    // clients would be told of.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T4", "T4"}));
}
} // namespace
