// The trace sink: a program that wants the failure reports of automation test mode (its automatic
// test client, say) derives a sender from this class and installs it.
#pragma once

#include "Corekit/Corekit_API.h"

#include <boost/shared_ptr.hpp>

#include <string>

class COREKIT_API BaseStrategyTraceSender
{
public:
    // One report text. A sink must be callable from any thread.
    virtual void Send(const char* inText);
    virtual void Send(const std::string& inText);
    virtual ~BaseStrategyTraceSender();
};

// Installs the sink; the library keeps its own reference and releases the previous one. Not
// locked: programs call it while no other thread reports.
COREKIT_API void setTraceHandleStrategy(const boost::shared_ptr<BaseStrategyTraceSender>& inSender);
// Removes the sink and releases the library's reference.
COREKIT_API void resetTraceHandleStrategy();
