/*
 * Finds one of three kinds of SMBus monitoring chip and watches its five voltages and three
 * temperatures. SMB_Monitor::Find probes the possible addresses, and the Create of each chip class
 * compares the identification registers; the class's constructor then hands its own table to
 * Configure, which sets every sensor's scale and limits. Poll logs the chip's own alerts and lets
 * each sensor check itself, retrying before it faults. Faults go back to the monitor, where one
 * throttle serves all sensors. GetReadings and GetAlarms use just what earlier polls have stored.
 */
#include "Mixcore/HWMonitor/HWM_SMB.h"

#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_Startel.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* cVolt = "V";
constexpr const char* cCelsius = "\xB0"
                                 "C";
constexpr uint32_t cAttempts = 10;
// In milliseconds: a sensor that stays out of range holds up a full poll for 10 x 50 = 500 ms.
constexpr uint32_t cAttemptPause = 50;

// Registers the three chips share.
constexpr uint8_t cDeviceID = 0x3D;
constexpr uint8_t cCompanyID = 0x3E;
constexpr uint8_t cRevision = 0x3F;
constexpr uint8_t cConfiguration1 = 0x40;
constexpr uint8_t cInterruptStatus1 = 0x41;
constexpr uint8_t cInterruptStatus2 = 0x42;
constexpr uint8_t cReadyBit = 0x04;

// The monitor that Find returns again on later calls. It does not own the object; the destructor
// clears it, so that a Find after a deletion probes anew.
SMB_Monitor* sSMBFound = nullptr;

// The chip's limit registers of a reading register R: R x 2 + 4 (low), R x 2 + 5 (high).
uint8_t LowLimitRegister(uint8_t inRegister)
{
    // Reading register 0x22 has its limits in 0x48 and 0x49, register 0x25 in 0x4E and 0x4F.
    return static_cast<uint8_t>(inRegister * 2 + 4);
}

// A register read for identification: no failure report.
bool IdentificationRead(uint8_t inAddress, uint8_t inRegister, uint8_t& outValue)
{
    return SMBus_ReadByteData(inAddress, inRegister, outValue, 1) == 0;
}

// The ready bit of configuration register 1; a known chip that is not ready is reported.
bool IsReady(uint8_t inAddress)
{
    uint8_t configuration = 0;
    if (IdentificationRead(inAddress, cConfiguration1, configuration) &&
        (configuration & cReadyBit))
        return true;
    // Reached as well when the configuration register cannot be read.
    Cmn_Assert::Failure("Found HW Monitoring device, but it is not ready for use!", __FILE__,
                        __LINE__);
    return false;
}

// Whether instant-alert number n is reported: the first five, then ever more sparsely.
bool IsInstantAlertReported(uint32_t inCount)
{
    // Reported are numbers 1 to 5, then 10, 20 to 50, then 100, 200 to 500, then 1000 to 5000 by
    // thousands, and from there on each multiple of 10000.
    return inCount <= 5 || (inCount <= 50 && inCount % 10 == 0) ||
           (inCount <= 500 && inCount % 100 == 0) || (inCount <= 5000 && inCount % 1000 == 0) ||
           inCount % 10000 == 0;
}

Cmn_String Padded(Cmn_String inText, int32_t inWidth)
{
    return inText.Pad(inWidth);
}

// The limits of each sensor, in the order of SMB_Monitor::Configure.
struct NominalRange
{
    double mMin;
    double mMax;
    double mNominal;
};
// Paired by index with the three chip tables below: a sensor moved here has to move in those and
// in the arrays of Configure.
constexpr NominalRange cSMBRanges[8] = {
    {3.25, 3.6, 3.3}, {4.5, 5.5, 5.0}, {10.5, 13.5, 12.0}, {1.2, 1.8, 1.5},
    {1.2, 1.7, 1.5},  {0, 75, 45},     {0, 65, 40},        {0, 65, 35},
};

// clang-format off
constexpr SMB_SensorLimits cLM85Limits[8] = {
    {4.38, 0, 0, 0}, {6.64, 0, 0, 0}, {16.0, 0, 0, 0}, {3.32, 0, 0, 0},
    {3.0, 0, 0, 0},  {127, 0, 0, 0},  {127, 0, 0, 0},  {127, 0, 0, 0},
};
// Full scale, extended register, position and number of the extra bits. One extended register
// serves several sensors: 0x76 holds two bits each for the 3.3 V, 5 V, CPU I/O and CPU core
// inputs.
constexpr SMB_SensorLimits cADM1027Limits[8] = {
    {4.3957, 0x76, 4, 2}, {6.6634, 0x76, 6, 2}, {15.9843, 0x77, 0, 2}, {3.3267, 0x76, 0, 2},
    {2.997, 0x76, 2, 2},  {127, 0x77, 2, 2},    {127, 0x77, 6, 2},     {127, 0x77, 4, 2},
};
// Four extra bits per sensor, two sensors to a register: 0x88 holds those of the 3.3 V input in
// its upper half and those of the CPU core in its lower half.
constexpr SMB_SensorLimits cEMC6D102Limits[8] = {
    {4.38, 0x88, 4, 4}, {6.64, 0x87, 4, 4}, {16.0, 0x86, 4, 4}, {3.32, 0x87, 0, 4},
    {3.0, 0x88, 0, 4},  {127, 0x85, 0, 4},  {127, 0x85, 4, 4},  {127, 0x86, 0, 4},
};
// clang-format on
} // namespace

// Voltages use an unsigned Code, temperatures a signed one. Until SetLimits runs, the limits span
// the whole type and no code is out of range. The lowest sample starts at the type's maximum and
// the highest at its bottom, so that the first real samples replace them.
template <class Code>
SMB_Sensor<Code>::SMB_Sensor(SMB_Monitor& inMonitor, const char* inName, const char* inUnit,
                             uint8_t inRegister)
    : mMonitor(inMonitor), mName(inName), mUnit(inUnit), mRegister(inRegister),
      mLowLimit(std::numeric_limits<Code>::min()), mHighLimit(std::numeric_limits<Code>::max()),
      mLatest{0, cSigned ? std::numeric_limits<Code>::min() : Code(0), 0},
      mLowest{0, std::numeric_limits<Code>::max(), 0},
      mHighest{0, cSigned ? std::numeric_limits<Code>::min() : Code(0), 0}
{
}

template <class Code> Code SMB_Sensor<Code>::CodeOf(double inValue) const
{
    // Truncates towards zero; the small addition saves a quotient that rounding left a hair under
    // a whole step from losing that step.
    const double steps = std::trunc(inValue / mScale + 0.0001);
    if constexpr (cSigned)
        return static_cast<Code>(steps);
    else
        return static_cast<Code>(static_cast<int64_t>(steps)); // the low 32 bits
}

template <class Code>
bool SMB_Sensor<Code>::SetLimits(double inMin, double inMax, double inNominal, double inFullScale,
                                 uint8_t inExtendedRegister, int32_t inBitPosition,
                                 int32_t inBitCount)
{
    // A code is the reading byte times 256 plus the extra bits, so full scale is 255 x 256 = 65280
    // unsigned or 127 x 256 = 32512 signed. A temperature with full scale 127 thus has 256 steps
    // to the degree. CodeOf divides by this scale, so it has to be set before the limits.
    mScale = inFullScale / (cSigned ? 32512.0 : 65280.0);
    mLowLimit = CodeOf(inMin);
    // One step is added because CodeOf cuts off the fraction, which would put a reading exactly at
    // the maximum above the limit.
    mHighLimit = static_cast<Code>(CodeOf(inMax) + 1);
    mNominal = static_cast<int32_t>(CodeOf(inNominal));
    mExtendedRegister = inExtendedRegister;
    // Lines the extra bits up with the top of the low byte. Position 4 with 2 bits gives a shift
    // of 2, which moves bits 5 and 4 to bits 7 and 6.
    mShift = 8 - inBitPosition - inBitCount;
    // Keeps the top inBitCount bits of the low byte: 2 bits give 0xC0, 4 bits 0xF0, and 0 bits
    // give 0, which switches the extra bits off.
    mMask = (0xFF00 >> inBitCount) & 0xFF;
    const uint8_t low = LowLimitRegister(mRegister);
    // The chip compares whole reading bytes, so it gets the upper byte of each limit: 3.25 V at
    // full scale 4.38 is code 48438, or 0xBD36, and 0xBD is written. The finer comparison is made
    // in Check.
    mMonitor.WriteRegister(low, static_cast<uint8_t>(mLowLimit >> 8));
    return mMonitor.WriteRegister(static_cast<uint8_t>(low + 1),
                                  static_cast<uint8_t>(mHighLimit >> 8));
}

template <class Code> bool SMB_Sensor<Code>::ReadCode(Code& outCode)
{
    uint8_t extended = 0;
    uint8_t reading = 0;
    // Register 0 means that the chip has no extra bits for this sensor; extended then stays 0. On
    // a failed read outCode is left untouched.
    if (mExtendedRegister != 0 && !mMonitor.ReadRegister(mExtendedRegister, extended))
        return false;
    if (!mMonitor.ReadRegister(mRegister, reading))
        return false;
    // The extra bits sit inside the low byte, where a signed byte's value and its bits agree.
    const auto extra = static_cast<Code>((uint32_t(extended) << mShift) & uint32_t(mMask));
    if constexpr (cSigned)
        outCode = static_cast<int8_t>(reading) * 256 | extra;
    else
        outCode = static_cast<Code>(reading) << 8 | extra;
    return true;
}

template <class Code> bool SMB_Sensor<Code>::UpdateExtremes(const Sample& inSample)
{
    bool changed = false;
    // Check may hand in its worst low and worst high sample in turn, whichever came first; the
    // time test stops the older from replacing the newer one.
    if (inSample.mTime > mLatest.mTime)
        mLatest = inSample;
    // An equal code does not count as new, so the stored time is that of the first sample to reach
    // the extreme.
    if (inSample.mCode < mLowest.mCode)
    {
        mLowest = inSample;
        changed = true;
    }
    if (inSample.mCode > mHighest.mCode)
    {
        mHighest = inSample;
        changed = true;
    }
    return changed;
}

template <class Code>
Cmn_String SMB_Sensor<Code>::AlertText(const char* inFormat, Code inCode, double inLimitValue) const
{
    Cmn_String text;
    // The format has to take name, value, unit, limit, unit, nominal value and unit in this order.
    text.Printf(inFormat, mName, ValueOf(inCode), mUnit, inLimitValue, mUnit,
                ValueOf(static_cast<Code>(mNominal)), mUnit);
    return text;
}

// One reading in range settles the check: it is stored, and the excesses of earlier attempts are
// dropped without reaching the extremes. Only when all attempts of a full poll fail does the worst
// excess get stored and the sensor fault.
template <class Code> bool SMB_Sensor<Code>::Check(bool inQuick)
{
    const uint32_t attempts = inQuick ? 1 : cAttempts;
    // Both start at the limit itself, so the first excess replaces them, and the comparisons at
    // the end can tell whether there was one on that side.
    Sample worstLow{0, mLowLimit, 0};
    Sample worstHigh{0, mHighLimit, 0};
    Cmn_String lowText;
    Cmn_String highText;
    for (uint32_t attempt = 1; attempt <= attempts; ++attempt)
    {
        Code code = 0;
        if (!ReadCode(code))
            return true; // reported by the read; counted as in range
        const uint64_t now = HWM_Now();
        if (code >= mLowLimit && code <= mHighLimit)
        {
            UpdateExtremes({now, code, 0});
            return true;
        }
        const bool weak = code < mLowLimit;
        const Cmn_String text =
            weak ? AlertText("HW Monitor alert! %s too weak: %0.2f%s (%0.2f%s min, %0.2f%s "
                             "nominal)",
                             code, LowerBound(mLowLimit))
                 : AlertText("HW Monitor alert! %s too strong: %0.2f%s (%0.2f%s max, %0.2f%s "
                             "nominal)",
                             code, UpperBound(mHighLimit));
        // Single attempts are logged until the sensor has faulted; after that the throttled
        // ReportFault speaks for it.
        if (!mFaulted)
            Cmn_Warning("%s #%d.", text.c_str(), static_cast<int>(attempt));
        if (weak && code < worstLow.mCode)
        {
            worstLow = {now, code, 0};
            lowText = text;
        }
        if (!weak && code > worstHigh.mCode)
        {
            worstHigh = {now, code, 0};
            highText = text;
        }
        // Runs after each failed attempt, so even a quick poll waits once for a sensor that is out
        // of range.
        HWM_Pause(cAttemptPause);
    }
    if (inQuick)
        return true; // a quick poll never faults an SMBus sensor
    // Readings that swung past both limits within one poll count as two faults, one here and one
    // below.
    if (worstLow.mCode < mLowLimit)
    {
        ++mFaultCount;
        mFaulted = true;
        // The worst sample is stored in the same step, and the result lets a new extreme be
        // reported even while the throttle is silent.
        mMonitor.ReportFault(lowText, UpdateExtremes(worstLow));
    }
    if (worstHigh.mCode > mHighLimit)
    {
        ++mFaultCount;
        mFaulted = true;
        mMonitor.ReportFault(highText, UpdateExtremes(worstHigh));
    }
    return false;
}

template <class Code> void SMB_Sensor<Code>::InstantAlert()
{
    // Each alert is counted, reported or not, so the number shown is the true total. mFaulted is
    // not set: an instant alert alone raises no alarm.
    const uint32_t count = ++mInstantCount;
    if (!IsInstantAlertReported(count))
        return;
    Cmn_String text("Instant HW Monitor alert for ");
    text += mName;
    if (count == 1)
        text += " (first time";
    else
        text.AppendPrintf(" (%u times", count);
    Cmn_Warning("%s).", text.c_str());
}

// Reads the chip once more for the current value, without storing it as latest or extreme. A
// failed read is shown as code 0.
template <class Code> void SMB_Sensor<Code>::TraceStatus()
{
    Code code = 0;
    if (!ReadCode(code))
        code = 0;
    Cmn_String line;
    // The padded strings are temporaries that live until this statement ends, which keeps the
    // c_str pointers usable. Sample times are in milliseconds and printed as seconds.
    line.Printf(
        "%s (%s) %s  Min: %s @ %s  Max: %s @ %s", Padded(mName, 9).c_str(),
        Padded(Cmn_String().Printf("%2.1f%s", mNominal * mScale, mUnit), 6).c_str(),
        Padded(Cmn_String().Printf("%2.2f%s", ValueOf(code), mUnit), 9).c_str(),
        Padded(Cmn_String().Printf("%2.2f%s", LowerBound(mLowest.mCode), mUnit), 9).c_str(),
        Padded(Cmn_String().Printf("%3.3f", mLowest.mTime / 1000.0), 6).c_str(),
        Padded(Cmn_String().Printf("%2.2f%s", UpperBound(mHighest.mCode), mUnit), 9).c_str(),
        Padded(Cmn_String().Printf("%3.3f", mHighest.mTime / 1000.0), 6).c_str());
    if (mFaulted)
        line += " faulted";
    if (mFaultCount != 0)
        line.AppendPrintf(", %u fault%s", mFaultCount, mFaultCount > 1 ? "s" : "");
    if (mInstantCount != 0)
        line.AppendPrintf(", %u instant fault%s", mInstantCount, mInstantCount > 1 ? "s" : "");
    Cmn_Trace("%s.\n", line.c_str());
}

// Built from stored samples without reading the chip, and marked valid in every case, so a poll
// has to come first for the numbers to mean anything.
template <class Code> HWM_Reading SMB_Sensor<Code>::GetReading() const
{
    return HWM_Reading{static_cast<float>(LowerBound(mLowest.mCode)),
                       static_cast<float>(UpperBound(mHighest.mCode)),
                       static_cast<float>(ValueOf(mLatest.mCode)), mFaulted, true};
}

// Each sensor is given its reading register and a reference to this monitor, through which it
// reads, writes and reports; the monitor must therefore outlive its sensors, as it does by owning
// them. The throttle calls HWM_Now afresh each time, so a clock installed later by HWM_SetTiming
// takes effect.
SMB_Monitor::SMB_Monitor(uint8_t inAddress)
    : mAddress(inAddress), m3V3(*this, "3.3V", cVolt, 0x22), m5V(*this, "5V", cVolt, 0x23),
      m12V(*this, "12V", cVolt, 0x24), mCPUIO(*this, "CPU I/O", cVolt, 0x20),
      mCPUCore(*this, "CPU Core", cVolt, 0x21), mCPUTemp(*this, "CPU Temp", cCelsius, 0x25),
      mMBTemp(*this, "MB Temp", cCelsius, 0x27), mASICTemp(*this, "ASIC Temp", cCelsius, 0x26),
      mThrottle([] { return HWM_Now(); })
{
}

SMB_Monitor::~SMB_Monitor()
{
    // A monitor that is not the registered one leaves the pointer alone.
    if (sSMBFound == this)
        sSMBFound = nullptr;
}

void SMB_Monitor::Configure(const SMB_SensorLimits (&inLimits)[8])
{
    // The order of these two arrays is that of the limit tables: entries 0 to 4 are the voltages,
    // 5 to 7 the temperatures.
    SMB_Sensor<uint32_t>* voltages[] = {&m3V3, &m5V, &m12V, &mCPUIO, &mCPUCore};
    SMB_Sensor<int32_t>* temperatures[] = {&mCPUTemp, &mMBTemp, &mASICTemp};
    for (int32_t index = 0; index < 8; ++index)
    {
        const SMB_SensorLimits& limits = inLimits[index];
        const NominalRange& range = cSMBRanges[index];
        if (index < 5)
            voltages[index]->SetLimits(range.mMin, range.mMax, range.mNominal, limits.mFullScale,
                                       limits.mExtendedRegister, limits.mBitPosition,
                                       limits.mBitCount);
        else
            temperatures[index - 5]->SetLimits(range.mMin, range.mMax, range.mNominal,
                                               limits.mFullScale, limits.mExtendedRegister,
                                               limits.mBitPosition, limits.mBitCount);
    }
    // Reads both status registers until they are clear, so that alerts raised before the new
    // limits are not counted by the first Poll. Three passes at most, because a sensor really out
    // of range would keep its bit set; a failed read ends it too.
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        uint8_t first = 0;
        uint8_t second = 0;
        if (!ReadRegister(cInterruptStatus1, first) || !ReadRegister(cInterruptStatus2, second) ||
            (first == 0 && second == 0))
            break;
    }
}

void SMB_Monitor::GetReadings(HWM_Readings& ioReadings, bool inSmoothing)
{
    ioReadings[eHWM_Reading_3V3].Merge(m3V3.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_5V].Merge(m5V.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_12V].Merge(m12V.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_CPUCore].Merge(mCPUCore.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_CPUIO].Merge(mCPUIO.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_CPUTemp].Merge(mCPUTemp.GetReading(), inSmoothing);
    // The two board-side temperatures swap order here: the ASIC goes to the second slot and the
    // board to the third.
    ioReadings[eHWM_Reading_SecondTemp].Merge(mASICTemp.GetReading(), inSmoothing);
    ioReadings[eHWM_Reading_ThirdTemp].Merge(mMBTemp.GetReading(), inSmoothing);
}

void SMB_Monitor::TraceStatus(bool inQuick)
{
    // Brings the stored samples up to date first. The lock is held inside Poll and is free again
    // when the lines below are written.
    Poll(inQuick);
    m3V3.TraceStatus();
    m5V.TraceStatus();
    m12V.TraceStatus();
    mCPUCore.TraceStatus();
    mCPUIO.TraceStatus();
    mCPUTemp.TraceStatus();
    mMBTemp.TraceStatus();
    mASICTemp.TraceStatus();
}

bool SMB_Monitor::Poll(bool inQuick)
{
    HWM_PollLock protection;
    if (!Cmn_CHECK(protection.IsLocked()))
        return true;
    uint8_t status1 = 0;
    // A failed or zero status skips the alerts; the sensors are still checked below.
    if (ReadRegister(cInterruptStatus1, status1) && status1 != 0)
    {
        uint32_t flags = status1;
        uint8_t status2 = 0;
        // Bit 7 of the first register announces the second one, whose bits are placed above it.
        // With 0x84 and 0x01 the flags are 0x184, an alert for the 3.3 V rail (0x004) and the 12 V
        // rail (0x100).
        if ((flags & 0x80) && ReadRegister(cInterruptStatus2, status2))
            flags |= static_cast<uint32_t>(status2) << 8;
        if (flags & 0x001)
            mCPUIO.InstantAlert();
        if (flags & 0x002)
            mCPUCore.InstantAlert();
        if (flags & 0x004)
            m3V3.InstantAlert();
        if (flags & 0x008)
            m5V.InstantAlert();
        if (flags & 0x010)
            mCPUTemp.InstantAlert();
        if (flags & 0x020)
            mASICTemp.InstantAlert();
        if (flags & 0x040)
            mMBTemp.InstantAlert();
        if (flags & 0x100)
            m12V.InstantAlert();
    }
    // Every sensor is checked, even after one has failed.
    bool clean = m3V3.Check(inQuick);
    clean = m5V.Check(inQuick) && clean;
    clean = m12V.Check(inQuick) && clean;
    clean = mCPUIO.Check(inQuick) && clean;
    clean = mCPUCore.Check(inQuick) && clean;
    clean = mCPUTemp.Check(inQuick) && clean;
    clean = mMBTemp.Check(inQuick) && clean;
    clean = mASICTemp.Check(inQuick) && clean;
    // The order of the && matters: a quick poll must not reach Has3V3Drifted, which would put
    // another value into the history.
    if (!inQuick && Has3V3Drifted(m3V3.LatestValue()))
        m3V3.TraceStatus();
    return clean;
}

bool SMB_Monitor::GetAlarms(bool& outVoltageAlarm, bool& outTemperatureAlarm)
{
    // Takes the stored fault flags alone; instant alerts do not show up here.
    outVoltageAlarm = mCPUCore.IsFaulted() || mCPUIO.IsFaulted() || m3V3.IsFaulted() ||
                      m5V.IsFaulted() || m12V.IsFaulted();
    outTemperatureAlarm = mCPUTemp.IsFaulted() || mMBTemp.IsFaulted() || mASICTemp.IsFaulted();
    return true;
}

void SMB_Monitor::ReportFault(const Cmn_String& inText, bool inNewExtreme)
{
    // Called for every fault, even one reported anyway for its new extreme, because this call does
    // the counting that Describe words.
    const bool due = mThrottle.ShouldReport();
    // A fault is written when the throttle allows it or when it set a new extreme, and the second
    // case is marked: "(Failed twice, new extrema)". A line written for the extreme alone does not
    // restart the throttle's gap.
    if (due || inNewExtreme)
        Cmn_Warning("%s (%s%s).", inText.c_str(), mThrottle.Describe().c_str(),
                    due && !inNewExtreme ? "" : ", new extrema");
}

// Gives the same object to each caller while it exists. HWM_CreateMonitor keeps it in gHWM_Monitor
// and HWM_DeleteMonitor deletes it, so other callers must not.
SMB_Monitor* SMB_Monitor::Find()
{
    if (sSMBFound != nullptr)
        return sSMBFound;
    if (!SMBus_Open())
        return nullptr;
    // Tried in this order; the first address that yields a monitor ends the search.
    for (uint8_t address : {uint8_t(0x5C), uint8_t(0x58), uint8_t(0x5A)})
    {
        ProbeAddress(address);
        if (sSMBFound != nullptr)
            return sSMBFound;
    }
    constexpr const char* cNotFound = "Failed to find an SMBus Monitoring device.";
    // On the embedded system a missing chip is raised as a failure; elsewhere a trace line is
    // enough.
    if (LS_Startel::IsXPEmbedded())
        Cmn_Assert::Failure(cNotFound, __FILE__, __LINE__);
    else
        Cmn_Trace("%s\n", cNotFound);
    return nullptr;
}

void SMB_Monitor::ProbeAddress(uint8_t inAddress)
{
    uint8_t company = 0;
    uint8_t revision = 0;
    // An address where nothing answers is passed over silently; the failure at the end is for a
    // device that answered but gave no monitor.
    if (!IdentificationRead(inAddress, cCompanyID, company) ||
        !IdentificationRead(inAddress, cRevision, revision))
        return;
    if (sSMBFound != nullptr)
        return;
    // The three classes expect different company codes, 0x41, 0x5C and 0x01, so at most one of
    // them accepts the chip whatever the order.
    sSMBFound = SMB_ADM1027::Create(inAddress, company, revision);
    if (sSMBFound == nullptr)
        sSMBFound = SMB_EMC6D102::Create(inAddress, company, revision);
    if (sSMBFound == nullptr)
        sSMBFound = SMB_LM85::Create(inAddress, company, revision);
    if (sSMBFound == nullptr)
        Cmn_Assert::Failure(Cmn_String()
                                .Printf("Unknown Monitoring device @ 0x%02X: Company: 0x%02X "
                                        "Revision: 0x%02X",
                                        inAddress, company, revision)
                                .c_str(),
                            __FILE__, __LINE__);
}

SMB_LM85::SMB_LM85(uint8_t inAddress, const char* inName) : SMB_Monitor(inAddress), mName(inName)
{
    Configure(cLM85Limits);
}

SMB_Monitor* SMB_LM85::Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision)
{
    // IsReady comes last because it raises a failure itself; that way it is asked only about a
    // chip whose codes match.
    if (inCompany != 0x01 || (inRevision != 0x60 && inRevision != 0x62) || !IsReady(inAddress))
        return nullptr;
    return new SMB_LM85(inAddress, inRevision == 0x60 ? "National Semiconductor LM85C"
                                                      : "National Semiconductor LM85B");
}

SMB_ADM1027::SMB_ADM1027(uint8_t inAddress) : SMB_Monitor(inAddress)
{
    Configure(cADM1027Limits);
}

SMB_Monitor* SMB_ADM1027::Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision)
{
    uint8_t device = 0;
    // Company and revision are compared first, so the device register is read just for a likely
    // match; 0x27 there is required as well.
    if (inCompany != 0x41 || inRevision != 0x60 ||
        !IdentificationRead(inAddress, cDeviceID, device) || device != 0x27 || !IsReady(inAddress))
        return nullptr;
    return new SMB_ADM1027(inAddress);
}

SMB_EMC6D102::SMB_EMC6D102(uint8_t inAddress) : SMB_Monitor(inAddress)
{
    // Runs in the derived constructor, when the base and its sensors are complete; Configure
    // writes to the chip straight away.
    Configure(cEMC6D102Limits);
}

SMB_Monitor* SMB_EMC6D102::Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision)
{
    // Identified by company 0x5C and revision 0x65 without a look at the device register; the
    // caller owns the new monitor.
    if (inCompany != 0x5C || inRevision != 0x65 || !IsReady(inAddress))
        return nullptr;
    return new SMB_EMC6D102(inAddress);
}
