// The start-up's configuration check: the text that tells what the data model could not build, and
// the alert it opens on the console's values.
#include "GUI/App/GUI_ConfigurationCheck.h"

#include "GUI/Toolkit/Alerts/GUI_AlertPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Two tests share one requested configuration. The first changes a copy of it row by row and
// compares the whole difference text, so wording, order and spacing all count. The second puts
// requested and running values into a console and looks at the alert that the check leaves open.
constexpr const char* kIntro = "The requested System Configuration could not be provided, possibly "
                               "due to a change in hardware configuration.\n\n";

CME_ConfigDescriptor Requested()
{
    // Value-initialised, so what is not set below starts at its default; the LR+M wording expected
    // further down rests on the panning flag being false here.
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 48;
    configuration.mNumFXReturns = 16;
    configuration.mNumGEQs = 16;
    configuration.mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
    configuration.mEnableStage2 = true;
    configuration.mEnableOrvend2 = true;
    configuration.mInputSource49To96 = eInputSource_Jessek;
    return configuration;
}

struct DifferenceCase
{
    const char* mCase;
    // Edits a fresh copy of the requested configuration, so a row states just what differs.
    std::function<void(CME_ConfigDescriptor&)> mActual;
    // The expected text without the intro; empty means that no text at all is expected, not even
    // the intro.
    std::string mText;
};

TEST(GUI_ConfigurationCheck, EachDifferenceIsToldInItsOrder)
{
    CME_HWEnvironment environment;
    environment.SetEnvironment(eFOHRackType_FOHRack, 2, false, false, true, true, false, false,
                               false);
    const DifferenceCase cases[] = {
        {"alike", [](CME_ConfigDescriptor&) {}, ""},
        {"fewer channels", [](CME_ConfigDescriptor& c) { c.mNumChannels = 32; },
         "48 input channels were requested, only 32 are now available."},
        {"no graphic EQs and more returns",
         [](CME_ConfigDescriptor& c)
         {
             // Set before the returns, yet told after them: the text's order does not follow the
             // assignments. Zero reads as "none", and "only" appears for a drop (48 to 32) but not
             // for a rise (16 to 24).
             c.mNumGEQs = 0;
             c.mNumFXReturns = 24;
         },
         "16 FX Returns were requested, 24 are now available. 16 Graphic EQs were requested, none "
         "are now available."},
        {"the bus format and mode",
         [](CME_ConfigDescriptor& c)
         {
             c.mLCRNotLRMPanning = true;
             c.mBusConfigMode = eBusConfigMode_8AuxSends_StereoGroups;
         },
         "LR+M was requested, LCR is now active. 16 Auxes + 8 Mono Groups was requested, 8 Auxes + "
         "8 Stereo Groups is now active."},
        {"stage 2 and the second card off, its inputs from the stage",
         [](CME_ConfigDescriptor& c)
         {
             c.mEnableStage2 = false;
             c.mEnableOrvend2 = false;
             // A changed source is told as a requested and an actual line after the sentences, and
             // the space before the first line break is part of the match.
             c.mInputSource49To96 = eInputSource_Stage;
         },
         "Stage 2 was requested enabled, it is now disabled. Jessek2 was requested enabled, it is "
         "now disabled. \nRequested config: Inputs 49-96 from Jessek2\nActual config: Inputs "
         "49-96 from Stage 2"},
    };
    for (const DifferenceCase& row : cases)
    {
        // Built anew for each row, so no row's changes carry into the next.
        CME_ConfigDescriptor actual = Requested();
        row.mActual(actual);
        const std::string expected = row.mText.empty() ? "" : kIntro + row.mText;
        EXPECT_EQ(GUI_ConfigurationDifferenceText(Requested(), actual, environment).c_str(),
                  expected)
            << row.mCase;
    }
}

TEST(GUI_ConfigurationCheck, TheAlertOpensOnlyWhenTheConsoleRunsAnotherConfiguration)
{
    gBitmapMap.SetPackPath(KT_IMAGE_PACK);
    Plt_HeadlessDisplay display;
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    console->mStartupConfiguration.SetValue(Requested());
    console->mConfiguration.SetValue(Requested());
    // Both properties hold equal values here, so no alert may open; this must run before the
    // differing case below, which leaves one open.
    GUI_CheckConfiguration(*console);
    EXPECT_EQ(GUI_AlertPage::GetOpenAlert(), nullptr);

    CME_ConfigDescriptor actual = Requested();
    actual.mNumChannels = 32;
    console->mConfiguration.SetValue(actual);
    GUI_CheckConfiguration(*console);
    GUI_Alert* alert = GUI_AlertPage::GetOpenAlert();
    // Stops the test here on null, before the alert is dereferenced.
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->GetTitle().c_str(), "Requested Configuration Not Available");
    EXPECT_STREQ(alert->GetRightButton().c_str(), "OK");
    EXPECT_STREQ(alert->GetLeftButton().c_str(), "");
    // The open alert is reached through a static call and not owned by this test, so it is
    // destroyed here while the display still exists.
    GUI_Alert::DestroyAll();
}
} // namespace
