/*
 * Watches the GUI's file-operation state and invalidates the pane at two of its values, so that
 * what it shows follows the operation.
 */
#include "GUI/Pages/Filing/GUI_FileOperationPane.h"

#include "GUI/Settings/GUI_Mixcore.h"

GUI_FileOperationPane::GUI_FileOperationPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    if (gGUIMixcore != nullptr)
        mStateWatch = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mFilingOperationMode, this, &GUI_FileOperationPane::FollowState);
}

GUI_FileOperationPane::~GUI_FileOperationPane() = default;

void GUI_FileOperationPane::FollowState()
{
    // Needs no null test, as it is called by the watch, which is made only when gGUIMixcore
    // exists.
    const int32_t state = gGUIMixcore->mFilingOperationMode.Get();
    if (state == 2 || state == 3)
        Invalidate(false, true);
}
