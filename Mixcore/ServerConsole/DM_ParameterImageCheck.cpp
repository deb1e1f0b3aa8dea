/*
 * Runs the difference counter handed in at construction and turns a nonzero count into an
 * assertion failure. Test mode and two preferences gate it, and callers reach the current object
 * through RunInstalled.
 */
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"

#include <cstdio>
#include <utility>

DM_ParameterImageCheck* DM_ParameterImageCheck::sInstalled = nullptr;

namespace
{
bool ReadImageCheckPreference(const char* inName, bool inDefault)
{
    bool value = inDefault;
    // Without an initialised registry the default is the answer.
    if (Cmn_Preferences::Registry.Inited())
        Cmn_Preferences::Registry.Read(inName, value);
    return value;
}
} // namespace

DM_ParameterImageCheck::DM_ParameterImageCheck(DifferenceCounter inCounter)
    : mCounter(std::move(inCounter))
{
    sInstalled = this;
}

DM_ParameterImageCheck::~DM_ParameterImageCheck()
{
    // A check made later stays installed when an older one is destroyed.
    if (sInstalled == this)
        sInstalled = nullptr;
}

void DM_ParameterImageCheck::Run()
{
    if (!Cmn_InTestMode())
        return;
    // Empty means not read yet; once filled, a changed preference has no effect on this object.
    if (!mEnabled)
        mEnabled = ReadImageCheckPreference("Param Image Consistency Checks", false);
    if (!*mEnabled)
        return;
    if (!mAsserting)
        mAsserting = ReadImageCheckPreference("Assert on Param Image Checks", true);
    // The counter runs even with asserting off, because it also writes the differing words again.
    const int32_t differences = mCounter ? mCounter() : 0;
    if (!*mAsserting || differences == 0)
        return;
    char text[80];
    std::snprintf(text, sizeof(text), "Param Image consistency test failed: %u errors...\n",
                  static_cast<unsigned>(differences));
    Cmn_Assert::Failure(text, __FILE__, __LINE__);
}

void DM_ParameterImageCheck::RunInstalled()
{
    if (sInstalled)
        sInstalled->Run();
}
