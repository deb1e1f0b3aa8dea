/*
 * Draws the chosen script's name over a button and passes the script menu's answer back to the
 * scripts pane. It keeps no text of its own: each draw asks the scripts pane, so a new choice
 * shows at the next redraw.
 */
#include "GUI/Pages/Options/GUI_ScriptChooser.h"

#include "GUI/Pages/Options/GUI_TestScriptsPane.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

GUI_ScriptChooser::GUI_ScriptChooser(CGUIPage* inOwner, GUI_Pane* inButton,
                                     GUI_TestScriptsPane& inScripts)
    : GUI_Pane(inOwner, inButton, {2, 2}, {inButton->GetWidth() - 4, inButton->GetHeight() - 4}),
      mScripts(inScripts)
{
}

void GUI_ScriptChooser::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    GUI_Font font;
    font.Create(-cFontHeight, "Arial Bold", false, 700);
    dc->SelectFont(font.Get() ? font.Get() : Plt_Font::Default());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cTextColour);
    // Leaves 6 pixels free on the left and 20 on the right; a longer name ends there in an
    // ellipsis.
    Plt_Rect rect{6, 0, GetWidth() - 20, GetHeight()};
    dc->DrawText(mScripts.GetChooserText().c_str(), rect,
                 cPlt_DT_Left | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_EndEllipsis);
}

void GUI_ScriptChooser::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    if (!inText.IsEmpty())
        mScripts.ChooseScript(inText);
}
