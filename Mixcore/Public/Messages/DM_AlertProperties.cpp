/*
 * Keeps the texts of alert dialogs and passes them to the GUI as text messages. For a control
 * alert, the setters funnel into StoreAndSend, which stores and sends only changes; ReceiveMessage
 * takes a coded text apart and calls the same setters, or repeats the stored texts when asked with
 * an empty one. A generic alert is packed into one message instead, and waits in a sorted set if
 * its send fails, until an empty text flushes it. One process-wide lock covers the stored texts
 * and the set, and is held during their sends.
 */
#include "Mixcore/Public/Messages/DM_AlertProperties.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Thread.h"

namespace
{
// Recursive, so that an operation may call another while it holds it.
Cmn_CriticalSection& AlertLock()
{
    static Cmn_CriticalSection sLock;
    return sLock;
}
} // namespace

// The behaviour added here is what leads texts delivered to the property into ReceiveMessage.
DM_AlertControlProperty::DM_AlertControlProperty()
{
    SetAlwaysPublish(true);
    AddValueChangedBehavior(new DM_AlertControlPropertyValueChangedBehavior(this));
}

void DM_AlertControlProperty::StoreAndSend(EText inText, const Cmn_String& inValue, char inLetter)
{
    Cmn_String text(inValue);
    text += inLetter;
    // Comparing, storing and sending share one lock; otherwise two threads could send in the
    // opposite order to their stores and leave the GUI with the older text.
    Cmn_CriticalSectionLocker locker(&AlertLock());
    if (mTexts[inText] == text)
        return;
    mTexts[inText] = text;
    SendTextMessage(text, kClientMask_GUI);
}

void DM_AlertControlProperty::SetAlertType(int32_t inType)
{
    const int32_t type = inType;
    // A type outside 1 to 3 is dropped before the store, so the last valid one stays.
    if (!Cmn_VERIFY(type >= eAlertType_First && type <= eAlertType_Last))
        return;
    StoreAndSend(eText_Type, Cmn_String(type), 'Y');
}

void DM_AlertControlProperty::SetTitle(const Cmn_String& inText)
{
    StoreAndSend(eText_Title, inText, 'T');
}

void DM_AlertControlProperty::SetMessageText(const Cmn_String& inText)
{
    StoreAndSend(eText_Message, inText, 'X');
}

void DM_AlertControlProperty::SetLeftButtonText(const Cmn_String& inText)
{
    StoreAndSend(eText_Left, inText, 'L');
}

void DM_AlertControlProperty::SetRightButtonText(const Cmn_String& inText)
{
    StoreAndSend(eText_Right, inText, 'R');
}

void DM_AlertControlProperty::SetFurtherButtonText(const Cmn_String& inText)
{
    StoreAndSend(eText_Further, inText, 'F');
}

void DM_AlertControlProperty::SendCommandA()
{
    SendTextMessage("A", kClientMask_GUI);
}

void DM_AlertControlProperty::SendAlertCommand(const Cmn_String& inText)
{
    SendTextMessage(inText + "M", kClientMask_GUI);
}

void DM_AlertControlProperty::ResendAlertTexts()
{
    static constexpr EText kOrder[] = {eText_Title, eText_Message, eText_Left,
                                       eText_Right, eText_Further, eText_Type};
    Cmn_CriticalSectionLocker locker(&AlertLock());
    for (EText text : kOrder)
    {
        // Empty here means never set: a title set to an empty text is stored as "T" and is still
        // sent again.
        if (!mTexts[text].IsEmpty())
            SendTextMessage(mTexts[text], kClientMask_GUI);
    }
}

void DM_AlertControlProperty::ReceiveMessage(const Cmn_String& inText)
{
    if (inText.IsEmpty())
    {
        ResendAlertTexts();
        return;
    }
    Cmn_String rest(inText);
    // "HelloT" splits into 'T' and "Hello"; SetTitle then appends the letter again.
    const char letter = rest.PopLast();
    switch (letter)
    {
    case 'A':
        SendCommandA();
        break;
    case 'T':
        SetTitle(rest);
        break;
    case 'X':
        SetMessageText(rest);
        break;
    case 'L':
        SetLeftButtonText(rest);
        break;
    case 'R':
        SetRightButtonText(rest);
        break;
    case 'F':
        SetFurtherButtonText(rest);
        break;
    case 'Y':
        SetAlertType(rest.AsInt32());
        break;
    default:
        Cmn_VERIFY(false);
        break;
    }
}

void DM_GenericAlertProperty::ShowGenericAlert(bool inFlag, int32_t inType,
                                               const Cmn_String& inTitle, const Cmn_String& inText,
                                               const Cmn_String& inButton1,
                                               const Cmn_String& inButton2,
                                               const Cmn_String& inButton3)
{
    // The push order is the message format, so its reader must follow any change.
    Cmn_String message;
    message.Push(int32_t(inFlag ? 1 : 0));
    message.Push(inType);
    message.Push(inTitle);
    message.Push(inText);
    message.Push(inButton1);
    message.Push(inButton2);
    message.Push(inButton3);

    // Held over both the send and the insert, so that no flush can slip in between and miss the
    // alert.
    Cmn_CriticalSectionLocker locker(&AlertLock());
    // Without a notifier the send fails too.
    if (SendTextMessage(message, kClientMask_GUI))
        return;
    mUnsentAlerts.insert(message);
}

void DM_GenericAlertProperty::DeliverMessage(const Cmn_String& inText)
{
    if (inText.IsEmpty())
        FlushQueue();
    else
        DM_Messenger::DeliverMessage(inText);
}

size_t DM_GenericAlertProperty::GetNumberQueuedAlerts() const
{
    Cmn_CriticalSectionLocker locker(&AlertLock());
    return mUnsentAlerts.size();
}

void DM_GenericAlertProperty::FlushQueue()
{
    Cmn_CriticalSectionLocker locker(&AlertLock());
    while (!mUnsentAlerts.empty())
    {
        // The text is sent from inside the set, so the erase has to come second. Erasing even
        // after a failed send lets the loop end.
        auto first = mUnsentAlerts.begin();
        SendTextMessage(*first, kClientMask_GUI);
        mUnsentAlerts.erase(first);
    }
}

void DM_AlertControlProperty::NotifyBehaviors()
{
    if (GetRequestWriter() != nullptr)
        DM_Property<EAlertControl>::NotifyBehaviors();
}
