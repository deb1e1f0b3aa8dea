/*
 * Loads and saves a document made of two storages, a description and the document proper, behind a
 * signature string. A save writes a temporary file and renames it over the target, either on the
 * caller's thread or on a background thread woken by one event and answering with another. A
 * description-only load keeps its reading stream in mPendingStream, and the next save copies the
 * rest of the file from it instead of writing mDocument. No lock is taken around the trees, so
 * they must stay unchanged while a background save runs. Export and comparison write XML to the
 * temp folder.
 */
#include "Storage/St_Document.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_ScopeExit.h"

#include <stdexcept>

const char* const kSt_StorageSignature = "Halvorn Storage - 1.0";

namespace
{
// What follows the last "/" (the whole path without one).
Cmn_String FileNamePart(const Cmn_String& inPath)
{
    // For "/tmp/a.x" the slash is at 4 and the length 8, so the last 8 - 4 - 1 = 3 characters,
    // "a.x", are the name.
    const int32_t slash = inPath.RevFind('/');
    return slash < 0 ? inPath : inPath.End(inPath.GetLength() - slash - 1);
}

Cmn_String WithoutExtension(const Cmn_String& inName)
{
    // A dot at position 0 begins the name rather than an extension, so ".x" stays whole while
    // "a.x" gives "a".
    const int32_t dot = inName.RevFind('.');
    return dot > 0 ? inName.Begin(dot) : inName;
}

Cmn_String FolderOf(const Cmn_String& inPath)
{
    // The slash stays on the result, so a file directly under the root gives "/" and not an empty
    // string.
    const int32_t slash = inPath.RevFind('/');
    return slash < 0 ? Cmn_String(".") : inPath.Begin(slash + 1);
}

void DeleteFile(const Cmn_String& inPath)
{
    const Cmn_String path = inPath.ToUTF8();
    if (Plt_File::GetAttributes(path.c_str()) != Plt_File::cInvalidAttributes)
        Plt_File::DeleteFile(path.c_str());
}

// The outermost folder of the file's path that does not exist yet, or empty: the folders that a
// save makes from there down are its own, and a failed save takes them away again.
Cmn_String FirstMissingFolder(const Cmn_String& inFilePath)
{
    Cmn_String missing;
    Cmn_String folder = inFilePath;
    // Walks from the file upwards and stops at the first folder that exists. For "/a/b/c/f.x" with
    // only "/a" there, missing becomes "/a/b/c", then "/a/b", which is returned. The root's own
    // slash at 0 ends the loop.
    for (int32_t slash = folder.RevFind('/'); slash > 0; slash = folder.RevFind('/'))
    {
        folder = folder.Begin(slash);
        if (Cmn_FS::Exists(folder.c_str()))
            break;
        missing = folder;
    }
    return missing;
}

// Removes the file's folders up to inFirstNewFolder, innermost first; one that is not empty
// (another program put something there meanwhile) stays, with those that hold it.
void RemoveNewFolders(const Cmn_String& inFilePath, const Cmn_String& inFirstNewFolder)
{
    if (inFirstNewFolder.IsEmpty())
        return;
    // Folders are compared by length alone, which works because inFirstNewFolder is a leading part
    // of the path. For "/a/b/c/f.x" and "/a/b" the loop deletes "/a/b/c", then "/a/b", and ends as
    // the lengths are equal; "/a" is not touched.
    for (Cmn_String folder = inFilePath; folder.GetLength() > inFirstNewFolder.GetLength();)
    {
        folder = folder.Begin(folder.RevFind('/'));
        if (!Cmn_FS::Delete(folder))
            return;
    }
}
} // namespace

int32_t St_SaveParameters::Reset()
{
    mSavedPath.Clear();
    mHistoryComment.Clear();
    mResult = 0;
    mPreserveUserComment = false;
    return 0;
}

St_Document::St_Document(const Cmn_String& inExtension)
    : mExtension(inExtension),
      mBackgroundThread("Background Save", Cmn_ThreadPriority::ePriority_Normal, 0)
{
}

// The thread must end before anything else goes, since it saves from this object's members.
St_Document::~St_Document()
{
    StopBackgroundThread();
    // A save whose completion never came must not leave the manager waiting on a dead handle.
    if (mBackgroundSaving)
        Unregister();
}

// Takes ownership of the parameters in every case: a refused call deletes them, so the caller must
// not use them afterwards. One background save can be pending at a time, and it counts as pending
// until CompleteSave has run, not just until the file is written. Success here means only that the
// save was started; its outcome arrives in mResult.
ESTResult St_Document::BackgroundSave(St_SaveParameters* inSaveParameters)
{
    if (!inSaveParameters || mBackgroundSaving)
    {
        Cmn_Assert::FailedVerify("inSaveParameters && mBackgroundSaving == false", __FILE__,
                                 __LINE__);
        if (inSaveParameters)
        {
            inSaveParameters->mResult = eSTResult_FileError;
            delete inSaveParameters;
        }
        return eSTResult_FileError;
    }
    mBackgroundSaving = true;
    if (!mBackgroundThread.IsLaunched())
    {
        // The thread reads the flag after each pass, so a value left true by an earlier stop would
        // end the new thread after one save.
        mQuitBackgroundThread = false;
        mBackgroundThread.Launch(this, &St_Document::BackgroundSaveTask);
    }
    // The parameters must be in place before the event is set, because the thread looks for them
    // as soon as it wakes and passes over a wake without them.
    mPendingSaveParameters.reset(inSaveParameters);
    mSaveStart.SetEvent();
    if (!gIF_EventManager || !gIF_EventManager->RegisterHandler(this))
        Cmn_Assert::FailedVerify("gIF_EventManager->RegisterHandler(this)", __FILE__, __LINE__);
    return eSTResult_Success;
}

int32_t St_Document::BackgroundSaveTask(void*)
{
    // The quit is read only after a wait: a thread that first runs after its owner asked it to
    // quit still finds the save it was started for, and saves it.
    do
    {
        mSaveStart.WaitForEvent(Cmn_Thread::kInfinite);
        // Parameters whose completion is still pending are saved once more before a quit.
        if (St_SaveParameters* parameters = mPendingSaveParameters.get())
        {
            // The result is stored before the event is set, so whoever waits for mSaveComplete
            // finds it filled in.
            parameters->mResult = ImmediateSave(parameters);
            mSaveComplete.SetEvent();
        }
    } while (!mQuitBackgroundThread);
    Cmn_Trace("St_Document::BackgroundSaveTask quits...\n");
    return 0;
}

void St_Document::Unregister()
{
    if (!gIF_EventManager || !gIF_EventManager->UnregisterHandler(this))
        Cmn_Assert::FailedVerify("gIF_EventManager->UnregisterHandler(this)", __FILE__, __LINE__);
}

// OnSaveComplete runs while the save still counts as pending: the parameters are alive during the
// call, and a BackgroundSave started from inside it is refused. Only afterwards are they deleted
// and the next save allowed.
void St_Document::CompleteSave()
{
    if (mPendingSaveParameters)
        mPendingSaveParameters->OnSaveComplete();
    mPendingSaveParameters.reset();
    mBackgroundSaving = false;
}

void St_Document::RespondToEvent()
{
    Unregister();
    CompleteSave();
}

// Waits on the calling thread for up to 60 seconds and then does the completion itself. True also
// when nothing was pending. After a time-out the save stays pending, with its parameters still
// owned here and the handler still registered.
bool St_Document::CompleteBackgroundSave()
{
    if (!mBackgroundSaving)
        return true;
    if (!mSaveComplete.WaitForEvent(60000))
    {
        Cmn_Assert::FailedVerify("mSaveComplete.WaitForEvent(60000)", __FILE__, __LINE__);
        return false;
    }
    RespondToEvent();
    return true;
}

// Setting the flag before the event lets the woken thread see the quit at the end of that pass. A
// save still pending is written before the thread ends, so the wait has no limit.
void St_Document::StopBackgroundThread()
{
    if (mBackgroundThread.IsRunning())
    {
        mQuitBackgroundThread = true;
        mSaveStart.SetEvent();
        mBackgroundThread.WaitForEnd(Cmn_Thread::kInfinite);
        // The thread has ended, so a wait of 0 is enough to tell whether a save finished; its
        // completion is then handled here, on the stopping thread.
        if (mBackgroundSaving && mSaveComplete.WaitForEvent(0))
            RespondToEvent();
    }
    mBackgroundThread.ThreadEnd();
}

void St_Document::SetPath(const Cmn_String& inPath)
{
    // The whole path, file name included, goes into mFolder, and mFileName is left empty.
    mFolder = inPath;
    mFileName.Clear();
}

bool St_Document::FileExists() const
{
    return Plt_File::GetAttributes(GetFullPath().ToUTF8().c_str()) != Plt_File::cInvalidAttributes;
}

// Dropping the pending stream matters as much as emptying the trees: while it exists, a save
// copies the old file's remainder and ignores mDocument.
void St_Document::Clear()
{
    mDescription.Clear();
    mDocument.Clear();
    mPendingStream.reset();
}

St_String* St_Document::GetFileTypeElement()
{
    return mDescription.ProvideElement<St_String>("File Type");
}
St_Int32* St_Document::GetFileVersionElement()
{
    return mDescription.ProvideElement<St_Int32>("Version");
}
St_String* St_Document::GetUserCommentElement()
{
    return mDescription.ProvideElement<St_String>("User Comment");
}
St_String* St_Document::GetCreatedByElement()
{
    return mDescription.ProvideElement<St_String>("File Created by");
}
St_Int32* St_Document::GetFullSupportVersionElement()
{
    return mDescription.ProvideElement<St_Int32>("Full Support SW Version");
}
St_Int32* St_Document::GetPartialSupportVersionElement()
{
    return mDescription.ProvideElement<St_Int32>("Partial Support SW Version");
}

// A failed load keeps no reading stream: only a good description-only load leaves one for the next
// save to copy from.
ESTResult St_Document::FailLoad(ESTResult inResult)
{
    mPendingStream.reset();
    return inResult;
}

// The former contents go before the file is opened, so a failed load does not bring them back, and
// a description read before the failure stays. Signature and type byte are checked ahead of the
// trees, so a foreign file is refused early. A file that does not have the expected structure
// gives a format error, while a storage error thrown by the stream gives a file error.
ESTResult St_Document::Load(bool inDescriptionOnly)
{
    Clear();
    const Cmn_String path = GetFullPath();
    mPendingStream = std::make_unique<St_Serial>();
    St_Serial& stream = *mPendingStream;
    try
    {
        stream.Open(path.c_str(), eStorageMode_FileRead, cLoadBufferSize);
        // The whole tree takes its room in one arena, which its storages then hold.
        stream.SetArena(St_Arena::New().Get());
        Cmn_String signature;
        int32_t type = 0;
        if (!stream.ReadString(signature) || signature != kSt_StorageSignature ||
            !stream.PeekType(type) || type != eSt_Storage)
        {
            Cmn_Trace("Load file '%s' failed: file format signature not verified.\n", path.c_str());
            return FailLoad(eSTResult_FormatError);
        }
        if (!mDescription.Read(stream))
        {
            Cmn_Trace("Load file '%s' failed: file format structure corrupted.\n", path.c_str());
            return FailLoad(eSTResult_FormatError);
        }
        if (inDescriptionOnly)
        {
            // The stream lives on in mPendingStream, positioned just behind the description. It is
            // parted from the load's arena, since from here on it only has its remaining bytes
            // copied.
            stream.SetArena(nullptr);
            return eSTResult_Success;
        }
        if (!stream.PeekType(type) || type != eSt_Storage || !mDocument.Read(stream))
        {
            Cmn_Trace("Load file '%s' failed: file format structure corrupted.\n", path.c_str());
            return FailLoad(eSTResult_FormatError);
        }
        mPendingStream.reset();
        return eSTResult_Success;
    }
    catch (EStorageError inError)
    {
        Cmn_Trace("Load file '%s' failed (%d): %s\n", path.c_str(), inError,
                  St_Serial::GetErrorText().c_str());
        return FailLoad(eSTResult_FileError);
    }
    catch (const std::runtime_error& inError)
    {
        Cmn_Trace("Load file '%s' failed with an exception: %s\n", path.c_str(), inError.what());
        return FailLoad(eSTResult_Exception);
    }
}

// For looking at a description only. Without the stream, a save after this would write the emptied
// mDocument rather than the file's own content.
ESTResult St_Document::LoadDescription()
{
    const ESTResult result = Load(true);
    mPendingStream.reset();
    return result;
}

ESTResult St_Document::SetComment(const Cmn_String& inComment)
{
    // The description-only load leaves its stream pending, so the save below writes the
    // description with the new comment and copies the document part over without building its
    // tree.
    const ESTResult result = Load(true);
    if (result != eSTResult_Success)
        return result;
    St_SaveParameters parameters;
    parameters.mUserComment = inComment;
    return ImmediateSave(&parameters);
}

// Shared by direct callers and the background thread. The steps are to refuse what could not be
// loaded, settle the user comment, write everything to the temporary file, close it and swap it
// in. Nothing is renamed before the new file is complete, so an error while writing leaves the old
// show in place.
ESTResult St_Document::ImmediateSave(St_SaveParameters* inSaveParameters)
{
    // The exchange tests and sets in one step, so of two threads arriving together one is refused.
    // The guard that clears the flag is made only after this test; a refused call therefore cannot
    // release the flag of the save that is running.
    if (mReentring.exchange(true))
    {
        Cmn_Assert::FailedVerify("mReentring == false", __FILE__, __LINE__);
        return eSTResult_Refused;
    }
    const Cmn_ScopeExit reentered([this] { mReentring.store(false); });
    if (!Cmn_VERIFY(inSaveParameters != 0))
        return eSTResult_Refused;
    St_SaveParameters& parameters = *inSaveParameters;
    const Cmn_String target = GetFullPath();
    const Cmn_String tempPath = target + ".tmp";
    // A show that the load would refuse is a lost show: it is not written, and whatever the target
    // holds stays untouched.
    if (!mDescription.HasAllowedNesting() || (!mPendingStream && !mDocument.HasAllowedNesting()))
    {
        Cmn_Trace("Save file '%s' refused: storages nested more than %d deep cannot be loaded.\n",
                  target.c_str(), St_Storage::cMaxNesting);
        return eSTResult_FormatError;
    }
    const uint32_t attributes = Plt_File::GetAttributes(target.ToUTF8().c_str());
    const bool targetExists = attributes != Plt_File::cInvalidAttributes;
    // Keeping the old comment applies only to overwriting without a history comment. The old
    // description is read through a separate document, because loading it into this one would
    // clear the trees about to be saved. If it cannot be read, the comment given in the parameters
    // is used.
    if (targetExists && parameters.mHistoryComment.IsEmpty() && parameters.mPreserveUserComment)
    {
        St_Document overwritten(mExtension);
        overwritten.SetPath(target);
        if (overwritten.LoadDescription() != eSTResult_Success)
        {
            Cmn_Trace("Overwriten document '%s' did not have a valid description to preserve.\n",
                      target.c_str());
            parameters.mPreserveUserComment = false;
        }
        else
        {
            parameters.mUserComment = overwritten.GetUserCommentElement()->mValue;
        }
    }
    if (targetExists && (attributes & Plt_File::cAttributeReadOnly) &&
        !Plt_File::SetReadOnly(target.ToUTF8().c_str(), false))
    {
        Cmn_Assert::FailedVerify("::SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY)",
                                 __FILE__, __LINE__);
    }
    parameters.mSavedPath = target;
    // This has to be found before the temporary file is opened: once the save has made the
    // folders, they could not be told from those that were there before.
    const Cmn_String firstNewFolder = FirstMissingFolder(target);
    ESTResult result = eSTResult_Success;
    try
    {
        // Declared before the stream that writes through it.
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[cFileBufferSize]);
        St_Serial out;
        out.Open(tempPath.c_str(), eStorageMode_FileWrite, 0);
        out.AttachBuffer(buffer.get(), cFileBufferSize);
        // The tree stays as it is until the stream is closed: its large pieces (the snapshots)
        // are gathered into few writes.
        out.SetGathering(true);
        out.WriteString(kSt_StorageSignature);
        // The description takes its user comment from the parameters at each save, whatever the
        // tree held before, so it must be set ahead of the write.
        GetUserCommentElement()->mValue = parameters.mUserComment;
        mDescription.Write(out);
        if (mPendingStream)
        {
            // This copy reuses its read buffer for each piece.
            out.SetGathering(false);
            mPendingStream->CopyRemainderTo(out);
            // The stream reading the old file goes before SwapIn puts the new one at the same
            // path.
            mPendingStream.reset();
        }
        else
        {
            mDocument.Write(out);
        }
        // Gathered and buffered bytes must be in the file before the rename, or the target could
        // receive an unfinished show.
        out.Close();
        result = SwapIn(parameters, target, tempPath, targetExists);
    }
    catch (EStorageError inError)
    {
        Cmn_Trace("Save file '%s' failed (%d): %s\n", tempPath.c_str(), inError,
                  St_Serial::GetErrorText().c_str());
        result = eSTResult_FileError;
    }
    catch (const std::runtime_error& inError)
    {
        Cmn_Trace("Save file '%s' failed with an exception: %s\n", tempPath.c_str(),
                  inError.what());
        result = eSTResult_Exception;
    }
    // A failed save leaves the target as it was and nothing new beside it. A rename that fails
    // changes nothing: the target keeps the show saved last, and the temporary file is a leftover
    // that the next save would write anew.
    if (result != eSTResult_Success)
    {
        // The file goes first, since a folder that still holds it could not be removed.
        DeleteFile(tempPath);
        RemoveNewFolders(target, firstNewFolder);
    }
    return result;
}

// The written temporary file replaces the target in one rename, so the target path holds the
// whole old or the whole new file at every instant; the folder is synced so the rename persists.
ESTResult St_Document::SwapIn(St_SaveParameters& inOutParameters, const Cmn_String& inTarget,
                              const Cmn_String& inTempPath, bool inTargetExists)
{
    // A history copy needs both a comment and an old file to keep. A first save with a history
    // comment therefore takes the plain rename below.
    if (!inOutParameters.mHistoryComment.IsEmpty() && inTargetExists)
        return MakeHistoryCopy(inOutParameters, inTarget, inTempPath) ? eSTResult_Success
                                                                      : eSTResult_FileError;
    if (!Plt_File::Rename(inTempPath.ToUTF8().c_str(), inTarget.ToUTF8().c_str()))
    {
        if (inTargetExists)
            Cmn_Assert::FailedVerify(
                "::ReplaceFile(path, tempPath, backup, REPLACEFILE_IGNORE_MERGE_ERRORS | "
                "REPLACEFILE_WRITE_THROUGH, 0, 0)",
                __FILE__, __LINE__);
        else
            Cmn_Assert::FailedVerify("::MoveFileEx(tempPath, path, MOVEFILE_WRITE_THROUGH)",
                                     __FILE__, __LINE__);
        return eSTResult_FileError;
    }
    // Only a rename that succeeded is synced, and the outcome of the sync does not change the
    // result.
    Plt_File::SyncFolder(FolderOf(inTarget).ToUTF8().c_str());
    return eSTResult_Success;
}

// Refused while a background save is pending, since that thread writes the user comment into the
// description being read here. outPath is filled only on success, so an empty path goes with every
// failure.
ESTResult St_Document::ExportXML(Cmn_String& outPath)
{
    outPath.Clear();
    if (!Cmn_VERIFY(!mBackgroundSaving))
        return eSTResult_FileError;
    Cmn_String folder;
    if (!Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Temp, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Temp)", __FILE__,
                                 __LINE__);
        return eSTResult_FileError;
    }
    // The extension is kept, so "a.x" gives "a.x.xml" in the temp folder, and exporting the same
    // document again uses the same path.
    const Cmn_String xmlPath = folder + FileNamePart(GetFullPath()) + ".xml";
    try
    {
        St_Serial out;
        out.Open(xmlPath.c_str(), eStorageMode_FileWrite, cFileBufferSize);
        out.Write("<?xml version=\"1.0\"?>\n");
        out.Write("<!-- ");
        out.Write(kSt_StorageSignature);
        out.Write(" -->\n");
        out.Write("<Kestro><Description>");
        mDescription.WriteXML(out);
        out.Write("</Description><Document>");
        mDocument.WriteXML(out);
        out.Write("</Document></Kestro>");
        out.Close();
    }
    catch (EStorageError inError)
    {
        Cmn_Trace("Save file '%s' failed (%d): %s\n", xmlPath.c_str(), inError,
                  St_Serial::GetErrorText().c_str());
        DeleteFile(xmlPath);
        return eSTResult_FileError;
    }
    catch (const std::runtime_error& inError)
    {
        Cmn_Trace("Save file '%s' failed with an exception: %s\n", xmlPath.c_str(), inError.what());
        DeleteFile(xmlPath);
        return eSTResult_Exception;
    }
    outPath = xmlPath;
    return eSTResult_Success;
}

// Returns the path of the listing written. An empty string means either that the documents are
// equal or that the listing could not be written; the trace tells of a failed write.
Cmn_String St_Document::Diff(const St_Document& inOther) const
{
    St_Serial description, document;
    description.Reserve(102400);
    document.Reserve(102400);
    // Both comparisons run before either result is tested, so a difference in the description does
    // not keep the document's from being listed. The texts are built in memory first, and equal
    // documents create no file.
    const bool descriptionDiffers = mDescription.Diff(inOther.mDescription, description);
    const bool documentDiffers = mDocument.Diff(inOther.mDocument, document);
    if (!descriptionDiffers && !documentDiffers)
        return Cmn_String();
    Cmn_String folder;
    if (!Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Temp, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(folder, eCmn_Folder_Temp)", __FILE__,
                                 __LINE__);
        return Cmn_String();
    }
    // Both names lose their extension: "a.x" compared with "b.x" gives "a-b.xml".
    const Cmn_String path = folder + WithoutExtension(FileNamePart(mFileName)) + "-" +
                            WithoutExtension(FileNamePart(inOther.mFileName)) + ".xml";
    try
    {
        St_Serial out;
        out.Open(path.c_str(), eStorageMode_FileWrite, cFileBufferSize);
        out.Write("<?xml version=\"1.0\"?>\n");
        out.Write("<!-- Halvorn Storage Diff -->\n");
        out.Write("<Kestro-Diff><Description>");
        out.Append(description);
        out.Write("</Description><Document>");
        out.Append(document);
        out.Write("</Document></Kestro-Diff>");
        out.Close();
    }
    catch (EStorageError inError)
    {
        Cmn_Trace("Diff file '%s' failed (%d): %s\n", path.c_str(), inError,
                  St_Serial::GetErrorText().c_str());
        DeleteFile(path);
        return Cmn_String();
    }
    catch (const std::runtime_error& inError)
    {
        Cmn_Trace("Diff file '%s' failed with an exception: %s\n", path.c_str(), inError.what());
        // A partly written listing is removed, so a file is not left behind without its path being
        // returned.
        DeleteFile(path);
        return Cmn_String();
    }
    return path;
}
