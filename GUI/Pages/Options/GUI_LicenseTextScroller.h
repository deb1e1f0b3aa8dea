// The window onto an agreement's text: a scroll pane over the rich-text pane that moves it by
// whole lines, driven by one vertical scroll bar (a horizontal one is never used).
#pragma once

#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"

#include <string_view>

class GUI_RichTextPane;
class GUI_ScrollBar;

class GUI_LicenseTextScroller : public GUI_ScrollPane
{
public:
    // The text pane fills the scroller's width.
    GUI_LicenseTextScroller(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize);

    void SetVerticalBar(GUI_ScrollBar* inBar);
    // Shows the bytes (rich or plain text) from the first line; false for none.
    bool SetText(std::string_view inBytes);
    // One step of the bar is one line of the default font.
    int32_t GetVerticalUnit() override;
    int32_t GetFirstVisibleLine();

    GUI_RichTextPane* GetText() const { return mText; }

private:
    GUI_RichTextPane* mText;
};
