// Runs a step when the scope ends, however it ends: what a function switched off for its duration
// is switched on again when an exception leaves it too.
#pragma once

#include <utility>

template <class TStep> class Cmn_ScopeExit
{
public:
    explicit Cmn_ScopeExit(TStep inStep) : mStep(std::move(inStep)) {}
    ~Cmn_ScopeExit() { mStep(); }
    Cmn_ScopeExit(const Cmn_ScopeExit&) = delete;
    Cmn_ScopeExit& operator=(const Cmn_ScopeExit&) = delete;

private:
    TStep mStep;
};
