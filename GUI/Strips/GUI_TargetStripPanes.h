// The panes of the channel strip editor that carry the right-click menu of the current target
// strip (the input target while the console works on inputs, else the output target): copy and
// paste of the strip's settings, and on the header the strip's total process delay. With the
// inputs-only flag a target that is not a channel or FX return opens no menu. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

class CME_HWEnvironment;
class DM_Strip;
class GUI_PopupMenu;

class GUI_TargetStripMenuPane : public GUI_Pane
{
public:
    GUI_TargetStripMenuPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize, bool inInputsOnly);

    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

private:
    bool mInputsOnly;
};
using GUI_StripMenuPane = GUI_TargetStripMenuPane;

class GUI_TargetStripHeaderPane : public GUI_ImagePane
{
public:
    GUI_TargetStripHeaderPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                              Plt_Size inSize, bool inInputsOnly);

    // The picture shows only where the hardware offers feature row 11 or 13.
    void UpdateFeatureImage(const CME_HWEnvironment& inEnvironment);
    bool IsImageShown() const { return mShowImage; }

    void OnDraw() override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

private:
    bool mInputsOnly;
    bool mShowImage = true;
};

// The menu of the current target, or null when none opens (no target, or not an input strip
// while inputs only). With inDelay the header's process-delay line is added.
GUI_PopupMenu* GUI_BuildTargetStripMenu(bool inInputsOnly, bool inDelay, DM_Strip*& outTarget);
// "Total Process Delay: ..." of a strip.
Cmn_String GUI_ProcessDelayText(DM_Strip& inStrip);
