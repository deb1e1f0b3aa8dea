// The small behaviours that hang on the console's messengers and triggers: the history comment, the
// automatic-test commands and the relay of trace lines to the automatic-test program, the resets
// of the data model's and the plug-in host's console windows, and the generic alert's receiver.
#pragma once

#include "Mixcore/Behaviours/DM_ObserverBases.h"
#include "Mixcore/Public/Messages/DM_Messenger.h"

class DM_SharedConsole;
class DM_TriggerProperty;

// The console's messengers and triggers by their roles.
DM_Messenger_DM& DM_HistoryCommentMessenger(DM_SharedConsole& inConsole);
DM_Messenger_DM& DM_TraceMessenger(DM_SharedConsole& inConsole);
DM_Messenger_DM& DM_AutoTestCommandMessenger(DM_SharedConsole& inConsole);
// Where the automatic-test program reads the trace lines.
DM_Messenger_TolvaAutoTest& DM_AutoTestTraceOutput(DM_SharedConsole& inConsole);

// The automatic-test command processor: runs one command text and writes its reply.
class DM_IF_AutoTestProcessing
{
public:
    virtual void Request(const Cmn_String& inCommand) = 0;

protected:
    ~DM_IF_AutoTestProcessing() = default;
};
// The program's one automatic-test processor; null before it is made.
extern DM_IF_AutoTestProcessing* gDM_AutoTestProcessing;

// The server console's console; each of these attaches itself to its console property.
class DM_AddHistoryCommentValueChangedBehavior : public DM_MessageRecipient
{
public:
    DM_AddHistoryCommentValueChangedBehavior();
    // A text that is not empty becomes a comment of the console history.
    void OnText(const Cmn_String& inText) override;
};

class DM_RubyCommandValueChangedBehavior : public DM_MessageRecipient
{
public:
    DM_RubyCommandValueChangedBehavior();
    void OnText(const Cmn_String& inText) override;
};

class DM_ResetMixcoreConsole : public DM_TriggerObserver
{
public:
    DM_ResetMixcoreConsole();
    // The program has no console window of its own to renew: its traces go to the terminal.
    void Trigger() override;
};

// The log marker: a text on the manual-assert messenger becomes a failure report of the data
// model's log, which the log scan lists.
class DM_ManualAssertRecipient : public DM_MessageRecipient
{
public:
    DM_ManualAssertRecipient();
    void OnText(const Cmn_String& inText) override;
};

class DM_ResetPaliskConsole : public DM_TriggerObserver
{
public:
    DM_ResetPaliskConsole();
    void Trigger() override;
};

// Passes the trace lines delivered on its messenger to the automatic-test program alone.
class DM_AutoTestTraceRepeater : public DM_MessageRecipient
{
public:
    DM_AutoTestTraceRepeater(DM_Messenger_DM& inTraceMessenger,
                             DM_Messenger_TolvaAutoTest& inOutput);
    void OnText(const Cmn_String& inText) override;

private:
    DM_Messenger_TolvaAutoTest& mOutput;
};

// Takes the generic alert's messages and does nothing with them.
class DM_GenericAlertHandler : public DM_MessageRecipient
{
public:
    using DM_MessageRecipient::DM_MessageRecipient;
};
