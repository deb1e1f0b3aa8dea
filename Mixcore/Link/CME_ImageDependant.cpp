#include "Mixcore/Link/CME_ImageDependant.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <vector>

std::map<uint32_t, std::set<CME_ImageDependant*>> CME_ImageDependant::sMap;

CME_ImageDependant::CME_ImageDependant(uint32_t inImageVal) : mImageVal(inImageVal) {}

CME_ImageDependant::~CME_ImageDependant()
{
    SetImageVal(0);
}

void CME_ImageDependant::SetImageVal(uint32_t inImageVal)
{
    if (inImageVal == mImageVal)
        return;
    if (mImageVal != 0)
        Unregister();
    mImageVal = inImageVal;
    if (mImageVal != 0)
        Register();
}

void CME_ImageDependant::Register()
{
    Cmn_ASSERT(mImageVal != 0);
    sMap[mImageVal].insert(this);
    mIsRegistered = true;
}

void CME_ImageDependant::Unregister()
{
    // One made with an address and never moved has nothing to take back.
    if (!mIsRegistered)
        return;
    mIsRegistered = false;
    auto i = sMap.find(mImageVal);
    if (!Cmn_VERIFY(i != sMap.end()))
        return;
    i->second.erase(this);
    if (i->second.empty())
        sMap.erase(i);
}

void CME_ImageDependant::NotifyImageDependants(uint32_t imageVal)
{
    Cmn_ASSERT(imageVal != 0);
    auto i = sMap.find(imageVal);
    if (i == sMap.end())
        return;
    // An update may move its own or another dependant's registration, or delete one: walk a
    // copy, and run only those still registered here when their turn comes.
    const std::vector<CME_ImageDependant*> dependants(i->second.begin(), i->second.end());
    for (CME_ImageDependant* dependant : dependants)
    {
        const auto now = sMap.find(imageVal);
        if (now != sMap.end() && now->second.contains(dependant))
            dependant->Update();
    }
}

CPickOffDependant::CPickOffDependant(DM_PropertyBase& inOwner)
    : CME_ImageDependant(0), mOwner(inOwner)
{
}

void CPickOffDependant::Update()
{
    mOwner.NotifyBehaviors();
}
