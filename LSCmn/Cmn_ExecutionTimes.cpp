#include "LSCmn/Cmn_ExecutionTimes.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Thread.h"

void Cmn_ExecutionTimes::Start()
{
    mStartTime = Cmn_Time::GetInMilliseconds();
    Plt_GetCurrentThreadTimes(mStartKernel, mStartUser);
}

void Cmn_ExecutionTimes::End(const char* inLabel, bool inRestart)
{
    uint64_t kernel = 0, user = 0;
    Plt_GetCurrentThreadTimes(kernel, user);
    uint64_t now = Cmn_Time::GetInMilliseconds();
    uint64_t active = ((kernel + user) - (mStartKernel + mStartUser)) / 10000;
    uint64_t elapsed = now - mStartTime;
    Cmn_Trace("%s completed %d.%03d seconds (%d.%03d active).\n", inLabel,
              static_cast<int>(elapsed / 1000), static_cast<int>(elapsed % 1000),
              static_cast<int>(active / 1000), static_cast<int>(active % 1000));
    if (inRestart)
    {
        mStartTime = now;
        mStartKernel = kernel;
        mStartUser = user;
    }
}
