// A burst of short traces (a load tracing every record it reads) in as few trace lines as the
// line length allows: each trace line costs its time stamp and a write to every output, whatever
// its length.
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>

class Cmn_String;

class COREKIT_API Cmn_TraceGather
{
public:
    // What one trace line takes without being cut, room left for its time stamp.
    static constexpr size_t cCapacity = 2000;

    Cmn_TraceGather() = default;
    ~Cmn_TraceGather() { Flush(); }
    Cmn_TraceGather(const Cmn_TraceGather&) = delete;
    Cmn_TraceGather& operator=(const Cmn_TraceGather&) = delete;

    // Adds a text of whole lines; what is held is traced first when both would not fit together.
    void Add(const Cmn_String& inText);
    // Traces what is held.
    void Flush();

private:
    std::string mText;
};
