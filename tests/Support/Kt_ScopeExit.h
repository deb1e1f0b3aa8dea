// Runs a step when the scope ends, however it ends: a failed ASSERT returns early, and what the
// test changed for the whole process must still be put back.
#pragma once

#include <utility>

namespace Kt
{
template <class Step> class OnScopeExit
{
public:
    explicit OnScopeExit(Step inStep) : mStep(std::move(inStep)) {}
    ~OnScopeExit() { mStep(); }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    Step mStep;
};
} // namespace Kt
