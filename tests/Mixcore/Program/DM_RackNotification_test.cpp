// The rack's reports reach the console's properties: the rack state, each slot's switches, state
// and type number, the effect cards within the console's limits; bad slots and unknown types are
// reported and change nothing else.
#include "Mixcore/Program/DM_RackNotification.h"

#include "Mixcore/FXMgr/FX_DSPCardList.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::HasSubstr;

namespace
{
class DM_RackNotificationTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // Listed in the order declared: Plate is the first type, Hall the second.
        mManager.DeclareEffectType(KtFX::Declaration(0, "Plate", KtFX::Code("Plat")));
        mManager.DeclareEffectType(KtFX::Declaration(1, "Hall", KtFX::Code("Hall")));
        mNotification = std::make_unique<DM_RackNotification>(*mConsole, mManager);
    }
    DM_RackSlot& Slot(int32_t inNth) { return mConsole->mRackSlots[inNth - 1]; }
    static FX_EffectTypeID ID(uint32_t inCode)
    {
        return {KtFX::Code("Kstr"), KtFX::Code("Verb"), inCode};
    }

    FX_Mgr mManager;
    std::unique_ptr<DM_RackNotification> mNotification;
};

TEST_F(DM_RackNotificationTest, SlotReportsSetTheSlotsProperties)
{
    mNotification->RackStateChanged(eFX_RackState_PaliskDied);
    EXPECT_EQ(mConsole->mRackState.GetValue(), eFX_RackState_PaliskDied);

    mNotification->BypassChanged(7, true);
    mNotification->ActiveChanged(7, false);
    mNotification->EffectStateChanged(7, eFX_EffectState_InactiveNotEnoughTDMSlots);
    EXPECT_FALSE(Slot(7).mInCircuit.GetValue());
    EXPECT_FALSE(Slot(7).mUserActive.GetValue());
    EXPECT_EQ(Slot(7).mActiveState.GetValue(), eFX_EffectState_InactiveNotEnoughTDMSlots);
    mNotification->BypassChanged(7, false);
    EXPECT_TRUE(Slot(7).mInCircuit.GetValue());

    const struct
    {
        uint32_t mCode;
        int32_t mNumber;
    } types[] = {{KtFX::Code("Hall"), 2}, {KtFX::Code("Plat"), 1}};
    for (const auto& type : types)
    {
        mNotification->EffectTypeChanged(100, ID(type.mCode));
        EXPECT_EQ(Slot(100).mEffectType.GetValue(), type.mNumber) << type.mNumber;
    }
    mNotification->EffectTypeChanged(100, FX_EffectTypeID{});
    EXPECT_EQ(Slot(100).mEffectType.GetValue(), 0);
}

TEST_F(DM_RackNotificationTest, AnUnknownTypeOrSlotIsReported)
{
    mNotification->EffectTypeChanged(3, ID(KtFX::Code("Hall")));
    mNotification->EffectTypeChanged(3, ID(KtFX::Code("Gone")));
    EXPECT_THAT(mMark.Since(), HasSubstr("nthEffectTypeInFXMgrList>0"));
    EXPECT_EQ(Slot(3).mEffectType.GetValue(), 0);

    for (int32_t slot : {0, 101})
    {
        const KtLog::Mark mark;
        mNotification->BypassChanged(slot, true);
        mNotification->EffectStateChanged(slot, eFX_EffectState_Ready);
        EXPECT_EQ(KtLog::Count(mark.Since(), "inNthRackSlot >= 1"), 2u) << slot;
    }
}

TEST_F(DM_RackNotificationTest, SettingsReportsMarkOnlyTheObservedSlotAndLeaveTheListsAlone)
{
    mConsole->mSelectedRackSlot.SetValue(5);
    const uint32_t counter = mConsole->mChangeCounter;
    mNotification->SettingsChanged(4);
    EXPECT_FALSE(mNotification->ObservedSlotHasSettings());
    mNotification->SettingsChanged(5);
    EXPECT_TRUE(mNotification->ObservedSlotHasSettings());
    EXPECT_EQ(mConsole->mChangeCounter, counter);
    // Another slot observed: the flag was about the old one.
    mConsole->mSelectedRackSlot.SetValue(4);
    EXPECT_FALSE(mNotification->ObservedSlotHasSettings());
}

TEST_F(DM_RackNotificationTest, CardsAreCutToTheConsolesSixCardsOfNineDSPs)
{
    FX_DSPCardList cards;
    for (int c = 0; c < 7; ++c)
    {
        auto card = std::make_unique<FX_Card>();
        card->SetName(("Card " + std::to_string(c + 1)).c_str());
        card->GetDSPList().resize(c == 0 ? 12 : 2);
        cards.push_back(std::move(card));
    }
    FX_DSP& first = cards[0]->GetDSPList()[0];
    first.SetInUse(1);
    first.SetReserved(1);
    first.SetPercent(42);
    first.SetName("A name longer than the thirty-one bytes the console keeps");
    first.SetClientName("Host");

    mNotification->CardListChanged(cards);
    EXPECT_THAT(mMark.Since(), HasSubstr("numberCards <= cMaxNumberFXCards"));
    EXPECT_THAT(mMark.Since(), HasSubstr("numberDSPs <= cMaxNumberFXDSPsPerCard"));
    const DM_FXCards held = mConsole->mFXCards.GetValue();
    EXPECT_EQ(held.mCount, 6);
    EXPECT_STREQ(held.mCards[5].mName, "Card 6");
    EXPECT_EQ(held.mCards[0].mType, 9);
    const DM_FXCardEntry& entry = held.mCards[0].mEntries[0];
    EXPECT_EQ(entry.mSlot, 1);
    EXPECT_EQ(entry.mState, 0);
    EXPECT_EQ(entry.mKind, 1);
    EXPECT_EQ(entry.mEffect, 42);
    EXPECT_EQ(std::string(entry.mName, sizeof(entry.mName)), "A name longer than the thirty-o");
    EXPECT_STREQ(entry.mPreset, "Host");
}
} // namespace
