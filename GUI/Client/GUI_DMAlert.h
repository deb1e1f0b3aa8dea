// An alert bound to an alert-control property of the console: the data model opens, minimises and
// closes it by setting the property's value, sets its texts by text messages on the property (the
// last letter names the field), and learns which button the user pressed because the GUI writes
// the button's response code (5, 6 or 7 unless changed) back into the property. Main thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Mixcore/Public/Messages/DM_AlertProperties.h"

class GUI_DMAlertBehavior;

class GUI_DMAlert : public GUI_Alert
{
public:
    // Appends its behaviour to the property's chain (which owns it) and marks the property
    // changed, so that the value the property holds reaches the alert once the GUI is in sync.
    GUI_DMAlert(DM_Property<EAlertControl>& inProperty, int32_t inType, const Cmn_String& inTitle,
                const Cmn_String& inText, const Cmn_String& inLeft, const Cmn_String& inRight);
    ~GUI_DMAlert() override;

    // Each writes its response code into the property (nothing without a writer to the data
    // model); the state does not change here.
    void OnLeftButton() override { SendResponse(GetLeftResponse()); }
    void OnRightButton() override { SendResponse(GetRightResponse()); }
    void OnFarLeftButton() override { SendResponse(GetFarLeftResponse()); }
    // The text command "A".
    virtual void OnUpdateCommand() {}
    // The text command "M", with the text before the letter.
    virtual void OnMessageCommand(const Cmn_String& inText) {}

    DM_Property<EAlertControl>& GetProperty() const { return mProperty; }
    // A kind-1 request of the 32-bit code on the property.
    bool SendResponse(int32_t inCode) const;
    // A text message through the property: the behaviour's letter table.
    void OnText(const Cmn_String& inText);

private:
    friend class GUI_DMAlertBehavior;
    DM_Property<EAlertControl>& mProperty;
    GUI_DMAlertBehavior* mBehavior;
};

// Forwards the property's values and texts to its alert; the property's chain owns it. Whichever of
// the two goes first tells the other, so that neither reaches a deleted object.
class GUI_DMAlertBehavior : public DM_ValueChangedBehavior<EAlertControl>
{
public:
    explicit GUI_DMAlertBehavior(GUI_DMAlert* inAlert) : mAlert(inAlert) {}
    ~GUI_DMAlertBehavior() override;

    void OnValueChanged(DM_Property<EAlertControl>* inProperty,
                        const EAlertControl* inValue) override;
    void OnText(const Cmn_String& inText) override;
    GUI_DMAlert* GetAlert() const { return mAlert; }

private:
    friend class GUI_DMAlert;
    GUI_DMAlert* mAlert;
};
