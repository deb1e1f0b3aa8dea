// The interaction pane over a data model's console: its look, the control-surface section by the
// sidecars' link availability, the values its radio buttons send, the viewing angle's texts, and
// the redraws of the link status and of a targeting option.
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Pages/Options/GUI_InteractionOptionsPane.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"

#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cInteractionFrame{0, 0, 1024, 675};
constexpr int32_t cInteractionTab = 5;
// The surface's capability bit of sidecar rows.
constexpr int32_t cSidecarRows = 1 << 8;

class GUI_InteractionOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_InteractionOptionsPaneTest() : KtStrip::PaneTest(cInteractionFrame) {}

    // The surface kind and whether it has sidecar rows decide the sidecars' link.
    void SetSurface(int32_t inKind, bool inSidecars)
    {
        DM_FOHCS surface = mConsole->mConsoleType.GetValue();
        surface.mCSType = inKind;
        mConsole->mConsoleType.SetValue(surface);
        mConsole->mSurfaceCapabilities.SetValue(inSidecars ? cSidecarRows : 0);
    }
    // The page opened on the interaction tab of the stand-alone software.
    void Open()
    {
        gGUIMixcore->mOptionsTab.Set(cInteractionTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cInteractionFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, false));
        mPage = &static_cast<GUI_PageOptions&>(mDesk->Page());
        mPane = static_cast<GUI_InteractionOptionsPane*>(mPage->GetPane(eOptionsPane_Interaction));
        Activate();
        // The machine's address is no part of the picture.
        mPane->GetEthernetSection()->GetAddressText()->SetText("10.0.0.1 (Manually Configured)");
        Take();
    }
    void Activate() { mPage->RefreshPanes(); }
    void Click(GUI_Pane* inPane)
    {
        const Plt_Rect rect = inPane->GetWindowRect();
        const int32_t x = (rect.left + rect.right) / 2;
        const int32_t y = (rect.top + rect.bottom) / 2;
        mDesk->Desk().Move(x, y);
        mDesk->Desk().Click(x, y);
        mDesk->Pump();
    }
    // The texts drawn by a change, at once or when the page catches up.
    std::set<std::string> RedrawnTexts(const std::function<void()>& inChange)
    {
        Draw();
        GUI_DrawLedger ledger;
        inChange();
        mDesk->Pump();
        std::set<std::string> texts;
        for (const GUI_DrawLedger::Text& text : ledger.Texts())
            texts.insert(text.text);
        return texts;
    }

    GUI_PageOptions* mPage = nullptr;
    GUI_InteractionOptionsPane* mPane = nullptr;
};
} // namespace

// On the surface that links its sidecars: every section, every label whole and in its place.
TEST_F(GUI_InteractionOptionsPaneTest, ThePaneLooksAsItsGoldenPictureWithNoTextCut)
{
    SetSurface(1, true);
    DM_SafeButtonMode(*mConsole).SetValue(1);
    DM_TouchingFadersSelects(*mConsole, true).SetValue(true);
    Open();
    GUI_DrawLedger ledger;
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_interaction"));
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
}

// The sidecars' link decides the control-surface section at each activation: hidden with the
// displays across its room without sidecars; shown with its switches disabled on a surface that
// has sidecars but does not link them; switchable on the surface that links them.
TEST_F(GUI_InteractionOptionsPaneTest, TheSurfaceSectionFollowsTheSidecarsLink)
{
    const struct
    {
        int32_t mKind;
        bool mSidecars;
        int32_t mAvailability;
        bool mShown;
        int32_t mDisplaysWidth;
        bool mSwitchable;
    } cases[] = {{2, false, 0, false, 644, false},
                 {2, true, 1, true, 382, false},
                 {1, false, 2, true, 382, true}};
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mKind * 10 + c.mSidecars);
        SetSurface(c.mKind, c.mSidecars);
        EXPECT_EQ(GUI_InteractionOptionsPane::SidecarLinkAvailability(), c.mAvailability);
        Activate();
        EXPECT_EQ(mPane->GetSurfaceSection()->IsVisible(false), c.mShown);
        EXPECT_EQ(mPane->GetDisplaysSection()->GetWidth(), c.mDisplaysWidth);
        EXPECT_EQ(mPane->GetFaderBanksBox()->IsDisabled(), !c.mSwitchable);
        EXPECT_EQ(mPane->GetEncodersBox()->IsDisabled(), !c.mSwitchable);
        GUI_DrawLedger ledger;
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
}

// The safe switches' radios show the current mode and send theirs; the ballistics send one byte.
TEST_F(GUI_InteractionOptionsPaneTest, TheRadiosShowTheirValueAndSendTheirs)
{
    DM_SafeButtonMode(*mConsole).SetValue(0);
    mConsole->mMeterOption.SetValue(true);
    Open();
    EXPECT_TRUE(mPane->GetSafeButton(0)->IsCurrent());
    EXPECT_FALSE(mPane->GetSafeButton(1)->IsCurrent());
    EXPECT_FALSE(mPane->GetSafeButton(2)->IsCurrent());
    Click(mPane->GetSafeButton(2));
    Click(mPane->GetBallisticsButton(false));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(DM_SafeButtonMode(*mConsole), 2),
                                    KtStrip::RawBool(mConsole->mMeterOption, false)));
    mConsole->mMeterOption.SetValue(false);
    Click(mPane->GetBallisticsButton(true));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(mConsole->mMeterOption, true)));
}

// The viewing angle reads "Standing" or "Seated", and "???" (reported) for any other value.
TEST_F(GUI_InteractionOptionsPaneTest, TheViewingAngleNamesItsTwoValues)
{
    Open();
    GUI_OptionsValueChooser<int32_t>* chooser = mPane->GetViewingAngleChooser();
    EXPECT_STREQ(chooser->GetValueText(0).c_str(), "Standing");
    EXPECT_STREQ(chooser->GetValueText(1).c_str(), "Seated");
    EXPECT_STREQ(chooser->GetValueText(2).c_str(), "???");
    EXPECT_NE(TakeReports(), "");
    chooser->SetChoice(1, 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(mConsole->mScribbleViewingAngle, 1)));
}

// The link status (option 142) and a change of the connection both redraw the Ethernet control
// section; option 106 redraws only the targeting section.
TEST_F(GUI_InteractionOptionsPaneTest, TheLinkStatusAndTheTargetingRedrawTheirSections)
{
    Open();
    EXPECT_TRUE(RedrawnTexts([&] { mPage->OnPageCommand(142); }).count("Ethernet Control"));
    EXPECT_TRUE(
        RedrawnTexts([&] { mPage->OnConnectionStatusChanged(); }).count("Ethernet Control"));
    const std::set<std::string> texts = RedrawnTexts([&] { mPage->OnPageCommand(106); });
    EXPECT_TRUE(texts.count("Touching Input Faders"));
    EXPECT_FALSE(texts.count("Ethernet Control"));
    EXPECT_FALSE(texts.count("Meter"));
}
