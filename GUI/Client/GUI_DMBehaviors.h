// Behaviours that pass a console change to the page on screen and then to the footer window, each
// with the new value: the current snapshot and the script engine's state; and config mode, which
// every page and the footer hear of.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_SharedConsole;

class GUI_SnapshotTargetChanged : public DM_ValueChangedBehavior<DM_SnapshotTarget>
{
public:
    void OnValueChanged(DM_Property<DM_SnapshotTarget>*, const DM_SnapshotTarget* inValue) override;
};

class GUI_StatusCodeChanged : public DM_ValueChangedBehavior<ESE_State>
{
public:
    void OnValueChanged(DM_Property<ESE_State>*, const ESE_State* inValue) override;
};

class GUI_ConfigModeChanged : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};

void GUI_InstallDMBehaviors(DM_SharedConsole& inConsole);
