// The Outputs page's own panes and button actions: the matrix mix pane that reports whether it is
// on screen, the button that shows or hides it, the button that puts the target's mix on the
// surface's faders, and the graphic-EQ area's menu. None keeps console state: each reads the
// console when it draws or is pressed, and every change is a request to the data model. Main
// thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class DM_SharedConsole;

// The fader-mix modes: which mix the surface's faders show.
inline constexpr int32_t cGUI_FaderMixNone = 0;
inline constexpr int32_t cGUI_FaderMixGroup = 2;
inline constexpr int32_t cGUI_FaderMixAux = 3;
inline constexpr int32_t cGUI_FaderMixVCA = 4;
// The mode that shows a target kind's mix on the faders; none for other kinds.
int32_t GUI_FaderMixModeOf(EStripType inKind);

// The matrix mix pane: the user sources of the matrix or personal mix. It takes the presses on
// itself, draws its picture and, for a matrix target, the user-inputs label; and it tells the
// console whether it is on screen whenever that may have changed (the page shown or hidden, its
// own or an ancestor's visibility) and the console holds otherwise.
class GUI_MatrixMixPane : public GUI_ImagePane
{
public:
    static constexpr int32_t cBitmap = -1026;
    static constexpr int32_t cUserInputsLabel = -1071;

    GUI_MatrixMixPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    void OnDraw() override;
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    bool OnRButtonDown(uint32_t, int32_t, int32_t) override { return true; }
    bool SetVisible(bool inVisible, bool inInvalidate) override;
    void OnAncestorVisibilityChanged(GUI_Pane*, bool) override { Report(); }
    void OnPageShown() override;
    void OnPageHidden() override;

    // On screen as the report tells it: visible with its parent's visible flag set.
    bool IsShown() const;
    // Sends the report: the pane's visibility, or false while the page is hidden.
    void Report();
    // The console's report differs from the truth: send it again.
    void OnReportChanged(bool inReported);

private:
    void Send(bool inShown);

    bool mPageShown = false;
};

// Shows or hides the matrix mix pane: on release it requests the opposite of the console's
// mix-shown request; lit while the GUI's matrix-mix-shown setting is on.
class GUI_MatrixMixAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t) override {}
    void OnRelease() override;
    int32_t GetState() override;
};

// Puts the output target's mix (an aux's or group's sends, a VCA's members) on the surface's
// faders, or takes it off again; blinks while the target's mix is on the faders.
class GUI_FaderMixAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// The graphic-EQ area: its right button opens the section's menu (reset, copy, paste) for an
// output target with a graphic EQ.
class GUI_GEQSectionPane : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;

    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The menu for the target now; null when none opens.
    GUI_PopupMenu* BuildMenu() const;
};
