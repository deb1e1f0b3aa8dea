// The sunken, textured panel that the console's editors are drawn on. Derived editors load the
// console's values into themselves, send the changed ones and answer whether they differ; the
// base only draws the panel, and its editor operations report that they are not provided.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

class GUI_Bitmap;

class GUI_EditorPane : public GUI_Pane
{
public:
    GUI_EditorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    virtual void OpenEditor();
    virtual void ApplyChanges();
    virtual void CloseEditor();
    virtual bool HasChanges();

    void OnDraw() override { DrawSunkenFrame(); }
    // The sunken frame filled with the texture, over the whole pane; derived editors that draw
    // more start with it.
    void DrawSunkenFrame();

private:
    // All editor panels share one texture, fetched by the first one made.
    static GUI_Bitmap* sTexture;
};
