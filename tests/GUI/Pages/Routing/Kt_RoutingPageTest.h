// The Routing page over a console of the test's making, for the tests of its panels: the hardware
// as a test sets it, the page made and drawn, clicks and drags on a panel's grid cells, and the
// question the grids ask.
#pragma once

#include "GUI/Pages/Routing/GUIPage_Routing.h"
#include "GUI/Pages/Routing/GUI_InputsRoutingPanel.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KtRouting
{
inline constexpr Plt_Rect cRoutingFrame{0, 0, 1024, 675};
// The grid's first cell on the page: the panel at (194, 56), the grid's view at (150, 153) in it.
inline constexpr Plt_Point cPageGridOrigin{194 + 150, 56 + 153};

inline DM_PatchBayIO Input(int32_t inGroup, int32_t inIndex)
{
    DM_PatchBayIO io;
    io.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), true);
    return io;
}

// The hardware as the test sets it; an optional feature of the rack type is there when listed.
class RoutingHardware : public Kt::Kt_FakePatchBayHardware
{
public:
    bool IsFeatureAvailable(int32_t inRow) const override
    {
        const int32_t code = GetFeatureSupport(inRow);
        return code == 3 || (code == 2 && mOptional.count(inRow) != 0);
    }

    std::set<int32_t> mOptional;
};

class PageTest : public KtStrip::PaneTest
{
protected:
    PageTest() : KtStrip::PaneTest(cRoutingFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mHardware = std::make_unique<RoutingHardware>();
        // Stage rack 1: analog input cards in slots A to F.
        mHardware->mStageRack[0] = true;
        for (int32_t card = 0; card < 6; ++card)
            mHardware->mInputCards[card] = eStageIOCard_AnalogInput;
        for (int32_t channel = 0; channel < 48; ++channel)
            mHardware->mCapabilities[channel] =
                DM_PatchBayIO::GetStageChannelCapabilities(eStageIOCard_AnalogInput, channel % 8);
        Channel(0).mName.SetValue(DM_Name<16>("Kick"));
        Channel(2).mIsStereo.SetValue(true);
        Channel(0).mInput[0].SetValue(Input(ePatchBayType_Stage1, 0));
        Channel(2).mInput[0].SetValue(Input(ePatchBayType_Stage1, 4));
        Channel(2).mInput[1].SetValue(Input(ePatchBayType_Stage1, 5));
        mConsole->mLastInputTarget.SetValue(DM_StripType(eStripType_Input_MicLine, 2));
        MakePage();
    }
    void TearDown() override
    {
        if (GUI_Alert* alert = GUIPatchbayGrid::GetConfirmation(); alert && alert->IsOpen())
            alert->Close();
        mDesk.reset();
        mHardware.reset();
        KtStrip::PaneTest::TearDown();
    }
    void MakePage()
    {
        mDesk.reset();
        mDesk =
            std::make_unique<KtGUI::PageDesk>(cRoutingFrame, std::make_unique<GUIPage_Routing>());
        mPage = static_cast<GUIPage_Routing*>(&mDesk->Page());
        mPage->OnHWEnvironmentChanged(nullptr);
        Draw();
        Take();
    }
    // The five-card system: 96 channels with stage 2, both studio option cards.
    void MakeFiveCardSystem()
    {
        CME_HWEnvironment environment;
        environment.SetEnvironment(eFOHRackType_FOHRack, 5, false, false, true, true, false, false,
                                   false);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        mHardware->mOptional = {eFeature_Stage2, eFeature_Jessek1, eFeature_Jessek2};
        mHardware->mJessek[0] = mHardware->mJessek[1] = true;
        mHardware->mStage2Enabled = mHardware->mSecondCardEnabled = true;
        mHardware->mStageRack[1] = true;
        for (int32_t card = 6; card < 12; ++card)
            mHardware->mInputCards[card] =
                card < 9 ? eStageIOCard_AnalogInput : eStageIOCard_DigitalInput;
        MakePage();
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    GUI_InputsRoutingPanel& Panel()
    {
        return *static_cast<GUI_InputsRoutingPanel*>(mPage->GetPanel(eRoutingPanel_Inputs));
    }
    GUIPatchbayGrid& Grid() { return *Panel().GetGrid(); }
    GUI_RoutingPanel& PanelOf(int32_t inPanel) { return *mPage->GetPanel(inPanel); }
    GUI_PatchbaySettings& Settings() { return *Panel().GetSettings(); }
    static Plt_Point Cell(int32_t inRow, int32_t inColumn)
    {
        return {cPageGridOrigin.x + inColumn * 20 + 10, cPageGridOrigin.y + inRow * 20 + 10};
    }
    // A click apart from the last one in time, so that it never counts as a double click.
    void Click(GUI_PatchbayCell inCell)
    {
        mDesk->Desk().Advance(1000);
        mDesk->Desk().Click(Cell(inCell.row, inCell.column).x, Cell(inCell.row, inCell.column).y);
        Draw();
    }
    void Drag(GUI_PatchbayCell inFrom, GUI_PatchbayCell inTo)
    {
        mDesk->Desk().Advance(1000);
        const Plt_Point from = Cell(inFrom.row, inFrom.column);
        const Plt_Point to = Cell(inTo.row, inTo.column);
        mDesk->Desk().Press(from.x, from.y);
        mDesk->Desk().Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        mDesk->Desk().Move(to.x, to.y);
        mDesk->Desk().Release(to.x, to.y);
        Draw();
    }
    // The patch requests sent since the last take, as "strip side: input" lines.
    std::vector<std::string> Patches()
    {
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
        {
            for (int32_t channel = 0; channel < 48; ++channel)
                for (int32_t side = 0; side < 2; ++side)
                {
                    const KtStrip::Bytes header = KtStrip::Header(Channel(channel).mInput[side]);
                    if (bytes.size() != 6 ||
                        !std::equal(header.begin(), header.end(), bytes.begin()))
                        continue;
                    const DM_PatchBayIO io =
                        DM_PatchBayIO::FromRaw(static_cast<uint16_t>(bytes[4] | (bytes[5] << 8)));
                    lines.push_back("ch" + std::to_string(channel + 1) + (side ? "R " : "L ") +
                                    (io.IsNone() ? std::string("none")
                                                 : std::to_string(io.GetType()) + "." +
                                                       std::to_string(io.GetIndex() + 1)));
                }
        }
        return lines;
    }
    bool Asking()
    {
        GUI_Alert* alert = GUIPatchbayGrid::GetConfirmation();
        return alert != nullptr && alert->IsOpen();
    }
    Plt_Bitmap PageImage()
    {
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cRoutingFrame.Width(), cRoutingFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }

    std::unique_ptr<RoutingHardware> mHardware;
    GUIPage_Routing* mPage = nullptr;
};
} // namespace KtRouting
