// Show files: the console saved through its save document (at once, or on the storage's
// background-save thread; either way the file is written beside its target and swapped in whole),
// and a show file checked, then loaded, or written as the auto-saved settings before a restart
// when it needs another system configuration.
#include "LSCmn/Cmn_ExecutionTimes.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_Startel.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
constexpr const char* kDMSettings = "DM Settings";

// The failure codes of a save that the save's steps raise.
struct SaveFailure
{
    ESaveResult mCode;
};

// Takes off one extension at the end and returns other names unchanged. The length test comes
// first, so Begin never gets a negative count.
Cmn_String WithoutShowExtension(const Cmn_String& inName)
{
    const int32_t extension = static_cast<int32_t>(std::strlen(kShowFileExtension));
    if (inName.GetLength() >= extension && inName.EndsWith(kShowFileExtension, true))
        return inName.Begin(inName.GetLength() - extension);
    return inName;
}

// "loading the show "Name"", and " in the folder "Folder"" after it for a path with a folder.
Cmn_String LoadingComment(const Cmn_String& inPath)
{
    // For "Tours/Spring/Gig" the last slash is at 12. The name is the part after it, "Gig", and
    // the folder is the last part of "Tours/Spring", giving: loading the show "Gig" in the folder
    // "Spring".
    const int32_t slash = inPath.RevFind('/');
    Cmn_String comment("loading the show \"");
    comment +=
        WithoutShowExtension(slash < 0 ? inPath : inPath.End(inPath.GetLength() - slash - 1));
    comment += "\"";
    // A slash at 0, as in "/Gig", has no folder name before it, so the comment then ends after the
    // show's name.
    if (slash > 0)
    {
        const Cmn_String folders = inPath.Begin(slash);
        const int32_t parent = folders.RevFind('/');
        comment += " in the folder \"";
        comment += parent < 0 ? folders : folders.End(folders.GetLength() - parent - 1);
        comment += "\"";
    }
    return comment;
}

// A range test, so it depends on the order of the enumerators: a status added between these two
// counts as supported and gets past OpenShow.
bool IsSupportedStatus(int32_t inStatus)
{
    return inStatus >= eShowFileStatus_OlderPartlySupported && inStatus <= eShowFileStatus_Current;
}

// A missing element gives an empty text, which callers test with IsEmpty instead of handling a
// null pointer.
Cmn_String DescriptionText(const St_Storage& inDescription, const char* inKey)
{
    const St_String* text = inDescription.FindElement<St_String>(inKey);
    return text != nullptr ? text->mValue : Cmn_String();
}

// Gives 0 when the description holds no such time.
uint64_t DescriptionTime(const St_Storage& inDescription, const char* inKey)
{
    const St_UInt64* time = inDescription.FindElement<St_UInt64>(inKey);
    return time != nullptr ? time->mValue : 0;
}
} // namespace

// Hands the finished save's parameters back to the console, which is looked up at this moment.
// With no console there is nobody to tell, and only the failed check is reported.
void DM_SaveParameters::OnSaveComplete()
{
    DM_ServerConsole* console = DM_ServerConsole::Get();
    if (console == nullptr)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    else
        console->BackgroundSaveCompleted(*this);
}

// Steps that fail throw a SaveFailure, and the handlers below turn it into the result. For a save
// that is not immediate, eSaveResult_Saved means only that the background save was started, since
// its outcome is not known here.
ESaveResult DM_ServerConsole::SaveToShowFile(const DM_ShowFileSaveRequest& inRequest)
{
    // A save that may give up yields at once to a background save still running, before the timer
    // starts. Other saves go on and complete the running one first.
    if (inRequest.mAbortable && mSaveDocument.IsBackgroundSaving())
        return eSaveResult_NotSaved;
    if (Cmn_InTestMode())
        mSaveTimer.Start();
    ESaveResult result = eSaveResult_Saved;
    try
    {
        // The background save works on this same mSaveDocument, so it has to be over before the
        // path and the contents change below.
        if (!mSaveDocument.CompleteBackgroundSave())
            throw SaveFailure{eSaveResult_BackgroundIncomplete};
        // Lives to the end of the try block, so UpdateDocument reads the console under it, and it
        // ends also when a step throws.
        const DM_ForceOnlineScope online(true);
        mSaveDocument.SetPath(inRequest.mPath);
        // FileExists looks at the path just set, so it must follow SetPath. Testing before
        // UpdateDocument spares writing the whole console for a save that is refused.
        if (!inRequest.mReplace && mSaveDocument.FileExists())
            throw SaveFailure{eSaveResult_Failed};
        if (!UpdateDocument(mSaveDocument, inRequest.mAbortable))
            throw SaveFailure{eSaveResult_NotSaved};
        // On the heap because a background save outlasts this call. ImmediateSave only borrows the
        // object and it is freed here, while release() for BackgroundSave gives up this function's
        // ownership.
        auto parameters = std::make_unique<DM_SaveParameters>();
        parameters->mPreserveUserComment = inRequest.mPreserveComment;
        DM_HistoryDescription history;
        // Without a history request, or when no description can be made, the three history fields
        // keep their initial values.
        if (inRequest.mWithHistory && MakeHistoryDescription(history))
        {
            parameters->mHistoryComment = history.mComment;
            parameters->mUndoDescription = history.mUndoDescription;
            parameters->mLoadFlags = history.mLoadFlags;
        }
        if (inRequest.mImmediate)
        {
            if (mSaveDocument.ImmediateSave(parameters.get()) != eSTResult_Success)
            {
                Cmn_Assert::FailedVerify("mSaveDocument.ImmediateSave(&saveParameters) == "
                                         "eSTResult_Success",
                                         __FILE__, __LINE__);
                throw SaveFailure{eSaveResult_NotStarted};
            }
        }
        else if (mSaveDocument.BackgroundSave(parameters.release()) != eSTResult_Success)
        {
            Cmn_Assert::FailedVerify("mSaveDocument.BackgroundSave(saveParameters) == "
                                     "eSTResult_Success",
                                     __FILE__, __LINE__);
            throw SaveFailure{eSaveResult_NotStarted};
        }
    }
    catch (const SaveFailure& inFailure)
    {
        // Callers see just two kinds of failure: giving up stays eSaveResult_NotSaved and is not
        // logged, while every other code becomes eSaveResult_Failed. The warning keeps the
        // original code, the only trace of which step failed.
        result =
            inFailure.mCode == eSaveResult_NotSaved ? eSaveResult_NotSaved : eSaveResult_Failed;
        if (result == eSaveResult_Failed)
            Cmn_Warning("SaveToShowFile failed with exception #%d.", inFailure.mCode);
    }
    catch (const std::runtime_error& inError)
    {
        char message[512];
        std::snprintf(message, sizeof(message), "SaveToShowFile threw the std::runtime_error: %s.",
                      inError.what());
        Cmn_FAILURE(message);
        result = eSaveResult_Failed;
    }
    // A save that gave up closed the timer with what it had prepared.
    if (Cmn_InTestMode() && result != eSaveResult_NotSaved)
        mSaveTimer.End("Saved settings", false);
    // Runs after the online scope has ended, and whether or not the save succeeded.
    if (inRequest.mImmediate && !inRequest.mAbortable)
        DM_ParameterImageCheck::RunInstalled();
    return result;
}

namespace
{
// What a load answers before it reads the document.
struct LoadFailure
{
    // LoadFromShowFile returns this code unchanged, so what is thrown here is what the caller
    // gets.
    ELoadResult mResult;
};

// Step 3: the file read whole and its version checked.
void OpenShow(LS_ShowFile& ioShow, const Cmn_String& inPath, int32_t& outStatus)
{
    // Nothing in the console is changed here, so a refused file leaves it as it was.
    ioShow.SetPath(inPath);
    if (!ioShow.FileExists())
        throw LoadFailure{eLoadResult_NoFile};
    const ESTResult loaded = ioShow.Load(false);
    if (loaded == eSTResult_FormatError)
        throw LoadFailure{eLoadResult_NotAShowFile};
    if (loaded != eSTResult_Success)
        throw LoadFailure{eLoadResult_Unreadable};
    // Set before the version is judged, so the caller learns the status of a refused file too. If
    // the file is missing or fails to load, the status stays at the 0 that LoadFromShowFile gave
    // it.
    outStatus = ioShow.GetStatus();
    if (IsSupportedStatus(outStatus))
        return;
    // Only unsupported statuses get here. They split into files that are no usable show and shows
    // of a version that cannot be read. A status not listed is reported and treated as the second
    // kind.
    switch (outStatus)
    {
    case eShowFileStatus_NotParsed:
    case eShowFileStatus_NotAShowFile:
    case eShowFileStatus_Corrupted:
        throw LoadFailure{eLoadResult_NotAShowFile};
    case eShowFileStatus_NoLongerSupported:
    case eShowFileStatus_TooRecent:
        throw LoadFailure{eLoadResult_VersionNotSupported};
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        throw LoadFailure{eLoadResult_VersionNotSupported};
    }
}

// The comparison is strict: a show of version 2.9 itself is not older.
bool IsOlderThan2_9(LS_ShowFile& inShow)
{
    return inShow.GetVersion() < cKestroFileVersion_2_9;
}

// Step 5, when the show needs another configuration than the one running: the show becomes the
// auto-saved settings and the software restarts into that configuration, which then loads it.
void RestartIntoShow(DM_ServerConsole& ioConsole, LS_ShowFile& ioShow,
                     const CME_ConfigDescriptor& inBest, const CME_HWEnvironment* inEnvironment,
                     const Cmn_String& inPath, ELoadOperation inOperation)
{
    Cmn_Trace("We need to restart to change the system configuration to %s...\n",
              inBest.GetDescription().c_str());
    Cmn_Registry settings(Cmn_Preferences::Registry, kDMSettings);
    settings.Write("Disable Shut Down History", int32_t(1));
    ioConsole.AddHistoryComment("changing the configuration", 0, false);
    inBest.WriteToRegistry();
    // A null environment means the file's was not usable, and the stored one is then left alone.
    if (inEnvironment != nullptr)
        inEnvironment->WriteToRegistry();
    ioConsole.CompleteBackgroundSave();
    DM_IF_AutoSaver* autoSaver = ioConsole.GetAutoSaver();
    if (!Cmn_VERIFY(autoSaver != nullptr))
        throw LoadFailure{eLoadResult_NotAShowFile};
    // The running background save is completed and the auto-saver disabled before its file is
    // written below, so that neither gets in the way of the show placed there.
    autoSaver->Disable();
    // Only the target changes: the contents read from inPath are now saved under the auto-save
    // path, and the original file stays untouched.
    ioShow.SetPath(autoSaver->GetAutoSavePath());
    St_Storage& description = ioShow.GetDescription();
    // The auto-save path says nothing about which show this is, so the original path travels in
    // the description. SetCurrentShow takes it from there after the restart.
    description.ProvideElement<St_String>(kP_STORAGE_LAST_KNOWN_AS)->mValue = inPath;
    description.ProvideElement<St_UInt64>(kP_STORAGE_LAST_LOAD_TIME)->mValue =
        Plt_File::GetSystemTimeAsFileTime();
    // After the restart the show loads as auto-saved settings. This flag lets LoadShow still
    // publish the notices that a manual load would have shown.
    description.ProvideElement<St_Bool>(kP_STORAGE_MANUAL_LOAD)->mValue =
        inOperation == eLoadOperation_Manual;
    DM_SaveParameters parameters;
    if (ioShow.ImmediateSave(&parameters) != eSTResult_Success)
        Cmn_Assert::FailedVerify("loadDocument.ImmediateSave(&saveParameters) == eSTResult_Success",
                                 __FILE__, __LINE__);
    LS_Startel::SoftwareRestart();
}

// Step 5: false when the load goes on (the hardware environment of a stand-alone console then
// the file's when it has a usable one), true when the software restarts into the show instead.
bool NeedsRestart(DM_ServerConsole& ioConsole, LS_ShowFile& ioShow, const Cmn_String& inPath,
                  ELoadOperation inOperation)
{
    const CME_ConfigDescriptor stored = ioShow.GetConfigDescriptor();
    const bool standAlone = LS_Startel::IsStandAlone();
    // The rack type is tested only on a stand-alone console. Otherwise, or with an invalid type,
    // the console's own environment is used below.
    const bool usableEnvironment = standAlone && CME_HWEnvironment::IsMainRackTypeValid(
                                                     ioShow.GetHWEnvironment().mMainRackType);
    const CME_HWEnvironment environment = usableEnvironment
                                              ? ioShow.GetHWEnvironment()
                                              : ioConsole.mCurrentHWEnvironment.GetOnlineValue();
    const CME_ConfigDescriptor running = ioConsole.mConfiguration.GetOnlineValue();
    if (!(stored == running))
    {
        // A different stored configuration alone does not force a restart. If the show stores A,
        // the console runs B, and the best fit of A to this environment is B, the load simply goes
        // on.
        CME_ConfigDescriptor best = stored;
        best.MakeBestConfig(environment);
        if (!(best == running))
        {
            RestartIntoShow(ioConsole, ioShow, best, usableEnvironment ? &environment : nullptr,
                            inPath, inOperation);
            return true;
        }
    }
    // Reached only without a restart. In the other case RestartIntoShow has written the
    // environment to the registry instead.
    if (usableEnvironment)
        ioConsole.mCurrentHWEnvironment.RequestSetValue(environment);
    return false;
}

// Step 8: the show the console now holds, and whether it came from a version before 2.9.
bool SetCurrentShow(DM_ServerConsole& ioConsole, LS_ShowFile& inShow, const Cmn_String& inPath,
                    bool inIsAutoSave, uint32_t inLoadFlags)
{
    Cmn_String path = inPath;
    bool older = IsOlderThan2_9(inShow);
    if (inIsAutoSave)
    {
        // The path given is the auto-save file's, so the show's real path comes from the
        // description. A name without the extension gets it, one that has it stays as it is, and
        // an empty name stays empty.
        const St_Storage& description = inShow.GetDescription();
        // The console keeps its show's name without the extension, and writes it so.
        path = DescriptionText(description, kP_STORAGE_LAST_KNOWN_AS);
        if (!path.IsEmpty() && !path.EndsWith(kShowFileExtension, true))
            path += kShowFileExtension;
        // Keeps the time at which the show was originally loaded, where an ordinary load takes the
        // present time.
        ioConsole.SetShowName(path, DescriptionTime(description, kP_STORAGE_LAST_LOAD_TIME));
        // The version of the auto-save file does not tell how old the show behind it is, so the
        // description of the original file decides. If there is no name, or the original cannot be
        // read or used, the show counts as not older.
        LS_ShowFile original;
        original.SetPath(path);
        older = !path.IsEmpty() && original.LoadDescription() == eSTResult_Success &&
                original.IsUsable() && IsOlderThan2_9(original);
    }
    else
        ioConsole.SetShowName(inPath, Plt_File::GetSystemTimeAsFileTime());
    // A path without a slash has an empty folder.
    const int32_t slash = path.RevFind('/');
    DM_ServerConsole::LoadedShow show{slash < 0 ? Cmn_String() : path.Begin(slash), path,
                                      inLoadFlags};
    // The oldest entry is dropped first, so the list never grows past its limit here. Loading the
    // same show twice gives two entries.
    if (ioConsole.mLoadedShows.size() >= DM_ServerConsole::cMaxLoadedShows)
        ioConsole.mLoadedShows.erase(ioConsole.mLoadedShows.begin());
    ioConsole.mLoadedShows.push_back(show);
    ioConsole.mCurrentShow = show;
    return older;
}

ELoadResult LoadShow(DM_ServerConsole& ioConsole, ELoadOperation inOperation,
                     const Cmn_String& inPath, uint32_t inLoadFlags, bool inCheckConfiguration,
                     bool inAddHistoryComment, int32_t& outStatus)
{
    Cmn_Trace("Begin Load of Show File '%s' at %s\n", DM_FixTimeSeparator(inPath).c_str(),
              Cmn_Time::GetAsString(nullptr, "H:mm:ss", "").c_str());
    Cmn_ExecutionTimes timer;
    if (Cmn_InTestMode())
        timer.Start();
    LS_ShowFile show;
    // Comes first because it throws for an unusable file, before the history or the console is
    // touched.
    OpenShow(show, inPath, outStatus);
    DM_IF_AutoSaver* autoSaver = ioConsole.GetAutoSaver();
    // An exact text comparison: the same file spelled another way counts as an ordinary show.
    const bool isAutoSave = autoSaver != nullptr && inPath == autoSaver->GetAutoSavePath();
    if (inAddHistoryComment)
    {
        // The console as it was before the load goes into the history first.
        if (autoSaver != nullptr)
            autoSaver->SaveIfChanged(false, true);
        if (!isAutoSave)
            ioConsole.AddHistoryComment(LoadingComment(inPath), inLoadFlags, false);
    }
    // A restart also answers eLoadResult_Loaded, although this console has not taken the show
    // over. The rest of the load is then skipped.
    if (inCheckConfiguration && NeedsRestart(ioConsole, show, inPath, inOperation))
        return eLoadResult_Loaded;
    const St_Storage& description = show.GetDescription();
    const Cmn_String creator = DescriptionText(description, kP_STORAGE_FILE_CREATED_BY);
    Cmn_Trace("Created by %s\n", creator.IsEmpty() ? "?" : creator.c_str());
    const Cmn_String lastKnownAs = DescriptionText(description, kP_STORAGE_LAST_KNOWN_AS);
    if (isAutoSave && !lastKnownAs.IsEmpty())
        Cmn_Trace("Last known as '%s'.\n", DM_FixTimeSeparator(lastKnownAs).c_str());
    Cmn_Trace("%s.\n", show.GetConfigDescriptor().GetDescription().c_str());
    Cmn_Trace("%s.\n", show.GetHWEnvironment().GetDescription().c_str());
    int32_t loaded = 0;
    {
        // The inner block limits the online scope to LoadDocument, so the requests further down
        // are made outside it.
        const DM_ForceOnlineScope online(true);
        loaded = ioConsole.LoadDocument(inOperation, show, inLoadFlags, nullptr);
    }
    // Zero means nothing was loaded. Returning here keeps the current show and the list of loaded
    // shows unchanged.
    if (loaded == 0)
        return eLoadResult_NotAShowFile;
    const bool older = SetCurrentShow(ioConsole, show, inPath, isAutoSave, inLoadFlags);
    // Removes the bit that only reports success and leaves the reader's notes. With no notes, an
    // older partly supported show gives 0x02, and a version before 2.9 makes that 0x03 when
    // published. Where notices are not published, only the 0x01 remains.
    int32_t notice = loaded & ~cLoadDocument_Done;
    if (outStatus == eShowFileStatus_OlderPartlySupported)
        notice |= 0x02;
    if (outStatus == eShowFileStatus_NewerPartlySupported)
        notice |= 0x04;
    // A missing flag counts as not manual, so ordinary auto-saved settings load without the
    // reader's notes.
    const St_Bool* manual = description.FindElement<St_Bool>(kP_STORAGE_MANUAL_LOAD);
    const bool publish =
        inOperation == eLoadOperation_Manual ||
        (inOperation == eLoadOperation_AutoSaved && manual != nullptr && manual->mValue);
    // The flags' first bit, which no reader note uses, says the show was converted from a
    // version before 2.9: the GUI's conversion notice opens on any of them.
    const int32_t published = (publish ? notice : 0) | (older ? 0x01 : 0);
    // Zero is not requested, so a load without notes leaves the parameter as it was.
    if (published != 0)
        DM_ShowFileConversionFlags(ioConsole).RequestSetValue(published);
    const CME_HWEnvironment& stored = show.GetHWEnvironment();
    // The rack types can differ when NeedsRestart was skipped or did not take over the file's
    // environment. Strips may then be unavailable, so dependences on them are cleared.
    if (stored.mMainRackType != ioConsole.mCurrentHWEnvironment.GetValue().mMainRackType &&
        (inOperation == eLoadOperation_Manual || inOperation == eLoadOperation_AutoSaved))
    {
        ioConsole.ClearDependenceOnUnavailableStrips(show.GetConfigDescriptor());
        // Needs both the card in the stored environment and its use enabled in the configuration.
        const bool secondCard = stored.mJessek2Present && show.GetConfigDescriptor().mEnableOrvend2;
        ioConsole.mCommanders[0].RequestSetValue(DM_Command{1, 10, {0, secondCard ? 1 : 0, 0}});
    }
    if (Cmn_InTestMode())
        timer.End("Loading show file", false);
    ioConsole.mLastShowLoadTime = Cmn_Time::GetInMilliseconds();
    if (inOperation == eLoadOperation_Manual)
        DM_ParameterImageCheck::RunInstalled();
    // The loaded show is the console's now: the next tick saves it.
    if (autoSaver != nullptr)
        autoSaver->SaveSoon();
    return eLoadResult_Loaded;
}
} // namespace

// Marks the console as loading for the whole of LoadShow and turns its exceptions into results, so
// callers deal with return values for these failures.
ELoadResult DM_ServerConsole::LoadFromShowFile(ELoadOperation inOperation, const Cmn_String& inPath,
                                               uint32_t inLoadFlags, bool inCheckConfiguration,
                                               bool inAddHistoryComment, int32_t& outStatus)
{
    // Gives the caller a defined status on the paths that fail before OpenShow sets one.
    outStatus = 0;
    Cmn_VERIFY(mCurrentLoadOperation == eLoadOperation_NotLoading);
    Cmn_VERIFY(inOperation != eLoadOperation_NotLoading);
    const ELoadOperation previous = mCurrentLoadOperation;
    mCurrentLoadOperation = inOperation;
    ELoadResult result = eLoadResult_Loaded;
    try
    {
        result = LoadShow(*this, inOperation, inPath, inLoadFlags, inCheckConfiguration,
                          inAddHistoryComment, outStatus);
    }
    catch (const LoadFailure& inFailure)
    {
        result = inFailure.mResult;
    }
    catch (const std::runtime_error& inError)
    {
        char message[512];
        std::snprintf(message, sizeof(message),
                      "LoadFromShowFile threw the std::runtime_error: %s.", inError.what());
        Cmn_FAILURE(message);
        // Only this unexpected error opens the alert. A LoadFailure is just returned, and the
        // caller decides what to show.
        DM_FileErrorAlert(*this).RequestSetValue(eAlertControl_Open);
        result = eLoadResult_NotAShowFile;
    }
    // Follows both handlers, so the earlier state comes back after a caught failure as well as
    // after a load.
    mCurrentLoadOperation = previous;
    return result;
}
