// The SMBus monitoring chips on a simulated bus: identification, the limit registers, the
// conversion of codes, the attempts of a poll with their warnings and fault reports, instant
// alerts, register failures and the status lines.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/HWMonitor/HWM_SMB.h"
#include "Platform/Plt_SensorSim.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

namespace
{
// The monitor reaches mBus through mProvider and takes its time from mNow, so a test drives it by
// changing chip registers and the clock. mProvider is built on mBus and is therefore declared
// after it.
class SMBChips : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // The 3.3 V history is static and outlives the monitor; uncleared, another test's voltage
        // could show up here as drift.
        HWM_Monitor::Reset3V3History();
        mPreviousProvider = Plt_SetSMBusProvider(&mProvider);
        SMBus_Forget();
        // Time stands still except when a test sets mNow or the monitor pauses, which makes the
        // time stamps in the log exact: 1000 prints as 1.000.
        HWM_SetTiming([this] { return mNow; },
                      [this](uint32_t inMilliseconds)
                      {
                          mNow += mPausesAdvance ? inMilliseconds : 0;
                          ++mPauses;
                      });
    }
    void TearDown() override
    {
        // The monitor is destroyed while its bus and clock still exist. The timing callbacks
        // capture the fixture and so must be gone before it is.
        mMonitor.reset();
        SMBus_Forget();
        Plt_SetSMBusProvider(mPreviousProvider);
        HWM_SetTiming(nullptr, nullptr);
        HWM_Monitor::Reset3V3History();
        KtLog::ReportTest<>::TearDown();
    }

    // A chip at the first address probed (8-bit 0x5C), every input in the middle of its range.
    Plt_SimSMBusChip& PlaceInRange(Plt_SimSMBusChip inChip)
    {
        // The bus takes the 7-bit address; shifted left by one, 0x2E is the 0x5C of the log. What
        // a test later writes through the returned reference is what the monitor reads next.
        Plt_SimSMBusChip& chip = mBus.Place(0x2E, std::move(inChip));
        // 0xC0 (192) lies within the limits of 3.3 V (189 to 209), 5 V (172 to 211) and 12 V (167
        // to 215), but above those of the two CPU inputs (92 to 138 and 102 to 144 on the LM85),
        // which therefore get 117 and 128 below.
        for (uint8_t reg = 0x20; reg <= 0x24; ++reg)
            chip[reg] = 0xC0;
        chip[0x20] = 0x75; // CPU I/O 1.52 V
        chip[0x21] = 0x80; // CPU Core 1.50 V
        chip[0x23] = 0xC0; // 5 V 4.99 V
        chip[0x24] = 0xC0; // 12 V 12.03 V
        chip[0x25] = 40;
        chip[0x26] = 35;
        chip[0x27] = 30;
        return chip;
    }
    // Call it with mMonitor empty. While a monitor lives, SMB_Monitor::Find returns that same
    // object, and reset() would then delete it and keep its address. Tests that search again call
    // mMonitor.reset() first.
    SMB_Monitor& Find()
    {
        mMonitor.reset(SMB_Monitor::Find());
        EXPECT_NE(mMonitor, nullptr);
        return *mMonitor;
    }
    std::string Log() const { return mMark.Since(); }

    Plt_SimSMBus mBus;
    Plt_SimSMBusProvider mProvider{mBus};
    Plt_SMBusProvider* mPreviousProvider = nullptr;
    std::unique_ptr<SMB_Monitor> mMonitor;
    uint64_t mNow = 1000;
    uint32_t mPauses = 0;
    bool mPausesAdvance = true;
};
} // namespace

// Company and revision select the type, and for company 0x41 the device ID counts too: 0x27 passes
// and 0x28 does not. Configuration 0x04 and 0x05 count as ready, 0x00 does not.
TEST_F(SMBChips, EachChipIsIdentifiedByItsRegisters)
{
    struct Case
    {
        const char* mLabel;
        uint8_t mCompany;
        uint8_t mRevision;
        uint8_t mDeviceID;
        uint8_t mConfiguration;
        const char* mName; // null: no monitor
        const char* mLogged;
    };
    const Case cases[] = {
        {"LM85C", 0x01, 0x60, 0, 0x04, "National Semiconductor LM85C", nullptr},
        {"LM85B", 0x01, 0x62, 0, 0x05, "National Semiconductor LM85B", nullptr},
        {"ADM1027", 0x41, 0x60, 0x27, 0x04, "Analog Devices ADM1027", nullptr},
        {"EMC6D102", 0x5C, 0x65, 0, 0x04, "SMSC EMC6D102", nullptr},
        {"ADM1027 of another device ID", 0x41, 0x60, 0x28, 0x04, nullptr,
         "Unknown Monitoring device @ 0x5C: Company: 0x41 Revision: 0x60"},
        {"LM85 of an unknown revision", 0x01, 0x61, 0, 0x04, nullptr,
         "Unknown Monitoring device @ 0x5C: Company: 0x01 Revision: 0x61"},
        {"not ready", 0x5C, 0x65, 0, 0x00, nullptr,
         "Found HW Monitoring device, but it is not ready for use!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Plt_SimSMBus bus;
        Plt_SimSMBusChip& chip = bus.Place(0x2E, Plt_SimSMBusChip());
        chip[0x3E] = c.mCompany;
        chip[0x3F] = c.mRevision;
        chip[0x3D] = c.mDeviceID;
        chip[0x40] = c.mConfiguration;
        Plt_SimSMBusProvider provider(bus);
        Plt_SetSMBusProvider(&provider);
        SMBus_Forget();
        const KtLog::Mark mark;
        std::unique_ptr<SMB_Monitor> monitor(SMB_Monitor::Find());
        const std::string log = mark.Since();
        if (c.mName)
        {
            ASSERT_NE(monitor, nullptr);
            EXPECT_STREQ(monitor->GetName(), c.mName);
            // The second call hands back the living object, so its result must not go into another
            // owner.
            EXPECT_EQ(SMB_Monitor::Find(), monitor.get()); // once per process
        }
        else
        {
            EXPECT_EQ(monitor, nullptr);
            EXPECT_EQ(KtLog::Count(log, c.mLogged), 1u) << log;
            EXPECT_EQ(KtLog::Count(log, "Failed to find an SMBus Monitoring device.\r\n"), 1u);
            EXPECT_TRUE(chip.Writes().empty());
        }
    }
    Plt_SetSMBusProvider(&mProvider);
}

TEST_F(SMBChips, TheAddressesAreProbedInOrderAndNoControllerIsSilent)
{
    // The chip at 0x5A is placed first, yet the one at 0x58 is found: the order of probing
    // decides, not that of placing.
    Plt_SimSMBusChip& chip = mBus.Place(0x2D, Plt_SimSMBusChip::EMC6D102()); // 8-bit 0x5A
    mBus.Place(0x2C, Plt_SimSMBusChip::LM85(0x60));                          // 8-bit 0x58
    EXPECT_STREQ(Find().GetName(), "National Semiconductor LM85C");
    EXPECT_TRUE(chip.Writes().empty());
    mMonitor.reset();

    // A provider without a controller. Find then returns null without a word, whereas a controller
    // with no usable chip logs that no device was found.
    Plt_SimSMBusProvider absent(mBus, false);
    Plt_SetSMBusProvider(&absent);
    SMBus_Forget();
    const KtLog::Mark mark;
    EXPECT_EQ(SMB_Monitor::Find(), nullptr);
    EXPECT_EQ(mark.Since(), "");
}

TEST_F(SMBChips, ConstructionWritesTheLimitRegistersAndClearsTheInterruptStatus)
{
    struct Case
    {
        Plt_SimSMBusChip mChip;
        uint8_t mLimits[16]; // 0x44 to 0x53
    };
    // Pairs of minimum and maximum, temperatures in whole degrees. A voltage limit is a code on
    // the chip's scale: 189 x 4.38 / 255 is 3.25 V. The ADM1027 has a larger full scale, 4.3957 V,
    // so about the same voltage falls on 188.
    const Case cases[] = {
        {Plt_SimSMBusChip::LM85(0x62),
         {92, 138, 102, 144, 189, 209, 172, 211, 167, 215, 0, 75, 0, 65, 0, 65}},
        {Plt_SimSMBusChip::ADM1027(),
         {91, 137, 102, 144, 188, 208, 172, 210, 167, 215, 0, 75, 0, 65, 0, 65}},
        {Plt_SimSMBusChip::EMC6D102(),
         {92, 138, 102, 144, 189, 209, 172, 211, 167, 215, 0, 75, 0, 65, 0, 65}},
    };
    for (const Case& c : cases)
    {
        Plt_SimSMBusChip& chip = mBus.Place(0x2E, c.mChip);
        // Bits left pending for the constructor to clear. Reading clears them, so each register is
        // read twice: once with the bit set and once more to find zero.
        chip[0x41] = 0x10;
        chip[0x42] = 0x01;
        SCOPED_TRACE(Find().GetName());
        // Written in the order 3.3V, 5V, 12V, CPU I/O, CPU Core, CPU Temp, MB Temp, ASIC Temp.
        const uint8_t order[] = {0x48, 0x4A, 0x4C, 0x44, 0x46, 0x4E, 0x52, 0x50};
        ASSERT_EQ(chip.Writes().size(), 16u);
        for (size_t index = 0; index < 8; ++index)
        {
            EXPECT_EQ(chip.Writes()[2 * index].first, order[index]);
            EXPECT_EQ(chip.Writes()[2 * index + 1].first, order[index] + 1);
        }
        for (uint8_t reg = 0x44; reg <= 0x53; ++reg)
            EXPECT_EQ(chip[reg], c.mLimits[reg - 0x44]) << std::hex << int(reg);
        // A pending status is read away; reads stop at the pass that finds both clear.
        EXPECT_EQ(chip.ReadCount(0x41), 2u);
        EXPECT_EQ(chip.ReadCount(0x42), 2u);
        mMonitor.reset();
    }
}

TEST_F(SMBChips, CodesConvertWithTheChipsScaleAndExtendedBits)
{
    struct Case
    {
        Plt_SimSMBusChip mChip;
        uint8_t mExtendedRegister;
        uint8_t mExtended;
        // The code has 16 bits, the input register on top and the extended bits below it; 0.5
        // takes the middle of the step. As 65,280 is 255 x 256, register value 255 without
        // extended bits stands for full scale.
        double mExpected3V3; // (code + 0.5) x full scale / 65,280
    };
    // Worked through: 0x76 = 0x30 has 3 in bits 4-5, which becomes 0xC0 and gives 0xC0C0. Of 0x88
    // = 0xA5 just the upper half belongs to 3.3 V, giving 0xC0A0; the 5 must not leak in.
    const Case cases[] = {
        {Plt_SimSMBusChip::LM85(0x60), 0, 0, (0xC000 + 0.5) * 4.38 / 65280},
        // bits 4-5 of 0x76 into bits 6-7 of the code's low byte
        {Plt_SimSMBusChip::ADM1027(), 0x76, 0x30, (0xC0C0 + 0.5) * 4.3957 / 65280},
        // bits 4-7 of 0x88 into bits 4-7
        {Plt_SimSMBusChip::EMC6D102(), 0x88, 0xA5, (0xC0A0 + 0.5) * 4.38 / 65280},
    };
    for (const Case& c : cases)
    {
        Plt_SimSMBusChip& chip = PlaceInRange(c.mChip);
        if (c.mExtendedRegister)
            chip[c.mExtendedRegister] = c.mExtended;
        SMB_Monitor& monitor = Find();
        SCOPED_TRACE(monitor.GetName());
        EXPECT_TRUE(monitor.Poll(false));
        HWM_Readings readings;
        monitor.GetReadings(readings, false);
        EXPECT_NEAR(readings[eHWM_Reading_3V3].mValue, c.mExpected3V3, 1e-6);
        EXPECT_TRUE(readings[eHWM_Reading_3V3].mValid);
        EXPECT_FALSE(readings[eHWM_Reading_Minus5V].mValid);
        EXPECT_FALSE(readings[eHWM_Reading_Minus12V].mValid);
        EXPECT_NEAR(readings[eHWM_Reading_CPUTemp].mValue, 40.0, 0.01);
        EXPECT_NEAR(readings[eHWM_Reading_SecondTemp].mValue, 35.0, 0.01); // ASIC
        EXPECT_NEAR(readings[eHWM_Reading_ThirdTemp].mValue, 30.0, 0.01);  // MB
        mMonitor.reset();
    }
    EXPECT_NEAR((0xC000 + 0.5) * 4.38 / 65280, 3.298, 0.001);
}

TEST_F(SMBChips, ASignedTemperatureBelowItsRangeFaultsAFullPollAfterTenAttempts)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::LM85(0x62));
    chip[0x25] = 0xF6; // -10 degrees
    SMB_Monitor& monitor = Find();
    EXPECT_FALSE(monitor.Poll(false));
    EXPECT_EQ(mPauses, 10u);
    const std::string warning = "HW Monitor alert! CPU Temp too weak: -10.00\xB0"
                                "C (0.00\xB0"
                                "C min, 45.00\xB0"
                                "C nominal)";
    std::string log = Log();
    EXPECT_EQ(KtLog::Count(log, warning + " #1."), 1u) << log;
    EXPECT_EQ(KtLog::Count(log, warning + " #10."), 1u);
    EXPECT_EQ(KtLog::Count(log, warning + " (Failed once, new extrema)."), 1u);
    // Preset to the opposite of what is expected, so that the checks prove GetAlarms sets both.
    bool voltage = true;
    bool temperature = false;
    EXPECT_TRUE(monitor.GetAlarms(voltage, temperature));
    EXPECT_FALSE(voltage);
    EXPECT_TRUE(temperature);
    HWM_Readings readings;
    monitor.GetReadings(readings, false);
    EXPECT_TRUE(readings[eHWM_Reading_CPUTemp].mAlarm);
    EXPECT_NEAR(readings[eHWM_Reading_CPUTemp].mMin, -10.0, 0.01);

    // Faulted: no more per-attempt warnings, but the throttled report of each failed poll.
    mNow += 21;
    // The 21 ms just added carry this poll past the throttle, so it is reported although -10 is no
    // new extreme.
    const KtLog::Mark second;
    EXPECT_FALSE(monitor.Poll(false));
    log = second.Since();
    EXPECT_EQ(KtLog::Count(log, " #"), 0u) << log;
    EXPECT_EQ(KtLog::Count(log, warning + " (Failed twice)."), 1u) << log;
    // Within 20 ms of the last report a fault is reported only for a new extreme.
    mPausesAdvance = false;
    // 0xF5 is -11, a new lowest value, so the third failure is reported at once. The fourth, back
    // at -10, stays silent.
    chip[0x25] = 0xF5;
    EXPECT_FALSE(monitor.Poll(false));
    chip[0x25] = 0xF6;
    const KtLog::Mark fourth;
    EXPECT_FALSE(monitor.Poll(false));
    EXPECT_EQ(KtLog::Count(Log(), "C nominal) (Failed 3 times, new extrema)."), 1u) << Log();
    EXPECT_EQ(KtLog::Count(fourth.Since(), "Failed 4 times"), 0u);
}

TEST_F(SMBChips, AQuickPollWarnsButNeverFaultsAndAGoodAttemptEndsAFullPoll)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::LM85(0x62));
    chip[0x24] = 0xF0; // 12 V far too strong
    SMB_Monitor& monitor = Find();
    // One attempt, one warning, no fault, and the result is true in spite of the bad input. On the
    // IT8712F a quick poll with a bad input returns false.
    EXPECT_TRUE(monitor.Poll(true));
    EXPECT_EQ(KtLog::Count(Log(), "HW Monitor alert! 12V too strong: "), 1u) << Log();
    EXPECT_EQ(KtLog::Count(Log(), "nominal) #1."), 1u);
    bool voltage = true;
    bool temperature = true;
    monitor.GetAlarms(voltage, temperature);
    EXPECT_FALSE(voltage);

    mPauses = 0;
    // Successive reads of 0x24 return these values in turn: two bad attempts, each with its
    // warning and pause, then a good one that ends the poll.
    chip.Sequence(0x24, {0xF0, 0xF0, 0xC0});
    const KtLog::Mark mark;
    EXPECT_TRUE(monitor.Poll(false));
    EXPECT_EQ(mPauses, 2u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "nominal) #2."), 1u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "Failed"), 0u);
    monitor.GetAlarms(voltage, temperature);
    EXPECT_FALSE(voltage);
}

TEST_F(SMBChips, InstantAlertsAreReportedEverMoreSparsely)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::EMC6D102());
    SMB_Monitor& monitor = Find();
    // Reading clears the status, so both registers are set anew before each poll. 0x84 is bit 2
    // for 3.3 V plus bit 7, which points to register 2.
    for (int poll = 1; poll <= 12; ++poll)
    {
        chip[0x41] = 0x84; // 3.3V, and register 2 holds more
        chip[0x42] = 0x01; // 12V
        monitor.Poll(true);
    }
    const std::string log = Log();
    EXPECT_EQ(KtLog::Count(log, "Instant HW Monitor alert for 3.3V (first time)."), 1u) << log;
    EXPECT_EQ(KtLog::Count(log, "Instant HW Monitor alert for 12V (first time)."), 1u);
    for (const char* times : {"(2 times).", "(5 times).", "(10 times)."})
        EXPECT_EQ(KtLog::Count(log, std::string("alert for 12V ") + times), 1u) << times;
    for (const char* times : {"(6 times)", "(9 times)", "(11 times)", "(12 times)"})
        EXPECT_EQ(KtLog::Count(log, times), 0u) << times;
    EXPECT_EQ(KtLog::Count(log, "Instant HW Monitor alert for CPU"), 0u);
}

TEST_F(SMBChips, AFailedRegisterReadIsReportedAndTheSensorCountsAsInRange)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::ADM1027());
    SMB_Monitor& monitor = Find();
    // The 5 V input, refused once the monitor exists. It raises no alarm of its own; the false
    // result and the voltage alarm come from 12 V, at 240 above its maximum of 215.
    chip.Refuse(0x23);
    chip[0x24] = 0xF0;
    const KtLog::Mark mark;
    EXPECT_FALSE(monitor.Poll(false)); // the 12 V input after it is still checked
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "SMB read value failed: 0x23 (Input/output error)"), 1u) << log;
    EXPECT_NE(log.find("HWM_SMB.h"), std::string::npos);
    // Ten warnings, one for each attempt, and the final failure report.
    EXPECT_EQ(KtLog::Count(log, "12V too strong"), 11u);
    bool voltage = false;
    bool temperature = true;
    monitor.GetAlarms(voltage, temperature);
    EXPECT_TRUE(voltage);
    EXPECT_FALSE(temperature);
}

// The holder thread signals once it has the lock and keeps it until Poll has returned, so a Poll
// that waited for the lock would hang here. Finding the lock taken is no fault: the result is
// true.
TEST_F(SMBChips, APollWhileAnotherThreadHoldsTheLockReadsNothing)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::LM85(0x62));
    SMB_Monitor& monitor = Find();
    const uint32_t reads = chip.ReadCount(0x22);
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder(
        [&]
        {
            sHWM_Lock.Enter();
            held.set_value();
            release.get_future().wait();
            sHWM_Lock.Leave();
        });
    held.get_future().wait();
    const KtLog::Mark mark;
    EXPECT_TRUE(monitor.Poll(false));
    release.set_value();
    holder.join();
    EXPECT_EQ(chip.ReadCount(0x22), reads);
    EXPECT_EQ(KtLog::Count(mark.Since(), "protection.IsLocked()"), 1u) << mark.Since();
    EXPECT_NE(mark.Since().find("HWM_SMB.cpp"), std::string::npos);
}

TEST_F(SMBChips, TheStatusLinesAndTheDriftOfThe3V3Rail)
{
    Plt_SimSMBusChip& chip = PlaceInRange(Plt_SimSMBusChip::LM85(0x62));
    // The status is set three times but the log shows two instant faults: this one is cleared by
    // the constructor and not counted, the next falls to Poll and the last to TraceStatus, which
    // takes new readings itself.
    chip[0x41] = 0x04;
    SMB_Monitor& monitor = Find();
    chip[0x41] = 0x04;
    monitor.Poll(false); // fills the drift history
    mNow = 12345;
    chip[0x21] = 0x60; // CPU Core 1.13 V: too weak
    chip[0x41] = 0x04;
    const KtLog::Mark mark;
    monitor.TraceStatus(false);
    const std::string log = mark.Since();
    // The lowest and highest are the bounds of their codes' steps.
    EXPECT_EQ(KtLog::Count(log, " 3.3V (  3.3V)     3.30V  Min:     3.30V @  1.000  Max:     "
                                "3.30V @  1.000, 2 instant faults.\r\n"),
              1u)
        << log;
    EXPECT_EQ(KtLog::Count(log, " CPU Core (  1.5V)     1.13V  Min:     1.13V @ 12.345  Max:     "
                                "1.51V @  1.000 faulted, 1 fault.\r\n"),
              1u)
        << log;
    EXPECT_EQ(KtLog::Count(log, " ASIC Temp (35.0\xB0"
                                "C)   35.00\xB0"
                                "C  Min:   35.00\xB0"
                                "C @  1.000  Max:   35.00\xB0"
                                "C @  1.000.\r\n"),
              1u);

    // A step of more than 0.05 V on the 3.3 V rail: its status line once more after the poll.
    chip[0x22] = 0xC4;
    const KtLog::Mark drift;
    // False because of CPU Core, still at 0x60. 0xC4 (196) is inside the 3.3 V limits, but moves
    // the rail from 3.30 to 3.37 V.
    EXPECT_FALSE(monitor.Poll(false));
    EXPECT_EQ(KtLog::Count(drift.Since(), "     3.3V (  3.3V)     3.37V"), 1u) << drift.Since();
}
