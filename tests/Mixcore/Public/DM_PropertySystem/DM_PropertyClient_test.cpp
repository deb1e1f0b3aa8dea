// A client's copy of the console reading the data model's image: two objects of one layout in one
// process, the image standing for the data model's console in its block and the copy for the
// client's, whose properties read the image once it is attached.
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Events = std::vector<std::string>;

struct Kt_Layout
{
    Kt_Layout()
    {
        mCarried.SetSentInline();
        mPreviewable.MakePreviewable();
    }
    DM_Property<EPreviewMode> mPreviewMode;
    DM_Property<int32_t> mLevel;
    DM_Property<bool> mCarried; // travels in messages
    DM_Property<int32_t> mPreviewable;
};

// The client's console: it previews while the preview mode in the image says so.
class Kt_CopyConsole : public DM_IF_SharedConsole
{
public:
    explicit Kt_CopyConsole(const Kt_Layout& inCopy) : mCopy(inCopy) {}
    int32_t GetNumberSnapshots() const override { return 0; }
    bool IsInPreviewMode() const override
    {
        return mCopy.mPreviewMode.GetValue() != ePreviewMode_Off;
    }

private:
    const Kt_Layout& mCopy;
};

// Records the value it was given and where it lay.
class Kt_PlaceBehavior : public Kt::Kt_RecordingBehavior<int32_t>
{
public:
    using Kt::Kt_RecordingBehavior<int32_t>::Kt_RecordingBehavior;
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override
    {
        Kt::Kt_RecordingBehavior<int32_t>::OnValueChanged(inProperty, inValue);
        mPlace = inValue;
    }
    const int32_t* mPlace = nullptr;
};

class DM_PropertyClientTest : public testing::Test
{
protected:
    DM_PropertyClientTest()
    {
        // What the data model holds: the live value 4 beside the previewed 3.
        mImage.mLevel.SetStoredValue(7);
        mImage.mCarried.SetStoredValue(true);
        mImage.mPreviewable.SetStoredValue(4);
        mImage.mPreviewable.CopyValueToOnline();
        mImage.mPreviewable.SetStoredValue(3);
        // What the copy's own fields hold, never to be read but for carried values.
        mCopy.mLevel.SetStoredValue(-1);
        mCopy.mPreviewable.SetStoredValue(-1);
        DM_IF_SharedConsole::sConsole = &mConsole;
        DM_PropertyBase::SetValueImage(&mCopy, sizeof(mCopy),
                                       reinterpret_cast<const char*>(&mImage) -
                                           reinterpret_cast<const char*>(&mCopy));
    }
    ~DM_PropertyClientTest() override { DM_IF_SharedConsole::sConsole = nullptr; }

    Kt::Kt_PropertyWorld mWorld;
    Kt_Layout mImage;
    Kt_Layout mCopy;
    Kt_CopyConsole mConsole{mCopy};
};

TEST_F(DM_PropertyClientTest, ValuesAreReadInTheImageUnlessTheyTravelInMessages)
{
    EXPECT_EQ(mCopy.mLevel.GetValue(), 7);
    EXPECT_EQ(&mCopy.mLevel.GetConstRef(), &mImage.mLevel.GetConstRef());
    // The data model's next write is read at once, before any notification.
    mImage.mLevel.SetStoredValue(8);
    EXPECT_EQ(mCopy.mLevel.GetValue(), 8);

    EXPECT_FALSE(mCopy.mCarried.GetValue());
    mCopy.mCarried.SetFromRaw("\1", 1, false, false);
    EXPECT_TRUE(mCopy.mCarried.GetValue());
    mImage.mCarried.SetStoredValue(false);
    EXPECT_TRUE(mCopy.mCarried.GetValue());

    // A property outside the copy reads its own value, and so does the copy once detached.
    DM_Property<int32_t> own;
    own.SetStoredValue(5);
    EXPECT_EQ(own.GetValue(), 5);
    DM_PropertyBase::SetValueImage(nullptr, 0, 0);
    EXPECT_EQ(mCopy.mLevel.GetValue(), -1);
}

TEST_F(DM_PropertyClientTest, TheLiveValueFollowsThePreviewModeInTheImage)
{
    EXPECT_EQ(mCopy.mPreviewable.GetValue(), 3);
    EXPECT_EQ(mCopy.mPreviewable.GetOnlineValue(), 3);
    mImage.mPreviewMode.SetStoredValue(ePreviewMode_Preview);
    EXPECT_EQ(mCopy.mPreviewable.GetValue(), 3);
    EXPECT_EQ(mCopy.mPreviewable.GetOnlineValue(), 4);
    // Not previewable: the value whatever the mode.
    EXPECT_EQ(mCopy.mLevel.GetOnlineValue(), 7);
}

TEST_F(DM_PropertyClientTest, BehavioursAreNotifiedWithTheValueWhereItIsRead)
{
    auto* seen = new Kt_PlaceBehavior("value");
    mCopy.mPreviewable.AddValueChangedBehavior(seen);
    mCopy.mPreviewable.AddOnlineValueChangedBehavior(
        new Kt::Kt_RecordingBehavior<int32_t>("online"));
    mImage.mPreviewMode.SetStoredValue(ePreviewMode_Preview);
    mCopy.mPreviewable.NotifyBehaviors();
    // The value, never the online copy, and only the value chain.
    EXPECT_EQ(Kt::gEvents, (Events{"value"}));
    EXPECT_EQ(seen->mLastValue, 3);
    EXPECT_EQ(seen->mPlace, &mImage.mPreviewable.GetConstRef());

    // A value message during the preview lands in the online copy and the behaviours see it there.
    const int32_t live = 9;
    Kt::gEvents.clear();
    mCopy.mPreviewable.SetFromRaw(&live, sizeof(live), true, true);
    EXPECT_EQ(Kt::gEvents, (Events{"value"}));
    EXPECT_EQ(seen->mLastValue, 9);
    const auto* place = reinterpret_cast<const char*>(seen->mPlace);
    EXPECT_TRUE(place > reinterpret_cast<const char*>(&mCopy.mPreviewable) &&
                place < reinterpret_cast<const char*>(&mCopy + 1));
    EXPECT_EQ(mCopy.mPreviewable.GetOnlineValue(), 4);
}

// A value stored silently at the sync reaches the behaviours with the next plain notification.
TEST_F(DM_PropertyClientTest, ASyncValueIsSeenAtTheNextNotification)
{
    auto* seen = new Kt::Kt_RecordingBehavior<bool>("carried");
    mCopy.mCarried.AddValueChangedBehavior(seen, true);
    mCopy.mCarried.SetFromRaw("\1", 1, false, false);
    EXPECT_TRUE(Kt::gEvents.empty());
    DM_PropertyBase::NotifyChangedProperties();
    EXPECT_EQ(Kt::gEvents, (Events{"carried"}));
    EXPECT_TRUE(seen->mLastValue);
}
} // namespace

// A console operation run in a client (a strip reset, a name cleared) requests its values through
// RequestSetValue: the copy sends them to the data model and changes nothing itself.
TEST_F(DM_PropertyClientTest, ARequestedValueOfTheCopyGoesToTheDataModel)
{
    Kt::Kt_RecordingWriter writer;
    DM_PropertyBase::SetRequestWriter(&writer);
    mCopy.mCarried.SetStoredValue(true);
    EXPECT_FALSE(mCopy.mLevel.RequestSetValue(9));
    EXPECT_FALSE(mCopy.mCarried.RequestSetValue(false));
    DM_PropertyBase::SetRequestWriter(nullptr);
    const uint32_t level = mCopy.mLevel.GetPropertyID() | (1u << 24);
    const uint32_t carried = mCopy.mCarried.GetPropertyID() | (1u << 24);
    std::vector<uint8_t> first(8), second(5);
    std::memcpy(first.data(), &level, 4);
    first[4] = 9;
    std::memcpy(second.data(), &carried, 4);
    EXPECT_EQ(writer.Take(), (std::vector<std::vector<uint8_t>>{first, second}));
    EXPECT_EQ(mCopy.mLevel.GetValue(), 7);
    EXPECT_TRUE(mCopy.mCarried.GetValue());
}
