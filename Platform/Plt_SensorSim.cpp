// The simulated monitoring chips.
#include "Platform/Plt_SensorSim.h"

namespace
{
// The simulated controller's one path, enumerated and named alike.
constexpr const char* cSimSMBusPath = "sim:smbus";

// Hands a device's transactions to a bus that the provider's owner keeps.
class SimBusLink : public Plt_SMBusBus
{
public:
    explicit SimBusLink(Plt_SimSMBus& inBus) : mBus(inBus) {}
    uint32_t Transfer(Plt_SMBusTransfer& ioTransfer) override { return mBus.Transfer(ioTransfer); }

private:
    Plt_SimSMBus& mBus;
};

Plt_SimSMBusChip Identified(uint8_t inCompany, uint8_t inRevision)
{
    Plt_SimSMBusChip chip;
    chip[0x3E] = inCompany;
    chip[0x3F] = inRevision;
    chip[0x40] = 0x04; // ready
    return chip;
}
} // namespace

Plt_SimSMBusChip Plt_SimSMBusChip::LM85(uint8_t inRevision)
{
    return Identified(0x01, inRevision);
}

Plt_SimSMBusChip Plt_SimSMBusChip::ADM1027()
{
    Plt_SimSMBusChip chip = Identified(0x41, 0x60);
    chip[0x3D] = 0x27;
    return chip;
}

Plt_SimSMBusChip Plt_SimSMBusChip::EMC6D102()
{
    return Identified(0x5C, 0x65);
}

void Plt_SimSMBusChip::Refuse(uint8_t inRegister, bool inRefused)
{
    if (inRefused)
        mRefused.insert(inRegister);
    else
        mRefused.erase(inRegister);
}

void Plt_SimSMBusChip::Sequence(uint8_t inRegister, std::vector<uint8_t> inValues)
{
    mSequences[inRegister] = std::move(inValues);
}

uint32_t Plt_SimSMBusChip::ReadCount(uint8_t inRegister) const
{
    const auto found = mReads.find(inRegister);
    return found == mReads.end() ? 0 : found->second;
}

uint32_t Plt_SimSMBusChip::Transfer(Plt_SMBusTransfer& ioTransfer)
{
    const uint8_t reg = ioTransfer.mCommand;
    switch (ioTransfer.mOp)
    {
    case ePlt_SMBusOp_ReadByteData:
        if (mRefused.count(reg))
            return cPlt_SMBusDeviceError;
        ++mReads[reg];
        if (auto found = mSequences.find(reg); found != mSequences.end() && !found->second.empty())
        {
            mRegisters[reg] = found->second.front();
            if (found->second.size() > 1)
                found->second.erase(found->second.begin());
        }
        ioTransfer.mData[0] = mRegisters[reg];
        if (reg == 0x41 || reg == 0x42)
            mRegisters[reg] = 0;
        return cPlt_SMBusSuccess;
    case ePlt_SMBusOp_WriteByteData:
        if (mRefused.count(reg))
            return cPlt_SMBusDeviceError;
        mRegisters[reg] = ioTransfer.mData[0];
        mWrites.emplace_back(reg, ioTransfer.mData[0]);
        return cPlt_SMBusSuccess;
    case ePlt_SMBusOp_ReadWordData:
        ioTransfer.mData[0] = mRegisters[reg];
        ioTransfer.mData[1] = mRegisters[static_cast<uint8_t>(reg + 1)];
        return cPlt_SMBusSuccess;
    case ePlt_SMBusOp_QuickRead:
    case ePlt_SMBusOp_QuickWrite:
        return cPlt_SMBusSuccess;
    default:
        return cPlt_SMBusNotImplemented;
    }
}

Plt_SimSMBusChip& Plt_SimSMBus::Place(uint8_t inAddress, Plt_SimSMBusChip inChip)
{
    return mChips[inAddress] = std::move(inChip);
}

uint32_t Plt_SimSMBus::Transfer(Plt_SMBusTransfer& ioTransfer)
{
    const auto found = mChips.find(ioTransfer.mAddress);
    return found == mChips.end() ? cPlt_SMBusNoDevice : found->second.Transfer(ioTransfer);
}

std::vector<Plt_SMBusInterface> Plt_SimSMBusProvider::Enumerate()
{
    if (!mPresent)
        return {};
    return {{cSimSMBusPath, "SMBus simulated controller"}};
}

std::string Plt_SimSMBusProvider::NamedPath()
{
    return mPresent ? cSimSMBusPath : "";
}

std::unique_ptr<Plt_SMBusDevice> Plt_SimSMBusProvider::Open(const std::string& inPath)
{
    if (!mPresent || inPath != cSimSMBusPath)
        return nullptr;
    ++mOpens;
    return std::make_unique<Plt_SMBusDevice>(std::make_unique<SimBusLink>(mBus));
}

void Plt_SimPorts::RefuseReads(uint32_t inPort, bool inRefused)
{
    if (inRefused)
        mRefusedReads.insert(inPort);
    else
        mRefusedReads.erase(inPort);
}

void Plt_SimPorts::RefuseWrites(uint32_t inPort, bool inRefused)
{
    if (inRefused)
        mRefusedWrites.insert(inPort);
    else
        mRefusedWrites.erase(inPort);
}

uint32_t Plt_SimPorts::Read(uint32_t inPort, uint8_t& outValue)
{
    ++mRequests;
    if (mRefusedReads.count(inPort))
        return cPlt_PortRefused;
    outValue = ReadPort(inPort);
    return 0;
}

uint32_t Plt_SimPorts::Write(uint32_t inPort, uint8_t inValue)
{
    ++mRequests;
    if (mRefusedWrites.count(inPort))
        return cPlt_PortRefused;
    mPortWrites.emplace_back(inPort, inValue);
    WritePort(inPort, inValue);
    return 0;
}

Plt_SimIT8712F::Plt_SimIT8712F()
{
    mMonitor[0x58] = 0x90;
    mConfiguration[0x20] = 0x87;
    mConfiguration[0x21] = 0x12;
    mConfiguration[0x22] = 0x08;
}

uint8_t Plt_SimIT8712F::ReadPort(uint32_t inPort)
{
    switch (inPort)
    {
    case 0x2F:
        return InConfigurationMode() ? mConfiguration[mConfigurationIndex] : cFloating;
    case 0x295:
        return mMonitorIndex;
    case 0x296:
        return mMonitor[mMonitorIndex];
    default:
        return cFloating;
    }
}

void Plt_SimIT8712F::WritePort(uint32_t inPort, uint8_t inValue)
{
    static constexpr uint8_t cKey[4] = {0x87, 0x01, 0x55, 0x55};
    switch (inPort)
    {
    case 0x2E:
        if (InConfigurationMode())
            mConfigurationIndex = inValue;
        else
            mKeyStep = inValue == cKey[mKeyStep] ? mKeyStep + 1 : (inValue == cKey[0] ? 1 : 0);
        break;
    case 0x2F:
        if (!InConfigurationMode())
            break;
        if (mConfigurationIndex == 0x02 && (inValue & 0x02))
            mKeyStep = 0; // back to waiting for the key
        else
            mConfiguration[mConfigurationIndex] = inValue;
        break;
    case 0x295:
        mMonitorIndex = inValue;
        break;
    case 0x296:
        mMonitor[mMonitorIndex] = inValue;
        break;
    default:
        break;
    }
}

Plt_SimWinbond83627HF::Plt_SimWinbond83627HF()
{
    mCommon[0x4E] = 0x80;
    mBanks[0][0x58] = 0x21;
    mBanks[0][0x59] = 0x70;
    mBanks[0][0x5D] = 0x0D;
}

uint8_t& Plt_SimWinbond83627HF::Register(uint8_t inRegister)
{
    return inRegister >= 0x50 && inRegister < 0x60 ? mBanks[Bank()][inRegister]
                                                   : mCommon[inRegister];
}

uint8_t Plt_SimWinbond83627HF::ReadPort(uint32_t inPort)
{
    if (inPort == 0x295)
        return mIndex;
    if (inPort != 0x296)
        return cFloating;
    if (mIndex >= 0x60 && mIndex <= 0x66)
        return mCommon[0x20 + (mIndex++ - 0x60)];
    if (mIndex == 0x4F)
        return static_cast<uint8_t>((mCommon[0x4E] & 0x80) ? mVendor >> 8 : mVendor);
    return Register(mIndex);
}

void Plt_SimWinbond83627HF::WritePort(uint32_t inPort, uint8_t inValue)
{
    if (inPort == 0x295)
        mIndex = inValue;
    else if (inPort == 0x296)
        Register(mIndex) = inValue;
}
