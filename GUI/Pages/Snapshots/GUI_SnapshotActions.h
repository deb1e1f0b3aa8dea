// The actions of the Snapshots page's buttons: the snapshot commands with their enable rules,
// Store, Clear and Delete through the pending confirmation, Undo with the data model's undo text,
// the Preview, Update (propagate), Edit and Absolute/Relative store-edit modes, the two view tabs,
// and the two alerts that edit and propagate mode open. Every action only reads the console and
// sends requests or command records of domain 5; the button shows what the console reports back.
// Main thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>
#include <memory>

class CGUIPage;
class GUI_ActionButton;

// Snapshot command numbers the page sends.
enum ESnapshotCommand : int32_t
{
    eSnapshotCommand_New = 0,
    eSnapshotCommand_Duplicate = 1,
    eSnapshotCommand_Delete = 2,
    eSnapshotCommand_Recall = 3,
    eSnapshotCommand_Store = 4,
    eSnapshotCommand_Clear = 6,
    eSnapshotCommand_Propagate = 7,
    eSnapshotCommand_TargetNext = 8,
    eSnapshotCommand_TargetPrevious = 9,
    eSnapshotCommand_RecallNext = 10,
    eSnapshotCommand_RecallPrevious = 11,
    eSnapshotCommand_AllScopes = 14,
    eSnapshotCommand_NoScopes = 15,
    eSnapshotCommand_Undo = 16,
    eSnapshotCommand_StoreEdit = 17,
    eSnapshotCommand_Rename = 19,
    eSnapshotCommand_SetSelectedXFadeTime = 21,
    eSnapshotCommand_SetTimeCode = 22,
    eSnapshotCommand_SetSelectedTimeCode = 23,
    eSnapshotCommand_SetLocked = 26,
    eSnapshotCommand_Move = 27,
    eSnapshotCommand_SortByTimeCode = 28,
    eSnapshotCommand_Select = 36,
    eSnapshotCommand_SelectRange = 37,
    eSnapshotCommand_SetDataTypeScope = 38,
    eSnapshotCommand_SetTempo = 40,
    eSnapshotCommand_SetSelectedTempo = 41,
    eSnapshotCommand_SetMarker = 42,
};

// Sends {5, command, first, second, third}.
void GUI_SendSnapshotCommand(int32_t inCommand, int32_t inFirst = 0, int32_t inSecond = 0,
                             int32_t inThird = 0);
// The state of a blinking mode button: 0 off, else 1 or 2 by the console's slow blink phase.
int32_t GUI_BlinkingModeState(bool inOn);

class GUI_SnapshotCommandAction : public GUI_ButtonAction
{
public:
    explicit GUI_SnapshotCommandAction(int32_t inCommand) : mCommand(inCommand) {}

    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetCommand() const { return mCommand; }

protected:
    int32_t mCommand;
};

// Store, Clear and Delete: the press asks for the pending confirmation, with the bypass byte set
// while an Alt key is held; the second press of the same button confirms.
class GUI_ConfirmedSnapshotCommandAction : public GUI_SnapshotCommandAction
{
public:
    GUI_ConfirmedSnapshotCommandAction(int32_t inCommand, CGUIPage* inPage, bool inConfirm)
        : GUI_SnapshotCommandAction(inCommand), mPage(inPage), mConfirm(inConfirm)
    {
    }
    void OnPress(uint32_t inFlags) override;

private:
    CGUIPage* mPage;
    bool mConfirm;
};

class GUI_SnapshotUndoAction : public GUI_SnapshotCommandAction
{
public:
    static constexpr int32_t cMaxUndoText = 300;

    explicit GUI_SnapshotUndoAction(const Cmn_String& inText);
    bool IsDisabled() override;
    void SetUndoText(const Cmn_String& inText);
    const Cmn_String& GetUndoText() const { return mUndoText; }

private:
    Cmn_String mUndoText;
};

// Appended to the undo text's chain: the new text becomes the Undo action's and its button's
// tooltip. The button is reached through a link that goes with the page, so that a page gone
// before the console leaves the behaviour with nothing to do.
class GUI_SnapshotUndoTextBehavior : public DM_ValueChangedBehavior<DM_Name<300>>
{
public:
    explicit GUI_SnapshotUndoTextBehavior(std::weak_ptr<GUI_ActionButton*> inButton)
        : mButton(std::move(inButton))
    {
    }
    void OnValueChanged(DM_Property<DM_Name<300>>*, const DM_Name<300>* inValue) override;

private:
    std::weak_ptr<GUI_ActionButton*> mButton;
};

class GUI_PreviewModeAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

class GUI_PropagateAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

class GUI_SnapshotEditAction : public GUI_ButtonAction
{
public:
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

class GUI_StoreEditAction : public GUI_ButtonAction
{
public:
    // inMode 0 stores the absolute values, 1 the relative changes.
    explicit GUI_StoreEditAction(int32_t inMode) : mMode(inMode) {}
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    int32_t mMode;
};

class GUI_MainSnapshotViewAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

class GUI_GlobalSnapshotSafeViewAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// "In Edit Mode": Absolute and Relative store the edits, Cancel leaves edit mode.
class GUI_SnapshotEditModeAlert : public GUI_Alert
{
public:
    GUI_SnapshotEditModeAlert();
    void OnLeftButton() override;
    void OnRightButton() override;
    void OnFarLeftButton() override;
};

// "In Propagate Mode": Cancel leaves propagate mode, Propagate stores the propagated values.
class GUI_SnapshotPropagateModeAlert : public GUI_Alert
{
public:
    GUI_SnapshotPropagateModeAlert();
    void OnLeftButton() override;
    void OnRightButton() override;
};
