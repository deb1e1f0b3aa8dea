// The snapshots pane over a data model's console: its look, the aux scope columns by the bus
// mode, the centring switch's two values, the time-code controls by mode and Config mode, the
// MIDI channel choosers, and the redraw of the PRE section by an option it has no control for.
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_SnapshotsOptionsPane.h"

#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace
{
constexpr Plt_Rect cSnapshotsFrame{0, 0, 1024, 675};
constexpr int32_t cSnapshotsTab = 3;

class GUI_SnapshotsOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_SnapshotsOptionsPaneTest() : KtStrip::PaneTest(cSnapshotsFrame) {}

    void Open(int32_t inBusMode, bool inConfigMode)
    {
        Configure([inBusMode](CME_ConfigDescriptor& d) { d.mBusConfigMode = inBusMode; });
        DM_ConfigModeSwitch(*mConsole).SetValue(inConfigMode);
        gGUIMixcore->mOptionsTab.Set(cSnapshotsTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cSnapshotsFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, false));
        mPage = &static_cast<GUI_PageOptions&>(mDesk->Page());
        mPage->OnConfigModeChanged(inConfigMode);
        mPane = static_cast<GUI_SnapshotsOptionsPane*>(mPage->GetPane(eOptionsPane_Snapshots));
        Take();
    }
    void Click(GUI_Pane* inPane)
    {
        const Plt_Rect rect = inPane->GetWindowRect();
        const int32_t x = (rect.left + rect.right) / 2;
        const int32_t y = (rect.top + rect.bottom) / 2;
        mDesk->Desk().Move(x, y);
        mDesk->Desk().Click(x, y);
        mDesk->Pump();
    }
    std::string FrameRateText() const
    {
        return static_cast<GUI_TextPane*>(mPane->GetFrameRateText())->GetText().c_str();
    }

    GUI_PageOptions* mPage = nullptr;
    GUI_SnapshotsOptionsPane* mPane = nullptr;
};
} // namespace

// 24 auxes (the caption over the columns), the first pair linked, aux 2 an effects aux, the time
// code generated: every label whole and in its place.
TEST_F(GUI_SnapshotsOptionsPaneTest, ThePaneLooksAsItsGoldenPictureWithNoTextCut)
{
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    for (int32_t aux = 0; aux < 24; ++aux)
        DM_AuxIsMonitorNotFX(*mConsole, aux).SetValue(aux != 2);
    mConsole->mMTCMode.SetValue(2);
    DM_SnapshotSetting(*mConsole).SetValue(7);
    Open(eBusConfigMode_24AuxSends_VariableGroups, true);
    mPage->OnPageCommand(88);
    GUI_DrawLedger ledger;
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_snapshots"));
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
}

// The bus mode decides the pair headers, the first column and the caption of the 24 auxes.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheBusModeDecidesTheAuxColumns)
{
    const struct
    {
        int32_t mMode;
        int32_t mAuxes;
        int32_t mFirstRadioX;
        bool mCaption;
    } cases[] = {{eBusConfigMode_8AuxSends_StereoGroups, 8, 132, false},
                 {eBusConfigMode_16AuxSends_MonoGroups, 16, 132, false},
                 {eBusConfigMode_24AuxSends_VariableGroups, 24, 127, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        Open(c.mMode, true);
        EXPECT_EQ(mPane->GetNumberAuxBuses(), c.mAuxes);
        EXPECT_EQ(mPane->GetPairHeaders().size(), static_cast<size_t>(c.mAuxes / 2));
        EXPECT_EQ(mPane->GetAuxScopeButton(0, true)->GetPosition(),
                  (Plt_Point{c.mFirstRadioX, 61}));
        EXPECT_EQ(mPane->GetAuxScopeButton(c.mAuxes - 1, false)->GetPosition(),
                  (Plt_Point{c.mFirstRadioX + 36 * (c.mAuxes - 1), 105}));
        EXPECT_EQ(mPane->GetWideAuxStrip() != nullptr, c.mCaption);
    }
    EXPECT_EQ(GUI_SnapshotsOptionsPane::PairHeaderBitmap(0), -671);
    EXPECT_EQ(GUI_SnapshotsOptionsPane::PairHeaderBitmap(7), -678);
    EXPECT_EQ(GUI_SnapshotsOptionsPane::PairHeaderBitmap(11), -674);
}

// "AUX FX" of aux 3 sends false for its scope, "AUX MON" true; a link of a pair redraws the box.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheScopeRadiosSendTheAuxesScope)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    DM_AuxIsMonitorNotFX(*mConsole, 3).SetValue(true);
    DM_AuxIsMonitorNotFX(*mConsole, 4).SetValue(false);
    Click(mPane->GetAuxScopeButton(3, false));
    Click(mPane->GetAuxScopeButton(4, true));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(DM_AuxIsMonitorNotFX(*mConsole, 3), false),
                                    KtStrip::RawBool(DM_AuxIsMonitorNotFX(*mConsole, 4), true)));
}

// Any centring row but -1 shows the switch on; unchecking asks for -1, checking for row 7.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheCentringSwitchSendsSevenOrMinusOne)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    auto* box = static_cast<GUI_CheckboxButton*>(mPane->GetCentreBox());
    for (const auto& [row, shown] : {std::pair{-1, false}, {7, true}, {3, true}})
    {
        DM_SnapshotSetting(*mConsole).SetValue(row);
        EXPECT_EQ(box->GetValue(), shown) << row;
    }
    Click(box);
    DM_SnapshotSetting(*mConsole).SetValue(-1);
    Click(box);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(DM_SnapshotSetting(*mConsole), -1),
                                    KtStrip::Raw<int32_t>(DM_SnapshotSetting(*mConsole), 7)));
}

// Read mode shows the rate's text in place of its chooser, "Not Yet Detected" until a rate is
// found; the other modes show the chooser again.
TEST_F(GUI_SnapshotsOptionsPaneTest, ReadModeShowsTheDetectedRateInPlaceOfItsChooser)
{
    mConsole->mMTCFrameRate.SetValue(1);
    Open(eBusConfigMode_8AuxSends_StereoGroups, true);
    mPage->OnPageCommand(88);
    EXPECT_TRUE(mPane->GetFrameRateButton()->IsVisible(false));
    EXPECT_FALSE(mPane->GetFrameRateText()->IsVisible(false));

    mConsole->mMTCMode.SetValue(1);
    DM_MTCRateDetected(*mConsole).SetValue(false);
    mPage->OnPageCommand(88);
    EXPECT_FALSE(mPane->GetFrameRateButton()->IsVisible(false));
    EXPECT_TRUE(mPane->GetFrameRateText()->IsVisible(false));
    EXPECT_EQ(FrameRateText(), "Not Yet Detected");
    DM_MTCRateDetected(*mConsole).SetValue(true);
    EXPECT_EQ(FrameRateText(), mConsole->mMTCFrameRate.GetValueText(1).c_str());

    mConsole->mMTCMode.SetValue(2);
    mPage->OnPageCommand(88);
    EXPECT_TRUE(mPane->GetFrameRateButton()->IsVisible(false));
    EXPECT_TRUE(mPane->GetFrameRateChooser()->IsVisible(false));
}

// In Show mode the mode, the rate and the start time cannot be changed; in Config mode a mode
// radio sends its mode.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheTimeCodeChangesOnlyInConfigMode)
{
    mConsole->mMTCMode.SetValue(0);
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    mPage->OnPageCommand(88);
    Click(mPane->GetModeButton(2));
    EXPECT_TRUE(mPane->GetModeButton(2)->IsDisabled());
    EXPECT_TRUE(mPane->GetFrameRateButton()->IsDisabled());
    EXPECT_FALSE(mPane->GetFrameRateChooser()->IsEnabled());
    Click(mPane->GetStartTimeEntry());
    mDesk->Desk().Type("1234");
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_THAT(Take(), IsEmpty());

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    mPage->OnConfigModeChanged(true);
    EXPECT_FALSE(mPane->GetFrameRateButton()->IsDisabled());
    EXPECT_TRUE(mPane->GetFrameRateChooser()->IsEnabled());
    Click(mPane->GetModeButton(2));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(mConsole->mMTCMode, 2)));
}

// The channel choosers offer the channels by their own texts and send the one chosen.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheChannelChoosersOfferAndSendChannels)
{
    mConsole->mMIDIRecallOutputChannel.SetValue(2);
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    GUI_OptionsValueChooser<int32_t>* send = mPane->GetChannelChooser(true);
    GUI_OptionsValueChooser<int32_t>* take = mPane->GetChannelChooser(false);
    EXPECT_STREQ(send->GetValueText(2).c_str(),
                 mConsole->mMIDIRecallOutputChannel.GetValueText(2).c_str());
    int32_t a = 0;
    int32_t b = 0;
    std::unique_ptr<GUI_PopupMenu> menu(send->BuildMenu(0, a, b));
    const auto items = KtStrip::MenuItems(*menu, true);
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[0], "1");
    EXPECT_EQ(items[2], "3 [x]");
    EXPECT_EQ(items[15], "16");
    send->SetChoice(9, 0, 0);
    take->SetChoice(0, 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(mConsole->mMIDIRecallOutputChannel, 9),
                                    KtStrip::Raw<int32_t>(mConsole->mMIDIControlChannel, 0)));
}

// A change of the input delay's recall (option 113) redraws the PRE section, which has no
// control for it, and nothing else.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheInputDelayRecallRedrawsThePreSection)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    Draw();
    GUI_DrawLedger ledger;
    mPage->OnPageCommand(113);
    mDesk->Pump();
    std::vector<std::string> texts;
    for (const GUI_DrawLedger::Text& text : ledger.Texts())
        texts.push_back(text.text);
    EXPECT_THAT(texts, Contains("Gain, Pad & Phase"));
    EXPECT_THAT(texts, Not(Contains("Center Last Recalled Snapshot")));
}

// The default cross-fade time is typed in seconds and sent in tenths.
TEST_F(GUI_SnapshotsOptionsPaneTest, TheDefaultCrossFadeTimeIsTypedInSeconds)
{
    Open(eBusConfigMode_8AuxSends_StereoGroups, false);
    Click(mPane->GetCrossFadeEntry());
    mDesk->Desk().Type("2.5");
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(mConsole->mDefaultXFadeTime, 25)));
}
