// The rack's reports reach the console's properties and the clients: the rack state, each slot's
// switches, state and type number, the effect cards within the console's limits, a plug-in's new
// settings as a change of the show; a slot's new type or state asks the tick for an availability
// update. Bad slots, unknown types and reports without a console are reported and change nothing
// else.
#include "Mixcore/Program/DM_RackNotification.h"

#include "Mixcore/FXMgr/FX_DSPCardList.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using testing::HasSubstr;

namespace
{
class DM_RackNotificationTest : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Kt::InstalledConsole::SetUp();
        // Listed in the order declared: Plate is the first type, Hall the second.
        mManager.DeclareEffectType(KtFX::Declaration(0, "Plate", KtFX::Code("Plat")));
        mManager.DeclareEffectType(KtFX::Declaration(1, "Hall", KtFX::Code("Hall")));
        mNotification = std::make_unique<DM_RackNotification>(mManager);
        gEffectRefreshPending = false;
        TakeReports();
    }
    void TearDown() override
    {
        gEffectRefreshPending = false;
        gFXRack = nullptr;
        gFXMgr = nullptr;
        Kt::InstalledConsole::TearDown();
    }
    DM_RackSlot& Slot(int32_t inNth) { return mConsole->mRackSlots[inNth - 1]; }
    static FX_EffectTypeID ID(uint32_t inCode)
    {
        return {KtFX::Code("Kstr"), KtFX::Code("Verb"), inCode};
    }

    FX_Mgr mManager;
    std::unique_ptr<DM_RackNotification> mNotification;
};

// Each report, in turn on one console: the property it changes, the value it leaves, and whether
// the tick is asked for an availability update. Every change reaches the clients once.
TEST_F(DM_RackNotificationTest, EachReportSetsItsPropertyAndTellsTheClients)
{
    struct Row
    {
        const char* mReport;
        std::function<void(DM_RackNotification&)> mSend;
        std::function<DM_PropertyBase&()> mProperty;
        std::function<int64_t()> mValue;
        int64_t mExpected;
        bool mRefresh;
    };
    auto& c = *mConsole;
    const Row rows[] = {
        {"rack state", [](auto& n) { n.RackStateChanged(eFX_RackState_PaliskDied); },
         [&]() -> DM_PropertyBase& { return c.mRackState; },
         [&] { return int64_t{c.mRackState.GetValue()}; }, eFX_RackState_PaliskDied, false},
        {"bypassed", [](auto& n) { n.BypassChanged(7, true); },
         [&]() -> DM_PropertyBase& { return Slot(7).mInCircuit; },
         [&] { return int64_t{Slot(7).mInCircuit.GetValue()}; }, 0, false},
        {"in circuit", [](auto& n) { n.BypassChanged(7, false); },
         [&]() -> DM_PropertyBase& { return Slot(7).mInCircuit; },
         [&] { return int64_t{Slot(7).mInCircuit.GetValue()}; }, 1, false},
        {"user active", [](auto& n) { n.ActiveChanged(7, false); },
         [&]() -> DM_PropertyBase& { return Slot(7).mUserActive; },
         [&] { return int64_t{Slot(7).mUserActive.GetValue()}; }, 0, false},
        {"user active again", [](auto& n) { n.ActiveChanged(7, true); },
         [&]() -> DM_PropertyBase& { return Slot(7).mUserActive; },
         [&] { return int64_t{Slot(7).mUserActive.GetValue()}; }, 1, false},
        {"state",
         [](auto& n) { n.EffectStateChanged(7, eFX_EffectState_InactiveNotEnoughTDMSlots); },
         [&]() -> DM_PropertyBase& { return Slot(7).mActiveState; },
         [&] { return int64_t{Slot(7).mActiveState.GetValue()}; },
         eFX_EffectState_InactiveNotEnoughTDMSlots, true},
        {"second type", [](auto& n) { n.EffectTypeChanged(100, ID(KtFX::Code("Hall"))); },
         [&]() -> DM_PropertyBase& { return Slot(100).mEffectType; },
         [&] { return int64_t{Slot(100).mEffectType.GetValue()}; }, 2, true},
        {"first type", [](auto& n) { n.EffectTypeChanged(100, ID(KtFX::Code("Plat"))); },
         [&]() -> DM_PropertyBase& { return Slot(100).mEffectType; },
         [&] { return int64_t{Slot(100).mEffectType.GetValue()}; }, 1, true},
        {"emptied", [](auto& n) { n.EffectTypeChanged(100, FX_EffectTypeID{}); },
         [&]() -> DM_PropertyBase& { return Slot(100).mEffectType; },
         [&] { return int64_t{Slot(100).mEffectType.GetValue()}; }, 0, true},
    };
    for (const Row& row : rows)
    {
        gEffectRefreshPending = false;
        Published();
        row.mSend(*mNotification);
        EXPECT_EQ(row.mValue(), row.mExpected) << row.mReport;
        EXPECT_EQ(Count(Published(), row.mProperty()), 1) << row.mReport;
        EXPECT_EQ(gEffectRefreshPending.load(), row.mRefresh) << row.mReport;
    }
    EXPECT_EQ(TakeReports(), "");
}

// A type the catalogue does not list is requested as none through the type's behaviour: in
// configuration mode the slot leaves its patch and side chain and the rack is told to empty it.
TEST_F(DM_RackNotificationTest, AnUnlistedTypeIsRequestedAsNoneAndTheSlotLeavesItsPatch)
{
    gFXMgr = &mManager;
    Kt_FakeRack rack;
    gFXRack = &rack;
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    DM_EffectPatch insert;
    insert.InitAsInsert(Channel(8).GetStripType(), 0);
    ASSERT_TRUE(Slot(3).mEffectPatch.RequestSetValue(insert));
    DM_ExternalSource source;
    source.InitFromStrip(Channel(1).GetStripType().mValue, true, 0);
    Slot(3).mExternalSource.SetValue(source);
    mNotification->EffectTypeChanged(3, ID(KtFX::Code("Hall")));
    gEffectRefreshPending = false;

    mNotification->EffectTypeChanged(3, ID(KtFX::Code("Gone")));
    EXPECT_THAT(TakeReports(), HasSubstr("nthEffectTypeInFXMgrList>0"));
    EXPECT_EQ(rack.mTypes[3], FX_EffectTypeID{});
    EXPECT_EQ(Slot(3).mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_TRUE(Slot(3).mExternalSource.GetValue().IsNone());
    EXPECT_TRUE(gEffectRefreshPending);
}

// The host's answers to the effect pages' requests do not outlive the rack state they were asked
// in: a state change clears the pages' busy counter.
TEST_F(DM_RackNotificationTest, ARackStateChangeClearsTheEffectPagesBusyCounter)
{
    DM_EffectPagesBusy(*mConsole).SetValue(3);
    mNotification->RackStateChanged(eFX_RackState_PaliskDied);
    EXPECT_EQ(DM_EffectPagesBusy(*mConsole).GetValue(), 0);
}

TEST_F(DM_RackNotificationTest, ASlotOutOfRangeIsReportedAndChangesNothing)
{
    const uint32_t counter = mConsole->mChangeCounter;
    for (int32_t slot : {0, 101})
    {
        const KtLog::Mark mark;
        mNotification->BypassChanged(slot, true);
        mNotification->ActiveChanged(slot, false);
        mNotification->EffectTypeChanged(slot, ID(KtFX::Code("Hall")));
        mNotification->EffectStateChanged(slot, eFX_EffectState_Ready);
        mNotification->SettingsChanged(slot);
        EXPECT_EQ(KtLog::Count(mark.Since(), "inNthRackSlot >= 1"), 5u) << slot;
    }
    EXPECT_EQ(mConsole->mChangeCounter, counter);
    EXPECT_TRUE(Published().empty());
    EXPECT_FALSE(gEffectRefreshPending);
}

// Before the console is built (and after it is gone) the rack may still report: each report says
// there is no console and does nothing.
TEST_F(DM_RackNotificationTest, AReportWithoutAConsoleIsReportedAndDoesNothing)
{
    mConsole->~DM_ServerConsole();
    mConsole = nullptr;
    const KtLog::Mark mark;
    mNotification->RackStateChanged(eFX_RackState_PaliskDied);
    mNotification->BypassChanged(7, true);
    mNotification->EffectTypeChanged(7, ID(KtFX::Code("Hall")));
    mNotification->EffectStateChanged(7, eFX_EffectState_Ready);
    mNotification->SettingsChanged(7);
    mNotification->CardListChanged(FX_DSPCardList{});
    mNotification->TargetValueReceived(3);
    EXPECT_EQ(KtLog::Count(mark.Since(), "gConsole!=NULL"), 7u);
    EXPECT_FALSE(gEffectRefreshPending);
}

// A plug-in's new settings always count as a change of the show (the auto-saver's count); only
// for the slot on display does the plug-in window flag follow whether the host's window shows
// that slot's plug-in. Without a rack to ask, the flag is left and the missing rack reported.
TEST_F(DM_RackNotificationTest, SettingsCountAsAChangeAndTheDisplayedSlotsWindowFollowsTheHost)
{
    struct Row
    {
        const char* mCase;
        int32_t mDisplayed;
        int32_t mWindowSlot; // the slot whose plug-in the host's window shows; -1: no rack
        bool mFlagBefore;
        bool mFlagAfter;
    };
    const Row rows[] = {
        {"window opened by the host", 5, 5, false, true},
        {"window closed by the host", 5, 0, true, false},
        {"window shows another plug-in", 5, 4, true, false},
        {"window already shown", 5, 5, true, true},
        {"another slot on display", 4, 5, false, false},
        {"no slot on display", 0, 5, false, false},
        {"no rack", 5, -1, true, true},
    };
    Kt_FakeRack rack;
    DM_Property<bool>& flag = DM_RackPlugInWindowIsShowing(*mConsole);
    for (const Row& row : rows)
    {
        gFXRack = row.mWindowSlot < 0 ? nullptr : &rack;
        rack.mPlugInWindowSlot = row.mWindowSlot;
        rack.mPlugInWindowShown = !row.mFlagAfter;
        mConsole->mSelectedRackSlot.SetValue(row.mDisplayed);
        flag.SetValue(row.mFlagBefore);
        Published();
        const KtLog::Mark mark;
        const uint32_t counter = mConsole->mChangeCounter;
        mNotification->SettingsChanged(5);
        EXPECT_EQ(mConsole->mChangeCounter, counter + 1) << row.mCase;
        EXPECT_EQ(flag.GetValue(), row.mFlagAfter) << row.mCase;
        EXPECT_EQ(Count(Published(), flag), row.mFlagAfter != row.mFlagBefore ? 1 : 0) << row.mCase;
        EXPECT_EQ(KtLog::Count(mark.Since(), "gFXRack"), row.mWindowSlot < 0 ? 1u : 0u)
            << row.mCase;
        // The flag mirrors the host: the host is not asked to show or hide its window again.
        EXPECT_EQ(rack.mPlugInWindowShown, !row.mFlagAfter) << row.mCase;
    }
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
