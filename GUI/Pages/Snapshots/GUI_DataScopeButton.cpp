/*
 * Gives the snapshot scope buttons their behaviour, places and tooltips. A press sends the data
 * model a command with the button's bit, and the picture is drawn from the console's edited scope,
 * so a change becomes visible once the console has taken it and the button is repainted. Enabling,
 * hover and fading are also worked out from the console's present state at each call. The place
 * table lists two bits twice, narrow and wide, and whoever creates the buttons must show just one
 * of each pair.
 */
#include "GUI/Pages/Snapshots/GUI_DataScopeButton.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <memory>

namespace
{
// The Matrix and ZK tooltips, built from the strip kind's name whenever they are shown.
class GUI_MixScopeHelpText : public GUI_HelpText
{
public:
    explicit GUI_MixScopeHelpText(bool inZK) : mZK(inZK) {}
    Cmn_String GetText() const override
    {
        // The name is fetched on each call, so the tooltip follows the name the strip kind has at
        // that moment.
        const Cmn_String name =
            DM_StripType::GetTypeName(mZK ? eStripType_Output_ZK : eStripType_Output_Matrix, false);
        const char* middle =
            mZK ? " input source levels, on/off assignments, user sends, mix sources, stereo "
                  "linking, pan and limiter settings for each scoped "
                : " input source levels, user sends, mix sources, stereo linking, pan and on/off "
                  "assignments for each scoped ";
        // The middle part begins and ends with a space, so the pieces join without more. If the
        // name were "Matrix", the text would start "Matrix input source levels" and end "for each
        // scoped Matrix strip."
        return name + middle + name + " strip.";
    }
    bool HasText() const override { return true; }

private:
    bool mZK;
};

// Returns null for a bit without a fixed text: Matrix and ZK, whose tooltips are composed by the
// class above, and Tempo, which has no button in the place table.
const char* FixedHelp(int32_t inBit, bool inVariableGroups)
{
    switch (inBit)
    {
    case eSnapshotScopeBit_Pre:
        return "Gain, Pad, Phase, +48V and HPF settings for each scoped Input strip.";
    case eSnapshotScopeBit_EQ:
        return "EQ settings for each scoped Input and Output strip.";
    case eSnapshotScopeBit_Dynamics:
        return "Dynamics settings (Comp/Gate) for each scoped Input strip.";
    case eSnapshotScopeBit_MonitorAux:
        return inVariableGroups ? "Settings for each Aux and Variable Group declared as a Monitor "
                                  "Aux on the Options > Snapshots page."
                                : "Settings for each Aux declared as a Monitor Aux on the Options "
                                  "> Snapshots page.";
    case eSnapshotScopeBit_FXAux:
        return inVariableGroups ? "Settings for each Aux and Variable Group declared as an FX Aux "
                                  "on the Options > Snapshots page."
                                : "Settings for each Aux declared as an FX Aux on the Options > "
                                  "Snapshots page.";
    case eSnapshotScopeBit_PlugIns:
        return "Control settings, in-circuit state and routing for selected plug-ins in the "
               "PLUG-INS list above.";
    case eSnapshotScopeBit_Pan:
        return "Pan or Balance/Width settings for each scoped strip.";
    case eSnapshotScopeBit_Fader:
        return "Fader level for each scoped strip.";
    case eSnapshotScopeBit_Mute:
        return "Mute state for each scoped strip.";
    case eSnapshotScopeBit_MIDI:
        return "Outgoing MIDI commands specified in the MIDI list above.";
    case eSnapshotScopeBit_VCA:
        return "VCA membership for each scoped VCA strip.";
    case eSnapshotScopeBit_Name:
        return "Name for each scoped strip.";
    case eSnapshotScopeBit_Bus:
        return inVariableGroups ? "Mains Bus assignments for each scoped strip."
                                : "Group and Mains Bus assignments for each scoped strip.";
    case eSnapshotScopeBit_In:
        return "Patchbay Input routing for each scoped Input strip.";
    case eSnapshotScopeBit_Out:
        return "Patchbay Output routing for each scoped Output strip. Direct Out routing, level, "
               "and in-circuit state for each scoped strip.";
    case eSnapshotScopeBit_HWInsert:
        return "H/W Insert routing and in-circuit state for each scoped strip.";
    case eSnapshotScopeBit_Delay:
        return "Delay settings for each scoped strip.";
    default:
        return nullptr;
    }
}
} // namespace

GUI_DataScopeButton::GUI_DataScopeButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize, int32_t inBitmapID,
                                         int32_t inBit)
    : GUI_LatchingButton(inOwner, inParent, inPosition, inSize, inBitmapID, false,
                         cFlag_DisabledRow | cFlag_HoverRow),
      mBit(inBit)
{
}

void GUI_DataScopeButton::SetValue(bool inValue)
{
    // Nothing is stored here. The button goes on showing the old value until the console's scope
    // changes.
    GUI_SendSnapshotCommand(eSnapshotCommand_SetDataTypeScope, mBit, inValue ? 1 : 0);
}

bool GUI_DataScopeButton::GetValue()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the bit reads as off.
    return console != nullptr &&
           console->GetImageValue(console->mEditedDataTypeScope).Get(static_cast<uint32_t>(mBit));
}

// Plug-ins is the one scope that can't be changed while propagate mode is active; the other bits
// are never disabled here.
bool GUI_DataScopeButton::IsDisabled()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return mBit == eSnapshotScopeBit_PlugIns && console != nullptr &&
           console->GetImageValue(console->mPropagateModeActive);
}

int32_t GUI_DataScopeButton::GetState()
{
    const int32_t state = GUI_LatchingButton::GetState();
    const int32_t perRow = 2;
    // The hovered picture only over a target that can change.
    if (state / perRow == 2)
    {
        const GUI_SnapshotState snapshots = GUI_SnapshotState::Read();
        if (!snapshots.targetExists || snapshots.targetLocked)
            return perRow + state % perRow;
    }
    return state;
}

void GUI_DataScopeButton::OnDraw()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    // The alpha must be set before the base class draws with it. Fading covers more than
    // IsDisabled: a disabled snapshot system or a target of 0 also fades the button, though
    // IsDisabled stays false for those.
    mConstantAlpha =
        !state.systemDisabled && state.target != 0 && !IsDisabled() ? 255 : cFadedAlpha;
    GUI_LatchingButton::OnDraw();
}

const std::vector<GUI_DataScopeButtonPlace>& GUI_DataScopeButtonPlaces()
{
    // Built on the first call and kept, so the returned reference stays valid. Narrow buttons are
    // 58 wide and wide ones 116; the wide VCA at {117, 82} covers the places of H/W Insert and the
    // narrow VCA, and the wide Matrix at {117, 123} those of the narrow Matrix and ZK.
    // LayOutScopeButtons tells the variants apart by width, so a changed size here has to keep to
    // its limit.
    static const std::vector<GUI_DataScopeButtonPlace> places = {
        {eSnapshotScopeBit_Fader, -415, {0, 0}, {116, 40}},
        {eSnapshotScopeBit_Mute, -419, {117, 0}, {116, 40}},
        {eSnapshotScopeBit_EQ, -414, {0, 41}, {58, 40}},
        {eSnapshotScopeBit_Dynamics, -413, {58, 41}, {58, 40}},
        {eSnapshotScopeBit_Pan, -420, {117, 41}, {58, 40}},
        {eSnapshotScopeBit_Bus, -907, {175, 41}, {58, 40}},
        {eSnapshotScopeBit_In, -909, {0, 82}, {58, 40}},
        {eSnapshotScopeBit_Out, -911, {58, 82}, {58, 40}},
        {eSnapshotScopeBit_HWInsert, -908, {117, 82}, {58, 40}},
        {eSnapshotScopeBit_VCA, -410, {175, 82}, {58, 40}},
        {eSnapshotScopeBit_VCA, -1151, {117, 82}, {116, 40}},
        {eSnapshotScopeBit_Pre, -913, {0, 123}, {58, 40}},
        {eSnapshotScopeBit_Name, -896, {58, 123}, {58, 40}},
        {eSnapshotScopeBit_Matrix, -910, {117, 123}, {58, 40}},
        {eSnapshotScopeBit_Matrix, -1114, {117, 123}, {116, 40}},
        {eSnapshotScopeBit_ZK, -912, {175, 123}, {58, 40}},
        {eSnapshotScopeBit_MonitorAux, -412, {0, 164}, {116, 40}},
        {eSnapshotScopeBit_FXAux, -411, {117, 164}, {116, 40}},
        {eSnapshotScopeBit_Delay, -982, {0, 205}, {58, 40}},
        {eSnapshotScopeBit_MIDI, -418, {58, 205}, {58, 40}},
        {eSnapshotScopeBit_PlugIns, -650, {117, 205}, {116, 40}},
    };
    return places;
}

void GUI_SetDataScopeHelp(GUI_DataScopeButton& inButton, bool inVariableGroups)
{
    const int32_t bit = inButton.GetBit();
    // These two get an object that composes its text when asked; the rest get a fixed string. A
    // bit that has neither is left without a new tooltip.
    if (bit == eSnapshotScopeBit_Matrix || bit == eSnapshotScopeBit_ZK)
        inButton.SetHelpTextObject(new GUI_MixScopeHelpText(bit == eSnapshotScopeBit_ZK));
    else if (const char* text = FixedHelp(bit, inVariableGroups))
        inButton.SetHelpText(text);
}
