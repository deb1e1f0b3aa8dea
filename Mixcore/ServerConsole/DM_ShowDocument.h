// The vocabulary of the show document: which loads there are, which parts of the console a load
// replaces, what a save or a load of a show file answers, and what every reader of a load is told
// (the file's version and configuration, the strip converter, the result word it adds to).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Storage/St_Document.h"

#include <cstdint>

class DM_MicLineConvertor;

// Which load is running (the console's mCurrentLoadOperation).
enum ELoadOperation : int32_t
{
    eLoadOperation_NotLoading = -1,
    // A show file loaded by a user command or a script.
    eLoadOperation_Manual = 0,
    // The auto-saved settings restored at start-up.
    eLoadOperation_AutoSaved = 1,
    // The current show loaded again.
    eLoadOperation_Reload = 2,
    // The console rebuilt after strips changed between mono and stereo.
    eLoadOperation_MonoStereo = 3,
    // The console rebuilt after strips moved in the input layout.
    eLoadOperation_MoveStrips = 4,
};

// The parts of the console a load replaces; the same bits say what the restore of a history copy
// has to load.
enum ELoadFlag : uint32_t
{
    // The snapshot list, the snapshot selection and the last recalled snapshot.
    eLoadFlag_SnapshotList = 1,
    // The strips, the input strip layout and the rest of the state that snapshots cover.
    eLoadFlag_SnapshotableState = 2,
    // The devices, console options, gains, rack routing, graphic EQs, output routing, events,
    // recall safe and the miscellaneous settings: what no snapshot holds.
    eLoadFlag_NonSnapshotableState = 4,
    // The previewed state, only while a preview is on.
    eLoadFlag_PreviewState = 8,
};
// A whole show: everything but the previewed state.
inline constexpr uint32_t cLoadFlags_WholeShow =
    eLoadFlag_SnapshotList | eLoadFlag_SnapshotableState | eLoadFlag_NonSnapshotableState;

// The words of LoadDocument's result: bit 0 when the load ran to its end, and the notes of the
// readers (0x80: a stored effect routing could not be restored).
inline constexpr int32_t cLoadDocument_Done = 0x01;
inline constexpr int32_t cLoadDocument_EffectRoutingDropped = 0x80;

enum ESaveResult : int32_t
{
    eSaveResult_Saved = 0,
    // The document write gave up, or a background save is still pending.
    eSaveResult_NotSaved = 1,
    eSaveResult_Failed = 2,
    // Raised inside and reported as eSaveResult_Failed: the pending background save did not
    // complete, or the storage save did not start.
    eSaveResult_BackgroundIncomplete = 3,
    eSaveResult_NotStarted = 4,
};

enum ELoadResult : int32_t
{
    eLoadResult_Loaded = 0,
    eLoadResult_NoFile = 2,
    // The storage could not read the file (other than by its signature).
    eLoadResult_Unreadable = 3,
    eLoadResult_NotAShowFile = 4,
    eLoadResult_VersionNotSupported = 5,
};

// One save of the console into a show file.
struct DM_ShowFileSaveRequest
{
    Cmn_String mPath;
    // An existing file may be overwritten.
    bool mReplace = false;
    // Returns at once while a background save is pending, and the document write may give up
    // when the console changes meanwhile.
    bool mAbortable = false;
    // Written on this thread; else on the storage's "Background Save" thread.
    bool mImmediate = true;
    // The comment of the file being overwritten is carried over.
    bool mPreserveComment = false;
    // The console's pending history comment names the history copy of the replaced file.
    bool mWithHistory = false;
};
using DM_SaveShowParameters = DM_ShowFileSaveRequest;

// The parameters of a show-file save; a background save owns them until it completes, and its
// completion hands them to the console, which records the failure or the history copy made.
class DM_SaveParameters : public St_SaveParameters
{
public:
    void OnSaveComplete() override;

    // The text that offers to go back to the history copy.
    Cmn_String mUndoDescription;
    // The parts a restore of the history copy loads.
    uint32_t mLoadFlags = 0;
};

// What every reader of one load is told, and the notes they give back.
struct DM_LoadContext
{
    ELoadOperation mOperation = eLoadOperation_NotLoading;
    // The packed version of the file's description.
    int32_t mFileVersion = 0;
    const CME_ConfigDescriptor* mCurrentConfig = nullptr;
    CME_ConfigDescriptor mFileConfig{};
    // Owned by the caller; null when the strips keep their places.
    const DM_MicLineConvertor* mConvertor = nullptr;
    // cLoadDocument_EffectRoutingDropped and the other readers' notes.
    int32_t mResultFlags = 0;
    // The operation reads a file (0 or 1), not the console's own save document.
    bool mFromFile = false;

    // The file was written with the bus configuration mode the console runs.
    bool SameBusMode() const
    {
        return mFileConfig.mBusConfigMode == mCurrentConfig->mBusConfigMode;
    }
};
