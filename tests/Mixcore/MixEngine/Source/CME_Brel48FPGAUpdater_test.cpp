// The stage hub's firmware updater against a model of the hub: port C's data register drives a
// logic device that takes 4-bit codes (after its 0xD5 start) and turns them into the PROM's serial
// pins (bit 0 clock, bit 1 data in, bit 2 chip select high), and a PROM that answers the commands.
#include "Mixcore/MixEngine/Source/CME_Brel48FPGAUpdater.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Each write to the data register passes through the layers of the model: Write finds the edges,
// LogicBit gathers the bits into codes, Pins applies a code to the PROM's pins, RisingEdge takes
// in or shifts out one bit, and EndCommand carries out a program or erase. The answer comes back
// through mOut, which Read shows as bit 4 of the register.
class Kt_HubProm : public CME_PortCAccess
{
public:
    std::vector<uint8_t> mProm = std::vector<uint8_t>(0x20000, 0xFF);
    uint8_t mIdentity = 16;
    int32_t mFlippedAddress = -1; // a byte that is programmed with bit 0 wrong
    uint32_t mBusyReads = 2;      // status reads that say busy after a program or erase
    // Counts writes to any register, so a test can show that a refused call never reached the
    // port.
    uint32_t mWrites = 0;

    uint32_t Read(uint32_t inAddress) override
    {
        return inAddress == GPIO321::cData ? (mData & ~0x10u) | (mOut ? 0x10u : 0) : 0;
    }
    void Write(uint32_t inAddress, uint32_t inValue) override
    {
        ++mWrites;
        if (inAddress != GPIO321::cData)
            return;
        // Only changes between the old and the new value count. Bit 2 falling starts a transfer
        // and rising ends it; in between, a rising bit 3 clocks in the data on bit 5. A write that
        // drops bit 2 and raises bit 3 together starts the transfer but clocks nothing.
        const uint32_t old = mData;
        mData = inValue;
        if ((old & 0x04) && !(inValue & 0x04))
            mSyncBits = mSync = mCode = mCodeBits = 0; // a transfer starts
        else if (!(old & 0x04) && (inValue & 0x04))
            Pins(0x04); // it ends: the PROM deselected
        else if (!(inValue & 0x04) && !(old & 0x08) && (inValue & 0x08))
            LogicBit((inValue >> 5) & 1);
    }

private:
    void LogicBit(uint32_t inBit)
    {
        // The start byte comes most significant bit first. If it is not 0xD5, the rest of the
        // transfer is ignored until the next one clears mSyncBits.
        if (mSyncBits < 8)
        {
            mSync = (mSync << 1) | inBit;
            ++mSyncBits;
            return;
        }
        if (mSync != 0xD5)
            return;
        // Codes come least significant bit first: the bits 1, 1, 0, 0 make code 3, which is clock
        // high, data 1 and the chip selected.
        mCode |= inBit << mCodeBits;
        if (++mCodeBits == 4)
        {
            Pins(mCode);
            mCode = mCodeBits = 0;
        }
    }
    void Pins(uint32_t inCode)
    {
        const bool clock = inCode & 1;
        const bool deselect = inCode & 4;
        if (deselect)
        {
            // A command takes effect when the chip is deselected, and once only: a second
            // deselecting code finds mSelected already false.
            if (mSelected)
                EndCommand();
            mSelected = false;
        }
        else
        {
            if (!mSelected)
            {
                mSelected = true;
                mCommand = mCommandBits = mAddress = mAddressBits = 0;
                mByte = mByteBits = mOutBits = 0;
                mInput.clear();
            }
            // One PROM bit takes two codes, clock low and then high: 2 then 3 sends a 1, and 0
            // then 1 sends a 0. Repeating a code with the clock high adds no bit.
            if (clock && !mClock)
                RisingEdge((inCode >> 1) & 1);
        }
        mClock = clock;
    }
    void RisingEdge(uint32_t inBit)
    {
        if (mCommandBits < 8)
        {
            mCommand = (mCommand << 1) | inBit;
            ++mCommandBits;
            return;
        }
        // These three commands are followed by 24 address bits, so their data starts at the 33rd
        // edge, while the status command 0x05 answers from the ninth. For 0xAB the address is
        // taken in but does not affect the answer.
        const bool addressed = mCommand == 0x03 || mCommand == 0x02 || mCommand == 0xAB;
        if (addressed && mAddressBits < 24)
        {
            mAddress = (mAddress << 1) | inBit;
            ++mAddressBits;
            return;
        }
        if (mCommand == 0x02) // data bytes come least significant bit first
        {
            mByte |= inBit << mByteBits;
            if (++mByteBits == 8)
            {
                mInput.push_back(static_cast<uint8_t>(mByte));
                mByte = mByteBits = 0;
            }
            return;
        }
        ShiftOut();
    }
    void ShiftOut()
    {
        uint8_t byte = 0;
        bool leastFirst = false;
        switch (mCommand)
        {
        case 0xAB:
            byte = mIdentity;
            break;
        case 0x05:
            byte = mBusy > 0 ? 1 : 0;
            break;
        case 0x03:
            byte = mProm[mAddress % mProm.size()];
            leastFirst = true;
            break;
        default:
            return;
        }
        const uint32_t bit = mOutBits % 8;
        // Memory bytes leave least significant bit first, the same order in which they are
        // programmed, but identity and status leave most significant bit first. Identity 16
        // therefore shows its single 1 on the fourth bit.
        mOut = (byte >> (leastFirst ? bit : 7 - bit)) & 1;
        // After a whole byte the read address moves on, so one read command can stream the entire
        // PROM. The busy count drops per status byte: with mBusyReads at 2, two bytes say busy and
        // the third says ready, even within a single command.
        if (++mOutBits % 8 == 0)
        {
            if (mCommand == 0x03)
                ++mAddress;
            if (mCommand == 0x05 && mBusy > 0)
                --mBusy;
        }
    }
    void EndCommand()
    {
        // Write enable lasts for one program or erase and is used up by it. Without a fresh 0x06
        // before each page, the data would be dropped and the PROM left unchanged.
        if (mCommand == 0x06)
            mWriteEnabled = true;
        else if ((mCommand == 0x02 || mCommand == 0xC7) && mWriteEnabled)
        {
            if (mCommand == 0xC7)
                std::fill(mProm.begin(), mProm.end(), uint8_t{0xFF});
            for (size_t index = 0; index < mInput.size(); ++index)
            {
                const uint32_t address = mAddress + static_cast<uint32_t>(index);
                // Programming can clear bits but not set them, hence the AND; only the erase
                // brings bits back to 1. An erase collects no input bytes, so this loop does not
                // run for it.
                mProm[address] &= mInput[index] ^ (int32_t(address) == mFlippedAddress ? 1 : 0);
            }
            mWriteEnabled = false;
            mBusy = mBusyReads;
        }
    }

    uint32_t mData = 0;
    uint32_t mSync = 0, mSyncBits = 0, mCode = 0, mCodeBits = 0;
    bool mSelected = false, mClock = false, mOut = false, mWriteEnabled = false;
    uint32_t mCommand = 0, mCommandBits = 0, mAddress = 0, mAddressBits = 0;
    uint32_t mByte = 0, mByteBits = 0, mOutBits = 0, mBusy = 0;
    std::vector<uint8_t> mInput;
};

class Kt_Progress : public CME_ProgressCallback
{
public:
    void Progress(const Cmn_String& inMessage) override { mTexts.push_back(inMessage.c_str()); }
    std::vector<std::string> mTexts;
};

class HubUpdater : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        auto prom = std::make_unique<Kt_HubProm>();
        // Kept before ownership moves through the port object into the updater; the pointer stays
        // good as long as mUpdater lives.
        mProm = prom.get();
        mUpdater = std::make_unique<CME_Brel48FPGAUpdater>(
            std::make_unique<GPIO321>(std::move(prom)), mFile.c_str());
    }
    void WriteFirmware(const std::vector<uint8_t>& inBytes)
    {
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(inBytes.data()),
                   static_cast<std::streamsize>(inBytes.size()));
    }
    // A firmware image: a pattern up to inLast, erased bytes after it.
    static std::vector<uint8_t> Firmware(size_t inLast, size_t inSize = 0x20000)
    {
        // inLast is the index of the last pattern byte, not a count. The pattern may itself
        // contain 0xFF, as at index 36 (36 * 7 + 3 = 255), so a new inLast should be checked not
        // to land on such a byte if it is meant to be the last used one.
        std::vector<uint8_t> bytes(inSize, 0xFF);
        for (size_t index = 0; index <= inLast && index < inSize; ++index)
            bytes[index] = static_cast<uint8_t>(index * 7 + 3);
        return bytes;
    }

    const std::string mFile = Kt::HomeFolder() + "/FirmwareBrel48.rpd";
    Kt_HubProm* mProm = nullptr;
    std::unique_ptr<CME_Brel48FPGAUpdater> mUpdater;
    Kt_Progress mProgress;
};
} // namespace

TEST_F(HubUpdater, AnImageIsErasedProgrammedAndVerifiedUpToItsLastUsedPage)
{
    EXPECT_TRUE(mUpdater->FindsProgrammableDevice());
    // Index 5000 is past the pattern, where the file holds 0xFF. Programming could not turn 0x12
    // back into 0xFF, so the comparison below passes only if the PROM was erased.
    mProm->mProm[5000] = 0x12; // erased by the update
    const std::vector<uint8_t> firmware = Firmware(1000);
    WriteFirmware(firmware);
    EXPECT_EQ(std::string(mUpdater->Update(mProgress).c_str()), "");
    EXPECT_TRUE(std::equal(firmware.begin(), firmware.end(), mProm->mProm.begin()));
    EXPECT_EQ(mProgress.mTexts.front(), "Erasing PROM...");
    const std::string log = mMark.Since();
    for (const char* line :
         {"Erasing PROM...", "Programming FPGA...", "Programming Brel48 firmware completed!"})
        EXPECT_EQ(KtLog::Count(log, line), 1u) << line;
}

TEST_F(HubUpdater, ABadFileOrAMissingHubIsRefusedBeforeThePromIsTouched)
{
    struct Case
    {
        const char* mLabel;
        std::vector<uint8_t> mFile; // empty: no file
        uint8_t mIdentity;
        const char* mResult;
    };
    const Case cases[] = {
        {"no file", {}, 16, "could not find Brel48 firmware code file"},
        {"one byte short", Firmware(100, 0x1FFFF), 16, "invalid Brel48 firmware code file"},
        {"one byte long", Firmware(100, 0x20001), 16, "invalid Brel48 firmware code file"},
        {"all erased", std::vector<uint8_t>(0x20000, 0xFF), 16, "empty Brel48 firmware code file"},
        {"no hub answers", Firmware(100), 0xFF, "could not find a Brel48 to update"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Removes the file of the previous case, so the case without a file really has none.
        std::remove(mFile.c_str());
        if (!c.mFile.empty())
            WriteFirmware(c.mFile);
        mProm->mIdentity = c.mIdentity;
        // A marker at the first byte: an erase would make it 0xFF, so finding 0x42 afterwards
        // shows that the refusal came first.
        mProm->mProm[0] = 0x42;
        EXPECT_EQ(std::string(mUpdater->Update(nullptr).c_str()), c.mResult);
        EXPECT_EQ(mProm->mProm[0], 0x42);
    }
}

TEST_F(HubUpdater, ABitThatDoesNotProgramFailsTheVerification)
{
    WriteFirmware(Firmware(600));
    // Byte 300 of the pattern is 300 * 7 + 3 = 2103, or 0x37 in eight bits; the model programs
    // 0x36, and reading it back must expose the difference.
    mProm->mFlippedAddress = 300;
    EXPECT_EQ(std::string(mUpdater->Update(nullptr).c_str()), "could not verify written data");
}

TEST_F(HubUpdater, APageIsWrittenOnlyWholeAtItsStart)
{
    const std::vector<uint8_t> page = Firmware(255, 256);
    // Works without an erase because the fixture's PROM is new and all 0xFF. The page runs from
    // 0x100 to 0x1FF.
    EXPECT_TRUE(mUpdater->WritePageData(0x100, 256, page.data()));
    EXPECT_EQ(mProm->mProm[0x1FF], page[255]);
    const uint32_t writes = mProm->mWrites;
    // 0x180 is 128 bytes into a page, and 257 is one byte more than a page holds. Each call breaks
    // one rule alone, so each logs its own failed condition, and the write count shows that
    // neither reached the port.
    EXPECT_FALSE(mUpdater->WritePageData(0x180, 256, page.data()));
    EXPECT_FALSE(mUpdater->WritePageData(0x200, 257, page.data()));
    EXPECT_EQ(mProm->mWrites, writes);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "(addrStart % cUpdaterPageSize) == 0"), 1u);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "numBytes <= cUpdaterPageSize"), 1u);

    // A PROM that stays busy times the page out.
    mProm->mBusyReads = 1u << 30;
    EXPECT_FALSE(mUpdater->WritePageData(0x300, 256, page.data()));
    EXPECT_EQ(KtLog::Count(mMark.Since(), "Brel48FPGAUpdater Write Page Data timed out."), 1u);
}

TEST_F(HubUpdater, AWholeImageReportsItsProgressAsItGoes)
{
    // The pattern fills all but the last byte, which reaches into the last of the 512 pages, so
    // the programming runs over the whole PROM.
    const std::vector<uint8_t> firmware = Firmware(0x1FFFE);
    WriteFirmware(firmware);
    EXPECT_EQ(std::string(mUpdater->Update(mProgress).c_str()), "");
    EXPECT_TRUE(std::equal(firmware.begin(), firmware.end(), mProm->mProm.begin()));
    const std::regex progress("Brel48 firmware programming [0-9]+% complete"
                              "(, about [0-9]+:[0-9]{2} remaining)?\\.\\.\\.");
    ASSERT_GE(mProgress.mTexts.size(), 2u);
    // Starts at 1 because the first text is the erase message. The time remaining is optional in
    // the pattern, and a text equal to the one before it counts as a failure.
    for (size_t index = 1; index < mProgress.mTexts.size(); ++index)
    {
        EXPECT_TRUE(std::regex_match(mProgress.mTexts[index], progress)) << mProgress.mTexts[index];
        EXPECT_NE(mProgress.mTexts[index], mProgress.mTexts[index - 1]);
    }
}

TEST(HubUpdaterWithoutPort, AnUpdaterWithoutItsPortFindsNothingAndCannotUpdate)
{
    // A null port must lead to an error text and not to a dereference.
    CME_Brel48FPGAUpdater updater(nullptr, "");
    EXPECT_FALSE(updater.FindsProgrammableDevice());
    EXPECT_EQ(std::string(updater.Update(nullptr).c_str()), "unexpected updater error");
}
