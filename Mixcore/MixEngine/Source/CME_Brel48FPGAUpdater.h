// The stage I/O hub's FPGA configuration lives in a 128 KB serial PROM. The console rewrites it by
// bit-banging port C of the mix-engine DSP that serves the hub's node (hub A: node 1, hub B: node
// 10): a logic device on the hub takes 4-bit codes clocked out on two pins (bit 3 clock, bit 5
// data) and drives the PROM's serial pins with them, and bit 4 reads the PROM's data back. Every
// clock edge is one register write over the host port, so an update takes minutes.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/MixEngine/Source/CME_IF_HubUpdater.h"

#include <cstdint>
#include <memory>
#include <vector>

// The DSP's X-memory registers that port C is driven through.
class CME_PortCAccess
{
public:
    virtual ~CME_PortCAccess() = default;
    virtual uint32_t Read(uint32_t inAddress) = 0;
    virtual void Write(uint32_t inAddress, uint32_t inValue) = 0;
};

// Port C of one DSP, with a shadow of its data register that every change writes whole.
class GPIO321
{
public:
    static constexpr uint32_t cData = 0xFFFFBD;
    static constexpr uint32_t cDirection = 0xFFFFBE;
    static constexpr uint32_t cControl = 0xFFFFBF;

    // Null, reported, when the node has no DSP.
    static std::unique_ptr<GPIO321> ForNode(int32_t inNode);
    // Writes 0 to the direction and control registers.
    explicit GPIO321(std::unique_ptr<CME_PortCAccess> inAccess);

    // The data register into the shadow.
    uint32_t Read();
    void Write(uint32_t inValue);
    // shadow = set OR (shadow AND NOT mask), written.
    void Modify(uint32_t inSet, uint32_t inMask);
    void SetBits(uint32_t inBits) { Modify(inBits, inBits); }
    void ClearBits(uint32_t inBits) { Modify(0, inBits); }
    void SetDataAndDirection(uint32_t inData, uint32_t inDirection);

private:
    std::unique_ptr<CME_PortCAccess> mAccess;
    uint32_t mShadow = 0;
};

class CME_Brel48FPGAUpdater : public CME_IF_HubUpdater
{
public:
    static constexpr uint32_t cUpdaterFileSize = 0x20000;
    static constexpr uint32_t cUpdaterPageSize = 256;
    // Where the firmware lies, below the program's folder.
    static constexpr const char* cFirmwareFile = "FirmwareEXE/FirmwareBrel48.rpd";

    // The port of hub A's node (1) or hub B's (10).
    explicit CME_Brel48FPGAUpdater(bool inHubA);
    // Over a port of the caller's (null: none), with the firmware file at inFirmwarePath.
    CME_Brel48FPGAUpdater(std::unique_ptr<GPIO321> inPort, const Cmn_String& inFirmwarePath);

    // The PROM answers its identity with 16.
    bool CPLDPresent();
    bool FindsProgrammableDevice() override { return CPLDPresent(); }
    // Erases, programs and verifies the PROM from the firmware file; empty on success, else the
    // reason.
    Cmn_String Update(CME_ProgressCallback& inProgress) override { return Update(&inProgress); }
    Cmn_String Update(CME_ProgressCallback* inProgress);

    // The PROM's operations, each one transfer.
    uint8_t ReadIdentity();
    void ReadBytes(uint32_t inAddress, uint32_t inCount, uint8_t* outBuffer);
    // A whole page at a page's start; false at once otherwise, or when the PROM stays busy.
    bool WritePageData(uint32_t inAddress, uint32_t inCount, const uint8_t* inData);
    bool BulkEraseProm();

private:
    void ClockBit(bool inBit);
    void SendCode(uint32_t inCode);
    void SendByteMSB(uint8_t inByte);
    void SendByteLSB(uint8_t inByte);
    void SendAddress(uint32_t inAddress);
    uint8_t ReadByteMSB();
    uint8_t ReadByteLSB();
    bool ReadDataBit();
    void BeginTransfer();
    void EndTransfer();
    void WriteEnable();
    bool WaitWhileBusy(double inLimitMilliseconds);
    Cmn_String Run(CME_ProgressCallback* inProgress);
    Cmn_String ReadFirmware(uint32_t& outEnd);
    Cmn_String Program(uint32_t inEnd, CME_ProgressCallback* inProgress);

    std::unique_ptr<GPIO321> mPort;
    Cmn_String mFirmwarePath; // empty: below the program's folder
    std::vector<uint8_t> mWriteBuffer;
    std::vector<uint8_t> mReadBuffer;
};
