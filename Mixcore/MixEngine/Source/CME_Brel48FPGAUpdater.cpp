/*
 * Replaces the firmware in the Brel48's PROM by toggling pins of a DSP's Port C. GPIO321 writes
 * the port and remembers its value; ClockBit shifts out one bit, SendCode four, and the byte
 * routines build bytes from codes. PROM commands run between BeginTransfer and EndTransfer. Update
 * calls Run, which checks the device, loads the file, erases, then writes and verifies page by
 * page. Results are texts, empty for success; an int32_t thrown on the way becomes a text, or
 * false in CPLDPresent.
 */
#include "Mixcore/MixEngine/Source/CME_Brel48FPGAUpdater.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"

#include <algorithm>

namespace
{
constexpr uint32_t cXMemory = 0;
// Port C's data bits.
constexpr uint32_t cEnable = 0x04;
constexpr uint32_t cClock = 0x08;
constexpr uint32_t cFromProm = 0x10;
constexpr uint32_t cToLogic = 0x20;
// The pins driven during a transfer: 0x04 | 0x08 | 0x20 = 0x2C. cFromProm is left out because it
// is read.
constexpr uint32_t cTransferDirection = cEnable | cClock | cToLogic;
// The logic device's start of a transfer.
constexpr uint8_t cTransferSync = 0xD5;
// Codes: 0 opens a PROM command (and separates its phases), 4 closes it.
constexpr uint32_t cOpen = 0;
constexpr uint32_t cClose = 4;
// In a code, bit 0 acts as the PROM's clock and bit 1 as its data: a one goes out as 2 then 3, a
// zero as 0 then 1.
constexpr uint32_t cReadClockHigh = 1;
constexpr uint32_t cReadClockLow = 0;

constexpr uint8_t cReadIdentity = 0xAB;
constexpr uint8_t cReadBytes = 0x03;
constexpr uint8_t cWriteEnable = 0x06;
constexpr uint8_t cWriteBytes = 0x02;
constexpr uint8_t cBulkErase = 0xC7;
constexpr uint8_t cReadStatus = 0x05;
constexpr uint8_t cPresentIdentity = 16;

constexpr double cPageProgramTimeout = 1000;
constexpr double cBulkEraseTimeout = 6000;
constexpr double cProgressInterval = 200;

double NowMilliseconds()
{
    return LST_Time::TB() / LST_Time::TicksPerMillisecond();
}

// Port C through the driver library's standard memory access of the DSP, which needs no program
// on it: the update runs before the mix engine starts.
class DSPPortC : public CME_PortCAccess
{
public:
    explicit DSPPortC(QelDSP* inDSP) : mHandler(inDSP) {}
    uint32_t Read(uint32_t inAddress) override
    {
        uint32_t value = 0;
        mHandler.GetMem(cXMemory, inAddress, 1, &value);
        return value & 0xFFFFFF;
    }
    void Write(uint32_t inAddress, uint32_t inValue) override
    {
        mHandler.SetMem(cXMemory, inAddress, 1, &inValue);
    }

private:
    CME_StandardDSPHandler mHandler;
};

// "Brel48 firmware programming 40% complete, about 1:05 remaining..."
Cmn_String ProgressText(uint32_t inDone, uint32_t inEnd, double inElapsed)
{
    const auto percent = static_cast<uint32_t>(100.0 * inDone / inEnd);
    Cmn_String text;
    text.Printf("Brel48 firmware programming %u%% complete", percent);
    // Above 2 percent inDone cannot be 0, so the division is defined. With 40 of 100 done after
    // 40,000 ms, 100 * 40000 / 40 - 40000 = 60,000 ms, shown as 1:00.
    if (inElapsed > 0 && percent > 2)
    {
        const auto remaining =
            static_cast<unsigned long long>((inEnd * inElapsed / inDone - inElapsed) / 1000);
        text.AppendPrintf(", about %llu:%02llu remaining", remaining / 60, remaining % 60);
    }
    text += "...";
    return text;
}
} // namespace

// Null when the node number is beyond the nodes present or has no DSP; CPLDPresent and Run test
// for that.
std::unique_ptr<GPIO321> GPIO321::ForNode(int32_t inNode)
{
    QelDSP* dsp = inNode < CME_TDM2::GetInstance().GetNumberNodes()
                      ? CME_TDM2::GetInstance().GetDSP(inNode)
                      : nullptr;
    if (dsp == nullptr)
    {
        Cmn_FAILURE("GPIO321 could not be constructed...");
        return nullptr;
    }
    return std::make_unique<GPIO321>(std::make_unique<DSPPortC>(dsp));
}

GPIO321::GPIO321(std::unique_ptr<CME_PortCAccess> inAccess) : mAccess(std::move(inAccess))
{
    mAccess->Write(cDirection, 0);
    mAccess->Write(cControl, 0);
}

// Also replaces mShadow, so a following Modify builds on the pins as read, not on the last value
// written.
uint32_t GPIO321::Read()
{
    mShadow = mAccess->Read(cData);
    return mShadow;
}

void GPIO321::Write(uint32_t inValue)
{
    mShadow = inValue;
    mAccess->Write(cData, mShadow);
}

// Changes the masked bits and keeps the rest, without reading the port. ClockBit(false) on a
// shadow of 0x28 writes 0x08 | (0x28 & ~0x28) = 0x08, which drops the old data bit.
void GPIO321::Modify(uint32_t inSet, uint32_t inMask)
{
    Write(inSet | (mShadow & ~inMask));
}

// Data goes first, so that the pins already have their levels when the direction turns them into
// outputs.
void GPIO321::SetDataAndDirection(uint32_t inData, uint32_t inDirection)
{
    Write(inData);
    mAccess->Write(cDirection, inDirection);
}

// With nine DSPs to a card, as LST_HW_Assert counts them, node 1 is DSP #2 of card 1 and node 10
// is DSP #2 of card 2. The empty path makes ReadFirmware use the default file.
CME_Brel48FPGAUpdater::CME_Brel48FPGAUpdater(bool inHubA)
    : CME_Brel48FPGAUpdater(GPIO321::ForNode(inHubA ? 1 : 10), Cmn_String())
{
}

CME_Brel48FPGAUpdater::CME_Brel48FPGAUpdater(std::unique_ptr<GPIO321> inPort,
                                             const Cmn_String& inFirmwarePath)
    : mPort(std::move(inPort)), mFirmwarePath(inFirmwarePath), mWriteBuffer(cUpdaterFileSize),
      mReadBuffer(cUpdaterPageSize)
{
}

// Data and the rising clock go out in one write; the second step only lowers the clock.
void CME_Brel48FPGAUpdater::ClockBit(bool inBit)
{
    mPort->Modify((inBit ? cToLogic : 0) | cClock, cToLogic | cClock);
    mPort->ClearBits(cClock);
}

// Low bit first, so code 2 goes out as 0, 1, 0, 0.
void CME_Brel48FPGAUpdater::SendCode(uint32_t inCode)
{
    for (int32_t bit = 0; bit < 4; ++bit)
        ClockBit((inCode >> bit) & 1);
}

void CME_Brel48FPGAUpdater::SendByteMSB(uint8_t inByte)
{
    for (int32_t bit = 7; bit >= 0; --bit)
    {
        const bool one = (inByte >> bit) & 1;
        SendCode(one ? 2 : 0);
        SendCode(one ? 3 : 1);
    }
}

// Firmware bytes go low bit first, and ReadByteLSB reads them back the same way; changing just one
// of the two would make the verification in Program fail.
void CME_Brel48FPGAUpdater::SendByteLSB(uint8_t inByte)
{
    for (int32_t bit = 0; bit < 8; ++bit)
    {
        const bool one = (inByte >> bit) & 1;
        SendCode(one ? 2 : 0);
        SendCode(one ? 3 : 1);
    }
}

void CME_Brel48FPGAUpdater::SendAddress(uint32_t inAddress)
{
    SendByteMSB(static_cast<uint8_t>(inAddress >> 16));
    SendByteMSB(static_cast<uint8_t>(inAddress >> 8));
    SendByteMSB(static_cast<uint8_t>(inAddress));
}

// The bit is sampled between the codes that raise and lower the PROM's clock, so each call moves
// on by one bit.
bool CME_Brel48FPGAUpdater::ReadDataBit()
{
    SendCode(cReadClockHigh);
    const bool bit = mPort->Read() & cFromProm;
    SendCode(cReadClockLow);
    return bit;
}

uint8_t CME_Brel48FPGAUpdater::ReadByteMSB()
{
    uint32_t byte = 0;
    for (int32_t bit = 0; bit < 8; ++bit)
        byte = (byte << 1) | (ReadDataBit() ? 1 : 0);
    return static_cast<uint8_t>(byte);
}

uint8_t CME_Brel48FPGAUpdater::ReadByteLSB()
{
    uint32_t byte = 0;
    for (int32_t bit = 0; bit < 8; ++bit)
        byte = (byte >> 1) | (ReadDataBit() ? 0x80 : 0);
    return static_cast<uint8_t>(byte);
}

// The full data write gives mShadow a known value before the first Modify. Enable goes high, then
// low, and the sync follows high bit first: 1, 1, 0, 1, 0, 1, 0, 1.
void CME_Brel48FPGAUpdater::BeginTransfer()
{
    mPort->SetDataAndDirection(cEnable, cTransferDirection);
    mPort->ClearBits(cEnable);
    for (int32_t bit = 7; bit >= 0; --bit)
        ClockBit((cTransferSync >> bit) & 1);
}

void CME_Brel48FPGAUpdater::EndTransfer()
{
    mPort->SetDataAndDirection(cTransferDirection, 0);
}

// A complete command with its own open and close, sent inside the caller's transfer before each
// page write and before the erase.
void CME_Brel48FPGAUpdater::WriteEnable()
{
    SendCode(cOpen);
    SendByteMSB(cWriteEnable);
    SendCode(cClose);
}

uint8_t CME_Brel48FPGAUpdater::ReadIdentity()
{
    BeginTransfer();
    SendCode(cOpen);
    SendByteMSB(cReadIdentity);
    for (int32_t dummy = 0; dummy < 3; ++dummy)
        SendByteMSB(0);
    // The last bit sent left the code's clock bit at 1; this 0 lowers it, so that the first
    // ReadDataBit raises it anew.
    SendCode(cOpen);
    const uint8_t identity = ReadByteMSB();
    SendCode(cClose);
    EndTransfer();
    return identity;
}

void CME_Brel48FPGAUpdater::ReadBytes(uint32_t inAddress, uint32_t inCount, uint8_t* outBuffer)
{
    BeginTransfer();
    SendCode(cOpen);
    SendByteMSB(cReadBytes);
    SendAddress(inAddress);
    SendCode(cOpen);
    for (uint32_t index = 0; index < inCount; ++index)
        outBuffer[index] = ReadByteLSB();
    SendCode(cClose);
    EndTransfer();
}

// Runs inside the caller's transfer and reads the status again and again under one command while
// bit 0 is set. The time is checked before each read; once a read began past the limit, the result
// is false.
bool CME_Brel48FPGAUpdater::WaitWhileBusy(double inLimitMilliseconds)
{
    SendCode(cOpen);
    SendByteMSB(cReadStatus);
    SendCode(cOpen);
    const double limit = NowMilliseconds() + inLimitMilliseconds;
    bool inTime = true;
    uint8_t status = 0;
    do
    {
        inTime = NowMilliseconds() < limit;
        status = ReadByteMSB();
    } while ((status & 1) && inTime);
    SendCode(cClose);
    return inTime;
}

bool CME_Brel48FPGAUpdater::WritePageData(uint32_t inAddress, uint32_t inCount,
                                          const uint8_t* inData)
{
    if ((inAddress % cUpdaterPageSize) != 0)
        return Cmn_Assert::FailedVerify("(addrStart % cUpdaterPageSize) == 0", __FILE__, __LINE__);
    if (inCount > cUpdaterPageSize)
        return Cmn_Assert::FailedVerify("numBytes <= cUpdaterPageSize", __FILE__, __LINE__);
    BeginTransfer();
    WriteEnable();
    SendCode(cOpen);
    SendByteMSB(cWriteBytes);
    SendAddress(inAddress);
    for (uint32_t index = 0; index < inCount; ++index)
        SendByteLSB(inData[index]);
    SendCode(cClose);
    const bool done = WaitWhileBusy(cPageProgramTimeout);
    // Ended before the result is tested, so a timeout also releases the port.
    EndTransfer();
    if (!done)
        Cmn_Trace("Brel48FPGAUpdater Write Page Data timed out.");
    return done;
}

bool CME_Brel48FPGAUpdater::BulkEraseProm()
{
    BeginTransfer();
    WriteEnable();
    SendCode(cOpen);
    SendByteMSB(cBulkErase);
    SendCode(cClose);
    const bool done = WaitWhileBusy(cBulkEraseTimeout);
    EndTransfer();
    if (!done)
        Cmn_Trace("Brel48FPGAUpdater Bulk Erase timed out.");
    return done;
}

bool CME_Brel48FPGAUpdater::CPLDPresent()
{
    try
    {
        return mPort != nullptr && ReadIdentity() == cPresentIdentity;
    }
    catch (int32_t inStatus)
    {
        Cmn_Trace("Brel48FPGAUpdater: the DSP's port could not be reached (%d).\n", inStatus);
        return false;
    }
}

Cmn_String CME_Brel48FPGAUpdater::ReadFirmware(uint32_t& outEnd)
{
    Cmn_String path = mFirmwarePath;
    if (path.IsEmpty())
    {
        if (!Cmn_FolderFinder::Get()->FindFolder(path, eCmn_Folder_Bin, false))
            return "unexpected updater error";
        path += cFirmwareFile;
    }
    uint64_t size = 0;
    if (!Cmn_FS::GetFileSize(path.c_str(), size))
        return "could not find Brel48 firmware code file";
    if (size != cUpdaterFileSize)
        return "invalid Brel48 firmware code file";
    const Plt_File::Handle file = Cmn_FS::CreateFileA(
        path.c_str(), Plt_File::cGenericRead, Plt_File::cShareRead, Plt_File::cOpenExisting, 0);
    if (file == Plt_File::cInvalidHandle)
        return "could not open Brel48 firmware code file";
    uint32_t read = 0;
    const bool complete = Plt_File::Read(file, mWriteBuffer.data(), cUpdaterFileSize, read) &&
                          read == cUpdaterFileSize;
    Plt_File::Close(file);
    if (!complete)
        return "could not read Brel48 firmware code file";
    // Erased PROM bytes read 0xFF: the trailing ones need no programming.
    const auto last = std::find_if(mWriteBuffer.rbegin(), mWriteBuffer.rend(),
                                   [](uint8_t inByte) { return inByte != 0xFF; });
    // The index after the last byte that is not 0xFF: such a byte at index 999 gives 1000, and a
    // file of 0xFF alone gives 0.
    const auto length = static_cast<uint32_t>(mWriteBuffer.rend() - last);
    // Rounds up because Program writes whole pages: one byte past three pages becomes four. The
    // file size must be a multiple of the page size to keep the end inside the buffer.
    outEnd = (length + cUpdaterPageSize - 1) / cUpdaterPageSize * cUpdaterPageSize;
    if (outEnd == 0)
        return "empty Brel48 firmware code file";
    return Cmn_String();
}

Cmn_String CME_Brel48FPGAUpdater::Program(uint32_t inEnd, CME_ProgressCallback* inProgress)
{
    const double start = NowMilliseconds();
    double lastReport = start;
    Cmn_String lastText;
    uint32_t lastTracedPercent = 0;
    for (uint32_t address = 0; address < inEnd; address += cUpdaterPageSize)
    {
        if (!WritePageData(address, cUpdaterPageSize, mWriteBuffer.data() + address))
            return "could not write data to Brel48 PROM";
        ReadBytes(address, cUpdaterPageSize, mReadBuffer.data());
        if (!std::equal(mReadBuffer.begin(), mReadBuffer.end(), mWriteBuffer.begin() + address))
            return "could not verify written data";
        const double now = NowMilliseconds();
        // Within 200 ms of the last report both the callback and the trace are skipped; without a
        // callback the loop traces nothing.
        if (inProgress == nullptr || now - lastReport < cProgressInterval)
            continue;
        lastReport = now;
        // The address is the start of the page just verified, so the text never reaches 100%.
        const Cmn_String text = ProgressText(address, inEnd, now - start);
        if (text != lastText)
        {
            inProgress->Progress(text);
            lastText = text;
        }
        const auto percent = static_cast<uint32_t>(100.0 * address / inEnd);
        if (percent >= lastTracedPercent + 10)
        {
            Cmn_Trace("%s\n", text.c_str());
            lastTracedPercent = percent;
        }
    }
    return Cmn_String();
}

Cmn_String CME_Brel48FPGAUpdater::Update(CME_ProgressCallback* inProgress)
{
    try
    {
        return Run(inProgress);
    }
    catch (int32_t inStatus)
    {
        Cmn_Trace("Brel48FPGAUpdater: the DSP's port could not be reached (%d).\n", inStatus);
        return "unexpected updater error";
    }
}

Cmn_String CME_Brel48FPGAUpdater::Run(CME_ProgressCallback* inProgress)
{
    if (!Cmn_VERIFY(mPort != 0))
        return "unexpected updater error";
    if (!Cmn_VERIFY(CPLDPresent()))
        return "could not find a Brel48 to update";
    uint32_t end = 0;
    // Loaded and checked before the erase, so a missing or unsuitable file leaves the PROM
    // untouched.
    const Cmn_String refusal = ReadFirmware(end);
    if (!refusal.IsEmpty())
        return refusal;
    if (inProgress)
        inProgress->Progress("Erasing PROM...");
    Cmn_Trace("Erasing PROM...\n");
    // From here on a failure can leave the PROM blank or partly written; another Update starts
    // over with the erase.
    if (!BulkEraseProm())
        return "could not erase Brel48 firmware";
    Cmn_Trace("Programming FPGA...\n");
    const Cmn_String failure = Program(end, inProgress);
    if (!failure.IsEmpty())
        return failure;
    Cmn_Trace("Programming Brel48 firmware completed!\n");
    return Cmn_String();
}
