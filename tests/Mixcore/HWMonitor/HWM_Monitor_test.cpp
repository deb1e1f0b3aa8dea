// The hardware monitor's shared parts: merging readings into a caller's record, the spacing of
// repeated fault reports, the 3.3 V drift detector with its preferences, the readings text, the
// one monitor of the process and the context tracer.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/HWMonitor/HWM_FaultThrottle.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/HWMonitor/SMBus_Access.h"
#include "Platform/Plt_SensorSim.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_FakeFirmware.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Feeds the monitor's shared functions with made-up readings, clocks, preferences and simulated
// chips, so that no test depends on real hardware or real time. The 3.3 V history, the current
// monitor, its chip maker and its clock are state of the whole process, so the fixtures put them
// back around each test. The throttle and the context tracer take their time from a variable that
// the test moves on by hand, which lets the limits be checked to the millisecond. This helper
// builds the valid readings that the merge and text tests start from.
HWM_Reading Reading(float inMin, float inMax, float inValue, bool inAlarm = false)
{
    return HWM_Reading{inMin, inMax, inValue, inAlarm, true};
}
} // namespace

TEST(HWM_Reading, AMergeWidensTheExtremesKeepsTheAlarmAndSmoothsOnlyWhenAsked)
{
    HWM_Reading entry;
    // Merging an invalid reading is refused and leaves the entry without a value.
    EXPECT_FALSE(entry.Merge(HWM_Reading{}, false));
    EXPECT_FALSE(entry.mValid);

    entry.mAlarm = true; // a record's alarm outlives the copy of a first reading
    EXPECT_TRUE(entry.Merge(Reading(3.30f, 3.30f, 3.30f), true));
    EXPECT_TRUE(entry.mValid);
    EXPECT_TRUE(entry.mAlarm);

    entry.mAlarm = false;
    // Smoothing moves the value a fifth of the way to the new one: 3.30 + 0.2 * 0.05 = 3.31. The
    // result is false although the value moved, and 3.35 does not count as a new maximum, because
    // the extremes are merged from the reading's own minimum and maximum.
    EXPECT_FALSE(entry.Merge(Reading(3.30f, 3.30f, 3.35f), true));
    EXPECT_NEAR(entry.mValue, 3.31f, 1e-5);
    // Without smoothing the value is replaced outright. Here both extremes widen and the alarm
    // rises, and the merge returns true.
    EXPECT_TRUE(entry.Merge(Reading(3.20f, 3.40f, 3.25f, true), false));
    EXPECT_FLOAT_EQ(entry.mMin, 3.20f);
    EXPECT_FLOAT_EQ(entry.mMax, 3.40f);
    EXPECT_FLOAT_EQ(entry.mValue, 3.25f);
    EXPECT_TRUE(entry.mAlarm);
    // A range inside the known extremes and a cleared alarm change neither: once set, the alarm
    // stays until the owner of the record clears it.
    EXPECT_FALSE(entry.Merge(Reading(3.25f, 3.30f, 3.28f, false), false));
    EXPECT_TRUE(entry.mAlarm);
}

class HWM_FaultThrottleTest : public testing::Test
{
protected:
    // The throttle calls this clock for the time, so moving mNow moves its time. The clock must
    // not be called while the fixture is being constructed, since mNow is initialised after
    // mThrottle.
    HWM_FaultThrottle mThrottle{[this]
                                {
                                    return mNow;
                                }};
    uint64_t mNow = 1000;
};

TEST_F(HWM_FaultThrottleTest, TenReportsThenOneAMinuteThenOneInFiveMinutes)
{
    KtLog::Mark mark;
    EXPECT_EQ(std::string(mThrottle.Describe().c_str()), "Never failed");
    // The first ten are reported when more than 20 ms apart.
    EXPECT_TRUE(mThrottle.ShouldReport());
    EXPECT_EQ(std::string(mThrottle.Describe().c_str()), "Failed once");
    // Exactly 20 ms is still too soon. The refused occurrence is counted all the same, so the text
    // goes on to "Failed twice".
    mNow += 20;
    EXPECT_FALSE(mThrottle.ShouldReport());
    EXPECT_EQ(std::string(mThrottle.Describe().c_str()), "Failed twice");
    // Occurrences 3 to 10 are all reported, which with the first makes nine reports for ten
    // occurrences. The notice below goes by the occurrences, not by the reports.
    for (int occurrence = 3; occurrence <= 10; ++occurrence)
    {
        mNow += 21;
        EXPECT_TRUE(mThrottle.ShouldReport()) << occurrence;
    }
    EXPECT_EQ(KtLog::Count(mark.Since(), "The following issue occurred 10 times. We stop "
                                         "reporting every occurrence..."),
              1u);
    EXPECT_EQ(std::string(mThrottle.Describe().c_str()), "Failed 10 times");
    mNow += 1000;
    EXPECT_FALSE(mThrottle.ShouldReport());
    // The minute runs from the last report, not from the last occurrence: 1000 + 59001 = 60001 ms
    // have passed since the tenth occurrence, but only 59001 ms since the refused eleventh.
    mNow += 59001;
    EXPECT_TRUE(mThrottle.ShouldReport());
    EXPECT_EQ(KtLog::Count(mark.Since(), "The following issue occurred 12 times (We are not "
                                         "reporting every occurrence)."),
              1u);
    // 10 reports so far; one a minute up to the 61st, then one in five minutes.
    for (int report = 11; report <= 61; ++report)
    {
        mNow += 60001;
        EXPECT_TRUE(mThrottle.ShouldReport()) << report;
    }
    // After the 61st report a minute is no longer enough. The 240000 ms added next bring the time
    // since that report to 300001 ms, just over five minutes.
    mNow += 60001;
    EXPECT_FALSE(mThrottle.ShouldReport());
    mNow += 240000;
    EXPECT_TRUE(mThrottle.ShouldReport());
    // Refused occurrences are included: 12 before the loop, 51 in it and 2 after it make 65.
    EXPECT_EQ(mThrottle.GetCount(), 65u);
}

// Deletes the three preferences so that each test starts from the defaults, and clears the history
// before and after, because it is kept between calls and would carry one test's voltages into the
// next.
class HWM_DriftTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        for (const char* name :
             {"HM 3.3V History Size", "HM 3.3V History Threshold", "HM 3.3V Absolute Threshold"})
            Cmn_Preferences::Registry.Delete(name);
        HWM_Monitor::Reset3V3History();
    }
    void TearDown() override { HWM_Monitor::Reset3V3History(); }
};

TEST_F(HWM_DriftTest, TheFirstCallFillsTheHistoryAndWritesTheDefaultPreferences)
{
    // A stored size of 0 cannot hold a history, so the first call replaces it with the default 10.
    // The two thresholds are stored as text, which is why they are read back into a string.
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("HM 3.3V History Size", uint32_t(0)));
    EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.30));
    uint32_t size = 0;
    ASSERT_TRUE(Cmn_Preferences::Registry.Read("HM 3.3V History Size", size));
    EXPECT_EQ(size, 10u);
    Cmn_String text;
    ASSERT_TRUE(Cmn_Preferences::Registry.Read("HM 3.3V History Threshold", text));
    EXPECT_STREQ(text.c_str(), "0.025");
    ASSERT_TRUE(Cmn_Preferences::Registry.Read("HM 3.3V Absolute Threshold", text));
    EXPECT_STREQ(text.c_str(), "0.05");
    // A steady rail never drifts.
    for (int poll = 0; poll < 25; ++poll)
        EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.30));
}

TEST_F(HWM_DriftTest, AStepIsCaughtAtOnceAndASlowCreepByItsSum)
{
    EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.30));
    // The step of 0.06 V exceeds the absolute threshold of 0.05 V. The sum has moved by only 0.06,
    // far below its limit of 10 * 0.025 = 0.25, so the absolute threshold alone catches it.
    EXPECT_TRUE(HWM_Monitor::Has3V3Drifted(3.36));

    // Without the reset the 3.36 just added would stay in the history and shift the sum that the
    // creep is measured by.
    HWM_Monitor::Reset3V3History();
    EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.30));
    // 0.0045 V a poll: never 0.05 V from the value ten polls before, but by the eleventh poll the
    // sum of the last ten has moved past 0.25.
    int firstDrift = 0;
    // After poll 10 the sum has moved by 0.0045 * (1 + ... + 10) = 0.2475, just under 0.25. Poll
    // 11 pushes out the last 3.30 of the first fill, and the sum has then moved by 0.0045 * (2 +
    // ... + 11) = 0.2925.
    for (int poll = 1; poll <= 11 && firstDrift == 0; ++poll)
        if (HWM_Monitor::Has3V3Drifted(3.30 + 0.0045 * poll))
            firstDrift = poll;
    EXPECT_EQ(firstDrift, 11);
}

TEST_F(HWM_DriftTest, ThePreferencesSetTheHistoryAndTheThresholds)
{
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("HM 3.3V History Size", uint32_t(4)));
    // The raised absolute threshold keeps the 0.06 V step from being caught by itself, so only the
    // sum can report it. The history threshold keeps its default, and the limit follows the size:
    // 4 * 0.025 = 0.1.
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("HM 3.3V Absolute Threshold", "0.5"));
    EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.30));
    EXPECT_FALSE(HWM_Monitor::Has3V3Drifted(3.36)); // within 0.5, sum moved 0.06 < 0.1
    EXPECT_TRUE(HWM_Monitor::Has3V3Drifted(3.36));  // the sum moved 0.12 over four values
}

namespace
{
// Derives every number from the index, so that a line showing another reading's values stands out:
// index 2 gives 3.00, 4.50 and -3.25.
HWM_Readings AllValid()
{
    HWM_Readings readings;
    for (int32_t index = 0; index < eHWM_Reading_Count; ++index)
        readings[index] = Reading(1.0f + index, 2.5f + index, -1.25f - index);
    return readings;
}
} // namespace

TEST(HWM_FormatReadings, VoltagesThenAnEmptyLineThenTemperaturesEachWithItsAlarmMarker)
{
    HWM_Readings readings = AllValid();
    readings[eHWM_Reading_3V3].mAlarm = true;
    const std::string text = HWM_FormatReadings(readings, 1).c_str();
    // The lines do not follow the order of the indexes: the rails come before the two CPU
    // voltages, which have indexes 0 and 1. Temperatures are rounded to whole degrees with halves
    // going to the even number, so 9.5 and 10.5 both show as 10 and 11.5 as 12. The literals break
    // after \xB0 because the C that follows is a hexadecimal digit and would be taken into the
    // escape.
    const std::string expected = "  3.3V Rail:\tMin:    3.00V\tMax:    4.50V\tNow:   -3.25V <<<\n"
                                 "     5V Rail:\tMin:    4.00V\tMax:    5.50V\tNow:   -4.25V\n"
                                 "   12V Rail:\tMin:    5.00V\tMax:    6.50V\tNow:   -5.25V\n"
                                 "    -5V Rail:\tMin:    6.00V\tMax:    7.50V\tNow:   -6.25V\n"
                                 "  -12V Rail:\tMin:    7.00V\tMax:    8.50V\tNow:   -7.25V\n"
                                 " CPU Core:\tMin:    1.00V\tMax:    2.50V\tNow:   -1.25V\n"
                                 "    CPU I/O:\tMin:    2.00V\tMax:    3.50V\tNow:   -2.25V\n"
                                 "\n"
                                 "CPU Temp:\tMin:      8\xB0"
                                 "C\tMax:     10\xB0"
                                 "C\tNow:     -8\xB0"
                                 "C\n"
                                 "MB Temp1:\tMin:      9\xB0"
                                 "C\tMax:     10\xB0"
                                 "C\tNow:     -9\xB0"
                                 "C\n"
                                 "MB Temp2:\tMin:     10\xB0"
                                 "C\tMax:     12\xB0"
                                 "C\tNow:     -10\xB0"
                                 "C";
    EXPECT_EQ(text, expected);
}

TEST(HWM_FormatReadings, TheBoardAndTheValidReadingsChooseTheLines)
{
    HWM_Readings readings = AllValid();
    // Board kind 4 shows no negative rails even when they are valid.
    std::string text = HWM_FormatReadings(readings, 4).c_str();
    EXPECT_EQ(text.find("-5V Rail"), std::string::npos);
    EXPECT_EQ(text.find("-12V Rail"), std::string::npos);
    // One board temperature alone: "MB Temp", and the text ends without a line feed.
    readings[eHWM_Reading_ThirdTemp].mValid = false;
    text = HWM_FormatReadings(readings, 2).c_str();
    EXPECT_NE(text.find("\n  MB Temp:\tMin:      9"), std::string::npos) << text;
    EXPECT_NE(text.back(), '\n');
    // Now only the other board temperature is valid, and it gets the same "MB Temp" label: the
    // number of valid ones decides the label, not which of them it is.
    readings[eHWM_Reading_SecondTemp].mValid = false;
    readings[eHWM_Reading_ThirdTemp].mValid = true;
    text = HWM_FormatReadings(readings, 2).c_str();
    EXPECT_NE(text.find("\n  MB Temp:\tMin:     10"), std::string::npos) << text;

    // With no valid reading left, the text is the fixed notice instead of an empty string.
    readings.Clear();
    EXPECT_STREQ(HWM_FormatReadings(readings, 1).c_str(), cHWM_NoInformationText);
}

namespace
{
// A chip that only counts its polls. The counter belongs to the fixture and is held by reference,
// so it can be read after the chip is gone but has to outlive it.
class Kt_Chip : public HWM_Monitor
{
public:
    explicit Kt_Chip(int& ioPolls) : mPolls(ioPolls) {}
    void GetReadings(HWM_Readings&, bool) override {}
    // Passes on to Poll, so a trace is counted like a direct poll.
    void TraceStatus(bool inQuick) override { Poll(inQuick); }
    bool Poll(bool) override { return ++mPolls > 0; }
    bool GetAlarms(bool& outVoltage, bool& outTemperature) override
    {
        outVoltage = outTemperature = false;
        return true;
    }
    const char* GetName() const override { return "Kt Chip"; }

private:
    int& mPolls;
};

class HWM_MonitorTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The monitor goes first, while the counter it refers to still exists. The chip maker and
        // the clock are then put back, since those set by a test capture its variables and must
        // not be called once it has ended.
        HWM_DeleteMonitor();
        HWM_SetChipMaker(nullptr);
        HWM_SetTiming(nullptr, nullptr);
    }
    int mPolls = 0;
    int mMade = 0;
};
} // namespace

TEST_F(HWM_MonitorTest, TheChipIsMadeOnceAndTheContextTracerPollsAtMostEveryFiveSeconds)
{
    KtLog::Mark mark;
    HWM_SetChipMaker(
        [this](int32_t)
        {
            ++mMade;
            return new Kt_Chip(mPolls);
        });
    uint64_t now = 10000;
    HWM_SetTiming([&now] { return now; }, nullptr);
    ASSERT_TRUE(HWM_CreateMonitor());
    // The second call finds the monitor in place and succeeds without asking the maker again, so
    // mMade stays at 1.
    ASSERT_TRUE(HWM_CreateMonitor());
    EXPECT_EQ(mMade, 1);
    EXPECT_EQ(KtLog::Count(mark.Since(), "HW Monitoring provided by: Kt Chip."), 1u);

    // The first trace, at 10000, polls; the second, at the same moment, and the third, exactly
    // 5000 ms later, do not. One millisecond more, at 15001, allows the next poll.
    HWM_TraceContext();
    HWM_TraceContext();
    now += 5000;
    HWM_TraceContext();
    EXPECT_EQ(mPolls, 1);
    now += 1;
    HWM_TraceContext();
    EXPECT_EQ(mPolls, 2);

    HWM_DeleteMonitor();
    EXPECT_EQ(gHWM_Monitor, nullptr);
}

TEST_F(HWM_MonitorTest, AnUnidentifiedBoardLooksForNoChipAndTheLogSaysSoOnce)
{
    KtLog::Mark mark;
    // No chip maker is set here, so the board has to be identified first. Both calls fail, but the
    // reason is logged by only one of them.
    EXPECT_FALSE(HWM_CreateMonitor());
    EXPECT_FALSE(HWM_CreateMonitor());
    EXPECT_EQ(gHWM_Monitor, nullptr);
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "HW monitoring: "), 1u) << log;
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring provided by"), 0u);
    // Off the embedded system the tracer says nothing.
    HWM_TraceContext();
    EXPECT_EQ(KtLog::Count(mark.Since(), "HW monitoring not available."), 0u);
}

TEST_F(HWM_MonitorTest, TheBoardChoosesTheFamilyOfChipsAndNoOtherFamilyIsTried)
{
    const char* const award = "Award Software International, Inc.";
    enum EPorts
    {
        eNone,
        eWinbond,
        eITE
    };
    // One machine: the firmware texts that identify the board, the chips that can be found on it,
    // and the name of the monitor expected.
    struct Case
    {
        const char* mLabel;
        Kt::FirmwareFiles mFirmware;
        bool mSMBusChip;
        EPorts mPorts;
        const char* mName; // null: no monitor
    };
    // The Advantech and Portwell rows also place an SMBus chip, to show that it is passed over for
    // the family the board calls for. With the other family's port chip Advantech gets no monitor
    // at all, although two chips are present.
    const Case cases[] = {
        {"Intel",
         {{"board_vendor", "Intel Corporation"}, {"board_name", "D865GBF"}},
         true,
         eWinbond,
         "National Semiconductor LM85B"},
        {"Advantech",
         {{"bios_vendor", award}, {"board_name", "AIMB-742"}},
         true,
         eWinbond,
         "Winbond 83627HF"},
        {"Kontron",
         {{"bios_vendor", award}, {"bios_version", "IntelR - 42302e31"}},
         false,
         eWinbond,
         "Winbond 83627HF"},
        {"Portwell",
         {{"bios_vendor", award}, {"board_name", "PEB-7603VG2A"}},
         true,
         eITE,
         "ITE IT8712F"},
        {"Advantech with another family's chip",
         {{"bios_vendor", award}, {"board_name", "AIMB-742"}},
         true,
         eITE,
         nullptr},
        {"Intel without its chip",
         {{"board_vendor", "Intel Corporation"}, {"board_name", "D865GBF"}},
         false,
         eITE,
         nullptr},
    };
    Kt::FakeFirmware firmware;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Plt_SimSMBus bus;
        if (c.mSMBusChip)
            bus.Place(0x2E, Plt_SimSMBusChip::LM85(0x62));
        Plt_SimSMBusProvider provider(bus);
        Plt_SMBusProvider* previousProvider = Plt_SetSMBusProvider(&provider);
        SMBus_Forget();
        Plt_SimWinbond83627HF winbond;
        Plt_SimIT8712F ite;
        // The cast gives both branches a common type, as pointers to two different chip classes
        // would not convert to each other.
        Plt_PortSpace* ports = c.mPorts == eWinbond ? static_cast<Plt_PortSpace*>(&winbond) : &ite;
        Plt_PortSpace* previousPorts = Plt_SetPortSpace(ports);
        firmware.Set(c.mFirmware);
        // Taken anew for each case, so the count at the end covers this board's log alone.
        KtLog::Mark mark;

        EXPECT_EQ(HWM_CreateMonitor(), c.mName != nullptr);
        // A null name on both sides compares as equal, which covers the boards that get no
        // monitor.
        EXPECT_STREQ(gHWM_Monitor ? gHWM_Monitor->GetName() : nullptr, c.mName);
        // The monitor has to go before the next case, or HWM_CreateMonitor would keep it and not
        // look at the new board. The simulated ports and bus are local to the loop body, so the
        // previous ones are put back before it ends.
        HWM_DeleteMonitor();
        Plt_SetPortSpace(previousPorts);
        Plt_SetSMBusProvider(previousProvider);
        SMBus_Forget();
        // On the console's own machine a board without its chip is a failure.
        const bool failure = c.mLabel == std::string("Intel without its chip");
        // Having no monitor is not enough for this line: Advantech with the wrong chip ends
        // without one too, but does not log it.
        EXPECT_EQ(KtLog::Count(mark.Since(), "Failed to find an SMBus Monitoring device."),
                  failure ? 1u : 0u);
    }
}
