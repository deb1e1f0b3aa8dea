// The property list, the flags, the preview mode with its scopes, and text messages.
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using testing::HasSubstr;

namespace
{
class DM_PropertyBaseTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
};

TEST_F(DM_PropertyBaseTest, IDsFollowConstructionAndStartAgainAfterAReset)
{
    for (int round = 0; round < 2; ++round)
    {
        DM_PropertyBase::ResetPropertyList();
        std::deque<DM_Property<int32_t>> properties(5);
        for (uint32_t id = 1; id <= 5; ++id)
        {
            EXPECT_EQ(properties[id - 1].GetPropertyID(), id);
            EXPECT_EQ(DM_PropertyBase::GetProperty(id), &properties[id - 1]);
        }
        EXPECT_EQ(DM_PropertyBase::GetPropertyCount(), 5u);
    }
}

TEST_F(DM_PropertyBaseTest, ABadIDIsReportedAndFindsNothing)
{
    DM_Property<bool> only;
    for (uint32_t id : {0u, 2u})
    {
        KtLog::Mark mark;
        EXPECT_EQ(DM_PropertyBase::GetProperty(id), nullptr);
        EXPECT_THAT(mark.Since(),
                    HasSubstr("inPropertyID >= 1 && inPropertyID <= sPropertyList.size()"));
    }
}

// A client's reader skips the behaviours of a property that has none; every way of attaching one
// makes it observed, and a property that takes a freed ID starts unobserved again.
TEST_F(DM_PropertyBaseTest, APropertyIsObservedFromItsFirstBehaviourOn)
{
    Kt::Kt_RecordingBehavior<int32_t> visiting("visiting");
    using Attach = std::function<void(DM_Property<int32_t>&)>;
    const struct
    {
        const char* mName;
        Attach mAttach;
    } cases[] = {
        {"value chain",
         [](DM_Property<int32_t>& inProperty)
         {
             inProperty.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v"));
         }},
        {"value chain, marked changed",
         [](DM_Property<int32_t>& inProperty)
         {
             inProperty.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v"), true);
         }},
        {"online chain",
         [](DM_Property<int32_t>& inProperty)
         {
             inProperty.AddOnlineValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("o"));
         }},
        {"online chain's head, left again",
         [&](DM_Property<int32_t>& inProperty)
         {
             inProperty.PrependOnlineValueChangedBehavior(&visiting);
             inProperty.RemoveOnlineValueChangedBehavior(&visiting);
         }},
    };
    for (const auto& c : cases)
    {
        auto property = std::make_unique<DM_Property<int32_t>>();
        ASSERT_EQ(property->GetPropertyID(), 1u) << c.mName;
        EXPECT_FALSE(DM_PropertyBase::IsObserved(1)) << c.mName;
        c.mAttach(*property);
        EXPECT_TRUE(DM_PropertyBase::IsObserved(1)) << c.mName;
    }
    EXPECT_TRUE(DM_PropertyBase::IsObserved(0));
    EXPECT_TRUE(DM_PropertyBase::IsObserved(2));
}

TEST_F(DM_PropertyBaseTest, RegistrationAsPreviewableAndFlags)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<bool> previewable;
    DM_PropertyBase::SetRegisterAsPreviewable(false);
    DM_Property<bool> plain;
    EXPECT_EQ(previewable.GetFlags(),
              DM_PropertyBase::cFlagCallback | DM_PropertyBase::cFlagPreviewable);
    EXPECT_EQ(plain.GetFlags(), 0u);

    plain.SetAlwaysPublish(true);
    EXPECT_EQ(plain.GetFlags(), 0xC0000000u);
    plain.MarkChanged();
    plain.MarkChanged();
    EXPECT_EQ(plain.GetFlags(), 0xC2000000u);
}

TEST_F(DM_PropertyBaseTest, MarkedPropertiesRunTheirBehavioursOncePerNotification)
{
    DM_Property<int32_t> a, b;
    a.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("a"));
    b.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("b"));
    b.MarkChanged();
    a.MarkChanged();
    b.MarkChanged();
    DM_PropertyBase::NotifyChangedProperties();
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"b", "a"}));
}

TEST_F(DM_PropertyBaseTest, PreviewModeMovesValuesBetweenTheCopies)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<int32_t> level(0);
    DM_PropertyBase::SetRegisterAsPreviewable(false);
    level.SetStoredValue(4);

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    EXPECT_EQ(level.GetOnlineValue(), 4); // copied on leaving mode 0
    level.SetValue(9);                    // the previewed value
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, false);
    EXPECT_EQ(level.GetValue(), 4); // mode 1 reads the online copy; nothing moved
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    EXPECT_EQ(level.GetValue(), 9);

    Kt::gEvents.clear();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    EXPECT_EQ(level.GetValue(), 4); // the preview is dropped and clients are told
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"N1"}));

    // The same mode again does nothing, quiet or not.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
}

TEST_F(DM_PropertyBaseTest, ScopesSwitchQuietlyAndRestoreOnlyWhatTheyChanged)
{
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    {
        DM_ForceOnlineScope online(true);
        EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Online);
    }
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
    {
        DM_ForceOnlineScope online(true);
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    }
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
    {
        DM_ForceOnlineScope unarmed(false);
        DM_ForceOfflineScope offline(true); // mode 0: nothing to do
        EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
    }
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    {
        DM_ForceOfflineScope offline(true);
        EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
    }
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Online);
}

TEST_F(DM_PropertyBaseTest, SuspendScopePublishesNothingAndPutsTheSenderBack)
{
    DM_Property<bool> flag;
    {
        DM_MsgSenderSuspendScope suspend;
        EXPECT_EQ(DM_PropertyBase::GetMsgSender(), nullptr);
        flag.SetValue(true);
    }
    EXPECT_EQ(DM_PropertyBase::GetMsgSender(), &mWorld.mSender);
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"C"}));

    KtLog::Mark mark;
    DM_PropertyBase::SetMsgSender(nullptr);
    {
        DM_MsgSenderSuspendScope suspend;
    }
    EXPECT_THAT(mark.Since(), HasSubstr("mMsgSender != NULL"));
    EXPECT_EQ(DM_PropertyBase::GetMsgSender(), nullptr);
}

TEST_F(DM_PropertyBaseTest, TextMessagesGoToTheClientsOfTheMaskAndLocallyForBitZero)
{
    DM_Property<bool> sync;
    sync.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("local"));

    EXPECT_FALSE(sync.SendTextMessage("hello", kClientMask_DataModel));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"local:hello"}));

    Kt::gEvents.clear();
    std::string longText(600, 'x');
    EXPECT_TRUE(sync.SendTextMessage(longText.c_str(), kClientMask_GUI));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T4"}));
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    const Kt::Kt_Message& message = mWorld.mSender.mMessages[0];
    EXPECT_EQ(message.mHeader, 0x60000000u | sync.GetPropertyID());
    ASSERT_EQ(message.mBytes.size(), 601u); // 605 bytes with the header
    EXPECT_EQ(std::string(message.mBytes.begin(), message.mBytes.end() - 1), longText);
    EXPECT_EQ(message.mBytes.back(), 0);
}

TEST_F(DM_PropertyBaseTest, InlineValuesAreResentInRegistrationOrder)
{
    DM_Property<int32_t> a(7), b(8), c(9);
    c.SetSentInline();
    a.SetSentInline();
    DM_PropertyBase::SendInlineValues(kClientMask_GUI, kValueMsgKind_Value);
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"M00000003/4", "M00000001/4"}));
}

// A property that is gone is never reached through a list again (the sanitizer build sees any
// use of it); the ones that remain keep their IDs.
TEST_F(DM_PropertyBaseTest, APropertyLeavesEveryListWhenItIsDestroyed)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<int32_t> first(1);
    auto gone = std::make_unique<DM_Property<int32_t>>(2);
    DM_Property<int32_t> last(3);
    DM_PropertyBase::SetRegisterAsPreviewable(false);
    for (DM_PropertyBase* property :
         {static_cast<DM_PropertyBase*>(&first), static_cast<DM_PropertyBase*>(gone.get())})
    {
        property->SetSentInline();
        property->MarkChanged();
    }
    gone->SetSentInline(); // listed once however often it is marked
    gone.reset();

    EXPECT_EQ(DM_PropertyBase::GetProperty(2), nullptr);
    EXPECT_EQ(DM_PropertyBase::GetProperty(3), &last);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    DM_PropertyBase::NotifyChangedProperties();
    DM_PropertyBase::ClearWrittenOfflineFlags();
    DM_PropertyBase::SendInlineValues(kClientMask_GUI, kValueMsgKind_Value);
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"M00000001/4"}));
}

TEST_F(DM_PropertyBaseTest, WrittenOfflineMarksAreClearedTogether)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<bool> a, b;
    a.SetValue(false); // unchanged, yet written offline
    b.SetValue(true);
    EXPECT_TRUE(a.IsWrittenOffline() && b.IsWrittenOffline());
    DM_PropertyBase::ClearWrittenOfflineFlags();
    EXPECT_FALSE(a.IsWrittenOffline() || b.IsWrittenOffline());
}
} // namespace
