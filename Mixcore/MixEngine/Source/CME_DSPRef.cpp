/*
 * Shares ownership of DSP objects: each CME_DSPRef counts as one holder, and the object is deleted
 * when its last holder lets go. The counts lie in one map keyed by the object's address, so refs
 * made separately from the same raw pointer still share a count. Null is held without being
 * counted.
 */
#include "Mixcore/MixEngine/Source/CME_DSPRef.h"

#include "Mixcore/MixEngine/DSP/CME_DSP.h"

#include <map>

namespace
{
std::map<const CME_DSP*, int32_t>& DSPRefCounts()
{
    static std::map<const CME_DSP*, int32_t> sCounts;
    return sCounts;
}

void CountHolder(CME_DSP* inDSP)
{
    if (inDSP)
        ++DSPRefCounts()[inDSP];
}

void DropHolder(CME_DSP* inDSP)
{
    if (!inDSP)
        return;
    auto& counts = DSPRefCounts();
    const auto entry = counts.find(inDSP);
    if (entry == counts.end() || --entry->second > 0)
        return;
    // Erased before the delete, so the count already reads 0 while the destructor runs.
    counts.erase(entry);
    delete inDSP;
}
} // namespace

CME_DSPRef::CME_DSPRef(CME_DSP* inDSP) : mDSP(inDSP)
{
    CountHolder(mDSP);
}

CME_DSPRef::CME_DSPRef(const CME_DSPRef& inOther) : mDSP(inOther.mDSP)
{
    CountHolder(mDSP);
}

CME_DSPRef& CME_DSPRef::operator=(const CME_DSPRef& inOther)
{
    Set(inOther.mDSP);
    return *this;
}

CME_DSPRef::~CME_DSPRef()
{
    DropHolder(mDSP);
}

void CME_DSPRef::Set(CME_DSP* inDSP)
{
    // Counted first, so that storing the object a holder keeps already does not delete it.
    CountHolder(inDSP);
    CME_DSP* previous = mDSP;
    mDSP = inDSP;
    DropHolder(previous);
}

int32_t CME_DSPRef::GetCount(const CME_DSP* inDSP)
{
    const auto& counts = DSPRefCounts();
    const auto entry = counts.find(inDSP);
    return entry == counts.end() ? 0 : entry->second;
}
