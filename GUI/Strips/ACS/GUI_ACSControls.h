// The control panes of an assignable channel strip by control number: the button of each on/off
// control, the rotary and the entry of each continuous control, and the panes that a switch turns
// on and off. The strip's sections build their panes through it, and the page's hooks refresh
// them by number when a control of the target changes; at a target change every binding is handed
// the new strip. One per page; main thread only.
#pragma once

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CGUIPage;
class DM_SharedConsole;
class DM_Strip;
class GUI_ActionButton;
class GUI_ButtonAction;
class GUI_ImagePane;
class GUI_NumericTextEntry;
class GUI_Pane;
class GUI_PlainStripRotaryControlInterface;
class GUI_RotaryPane;
class GUI_StripControlEditInterface;

class GUI_ACSControls
{
public:
    static constexpr int32_t cNumberBoolControls = cNumberStripBoolControlTypes;
    static constexpr int32_t cNumberIntControls = cNumberStripIntControlTypes;
    // No switch: the control's panes are always enabled.
    static constexpr int32_t cNoSwitch = -1;
    // Entry scales: a typed number is multiplied by the scale; the mode entry shows the delay in
    // the console's units; a plain entry takes the number as it is.
    static constexpr int32_t cModeScale = -1;
    static constexpr int32_t cPlainScale = 0;
    // The text of an entry keeps clear of its knob's ring: an entry that starts halfway across
    // the knob on its left has the standard margins, one that ends halfway across the knob on
    // its right the alternative margins.
    static constexpr GUI_TextMargins cStandardMargins{20, 1, 5, 0};
    static constexpr GUI_TextMargins cAlternativeMargins{5, 1, 20, 0};
    static GUI_TextMargins EntryMargins(bool inAlternative)
    {
        return inAlternative ? cAlternativeMargins : cStandardMargins;
    }

    // inTargetSelector: 0 the input target, 1 the output target (the bool buttons' actions).
    GUI_ACSControls(CGUIPage* inPage, int32_t inTargetSelector);
    ~GUI_ACSControls();
    GUI_ACSControls(const GUI_ACSControls&) = delete;
    GUI_ACSControls& operator=(const GUI_ACSControls&) = delete;

    CGUIPage* GetPage() const { return mPage; }

    // Builders: each pane is entered under its control number.
    GUI_RotaryPane* AddRotary(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                              int32_t inPositions, int32_t inControl, int32_t inSwitch,
                              bool inFlag);
    GUI_NumericTextEntry* AddEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                   int32_t inControl, int32_t inSwitch, int32_t inScale,
                                   int32_t inBackground, GUI_TextMargins inMargins);
    GUI_NumericTextEntry* AddEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                   int32_t inControl, int32_t inSwitch, int32_t inScale,
                                   int32_t inBackground, bool inAlternativeMargins)
    {
        return AddEntry(inParent, inAt, inSize, inControl, inSwitch, inScale, inBackground,
                        EntryMargins(inAlternativeMargins));
    }
    // A null action is the strip bool action of the control.
    GUI_ActionButton* AddBoolButton(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                    int32_t inControl, GUI_ButtonAction* inAction,
                                    int32_t inStatesPerRow = 2);
    GUI_ImagePane* AddImage(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize, int32_t inImage);
    // The rotary and entry of a continuous control that the on/off control inSwitch turns on.
    void AddSwitched(int32_t inSwitch, GUI_RotaryPane* inRotary, GUI_NumericTextEntry* inEntry);
    // The label image under a bool button.
    void SetBoolLabel(int32_t inControl, GUI_Pane* inLabel) { mACSBoolLabels[inControl] = inLabel; }
    void SetBoolPane(int32_t inControl, GUI_Pane* inPane) { mACSBoolPanes[inControl] = inPane; }

    // An object the controls keep for the life of the page (interfaces the panes use).
    template <class T, class... Args> T* Own(Args&&... inArguments)
    {
        auto owned = std::make_shared<T>(std::forward<Args>(inArguments)...);
        mOwned.push_back(owned);
        return owned.get();
    }

    GUI_Pane* GetBoolPane(int32_t inControl) const { return mACSBoolPanes[inControl]; }
    GUI_RotaryPane* GetRotary(int32_t inControl) const { return mACSRotaryPanes[inControl]; }
    GUI_NumericTextEntry* GetEntry(int32_t inControl) const
    {
        return mNumericTextEntryPanes[inControl];
    }

    // Hands every continuous control's interfaces the strip (null: none).
    void Rebind(DM_Strip* inStrip);
    // The button of an on/off control with the panes it switches.
    void RefreshBoolControl(int32_t inControl);
    void RefreshAllBoolControls();
    // The rotary and the entry of a continuous control.
    void RefreshIntControl(int32_t inControl);

private:
    GUI_StripControlEditInterface* EditInterface(int32_t inControl, int32_t inSwitch);
    GUI_PlainStripRotaryControlInterface* RotaryInterface(int32_t inControl, int32_t inSwitch);

    CGUIPage* mPage;
    int32_t mTargetSelector;
    std::array<GUI_Pane*, cNumberBoolControls> mACSBoolPanes{};
    std::array<GUI_Pane*, cNumberBoolControls> mACSBoolLabels{};
    std::array<GUI_RotaryPane*, cNumberBoolControls> mSwitchedRotaryPanes{};
    std::array<GUI_NumericTextEntry*, cNumberBoolControls> mSwitchedEntryPanes{};
    std::array<GUI_RotaryPane*, cNumberIntControls> mACSRotaryPanes{};
    std::array<GUI_NumericTextEntry*, cNumberIntControls> mNumericTextEntryPanes{};
    // The bindings behind them, rebound at every target change. The interfaces have no virtual
    // destructor: each is owned by its own type (in mOwned).
    std::array<GUI_StripControlEditInterface*, cNumberIntControls> mEditInterfaces{};
    std::array<GUI_PlainStripRotaryControlInterface*, cNumberIntControls> mRotaryInterfaces{};
    std::vector<std::shared_ptr<void>> mOwned;
};

// The pane of a name in a table of names and panes; null for a name not in it.
GUI_Pane* GUI_ACSFindPane(const char* inName,
                          std::initializer_list<std::pair<const char*, GUI_Pane*>> inPanes);
// Shows or hides a pane; a missing one is reported by its name and skipped.
void GUI_ACSShow(GUI_Pane* inPane, bool inShown, const char* inName);
// Marks a pane for drawing; a missing one is reported by its name and skipped.
void GUI_ACSInvalidate(GUI_Pane* inPane, const char* inName);
// Refreshes a pane when there is one.
void GUI_ACSRefresh(GUI_Pane* inPane);
// The console's buses by its bus configuration: 8, 16 or 24.
int32_t GUI_ACSNumberOfBuses(const DM_SharedConsole& inConsole);
// The input rotaries show aux 17-24 (the console's variable-groups flag).
bool GUI_ACSShowsAux17To24(const DM_SharedConsole& inConsole);
// An on/off control of a strip is on (false without the strip or the control).
bool GUI_ACSStripSwitch(DM_Strip* inStrip, int32_t inControl);
// The GUI's clock in milliseconds, which the window system keeps.
uint64_t GUI_ACSNow();
