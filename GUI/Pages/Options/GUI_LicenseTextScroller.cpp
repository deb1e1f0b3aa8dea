/*
 * Shows an agreement in a scroll pane that moves by whole text lines: new text is parsed into the
 * rich-text pane, the view goes back to the top, and the bar is then synchronised with it.
 */
#include "GUI/Pages/Options/GUI_LicenseTextScroller.h"

#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Text/GUI_RichText.h"

#include "LSCmn/Cmn_Assert.h"

GUI_LicenseTextScroller::GUI_LicenseTextScroller(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize)
    : GUI_ScrollPane(inOwner, inParent, inPosition, inSize),
      mText(new GUI_RichTextPane(inOwner, this, {0, 0}, inSize.cx))
{
}

void GUI_LicenseTextScroller::SetVerticalBar(GUI_ScrollBar* inBar)
{
    // A null bar passes this test and is handed on; a horizontal one is refused before any state
    // changes.
    if (inBar != nullptr && !inBar->IsVertical())
    {
        Cmn_Assert::FailedVerify("mHScrollBar == 0", __FILE__, __LINE__);
        return;
    }
    SetScrollBar(true, inBar);
    if (inBar != nullptr)
        inBar->AttachScrollPane(this);
    SyncScrollBars();
}

bool GUI_LicenseTextScroller::SetText(std::string_view inBytes)
{
    mText->SetRuns(GUI_RichText::Parse(inBytes));
    ScrollToSteps(0, 0);
    SyncScrollBars();
    return !inBytes.empty();
}

int32_t GUI_LicenseTextScroller::GetVerticalUnit()
{
    return mText->GetLineHeight();
}

int32_t GUI_LicenseTextScroller::GetFirstVisibleLine()
{
    return GetScrollOffsetSteps().y;
}
