#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_Startel.h"

DM_StatusPollingThread* gDM_StatusPollingThread = nullptr;

namespace
{
constexpr uint32_t kNewStatusBit = 1u << 23;
constexpr uint32_t kPollPeriod = 100;
constexpr uint64_t kTemperaturePeriod = 2000;

uint32_t Master(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}
uint32_t ReadWord(uint32_t inBit, bool inSigned = false)
{
    return CME_ImageTypes::ReadImageField(Master(inBit), 24, false, inSigned);
}

const char* WordClockStateText(uint32_t inState)
{
    switch (inState)
    {
    case 0:
        return "-";
    case 1:
        return "ready ";
    case 2:
        return "failed";
    case 3:
        return "in use";
    default:
        return "<bad status>";
    }
}

// The word-clock alerts of the console and of snake 2: places of this system's own among the
// five alerts that have no other role.
DM_AlertControlProperty& WordClockAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts5[1];
}
} // namespace

DM_HubStatusRecord DM_HubStatusRecord::Decode(uint32_t inWord)
{
    DM_HubStatusRecord record;
    record.mWordClockState = inWord & 3;
    record.mWordClockLost = (inWord & 4) != 0;
    record.mPLLLocked = (inWord & 8) != 0;
    record.mWordClockSelected = (inWord & 0x40) != 0;
    record.mPowerAGood = (inWord & 0x200) != 0;
    record.mPowerBGood = (inWord & 0x400) != 0;
    return record;
}

CME_Brel48Status DM_HubStatusRecord::AsValue() const
{
    CME_Brel48Status value;
    value.mWords[0] = mPowerAGood ? 1 : 0;
    value.mWords[1] = mPowerBGood ? 1 : 0;
    value.mWords[2] = (mPLLLocked ? 1u : 0u) | mWordClockState << 1 | (mWordClockLost ? 8u : 0u) |
                      (mWordClockSelected ? 0x10u : 0u);
    return value;
}

DM_MainIOStatusRecord DM_MainIOStatusRecord::Decode(uint32_t inWord)
{
    DM_MainIOStatusRecord record;
    record.mWordClockState = inWord & 3;
    record.mPLLLocked = (inWord & 2) != 0;
    record.mPLLLockLost = (inWord & 4) != 0;
    return record;
}

CME_MainIOStatus DM_MainIOStatusRecord::AsValue() const
{
    CME_MainIOStatus value;
    value.mWords[0] = (mPLLLocked ? 1u : 0u) | (mPLLLockLost ? 2u : 0u);
    value.mWords[1] = mWordClockState;
    return value;
}

Cmn_String DM_DescribeDSPErrors(uint32_t inErrors)
{
    static constexpr const char* kNames[] = {"stack error",
                                             "illegal instruction",
                                             "NMI error",
                                             "Critical thread too late",
                                             "unhandled error",
                                             "rogue SPI interrupt error",
                                             "TDM error interrupt",
                                             "CAN manager fault",
                                             "Non-critical thread too late"};
    constexpr uint32_t kAllErrorsMask = 0x1FF;
    std::vector<const char*> names;
    for (uint32_t bit = 0; bit < std::size(kNames); ++bit)
        if (inErrors & (1u << bit))
            names.push_back(kNames[bit]);
    if ((inErrors & ~kAllErrorsMask) != 0)
    {
        Cmn_Assert::FailedVerify("(inErrors & ~allErrorsMask) == 0", __FILE__, __LINE__);
        names.push_back("unnamed error(s)");
    }
    Cmn_String text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

DM_StatusPollingThread::DM_StatusPollingThread(DM_SharedConsole& inConsole)
    : mConsole(inConsole), mThread("Status Polling", Cmn_ThreadPriority(2))
{
    mReadings.Clear();
    for (DM_Property<CME_SnakeDescription>& snake : mConsole.mSnakes)
        snake.SetNotCounted();
    InstallBehaviours();
    mCalibration = std::make_unique<DM_ClockCalibration>(DM_ClockCalibration::Sources{
        nullptr, [] { return ReadWord(kSampleCounterBit); }, nullptr, nullptr});
    if (CME_Manager::GetInstanceIfMade() != nullptr)
    {
        mStop = false;
        mThread.Launch(this, &DM_StatusPollingThread::Body);
    }
}

DM_StatusPollingThread::~DM_StatusPollingThread()
{
    mStop = true;
    mWake.SetEvent();
    mThread.ThreadEnd();
}

bool DM_StatusPollingThread::Stop(uint32_t inMilliseconds)
{
    mStop = true;
    if (mThread.WaitForEnd(0))
        return true;
    mWake.SetEvent();
    mStop = true;
    return mThread.WaitForEnd(inMilliseconds);
}

int32_t DM_StatusPollingThread::Body(void*)
{
    try
    {
        Cmn_Trace("Status polling: the snake link's service is not built yet: snakes 1 and 2 are "
                  "not polled, and the Jessek card's status is not read.\n");
        bool changed = true; // the first pass always publishes
        while (!mStop)
        {
            Pass(changed);
            Wait(changed);
        }
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("Caught host port exception '%s' on node %d in status polling thread.",
                    inException.GetKindName(), inException.GetNode());
    }
    catch (...)
    {
        Cmn_Assert::Failure("Caught unknown exception in status polling thread.", __FILE__,
                            __LINE__);
    }
    HWM_TraceContext();
    Cmn_Trace("Exiting status polling thread.\n");
    return 0;
}

void DM_StatusPollingThread::Pass(bool& ioChanged)
{
    PollDaskel(ioChanged);
    PollDSPNodeErrors();
    if (!mLurrenRevisionsStored)
    {
        mLurrenRevisionsStored = true;
        mLurrenRevisions.mWords[0] = static_cast<uint32_t>(CME_ConfigInfo::GetLurrenRevision(1));
        mLurrenRevisions.mWords[1] = static_cast<uint32_t>(CME_ConfigInfo::GetLurrenRevision(2));
        mConsole.mLurrenStatus.RequestSetValue(mLurrenRevisions);
    }
    PollCounters();
    PollHubStatus(ioChanged);
    if (mConsole.mCurrentHWEnvironment.GetValue().mMainRackType == eFOHRackType_TN48)
        PollMainIOStatus(ioChanged);
    PollLurrenValues();
    PollSensors();
    if (IsCalibrated())
        mCalibration->Step();
}

void DM_StatusPollingThread::PollDaskel(bool& ioChanged)
{
    int32_t firmware = 0;
    if (!CME_ConfigInfo::IsJessek1Present() && !CME_ConfigInfo::IsLurren1Present())
        firmware = static_cast<int32_t>(ReadWord(kDaskelFirmwareBit, true));
    if (firmware != mDaskelFirmware)
    {
        mDaskelFirmware = firmware;
        ioChanged = true;
    }
}

void DM_StatusPollingThread::PollDSPNodeErrors()
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    CME_DSP* dsp = CME_Manager::GetInstance().GetDSPForNode(mNode);
    if (dsp == nullptr)
        Cmn_Assert::FailedVerify("pdsp", __FILE__, __LINE__);
    else
    {
        uint32_t errors = dsp->ReadAndClearErrorBits();
        const uint32_t tdmErrors = dsp->GetTDMSrvErrorCount();
        const int32_t master = layout.mFirstNode;
        if (mNode != 0 && mNode != master)
        {
            if (dsp->GetTDMRAMFreeCount() == 0)
            {
                Cmn_Assert::FailedVerify("iTDMRAM_FreeCount != 0", __FILE__, __LINE__);
                Cmn_Trace("Node %d ran out of TDM RAM.\n", mNode);
            }
            if (tdmErrors != 0)
            {
                Cmn_Assert::FailedVerify("iTDMSrvErrorCount == 0", __FILE__, __LINE__);
                Cmn_Trace("Node %d: has nonzero TDMSrv error count %d\n", mNode,
                          static_cast<int32_t>(tdmErrors));
            }
        }
        errors &= 0xFFFFFF;
        // Late non-critical threads are expected while the engine settles, and on the
        // supervisors.
        if (mNode == 0 || mNode == master || mFirstSweep)
            errors &= ~0x100u;
        if (errors & 0x40)
        {
            Cmn_String text;
            text.Printf("eMI_GeneralDSPErrorBit_TDMErrInterrupt error on node %d", mNode);
            Cmn_Assert::Failure(text.c_str(), __FILE__, __LINE__);
            errors &= ~0x40u;
        }
        if (errors & 0x0F)
        {
            mCriticalDSPErrorSeen = true;
            Cmn_Warning("** Critical DSP error on node %d: %s (0x%X). !!", mNode,
                        DM_DescribeDSPErrors(errors).c_str(), errors);
        }
        if (errors & 0x1F0)
            Cmn_Warning("Non-critical DSP error on node %d: %s (0x%X).", mNode,
                        DM_DescribeDSPErrors(errors).c_str(), errors);
    }
    if (++mNode > layout.mLastNode)
    {
        mNode = 0;
        mFirstSweep = false;
    }
}

void DM_StatusPollingThread::PollCounters()
{
    const auto backup = static_cast<int32_t>(ReadWord(kBackupPersonalityBit, true));
    if (backup != mBackupPersonalityCount)
    {
        mBackupPersonalityCount = backup;
        Cmn_Warning(backup == 1 ? "Backup personality invoked %d time since Mix Engine initialized."
                                : "Backup personality invoked %d times since Mix Engine "
                                  "initialized.",
                    backup);
    }
    static constexpr const char* kWarnings[2] = {
        "Synchronous 9th channel handler on Brel48A reports %d timeouts.",
        "Synchronous 9th channel handler on Main I/O A reports %d timeouts."};
    const uint32_t bits[2] = {kHubTimeoutsBit, kMainIOTimeoutsBit};
    for (int32_t which = 0; which < 2; ++which)
    {
        const auto count = static_cast<int32_t>(ReadWord(bits[which]));
        if (count == mSynchronousTimeouts[which])
            continue;
        mSynchronousTimeouts[which] = count;
        if (count >= 1 && count <= 99)
            Cmn_Warning(kWarnings[which], count);
    }
}

void DM_StatusPollingThread::PollHubStatus(bool& ioChanged)
{
    const uint32_t word = ReadWord(kHubStatusBit);
    if ((word & kNewStatusBit) == 0)
        return;
    CME_ImageTypes::WriteImageField(Master(kHubStatusBit), 24, false, word & ~kNewStatusBit);
    const DM_HubStatusRecord record = DM_HubStatusRecord::Decode(word);
    if (record == mHub)
        return;
    if (record.mPLLLocked != mHub.mPLLLocked)
        Cmn_Trace("Brel48 PLL %s.\n", record.mPLLLocked ? "locked" : "not locked");
    if (record.mWordClockState != mHub.mWordClockState)
        Cmn_Trace("WCLK %s.\n", WordClockStateText(record.mWordClockState));
    if (record.mWordClockSelected != mHub.mWordClockSelected)
        Cmn_Trace("WCLK %s.\n", record.mWordClockSelected ? "selected" : "not selected");
    if (record.mWordClockLost)
        Cmn_Trace("WCLK lost.\n");
    if (record.mPowerAGood != mHub.mPowerAGood)
        Cmn_Trace("Power A %s.\n", record.mPowerAGood ? "good" : "bad");
    if (record.mPowerBGood != mHub.mPowerBGood)
        Cmn_Trace("Power B %s.\n", record.mPowerBGood ? "good" : "bad");
    mHub = record;
    ioChanged = true;
}

void DM_StatusPollingThread::PollMainIOStatus(bool& ioChanged)
{
    const CME_HWEnvironment environment = mConsole.mCurrentHWEnvironment.GetValue();
    if (!environment.mTN48MainIOPresent)
    {
        if (!mNoMainIOReported)
        {
            mNoMainIOReported = true;
            if (LS_Startel::IsXPEmbedded())
                Cmn_Assert::Failure("This Tesk found no Main I/O, so it may be broken.", __FILE__,
                                    __LINE__);
            else
                Cmn_Warning("This is a Tesk without Main I/O.");
        }
        CME_ImageTypes::WriteImageField(Master(kMainIOStatusBit + 23), 1, false, 1);
        return;
    }
    const uint32_t word = ReadWord(kMainIOStatusBit);
    if ((word & kNewStatusBit) == 0)
        return;
    CME_ImageTypes::WriteImageField(Master(kMainIOStatusBit), 24, false, word & ~kNewStatusBit);
    const DM_MainIOStatusRecord record = DM_MainIOStatusRecord::Decode(word);
    if (record == mMainIO)
        return;
    if (record.mPLLLockLost)
        Cmn_Assert::Failure("Main I/O PLL lock lost!", __FILE__, __LINE__);
    if (record.mPLLLocked != mMainIO.mPLLLocked)
    {
        if (record.mPLLLocked)
            Cmn_Trace("Main I/O PLL locked.\n");
        else
            Cmn_Assert::Failure("Main I/O PLL not locked.", __FILE__, __LINE__);
    }
    if (record.mWordClockState != mMainIO.mWordClockState)
    {
        if (record.mWordClockState == 3)
            Cmn_Trace("Main I/O word clock healthy.\n");
        else
            Cmn_Assert::Failure("Main I/O word clock broken.", __FILE__, __LINE__);
    }
    mMainIO = record;
    ioChanged = true;
}

void DM_StatusPollingThread::PollLurrenValues()
{
    for (int32_t card = 0; card < 2; ++card)
    {
        mConsole.mMADIInputSources[card].SetValue(static_cast<ELurrenInputSource>(
            CME_ImageTypes::ReadImageField(Master(kLurrenSourceBits[card]), 8, false, false)));
        mConsole.mMADIChannelFormats[card].SetValue(static_cast<ELurrenChannelFormat>(
            CME_ImageTypes::ReadImageField(Master(kLurrenFormatBits[card]), 1, false, false)));
        mConsole.mStageBytes[card].SetValue(
            static_cast<unsigned char>(ReadWord(kLurrenByteBits[card])));
    }
}

void DM_StatusPollingThread::PollSensors()
{
    if (gHWM_Monitor == nullptr)
        return;
    const bool ok = gHWM_Monitor->Poll(false);
    if (!ok)
        mSensorPollFailed = true;
    gHWM_Monitor->GetReadings(mReadings, ok);
}

void DM_StatusPollingThread::Wait(bool& ioChanged)
{
    if (ioChanged)
    {
        mPublishPending = true;
        mWake.WaitForEvent(0xFFFFFFFF);
        mWake.ResetEvent();
        ioChanged = false;
        return;
    }
    if (IsCalibrated())
    {
        if (mWake.WaitForEvent(kPollPeriod))
            mWake.ResetEvent();
        return;
    }
    const double start = Cmn_Time::GetInMillisecondsFloat();
    while (!mStop && !mCalibration->TryFirstSample())
    {
        if (Cmn_Time::GetInMillisecondsFloat() - start >= kPollPeriod)
            break;
        if (mWake.WaitForEvent(2))
            mWake.ResetEvent();
    }
    mCalibrated.store(mCalibration->IsCalibrated(), std::memory_order_release);
    const double remaining = kPollPeriod - (Cmn_Time::GetInMillisecondsFloat() - start);
    if (remaining >= 1 && remaining < kPollPeriod && mWake.WaitForEvent(uint32_t(remaining)))
        mWake.ResetEvent();
}

void DM_StatusPollingThread::Publish()
{
    if (mPublishPending)
    {
        bool lost = false;
        bool momentary = false;
        if (CME_ConfigInfo::IsStageHubAPresent())
        {
            DM_HubStatus(mConsole).RequestSetValue(mHub.AsValue());
            lost = mHub.mWordClockLost;
            momentary = mHub.mWordClockSelected;
            mConsole.mMainIOStatus[0].RequestSetValue(mMainIO.AsValue());
        }
        if (lost)
        {
            DM_AlertControlProperty& alert = WordClockAlert(mConsole);
            alert.RequestSetValue(static_cast<EAlertControl>(1));
            if (alert.GetValue() != 0)
                alert.SetMessageText(
                    Cmn_String(momentary ? "The word clock was lost for a moment, but is now "
                                           "working normally."
                                         : "The word clock has been lost."));
        }
        mConsole.mDaskelStatus.RequestSetValue(
            DM_DaskelStatus(static_cast<uint32_t>(mDaskelFirmware)));
        if (!mDaskelVersionTraced && (mDaskelFirmware & 0xFF0000) != 0)
        {
            mDaskelVersionTraced = true;
            Cmn_String version;
            version.Printf("%d.%d", (mDaskelFirmware >> 12) & 0xF, (mDaskelFirmware >> 8) & 0xF);
            Cmn_Trace("Daskel Firmware Version: %s\n", version.c_str());
        }
        mPublishPending = false;
        mWake.SetEvent();
    }
    if (mSensorPollFailed && gHWM_Monitor != nullptr)
    {
        bool voltage = false;
        bool temperature = false;
        if (gHWM_Monitor->GetAlarms(voltage, temperature))
        {
            const HWM_Reading& rail = mReadings[eHWM_Reading_3V3];
            if (voltage && rail.mValid && rail.mAlarm &&
                mConsole.mCurrentHWEnvironment.GetValue().mMainRackType != eFOHRackType_TN48)
            {
                DM_CriticalVoltageFlag(mConsole).RequestSetValue(true);
                if (!mVoltageReported)
                {
                    mVoltageReported = true;
                    Cmn_Warning("Reporting FOH voltage HW monitoring failure to the user...");
                    gHWM_Monitor->TraceStatus(true);
                    DM_VoltageAlert(mConsole).RequestSetValue(static_cast<EAlertControl>(3));
                }
            }
            if (temperature && !mTemperatureReported)
            {
                mTemperatureReported = true;
                Cmn_Warning("Reporting FOH temperature HW monitoring failure to the user...");
                gHWM_Monitor->TraceStatus(true);
                DM_TemperatureAlert(mConsole).RequestSetValue(static_cast<EAlertControl>(3));
            }
        }
        mSensorPollFailed = false;
    }
    if (mShowReadings)
    {
        if (gHWM_Monitor != nullptr)
            DM_HardwareMonitorAlert(mConsole).SetMessageText(HWM_FormatReadings(mReadings));
        else
        {
            DM_HardwareMonitorAlert(mConsole).SetMessageText(Cmn_String(cHWM_NoInformationText));
            mShowReadings = false;
        }
    }
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (now >= mLastTemperatureTime + kTemperaturePeriod)
    {
        mLastTemperatureTime = now;
        for (int32_t which = 0; which < 2; ++which)
        {
            const HWM_Reading& reading = mReadings[eHWM_Reading_CPUTemp + which];
            if (reading.mValid)
                mConsole.mTemperatures[which].RequestSetValue(static_cast<int32_t>(reading.mValue));
        }
    }
    if (mCriticalDSPErrorSeen && Cmn_InTestMode())
        DM_DSPErrorFlag(mConsole).RequestSetValue(true);
}

namespace
{
// The device whose readings the hardware monitor's window shows: non-zero opens the window (3),
// zero closes it; the window's readings follow.
class DM_ShowHWMonitoringControl : public DM_ValueChangedBehavior<EHWMonitoringDevice>
{
public:
    explicit DM_ShowHWMonitoringControl(DM_SharedConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<EHWMonitoringDevice>*,
                        const EHWMonitoringDevice* inValue) override
    {
        DM_AlertControlProperty& alert = DM_HardwareMonitorAlert(mConsole);
        alert.RequestSetValue(static_cast<EAlertControl>(*inValue != 0 ? 3 : 0));
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->SetShowReadings(static_cast<int32_t>(alert.GetValue()),
                                                     static_cast<int32_t>(*inValue));
    }

private:
    DM_SharedConsole& mConsole;
};

// The window opened or closed by the user: the readings follow.
class DM_ShowHWMonitorAlert : public DM_ValueChangedBehavior<EAlertControl>
{
public:
    explicit DM_ShowHWMonitorAlert(DM_SharedConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<EAlertControl>*, const EAlertControl* inValue) override
    {
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->SetShowReadings(
                static_cast<int32_t>(*inValue),
                static_cast<int32_t>(mConsole.mHWMonitoringDevice.GetValue()));
    }

private:
    DM_SharedConsole& mConsole;
};
} // namespace

void DM_StatusPollingThread::InstallBehaviours()
{
    DM_Property<EHWMonitoringDevice>& device = mConsole.mHWMonitoringDevice;
    device.SetAlwaysPublish(true);
    device.AddValueChangedBehavior(new DM_ShowHWMonitoringControl(mConsole));
    DM_HardwareMonitorAlert(mConsole).AddValueChangedBehavior(new DM_ShowHWMonitorAlert(mConsole));
}

void DM_StatusPollingThread::SetShowReadings(int32_t inAlert, int32_t inDevice)
{
    const bool show = (inAlert == 1 || inAlert == 3) && inDevice == 1;
    if (show == mShowReadings)
        return;
    if (show && gHWM_Monitor != nullptr)
    {
        gHWM_Monitor->GetReadings(mReadings, false);
        DM_HardwareMonitorAlert(mConsole).SetMessageText(HWM_FormatReadings(mReadings));
    }
    mShowReadings = show;
}
