// Triggers, sync flags, module states, client-read-only bools, the support-mode watcher and the
// channel format suffix.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using testing::HasSubstr;

namespace
{
// Checks small properties that report a state or fire an event, and the display texts made from
// states and channel counts. The property tests get a new world each, so numbering starts again at
// 1, and they read the outcome from the shared event list. The suffix tests call plain functions
// and need no world. The support-mode test changes a log switch shared by the whole process and
// has to put it back.
class DM_StatusPropertiesTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
};

TEST_F(DM_StatusPropertiesTest, ATriggerPublishesEverySettingAndCountsNone)
{
    DM_TriggerProperty trigger;
    EXPECT_EQ(trigger.GetFlags(),
              DM_PropertyBase::cFlagAlwaysPublish | DM_PropertyBase::cFlagNotCounted);
    EXPECT_TRUE(trigger.SetValue(false));
    EXPECT_TRUE(trigger.SetValue(true));
    // Repeats the value just set and is published all the same, so a trigger can fire twice in a
    // row without being reset.
    EXPECT_TRUE(trigger.SetValue(true));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"N1", "N1", "N1"}));
}

TEST_F(DM_StatusPropertiesTest, AClientFiresATriggerByRequestingFalse)
{
    // Four properties ahead give the trigger number 5, the first byte of the expected message.
    std::vector<DM_Property<bool>> before(4);
    DM_TriggerProperty trigger;   // ID 5
    EXPECT_FALSE(trigger.Fire()); // no writer: nothing sent
    Kt::Kt_RecordingWriter writer;
    DM_PropertyBase::SetRequestWriter(&writer);
    EXPECT_TRUE(trigger.Fire());
    writer.mTakes = false;
    EXPECT_FALSE(trigger.Fire());
    // The writer is a local object, so the static pointer to it is taken back before it goes out
    // of scope.
    DM_PropertyBase::SetRequestWriter(nullptr);
    const std::vector<uint8_t> fired = {0x05, 0x00, 0x00, 0x01, 0x00};
    // The fake writer keeps a message even when it refuses it, so two calls left two equal
    // messages. The call made without a writer left none.
    EXPECT_EQ(writer.mMessages, (std::vector<std::vector<uint8_t>>{fired, fired}));
}

TEST_F(DM_StatusPropertiesTest, ASyncFlagCarriesItsValueToEveryClientAndIsResentOnSync)
{
    // Takes number 1 and is not sent inline, so it must be missing from the resend below.
    DM_Property<int32_t> plain;
    DM_SyncFlag flag;
    EXPECT_FALSE(flag.GetValue());
    EXPECT_EQ(flag.GetFlags(), DM_PropertyBase::cFlagSentInline | DM_PropertyBase::cFlagNotCounted);

    EXPECT_TRUE(flag.SetValue(true));
    // The event ends with the client mask in hexadecimal: 1E is 2 + 4 + 8 + 16.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"M40000002/1E"}));
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    EXPECT_EQ(mWorld.mSender.mMessages[0].mBytes, (std::vector<uint8_t>{1}));

    Kt::gEvents.clear();
    // The resend goes to the one client asked for, mask 4, and contains the flag, number 2, but
    // not the plain property.
    DM_PropertyBase::SendInlineValues(kClientMask_GUI, kValueMsgKind_Value);
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"M00000002/4"}));
}

SModuleStateInformation State(bool inUsed, bool inReserved, bool inTextOnly, int32_t inPercent,
                              const char* inText)
{
    SModuleStateInformation state;
    state.mIsUsed = inUsed;
    state.mIsReserved = inReserved;
    state.mIsTextOnly = inTextOnly;
    state.mPercentage = inPercent;
    // Copies the characters alone, eight at most and without a terminator; "Firmware" and
    // "Updating" use all eight.
    std::memcpy(state.mText, inText, std::min<size_t>(std::strlen(inText), 8));
    return state;
}

TEST_F(DM_StatusPropertiesTest, ModuleStateTexts)
{
    // The cases pin the order of the decisions. Reserved wins over used, and an unused module is
    // available whatever its percentage. A text-only state skips the percentage, so 150 does no
    // harm there. Otherwise 0 to 100 is shown before the text, and -1 or 150 gives no information.
    struct Case
    {
        SModuleStateInformation mState;
        const char* mText;
    } cases[] = {
        {State(true, true, false, 40, "Boot"), "Reserved"},
        {State(false, false, false, 40, "Boot"), "Available"},
        {State(true, false, false, 150, "Boot"), "No Information Available"},
        {State(true, false, false, -1, "Boot"), "No Information Available"},
        {State(true, false, false, 40, "Boot"), "40% Boot"},
        {State(true, false, false, 0, ""), "0% "},
        {State(true, false, false, 100, "Firmware"), "100% Firmware"},
        {State(true, false, true, 150, "Updating"), "Updating"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            std::string(DM_ModuleStateInformationProperty::GetModuleStateText(c.mState).c_str()),
            c.mText);

    DM_ModuleStateInformationProperty module;
    EXPECT_EQ(module.GetFlags(), DM_PropertyBase::cFlagNotCounted);
    // A module state that was never set counts as unused.
    EXPECT_EQ(std::string(module.GetModuleStateText().c_str()), "Available");
    module.SetValue(State(true, false, false, 40, "Boot"));
    EXPECT_EQ(std::string(module.GetModuleStateText().c_str()), "40% Boot");
}

TEST_F(DM_StatusPropertiesTest, AClientMayNotToggleAReadOnlyBool)
{
    DM_ClientReadOnlyProperty<bool> transaction(false);
    KtLog::Mark mark;
    EXPECT_FALSE(transaction.RequestInvert());
    EXPECT_THAT(mark.Since(), HasSubstr("'false' failed"));
    EXPECT_FALSE(transaction.GetValue());

    DM_PropertyBase& base = transaction;
    // The refusal also holds for a caller that knows the property just as its base class.
    EXPECT_FALSE(base.RequestInvert());
    const bool on = true;
    // A raw request with a value is still accepted, so it is the toggle that is refused, not the
    // client's write.
    EXPECT_TRUE(base.RequestSetRaw(&on));
    EXPECT_TRUE(transaction.GetValue());
}

TEST_F(DM_StatusPropertiesTest, SupportModeSwitchesTerminalTracesOnForGood)
{
    // The switch belongs to the whole process. The results are collected in local variables, and
    // the saved value is back before the first check.
    const bool saved = Cmn_Log::TraceInTerminal;
    Cmn_Log::TraceInTerminal = false;
    DM_Property<bool> supportMode;
    supportMode.AddValueChangedBehavior(new SupportModeMonitor);
    supportMode.SetValue(true);
    const bool switched = Cmn_Log::TraceInTerminal;
    // Turning support mode off again must leave the traces on.
    supportMode.SetValue(false);
    const bool stays = Cmn_Log::TraceInTerminal;
    Cmn_Log::TraceInTerminal = false;
    supportMode.NotifyBehaviors(); // false again: nothing to switch
    const bool offStaysOff = !Cmn_Log::TraceInTerminal;
    Cmn_Log::TraceInTerminal = saved;
    EXPECT_TRUE(switched);
    EXPECT_TRUE(stays);
    EXPECT_TRUE(offStaysOff);
}

TEST(DM_ChannelFormatSuffixTest, Pairs)
{
    // For pairs of 1 and 2 the direction matters: 1 to 2 gives "m/s" and 2 to 1 gives "s/ms".
    struct Case
    {
        int32_t mSource;
        int32_t mDestination;
        const char* mSuffix;
    } cases[] = {
        {1, 1, " (mono)"}, {1, 2, " (m/s)"}, {2, 2, " (stereo)"}, {2, 1, " (s/ms)"},
        {1, 3, " (1/3)"},  {2, 0, " (0/0)"}, {0, -1, " (0/-1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(DM_GetChannelFormatSuffix(c.mSource, c.mDestination).c_str()),
                  c.mSuffix);
}

TEST(DM_ChannelFormatSuffixTest, PlugInChannelCounts)
{
    // Unlike the function above, this one has no numeric form. Counts act as if limited to 1 and
    // 2, so 0/0 reads as mono and 6/8 as stereo.
    struct Case
    {
        int32_t mInputs;
        int32_t mOutputs;
        const char* mText;
    } cases[] = {
        {1, 1, " (mono)"}, {0, 0, " (mono)"},   {1, 2, " (m/s)"},
        {2, 1, " (s/ms)"}, {2, 2, " (stereo)"}, {6, 8, " (stereo)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(DM_ChannelFormatText(c.mInputs, c.mOutputs).c_str()), c.mText)
            << c.mInputs << "/" << c.mOutputs;
}
} // namespace
