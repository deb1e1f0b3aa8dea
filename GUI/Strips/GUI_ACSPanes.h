// The small parts of the assignable channel strip (ACS) of the Inputs and Outputs pages, each on
// a target selector (0 the input target, 1 the output target, 2 the current target) resolved at
// every use: the target's name entry, the routing button that names where the target's signal
// comes from or goes to and jumps there, and the button actions that step the target, switch the
// software inserts and the hardware insert, and assign the input target to the main bus or to a
// group bus. Every change is a request to the data model. Main thread only.
#pragma once

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class DM_AudioStrip;
class DM_SharedConsole;
class DM_Strip;
class Plt_DC;

// The text without as many of its last characters as it takes to fit the width in the DC's font.
Cmn_String GUI_CutToWidth(const Plt_DC& inDC, Cmn_String inText, int32_t inWidth);
// The strip of a target selector; null for None.
DM_Strip* GUI_ACSTarget(int32_t inTargetSelector);

// The target's name; an edit renames it (its first 16 characters), an empty edit gives the strip
// (or every selected strip of its side, when the selection applies) its default name back.
class GUI_ACSNamePane : public GUI_TextEditPane
{
public:
    GUI_ACSNamePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                    Plt_Colour inColour, int32_t inFontHeight, int32_t inTargetSelector);

    Cmn_String GetText() const override;
    // The edit's text, sent as the strip's name.
    void SetText(const Cmn_String& inText) override;
    void OnDraw() override;
    void Refresh(bool inNow) override;

private:
    int32_t mTargetSelector;
    DM_StripType mLastStrip;
};
using GUI_StripNameEditPane = GUI_ACSNamePane;

// Names the target's input (input strips) or its outputs (output strips), in italics while the
// source is not usable; a press shows the patch on the Routing page or opens the rack slot that
// feeds or takes the strip.
class GUI_ACSRoutingButton : public GUI_Button
{
public:
    GUI_ACSRoutingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         int32_t inBitmapID, int32_t inTargetSelector);

    int16_t GetColumn() override { return 0; }
    void OnDraw() override;
    void OnRelease() override;

    // The label for the target as the console holds it now; sets the source-unavailable flag.
    Cmn_String BuildLabel();
    bool IsSourceUnavailable() const { return mSourceUnavailable; }

private:
    Cmn_String OutputLabel(DM_SharedConsole& inConsole, DM_AudioStrip& inStrip);
    Cmn_String InputLabel(DM_SharedConsole& inConsole, DM_Strip& inStrip);

    bool mSourceUnavailable = false;
    uint32_t mTextFormat;
    int32_t mTargetSelector;
};
using GUI_PatchbayAssignButton = GUI_ACSRoutingButton;

// Targets the next or previous strip of a side: command {8, code, Shift, 0, 0}.
class GUI_ACSStepTargetAction : public GUI_ButtonAction
{
public:
    // inBack: the previous strip; inOutputSide: the output side.
    GUI_ACSStepTargetAction(bool inBack, bool inOutputSide);

    void OnPress(uint32_t inFlags) override;
    int32_t GetCommand() const { return mCommand; }

private:
    int32_t mCommand;
};
using GUI_TargetStepAction = GUI_ACSStepTargetAction;

// Software insert 0-3 of the target: switches the rack slot patched into it in or out of circuit.
class GUI_ACSInsertAction : public GUI_ButtonAction
{
public:
    GUI_ACSInsertAction(int32_t inTargetSelector, int32_t inInsert);

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    // The rack slot in the insert (1-100); 0 for none.
    int32_t GetRackSlot() const;

private:
    int32_t mTargetSelector;
    int32_t mInsert;
};
using GUI_SWInsertInAction = GUI_ACSInsertAction;

// The target's hardware insert in (on/off control 25).
class GUI_ACSHWInsertAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_ACSHWInsertAction(int32_t inTargetSelector)
        : GUI_StripBoolControlAction(25, inTargetSelector)
    {
    }
};
using GUI_HWInsertInAction = GUI_ACSHWInsertAction;

// Group bus 0-7 of the input target: shows 0 off, 1 assigned, 2 assigned as a stereo or linked
// pair; a press switches the assignment that the console's group pan mode works on (the group's
// own, or its stereo assignment).
class GUI_ACSBusAssignAction : public GUI_ButtonAction
{
public:
    explicit GUI_ACSBusAssignAction(int32_t inBus) : mBus(inBus) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    // The on/off control the press switches: 93-100, or 101-108 for stereo assignments.
    int32_t GetControl() const;

private:
    int32_t mBus;
};
using GUI_GroupBusAssignAction = GUI_ACSBusAssignAction;

// The input target's main-bus (left-right) assignment, or the console's own flag while the select
// buttons assign (select-button mode 1): 2 while assigned, else 0.
class GUI_ACSMainBusAction : public GUI_StripBoolControlOrConsoleAction
{
public:
    GUI_ACSMainBusAction() : GUI_StripBoolControlOrConsoleAction(true, 0) {}

    int32_t GetState() override { return GUI_StripBoolControlOrConsoleAction::GetState() ? 2 : 0; }
};

// With variable groups (bus configuration 2) switches whether the input rotaries show the groups
// (the aux 17-24 flag); shows the flag.
class GUI_ACSVarGroupsAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};
using GUI_Aux17To24Action = GUI_ACSVarGroupsAction;
