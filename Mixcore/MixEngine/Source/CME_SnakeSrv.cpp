/*
 * Exchanges 24-bit words with a snake by reading and writing the serial port registers of a DSP
 * through its memory access. A service call goes through Run, which picks the port and turns a
 * link exception into the result 2; the port's Transact sends one word, waits for one back and
 * compares the command bits. Both waits poll the status register against a deadline, so a call can
 * hold its thread for hundreds of milliseconds. A port that could not be opened stays null, and
 * its operations then fail like a dead link.
 */
#include "Mixcore/MixEngine/Source/CME_SnakeSrv.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"

namespace
{
constexpr uint32_t kXMemory = 0;
constexpr uint32_t kPortControl = 0xFFFFBF;
constexpr uint32_t kPortDirection = 0xFFFFBE;
constexpr uint32_t kPortData = 0xFFFFBD;
constexpr uint32_t kSlotMasks[4] = {0xFFFFB4, 0xFFFFB3, 0xFFFFB2, 0xFFFFB3};
constexpr uint32_t kControlA = 0xFFFFB5;
constexpr uint32_t kControlB = 0xFFFFB6;
constexpr uint32_t kTransmit = 0xFFFFBC;
constexpr uint32_t kReceive = 0xFFFFB8;
constexpr uint32_t kStatus = 0xFFFFB7;
constexpr uint32_t kReceiveFull = 0x80;
constexpr uint32_t kTransmitEmpty = 0x40;
constexpr uint32_t kReceiveOverrun = 0x20;
constexpr double kPollMilliseconds = 2;
constexpr double kTimeoutMilliseconds = 200;

// The mask applies after the shift, so it gives the field's width counted from bit 0: Bits(0x123,
// 4, 3) is 0x12 & 3 = 2.
uint32_t Bits(uint32_t inWord, uint32_t inShift, uint32_t inMask)
{
    return (inWord >> inShift) & inMask;
}
} // namespace

CME_SnakeSPI::CME_SnakeSPI(int32_t inNode) : mDSP(CME_Manager::GetInstance().GetDSPForNode(inNode))
{
    if (mDSP == nullptr)
        throw CSnakeSPIException{11};
    // Port control stays 0 while directions, data, masks and controls are written, and gets its
    // six low bits only afterwards. Control B is written twice: the second value adds bits 16 and
    // 17, once the transmit register already holds 0.
    WriteRegister(kPortControl, 0);
    WriteRegister(kPortDirection, 63);
    WriteRegister(kPortData, 63);
    for (const uint32_t mask : kSlotMasks)
        WriteRegister(mask, 0xFFFF);
    WriteRegister(kControlA, 0x180804);
    WriteRegister(kControlB, 0x2034);
    WriteRegister(kPortControl, 63);
    WriteRegister(kTransmit, 0);
    WriteRegister(kControlB, 0x32034);
    // The results are dropped. Reading the receive register takes out a word left from before, so
    // that it is not mistaken for an answer.
    ReadRegister(kStatus);
    ReadRegister(kControlB);
    ReadRegister(kReceive);
    if (sBeforeFirstWord)
        sBeforeFirstWord(inNode);
    try
    {
        ReadWord();
    }
    catch (const CSnakeSPIException&)
    {
        // The first word may not come; the link is judged by its first command.
    }
}

uint32_t CME_SnakeSPI::ReadRegister(uint32_t inAddress)
{
    uint32_t value = 0;
    mDSP->GetMem(kXMemory, inAddress, 1, &value);
    // Register words are 24 bits wide; clearing the top byte keeps later comparisons to those
    // bits.
    return value & 0xFFFFFF;
}

void CME_SnakeSPI::WriteRegister(uint32_t inAddress, uint32_t inValue)
{
    mDSP->SetMem(kXMemory, inAddress, 1, &inValue);
}

void CME_SnakeSPI::WriteWord(uint32_t inWord)
{
    // The mark stands only while this method waits for the transmitter; a call that enters during
    // that wait is refused. It is cleared before the time-out is thrown, so a timed-out write does
    // not block the next one.
    if (mWriting)
    {
        Cmn_Trace("Snake SPI writing twice without reading! eek!\n");
        throw CSnakeSPIException{10};
    }
    mWriting = true;
    const double limit = LST_Time::TB() + kTimeoutMilliseconds * LST_Time::TicksPerMillisecond();
    uint32_t status = ReadRegister(kStatus);
    while ((status & kTransmitEmpty) == 0 && LST_Time::TB() < limit)
    {
        LST_Sleep(kPollMilliseconds);
        status = ReadRegister(kStatus);
    }
    // One more look after the deadline, so that a thread that slept too long does not report a
    // time-out for a port that has become ready meanwhile.
    if ((status & kTransmitEmpty) == 0)
        status = ReadRegister(kStatus);
    mWriting = false;
    if ((status & kTransmitEmpty) == 0)
    {
        Cmn_Trace("Timeout waiting for Snake SPI port Tx ready\n");
        throw CSnakeSPIException{2};
    }
    WriteRegister(kTransmit, inWord);
}

uint32_t CME_SnakeSPI::ReadWord()
{
    const double limit = LST_Time::TB() + kTimeoutMilliseconds * LST_Time::TicksPerMillisecond();
    // The deadline is tested after the sleep and then allows one more pass, so the status is read
    // at least once after the time has run out.
    for (bool last = false;; last = LST_Time::TB() >= limit)
    {
        const uint32_t status = ReadRegister(kStatus);
        // Overrun is tested before the full flag: once a word has been lost, the one in the
        // register cannot be trusted as the answer. It is read and dropped, so the next ReadWord
        // does not return it.
        if (status & kReceiveOverrun)
        {
            ReadRegister(kReceive);
            Cmn_Trace("Snake SPI rx overrun error\n");
            throw CSnakeSPIException{9};
        }
        if (status & kReceiveFull)
            return ReadRegister(kReceive);
        if (last)
            break;
        LST_Sleep(kPollMilliseconds);
    }
    Cmn_Trace("Timeout waiting for data back from SPI port\n");
    throw CSnakeSPIException{1};
}

uint32_t CME_SnakeSPI::Transact(uint32_t inCommand)
{
    WriteWord(inCommand);
    const uint32_t reply = ReadWord();
    // Only bits 20-23 must match here: 0x100123 answers 0x100000, while 0x300123 throws code 3.
    // The payload is left to the caller, since status commands get data back and the Put commands
    // an echo.
    if ((reply & 0xF00000) != (inCommand & 0xF00000))
    {
        Cmn_Assert::Failure("Snake SPI command did not match on receive!", __FILE__, __LINE__);
        Cmn_Trace("sent 0x%x, received 0x%x\n", inCommand, reply);
        throw CSnakeSPIException{3};
    }
    return reply;
}

void CME_SnakeSPI::PutFOHOpmode(uint32_t inMode)
{
    // Mode bits above bit 19 are cut off so that they cannot alter the command: 0x123456 is sent
    // as 0x623456, and the echo must carry 0x23456.
    const uint32_t word = 0x600000 | (inMode & 0xFFFFF);
    if ((Transact(word) & 0xFFFFF) != (word & 0xFFFFF))
    {
        Cmn_Trace("Snake SPI return payload mismatch on PutFOHOpmode\n");
        throw CSnakeSPIException{5};
    }
}

void CME_SnakeSPI::PutSTGAuxCtrlRegister(bool inFlag, uint32_t inValue, uint32_t inMask)
{
    // The value moves up 8 bits, and the cut to 20 bits below keeps its low 12. The mask itself is
    // not sent: a bit set anywhere in its top, middle or low byte sets payload bit 0, 1 or 4. With
    // the flag set, value 5 and mask 0xFF, the payload is 0x1510 and the word 0x901510.
    uint32_t payload = inValue * 256 | (inFlag ? 0x1000u : 0u);
    if (inMask & 0xFF0000)
        payload |= 1;
    if (inMask & 0xFF00)
        payload |= 2;
    if (inMask & 0xFF)
        payload |= 0x10;
    const uint32_t word = 0x900000 | (payload & 0xFFFFF);
    Cmn_Trace("PutSTGAuxCtrlRegister writes 0x%08x\n", word);
    if ((Transact(word) & 0xFFFFF) != (word & 0xFFFFF))
    {
        Cmn_Trace("Snake SPI return payload mismatch on PutSTGAuxCtrlRegister\n");
        throw CSnakeSPIException{0};
    }
}

CME_SnakeSrv::CME_SnakeSrv()
{
    // A link failure leaves the port null and lets the service start without it; another kind of
    // exception is reported and ends the construction.
    const auto open = [this](int32_t inSnake, int32_t inNode, const char* inCheck)
    {
        try
        {
            mPorts[inSnake] = std::make_unique<CME_SnakeSPI>(inNode);
        }
        catch (const CSnakeSPIException&)
        {
        }
        catch (...)
        {
            Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
            throw;
        }
    };
    if (!CME_ConfigInfo::IsStageHubAPresent())
        open(0, 1, "snakeASPIIsHealthy");
    // Snake B sits at node 10, so a configuration whose last node is 9 has no port for it. With
    // stage hub B present the port is opened, which runs its register set-up, and then given up.
    if (CME_ConfigInfo::GetInstance().mLastNode > 9)
    {
        open(1, 10, "snakeBSPIIsHealthy");
        if (CME_ConfigInfo::IsStageHubBPresent())
            mPorts[1].reset();
    }
}

CME_SnakeSrv::~CME_SnakeSrv() = default;

// The exception's code goes no further than this: each link failure becomes 2. Other exceptions
// are reported and passed on to the caller.
template <class Operation> int32_t CME_SnakeSrv::Run(int32_t inSnake, Operation inOperation)
{
    try
    {
        // The range is tested before the array is indexed, and a bad index takes the same way out
        // as a missing port.
        if (inSnake < 0 || inSnake > 1 || mPorts[inSnake] == nullptr)
            throw CSnakeSPIException{0};
        inOperation(*mPorts[inSnake]);
        return 0;
    }
    catch (const CSnakeSPIException&)
    {
        return 2;
    }
    catch (...)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        throw;
    }
}

int32_t CME_SnakeSrv::GetSnakeStatus(int32_t inSnake, CME_SnakeStatus& outStatus)
{
    return Run(inSnake,
               [&](CME_SnakeSPI& inPort)
               {
                   // All three exchanges finish before the first field is written, so a failure
                   // leaves outStatus as it was. A first reply of 0x100123 gives mRX0FOH 3,
                   // mRX1FOH 2 and mLockedFOH true.
                   const uint32_t first = inPort.Transact(0x100000);
                   const uint32_t second = inPort.Transact(0x300000);
                   const uint32_t third = inPort.Transact(0x500000);
                   outStatus.mRX0FOH = Bits(first, 0, 3);
                   outStatus.mRX1FOH = Bits(first, 4, 3);
                   outStatus.mRX0STG = Bits(second, 0, 3);
                   outStatus.mRX1STG = Bits(second, 4, 3);
                   outStatus.mWordClockState = Bits(third, 0, 3);
                   outStatus.mLockedFOH = Bits(first, 8, 1) != 0;
                   outStatus.mLockedSTG = Bits(second, 8, 1) != 0;
                   outStatus.mThirdFlag = Bits(third, 4, 1) != 0;
                   outStatus.mWordClockLost = Bits(third, 8, 1) != 0;
               });
}

int32_t CME_SnakeSrv::GetSnakeErrorCounts(int32_t inSnake, CME_SnakeErrorCounts& outCounts)
{
    return Run(inSnake,
               [&](CME_SnakeSPI& inPort)
               {
                   // Bit 17 is both the wrapped flag and the count's top bit.
                   const uint32_t foh = inPort.Transact(0x200000);
                   const uint32_t stage = inPort.Transact(0x400000);
                   // A reply of 0x220005 gives the count 0x20005 with the wrapped flag set.
                   outCounts.mFOHCount = foh & 0x3FFFF;
                   outCounts.mSTGCount = stage & 0x3FFFF;
                   outCounts.mFOHWrapped = Bits(foh, 17, 1) != 0;
                   outCounts.mSTGWrapped = Bits(stage, 17, 1) != 0;
               });
}

int32_t CME_SnakeSrv::GetSnakeRevisions(int32_t inSnake, CME_SnakeRevisions& outRevisions)
{
    return Run(
        inSnake,
        [&](CME_SnakeSPI& inPort)
        {
            const uint32_t foh = inPort.Transact(0xA00000);
            const uint32_t stage = inPort.Transact(0xB00000);
            // The braces fill PCBRevision first and FPGARevision second, so the order of those
            // members matters: 0xA00312 gives board 3 and FPGA 18.
            outRevisions.FOHRev = {int32_t(Bits(foh, 8, 0xF)), int32_t(Bits(foh, 0, 0xFF))};
            outRevisions.STGRev = {int32_t(Bits(stage, 8, 0xF)), int32_t(Bits(stage, 0, 0xFF))};
        });
}

int32_t CME_SnakeSrv::PutFOHOpmode(int32_t inSnake, uint32_t inMode)
{
    return Run(inSnake, [&](CME_SnakeSPI& inPort) { inPort.PutFOHOpmode(inMode); });
}

int32_t CME_SnakeSrv::PutSTGAuxCtrlRegister(int32_t inSnake, bool inFlag, uint32_t inValue,
                                            uint32_t inMask)
{
    return Run(inSnake, [&](CME_SnakeSPI& inPort)
               { inPort.PutSTGAuxCtrlRegister(inFlag, inValue, inMask); });
}
