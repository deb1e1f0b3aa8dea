/*
 * Reads the Winbond 83627HF's voltages and temperatures through an index port and a data port, and
 * feeds them to the shared sensor checks. Create identifies the chip and corrects two set-up
 * registers before a monitor is made; Poll then repeats its readings until each sensor checked has
 * had a value in range or the attempts run out. The chip keeps the selected index and bank between
 * accesses, so the order of port accesses matters throughout. Helpers signal most port failures by
 * throwing an EHWMException, which Create and Poll catch, so none leaves them.
 */
#include "Mixcore/HWMonitor/HWM_Winbond83627hf.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_PortIO.h"
#include "Shared/LS_SystemInfo.h"

#include <cfloat>

namespace
{
using EWinbondException = HWM_Winbond83627hf::EHWMException;

constexpr uint32_t cWinbondIndexPort = 0x295;
constexpr uint32_t cWinbondDataPort = 0x296;
constexpr uint8_t cBankSelect = 0x4E;
constexpr uint8_t cVendorID = 0x4F;
constexpr uint8_t cHighByteAccess = 0x80;
constexpr uint32_t cWinbondAttempts = 10;
constexpr uint32_t cWinbondPause = 50;
// Volts per count of the 8-bit reading: at most 255 * 0.016 = 4.08 V can be read, which is why
// Poll scales the larger rails back up.
constexpr double cWinbondVoltStep = 0.016;
// From this temperature on, a first CPU reading is taken as no reading.
constexpr float cUnavailableTemperature = 89;

// clang-format off
constexpr HWM_SensorRange cWinbondRanges[9] = {
    {1.5f, 1.2f, 1.7f}, {1.5f, 1.2f, 1.8f}, {3.3f, 3.25f, 3.6f}, {5, 4.5f, 5.5f},
    {12, 10.5f, 13.5f}, {-5, -FLT_MAX, FLT_MAX}, {-12, -FLT_MAX, FLT_MAX}, {45, 0, 75},
    {40, 0, 65},
};
// clang-format on

bool PlainWrite(uint32_t inPort, uint8_t inValue)
{
    // Only the low 16 bits of the result decide success; anything above them is ignored.
    return (Plt_WriteMotherboardPort(inPort, inValue) & 0xFFFF) == 0;
}

bool PlainRead(uint32_t inPort, uint8_t& outValue)
{
    return (Plt_ReadMotherboardPort(inPort, &outValue) & 0xFFFF) == 0;
}

void Write(uint32_t inPort, uint8_t inValue, EWinbondException inFailure)
{
    if (!PlainWrite(inPort, inValue))
        throw inFailure;
}

uint8_t ReadData()
{
    uint8_t value = 0;
    if (!PlainRead(cWinbondDataPort, value))
        throw HWM_Winbond83627hf::eHWMException_Read;
    return value;
}

uint8_t ReadRegister(uint8_t inRegister)
{
    Write(cWinbondIndexPort, inRegister, HWM_Winbond83627hf::eHWMException_Index);
    return ReadData();
}

void WriteRegister(uint8_t inRegister, uint8_t inValue)
{
    Write(cWinbondIndexPort, inRegister, HWM_Winbond83627hf::eHWMException_Index);
    Write(cWinbondDataPort, inValue, HWM_Winbond83627hf::eHWMException_Write);
}

bool HWWriteIndex(uint8_t inIndex)
{
    return PlainWrite(cWinbondIndexPort, inIndex);
}

// Sets or clears the high-byte access of the vendor ID, keeping the other bits of 0x4E.
bool HWBankVendor(bool inHighByte)
{
    // The index write must come first, as the data port reads and writes whichever register was
    // indexed last.
    uint8_t value = 0;
    if (!HWWriteIndex(cBankSelect) || !PlainRead(cWinbondDataPort, value))
        return false;
    value = inHighByte ? value | cHighByteAccess : value & ~cHighByteAccess;
    return PlainWrite(cWinbondDataPort, value);
}

void SelectBank(uint8_t inBank)
{
    uint8_t value = 0;
    // Only the low four bits are replaced, so the high-byte access bit survives a bank change:
    // 0x80 with bank 1 becomes 0x81. The index is left on 0x4E, so the next access has to write
    // its own.
    if (!HWWriteIndex(cBankSelect) || !PlainRead(cWinbondDataPort, value) ||
        !PlainWrite(cWinbondDataPort, static_cast<uint8_t>((value & 0xF0) | inBank)))
        throw HWM_Winbond83627hf::eHWMException_Bank;
}

float VoltageData()
{
    // Writes no index: the caller must have pointed the chip at a voltage first, as Poll does with
    // 0x60.
    return static_cast<float>(ReadData() * cWinbondVoltStep);
}

float Temperature1()
{
    return static_cast<int8_t>(ReadRegister(0x27));
}

// In the current bank, which must be bank 1; bits 4-7 of 0x51 hold the half degree.
float Temperature2()
{
    // The high byte is signed and the half degree is added to it: 0x2D with a low byte of 0x80
    // gives 45.5, and 0xFF with 0x80 gives -0.5.
    const auto whole = static_cast<int8_t>(ReadRegister(0x50));
    return whole + ((ReadRegister(0x51) & 0xF0) ? 0.5f : 0.0f);
}

void TraceRegister(const char* inFormat, uint8_t inRegister)
{
    Cmn_Trace(inFormat, ReadRegister(inRegister));
}

// The registers around the temperature-2 sensor, for the log of a chip set up wrongly or hot.
void DumpRegisters()
{
    // The first two registers are read without selecting a bank, so the caller must have bank 0
    // selected. The function ends in bank 1.
    TraceRegister("HW Monitoring Reserved (select sensor) - Bank0 Index 59h = 0x%x\n", 0x59);
    TraceRegister("HW Monitoring VBAT MCR - Bank0 Index 5Dh = 0x%x\n", 0x5D);
    SelectBank(1);
    TraceRegister("HW Monitoring VTIN2 Reading High Byte - Bank1 Index 50h = 0x%x\n", 0x50);
    TraceRegister("HW Monitoring VTIN2 Reading Low Byte - Bank1 Index 51h = 0x%x\n", 0x51);
    TraceRegister("HW Monitoring VTIN2 Config - Bank1 Index 52h = 0x%x\n", 0x52);
    TraceRegister("HW Monitoring VTIN2 Hysteresis High Byte - Bank1 Index 53h = 0x%x\n", 0x53);
    TraceRegister("HW Monitoring VTIN2 Hysteresis Low Byte - Bank1 Index 54h = 0x%x\n", 0x54);
    TraceRegister("HW Monitoring VTIN2 Over-temp High Byte - Bank1 Index 55h = 0x%x\n", 0x55);
    TraceRegister("HW Monitoring VTIN2 Over-temp Low Byte - Bank1 Index 56h = 0x%x\n", 0x56);
    SelectBank(4);
    TraceRegister("HW Monitoring Temp 1 Offset Reg - Bank4 Index 54h = 0x%x\n", 0x54);
    TraceRegister("HW Monitoring Temp 2 Offset Reg - Bank4 Index 55h = 0x%x\n", 0x55);
    TraceRegister("HW Monitoring Temp 3 Offset Reg - Bank4 Index 56h = 0x%x\n", 0x56);
    TraceRegister("HW Monitoring RT Hardware Status Reg 1 - Bank4 Index 59h = 0x%x\n", 0x59);
    SelectBank(1);
    Temperature2();
}

// Identifies the chip and repairs its set-up; false (traced and reported) when it is not the
// Winbond.
bool Identify()
{
    // The low byte has to be read before HWBankVendor switches the same register over to its high
    // byte. Together 0x5C and 0xA3 make 0x5CA3.
    const uint8_t low = ReadRegister(cVendorID);
    if (!Cmn_VERIFY(HWBankVendor(1)))
        return false;
    const uint32_t vendor = static_cast<uint32_t>(ReadRegister(cVendorID)) << 8 | low;
    if (vendor != 0x5CA3)
    {
        Cmn_Trace("HW Monitoring chip vendor: %x\n", vendor);
        // An ID of 0 is only traced; any other unknown vendor is reported as a failure too.
        if (vendor != 0)
            Cmn_FAILURE("Unknown HW monitoring chip vendor!");
        return false;
    }
    SelectBank(0);
    const uint8_t chip = ReadRegister(0x58);
    if (chip != 0x21)
    {
        Cmn_Trace("HW Monitoring chip ID: %x\n", chip);
        Cmn_FAILURE("Unknown HW monitoring chip ID!");
        return false;
    }
    SelectBank(1);
    // A hot first reading changes nothing in the chip; it only asks for the register dump.
    bool dump = Temperature2() >= cUnavailableTemperature;
    SelectBank(0);
    // Both registers are read in bank 0 and corrected below before DumpRegisters changes the bank.
    // The traces therefore show the old values and the dump the new ones.
    const uint8_t sensorType = ReadRegister(0x59);
    const uint8_t vbat = ReadRegister(0x5D);
    if (!(sensorType & 0x20))
    {
        Cmn_Trace("HW Monitoring Reserved (select sensor) - Bank0 Index 59h = 0x%x\n", sensorType);
        Cmn_Warning("HW Monitoring detects incorrect Temperature 2 sensor setting! Resetting to "
                    "Pentium II Diode.");
        // Replaces the whole register, not just the tested bit. 0x70 includes 0x20, so a later
        // identification finds the setting in order.
        WriteRegister(0x59, 0x70);
        dump = true;
    }
    if (!(vbat & 0x04))
    {
        Cmn_Trace("HW Monitoring VBAT MCR - Bank0 Index 5Dh = 0x%x\n", vbat);
        Cmn_Warning("HW Monitoring detects incorrect VBAT MCR setting! Resetting to bipolar "
                    "sensor.");
        // Also a whole-register write; 0x0D includes the tested bit 0x04.
        WriteRegister(0x5D, 0x0D);
        dump = true;
    }
    if (dump)
        DumpRegisters();
    // Needed after a dump, which leaves bank 1 selected.
    SelectBank(0);
    return true;
}

void TraceWinbondException(EWinbondException inException)
{
    Cmn_Trace("Exception %d while setting up Winbond 83627HF HW monitoring.\n",
              static_cast<int>(inException));
}
} // namespace

HWM_Winbond83627hf::HWM_Winbond83627hf(int32_t inMotherboard) : HWM_SuperIOMonitor(cWinbondRanges)
{
    // A disabled sensor passes every check and is left out of readings and status lines. Poll
    // still reads its register, which keeps the sequence of voltage reads the same on all boards.
    if (inMotherboard == eMotherboard_AdvantechAIMB742)
        Sensor(eHWM_Reading_SecondTemp).Disable();
    else if (inMotherboard == eMotherboard_KontronMBATX865G)
        Sensor(eHWM_Reading_Minus5V).Disable();
}

HWM_Winbond83627hf* HWM_Winbond83627hf::Create(int32_t inMotherboard)
{
    // The vendor ID's low byte is read with the high-byte access cleared.
    uint8_t bankSelect = 0;
    if (!HWWriteIndex(cBankSelect) || !PlainRead(cWinbondDataPort, bankSelect) ||
        !PlainWrite(cWinbondDataPort, bankSelect & ~cHighByteAccess))
    {
        Cmn_FAILURE("Could apparently not write to the Winbond 83627HF chip... Is there a DAL "
                    "version problem?");
        return nullptr;
    }
    try
    {
        // The monitor is constructed only after identification succeeds. A null result stands for
        // a foreign chip as well as for a port failure.
        return Identify() ? new HWM_Winbond83627hf(inMotherboard) : nullptr;
    }
    catch (EWinbondException exception)
    {
        TraceWinbondException(exception);
        return nullptr;
    }
}

bool HWM_Winbond83627hf::Poll(bool inQuick)
{
    HWM_PollLock protection;
    // Without the lock no port is touched, and the result is true because nothing was found out of
    // range.
    if (!Cmn_CHECK(protection.IsLocked()))
        return true;
    static bool sCPUUnavailableSaid = false;
    const uint32_t attempts = inQuick ? 1 : cWinbondAttempts;
    bool clean = false;
    try
    {
        for (uint32_t attempt = 1; attempt <= attempts && !clean; ++attempt)
        {
            const auto check = [&](EHWM_Reading inSensor, double inValue)
            {
                return Sensor(inSensor).Check(static_cast<float>(inValue), attempt, attempts);
            };
            // Each attempt judges afresh, but Check remembers values in range from earlier
            // attempts. A rail that was good on attempt 1 and bad on attempt 2 therefore does not
            // hold up the poll.
            clean = true;
            SelectBank(1);
            const float cpu = Temperature2();
            // Until a first reading below 89 is accepted, hotter ones are skipped and do not count
            // against the poll. After that every reading is checked, so a real rise past the limit
            // of 75 can still fault.
            if (Sensor(eHWM_Reading_CPUTemp).HasSample() || cpu < cUnavailableTemperature)
                clean = check(eHWM_Reading_CPUTemp, cpu);
            else if (!sCPUUnavailableSaid)
            {
                sCPUUnavailableSaid = true;
                Cmn_Warning("CPU temperature unavailable.");
            }
            // The check stands left of && here and below, so that each sensor gets its sample even
            // after another has failed; the other way round, short-circuiting would skip it.
            clean = check(eHWM_Reading_SecondTemp, Temperature1()) && clean;
            // Index 0x60 is the chip's window onto its value registers 0x20-0x26: each read of
            // the data port gives the next one.
            if (!Cmn_VERIFY(HWWriteIndex(0x60)))
                throw eHWMException_Index;
            float values[7];
            // All seven are read in one run, as an index write in between would break the
            // sequence. The last two arrive as -12V and then -5V, the reverse of their order in
            // the readings record.
            for (float& value : values)
                value = VoltageData();
            clean = check(eHWM_Reading_CPUCore, values[0]) && clean;
            clean = check(eHWM_Reading_CPUIO, values[1]) && clean;
            clean = check(eHWM_Reading_3V3, values[2] + 0.1) && clean;
            // Undoes the scaling of the input: a byte of 186 is 2.976 V, times 1.68 gives about
            // 5.0 V. For the 12V rail, 197 is 3.152 V, times 3.8 gives about 11.98 V.
            clean = check(eHWM_Reading_5V, values[3] * 84.0 / 50.0) && clean;
            clean = check(eHWM_Reading_12V, values[4] * 3.8) && clean;
            // Solves v = k * 3.6 + (1 - k) * rail for the rail. A byte of 35 is 0.56 V, and (0.56
            // - 2.9) / 0.1944444 gives about -12.03 V. The -5V rail works alike with its own k: 54
            // is 0.864 V and gives about -5.0 V. Both ranges are unbounded, so these two rails
            // supply readings but do not fault.
            clean = check(eHWM_Reading_Minus12V, (values[5] - 0.8055556 * 3.6) / (1 - 0.8055556)) &&
                    clean;
            clean = check(eHWM_Reading_Minus5V, (values[6] - 0.6818182 * 3.6) / (1 - 0.6818182)) &&
                    clean;
            if (!clean)
                HWM_Pause(cWinbondPause);
        }
        if (!inQuick)
            TraceDrift();
    }
    catch (EHWMException exception)
    {
        TraceWinbondException(exception);
        // A port failure says nothing about the rails, so the poll counts as clean. Samples and
        // faults recorded before the exception stay.
        clean = true;
    }
    return clean;
}
