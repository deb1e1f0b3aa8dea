// The header and the footer bound to a data model's console in its real block: they read what the
// console holds (snapshot names under the snapshots lock, the racks' state) and request through the
// console's own properties.
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUIHeader.h"
#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
// Checks the header and the footer against a live console rather than values a test makes up. The
// fixture binds one set of properties to the console that the base class provides; a test puts
// that console into a state, builds the header or the footer from the set, and reads texts and
// fonts from its panes. Clicks enter through the desk and take effect when it is pumped, and the
// requests they cause land as raw bytes in the recording writer, which is installed for the length
// of a test.
class GUIFooterConsoleTest : public Kt::ConsoleInBlock
{
protected:
    GUIFooterConsoleTest()
        : mDesk(mDisplay, [this](const Kt::Raw& inInput) { mDisplay.Inject(inInput); })
    {
    }
    void SetUp() override
    {
        // The base goes first, because the next line already dereferences the console it provides.
        Kt::ConsoleInBlock::SetUp();
        mProperties.BindTo(*mConsole);
        DM_PropertyBase::SetRequestWriter(&mWriter);
    }
    void TearDown() override
    {
        // Footer and header go while the console they are bound to is still up. The writer is
        // unset as well, since the static pointer would otherwise outlive mWriter, a member of
        // this fixture.
        mFooter.reset();
        mHeader.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    void NameSnapshots(std::initializer_list<const char*> inNames)
    {
        // Held until the function returns, so the resize and the naming happen under one lock.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(static_cast<uint32_t>(inNames.size()));
        uint32_t i = 0;
        // The list counts from 0 but snapshot numbers from 1: "Walk-in" goes into entry 0 and is
        // snapshot 1.
        for (const char* name : inNames)
            list[i++].SetName(name);
    }

    KtGUI::FakeShell mShell;
    GUI_HeaderFooterProperties mProperties;
    Kt::Kt_RecordingWriter mWriter;
    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk;
    std::unique_ptr<GUIHeader> mHeader;
    std::unique_ptr<GUIFooter> mFooter;
};
} // namespace

TEST_F(GUIFooterConsoleTest, TheFooterShowsTheConsolesSnapshotAndRackState)
{
    NameSnapshots({"Walk-in", "Verse", "Chorus"});
    // Number 2 is list entry 1, hence "Verse" behind the three-digit number.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{2});
    mFooter = std::make_unique<GUIFooter>(mProperties, nullptr);
    ASSERT_TRUE(mFooter->CreateFooter(nullptr));
    mDesk.Pump();
    EXPECT_STREQ(mFooter->GetCurrentSnapshotPane()->GetText().c_str(), "002 Verse");
    // The racks are off until the mix engine's rack says otherwise.
    EXPECT_STREQ(mFooter->GetRackStatusPane()->GetText().c_str(), "OFF");
    // Three snapshots exist, so number 4 has no name to show: the number and its space remain.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{4});
    mFooter->OnSnapshotTargetChanged(nullptr);
    EXPECT_STREQ(mFooter->GetCurrentSnapshotPane()->GetText().c_str(), "004 ");
}

TEST_F(GUIFooterConsoleTest, ATabRequestsThePageOnTheConsolesActivePageProperty)
{
    mHeader = std::make_unique<GUIHeader>(mProperties);
    ASSERT_TRUE(mHeader->CreateHeader(nullptr));
    mDesk.Pump();
    // Tabs are 146 pixels wide, so x = 886 lies 10 pixels inside tab 6, which starts at 876.
    mDesk.Click(146 * 6 + 10, 10);
    mDesk.Pump();
    const uint32_t id = mConsole->mGUIActivePage.GetPropertyID();
    const int32_t page = 6;
    // The expected message holds the property's ID in three bytes, lowest first, then 0x01, then
    // the page as a four-byte integer, also lowest byte first.
    EXPECT_THAT(mWriter.mMessages,
                ElementsAre(std::vector<uint8_t>{
                    static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                    static_cast<uint8_t>(id >> 16), 0x01, static_cast<uint8_t>(page), 0, 0, 0}));
}

TEST_F(GUIFooterConsoleTest, TheFooterShowsTheLastRecalledSnapshotInItalicsOnceTheConsoleDiffers)
{
    NameSnapshots({"Walk-in", "Verse", "Chorus"});
    mConsole->mLastRecalledSnapshotNumber.SetValue(3);
    mFooter = std::make_unique<GUIFooter>(mProperties, nullptr);
    ASSERT_TRUE(mFooter->CreateFooter(nullptr));
    mDesk.Pump();
    EXPECT_STREQ(mFooter->GetLastRecalledPane()->GetText().c_str(), "003 Chorus");
    EXPECT_STREQ(mFooter->GetLastRecalledPane()->GetFontFace().c_str(), "Arial Bold");
    mConsole->mLastRecalledSnapshotDirty.SetValue(true);
    mFooter->OnSnapshotTargetChanged(nullptr);
    EXPECT_STREQ(mFooter->GetLastRecalledPane()->GetFontFace().c_str(), "Arial Bold Italic");
}

TEST_F(GUIFooterConsoleTest, ConfigModeAndTheTimeCodeComeFromTheConsoleAndShowAsksForConfigMode)
{
    // Both values are set before the footer is created, so its first texts must already come from
    // the console.
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    mConsole->mMTCMode.SetValue(1);
    mFooter = std::make_unique<GUIFooter>(mProperties, nullptr);
    ASSERT_TRUE(mFooter->CreateFooter(nullptr));
    mDesk.Pump();
    EXPECT_STREQ(mFooter->GetConfigModePane()->GetText().c_str(), "CONFIG");
    // Reading the incoming time code, none found yet.
    EXPECT_STREQ(mFooter->GetTimeCodePane()->GetText().c_str(), "--:--:--:--");
    DM_MTCRateDetected(*mConsole).SetValue(true);
    mConsole->SetCurrentTimeCodeWord(DM_TimeCode::Make(10, 20, 30, 12, 0));
    mFooter->UpdateTimeCodeDisplay();
    EXPECT_STREQ(mFooter->GetTimeCodePane()->GetText().c_str(), "10:20:30:12");

    // A double click asks for the other mode on the console's own switch.
    const Plt_Point modeAt = {867 + 20 + GUIFooter::cFrame.left, 30 + GUIFooter::cFrame.top};
    mDesk.Click(modeAt.x, modeAt.y);
    // The second click carries a count of 2. Exactly one message is expected below, so the plain
    // click before it must send nothing.
    mDesk.Click(modeAt.x, modeAt.y, 2);
    mDesk.Pump();
    const uint32_t id = DM_ConfigModeSwitch(*mConsole).GetPropertyID();
    // The console is in config mode, so the request carries false: a single 0 byte after the ID
    // and 0x01.
    EXPECT_THAT(mWriter.mMessages, ElementsAre(std::vector<uint8_t>{
                                       static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                       static_cast<uint8_t>(id >> 16), 0x01, 0}));
}
