// The link program's settings record: property numbers in declaration order, initial values, the
// flags that keep its changes out of the show's save count, the entries' place on the changed list
// and the TCP port's limits.
#include "Mixcore/Public/Messages/DM_LinkProgramSettings.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds one settings record with its defaults and checks its numbering, flags, values and limits,
// then how changes leave it. Property numbers follow the order of construction, so the spare
// property in the fixture takes 1 and the record's members take 2 to 11. In the event list a
// recording behaviour leaves its own name and a published change leaves "N" with the property's
// number.
constexpr uint32_t kNotCounted = DM_PropertyBase::cFlagNotCounted;
constexpr uint32_t kChanged = DM_PropertyBase::cFlagChanged;

class DM_LinkProgramSettingsTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
    // One property ahead, as inside the console: the record's numbers follow on.
    DM_Property<bool> mBefore;
    // Another property constructed before this one would shift all the numbers the tests expect,
    // including those in the "N" events.
    DM_LinkProgramSettings mSettings;
};

TEST_F(DM_LinkProgramSettingsTest, MembersAreNumberedInOrderWithTheirFlagsAndInitialValues)
{
    struct Row
    {
        const char* mMember;
        const DM_PropertyBase& mProperty;
        uint32_t mFlags;
    };
    const DM_LinkProgramEntry* entries = mSettings.mEntries;
    // The rows must stay in the order of construction because the loop counts the expected number
    // up by one per row. The entries' members start with the changed flag and the four before them
    // do not.
    const Row rows[] = {
        {"messenger", mSettings.mMessenger, kNotCounted},
        {"enabled", mSettings.mIsEnabled, kNotCounted},
        {"system name", mSettings.mSystemName, kNotCounted},
        {"TCP port", mSettings.mTCPPort, kNotCounted},
        {"entry 1 name", entries[0].mName, kNotCounted | kChanged},
        {"entry 1 value 1", entries[0].mValues[0], kNotCounted | kChanged},
        {"entry 1 value 2", entries[0].mValues[1], kNotCounted | kChanged},
        {"entry 2 name", entries[1].mName, kNotCounted | kChanged},
        {"entry 2 value 1", entries[1].mValues[0], kNotCounted | kChanged},
        {"entry 2 value 2", entries[1].mValues[1], kNotCounted | kChanged},
    };
    uint32_t id = 2;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mMember);
        EXPECT_EQ(row.mProperty.GetPropertyID(), id++);
        EXPECT_EQ(row.mProperty.GetFlags(), row.mFlags);
    }
    // The spare property and the ten rows make 11, so a property added to the record without a row
    // here is noticed.
    EXPECT_EQ(DM_PropertyBase::GetPropertyCount(), 11u);

    EXPECT_FALSE(mSettings.mMessenger.GetValue());
    EXPECT_FALSE(mSettings.mIsEnabled.GetValue());
    EXPECT_EQ(mSettings.mSystemName.GetValue().GetLength(), 0u);
    EXPECT_EQ(mSettings.mTCPPort.GetValue(), 29292);
    for (const DM_LinkProgramEntry& entry : mSettings.mEntries)
    {
        EXPECT_EQ(entry.mName.GetValue().GetLength(), 0u);
        EXPECT_EQ(entry.mValues[0].GetValue(), 0);
        EXPECT_EQ(entry.mValues[1].GetValue(), 0);
    }
}

TEST_F(DM_LinkProgramSettingsTest, OnlyTheEntriesRunTheirBehavioursFromTheChangedList)
{
    // These two recorders are here to stay silent: their properties do not start on the changed
    // list.
    mSettings.mIsEnabled.AddValueChangedBehavior(new Kt::Kt_RecordingBehavior<bool>("enabled"));
    mSettings.mSystemName.AddValueChangedBehavior(
        new Kt::Kt_RecordingBehavior<DM_Name<64>>("system name"));
    for (int e = 0; e < DM_LinkProgramSettings::cNumberEntries; ++e)
    {
        // Names count from 1 while the array index counts from 0.
        const std::string entry = "entry " + std::to_string(e + 1);
        DM_LinkProgramEntry& record = mSettings.mEntries[e];
        record.mName.AddValueChangedBehavior(
            new Kt::Kt_RecordingBehavior<DM_Name<64>>(entry + " name"));
        record.mValues[0].AddValueChangedBehavior(
            new Kt::Kt_RecordingBehavior<int32_t>(entry + " value 1"));
        record.mValues[1].AddValueChangedBehavior(
            new Kt::Kt_RecordingBehavior<int32_t>(entry + " value 2"));
    }
    // Nothing was set in this test. The six entry members are on the list from construction, and
    // their behaviours run in the order of their numbers.
    DM_PropertyBase::NotifyChangedProperties();
    EXPECT_EQ(Kt::gEvents,
              (std::vector<std::string>{"entry 1 name", "entry 1 value 1", "entry 1 value 2",
                                        "entry 2 name", "entry 2 value 1", "entry 2 value 2"}));
}

TEST_F(DM_LinkProgramSettingsTest, ChangesArePublishedButNeverCountedForTheShow)
{
    // All three values differ from the initial ones, so each set is published: number 3 is the
    // enabled flag, 4 the system name and 11 the last value of the second entry.
    EXPECT_TRUE(mSettings.mIsEnabled.SetValue(true));
    EXPECT_TRUE(mSettings.mSystemName.SetValue(DM_Name<64>("Tolva 48")));
    EXPECT_TRUE(mSettings.mEntries[1].mValues[1].SetValue(7));
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"N3", "N4", "N11"}));
    // The same three changes would show up here if one of these properties lacked the not-counted
    // flag.
    EXPECT_EQ(mWorld.mCounter.mCount, 0);
}

TEST_F(DM_LinkProgramSettingsTest, TheTCPPortStaysWithinItsLimits)
{
    EXPECT_EQ(mSettings.mTCPPort.mMinimum, 1024);
    EXPECT_EQ(mSettings.mTCPPort.mMaximum, 65535);
    EXPECT_EQ(mSettings.mTCPPort.mDefault, 29292);

    struct Case
    {
        uint16_t mRequested;
        uint16_t mStored;
    };
    // Requests below 1024 are raised to it, not refused. The upper limit is also the largest
    // uint16_t, so no request can exceed it.
    for (const Case& c :
         {Case{1023, 1024}, Case{0, 1024}, Case{1024, 1024}, Case{65535, 65535}, Case{8080, 8080}})
    {
        SCOPED_TRACE(c.mRequested);
        // The cases share one property: when 1024 itself is requested, the two cases before have
        // already left it there.
        mSettings.mTCPPort.RequestSetValue(c.mRequested);
        EXPECT_EQ(mSettings.mTCPPort.GetValue(), c.mStored);
    }
}
} // namespace
