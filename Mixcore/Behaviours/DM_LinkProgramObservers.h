// The link program hears of its own settings through texts, not through change notifications: each
// of these observers sends the new value as one pushed field of a text on the same property, to the
// link program alone. The other clients learn the value from the ordinary notification.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

// The switches: the reset of the link terminal's console window, link enabled, support mode.
class DM_LinkProgramBoolForwarder : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;
};

class ResetQLnkTerminalConsoleChanged : public DM_LinkProgramBoolForwarder
{
};
class TolvaLinkIsEnabledChanged : public DM_LinkProgramBoolForwarder
{
};
class SupportModeChanged : public DM_LinkProgramBoolForwarder
{
};

class TolvaLinkSystemNameChanged : public DM_ValueChangedBehavior<DM_Name<64>>
{
public:
    void OnValueChanged(DM_Property<DM_Name<64>>* inProperty, const DM_Name<64>* inValue) override;
};

class TolvaLinkTCPPortChanged : public DM_ValueChangedBehavior<uint16_t>
{
public:
    void OnValueChanged(DM_Property<uint16_t>* inProperty, const uint16_t* inValue) override;
};
