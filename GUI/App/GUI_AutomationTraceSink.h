// The GUI's failure reports on their way to the automatic-test program: at the automation test
// level every report goes to the data model on the console's automation-trace property, whose
// repeater there passes it on; at any other level the sink does nothing.
#pragma once

#include "LSCmn/Cmn_TraceSink.h"

class DM_SharedConsole;

class GUI_AutomationTraceSink : public BaseStrategyTraceSender
{
public:
    explicit GUI_AutomationTraceSink(DM_SharedConsole& inConsole) : mConsole(inConsole) {}

    // Any thread may report: the request pipe takes whole writes from each.
    void Send(const char* inText) override;
    void Send(const std::string& inText) override { Send(inText.c_str()); }

private:
    DM_SharedConsole& mConsole;
};
