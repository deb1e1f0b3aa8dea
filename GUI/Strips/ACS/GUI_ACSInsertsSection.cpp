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

// The target's hardware-insert position (continuous control 3) for the five radio buttons.
class GUI_InsertPositionInterface : public GUI_RadioControlInterface
{
public:
    int32_t GetValue() override
    {
        const DM_Control* control = Control();
        return control != nullptr ? control->GetValue() : -1;
    }
    void SetValue(int32_t inValue) override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        DM_InputStrip* strip = GUI_InputTarget();
        if (DM_Control* control = Control(); control != nullptr && console != nullptr)
            console->RequestStripControlAbsolute(strip, control,
                                                 eExtIntControlType_HWInsertPosition, inValue);
    }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled || Control() == nullptr; }

private:
    static DM_Control* Control()
    {
        DM_InputStrip* strip = GUI_InputTarget();
        return strip != nullptr ? DM_GetStripIntControl(*strip, eExtIntControlType_HWInsertPosition)
                                : nullptr;
    }
    bool mDisabled = false;
};
} // namespace

GUI_ACSInsertsSection::GUI_ACSInsertsSection(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize,
                                             GUI_ACSControls& inControls)
    : GUI_TargetStripHeaderPane(inOwner, inParent, inPosition, inSize, true)
{
    inControls.AddImage(this, {53, 2}, {42, 9}, -1149);
    mHardwareInsertPanes.push_back(
        inControls.AddBoolButton(this, {17, 21}, -902, 25, new GUI_ACSHWInsertAction(0)));
    BuildHardwareRow();
    BuildPlugInRows();
    auto* position = inControls.Own<GUI_InsertPositionInterface>();
    const int32_t positionY[] = {39, 70, 98, 126, 154};
    for (int32_t value = 0; value < 5; ++value)
        mHWInsertPositionButtons[value] = new GUI_RadioButton(
            inOwner, this, {1, positionY[value]}, {12, 12}, value, position, nullptr, -567, 0);
}

void GUI_ACSInsertsSection::BuildHardwareRow()
{
    auto* hardware = new GUI_HWInsertButton(GetOwner(), this, {48, 15}, -570, 0);
    hardware->SetHelpText("Click to view this hardware insert assignment in the Patchbay.");
    mHardwareInsertPanes.push_back(hardware);
    auto* assign = new GUI_ActionButton(GetOwner(), this, {124, 15}, -571,
                                        new GUI_HWInsertPopupAction(true, 0), 1, false);
    assign->SetHelpText("Click to assign a hardware insert.");
    mHardwareInsertPanes.push_back(assign);
}

void GUI_ACSInsertsSection::BuildPlugInRows()
{
    CGUIPage* page = GetOwner();
    for (int32_t n = 1; n <= cNumberSWInserts; ++n)
    {
        const int32_t y = 49 + 28 * (n - 1);
        mSoftwareInsertInButtons.push_back(new GUI_ActionButton(
            page, this, {17, y + 4}, -904, new GUI_ACSInsertAction(0, n - 1), 2, false));
        auto* display = new GUI_SWInsertButton(page, this, {48, y}, -570, 0, n);
        Cmn_String help = "Click to view the plug-in assigned to Insert ";
        help += n;
        help += " in the Plug-Ins page.";
        display->SetHelpText(help);
        mSoftwareInsertDisplays.push_back(display);
        auto* plugIn = new GUI_ActionButton(page, this, {124, y}, -571,
                                            new GUI_SWInsertPopupAction(true, 0, n), 1, false);
        Cmn_String assignHelp = "Click to assign a plug-in to Insert ";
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

void GUI_ACSInsertsSection::OnHWEnvironmentChanged(const CME_HWEnvironment& inEnvironment)
{
    UpdateFeatureImage(inEnvironment);
    ShowHardwareRow(inEnvironment.FeatureIsSupported(cInsertFeatureA) ||
                    inEnvironment.FeatureIsSupported(cInsertFeatureB));
}

void GUI_ACSInsertsSection::ShowHardwareRow(bool inShown)
{
    if (inShown == mHardwareInsertRowShown)
        return;
    mHardwareInsertRowShown = inShown;
    for (GUI_Pane* pane : mHardwareInsertPanes)
        GUI_ACSShow(pane, inShown, "mHardwareInsertPanes");
    for (GUI_RadioButton* button : mHWInsertPositionButtons)
        GUI_ACSShow(button, inShown, "mHWInsertPositionButtons");
    const int32_t dx = inShown ? 8 : -8;
    const int32_t dy = inShown ? 15 : -15;
    for (auto* list :
         {&mSoftwareInsertInButtons, &mSoftwareInsertAssignButtons, &mSoftwareInsertDisplays})
        for (GUI_Pane* pane : *list)
            pane->MoveBy(dx, dy);
    Invalidate(false, true);
}

GUI_ActionButton* GUI_ACSInsertsSection::GetInsertAssignButton(int32_t inInsert) const
{
    if (inInsert < 0)
        return static_cast<GUI_ActionButton*>(mHardwareInsertPanes.at(2));
    return static_cast<GUI_ActionButton*>(mSoftwareInsertAssignButtons.at(inInsert));
}
