#include "LSCmn/Cmn_TraceGather.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"

void Cmn_TraceGather::Add(const Cmn_String& inText)
{
    const size_t length = static_cast<size_t>(inText.GetLength());
    if (mText.size() + length > cCapacity)
        Flush();
    mText.append(inText.c_str(), length);
}

void Cmn_TraceGather::Flush()
{
    if (mText.empty())
        return;
    Cmn_Trace("%s", mText.c_str());
    mText.clear();
}
