// The Outputs page over a data model's console: how it looks for each kind of output target, which
// panes each kind shows, the mix area and the graphic EQ by the tab, the root's overlays, what its
// hooks refresh, and what its controls, buttons, keys and menus send.
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"

#include "GUI/Client/GUI_MembersOfInterfaces.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Outputs/GUI_OutputMixMenuAction.h"
#include "GUI/Pages/Outputs/GUI_OutputsPanes.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_ZKLEDs.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <algorithm>
#include <functional>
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

// Every text the page draws for each kind of target, and at the extremes of a matrix's and a
// personal mix's controls, lies whole in its pane, clear of the others' texts and pictures.
TEST_F(GUIPage_OutputsTest, EveryTextStandsWholeAndClearForEachKindOfTarget)
{
    const auto extremes = [&](DM_Strip& inStrip, bool inHighest)
    {
        for (int32_t kind = 0; kind < cNumberStripIntControlTypes; ++kind)
            if (DM_Control* control = DM_GetStripIntControl(inStrip, kind))
                control->SetValue(inHighest ? control->mMaximum : control->mMinimum);
        for (int32_t kind = 0; kind < cNumberStripBoolControlTypes; ++kind)
            if (DM_Property<bool>* control = DM_GetStripBoolControl(inStrip, kind))
                control->SetValue(inHighest);
    };
    Group(0).mIsStereo.SetValue(true);
    const struct
    {
        const char* name;
        std::function<void()> apply;
    } states[] = {
        {"an aux",
         [&]
         {
             Retarget(&Aux(2));
         }},
        {"a stereo group",
         [&]
         {
             Retarget(&Group(0));
         }},
        {"a matrix at its lowest",
         [&]
         {
             extremes(Matrix(1), false);
             Retarget(&Matrix(1));
         }},
        {"a personal mix at its highest",
         [&]
         {
             extremes(ZK(0), true);
             Retarget(&ZK(0));
         }},
        {"the mains",
         [&]
         {
             Retarget(&Mains(0));
         }},
        {"a VCA",
         [&]
         {
             Retarget(&VCA(1));
         }},
    };
    GUI_DrawLedger ledger;
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.name);
        state.apply();
        Draw();
        ledger.Clear();
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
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

// ---- What it sends ----

// An edit of each kind of control reaches the data model as the request the control stands for:
// strip switches, relative strip-control requests from knobs, entries and the fader, absolute ones
// from the insert-position buttons and the matrix source popups, and value requests from the
// user-source popup and the graphic EQ's master.
TEST_F(GUIPage_OutputsTest, EditsOfEachKindOfControlSendTheirRequests)
{
    Retarget(&Aux(1));
    Take();
    DM_Property<bool>* directOut = DM_GetStripBoolControl(Aux(1), eBoolControlType_DirectOutIn);
    ASSERT_NE(directOut, nullptr);
    const bool wasOn = directOut->GetValue();
    Button(eBoolControlType_DirectOutIn)->GetAction()->OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Switch(*directOut, Aux(1), 143, !wasOn)));

    GUI_TargetStripFader* fader = mPage->GetFader();
    fader->SetFaderPosition(1 << 30);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(Aux(1).mFader, Aux(1), 0,
                                                   Aux(1).mFader.ExtIntToValue(1 << 30))));

    auto* section = mPage->GetNamedPane("mInsertsSectionPane");
    std::vector<GUI_RadioButton*> positions;
    for (GUI_Pane* pane : section->GetSubPanes())
        if (auto* radio = dynamic_cast<GUI_RadioButton*>(pane))
            positions.push_back(radio);
    ASSERT_EQ(positions.size(), 5u);
    positions[2]->OnRelease();
    DM_Control* position = DM_GetStripIntControl(Aux(1), 3);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(*position, Aux(1), 3, 2, 11)));

    Retarget(&Matrix(0));
    Take();
    DM_MatrixSend& send = Matrix(0).mSends[4];
    GUI_RotaryPane* level = mPage->GetRotary(82 + 4);
    level->GetInterface()->SetPosition(1 << 29);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(send.mLevel, Matrix(0), 86,
                                                   send.mLevel.ExtIntToValue(1 << 29))));
    GUI_NumericTextEntry* pan = mPage->GetEntry(106 + 4);
    pan->GetInterface()->SetValue(-20);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(send.mPan, Matrix(0), 110, -20)));

    GUI_MatrixSourcePopup* source = mPage->GetMatrixSourcePopup(4);
    source->SetChoice(13, 0, 0);
    source->SetChoice(GUI_MatrixSourcePopup::cNone, 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Level(send.mSource, Matrix(0), 98, 13, 11),
                                    KtStrip::Level(send.mSource, Matrix(0), 98, 0, 11)));

    DM_ExternalSource channel;
    channel.InitFromStrip(Channel(2).GetStripType().mValue, true, 0);
    mPage->GetUserSourcePopup()->SetChoice(static_cast<int32_t>(channel.GetRaw()), 0, 0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Matrix(0).mUserSource, channel)));
}

// The arrows (and the wheel with Alt) step the output target, Shift adding to the selection; the
// Up and Down codes are the page base's.
TEST_F(GUIPage_OutputsTest, KeysStepTheOutputTarget)
{
    Take();
    EXPECT_TRUE(mPage->OnWheel(0, false, false));
    EXPECT_TRUE(mPage->OnWheel(1, true, false));
    mPage->OnWheel(2, false, false);
    mPage->OnWheel(3, false, false);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 8, 3, 0),
                                    KtStrip::Command(Commander(), 8, 1, 1)));
}

// A tab step wraps: past the last tab to the first, before the first to the last; 0 is the first.
TEST_F(GUIPage_OutputsTest, TabStepsWrapAround)
{
    GUI_RangedSettingValue& tab = gGUIMixcore->mGraphicEQOrMixerTab;
    tab.Set(tab.GetMaximum());
    mPage->ShowTab(1);
    EXPECT_EQ(tab.Get(), tab.GetMinimum());
    mPage->ShowTab(-1);
    EXPECT_EQ(tab.Get(), tab.GetMaximum());
    mPage->ShowTab(0);
    EXPECT_EQ(tab.Get(), tab.GetMinimum());
}

// Without a graphic EQ the area keeps only its selection popup and the presets have no target;
// with one its controls come back and the presets follow the target.
TEST_F(GUIPage_OutputsTest, TheGraphicEQAreaFollowsTheAssignment)
{
    Retarget(&Aux(0));
    for (const char* name : {"mGEQInButton", "mGEQFaders", "mPanelIndicatorsPane", "mFilingButton",
                             "mGEQMasterEntry", "mGEQMasterRotary", "mGEQTitle"})
        EXPECT_FALSE(Own(name)) << name;
    EXPECT_TRUE(Shown("mGEQSelectPopup"));
    auto* filing = static_cast<GUI_FilingButton*>(mPage->GetNamedPane("mFilingButton"));
    EXPECT_EQ(filing->GetFilingArg(), 0);

    Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(3, 0));
    mPage->OnOutputStripViewChanged(Aux(0).GetStripType());
    for (const char* name : {"mGEQInButton", "mGEQFaders", "mPanelIndicatorsPane", "mFilingButton",
                             "mGEQMasterEntry", "mGEQMasterRotary", "mGEQTitle"})
        EXPECT_TRUE(Own(name)) << name;
    EXPECT_EQ(filing->GetFilingArg(), Aux(0).GetStripType().mValue);
    EXPECT_EQ(filing->GetFilingType(), GUIPage_Outputs::cGEQFilingKind);

    // Its menu: paste only with graphic-EQ settings on the clipboard; copy is a store command.
    auto* area = mPage->GetNamedPane("mGEQAreaPane");
    auto* sectionPane = dynamic_cast<GUI_GEQSectionPane*>(area->GetSubPanes().front());
    ASSERT_NE(sectionPane, nullptr);
    std::unique_ptr<GUI_PopupMenu> menu(sectionPane->BuildMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(
        KtStrip::MenuItems(*menu),
        ElementsAre("Reset GEQ Section", "-", "Copy GEQ Settings", "Paste GEQ Settings (off)"));
    Take();
    sectionPane->OnPopupText("Copy", 0, 0);
    DM_StoreCommand copy;
    copy.mCommand = 5;
    copy.mArguments[0] = 3;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mStoreCommand, copy)));

    // A reset brings every band and the master to their defaults (the test's console takes the
    // requests at once): of the target's graphic EQ, or of every selected output strip's while the
    // target is one of several selected.
    DM_31BandEQ& geq = mConsole->m31BandEQs[2];
    DM_31BandEQ& other = mConsole->m31BandEQs[3];
    Aux(1).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(4, 0));
    for (DM_31BandEQ* eq : {&geq, &other})
        eq->mBandGains[7].SetValue(60);
    sectionPane->OnPopupText("Reset", 0, 0);
    EXPECT_EQ(geq.mBandGains[7].GetValue(), geq.mBandGains[7].mDefault);
    EXPECT_EQ(other.mBandGains[7].GetValue(), 60) << "aux 2 is not selected";
    Aux(0).mIsSelected.SetValue(true);
    Aux(1).mIsSelected.SetValue(true);
    DM_SelectedStripCounter(*mConsole, false).SetValue(2);
    sectionPane->OnPopupText("Reset", 0, 0);
    EXPECT_EQ(other.mBandGains[7].GetValue(), other.mBandGains[7].mDefault);
}

// The matrix mix pane tells the console whether it is on screen when that changes (its own
// visibility, the page hidden and shown) and when the console's report differs from the truth;
// the meters it covers go while it shows. The console here takes each report as the data model
// would.
TEST_F(GUIPage_OutputsTest, TheMatrixMixPaneReportsWhetherItIsOnScreen)
{
    Retarget(&Matrix(0));
    Take();
    DM_Property<bool>& report = DM_MatrixUserAssignPanelOpen(*mConsole);
    const auto reported = [&](bool inValue)
    {
        const std::vector<KtStrip::Bytes> sent = Take();
        report.SetValue(inValue);
        return sent;
    };
    gGUIMixcore->mOutputPageFlag.Set(true);
    EXPECT_TRUE(Shown("mMatrixMixPane"));
    EXPECT_FALSE(mPage->GetMatrixMeter(8)->IsVisible(false));
    EXPECT_TRUE(mPage->GetMatrixMeter(7)->IsVisible(false));
    EXPECT_THAT(reported(true), ElementsAre(KtStrip::RawBool(report, true)));

    mPage->DeactivatePanes();
    EXPECT_THAT(reported(false), ElementsAre(KtStrip::RawBool(report, false)));
    mPage->RefreshPanes();
    EXPECT_THAT(reported(true), ElementsAre(KtStrip::RawBool(report, true)));
    mPage->RefreshPanes();
    EXPECT_THAT(Take(), IsEmpty()) << "the console holds it already";
    report.SetValue(false);
    mPage->OnInputPanelChanged(false);
    EXPECT_THAT(reported(true), ElementsAre(KtStrip::RawBool(report, true)));
    mPage->OnInputPanelChanged(true);
    EXPECT_THAT(Take(), IsEmpty());

    gGUIMixcore->mOutputPageFlag.Set(false);
    EXPECT_TRUE(mPage->GetMatrixMeter(8)->IsVisible(false));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(report, false)));
}

// The fader-mix button puts an aux's mix on the faders (the aux selected alone first) and takes
// it off again; it blinks with the slow phase while the aux's mix is on the faders.
TEST_F(GUIPage_OutputsTest, TheFaderMixButtonPutsTheMixOnTheFadersAndBlinks)
{
    Retarget(&Aux(3));
    Take();
    DM_Property<int32_t>& mode = DM_FaderMixMode(*mConsole);
    auto* button = static_cast<GUI_ActionButton*>(mPage->GetNamedPane("mFaderMixButton"));
    button->GetAction()->OnPress(0);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw(mode, int32_t{0}), KtStrip::Selection(Aux(3), true, false),
                            KtStrip::Raw(mode, int32_t{3})));
    mode.SetValue(3);
    button->GetAction()->OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mode, int32_t{0})));

    mConsole->mBlinkPhases[1].SetValue(true);
    EXPECT_EQ(button->GetAction()->GetState(), 1);
    mConsole->mBlinkPhases[1].SetValue(false);
    EXPECT_EQ(button->GetAction()->GetState(), 0);
    mode.SetValue(2);
    mConsole->mBlinkPhases[1].SetValue(true);
    EXPECT_EQ(button->GetAction()->GetState(), 0) << "a group's mix, not this aux's";

    // While a mix is on the faders nothing happens; a new target of its kind takes its place.
    DM_SpillTarget(*mConsole).SetValue(Aux(3).GetStripType());
    button->GetAction()->OnPress(0);
    EXPECT_THAT(Take(), IsEmpty());
    Retarget(&Aux(5));
    EXPECT_THAT(Take(),
                testing::Contains(KtStrip::Raw(DM_SpillTarget(*mConsole), Aux(5).GetStripType())));
}

// The members list follows the sends that feed the target: an aux's neighbours' send switches,
// the group's own assignment, the mains' bus switches; other changes leave it.
TEST_F(GUIPage_OutputsTest, TheMembersListFollowsTheSendsThatFeedTheTarget)
{
    Retarget(&Aux(4));
    const auto members = [&]
    {
        return mPage->GetMembersModel()->GetMembers().size();
    };
    const size_t before = members();
    DM_Property<bool>* send = DM_GetStripBoolControl(Channel(6), eBoolControlType_FirstAuxOn + 4);
    ASSERT_NE(send, nullptr);
    send->SetValue(!send->GetValue());
    mPage->OnStripSwitchChanged(Channel(6).GetStripType(), eBoolControlType_FirstAuxOn + 9, 1);
    EXPECT_EQ(members(), before) << "aux 10 is no neighbour of aux 5";
    mPage->OnStripSwitchChanged(Channel(6).GetStripType(), eBoolControlType_FirstAuxOn + 4, 1);
    EXPECT_NE(members(), before);
}

// ---- The mix and members menu ----

namespace
{
// The menu's plain items (submenus left out).
std::vector<KtStrip::MenuEntry> MixMenuItems(const GUI_PopupMenu& inMenu)
{
    std::vector<KtStrip::MenuEntry> items;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(inMenu))
        if (!entry.answer.empty())
            items.push_back(entry);
    return items;
}
} // namespace

// The menu's items for the cases that matter, each chosen: the command record it sends.
TEST_F(GUIPage_OutputsTest, TheMixMenusItemsSendTheirCommandRecords)
{
    const auto name = [&](DM_Strip& inStrip)
    {
        return std::string(inStrip.GetDisplayName().c_str());
    };
    mConsole->mAuxBusPairLinks[0][2].SetValue(true);
    struct Case
    {
        DM_Strip* target;
        std::string item;
        std::vector<int32_t> record;
    };
    const Case cases[] = {
        {&Aux(5), "Reset Mix", {19, 3, 4, 0, 0}},
        {&Aux(2), "Reset Mix", {19, 3, 2, 0, 0}},
        {&Matrix(2), "Clear Mix Sources", {20, 5, 0, 0, 0}},
        {&VCA(0), "Replace with Members from/" + name(VCA(3)), {22, 8, 3, 8, 0}},
        {&VCA(0), "Clear All Members", {19, 8, 0, 0, 0}},
        {&Aux(2), "Replace with Mix from/" + name(Aux(7)), {17, 3, 7, 3, 0}},
        {&Aux(2), "Replace with Mix from/" + name(Mains(2)), {17, 7, 2, 3, 0}},
        {&Aux(5), "Replace with Mix from/" + name(Mains(0)), {17, 7, 0, 3, 0}},
        {&ZK(1), "Replace with Mix & Mix Sources from/" + name(ZK(6)), {17, 6, 6, 6, 0}},
    };
    GUI_OutputMixMenuAction action;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(name(*c.target) + ": " + c.item);
        Retarget(c.target);
        Take();
        EXPECT_FALSE(action.IsDisabled());
        std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
        const std::vector<KtStrip::MenuEntry> items = MixMenuItems(*menu);
        const auto found =
            std::find_if(items.begin(), items.end(),
                         [&](const KtStrip::MenuEntry& inItem) { return inItem.path == c.item; });
        ASSERT_NE(found, items.end());
        EXPECT_TRUE(found->enabled);
        action.ExecuteChoice(Cmn_String(found->answer.c_str()).AsInt32());
        const std::vector<int32_t>& r = c.record;
        EXPECT_THAT(Take(),
                    ElementsAre(KtStrip::Command(Commander(), r[0], r[1], r[2], r[3], r[4])));
    }
}

// The lists of sources: a mono aux offers the other mono auxes and the mono main, a linked pair
// the other pairs; a linked matrix pair offers its first matrix only, and neither to its own
// members; while the faders show a mix every item is disabled.
TEST_F(GUIPage_OutputsTest, TheMixMenuListsTheSourcesOfTheTargetsWidth)
{
    const auto name = [&](DM_Strip& inStrip)
    {
        return std::string(inStrip.GetDisplayName().c_str());
    };
    GUI_OutputMixMenuAction action;
    const auto paths = [&](DM_Strip& inTarget)
    {
        Retarget(&inTarget);
        std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
        std::vector<std::string> out;
        for (const KtStrip::MenuEntry& item : MixMenuItems(*menu))
            out.push_back(item.path);
        return out;
    };
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    const std::string from = "Replace with Mix from/";
    std::vector<std::string> expected = {"Reset Mix"};
    for (int32_t aux : {0, 4, 5, 6, 7})
        expected.push_back(from + name(Aux(aux)));
    expected.push_back(from + name(Mains(2)));
    EXPECT_EQ(paths(Aux(1)), expected) << "aux 2 itself and the pair 3-4 are left out";
    EXPECT_EQ(paths(Aux(2)), (std::vector<std::string>{"Reset Mix", from + name(Mains(0))}))
        << "no other linked pair";

    DM_MatrixPairLinked(*mConsole, 1).SetValue(true);
    const std::string matrixFrom = "Replace with Mix & Mix Sources from/";
    std::vector<std::string> matrices = {"Reset Mix", "Clear Mix Sources"};
    for (int32_t matrix : {1, 2, 4, 5, 6, 7})
        matrices.push_back(matrixFrom + name(Matrix(matrix)));
    EXPECT_EQ(paths(Matrix(0)), matrices);
    for (DM_Strip* member :
         {static_cast<DM_Strip*>(&Matrix(2)), static_cast<DM_Strip*>(&Matrix(3))})
    {
        const std::vector<std::string> listed = paths(*member);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), matrixFrom + name(Matrix(2))), 0);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), matrixFrom + name(Matrix(3))), 0);
    }

    DM_FaderMixMode(*mConsole).SetValue(3);
    Retarget(&Aux(1));
    std::unique_ptr<GUI_PopupMenu> menu(action.BuildMenu());
    for (const KtStrip::MenuEntry& item : MixMenuItems(*menu))
        EXPECT_FALSE(item.enabled) << item.path;
    Retarget(nullptr);
    EXPECT_TRUE(action.IsDisabled());
}
