// A pane around controls that a running file operation disables: it redraws itself and what it
// holds whenever the GUI's file-operation state becomes 2 (progressing) or 3 (idle again).
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <memory>

class GUI_FileOperationPane : public GUI_Pane
{
public:
    GUI_FileOperationPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                          Plt_Size inSize);
    ~GUI_FileOperationPane() override;

private:
    void FollowState();

    std::unique_ptr<GUI_SettingCallback> mStateWatch;
};
