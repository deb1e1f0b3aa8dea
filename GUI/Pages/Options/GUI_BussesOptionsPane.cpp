#include "GUI/Pages/Options/GUI_BussesOptionsPane.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Options/GUI_BusLinkEditor.h"
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_Startel.h"

#include <algorithm>

namespace
{
constexpr int32_t cSectionBorder = 5;
constexpr int32_t cSectionTitleBar = 25;
constexpr int32_t cPairSpacing = 60;
constexpr Plt_Size cBoxSize = {21, 21};
// In 24 bus mode the variable groups follow the sixteen auxes.
constexpr int32_t cNumberAuxPairsBeforeGroups = 8;

// The console options that the pane's controls show.
enum : int32_t
{
    cBussesOptionPanCenterPercent = 22,
    cBussesOptionStereoGroupMode = 23,
    cBussesOptionSoloOperation = 48,
    cBussesOptionAuxFollowsAFL = 49,
    cBussesOptionAFLFollowsAux = 50,
    cBussesOptionSoloAutoCancel = 51,
    cBussesOptionSoloInputPriority = 52,
    cBussesOptionSoloBusTrim = 53,
    cBussesOptionMixToMonitors = 54,
    cBussesOptionMonitorDelay = 55,
    cBussesOptionAuxPairLinked = 57,
    cBussesOptionAuxPairFollowsPan = 58,
    cBussesOptionAuxPickOff = 59,
    cBussesOptionMonitorLevel = 133,
    cBussesOptionMatrixPairLinked = 135,
    cBussesOptionCueOnMainsFader = 136,
};

DM_SharedConsole& BussesConsole()
{
    return *DM_SharedConsole::GetConsole();
}

// A section whose diagram lies under its labels and lines.
class DiagramSection : public GUI_OptionsSection
{
public:
    DiagramSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                   const Cmn_String& inTitle, int32_t inDiagram, Plt_Point inDiagramAt)
        : GUI_OptionsSection(inOwner, inParent, inPosition, inSize, inTitle, cSectionBorder,
                             cSectionTitleBar),
          mDiagram(gBitmapMap.GetBitmap(inDiagram)), mDiagramAt(inDiagramAt)
    {
    }
    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        if (dc != nullptr && Cmn_VERIFY(mDiagram))
            mDiagram->Draw(dc, mDiagramAt.x, mDiagramAt.y, mDiagram->GetWidth(),
                           mDiagram->GetHeight(), 0, 0);
        GUI_OptionsSection::OnDraw();
    }

private:
    GUI_Bitmap* mDiagram;
    Plt_Point mDiagramAt;
};

// The open button of a link editor: enabled in configuration mode only.
class OpenLinkEditorAction : public GUI_ButtonAction
{
public:
    explicit OpenLinkEditorAction(GUI_BusLinkEditor*& inEditor) : mEditor(inEditor) {}
    bool IsDisabled() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console == nullptr || !DM_ConfigModeSwitch(*console).GetValue();
    }
    void OnRelease() override
    {
        if (mEditor != nullptr)
            mEditor->OpenEditor();
    }

private:
    GUI_BusLinkEditor*& mEditor;
};

// The help text of the stereo group mode's chooser.
class GroupModeHelp : public GUI_HelpText
{
public:
    explicit GroupModeHelp(bool in24BusMode) : m24BusMode(in24BusMode) {}
    Cmn_String GetText() const override
    {
        if (m24BusMode)
            return "This option does not apply to 24 bus mode.";
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console != nullptr && DM_ConfigModeSwitch(*console).GetValue()
                   ? ""
                   : GUI_OptionsPane::cConfigModeHelp;
    }
    bool HasText() const override { return !GetText().IsEmpty(); }

private:
    bool m24BusMode;
};
} // namespace

// The follows-pan switch of an aux pair: it means nothing while the pair is apart.
class GUI_BussesOptionsPane::FollowsPanButton : public GUI_CheckboxButton
{
public:
    FollowsPanButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                     GUI_CheckboxControlInterface* inValue, int32_t inPair)
        : GUI_CheckboxButton(inOwner, inParent, inPosition, cBoxSize, inValue, nullptr,
                             cLinkBoxBitmap),
          mPair(inPair)
    {
    }
    bool IsDisabled() override { return !BussesConsole().mAuxBusPairLinks[0][mPair].GetValue(); }

private:
    int32_t mPair;
};

GUI_BussesOptionsPane::GUI_BussesOptionsPane(GUI_PageOptions* inPage, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize)
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize), mControls(GetOwner())
{
    // The controls are bound to the console's properties: without the console there is nothing
    // to show.
    if (!Cmn_VERIFY(DM_SharedConsole::GetConsole() != nullptr))
        return;
    const CME_ConfigDescriptor configuration = BussesConsole().mConfiguration.GetValue();
    mNumberAuxBuses =
        std::min(configuration.GetNumberAuxSendsInUse(), 2 * cMaxNumberAuxSendBusPairs);
    m24BusMode = configuration.mBusConfigMode == eBusConfigMode_24AuxSends_VariableGroups;
    BuildAuxiliaries(inPage);
    BuildSolo(inPage);
    BuildMatrixes(inPage);
    BuildPanning(inPage);
}

GUI_BussesOptionsPane::~GUI_BussesOptionsPane() = default;

bool GUI_BussesOptionsPane::ConfigMode() const
{
    return DM_ConfigModeSwitch(BussesConsole()).GetValue();
}

GUI_ActionButton* GUI_BussesOptionsPane::AddChooserButton(GUI_Pane* inParent, Plt_Point inPosition,
                                                          int32_t inBitmap,
                                                          GUI_OptionsCondition inEnabled)
{
    return new GUI_ActionButton(GetOwner(), inParent, inPosition, inBitmap,
                                new GUI_OptionsButtonAction({}, std::move(inEnabled)), 1, false);
}

void GUI_BussesOptionsPane::BuildAuxiliaries(GUI_PageOptions* inPage)
{
    CGUIPage* owner = GetOwner();
    DM_SharedConsole& console = BussesConsole();
    const int32_t pairs = mNumberAuxBuses / 2;
    mAuxSection = new DiagramSection(owner, this, {10, 5}, {1004, 285},
                                     m24BusMode ? "Auxiliaries & Variable Groups" : "Auxiliaries",
                                     cAuxDiagramBitmap, {5, 25});
    int32_t y = 107;
    for (const char* row : {"Pre-EQ", "Pre-Mute", "Pre-Fader", "Follows Channel Pan"})
    {
        mAuxSection->AddLabel(row, {25, y}, 0);
        y += 40;
    }
    // Each pair's name over its column: auxes, and in 24 bus mode the variable groups after them.
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        const bool group = m24BusMode && pair >= cNumberAuxPairsBeforeGroups;
        const int32_t first = 2 * (group ? pair - cNumberAuxPairsBeforeGroups : pair) + 1;
        Cmn_String name(group ? "VG " : "Aux ");
        name += first;
        name += "-";
        name += first + 1;
        mAuxSection->AddLabel(name, {194 + cPairSpacing * pair, 22},
                              GUI_OptionsSection::cLabel_Centred);
    }
    auto* linked = new GUI_Pane(owner, this, {196, 45}, {720, 225});
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        mBoolValues.push_back(
            std::make_unique<GUI_BoolPropertyValue>(console.mAuxBusPairLinks[0][pair]));
        auto* box = new GUI_CheckboxButton(owner, linked, {3 + cPairSpacing * pair, 11}, cBoxSize,
                                           mBoolValues.back().get(), nullptr, cLinkBoxBitmap);
        box->SetDisabled(true);
    }
    inPage->SetOptionPane(cBussesOptionAuxPairLinked, linked);

    auto* pickOffs = new GUI_Pane(owner, this, {182, 110}, {710, 120});
    int32_t x = 4;
    for (int32_t bus = 0; bus < mNumberAuxBuses; ++bus)
    {
        mRadioValues.push_back(
            std::make_unique<GUI_LongPropertyValue>(console.mAuxBusPrePickOffPoints[bus]));
        for (int32_t point = 0; point < 3; ++point)
            new GUI_RadioButton(owner, pickOffs, {x, 11 + 40 * point}, cBoxSize, point,
                                mRadioValues.back().get(), nullptr, cPickOffBitmap,
                                GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow);
        // The buses of a pair stand together.
        x += bus % 2 == 0 ? 27 : 33;
    }
    inPage->SetOptionPane(cBussesOptionAuxPickOff, pickOffs);

    auto* follows = new GUI_Pane(owner, this, {196, 230}, {710, 40});
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        mBoolValues.push_back(
            std::make_unique<GUI_BoolPropertyValue>(console.mAuxBusPairLinks[1][pair]));
        new FollowsPanButton(owner, follows, {3 + cPairSpacing * pair, 11},
                             mBoolValues.back().get(), pair);
    }
    inPage->SetOptionPane(cBussesOptionAuxPairFollowsPan, follows);

    mAuxEditor = new GUI_BusLinkEditor(owner, this, {21, 37}, {983, 59}, true, pairs, m24BusMode);
    mAuxOpenButton = new GUI_TwoStateActionButton(owner, this, {904, 52}, cOpenEditorBitmap,
                                                  new OpenLinkEditorAction(mAuxEditor));
    mAuxOpenButton->SetHelpTextObject(new GUI_StaticHelpText("Edit the linking of the auxes."));
}

void GUI_BussesOptionsPane::BuildSolo(GUI_PageOptions* inPage)
{
    CGUIPage* owner = GetOwner();
    DM_SharedConsole& console = BussesConsole();
    auto* section =
        new GUI_OptionsSection(owner, this, {10, 310}, {494, 280}, "Solo & Monitor Operations",
                               cSectionBorder, cSectionTitleBar);
    section->AddLabel("Type:", {10, 44}, 0);
    GUI_ActionButton* type =
        AddChooserButton(section, {m24BusMode ? 105 : 110, 51}, cSoloTypeBitmap, {});
    mSoloTypeChooser = GUI_OptionsValueChooser<ESoloOperationType>::OnButton(
        console.mSoloOperationType, 0, 2, {"PFL", "Stereo AFL", "Solo In Place"}, owner, type);
    inPage->SetOptionPane(cBussesOptionSoloOperation, type);
    BuildMonitoring(inPage, section);

    struct Box
    {
        const char* mLabel;
        const char* mLabel24Bus;
        DM_Property<bool>& mProperty;
        int32_t mOption;
        int32_t mY;
    };
    const Box boxes[] = {
        {"Auxes Follow AFL", "Auxes/Var Groups Follow AFL", DM_AuxFollowsAFL(console),
         cBussesOptionAuxFollowsAFL, 31},
        {"AFL Follows Auxes", "AFL Follows Auxes/Var Groups", DM_AFLFollowsAux(console),
         cBussesOptionAFLFollowsAux, 71},
        {"Auto Cancel", "Auto Cancel", DM_MonitorSwitch(console, 0), cBussesOptionSoloAutoCancel,
         112},
        {"Input Priority", "Input Priority", DM_SoloInputPriority(console),
         cBussesOptionSoloInputPriority, 153},
        {"Mix to Monitors", "Mix to Monitors", DM_MixToHeadphones(console),
         cBussesOptionMixToMonitors, 194},
        {"Cue on Mains Fader", "Cue on Mains Fader", DM_CueOnMainsFader(console),
         cBussesOptionCueOnMainsFader, 234},
    };
    for (const Box& box : boxes)
    {
        mBoolValues.push_back(std::make_unique<GUI_BoolPropertyValue>(box.mProperty));
        // The second label is the longest.
        const Plt_Size size = {box.mOption == cBussesOptionAFLFollowsAux ? 235 : 230, 32};
        auto* check = new GUI_CheckboxButton(owner, section, {m24BusMode ? 240 : 270, box.mY}, size,
                                             mBoolValues.back().get(),
                                             m24BusMode ? box.mLabel24Bus : box.mLabel);
        inPage->SetOptionPane(box.mOption, check);
    }
}

// The solo-bus trim, the monitor level and the monitor delay, each an entry and a knob.
void GUI_BussesOptionsPane::BuildMonitoring(GUI_PageOptions* inPage, GUI_OptionsSection* inSection)
{
    DM_SharedConsole& console = BussesConsole();
    constexpr int32_t cEntryX = 105;
    constexpr int32_t cKnobX = 170;
    constexpr int32_t cSwitchX = 212;

    inSection->AddLabel("Level Trim:", {10, 92}, 0);
    auto* trim = new GUI_Pane(GetOwner(), inSection, {0, 90}, {cSwitchX, 42});
    mControls.AddDecimalEntry(trim, {cEntryX, 10}, console.mSoloBusTrim, 10);
    mControls.AddKnob(trim, {cKnobX, 1}, cTrimRing, 15, console.mSoloBusTrim);
    inPage->SetOptionPane(cBussesOptionSoloBusTrim, trim);

    inSection->AddLabel("Monitoring:", {10, 142}, 0);
    DM_Property<bool>& enabled = DM_MonitorLevelEnabled(console);
    auto monitorEnabled = [&enabled]
    {
        return enabled.GetValue();
    };
    auto* monitor = new GUI_Pane(GetOwner(), inSection, {0, 140}, {cSwitchX, 42});
    mMonitorEntry = mControls.AddDecimalEntry(monitor, {cEntryX, 10}, console.mMonitorLevel, 10,
                                              monitorEnabled);
    mMonitorKnob = mControls.AddKnob(monitor, {cKnobX, 1}, cLevelRing, 16, console.mMonitorLevel,
                                     monitorEnabled);
    for (GUI_Pane* control :
         {static_cast<GUI_Pane*>(mMonitorEntry), static_cast<GUI_Pane*>(mMonitorKnob)})
        control->SetHelpTextObject(new GUI_ComputedHelpText(
            [&enabled]() -> Cmn_String
            {
                if (enabled.GetValue())
                    return "";
                return LS_Startel::IsStandAlone()
                           ? "This control is not available in standalone mode."
                           : "Use the control surface to adjust Monitoring level.";
            }));
    inPage->SetOptionPane(cBussesOptionMonitorLevel, monitor);

    inSection->AddLabel("Delay:", {10, 192}, 0);
    DM_Property<bool>& inCircuit = DM_MonitorDelayIsInCircuit(console);
    auto delayInCircuit = [&inCircuit]
    {
        return inCircuit.GetValue();
    };
    auto* delay = new GUI_Pane(GetOwner(), inSection, {0, 190}, {cSwitchX + 28, 42});
    mDelayEntry =
        mControls.AddDelayEntry(delay, {cEntryX, 10}, console.mMonitorDelay, delayInCircuit);
    mControls.AddKnob(delay, {cKnobX, 1}, cLevelRing, 16, console.mMonitorDelay, delayInCircuit);
    mDelaySwitch = mControls.AddSwitch(delay, {cSwitchX, 13}, cInCircuitSwitch, inCircuit);
    inPage->SetOptionPane(cBussesOptionMonitorDelay, delay);
}

void GUI_BussesOptionsPane::BuildMatrixes(GUI_PageOptions* inPage)
{
    CGUIPage* owner = GetOwner();
    auto* section = new DiagramSection(owner, this, {520, 310}, {494, 120}, "Matrixes",
                                       cMatrixDiagramBitmap, {5, 25});
    for (int32_t pair = 0; pair < cMaxNumberMatrixOutputStripPairs; ++pair)
    {
        Cmn_String name("Mtx ");
        name += 2 * pair + 1;
        name += "-";
        name += 2 * pair + 2;
        section->AddLabel(name, {152 + cPairSpacing * pair, 22},
                          GUI_OptionsSection::cLabel_Centred);
    }
    auto* linked = new GUI_Pane(owner, section, {137, 45}, {222, 32});
    for (int32_t pair = 0; pair < cMaxNumberMatrixOutputStripPairs; ++pair)
    {
        mBoolValues.push_back(
            std::make_unique<GUI_BoolPropertyValue>(DM_MatrixPairLinked(BussesConsole(), pair)));
        auto* box = new GUI_CheckboxButton(owner, linked, {10 + cPairSpacing * pair, 6}, cBoxSize,
                                           mBoolValues.back().get(), nullptr, cLinkBoxBitmap);
        box->SetDisabled(true);
    }
    inPage->SetOptionPane(cBussesOptionMatrixPairLinked, linked);
    mMatrixEditor = new GUI_BusLinkEditor(owner, section, {11, 32}, {474, 59}, false,
                                          cMaxNumberMatrixOutputStripPairs, m24BusMode);
    mMatrixOpenButton = new GUI_TwoStateActionButton(owner, section, {384, 47}, cOpenEditorBitmap,
                                                     new OpenLinkEditorAction(mMatrixEditor));
    mMatrixOpenButton->SetHelpTextObject(
        new GUI_StaticHelpText("Edit the linking of the matrixes."));
}

void GUI_BussesOptionsPane::BuildPanning(GUI_PageOptions* inPage)
{
    CGUIPage* owner = GetOwner();
    auto* section = new GUI_OptionsSection(owner, this, {520, 450}, {494, 140}, "Panning",
                                           cSectionBorder, cSectionTitleBar);
    section->AddLabel("Center Divergence:", {10, 43}, 0);
    // Beside the entry, where the entry does not cover it.
    section->SetMarker({cDivergenceMarker.x, cDivergenceMarker.y}, true);
    mDivergenceEntry =
        mControls.AddWholeEntry(section, {171, 50}, {83, 24}, BussesConsole().mPanCenterPercent);
    inPage->SetOptionPane(cBussesOptionPanCenterPercent, mDivergenceEntry);

    section->AddLabel("Stereo Group Mode:", {10, 78}, 0);
    const bool mode24 = m24BusMode;
    GUI_ActionButton* mode = AddChooserButton(section, {170, 85}, cGroupModeBitmap,
                                              [this, mode24] { return !mode24 && ConfigMode(); });
    mGroupModeChooser = GUI_OptionsValueChooser<bool>::OnButton(
        DM_SimpleGroupPanningMode(BussesConsole()), 1, 0,
        {"Expert Mode (Mixed Mono/Stereo)", "Simple Mode (All Mono/Stereo)"}, owner, mode);
    mode->SetHelpTextObject(new GroupModeHelp(m24BusMode));
    inPage->SetOptionPane(cBussesOptionStereoGroupMode, section);
}

void GUI_BussesOptionsPane::OnConfigModeChanged(bool inConfigMode)
{
    if (!inConfigMode)
        for (GUI_BusLinkEditor* editor : {mAuxEditor, mMatrixEditor})
            if (editor != nullptr)
                editor->CloseEditor();
    Invalidate(true, true);
}
