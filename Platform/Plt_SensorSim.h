// Simulated monitoring chips for machines without them and for tests: register files that answer
// as the motherboard's chips do. SMBus chips sit at addresses of a simulated bus, which a provider
// offers as the one SMBus controller; a Super-I/O chip is a space of ports. Each records the
// registers written and can refuse chosen accesses, as a failing bus or a missing right does.
#pragma once

#include "Platform/Plt_PortIO.h"
#include "Platform/Plt_SMBus.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

// An SMBus monitoring chip: 256 byte registers. Its two interrupt status registers (0x41, 0x42)
// clear when read.
class COREKIT_API Plt_SimSMBusChip
{
public:
    // The three families' identification (company, revision, and the ADM1027's device ID), with
    // the ready bit of configuration register 1 set.
    static Plt_SimSMBusChip LM85(uint8_t inRevision);
    static Plt_SimSMBusChip ADM1027();
    static Plt_SimSMBusChip EMC6D102();

    uint8_t& operator[](uint8_t inRegister) { return mRegisters[inRegister]; }
    // The values the next reads of a register give, one a read; the last one stays.
    void Sequence(uint8_t inRegister, std::vector<uint8_t> inValues);
    // A refused register fails every read and write of it.
    void Refuse(uint8_t inRegister, bool inRefused = true);
    // Reads of a register since the chip was made.
    uint32_t ReadCount(uint8_t inRegister) const;
    // The registers written, in order, with their values.
    const std::vector<std::pair<uint8_t, uint8_t>>& Writes() const { return mWrites; }

    uint32_t Transfer(Plt_SMBusTransfer& ioTransfer);

private:
    uint8_t mRegisters[256] = {};
    std::set<uint8_t> mRefused;
    std::map<uint8_t, std::vector<uint8_t>> mSequences;
    std::map<uint8_t, uint32_t> mReads;
    std::vector<std::pair<uint8_t, uint8_t>> mWrites;
};

// A bus of simulated chips; nothing answers at an empty address.
class COREKIT_API Plt_SimSMBus : public Plt_SMBusBus
{
public:
    // Places a chip at a 7-bit address; the bus keeps the chip, which stays reachable through
    // the returned reference.
    Plt_SimSMBusChip& Place(uint8_t inAddress, Plt_SimSMBusChip inChip);
    uint32_t Transfer(Plt_SMBusTransfer& ioTransfer) override;

private:
    std::map<uint8_t, Plt_SimSMBusChip> mChips;
};

// Offers a simulated bus as the machine's one SMBus controller (named and enumerated alike);
// with inPresent false there is no controller.
class COREKIT_API Plt_SimSMBusProvider : public Plt_SMBusProvider
{
public:
    explicit Plt_SimSMBusProvider(Plt_SimSMBus& inBus, bool inPresent = true)
        : mBus(inBus), mPresent(inPresent)
    {
    }
    std::vector<Plt_SMBusInterface> Enumerate() override;
    std::string NamedPath() override;
    std::unique_ptr<Plt_SMBusDevice> Open(const std::string& inPath) override;
    uint32_t OpenCount() const { return mOpens; }

private:
    Plt_SimSMBus& mBus;
    bool mPresent;
    uint32_t mOpens = 0;
};

// What simulated port spaces share: refusals by port and direction, and a log of the writes.
class COREKIT_API Plt_SimPorts : public Plt_PortSpace
{
public:
    void RefuseReads(uint32_t inPort, bool inRefused = true);
    void RefuseWrites(uint32_t inPort, bool inRefused = true);
    const std::vector<std::pair<uint32_t, uint8_t>>& PortWrites() const { return mPortWrites; }
    uint32_t RequestCount() const { return mRequests; }

    uint32_t Read(uint32_t inPort, uint8_t& outValue) override;
    uint32_t Write(uint32_t inPort, uint8_t inValue) override;

protected:
    // What an unused port reads: a floating bus.
    static constexpr uint8_t cFloating = 0xFF;
    virtual uint8_t ReadPort(uint32_t inPort) = 0;
    virtual void WritePort(uint32_t inPort, uint8_t inValue) = 0;

private:
    std::set<uint32_t> mRefusedReads;
    std::set<uint32_t> mRefusedWrites;
    std::vector<std::pair<uint32_t, uint8_t>> mPortWrites;
    uint32_t mRequests = 0;
};

// The ITE IT8712F: its configuration registers behind ports 0x2E/0x2F, reached after the entry
// key 0x87 0x01 0x55 0x55 and left by writing 0x02 to configuration register 0x02; its monitoring
// registers behind the index port 0x295 and the data port 0x296.
class COREKIT_API Plt_SimIT8712F : public Plt_SimPorts
{
public:
    Plt_SimIT8712F();
    uint8_t& Monitor(uint8_t inRegister) { return mMonitor[inRegister]; }
    uint8_t& Configuration(uint8_t inRegister) { return mConfiguration[inRegister]; }
    bool InConfigurationMode() const { return mKeyStep == 4; }

protected:
    uint8_t ReadPort(uint32_t inPort) override;
    void WritePort(uint32_t inPort, uint8_t inValue) override;

private:
    uint8_t mMonitor[256] = {};
    uint8_t mConfiguration[256] = {};
    uint8_t mMonitorIndex = 0;
    uint8_t mConfigurationIndex = 0;
    int32_t mKeyStep = 0; // bytes of the entry key seen; 4 in configuration mode
};

// The Winbond 83627HF's monitoring block behind ports 0x295/0x296: registers 0x20-0x4F in every
// bank, 0x50-0x5F in the bank that register 0x4E selects (bits 0-2), the vendor ID in 0x4F by
// 0x4E's bit 7 (0x5C high, 0xA3 low), and the window 0x60-0x66 that reads 0x20-0x26 with an
// index that advances at each read.
class COREKIT_API Plt_SimWinbond83627HF : public Plt_SimPorts
{
public:
    Plt_SimWinbond83627HF();
    // Registers below 0x50 whatever the bank.
    uint8_t& Common(uint8_t inRegister) { return mCommon[inRegister]; }
    uint8_t& Banked(uint8_t inBank, uint8_t inRegister) { return mBanks[inBank & 7][inRegister]; }
    uint8_t Bank() const { return mCommon[0x4E] & 7; }
    // The vendor ID that register 0x4F gives in its two halves (0x5CA3 when made).
    void SetVendor(uint16_t inVendor) { mVendor = inVendor; }

protected:
    uint8_t ReadPort(uint32_t inPort) override;
    void WritePort(uint32_t inPort, uint8_t inValue) override;

private:
    uint8_t& Register(uint8_t inRegister);
    uint8_t mCommon[256] = {};
    uint8_t mBanks[8][256] = {};
    uint8_t mIndex = 0;
    uint16_t mVendor = 0x5CA3;
};
