// The file commands: a show, a plug-in preset, an input-channel preset or a scope set saved or
// loaded, or the settings of a plug-in, an input channel or the recall-safe grid copied and pasted
// through the console's stores; and the reload of the current show. The settings of the strips'
// own EQ, graphic EQ and dynamics have their commands of their own.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_EffectSettingsStores.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Runs the commands that save, load, copy or paste one item. A DM_StoreCommand carries the
// command, the item, a slot and a path; ExecuteFileCommand picks one of four methods by the
// command, and each of those switches on the item. Items without a case there go on to the
// matching ProcessingItem method. Copies wait in the hold store, a clipboard or members of the
// console, so a paste needs an earlier copy. Two report methods turn file results into alerts.
// FileOperations makes a path from a show's name and sends shows through the same command route.
enum EFileCommand : int32_t
{
    eFileCommand_SaveNew = 0,
    eFileCommand_SaveOverwriting = 1,
    eFileCommand_Load = 2,
    eFileCommand_CopyToHold = 3,
    eFileCommand_PasteFromHold = 4,
    eFileCommand_CopyToClipboard = 5,
    eFileCommand_PasteFromClipboard = 6,
};

// The numbers arrive as the first argument of a command and also mark the kind of setting a store
// holds, so they have to agree with what the senders use. EQ, graphic EQ, compressor/limiter and
// expander/gate have no case in the four item methods and take the default branch.
enum EFileItem : int32_t
{
    eFileItem_Show = 0,
    eFileItem_PlugIn = 1,
    eFileItem_EQ = 2,
    eFileItem_GEQ = 3,
    eFileItem_CompLim = 4,
    eFileItem_ExpGate = 5,
    eFileItem_Dynamics = 6,
    eFileItem_InputChannel = 7,
    eFileItem_ScopeSet = 8,
};

bool IsSave(int32_t inCommand)
{
    return inCommand == eFileCommand_SaveNew || inCommand == eFileCommand_SaveOverwriting;
}
bool IsPaste(int32_t inCommand)
{
    return inCommand == eFileCommand_PasteFromHold || inCommand == eFileCommand_PasteFromClipboard;
}

// The store a copy goes to, or a paste comes from.
EffectSettingsStore& StoreOf(int32_t inCommand, int32_t inItem)
{
    // The hold store is one store for the items it serves, so it may contain another kind than the
    // one asked for, which PasteFileItem checks. The clipboard is chosen by item.
    if (inCommand == eFileCommand_CopyToHold || inCommand == eFileCommand_PasteFromHold)
        return DM_GetEffectSettingsHoldStore();
    return DM_GetEffectSettingsClipboard(inItem);
}

bool RackExists()
{
    // Callers use gFXRack without a further test once this returns true. For a null rack the
    // failure is reported, and the code counts on FailedVerify returning false.
    return gFXRack != nullptr || Cmn_Assert::FailedVerify("gFXRack!=NULL", __FILE__, __LINE__);
}

// The input target, for the items of a channel; reported when the target is no input.
bool InputTargetOf(const DM_ServerConsole& inConsole, DM_StripType& outTarget)
{
    // A command names no channel: the strip is the input that was targeted last. outTarget is
    // written even when the result is false, so callers leave at once in that case.
    outTarget = inConsole.mLastInputTarget.GetValue();
    return outTarget.IsAnInput() ||
           Cmn_Assert::FailedVerify("inputStripType.IsAnInput()", __FILE__, __LINE__);
}
} // namespace

bool DM_ServerConsole::ExecuteFileCommand(const DM_StoreCommand& inCommand)
{
    const int32_t command = inCommand.mCommand;
    const int32_t item = inCommand.mArguments[0];
    bool success = false;
    if (item == eFileItem_Dynamics)
    {
        // The compressor/limiter first, the expander/gate only when that worked.
        DM_StoreCommand part = inCommand;
        // Each part is the same command, slot and path with another item number. The nested call
        // reports its own failure, so this branch returns without the report at the end. If the
        // second part fails, the first one is not undone.
        part.mArguments[0] = eFileItem_CompLim;
        success = ExecuteFileCommand(part);
        if (success)
        {
            part.mArguments[0] = eFileItem_ExpGate;
            success = ExecuteFileCommand(part);
        }
        return success;
    }
    // A client's path fills its field without a terminator when it is that long.
    Cmn_String path;
    path.Set(inCommand.mText,
             static_cast<int32_t>(strnlen(inCommand.mText, DM_StoreCommand::kTextSize)));
    if (IsSave(command))
        success = SaveFileItem(command, item, inCommand.mArguments[1], path);
    else if (command == eFileCommand_Load || IsPaste(command))
    {
        // Has to be a named object: it lives until the load or paste has returned, while an
        // unnamed temporary would be destroyed before the work began. Saving and copying do
        // without it.
        const DM_ScopedBoolRequest bulk(mSyncFlags[0], true);
        success = command == eFileCommand_Load
                      ? LoadFileItem(item, inCommand.mArguments[1], path)
                      : PasteFileItem(command, item, inCommand.mArguments[1]);
    }
    else if (command == eFileCommand_CopyToHold || command == eFileCommand_CopyToClipboard)
        success = CopyFileItem(command, item, inCommand.mArguments[1]);
    // An unknown command number ends here too, because success is still false. A failure that an
    // item method has already reported gets this general report as well.
    if (!success)
        Cmn_Assert::FailedVerify("success", __FILE__, __LINE__);
    return success;
}

bool DM_ServerConsole::SaveFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot,
                                    const Cmn_String& inPath)
{
    const bool replace = inCommand == eFileCommand_SaveOverwriting;
    switch (inItem)
    {
    case eFileItem_Show:
    {
        Cmn_Trace("%s show file '%s'\n", replace ? "Overwriting" : "New", inPath.c_str());
        DM_ShowFileSaveRequest request;
        request.mPath = inPath;
        request.mReplace = replace;
        request.mAbortable = false;
        request.mImmediate = true;
        request.mPreserveComment = true;
        request.mWithHistory = false;
        const ESaveResult result = SaveToShowFile(request);
        // The show's name and time change after a successful save, so a failed one leaves the
        // console naming the show it had. The change counter goes up either way.
        if (result == eSaveResult_Saved)
            SetShowName(inPath, Plt_File::GetSystemTimeAsFileTime());
        ++mChangeCounter;
        // Used for the saving of shows as well as presets, with the second argument telling them
        // apart; results of loading go to ReportSettingsFileResult.
        ReportPresetFileResult(static_cast<int32_t>(result), false);
        return result == eSaveResult_Saved;
    }
    case eFileItem_PlugIn:
    {
        if (!RackExists())
            return false;
        const std::unique_ptr<FX_EffectSetting> setting(gFXRack->CopyEffectSetting(inSlot));
        // CopyEffectSetting may give null; that becomes a cannot-write result, so it is reported
        // in the same way as a file that fails.
        const int32_t result = setting != nullptr
                                   ? setting->SaveToFile(inPath.c_str(), replace)
                                   : static_cast<int32_t>(eFX_Preset_CannotOpenOrWrite);
        ReportPresetFileResult(result, true);
        return result == eFX_Preset_Success;
    }
    case eFileItem_InputChannel:
    {
        DM_StripType target;
        if (!InputTargetOf(*this, target))
            return false;
        DM_StripSettings settings;
        settings.CopyFromStrip(target);
        return SaveToInputChannelFile(settings, inPath, replace) ||
               Cmn_Assert::FailedVerify(
                   "this->SaveToInputChannelFile(inputChannelSettings, filePath, doReplace)",
                   __FILE__, __LINE__);
    }
    case eFileItem_ScopeSet:
        return SaveToScopeSetFile(inPath, replace) ||
               Cmn_Assert::FailedVerify("this->SaveToScopeSetFile(filePath, doReplace)", __FILE__,
                                        __LINE__);
    default:
        return SaveProcessingItem(inItem, inPath, replace);
    }
}

bool DM_ServerConsole::LoadFileItem(int32_t inItem, int32_t inSlot, const Cmn_String& inPath)
{
    switch (inItem)
    {
    case eFileItem_Show:
    {
        // Switched off before the load is tried, and not switched on again here if the load fails.
        SetPreviewMode(ePreviewMode_Off);
        // LoadFromShowFile needs a place for this value; success is judged by result alone.
        int32_t status = 0;
        const ELoadResult result = LoadFromShowFile(eLoadOperation_Manual, inPath,
                                                    cLoadFlags_WholeShow, true, true, status);
        ReportSettingsFileResult(static_cast<int32_t>(result), false);
        return result == eLoadResult_Loaded;
    }
    case eFileItem_PlugIn:
    {
        if (!RackExists())
            return false;
        // The file is read into a local setting, so the rack's slot keeps what it has when reading
        // fails. A rack that refuses the setting also makes the result false, but opens no alert,
        // as the report covers the file alone.
        FX_EffectSetting setting;
        const int32_t result = setting.LoadFromFile(inPath.c_str());
        ReportSettingsFileResult(result, true);
        return result == eFX_Preset_Success && gFXRack->SetEffectSetting(inSlot, setting, false);
    }
    case eFileItem_InputChannel:
    {
        DM_StripType target;
        if (!InputTargetOf(*this, target))
            return false;
        // PasteToStrip is reached after the file has loaded, so a file that fails leaves the
        // channel as it was.
        DM_StripSettings settings;
        if (!LoadFromInputChannelFile(settings, inPath))
            return Cmn_Assert::FailedVerify(
                "this->LoadFromInputChannelFile(inputChannelSettings, filePath)", __FILE__,
                __LINE__);
        settings.PasteToStrip(target, false);
        return true;
    }
    case eFileItem_ScopeSet:
        return LoadFromScopeSetFile(inPath) ||
               Cmn_Assert::FailedVerify("this->LoadFromScopeSetFile(filePath)", __FILE__, __LINE__);
    default:
        return LoadProcessingItem(inItem, inPath);
    }
}

bool DM_ServerConsole::CopyFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot)
{
    switch (inItem)
    {
    case eFileItem_PlugIn:
    {
        if (!RackExists())
            return false;
        const std::unique_ptr<FX_EffectSetting> setting(gFXRack->CopyEffectSetting(inSlot));
        // setting keeps ownership and frees the object at the end of this case, so the store may
        // not hold on to the pointer. It is null when the rack gave nothing.
        const bool copied = StoreOf(inCommand, inItem).Set(inItem, inSlot, setting.get());
        // A copy to the hold store is silent; the GUI text belongs to the clipboard, as it does
        // when pasting.
        if (inCommand == eFileCommand_CopyToClipboard)
            SendTextToGUI(copied ? "Plug-in settings copied." : "No plug-in settings to copy.");
        return copied;
    }
    case eFileItem_InputChannel:
    {
        DM_StripType target;
        if (!InputTargetOf(*this, target))
            return false;
        // Hold and clipboard commands share this one copy, so whichever came last replaces the
        // earlier one and either paste reads it.
        mInputChannelClipboard = std::make_unique<DM_StripSettings>();
        mInputChannelClipboard->CopyFromStrip(target);
        return true;
    }
    case eFileItem_ScopeSet:
        mScopeSetCopy = mRecallSafe[0].GetValue();
        // Tells a grid that was copied from the initial value of mScopeSetCopy, which a paste must
        // not apply.
        mHasScopeSetCopy = true;
        return true;
    default:
        return CopyProcessingItem(inCommand, inItem);
    }
}

bool DM_ServerConsole::PasteFileItem(int32_t inCommand, int32_t inItem, int32_t inSlot)
{
    switch (inItem)
    {
    case eFileItem_PlugIn:
    {
        if (!RackExists())
            return false;
        // A setting taken from slot 2 and pasted to slot 3 is refused from the hold store and
        // accepted from the clipboard.
        const bool fromHold = inCommand == eFileCommand_PasteFromHold;
        const EffectSettingsStore& store = StoreOf(inCommand, inItem);
        // The kind is checked before the setting itself, as the store may last have been filled
        // with another item.
        if (store.GetKind() != inItem)
            return Cmn_Assert::FailedVerify("storeObject == store->GetStoreObject()", __FILE__,
                                            __LINE__);
        if (store.GetEffectSetting() == nullptr)
            return Cmn_Assert::FailedVerify("store->GetEffectSetting()", __FILE__, __LINE__);
        // From the hold store a setting goes back only where it was taken.
        if (fromHold && inSlot != store.GetSource())
            return Cmn_Assert::FailedVerify("effectNum == store->GetTargetNumber()", __FILE__,
                                            __LINE__);
        if (!gFXRack->SetEffectSetting(inSlot, *store.GetEffectSetting(), false))
            return false;
        if (!fromHold)
            SendTextToGUI("Plug-in settings pasted.");
        return true;
    }
    case eFileItem_InputChannel:
    {
        DM_StripType target;
        if (!InputTargetOf(*this, target))
            return false;
        if (mInputChannelClipboard == nullptr)
            return Cmn_Assert::FailedVerify("inputChannelClipboard", __FILE__, __LINE__);
        // The copy is kept, so it can be pasted to further channels.
        mInputChannelClipboard->PasteToStrip(target, false);
        return true;
    }
    case eFileItem_ScopeSet:
        if (!mHasScopeSetCopy)
            return Cmn_Assert::FailedVerify("scopeSetCopy", __FILE__, __LINE__);
        // The grid in force is put aside before it is overwritten; in the other order both entries
        // would hold the pasted one. With A in force and B copied, entry 0 becomes B and entry 1
        // becomes A. Pasting once more makes both B.
        mRecallSafe[1].SetValue(mRecallSafe[0].GetValue());
        mRecallSafe[0].SetValue(mScopeSetCopy);
        return true;
    default:
        return PasteProcessingItem(inCommand, inItem);
    }
}

void DM_ServerConsole::ReportSettingsFileResult(int32_t inCode, bool inPresets)
{
    // Indexed by the code minus 3: 3 is a failed load, 4 an unreadable file and 5 the version. A
    // new alert also needs the upper limit of the range test below raised.
    constexpr EDM_FileAlert kAlerts[] = {eDM_FileAlert_LoadFailed, eDM_FileAlert_Unreadable,
                                         eDM_FileAlert_Version};
    // Codes 0 to 2 open no alert. Show loads and preset loads both pass their results in as plain
    // numbers, so the two enumerations have to keep to the same numbering.
    if (inCode >= 0 && inCode <= 2)
        return;
    if (inCode < 0 || inCode > 5)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    DM_FileAlert(*this, inPresets, kAlerts[inCode - 3]).RequestSetValue(eAlertControl_Open);
}

void DM_ServerConsole::ReportPresetFileResult(int32_t inCode, bool inPresets)
{
    // Saving has its own numbering: 0 and 1 open no alert, 2 opens the save alert, and another
    // value is reported as a programming error.
    if (inCode == 0 || inCode == 1)
        return;
    if (inCode != 2)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    DM_FileAlert(*this, inPresets, eDM_FileAlert_SaveFailed).RequestSetValue(eAlertControl_Open);
}

void DM_ServerConsole::ReloadCurrentShow()
{
    // Taken by value, as the reload may change mCurrentShow while its path and flags are still
    // needed for the search below.
    const LoadedShow current = mCurrentShow;
    if (current.mPath.IsEmpty())
        return;
    int32_t status = 0;
    LoadFromShowFile(eLoadOperation_Reload, current.mPath, current.mLoadFlags, false, false,
                     status);
    // The reload's own entry goes; the one it reloaded stays the current show.
    const auto entry = std::find_if(mLoadedShows.rbegin(), mLoadedShows.rend(),
                                    [&current](const LoadedShow& inShow)
                                    {
                                        return inShow.mFolder == current.mFolder &&
                                               inShow.mPath == current.mPath &&
                                               inShow.mLoadFlags == current.mLoadFlags;
                                    });
    // A reverse iterator's base() is one element further on, so the step by one comes first: for
    // the last of three entries, std::next(entry).base() points at index 2, the entry itself.
    if (entry != mLoadedShows.rend())
        mLoadedShows.erase(std::next(entry).base());
    // With the reload's entry gone, the last one left is current; an empty list leaves no current
    // show, and the next reload returns at once.
    mCurrentShow = mLoadedShows.empty() ? LoadedShow{} : mLoadedShows.back();
}

namespace
{
// A show named by a script or a command stays inside the shows folder: it names a show, not a
// path, so ".." or a leading "/" in the names cannot reach another file.
bool ShowIsInsideShows(const std::filesystem::path& inShows, const std::filesystem::path& inFile)
{
    // Both sides are resolved before they are compared, so ".." and symbolic links are already
    // worked out. The weak form also accepts a file that does not exist yet.
    const std::filesystem::path shows = std::filesystem::weakly_canonical(inShows);
    const std::filesystem::path file = std::filesystem::weakly_canonical(inFile);
    const auto [end, rest] = std::mismatch(shows.begin(), shows.end(), file.begin(), file.end());
    // Compared by path element, not by character: "/a/shows2/x" is not inside "/a/shows". The
    // second half refuses the shows folder itself, which has no element left after the match.
    return end == shows.end() && rest != file.end();
}

DM_StoreCommand ShowFileCommand(EFileCommand inCommand, const Cmn_String& inPath)
{
    DM_StoreCommand command;
    command.mCommand = inCommand;
    command.mArguments[0] = eFileItem_Show;
    // strncpy writes no terminator when the path fills the field; ExecuteFileCommand reads the
    // field with a length limit, and GetShowPath refuses paths of that length.
    std::strncpy(command.mText, inPath.c_str(), DM_StoreCommand::kTextSize);
    return command;
}
} // namespace

DM_SharedConsole& DM_ServerConsole::FileOperations::GetSharedConsole()
{
    return mConsole;
}

EDM_ShowPath DM_ServerConsole::FileOperations::GetShowPath(const Cmn_String& inFolder,
                                                           const Cmn_String& inShow,
                                                           Cmn_String& outPath)
{
    Cmn_String shows;
    if (!gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false))
        return eDM_ShowPath_NoShowsFolder;
    // An absolute inFolder replaces the shows folder in this join instead of extending it, so the
    // check below looks at the finished path and not at the names.
    const std::filesystem::path file = std::filesystem::path(shows.c_str()) / inFolder.c_str() /
                                       (std::string(inShow.c_str()) + kShowFileExtension);
    // A path cut to fit the command would name another file.
    if (!ShowIsInsideShows(shows.c_str(), file) ||
        file.native().size() >= static_cast<size_t>(DM_StoreCommand::kTextSize))
        return eDM_ShowPath_Refused;
    // Written on success alone; with the other two results outPath keeps what the caller had in
    // it.
    outPath = Cmn_String(file.c_str());
    return eDM_ShowPath_Found;
}

bool DM_ServerConsole::FileOperations::SaveShow(const Cmn_String& inPath)
{
    // Uses the overwriting command, so an existing show of that name is replaced. The folder and
    // length checks are made in GetShowPath, not here.
    return mConsole.ExecuteFileCommand(ShowFileCommand(eFileCommand_SaveOverwriting, inPath));
}

bool DM_ServerConsole::FileOperations::LoadShow(const Cmn_String& inPath)
{
    // Takes the same route as a client's load command, so preview mode is switched off and a
    // failure can open an alert here too.
    return mConsole.ExecuteFileCommand(ShowFileCommand(eFileCommand_Load, inPath));
}
