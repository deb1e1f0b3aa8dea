// One storage file on disk: a signature line, the Description storage (what the file is, which
// version wrote it, a user comment) and the Document storage (the content). Saves never write in
// place: the file is written beside its target and swapped in by one rename, optionally keeping
// the replaced version in the history folders.
#pragma once

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_File.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <atomic>
#include <cstdint>
#include <memory>

enum ESTResult : int32_t
{
    eSTResult_Success = 0,
    eSTResult_FileError = 1,
    eSTResult_FormatError = 2,
    eSTResult_Exception = 3,
    eSTResult_Refused = 4,
};

// The text of the signature line, which also heads the XML export.
extern const char* const kSt_StorageSignature;

// Inputs and outputs of one save.
class St_SaveParameters
{
public:
    virtual ~St_SaveParameters() = default;
    // Runs on the owner's thread when a background save has finished, before the parameters are
    // deleted.
    virtual void OnSaveComplete() {}
    virtual int32_t Reset();

    Cmn_String mSavedPath;
    Cmn_String mUserComment;
    Cmn_String mHistoryCopyPath;
    // Not empty: keep the replaced version as a history copy carrying this comment.
    Cmn_String mHistoryComment;
    bool mPreserveUserComment = false;
    int32_t mResult = 0;
};

// A background save runs ImmediateSave on the document's own thread, "Background Save"; its
// completion comes back to the event-manager thread, which owns the document.
class St_Document : public IF_EventHandler
{
public:
    static constexpr uint32_t cFileBufferSize = 262144;
    // The buffer a load reads the file in: the large serials lie in it and stay there, so a
    // larger one leaves fewer of them across its end to be copied.
    static constexpr uint32_t cLoadBufferSize = 1048576;

    explicit St_Document(const Cmn_String& inExtension);
    virtual ~St_Document();
    St_Document(const St_Document&) = delete;
    St_Document& operator=(const St_Document&) = delete;

    // The full path is the folder followed directly by the file name.
    void SetPath(const Cmn_String& inPath);
    void SetFileName(const Cmn_String& inFileName) { mFileName = inFileName; }
    Cmn_String GetFullPath() const { return mFolder + mFileName; }
    const Cmn_String& GetExtension() const { return mExtension; }
    bool FileExists() const;

    virtual void Clear();
    ESTResult Load(bool inDescriptionOnly);
    ESTResult LoadDescription();
    // Rewrites the file with a new "User Comment" and its Document copied byte for byte.
    ESTResult SetComment(const Cmn_String& inComment);
    // eSTResult_FormatError, with nothing written, for storages nested deeper than a load accepts.
    ESTResult ImmediateSave(St_SaveParameters* inSaveParameters);
    // Takes the parameters over: 0 when the save was started, 1 (the parameters deleted with
    // result 1) when one is under way already or none were given.
    ESTResult BackgroundSave(St_SaveParameters* inSaveParameters);
    // Waits up to a minute for a background save under way and completes it; true when none is
    // under way or it completed.
    bool CompleteBackgroundSave();
    // Ends the background thread, completing a save that has finished.
    void StopBackgroundThread();
    bool IsBackgroundSaving() const { return mBackgroundSaving; }

    // The completion of a background save, on the event-manager thread.
    Plt_Waitable GetEventToWaitOn() override { return mSaveComplete.GetHandle(); }
    void RespondToEvent() override;
    ESTResult ExportXML(Cmn_String& outPath);
    // The path of an XML listing of the changes from this document to the other; empty when
    // nothing differs or on failure.
    Cmn_String Diff(const St_Document& inOther) const;

    St_String* GetFileTypeElement();
    St_Int32* GetFileVersionElement();
    St_String* GetUserCommentElement();
    St_String* GetCreatedByElement();
    St_Int32* GetFullSupportVersionElement();
    St_Int32* GetPartialSupportVersionElement();

    St_Storage& GetDescription() { return mDescription; }
    St_Storage& GetDocument() { return mDocument; }
    const St_Storage& GetDescription() const { return mDescription; }
    const St_Storage& GetDocument() const { return mDocument; }
    bool HasPendingStream() const { return mPendingStream != nullptr; }

    // The date and time that name history copies: of the path's last modification, or now for an
    // empty path; the time's colons are the byte 0xA8 ("H" 0xA8 "mm" [0xA8 "ss"]).
    static Cmn_String GetTimeStampText(const Cmn_String& inPath, bool inWithSeconds);
    // Where history copies go, created when missing; ends in "/".
    static Cmn_String GetHistoryFolder(bool inPreviousDays);
    // The console's own system keeps a larger history and ages it only after two hours of uptime;
    // programs say at start-up whether they run on it.
    static void SetEmbeddedSystem(bool inEmbedded);
    // Moves, thins and deletes history copies of the extension against the disk budget; rationed
    // unless the disk runs low (see the .cpp).
    static void PruneHistory(const Cmn_String& inExtension);

protected:
    Cmn_String mExtension;
    Cmn_String mFolder;
    Cmn_String mFileName;
    St_Storage mDescription;
    St_Storage mDocument;
    // The reading stream of a description-only load, positioned at the Document.
    std::unique_ptr<St_Serial> mPendingStream;
    // A background save has been started and its completion not yet handled.
    bool mBackgroundSaving = false;
    // An ImmediateSave of this document is running; taken by one atomic exchange.
    std::atomic<bool> mReentring{false};

private:
    int32_t BackgroundSaveTask(void* inArgument);
    void CompleteSave();
    void Unregister();

    // The owner writes these before setting mSaveStart; the thread reads them after its wait.
    std::atomic<bool> mQuitBackgroundThread{false};
    std::unique_ptr<St_SaveParameters> mPendingSaveParameters;
    IPC_Event mSaveStart;
    // Set by the thread when a save has finished; the document's wait handle.
    IPC_Event mSaveComplete;
    Cmn_TThread<St_Document> mBackgroundThread;

    ESTResult FailLoad(ESTResult inResult);
    ESTResult SwapIn(St_SaveParameters& inOutParameters, const Cmn_String& inTarget,
                     const Cmn_String& inTempPath, bool inTargetExists);
    bool MakeHistoryCopy(St_SaveParameters& inOutParameters, const Cmn_String& inTarget,
                         const Cmn_String& inTempPath);
};

// The display form of a history time stamp: each 0xA8 between digits ("12" 0xA8 "30") becomes ':'.
Cmn_String DM_FixTimeSeparator(const Cmn_String& inText);
// A byte-for-byte copy of a file, for where a second link to it cannot be made; on failure the
// partial copy is removed and the last error is the one that made the copy fail.
bool St_CopyFile(const Cmn_String& inFrom, const Cmn_String& inTo);
