// The monitoring chips on the motherboard's SMBus: the LM85 (revisions B and C), the ADM1027 and
// the EMC6D102 share one layout of readings, limits and status registers. A chip is found once per
// process at one of three addresses; construction writes its eight inputs' limit registers and
// clears its interrupt status, and nothing else is ever written to it. A reading is a 16-bit
// fixed-point code: the reading register's byte on top, the extended registers' extra bits (where
// the chip has them) below.
#pragma once

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/HWMonitor/HWM_FaultThrottle.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/HWMonitor/SMBus_Access.h"

#include <cstdint>

class SMB_Monitor;

// One input of the chip: voltages count in unsigned codes, temperatures in signed ones.
template <class Code> class SMB_Sensor
{
public:
    struct Sample
    {
        uint64_t mTime;
        Code mCode;
        uint32_t mSpare;
    };

    SMB_Sensor(SMB_Monitor& inMonitor, const char* inName, const char* inUnit, uint8_t inRegister);

    // The scale from the full-scale value, the limit and nominal codes, the extended bits; writes
    // the low and high limit registers. The result of the second write.
    bool SetLimits(double inMin, double inMax, double inNominal, double inFullScale,
                   uint8_t inExtendedRegister, int32_t inBitPosition, int32_t inBitCount);
    // One poll of this input: up to 10 attempts (1 when quick); true when one was in range, when
    // a read failed, or after a quick poll.
    bool Check(bool inQuick);
    bool ReadCode(Code& outCode);
    // True when the lowest or highest changed.
    bool UpdateExtremes(const Sample& inSample);
    // Counts and reports an alert that the chip's interrupt status signalled.
    void InstantAlert();
    void TraceStatus();

    HWM_Reading GetReading() const;
    bool IsFaulted() const { return mFaulted; }
    double ValueOf(Code inCode) const { return (inCode + 0.5) * mScale; }
    double LatestValue() const { return ValueOf(mLatest.mCode); }

private:
    static constexpr bool cSigned = Code(-1) < Code(0);
    double LowerBound(Code inCode) const { return inCode * mScale; }
    double UpperBound(Code inCode) const { return (inCode + 1.0) * mScale; }
    Code CodeOf(double inValue) const;
    Cmn_String AlertText(const char* inFormat, Code inCode, double inLimitValue) const;

    SMB_Monitor& mMonitor;
    const char* mName;
    const char* mUnit;
    uint8_t mRegister;
    uint8_t mExtendedRegister = 0;
    int32_t mShift = 0;
    int32_t mMask = 0;
    double mScale = 1.0;
    Code mLowLimit;
    Code mHighLimit;
    int32_t mNominal = 0;
    Sample mLatest;
    Sample mLowest;
    Sample mHighest;
    uint32_t mInstantCount = 0;
    uint32_t mFaultCount = 0;
    bool mFaulted = false;
};

// One sensor's arguments of SetLimits on one chip.
struct SMB_SensorLimits
{
    double mFullScale;
    uint8_t mExtendedRegister;
    int32_t mBitPosition;
    int32_t mBitCount;
};

class SMB_Monitor : public HWM_Monitor
{
public:
    ~SMB_Monitor() override;

    void GetReadings(HWM_Readings& ioReadings, bool inSmoothing) override;
    void TraceStatus(bool inQuick) override;
    bool Poll(bool inQuick) override;
    bool GetAlarms(bool& outVoltageAlarm, bool& outTemperatureAlarm) override;

    // The chip of this process: found on the first call by probing 0x5C, 0x58 and 0x5A; null when
    // the bus cannot be opened or no known chip answers.
    static SMB_Monitor* Find();
    // Identifies the chip at one 8-bit address and makes its monitor, unless one exists.
    static void ProbeAddress(uint8_t inAddress);

    // One register of the chip; a failure is reported with the system's error and gives 0.
    bool ReadRegister(uint8_t inRegister, uint8_t& outValue)
    {
        if (SMBus_ReadByteData(mAddress, inRegister, outValue, 1) == 0)
            return true;
        Cmn_Assert::Failure(Cmn_String()
                                .Printf("SMB read value failed: 0x%02X (%s)", inRegister,
                                        Cmn_FS::GetLastErrorDescription().c_str())
                                .c_str(),
                            __FILE__, __LINE__);
        outValue = 0;
        return false;
    }
    bool WriteRegister(uint8_t inRegister, uint8_t inValue)
    {
        if (SMBus_WriteByteData(mAddress, inRegister, inValue, 1) == 0)
            return true;
        Cmn_Assert::Failure(Cmn_String()
                                .Printf("SMB write value failed: 0x%02X (%s)", inRegister,
                                        Cmn_FS::GetLastErrorDescription().c_str())
                                .c_str(),
                            __FILE__, __LINE__);
        return false;
    }
    // The report of a poll that left a sensor out of range, spaced by the monitor's throttle
    // unless it set a new extreme.
    void ReportFault(const Cmn_String& inText, bool inNewExtreme);

protected:
    explicit SMB_Monitor(uint8_t inAddress);
    // Sets every sensor's limits with the chip's full scales and extended bits, in the order
    // "3.3V", "5V", "12V", "CPU I/O", "CPU Core", "CPU Temp", "MB Temp", "ASIC Temp", then clears
    // the pending interrupt status.
    void Configure(const SMB_SensorLimits (&inLimits)[8]);

private:
    uint8_t mAddress;
    SMB_Sensor<uint32_t> m3V3;
    SMB_Sensor<uint32_t> m5V;
    SMB_Sensor<uint32_t> m12V;
    SMB_Sensor<uint32_t> mCPUIO;
    SMB_Sensor<uint32_t> mCPUCore;
    SMB_Sensor<int32_t> mCPUTemp;
    SMB_Sensor<int32_t> mMBTemp;
    SMB_Sensor<int32_t> mASICTemp;
    HWM_FaultThrottle mThrottle;
};

class SMB_LM85 : public SMB_Monitor
{
public:
    // Company 0x01, revision 0x60 (LM85C) or 0x62 (LM85B), and ready.
    static SMB_Monitor* Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision);
    const char* GetName() const override { return mName; }

private:
    SMB_LM85(uint8_t inAddress, const char* inName);
    const char* mName;
};

class SMB_ADM1027 : public SMB_Monitor
{
public:
    // Company 0x41, revision 0x60, device ID 0x27, and ready.
    static SMB_Monitor* Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision);
    const char* GetName() const override { return "Analog Devices ADM1027"; }

private:
    explicit SMB_ADM1027(uint8_t inAddress);
};

class SMB_EMC6D102 : public SMB_Monitor
{
public:
    // Company 0x5C, revision 0x65, and ready.
    static SMB_Monitor* Create(uint8_t inAddress, uint8_t inCompany, uint8_t inRevision);
    const char* GetName() const override { return "SMSC EMC6D102"; }

private:
    explicit SMB_EMC6D102(uint8_t inAddress);
};
