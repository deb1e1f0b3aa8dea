// The data model's side of the automatic-test program: each request text that the program sends
// on the auto-test command property is read as an archive, run as one command, and answered with
// a reply archive that only that program is sent. One object exists while the program runs.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/AutoTest/CmdExecutor.h"
#include "Mixcore/Behaviours/DM_MessageBehaviours.h"

#include <functional>

class DM_AutoTestProcessing final : public DM_IF_AutoTestProcessing
{
public:
    // Sends a reply text to the automatic-test program.
    using ReplySender = std::function<void(const Cmn_String& inText)>;

    explicit DM_AutoTestProcessing(ReplySender inSender);
    DM_AutoTestProcessing(const DM_AutoTestProcessing&) = delete;
    DM_AutoTestProcessing& operator=(const DM_AutoTestProcessing&) = delete;
    virtual ~DM_AutoTestProcessing() = default;

    void Request(const Cmn_String& inCommand) override { ProcessCommand(inCommand); }
    // A request that cannot be read or prepared is answered with the critical-exception text.
    void ProcessCommand(const Cmn_String& inCommand);
    // The reply of the executor's command, ending in " 1" when a restart is pending (inRestart).
    void SendReply(bool inRestart);
    const CmdExecutor& GetExecutor() const { return mExecutor; }

private:
    void SendCriticalException(const char* inWhat);

    ReplySender mSender;
    CmdExecutor mExecutor;
};
