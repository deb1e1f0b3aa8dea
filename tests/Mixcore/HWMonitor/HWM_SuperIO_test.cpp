// The Super-I/O monitoring chips on simulated ports: identification and set-up, the conversions,
// the attempts of a poll with their warnings and failure reports, the known bogus value, the
// sensors a board lacks, and failed port requests.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/HWMonitor/HWM_IT8712F.h"
#include "Mixcore/HWMonitor/HWM_Winbond83627hf.h"
#include "Platform/Plt_SensorSim.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Split after \xB0 because C is a hexadecimal digit and would otherwise be read as part of the
// escape.
const std::string cDegrees = "\xB0"
                             "C";

// What the tests of both chips share. mChip is itself the port space, so a test changes what the
// monitor reads by writing to the chip's registers. mOnPause lets it do so between two attempts of
// a poll.
template <class Chip> class SuperIOTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        HWM_Monitor::Reset3V3History();
        mPreviousPorts = Plt_SetPortSpace(&mChip);
        HWM_SetTiming([this] { return mNow; },
                      [this](uint32_t inMilliseconds)
                      {
                          mNow += inMilliseconds;
                          ++mPauses;
                          if (mOnPause)
                              mOnPause();
                      });
    }
    void TearDown() override
    {
        mMonitor.reset();
        Plt_SetPortSpace(mPreviousPorts);
        HWM_SetTiming(nullptr, nullptr);
        HWM_Monitor::Reset3V3History();
        KtLog::ReportTest<>::TearDown();
    }
    std::string Log() const { return this->mMark.Since(); }
    // Fills a fresh HWM_Readings, so a reading is valid just when this monitor supplied it.
    HWM_Readings Readings()
    {
        HWM_Readings readings;
        mMonitor->GetReadings(readings, false);
        return readings;
    }

    Chip mChip;
    Plt_PortSpace* mPreviousPorts = nullptr;
    std::unique_ptr<HWM_Monitor> mMonitor;
    uint64_t mNow = 1000;
    uint32_t mPauses = 0;
    std::function<void()> mOnPause;
};

class IT8712F : public SuperIOTest<Plt_SimIT8712F>
{
protected:
    // Every input in range: CPU IO 1.81 V, CPU Core 1.10 V, 3.3 V 3.30 V, 5 V 5.00 V, 12 V
    // 11.9 V, the negative rails 4.1 V and 3.2 V (in range whatever), 40 and 45 degrees.
    void InRange()
    {
        // Registers 0x20 to 0x26 in order, in steps of 0.016 V before each input's scale: 0xCE
        // (206) is 3.296 V. Here 0x25 is the -5 V input and 0x26 the -12 V one; on the Winbond
        // chip it is the other way round.
        const uint8_t values[] = {0x71, 0x45, 0xCE, 0xBA, 0xBA, 0x30, 0x60};
        for (uint8_t input = 0; input < 7; ++input)
            mChip.Monitor(0x20 + input) = values[input];
        mChip.Monitor(0x29) = 40;
        mChip.Monitor(0x2A) = 45;
    }
    // Fills the inputs itself, so a test sets its own input values after this call; values set
    // before would be overwritten. Other registers, such as 0x00, can be prepared beforehand.
    HWM_Monitor& Create()
    {
        InRange();
        mMonitor.reset(HWM_IT8712F::Create());
        EXPECT_NE(mMonitor, nullptr);
        return *mMonitor;
    }
};

class Winbond : public SuperIOTest<Plt_SimWinbond83627HF>
{
protected:
    void InRange()
    {
        // Converted: 1.50 V for both CPU inputs, 3.36 V, 5.00 V, 11.98 V, -12.28 V and -4.50 V.
        // The negative rails follow from (v - k x 3.6) / (1 - k): for 0x20, v is 0.512 and k is
        // 0.8055556, hence -2.388 / 0.1944444.
        const uint8_t values[] = {0x5E, 0x5E, 0xCC, 0xBA, 0xC5, 0x20, 0x40};
        for (uint8_t input = 0; input < 7; ++input)
            mChip.Common(0x20 + input) = values[input];
        mChip.Common(0x27) = 40;
        mChip.Banked(1, 0x50) = 45;
    }
    // The board number selects the sensors: 2 does without MB Temp and 3 without -5V, while the
    // conversion test passes 4 to get both.
    HWM_Monitor& Create(int32_t inBoard = 3)
    {
        InRange();
        mMonitor.reset(HWM_Winbond83627hf::Create(inBoard));
        EXPECT_NE(mMonitor, nullptr);
        return *mMonitor;
    }
};
} // namespace

TEST_F(IT8712F, CreationIdentifiesTheChipStartsItsMonitoringAndLeavesConfigurationMode)
{
    // Creation switches on bits 0 and 3 and keeps the bit already set: 0x10 becomes 0x19.
    mChip.Monitor(0x00) = 0x10;
    EXPECT_STREQ(Create().GetName(), "ITE IT8712F");
    EXPECT_EQ(mChip.Monitor(0x00), 0x19);
    EXPECT_FALSE(mChip.InConfigurationMode());
    EXPECT_EQ(Log(), "");
}

// Each case spoils one thing in an otherwise good chip. Vendor 0 means that nothing answers and
// just leaves a trace; another vendor or chip is also reported as a failure. A failed port request
// ends creation with a numbered exception: 0 for writing the index, 1 for writing data, 2 for
// reading data, 5 for reading the configuration.
TEST_F(IT8712F, AChipThatAnswersWronglyOrAFailedRequestGivesNoMonitor)
{
    struct Case
    {
        const char* mLabel;
        std::function<void(Plt_SimIT8712F&)> mSpoil;
        const char* mTrace;
        const char* mFailure; // null: none
    };
    // Register 0x21 is the low half of the chip ID, so 0x05 turns 8712 into 8705. Port 0x295 takes
    // the index and 0x296 the data; 0x2F is the data port of configuration mode.
    const Case cases[] = {
        {"nothing answers", [](Plt_SimIT8712F& ioChip) { ioChip.Monitor(0x58) = 0; },
         "HW Monitoring chip vendor: 0\r\n", nullptr},
        {"another vendor", [](Plt_SimIT8712F& ioChip) { ioChip.Monitor(0x58) = 0x5C; },
         "HW Monitoring chip vendor: 5c\r\n", "Unknown HW monitoring chip vendor!"},
        {"another chip", [](Plt_SimIT8712F& ioChip) { ioChip.Configuration(0x21) = 0x05; },
         "HW Monitoring chip ID: 8705\r\n", "Unknown HW monitoring chip ID!"},
        {"index refused", [](Plt_SimIT8712F& ioChip) { ioChip.RefuseWrites(0x295); },
         "Exception 0 while setting up ITE IT8712F HW monitoring.\r\n", nullptr},
        {"data unreadable", [](Plt_SimIT8712F& ioChip) { ioChip.RefuseReads(0x296); },
         "Exception 2 while setting up ITE IT8712F HW monitoring.\r\n", nullptr},
        {"configuration unreadable", [](Plt_SimIT8712F& ioChip) { ioChip.RefuseReads(0x2F); },
         "Exception 5 while setting up ITE IT8712F HW monitoring.\r\n", nullptr},
        {"start refused", [](Plt_SimIT8712F& ioChip) { ioChip.RefuseWrites(0x296); },
         "Exception 1 while setting up ITE IT8712F HW monitoring.\r\n", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Plt_SimIT8712F chip;
        c.mSpoil(chip);
        Plt_SetPortSpace(&chip);
        const KtLog::Mark mark;
        EXPECT_EQ(HWM_IT8712F::Create(), nullptr);
        const std::string log = mark.Since();
        EXPECT_EQ(KtLog::Count(log, c.mTrace), 1u) << log;
        EXPECT_EQ(KtLog::Count(log, "Failure!"), c.mFailure ? 1u : 0u) << log;
        if (c.mFailure)
        {
            EXPECT_EQ(KtLog::Count(log, c.mFailure), 1u);
        }
        // Configuration mode must be left on the failure paths as well.
        EXPECT_FALSE(chip.InConfigurationMode());
    }
    Plt_SetPortSpace(&mChip);
}

TEST_F(IT8712F, EachInputConvertsWithItsScaleAndTheTemperaturesAreUnsigned)
{
    HWM_Monitor& monitor = Create();
    // The lowest code on -5V: (0 - 4.096) x 3 + 4.096 = -8.192 V. The poll still comes out good,
    // so this value does not count against it.
    mChip.Monitor(0x25) = 0x00;
    EXPECT_TRUE(monitor.Poll(false));
    const HWM_Readings readings = Readings();
    struct Case
    {
        EHWM_Reading mIndex;
        double mExpected;
    };
    // 5 V and 12 V are divided down before the chip: 0xBA (186) is 2.976 V at the input and
    // becomes 5.00 V or 11.90 V by its factor. The CPU temperature comes from 0x2A and the second
    // one from 0x29.
    const Case cases[] = {
        {eHWM_Reading_CPUIO, 0x71 * 0.016},
        {eHWM_Reading_CPUCore, 0x45 * 0.016},
        {eHWM_Reading_3V3, 3.296},
        {eHWM_Reading_5V, 0xBA * 0.016 * 1.68},
        {eHWM_Reading_12V, 0xBA * 0.016 * 4},
        {eHWM_Reading_Minus5V, -8.192},
        {eHWM_Reading_Minus12V, (0x60 * 0.016 - 4.096) * 5 + 4.096},
        {eHWM_Reading_CPUTemp, 45},
        {eHWM_Reading_SecondTemp, 40},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(readings[c.mIndex].mValid) << c.mIndex;
        EXPECT_NEAR(readings[c.mIndex].mValue, c.mExpected, 1e-4) << c.mIndex;
    }
    EXPECT_FALSE(readings[eHWM_Reading_ThirdTemp].mValid);

    // 0xF6 is taken as 246, too strong, where the LM85 and the Winbond chip read it as -10. The
    // single quick attempt warns and returns false, but raises no alarm.
    mChip.Monitor(0x2A) = 0xF6;
    EXPECT_FALSE(monitor.Poll(true));
    EXPECT_EQ(KtLog::Count(Log(), "HW Monitor alert! CPU Temp too strong: 246.00" + cDegrees +
                                      " (75.00" + cDegrees + " max, 45.00" + cDegrees +
                                      " nominal) attempt #1"),
              1u)
        << Log();
    bool voltage = true;
    bool temperature = true;
    monitor.GetAlarms(voltage, temperature);
    EXPECT_FALSE(temperature); // a quick poll never faults
}

TEST_F(IT8712F, ASensorOutOfRangeOnEveryAttemptFaultsAndItsReportsAreThrottled)
{
    HWM_Monitor& monitor = Create();
    mChip.Monitor(0x22) = 0xB4; // 2.88 V
    EXPECT_FALSE(monitor.Poll(false));
    // Each of the ten attempts is warned and followed by a pause. Then comes one failure report,
    // which quotes the maximum of 3.60 V although the value is below the minimum of 3.10 V.
    EXPECT_EQ(mPauses, 10u);
    const std::string failed =
        "HW Monitor alert! 3.3V failed: 2.88V (3.60V max, 3.30V nominal) (Failed once)";
    EXPECT_EQ(KtLog::Count(Log(), "3.3V too weak: 2.88V (3.10V min, 3.30V nominal) attempt #"),
              10u);
    EXPECT_EQ(KtLog::Count(Log(), failed + "\r\n"), 1u) << Log();
    bool voltage = false;
    bool temperature = true;
    monitor.GetAlarms(voltage, temperature);
    EXPECT_TRUE(voltage);
    EXPECT_FALSE(temperature);
    EXPECT_TRUE(Readings()[eHWM_Reading_3V3].mAlarm);
    EXPECT_NEAR(Readings()[eHWM_Reading_3V3].mMin, 2.88, 1e-4);

    // Faulted: the attempts are no longer warned; a lower value is a new extreme, reported even
    // when the throttle holds the report back.
    for (int poll = 2; poll <= 10; ++poll)
        monitor.Poll(false);
    // Nine more polls make ten failures; the bracket right after the count shows that 2.88 V was
    // no new extreme.
    EXPECT_EQ(KtLog::Count(Log(), "Failed 10 times)"), 1u);
    // 176 x 0.016 = 2.82 V, lower than before, so failure eleven is reported. The next one, back
    // at 2.88 V, brings no new extreme and is held back.
    mChip.Monitor(0x22) = 0xB0;
    const KtLog::Mark mark;
    monitor.Poll(false);
    mChip.Monitor(0x22) = 0xB4;
    monitor.Poll(false);
    EXPECT_EQ(KtLog::Count(mark.Since(), "attempt #"), 0u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "(Failed 11 times, new extrema)"), 1u) << mark.Since();
    EXPECT_EQ(KtLog::Count(mark.Since(), "Failed 12 times"), 0u);
}

TEST_F(IT8712F, OneGoodAttemptEndsAFullPollCleanAndTheBogusValueFaultsNothing)
{
    HWM_Monitor& monitor = Create();
    mChip.Monitor(0x22) = 0xB4;
    // The first pause puts the input back to 3.30 V: the first attempt fails and the second is
    // good, so the poll makes one pause and returns true without a failure report.
    mOnPause = [this]
    {
        mChip.Monitor(0x22) = 0xCE;
    };
    EXPECT_TRUE(monitor.Poll(false));
    EXPECT_EQ(mPauses, 1u);
    EXPECT_EQ(KtLog::Count(Log(), "failed:"), 0u);

    mOnPause = nullptr;
    // 86 on this sensor is the known bogus value. The attempts are warned as for a real fault and
    // the poll returns false, but no alarm is raised: the results of Poll and GetAlarms can
    // differ.
    mChip.Monitor(0x29) = 86;
    const KtLog::Mark mark;
    EXPECT_FALSE(monitor.Poll(false));
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "MB Temp too strong: 86.00" + cDegrees), 10u) << log;
    EXPECT_EQ(KtLog::Count(log, "HW Monitor alert! Detected known bogus value for MB Temp: 86.00" +
                                    cDegrees + ". Fault NOT reported to user."),
              1u);
    EXPECT_EQ(KtLog::Count(log, "failed:"), 0u);
    bool voltage = true;
    bool temperature = true;
    monitor.GetAlarms(voltage, temperature);
    EXPECT_FALSE(temperature);
}

TEST_F(IT8712F, AFailedRequestEndsThePollCleanAndTheStatusLines)
{
    HWM_Monitor& monitor = Create();
    EXPECT_TRUE(monitor.Poll(false));
    mChip.RefuseReads(0x296);
    const KtLog::Mark mark;
    // A failed port request breaks off the poll, which then returns true: a missing reading is not
    // a fault. The exception is traced once.
    EXPECT_TRUE(monitor.Poll(false));
    EXPECT_EQ(KtLog::Count(mark.Since(), "Exception 2 while setting up ITE IT8712F HW "
                                         "monitoring.\r\n"),
              1u);
    // The port must answer again, since TraceStatus takes new readings. The 80 degrees set below
    // exceed the maximum of 75 and are stamped 4.500, while the minimum keeps the 1.000 of the
    // first poll.
    mChip.RefuseReads(0x296, false);
    mNow = 4500;
    mChip.Monitor(0x2A) = 80;
    const KtLog::Mark status;
    monitor.TraceStatus(false);
    const std::string log = status.Since();
    EXPECT_EQ(KtLog::Count(log, "     3.3V (  3.3V)     3.30V  Min:     3.30V @  1.000  Max:     "
                                "3.30V @  1.000.\r\n"),
              1u)
        << log;
    EXPECT_EQ(KtLog::Count(log, " CPU Temp (45.0" + cDegrees + ")   80.00" + cDegrees +
                                    "  Min:   45.00" + cDegrees + " @  1.000  Max:   80.00" +
                                    cDegrees + " @  4.500 faulted, 1 fault.\r\n"),
              1u)
        << log;
    // The status lines come in their order, with the negative rails after 12 V.
    EXPECT_LT(log.find("  -12V ("), log.find(" CPU Core ("));
    EXPECT_LT(log.find("   12V ("), log.find("   -5V ("));
}

// The chip shows its 16-bit vendor ID a byte at a time, with bit 7 of register 0x4E choosing the
// high one. Creation clears that bit first, because a bit left set earlier would give it the wrong
// half.
TEST_F(Winbond, CreationIdentifiesTheChipWithTheVendorsTwoHalves)
{
    EXPECT_STREQ(Create().GetName(), "Winbond 83627HF");
    EXPECT_EQ(Log(), "");
    // Bank 0 must be selected again at the end, as registers from 0x50 on can mean something
    // different from bank to bank.
    EXPECT_EQ(mChip.Bank(), 0);
    EXPECT_EQ(mChip.Common(0x4E) & 0x80, 0x80); // left set by the vendor's high byte
    // The high-byte access was cleared first: index 0x4E, then the value without bit 7.
    ASSERT_GE(mChip.PortWrites().size(), 2u);
    EXPECT_EQ(mChip.PortWrites()[0], (std::pair<uint32_t, uint8_t>{0x295, 0x4E}));
    EXPECT_EQ(mChip.PortWrites()[1], (std::pair<uint32_t, uint8_t>{0x296, 0x00}));
}

// As on the IT8712F, vendor 0 is no failure. A refused port is one here: whichever of the two
// ports refuses writes, creation complains that the chip could not be written to.
TEST_F(Winbond, AChipThatAnswersWronglyOrAFailedRequestGivesNoMonitor)
{
    struct Case
    {
        const char* mLabel;
        std::function<void(Plt_SimWinbond83627HF&)> mSpoil;
        const char* mLogged;
        bool mFailure;
    };
    const Case cases[] = {
        {"nothing answers", [](Plt_SimWinbond83627HF& ioChip) { ioChip.SetVendor(0); },
         "HW Monitoring chip vendor: 0\r\n", false},
        {"another vendor", [](Plt_SimWinbond83627HF& ioChip) { ioChip.SetVendor(0x1050); },
         "Unknown HW monitoring chip vendor!", true},
        {"another chip", [](Plt_SimWinbond83627HF& ioChip) { ioChip.Banked(0, 0x58) = 0x52; },
         "HW Monitoring chip ID: 52\r\n", true},
        {"bank select not writable",
         [](Plt_SimWinbond83627HF& ioChip) { ioChip.RefuseWrites(0x296); },
         "Could apparently not write to the Winbond 83627HF chip... Is there a DAL version "
         "problem?",
         true},
        {"index refused", [](Plt_SimWinbond83627HF& ioChip) { ioChip.RefuseWrites(0x295); },
         "Could apparently not write to the Winbond 83627HF chip", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Plt_SimWinbond83627HF chip;
        c.mSpoil(chip);
        Plt_SetPortSpace(&chip);
        const KtLog::Mark mark;
        EXPECT_EQ(HWM_Winbond83627hf::Create(3), nullptr);
        const std::string log = mark.Since();
        EXPECT_EQ(KtLog::Count(log, c.mLogged), 1u) << log;
        EXPECT_EQ(KtLog::Count(log, "Failure!"), c.mFailure ? 1u : 0u) << log;
    }
    Plt_SetPortSpace(&mChip);
}

TEST_F(Winbond, AWrongSensorSetUpIsRepairedAndTheRegistersAreDumped)
{
    // Each register lacks one bit: creation sets 0x20 in 0x59 and 0x04 in 0x5D and keeps the
    // others, so 0x50 becomes 0x70 and 0x09 becomes 0x0D.
    mChip.Banked(0, 0x59) = 0x50;
    mChip.Banked(0, 0x5D) = 0x09;
    // Different values in the same registers of banks 1 and 4, so that a dump from the wrong bank
    // would show.
    for (uint8_t reg = 0x54; reg <= 0x59; ++reg)
    {
        mChip.Banked(1, reg) = 0x11;
        mChip.Banked(4, reg) = 0x44;
    }
    Create();
    EXPECT_EQ(mChip.Banked(0, 0x59), 0x70);
    EXPECT_EQ(mChip.Banked(0, 0x5D), 0x0D);
    const std::string log = Log();
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring Reserved (select sensor) - Bank0 Index 59h = "
                                "0x50\r\n"),
              1u)
        << log;
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring detects incorrect Temperature 2 sensor setting! "
                                "Resetting to Pentium II Diode."),
              1u);
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring detects incorrect VBAT MCR setting! Resetting to "
                                "bipolar sensor."),
              1u);
    // The dump shows the repaired values, bank 1's and bank 4's own registers.
    EXPECT_EQ(KtLog::Count(log, "Bank0 Index 59h = 0x70\r\n"), 1u);
    EXPECT_EQ(KtLog::Count(log, "Bank0 Index 5Dh = 0xd\r\n"), 1u);
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring VTIN2 Reading High Byte - Bank1 Index 50h = "
                                "0x2d\r\n"),
              1u);
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring VTIN2 Over-temp Low Byte - Bank1 Index 56h = "
                                "0x11\r\n"),
              1u);
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring Temp 1 Offset Reg - Bank4 Index 54h = 0x44\r\n"),
              1u);
    EXPECT_EQ(KtLog::Count(log, "HW Monitoring RT Hardware Status Reg 1 - Bank4 Index 59h = "
                                "0x44\r\n"),
              1u);
    EXPECT_EQ(mChip.Bank(), 0);
}

TEST_F(Winbond, TheInputsConvertAndTheTemperaturesAreSigned)
{
    HWM_Monitor& monitor = Create(4);
    // Bit 7 of the low byte is half a degree: 45 + 0.5 = 45.5.
    mChip.Banked(1, 0x51) = 0x80;
    EXPECT_TRUE(monitor.Poll(false));
    const HWM_Readings readings = Readings();
    struct Case
    {
        EHWM_Reading mIndex;
        double mExpected;
    };
    // 3.3 V has a fixed 0.1 V added: 204 x 0.016 + 0.1 = 3.364 V. The 84 / 50 for 5 V is the same
    // factor of 1.68 as on the IT8712F.
    const Case cases[] = {
        {eHWM_Reading_CPUCore, 0x5E * 0.016},
        {eHWM_Reading_CPUIO, 0x5E * 0.016},
        {eHWM_Reading_3V3, 0xCC * 0.016 + 0.1},
        {eHWM_Reading_5V, 0xBA * 0.016 * 84 / 50},
        {eHWM_Reading_12V, 0xC5 * 0.016 * 3.8},
        {eHWM_Reading_Minus12V, (0x20 * 0.016 - 0.8055556 * 3.6) / (1 - 0.8055556)},
        {eHWM_Reading_Minus5V, (0x40 * 0.016 - 0.6818182 * 3.6) / (1 - 0.6818182)},
        {eHWM_Reading_CPUTemp, 45.5},
        {eHWM_Reading_SecondTemp, 40},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(readings[c.mIndex].mValue, c.mExpected, 1e-4) << c.mIndex;

    // 246 - 256 = -10: signed, unlike on the IT8712F, so the warning says too weak.
    mChip.Common(0x27) = 0xF6;
    EXPECT_FALSE(monitor.Poll(false));
    EXPECT_EQ(KtLog::Count(Log(), "HW Monitor alert! MB Temp too weak: -10.00" + cDegrees), 10u);
    // The failure report quotes the max limit, also for a value that was too low.
    EXPECT_EQ(KtLog::Count(Log(), "HW Monitor alert! MB Temp failed: -10.00" + cDegrees +
                                      " (65.00" + cDegrees + " max, 40.00" + cDegrees +
                                      " nominal) (Failed once, new extrema)"),
              1u)
        << Log();
}

TEST_F(Winbond, TheSensorABoardLacksIsNeitherPolledNorMerged)
{
    struct Case
    {
        int32_t mBoard;
        EHWM_Reading mLacking;
        const char* mName;
    };
    const Case cases[] = {
        {2, eHWM_Reading_SecondTemp, "MB Temp"},
        {3, eHWM_Reading_Minus5V, "-5V"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBoard);
        // Assigned in place, so the port space still points to mChip, now with fresh registers.
        mChip = Plt_SimWinbond83627HF();
        InRange();
        mMonitor.reset(HWM_Winbond83627hf::Create(c.mBoard));
        ASSERT_NE(mMonitor, nullptr);
        mChip.Common(0x27) = 0xF6; // the board temperature far too low
        mChip.Common(0x25) = 0x00;
        const KtLog::Mark mark;
        // Board 3 has the MB Temp sensor and fails on it; board 2 lacks it, so the same register
        // value passes unnoticed.
        EXPECT_EQ(mMonitor->Poll(false), c.mBoard == 2);
        mMonitor->TraceStatus(true);
        const HWM_Readings readings = Readings();
        EXPECT_FALSE(readings[c.mLacking].mValid);
        EXPECT_TRUE(readings[eHWM_Reading_3V3].mValid);
        EXPECT_EQ(KtLog::Count(mark.Since(), std::string(" ") + c.mName + " ("), 0u)
            << mark.Since();
    }
}

TEST_F(Winbond, AHotFirstCPUReadingIsNoReadingAndAFailedRequestEndsThePoll)
{
    mChip.Banked(1, 0x50) = 95;
    // Created directly, because the fixture's Create would first overwrite the 95 with 45.
    mMonitor.reset(HWM_Winbond83627hf::Create(3));
    ASSERT_NE(mMonitor, nullptr);
    mChip.Banked(1, 0x50) = 95;
    // Two polls, one message: while the first CPU values are as hot as 95 degrees, the reading
    // stays invalid. The 50 degrees set afterwards make it valid.
    mMonitor->Poll(true);
    mMonitor->Poll(true);
    EXPECT_EQ(KtLog::Count(Log(), "CPU temperature unavailable."), 1u) << Log();
    EXPECT_FALSE(Readings()[eHWM_Reading_CPUTemp].mValid);
    mChip.Banked(1, 0x50) = 50;
    mMonitor->Poll(true);
    EXPECT_TRUE(Readings()[eHWM_Reading_CPUTemp].mValid);

    mChip.RefuseWrites(0x295);
    const KtLog::Mark mark;
    // The refused index port ends the poll with a trace and a result of true, so a port failure
    // does not look like a hardware fault.
    EXPECT_TRUE(mMonitor->Poll(false));
    EXPECT_EQ(KtLog::Count(mark.Since(), "Exception 3 while setting up Winbond 83627HF HW "
                                         "monitoring.\r\n"),
              1u)
        << mark.Since();
}
