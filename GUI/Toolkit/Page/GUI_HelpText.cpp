/*
 * Carries help texts from panes to the footer: a changed pane text asks GUI_Pane to refresh the
 * display, which hands the text to the shell as a footer message.
 */
#include "GUI/Toolkit/Page/GUI_HelpText.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr int32_t cHelpFooterPriority = 9;
// In GUI_FooterMessages a negative time means the default: at priority 9, 3000 ms for a text and
// 400 ms for the old text after a clear.
constexpr int32_t cHelpFooterTime = -1;
} // namespace

void GUI_HelpText::SetText(const Cmn_String&)
{
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
}

GUI_PaneHelpText::GUI_PaneHelpText(GUI_Pane& inPane, const Cmn_String& inText)
    : mPane(inPane), mText(inText)
{
    mPane.SetHelpTextObject(this);
}

void GUI_PaneHelpText::SetText(const Cmn_String& inText)
{
    if (mText != inText)
    {
        mText = inText;
        GUI_Pane::UpdateHelpDisplay(&mPane);
    }
}

void GUI_HelpDisplay::ShowHelpText(const Cmn_String& inText)
{
    GUI_Shell::Get().SetFooterMessage(cHelpFooterPriority, inText, cHelpFooterTime);
}

void GUI_HelpDisplay::ClearHelpText()
{
    GUI_Shell::Get().SetFooterMessage(cHelpFooterPriority, Cmn_String(), cHelpFooterTime);
}
