// An auto-saver that records what the console asks of it, in order.
#pragma once

#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"

#include <functional>
#include <string>
#include <vector>

namespace Kt
{
class CallsAutoSaver : public DM_IF_AutoSaver
{
public:
    void Init() override {}
    bool AutoSaveFileExists() override { return false; }
    const Cmn_String& GetAutoSavePath() const override { return mPath; }
    int32_t RestoreAutoSavedSettings() override { return 0; }
    void DiscardSettings(EDM_DiscardKind, const char*, bool) override {}
    void SaveIfChanged(bool inAbortWhenBusy, bool inImmediate) override
    {
        mCalls.push_back(inAbortWhenBusy || !inImmediate ? "save?" : "save now");
    }
    // "soon", followed by what mNoteAtSaveSoon says of the console at that moment.
    void SaveSoon() override
    {
        mCalls.push_back(mNoteAtSaveSoon ? "soon " + mNoteAtSaveSoon() : "soon");
    }
    void Tick() override {}
    void Disable() override {}
    bool IsEnabled() const override { return true; }

    std::vector<std::string> mCalls;
    std::function<std::string()> mNoteAtSaveSoon;

private:
    Cmn_String mPath;
};
} // namespace Kt
