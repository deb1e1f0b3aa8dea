// The inserts of the strip editors' target strip (side 0 the input target, 1 the output target):
// the hardware insert (a front-of-house analog output and the input of the same number, as pairs
// for a stereo strip or a linked pair) and the four software inserts (plug-ins in rack slots).
// Buttons show them; popup actions choose them from menus; a click on a button shows the insert
// on the Routing page or the plug-in on the Plug-ins page. Every change is a value request to the
// data model. Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_AudioStrip;
class DM_SharedConsole;
class GUI_PopupMenu;

// A press opens the subclass's menu beside the owning button; a non-zero answer is executed.
// Disabled while the target is not an audio strip.
class GUI_PopupButtonAction : public GUI_ButtonAction
{
public:
    GUI_PopupButtonAction(bool inOpenToTheLeft, int32_t inSide)
        : mOpenToTheLeft(inOpenToTheLeft), mSide(inSide)
    {
    }

    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    void OnPopupResult(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    // A new menu for the target as the console holds it now, or null.
    virtual GUI_PopupMenu* BuildMenu() = 0;
    virtual void ExecuteChoice(int32_t inChoice) = 0;

protected:
    DM_AudioStrip* GetTarget() const;

    bool mOpenToTheLeft;
    int32_t mSide;
};

// The menu of hardware inserts: "None" (1), then insert number k >= 2 for each front-of-house
// analog output (mono) or output pair (stereo or linked), with the outputs' users.
class GUI_HWInsertPopupAction : public GUI_PopupButtonAction
{
public:
    using GUI_PopupButtonAction::GUI_PopupButtonAction;

    GUI_PopupMenu* BuildMenu() override;
    void ExecuteChoice(int32_t inChoice) override;
};

// The menu of rack slots for one software insert (slot 1-4): "None" (-1), then the four racks.
class GUI_SWInsertPopupAction : public GUI_PopupButtonAction
{
public:
    GUI_SWInsertPopupAction(bool inOpenToTheLeft, int32_t inSide, int32_t inInsertSlot);

    GUI_PopupMenu* BuildMenu() override;
    void ExecuteChoice(int32_t inChoice) override;

private:
    int32_t mInsertSlot;
};

// Names the target's hardware insert; a click shows it on the Routing page's inserts panel.
class GUI_HWInsertButton : public GUI_Button
{
public:
    GUI_HWInsertButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       int32_t inBitmapID, int32_t inSide);

    int16_t GetColumn() override { return 0; }
    void OnDraw() override;
    void OnRelease() override;
    // The text for the target now; outUnavailable while an insert output's hardware is missing.
    Cmn_String BuildText(bool& outUnavailable) const;

private:
    int32_t mSide;
};

// Names the plug-in in one software insert; a click opens the Plug-ins page on it.
class GUI_SWInsertButton : public GUI_Button
{
public:
    GUI_SWInsertButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       int32_t inBitmapID, int32_t inSide, int32_t inInsertSlot);

    int16_t GetColumn() override { return 0; }
    void OnDraw() override;
    void OnRelease() override;
    Cmn_String BuildText(bool& outUnavailable) const;

private:
    int32_t mSide;
    int32_t mInsertSlot;
};

// The software insert property that serves a strip's insert slot 1-4 (the first half's for the
// second strip of a linked output pair); null for another slot (reported).
DM_Property<int32_t>* GUI_SWInsertOf(DM_SharedConsole& inConsole, DM_AudioStrip& inStrip,
                                     int32_t inInsertSlot);
