// A section of the assignable channel strip whose presses its page hears: a left press anywhere in
// it brings the section's graph forward (for the compressor/limiter and the expander/gate also
// their side chain), a right press opens the section's menu of reset, copy and paste with the
// strip's own copy and paste. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class GUI_PopupMenu;

// The page that shows the EQ or the dynamics response graph.
class GUI_ACSGraphHost
{
public:
    static constexpr int32_t cEQGraph = 0;
    static constexpr int32_t cDynamicsGraph = 1;

    // Shows graph inGraph; unless forced, nothing while it is shown or during a bulk change.
    virtual void ShowGraph(int32_t inGraph, bool inForced) = 0;
    // The console changes many values in one operation: graphs and side chains stay.
    virtual bool IsBulkChange() const = 0;

protected:
    ~GUI_ACSGraphHost() = default;
};

class GUI_ACSSectionPane : public GUI_Pane
{
public:
    enum ESection : int32_t
    {
        eSection_EQ = 0,
        eSection_Dynamics = 1,
        eSection_CompLim = 2,
        eSection_ExpGate = 3,
    };

    GUI_ACSSectionPane(CGUIPage* inOwner, GUI_ACSGraphHost* inHost, GUI_Pane* inParent,
                       Plt_Point inPosition, Plt_Size inSize, ESection inSection);

    GUI_Pane* DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                  bool inResetCapture) override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override { return true; }
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The section's menu for the target now; null when the target is not of the section's kind.
    GUI_PopupMenu* BuildMenu();

private:
    GUI_ACSGraphHost* mInputsPage;
    ESection mSection;
};
