// Command records between the processes. A record crosses either as the 20-byte value of a command
// property or, when it has to ride in a text message, as the message's text followed by domain,
// command and the three arguments, each as a carriage return and a decimal number:
//   text CR domain CR command CR argument1 CR argument2 CR argument3
// The receiver pops from the end, so a text may itself hold carriage returns.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

// The text followed by the five numbers of the record.
Cmn_String DM_MakeCommandMessage(const Cmn_String& inText, const DM_Command& inCommand);
// Splits a command message into its record and the text before the domain; false (with the
// failures reported) when the message holds fewer than five numbers. outCommand and outText are
// only written on success.
bool DM_ParseCommandMessage(const Cmn_String& inMessage, DM_Command& outCommand,
                            Cmn_String& outText);

// The set-value behaviour of a command property: it consumes requested records and command
// messages and hands each to ExecuteCommand; the property's value never changes through it.
class DM_CommandReceiver : public DM_SetValueBehavior<DM_Command>
{
public:
    bool SetRequestedValue(DM_Property<DM_Command>* inProperty, const DM_Command* inValue) override;
    // A text that is not a command message is left to the property's value-changed behaviours.
    bool OnText(const Cmn_String& inText) override;
    virtual void ExecuteCommand(const DM_Command& inCommand, const Cmn_String& inText) = 0;
};

// A carrier of command records: the console's first one reaches the data model's command handler,
// the second is relayed to the GUI.
class DM_Commander : public DM_Property<DM_Command>
{
public:
    // The message text of a record, as a carrier of records builds and splits it.
    static Cmn_String ConvertToString(const DM_Command& inCommand, const Cmn_String& inText)
    {
        return DM_MakeCommandMessage(inText, inCommand);
    }
    static bool ConvertFromString(const Cmn_String& inMessage, DM_Command& outCommand,
                                  Cmn_String& outText)
    {
        return DM_ParseCommandMessage(inMessage, outCommand, outText);
    }
};
