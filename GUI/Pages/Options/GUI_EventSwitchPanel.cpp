/*
 * Builds the options section that shows either the console's two footswitches or its GPI inputs
 * and outputs, one cell per switch with an editable name and a state lamp. Every cell part carries
 * a GUI_SwitchInfo, a kind and zero-based index, and looks its console property up through it on
 * each use instead of storing a pointer. Edits and double-clicks only send requests to the
 * console. Redraws come back the other way, through behaviours attached to the properties, which
 * reach the panel over a weak link. A change of surface runs Refresh, which decides again which
 * cells are visible and what their help says.
 */
#include "GUI/Pages/Options/GUI_EventSwitchPanel.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <string>

namespace
{
constexpr int32_t cSwitchBorder = 5;
constexpr int32_t cSwitchTitleBar = 25;
constexpr int32_t cSwitchFontHeight = 12;
constexpr int32_t cCellWidth = 92;
constexpr int32_t cCellHeight = 72;
// Leaves a gap of 6 between cells 92 wide, so the cell at index 2 starts at 69 + 196 = 265.
constexpr int32_t cGPIColumnStep = 98;
// Indexed by switch kind, as is cDefaultNames, so both must stay in the order of the ESwitchKind
// values.
constexpr int32_t cStateBitmaps[] = {-1310, -1311, -1312};
constexpr const char* cDefaultNames[] = {"Switch ", "Input ", "Output "};

DM_SharedConsole* SwitchConsole()
{
    return DM_SharedConsole::GetConsole();
}

// Without a console this yields a default DM_FOHCS, so callers need no null check of their own.
DM_FOHCS Surface()
{
    const DM_SharedConsole* console = SwitchConsole();
    return console != nullptr ? console->GetImageValue(console->mConsoleType) : DM_FOHCS{};
}

// The behaviour that follows the front-of-house surface: the panel's cells follow its kind.
class SurfaceBehavior : public DM_ValueChangedBehavior<DM_FOHCS>
{
public:
    explicit SurfaceBehavior(std::weak_ptr<GUI_EventSwitchPanel*> inPanel)
        : mPanel(std::move(inPanel))
    {
    }
    void OnValueChanged(DM_Property<DM_FOHCS>*, const DM_FOHCS*) override
    {
        if (const std::shared_ptr<GUI_EventSwitchPanel*> panel = mPanel.lock())
            (*panel)->Refresh();
    }

private:
    // Points at the panel's own mLink. Once the panel is gone, lock() returns null and a late
    // notification does nothing.
    std::weak_ptr<GUI_EventSwitchPanel*> mPanel;
};

// A switch's state or name changed: its cell redraws.
template <class T> class SwitchCellBehavior : public DM_ValueChangedBehavior<T>
{
public:
    SwitchCellBehavior(std::weak_ptr<GUI_EventSwitchPanel*> inPanel, GUI_SwitchInfo inSwitch)
        : mPanel(std::move(inPanel)), mSwitch(inSwitch)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override
    {
        // The cell is looked up at the time of the change, so the behaviour holds no pane pointer.
        if (const std::shared_ptr<GUI_EventSwitchPanel*> panel = mPanel.lock())
            if (GUI_Pane* cell = (*panel)->GetCell(mSwitch.mKind, mSwitch.mIndex))
                cell->Invalidate(false, true);
    }

private:
    std::weak_ptr<GUI_EventSwitchPanel*> mPanel;
    GUI_SwitchInfo mSwitch;
};
} // namespace

// Null when there is no console or the kind is unknown. The index is not checked here: it must lie
// within the console's array for that kind. The panel uses 0 to 7 for GPI and 0 to 1 for
// footswitches.
DM_Property<DM_Name<8>>* GUI_SwitchInfo::NameProperty() const
{
    DM_SharedConsole* console = SwitchConsole();
    if (console == nullptr)
        return nullptr;
    switch (mKind)
    {
    case eSwitchKind_Footswitch:
        return &console->mFootSwitchNames[mIndex];
    case eSwitchKind_GPIInput:
        return &console->mGPIInputNames[mIndex];
    case eSwitchKind_GPIOutput:
        return &console->mGPIOutputNames[mIndex];
    }
    return nullptr;
}

DM_Property<bool>* GUI_SwitchInfo::StateProperty() const
{
    DM_SharedConsole* console = SwitchConsole();
    if (console == nullptr)
        return nullptr;
    switch (mKind)
    {
    case eSwitchKind_Footswitch:
        return &console->mFootSwitches[mIndex];
    case eSwitchKind_GPIInput:
        return &console->mGPIInputs[mIndex];
    case eSwitchKind_GPIOutput:
        return &console->mGPIOutputs[mIndex];
    }
    return nullptr;
}

// Compares the zero-based index with the surface's count for the kind: a count of 4 provides
// indices 0 to 3. Inputs and outputs have separate counts, so one may be provided where the other
// of the same column is not.
bool GUI_SwitchInfo::IsProvided() const
{
    const DM_FOHCS surface = Surface();
    switch (mKind)
    {
    case eSwitchKind_Footswitch:
        return mIndex < surface.GetFootSwitchCount();
    case eSwitchKind_GPIInput:
        return mIndex < surface.GetGPICount();
    case eSwitchKind_GPIOutput:
        return mIndex < surface.GetGPOCount();
    }
    return false;
}

// Numbers from one for the user, so footswitch index 0 becomes "Switch 1", then cuts the result to
// the length the entry accepts.
Cmn_String GUI_SwitchInfo::DefaultName() const
{
    const std::string name = cDefaultNames[mKind] + std::to_string(mIndex + 1);
    return Cmn_String(name.substr(0, GUI_SwitchNameEntry::cLimit).c_str());
}

// Depends on the console type alone, and decides how many columns are shown. IsProvided uses the
// surface's actual counts, so a visible cell can still be unavailable.
int32_t GUI_MaxGPICount()
{
    return DM_FOHCS::MaxGPICount(Surface().mCSType);
}

// ---- Name entry

GUI_SwitchNameEntry::GUI_SwitchNameEntry(CGUIPage* inOwner, GUI_Pane* inParent,
                                         GUI_SwitchInfo inSwitch)
    : GUI_TextEditPane(inOwner, inParent, {4, 7}, {84, 22}, nullptr,
                       GUI_EventSwitchPanel::cNameColour, cSwitchFontHeight, "Arial",
                       cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Center, false, cLimit, false),
      mSwitch(inSwitch)
{
}

Cmn_String GUI_SwitchNameEntry::GetText() const
{
    const DM_Property<DM_Name<8>>* name = mSwitch.NameProperty();
    if (name == nullptr)
        return Cmn_String();
    // A non-null property already implies a console, hence no second check. The copy is bounded by
    // GetLength(), so it does not rely on a terminator in mText.
    const DM_Name<8> value = SwitchConsole()->GetImageValue(*name);
    return Cmn_String(std::string(value.mText, value.GetLength()).c_str());
}

void GUI_SwitchNameEntry::SetText(const Cmn_String& inText)
{
    DM_Property<DM_Name<8>>* name = mSwitch.NameProperty();
    if (name == nullptr)
        return;
    // Clearing the entry asks for the default name, so a switch is not left nameless. This is a
    // request: the cell redraws when the name property reports its change.
    name->RequestValue(
        DM_Name<8>(inText.IsEmpty() ? mSwitch.DefaultName().c_str() : inText.c_str()));
}

// ---- State lamp

GUI_SwitchStatePane::GUI_SwitchStatePane(CGUIPage* inOwner, GUI_Pane* inParent,
                                         GUI_SwitchInfo inSwitch)
    : GUI_MultiStatePane(inOwner, inParent, {4, 29}, {84, 42}, cStateBitmaps[inSwitch.mKind], 4,
                         false),
      mSwitch(inSwitch)
{
}

// Packs two flags into the four states of the bitmap: 1 for on, 2 for provided. An unavailable
// switch gives 0 or 1, an available one 2 when off and 3 when on.
int32_t GUI_SwitchStatePane::GetState()
{
    const DM_Property<bool>* state = mSwitch.StateProperty();
    const bool on = state != nullptr && SwitchConsole()->GetImageValue(*state);
    return (on ? 1 : 0) + (mSwitch.IsProvided() ? 2 : 0);
}

// The text is stored, not worked out on demand, so it must be set again whenever the surface
// changes; Refresh does that.
void GUI_SwitchStatePane::UpdateHelp()
{
    if (!mSwitch.IsProvided())
        SetHelpText(mSwitch.mKind == eSwitchKind_Footswitch ? "Footswitch not available."
                                                            : "GPI not available.");
    else
        SetHelpText(mSwitch.mKind == eSwitchKind_GPIOutput
                        ? "Double-click to manually toggle this GPI Output."
                        : "");
}

bool GUI_SwitchStatePane::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    // Only provided outputs can be toggled by hand; inputs and footswitches just display their
    // state. The double-click counts as handled in every case.
    if (mSwitch.mKind == eSwitchKind_GPIOutput && mSwitch.IsProvided())
        if (const DM_Property<bool>* state = mSwitch.StateProperty())
            state->RequestToggle();
    return true;
}

// ---- Panel

GUI_EventSwitchPanel::GUI_EventSwitchPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize, bool inGPI)
    : GUI_OptionsSection(inOwner, inParent, inPosition, inSize, inGPI ? "GPI" : "Footswitch",
                         cSwitchBorder, cSwitchTitleBar),
      mGPI(inGPI), mLink(std::make_shared<GUI_EventSwitchPanel*>(this))
{
    if (inGPI)
    {
        AddLabel("Input", {60, 49}, cLabel_RightAligned);
        AddLabel("Output", {60, 128}, cLabel_RightAligned);
        for (int32_t i = 0; i < 8; ++i)
        {
            AddCell({eSwitchKind_GPIInput, i}, {69 + cGPIColumnStep * i, 32});
            AddCell({eSwitchKind_GPIOutput, i}, {69 + cGPIColumnStep * i, 112});
        }
    }
    else
    {
        AddLabel("1", {9, 49}, 0);
        AddLabel("2", {9, 128}, 0);
        AddCell({eSwitchKind_Footswitch, 0}, {30, 32});
        AddCell({eSwitchKind_Footswitch, 1}, {30, 112});
    }
    // Attached after the cells exist, since a change of surface walks them.
    if (DM_SharedConsole* console = SwitchConsole())
        console->mConsoleType.AddValueChangedBehavior(new SurfaceBehavior(mLink));
    // Sets the first visibility and help texts without waiting for a surface change.
    Refresh();
}

// Releasing mLink expires the weak pointers in the behaviours, which are not detached here.
GUI_EventSwitchPanel::~GUI_EventSwitchPanel() = default;

// Takes the first slot without a pane; when none is left, no cell is made. The name and lamp are
// children of the cell pane, so their fixed positions are relative to it and serve every cell.
void GUI_EventSwitchPanel::AddCell(GUI_SwitchInfo inSwitch, Plt_Point inAt)
{
    Cell* free = nullptr;
    for (Cell& cell : mCells)
        if (cell.mPane == nullptr)
        {
            free = &cell;
            break;
        }
    if (free == nullptr)
        return;
    free->mPane = new GUI_ImagePane(GetOwner(), this, inAt, {cCellWidth, cCellHeight}, cCellBitmap);
    free->mName = new GUI_SwitchNameEntry(GetOwner(), free->mPane, inSwitch);
    free->mState = new GUI_SwitchStatePane(GetOwner(), free->mPane, inSwitch);
    free->mSwitch = inSwitch;
    // The slot is filled before the behaviours are attached, so a notification can already find
    // its cell.
    if (DM_Property<bool>* state = inSwitch.StateProperty())
        state->AddValueChangedBehavior(new SwitchCellBehavior<bool>(mLink, inSwitch));
    if (DM_Property<DM_Name<8>>* name = inSwitch.NameProperty())
        name->AddValueChangedBehavior(new SwitchCellBehavior<DM_Name<8>>(mLink, inSwitch));
}

const GUI_EventSwitchPanel::Cell* GUI_EventSwitchPanel::Find(ESwitchKind inKind,
                                                             int32_t inIndex) const
{
    // Unused slots are skipped by their null pane, as their mSwitch says nothing yet.
    for (const Cell& cell : mCells)
        if (cell.mPane != nullptr && cell.mSwitch.mKind == inKind && cell.mSwitch.mIndex == inIndex)
            return &cell;
    return nullptr;
}

GUI_Pane* GUI_EventSwitchPanel::GetCell(ESwitchKind inKind, int32_t inIndex) const
{
    const Cell* cell = Find(inKind, inIndex);
    return cell != nullptr ? cell->mPane : nullptr;
}

GUI_SwitchNameEntry* GUI_EventSwitchPanel::GetNameEntry(ESwitchKind inKind, int32_t inIndex) const
{
    const Cell* cell = Find(inKind, inIndex);
    return cell != nullptr ? cell->mName : nullptr;
}

GUI_SwitchStatePane* GUI_EventSwitchPanel::GetStatePane(ESwitchKind inKind, int32_t inIndex) const
{
    const Cell* cell = Find(inKind, inIndex);
    return cell != nullptr ? cell->mState : nullptr;
}

void GUI_EventSwitchPanel::Refresh()
{
    const int32_t maximum = GUI_MaxGPICount();
    for (Cell& cell : mCells)
    {
        if (cell.mPane == nullptr)
            continue;
        // Footswitch cells stay visible on every surface, while GPI cells beyond the maximum are
        // hidden. With a maximum of 4, indices 4 to 7 disappear from both rows.
        const bool shown =
            cell.mSwitch.mKind == eSwitchKind_Footswitch || cell.mSwitch.mIndex < maximum;
        cell.mPane->SetVisible(shown, false);
        cell.mState->UpdateHelp();
    }
    Invalidate(false, true);
}

void GUI_EventSwitchPanel::OnDraw()
{
    GUI_OptionsSection::OnDraw();
    if (!mGPI)
        return;
    // Column numbers are drawn afresh from the same maximum that Refresh uses, so the headings
    // match the visible cells after the redraw it requests.
    const int32_t columns = GUI_MaxGPICount();
    for (int32_t i = 0; i < columns; ++i)
        DrawLabel(Cmn_String(std::to_string(i + 1).c_str()), {103 + cGPIColumnStep * i, -7},
                  cLabel_Centred);
}
