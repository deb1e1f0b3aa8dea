// The version of the plug-in file selected alone in either list of the plug-ins pane, with the
// update that the compatibility tables advise for it. The panes it makes belong to the pane it is
// built in.
#pragma once

#include "GUI/Pages/Options/GUI_SingleSelectionObserver.h"

class CGUIPage;
class GUI_CaptionPane;
class GUI_Pane;
class GUI_TextPane;

class GUI_PlugInVersionPanel : public GUI_SingleSelectionObserver
{
public:
    static constexpr const char* cHint =
        "Select an individual plug-in to view its version information.";

    GUI_PlugInVersionPanel(CGUIPage* inOwner, GUI_Pane* inParent);

    // Only the list that showed the last file changes what is shown, so an empty text from the
    // other list leaves it standing.
    void OnSingleSelection(const Cmn_String& inPath, const void* inSender) override;

    GUI_CaptionPane* GetCaption() const { return mCaption; }
    GUI_TextPane* GetStatusLine() const { return mStatusLine; }

private:
    const void* mLastSender = nullptr;
    GUI_CaptionPane* mCaption;
    GUI_TextPane* mStatusLine;
};
