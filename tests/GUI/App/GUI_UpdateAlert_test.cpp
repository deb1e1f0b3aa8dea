// The software update alert over updaters of the test's own: files in the test's home that it may
// remove, a finder that counts its searches and a runner that records what it would run.
#include "GUI/App/GUI_UpdateAlert.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The alert's two callbacks work on these members: a search copies out what mFound holds at that
// moment, so a test can change the offer between searches, while mSearches and mRuns keep what the
// alert did.
class GUI_UpdateAlertTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
    }
    void TearDown() override
    {
        // The tests never delete their alerts, and the alerts' callbacks capture this fixture, so
        // they have to go while it still exists.
        GUI_Alert::DestroyAll();
        KtLog::ReportTest<>::TearDown();
    }
    // An updater whose file exists.
    LS_Updater Updater(const std::string& inName)
    {
        LS_Updater updater;
        updater.mPath = (Kt::HomeFolder() + "/" + inName + ".bat").c_str();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the alert can look for it. Updater("one") leaves one.bat holding "rem one".
        std::ofstream(updater.mPath.c_str()) << "rem " << inName << "\n";
        updater.mTitle = (inName + " title").c_str();
        updater.mDescription = (inName + " text").c_str();
        updater.mButton = ("Install " + inName).c_str();
        return updater;
    }
    GUI_UpdateAlert* MakeAlert()
    {
        return new GUI_UpdateAlert(
            [this](std::vector<LS_Updater>& outUpdaters)
            {
                ++mSearches;
                // The alert gets a copy, so it keeps its own list when the test changes mFound
                // later.
                outUpdaters = mFound;
                // An empty list is reported as a failed search, which leads to the "No Update
                // Found" text.
                return !outUpdaters.empty();
            },
            [this](const Cmn_String& inPath)
            {
                mRuns.push_back(inPath.c_str());
                return true;
            });
    }

    std::vector<LS_Updater> mFound;
    int32_t mSearches = 0;
    std::vector<std::string> mRuns;
};
} // namespace

TEST_F(GUI_UpdateAlertTest, OneUpdaterIsOfferedWithoutNextAndItsButtonRunsIt)
{
    mFound = {Updater("one")};
    GUI_UpdateAlert* alert = MakeAlert();
    alert->SearchForUpdates();
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "one title");
    EXPECT_STREQ(alert->GetText().c_str(), "one text");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Install one");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
    EXPECT_STREQ(alert->GetFarLeftButton().c_str(), "Cancel");
    alert->OnRightButton();
    EXPECT_THAT(mRuns, ElementsAre(mFound[0].mPath.c_str()));
    EXPECT_FALSE(alert->IsOpen());
}

TEST_F(GUI_UpdateAlertTest, NextSkipsAnUpdaterWhoseFileIsGoneAndSearchesAgainAfterTheLast)
{
    mFound = {Updater("first"), Updater("second"), Updater("third")};
    GUI_UpdateAlert* alert = MakeAlert();
    alert->SearchForUpdates();
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "Next");
    // Only the file goes; the entry stays in the list the alert already holds, so the alert has to
    // look at the disk when Next is pressed.
    std::filesystem::remove(mFound[1].mPath.c_str());
    alert->OnLeftButton();
    EXPECT_STREQ(alert->GetTitle().c_str(), "third title");
    EXPECT_EQ(mSearches, 1);
    // The third updater ends the list, so this press searches anew. The finder hands over the same
    // three entries, and the first still has its file.
    alert->OnLeftButton();
    EXPECT_EQ(mSearches, 2);
    EXPECT_STREQ(alert->GetTitle().c_str(), "first title");
}

TEST_F(GUI_UpdateAlertTest, NothingFoundOffersTryAgainWhichSearchesAgain)
{
    GUI_UpdateAlert* alert = MakeAlert();
    alert->SearchForUpdates();
    EXPECT_STREQ(alert->GetTitle().c_str(), "No Update Found");
    EXPECT_STREQ(alert->GetText().c_str(), "No update could be found.\n\nPlease make sure that the "
                                           "appropriate media is inserted and try again.");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Try Again");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
    // The next search finds this updater. The right button then stands for "Try Again", so the
    // press must search and run nothing.
    mFound = {Updater("late")};
    alert->OnRightButton();
    EXPECT_EQ(mSearches, 2);
    EXPECT_STREQ(alert->GetTitle().c_str(), "late title");
    EXPECT_THAT(mRuns, IsEmpty());
}

TEST_F(GUI_UpdateAlertTest, AnUpdaterGoneBeforeItsButtonIsPressedIsReportedUnavailable)
{
    mFound = {Updater("gone")};
    GUI_UpdateAlert* alert = MakeAlert();
    alert->SearchForUpdates();
    // The file goes after the offer is shown, so the press itself has to notice the loss.
    std::filesystem::remove(mFound[0].mPath.c_str());
    alert->OnRightButton();
    EXPECT_THAT(mRuns, IsEmpty());
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "Update No Longer Available");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "Try Again");
}

TEST_F(GUI_UpdateAlertTest, ARequestOutsideTestModeAndConfigModeDoesNothing)
{
    // The count is compared with its earlier value, so the test does not depend on there being no
    // alerts.
    const size_t alerts = GUI_Alert::GetAllAlerts().size();
    GUI_UpdateAlert::OnUpdateRequest(false);
    EXPECT_EQ(GUI_Alert::GetAllAlerts().size(), alerts);
}
