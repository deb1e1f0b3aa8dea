#include "GUI/Pages/Options/GUI_BussesOptionsPane.h"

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
    cBussesOptionSoloAutoCancel = 51,
    cBussesOptionSoloInputPriority = 52,
    cBussesOptionMixToMonitors = 54,
    cBussesOptionAuxPairLinked = 57,
    cBussesOptionAuxPairFollowsPan = 58,
    cBussesOptionAuxPickOff = 59,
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

template <class T> int32_t GUI_NamedValueChoices<T>::GetChoice()
{
    const T value = mProperty.GetValue();
    for (size_t item = 0; item < mItems.size(); ++item)
        if (mItems[item].mValue == value)
            return static_cast<int32_t>(item) + 1;
    return 0;
}

template <class T> void GUI_NamedValueChoices<T>::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    if (inChoice >= 1 && inChoice <= GetCount())
        mProperty.RequestValue(mItems[inChoice - 1].mValue);
}

template <class T> Cmn_String GUI_NamedValueChoices<T>::GetItemText(int32_t inItem)
{
    return inItem >= 1 && inItem <= GetCount() ? Cmn_String(mItems[inItem - 1].mText)
                                               : Cmn_String("???");
}

template class GUI_NamedValueChoices<bool>;
template class GUI_NamedValueChoices<ESoloOperationType>;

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
    : GUI_OptionsPane(inPage, inParent, inPosition, inSize)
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

GUI_ChoicePopupPane* GUI_BussesOptionsPane::AddChooser(GUI_Pane* inParent, Plt_Point inPosition,
                                                       int32_t inBitmap, GUI_ChoiceSource* inSource)
{
    auto* action = new GUI_PopupEnabledAction;
    auto* button =
        new GUI_ActionButton(GetOwner(), inParent, inPosition, inBitmap, action, 1, false);
    auto* popup = new GUI_ChoicePopupPane(
        GetOwner(), button, {2, 2}, {button->GetWidth() - 4, button->GetHeight() - 4}, inSource,
        0xEEEEEE, 13, "Arial Bold", 0, GUI_PopupMenuPane::ePlacement_Below);
    action->mPane = popup;
    return popup;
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
    mSoloTypeChoices = std::make_unique<GUI_NamedValueChoices<ESoloOperationType>>(
        console.mSoloOperationType, std::vector<GUI_NamedValueChoices<ESoloOperationType>::Item>{
                                        {ESoloOperationType(0), "PFL"},
                                        {ESoloOperationType(1), "Stereo AFL"},
                                        {ESoloOperationType(2), "Solo In Place"}});
    GUI_Pane* type =
        AddChooser(section, {m24BusMode ? 105 : 110, 51}, cSoloTypeBitmap, mSoloTypeChoices.get());
    inPage->SetOptionPane(cBussesOptionSoloOperation, type->GetParent());

    struct Box
    {
        const char* mLabel;
        const char* mLabel24Bus;
        DM_Property<bool>& mProperty;
        int32_t mOption;
        int32_t mY;
    };
    const Box boxes[] = {
        {"Auxes Follow AFL", "Auxes/Var Groups Follow AFL", DM_MonitorOption(console, 0),
         cBussesOptionAuxFollowsAFL, 31},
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
        auto* check = new GUI_CheckboxButton(owner, section, {m24BusMode ? 240 : 270, box.mY},
                                             {230, 32}, mBoolValues.back().get(),
                                             m24BusMode ? box.mLabel24Bus : box.mLabel);
        inPage->SetOptionPane(box.mOption, check);
    }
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
    section->AddLabel("Stereo Group Mode:", {10, 78}, 0);
    const bool mode24 = m24BusMode;
    mGroupModeChoices = std::make_unique<GUI_NamedValueChoices<bool>>(
        DM_SimpleGroupPanningMode(BussesConsole()),
        std::vector<GUI_NamedValueChoices<bool>::Item>{{true, "Simple Mode (All Mono/Stereo)"},
                                                       {false, "Expert Mode (Mixed Mono/Stereo)"}},
        [this, mode24] { return !mode24 && ConfigMode(); });
    mGroupModeChooser = AddChooser(section, {170, 85}, cGroupModeBitmap, mGroupModeChoices.get());
    mGroupModeChooser->GetParent()->SetHelpTextObject(new GroupModeHelp(m24BusMode));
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
