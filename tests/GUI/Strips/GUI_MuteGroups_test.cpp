// The mute-group buttons over a data model's console (what they show, what a press sends, to the
// byte) and the personal-monitor status lamp over the GUI's own status mask.
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MuteGroupCluster.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_ZKLEDs.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using testing::ElementsAre;

namespace
{
using Bytes = std::vector<uint8_t>;

// Turns a level in dB, as the meter shows it, into the raw value that produces it. A raw 0 shows
// as 20 dB, and 131072 raw steps are one doubling, about 6.02 dB: -9 dB lies 29 dB below 20, or
// some 4.82 doublings, which gives roughly -631,000. Rounding to the nearest step treats negative
// levels like positive ones, where a plain cast would cut them towards zero.
int32_t LevelShownAt(double inShownDB)
{
    return static_cast<int32_t>(std::lround((inShownDB - 20) / (20 * std::log10(2.0)) * 131072));
}

// Shows a mute-group cluster on a small desk over a console in memory. Tests write the mute mask,
// select mode and blink phase into the model and read back which buttons are lit, or click a
// button and look at the raw bytes caught by the recording writer. The writer is a global, so
// TearDown unsets it, after the desk and its panes have gone and before the console does.
class GUI_MuteGroupsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 100, 200});
        // The off-screen image is shared: a backdrop hides what earlier tests left in it.
        new GUI_ColourPane(&mDesk->Page(), mDesk->Root(), {0, 0}, {100, 200}, 0x000000);
        // Created after the backdrop so that it is drawn on top of it.
        mCluster = new GUI_MuteGroupCluster(&mDesk->Page(), mDesk->Root(), {10, 10}, {15, 127});
    }
    void TearDown() override
    {
        mDesk.reset();
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    std::vector<int32_t> Lit()
    {
        // The buttons are brought up to date with the model first, so a test can change values and
        // call Lit without pumping messages. Column 1 of a button's image is the lit one. Groups
        // are returned as numbers from 1, so button 0 appears as 1.
        mCluster->UpdateAll();
        std::vector<int32_t> lit;
        for (int32_t group = 0; group < GUI_MuteGroupCluster::cNumberGroups; ++group)
            if (mCluster->GetButton(group)->GetColumn() == 1)
                lit.push_back(group + 1);
        return lit;
    }
    // Bit 0 is group 1: 0x05 has bits 0 and 2 set and engages groups 1 and 3.
    void SetMask(uint8_t inMask)
    {
        Cmn_SimpleBitMask<8, unsigned char> mask;
        mask.mBits = inMask;
        mConsole->mMuteGroupSet.SetValue(mask);
    }

    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
    GUI_MuteGroupCluster* mCluster = nullptr;
};
} // namespace

TEST_F(GUI_MuteGroupsTest, TheButtonsShowTheMaskOrBlinkTheGroupBeingAssigned)
{
    SetMask(0x05);
    EXPECT_THAT(Lit(), ElementsAre(1, 3));

    // In mode 5 the buttons leave the mask aside and show the group being assigned. The index
    // counts from 0, so 2 is group 3, which is lit in the on phase alone; in the off phase nothing
    // is lit, not even the engaged groups 1 and 3.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    mConsole->mMuteGroupIndexToAssignTo.SetValue(
        static_cast<decltype(mConsole->mMuteGroupIndexToAssignTo.GetValue())>(2));
    mConsole->mBlinkPhases[0].SetValue(true);
    EXPECT_THAT(Lit(), ElementsAre(3));
    mConsole->mBlinkPhases[0].SetValue(false);
    EXPECT_THAT(Lit(), ElementsAre());

    // Leaving the mode brings the mask back unchanged.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(0));
    EXPECT_THAT(Lit(), ElementsAre(1, 3));
}

TEST_F(GUI_MuteGroupsTest, PressingTheEighthButtonTogglesGroupEight)
{
    const Plt_Rect& r = mCluster->GetButton(7)->GetWindowRect();
    // The cluster starts at 10 and its buttons are 16 pixels apart, so the eighth one lies at 10 +
    // 112 = 122.
    EXPECT_EQ(r.top, 10 + 7 * 16);
    mDesk->Desk().Move(r.left + 3, r.top + 3);
    mDesk->Desk().Click(r.left + 3, r.top + 3);
    mDesk->Pump();
    // The message is 24 bytes long and opens with the commander's property ID in three bytes,
    // lowest first. The single 7 further on is the index of group 8, counted from 0, while the
    // help text counts from 1.
    const uint32_t id = mConsole->mCommanders[0].GetPropertyID();
    const Bytes expected = {uint8_t(id),
                            uint8_t(id >> 8),
                            uint8_t(id >> 16),
                            1,
                            13,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            7,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0};
    // One element in the list also means that the click sent one request and not two.
    EXPECT_THAT(mWriter.mMessages, ElementsAre(expected));
    EXPECT_STREQ(mCluster->GetButton(7)->GetHelpTextObject()->GetText().c_str(),
                 "Click to toggle the state of Mute Group 8.");
}

// The lamp needs no console: it reads the personal-monitor status from the GUI settings through
// gGUIMixcore, so this fixture sets up the settings alone, under a registry key that TearDown
// deletes. The global is cleared before the settings are freed, and the key is closed before it is
// deleted. The report base supplies mMark, through which a test reads what was reported.
class GUI_ZKLEDsTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        KtGUI::UseBuiltPack();
        ASSERT_TRUE(mPreferences.Create(HKEY_CURRENT_USER, "Software\\Kestro Strip Panes Test"));
        mSettings = std::make_unique<GUI_Mixcore>(mPreferences);
        gGUIMixcore = mSettings.get();
    }
    void TearDown() override
    {
        gGUIMixcore = nullptr;
        mSettings.reset();
        mPreferences.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro Strip Panes Test");
        KtLog::ReportTest<>::TearDown();
    }

    Cmn_Registry mPreferences;
    std::unique_ptr<GUI_Mixcore> mSettings;
    KtGUI::FakeShell mShell;
    KtGUI::PageDesk mDesk{{0, 0, 100, 100}};
};

TEST_F(GUI_ZKLEDsTest, TheLampShowsTheBitOfItsMix)
{
    auto* lamp = new GUI_ZKLEDs(&mDesk.Page(), mDesk.Root(), {8, 9}, -795, 0);
    EXPECT_EQ(lamp->GetState(), 0);
    // 0x80 is bit 7, the eighth mix, so the lamp for index 0 stays dark and lights once its index
    // is 7.
    mSettings->mPersonalMonitorStatus.Set(0x80);
    EXPECT_EQ(lamp->GetState(), 0);
    lamp->SetMixIndex(7);
    EXPECT_EQ(lamp->GetState(), 1);
    // An index past the eighth mix is reported and the lamp keeps mix 8.
    lamp->SetMixIndex(8);
    EXPECT_NE(mMark.Since().find("false"), std::string::npos);
    EXPECT_EQ(lamp->GetState(), 1);
    // With the mask cleared the lamp goes dark without any refresh, as GetState reads the status
    // when asked.
    mSettings->mPersonalMonitorStatus.Set(0);
    EXPECT_EQ(lamp->GetState(), 0);
}

// The looks that matter, side by side: a fader at 0 dB and a touched one at the top, a mono
// meter lit with its peak apart, a clipped one, and the mute groups with groups 1 and 3 engaged.
TEST_F(GUI_MuteGroupsTest, TheStripPanesLookAsTheirGoldenPicture)
{
    SetMask(0x05);
    Channel(1).mFader.SetValue(Channel(1).mFader.mMaximum);
    // This flag gives the second fader its touched look.
    Channel(1).mSkipMultiEdit.SetValue(true);
    new GUI_StripFader(&mDesk->Page(), mDesk->Root(), {30, 10}, {15, 91}, &Channel(0));
    new GUI_StripFader(&mDesk->Page(), mDesk->Root(), {50, 10}, {15, 91}, &Channel(1));
    // The overview's meter pictures: the bar 4 pixels in and 2 down, an LED to the pixel.
    const GUI_MeterImages mono{
        gBitmapMap.GetBitmap(-469), gBitmapMap.GetBitmap(466), gBitmapMap.GetBitmap(798), 4, 2, 1};
    const GUI_MeterImages stereo{
        gBitmapMap.GetBitmap(-467), gBitmapMap.GetBitmap(465), gBitmapMap.GetBitmap(799), 4, 2, 1};
    GUI_StripMeterImageSource lit(Channel(2).GetStripType(), 0, mono, stereo);
    GUI_StripMeterImageSource clipped(Channel(3).GetStripType(), 0, mono, stereo);
    // The first level is the bar and the second the peak, here 12 dB higher so that it stands
    // clear of the bar. The fifth value is the clip mark, set for the other channel alone.
    Channel(2).mSignalMeters[0] = {LevelShownAt(-9), LevelShownAt(3), 0, 0, 0, {}};
    Channel(3).mSignalMeters[0] = {LevelShownAt(12), LevelShownAt(14), 0, 0, 1, {}};
    std::vector<GUI_StripLEDMeter*> meters;
    for (GUI_StripMeterImageSource* source : {&lit, &clipped})
    {
        // The size is read before the new meter is added, so the meters land at x = 70 and 90.
        meters.push_back(new GUI_StripLEDMeter(&mDesk->Page(), mDesk->Root(),
                                               {70 + 20 * int32_t(meters.size()), 10},
                                               GUI_MeterScale::Strip(), 0));
        meters.back()->SetSource(source);
    }
    // The panes are painted once in full before the meters are refreshed; the second Pump then
    // brings the refreshed meters to the screen that is copied.
    mDesk->Page().Invalidate();
    mDesk->Pump();
    for (GUI_StripLEDMeter* meter : meters)
        meter->Refresh(true);
    mDesk->Pump();
    Plt_Bitmap screen = mDesk->Display().Screen();
    // The comparison covers the top left 120 by 140 pixels of the screen, which hold the cluster,
    // both faders and both meters.
    Plt_Bitmap sheet(120, 140);
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "strip_panes"));
}
