// The Inputs page's construction: the root's own panes and the sections of the assignable channel
// strip in their places, the graphs and the strips overview.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSAuxSendsSection.h"
#include "GUI/Strips/ACS/GUI_ACSBusesSection.h"
#include "GUI/Strips/ACS/GUI_ACSDynamicsSection.h"
#include "GUI/Strips/ACS/GUI_ACSEQSection.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/ACS/GUI_ACSInputSection.h"
#include "GUI/Strips/ACS/GUI_ACSInsertsSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Strips/GUI_TargetStripPanes.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr Plt_Colour cNameColour = 0xFEC997;
// Has the same value as cChannelPresets in GUIPage_InputsRefresh.cpp, which is passed when the
// same button is retargeted; keep the two equal.
constexpr int32_t cChannelFilingKind = 7;
} // namespace

GUIPage_Inputs::GUIPage_Inputs()
{
    SetBackgroundBitmapID(cBackgroundBitmap);
    // The setting may change before the window is created; OnSideChainSetting then returns early
    // because the dynamics section is still null.
    if (gGUIMixcore != nullptr)
        mSideChainObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mSideChainSection, [this] { OnSideChainSetting(); });
}

GUIPage_Inputs::~GUIPage_Inputs()
{
    // The callback captures this page, so it is dropped before any other member is destroyed.
    mSideChainObserver.reset();
}

int32_t GUIPage_Inputs::OnCreate(const Plt_CreateStruct* inCreate)
{
    // A failed base creation ends here, before any pane is made.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    // The root takes the window's size and must exist before BuildRootPanes, which makes it the
    // parent of the panes.
    mRoot = new GUI_InputsRootPane(this, {inCreate->rect.Width(), inCreate->rect.Height()});
    SetRootPane(mRoot);
    BuildRootPanes();
    // Every alternative is built visible: the refresh at the end picks what the target shows.
    mGraphMode = cDynamicsGraph;
    // Forced, so neither the same-graph test nor a bulk change can stop it, and exactly one of the
    // two graphs is left showing.
    ShowGraph(cEQGraph, true);
    // Repeats what the observer would do, now that the dynamics section exists to show the chosen
    // side chain.
    OnSideChainSetting();
    mStripsPane = new GUI_StripsPane(this, mRoot, {0, 433}, {1024, 244}, true, false, false);
    mChannelFilingButton =
        new GUI_FilingButton(this, mRoot, {250, 55}, cChannelFilingKind, 0,
                             GUI_FilingWindowRect(eGUI_FilingWindowPlace_Inputs), 0);
    mChannelFilingButton->SetHelpText("Click to manage the input channel presets.");
    // The page holds this link and the console's callback gets a weak one. Once the page is
    // destroyed the lock fails and the callback does nothing.
    mSelfLink = std::make_shared<GUIPage_Inputs*>(this);
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        // The core control mode says which section the surface works on; the page may go first.
        GUI_OnValueChanged(
            console->mCoreControlMode,
            [page = std::weak_ptr<GUIPage_Inputs*>(mSelfLink)](ECoreControlMode inMode)
            {
                // The lock keeps the small holder of the pointer alive, not the page itself.
                if (const std::shared_ptr<GUIPage_Inputs*> live = page.lock())
                    (*live)->OnCoreControlMode(inMode);
            });
    }
    // Comes last because the target change it runs uses the filing button and every section
    // without testing them for null.
    RefreshPanes();
    return 0;
}

void GUIPage_Inputs::BuildRootPanes()
{
    new GUI_TargetStripMenuPane(this, mRoot, {0, 0}, {1024, 439}, true);
    mACSStripNamePane = new GUI_ACSNamePane(this, mRoot, {15, 14}, {259, 38}, cNameColour, 20, 0);
    mACSStripNamePane->SetHelpText("Double-click to edit the strip's name.");
    mPatchbayInputButton = new GUI_ACSRoutingButton(this, mRoot, {7, 56}, -1037, 0);
    mPatchbayInputButton->SetHelpText("Click to view Patchbay input assignment.");
    mPreviousStripButton = new GUI_TwoStateActionButton(this, mRoot, {182, 61}, -504,
                                                        new GUI_ACSStepTargetAction(true, false));
    mPreviousStripButton->SetHelpText("Click to target the previous strip.");
    mNextStripButton = new GUI_TwoStateActionButton(this, mRoot, {216, 61}, -505,
                                                    new GUI_ACSStepTargetAction(false, false));
    mNextStripButton->SetHelpText("Click to target the next strip.");

    // Its children are placed relative to it: the button at {9, 2} sits at {881, 6} on the root.
    mStripOptionsImage = mControls.AddImage(mRoot, {872, 4}, {148, 32}, -508);
    // Kept in a local because it joins mInputOnlyPanes below; afterwards it is reached by its
    // control number, 11.
    GUI_Pane* inputDirect =
        mControls.AddBoolButton(mStripOptionsImage, {9, 2}, -488, 11, new GUI_InputDirectAction);
    // Control 26 and the label are left out of mInputOnlyPanes: LayoutForStrip shows them for
    // mic/line strips, not for every input.
    mControls.AddBoolButton(mStripOptionsImage, {108, 2}, -901, 26, nullptr);
    mOptionsLabel = mControls.AddImage(mStripOptionsImage, {93, 24}, {52, 7}, -870);

    // The sections share mControls, so a hook can refresh a control by its number without knowing
    // which section holds it.
    mInsertsSectionPane = new GUI_ACSInsertsSection(this, mRoot, {872, 41}, {148, 167}, mControls);
    mBusesSection = new GUI_ACSBusesSection(this, mRoot, {192, 98}, {94, 337}, mControls);
    mInputSection = new GUI_ACSInputSection(this, mRoot, {4, 94}, {184, 341}, mControls);
    mAuxSendsPane = new GUI_ACSAuxSendsSection(this, mRoot, {295, 4}, {198, 431}, mControls);
    // The page is passed twice, as the panes' owner and as the graph host through which a section
    // asks for its graph.
    mEQSection = new GUI_ACSEQSectionPane(this, this, mRoot, {502, 4}, {131, 431}, mControls);
    // The two response graphs overlap almost entirely, so ShowGraph must show one and hide the
    // other.
    mACSEQResponseGraph = new GUI_EQResponseGraph(this, mRoot, {654, 15}, {201, 188});
    mACSDynResponseGraph = new GUI_DynResponseGraph(this, mRoot, {651, 17}, {197, 191});
    mDynamicsSection =
        new GUI_ACSDynamicsSectionPane(this, this, mRoot, {642, 217}, {378, 218}, mControls);

    // LayoutForStrip shows or hides these together. The input, buses and EQ sections are absent
    // because each has its own layout call there.
    mInputOnlyPanes = {mPreviousStripButton, mNextStripButton,   mPatchbayInputButton,
                       mInsertsSectionPane,  mStripOptionsImage, inputDirect,
                       mAuxSendsPane};
}

GUI_TargetStripFader* GUIPage_Inputs::GetFader() const
{
    // Valid once OnCreate has built the sections; before that mInputSection is null.
    return mInputSection->GetFader();
}

GUI_ActionButton* GUIPage_Inputs::GetInsertAssignButton(int32_t inInsert) const
{
    return mInsertsSectionPane->GetInsertAssignButton(inInsert);
}

GUI_Pane* GUIPage_Inputs::GetNamedPane(const char* inName) const
{
    // The page's own names are tried first, then the sections in turn, so the first match wins
    // when a name occurs twice. The dynamics section's answer is returned as it is, found or not.
    if (GUI_Pane* pane = GUI_ACSFindPane(inName, {{"mACSStripNamePane", mACSStripNamePane},
                                                  {"mPatchbayInputButton", mPatchbayInputButton},
                                                  {"mInsertsSectionPane", mInsertsSectionPane},
                                                  {"mInputSection", mInputSection},
                                                  {"mAuxSendsPane", mAuxSendsPane},
                                                  {"mEQSection", mEQSection},
                                                  {"mDynamicsSection", mDynamicsSection}}))
        return pane;
    if (GUI_Pane* pane = mInputSection->GetNamedPane(inName))
        return pane;
    if (GUI_Pane* pane = mBusesSection->GetNamedPane(inName))
        return pane;
    if (GUI_Pane* pane = mAuxSendsPane->GetNamedPane(inName))
        return pane;
    return mDynamicsSection->GetNamedPane(inName);
}
