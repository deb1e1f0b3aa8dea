/*
 * Builds a column of mute-group buttons, each with an action that sends the toggle command and
 * works out the lit state, and a help text naming the group. A press changes nothing here
 * directly; the button shows the console's own state when UpdateAll makes it read GetState again.
 * Groups count from 0 in code and from 1 in the text shown.
 */
#include "GUI/Strips/GUI_MuteGroupCluster.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t cButtonImage = -456;
constexpr int32_t cStatesPerRow = 2;
// Command domain of the mute groups; command 0 toggles the group of the first argument.
constexpr int32_t cMuteGroupDomain = 13;
constexpr int32_t cToggleGroup = 0;
} // namespace

void GUI_MuteGroupAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console != nullptr)
        GUI_Shell::Get().SendCommand(cMuteGroupDomain, cToggleGroup, mGroup);
}

int32_t GUI_MuteGroupAction::GetState()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(console != nullptr))
        return 0;
    // Outside assign mode the state is the group's bit in the console's mute set.
    if (GUI_SelectButtonMode(*console) != cSelectModeAssignToMuteGroup)
        return console->mMuteGroupSet.GetValue().IsSet(mGroup) ? 1 : 0;
    // In assign mode the engaged groups are not shown. The group being assigned to follows the
    // console's lit phase, which makes it blink, and the others stay dark.
    return static_cast<int32_t>(console->mMuteGroupIndexToAssignTo.GetValue()) == mGroup &&
                   GUI_IsConsoleLit(*console)
               ? 1
               : 0;
}

Cmn_String GUI_MuteGroupHelpText::GetText() const
{
    Cmn_String text = "Click to toggle the state of Mute Group ";
    text.AppendPrintf("%d.", mGroup + 1);
    return text;
}

GUI_MuteGroupCluster::GUI_MuteGroupCluster(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    for (int32_t group = 0; group < cNumberGroups; ++group)
    {
        // The pane's child list owns the buttons, so mButtons just refers to them. Group 3, for
        // example, sits 48 pixels down.
        mButtons[group] =
            new GUI_ActionButton(inOwner, this, {0, cButtonSpacing * group}, cButtonImage,
                                 new GUI_MuteGroupAction(group), cStatesPerRow, true);
        mButtons[group]->SetHelpTextObject(new GUI_MuteGroupHelpText(group));
    }
}

// The buttons are sub-panes and go with the pane.
GUI_MuteGroupCluster::~GUI_MuteGroupCluster() = default;

void GUI_MuteGroupCluster::UpdateAll()
{
    for (GUI_ActionButton* button : mButtons)
        button->Update(false);
}
