// The Outputs page over a data model's console: how it looks for each kind of output target, which
// panes each kind shows, the mix area and the graphic EQ by the tab, the root's overlays, what its
// hooks refresh, and what its controls, buttons, keys and menus send.
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"

#include "GUI/Client/GUI_MembersOfInterfaces.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Outputs/GUI_OutputMixMenuAction.h"
#include "GUI/Pages/Outputs/GUI_OutputsPanes.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_ZKLEDs.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cOutputsFrame{0, 0, 1024, 675};

class GUIPage_OutputsTest : public KtStrip::PaneTest
{
protected:
    GUIPage_OutputsTest() : KtStrip::PaneTest(cOutputsFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        TargetOutput(Aux(0));
        mDesk.reset();
        mDesk =
            std::make_unique<KtGUI::PageDesk>(cOutputsFrame, std::make_unique<GUIPage_Outputs>());
        mPage = static_cast<GUIPage_Outputs*>(&mDesk->Page());
    }
    DM_Strip& Group(int32_t inIndex) { return mConsole->mStrips.mGroupStrips[inIndex]; }
    DM_MatrixMasterStrip& Matrix(int32_t inIndex)
    {
        return mConsole->mStrips.mMatrixStrips[inIndex];
    }
    DM_ZKMasterStrip& ZK(int32_t inIndex) { return mConsole->mStrips.mZKStrips[inIndex]; }
    DM_Strip& Mains(int32_t inIndex) { return mConsole->mStrips.mLCRStrips[inIndex]; }
    DM_Strip& VCA(int32_t inIndex) { return mConsole->mStrips.mVCAStrips[inIndex]; }
    // The page after a target change, drawn: the page's part of the screen.
    Plt_Bitmap Retarget(DM_Strip* inStrip)
    {
        const DM_StripType previous = mConsole->mLastOutputTarget.GetValue();
        const DM_StripType next = inStrip != nullptr ? inStrip->GetStripType() : DM_StripType();
        mConsole->mLastOutputTarget.SetValue(next);
        mPage->OnOutputTargetChanged(previous, next);
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cOutputsFrame.Width(), cOutputsFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }
    bool Shown(const char* inName)
    {
        GUI_Pane* pane = mPage->GetNamedPane(inName);
        EXPECT_NE(pane, nullptr) << inName;
        return pane != nullptr && pane->IsVisible(true);
    }
    bool Own(const char* inName)
    {
        GUI_Pane* pane = mPage->GetNamedPane(inName);
        return pane != nullptr && pane->IsVisible(false);
    }
    GUI_ActionButton* Button(int32_t inControl)
    {
        return static_cast<GUI_ActionButton*>(mPage->GetACSBoolPane(inControl));
    }

    GUIPage_Outputs* mPage = nullptr;
};
} // namespace

// ---- How it looks ----

// Each kind of target as the page shows it: the golden picture of each.
TEST_F(GUIPage_OutputsTest, EachKindOfTargetLooksAsItsGoldenPicture)
{
    Aux(2).mName.SetValue(DM_Name<16>("Wedge 3"));
    Aux(2).mFader.SetValue(-100);
    Group(0).mIsStereo.SetValue(true);
    Group(0).mName.SetValue(DM_Name<16>("Drums"));
    Matrix(1).mSends[0].mSource.SetValue(1);
    Matrix(1).mSends[0].mIsOn.SetValue(true);
    Matrix(1).mSends[1].mSource.SetValue(13);
    DM_MatrixPairLinked(*mConsole, 0).SetValue(true);
    ZK(0).mLimiter.mIsIn.SetValue(true);
    mConsole->mStrips.mVCAStrips[1].mName.SetValue(DM_Name<16>("Vocals"));
    const struct
    {
        DM_Strip* strip;
        const char* golden;
    } kinds[] = {{&Aux(2), "outputs_page_aux"},       {&Group(0), "outputs_page_group"},
                 {&Matrix(1), "outputs_page_matrix"}, {&ZK(0), "outputs_page_zk"},
                 {&Mains(0), "outputs_page_mains"},   {&VCA(1), "outputs_page_vca"},
                 {nullptr, "outputs_page_none"}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.golden);
        EXPECT_TRUE(Kt::MatchesGolden(Retarget(kind.strip), kind.golden));
    }
}

// The visibility table, kind by kind.
TEST_F(GUIPage_OutputsTest, ThePanesFollowTheTargetsKind)
{
    struct Case
    {
        DM_Strip* strip;
        bool any, soloable, bus, delay, pan, group, zk, members, faderMix;
    };
    const Case cases[] = {
        {&Aux(1), true, true, true, true, false, false, false, true, true},
        {&Group(2), true, true, true, false, true, true, false, true, true},
        {&Matrix(3), true, true, true, true, false, false, false, false, false},
        {&ZK(1), true, true, true, false, true, false, true, false, false},
        {&Mains(2), true, false, true, true, false, false, false, true, false},
        {&VCA(0), true, true, false, false, false, false, false, true, true},
        {nullptr, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        Retarget(c.strip);
        SCOPED_TRACE(c.strip != nullptr ? c.strip->GetDefaultName().c_str() : "none");
        EXPECT_EQ(Own("mPreviousStripButton"), c.any);
        EXPECT_EQ(Own("mNextStripButton"), c.any);
        EXPECT_EQ(mPage->GetACSBoolPane(3)->IsVisible(false), c.any) << "mute";
        EXPECT_EQ(Own("mMuteStrip"), c.any);
        EXPECT_EQ(mPage->GetACSBoolPane(5)->IsVisible(false), c.soloable) << "solo";
        EXPECT_EQ(Own("mSoloStrip"), c.soloable);
        EXPECT_EQ(mPage->GetACSBoolPane(9)->IsVisible(false), c.bus) << "phase";
        for (const char* name : {"mPatchbayOutputButton", "mInputSectionLeftMeter",
                                 "mFaderSectionLabel", "mInsertsSectionPane", "mDirectOutPane"})
            EXPECT_EQ(Own(name), c.bus) << name;
        EXPECT_EQ(Own("mInputSectionFader"), c.any);
        EXPECT_EQ(Own("mFaderScale"), c.any);
        EXPECT_EQ(mPage->GetEntry(0)->IsVisible(false), c.any) << "fader level";
        EXPECT_EQ(Own("mDelayPane"), c.delay);
        EXPECT_EQ(Own("mPanPane"), c.pan);
        EXPECT_EQ(Own("mBusAssignPane"), c.group);
        EXPECT_EQ(Own("mGroupBusLabel"), c.group);
        EXPECT_EQ(Own("mZKLimiterPane"), c.zk);
        EXPECT_EQ(Own("mMembersPanel"), c.members);
        EXPECT_EQ(Own("mFaderMixButton"), c.faderMix);
        EXPECT_EQ(Own("mFaderMixLabel"), c.faderMix);
        // The mix section: the graphic EQ for buses, the tabs for matrices and personal mixes.
        const bool mix = c.strip == &Matrix(3) || c.zk;
        EXPECT_EQ(Own("mGEQAreaPane"), c.bus && !mix);
        EXPECT_EQ(Own("mEditorAreaPane"), mix);
        EXPECT_EQ(Own("mMixTabs"), mix);
        EXPECT_EQ(Own("mTabBackground"), c.bus && !mix);
    }
}

// A mono output hides the right meter and shows the narrow scale; a stereo group shows both, its
// width and the balance-and-width label; a mono group centres its balance.
TEST_F(GUIPage_OutputsTest, MetersPanAndLabelsFollowStereo)
{
    Retarget(&Aux(3));
    EXPECT_TRUE(Own("mInputSectionLeftMeter"));
    EXPECT_FALSE(Own("mInputSectionRightMeter"));
    EXPECT_TRUE(Own("mNarrowMeterScale"));
    EXPECT_FALSE(Own("mWideMeterScale"));

    Group(1).mIsStereo.SetValue(true);
    Retarget(&Group(1));
    EXPECT_TRUE(Own("mInputSectionRightMeter"));
    EXPECT_TRUE(Own("mWideMeterScale"));
    EXPECT_FALSE(Own("mNarrowMeterScale"));
    EXPECT_TRUE(mPage->GetEntry(2)->IsVisible(true)) << "width";
    EXPECT_TRUE(Shown("mPanLabel1"));
    EXPECT_FALSE(Own("mPanLabel2"));
    EXPECT_EQ(mPage->GetEntry(1)->GetPosition(), (Plt_Point{1, 44}));
    EXPECT_EQ(mPage->GetRotary(1)->GUI_Pane::GetPosition(), (Plt_Point{3, 25}));

    Group(2).mIsStereo.SetValue(false);
    Retarget(&Group(2));
    EXPECT_FALSE(mPage->GetEntry(2)->IsVisible(false));
    EXPECT_FALSE(Own("mPanLabel1"));
    EXPECT_TRUE(Shown("mPanLabel2"));
    EXPECT_EQ(mPage->GetEntry(1)->GetPosition(), (Plt_Point{25, 44}));
    EXPECT_EQ(mPage->GetRotary(1)->GUI_Pane::GetPosition(), (Plt_Point{27, 25}));

    Retarget(&ZK(0));
    EXPECT_TRUE(Shown("mPanLabel0"));
    EXPECT_FALSE(Own("mPanLabel1"));
}

// The tab swaps the mix area and the graphic EQ of a matrix and nothing else; the matrix pan row
// shows for a linked pair; matrix columns stand 58 pixels apart, 80 after the eighth.
TEST_F(GUIPage_OutputsTest, TheTabSwapsTheMixAreaAndTheGraphicEQ)
{
    Retarget(&Matrix(2));
    EXPECT_TRUE(Own("mEditorAreaPane"));
    EXPECT_FALSE(Own("mGEQAreaPane"));
    EXPECT_FALSE(Own("mMatrixPanRowPane"));
    const bool delay = Own("mDelayPane");
    gGUIMixcore->mGraphicEQOrMixerTab.Set(1);
    EXPECT_FALSE(Own("mEditorAreaPane"));
    EXPECT_TRUE(Own("mGEQAreaPane"));
    EXPECT_EQ(Own("mDelayPane"), delay);
    gGUIMixcore->mGraphicEQOrMixerTab.Set(0);
    DM_MatrixPairLinked(*mConsole, 1).SetValue(true);
    Retarget(&Matrix(2));
    EXPECT_TRUE(Own("mMatrixPanRowPane"));

    std::vector<int32_t> steps;
    for (int32_t column = 1; column < GUIPage_Outputs::cNumberMatrixColumns; ++column)
        steps.push_back(mPage->GetRotary(82 + column)->GUI_Pane::GetPosition().x -
                        mPage->GetRotary(82 + column - 1)->GUI_Pane::GetPosition().x);
    EXPECT_THAT(steps, ElementsAre(58, 58, 58, 58, 58, 58, 58, 80, 58, 58, 58));
}

// Core control mode 1 marks the current target's direct out, delay or group pan; other modes
// mark nothing, and a mode above 7 is reported.
TEST_F(GUIPage_OutputsTest, TheRootMarksWhatTheSurfaceWorksOn)
{
    DM_CSTargetIsInput(*mConsole).SetValue(false);
    const auto images = [&]
    {
        std::vector<int32_t> ids;
        for (const GUI_OutputsRootPane::Overlay& overlay : mPage->GetRoot()->GetOverlays())
            ids.push_back(overlay.image);
        return ids;
    };
    Retarget(&Group(0));
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(1));
    EXPECT_THAT(images(), ElementsAre(-1139, -1140));
    EXPECT_EQ(mPage->GetRoot()->GetOverlays()[1].at, (Plt_Point{191, 349}));
    Retarget(&Aux(0));
    EXPECT_THAT(images(), ElementsAre(-1139, -1141));
    Retarget(&ZK(0));
    EXPECT_THAT(images(), IsEmpty());
    Retarget(&Aux(0));
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(2));
    EXPECT_THAT(images(), IsEmpty());
    mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(8));
    EXPECT_THAT(images(), IsEmpty());
    EXPECT_NE(TakeReports().find("false"), std::string::npos);
}
