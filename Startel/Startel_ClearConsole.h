// The launcher's clear console: after every program has quit, the product's settings are wiped
// and a fixed set of values that must survive is put back. A value is preserved by an object that
// reads it when built and writes it back when destroyed, only when it could be read, so a value
// that did not exist before the clear does not exist after it.
#pragma once

#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_String.h"

class ShellShared;

class PreservePreferenceParentClass
{
public:
    explicit PreservePreferenceParentClass(const char* inName) : mName(inName) {}
    virtual ~PreservePreferenceParentClass();
    PreservePreferenceParentClass(const PreservePreferenceParentClass&) = delete;
    PreservePreferenceParentClass& operator=(const PreservePreferenceParentClass&) = delete;

protected:
    const char* mName; // not owned
    bool mWasRead = false;
};

// One preference of type T (Cmn_String, int32_t, uint64_t, bool or uint16_t).
template <class T> class PreservePreference : public PreservePreferenceParentClass
{
public:
    explicit PreservePreference(const char* inName) : PreservePreferenceParentClass(inName)
    {
        mWasRead = Cmn_Preferences::Registry.Read(mName, mValue);
    }
    ~PreservePreference() override
    {
        if (mWasRead)
            Cmn_Preferences::Registry.Write(mName, mValue);
    }

private:
    T mValue{};
};

// Wipes the console's settings (the programs' keys, the crash counts, the DSP library's settings
// and the product key), keeps the preserved values, sets up the stand-alone and plug-in host
// choices for this machine and, off the console's own machine, starts a new launcher that waits
// for this one to end. inByScript: the clear was asked for by a script, which keeps the test level
// on (as 1).
void ClearConsole(const ShellShared& inShared, bool inByScript);
