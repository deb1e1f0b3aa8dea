// Sets an environment variable (null: removes it) for a scope, and restores what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Kt
{
class ScopedEnv
{
public:
    ScopedEnv(const char* inName, const char* inValue) : mName(inName)
    {
        if (const char* old = std::getenv(inName))
            mOld = old;
        Set(inValue);
    }
    ~ScopedEnv() { Set(mOld ? mOld->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* inValue)
    {
        if (inValue)
            setenv(mName, inValue, 1);
        else
            unsetenv(mName);
    }

    const char* mName;
    std::optional<std::string> mOld;
};
} // namespace Kt
