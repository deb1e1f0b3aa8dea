// The strips overview over a data model's console: its banks and tabs follow the input strip
// layout and the configuration, a drag reorders input strips, a bank scopes its strips in runs,
// and what a strip shows is what the console holds.
#include "GUI/Strips/GUI_StripsPane.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripColumn.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsBank.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ColourPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class GUI_StripsPaneTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mShell.commander = &mConsole->mCommanders[0];
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        ASSERT_TRUE(mPreferences.Create(HKEY_CURRENT_USER, "Software\\Kestro Strips Pane Test"));
        mSettings = std::make_unique<GUI_Mixcore>(mPreferences);
        gGUIMixcore = mSettings.get();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 1024, 250});
        new GUI_ColourPane(&mDesk->Page(), mDesk->Root(), {0, 0}, {1024, 250}, 0x202428);
    }
    void TearDown() override
    {
        // Every report a test expects it takes; any other is a fault.
        EXPECT_EQ(TakeReports(), "");
        mDesk.reset();
        gGUIMixcore = nullptr;
        mSettings.reset();
        mPreferences.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro Strips Pane Test");
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Channels 1 to inChannels in the layout's first places, the rest blank; the layout counts
    // inCount places (by default the channels).
    void SetLayout(int32_t inChannels, int32_t inCount = -1)
    {
        DM_InputStripLayout layout;
        for (int32_t slot = 0; slot < inChannels; ++slot)
            layout.mStrips[slot] = DM_StripType(eStripType_Input_MicLine, slot);
        layout.mCount = inCount < 0 ? inChannels : inCount;
        mConsole->mInputStripLayout.SetValue(layout);
    }
    GUI_StripsPane* Build(bool inInputs, bool inOutputs, bool inScope)
    {
        mPane = new GUI_StripsPane(&mDesk->Page(), mDesk->Root(), {0, 0}, {1024, 244}, inInputs,
                                   inOutputs, inScope);
        mDesk->Page().Invalidate();
        mDesk->Pump();
        return mPane;
    }
    // A point in the middle of a column's free area (between its mute button and its fader).
    static Plt_Point OnColumn(const GUI_Pane& inColumn)
    {
        const Plt_Rect& r = inColumn.GetWindowRect();
        return {r.left + 7, r.top + 107};
    }
    DM_Commander& Commander() { return mConsole->mCommanders[0]; }

    Cmn_Registry mPreferences;
    std::unique_ptr<GUI_Mixcore> mSettings;
    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
    GUI_StripsPane* mPane = nullptr;
};
} // namespace

TEST_F(GUI_StripsPaneTest, TheBankTabsFollowTheLayoutAndTheFXReturns)
{
    struct Case
    {
        int32_t count, fx;
        bool bank2;
        const char* tab1;
    };
    const Case cases[] = {
        {40, 4, false, nullptr},
        {51, 8, true, "Click to display input channels 49 to 96."},
        {48, 12, true, "Click to display FX Returns 9 to 16."},
    };
    for (const Case& c : cases)
    {
        Configure([&](CME_ConfigDescriptor& d) { d.mNumChannels = 96, d.mNumFXReturns = c.fx; });
        SetLayout(c.count);
        GUI_StripsPane* pane = Build(true, true, false);
        EXPECT_EQ(pane->IsInputBank2Needed(), c.bank2) << c.count;
        EXPECT_EQ(pane->GetBankTab(1)->IsVisible(false), c.bank2);
        const int32_t tab2Top = pane->GetBankTab(2)->GetFrame().top;
        EXPECT_EQ(tab2Top, pane->GetBankTab(0)->GetFrame().bottom + (c.bank2 ? 69 : 0));
        if (c.tab1 != nullptr)
        {
            EXPECT_STREQ(pane->GetBankTab(1)->GetHelpTextObject()->GetText().c_str(), c.tab1);
        }
        // Cycling passes bank 2 of the inputs only when it is needed.
        std::vector<int32_t> banks;
        for (int32_t step = 0; step < 3; ++step)
        {
            pane->CycleBank(1);
            banks.push_back(pane->GetCurrentBank());
        }
        if (c.bank2)
            EXPECT_THAT(banks, ElementsAre(1, 2, 0));
        else
            EXPECT_THAT(banks, ElementsAre(2, 0, 2));
        pane->CycleBank(-1);
        EXPECT_EQ(pane->GetCurrentBank(), c.bank2 ? 2 : 0);
        delete pane;
    }
}

TEST_F(GUI_StripsPaneTest, ATabShowsItsBankAndMarksASelectedStrip)
{
    SetLayout(48);
    GUI_StripsPane* pane = Build(true, true, false);
    EXPECT_EQ(pane->GetBankTab(0)->GetColumn(), 2);
    EXPECT_EQ(pane->GetBankTab(2)->GetColumn(), 0);
    Aux(3).mIsSelected.SetValue(true);
    EXPECT_EQ(pane->GetBankTab(2)->GetColumn(), 1);
    const Plt_Rect& tab = pane->GetBankTab(2)->GetWindowRect();
    mDesk->Desk().Click(tab.left + 10, tab.top + 10);
    mDesk->Pump();
    EXPECT_EQ(pane->GetCurrentBank(), 2);
    EXPECT_TRUE(pane->GetBankPane(2)->IsVisible(false));
    EXPECT_FALSE(pane->GetBankPane(0)->IsVisible(false));

    pane->ShowBankOfStrip(Channel(3).GetStripType());
    EXPECT_EQ(pane->GetCurrentBank(), 0);
    pane->ShowBankOfStrip(mConsole->mStrips.mVCAStrips[1].GetStripType());
    EXPECT_EQ(pane->GetCurrentBank(), 2);
}

TEST_F(GUI_StripsPaneTest, APlaceFollowsTheLayoutAndABlankPlaceShowsNoButtons)
{
    DM_InputStripLayout layout;
    layout.mStrips[0] = Channel(5).GetStripType();
    layout.mStrips[2] = Channel(1).GetStripType();
    layout.mCount = 3;
    mConsole->mInputStripLayout.SetValue(layout);
    GUI_StripsPane* pane = Build(true, false, false);
    const GUI_StripsPane::Slot& first = pane->GetSlot(0);
    const GUI_StripsPane::Slot& blank = pane->GetSlot(1);
    EXPECT_EQ(first.column->GetStrip(), &Channel(5));
    EXPECT_EQ(pane->FindColumn(Channel(1).GetStripType()), pane->GetSlot(2).column);
    EXPECT_EQ(blank.column->GetStrip(), nullptr);
    for (int32_t button = 0; button < 3; ++button)
    {
        EXPECT_TRUE(first.column->GetButton(button)->IsVisible(false));
        EXPECT_FALSE(blank.column->GetButton(button)->IsVisible(false));
    }
    EXPECT_TRUE(blank.fader->IsVisible(false));
    EXPECT_FALSE(pane->GetSlot(3).column->IsVisible(false)) << "past the layout";

    // The blank place is filled with its colour.
    Plt_Bitmap screen = mDesk->Display().Screen();
    const Plt_Rect& r = blank.pane->GetWindowRect();
    EXPECT_EQ(Plt_DC(&screen).GetPixel(r.left + 7, r.top + 100), GUI_StripSlotPane::cBlankColour);

    // A press on a column selects its strip; the mute button of the place mutes it.
    mDesk->Desk().Click(OnColumn(*first.column).x, OnColumn(*first.column).y);
    const Plt_Rect& mute = first.column->GetButton(0)->GetWindowRect();
    mDesk->Desk().Click(mute.left + 5, mute.top + 5);
    mDesk->Pump();
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KtStrip::Selection(Channel(5), true, false),
                            KtStrip::Switch(Channel(5).mIsMuted, Channel(5), 3, true)));
    // The console's answer reaches the button through the pane.
    Channel(5).mIsMuted.SetValue(true);
    pane->OnStripBoolControlChanged(Channel(5).GetStripType(), 3);
    EXPECT_EQ(first.column->GetButton(0)->GetCurrentState() % 2, 1);
}

TEST_F(GUI_StripsPaneTest, ADragReordersInputStripsInConfigModeOnly)
{
    Configure([](CME_ConfigDescriptor& d) { d.mNumChannels = 96; });
    SetLayout(60);
    GUI_StripsPane* pane = Build(true, true, false);
    const auto drag = [&](GUI_Pane& inFrom, Plt_Point inTo)
    {
        const Plt_Point from = OnColumn(inFrom);
        mDesk->Desk().Move(from.x, from.y);
        mDesk->Desk().Press(from.x, from.y);
        mDesk->Desk().Move(from.x + 5, from.y);
        mDesk->Desk().Move(inTo.x, inTo.y);
        mDesk->Desk().Release(inTo.x, inTo.y);
        mDesk->Pump();
    };
    // Outside Config mode the press selects and the drag does nothing.
    drag(*pane->GetSlot(2).column, OnColumn(*pane->GetSlot(5).column));
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Channel(2), true, false)));

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    drag(*pane->GetSlot(2).column, OnColumn(*pane->GetSlot(5).column));
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Channel(2), true, false),
                                            KtStrip::Command(Commander(), 25, 0, 5)));

    // On bank 2, right of the last channel: the place after it, from place 48 on.
    pane->SelectBank(1);
    mDesk->Pump();
    GUI_StripColumnBase* last = pane->GetSlot(59).column;
    const Plt_Point right{last->GetWindowRect().right + 40, OnColumn(*last).y};
    ASSERT_FALSE(pane->GetSlot(60).column->IsVisible(false));
    drag(*pane->GetSlot(50).column, right);
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Channel(50), true, false),
                                            KtStrip::Command(Commander(), 25, 0, 60)));

    // The output bank does not reorder.
    pane->SelectBank(2);
    mDesk->Pump();
    drag(*pane->FindColumn(Aux(0).GetStripType()),
         OnColumn(*pane->FindColumn(Aux(4).GetStripType())));
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtStrip::Selection(Aux(0), true, false)));
}

TEST_F(GUI_StripsPaneTest, ABankIsScopedInRunsOfConsecutiveStrips)
{
    DM_InputStripLayout layout;
    int32_t slot = 0;
    for (int32_t channel : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11})
        layout.mStrips[slot++] = DM_StripType(eStripType_Input_MicLine, channel);
    layout.mCount = slot;
    mConsole->mInputStripLayout.SetValue(layout);
    Configure([](CME_ConfigDescriptor& d) { d.mNumFXReturns = 0; });
    GUI_StripsPane* pane = Build(true, false, true);
    pane->ScopeBank(0, true);
    const auto type = [&](int32_t inChannel)
    {
        return Channel(inChannel).GetStripType().mValue;
    };
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KtStrip::Command(Commander(), 5, 39, type(0), type(7), 1),
                            KtStrip::Command(Commander(), 5, 39, type(10), type(11), 1)));

    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(9));
    pane->ScopeBank(0, false);
    std::vector<KtStrip::Bytes> expected;
    for (int32_t channel : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11})
        expected.push_back(KtStrip::Selection(Channel(channel), false, false));
    EXPECT_EQ(mWriter.Take(), expected);
}

TEST_F(GUI_StripsPaneTest, ABankThePaneDoesNotShowAnswersNothing)
{
    // An outputs-only pane has no input banks; the numbers around the three are no banks at all.
    SetLayout(8);
    Channel(0).mIsSelected.SetValue(true);
    GUI_StripsPane* pane = Build(false, true, true);
    for (int32_t bank : {-1, 0, 1, 3})
    {
        EXPECT_EQ(pane->GetBankPane(bank), nullptr) << bank;
        EXPECT_FALSE(pane->BankHasSelectedStrip(bank)) << bank;
        EXPECT_FALSE(pane->BankHasScopedStrip(bank)) << bank;
        EXPECT_FALSE(pane->BankAllInScope(bank)) << bank;
        pane->ScopeBank(bank, true);
        pane->SelectBank(bank);
    }
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_EQ(pane->GetCurrentBank(), 2);
}

TEST_F(GUI_StripsPaneTest, OutputColumnsFollowTheConfiguration)
{
    Configure([](CME_ConfigDescriptor& d) { d.mBusConfigMode = 0; });
    GUI_StripsPane* pane = Build(false, true, false);
    EXPECT_EQ(pane->GetCurrentBank(), 2);
    EXPECT_EQ(pane->GetBankTab(0), nullptr);
    pane->RefreshAll();
    const int32_t auxes = mConsole->GetNumberStrips(eStripType_Output_Aux);
    const int32_t mixes = mConsole->GetNumberStrips(eStripType_Output_ZK);
    for (int32_t aux = 0; aux < 16; ++aux)
        EXPECT_EQ(pane->FindColumn(Aux(aux).GetStripType())->IsVisible(false), aux < auxes) << aux;
    for (int32_t mix = 0; mix < 8; ++mix)
        EXPECT_EQ(pane->FindColumn(DM_StripType(eStripType_Output_ZK, mix))->IsVisible(false),
                  mix < mixes);
    EXPECT_EQ(pane->GetGroupLabel(16)->IsVisible(false), mixes != 0);
}

// A mono strip's one bar stands 4 pixels into its column's meter, a stereo strip's two 4 pixels
// into the left meter and 2 into the right, 2 pixels down, and every pixel of a bar is an LED.
TEST_F(GUI_StripsPaneTest, TheMetersBarsStandWhereTheirBackgroundsHoldThem)
{
    SetLayout(2);
    Channel(1).mIsStereo.SetValue(true);
    GUI_StripsPane* pane = Build(true, false, false);
    struct Case
    {
        int32_t slot, side;
        Plt_Rect bar;
    };
    const Case cases[] = {{0, 0, {4, 2, 11, 59}}, {1, 0, {4, 2, 7, 59}}, {1, 1, {2, 2, 5, 59}}};
    for (const Case& c : cases)
    {
        const GUI_StripLEDMeter* meter = pane->GetSlot(c.slot).meters[c.side];
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", side " << c.side);
        ASSERT_TRUE(meter->IsVisible(false));
        EXPECT_EQ(meter->GetLEDRect(), c.bar);
        EXPECT_EQ(meter->LevelToPixels(INT32_MAX), c.bar.Height()) << "a full bar, LED by LED";
    }
    EXPECT_FALSE(pane->GetSlot(0).meters[1]->IsVisible(false)) << "a mono strip has one meter";
}

// The first group of input bank 1 in the states that matter: channel 1 selected, 2 muted, 3
// soloed, 4 automation safe, 5 muted through an engaged mute group (lit in the blink's on
// phase), 6 clipping with its fader at the top, 7 touched, 8 hovered; then a blank place.
TEST_F(GUI_StripsPaneTest, AGroupOfStripsLooksAsItsGoldenPicture)
{
    SetLayout(8, 10);
    Channel(0).mIsSelected.SetValue(true);
    Channel(1).mIsMuted.SetValue(true);
    Channel(2).mIsSoloed.SetValue(true);
    Channel(3).mIsAutoIsolated.SetValue(true);
    Cmn_SimpleBitMask<8, unsigned char> group;
    group.mBits = 1;
    Channel(4).mMuteGroups.SetValue(group);
    mConsole->mMuteGroupSet.SetValue(group);
    mConsole->mBlinkPhases[0].SetValue(true);
    Channel(5).mFader.SetValue(Channel(5).mFader.mMaximum);
    Channel(5).mSignalMeters[0] = {0x7FFFFFF, 0x7FFFFFF, 0, 0, 1, {}};
    Channel(6).mSkipMultiEdit.SetValue(true);
    gGUIMixcore->mStrip.Set(Channel(7).GetStripType());
    GUI_StripsPane* pane = Build(true, false, false);
    pane->RefreshMeters();
    mDesk->Pump();
    Plt_Bitmap screen = mDesk->Display().Screen();
    Plt_Bitmap sheet(160, 230);
    Plt_DC(&sheet).BitBlt(0, 0, sheet.Width(), sheet.Height(), Plt_DC(&screen), 0, 0);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "strips_overview_group"));
}

// Scope mode as the Snapshots page shows it, the first group of input bank 1 with snapshot 1
// current: channels 1 to 5 in the edited scope, 6 to 8 out of it; 1 selected, 6 selected (the
// select look, not the scope one); 2 hovered in scope, 7 hovered out of it; the stored levels of
// channels 1 (-10 dB) and 2 (+10 dB) as ghosts under their caps; 3 stored muted though unmuted and
// 4 muted though stored unmuted (both framed), 5 muted as stored; 4 metering. Then the same group
// while the snapshot system is disabled (faint columns and ghosts), then the tabs and the scope
// buttons beside the banks.
TEST_F(GUI_StripsPaneTest, TheScopeModeOverviewLooksAsItsGoldenPicture)
{
    SetLayout(8, 10);
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(1);
        DM_SnapshotStripData& data = list[0].GetStripData();
        *data.GetStripVolume(Channel(0).GetStripType().GetLinearIndex()) =
            static_cast<uint16_t>(int16_t{-100});
        *data.GetStripVolume(Channel(1).GetStripType().GetLinearIndex()) = 100;
        data.mStripMuteData[Channel(2).GetStripType().GetLinearIndex()] = 1;
        data.mStripMuteData[Channel(4).GetStripType().GetLinearIndex()] = 1;
    }
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
    DM_SnapshotStripScope scope(false);
    for (int32_t channel = 0; channel < 5; ++channel)
        scope.SetStripInScope(Channel(channel).GetStripType(), true);
    mConsole->mEditedStripScope.SetValue(scope);
    mConsole->mEditedDataTypeScope.SetValue(DM_SnapshotDataTypeScope());
    // Every fader at 0 dB, every meter silent but one.
    for (int32_t channel = 0; channel < 8; ++channel)
    {
        Channel(channel).mFader.SetValue(0);
        Channel(channel).mSignalMeters[0] = {-0x1000000, -0x1000000, 0, 0, 0, {}};
    }
    Channel(0).mIsSelected.SetValue(true);
    Channel(5).mIsSelected.SetValue(true);
    Channel(3).mIsMuted.SetValue(true);
    Channel(4).mIsMuted.SetValue(true);
    Channel(3).mSignalMeters[0] = {-0xA0000, -0x80000, 0, 0, 0, {}};
    gGUIMixcore->mStrip.Set(Channel(1).GetStripType());
    GUI_StripsPane* pane = Build(true, true, true);
    pane->RefreshMeters();
    mDesk->Pump();

    Plt_Bitmap sheet(432, 244);
    Plt_DC sheetDC(&sheet);
    const auto grab = [&](int32_t inSheetX, int32_t inScreenX, int32_t inWidth)
    {
        Plt_Bitmap screen = mDesk->Display().Screen();
        sheetDC.BitBlt(inSheetX, 0, inWidth, 244, Plt_DC(&screen), inScreenX, 0);
    };
    grab(0, 0, 160);
    grab(320, 912, 112);
    // A hover out of scope shows the plain hovered look.
    gGUIMixcore->mStrip.Set(Channel(6).GetStripType());
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    mDesk->Page().Invalidate();
    mDesk->Pump();
    grab(160, 0, 160);
    EXPECT_TRUE(Kt::MatchesGolden(sheet, "strips_overview_scope"));
}

// In scope mode: the scope buttons act on the current bank while the current snapshot can be
// edited, and a mute button is framed while the snapshot stores another mute for its strip.
TEST_F(GUI_StripsPaneTest, ScopeModeScopesBanksAndFramesADifferingStoredMute)
{
    GUI_StripsPane* pane = Build(false, true, true);
    GUI_ActionButton* all = pane->GetScopeButton(true);
    GUI_ActionButton* none = pane->GetScopeButton(false);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(pane->GetClearSolosButton(), nullptr);
    EXPECT_TRUE(all->IsDisabled()) << "no current snapshot";
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(1);
        list[0].GetStripData().mStripMuteData[Aux(0).GetStripType().GetLinearIndex()] = 1;
    }
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{1});
    EXPECT_FALSE(all->IsDisabled());

    // Nothing of the output bank in scope: scope all scopes it, de-scope all has nothing to do.
    mConsole->mEditedStripScope.SetValue(DM_SnapshotStripScope(false));
    EXPECT_EQ(none->GetAction()->GetState(), 1);
    none->GetAction()->OnPress(0);
    all->GetAction()->OnPress(0);
    // The output bank's strips in runs: auxes 1-16 (those in use), the mixes, matrices, groups,
    // the mains and the VCAs, each run one scope command.
    const std::vector<KtStrip::Bytes> sent = mWriter.Take();
    ASSERT_FALSE(sent.empty());
    const KtStrip::Bytes scope = KtStrip::Command(Commander(), 5, 39);
    for (const KtStrip::Bytes& message : sent)
        EXPECT_TRUE(std::equal(scope.begin(), scope.begin() + 12, message.begin()));
    const KtStrip::Bytes first = KtStrip::Command(Commander(), 5, 39, Aux(0).GetStripType().mValue,
                                                  Aux(7).GetStripType().mValue, 1);
    EXPECT_EQ(sent.front(), first);

    // The stored mute of aux 1 differs from its unmuted button: framed in yellow.
    auto* mute = dynamic_cast<GUI_SnapshotMuteButton*>(
        pane->FindColumn(Aux(0).GetStripType())->GetButton(0));
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->IsStoredMuteDifferent());
    Aux(0).mIsMuted.SetValue(true);
    mute->Update(false);
    EXPECT_FALSE(mute->IsStoredMuteDifferent());
}

// What the pane finds wrong it reports by the names it checks: a column or meter that is not
// there, a fader it cannot find, a strip beyond the buttons of its type.
TEST_F(GUI_StripsPaneTest, AFailureReportNamesWhatWasChecked)
{
    GUI_StripsPane* pane = Build(true, false, false);
    GUI_StripsBankPane* bank = pane->GetBankPane(0);
    // The configuration's 8 FX returns have columns; the ninth has none.
    const DM_StripType ninthReturn(eStripType_Input_FXReturn, 8);
    struct Case
    {
        const char* text;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"inChannelStrip",
         [&]
         {
             bank->AddStripColumn(nullptr);
         }},
        {"inMeter",
         [&]
         {
             bank->AddMeter(nullptr);
         }},
        {"fader",
         [&]
         {
             pane->RefreshFader(ninthReturn, 0);
         }},
        {"mStripBoolControlList[inStrip.GetType()][listIndex].empty()",
         [&]
         {
             pane->OnStripBoolControlChanged(ninthReturn, eBoolControlType_Mute);
         }},
    };
    for (const Case& c : cases)
    {
        c.act();
        EXPECT_NE(TakeReports().find(std::string("'") + c.text + "' failed in "), std::string::npos)
            << c.text;
    }
    // A control no strip of the type shows is passed over.
    pane->OnStripBoolControlChanged(ninthReturn, eBoolControlType_MasterFader);
    EXPECT_EQ(TakeReports(), "");
}
