#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"

#include "LSCmn/Cmn_Thread.h"

LST_CriticalSection::LST_CriticalSection() : mCriticalSection(new Cmn_CriticalSection) {}

LST_CriticalSection::~LST_CriticalSection()
{
    delete mCriticalSection;
}

void LST_CriticalSection::Enter()
{
    mCriticalSection->Enter();
}

bool LST_CriticalSection::TryToEnter()
{
    return mCriticalSection->TryToEnter();
}

void LST_CriticalSection::Leave()
{
    mCriticalSection->Leave();
}
