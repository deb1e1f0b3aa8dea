// The alerts that the data model raises in the GUI. An alert property holds the texts of one dialog
// and, as its value, the dialog's state as the clients report it; every text reaches the GUI as a
// text message ending in a code letter (T title, X message, L/R/F buttons, Y type, A update
// command, M one-shot command). The generic alert carries whole alerts in one message and keeps
// those it could not send until the GUI asks for them.
//
// The texts live in this process only (they are not part of the shared values). They are changed
// from more than one thread of the data model (the event-manager thread, the status-polling
// thread), so every text and the queue are changed under one lock of the alerts' own.
#pragma once

#include "Mixcore/Public/Messages/DM_Messenger.h"

#include <cstdint>
#include <set>

// The state of an alert dialog; 0 to 4 drive the dialog, 5 to 7 are the GUI's button answers.
enum EAlertControl : int32_t
{
    eAlertControl_Close = 0,
    eAlertControl_OpenUnlessMinimized = 1,
    eAlertControl_MinimizeUnlessOpen = 2,
    eAlertControl_Open = 3,
    eAlertControl_Minimize = 4,
    eAlertControl_LeftButton = 5,
    eAlertControl_RightButton = 6,
    eAlertControl_FurtherButton = 7,
};

// The dialog's look and precedence; a lower type takes precedence.
enum EAlertType : int32_t
{
    eAlertType_First = 1,
    eAlertType_Last = 3,
};

class DM_AlertControlProperty : public DM_Property<EAlertControl>
{
public:
    // Every setting is published and none dirties the show.
    DM_AlertControlProperty();

    // Each setter stores its text with the code letter appended and sends it to the GUI, only when
    // it differs from the stored one. A failed send keeps the store; ResendAlertTexts repeats it.
    void SetAlertType(int32_t inType);
    void SetTitle(const Cmn_String& inText);
    void SetMessageText(const Cmn_String& inText);
    void SetLeftButtonText(const Cmn_String& inText);
    void SetRightButtonText(const Cmn_String& inText);
    void SetFurtherButtonText(const Cmn_String& inText);
    // One-shot commands: sent, never stored.
    void SendCommandA();
    void SendAlertCommand(const Cmn_String& inText);
    // Sends every stored text that is not empty: title, message, the three buttons, then the type.
    void ResendAlertTexts();

    // A text delivered inside the data model: empty asks for every text again, else the last
    // letter picks the setter for the rest.
    void ReceiveMessage(const Cmn_String& inText);

    // In the data model the alert's behaviours do not run again on request. A client (one with a
    // request writer) runs them as any property's: its alert learns at sync what the data model
    // asked for before the client was there.
    void NotifyBehaviors() override;

private:
    enum EText
    {
        eText_Type,
        eText_Title,
        eText_Message,
        eText_Left,
        eText_Right,
        eText_Further,
        eText_TotalNumber
    };
    void StoreAndSend(EText inText, const Cmn_String& inValue, char inLetter);

    Cmn_String mTexts[eText_TotalNumber];
};

// Owned by its alert property's value-changed chain: only the texts delivered to the property act,
// and only in the data model. In a client the texts come from the data model and are the alert's
// own to show; handled here they would be sent to the client itself again, and "A" or "M" would
// then never end.
class DM_AlertControlPropertyValueChangedBehavior : public DM_ValueChangedBehavior<EAlertControl>
{
public:
    explicit DM_AlertControlPropertyValueChangedBehavior(DM_AlertControlProperty* inProperty)
        : mProperty(inProperty)
    {
    }
    void OnValueChanged(DM_Property<EAlertControl>*, const EAlertControl*) override {}
    void OnText(const Cmn_String& inText) override
    {
        if (DM_PropertyBase::GetRequestWriter() == nullptr)
            mProperty->ReceiveMessage(inText);
    }

private:
    DM_AlertControlProperty* mProperty;
};

class DM_GenericAlertProperty : public DM_Messenger
{
public:
    // Sends one whole alert to the GUI: an empty text followed by the flag (0 or 1), the type, the
    // title, the text and the three button labels. Without a notifier, or when the send fails, the
    // alert is queued (once, however often it is shown).
    void ShowGenericAlert(bool inFlag, int32_t inType, const Cmn_String& inTitle,
                          const Cmn_String& inText, const Cmn_String& inButton1,
                          const Cmn_String& inButton2, const Cmn_String& inButton3);

    // An empty text sends the queued alerts to the GUI in their sorted order, each dropped after
    // its send whatever the send's result; any other text goes where a messenger's goes.
    void DeliverMessage(const Cmn_String& inText) override;
    void NotifyBehaviors() override {}

    size_t GetNumberQueuedAlerts() const;

private:
    void FlushQueue();

    std::set<Cmn_String> mUnsentAlerts;
};
