// Strip records on a data model's console built in its real shared block: what they read and
// change of the console beyond the strip.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/StripRecords/DM_StripLoadContext.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <gtest/gtest.h>

namespace
{
// Each test writes a strip's record into a fresh storage, then either reads it into another strip
// or inspects its bytes. The fixture builds a new console for every test and takes it down in
// reverse order, console before block. The load context carries that console's own configuration
// into the read.
class DM_ServerConsoleStripPersist : public testing::Test
{
protected:
    void SetUp() override
    {
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        ASSERT_NE(mConsole, nullptr);
        mContext.mCurrentConfig = mConsole->mConfiguration.GetValue();
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp fails, so the pointer may be null. The
        // destructor is called explicitly because the console lives in the block's memory, which
        // must still exist then.
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
        EXPECT_EQ(DM_IF_StripPersistConsole::sConsole, nullptr);
    }

    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    DM_StripLoadContext mContext;
};

TEST_F(DM_ServerConsoleStripPersist, MainsLinkFlagsTravelWithTheirStrips)
{
    EXPECT_EQ(DM_IF_StripPersistConsole::sConsole, mConsole->GetStripPersistConsole());
    mConsole->mMainsLinks[0].SetValue(true);
    St_Storage storage;
    DM_StripPersist::Write(mConsole->mStrips.mLCRStrips[0], storage);
    // The record of strip 0 goes into strip 2, so link flag 0 must arrive at index 2, that of the
    // receiving strip.
    DM_StripPersist::Read(mConsole->mStrips.mLCRStrips[2], storage, eStripReadMode_Same, mContext);
    EXPECT_TRUE(mConsole->mMainsLinks[2].GetValue());
}

TEST_F(DM_ServerConsoleStripPersist, SelectButtonModeDecidesWhichSelectionIsStored)
{
    DM_Strip& strip = mConsole->mStrips.mMicLineStrips[0];
    strip.mIsSelected.SetValue(false);
    // The two selections differ, so the stored byte shows its source: 0 from mIsSelected in mode
    // 0, 1 from mSavedSelection in mode 2.
    strip.mSavedSelection = 1;
    for (const int32_t mode : {0, 2})
    {
        mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(mode));
        St_Storage storage;
        DM_StripPersist::Write(strip, storage);
        St_Serial* record = storage.FindElement<St_Serial>("Strip");
        ASSERT_NE(record, nullptr);
        uint8_t bytes[3] = {};
        record->ResetReadPositions();
        ASSERT_TRUE(record->Read(bytes, 3));
        EXPECT_EQ(bytes[2], mode == 0 ? 0 : 1) << mode;
    }
}
} // namespace
