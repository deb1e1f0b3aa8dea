/*
 * Builds the insert list for one side of the target, placed by one of two geometry tables: a
 * hardware row, a row for each plug-in insert and five radio buttons for the hardware insert's
 * position. The buttons act through action objects that carry the side, and the radio buttons
 * share one interface that looks the target up at every call, so a new target needs a refresh but
 * no rebuilding. When the hardware environment changes, the hardware row is shown or hidden and
 * the plug-in rows are shifted to suit. The build order matters, because the hardware assign
 * button is later found by its index.
 */
#include "GUI/Strips/ACS/GUI_ACSInsertsSection.h"

#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_InsertsPopup.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

namespace
{
// The hardware-insert row exists with either of these feature rows.
constexpr int32_t cInsertFeatureA = 11;
constexpr int32_t cInsertFeatureB = 13;

const GUI_ACSInsertsSection::Geometry cInputInserts{
    {53, 2}, {17, 21}, {48, 15},
    124,     49,       17,
    48,      1,        {39, 70, 98, 126, 154},
    {8, 15}, -570,     "Click to assign a plug-in to Insert "};
const GUI_ACSInsertsSection::Geometry cOutputInserts{
    {68, 5}, {21, 29}, {52, 23},
    152,     58,       21,
    52,      6,        {49, 80, 108, 136, 164},
    {9, 15}, -727,     "Click to assign a plug-in to S/W Insert "};

// The hardware-insert position (continuous control 3) of one side's target for the five radio
// buttons.
class GUI_InsertPositionInterface : public GUI_RadioControlInterface
{
public:
    // Holds only the side and a flag, never a strip or control, so it cannot go stale when the
    // target changes.
    explicit GUI_InsertPositionInterface(int32_t inSide) : mSide(inSide) {}

    // Without a control it answers -1, which matches none of the values 0 to 4 that the buttons
    // carry.
    int32_t GetValue() override
    {
        const DM_Control* control = Control();
        return control != nullptr ? control->GetValue() : -1;
    }
    void SetValue(int32_t inValue) override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        DM_Strip* strip = GUI_ACSTarget(mSide);
        // A control found here implies a strip, since Control() returns null without one; strip
        // therefore needs no test of its own. The value goes to the console as a request and is
        // not written into the control directly.
        if (DM_Control* control = Control(); control != nullptr && console != nullptr)
            console->RequestStripControlAbsolute(strip, control,
                                                 eExtIntControlType_HWInsertPosition, inValue);
    }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    // A target without this control disables the buttons whatever SetDisabled was last told.
    bool IsDisabled() override { return mDisabled || Control() == nullptr; }

private:
    DM_Control* Control() const
    {
        DM_Strip* strip = GUI_ACSTarget(mSide);
        return strip != nullptr ? DM_GetStripIntControl(*strip, eExtIntControlType_HWInsertPosition)
                                : nullptr;
    }
    int32_t mSide;
    bool mDisabled = false;
};
} // namespace

// Side 0 takes the input geometry and any other value the output one. The same number goes on to
// the actions and to the position interface, so all of them follow one target.
GUI_ACSInsertsSection::GUI_ACSInsertsSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize,
                                             GUI_ACSControls& inControls, int32_t inSide)
    : GUI_TargetStripHeaderPane(inOwner, inParent, inPosition, inSize, inSide == 0), mSide(inSide),
      mGeometry(inSide == 0 ? cInputInserts : cOutputInserts)
{
    inControls.AddImage(this, mGeometry.title, {42, 9}, -1149);
    // Must be the first entry of mHardwareInsertPanes; BuildHardwareRow adds the name at index 1
    // and the assign button at index 2, where GetInsertAssignButton expects it.
    mHardwareInsertPanes.push_back(inControls.AddBoolButton(this, mGeometry.hardwareIn, -902, 25,
                                                            new GUI_ACSHWInsertAction(mSide)));
    BuildHardwareRow();
    BuildPlugInRows();
    // One interface, owned by inControls, serves all five buttons; they differ only in the value
    // each one stands for.
    auto* position = inControls.Own<GUI_InsertPositionInterface>(mSide);
    for (int32_t value = 0; value < 5; ++value)
        mHWInsertPositionButtons[value] =
            new GUI_RadioButton(inOwner, this, {mGeometry.radioX, mGeometry.radioY[value]},
                                {12, 12}, value, position, nullptr, -567, 0);
}

void GUI_ACSInsertsSection::BuildHardwareRow()
{
    auto* hardware = new GUI_HWInsertButton(GetOwner(), this, mGeometry.hardwareName,
                                            mGeometry.nameBitmap, mSide);
    hardware->SetHelpText("Click to view this hardware insert assignment in the Patchbay.");
    mHardwareInsertPanes.push_back(hardware);
    auto* assign =
        new GUI_ActionButton(GetOwner(), this, {mGeometry.assignX, mGeometry.hardwareName.y}, -571,
                             new GUI_HWInsertPopupAction(true, mSide), 1, false);
    assign->SetHelpText("Click to assign a hardware insert.");
    mHardwareInsertPanes.push_back(assign);
}

void GUI_ACSInsertsSection::BuildPlugInRows()
{
    CGUIPage* page = GetOwner();
    // Counts from 1, as the help texts, the name button and the popup do; only the in switch takes
    // the insert from 0, hence n - 1 there.
    for (int32_t n = 1; n <= cNumberSWInserts; ++n)
    {
        // Rows are 28 apart: the third one starts at firstPlugInY + 56. The radio buttons get
        // their heights from the geometry table, so a new pitch has to be entered there as well.
        const int32_t y = mGeometry.firstPlugInY + 28 * (n - 1);
        mSoftwareInsertInButtons.push_back(
            new GUI_ActionButton(page, this, {mGeometry.inX, y + 4}, -904,
                                 new GUI_ACSInsertAction(mSide, n - 1), 2, false));
        auto* display = new GUI_SWInsertButton(page, this, {mGeometry.nameX, y},
                                               mGeometry.nameBitmap, mSide, n);
        Cmn_String help = "Click to view the plug-in assigned to Insert ";
        help += n;
        help += " in the Plug-Ins page.";
        display->SetHelpText(help);
        mSoftwareInsertDisplays.push_back(display);
        auto* plugIn = new GUI_ActionButton(page, this, {mGeometry.assignX, y}, -571,
                                            new GUI_SWInsertPopupAction(true, mSide, n), 1, false);
        Cmn_String assignHelp = mGeometry.assignHelp;
        assignHelp += n;
        assignHelp += ".";
        plugIn->SetHelpText(assignHelp);
        mSoftwareInsertAssignButtons.push_back(plugIn);
    }
}

void GUI_ACSInsertsSection::RefreshPlugIns()
{
    for (GUI_Pane* pane : mSoftwareInsertInButtons)
        GUI_ACSRefresh(pane);
    for (GUI_Pane* pane : mSoftwareInsertAssignButtons)
        pane->Invalidate(false, true);
    for (GUI_Pane* pane : mSoftwareInsertDisplays)
        pane->Invalidate(false, true);
}

void GUI_ACSInsertsSection::RefreshHardware()
{
    for (GUI_Pane* pane : mHardwareInsertPanes)
        pane->Invalidate(false, true);
}

void GUI_ACSInsertsSection::RefreshPositions()
{
    for (GUI_RadioButton* button : mHWInsertPositionButtons)
        GUI_ACSRefresh(button);
}

// Can be called for every environment change, as ShowHardwareRow does nothing when the answer
// stays the same.
void GUI_ACSInsertsSection::OnHWEnvironmentChanged(const CME_HWEnvironment& inEnvironment)
{
    UpdateFeatureImage(inEnvironment);
    ShowHardwareRow(inEnvironment.FeatureIsSupported(cInsertFeatureA) ||
                    inEnvironment.FeatureIsSupported(cInsertFeatureB));
}

void GUI_ACSInsertsSection::ShowHardwareRow(bool inShown)
{
    // This test is needed for correct positions, not just for speed: the rows move by a distance
    // and not to a place, so showing twice in a row would shift them twice. For the same reason
    // the flag's start value has to agree with where the constructor puts the rows.
    if (inShown == mHardwareInsertRowShown)
        return;
    mHardwareInsertRowShown = inShown;
    for (GUI_Pane* pane : mHardwareInsertPanes)
        GUI_ACSShow(pane, inShown, "mHardwareInsertPanes");
    for (GUI_RadioButton* button : mHWInsertPositionButtons)
        GUI_ACSShow(button, inShown, "mHWInsertPositionButtons");
    // Hiding applies the exact opposite of showing, so a pair of changes brings each row back to
    // where it began.
    const int32_t dx = inShown ? mGeometry.rowShift.x : -mGeometry.rowShift.x;
    const int32_t dy = inShown ? mGeometry.rowShift.y : -mGeometry.rowShift.y;
    // Walks the lists through pointers, which avoids copying them. The radio buttons are only
    // shown or hidden and keep their places.
    for (auto* list :
         {&mSoftwareInsertInButtons, &mSoftwareInsertAssignButtons, &mSoftwareInsertDisplays})
        for (GUI_Pane* pane : *list)
            pane->MoveBy(dx, dy);
    Invalidate(false, true);
}

// A negative number means the hardware insert; otherwise the index counts from 0, so 0 gives the
// button labelled Insert 1. The casts hold because GUI_ActionButton objects are what the builders
// put in these places, and at() throws for an index past the last row.
GUI_ActionButton* GUI_ACSInsertsSection::GetInsertAssignButton(int32_t inInsert) const
{
    if (inInsert < 0)
        return static_cast<GUI_ActionButton*>(mHardwareInsertPanes.at(2));
    return static_cast<GUI_ActionButton*>(mSoftwareInsertAssignButtons.at(inInsert));
}
