// The face of the scripts pane's chooser button: the selected script's name (or that none is
// chosen), and the pane that the script menu answers to. Presses go through to the button.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_TestScriptsPane;

class GUI_ScriptChooser : public GUI_Pane
{
public:
    static constexpr Plt_Colour cTextColour = Plt_RGB(238, 238, 238);
    static constexpr int32_t cFontHeight = 13;

    // Fills the button but for a 2-pixel edge.
    GUI_ScriptChooser(CGUIPage* inOwner, GUI_Pane* inButton, GUI_TestScriptsPane& inScripts);

    void OnDraw() override;
    // The menu's answer: the chosen script's path (nothing when no item was chosen).
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

private:
    GUI_TestScriptsPane& mScripts;
};
