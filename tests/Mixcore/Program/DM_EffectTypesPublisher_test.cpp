// The catalogue as the clients read it from the "Effect Types" block: each record's bytes at
// their offsets, the stem formats the block cannot tell, a missing type, and the 1,000 limit; a
// change of the catalogue published into the console's block under its lock, or reported when
// there is no catalogue or no console.
#include "Mixcore/Program/DM_EffectTypesPublisher.h"

#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A catalogue of the given types; a null entry is a type the catalogue cannot give.
class Catalogue : public FX_IF_Mgr
{
public:
    FX_IF_RackTypeUser* GetRack() const override { return nullptr; }
    int32_t GetNumberEffectTypes() const override { return static_cast<int32_t>(mTypes.size()); }
    const FX_IF_EffectType* GetNthEffectType(int32_t inN) const override
    {
        mReadUnlocked |= DM_SharedConsole::GetConsole() != nullptr &&
                         !DM_SharedConsole::GetConsole()->IsEffectTypesLocked();
        return mTypes[static_cast<size_t>(inN - 1)].get();
    }
    bool PurgeUnusedEffectTypes() override { return false; }
    bool RemoveUnavailableEffectTypes() override { return false; }
    void Save(St_Storage&) const override {}
    void Restore(St_Storage&) override {}
    int32_t GetEffectTypeNumber(const FX_EffectTypeID&) const override { return 0; }
    FX_IF_MgrNotification* SetNotification(FX_IF_MgrNotification*) override { return nullptr; }

    std::vector<std::unique_ptr<FX_EffectType>> mTypes;
    // A type read while a console's block was not locked.
    mutable bool mReadUnlocked = false;
};

std::unique_ptr<FX_EffectType> Type(const char* inName, int32_t inOutputStem)
{
    auto type = std::make_unique<FX_EffectType>();
    type->SetName(inName);
    type->SetProductName("A product name longer than thirty-one characters");
    type->SetID({0x4B737472, 0x56657262, 0x54797031});
    type->SetChannels(2, 6, 2, inOutputStem);
    type->SetCategories(0x21);
    type->SetDelay(64);
    type->SetSupportsSideChain(true);
    type->SetExtraInfo(3, 4, 5);
    type->SetPaliskReference(7);
    return type;
}

template <class T>
T RecordField(const DM_EffectTypesBlock& inBlock, int32_t inRecord, size_t inOffset)
{
    T value;
    std::memcpy(&value,
                reinterpret_cast<const uint8_t*>(&inBlock) + 4 + 108 * size_t(inRecord) + inOffset,
                sizeof(T));
    return value;
}

TEST(DM_EffectTypesPublisher, EachTypeLandsAtItsOffsetsAndUntellableStemsAreMinusOne)
{
    Catalogue catalogue;
    catalogue.mTypes.push_back(Type("Hall", 12));
    catalogue.mTypes.push_back(nullptr);
    auto block = std::make_unique<DM_EffectTypesBlock>();
    std::memset(static_cast<void*>(block.get()), 0xEE, sizeof(DM_EffectTypesBlock));

    KtLog::Mark mark;
    DM_FillEffectTypesBlock(*block, catalogue);
    EXPECT_EQ(block->mCount, 2u);
    EXPECT_EQ(RecordField<uint32_t>(*block, 0, 0), 0x4B737472u);
    EXPECT_EQ(RecordField<uint32_t>(*block, 0, 8), 0x54797031u);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 12), 1); // available
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 16), 2);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 20), 6);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 24), 2);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 28), -1);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 32), 0x21);
    EXPECT_EQ(RecordField<int32_t>(*block, 0, 36), 64);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->mRecords[0].mName), "Hall");
    EXPECT_EQ(std::string(block->mRecords[0].mSecondName, 31),
              std::string("A product name longer than thirty-one characters", 31));
    // Read back as text: the full second name field has no zero and stops at the field's end.
    EXPECT_STREQ(block->mRecords[0].GetName().c_str(), "Hall");
    EXPECT_EQ(std::string(block->mRecords[0].GetSecondName().c_str()),
              std::string("A product name longer than thirty-one characters", 31));
    const uint8_t flags[6] = {1, 3, 4, 5, 0, 0xEE};
    EXPECT_EQ(0, std::memcmp(block->mRecords[0].mFlags, flags, sizeof(flags)));

    // The missing type: zero but its availability word; its stem formats are not written.
    EXPECT_EQ(KtLog::Count(mark.Since(), "type != 0"), 1u);
    EXPECT_EQ(RecordField<int32_t>(*block, 1, 12), 1);
    EXPECT_EQ(RecordField<int32_t>(*block, 1, 20), 0);
    EXPECT_EQ(RecordField<uint32_t>(*block, 1, 24), 0xEEEEEEEEu);
    EXPECT_EQ(block->mRecords[1].mName[0], 0);
}

TEST(DM_EffectTypesPublisher, MoreThanAThousandTypesAreCutToTheBlock)
{
    Catalogue catalogue;
    for (int i = 0; i < 1001; ++i)
        catalogue.mTypes.push_back(Type("T", 2));
    auto block = std::make_unique<DM_EffectTypesBlock>();
    KtLog::Mark mark;
    DM_FillEffectTypesBlock(*block, catalogue);
    EXPECT_EQ(block->mCount, 1000u);
    EXPECT_EQ(KtLog::Count(mark.Since(), "numberEffects <= cDM_MaxNumberEffectTypes"), 1u);
}

// The published catalogue, gFXMgr for the test's length.
class PublishedCatalogue : public ::testing::Test
{
protected:
    PublishedCatalogue() : mSaved(gFXMgr)
    {
        mCatalogue.mTypes.push_back(Type("Plate", 2));
        mCatalogue.mTypes.push_back(Type("Echo", 2));
        gFXMgr = &mCatalogue;
    }
    ~PublishedCatalogue() override { gFXMgr = mSaved; }

    Catalogue mCatalogue;
    FX_IF_Mgr* mSaved;
    DM_EffectTypesPublisher mPublisher;
};

TEST_F(PublishedCatalogue, AChangeFillsTheConsolesBlockUnderItsLockAndIsTraced)
{
    DM_SharedConsole console(nullptr);
    KtLog::Mark mark;
    mPublisher.EffectTypesChanged();
    const DM_EffectTypesBlock& block = *console.GetEffectTypesBlock();
    EXPECT_EQ(block.mCount, 2u);
    EXPECT_STREQ(block.mRecords[1].mName, "Echo");
    EXPECT_FALSE(mCatalogue.mReadUnlocked);
    EXPECT_FALSE(console.IsEffectTypesLocked()) << "released after filling";
    EXPECT_EQ(KtLog::Count(mark.Since(), "EffectTypes list has changed"), 1u);
}

TEST_F(PublishedCatalogue, WithoutACatalogueOrAConsoleTheChangeIsReportedAndNothingWritten)
{
    const char* const kReport = "gFXMgr != 0 && mEffectTypesSharedMem != 0";
    {
        KtLog::Mark mark;
        mPublisher.EffectTypesChanged();
        EXPECT_EQ(KtLog::Count(mark.Since(), kReport), 1u) << "no console";
    }
    DM_SharedConsole console(nullptr);
    gFXMgr = nullptr;
    KtLog::Mark mark;
    mPublisher.EffectTypesChanged();
    EXPECT_EQ(KtLog::Count(mark.Since(), kReport), 1u) << "no catalogue";
    EXPECT_EQ(console.GetEffectTypesBlock()->mCount, 0u);
}
} // namespace
