// The SMBus controller access: the request records of both formats byte by byte, the driver's
// status as the last error, finding and opening the controller, and the simulated bus end to end.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/HWMonitor/SMBus_Access.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_SensorSim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{
// A controller that keeps each record it is sent and answers with chosen bytes and status.
class Kt_RecordingDevice : public Plt_SMBusDevice
{
public:
    struct Sent
    {
        uint32_t mCode;
        std::vector<uint8_t> mRecord;
    };
    // Both lists belong to the provider and are held by reference, so replies set after the
    // controller was opened still take effect, and the provider has to outlive the device.
    Kt_RecordingDevice(std::vector<Sent>& ioSent,
                       const std::vector<std::pair<int, uint8_t>>& inReply)
        : Plt_SMBusDevice(nullptr), mSent(ioSent), mReply(inReply)
    {
    }
    bool Control(uint32_t inCode, void* ioRecord, uint32_t inSize) override
    {
        auto* record = static_cast<uint8_t*>(ioRecord);
        // The copy is taken before the reply overwrites the record, so the tests see the request
        // as it was sent, with its preset status still in place.
        mSent.push_back({inCode, std::vector<uint8_t>(record, record + inSize)});
        // Offsets count from the start of the record and must lie inside it: 20 or 44 bytes for a
        // byte read, depending on the format.
        for (const auto& [offset, value] : mReply)
            record[offset] = value;
        // The call itself succeeds whatever happens; a failure is simulated through the status
        // bytes in the reply alone.
        return true;
    }

private:
    std::vector<Sent>& mSent;
    const std::vector<std::pair<int, uint8_t>>& mReply;
};

// The named path and the enumerated paths differ, so mOpened tells which way the controller was
// found as well as how often it was opened.
class Kt_RecordingProvider : public Plt_SMBusProvider
{
public:
    std::vector<Plt_SMBusInterface> Enumerate() override { return mInterfaces; }
    std::string NamedPath() override { return "named"; }
    std::unique_ptr<Plt_SMBusDevice> Open(const std::string& inPath) override
    {
        mOpened.push_back(inPath);
        return std::make_unique<Kt_RecordingDevice>(mSent, mReply);
    }

    std::vector<Plt_SMBusInterface> mInterfaces{{"first", "First controller"}};
    std::vector<std::string> mOpened;
    std::vector<Kt_RecordingDevice::Sent> mSent;
    std::vector<std::pair<int, uint8_t>> mReply; // bytes the driver writes, the status among them
};

class SMBusAccess : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = Plt_SetSMBusProvider(&mProvider);
        SMBus_Forget();
        Cmn_Registry key(HKEY_LOCAL_MACHINE, "Software\\Intel\\I2CDLL");
        // Without the stored value a test starts with no setting; those that need a certain format
        // write it with SetInterface.
        key.Delete("Interface");
    }
    void TearDown() override
    {
        // The controller is forgotten while mProvider is still installed, because a device opened
        // here refers to lists that go away with the fixture.
        SMBus_Forget();
        Plt_SetSMBusProvider(mPrevious);
    }
    static void SetInterface(uint32_t inValue)
    {
        Cmn_Registry key(HKEY_LOCAL_MACHINE, "Software\\Intel\\I2CDLL");
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(key.Write("Interface", inValue));
    }
    // The driver completes with status 0 at the offset and the byte at the data offset.
    void Completes(int inStatusOffset, int inDataOffset, uint8_t inData)
    {
        // Assigning drops the earlier reply. Four zero bytes are needed because the status is 32
        // bits wide and the request arrives with it preset to 0x1F.
        mProvider.mReply = {{inStatusOffset, 0},
                            {inStatusOffset + 1, 0},
                            {inStatusOffset + 2, 0},
                            {inStatusOffset + 3, 0},
                            {inDataOffset, inData}};
    }

    Kt_RecordingProvider mProvider;
    Plt_SMBusProvider* mPrevious = nullptr;
};

// The record must hold four bytes from the offset on, so callers check its size first.
uint32_t StatusAt(const std::vector<uint8_t>& inRecord, size_t inOffset)
{
    uint32_t status = 0;
    std::memcpy(&status, inRecord.data() + inOffset, 4);
    return status;
}
} // namespace

TEST_F(SMBusAccess, AReadByteDataRecordInEachFormat)
{
    struct Case
    {
        uint32_t mSetting;
        uint32_t mCode;
        size_t mSize;
        // Format 1 sends the address as given, 0x5C; format 2 sends it shifted right by one, 0x5C
        // >> 1 = 0x2E.
        uint8_t mAddressByte;
        size_t mData;
        size_t mStatus;
    };
    const Case cases[] = {
        {1, 0x12716404, 20, 0x5C, 8, 12},
        {2, 0x22200C, 44, 0x2E, 2, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSetting);
        SetInterface(c.mSetting);
        // Closing makes the next read open the controller again under the new setting, which is
        // why two opens are expected at the end.
        SMBus_Close();
        mProvider.mSent.clear();
        Completes(static_cast<int>(c.mStatus), static_cast<int>(c.mData), 0xA7);
        uint8_t value = 0;
        EXPECT_EQ(SMBus_ReadByteData(0x5C, 0x3E, value, 1), 0u);
        EXPECT_EQ(value, 0xA7);
        ASSERT_EQ(mProvider.mSent.size(), 1u);
        const auto& sent = mProvider.mSent[0];
        EXPECT_EQ(sent.mCode, c.mCode);
        ASSERT_EQ(sent.mRecord.size(), c.mSize);
        EXPECT_EQ(sent.mRecord[0], c.mAddressByte);
        EXPECT_EQ(sent.mRecord[1], 0x3E);
        // The request leaves with status 0x1F, so a driver that never fills it in reads as a
        // failure and not as success.
        EXPECT_EQ(StatusAt(sent.mRecord, c.mStatus), 0x1Fu);
    }
    // With a setting present the controller is opened by its named path, once for each format, and
    // the enumerated "first" is not used.
    EXPECT_EQ(mProvider.mOpened, (std::vector<std::string>{"named", "named"}));
}

TEST_F(SMBusAccess, WithoutASettingTheFirstEnumeratedControllerIsOpenedAndFormatTwoUsed)
{
    mProvider.mInterfaces.clear();
    // Six controllers exceed the four that are kept, so index 3 is the last one available, and
    // names of 300 characters show the cut to 255.
    for (int index = 0; index < 6; ++index)
        mProvider.mInterfaces.push_back({"path" + std::to_string(index), std::string(300, 'n')});
    ASSERT_TRUE(SMBus_Open());
    EXPECT_EQ(mProvider.mOpened, std::vector<std::string>{"path0"});
    EXPECT_STREQ(SMBus_GetDeviceInterface(3).mPath, "path3");
    EXPECT_EQ(std::strlen(SMBus_GetDeviceInterface(0).mName), 255u);
    EXPECT_EQ(SMBus_EnumerateDeviceInterfaces(), 4u);

    uint16_t word = 0;
    Completes(40, 2, 0x34);
    // The word is low byte first: 0x34 at offset 2 and 0x12 at offset 3 give 0x1234.
    mProvider.mReply.push_back({3, 0x12});
    EXPECT_EQ(SMBus_ReadWordData(0x5A, 0x10, word), 0u);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(mProvider.mSent.back().mCode, 0x222014u);
    EXPECT_EQ(mProvider.mSent.back().mRecord[0], 0x2D);
}

TEST_F(SMBusAccess, TheDriversStatusBecomesTheLastError)
{
    struct Case
    {
        uint32_t mStatus;
        uint32_t mError;
    };
    // Known status codes have an error of their own; the last two rows show that other values, the
    // preset 0x1F among them, become ENODEV.
    const Case cases[] = {
        {0, 0},
        {0xC0000002, ENOSYS},
        {0xC000000D, EINVAL},
        {0xC0000010, ENOSYS},
        {0xC000003F, EBADMSG},
        {0xC000009A, ENOMEM},
        {0xC0000182, ENXIO},
        {0xC0000185, EIO},
        {0xC0000210, ETIMEDOUT},
        {0x1F, ENODEV},
        {0x12345678, ENODEV},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStatus);
        mProvider.mReply.clear();
        // The status goes in low byte first: 0xC0000182 is written as 82, 01, 00, C0 at offsets 40
        // to 43, the place it has in format 2.
        for (int byte = 0; byte < 4; ++byte)
            mProvider.mReply.push_back({40 + byte, static_cast<uint8_t>(c.mStatus >> (8 * byte))});
        // The return value tells only success (0) or failure (1); the kind of failure has to be
        // read from the last error.
        EXPECT_EQ(SMBus_WriteByteData(0x5C, 0x44, 0xBD, 1), c.mStatus == 0 ? 0u : 1u);
        EXPECT_EQ(Plt_File::GetLastError(), c.mError);
    }
    // A driver that never writes the status leaves the preset: a general failure.
    mProvider.mReply.clear();
    EXPECT_EQ(SMBus_WriteByteData(0x5C, 0x44, 0xBD, 1), 1u);
    EXPECT_EQ(Plt_File::GetLastError(), uint32_t(ENODEV));
    const auto& record = mProvider.mSent.back().mRecord;
    EXPECT_EQ(record[1], 0x44);
    EXPECT_EQ(record[2], 0xBD);
}

TEST_F(SMBusAccess, AByteOperationWithACountOtherThanOneIsRefusedUnsent)
{
    uint8_t byte = 0;
    // The last error is cleared so that the check at the end can show that a refusal leaves it
    // alone. Here the error code is the return value itself, unlike the 1 of a failed transfer.
    Plt_File::SetLastError(0);
    EXPECT_EQ(SMBus_ReadByteData(0x5C, 0x3E, byte, 2), uint32_t(EINVAL));
    EXPECT_EQ(SMBus_WriteByteData(0x5C, 0x3E, 1, 0), uint32_t(EINVAL));
    EXPECT_EQ(SMBus_ReceiveByte(0x5C, byte, 3), uint32_t(EINVAL));
    EXPECT_EQ(SMBus_SendByte(0x5C, 1, 2), uint32_t(EINVAL));
    EXPECT_TRUE(mProvider.mSent.empty());
    EXPECT_EQ(Plt_File::GetLastError(), 0u);
}

TEST_F(SMBusAccess, ABlockReadReportsTheDriversCountButCopiesAtMost32Bytes)
{
    SetInterface(1);
    // In the block record the count stands at offset 2, the data from offset 3 and the format 1
    // status at offset 36.
    Completes(36, 2, 40);
    // The 33 bytes fill offsets 3 to 35, right up to the status. Byte 32 lands in data[31]; the
    // 33rd would fall outside the caller's array if the reported count of 40 were copied.
    for (int byte = 0; byte < 33; ++byte)
        mProvider.mReply.push_back({3 + byte, static_cast<uint8_t>(byte + 1)});
    uint8_t data[32] = {};
    uint8_t count = 0;
    EXPECT_EQ(SMBus_BlockRead(0x5C, 0x01, data, count), 0u);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(data[31], 32);

    const uint8_t out[40] = {9, 8, 7};
    Completes(36, 0, 0x5C);
    // Only the low byte of the length enters the record: 0x128 becomes 0x28, which is 40, the size
    // of the array passed in.
    EXPECT_EQ(SMBus_BlockWrite(0x5C, 0x02, out, 0x128), 0u);
    const auto& record = mProvider.mSent.back().mRecord;
    EXPECT_EQ(mProvider.mSent.back().mCode, 0x1271641Cu);
    EXPECT_EQ(record[2], 0x28);
    EXPECT_EQ(record[3], 9);
    // The address-only requests are format 2 whatever the setting.
    Completes(40, 0, 0x2E);
    EXPECT_EQ(SMBus_AddressRequestB(0x5C), 0u);
    EXPECT_EQ(mProvider.mSent.back().mCode, 0x222028u);
    EXPECT_EQ(mProvider.mSent.back().mRecord.size(), 44u);
    EXPECT_EQ(mProvider.mSent.back().mRecord[0], 0x2E);
}

TEST_F(SMBusAccess, NoControllerFailsEveryOperationAndTheOpenIsTriedAgain)
{
    mProvider.mInterfaces.clear();
    EXPECT_FALSE(SMBus_Open());
    uint8_t byte = 0;
    // The failed open is not final: the read fails with ENODEV here, and once a controller appears
    // the same process can open it.
    EXPECT_EQ(SMBus_ReadByteData(0x5C, 0x3E, byte, 1), 1u);
    EXPECT_EQ(Plt_File::GetLastError(), uint32_t(ENODEV));
    EXPECT_FALSE(Cmn_FS::GetLastErrorDescription().IsEmpty());
    mProvider.mInterfaces = {{"late", "Late controller"}};
    // The second argument is 1 to attach and 0 to detach. Two attaches and one detach leave one
    // user, so the controller stays open and SMBus_Open does not open it a second time.
    EXPECT_TRUE(SMBus_Attach(nullptr, 1, nullptr));
    EXPECT_TRUE(SMBus_Attach(nullptr, 1, nullptr));
    EXPECT_TRUE(SMBus_Attach(nullptr, 0, nullptr));
    EXPECT_TRUE(SMBus_Open());
    EXPECT_EQ(mProvider.mOpened.size(), 1u);
    EXPECT_TRUE(SMBus_Attach(nullptr, 0, nullptr)); // the last detach closes it
    EXPECT_TRUE(SMBus_Open());
    EXPECT_EQ(mProvider.mOpened.size(), 2u);
}

TEST(SMBusSimulatedBus, ReadsAndWritesReachTheChipAtItsAddressAndAnEmptyAddressFails)
{
    Plt_SimSMBus bus;
    // The chip is placed at 0x2E, which callers address as 0x5C in both formats. Address 0x58
    // stands for 0x2C, where no chip sits, so that read ends in ENXIO.
    Plt_SimSMBusChip& chip = bus.Place(0x2E, Plt_SimSMBusChip::LM85(0x62));
    Plt_SimSMBusProvider provider(bus);
    Plt_SMBusProvider* previous = Plt_SetSMBusProvider(&provider);
    SMBus_Forget();
    for (uint32_t setting : {1u, 2u})
    {
        Cmn_Registry key(HKEY_LOCAL_MACHINE, "Software\\Intel\\I2CDLL");
        ASSERT_TRUE(key.Write("Interface", setting));
        uint8_t value = 0;
        EXPECT_EQ(SMBus_ReadByteData(0x5C, 0x3F, value, 1), 0u);
        EXPECT_EQ(value, 0x62);
        EXPECT_EQ(SMBus_WriteByteData(0x5C, 0x48, 0xBD, 1), 0u);
        EXPECT_EQ(SMBus_ReadByteData(0x58, 0x3F, value, 1), 1u);
        EXPECT_EQ(Plt_File::GetLastError(), uint32_t(ENXIO));
    }
    // Each of the two settings wrote register 0x48 once.
    EXPECT_EQ(chip.Writes().size(), 2u);
    EXPECT_EQ(chip[0x48], 0xBD);
    // The controller is forgotten before the local provider and bus go out of scope.
    SMBus_Forget();
    Plt_SetSMBusProvider(previous);
}
