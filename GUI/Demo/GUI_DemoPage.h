// A page that shows the toolkit at work on the console's artwork: a header row of page tabs, two
// panels that overlap (the later one drawn over the earlier), knobs, check boxes, list rows, an
// alert frame and a footer, each pane drawing pictures of the image pack. The demonstration program
// writes it as a PNG; the tests compare it with a golden image and the benchmark repaints it.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"

class Plt_Font;

class GUI_DemoPage : public CGUIPage
{
public:
    // The whole 1024 x 768 screen.
    static constexpr Plt_Rect cFrame{0, 0, 1024, 768};

    GUI_DemoPage();
    ~GUI_DemoPage() override;

    // Creates the window (a visible top-level window of the page class) and its panes.
    bool CreatePage();

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    void BuildHeader(GUI_Pane* inRoot);
    void BuildChannelPanel(GUI_Pane* inRoot);
    void BuildListPanel(GUI_Pane* inRoot);
    void BuildAlert(GUI_Pane* inRoot);
    void BuildFooter(GUI_Pane* inRoot);
};
