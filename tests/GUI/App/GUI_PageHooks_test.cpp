// Console changes reach the page on screen: the GUI's application runs in this process against a
// running Mixcore, and a second client of the data model (its own process) changes watched
// members. The page on screen (a recording page that the test's shell puts there) receives the
// hook once per change, with the value the data model holds; a change of the active page shows
// that page.
#include "GUI/App/GUI_AppShell.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "tests/GUI/App/Kt_AppWithDataModel.h"
#include "tests/GUI/Kt_HookPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
// The application's shell, with the test's recording page as the page on screen.
class RecordingShell : public GUI_AppShell
{
public:
    RecordingShell(DM_SharedConsole& inConsole, CGUIPage& inPage)
        : GUI_AppShell(theApp, inConsole), mPage(inPage)
    {
    }
    CGUIPage* GetPageOnScreen() const override { return &mPage; }

private:
    CGUIPage& mPage;
};

class GUIPageHooks : public KtGUI::AppWithDataModel
{
protected:
    void SetUp() override
    {
        KtGUI::AppWithDataModel::SetUp();
        if (HasFatalFailure())
            return;
        mShell = std::make_unique<RecordingShell>(*mConsole, mPage);
        StartSecondClient();
        ASSERT_NO_FATAL_FAILURE(UntilTheStartUpsChangesAreHeard());
    }
    // A fresh home's units layout is reset at start, and the fader banking it changes is updated
    // after a delay that may end after the sync: the page then hears the bank-shown flags
    // ("OnInputSwitchChanged 4 0" and on) inside a test's window. Once the delay is over the
    // update is done, and a change the second client asks for after it is heard after all of the
    // update's hooks: the data model notifies each client in order.
    void UntilTheStartUpsChangesAreHeard()
    {
        ASSERT_TRUE(
            ServeUntil([&] { return mConsole->GetImageValue(mConsole->mBankingWord) == 0; }))
            << "the start-up's banking update did not come";
        SetBySecondClient(mConsole->mRackColumnNames[0], DM_Name<31>("Start-up heard"));
        ASSERT_TRUE(ServeUntil(
            [&] { return !mPage.hooks.empty() && mPage.hooks.back() == "OnRackColumnChanged 0"; }))
            << "the marker's hook did not come";
        mPage.Take();
    }
    void TearDown() override
    {
        mShell.reset();
        KtGUI::AppWithDataModel::TearDown();
    }
    // Serves until the page has heard inCount hooks in all.
    bool HooksReach(size_t inCount)
    {
        return ServeUntil([&] { return mPage.hooks.size() >= inCount; });
    }

    KtGUI::HookPage mPage;
    std::unique_ptr<RecordingShell> mShell;
};
} // namespace

TEST_F(GUIPageHooks, EachChangeOfAWatchedMemberCallsThePagesHookOnceWithTheDataModelsValue)
{
    DM_31BandEQ& geq = mConsole->m31BandEQs[2];
    DM_Control& band = geq.mBandGains[6];
    DM_Property<bool>& userActive = mConsole->mRackSlots[4].mUserActive;
    const int32_t gain = band.mMinimum;

    // One change at a time, each awaited: the data model keeps one plain notification per
    // property in flight, so that changes sent together may reach the GUI as one.
    SetBySecondClient(geq.mInCircuit, !geq.mInCircuit.GetValue());
    ASSERT_TRUE(HooksReach(1));
    SetBySecondClient<int32_t>(band, gain);
    ASSERT_TRUE(HooksReach(2));
    EXPECT_EQ(band.GetValue(), gain);
    SetBySecondClient(userActive, !userActive.GetValue());
    ASSERT_TRUE(HooksReach(3));
    SetBySecondClient(geq.mInCircuit, !geq.mInCircuit.GetValue());
    ASSERT_TRUE(HooksReach(4));
    EXPECT_THAT(mPage.Take(), ElementsAre("OnGEQSwitchChanged 3", "OnGEQBandChanged 3 7",
                                          "OnRackSlotChanged 4", "OnGEQSwitchChanged 3"));
}

TEST_F(GUIPageHooks, StripsMixInputsStageInputsAndRackColumnsReachThePageWithTheirValues)
{
    DM_AuxMasterStrip& aux = mConsole->mStrips.mAuxStrips[1];
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[2];
    const std::string auxType = std::to_string(aux.GetStripType().mValue);
    const std::string matrixType = std::to_string(matrix.GetStripType().mValue);
    struct Change
    {
        std::function<void()> mSend;
        // The hooks, read once they came: the values are the data model's.
        std::function<std::vector<std::string>()> mHooks;
    };
    const Change changes[] = {
        {[&] { SetBySecondClient<int32_t>(aux.mSWInsert[2], 7); },
         [&]
         {
             return std::vector<std::string>{
                 "OnStripInsertChanged " + auxType + " " +
                 std::to_string(mConsole->GetImageValue(aux.mSWInsert[2]))};
         }},
        // The strip takes its graphic EQ, which the data model switches in circuit on the way.
        {[&] { SetBySecondClient(aux.m31BandEQsAssigned, DM_31BandEQsAssigned{0x50006}); },
         [&]
         {
             const int32_t taken = aux.m31BandEQsAssigned.GetValue().GetLeftSideEQNum();
             return std::vector<std::string>{"OnGEQSwitchChanged " + std::to_string(taken),
                                             "OnOutputStripViewChanged " + auxType};
         }},
        // A mix input's source is also a control of its strip.
        {[&] { SetBySecondClient<int32_t>(matrix.mSends[5].mSource, 20); },
         [&]
         {
             return std::vector<std::string>{
                 "OnMixInputChanged 1 2 5 " +
                     std::to_string(mConsole->GetImageValue(matrix.mSends[5].mSource)),
                 "OnStripLevelChanged " + matrixType + " 99"};
         }},
        {[&] { SetBySecondClient(mConsole->mPads[10], !mConsole->mPads[10].GetValue()); },
         [&]
         {
             return std::vector<std::string>{"OnInputSwitchChanged 0 11"};
         }},
        {[&] { SetBySecondClient(mConsole->mRackColumnNames[1], DM_Name<31>("Delays")); },
         [&]
         {
             return std::vector<std::string>{"OnRackColumnChanged 1"};
         }},
    };
    size_t count = 0;
    for (const Change& change : changes)
    {
        change.mSend();
        const size_t before = count;
        count += change.mHooks().size();
        ASSERT_TRUE(HooksReach(count));
        EXPECT_EQ(std::vector<std::string>(mPage.hooks.begin() + static_cast<ptrdiff_t>(before),
                                           mPage.hooks.end()),
                  change.mHooks());
    }
}

TEST_F(GUIPageHooks, AChangeOfTheActivePageShowsThatPage)
{
    SetBySecondClient<int32_t>(mConsole->mGUIActivePage, 3);
    ASSERT_TRUE(ServeUntil([&] { return theApp.GetPage(3)->IsShown(); }));
    EXPECT_EQ(theApp.GetActivePageNumber(), 3);
    EXPECT_FALSE(theApp.GetPage(0)->IsShown());
}
