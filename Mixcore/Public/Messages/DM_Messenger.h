// Messengers: bool properties whose value carries nothing; they exist to carry text messages to
// chosen clients (SendTextMessage with a client mask) and, inside the data model, to the
// behaviours installed on them.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_Messenger : public DM_Property<bool>
{
public:
    DM_Messenger() : DM_Property<bool>(false) {}

    // Tells the link program that a snapshot was recalled: an empty text followed by the name, the
    // unique identifier, the identifier and the kind "TolvaLinkSnapshotRecalled" (popped first by
    // the receiver). Nothing is sent while a preview is on. True when the notifier sent it.
    bool SendLinkSnapshotRecalled(const Cmn_String& inName, uint64_t inSnapshotUID,
                                  uint32_t inSnapshotID);
    // Delivers a command message to this property's own receivers only (the script engines' way of
    // running a command in the data model).
    bool SendCommandMessageLocally(int32_t inDomain, int32_t inCommand, int32_t inArgument1,
                                   int32_t inArgument2, int32_t inArgument3);
};

// Texts addressed to the data model itself, taken up by the receivers installed on it.
class DM_Messenger_DM : public DM_Messenger
{
};

// Texts for the automatic-test program.
class DM_Messenger_TolvaAutoTest : public DM_Messenger
{
public:
    bool SendToAutoTest(const Cmn_String& inText)
    {
        return SendTextMessage(inText, kClientMask_AutoTest);
    }
};

// The base of the receivers on a messenger: they act on texts only.
class DM_MessageRecipient : public DM_ValueChangedBehavior<bool>
{
public:
    DM_MessageRecipient() = default;
    // Joins the end of the property's chain (once), which owns it from then on.
    explicit DM_MessageRecipient(DM_Property<bool>& inProperty)
    {
        inProperty.AddValueChangedBehavior(this);
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
};
