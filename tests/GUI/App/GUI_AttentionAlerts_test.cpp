// The personal-monitor attention alerts, the A-Net test-mode alerts and the footer watchers on a
// data model's console in its block: the texts they build, the requests their buttons send (kept by
// a recording writer) and the footer messages they show (kept by the test's shell).
#include "GUI/App/GUI_AttentionAlerts.h"
#include "GUI/App/GUI_FooterWatchers.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "tests/GUI/App/Kt_AlertSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using KtGUI::RequestBytes;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Drives alerts and footer watchers by setting console properties or sending text messages, then
// checks the titles, texts, buttons, state and requests that result. Requests land in mWriter and
// footer texts in mShell, and taking from either one empties it, so each expectation covers only
// what happened since the last take. The shell is in place from the fixture's construction, while
// the writer is set in SetUp, before a test body builds its alerts. Tests create alerts with a
// bare new and leave them to TearDown.
class FooterShell : public GUI_Shell
{
public:
    FooterShell() { GUI_Shell::Install(this); }
    // Clears the installed pointer so that it does not outlive this object.
    ~FooterShell() override { GUI_Shell::Install(nullptr); }
    void SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime) override
    {
        // Keeps the priority in front of the text, so priority 2 with "Card missing" is stored as
        // "2 Card missing"; the time is dropped and cannot be checked here.
        messages.push_back(std::to_string(inPriority) + " " + inText.c_str());
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }
    std::vector<std::string> messages;
};

class GUI_AttentionAlertsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        // The base goes first because the test bodies rely on its console. The writer must be set
        // before an A-Net alert is built, since its constructor already sends a request.
        Kt::ConsoleInBlock::SetUp();
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    void TearDown() override
    {
        // Alerts were built on the console, so they go before the base TearDown. The writer
        // pointer is then cleared because mWriter dies with the fixture.
        GUI_Alert::DestroyAll();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Output cards inFirst and inFirst + 1 of stage rack 1 as one double-width A-Net output.
    void DoubleWidthOutput(int32_t inFirst)
    {
        // The pair is told by its card types: the first card gets one type and the next card the
        // other. Each card's slot number equals its index, so inFirst 2 gives slots 2 and 3.
        mConsole->mStageOutputCards[inFirst].SetValue(eStageIOCard_ANetOutput);
        mConsole->mStageOutputCards[inFirst + 1].SetValue(eStageIOCard_ANetOutput2);
        for (int32_t card : {inFirst, inFirst + 1})
            mConsole->mStageOutputCardLocations[card].SetValue(SStageIOCardLocation{1, card});
    }
    static std::string Slots(int32_t inFirst, int32_t inSecond)
    {
        return std::string("Stage Rack 1 slots ") +
               DM_PatchBayIO::GetStageCardSlotLetter(false, inFirst) + " & " +
               DM_PatchBayIO::GetStageCardSlotLetter(false, inSecond);
    }

    Kt::Kt_RecordingWriter mWriter;
    FooterShell mShell;
};
} // namespace

TEST_F(GUI_AttentionAlertsTest, AnAttentionAlertNamesItsMixAndFollowsTheNameAtOnce)
{
    // The index counts from zero, so 2 reads as controller 3. Without a name, the title falls back
    // to that number.
    auto* alert = new GUI_ZKAttentionAlert(*mConsole, 2);
    EXPECT_STREQ(alert->GetTitle().c_str(), "ZK 3 Requests Attention");
    EXPECT_STREQ(alert->GetText().c_str(),
                 "The artist using ZK Controller 3 requests your attention.");
    alert->GetProperty().SetValue(eAlertControl_Open);
    // The name changes while the alert is open, and both texts must follow without reopening it.
    // The controller number then moves into brackets.
    mConsole->mStrips.mZKStrips[2].mName.SetValue(DM_Name<16>("Drums"));
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetTitle().c_str(), "Drums Requests Attention");
    EXPECT_STREQ(alert->GetText().c_str(), "Drums (ZK Controller 3) requests your attention.");

    // "OK" asks the data model to close it.
    mWriter.Take();
    alert->OnRightButton();
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(RequestBytes(DM_ZKAttentionAlert(*mConsole, 2), int32_t{0})));
}

TEST_F(GUI_AttentionAlertsTest, ADoubleWidthOutputIsConfirmedByItsFirstCardsAlertForBothCards)
{
    DoubleWidthOutput(2);
    auto* first = new GUI_ANetTestModeAlert(*mConsole, 2);
    auto* second = new GUI_ANetTestModeAlert(*mConsole, 3);
    // Each start switches the test mode off.
    EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(DM_ANetTestMode(*mConsole, 2), false),
                                            RequestBytes(DM_ANetTestMode(*mConsole, 3), false)));

    // The message goes to the second card, yet the first card's alert opens and speaks for both
    // slots.
    DM_ANetTestMode(*mConsole, 3).SendTextMessage("test mode", kClientMask_GUI);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    EXPECT_STREQ(first->GetTitle().c_str(), "Confirm A-Net Test Mode");
    EXPECT_EQ(first->GetText().c_str(), "Enabling test mode will send a test tone in place of "
                                        "program material to all A-Net outputs in " +
                                            Slots(2, 3) + ".\nDo you wish to continue?");
    EXPECT_STREQ(first->GetLeftButton().c_str(), "Cancel");

    // One click sends a request for each card, first card first. The test sets no property
    // afterwards, so the enabled texts must follow from the click itself.
    first->OnRightButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(DM_ANetTestMode(*mConsole, 2), true),
                                            RequestBytes(DM_ANetTestMode(*mConsole, 3), true)));
    EXPECT_STREQ(first->GetTitle().c_str(), "A-Net Test Mode Enabled");
    EXPECT_EQ(first->GetText().c_str(), "A-Net test mode is enabled for " + Slots(2, 3) + ".");
    EXPECT_STREQ(first->GetLeftButton().c_str(), "OK");
    EXPECT_STREQ(first->GetRightButton().c_str(), "Disable Test Mode");
    EXPECT_FALSE(second->IsOpen());

    // The left button now only minimizes the alert and leaves the mode on; the right button still
    // works from there and switches both cards off.
    first->OnLeftButton();
    EXPECT_TRUE(first->IsMinimized());
    first->OnRightButton();
    EXPECT_THAT(mWriter.Take(), ElementsAre(RequestBytes(DM_ANetTestMode(*mConsole, 2), false),
                                            RequestBytes(DM_ANetTestMode(*mConsole, 3), false)));
    EXPECT_EQ(first->GetState(), 0);
}

TEST_F(GUI_AttentionAlertsTest, TestModeAlreadyOnShowsTheEnabledAlertWithoutAsking)
{
    DoubleWidthOutput(6);
    auto* alert = new GUI_ANetTestModeAlert(*mConsole, 6);
    // The property alone brings up the enabled title. The message sent next, which opened the
    // question in the previous test, must not bring the question back.
    DM_ANetTestMode(*mConsole, 6).SetValue(true);
    EXPECT_STREQ(alert->GetTitle().c_str(), "A-Net Test Mode Enabled");
    DM_ANetTestMode(*mConsole, 6).SendTextMessage("test mode", kClientMask_GUI);
    EXPECT_STREQ(alert->GetTitle().c_str(), "A-Net Test Mode Enabled");
    EXPECT_TRUE(alert->IsOpen());
    // A card that is no A-Net output closes its alert.
    mConsole->mStageOutputCards[6].SetValue(EStageIOCard(0));
    DM_ANetTestMode(*mConsole, 6).SendTextMessage("test mode", kClientMask_GUI);
    EXPECT_EQ(alert->GetState(), 0);
}

TEST_F(GUI_AttentionAlertsTest, FooterMessagesComeFromTheirPropertiesAndChangesUnlessSuppressed)
{
    // The watchers have to be installed before the messages are sent, as the shell records only
    // what they pass on.
    GUI_InstallFooterWatchers(*mConsole);
    DM_FooterMessage(*mConsole, 2).SendTextMessage("Card missing", kClientMask_GUI);
    DM_ChangeMessage(*mConsole).SendTextMessage("-12.0 dB", kClientMask_GUI);
    // From here change messages are dropped, so "-13.0 dB" is missing from the expected list,
    // while the two notices still get through.
    DM_SuppressChangeMessages(*mConsole).SetValue(true);
    DM_ChangeMessage(*mConsole).SendTextMessage("-13.0 dB", kClientMask_GUI);
    DM_ConfigModeNeededNotice(*mConsole).SetValue(true);
    DM_PreviewRefusalNotice(*mConsole).SetValue(true);
    EXPECT_THAT(mShell.Take(), ElementsAre("2 Card missing", "3 -12.0 dB",
                                           "1 Enable Config  mode in order to access this feature.",
                                           "1 Exit Preview mode in order to access this feature."));
}

TEST_F(GUI_AttentionAlertsTest, ALockedSnapshotNoticeCountsTheSelectedLockedSnapshots)
{
    GUI_InstallFooterWatchers(*mConsole);
    const auto lockSelected = [&](int32_t inCount)
    {
        // The lock lasts until the lambda returns, so it is gone before the trigger is set.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(4);
        for (uint32_t index = 0; index < 4; ++index)
        {
            list[index].SetIsSelected(true);
            // All four snapshots are selected but only the first inCount are locked: 1 locks index
            // 0, and 3 locks indexes 0 to 2. The singular text for the first round shows that
            // selected but unlocked snapshots do not count.
            list[index].SetIsLocked(static_cast<int32_t>(index) < inCount);
        }
    };
    lockSelected(1);
    mConsole->mSnapshotLockedTrigger.SetValue(true);
    lockSelected(3);
    // Turning the trigger to false gives a notice just as turning it to true did, so the change
    // matters and not the value.
    mConsole->mSnapshotLockedTrigger.SetValue(false);
    EXPECT_THAT(mShell.Take(), ElementsAre("1 Snapshot is locked.", "1 Snapshots are locked."));
    EXPECT_EQ(DM_SnapshotsCount::GetCount(), 0);
}
