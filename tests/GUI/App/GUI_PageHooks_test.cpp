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

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
constexpr int cClientLineMs = 30000;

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
        mClient = std::make_unique<Kt::Child>("kt_dm_client", std::vector<std::string>{"QAT"});
        std::string line;
        while (line != "ready")
            ASSERT_TRUE(mClient->ReadLine(line, cClientLineMs));
    }
    void TearDown() override
    {
        if (mClient)
        {
            mClient->CloseInput();
            mClient->Wait();
        }
        mShell.reset();
        KtGUI::AppWithDataModel::TearDown();
    }

    // The second client's set-value request: the property's ID, kind 1, the value's bytes.
    template <class T> void Set(const DM_Property<T>& inProperty, const T& inValue)
    {
        const uint32_t id = inProperty.GetPropertyID();
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &inValue, sizeof(T));
        char hex[8];
        std::string line = "send ";
        for (uint32_t byte : {id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFFu, 1u})
        {
            std::snprintf(hex, sizeof(hex), "%02x", byte);
            line += hex;
        }
        for (unsigned char byte : bytes)
        {
            std::snprintf(hex, sizeof(hex), "%02x", byte);
            line += hex;
        }
        ASSERT_TRUE(mClient->Write(line + "\n"));
    }
    // Serves until the page has heard inCount hooks in all.
    bool HooksReach(size_t inCount)
    {
        return ServeUntil([&] { return mPage.hooks.size() >= inCount; });
    }

    KtGUI::HookPage mPage;
    std::unique_ptr<RecordingShell> mShell;
    std::unique_ptr<Kt::Child> mClient;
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
    Set(geq.mInCircuit, !geq.mInCircuit.GetValue());
    ASSERT_TRUE(HooksReach(1));
    Set<int32_t>(band, gain);
    ASSERT_TRUE(HooksReach(2));
    EXPECT_EQ(band.GetValue(), gain);
    Set(userActive, !userActive.GetValue());
    ASSERT_TRUE(HooksReach(3));
    Set(geq.mInCircuit, !geq.mInCircuit.GetValue());
    ASSERT_TRUE(HooksReach(4));
    EXPECT_THAT(mPage.Take(), ElementsAre("OnGEQSwitchChanged 3", "OnGEQBandChanged 3 7",
                                          "OnRackSlotChanged 4", "OnGEQSwitchChanged 3"));
}

TEST_F(GUIPageHooks, AChangeOfTheActivePageShowsThatPage)
{
    Set<int32_t>(mConsole->mGUIActivePage, 3);
    ASSERT_TRUE(ServeUntil([&] { return theApp.GetPage(3)->IsShown(); }));
    EXPECT_EQ(theApp.GetActivePageNumber(), 3);
    EXPECT_FALSE(theApp.GetPage(0)->IsShown());
}
