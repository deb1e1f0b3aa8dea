// The auto-saver: a few seconds after the console changed it saves the whole console into the
// auto-save file on the storage's background-save thread, with a history comment when the console
// has been changed for a long time without one; at start-up it restores the file; it files the
// file away into the history folder when it cannot or must not be used; and it saves one last time
// at shutdown. Its periodic work runs in the 20 ms tick on the event thread.
#pragma once

#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_ShowDocument.h"

#include <cstdint>
#include <functional>

// What the auto-saver needs of the console: the count of its changes, its history, and its
// show-file save and load.
class DM_IF_AutoSaveConsole
{
public:
    virtual ~DM_IF_AutoSaveConsole() = default;

    // False while there is no console: nothing is saved or loaded then.
    virtual bool Exists() const = 0;
    virtual uint32_t GetChangeCount() const = 0;
    virtual bool HasPendingHistoryComment() const = 0;
    // When the console last described a history copy (milliseconds of the common clock).
    virtual uint64_t GetLastHistoryDescriptionTime() const = 0;
    virtual void AddHistoryComment(const char* inComment) = 0;
    virtual ESaveResult SaveToShowFile(const DM_ShowFileSaveRequest& inRequest) = 0;
    // The whole show, as the auto-saved settings; outStatus the file's show-file status.
    virtual ELoadResult LoadAutoSavedShow(const Cmn_String& inPath, int32_t& outStatus) = 0;
    // Raises the console's alert that the auto-save failed.
    virtual void ReportSaveFailure() = 0;
    virtual void WaitForBackgroundSave() = 0;
};

class DM_AutoSaver : public DM_IF_AutoSaver
{
public:
    // A burst of changes is saved this long after its first change (ms); a save that meets a
    // background save still running is retried after the retry delay.
    static constexpr uint64_t cSaveDelay = 3000;
    static constexpr uint64_t cRetryDelay = 50;
    // Changes for longer than this without a history comment get one (ms).
    static constexpr uint64_t cHistoryCommentInterval = 600000;

    // inClock gives the milliseconds of the common clock.
    DM_AutoSaver(DM_IF_AutoSaveConsole& inConsole, std::function<uint64_t()> inClock);

    void Init() override;
    bool AutoSaveFileExists() override;
    const Cmn_String& GetAutoSavePath() const override { return mAutoSavePath; }
    int32_t RestoreAutoSavedSettings() override;
    void DiscardSettings(EDM_DiscardKind inKind, const char* inComment, bool inWithDialog) override;
    void SaveIfChanged(bool inAbortWhenBusy, bool inImmediate) override;
    void SaveSoon() override;
    void Tick() override;
    void Disable() override;
    bool IsEnabled() const override { return mEnabled; }

    // Saves the console into the file; true when the console's save succeeded (a background
    // save was started, or an immediate one written).
    bool DoAutoSave(bool inAbortWhenBusy, bool inImmediate);
    // When the tick saves next (0: no save pending).
    uint64_t GetNextSaveTime() const { return mNextSaveTime; }

private:
    // The part of DoAutoSave after its refusals.
    bool SaveNow(bool inAbortWhenBusy, bool inImmediate);
    // "Saved <date>, <time>.kro" in the preserved history, " - n" added when the name is taken.
    static Cmn_String MakeHistoryTarget();

    DM_IF_AutoSaveConsole& mConsole;
    std::function<uint64_t()> mClock;
    Cmn_String mAutoSavePath;
    bool mBusy = false;
    bool mEnabled = true;
    uint32_t mSavedChangeCount = 0;
    uint32_t mChangeCountAtSaveStart = 0;
    uint64_t mNextSaveTime = 0;
};
