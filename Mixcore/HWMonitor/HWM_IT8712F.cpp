/*
 * Identifies the chip, starts it and reads its nine sensors through pairs of index and data ports.
 * A failed port request is thrown as an EHWMException by the small access helpers, and Create and
 * Poll catch it themselves, so it does not reach their callers. Create checks the vendor before it
 * sends the configuration key, then checks the chip number and switches the monitoring on. Poll
 * works under HWM_PollLock, scales the raw bytes to volts and degrees and hands them to the
 * sensors of the base class, repeating the round until all are in range.
 */
#include "Mixcore/HWMonitor/HWM_IT8712F.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_PortIO.h"

#include <cfloat>

namespace
{
using EIT8712FException = HWM_IT8712F::EHWMException;

constexpr uint32_t cConfigurationIndexPort = 0x2E;
constexpr uint32_t cConfigurationDataPort = 0x2F;
constexpr uint32_t cIT8712FIndexPort = 0x295;
constexpr uint32_t cIT8712FDataPort = 0x296;
constexpr uint32_t cIT8712FAttempts = 10;
constexpr uint32_t cIT8712FPause = 50;
// Volts per count of a raw byte, so the largest byte, 255, stands for 4.08 V; higher and negative
// rails need the scaling done in Poll.
constexpr double cIT8712FVoltStep = 0.016;

// clang-format off
constexpr HWM_SensorRange cIT8712FRanges[9] = {
    {1.1f, 0.95f, 1.3f}, {1.8f, 1.6f, 2.1f}, {3.3f, 3.1f, 3.6f}, {5, 4.5f, 5.5f},
    {12, 10.5f, 13.5f}, {-5, -FLT_MAX, FLT_MAX}, {-12, -FLT_MAX, FLT_MAX}, {45, 0, 75},
    {40, 0, 70},
};
// clang-format on

void PortWrite(uint32_t inPort, uint8_t inValue, EIT8712FException inFailure)
{
    // The low 16 bits of the result carry the failure; anything in the upper half is ignored.
    if ((Plt_WriteMotherboardPort(inPort, inValue) & 0xFFFF) != 0)
        throw inFailure;
}

uint8_t PortRead(uint32_t inPort, EIT8712FException inFailure)
{
    uint8_t value = 0;
    if ((Plt_ReadMotherboardPort(inPort, &value) & 0xFFFF) != 0)
        throw inFailure;
    return value;
}

uint8_t ReadMonitor(uint8_t inRegister)
{
    // The index selects the register that the next data access reaches, so nothing else may use
    // this port pair between the two requests.
    PortWrite(cIT8712FIndexPort, inRegister, HWM_IT8712F::eHWMException_MonitorIndex);
    return PortRead(cIT8712FDataPort, HWM_IT8712F::eHWMException_MonitorRead);
}

void WriteMonitor(uint8_t inRegister, uint8_t inValue)
{
    PortWrite(cIT8712FIndexPort, inRegister, HWM_IT8712F::eHWMException_MonitorIndex);
    PortWrite(cIT8712FDataPort, inValue, HWM_IT8712F::eHWMException_MonitorWrite);
}

uint8_t ReadConfiguration(uint8_t inRegister)
{
    PortWrite(cConfigurationIndexPort, inRegister, HWM_IT8712F::eHWMException_ConfigurationIndex);
    return PortRead(cConfigurationDataPort, HWM_IT8712F::eHWMException_ConfigurationRead);
}

// The chip's entry key for port 0x2E.
void EnterConfiguration()
{
    // The four bytes go to the index port in exactly this order, with no data port access between
    // them.
    for (uint8_t key : {uint8_t(0x87), uint8_t(0x01), uint8_t(0x55), uint8_t(0x55)})
        PortWrite(cConfigurationIndexPort, key, HWM_IT8712F::eHWMException_ConfigurationIndex);
}

// Configuration register 0x02, bit 1: back to waiting for the key.
void ExitConfiguration()
{
    PortWrite(cConfigurationIndexPort, 0x02, HWM_IT8712F::eHWMException_ConfigurationIndex);
    PortWrite(cConfigurationDataPort, 0x02, HWM_IT8712F::eHWMException_ConfigurationWrite);
}

double Voltage(int32_t inInput)
{
    // Inputs 0 to 6 are registers 0x20 to 0x26; a raw 206 gives 3.296 V.
    return ReadMonitor(static_cast<uint8_t>(0x20 + inInput)) * cIT8712FVoltStep;
}

float Temperature(int32_t inInput)
{
    // One count is one degree and the byte is unsigned, so the result lies between 0 and 255.
    return ReadMonitor(static_cast<uint8_t>(0x29 + inInput));
}

void TraceIT8712FException(EIT8712FException inException)
{
    Cmn_Trace("Exception %d while setting up ITE IT8712F HW monitoring.\n",
              static_cast<int>(inException));
}
} // namespace

HWM_IT8712F::HWM_IT8712F() : HWM_SuperIOMonitor(cIT8712FRanges)
{
    // The chip reports 86 degrees for the board's temperature when it has no reading.
    Sensor(eHWM_Reading_SecondTemp).SetBogusValue(86);
}

HWM_IT8712F* HWM_IT8712F::Create()
{
    // Tells the handler below whether the chip still has to be taken out of configuration mode.
    bool inConfiguration = false;
    try
    {
        const uint8_t vendor = ReadMonitor(0x58);
        if (vendor != 0x90)
        {
            Cmn_Trace("HW Monitoring chip vendor: %x\n", vendor);
            // A vendor byte of 0 is only traced; any other unexpected value is also raised as a
            // failure.
            if (vendor != 0)
                Cmn_FAILURE("Unknown HW monitoring chip vendor!");
            return nullptr;
        }
        EnterConfiguration();
        inConfiguration = true;
        const uint32_t high = ReadConfiguration(0x20);
        // The number comes in two halves, high byte first: 0x87 and 0x12 make 0x8712.
        const uint32_t chip = high << 8 | ReadConfiguration(0x21);
        ReadConfiguration(0x22); // the revision, read as the chip expects
        if (chip != 0x8712)
        {
            Cmn_Trace("HW Monitoring chip ID: %x\n", chip);
            Cmn_FAILURE("Unknown HW monitoring chip ID!");
            // Cleared before the exit, so that a throw from ExitConfiguration does not make the
            // handler try the exit a second time.
            inConfiguration = false;
            ExitConfiguration();
            return nullptr;
        }
        inConfiguration = false;
        ExitConfiguration();
        // The old value is read back first, so the register's other bits keep their state. The
        // inner read completes before the write selects its own index.
        WriteMonitor(0x00, ReadMonitor(0x00) | 0x09); // start, and bit 3
        return new HWM_IT8712F();
    }
    catch (EIT8712FException exception)
    {
        TraceIT8712FException(exception);
        if (inConfiguration)
        {
            try
            {
                ExitConfiguration();
            }
            catch (EIT8712FException)
            {
                // The chip is given up either way.
            }
        }
        return nullptr;
    }
}

bool HWM_IT8712F::Poll(bool inQuick)
{
    HWM_PollLock protection;
    // When the lock is not obtained no sensor is read, and the poll counts as in range.
    if (!Cmn_CHECK(protection.IsLocked()))
        return true;
    const uint32_t attempts = inQuick ? 1 : cIT8712FAttempts;
    bool clean = false;
    try
    {
        // Ends at the first round with every sensor in range; each failed round is followed by the
        // pause, the last one included.
        for (uint32_t attempt = 1; attempt <= attempts && !clean; ++attempt)
        {
            const auto check = [&](EHWM_Reading inSensor, double inValue)
            {
                return Sensor(inSensor).Check(static_cast<float>(inValue), attempt, attempts);
            };
            // Assigned without the old value, so each round starts afresh. In the lines below the
            // check stands left of the &&, so it runs even after another sensor has failed.
            clean = check(eHWM_Reading_SecondTemp, Temperature(0));
            clean = check(eHWM_Reading_CPUTemp, Temperature(1)) && clean;
            clean = check(eHWM_Reading_CPUIO, Voltage(0)) && clean;
            clean = check(eHWM_Reading_CPUCore, Voltage(1)) && clean;
            clean = check(eHWM_Reading_3V3, Voltage(2)) && clean;
            // The input sees a divided rail: a raw 186 is 2.976 V, times 1.68 about 5.0 V.
            clean = check(eHWM_Reading_5V, Voltage(3) * 1.68) && clean;
            clean = check(eHWM_Reading_12V, Voltage(4) * 4) && clean;
            // Undoes a divider tied to 4.096 V: a raw 66 is 1.056 V, which is 3.04 below it; three
            // times that below 4.096 gives -5.024 V. The -12 V rail works alike with factor 5.
            clean = check(eHWM_Reading_Minus5V, (Voltage(5) - 4.096) * 3 + 4.096) && clean;
            clean = check(eHWM_Reading_Minus12V, (Voltage(6) - 4.096) * 5 + 4.096) && clean;
            if (!clean)
                HWM_Pause(cIT8712FPause);
        }
        if (!inQuick)
            TraceDrift();
    }
    catch (EHWMException exception)
    {
        TraceIT8712FException(exception);
        // A failed port request ends the round at once and is not taken for a sensor out of range;
        // the sensors after it stay unread in this poll.
        clean = true;
    }
    return clean;
}
