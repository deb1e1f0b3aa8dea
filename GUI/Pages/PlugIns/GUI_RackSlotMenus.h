// The menus of a rack slot: the plug-in type (by channel layout and category), the snapshots
// that hold the slot's plug-in (create, update, add, remove, recall), and the two rack-wide
// questions the type menu opens (clear all racks, remove the unavailable plug-ins). Each menu is
// built when its button is pressed, from the console as it stands then; the chosen item comes
// back as its answer text and becomes a request or a command record. Main thread only.
#pragma once

#include "GUI/Pages/Filing/GUI_PlugInTypeChooser.h"
#include "GUI/Pages/PlugIns/GUI_IconicEffectPane.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>

class DM_SharedConsole;
class GUI_PopupMenu;

// A menu button of a slot: a press opens the action's menu under the button, the answer goes to
// the action. A choice that arrives while the menu is no longer enabled is reported and ignored.
class GUI_RackSlotMenuAction : public GUI_RackSlotAction
{
public:
    using GUI_RackSlotAction::GUI_RackSlotAction;
    bool IsDisabled() override { return !IsMenuEnabled(); }
    void OnPress(uint32_t inFlags) override;
    void OnPopupResult(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    virtual bool IsMenuEnabled() = 0;
    // A new menu for the slot (no items for a slot outside 1..100).
    virtual GUI_PopupMenu* BuildMenu(uint32_t inFlags) = 0;
    virtual void Choose(const Cmn_String& inAnswer) = 0;
    // What the button shows on its picture.
    virtual Cmn_String GetLabel() { return Cmn_String(); }
};

// The plug-in type: "None", then Mono, Stereo and Other by category; with Shift, Clear All Racks;
// Remove Unavailable Plug-Ins when the rack uses any. Config mode only.
class GUI_PlugInTypeMenuAction : public GUI_RackSlotMenuAction
{
public:
    using GUI_RackSlotMenuAction::GUI_RackSlotMenuAction;
    static constexpr const char* cNone = "None";
    static constexpr const char* cClearAllRacks = "Clear All Racks";
    static constexpr const char* cRemoveUnavailable = "Remove Unavailable Plug-Ins...";

    bool IsMenuEnabled() override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags) override;
    void Choose(const Cmn_String& inAnswer) override;
    // ":%x:%x:%x:" of a type's identifiers.
    static Cmn_String IdentifierText(const FX_EffectTypeID& inType);
    // The slot's type set to inType (0 none), or the removal question first when snapshots refer
    // to a plug-in of another identity in the slot.
    static void ChangeType(int32_t inRackSlot, int32_t inType);
};

// The snapshots that hold the slot's plug-in, and the commands that put it into or take it out
// of the target or selected snapshots.
class GUI_PlugInSnapshotsMenuAction : public GUI_RackSlotMenuAction
{
public:
    using GUI_RackSlotMenuAction::GUI_RackSlotMenuAction;
    bool IsMenuEnabled() override { return HasValidSlot(); }
    // The target snapshot holds the plug-in and recalls the plug-ins' data.
    int32_t GetState() override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags) override;
    void Choose(const Cmn_String& inAnswer) override;
    // "S" in a slot, the number of snapshots that hold the plug-in in the view bar.
    Cmn_String GetLabel() override;
};

// A button that writes its action's label over its picture.
class GUI_RackMenuButton : public GUI_ActionButton
{
public:
    GUI_RackMenuButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       int32_t inBitmapID, GUI_RackSlotMenuAction* inAction,
                       int32_t inStatesPerRow);
    void OnDraw() override;
};

// The rack-wide questions: clear every rack, or remove the plug-ins the rack cannot run. One
// alert for the program.
class GUI_RackAlert : public GUI_Alert
{
public:
    enum EForm : int32_t
    {
        eForm_Clear = 0,
        eForm_Remove = 1,
    };
    ~GUI_RackAlert() override;
    static void Post(EForm inForm);
    static GUI_RackAlert* Get();

    void OnLeftButton() override;
    void OnRightButton() override;

private:
    GUI_RackAlert();
    EForm mForm = eForm_Clear;
};

// The slot's input: "None", then the strips the plug-in can sit in as an insert, the busses that
// can feed it and the strips whose direct outs can. Config mode only. The label names the input.
class GUI_PlugInInputPatchMenuAction : public GUI_RackSlotMenuAction
{
public:
    using GUI_RackSlotMenuAction::GUI_RackSlotMenuAction;
    bool IsMenuEnabled() override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags) override;
    void Choose(const Cmn_String& inAnswer) override;
    Cmn_String GetLabel() override;
};

// The slot's output: for an insert the strip's four insert slots, else the channels and FX
// returns the plug-in can feed. Enabled while the input is defined (and not the monitor bus).
class GUI_PlugInOutputPatchMenuAction : public GUI_RackSlotMenuAction
{
public:
    using GUI_RackSlotMenuAction::GUI_RackSlotMenuAction;
    bool IsMenuEnabled() override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags) override;
    void Choose(const Cmn_String& inAnswer) override;
    // The short form a rack slot shows ("I - 2", "C12", "F3", an output's label, "-", "?"); the
    // view bar's long form names the insert ("Insert 2") and the strip.
    Cmn_String GetLabel() override;
};

// The size of the group submenus a list of inCount strips is offered in (32 or 24).
int32_t GUI_StripGroupSize(int32_t inCount);
