// The actions of the strips overview's buttons: per strip the safe, mute and master-fader buttons,
// per group its label, and beside the banks clear-solos and the mute-group assign switch. An action
// keeps no console state: it reads its state from the console each time the button updates, and a
// press sends one request (a strip control, a raw value, a selection request or a command record);
// the button follows once the data model reports the change. Main thread only.
#pragma once

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <span>
#include <vector>

class DM_SharedConsole;
class DM_Strip;

// A strip's safe switch. Input strips follow the console's safe-button mode (automation, solo or
// bank safe, the last two blinking); every other strip is automation safe.
class GUI_StripSafeAction : public GUI_ButtonAction
{
public:
    GUI_StripSafeAction(DM_Strip* inStrip, int32_t inSlot) : mStrip(inStrip), mSlot(inSlot) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    // Rebinds the action (the strips overview's slots follow the input strip layout).
    void SetStrip(DM_Strip* inStrip, int32_t inSlot);
    DM_Strip* GetStrip() const { return mStrip; }

private:
    DM_Strip* mStrip;
    int32_t mSlot;
};

// Shows the picture of the safe kind that an input strip's button stands for.
class GUI_StripSafeButton : public GUI_ActionButton
{
public:
    static constexpr int32_t cAutomationImage = -1079;
    static constexpr int32_t cSoloImage = -1081;
    static constexpr int32_t cBankImage = -1080;

    GUI_StripSafeButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        GUI_StripSafeAction* inAction);
    void OnDraw() override;
    // The picture the button shows now.
    int32_t GetImageForMode() const;

private:
    int32_t mShownImage = cAutomationImage;
};

// A strip's mute: a press toggles it (on the selection too, by the data model's rule); a strip
// muted only by another source (a mute group, a VCA, a solo) blinks.
class GUI_StripMuteAction : public GUI_FixedStripBoolControlAction
{
public:
    explicit GUI_StripMuteAction(DM_Strip* inStrip)
        : GUI_FixedStripBoolControlAction(inStrip, eBoolControlType_Mute)
    {
    }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// The same for the strip that a target selector names (0 input, 1 output, 2 current target).
class GUI_TargetStripMuteAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_TargetStripMuteAction(int32_t inTargetSelector)
        : GUI_StripBoolControlAction(eBoolControlType_Mute, inTargetSelector)
    {
    }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};
using GUI_InputMuteAction = GUI_TargetStripMuteAction;

// The mute button of snapshot scope editing: framed in yellow while the current snapshot stores a
// mute for the strip that differs from what the button shows.
class GUI_SnapshotMuteButton : public GUI_ActionButton
{
public:
    GUI_SnapshotMuteButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           GUI_StripMuteAction* inAction);
    void OnDraw() override;
    // The snapshot's stored mute differs from the state shown.
    bool IsStoredMuteDifferent();
};

// Whether the Master Fader controls mains output 0 (left), 1 (right) or 2 (centre or mono). At
// least one of them always stays under the Master Fader.
class GUI_MasterFaderControlAction : public GUI_ButtonAction
{
public:
    explicit GUI_MasterFaderControlAction(int32_t inMains) : mMains(inMains) {}

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    int32_t mMains;
};

// The label under a group of up to eight strips: a press selects the group (or, editing snapshot
// scope, scopes it), a double click selects every strip of its side.
class GUI_StripGroupAction : public GUI_ButtonAction
{
public:
    // inFirst and inLast: strip numbers from 1 (channels: places in the input strip layout).
    GUI_StripGroupAction(int32_t inBank, int32_t inGroup, EStripType inType, bool inScopeMode,
                         int32_t inFirst, int32_t inLast)
        : mBank(inBank), mGroup(inGroup), mType(inType), mScopeMode(inScopeMode), mFirst(inFirst),
          mLast(inLast)
    {
    }

    void OnPress(uint32_t inFlags) override;
    bool OnDoubleClick() override;
    int32_t GetState() override;
    // The strips of the group as the console holds them now (blank places left out).
    std::vector<DM_Strip*> GetStrips() const;

private:
    void SelectGroup(DM_SharedConsole& inConsole, bool inShift);
    void ScopeGroup(DM_SharedConsole& inConsole);
    // The strip lies in the group's range.
    bool Contains(DM_SharedConsole& inConsole, DM_StripType inStrip) const;
    bool IsInputGroup() const;

    int32_t mBank;
    int32_t mGroup;
    EStripType mType;
    bool mScopeMode;
    int32_t mFirst;
    int32_t mLast;
};

// Blinks while anything is soloed; a press clears the solos of the kind that is active.
class GUI_ClearSolosAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// Switches the select buttons into assigning strips to a mute group and back; blinks while on.
class GUI_MuteGroupAssignAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// The help texts of a strip's column and buttons; none for a blank place.
class GUI_StripHelpText : public GUI_HelpText
{
public:
    enum EKind : int32_t
    {
        eColumn,
        eMute,
        eSolo,
        eSafe,
        eMasterFader,
    };

    GUI_StripHelpText(EKind inKind, DM_Strip* inStrip, bool inScopeMode = false);

    Cmn_String GetText() const override;
    bool HasText() const override { return mStrip != nullptr; }
    void SetStrip(DM_Strip* inStrip) { mStrip = inStrip; }

private:
    EKind mKind;
    DM_Strip* mStrip;
    bool mScopeMode;
};

// The selection request {select, add} of a strip: two bytes.
void GUI_RequestSelection(DM_Strip& inStrip, bool inSelect, bool inAdd);
// The console's strip of a strip type; null, without a report, for None.
DM_Strip* GUI_FindStrip(DM_SharedConsole& inConsole, DM_StripType inStrip);
// Shift held on the GUI's keyboard or on the control surface.
bool GUI_IsShiftHeld(const DM_SharedConsole& inConsole);

// The select-button modes the strip panes tell apart: 0 selects, 5 assigns strips to a mute group,
// 6 pairs channels into stereo, 9 edits the current snapshot's scope through the selection.
constexpr int32_t cSelectModeNormal = 0;
constexpr int32_t cSelectModeAssignToMuteGroup = 5;
constexpr int32_t cSelectModeMakeStereo = 6;
constexpr int32_t cSelectModeScope = 9;
int32_t GUI_SelectButtonMode(const DM_SharedConsole& inConsole);

// Scopes strips in (inOn) or out of the current snapshot: in select-button mode 9 each strip's
// selection request {inOn, inAdd}; otherwise the snapshot command for the strip types from the
// first strip to the last. Nothing for no strips.
void GUI_ScopeStrips(DM_SharedConsole& inConsole, std::span<DM_Strip* const> inStrips, bool inOn,
                     bool inAdd);
