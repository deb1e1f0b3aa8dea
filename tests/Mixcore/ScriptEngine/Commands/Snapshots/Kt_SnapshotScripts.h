// Scripts on a console that holds a few snapshots made by the test: snapshot n keeps channel 1's
// fader at -10 dB times n under the fader scope.
#pragma once

#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <string>

namespace KtSE
{
// Prepares a console whose channel 1 fader tells which snapshot was recalled. MakeLevels builds
// the list, and the small readers below it return console state as plain numbers and strings that
// a test can compare. Snapshot and channel numbers count from 1 here, as in scripts, while Channel
// counts from 0.
class SnapshotScripts : public ConsoleScripts
{
protected:
    void SetUp() override
    {
        ConsoleScripts::SetUp();
        ForgetScriptStores();
    }
    void TearDown() override
    {
        // The mode is static and not tied to this console, so it goes off while mConsole still
        // exists.
        if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off)
            mConsole->SetPreviewMode(ePreviewMode_Off);
        ConsoleScripts::TearDown();
    }
    void MakeLevels(int32_t inCount)
    {
        {
            DM_SnapshotsLock lock;
            mConsole->GetSnapshotList()->Resize(static_cast<uint32_t>(inCount));
        }
        for (int32_t n = 1; n <= inCount; ++n)
        {
            DM_Snapshot& snapshot = *mConsole->GetSnapshotRecordForEdit(n);
            snapshot.SetName(Cmn_String(("S" + std::to_string(n)).c_str()));
            Channel(0).mFader.SetValue(-100 * n);
            const DM_SnapshotsLock lock;
            // The snapshot's own scope is the fader bit alone, though the store below takes the
            // full scopes.
            snapshot.GetDataTypeScope()->mWords[0] = 1u << eSnapshotDataType_Fader;
            mConsole->StoreToSnapshot(snapshot, mConsole->mFullDataTypeScope,
                                      mConsole->mFullStripScope);
        }
        // Back to 0, a level that no snapshot holds, so that a recall shows.
        Channel(0).mFader.SetValue(0);
    }
    int32_t Fader(int32_t inChannel) { return Channel(inChannel - 1).mFader.GetValue(); }
    int32_t OnlineFader(int32_t inChannel)
    {
        // The guard lives until the value is read, so a preview does not hide the online level.
        const DM_ForceOnlineScope online(true);
        return Channel(inChannel - 1).mFader.GetValue();
    }
    int32_t Current() const { return mConsole->mCurrentSnapshot.GetValue().mValue; }
    int32_t LastRecalled() const { return mConsole->mLastRecalledSnapshotNumber.GetValue(); }
    std::string Selected() const
    {
        // One digit for each snapshot in list order: 010 means that the second of three is
        // selected.
        std::string flags;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            flags += mConsole->GetSnapshotRecord(n)->IsSelected() ? '1' : '0';
        return flags;
    }
    // The names in list order, separated by blanks.
    std::string Names() const
    {
        std::string names;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            names +=
                (n > 1 ? " " : "") + std::string(mConsole->GetSnapshotRecord(n)->GetName().c_str());
        return names;
    }
};
} // namespace KtSE
