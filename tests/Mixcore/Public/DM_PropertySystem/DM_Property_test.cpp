// The typed property: request kinds by value type, snapshot steps, SendValue, text delivery,
// behaviour chains and their ownership, and the preview companions of SetValue.
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
using Events = std::vector<std::string>;

class DM_PropertyTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
};

struct Kt_LongCase
{
    int kind;
    int32_t current, argument, expected;
};

TEST_F(DM_PropertyTest, LongRequestsComputeFromTheCurrentValueAndWrap)
{
    const Kt_LongCase cases[] = {
        {1, 3, 5, 5},
        {2, 3, 5, 8},
        {2, INT32_MAX, 1, INT32_MIN},
        {3, -3, 5, -15},
        {3, 0x10000, 0x10000, 0},
        {4, 0b1100, 0b1010, 0b1000},
        {5, 0b1100, 0b1010, 0b1110},
        {6, 0b1100, 0b1010, 0b0110},
        {7, 7, 0, -7},
        {7, INT32_MIN, 0, INT32_MIN},
    };
    for (const Kt_LongCase& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " on " + std::to_string(c.current));
        DM_Property<int32_t> p(c.current);
        const void* raw = &c.argument;
        bool changed = false;
        switch (c.kind)
        {
        case 1:
            changed = p.RequestSetRaw(raw);
            break;
        case 2:
            changed = p.RequestAddRaw(raw);
            break;
        case 3:
            changed = p.RequestMultiplyRaw(raw);
            break;
        case 4:
            changed = p.RequestAndRaw(raw);
            break;
        case 5:
            changed = p.RequestOrRaw(raw);
            break;
        case 6:
            changed = p.RequestXorRaw(raw);
            break;
        case 7:
            changed = p.RequestInvert();
            break;
        }
        EXPECT_EQ(p.GetValue(), c.expected);
        EXPECT_EQ(changed, c.expected != c.current);
    }
}

TEST_F(DM_PropertyTest, BoolRequestsAreLogical)
{
    DM_Property<bool> p(true);
    EXPECT_TRUE(p.RequestXor(true));
    EXPECT_FALSE(p.GetValue());
    EXPECT_TRUE(p.RequestInvert());
    EXPECT_TRUE(p.GetValue());
    EXPECT_TRUE(p.RequestAnd(false));
    EXPECT_FALSE(p.GetValue());
    EXPECT_TRUE(p.RequestOr(true));
    EXPECT_TRUE(p.GetValue());
    uint8_t raw = 1;
    EXPECT_FALSE(p.RequestSetRaw(&raw));
}

TEST_F(DM_PropertyTest, BitMaskTakesAndAndOr)
{
    using Mask = Cmn_SimpleBitMask<8, unsigned char>;
    DM_Property<Mask> p;
    p.SetStoredValue({0b1100});
    EXPECT_TRUE(p.RequestOr({0b0011}));
    EXPECT_EQ(p.GetValue().mBits, 0b1111);
    EXPECT_TRUE(p.RequestAnd({0b0101}));
    EXPECT_EQ(p.GetValue().mBits, 0b0101);
}

TEST_F(DM_PropertyTest, KindsATypeDoesNotOfferAreReportedAndChangeNothing)
{
    DM_Property<bool> flag(true);
    DM_Property<EMainBus> bus;
    bus.SetStoredValue(static_cast<EMainBus>(3));
    DM_Property<DM_Name<16>> name;
    KtLog::Mark mark;
    int32_t argument = 1;
    EXPECT_FALSE(flag.RequestAddRaw(&argument));
    EXPECT_FALSE(flag.RequestMultiplyRaw(&argument));
    for (auto request : {&DM_PropertyBase::RequestAddRaw, &DM_PropertyBase::RequestMultiplyRaw,
                         &DM_PropertyBase::RequestAndRaw, &DM_PropertyBase::RequestOrRaw,
                         &DM_PropertyBase::RequestXorRaw})
    {
        EXPECT_FALSE((bus.*request)(&argument));
        EXPECT_FALSE((name.*request)("abcdefghijklmnop"));
    }
    EXPECT_FALSE(bus.RequestInvert());
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(bus.GetValue(), static_cast<EMainBus>(3));
    EXPECT_TRUE(Kt::gEvents.empty());
    EXPECT_EQ(KtLog::Count(mark.Since(), "Failed Verify"), 13u);
}

TEST_F(DM_PropertyTest, RequestsInModeOneUseTheOnlineCopy)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<int32_t> p(10);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);
    p.SetValue(3); // previewed; online copy stays 10
    EXPECT_TRUE(p.RequestAdd(5));
    EXPECT_EQ(p.GetValue(), 8);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    EXPECT_TRUE(p.RequestAdd(5));
    EXPECT_EQ(p.GetValue(), 15);
    EXPECT_EQ(p.GetOnlineValue(), 15);
}

class Kt_Snapshots : public DM_IF_SharedConsole
{
public:
    int32_t GetNumberSnapshots() const override { return mCount; }
    int32_t mCount = 5;
};

struct Kt_StepCase
{
    bool wrapping;
    int32_t current, step;
    bool changes;
    int32_t expected;
};

TEST_F(DM_PropertyTest, SnapshotTargetStepsClampOrWrap)
{
    Kt_Snapshots snapshots;
    DM_IF_SharedConsole::sConsole = &snapshots;
    const Kt_StepCase cases[] = {
        {false, 3, 4, true, 5},        {true, 3, 4, true, 2},         {true, 1, -1, true, 5},
        {false, 0, 1, false, 0},       {false, 1, -3, false, 1},      {true, 1, -6, true, 5},
        {true, 2, INT32_MAX, true, 4}, {true, 4, INT32_MIN, true, 1},
    };
    for (const Kt_StepCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.current) + (c.wrapping ? " wrap " : " clamp ") +
                     std::to_string(c.step));
        DM_Property<DM_SnapshotTarget> target;
        target.SetStoredValue({c.current});
        bool changed = c.wrapping ? target.RequestMultiply({c.step}) : target.RequestAdd({c.step});
        EXPECT_EQ(changed, c.changes);
        EXPECT_EQ(target.GetValue().mValue, c.expected);
    }
    snapshots.mCount = 0;
    DM_Property<DM_SnapshotTarget> target;
    target.SetStoredValue({1});
    EXPECT_FALSE(target.RequestMultiply({1}));
    DM_IF_SharedConsole::sConsole = nullptr;
    EXPECT_FALSE(target.RequestMultiply({1}));
    EXPECT_EQ(target.GetValue().mValue, 1);
}

TEST_F(DM_PropertyTest, SendValueSendsTheOnlineCopyFirstInModeOne)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<int32_t> p(1);
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, false);
    p.SetValue(2);
    Kt::gEvents.clear();
    mWorld.mSender.mMessages.clear();
    p.SendValue(kClientMask_GUI, kValueMsgKind_Value);
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 2u);
    EXPECT_EQ(mWorld.mSender.mMessages[0].mHeader, 0x80000001u);
    EXPECT_EQ(mWorld.mSender.mMessages[0].mBytes, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(mWorld.mSender.mMessages[1].mHeader, 0x00000001u);
    EXPECT_EQ(mWorld.mSender.mMessages[1].mBytes, (std::vector<uint8_t>{1, 0, 0, 0}));

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    mWorld.mSender.mMessages.clear();
    p.SendValue(kClientMask_GUI, kValueMsgKind_Change);
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    EXPECT_EQ(mWorld.mSender.mMessages[0].mHeader, 0x40000001u);
}

TEST_F(DM_PropertyTest, FullNamesArePublishedWholeAndCompareWithinTheirWidth)
{
    DM_Property<DM_Name<16>> name;
    name.SetSentInline();
    DM_Name<16> full("0123456789abcdef");
    EXPECT_TRUE(name.SetValue(full));
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    EXPECT_EQ(std::string(mWorld.mSender.mMessages[0].mBytes.begin(),
                          mWorld.mSender.mMessages[0].mBytes.end()),
              "0123456789abcdef");
    EXPECT_EQ(name.GetValue().GetLength(), 16u);
    EXPECT_FALSE(name.SetValue(full));
}

// A shorter name written over a longer one: what is published, and what a client stores from the
// wire, holds zeros after the new text, never the end of the old one.
TEST_F(DM_PropertyTest, AShorterNameLeavesOnlyZerosAfterItsText)
{
    DM_Property<DM_Name<31>> name;
    name.SetSentInline();
    EXPECT_TRUE(name.SetValue(DM_Name<31>("a name of forty characters, cut to 31..")));
    EXPECT_EQ(name.GetValue().GetLength(), 31u);
    mWorld.mSender.mMessages.clear();
    EXPECT_TRUE(name.SetValue(DM_Name<31>("Vocal")));
    const std::string expected = std::string("Vocal") + std::string(26, '\0');
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    EXPECT_EQ(std::string(mWorld.mSender.mMessages[0].mBytes.begin(),
                          mWorld.mSender.mMessages[0].mBytes.end()),
              expected);
    EXPECT_EQ(std::string(name.GetValue().mText, 31), expected);

    char wire[31] = "Kick";
    std::memcpy(wire + 5, "stale tail", 10);
    name.SetFromRaw(wire, sizeof wire, false, false);
    EXPECT_EQ(std::string(name.GetValue().mText, 31), std::string("Kick") + std::string(27, '\0'));
}

class Kt_ConsumingSetter : public DM_SetValueBehavior<int32_t>
{
public:
    explicit Kt_ConsumingSetter(int* inDestroyed) : mDestroyed(inDestroyed) {}
    ~Kt_ConsumingSetter() override { ++*mDestroyed; }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override
    {
        return inProperty->SetValue(*inValue * 2);
    }
    bool OnText(const Cmn_String& inText) override
    {
        Kt::gEvents.push_back(std::string("setter:") + inText.c_str());
        return inText == "mine";
    }
    int* mDestroyed;
};

TEST_F(DM_PropertyTest, TextsGoToTheSetterFirstThenToTheValueChain)
{
    int destroyed = 0;
    DM_Property<int32_t> p;
    p.SetSetValueBehavior(new Kt_ConsumingSetter(&destroyed));
    p.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v1"));
    p.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v2"));
    p.AddOnlineValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("o"));
    p.DeliverMessage("mine");
    p.DeliverMessage("all");
    EXPECT_EQ(Kt::gEvents, (Events{"setter:mine", "setter:all", "v1:all", "v2:all"}));

    Kt::gEvents.clear();
    EXPECT_TRUE(p.RequestSetValue(4));
    EXPECT_EQ(p.GetValue(), 8); // through the set-value behaviour
    EXPECT_TRUE(p.SetValue(4)); // SetValue bypasses it
    EXPECT_EQ(p.GetValue(), 4);
}

TEST_F(DM_PropertyTest, DestroyingAPropertyDestroysAllItsBehaviours)
{
    int destroyed = 0;
    {
        DM_Property<int32_t> p;
        auto* shared = new Kt::Kt_RecordingBehavior<int32_t>("v", &destroyed);
        p.AddValueChangedBehavior(shared);
        p.AddValueChangedBehavior(shared); // already there: stays once
        for (int i = 0; i < 2; ++i)
        {
            p.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v", &destroyed));
            p.AddOnlineValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("o", &destroyed));
        }
        p.SetSetValueBehavior(new Kt_ConsumingSetter(&destroyed));
        p.SetValue(1);
        EXPECT_EQ(Kt::gEvents, (Events{"v", "v", "v", "o", "o", "N1", "C"}));
    }
    EXPECT_EQ(destroyed, 6);
}

// Attaching a behaviour that the chain holds already, wherever it stands, leaves the chain as it
// was; attaching with the mark puts the property on the changed list once.
TEST_F(DM_PropertyTest, AChainHoldsEachBehaviourOnceInTheOrderOfFirstAttachment)
{
    DM_Property<int32_t> p;
    Kt::Kt_RecordingBehavior<int32_t>* b[3];
    for (int i = 0; i < 3; ++i)
        p.AddValueChangedBehavior(
            b[i] = new Kt::Kt_RecordingBehavior<int32_t>("b" + std::to_string(i + 1)));
    p.AddValueChangedBehavior(b[1], true);
    p.AddValueChangedBehavior(b[2], true);
    p.AddValueChangedBehavior(b[0]);
    EXPECT_EQ(b[2]->mNext, nullptr);
    DM_PropertyBase::NotifyChangedProperties();
    EXPECT_EQ(Kt::gEvents, (Events{"b1", "b2", "b3"}));

    // The online chain: put at the head again, a behaviour further down stays where it was.
    Kt::gEvents.clear();
    Kt::Kt_RecordingBehavior<int32_t>* o[2];
    for (int i = 0; i < 2; ++i)
        p.PrependOnlineValueChangedBehavior(
            o[i] = new Kt::Kt_RecordingBehavior<int32_t>("o" + std::to_string(i + 1)));
    p.PrependOnlineValueChangedBehavior(o[0]);
    EXPECT_EQ(o[0]->mNext, nullptr);
    p.SetValue(5);
    ASSERT_GE(Kt::gEvents.size(), 5u);
    EXPECT_EQ(Events(Kt::gEvents.begin(), Kt::gEvents.begin() + 5),
              (Events{"b1", "b2", "b3", "o2", "o1"}));
}

// Appends a behaviour to its own chain, or sets another property, when it runs.
class Kt_ActingBehavior : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override
    {
        Kt::gEvents.push_back("acting");
        if (mAppend)
            inProperty->AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("late"));
        mAppend = false;
        if (mOther != nullptr)
            mOther->SetValue(*inValue);
        Kt::gEvents.push_back(inProperty->SetValue(*inValue) ? "again" : "same");
    }
    bool mAppend = false;
    DM_Property<int32_t>* mOther = nullptr;
};

TEST_F(DM_PropertyTest, BehavioursMayChangePropertiesWhileAChainRuns)
{
    DM_Property<int32_t> a, b;
    auto* acting = new Kt_ActingBehavior;
    acting->mAppend = true;
    acting->mOther = &b;
    a.AddValueChangedBehavior(acting);
    b.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("b"));
    a.SetValue(5);
    // b's change is published before a's; the appended behaviour runs in the same pass; setting
    // a to its own new value again changes nothing.
    EXPECT_EQ(Kt::gEvents, (Events{"acting", "b", "N2", "C", "same", "late", "N1", "C"}));
}

TEST_F(DM_PropertyTest, RevertAndNotifyFollowThePreviewMode)
{
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_Property<int32_t> p(1);
    p.SetSentInline();
    p.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("v"));
    p.AddOnlineValueChangedBehavior(new Kt::Kt_RecordingBehavior<int32_t>("o"));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, false);

    Kt::gEvents.clear();
    p.RevertToOnlineValue(); // copies equal: nothing
    p.NotifyBehaviors();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    p.NotifyBehaviors();
    EXPECT_EQ(Kt::gEvents, (Events{"v", "o"}));

    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    p.SetValue(2);
    DM_PropertyBase::SetMsgSender(nullptr);
    p.RevertToOnlineValue(); // no notifier: the preview stays
    EXPECT_EQ(p.GetValue(), 2);
    DM_PropertyBase::SetMsgSender(&mWorld.mSender);

    Kt::gEvents.clear();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, false);
    EXPECT_EQ(p.GetValue(), 1);
    // Only the value chain, and a plain notification even though the property is sent inline.
    EXPECT_EQ(Kt::gEvents, (Events{"v", "N1"}));
}

TEST_F(DM_PropertyTest, RangeBehaviourFallsBackOutsideItsRange)
{
    DM_Property<int32_t> p(3);
    p.SetSetValueBehavior(new DM_SetRangeBehavior<int32_t>(0, 7, 0));
    EXPECT_TRUE(p.RequestSetValue(7));
    EXPECT_EQ(p.GetValue(), 7);
    EXPECT_TRUE(p.RequestSetValue(9));
    EXPECT_EQ(p.GetValue(), 0);
    p.SetStoredValue(5);
    EXPECT_TRUE(p.RequestSetValue(-1));
    EXPECT_EQ(p.GetValue(), 0);
}

TEST_F(DM_PropertyTest, StructuredValuesStartAtTheirDefaults)
{
    DM_Property<DM_SnapshotDataTypeScope> types;
    DM_Property<DM_SnapshotStripScope> strips;
    DM_Property<DM_ExternalSource> source;
    EXPECT_EQ(types.GetValue().mWords[0], 0x00080180u);
    EXPECT_FALSE(strips.GetValue().IsAll());
    // Every strip but the three Mains strips (linear 152-154, before the eight VCAs).
    EXPECT_EQ(strips.GetValue().mWords[4], 0xF8FFFFFFu);
    EXPECT_EQ(strips.GetValue().mWords[5], 0x7u);
    EXPECT_EQ(source.GetValue().GetRaw(), 0x10000000u);
    EXPECT_TRUE(DM_SnapshotRecallSafe(true).IsAll());
    EXPECT_EQ(DM_SnapshotRecallSafe(true).mWords[320], 0x1FFFFFFFu);
    EXPECT_TRUE(DM_SnapshotStripScope(false).IsNone());
}
} // namespace
