// A holder of one DSP object. The DSP objects are shared by a reference count kept in one
// process-wide registry: storing an object in a holder counts it, clearing or replacing the holder
// lets it go, and the object is deleted when its count drops to 0. Used on the thread that builds
// and tears down the mix engine; no lock.
#pragma once

#include <cstdint>

class CME_DSP;

class CME_DSPRef
{
public:
    CME_DSPRef() = default;
    explicit CME_DSPRef(CME_DSP* inDSP);
    CME_DSPRef(const CME_DSPRef& inOther);
    CME_DSPRef& operator=(const CME_DSPRef& inOther);
    ~CME_DSPRef();

    void Set(CME_DSP* inDSP);
    void Clear() { Set(nullptr); }
    CME_DSP* Get() const { return mDSP; }
    CME_DSP* operator->() const { return mDSP; }
    explicit operator bool() const { return mDSP != nullptr; }

    // How many holders keep the object (0 for one the registry does not know).
    static int32_t GetCount(const CME_DSP* inDSP);

private:
    CME_DSP* mDSP = nullptr;
};
