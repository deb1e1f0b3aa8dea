// The Routing page's construction, its panel switching and its reveal of a strip.
#include "GUI/Pages/Routing/GUIPage_Routing.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Pages/Options/GUI_USBKeySaveAlert.h"
#include "GUI/Pages/Routing/GUI_DirectsRoutingPanel.h"
#include "GUI/Pages/Routing/GUI_InputsRoutingPanel.h"
#include "GUI/Pages/Routing/GUI_InsertsRoutingPanel.h"
#include "GUI/Pages/Routing/GUI_MastersRoutingPanel.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/ACS/GUI_ACSInputSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
// One entry per tab, in ERoutingPanel order, because RefreshPanelAvailability passes those panel
// values to SetTabVisible. A reordered entry would sit over the wrong panel.
constexpr int32_t cPageTabs[] = {-604, -602, -603, -605};
constexpr Plt_Colour cRoutingNameColour = 0xFFE2B8;
constexpr int32_t cNameFontHeight = 29;
constexpr int32_t cRoutingPage = 4;
constexpr int32_t cDirectOutLevel = 119;
constexpr int32_t cDirectOutOn = 143;
constexpr int32_t cSectionFocusShown = 1;

// The page keeps this pointer for its whole life. Without gGUIMixcore a function-local static
// stands in, so the pointer is never null; its range of 0 to 3 matches the first and last panel
// choices.
GUI_RangedSettingValue* RoutingTabSetting()
{
    if (gGUIMixcore != nullptr)
        return &gGUIMixcore->mRoutingTab;
    static GUI_RangedSettingValue sTab{0, 3};
    return &sTab;
}

// The H tab of an I/O group: stage racks 1 and 2, front of house (analog and misc), option cards.
int32_t GroupTab(int32_t inGroup)
{
    // The results are separate bits, and both front-of-house types share 4. Zero means the group
    // has no tab; callers test for it and leave the horizontal tab as it was.
    switch (inGroup)
    {
    case ePatchBayType_Stage1:
        return 1;
    case ePatchBayType_Stage2:
        return 2;
    case ePatchBayType_FOH:
    case ePatchBayType_FOHMisc:
        return 4;
    case ePatchBayType_Assignables:
        return 8;
    default:
        return 0;
    }
}
} // namespace

// ---- The root's backdrops

GUI_RoutingBackgroundPane::GUI_RoutingBackgroundPane(CGUIPage* inPage, Plt_Size inSize)
    : GUI_Pane(inPage, nullptr, {0, 0}, inSize)
{
}

// The list order is also the paint order in Draw. Kind 1 yields all four backdrops, kind 2 drops
// -1143, kind 3 keeps only -1142 and -1144, kind 4 keeps only -1142, and kind 6 yields none.
std::vector<GUI_RoutingBackgroundPane::Backdrop>
GUI_RoutingBackgroundPane::EvaluateBackdrops() const
{
    std::vector<Backdrop> backdrops;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return backdrops;
    const int32_t focus = static_cast<int32_t>(console->GetImageValue(console->mCoreControlMode));
    // Focus values above 7 are reported as unexpected. Other values that differ from
    // cSectionFocusShown are ordinary and simply give an empty list.
    if (focus > 7)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return backdrops;
    }
    if (focus != cSectionFocusShown)
        return backdrops;
    // Selector 2 is the current target, which may be an input or an output, so the backdrops
    // follow whichever was picked last.
    const int32_t k = static_cast<int32_t>(console->GetLastTarget(2).GetType());
    if ((k >= 1 && k <= 5) || k == 7)
        backdrops.push_back({-1142, {3, 543}});
    if (k == 1 || k == 2 || k == 3 || k == 5 || k == 7)
        backdrops.push_back({-1144, {102, 409}});
    if (k == 1)
        backdrops.push_back({-1143, {102, 476}});
    if (k == 1 || k == 2)
        backdrops.push_back({-1145, {101, 302}});
    return backdrops;
}

// The base pane draws first so that the backdrops land on top of it. The list is evaluated afresh
// on each draw, so nothing has to be cached or kept in step with the console.
void GUI_RoutingBackgroundPane::Draw(const Plt_Rect& inRect, bool inNow)
{
    GUI_Pane::Draw(inRect, inNow);
    Plt_DC* dc = GetDC();
    if (dc == nullptr || !IsVisible(true))
        return;
    if (GetClipRect().Intersect(inRect).IsEmpty())
        return;
    // Backdrop positions are measured from the origin set here, so it has to come before the first
    // image is drawn.
    dc->SetViewportOrg(0, 0);
    for (const Backdrop& backdrop : EvaluateBackdrops())
        if (GUI_Bitmap* image = gBitmapMap.GetBitmap(backdrop.image))
            image->Draw(dc, backdrop.at.x, backdrop.at.y, -1, -1, 0, 0, nullptr, false, 255);
}

// ---- The page

GUIPage_Routing::GUIPage_Routing() : mRoutingTab(RoutingTabSetting())
{
    SetBackgroundBitmapID(cBackgroundBitmap);
    // Copied before the observer exists. Should the setting change before OnCreate,
    // OnRoutingTabChanged finds null panels and only records the new selection.
    mRoutingTabSelection = mRoutingTab->Get();
    mRoutingTabObserver =
        std::make_unique<GUI_SettingCallback>(mRoutingTab, [this] { OnRoutingTabChanged(); });
}

// The observer's callback captures this page, so it is released first, before any member that
// OnRoutingTabChanged uses is destroyed.
GUIPage_Routing::~GUIPage_Routing()
{
    mRoutingTabObserver.reset();
}

int32_t GUIPage_Routing::OnCreate(const Plt_CreateStruct* inCreate)
{
    // The base class must succeed before any pane is built; on failure the panel pointers stay
    // null, which GetPanel's callers check for.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    mRoot = new GUI_RoutingBackgroundPane(this, {inCreate->rect.Width(), inCreate->rect.Height()});
    SetRootPane(mRoot);
    mTabs = new GUI_TabListPane(this, mRoot, {0, 10}, {1024, 40}, 4, cPageTabs, mRoutingTab, false);
    // All four panels share this holder and the same position and size, so they overlap exactly
    // and only one may be visible at a time.
    auto* holder = new GUI_Pane(this, mRoot, cPanelPosition, GUI_RoutingPanel::cSize);
    mRoutingPanel[eRoutingPanel_Inputs] =
        new GUI_InputsRoutingPanel(this, holder, {0, 0}, GUI_RoutingPanel::cSize);
    mRoutingPanel[eRoutingPanel_Masters] =
        new GUI_MastersRoutingPanel(this, holder, {0, 0}, GUI_RoutingPanel::cSize);
    mRoutingPanel[eRoutingPanel_Directs] =
        new GUI_DirectsRoutingPanel(this, holder, {0, 0}, GUI_RoutingPanel::cSize);
    mRoutingPanel[eRoutingPanel_Inserts] =
        new GUI_InsertsRoutingPanel(this, holder, {0, 0}, GUI_RoutingPanel::cSize);
    // Every panel starts hidden, since OnRoutingTabChanged only hides the previous one and shows
    // the next.
    for (GUI_RoutingPanel* panel : mRoutingPanel)
        if (panel != nullptr)
            panel->SetVisible(false, false);
    mExportButton =
        new GUI_ActionButton(this, mRoot, {971, 56}, -836, new GUI_PatchListExportAction, 2, true);
    mExportButton->SetHelpText("Export patch list.");
    mACSStripNamePane = new GUI_ACSNamePane(this, mRoot, {11, 118}, {169, 38}, cRoutingNameColour,
                                            cNameFontHeight, 0);
    // The button below acts on the same property that LayoutInputSection reads to choose between
    // the inputs and masters panels. Without a console it is created with a null action.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    new GUI_ActionButton(
        this, mRoot, {7, 161}, -627,
        console != nullptr ? new GUI_BoolPropertyAction(&DM_CSTargetIsInput(*console), false, false)
                           : nullptr,
        2, false);
    // Must come before LayoutInputSection, which lays out the section and direct out pane created
    // here.
    BuildInputSection();
    // The selection as stored: shown once the panels exist.
    mRoutingTabSelection = -1;
    // With the selection at -1 the stored tab always counts as a change and no old panel is
    // hidden. Without that reset the two values would match, the call would return early and every
    // panel would stay hidden.
    OnRoutingTabChanged();
    RefreshPanelAvailability();
    // Comes last because it ends in RevealStrip, which works on the shown panel and the tabs set
    // up above.
    LayoutInputSection();
    return 0;
}

// The input section and the direct out controls register in the one mControls, so a single Rebind
// in LayoutInputSection moves them all to a new strip.
void GUIPage_Routing::BuildInputSection()
{
    mInputSection = new GUI_ACSInputSection(this, mRoot, {4, 199}, {184, 341}, mControls);
    mDirectOutPane = new GUI_Pane(this, mRoot, {4, 545}, {184, 62});
    auto* button = new GUI_DirectOutButton(this, mDirectOutPane, {4, 27}, -629, 0);
    button->SetHelpText("Click to view this direct out assignment in the Patchbay.");
    // The text entry and the rotary below use the same level and on controls, so they present one
    // value in two forms.
    GUI_NumericTextEntry* level = mControls.AddEntry(mDirectOutPane, {100, 29}, {63, 22},
                                                     cDirectOutLevel, cDirectOutOn, 10, -550, true);
    GUI_RotaryPane* rotary = mControls.AddRotary(mDirectOutPane, {144, 12}, -517, 16,
                                                 cDirectOutLevel, cDirectOutOn, false);
    mControls.AddBoolButton(mDirectOutPane, {152, 40}, -518, cDirectOutOn, nullptr);
    // Needs both the rotary and the entry, so it follows their creation; it ties the two to the
    // direct out's on control.
    mControls.AddSwitched(cDirectOutOn, rotary, level);
}

// Returns null for an index outside 0 to 3, and also for a valid one until OnCreate has built the
// panels, so callers test the result.
GUI_RoutingPanel* GUIPage_Routing::GetPanel(int32_t inPanel) const
{
    return inPanel >= eRoutingPanel_FirstChoice && inPanel <= eRoutingPanel_LastChoice
               ? mRoutingPanel[static_cast<size_t>(inPanel)]
               : nullptr;
}

// An out-of-range selection is reported and then treated as the inputs panel, so callers always
// get a valid index. The -1 that OnCreate stores temporarily would trigger the report if it were
// read here.
int32_t GUIPage_Routing::CheckedSelection() const
{
    if (mRoutingTabSelection >= eRoutingPanel_FirstChoice &&
        mRoutingTabSelection <= eRoutingPanel_LastChoice)
        return mRoutingTabSelection;
    Cmn_Assert::FailedVerify("mRoutingTabSelection>=eRoutingPanel_FirstChoice && "
                             "mRoutingTabSelection<=eRoutingPanel_LastChoice",
                             __FILE__, __LINE__);
    return eRoutingPanel_Inputs;
}

// Follows mRoutingTabSelection rather than the setting, so after a Set the new panel is returned
// only once OnRoutingTabChanged has run.
GUI_RoutingPanel* GUIPage_Routing::GetShownPanel() const
{
    return GetPanel(CheckedSelection());
}

// ---- Panels and tabs

void GUIPage_Routing::OnRoutingTabChanged()
{
    const int32_t selection = mRoutingTab->Get();
    if (selection == mRoutingTabSelection)
        return;
    // The test skips the -1 from OnCreate, which CheckedSelection would report. The selection
    // still holds the old value here, so GetShownPanel returns the panel to hide.
    if (mRoutingTabSelection >= eRoutingPanel_FirstChoice)
        if (GUI_RoutingPanel* shown = GetShownPanel())
            shown->SetVisible(false, false);
    // Updated between the two GetShownPanel calls: the one above needs the old selection, the one
    // below the new.
    mRoutingTabSelection = selection;
    if (GUI_RoutingPanel* panel = GetShownPanel())
        panel->SetVisible(true, true);
}

// Walks the tabs with wrap-around until it meets a visible one. With a range of 0 to 3, stepping
// back from 0 gives (0 - 0 - 1 + 4) % 4 = 3.
void GUIPage_Routing::StepTab(int32_t inDirection)
{
    const int32_t minimum = mRoutingTab->GetMinimum();
    const int32_t maximum = mRoutingTab->GetMaximum();
    const int32_t span = maximum - minimum + 1;
    // Direction 0 starts on the last tab, so the first forward step wraps to the minimum and the
    // search begins at the first tab.
    int32_t tab = inDirection == 0 ? maximum : mRoutingTab->Get();
    // At most one full turn. If no tab is visible, the walk ends on the tab it started from.
    for (int32_t step = 0; step < span; ++step)
    {
        tab = inDirection < 0 ? (tab - minimum - 1 + span) % span + minimum
                              : (tab - minimum + 1) % span + minimum;
        if (mTabs != nullptr && mTabs->IsTabVisible(tab))
            break;
    }
    mRoutingTab->Set(tab);
}

// Runs at creation and again when the hardware environment changes, since both can alter which
// rows and columns exist.
void GUIPage_Routing::RefreshPanelAvailability()
{
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Invalidate(false, true);
    GUI_ACSInvalidate(mDirectOutPane, "mDirectOutPane");
    if (mInputSection != nullptr)
        mInputSection->RefreshClockStatus();
    for (int32_t panel = eRoutingPanel_FirstChoice; panel <= eRoutingPanel_LastChoice; ++panel)
    {
        GUI_RoutingPanel* routing = GetPanel(panel);
        // The tabs are updated before they are counted; otherwise the page tab would be shown or
        // hidden by the previous hardware's counts.
        if (routing != nullptr)
            routing->UpdateTabs();
        // A panel needs at least one tab in each direction to be usable, and a null panel counts
        // as unavailable.
        const bool available = routing != nullptr && routing->CountVisibleVerticalTabs() > 0 &&
                               routing->CountVisibleHorizontalTabs() > 0;
        if (mTabs != nullptr)
            mTabs->SetTabVisible(panel, available);
    }
}

// ---- Reveal

bool GUIPage_Routing::IsInputTarget(DM_StripType inStrip) const
{
    // A strip of no kind never matches, even when there is no input target either, so hooks ignore
    // changes that name no strip.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && !inStrip.IsNone() && console->GetLastTarget(0) == inStrip;
}

// Sets the page tab and the patchbay's tabs first, then asks the panel now showing to reveal the
// strip. Strips whose kind does not belong to the panel return before any tab is touched.
void GUIPage_Routing::RevealStrip(int32_t inPanel, int32_t inTargetSelector,
                                  bool inSetHorizontalTab, bool inSwitchPage, bool inMoveCursor)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Requested before the strip's kind is checked, so the page comes forward even when a case
    // below returns early.
    if (inSwitchPage)
        console->mGUIActivePage.RequestValue(cRoutingPage);
    const DM_StripType strip = console->GetLastTarget(inTargetSelector);
    const int32_t k = static_cast<int32_t>(strip.GetType());
    DM_PatchBayIO patch;
    switch (inPanel)
    {
    case eRoutingPanel_Inputs:
    {
        if (k != 1 && k != 2)
            return;
        GUI_PatchbaySettings* settings = GUI_RoutingPanel::SettingsOf(eGUI_Patchbay_Inputs);
        mRoutingTab->Set(eRoutingPanel_Inputs);
        // Adds the kind's bit to the rows already showing instead of replacing them: 1 combined
        // with 2 gives 3, so both kinds stay in view.
        settings->mVerticalTab.Set(settings->mVerticalTab.Get() |
                                   GUI_StripKindTab(strip.GetType()));
        // Only the left side's patch is used. If the strip is not an input strip, patch keeps its
        // default value and is still handed to Reveal.
        if (const auto* input = dynamic_cast<const DM_InputStrip*>(console->GetStrip(strip)))
            patch = input->mInput[eSide_Left].GetValue();
        // A group without inputs has no column to show, so the tab is left alone. Unlike the
        // vertical tab, the horizontal one is replaced, not added to.
        if (inSetHorizontalTab && DM_PatchBayIO::GetNumberInputsInGroup(patch.GetType()) > 0)
        {
            if (patch.GetType() > ePatchBayType_Assignables)
                Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
            else if (const int32_t tab = GroupTab(patch.GetType()); tab != 0)
                settings->mHorizontalTab.Set(tab);
        }
        break;
    }
    case eRoutingPanel_Masters:
    {
        // Zero means the strip is not a kind the masters panel lists, so the visible panel stays
        // as it is.
        const int32_t tab = GUI_MasterKindTab(strip.GetType());
        if (tab == 0)
            return;
        mRoutingTab->Set(eRoutingPanel_Masters);
        patch = SelectOutputPanelTabs(eGUI_Patchbay_Masters, strip, false, tab, inSetHorizontalTab);
        break;
    }
    case eRoutingPanel_Directs:
    case eRoutingPanel_Inserts:
    {
        if (k < eStripType_Input_MicLine || k > eStripType_Output_LCR)
            return;
        // This only reports an unexpected output kind; the reveal goes on regardless.
        if (k > eStripType_Input_FXReturn && !strip.IsAnAudioMaster())
            Cmn_Assert::FailedVerify("target.IsAnAudioMaster()", __FILE__, __LINE__);
        const bool directs = inPanel == eRoutingPanel_Directs;
        mRoutingTab->Set(inPanel);
        // Inserts never ask for the horizontal tab, so for them SelectOutputPanelTabs returns a
        // default output and Reveal receives no particular column.
        patch = SelectOutputPanelTabs(directs ? eGUI_Patchbay_Directs : eGUI_Patchbay_Inserts,
                                      strip, true, GUI_StripKindTab(strip.GetType()),
                                      directs && inSetHorizontalTab);
        break;
    }
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    // Relies on the Set above having already run OnRoutingTabChanged; until then GetShownPanel
    // would return the previous panel.
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Reveal(strip, patch, inMoveCursor);
}

DM_PatchBayIO GUIPage_Routing::SelectOutputPanelTabs(int32_t inPatchbay, DM_StripType inStrip,
                                                     bool inDirectOut, int32_t inVerticalTab,
                                                     bool inSetHorizontalTab)
{
    GUI_PatchbaySettings* settings =
        GUI_RoutingPanel::SettingsOf(static_cast<EGUI_Patchbay>(inPatchbay));
    // The row kind is added even when the function returns early below, so the strip's row can be
    // revealed without a known output.
    settings->mVerticalTab.Set(settings->mVerticalTab.Get() | inVerticalTab);
    DM_PatchBayIO output;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!inSetHorizontalTab || console == nullptr)
        return output;
    DM_OutputUser user;
    // The user record is the search key for the assignments: the strip's left side, as either its
    // direct or its main output.
    if (!user.InitAsStripOutput(inStrip, eSide_Left, inDirectOut))
    {
        Cmn_Assert::FailedVerify(inDirectOut ? "user.InitAsStripOutput(target, eSide_Left, true)"
                                             : "user.InitAsStripOutput(target, eSide_Left, false)",
                                 __FILE__, __LINE__);
        return output;
    }
    // The tab changes only if an output was found, its group has outputs and GroupTab knows the
    // group. The output itself is returned whether or not a tab was selected.
    if (console->GetImageValue(console->mOutputAssignments).FindFirstOutput(user, output) &&
        DM_PatchBayIO::GetNumberOutputsInGroup(output.GetType()) > 0)
        if (const int32_t tab = GroupTab(output.GetType()); tab != 0)
            settings->mHorizontalTab.Set(tab);
    return output;
}

void GUIPage_Routing::RevealOutputUser(DM_PatchBayIO inOutput, DM_OutputUser inUser)
{
    const DM_StripType strip = inUser.GetStripType();
    const EOutputUserType kind = inUser.GetUserType();
    if (kind == eOutputUserType_PlugInOutput)
        return;
    // The monitor bus is the one user accepted without a strip, because its row is found by side
    // instead.
    if (kind == eOutputUserType_None || (kind != eOutputUserType_MonitorBus && strip.IsNone()))
    {
        Cmn_Assert::FailedVerify("!striptype.IsNone() && userType != eOutputUserType_None",
                                 __FILE__, __LINE__);
        return;
    }
    // Worked out once for the lambda below. Zero, from an empty or unknown group, leaves the
    // horizontal tab unchanged.
    const int32_t groupTab = DM_PatchBayIO::GetNumberOutputsInGroup(inOutput.GetType()) > 0
                                 ? GroupTab(inOutput.GetType())
                                 : 0;
    const auto select =
        [&](EGUI_Patchbay inPatchbay, int32_t inPanel, int32_t inVerticalTab, bool inGroup)
    {
        GUI_PatchbaySettings* settings = GUI_RoutingPanel::SettingsOf(inPatchbay);
        mRoutingTab->Set(inPanel);
        // Replaces the vertical tabs, where RevealStrip adds to them, so only the user's kind of
        // row remains in view.
        settings->mVerticalTab.Set(inVerticalTab);
        if (inGroup && groupTab != 0)
            settings->mHorizontalTab.Set(groupTab);
    };
    switch (kind)
    {
    case eOutputUserType_MonitorBus:
        select(eGUI_Patchbay_Masters, eRoutingPanel_Masters, 1, false);
        break;
    case eOutputUserType_StripOutput:
        // Only audio masters have rows in the masters panel, so other strips leave the view
        // untouched.
        if (!strip.IsAnAudioMaster())
            return;
        select(eGUI_Patchbay_Masters, eRoutingPanel_Masters, GUI_MasterKindTab(strip.GetType()),
               true);
        break;
    case eOutputUserType_DirectOutput:
        select(eGUI_Patchbay_Directs, eRoutingPanel_Directs, GUI_StripKindTab(strip.GetType()),
               true);
        break;
    case eOutputUserType_HWInsert:
        select(eGUI_Patchbay_Inserts, eRoutingPanel_Inserts, GUI_StripKindTab(strip.GetType()),
               false);
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    if (GUI_RoutingPanel* shown = GetShownPanel())
    {
        // The monitor has no strip to look up, so its row is given by side: 0 for left, 1 for
        // right.
        if (kind == eOutputUserType_MonitorBus)
            shown->RevealMonitor(inUser.IsLeftSide() ? 0 : 1, inOutput);
        else
            shown->Reveal(strip, inOutput, false);
    }
}

// ---- Input section

void GUIPage_Routing::LayoutInputSection()
{
    // An open edit belongs to the strip shown until now. It is discarded before it is ended, and
    // before Rebind below points the controls at another strip.
    if (GUI_TextEditHost* editor = FindTextEditor(); editor != nullptr && editor->IsShowing())
    {
        editor->Discard();
        editor->EndEdit();
    }
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_InputStrip* strip = GUI_InputTarget();
    const DM_StripType target = console != nullptr ? console->GetLastTarget(0) : DM_StripType();
    if (mInputSection != nullptr)
        mInputSection->Layout(strip, target);
    GUI_ACSShow(mDirectOutPane, strip != nullptr, "mDirectOutPane");
    GUI_ACSRefresh(mACSStripNamePane);
    // Comes before the refreshes below so that they read the new strip. A null strip unbinds
    // nothing else here, and the refreshes are then skipped.
    mControls.Rebind(strip);
    if (strip != nullptr && mInputSection != nullptr)
    {
        mInputSection->RefreshOptions();
        mInputSection->RefreshGainPanes();
        mControls.RefreshAllBoolControls();
        mInputSection->RefreshFader();
    }
    // The shown panel follows the target, without switching page or group.
    if (console == nullptr || target.IsNone())
        return;
    // Directs and inserts stay in front because they list inputs and outputs alike. From inputs or
    // masters, the panel switches to match the side being worked on.
    const int32_t shown = CheckedSelection();
    const int32_t panel =
        shown == eRoutingPanel_Directs || shown == eRoutingPanel_Inserts
            ? shown
            : (console->GetImageValue(DM_CSTargetIsInput(*console)) ? eRoutingPanel_Inputs
                                                                    : eRoutingPanel_Masters);
    RevealStrip(panel, 2, false, false, true);
}

// ---- Export

void GUI_PatchListExportAction::OnPress(uint32_t)
{
    // The patch list alone, under its dated default name in the temporary folder.
    Cmn_String folder;
    Cmn_String name;
    // The call fills folder and name, so they are valid to pass on only when it succeeds;
    // otherwise nothing is saved.
    if (GUI_SystemConfigOptionsPane::WriteSystemReport(folder, name, false, true))
        SaveFileToUSBKeyDisk(folder, name, "patch list");
}
