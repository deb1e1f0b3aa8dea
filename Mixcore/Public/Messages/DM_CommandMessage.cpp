/*
 * Turns a command with its integer arguments and a text into one message and back, and hands
 * received commands to ExecuteCommand. Fields are pushed after the text as domain, command,
 * arguments, and popped from the end in reverse, so both functions must change together. A
 * receiver gets commands either as a property value or as such a message.
 */
#include "Mixcore/Public/Messages/DM_CommandMessage.h"

#include "LSCmn/Cmn_Assert.h"

Cmn_String DM_MakeCommandMessage(const Cmn_String& inText, const DM_Command& inCommand)
{
    Cmn_String message(inText);
    message.Push(inCommand.mDomain);
    message.Push(inCommand.mCommand);
    for (int32_t argument : inCommand.mArguments)
        message.Push(argument);
    return message;
}

bool DM_ParseCommandMessage(const Cmn_String& inMessage, DM_Command& outCommand,
                            Cmn_String& outText)
{
    Cmn_String message(inMessage);
    int32_t arguments[cNumberIntegerArguments] = {};
    // A missing argument is reported on its own; the command and domain pops below then fail too,
    // since no separator is left.
    for (int32_t argumentNumber = cNumberIntegerArguments; argumentNumber >= 1; --argumentNumber)
        Cmn_VERIFY(message.Pop(arguments[argumentNumber - 1]));

    int32_t messageSubType = 0;
    int32_t messageType = 0;
    bool popped = message.Pop(messageSubType);
    if (popped && !message.Pop(messageType))
        popped = Cmn_Assert::FailedVerify("message.Pop(messageType)", __FILE__, __LINE__);
    if (!popped)
        return Cmn_Assert::FailedVerify(
            "message.Pop(messageSubType) && CMN_VERIFY(message.Pop(messageType))", __FILE__,
            __LINE__);

    // The outputs are written only once every needed pop has succeeded, so a failed parse leaves
    // them untouched.
    outCommand.mDomain = messageType;
    outCommand.mCommand = messageSubType;
    for (int32_t i = 0; i < cNumberIntegerArguments; ++i)
        outCommand.mArguments[i] = arguments[i];
    outText = message;
    return true;
}

bool DM_CommandReceiver::SetRequestedValue(DM_Property<DM_Command>*, const DM_Command* inValue)
{
    // A command arriving as a value has no text to go with it.
    ExecuteCommand(*inValue, Cmn_String());
    return true;
}

bool DM_CommandReceiver::OnText(const Cmn_String& inText)
{
    DM_Command command;
    Cmn_String text;
    if (!DM_ParseCommandMessage(inText, command, text))
        return false;
    ExecuteCommand(command, text);
    return true;
}
