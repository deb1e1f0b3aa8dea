// The plug-in rack's test view, for developers: the data model's raw rack state (the rack's on
// switch and state, the 100 slots with their effect type, switches and effect state), the four
// effect-page observers with every control they present, and the effect-setting command's three
// buttons. Every value is read from the console when it is drawn and every click is a property
// request; the view keeps only what it is scrolled to.
#pragma once

#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <array>
#include <cstdint>

class DM_SharedConsole;
class GUI_PopupMenu;

// The view's texts and packing, shared by its panes.
namespace GUI_RackTest
{
// "Ready", "U Off" ... for -1 to 11; "?" (reported) otherwise.
Cmn_String EffectStateName(int32_t inState);
// "Active - Ready" ... for 0 to 10; "?" (reported) otherwise.
Cmn_String RackStateName(int32_t inState);
// The type's name with " (stereo)" or " (mono)"; empty for 0 or a type the list lacks.
Cmn_String EffectTypeText(const DM_SharedConsole& inConsole, int32_t inType);
bool IsStereoType(const DM_SharedConsole& inConsole, int32_t inType);
// Total pages in bits 0-7, the page (-1 unset) in bits 8-15, the effect in bits 16-23; a field
// outside its range is reported and packed as 0.
DM_TargetEffectPage PackTargetPage(int32_t inEffect, int32_t inPage, int32_t inTotalPages);
int32_t TargetEffect(DM_TargetEffectPage inTarget);
int32_t TargetPage(DM_TargetEffectPage inTarget);
int32_t TargetTotalPages(DM_TargetEffectPage inTarget);
// The middle value of step inStep of inSteps (0 and the maximum at the ends).
int32_t StepValue(int32_t inStep, int32_t inSteps);
} // namespace GUI_RackTest

// The rack's header: "Pg" (the next 40 slots), the on switch, the rack state.
class GUI_RackTestHeader : public GUI_Pane
{
public:
    GUI_RackTestHeader(CGUIPage* inOwner, GUI_Pane* inParent, int32_t& ioFirstSlot);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    int32_t& mFirstSlot;
};

// Forty slots from the first one shown: number, the two switches, effect and state.
class GUI_RackSlotTestList : public GUI_Pane
{
public:
    static constexpr int32_t cRowHeight = 16;
    static constexpr int32_t cRows = 40;

    GUI_RackSlotTestList(CGUIPage* inOwner, GUI_Pane* inParent, const int32_t& inFirstSlot);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inSlot, int32_t inControl) override;

    // The slot under a point of the list, 0 for none.
    int32_t SlotAt(int32_t inY) const;
    // The effect menu of a slot: "None", then the mono and stereo types.
    GUI_PopupMenu* BuildEffectMenu() const;

private:
    const int32_t& mFirstSlot;
};

// One control row's knob: the control's value on a ring of 16 positions.
class GUI_ObserverTestKnob : public GUI_MultiStatePane
{
public:
    static constexpr int32_t cBitmap = -289;
    // 2^32 / 80: the whole range in 80 pixels of drag.
    static constexpr int64_t cValuePerPixel = 53687091;

    GUI_ObserverTestKnob(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         int32_t inObserver, int32_t inControl);
    int32_t GetState() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    int32_t mObserver;
    int32_t mControl;
    bool mDragging = false;
    int32_t mPressY = 0;
};

// An observer's target: "# " and the effect number with its type; a press offers the rack's slots.
class GUI_ObserverTitlePane : public GUI_Pane
{
public:
    GUI_ObserverTitlePane(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inObserver);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // The chosen slot becomes the target, page unset, and the selected slot; "0" targets none.
    void OnPopupText(const Cmn_String& inText, int32_t inUnused, int32_t inUnused2) override;

    GUI_PopupMenu* BuildTargetMenu() const;

private:
    int32_t mObserver;
};

// An observer's page of its target: "P" steps down, "N" up, the middle offers the pages.
class GUI_ObserverPagePane : public GUI_Pane
{
public:
    GUI_ObserverPagePane(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inObserver);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // The chosen page of the same target.
    void OnPopupText(const Cmn_String& inText, int32_t inUnused, int32_t inUnused2) override;

    GUI_PopupMenu* BuildPageMenu() const;

private:
    int32_t mObserver;
};

// One observer: its target's title, its page, and its controls.
class GUI_ObserverTestSubPanel : public GUI_Pane
{
public:
    GUI_ObserverTestSubPanel(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inObserver);
    void OnDraw() override;

    int32_t GetObserver() const { return mObserver; }
    GUI_ObserverTitlePane* GetTitlePane() const { return mTitle; }
    GUI_ObserverPagePane* GetPagePane() const { return mPage; }

private:
    void DrawControl(int32_t inControl);

    int32_t mObserver;
    GUI_ObserverTitlePane* mTitle = nullptr;
    GUI_ObserverPagePane* mPage = nullptr;
};

// The observer shown (1 to 4), with its number box.
class GUI_ObserverTestPanel : public GUI_Pane
{
public:
    GUI_ObserverTestPanel(CGUIPage* inOwner, GUI_Pane* inParent);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    int32_t GetObserver() const { return mObserver; }
    GUI_ObserverTestSubPanel* GetSubPanel(int32_t inObserver) const
    {
        return mSubPanels[static_cast<size_t>(inObserver - 1)];
    }

private:
    int32_t mObserver = 1;
    std::array<GUI_ObserverTestSubPanel*, 4> mSubPanels{};
};

// Sends the effect-setting command's value: 0 "Get", 1 "Set", 2 "Set as Reference".
class GUI_EffectSettingButton : public GUI_Pane
{
public:
    GUI_EffectSettingButton(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inCommand);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    int32_t mCommand;
};

// The view: the mode bar and the content of the mode (rack, observer, settings).
class GUI_RackTestPane : public GUI_Pane
{
public:
    enum EMode : int32_t
    {
        eMode_Rack = 0,
        eMode_Observer = 1,
        eMode_Settings = 2,
    };
    static constexpr Plt_Size cSize{300, 725};

    GUI_RackTestPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;

    void SetMode(EMode inMode);
    EMode GetMode() const { return mMode; }
    int32_t GetFirstSlot() const { return mFirstSlot; }
    GUI_RackTestHeader* GetHeader() const { return mHeader; }
    GUI_RackSlotTestList* GetList() const { return mList; }
    GUI_ObserverTestPanel* GetObserverPanel() const { return mObservers; }
    GUI_Pane* GetSettings() const { return mSettings; }

private:
    EMode mMode = eMode_Rack;
    int32_t mFirstSlot = 0;
    GUI_RackTestHeader* mHeader = nullptr;
    GUI_RackSlotTestList* mList = nullptr;
    GUI_ObserverTestPanel* mObservers = nullptr;
    GUI_Pane* mSettings = nullptr;
};
